#pragma once

#include "helper/network/base_api_services.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace vg {

// HTTP over the app's one QNetworkAccessManager. Keeps nothing between requests: every request
// opens its own connection and closes it when it ends (none is reused), follows no redirect and
// has its own 30 s limit on the installed scheduler.
//
// Failures: AppException kinds for statuses other than 200 and for a failed connection
// ("No Internet Connection"); TimeoutException when no complete answer came in time (a later
// answer is ignored); FetchDataException as well for an answer above maxAnswerBytes, refused
// while it arrives; FormatException for a body that does not decode or is not JSON;
// NetworkException for any other transport failure (e.g. TLS verification).
class NetworkApiServices : public BaseApiServices {
public:
    static constexpr int requestLimitMs = 30000;
    // Far above any real answer; a larger one is refused before it is buffered or parsed.
    static constexpr qint64 maxAnswerBytes = 4 * 1024 * 1024;

    // Requests sent and not yet answered, failed or timed out, over all services.
    static int requestsInFlight();

    QCoro::Task<QJsonValue> getGetApiResponse(QString url) override;
    QCoro::Task<QJsonValue> getPostApiResponse(QString url, JsonMap data) override;

    // The status mapping shared by both operations: 200 gives the decoded JSON value, 400 and
    // 404 throw with the decoded body, anything else throws FetchDataException.
    // `contentType` is the answer's Content-Type header, absent when it had none.
    static QJsonValue returnRequest(int status, const std::optional<QByteArray>& contentType,
                                    const QByteArray& body);

    // The answer body as text under its Content-Type's charset (strict; FormatException).
    static QString decodeBody(const std::optional<QByteArray>& contentType, const QByteArray& body);
    // Any JSON value, scalars included; FormatException for anything else.
    static QJsonValue parseJson(const QString& text);
};

} // namespace vg
