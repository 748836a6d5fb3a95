/*
 * Turns the server's answers about past bets and today's draws into typed models, and those models
 * back into key/value maps. On the way in, a model's fromJson has answerObject check the whole
 * answer before it reads the top-level keys, and "data" goes through rows with the matching Data
 * type. On the way out, putRows adds the list last, after the fixed keys.
 */
#include "games/common/info/answer_fields.h"
#include "games/lucky_card_16/model/lucky16_history_model.h"
#include "games/lucky_card_16/model/today_result_model.h"

namespace vg::lucky16 {

namespace {

using namespace info::fields;

constexpr const char* kHistory = "bet history";
constexpr const char* kToday = "today's results";

} // namespace

// No type is checked here: a ticket id sent as 123 or as "123" stays as it came, so the preview
// can send back the same value.
Lucky16HistoryModel::Data Lucky16HistoryModel::Data::fromJson(const QJsonObject& o) {
    Data d;
    d.periodNo = any(o, "period_no");
    d.amount = any(o, "amount");
    d.winAmount = any(o, "win_amount");
    d.ticketId = any(o, "ticket_id");
    return d;
}

JsonMap Lucky16HistoryModel::Data::toJson() const {
    return JsonMap{
        {"period_no", periodNo}, {"amount", amount}, {"win_amount", winAmount}, {"ticket_id", ticketId}};
}

Lucky16HistoryModel Lucky16HistoryModel::fromJson(const QJsonValue& json) {
    const QJsonObject o = answerObject(json, kHistory);
    Lucky16HistoryModel m;
    m.message = text(o, "message", kHistory);
    m.success = boolean(o, "success", kHistory);
    m.resultCount = any(o, "result_count");
    m.data = rows<Data>(o, kHistory);
    return m;
}

JsonMap Lucky16HistoryModel::toJson() const {
    JsonMap out{{"message", orNull(message)}, {"success", orNull(success)}, {"result_count", resultCount}};
    putRows(out, data);
    return out;
}

// Unlike a history row, the values become real integers here. The row's "status" is an integer
// while the answer's own "status" is a boolean, so the two must not share a reader.
TodayResultDataModel::Data TodayResultDataModel::Data::fromJson(const QJsonObject& o) {
    Data d;
    d.id = integer(o, "id", kToday);
    d.periodNo = integer(o, "period_no", kToday);
    d.winNumber = integer(o, "win_number", kToday);
    d.cardIndex = integer(o, "card_index", kToday);
    d.colorIndex = integer(o, "color_index", kToday);
    d.jackpot = integer(o, "jackpot", kToday);
    d.status = integer(o, "status", kToday);
    d.time = text(o, "time", kToday);
    return d;
}

JsonMap TodayResultDataModel::Data::toJson() const {
    return JsonMap{{"id", orNull(id)},
                   {"period_no", orNull(periodNo)},
                   {"win_number", orNull(winNumber)},
                   {"card_index", orNull(cardIndex)},
                   {"color_index", orNull(colorIndex)},
                   {"jackpot", orNull(jackpot)},
                   {"status", orNull(status)},
                   {"time", orNull(time)}};
}

TodayResultDataModel TodayResultDataModel::fromJson(const QJsonValue& json) {
    const QJsonObject o = answerObject(json, kToday);
    TodayResultDataModel m;
    m.status = boolean(o, "status", kToday);
    m.message = text(o, "message", kToday);
    m.data = rows<Data>(o, kToday);
    return m;
}

JsonMap TodayResultDataModel::toJson() const {
    JsonMap out{{"status", orNull(status)}, {"message", orNull(message)}};
    putRows(out, data);
    return out;
}

} // namespace vg::lucky16
