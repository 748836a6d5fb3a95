#pragma once

#include "games/lucky_card_12/model/result16.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace vg::lucky_new {

// The answer of "/api/luckycard/result". "win_amount" is kept as received: the load tests it
// only when it stores it.
struct Lucky12NewResultModel {
    std::optional<bool> success;
    std::optional<QString> message;
    QJsonValue winAmount{QJsonValue::Undefined};
    std::optional<QList<lucky12::Result16>> result16;

    // Throws AnswerFormatError for anything but an object of that shape.
    static Lucky12NewResultModel fromJson(const QJsonValue& json);
    QJsonObject toJson() const;
};

} // namespace vg::lucky_new
