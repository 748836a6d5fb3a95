/*
 * Turns the server's result answer into typed models and back, and picks out of it the one draw
 * that the wheels need. Reading is strict about the outer object, the texts and the whole numbers,
 * where a wrong type throws AnswerFormatError, but it carries the wheel, jackpot and status values
 * of a draw through as raw JSON. RoundDraw::of is the second check: it tests those raw wheel
 * indexes later and gives no value instead of throwing. A key missing from the answer stays
 * missing when a model that was read is written back.
 */
#include "games/triple_chance/model/result_triple_chance.h"

#include "shell/model/json_text.h"
#include "shell/model/profile_model.h"

#include <QJsonArray>

#include <climits>

namespace vg::triple_chance {

namespace {

// QJsonObject::value gives Undefined for a missing key, so that test has to come first: Undefined
// is not a string either and would otherwise throw. A null is present but not a text, so it
// throws.
std::optional<QString> optionalText(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return std::nullopt;
    if (!v.isString())
        throw AnswerFormatError(std::string("triple chance result: \"") + key + "\" is not a text");
    return v.toString();
}

// The range test comes before the cast because converting a double outside int's range is
// undefined behaviour. 2147483648 is refused, being one above INT_MAX, while 2147483647 is within
// the range.
std::optional<int> optionalInt(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return std::nullopt;
    if (!isJsonInteger(v) || v.toDouble() < INT_MIN || v.toDouble() > INT_MAX)
        throw AnswerFormatError(std::string("triple chance result: \"") + key + "\" is not an integer");
    return int(v.toDouble());
}

// Unlike optionalInt, this reports a bad value as none, because an unusable index must not make
// the whole answer unreadable. 9 gives 9, while 10 and -1 give none.
std::optional<int> wheelIndex(const QJsonValue& v) {
    if (!isJsonInteger(v))
        return std::nullopt;
    const double d = v.toDouble();
    if (d < 0 || d > 9)
        return std::nullopt;
    return int(d);
}

} // namespace

// The raw fields are copied unchecked, so only the four texts can throw. A missing key leaves its
// raw field Undefined, which toJson relies on to leave it out again.
ResultTripleChance ResultTripleChance::fromJson(const QJsonObject& json) {
    ResultTripleChance r;
    r.id = json.value("id");
    r.gamesNo = json.value("games_no");
    r.wheel1Index = json.value("wheel1_index");
    r.wheel1Result = json.value("wheel1_result");
    r.wheel2Index = json.value("wheel2_index");
    r.wheel2Result = json.value("wheel2_result");
    r.wheel3Index = json.value("wheel3_index");
    r.wheel3Result = json.value("wheel3_result");
    r.jackpot = json.value("jackpot");
    r.status = json.value("status");
    r.time = optionalText(json, "time");
    r.wheel1winResult = optionalText(json, "wheel1win_result");
    r.wheel2winResult = optionalText(json, "wheel2win_result");
    r.wheel3winResult = optionalText(json, "wheel3win_result");
    return r;
}

// Only Undefined is skipped, so a null that the server sent is written as null. A draw built by
// default also writes its ten raw fields as null, since a default QJsonValue is null and not
// Undefined.
QJsonObject ResultTripleChance::toJson() const {
    QJsonObject o;
    const auto put = [&o](const char* key, const QJsonValue& v) {
        if (!v.isUndefined())
            o.insert(QLatin1String(key), v);
    };
    const auto putText = [&o](const char* key, const std::optional<QString>& v) {
        if (v)
            o.insert(QLatin1String(key), *v);
    };
    put("id", id);
    put("games_no", gamesNo);
    put("wheel1_index", wheel1Index);
    put("wheel1_result", wheel1Result);
    put("wheel2_index", wheel2Index);
    put("wheel2_result", wheel2Result);
    put("wheel3_index", wheel3Index);
    put("wheel3_result", wheel3Result);
    put("jackpot", jackpot);
    put("status", status);
    putText("time", time);
    putText("wheel1win_result", wheel1winResult);
    putText("wheel2win_result", wheel2winResult);
    putText("wheel3win_result", wheel3winResult);
    return o;
}

// One malformed draw rejects the whole answer, not just its own row, because the exception leaves
// before the model is returned.
TripleChanceResultModel TripleChanceResultModel::fromJson(const QJsonValue& json) {
    if (!json.isObject())
        throw AnswerFormatError("triple chance result: the answer is not an object");
    const QJsonObject o = json.toObject();
    TripleChanceResultModel m;
    const QJsonValue success = o.value("success");
    if (!success.isUndefined()) {
        if (!success.isBool())
            throw AnswerFormatError("triple chance result: \"success\" is not a boolean");
        m.success = success.toBool();
    }
    m.message = optionalText(o, "message");
    m.winAmount = optionalInt(o, "win_amount");
    m.firstWheelAmount = optionalInt(o, "first_wheel_amount");
    m.secondWheelAmount = optionalInt(o, "second_wheel_amount");
    m.thirdWheelAmount = optionalInt(o, "third_wheel_amount");
    const QJsonValue rows = o.value("result_triple_chance");
    // An empty array gives a present list without draws, which toJson writes back as an empty
    // array; a missing key leaves the field without a value.
    if (!rows.isUndefined()) {
        if (!rows.isArray())
            throw AnswerFormatError("triple chance result: \"result_triple_chance\" is not a list");
        QList<ResultTripleChance> list;
        for (const QJsonValue& row : rows.toArray()) {
            if (!row.isObject())
                throw AnswerFormatError("triple chance result: a draw is not an object");
            list.append(ResultTripleChance::fromJson(row.toObject()));
        }
        m.resultTripleChance = list;
    }
    return m;
}

// Presence alone decides whether a key is written, so an amount of 0 and an empty text still
// appear.
QJsonObject TripleChanceResultModel::toJson() const {
    QJsonObject o;
    if (success)
        o.insert("success", *success);
    if (message)
        o.insert("message", *message);
    const auto putInt = [&o](const char* key, const std::optional<int>& v) {
        if (v)
            o.insert(QLatin1String(key), *v);
    };
    putInt("win_amount", winAmount);
    putInt("first_wheel_amount", firstWheelAmount);
    putInt("second_wheel_amount", secondWheelAmount);
    putInt("third_wheel_amount", thirdWheelAmount);
    if (resultTripleChance) {
        QJsonArray rows;
        for (const ResultTripleChance& r : *resultTripleChance)
            rows.append(r.toJson());
        o.insert("result_triple_chance", rows);
    }
    return o;
}

std::optional<RoundDraw> RoundDraw::of(const TripleChanceResultModel& answer) {
    if (!answer.resultTripleChance || answer.resultTripleChance->isEmpty())
        return std::nullopt;
    // Relies on the list being ordered latest first and looks at no other draw: when this one is
    // unusable the result is none, even if the second is complete.
    const ResultTripleChance& latest = answer.resultTripleChance->first();
    const auto i1 = wheelIndex(latest.wheel1Index);
    const auto i2 = wheelIndex(latest.wheel2Index);
    const auto i3 = wheelIndex(latest.wheel3Index);
    // All six optionals are tested together, so they can be dereferenced below. The win numbers
    // need only be present; their content is passed on as it is.
    if (!i1 || !i2 || !i3 || !latest.wheel1winResult || !latest.wheel2winResult || !latest.wheel3winResult)
        return std::nullopt;
    return RoundDraw{
        *i1, *i2, *i3, *latest.wheel1winResult, *latest.wheel2winResult, *latest.wheel3winResult};
}

} // namespace vg::triple_chance
