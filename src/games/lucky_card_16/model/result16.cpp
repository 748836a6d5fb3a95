/*
 * Reads the answer to a result request into checked draws and writes it back as JSON.
 * Lucky16ResultModel::fromJson handles the outer object and gives each row to Result16::fromJson,
 * which refuses indexes the game cannot use. One bad row throws, so the whole answer is refused
 * and no shortened list comes out.
 */
#include "games/lucky_card_16/model/result16.h"

#include "shell/model/json_text.h"
#include "shell/model/profile_model.h"

#include <QJsonArray>

#include <string>
#include <type_traits>

namespace vg::lucky16 {

namespace {

// Ranks and suits of a draw: each indexes a four-picture table and a wheel's segments.
constexpr int kSides = 4;

void requireIndex(const QJsonValue& v, const char* key) {
    if (!isJsonInteger(v) || v.toDouble() < 0 || v.toDouble() > kSides - 1)
        throw AnswerFormatError(std::string("result: \"") + key + "\" is not an index from 0 to 3");
}

// A JSON value of the answer that must be a boolean (or a text) when it is not null.
template <class T> std::optional<T> optionalOf(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    // The branch is chosen at compile time, because a QString could not be returned as an
    // optional<bool>, nor a bool as an optional<QString>.
    if constexpr (std::is_same_v<T, bool>) {
        if (v.isBool())
            return v.toBool();
    } else {
        if (v.isString())
            return v.toString();
    }
    throw AnswerFormatError(std::string("result: \"") + key + "\" has the wrong type");
}

} // namespace

Result16 Result16::fromJson(const QJsonObject& json) {
    Result16 r;
    // A missing key reads as Undefined, not Null; toJson() and multiplier() rely on that
    // difference. Only the two indexes and the jackpot are checked below.
    r.id = json.value("id");
    r.periodNo = json.value("period_no");
    r.winNumber = json.value("win_number");
    r.cardIndex = json.value("card_index");
    r.colorIndex = json.value("color_index");
    r.jackpot = json.value("jackpot");
    r.status = json.value("status");
    r.time = json.value("time");
    requireIndex(r.cardIndex, "card_index");
    requireIndex(r.colorIndex, "color_index");
    if (!r.jackpot.isUndefined() && !isJsonInteger(r.jackpot))
        throw AnswerFormatError("result: \"jackpot\" is not an integer");
    return r;
}

QJsonObject Result16::toJson() const {
    QJsonObject o;
    const auto put = [&o](const char* key, const QJsonValue& v) {
        // Only Undefined is skipped; a stored Null is written out as null.
        if (!v.isUndefined())
            o.insert(QLatin1String(key), v);
    };
    put("id", id);
    put("period_no", periodNo);
    put("win_number", winNumber);
    put("card_index", cardIndex);
    put("color_index", colorIndex);
    put("jackpot", jackpot);
    put("status", status);
    put("time", time);
    return o;
}

Lucky16ResultModel Lucky16ResultModel::fromJson(const QJsonValue& json) {
    if (!json.isObject())
        throw AnswerFormatError("result: the answer is not an object");
    const QJsonObject o = json.toObject();
    Lucky16ResultModel m;
    m.success = optionalOf<bool>(o, "success");
    m.message = optionalOf<QString>(o, "message");
    m.winAmount = o.value("win_amount");
    const QJsonValue rows = o.value("result_16");
    // A missing list leaves result16 unset, an empty one gives a set but empty list, and null
    // throws because it is not an array.
    if (!rows.isUndefined()) {
        if (!rows.isArray())
            throw AnswerFormatError("result: \"result_16\" is not a list");
        QList<Result16> list;
        for (const QJsonValue& row : rows.toArray()) {
            if (!row.isObject())
                throw AnswerFormatError("result: a row of \"result_16\" is not an object");
            list.append(Result16::fromJson(row.toObject()));
        }
        m.result16 = std::move(list);
    }
    return m;
}

QJsonObject Lucky16ResultModel::toJson() const {
    QJsonObject o;
    o.insert("success", success ? QJsonValue(*success) : QJsonValue(QJsonValue::Null));
    o.insert("message", message ? QJsonValue(*message) : QJsonValue(QJsonValue::Null));
    // Inserting Undefined into a QJsonObject would drop the key, so an absent amount is written as
    // null.
    o.insert("win_amount", winAmount.isUndefined() ? QJsonValue(QJsonValue::Null) : winAmount);
    if (result16) {
        QJsonArray rows;
        for (const Result16& r : *result16)
            rows.append(r.toJson());
        o.insert("result_16", rows);
    }
    return o;
}

} // namespace vg::lucky16
