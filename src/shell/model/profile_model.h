#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <stdexcept>

namespace vg {

// A server answer whose shape is not the expected one (a key of the wrong type).
class AnswerFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace profile_model {

// The profile record; every key optional. wallet and device_id keep the JSON value as sent.
struct Data {
    std::optional<qint64> id;
    std::optional<QString> username;
    std::optional<QString> name;
    std::optional<QString> mobile;
    std::optional<QString> email;
    std::optional<QString> emailVerifiedAt;
    std::optional<qint64> parentId;
    std::optional<qint64> roleId;
    std::optional<qint64> revenue;
    std::optional<qint64> status;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    QJsonValue wallet = QJsonValue::Undefined;
    QJsonValue deviceId = QJsonValue::Undefined;

    static Data fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

} // namespace profile_model

struct ProfileModel {
    std::optional<bool> success;
    std::optional<QString> message;
    std::optional<profile_model::Data> data;

    // Throws AnswerFormatError when the answer is not an object or a key has the wrong type.
    static ProfileModel fromJson(const QJsonValue& json);
    QJsonObject toJson() const;
};

} // namespace vg
