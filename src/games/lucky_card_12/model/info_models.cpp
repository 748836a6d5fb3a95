/*
 * Reads the server's bet history and unclaimed tickets into models and writes them back to maps
 * under the same keys. The outer object is checked first, then its own fields are read, then its
 * rows. Texts and flags are read as optionals of a fixed type, while amounts, numbers and statuses
 * stay JSON values, so this code settles on no type for them. A malformed answer ends in an error
 * that names the list it came from.
 */
#include "games/common/info/answer_fields.h"
#include "games/lucky_card_12/model/lucky12_history_model.h"
#include "games/lucky_card_12/model/unclaimed_lucky12_model.h"
#include "shell/model/json_text.h"
#include "shell/model/profile_model.h"

#include <QJsonArray>

namespace vg::lucky12 {

namespace {

using info::fields::absent;
using info::fields::orNull;
using info::fields::wrongType;

std::optional<QString> textField(const QJsonObject& o, const char* key, const char* what) {
    return info::fields::text(o, key, what);
}
std::optional<bool> boolField(const QJsonObject& o, const char* key, const char* what) {
    return info::fields::boolean(o, key, what);
}
QJsonValue anyField(const QJsonObject& o, const char* key) {
    return info::fields::any(o, key);
}

// These labels go with each typed read, so that an error says which answer was malformed.
constexpr const char* kHistory = "bet history";
constexpr const char* kUnclaimed = "unclaimed tickets";

} // namespace

Lucky12HistoryModel::Data Lucky12HistoryModel::Data::fromJson(const QJsonObject& o) {
    Data d;
    d.periodNo = anyField(o, "period_no");
    d.amount = anyField(o, "amount");
    d.winAmount = anyField(o, "win_amount");
    d.endAmount = anyField(o, "end_amount");
    d.ticketId = textField(o, "ticket_id", kHistory);
    d.status = anyField(o, "status");
    d.winNumber = anyField(o, "win_number");
    d.drawtime = textField(o, "drawtime", kHistory);
    d.ticketTime = textField(o, "ticket_time", kHistory);
    return d;
}

JsonMap Lucky12HistoryModel::Data::toJson() const {
    // An unset optional is written as null, so the key stays in the map; the other fields are JSON
    // values already and go in as they are.
    return JsonMap{{"period_no", periodNo},
                   {"amount", amount},
                   {"win_amount", winAmount},
                   {"end_amount", endAmount},
                   {"ticket_id", orNull(ticketId)},
                   {"status", status},
                   {"win_number", winNumber},
                   {"drawtime", orNull(drawtime)},
                   {"ticket_time", orNull(ticketTime)}};
}

Lucky12HistoryModel Lucky12HistoryModel::fromJson(const QJsonValue& json) {
    // Qt turns a non-object into an empty object without complaint, so without this check a bare
    // text or array would pass as a history with no fields.
    if (!json.isObject())
        throw AnswerFormatError("bet history: the answer is not an object");
    const QJsonObject o = json.toObject();
    Lucky12HistoryModel m;
    m.message = textField(o, "message", kHistory);
    m.success = boolField(o, "success", kHistory);
    const QJsonValue count = o.value(QLatin1String("result_count"));
    if (!absent(count)) {
        // Qt's toInteger() gives 0 for 2.5 or for a text, so without the check such a count would
        // pass as zero. A missing count is no error and leaves resultCount unset.
        if (!isJsonInteger(count))
            wrongType(kHistory, "result_count", "an integer");
        m.resultCount = count.toInteger();
    }
    // Naming Data as the row type lets the shared reader build this model's own rows; putRows() is
    // its counterpart in toJson().
    m.data = info::fields::rows<Data>(o, kHistory);
    return m;
}

JsonMap Lucky12HistoryModel::toJson() const {
    JsonMap out{
        {"message", orNull(message)}, {"success", orNull(success)}, {"result_count", orNull(resultCount)}};
    info::fields::putRows(out, data);
    return out;
}

// The rows differ from the history's in two keys: total_bet_amount and total_win_amount stand in
// place of amount and win_amount. A change to one reader does not reach the other.
UnclaimedLucky12Model::Data UnclaimedLucky12Model::Data::fromJson(const QJsonObject& o) {
    Data d;
    d.periodNo = anyField(o, "period_no");
    d.totalBetAmount = anyField(o, "total_bet_amount");
    d.totalWinAmount = anyField(o, "total_win_amount");
    d.endAmount = anyField(o, "end_amount");
    d.ticketId = textField(o, "ticket_id", kUnclaimed);
    d.status = anyField(o, "status");
    d.winNumber = anyField(o, "win_number");
    d.drawtime = textField(o, "drawtime", kUnclaimed);
    d.ticketTime = textField(o, "ticket_time", kUnclaimed);
    return d;
}

JsonMap UnclaimedLucky12Model::Data::toJson() const {
    return JsonMap{
        {"period_no", periodNo},   {"total_bet_amount", totalBetAmount}, {"total_win_amount", totalWinAmount},
        {"end_amount", endAmount}, {"ticket_id", orNull(ticketId)},      {"status", status},
        {"win_number", winNumber}, {"drawtime", orNull(drawtime)},       {"ticket_time", orNull(ticketTime)}};
}

UnclaimedLucky12Model UnclaimedLucky12Model::fromJson(const QJsonValue& json) {
    if (!json.isObject())
        throw AnswerFormatError("unclaimed tickets: the answer is not an object");
    const QJsonObject o = json.toObject();
    UnclaimedLucky12Model m;
    m.message = textField(o, "message", kUnclaimed);
    m.success = boolField(o, "success", kUnclaimed);
    // Kept as a JSON value, unlike the history's count, so no integer is demanded here; that is
    // also why toJson() writes it without orNull().
    m.resultCount = anyField(o, "result_count");
    m.data = info::fields::rows<Data>(o, kUnclaimed);
    return m;
}

JsonMap UnclaimedLucky12Model::toJson() const {
    JsonMap out{{"message", orNull(message)}, {"success", orNull(success)}, {"result_count", resultCount}};
    info::fields::putRows(out, data);
    return out;
}

} // namespace vg::lucky12
