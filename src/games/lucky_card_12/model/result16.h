#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace vg::lucky12 {

// One draw of a result page, newest first in the list. Values are kept as the server sent
// them; whoever uses one checks its type.
struct Result16 {
    QJsonValue id;
    QJsonValue periodNo;
    QJsonValue winNumber;  // id of the winning card
    QJsonValue cardIndex;  // first wheel's stop index
    QJsonValue colorIndex; // second wheel's stop index
    QJsonValue jackpot;
    QJsonValue status;
    std::optional<QString> time;

    // Throws AnswerFormatError for a "time" that is not a text, and for a card or colour index
    // that is an integer outside its table (it would stop a wheel and index a picture). A
    // winning card or multiplier is kept whatever it is: one that matches no card marks none,
    // one without a badge shows none.
    static Result16 fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// The keys the card games' result answers share: "success", "message" and "result_16".
struct ResultPage {
    std::optional<bool> success;
    std::optional<QString> message;
    std::optional<QList<Result16>> result16;

    // Throws AnswerFormatError for a key of the wrong type.
    static ResultPage fromJson(const QJsonObject& o);
    void writeTo(QJsonObject& o) const;
};

// The answer of "/api/lucky12/result".
struct Lucky12ResultModel {
    std::optional<bool> success;
    std::optional<QString> message;
    std::optional<int> winAmount;
    std::optional<QList<Result16>> result16;

    // Throws AnswerFormatError for anything but an object of that shape.
    static Lucky12ResultModel fromJson(const QJsonValue& json);
    QJsonObject toJson() const;
};

} // namespace vg::lucky12
