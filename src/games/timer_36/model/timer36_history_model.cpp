/*
 * Reads the bet-history answer into Timer36GHModel and writes it back as a map. The outer fromJson
 * first takes the answer as an object, then fills the fields key by key, with one Data for an
 * entry of the list. Readers and writers share the key spellings, so a key renamed in one
 * direction has to be renamed in the other.
 */
#include "games/timer_36/model/timer36_history_model.h"

#include "games/common/info/answer_fields.h"

namespace vg::timer36 {

namespace {

using namespace info::fields;

constexpr const char* kHistory = "bet history";

} // namespace

Timer36GHModel::Data Timer36GHModel::Data::fromJson(const QJsonObject& o) {
    Data d;
    d.gamesNo = integer(o, "games_no", kHistory);
    d.number = integer(o, "number", kHistory);
    d.gameId = text(o, "game_id", kHistory);
    d.amount = text(o, "amount", kHistory);
    d.winAmount = text(o, "win_amount", kHistory);
    return d;
}

JsonMap Timer36GHModel::Data::toJson() const {
    return JsonMap{{"games_no", orNull(gamesNo)},
                   {"number", orNull(number)},
                   {"game_id", orNull(gameId)},
                   {"amount", orNull(amount)},
                   {"win_amount", orNull(winAmount)}};
}

Timer36GHModel Timer36GHModel::fromJson(const QJsonValue& json) {
    const QJsonObject o = answerObject(json, kHistory);
    Timer36GHModel m;
    m.message = text(o, "message", kHistory);
    m.success = boolean(o, "success", kHistory);
    m.resultCount = integer(o, "result_count", kHistory);
    m.data = rows<Data>(o, kHistory);
    return m;
}

JsonMap Timer36GHModel::toJson() const {
    JsonMap out{
        {"message", orNull(message)}, {"success", orNull(success)}, {"result_count", orNull(resultCount)}};
    // Without a list no "data" key is added, so a missing list stays distinct from an empty one.
    putRows(out, data);
    return out;
}

} // namespace vg::timer36
