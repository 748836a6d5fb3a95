#include "stand_in_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>

#include <set>

namespace vg {

namespace {

// The same plan as server/lib/config.js.
constexpr int kMainPort = 8101;
constexpr int kLucky16Port = 8102;
constexpr int kSpinPort = 8103;
constexpr int kRealtimeLobbyPort = 8111;
constexpr int kRealtimeLucky16Port = 8112;
constexpr int kRealtimeSpinPort = 8113;
constexpr int kControlPort = 8199;
constexpr int kAllPorts[] = {kMainPort,          kLucky16Port,         kSpinPort,   kRealtimeLobbyPort,
                             kRealtimeLucky16Port, kRealtimeSpinPort, kControlPort};

// The base ports span 8101 to 8199, so steps of 100 keep the port blocks of two offsets from
// overlapping: offset 100 gives 8201 to 8299.
constexpr int kOffsetStep = 100;
// Highest port stays below 32768, where Linux starts handing out ephemeral ports.
constexpr int kOffsetSlots = (32767 - kControlPort) / kOffsetStep;

constexpr int kStartLimitMs = 15000;
constexpr int kControlLimitMs = 10000;
const QByteArray kReadyLine = "stand-in server ready";

// The probe lets go of the port on return, so the answer holds only for that moment.
bool portFree(int port)
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, quint16(port));
}

bool offsetFree(int offset)
{
    for (int port : kAllPorts)
        if (!portFree(port + offset))
            return false;
    return true;
}

} // namespace

int freePortOffset()
{
    // An offset is handed out once per process, even if its server has since stopped or never came
    // up.
    static std::set<int> handedOut;
    // Starting from the process id spreads tests that run in parallel over different slots. With
    // 245 slots, process 1000 starts at 1000 % 245 = 20, which gives offset 2100 and main port
    // 10201. The search wraps round after slot 244, whose offset of 24500 puts the control port at
    // 32699.
    const int first = int(QCoreApplication::applicationPid() % kOffsetSlots);
    for (int i = 0; i < kOffsetSlots; ++i) {
        // Slot 0 would be the default ports, which ./run uses.
        const int offset = ((first + i) % kOffsetSlots + 1) * kOffsetStep;
        if (handedOut.count(offset) || !offsetFree(offset))
            continue;
        handedOut.insert(offset);
        return offset;
    }
    qWarning("freePortOffset: no free port offset found");
    return -1;
}

StandInServer::StandInServer() = default;

StandInServer::~StandInServer() { stop(); }

bool StandInServer::start() { return startOnFreePorts({}); }

bool StandInServer::startWithTls(const TlsFiles& tls)
{
    // Half a pair is refused here, before a port offset is used up.
    if (tls.certificate.isEmpty() || tls.key.isEmpty()) {
        qWarning("StandInServer: a TLS run needs both a certificate and a key");
        return false;
    }
    return startOnFreePorts(tls);
}

bool StandInServer::startWithSeed(const QString& seedFile)
{
    return startOnFreePorts({}, seedFile);
}

bool StandInServer::startOnFreePorts(const TlsFiles& tls, const QString& seedFile)
{
    // A failed attempt has used up its offset, so the next one tries other ports. This covers a
    // port taken between the probe and the server's own listen.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int offset = freePortOffset();
        if (offset < 0)
            return false;
        if (start(offset, seedFile, tls))
            return true;
    }
    return false;
}

bool StandInServer::start(int portOffset, const QString& seedFile, const TlsFiles& tls)
{
    // Ends a server this object already runs, so that starting again replaces it.
    stop();
    m_tls = false;
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) {
        qWarning("StandInServer: node is not on PATH");
        return false;
    }
    const QString serverDir = QStringLiteral(VG_SOURCE_DIR "/server");
    QStringList args{serverDir + QStringLiteral("/index.js"), QStringLiteral("--port-offset"),
                     QString::number(portOffset), QStringLiteral("--exit-on-stdin-close")};
    if (!seedFile.isEmpty())
        args << QStringLiteral("--seed") << seedFile;
    if (!tls.isEmpty())
        args << QStringLiteral("--tls-cert") << tls.certificate << QStringLiteral("--tls-key") << tls.key;

    // Cleared here rather than in stop(), so errorOutput() can still give the last run's text
    // after the server has ended.
    m_stderr.clear();
    m_process = std::make_unique<QProcess>();
    m_process->setWorkingDirectory(serverDir);
    m_process->setProgram(node);
    m_process->setArguments(args);
    m_process->start();
    if (!m_process->waitForStarted(kStartLimitMs)) {
        qWarning() << "StandInServer: cannot run node:" << m_process->errorString();
        m_process.reset();
        return false;
    }

    QDeadlineTimer deadline(kStartLimitMs);
    QByteArray out;
    while (!out.contains(kReadyLine)) {
        if (m_process->state() != QProcess::Running || deadline.hasExpired()) {
            stop(); // prints what the server wrote to stderr
            qWarning() << "StandInServer: not ready on port offset" << portOffset;
            return false;
        }
        // At least 1 ms, so the wait also gives QProcess a chance to notice that the server has
        // exited.
        m_process->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        out += m_process->readAllStandardOutput();
    }
    m_portOffset = portOffset;
    m_tls = !tls.isEmpty();
    return true;
}

void StandInServer::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        // The server gets 5 s to end by itself before it is killed.
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
    }
    // Has to come before the reset, since the remaining stderr text is read from the process
    // object.
    const QString errors = errorOutput();
    if (!errors.isEmpty())
        qWarning().noquote() << "stand-in server stderr:" << errors;
    m_process.reset();
}

bool StandInServer::isRunning() const { return m_process && m_process->state() == QProcess::Running; }

