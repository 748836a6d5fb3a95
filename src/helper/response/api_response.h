#pragma once

#include "helper/response/status.h"

#include <QDebug>
#include <QList>
#include <QString>
#include <QStringList>

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

namespace vg {

namespace detail {

// The text form of a held payload.
template <typename T> QString textForm(const T& value) {
    if constexpr (std::is_same_v<T, QString>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_arithmetic_v<T>) {
        return QString::number(value);
    } else if constexpr (requires {
                             { value.toString() } -> std::convertible_to<QString>;
                         }) {
        return value.toString();
    } else if constexpr (requires {
                             value.begin();
                             value.end();
                         }) {
        QStringList parts;
        for (const auto& item : value)
            parts.append(textForm(item));
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    } else {
        QString out;
        QDebug(&out).noquote().nospace() << value;
        return out;
    }
}

} // namespace detail

// A request's state for a screen: loading, completed with its payload, or failed with a
// message. A new value is made for every change of state.
template <typename T> struct ApiResponse {
    Status status = Status::LOADING;
    std::optional<T> data;          // present when COMPLETED
    std::optional<QString> message; // present when ERROR

    static ApiResponse loading() { return ApiResponse{Status::LOADING, std::nullopt, std::nullopt}; }
    static ApiResponse completed(T payload) {
        return ApiResponse{Status::COMPLETED, std::move(payload), std::nullopt};
    }
    static ApiResponse error(QString text) {
        return ApiResponse{Status::ERROR, std::nullopt, std::move(text)};
    }

    QString toString() const {
        const QString none = QStringLiteral("null");
        return QStringLiteral("Status : ") + vg::toString(status) + QStringLiteral(" \n Message : ") +
               message.value_or(none) + QStringLiteral(" \n Data : ") +
               (data ? detail::textForm(*data) : none);
    }
};

} // namespace vg
