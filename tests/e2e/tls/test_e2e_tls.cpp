// The terminal's HTTP service and real-time client against the stand-in server on TLS: with the
// test authority trusted they work over https:// and wss://; against a server whose certificate
// comes from an authority nobody trusts they fail and say why.

#include "framework/environment.h"
#include "framework/scheduler.h"
#include "helper/app_exception.h"
#include "helper/network/json_map.h"
#include "helper/network/network_api_services.h"
#include "platform/realtime/game_tick.h"
#include "platform/realtime/socket_io_client.h"

#include "common/async_test.h"
#include "stand_in_server.h"
#include "test_certificates.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace vg;

namespace {

// Both real-time tests listen for this event. It has to match the name the server sends: with a
// wrong one, the check that no tick arrives would pass without proving anything.
constexpr auto kEvent = "vortamirunluckycards";

// An empty `kind` means the request succeeded. `error` is filled in only for a NetworkException;
// the other kinds leave it at NoError.
struct Failure {
    QString kind;
    QString message;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

// Runs one request; the value, or what it threw.
std::pair<QJsonValue, Failure> fetch(QCoro::Task<QJsonValue> task) {
    // Turns the four expected exceptions into data, so a test can compare kind and message instead
    // of catching them itself. An exception of another type is not caught here and leaves the
    // function.
    try {
        return {test::runTask(std::move(task), 40000), {}};
    } catch (const NetworkException& e) {
        return {{}, {QStringLiteral("NetworkException"), e.message(), e.error()}};
    } catch (const AppException& e) {
        return {{}, {QStringLiteral("AppException"), e.toString()}};
    } catch (const TimeoutException& e) {
        return {{}, {QStringLiteral("TimeoutException"), e.message()}};
    } catch (const FormatException& e) {
        return {{}, {QStringLiteral("FormatException"), e.message()}};
    }
}

// Sets only the address and leaves the other options at their defaults, including the reconnecting
// that the refused wss test counts on. The client is returned unconnected, so spies and handlers
// can be attached before connect().
std::unique_ptr<SocketIoClient> lobbyClient(const QString& url) {
    SocketIoClient::Options o;
    o.url = url;
    return std::make_unique<SocketIoClient>(o);
}

} // namespace

// Two servers run side by side for all the tests. They differ in who signed their certificate:
// `m_server` uses the authority that initTestCase() makes trusted, `m_untrusted` one that stays
// unknown. A success on the first and a refusal on the second therefore come down to trust, not to
// the way the servers are run.
class TestE2eTls : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void httpsRequestsWork();
    void wssDeliversTicks();
    void untrustedCertificateFailsHttps();
    void untrustedCertificateFailsWss();

private:
    TestCertificates m_certs;
    StandInServer m_server;
    StandInServer m_untrusted;
    // The installed environment keeps a plain pointer to this, so it has to live until
    // cleanupTestCase() installs an empty environment.
    TimerScheduler m_scheduler;
    // Held by pointer because it can be built only after the certificates have been made, and has
    // to be dropped at a chosen moment.
    std::unique_ptr<TrustedAuthorities> m_trust;
};

void TestE2eTls::initTestCase() {
    // Skipping in initTestCase() skips every test function of the class.
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend in this Qt");
    // Has to come first: the authority's certificate and both servers' files are taken from what
    // this makes.
    QVERIFY2(m_certs.make(), qPrintable(m_certs.errorText()));
    // Trusted the way the test build trusts its authority: in the process's default configuration.
    m_trust = std::make_unique<TrustedAuthorities>(QList<QSslCertificate>{m_certs.caCertificate()});

    Environment e;
    e.scheduler = &m_scheduler;
    installEnvironment(e);

    QVERIFY2(m_server.startWithTls(m_certs.serverFiles()), qPrintable(m_server.errorOutput()));
    QVERIFY2(m_untrusted.startWithTls(m_certs.untrustedServerFiles()), qPrintable(m_untrusted.errorOutput()));
    QVERIFY(m_server.mainUrl().startsWith("https://127.0.0.1:"));
    QVERIFY(m_server.realtimeLobbyUrl().startsWith("wss://127.0.0.1:"));
    // Only the control address stays on plain http, apart from the certificates under test.
    QVERIFY(m_server.controlUrl().startsWith("http://127.0.0.1:"));
}

// The servers stop first, then the added trust is withdrawn, and the empty environment comes last
// so that nothing installed still points at the scheduler member.
void TestE2eTls::cleanupTestCase() {
    m_server.stop();
    m_untrusted.stop();
    m_trust.reset();
    installEnvironment({});
}

