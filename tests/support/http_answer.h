#pragma once

// A blocking HTTP request for tests that talk to the stand-in server's game APIs and its
// real-time servers' long-polling transport directly.

#include <QByteArray>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QUrl>

namespace vg {

struct HttpAnswer {
    int status = 0; // 0 when no answer came
    QByteArray body;
    QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
};

// Sends one request (10 s limit) on the calling thread's event loop and waits for its answer.
inline HttpAnswer httpRequest(QNetworkAccessManager& manager, const QByteArray& method, const QString& url,
                              const QByteArray& payload = {},
                              const QByteArray& contentType = "application/json; charset=UTF-8") {
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(10000);
    if (method == "POST")
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    QNetworkReply* reply = manager.sendCustomRequest(request, method, payload);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    HttpAnswer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    delete reply;
    return answer;
}

// Opens a Socket.IO session by long polling (no WebSocket client needed) on realtimeUrl and
// joins its default namespace. Yields the session's polling address, or an empty text.
inline QString openPollingSession(QNetworkAccessManager& manager, const QString& realtimeUrl) {
    const QString base = realtimeUrl + "/socket.io/?EIO=4&transport=polling";
    const HttpAnswer open = httpRequest(manager, "GET", base);
    if (!open.body.startsWith("0{"))
        return {};
    const QString session =
        base + "&sid=" + QJsonDocument::fromJson(open.body.mid(1)).object().value("sid").toString();
    if (httpRequest(manager, "POST", session, "40", "text/plain").status != 200)
        return {};
    if (!httpRequest(manager, "GET", session).body.startsWith("40"))
        return {};
    return session;
}

} // namespace vg
