#include "games/lucky_card_16/model/lucky16_history_model.h"
#include "games/lucky_card_16/model/report_history_model.h"
#include "games/lucky_card_16/model/today_result_model.h"
#include "shell/model/json_text.h"
#include "shell/model/profile_model.h"

#include <QJsonArray>

#include <climits>

namespace vg::lucky16 {

namespace {

using report_detail::absent;
using report_detail::anyField;
using report_detail::orNull;

constexpr const char* kHistory = "bet history";
constexpr const char* kToday = "today's results";

[[noreturn]] void wrongType(const char* what, const char* key, const char* type) {
    throw AnswerFormatError(std::string(what) + ": \"" + key + "\" is not " + type);
}

std::optional<QString> textField(const QJsonObject& o, const char* key, const char* what) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (absent(v))
        return std::nullopt;
    if (!v.isString())
        wrongType(what, key, "a text");
    return v.toString();
}

std::optional<bool> boolField(const QJsonObject& o, const char* key, const char* what) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (absent(v))
        return std::nullopt;
    if (!v.isBool())
        wrongType(what, key, "a boolean");
    return v.toBool();
}

// A whole number that an int holds; 3.0 written with a fraction is not one.
std::optional<int> intField(const QJsonObject& o, const char* key, const char* what) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (absent(v))
        return std::nullopt;
    if (!isJsonInteger(v) || v.toInteger() < INT_MIN || v.toInteger() > INT_MAX)
        wrongType(what, key, "an integer");
    return int(v.toInteger());
}

template <class T> JsonMapValue maybe(const std::optional<T>& v) {
    return v ? JsonMapValue(*v) : JsonMapValue(nullptr);
}

// "data": absent or null gives no list; anything but a list of objects fails.
template <class Row> std::optional<QList<Row>> rowList(const QJsonObject& o, const char* what) {
    const QJsonValue v = o.value(QLatin1String("data"));
    if (absent(v))
        return std::nullopt;
    if (!v.isArray())
        wrongType(what, "data", "a list");
    QList<Row> rows;
    for (const QJsonValue& e : v.toArray()) {
        if (!e.isObject())
            wrongType(what, "data", "a list of objects");
        rows.append(Row::fromJson(e.toObject()));
    }
    return rows;
}

template <class Row> void putRows(JsonMap& out, const std::optional<QList<Row>>& rows) {
    if (!rows)
        return;
    QList<JsonMap> maps;
    for (const Row& r : *rows)
        maps.append(r.toJson());
    out.insert("data", maps);
}

QJsonObject answerObject(const QJsonValue& json, const char* what) {
    if (!json.isObject())
        throw AnswerFormatError(std::string(what) + ": the answer is not an object");
    return json.toObject();
}

} // namespace

Lucky16HistoryModel::Data Lucky16HistoryModel::Data::fromJson(const QJsonObject& o) {
    Data d;
    d.periodNo = anyField(o, "period_no");
    d.amount = anyField(o, "amount");
    d.winAmount = anyField(o, "win_amount");
    d.ticketId = anyField(o, "ticket_id");
    return d;
}

JsonMap Lucky16HistoryModel::Data::toJson() const {
    return JsonMap{{"period_no", periodNo}, {"amount", amount}, {"win_amount", winAmount}, {"ticket_id", ticketId}};
}

Lucky16HistoryModel Lucky16HistoryModel::fromJson(const QJsonValue& json) {
    const QJsonObject o = answerObject(json, kHistory);
    Lucky16HistoryModel m;
    m.message = textField(o, "message", kHistory);
    m.success = boolField(o, "success", kHistory);
    m.resultCount = anyField(o, "result_count");
    m.data = rowList<Data>(o, kHistory);
    return m;
}

JsonMap Lucky16HistoryModel::toJson() const {
    JsonMap out{{"message", orNull(message)}, {"success", maybe(success)}, {"result_count", resultCount}};
    putRows(out, data);
    return out;
}

TodayResultDataModel::Data TodayResultDataModel::Data::fromJson(const QJsonObject& o) {
    Data d;
    d.id = intField(o, "id", kToday);
    d.periodNo = intField(o, "period_no", kToday);
    d.winNumber = intField(o, "win_number", kToday);
    d.cardIndex = intField(o, "card_index", kToday);
    d.colorIndex = intField(o, "color_index", kToday);
    d.jackpot = intField(o, "jackpot", kToday);
    d.status = intField(o, "status", kToday);
    d.time = textField(o, "time", kToday);
    return d;
}

JsonMap TodayResultDataModel::Data::toJson() const {
    return JsonMap{{"id", maybe(id)},
                   {"period_no", maybe(periodNo)},
                   {"win_number", maybe(winNumber)},
                   {"card_index", maybe(cardIndex)},
                   {"color_index", maybe(colorIndex)},
                   {"jackpot", maybe(jackpot)},
                   {"status", maybe(status)},
                   {"time", orNull(time)}};
}

TodayResultDataModel TodayResultDataModel::fromJson(const QJsonValue& json) {
    const QJsonObject o = answerObject(json, kToday);
    TodayResultDataModel m;
    m.status = boolField(o, "status", kToday);
    m.message = textField(o, "message", kToday);
    m.data = rowList<Data>(o, kToday);
    return m;
}

JsonMap TodayResultDataModel::toJson() const {
    JsonMap out{{"status", maybe(status)}, {"message", orNull(message)}};
    putRows(out, data);
    return out;
}

} // namespace vg::lucky16