void TestE2eTls::httpsRequestsWork() {
    NetworkApiServices api;
    const auto [login, loginFailure] = fetch(api.getPostApiResponse(
        m_server.mainUrl() + "/api/login",
        JsonMap{{"username", "demo"}, {"password", "demo123"}, {"device_id", "tls-1"}}));
    QVERIFY2(loginFailure.kind.isEmpty(), qPrintable(loginFailure.message));
    QCOMPARE(login.toObject().value("success"), QJsonValue(true));
    // The numeric id from the login answer, as text, is what the next request passes as its
    // user_id.
    const QString token = QString::number(login.toObject().value("id").toInt());

    const auto [result, resultFailure] = fetch(api.getGetApiResponse(
        m_server.mainUrl() + "/api/luckycard/result?user_id=" + token + "&limit=10&offset=0&date="));
    QVERIFY2(resultFailure.kind.isEmpty(), qPrintable(resultFailure.message));
    const QJsonObject answer = result.toObject();
    QCOMPARE(answer.value("success"), QJsonValue(true));
    // isDouble() is true only for a JSON number; an amount sent as a string would fail here.
    QVERIFY(answer.value("win_amount").isDouble());
    // Ten entries, matching the limit=10 in the request.
    QCOMPARE(answer.value("result_16").toArray().size(), 10);

    // Both went through the TLS port to the main game API.
    const QJsonArray seen = m_server.requests();
    // The exact count holds because Qt Test runs the slots in the order they are declared, so no
    // other test has used this server yet.
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.at(0).toObject().value("path").toString(), QString("/api/login"));
    QCOMPARE(seen.at(1).toObject().value("path").toString(), QString("/api/luckycard/result"));
}

void TestE2eTls::wssDeliversTicks() {
    // Only the ticks this test asks for.
    m_server.control("POST", "/control/luckycard/manual", QJsonObject{{"manual", true}});
    auto client = lobbyClient(m_server.realtimeLobbyUrl());
    QSignalSpy errors(client.get(), &SocketIoClient::connectError);
    QList<QJsonArray> ticks;
    client->on(kEvent, [&](const QJsonArray& args) { ticks << args; });
    client->connect();
    // The tick is sent only once the client is connected, so that there is someone to receive it;
    // the server's answer must then count 1 client.
    QVERIFY(test::spinUntil([&] { return client->connected(); }, 20000));

    const QJsonValue sent = m_server.control("POST", "/control/luckycard/tick",
                                             QJsonObject{{"timerBetTime", 120}, {"timerStatus", 1}});
    QCOMPARE(sent.toObject().value("clients").toInt(), 1);
    QVERIFY(test::spinUntil([&] { return !ticks.isEmpty(); }));
    QCOMPARE(ticks.size(), 1);
    // The tick arrives as JSON text in the first argument and not as an object, so spacing and key
    // order count in this comparison. GameTick::parse() takes that same text and gives 120 seconds
    // with status 1.
    QCOMPARE(ticks.at(0).at(0).toString(), QString("{\"timerBetTime\":120,\"timerStatus\":1}"));
    QCOMPARE(GameTick::parse(ticks.at(0).at(0)), (GameTick{120, 1}));
    QCOMPARE(errors.count(), 0);
    client->disconnect();
}

void TestE2eTls::untrustedCertificateFailsHttps() {
    NetworkApiServices api;
    const auto [value, failure] = fetch(api.getGetApiResponse(m_untrusted.mainUrl() + "/api/profile/1"));
    QCOMPARE(failure.kind, QString("NetworkException"));
    // The error code tells a failed handshake from other network failures, such as a server that
    // is not running.
    QCOMPARE(failure.error, QNetworkReply::SslHandshakeFailedError);
    qInfo().noquote() << "HTTPS refusal:" << failure.message;
    QVERIFY2(failure.message.startsWith("Secure connection failed: "), qPrintable(failure.message));
    // The reason's wording depends on the TLS backend, so only the word "certificate" is looked
    // for, in upper or lower case.
    QVERIFY2(failure.message.contains("certificate", Qt::CaseInsensitive), qPrintable(failure.message));
    // The address's path (which can carry a token) stays out of the message.
    QVERIFY2(!failure.message.contains("/api/profile"), qPrintable(failure.message));
    // The handshake failed before any request was sent.
    QCOMPARE(m_untrusted.requests().size(), 0);
}

void TestE2eTls::untrustedCertificateFailsWss() {
    auto client = lobbyClient(m_untrusted.realtimeLobbyUrl());
    // The spies and the handler are in place before connect(), so even the first refusal is
    // recorded.
    QSignalSpy errors(client.get(), &SocketIoClient::connectError);
    QSignalSpy connectedChanges(client.get(), &SocketIoClient::connectedChanged);
    int ticks = 0;
    client->on(kEvent, [&](const QJsonArray&) { ++ticks; });
    client->connect();
    QVERIFY(test::spinUntil([&] { return errors.count() >= 1; }, 20000));
    const QString message = errors.at(0).at(0).toString();
    qInfo().noquote() << "WSS refusal:" << message;
    // The expected text stops at the colon because the port number follows it.
    QVERIFY2(message.startsWith("Secure connection to 127.0.0.1:"), qPrintable(message));
    QVERIFY2(message.contains("certificate", Qt::CaseInsensitive), qPrintable(message));

    // It keeps retrying and is refused each time; no tick of the running rounds gets through.
    QVERIFY(test::spinUntil([&] { return errors.count() >= 2; }, 20000));
    QVERIFY(!client->connected());
    // connected() shows only the present moment; the empty spy shows that the client was not
    // connected even briefly between two attempts.
    QCOMPARE(connectedChanges.count(), 0);
    QCOMPARE(ticks, 0);
    // The server's view has to agree: no client was counted in its lobby.
    QCOMPARE(
        m_untrusted.state().value("realtime").toObject().value("lobby").toObject().value("clients").toInt(),
        0);
    client->disconnect();
}

// There are no widgets in this test, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestE2eTls)
#include "test_e2e_tls.moc"
