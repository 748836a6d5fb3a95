/*
 * Reads a countdown tick from a JSON value: parse() brings text or an object to one QJsonObject,
 * then integer() checks both fields, and any failure gives nullopt, not a partial tick.
 */
#include "platform/realtime/game_tick.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>
#include <limits>

namespace vg {

namespace {

std::optional<int> integer(const QJsonValue& v) {
    // JSON has one number type; an integer is a number without a fraction that fits an int.
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined. 5.0 passes as 5; 5.5 does not.
    if (!std::isfinite(d) || d != std::trunc(d) || d < double(std::numeric_limits<int>::min()) ||
        d > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(d);
}

} // namespace

std::optional<GameTick> GameTick::parse(const QJsonValue& arg) {
    QJsonObject o;
    if (arg.isString()) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(arg.toString().toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return std::nullopt;
        o = doc.object();
    } else if (arg.isObject()) {
        o = arg.toObject();
    } else {
        return std::nullopt;
    }
    // A missing key yields an undefined value, which integer() rejects like any other non-number.
    const auto seconds = integer(o.value(QLatin1String("timerBetTime")));
    const auto status = integer(o.value(QLatin1String("timerStatus")));
    if (!seconds || !status)
        return std::nullopt;
    return GameTick{*seconds, *status};
}

} // namespace vg
