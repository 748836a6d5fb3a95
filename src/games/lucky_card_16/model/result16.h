#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <optional>

namespace vg::lucky16 {

// One draw, the latest first in a result list; every value as the server sent it.
struct Result16 {
    QJsonValue id;
    QJsonValue periodNo;
    QJsonValue winNumber;
    QJsonValue cardIndex;
    QJsonValue colorIndex;
    QJsonValue jackpot;
    QJsonValue status;
    QJsonValue time;

    // Throws AnswerFormatError when a value the game indexes a table or stops a wheel with is
    // unusable: "card_index" or "color_index" not an integer from 0 to 3, or a "jackpot" that is
    // present but not an integer (any integer is fine: one without a badge shows none).
    static Result16 fromJson(const QJsonObject& json);
    // The same keys with the stored values; absent ones stay absent.
    QJsonObject toJson() const;

    // The checked values: a rank index and a suit index 0..3, the multiplier (0 when absent).
    int rankIndex() const { return cardIndex.toInt(); }
    int suitIndex() const { return colorIndex.toInt(); }
    qint64 multiplier() const { return jackpot.isUndefined() ? 0 : jackpot.toInteger(); }
};

// The answer of "/api/lucky16/result".
struct Lucky16ResultModel {
    std::optional<bool> success; // none: absent or null, which is not a success
    std::optional<QString> message;
    QJsonValue winAmount; // kept as sent; Undefined when absent
    std::optional<QList<Result16>> result16;

    // Throws AnswerFormatError for anything but an object of that shape.
    static Lucky16ResultModel fromJson(const QJsonValue& json);
    // The same keys with the stored values; "result_16" only when present.
    QJsonObject toJson() const;
};

} // namespace vg::lucky16
