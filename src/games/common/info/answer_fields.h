#pragma once

#include "helper/network/json_map.h"
#include "shell/model/json_text.h"
#include "shell/model/profile_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <climits>
#include <optional>
#include <string>

// Strict reading of the info answers' keys: a missing or null key is absent, a value of another
// type than the one read throws AnswerFormatError naming the answer (`what`) and the key.
namespace vg::info::fields {

inline bool absent(const QJsonValue& v) {
    return v.isUndefined() || v.isNull();
}

[[noreturn]] inline void wrongType(const char* what, const char* key, const char* type) {
    throw AnswerFormatError(std::string(what) + ": \"" + key + "\" is not " + type);
}

inline QJsonObject answerObject(const QJsonValue& json, const char* what) {
    if (!json.isObject())
        throw AnswerFormatError(std::string(what) + ": the answer is not an object");
    return json.toObject();
}

inline std::optional<QString> text(const QJsonObject& o, const char* key, const char* what) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (absent(v))
        return std::nullopt;
    if (!v.isString())
        wrongType(what, key, "a text");
    return v.toString();
}

inline std::optional<bool> boolean(const QJsonObject& o, const char* key, const char* what) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (absent(v))
        return std::nullopt;
    if (!v.isBool())
        wrongType(what, key, "a boolean");
    return v.toBool();
}

// A whole number that an int holds; 3.0 written with a fraction is not one.
inline std::optional<int> integer(const QJsonObject& o, const char* key, const char* what) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (absent(v))
        return std::nullopt;
    if (!isJsonInteger(v) || v.toInteger() < INT_MIN || v.toInteger() > INT_MAX)
        wrongType(what, key, "an integer");
    return int(v.toInteger());
}

// Any value, kept as sent; a missing key reads as null.
inline QJsonValue any(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isUndefined() ? QJsonValue(QJsonValue::Null) : v;
}

template <class T> JsonMapValue orNull(const std::optional<T>& v) {
    return v ? JsonMapValue(*v) : JsonMapValue(nullptr);
}

// "data": absent or null gives no list; anything but a list of objects fails.
template <class Row> std::optional<QList<Row>> rows(const QJsonObject& o, const char* what) {
    const QJsonValue v = o.value(QLatin1String("data"));
    if (absent(v))
        return std::nullopt;
    if (!v.isArray())
        wrongType(what, "data", "a list");
    QList<Row> out;
    for (const QJsonValue& e : v.toArray()) {
        if (!e.isObject())
            wrongType(what, "data", "a list of objects");
        out.append(Row::fromJson(e.toObject()));
    }
    return out;
}

// Writes the rows as "data"; without a list, nothing.
template <class Row> void putRows(JsonMap& out, const std::optional<QList<Row>>& rows) {
    if (!rows)
        return;
    QList<JsonMap> maps;
    for (const Row& r : *rows)
        maps.append(r.toJson());
    out.insert("data", maps);
}

} // namespace vg::info::fields
