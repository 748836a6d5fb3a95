/*
 * Builds the network layer's exceptions. Each constructor stores its text and a UTF-8 copy of it,
 * so the pointer that what() returns stays valid while the exception lives unchanged.
 */
#include "helper/app_exception.h"

namespace vg {

// m_what must stay declared after m_message and m_prefix: members are initialised in declaration
// order, and toString() reads both.
AppException::AppException(QString message, QString prefix)
    : m_message(std::move(message)), m_prefix(std::move(prefix)), m_what(toString().toUtf8()) {}

FetchDataException::FetchDataException(QString message)
    : AppException(std::move(message), QStringLiteral("Error During Communication")) {}

BadRequestException::BadRequestException(QString message)
    : AppException(std::move(message), QStringLiteral("Invalid Request")) {}

UnauthorisedException::UnauthorisedException(QString message)
    : AppException(std::move(message), QStringLiteral("Unauthorised Request")) {}

TimeoutException::TimeoutException(QString message)
    : m_message(std::move(message)), m_what(m_message.toUtf8()) {}

FormatException::FormatException(QString message)
    : m_message(std::move(message)), m_what(m_message.toUtf8()) {}

NetworkException::NetworkException(QNetworkReply::NetworkError error, QString message)
    : m_error(error), m_message(std::move(message)), m_what(m_message.toUtf8()) {}

} // namespace vg
