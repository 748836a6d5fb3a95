/*
 * Converts a profile answer between JSON and typed fields. ProfileModel::fromJson checks the outer
 * object, then hands its data object to Data::fromJson, which reads most fields through intField
 * and textField. A missing or null field is left empty, while a wrong type in a checked field
 * throws AnswerFormatError, so the caller gets no partly filled model. Writing goes the same way
 * in reverse through put.
 */
#include "shell/model/profile_model.h"

#include "shell/model/json_text.h"

namespace vg {

namespace {

bool absent(const QJsonValue& v) {
    return v.isUndefined() || v.isNull();
}

// Numbers are not rounded or parsed from text: both 12.5 and "12" throw, and only a missing or
// null key gives nullopt.
std::optional<qint64> intField(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (absent(v))
        return std::nullopt;
    if (!isJsonInteger(v))
        throw AnswerFormatError(std::string("profile: \"") + key + "\" is not an integer");
    return v.toInteger();
}

std::optional<QString> textField(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (absent(v))
        return std::nullopt;
    if (!v.isString())
        throw AnswerFormatError(std::string("profile: \"") + key + "\" is not a text");
    return v.toString();
}

// An empty optional is written as null, so the key is in the output either way and reads back as
// empty.
template <class T> void put(QJsonObject& o, const char* key, const std::optional<T>& v) {
    o.insert(QLatin1String(key), v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null));
}

} // namespace

namespace profile_model {

Data Data::fromJson(const QJsonObject& o) {
    Data d;
    d.id = intField(o, "id");
    d.username = textField(o, "username");
    d.name = textField(o, "name");
    d.mobile = textField(o, "mobile");
    d.email = textField(o, "email");
    d.emailVerifiedAt = textField(o, "email_verified_at");
    d.parentId = intField(o, "parent_id");
    d.roleId = intField(o, "role_id");
    d.revenue = intField(o, "revenue");
    d.status = intField(o, "status");
    d.createdAt = textField(o, "created_at");
    d.updatedAt = textField(o, "updated_at");
    // Kept as raw JSON with no type check, so a number, text or object passes; a missing key stays
    // Undefined here, distinct from null.
    d.wallet = o.value(QLatin1String("wallet"));
    d.deviceId = o.value(QLatin1String("device_id"));
    return d;
}

QJsonObject Data::toJson() const {
    QJsonObject o;
    put(o, "id", id);
    put(o, "username", username);
    put(o, "name", name);
    put(o, "mobile", mobile);
    put(o, "email", email);
    put(o, "email_verified_at", emailVerifiedAt);
    put(o, "parent_id", parentId);
    put(o, "role_id", roleId);
    put(o, "revenue", revenue);
    put(o, "status", status);
    put(o, "created_at", createdAt);
    put(o, "updated_at", updatedAt);
    // Inserting Undefined into a QJsonObject removes the key, so it is turned into null to keep
    // the key present.
    o.insert(QLatin1String("wallet"), wallet.isUndefined() ? QJsonValue(QJsonValue::Null) : wallet);
    o.insert(QLatin1String("device_id"), deviceId.isUndefined() ? QJsonValue(QJsonValue::Null) : deviceId);
    return o;
}

} // namespace profile_model

ProfileModel ProfileModel::fromJson(const QJsonValue& json) {
    if (!json.isObject())
        throw AnswerFormatError("profile: the answer is not an object");
    const QJsonObject o = json.toObject();
    ProfileModel m;
    const QJsonValue success = o.value(QLatin1String("success"));
    if (!absent(success)) {
        if (!success.isBool())
            throw AnswerFormatError("profile: \"success\" is not a boolean");
        m.success = success.toBool();
    }
    m.message = textField(o, "message");
    const QJsonValue data = o.value(QLatin1String("data"));
    if (!absent(data)) {
        if (!data.isObject())
            throw AnswerFormatError("profile: \"data\" is not an object");
        m.data = profile_model::Data::fromJson(data.toObject());
    }
    return m;
}

QJsonObject ProfileModel::toJson() const {
    QJsonObject o;
    put(o, "success", success);
    put(o, "message", message);
    // Unlike the fields above, empty data leaves its key out: an answer with "data": null is
    // written back without it.
    if (data)
        o.insert(QLatin1String("data"), data->toJson());
    return o;
}

} // namespace vg
