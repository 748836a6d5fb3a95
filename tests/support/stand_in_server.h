#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <memory>

class QProcess;

namespace vg {

// A port offset whose seven ports are free on loopback, different for each test process
// (derived from the PID) and never handed out twice in one process. Offsets are multiples
// of 100 so that two servers' port sets never overlap, and keep every port below the
// kernel's ephemeral range.
int freePortOffset();

// The stand-in game server (server/index.js) run as a child process for one test.
// All calls block on a local event loop; use it from the test's main thread.
class StandInServer {
public:
    // PEM files of a server certificate (with any intermediates) and its private key.
    struct TlsFiles {
        QString certificate;
        QString key;
        bool isEmpty() const { return certificate.isEmpty() && key.isEmpty(); }
    };

    StandInServer();
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    // Starts the server with every port moved by portOffset and waits (at most 15 s) until it
    // reports that all ports listen. seedFile replaces the default accounts when given. With tls
    // the game APIs and the real-time servers speak TLS with that certificate (https, wss); the
    // control API stays plain http.
    bool start(int portOffset, const QString& seedFile = {}, const TlsFiles& tls = {});
    // Picks the offset with freePortOffset(), trying another one if the ports were taken meanwhile.
    bool start();
    bool startWithTls(const TlsFiles& tls);
    bool startWithSeed(const QString& seedFile);
    void stop();
    bool isRunning() const;
    bool usesTls() const { return m_tls; }
    int portOffset() const { return m_portOffset; }
    // What the server wrote to stderr so far (its error reports).
    QString errorOutput() const;

    // https:// (game APIs) and wss:// (real-time servers) on a TLS run, http:// otherwise.
    QString mainUrl() const;
    QString lucky16Url() const;
    QString spinUrl() const;
    QString realtimeLobbyUrl() const;
    QString realtimeLucky16Url() const;
    QString realtimeSpinUrl() const;
    QString controlUrl() const;

    // A blocking call to the control API (10 s limit). Yields the decoded JSON answer, also for
    // an error status (then with a warning); Undefined when no answer came.
    QJsonValue control(const QString& method, const QString& path, const QJsonValue& body = {});
    int lastControlStatus() const { return m_lastControlStatus; }

    // {"path", "server"?, "method"?, "status"?, "body"?, "bodyBase64"?, "contentType"?,
    //  "delayMs"?, "hang"?, "drop"?, "lost"?, "times"?}; yields {"success", "id"}.
    QJsonValue fault(const QJsonObject& request);
    void clearFaults();
    // [{"server", "method", "path", "query", "url", "headers", "body"}] in arrival order.
    QJsonArray requests();
    void clearRequests();
    void reset();
    void setBlocked(const QString& username, bool blocked);
    void loginElsewhere(const QString& username, const QString& deviceId);
    void setWallet(const QString& username, const QJsonValue& wallet);
    // {"accounts": [...], "realtime": {"lobby": {"clients"}, ...}, "faults": [...]}
    QJsonObject state();
    // The tickets a game of the state ("lucky12", "luckycard", "triplechance", "lucky16") has sold,
    // oldest first.
    QJsonArray tickets(const QString& game);
    // The wallet the server holds for an account; Undefined when there is no such account.
    QJsonValue wallet(const QString& username);
    // Emits payload (an object sent as its JSON text, or a text) under event on one of the
    // real-time servers: "lobby", "lucky16" or "spin".
    void emitEvent(const QString& server, const QString& event, const QJsonValue& payload);

private:
    bool startOnFreePorts(const TlsFiles& tls, const QString& seedFile = {});
    QString url(const char* scheme, int basePort) const;

    std::unique_ptr<QProcess> m_process;
    mutable QByteArray m_stderr;
    int m_portOffset = 0;
    bool m_tls = false;
    int m_lastControlStatus = 0;
};

} // namespace vg
