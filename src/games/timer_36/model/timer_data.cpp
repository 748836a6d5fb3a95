/*
 * Reads the last-result answer into Timer36LastResultModel and writes it back as a map. The answer
 * has to be an object before its keys are read, and a wrong type throws, so a caller gets a
 * complete model or none. The writers use the same keys as the readers and have to change with
 * them.
 */
#include "games/timer_36/model/timer_data.h"

#include "games/common/info/answer_fields.h"

namespace vg::timer36 {

namespace f = info::fields;

namespace {
const char* const kWhat = "last result";
}

TimerData TimerData::fromJson(const QJsonObject& o) {
    TimerData d;
    d.id = f::integer(o, "id", kWhat);
    d.gameId = f::integer(o, "game_id", kWhat);
    d.gamesNo = f::integer(o, "games_no", kWhat);
    d.number = f::integer(o, "number", kWhat);
    d.index = f::integer(o, "index", kWhat);
    d.status = f::integer(o, "status", kWhat);
    d.time = f::text(o, "time", kWhat);
    return d;
}

JsonMap TimerData::toJson() const {
    return JsonMap{
        {"id", f::orNull(id)},         {"game_id", f::orNull(gameId)}, {"games_no", f::orNull(gamesNo)},
        {"number", f::orNull(number)}, {"index", f::orNull(index)},    {"status", f::orNull(status)},
        {"time", f::orNull(time)}};
}

Timer36LastResultModel Timer36LastResultModel::fromJson(const QJsonValue& answer) {
    const QJsonObject o = f::answerObject(answer, kWhat);
    Timer36LastResultModel m;
    m.message = f::text(o, "message", kWhat);
    m.success = f::boolean(o, "success", kWhat);
    // A list without rows gives a set but empty `data`, so a caller has to test for both before
    // taking the first result.
    m.data = f::rows<TimerData>(o, kWhat);
    return m;
}

JsonMap Timer36LastResultModel::toJson() const {
    JsonMap out{{"message", f::orNull(message)}, {"success", f::orNull(success)}};
    f::putRows(out, data);
    return out;
}

} // namespace vg::timer36
