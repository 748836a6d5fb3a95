#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

#include <exception>

namespace vg {

// The error kinds of the network layer that callers show to the operator. The text form is
// the prefix immediately followed by the message.
class AppException : public std::exception {
public:
    explicit AppException(QString message = {}, QString prefix = {});

    const QString& message() const { return m_message; }
    const QString& prefix() const { return m_prefix; }
    QString toString() const { return m_prefix + m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QString m_prefix;
    QByteArray m_what;
};

// A failed connection, or an answer with a status other than 200, 400 and 404.
class FetchDataException : public AppException {
public:
    explicit FetchDataException(QString message = {});
};

// An answer with status 400; the message is the answer's body.
class BadRequestException : public AppException {
public:
    explicit BadRequestException(QString message = {});
};

// An answer with status 404; the message is the answer's body.
class UnauthorisedException : public AppException {
public:
    explicit UnauthorisedException(QString message = {});
};

// The failures below are not AppExceptions: they reach callers as they are.

// No complete answer within the request's time limit.
class TimeoutException : public std::exception {
public:
    explicit TimeoutException(QString message);
    const QString& message() const { return m_message; }
    QString toString() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

// Text that cannot be read: an answer body that is not valid in its charset, an answer that
// is not JSON, an address that cannot be parsed.
class FormatException : public std::exception {
public:
    explicit FormatException(QString message);
    const QString& message() const { return m_message; }
    QString toString() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

// Any other transport failure (a TLS handshake that fails verification, a redirect loop, an
// unsupported scheme...), carrying the HTTP client's own error and its text.
class NetworkException : public std::exception {
public:
    NetworkException(QNetworkReply::NetworkError error, QString message);
    QNetworkReply::NetworkError error() const { return m_error; }
    const QString& message() const { return m_message; }
    QString toString() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QNetworkReply::NetworkError m_error;
    QString m_message;
    QByteArray m_what;
};

} // namespace vg
