#pragma once

#include "unit/network/canned_http_server.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace vg::test {

// The spin and timer server (and the profile read) as the round tests need it: a canned answer
// per path (404 for the rest), or held unanswered, and the log of what was asked.
struct FakeSpinApi {
    CannedHttpServer http;
    QHash<QString, QByteArray> answers;
    QSet<QString> held;

    FakeSpinApi() {
        http.listen();
        http.setHandler([this](const CannedHttpServer::Request& r) -> std::optional<QByteArray> {
            if (held.contains(pathOf(r)))
                return std::nullopt;
            return answers.value(pathOf(r), CannedHttpServer::answer(404, "{}"));
        });
    }
    static QString pathOf(const CannedHttpServer::Request& r) {
        return QString::fromLatin1(r.target).section('?', 0, 0);
    }
    int count(const QString& path) const {
        int n = 0;
        for (const auto& r : http.requests())
            n += pathOf(r) == path;
        return n;
    }
    QList<CannedHttpServer::Request> of(const QString& path) const {
        QList<CannedHttpServer::Request> out;
        for (const auto& r : http.requests())
            if (pathOf(r) == path)
                out.append(r);
        return out;
    }
    void answer(const QString& path, const QByteArray& body, int status = 200) {
        answers[path] = CannedHttpServer::answer(status, body);
    }
};

} // namespace vg::test
