/*
 * Reads and writes the two ticket lists, bet history and unclaimed tickets, through one shared
 * pair of templates. Reading goes from the page down to its tickets: pageFromJson checks the outer
 * object and hands each list entry to HistoryTriplechance::fromJson. Writing mirrors this, turning
 * each ticket into a map that is nested in the page's own map.
 */
#include "games/triple_chance/model/triple_chance_history_model.h"

#include "games/common/info/answer_fields.h"

#include "shell/model/profile_model.h"

#include <QJsonArray>

namespace vg::triple_chance {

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

// Names the ticket in the errors of its text fields, whichever of the two pages holds it.
constexpr const char* kTicket = "ticket";

// Both ticket lists answer with the same keys.
template <class Model> Model pageFromJson(const QJsonValue& json, const char* what) {
    // Model can be any type with the fields success, message, resultCount and historyTriplechance.
    // `what` goes into the error text, so a failure tells which of the two lists could not be
    // read.
    if (!json.isObject())
        throw AnswerFormatError(std::string(what) + ": the answer is not an object");
    const QJsonObject o = json.toObject();
    Model m;
    m.success = boolField(o, "success", what);
    m.message = textField(o, "message", what);
    m.resultCount = anyField(o, "result_count");
    const QJsonValue list = o.value(QLatin1String("history_triplechance"));
    // An absent list leaves the field without a value, and pageToJson then omits the key. An empty
    // array gives a present list with no rows, which is written back.
    if (!absent(list)) {
        if (!list.isArray())
            wrongType(what, "history_triplechance", "a list");
        QList<HistoryTriplechance> rows;
        for (const QJsonValue& e : list.toArray()) {
            // A single entry that is not an object fails the whole page; the rows read before it
            // are dropped with the model.
            if (!e.isObject())
                wrongType(what, "history_triplechance", "a list of objects");
            rows.append(HistoryTriplechance::fromJson(e.toObject()));
        }
        m.historyTriplechance = std::move(rows);
    }
    return m;
}

// The first three keys are written in every case, the optional ones by way of orNull, while the
// list key depends on there being a list.
template <class Model> JsonMap pageToJson(const Model& m) {
    JsonMap out{
        {"success", orNull(m.success)}, {"message", orNull(m.message)}, {"result_count", m.resultCount}};
    if (m.historyTriplechance) {
        QList<JsonMap> rows;
        for (const HistoryTriplechance& r : *m.historyTriplechance)
            rows.append(r.toJson());
        out.insert("history_triplechance", rows);
    }
    return out;
}

} // namespace

// Only the three texts are type-checked. The other nine values are kept as anyField returns them,
// so code that uses one must look at its type first.
HistoryTriplechance HistoryTriplechance::fromJson(const QJsonObject& o) {
    HistoryTriplechance t;
    t.gamesNo = anyField(o, "games_no");
    t.ticketId = textField(o, "ticket_id", kTicket);
    t.ticketTime = textField(o, "ticket_time", kTicket);
    t.drawtime = textField(o, "drawtime", kTicket);
    t.wheelNo = anyField(o, "wheel_no");
    t.winNumber = anyField(o, "win_number");
    t.totalBet = anyField(o, "total_bet");
    t.totalWin = anyField(o, "total_win");
    t.lastId = anyField(o, "last_id");
    t.claimStatus = anyField(o, "claim_status");
    t.status = anyField(o, "status");
    t.endAmount = anyField(o, "end_amount");
    return t;
}

// Unlike the list key of a page, no key is left out here when its value is missing: all twelve are
// handed to the map.
JsonMap HistoryTriplechance::toJson() const {
    return JsonMap{{"games_no", gamesNo},
                   {"ticket_id", orNull(ticketId)},
                   {"ticket_time", orNull(ticketTime)},
                   {"drawtime", orNull(drawtime)},
                   {"wheel_no", wheelNo},
                   {"win_number", winNumber},
                   {"total_bet", totalBet},
                   {"total_win", totalWin},
                   {"last_id", lastId},
                   {"claim_status", claimStatus},
                   {"status", status},
                   {"end_amount", endAmount}};
}

TripleChanceHistoryModel TripleChanceHistoryModel::fromJson(const QJsonValue& json) {
    return pageFromJson<TripleChanceHistoryModel>(json, "bet history");
}

JsonMap TripleChanceHistoryModel::toJson() const {
    return pageToJson(*this);
}

TCUnclaimedModel TCUnclaimedModel::fromJson(const QJsonValue& json) {
    return pageFromJson<TCUnclaimedModel>(json, "unclaimed tickets");
}

JsonMap TCUnclaimedModel::toJson() const {
    return pageToJson(*this);
}

} // namespace vg::triple_chance
