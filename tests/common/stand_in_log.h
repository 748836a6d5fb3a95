#pragma once

#include "support/stand_in_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

// Reading the stand-in server's request log and scripting its next answers. Header-only: a test
// that includes it links vg_test_support.
namespace vg::test {

// The logged requests whose path is exactly `path`, in arrival order.
inline QJsonArray requestsTo(StandInServer& server, const QString& path) {
    QJsonArray out;
    for (const auto& r : server.requests())
        if (r.toObject().value("path").toString() == path)
            out.append(r);
    return out;
}

// The logged requests whose path starts with `prefix` ("/api/profile" matches "/api/profile/1").
inline QJsonArray requestsUnder(StandInServer& server, const QString& prefix) {
    QJsonArray out;
    for (const auto& r : server.requests())
        if (r.toObject().value("path").toString().startsWith(prefix))
            out.append(r);
    return out;
}

inline QStringList pathsRequested(StandInServer& server) {
    QStringList out;
    for (const auto& r : server.requests())
        out.append(r.toObject().value("path").toString());
    return out;
}

// The query of a GET as sent, keys in order.
inline QString rawQuery(const QJsonValue& request) {
    const QString url = request.toObject().value("url").toString();
    return url.mid(url.indexOf('?') + 1);
}
inline QString rawBody(const QJsonValue& request) {
    return request.toObject().value("body").toString();
}
inline QJsonObject bodyOf(const QJsonValue& request) {
    return QJsonDocument::fromJson(rawBody(request).toUtf8()).object();
}

// An object with its keys in the order given (a row of an answer's table).
inline QJsonObject row(std::initializer_list<std::pair<QString, QJsonValue>> entries) {
    QJsonObject o;
    for (const auto& [k, v] : entries)
        o.insert(k, v);
    return o;
}

inline QString jsonText(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The next `times` requests to `path` get `answer` as a JSON body with status 200, whatever the
// endpoint would have said.
inline void answerWithRaw(StandInServer& server, const QString& path, const QString& answer, int times = 1,
                          int delayMs = 0) {
    QJsonObject f{{"path", path}, {"body", answer}, {"contentType", "application/json"}, {"times", times}};
    if (delayMs)
        f.insert("delayMs", delayMs);
    server.fault(f);
}
inline void answerWith(StandInServer& server, const QString& path, const QJsonObject& answer, int times = 1,
                       int delayMs = 0) {
    answerWithRaw(server, path, jsonText(answer), times, delayMs);
}
// The next `times` requests to `path` fail with `status` and an empty object.
inline void failWith(StandInServer& server, const QString& path, int status, int times = 1) {
    server.fault(QJsonObject{{"path", path}, {"status", status}, {"body", "{}"}, {"times", times}});
}

} // namespace vg::test