QString StandInServer::errorOutput() const
{
    // Reading drains the process's buffer, so the text is added to m_stderr and each call returns
    // everything since the start.
    if (m_process)
        m_stderr += m_process->readAllStandardError();
    return QString::fromUtf8(m_stderr).trimmed();
}

QString StandInServer::url(const char* scheme, int basePort) const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(basePort + m_portOffset);
}

QString StandInServer::mainUrl() const { return url(m_tls ? "https" : "http", kMainPort); }
QString StandInServer::lucky16Url() const { return url(m_tls ? "https" : "http", kLucky16Port); }
QString StandInServer::spinUrl() const { return url(m_tls ? "https" : "http", kSpinPort); }
// Without TLS the real-time addresses use http rather than ws, so they can be given as they are to
// openPollingSession(), which sends plain GET and POST requests.
QString StandInServer::realtimeLobbyUrl() const { return url(m_tls ? "wss" : "http", kRealtimeLobbyPort); }
QString StandInServer::realtimeLucky16Url() const { return url(m_tls ? "wss" : "http", kRealtimeLucky16Port); }
QString StandInServer::realtimeSpinUrl() const { return url(m_tls ? "wss" : "http", kRealtimeSpinPort); }
// Plain http even in a TLS run, so control() needs no certificate set-up.
QString StandInServer::controlUrl() const { return url("http", kControlPort); }

// Sends one control request and waits up to 10 s without traffic for the answer. The local event
// loop keeps the calling thread's timers and sockets going, so the test's own slots may run before
// this returns. Undefined means that no answer came or that it was not JSON.
QJsonValue StandInServer::control(const QString& method, const QString& path, const QJsonValue& body)
{
    m_lastControlStatus = 0;
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(controlUrl() + path));
    request.setTransferTimeout(kControlLimitMs);
    QByteArray payload;
    // An object or a list is sent as compact JSON; undefined and null mean no body, as in the GET
    // calls.
    if (body.isObject() || body.isArray()) {
        payload = body.isObject() ? QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact)
                                  : QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    } else if (!body.isUndefined() && !body.isNull()) {
        qWarning() << "StandInServer: a control body is an object or a list, not" << body;
    }
    QNetworkReply* reply = manager.sendCustomRequest(request, method.toUtf8(), payload);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();

    m_lastControlStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray answer = reply->readAll();
    // The error is copied out because the reply is deleted before it is looked at.
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    delete reply;

    // The status attribute is missing when no HTTP answer came, for instance after a time-out, and
    // toInt() turns that into 0.
    if (m_lastControlStatus == 0) {
        qWarning().noquote() << "StandInServer: no answer to" << method << path << ":" << errorText;
        return QJsonValue(QJsonValue::Undefined);
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qWarning().noquote() << "StandInServer:" << method << path << "answered with no JSON:" << answer;
        return QJsonValue(QJsonValue::Undefined);
    }
    // An error status with a JSON body is logged but still returned, so a test can look at the
    // refusal: a 404 with an object yields that object, and m_lastControlStatus holds 404.
    if (error != QNetworkReply::NoError)
        qWarning().noquote() << "StandInServer:" << method << path << "failed with" << m_lastControlStatus
                             << answer;
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

QJsonValue StandInServer::fault(const QJsonObject& request)
{
    return control(QStringLiteral("POST"), QStringLiteral("/control/fault"), request);
}

void StandInServer::clearFaults() { control(QStringLiteral("POST"), QStringLiteral("/control/clear-faults")); }

// A failed call also gives an empty list here; m_lastControlStatus tells the two apart.
QJsonArray StandInServer::requests()
{
    return control(QStringLiteral("GET"), QStringLiteral("/control/requests")).toArray();
}

void StandInServer::clearRequests() { control(QStringLiteral("POST"), QStringLiteral("/control/clear-requests")); }

void StandInServer::reset() { control(QStringLiteral("POST"), QStringLiteral("/control/reset")); }

void StandInServer::setBlocked(const QString& username, bool blocked)
{
    control(QStringLiteral("POST"), QStringLiteral("/control/blocked"),
            QJsonObject{{"username", username}, {"blocked", blocked}});
}

void StandInServer::loginElsewhere(const QString& username, const QString& deviceId)
{
    control(QStringLiteral("POST"), QStringLiteral("/control/login-elsewhere"),
            QJsonObject{{"username", username}, {"device_id", deviceId}});
}

void StandInServer::setWallet(const QString& username, const QJsonValue& wallet)
{
    control(QStringLiteral("POST"), QStringLiteral("/control/account"),
            QJsonObject{{"username", username}, {"wallet", wallet}});
}

QJsonObject StandInServer::state()
{
    return control(QStringLiteral("GET"), QStringLiteral("/control/state")).toObject();
}

// An unknown game or a failed call gives an empty list, since each step of the chain turns a
// missing value into an empty one.
QJsonArray StandInServer::tickets(const QString& game)
{
    return state().value(game).toObject().value(QStringLiteral("tickets")).toArray();
}

// Fetches the whole state on each call, so the value is current. Undefined means that no account
// has this name, or that the state could not be read.
QJsonValue StandInServer::wallet(const QString& username)
{
    for (const QJsonValue& account : state().value(QStringLiteral("accounts")).toArray())
        if (account.toObject().value(QStringLiteral("username")).toString() == username)
            return account.toObject().value(QStringLiteral("wallet"));
    return QJsonValue(QJsonValue::Undefined);
}

void StandInServer::emitEvent(const QString& server, const QString& event, const QJsonValue& payload)
{
    // An undefined payload leaves the key out of the object, while a null one is sent as null.
    control(QStringLiteral("POST"), QStringLiteral("/control/emit"),
            QJsonObject{{"server", server}, {"event", event}, {"payload", payload}});
}

} // namespace vg
