/*
 * Runs the network client against servers in the same process and checks both what goes over the
 * wire and what comes back, as a JSON value or a typed exception. Time limits follow a
 * ManualScheduler that the tests advance by hand, while sockets work in real time on the event
 * loop that run, waitDone and the QTRY macros spin. init installs a new scheduler in the global
 * environment before each test, and cleanup uninstalls it afterwards. Table tests pair a _data
 * slot with the slot of the same name, and kindOf and errorText reduce an outcome to strings that
 * a row can hold.
 */
#include "canned_http_server.h"
#include "task_runner.h"

#include "framework/environment.h"
#include "framework/scheduler.h"
#include "helper/app_exception.h"
#include "helper/network/json_map.h"
#include "helper/network/network_api_services.h"
#include "helper/network/url_builder.h"
#include "helper/response/api_response.h"
#include "helper/response/status.h"
#include "support/test_certificates.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <memory>

using namespace std::chrono_literals;
using vg::JsonMap;
using vg::NetworkApiServices;
using Outcome = std::shared_ptr<TaskOutcome<QJsonValue>>;

namespace {

// The kind of a failure, for tables.
QString kindOf(const Outcome& o) {
    // Checked first because an unfinished task has neither error nor value and would otherwise
    // pass for "value" below.
    if (!o->done)
        return QStringLiteral("pending");
    if (!o->error)
        return QStringLiteral("value");
    // errorAs catches by reference, so it would also match a class derived from the one asked for.
    // A plain AppException is none of the types tried here and ends as "other".
    if (o->errorAs<vg::FetchDataException>())
        return QStringLiteral("FetchData");
    if (o->errorAs<vg::BadRequestException>())
        return QStringLiteral("BadRequest");
    if (o->errorAs<vg::UnauthorisedException>())
        return QStringLiteral("Unauthorised");
    if (o->errorAs<vg::TimeoutException>())
        return QStringLiteral("Timeout");
    if (o->errorAs<vg::FormatException>())
        return QStringLiteral("Format");
    if (o->errorAs<vg::NetworkException>())
        return QStringLiteral("Network");
    return QStringLiteral("other");
}

// AppException stands for FetchData, BadRequest and Unauthorised, which derive from it. The other
// three types are separate and need their own attempt. Empty when the task succeeded, is still
// pending or failed with some other type.
QString errorText(const Outcome& o) {
    if (auto e = o->errorAs<vg::AppException>())
        return e->toString();
    if (auto e = o->errorAs<vg::TimeoutException>())
        return e->toString();
    if (auto e = o->errorAs<vg::FormatException>())
        return e->toString();
    if (auto e = o->errorAs<vg::NetworkException>())
        return e->toString();
    return {};
}

// A value as compact JSON text, scalars included.
QByteArray jsonText(const QJsonValue& v) {
    // QJsonDocument takes just an array or an object at the top, so the value is wrapped in an
    // array and the brackets are cut off again: 5 becomes [5], then 5.
    const QByteArray t = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return t.mid(1, t.size() - 2);
}

QString utf8(const char* s) {
    return QString::fromUtf8(s);
}

// A payload type with a toString of its own, used by the "record payload" row to show that
// ApiResponse prints list elements through it.
struct Printable {
    int n;
    QString toString() const { return QStringLiteral("Printable(%1)").arg(n); }
};

// A Qt message handler is a plain function pointer and cannot capture anything, so the collected
// texts have to be global.
QStringList g_messages;
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
    g_messages.append(text);
}

} // namespace

// Qt Test runs all slots on one instance, so members outlive a single test: the scheduler is
// replaced by init for each test and row, while the certificates and the TLS configuration are
// made once and reused.
class TestNetwork : public QObject {
    Q_OBJECT

private:
    // Owned here; the installed environment gets a raw pointer to it, so it has to stay alive
    // until another environment is installed.
    std::unique_ptr<vg::ManualScheduler> m_scheduler;
    vg::TestCertificates m_certificates;
    // Null until makeCertificate has succeeded, which also serves as the mark that there is
    // nothing left to make.
    QSslConfiguration m_serverTls;

    // Blocks until the request ends or five seconds of real time pass. In the second case the
    // outcome is still pending, which kindOf reports as such instead of hanging the test.
    Outcome get(const QString& url) { return run(NetworkApiServices().getGetApiResponse(url)); }
    Outcome post(const QString& url, const JsonMap& data) {
        return run(NetworkApiServices().getPostApiResponse(url, data));
    }
    bool makeCertificate();
    QSslServer* tlsServer();

private slots:
    void init() {
        // A new scheduler for each test and row keeps a limit left over from an earlier request
        // from firing in this one.
        m_scheduler = std::make_unique<vg::ManualScheduler>();
        vg::Environment e;
        e.scheduler = m_scheduler.get();
        vg::installEnvironment(e);
    }
    void cleanup() {
        // The environment is emptied before the scheduler is destroyed; the other way round it
        // would point to a deleted object for a moment.
        vg::installEnvironment({});
        m_scheduler.reset();
    }

    void appExceptionText_data();
    void appExceptionText();
    void statusMapping_data();
    void statusMapping();
    void charset_data();
    void charset();
    void jsonBodies_data();
    void jsonBodies();
    void postSendsBodyWithOneHeaderOfItsOwn();
    void getSendsNoHeadersOfItsOwn();
    void loginBodyKeepsKeyOrderOnTheWire();
    void jsonMapKeepsInsertionOrder();
    void jsonMapEscapesAndLooksUp();
    void connectionRefused();
    void answerCutShortIsAFailedConnection();
    void postClosedBeforeItsAnswerIsNotSentAgain();
    void timesOutAfterThirtySecondsAndIgnoresALateAnswer();
    void limitOfAFinishedRequestDoesNothing();
    void requestsInFlightAreIndependent();
    void everyRequestOpensAndClosesItsOwnConnection();
    void aBurstSharesOneClientWithAConnectionPerRequest();
    void redirectsAreNeverFollowed_data();
    void redirectsAreNeverFollowed();
    void answerSizeIsCapped_data();
    void answerSizeIsCapped();
    void unusableAddresses_data();
    void unusableAddresses();
    void httpsWithUntrustedCertificateFails();
    void httpsWithTrustedCertificateWorks();
    void pathSegment_data();
    void pathSegment();
    void dotSegmentsAreRefused();
    void apiUrl_data();
    void apiUrl();
    void hostileValuesStayInTheirPlaceOnTheWire();
    void apiResponseText_data();
    void apiResponseText();
    void nothingLogsSecrets();
};

void TestNetwork::appExceptionText_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("prefix");

    QTest::newRow("fetch") << "FetchData"
                           << "No Internet Connection"
                           << "Error During Communication";
    QTest::newRow("bad request") << "BadRequest"
                                 << "{\"message\":\"x\"}"
                                 << "Invalid Request";
    QTest::newRow("unauthorised") << "Unauthorised"
                                  << "body"
                                  << "Unauthorised Request";
    QTest::newRow("no message") << "FetchData"
                                << ""
                                << "Error During Communication";
    // "App" matches none of the named kinds in the test, so this row reaches the AppException
    // constructor that takes the prefix as an argument. The other kinds bring a prefix of their
    // own.
    QTest::newRow("base") << "App"
                          << "m"
                          << "p";
}

void TestNetwork::appExceptionText() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(QString, prefix);

    // The conditional turns each subclass into a plain AppException by copying its base part. The
    // checks below therefore also show that prefix and message live in the base and survive such a
    // copy.
    const vg::AppException e = kind == "FetchData"      ? vg::FetchDataException(message)
                               : kind == "BadRequest"   ? vg::BadRequestException(message)
                               : kind == "Unauthorised" ? vg::UnauthorisedException(message)
                                                        : vg::AppException(message, prefix);
    QCOMPARE(e.prefix(), prefix);
    QCOMPARE(e.message(), message);
    // Prefix and message are joined with nothing between them: "p" and "m" give "pm".
    QCOMPARE(e.toString(), prefix + message);
    QCOMPARE(QString::fromUtf8(e.what()), prefix + message);
}

void TestNetwork::statusMapping_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text"); // the value's JSON text, or the failure's text form

    // Compared character for character, wording and missing separators included; the status number
    // follows directly, as in "status code201".
    const QString fetch =
        "Error During CommunicationError accrued while communicating with server with status code";
    QTest::newRow("200") << 200 << QByteArray("{\"a\":1}") << "value"
                         << "{\"a\":1}";
    // Of these rows 200 alone yields a value. Other 2xx answers fail even with a valid JSON body.
    QTest::newRow("201 is no success") << 201 << QByteArray("{\"a\":1}") << "FetchData" << fetch + "201";
    QTest::newRow("204") << 204 << QByteArray() << "FetchData" << fetch + "204";
    QTest::newRow("400 carries the body") << 400 << QByteArray("{\"message\":\"bad\"}") << "BadRequest"
                                          << "Invalid Request{\"message\":\"bad\"}";
    // The exception names do not follow the HTTP meanings: 401 ends as FetchData without its body,
    // while 404 is the one that becomes UnauthorisedException and carries the body.
    QTest::newRow("401 is no unauthorised")
        << 401 << QByteArray("{\"message\":\"x\"}") << "FetchData" << fetch + "401";
    QTest::newRow("403") << 403 << QByteArray("{}") << "FetchData" << fetch + "403";
    QTest::newRow("404 carries the body") << 404 << QByteArray("{\"message\":\"x\"}") << "Unauthorised"
                                          << "Unauthorised Request{\"message\":\"x\"}";
    // The body of a failure is passed on as text, without being parsed and with its final line
    // break kept.
    QTest::newRow("404 non-JSON body whole") << 404 << QByteArray("not found\n") << "Unauthorised"
                                             << "Unauthorised Requestnot found\n";
    QTest::newRow("500") << 500 << QByteArray("{\"message\":\"boom\"}") << "FetchData" << fetch + "500";
    QTest::newRow("503") << 503 << QByteArray() << "FetchData" << fetch + "503";
}

void TestNetwork::statusMapping() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, kind);
    QFETCH(QString, text);

    CannedHttpServer server;
    QVERIFY(server.listen());
    server.setAnswer(CannedHttpServer::answer(status, body));

    // Both verbs go through the same table, since the mapping from status to outcome must not
    // depend on the method. The server closes after each answer, so the second round arrives on a
    // new connection.
    for (const bool usePost : {false, true}) {
        const Outcome o =
            usePost ? post(server.baseUrl() + "/api/x", JsonMap{{"a", 1}}) : get(server.baseUrl() + "/api/x");
        QCOMPARE(kindOf(o), kind);
        // The text column means two things: the JSON of the value on success, the exception's text
        // otherwise. Reading o->value after a failure would dereference an empty optional.
        if (kind == "value")
            QCOMPARE(QString::fromUtf8(jsonText(*o->value)), text);
        else
            QCOMPARE(errorText(o), text);
    }
}

void TestNetwork::charset_data() {
    QTest::addColumn<QByteArray>("header"); // the Content-Type header's name; none when empty
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected"); // the decoded JSON string

    const QString greek = utf8("Ωμέγα");
    const QByteArray greekJson = "\"" + greek.toUtf8() + "\"";
    // The five Greek letters take two bytes each in UTF-8, so a Latin-1 reading gives ten
    // characters. That makes a wrong choice of charset visible in the result.
    const QString greekAsLatin1 = QString::fromLatin1(greek.toUtf8()); // one character per byte
    // The UTF-8 bytes of é between JSON quotes. Read as Latin-1, C3 is Ã and A9 is ©, which is the
    // expected text wherever the fallback applies.
    const QByteArray eAcute = "\"\xC3\xA9\"";

    QTest::newRow("no content type: Latin-1")
        << QByteArray() << QByteArray() << eAcute << "value" << utf8("Ã©");
    // JSON is the exception to the Latin-1 default: without a charset it is read as UTF-8, whereas
    // text/plain with the same bytes is not.
    QTest::newRow("json without charset: UTF-8")
        << QByteArray("Content-Type") << QByteArray("application/json") << greekJson << "value" << greek;
    QTest::newRow("json, media type in capitals")
        << QByteArray("Content-Type") << QByteArray("Application/JSON") << greekJson << "value" << greek;
    QTest::newRow("json with charset utf-8")
        << QByteArray("Content-Type") << QByteArray("application/json; charset=utf-8") << greekJson << "value"
        << greek;
    QTest::newRow("quoted charset") << QByteArray("Content-Type")
                                    << QByteArray("application/json;charset=\"UTF-8\"") << greekJson
                                    << "value" << greek;
    QTest::newRow("text/plain without charset: Latin-1")
        << QByteArray("Content-Type") << QByteArray("text/plain") << greekJson << "value" << greekAsLatin1;
    QTest::newRow("text/plain with utf-8")
        << QByteArray("Content-Type") << QByteArray("text/plain; charset=utf-8") << greekJson << "value"
        << greek;
    QTest::newRow("charset latin1") << QByteArray("Content-Type")
                                    << QByteArray("application/json; charset=latin1") << eAcute << "value"
                                    << utf8("Ã©");
    QTest::newRow("charset ISO-8859-1")
        << QByteArray("Content-Type") << QByteArray("application/json; charset=ISO-8859-1")
        << QByteArray("\"\xE9\"") << "value" << utf8("é");
    QTest::newRow("us-ascii, plain bytes")
        << QByteArray("Content-Type") << QByteArray("application/json; charset=us-ascii")
        << QByteArray("\"abc\"") << "value"
        << "abc";
    // ASCII is a known charset and is read strictly: a byte above 127 is a format failure, not a
    // reason to fall back to Latin-1 as for an unknown name.
    QTest::newRow("us-ascii, byte above 127")
        << QByteArray("Content-Type") << QByteArray("application/json; charset=us-ascii")
        << QByteArray("\"\xE9\"") << "Format"
        << "";
    QTest::newRow("ascii, byte above 127")
        << QByteArray("Content-Type") << QByteArray("text/plain; charset=ASCII") << QByteArray("\"\x80\"")
        << "Format"
        << "";
    // C3 opens a two-byte sequence, but 28 is an ordinary parenthesis and no continuation byte.
    // Decoding must fail instead of putting a replacement character into the value.
    QTest::newRow("invalid UTF-8") << QByteArray("Content-Type") << QByteArray("application/json")
                                   << QByteArray("\"\xC3\x28\"") << "Format"
                                   << "";
    // E2 82 are the first two bytes of a three-byte sequence; the closing quote comes where the
    // third should be.
    QTest::newRow("truncated UTF-8") << QByteArray("Content-Type")
                                     << QByteArray("application/json; charset=utf-8")
                                     << QByteArray("\"\xE2\x82\"") << "Format"
                                     << "";
    // In windows-1252 the byte 80 is the euro sign. Expecting U+0080 proves that the name is not
    // recognised and the bytes are taken as Latin-1.
    QTest::newRow("unknown charset: Latin-1")
        << QByteArray("Content-Type") << QByteArray("application/json; charset=windows-1252")
        << QByteArray("\"\x80\"") << "value" << QString(QChar(0x80));
    QTest::newRow("unknown charset, UTF-8 bytes: Latin-1")
        << QByteArray("Content-Type") << QByteArray("application/json; charset=koi8-r") << greekJson
        << "value" << greekAsLatin1;
    // A charset parameter that is present but empty counts as unknown, so the UTF-8 default for
    // JSON does not apply.
    QTest::newRow("empty charset: Latin-1")
        << QByteArray("Content-Type") << QByteArray("application/json; charset=") << eAcute << "value"
        << utf8("Ã©");
    QTest::newRow("header name in lower case")
        << QByteArray("content-type") << QByteArray("application/json") << greekJson << "value" << greek;
}

void TestNetwork::charset() {
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, kind);
    QFETCH(QString, expected);

    QList<std::pair<QByteArray, QByteArray>> headers;
    // An empty name stands for an answer with no Content-Type at all.
    if (!header.isEmpty())
        headers.append({header, contentType});
    CannedHttpServer server;
    QVERIFY(server.listen());
    // nullopt keeps answer() from adding its default application/json, which would hide the
    // missing-header row and put a second Content-Type next to the one from the table.
    server.setAnswer(CannedHttpServer::answer(200, body, std::nullopt, headers));

    const Outcome o = get(server.baseUrl() + "/api/x");
    QCOMPARE(kindOf(o), kind);
    if (kind == "value")
        QCOMPARE(o->value->toString(), expected);
}

void TestNetwork::jsonBodies_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("expected");

    // The expected text has "data" before "success" because QJsonObject keeps its keys sorted; the
    // order on the wire is lost once an answer is parsed.
    QTest::newRow("map") << QByteArray("{\"success\":true,\"data\":[1,2]}") << "value"
                         << QByteArray("{\"data\":[1,2],\"success\":true}");
    QTest::newRow("list") << QByteArray("[{\"id\":1},{\"id\":2}]") << "value"
                          << QByteArray("[{\"id\":1},{\"id\":2}]");
    // A bare scalar is a full JSON answer, and null counts as a value, not as a missing result.
    QTest::newRow("null") << QByteArray("null") << "value" << QByteArray("null");
    QTest::newRow("true") << QByteArray("true") << "value" << QByteArray("true");
    QTest::newRow("number") << QByteArray("1") << "value" << QByteArray("1");
    // Numbers are compared after parsing, so -2.5e1 is written back as -25.
    QTest::newRow("decimal") << QByteArray("-2.5e1") << "value" << QByteArray("-25");
    QTest::newRow("string") << QByteArray("\"x\"") << "value" << QByteArray("\"x\"");
    QTest::newRow("white space around") << QByteArray(" \r\n 1 \n") << "value" << QByteArray("1");
    QTest::newRow("empty body") << QByteArray() << "Format" << QByteArray();
    QTest::newRow("only white space") << QByteArray("  \n") << "Format" << QByteArray();
    QTest::newRow("two values") << QByteArray("1 2") << "Format" << QByteArray();
    // A parser that accepts scalars by wrapping the body in brackets would read this as the valid
    // array [1,2]. The body holds two values and has to be refused.
    QTest::newRow("two values with comma") << QByteArray("1,2") << "Format" << QByteArray();
    QTest::newRow("trailing bracket") << QByteArray("[1]]") << "Format" << QByteArray();
    // Wrapped in brackets this would become [1],[2], so the brackets balance although the body
    // alone is malformed.
    QTest::newRow("bracket trick") << QByteArray("1],[2") << "Format" << QByteArray();
    QTest::newRow("unclosed map") << QByteArray("{\"a\":1") << "Format" << QByteArray();
    QTest::newRow("bare word") << QByteArray("nul") << "Format" << QByteArray();
    QTest::newRow("html") << QByteArray("<html>oops</html>") << "Format" << QByteArray();
}

void TestNetwork::jsonBodies() {
    QFETCH(QByteArray, body);
    QFETCH(QString, kind);
    QFETCH(QByteArray, expected);

    CannedHttpServer server;
    QVERIFY(server.listen());
    server.setAnswer(CannedHttpServer::answer(200, body));

    const Outcome o = get(server.baseUrl() + "/api/x");
    QCOMPARE(kindOf(o), kind);
    if (kind == "value")
        QCOMPARE(jsonText(*o->value), expected);
}

// The header names Qt's client adds by itself on every request.
static const QList<QByteArray> kClientHeaders{"host", "connection", "accept-encoding", "accept-language",
                                              "user-agent"};

void TestNetwork::postSendsBodyWithOneHeaderOfItsOwn() {
    CannedHttpServer server;
    QVERIFY(server.listen());

    const Outcome o = post(server.baseUrl() + "/api/post", JsonMap{{"a", 1}});
    QCOMPARE(kindOf(o), QString("value"));
    QCOMPARE(server.requests().size(), 1);
    const auto& request = server.requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/api/post"));
    QCOMPARE(request.body, QByteArray("{\"a\":1}"));
    // Comparing the whole list, not just one value, also proves that the header was sent once.
    QCOMPARE(request.headerValues("Content-Type"), QList<QByteArray>{"application/json; charset=UTF-8"});
    // {"a":1} is seven bytes long.
    QCOMPARE(request.headerValues("Content-Length"), QList<QByteArray>{"7"});
    // An allow list: any header beyond the ones Qt adds and the two that describe the body fails
    // the test, and the message names it.
    for (const QByteArray& name : request.headerNames()) {
        QVERIFY2(kClientHeaders.contains(name) || name == "content-type" || name == "content-length",
                 name.constData());
    }
}

void TestNetwork::getSendsNoHeadersOfItsOwn() {
    CannedHttpServer server;
    QVERIFY(server.listen());

    // The query is part of the address here, to show that it reaches the request target unchanged.
    const Outcome o = get(server.baseUrl() + "/api/get?x=1");
    QCOMPARE(kindOf(o), QString("value"));
    const auto& request = server.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.target, QByteArray("/api/get?x=1"));
    QVERIFY(request.body.isEmpty());
    // Stricter than for POST: without a body there is no reason for Content-Type or Content-Length
    // either.
    for (const QByteArray& name : request.headerNames())
        QVERIFY2(kClientHeaders.contains(name), name.constData());
}

void TestNetwork::loginBodyKeepsKeyOrderOnTheWire() {
    CannedHttpServer server;
    QVERIFY(server.listen());

    // These keys are not in alphabetical order. A body built through QJsonObject would put
    // device_id first, so the comparison of raw bytes below would fail.
    const JsonMap body{
        {"username", "op"}, {"password", "pw"}, {"device_id", "d-1"}, {"device_name", "Windows PC"}};
    QCOMPARE(kindOf(post(server.baseUrl() + "/api/login", body)), QString("value"));
    QCOMPARE(server.requests().first().body,
             QByteArray(R"({"username":"op","password":"pw","device_id":"d-1","device_name":"Windows PC"})"));
}

void TestNetwork::jsonMapKeepsInsertionOrder() {
    // Order has to hold at each level: the inner maps start with game_id although amount sorts
    // before it, and the list keeps game 3 ahead of game 1.
    JsonMap bets{{"user_id", "7"},
                 {"drawtime", "10:15"},
                 {"bets", QList<JsonMap>{JsonMap{{"game_id", 3}, {"amount", 10}},
                                         JsonMap{{"game_id", 1}, {"amount", 20}, {"wheel_no", 2}}}}};
    QCOMPARE(
        bets.toJson(),
        QByteArray(
            R"({"user_id":"7","drawtime":"10:15","bets":[{"game_id":3,"amount":10},{"game_id":1,"amount":20,"wheel_no":2}]})"));

    // Replacing keeps the key's place; removing closes the gap; new keys go last.
    bets.insert("user_id", 8).insert("a_last", true);
    // After this the keys are user_id, bets and a_last. A sorting map would have moved a_last to
    // the front.
    bets.remove("drawtime");
    QCOMPARE(bets.keys(), (QStringList{"user_id", "bets", "a_last"}));
    // Fourteen characters end just inside the next key. They show that user_id kept first place
    // and that its value is now the number 8, no longer the string "7".
    QCOMPARE(bets.toJson().left(14), QByteArray(R"({"user_id":8,")"));

    // Keys out of alphabetical order on both levels, together with an empty list and an empty map,
    // which must come out as [] and {} and not be dropped or written as null.
    const JsonMap nested{{"z", JsonMap{{"b", 1}, {"a", 2}}}, {"empty", QList<JsonMap>{}}, {"m", JsonMap{}}};
    QCOMPARE(nested.toJson(), QByteArray(R"({"z":{"b":1,"a":2},"empty":[],"m":{}})"));
    QCOMPARE(JsonMap().toJson(), QByteArray("{}"));
}

void TestNetwork::jsonMapEscapesAndLooksUp() {
    // Gathers what needs care in a JSON string: quote, backslash, slash, line break, tab, a
    // control character and text beyond ASCII.
    const QString awkward = utf8("q\"b\\s/\n\t\x01 é✓");
    const JsonMap map{{"k\"ey", awkward},
                      {"n", nullptr},
                      {"f", 1.5},
                      {"big", qint64(9007199254740993LL)},
                      {"j", QJsonValue(QJsonArray{1, "x"})}};
    const QByteArray text = map.toJson();
    // A raw line break inside a JSON string is invalid, so the one in the value has to appear as
    // an escape.
    QVERIFY(!text.contains('\n'));
    // Qt's own parser reads the text back, which checks the escaping without fixing one spelling
    // of it. QJsonObject ignores order, so order is checked separately by the next line.
    QCOMPARE(QJsonDocument::fromJson(text).object(), map.toJsonObject());
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. Written by way of a double it
    // would end in 992, so the digits prove that integers stay integers.
    QVERIFY(text.contains(R"("n":null,"f":1.5,"big":9007199254740993,"j":[1,"x"])"));

    QVERIFY(map.contains("k\"ey"));
    QCOMPARE(map.value("k\"ey").json().toString(), awkward);
    // find tells a missing key by an empty result, while value gives an undefined JSON value and
    // needs no check beforehand.
    QVERIFY(!map.find("missing"));
    QVERIFY(map.value("missing").json().isUndefined());

    const QList<int> list{1, 2, 3};
    const JsonMap withBets{{"bets", QList<JsonMap>{JsonMap{{"game_id", 3}}}},
                           {"inner", JsonMap{{"x", 1}}},
                           {"count", list.size()}};
    QCOMPARE(withBets.toJson(), QByteArray(R"({"bets":[{"game_id":3}],"inner":{"x":1},"count":3})"));
    QVERIFY(withBets.value("bets").isMapList());
    QCOMPARE(withBets.value("bets").mapList().first().value("game_id").json().toInt(), 3);
    QVERIFY(withBets.value("inner").isMap());
    QCOMPARE(withBets.value("inner").map().value("x").json().toInt(), 1);
    // A nested map is kept as a JsonMap so that its order survives; json() therefore gives
    // undefined for it, and callers have to go through isMap and map.
    QVERIFY(withBets.value("inner").json().isUndefined());
}

void TestNetwork::connectionRefused() {
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        // Taken while the probe still listens, since serverPort is 0 after closing. A port that
        // was free a moment ago gives a refusal without relying on a fixed number.
        port = probe.serverPort();
    } // closed: nothing listens there now

    const Outcome o = get(QStringLiteral("http://127.0.0.1:%1/api/x").arg(port));
    QCOMPARE(kindOf(o), QString("FetchData"));
    // kindOf has already established the type, so the optional is known to be filled before it is
    // dereferenced.
    const auto e = o->errorAs<vg::FetchDataException>();
    QCOMPARE(e->prefix(), QString("Error During Communication"));
    QCOMPARE(e->message(), QString("No Internet Connection"));
    QCOMPARE(e->toString(), QString("Error During CommunicationNo Internet Connection"));
}

void TestNetwork::answerCutShortIsAFailedConnection() {
    CannedHttpServer server;
    QVERIFY(server.listen());
    // The status line says 200, but the connection drops before the promised body is complete.
    server.setAnswer("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 50\r\n\r\n[1,2]");

    // The five bytes [1,2] are valid JSON, so nothing but the announced length of 50 shows that
    // the answer is incomplete. Accepting it would pass truncated data on as a result.
    const Outcome o = get(server.baseUrl() + "/api/x");
    QCOMPARE(kindOf(o), QString("FetchData"));
    QCOMPARE(errorText(o), QString("Error During CommunicationNo Internet Connection"));
}

// A connection closed after the request but before any answer: the server may have carried the
// POST out (a bet recorded), so the client must not send it again by itself.
void TestNetwork::postClosedBeforeItsAnswerIsNotSentAgain() {
    CannedHttpServer server;
    QVERIFY(server.listen());
    // An empty array is still a reply to the canned server: it writes nothing and closes. holdAll
    // would keep the connection open and lead to a timeout instead.
    server.setAnswer(QByteArray());

    JsonMap bet;
    bet.insert(QStringLiteral("amount"), 5);
    const Outcome o = post(server.baseUrl() + "/api/lucky12/bet", bet);
    QCOMPARE(kindOf(o), QString("FetchData"));
    QCOMPARE(errorText(o), QString("Error During CommunicationNo Internet Connection"));
    // A repeated request would arrive after the failure has been reported, so the event loop gets
    // some real time before the requests are counted.
    QTest::qWait(100);
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().first().body, QByteArray("{\"amount\":5}"));
}

void TestNetwork::timesOutAfterThirtySecondsAndIgnoresALateAnswer() {
    QElapsedTimer wall;
    wall.start();
    CannedHttpServer server;
    QVERIFY(server.listen());
    server.holdAll();

    // Uses start and not run, because the test has to act while the request is pending. The
    // temporary service is gone once this statement ends, so the request must not depend on it.
    const Outcome o = start(NetworkApiServices().getGetApiResponse(server.baseUrl() + "/api/slow"));
    // The clock is moved only after the request has reached the server, so the limit runs out
    // while the client waits for an answer and not while it connects.
    QTRY_COMPARE(server.heldCount(), 1);

    // One millisecond short of the limit: 29999 + 1 = 30000. Together with the next step this pins
    // the limit from both sides.
    m_scheduler->advance(29999ms);
    // Gives a limit that fired too early the chance to show up before the check.
    QTest::qWait(20);
    QVERIFY(!o->done);

    m_scheduler->advance(1ms);
    QVERIFY(waitDone(o));
    QCOMPARE(kindOf(o), QString("Timeout"));
    QCOMPARE(NetworkApiServices::requestsInFlight(), 0);
    // A timeout is a type outside the AppException family, so code that catches just AppException
    // will not see it.
    QVERIFY(!o->errorAs<vg::AppException>());
    QVERIFY(!errorText(o).isEmpty());

    // The client gives the connection up; an answer sent now changes nothing.
    QTRY_COMPARE(server.clientClosedCount(), 1);
    // The result is not checked: the client's socket may already be deleted, and then there is
    // nothing left to answer.
    server.answerHeld(CannedHttpServer::answer(200, "{\"late\":true}"));
    // Moves far beyond the limit to show that it does not act a second time on a finished request.
    m_scheduler->advance(60s);
    QTest::qWait(20);
    QCOMPARE(kindOf(o), QString("Timeout"));
    QVERIFY(!o->value);
    // Over a minute of scheduler time must pass in less than a second of real time; a limit tied
    // to the real clock would break this.
    QVERIFY2(wall.elapsed() < 1000, QByteArray::number(wall.elapsed()).constData());
}

void TestNetwork::limitOfAFinishedRequestDoesNothing() {
    CannedHttpServer server;
    QVERIFY(server.listen());
    server.setAnswer(CannedHttpServer::answer(200, "[1]"));

    const Outcome o = get(server.baseUrl() + "/api/x");
    QCOMPARE(kindOf(o), QString("value"));
    // Goes past the 30 second limit after the answer has come. A limit still armed would now try
    // to end a request that is already over.
    m_scheduler->advance(31s);
    QTest::qWait(10);
    QCOMPARE(kindOf(o), QString("value"));
    QCOMPARE(jsonText(*o->value), QByteArray("[1]"));
}

void TestNetwork::requestsInFlightAreIndependent() {
    CannedHttpServer server;
    QVERIFY(server.listen());
    // Holds the first target and answers any other at once, so the later request finishes while
    // the earlier one is still open.
    server.setHandler([](const CannedHttpServer::Request& r) -> std::optional<QByteArray> {
        if (r.target == "/first")
            return std::nullopt;
        return CannedHttpServer::answer(200, "\"second\"");
    });

    NetworkApiServices service;
    const Outcome first = start(service.getGetApiResponse(server.baseUrl() + "/first"));
    QTRY_COMPARE(server.heldCount(), 1);
    const Outcome second = start(service.getGetApiResponse(server.baseUrl() + "/second"));
    // No event loop runs between start and this line, so the second request must be counted within
    // the call itself and not once its connection is made.
    QCOMPARE(NetworkApiServices::requestsInFlight(), 2);
    QVERIFY(waitDone(second));
    QCOMPARE(second->value->toString(), QString("second"));
    QVERIFY(!first->done);
    QCOMPARE(NetworkApiServices::requestsInFlight(), 1);

    // The second request was answered without being held, so the oldest held one can only be the
    // first.
    QVERIFY(server.answerHeld(CannedHttpServer::answer(404, "gone")));
    QVERIFY(waitDone(first));
    QCOMPARE(errorText(first), QString("Unauthorised Requestgone"));
    QCOMPARE(NetworkApiServices::requestsInFlight(), 0);

    // Each had a limit of its own, and both are spent now.
    m_scheduler->advance(30s);
    QTest::qWait(10);
    // The outcome of one request must not change when the other fails or when the limits run out.
    QCOMPARE(second->value->toString(), QString("second"));
}

void TestNetwork::everyRequestOpensAndClosesItsOwnConnection() {
    CannedHttpServer server;
    QVERIFY(server.listen());
    server.setKeepOpen(true); // a reusing client could send the second request on the first connection

    NetworkApiServices service;
    QCOMPARE(kindOf(run(service.getGetApiResponse(server.baseUrl() + "/one"))), QString("value"));
    // With the server keeping connections open, a close can only come from the client. Waiting for
    // it here makes sure the first connection is gone before the second request starts.
    QTRY_COMPARE(server.closedByClientCount(), 1);
    QCOMPARE(kindOf(run(service.getPostApiResponse(server.baseUrl() + "/two", JsonMap{}))), QString("value"));
    QTRY_COMPARE(server.closedByClientCount(), 2);
    QCOMPARE(server.connectionCount(), 2);
    QCOMPARE(server.requests().size(), 2);
}

// Threads of this process (Linux).
int threadCount() {
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

void TestNetwork::aBurstSharesOneClientWithAConnectionPerRequest() {
    CannedHttpServer server;
    QVERIFY(server.listen());
    server.holdAll();
    // Counted after the server is listening but before any request of this test, so that the
    // difference comes from the burst.
    const int threadsBefore = threadCount();

    constexpr int burst = 40;
    NetworkApiServices service;
    QList<Outcome> outcomes;
    for (int i = 0; i < burst; ++i) {
        const QString url = server.baseUrl() + "/api/r" + QString::number(i);
        // Odd numbers are sent as POST and even ones as GET, twenty of each, so that both verbs
        // share the client at the same time.
        outcomes.append(start(i % 2 ? service.getPostApiResponse(url, JsonMap{{"i", i}})
                                    : service.getGetApiResponse(url)));
    }
    // Counts requests that have been started, whether or not they have a connection yet.
    QCOMPARE(NetworkApiServices::requestsInFlight(), burst);
    // One held request is enough to show that the client is at work. Waiting for all forty would
    // assume that it opens that many connections at once.
    QTRY_VERIFY(server.heldCount() > 0);
    // One client thread for all of them, not one each.
    QVERIFY2(threadCount() <= threadsBefore + 2,
             qPrintable(QStringLiteral("%1 threads, %2 before").arg(threadCount()).arg(threadsBefore)));

    // Real time, as a bound on the loop below; the scheduler's clock stands still here, so no
    // request can time out while the burst is worked off.
    QDeadlineTimer deadline(20000);
    const auto allDone = [&] {
        return std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o->done; });
    };
    // Each round answers the oldest held request. When none is held, the short wait runs the event
    // loop, which sends the written answers and lets further requests arrive, so the loop must not
    // spin without it.
    while (!allDone() && !deadline.hasExpired()) {
        // Closing as the client asked, and saying so, as a server does: a server that closes
        // unannounced makes a request queued on that connection fail (a POST is never resent).
        if (!server.answerHeld(CannedHttpServer::answer(200, "\"ok\"", QByteArray("application/json"),
                                                        {{"Connection", "close"}})))
            QTest::qWait(2);
    }
    QVERIFY(allDone());
    for (const Outcome& o : outcomes)
        QCOMPARE(kindOf(o), QString("value"));
    QCOMPARE(NetworkApiServices::requestsInFlight(), 0);

    // A connection of its own for each request, which asks the server to close it after (a
    // busy client may open one more than it comes to use).
    QCOMPARE(server.requests().size(), burst);
    QVERIFY(server.connectionCount() >= burst);
    // Compared as a whole list, so the header has to be there exactly once in each request.
    for (const auto& request : server.requests())
        QCOMPARE(request.headerValues("Connection"), QList<QByteArray>{"close"});
}

void TestNetwork::redirectsAreNeverFollowed_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("usePost");
    QTest::addColumn<QString>("where"); // the Location: "other", "same", "relative" or "scheme"

    // Four statuses, two verbs and three locations give 24 rows; the row below them adds a
    // location with a scheme the client does not speak.
    for (const int status : {301, 302, 307, 308}) {
        for (const bool usePost : {false, true}) {
            for (const QString where : {"other", "same", "relative"}) {
                QTest::addRow("%d %s to %s", status, usePost ? "POST" : "GET", qPrintable(where))
                    << status << usePost << where;
            }
        }
    }
    // A target the client could not even reach: still the status, and no token in the text.
    QTest::newRow("302 GET to another scheme") << 302 << false << "scheme";
}

void TestNetwork::redirectsAreNeverFollowed() {
    QFETCH(int, status);
    QFETCH(bool, usePost);
    QFETCH(QString, where);

    CannedHttpServer other;
    QVERIFY(other.listen());
    // Following the redirect to the other server would give a successful value, so a client that
    // does so fails on the kind of the outcome and not just on the request counts.
    other.setAnswer(CannedHttpServer::answer(200, "{\"token\":\"stolen\"}"));
    CannedHttpServer origin;
    QVERIFY(origin.listen());
    const QByteArray path = "/api/login/tok-SECRET-42";
    // The two locations on the same server start with /api/moved, which the handler below answers
    // with 200. Each ends with the original path, so the location carries the marker word too.
    const QByteArray location = where == "other"      ? other.baseUrl().toLatin1() + path
                                : where == "same"     ? origin.baseUrl().toLatin1() + "/api/moved" + path
                                : where == "relative" ? "/api/moved" + path
                                                      : "gopher://127.0.0.1" + path;
    origin.setHandler([&](const CannedHttpServer::Request& r) -> std::optional<QByteArray> {
        if (r.target.startsWith("/api/moved"))
            return CannedHttpServer::answer(200, "{\"token\":\"moved\"}");
        // The redirect has a JSON body of its own, which must not be taken for the result.
        return CannedHttpServer::answer(status, "{\"token\":\"redirect body\"}",
                                        QByteArray("application/json"), {{"Location", location}});
    });

    const QString url = origin.baseUrl() + QString::fromLatin1(path);
    // The marker word is in the address and, for POST, in the body as well, so the check of the
    // error text covers both.
    const Outcome o = usePost ? post(url, JsonMap{{"username", "op"}, {"password", "pw-SECRET"}}) : get(url);
    QCOMPARE(kindOf(o), QString("FetchData"));
    QCOMPARE(errorText(o),
             "Error During CommunicationError accrued while communicating with server with status code" +
                 QString::number(status));
    QVERIFY(!errorText(o).contains("SECRET"));

    QCOMPARE(origin.requests().size(), 1);
    // A redirect followed in the background would show up only after the failure was reported, so
    // the counts are checked again after a short wait.
    QTest::qWait(20);
    QCOMPARE(other.connectionCount(), 0);
    QVERIFY(other.requests().isEmpty());
    QCOMPARE(origin.requests().size(), 1);
}

void TestNetwork::answerSizeIsCapped_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("announced"); // Content-Length; none when negative
    QTest::addColumn<bool>("chunked");     // else the body runs until the server closes
    QTest::addColumn<qint64>("bodyBytes");
    QTest::addColumn<bool>("refused");

    // Taken from the client itself, so the rows stay on the boundary if the limit is changed.
    constexpr qint64 cap = NetworkApiServices::maxAnswerBytes;
    constexpr qint64 huge = 64 * 1024 * 1024;
    // A body of exactly the cap passes and one more byte is refused, in all three ways of marking
    // its end: announced length, chunks and close. The client can refuse an announced length early
    // but has to count the bytes in the other two.
    QTest::newRow("at the cap, announced") << 200 << cap << false << cap << false;
    QTest::newRow("at the cap, chunked") << 200 << qint64(-1) << true << cap << false;
    QTest::newRow("at the cap, until close") << 200 << qint64(-1) << false << cap << false;
    QTest::newRow("a byte over, announced") << 200 << cap + 1 << false << cap + 1 << true;
    QTest::newRow("a byte over, chunked") << 200 << qint64(-1) << true << cap + 1 << true;
    QTest::newRow("a byte over, until close") << 200 << qint64(-1) << false << cap + 1 << true;
    QTest::newRow("huge, announced") << 200 << huge << false << huge << true;
    QTest::newRow("huge, chunked") << 200 << qint64(-1) << true << huge << true;
    QTest::newRow("huge, until close") << 200 << qint64(-1) << false << huge << true;
    // The cap comes before the status: these would be BadRequest and Unauthorised with their
    // bodies, but are expected as FetchData with the size message.
    QTest::newRow("huge 400 body") << 400 << huge << false << huge << true;
    QTest::newRow("huge 404 body, chunked") << 404 << qint64(-1) << true << huge << true;
}

void TestNetwork::answerSizeIsCapped() {
    QFETCH(int, status);
    QFETCH(qint64, announced);
    QFETCH(bool, chunked);
    QFETCH(qint64, bodyBytes);
    QFETCH(bool, refused);

    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(status) + " Canned\r\nContent-Type: application/json\r\n";
    // With neither this header nor the chunked one, the body ends where the connection does.
    if (announced >= 0)
        head += "Content-Length: " + QByteArray::number(announced) + "\r\n";
    if (chunked)
        head += "Transfer-Encoding: chunked\r\n";
    head += "Connection: close\r\n\r\n";
    CannedHttpServer server;
    QVERIFY(server.listen());
    server.streamAnswer(head, bodyBytes, chunked);

    for (const bool usePost : {false, true}) {
        // The server's counters keep growing over both verbs, so each round compares with the
        // values from before its request.
        const qint64 streamedBefore = server.streamedBytes();
        const int closedBefore = server.closedByClientCount();
        const Outcome o =
            run(usePost ? NetworkApiServices().getPostApiResponse(server.baseUrl() + "/api/x", JsonMap{})
                        : NetworkApiServices().getGetApiResponse(server.baseUrl() + "/api/x"),
                20000);
        if (!refused) {
            QCOMPARE(kindOf(o), QString("value"));
            // The body's first and last bytes are the quotes of the JSON string, so the decoded
            // text is two characters shorter. This shows that a body at the cap arrives complete.
            QCOMPARE(o->value->toString().size(), bodyBytes - 2);
            continue;
        }
        QCOMPARE(kindOf(o), QString("FetchData"));
        QCOMPARE(errorText(o), QString("Error During CommunicationThe answer is larger than 4 MiB"));
        // A body one byte over the cap may be fully sent before the client refuses it, so how
        // early the client stops can only be judged on the huge rows.
        if (bodyBytes < 8 * NetworkApiServices::maxAnswerBytes)
            continue;
        // The client gave the connection up mid-answer, far from reading the rest.
        QTRY_COMPARE(server.closedByClientCount(), closedBefore + 1);
        // The server writes further pieces only while fewer than 256 KiB wait in its socket, so
        // this number follows what the client really took, plus what the system's buffers hold.
        // Less than half of 64 MiB means that it stopped reading.
        const qint64 streamed = server.streamedBytes() - streamedBefore;
        QVERIFY2(streamed < bodyBytes / 2, QByteArray::number(streamed).constData());
    }
}

void TestNetwork::unusableAddresses_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("kind");

    // Two kinds of failure: text that is no usable absolute address is a format error, while a
    // well-formed address with a scheme other than HTTP is a network error.
    QTest::newRow("relative") << "/api/login"
                              << "Format";
    QTest::newRow("empty") << ""
                           << "Format";
    // Ports end at 65535, so this does not parse as a valid address.
    QTest::newRow("broken port") << "http://127.0.0.1:99999999/x"
                                 << "Format";
    QTest::newRow("file scheme") << "file:///etc/hostname"
                                 << "Network";
    QTest::newRow("unknown scheme") << "gopher://127.0.0.1/x"
                                    << "Network";
}

void TestNetwork::unusableAddresses() {
    QFETCH(QString, url);
    QFETCH(QString, kind);
    QCOMPARE(kindOf(get(url)), kind);
    QCOMPARE(kindOf(post(url, JsonMap{{"a", 1}})), kind);
}

bool TestNetwork::makeCertificate() {
    // A configuration from an earlier test is reused, which spares making the certificates again.
    if (!m_serverTls.isNull())
        return true;
    // False means that this machine cannot do it, not that the client is at fault; callers skip
    // their test in that case.
    if (!QSslSocket::supportsSsl() || !m_certificates.make())
        return false;
    m_serverTls = m_certificates.serverConfiguration();
    return !m_serverTls.isNull();
}

QSslServer* TestNetwork::tlsServer() {
    // Created without a parent because CannedHttpServer makes itself the parent and so deletes it.
    // makeCertificate must have succeeded before, or the configuration is still null.
    auto* server = new QSslServer;
    server->setSslConfiguration(m_serverTls);
    return server;
}

void TestNetwork::httpsWithUntrustedCertificateFails() {
    if (!makeCertificate())
        QSKIP("no TLS backend or openssl here");
    CannedHttpServer server(nullptr, tlsServer());
    QVERIFY(server.listen());

    const Outcome o = get(server.baseUrl("https") + "/api/profile/tok-SECRET");
    QCOMPARE(kindOf(o), QString("Network"));
    const auto e = o->errorAs<vg::NetworkException>();
    QCOMPARE(e->error(), QNetworkReply::SslHandshakeFailedError);
    // The text after the prefix comes from the TLS library and may vary, so just the prefix and
    // the word "certificate" are checked.
    QVERIFY2(e->message().startsWith("Secure connection failed: "), qPrintable(e->message()));
    QVERIFY2(e->message().contains("certificate", Qt::CaseInsensitive), qPrintable(e->message()));
    QVERIFY(!e->message().contains("SECRET"));
    // The handshake fails before any HTTP is sent, so the address with its marker word does not
    // reach the server.
    QVERIFY(server.requests().isEmpty());
}

void TestNetwork::httpsWithTrustedCertificateWorks() {
    if (!makeCertificate())
        QSKIP("no TLS backend or openssl here");
    // Has to exist before the request is made, and is kept in a variable so that it lives until
    // the test ends. Without it, this server's certificate is refused as in the test above.
    const vg::TrustedAuthorities trust({m_certificates.caCertificate()});

    CannedHttpServer server(nullptr, tlsServer());
    QVERIFY(server.listen());
    server.setAnswer(CannedHttpServer::answer(200, "{\"secure\":true}"));

    const Outcome o = post(server.baseUrl("https") + "/api/login", JsonMap{{"a", 1}});
    QCOMPARE(kindOf(o), QString("value"));
    QCOMPARE(jsonText(*o->value), QByteArray("{\"secure\":true}"));
    // Shows that the request travels through the encrypted connection unchanged.
    QCOMPARE(server.requests().first().body, QByteArray("{\"a\":1}"));
}

void TestNetwork::pathSegment_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("encoded");

    // Letters, digits and the four marks - _ . ~ need no escaping in a URL and stay as they are.
    QTest::newRow("plain") << "abc-_.~123"
                           << "abc-_.~123";
    // With the slash escaped, the two dots are just the start of a longer segment and no longer
    // climb a level.
    QTest::newRow("traversal and query") << "../x?y=1&z"
                                         << "..%2Fx%3Fy%3D1%26z";
    QTest::newRow("slash and question mark") << "a/b?c"
                                             << "a%2Fb%3Fc";
    QTest::newRow("space") << "a b"
                           << "a%20b";
    QTest::newRow("plus") << "a+b"
                          << "a%2Bb";
    QTest::newRow("hash") << "a#b"
                          << "a%23b";
    // A percent sign is escaped even when it already looks like an escape, so that decoding once
    // gives back the value that was put in.
    QTest::newRow("percent") << "%2F"
                             << "%252F";
    QTest::newRow("semicolon and backslash") << "a;b\\c"
                                             << "a%3Bb%5Cc";
    // Escaped byte by byte in UTF-8: é gives two escapes and the check mark three.
    QTest::newRow("unicode") << utf8("é✓") << "%C3%A9%E2%9C%93";
    // Three dots have no special meaning in a path, unlike the one and two dots refused in
    // dotSegmentsAreRefused.
    QTest::newRow("dots inside") << "..."
                                 << "...";
}

void TestNetwork::pathSegment() {
    QFETCH(QString, value);
    QFETCH(QString, encoded);
    QCOMPARE(vg::pathSegment(value), encoded);
}

void TestNetwork::dotSegmentsAreRefused() {
    // Escaping cannot help here: dots are left unescaped, and a segment made of one or two of them
    // is removed when a URL is resolved. An exception is the only way to keep the value from
    // changing the path.
    QVERIFY_THROWS_EXCEPTION(vg::FormatException, vg::pathSegment(".."));
    QVERIFY_THROWS_EXCEPTION(vg::FormatException, vg::pathSegment("."));
}

void TestNetwork::apiUrl_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("query"); // key, value, key, value...
    QTest::addColumn<QString>("expected");

    QTest::newRow("base and path") << "http://127.0.0.1:8101"
                                   << "/api/login" << QStringList{} << "http://127.0.0.1:8101/api/login";
    // Together with the next row: base and path are joined by exactly one slash, whether both or
    // neither bring one.
    QTest::newRow("trailing slash on base") << "http://h:1/"
                                            << "/api/x" << QStringList{} << "http://h:1/api/x";
    QTest::newRow("path without slash") << "http://h:1"
                                        << "api/x" << QStringList{} << "http://h:1/api/x";
    // A space becomes %20 and not a plus sign, and the colon is escaped too, so the date reads the
    // same under either convention for plus.
    QTest::newRow("query") << "http://h"
                           << "/api/r" << QStringList{"user_id", "7", "from", "2024-01-01 10:00"}
                           << "http://h/api/r?user_id=7&from=2024-01-01%2010%3A00";
    QTest::newRow("hostile query value") << "http://h"
                                         << "/api/r" << QStringList{"v", utf8("a&b=c+d e#f/?é")}
                                         << "http://h/api/r?v=a%26b%3Dc%2Bd%20e%23f%2F%3F%C3%A9";
    // An empty value keeps its equals sign, and the separators within the key are escaped so that
    // they do not split it.
    QTest::newRow("hostile query key") << "http://h"
                                       << "/r" << QStringList{"k&=", ""} << "http://h/r?k%26%3D=";
    // The path is taken as already escaped: %2F must not turn into %252F. Callers therefore pass
    // single values through pathSegment first, as this row does.
    QTest::newRow("token in path") << "https://h"
                                   << "/api/profile/" + vg::pathSegment("a/b?c") << QStringList{}
                                   << "https://h/api/profile/a%2Fb%3Fc";
}

void TestNetwork::apiUrl() {
    QFETCH(QString, base);
    QFETCH(QString, path);
    QFETCH(QStringList, query);
    QFETCH(QString, expected);

    QList<std::pair<QString, QString>> pairs;
    // Folds the flat list into pairs, since a table column holds a QStringList more easily:
    // user_id, 7, from, date gives two pairs. A last key without a value would be left out.
    for (qsizetype i = 0; i + 1 < query.size(); i += 2)
        pairs.append({query[i], query[i + 1]});
    QCOMPARE(vg::apiUrl(base, path, pairs), expected);
}

void TestNetwork::hostileValuesStayInTheirPlaceOnTheWire() {
    CannedHttpServer server;
    QVERIFY(server.listen());

    // Has a dot segment, path and query separators, a fragment sign, a plus, a space and a letter
    // beyond ASCII in one value.
    const QString token = utf8("../x?y=1&z #+é");
    const QString value = utf8("a&b=c+d e#f");
    NetworkApiServices service;
    QCOMPARE(kindOf(run(service.getGetApiResponse(
                 vg::apiUrl(server.baseUrl(), "/api/profile/" + vg::pathSegment(token))))),
             QString("value"));
    QCOMPARE(kindOf(run(service.getGetApiResponse(
                 vg::apiUrl(server.baseUrl(), "/api/r", {{"v", value}, {"n", "1"}})))),
             QString("value"));

    QCOMPARE(server.requests().size(), 2);
    // The raw target as the server received it. Checking here, and not just on the built string,
    // shows that Qt's client does not decode or normalise the address while sending it.
    const QByteArray profileTarget = server.requests()[0].target;
    QCOMPARE(profileTarget, QByteArray("/api/profile/..%2Fx%3Fy%3D1%26z%20%23%2B%C3%A9"));
    // "/api/profile/" is 13 characters long, so the rest is the escaped token, which has to decode
    // to the original.
    QCOMPARE(QUrl::fromPercentEncoding(profileTarget.mid(13)), token);

    const QUrl received(QString::fromLatin1(server.requests()[1].target));
    QCOMPARE(received.path(), QString("/api/r"));
    const QUrlQuery q(received);
    // An ampersand from the value that slipped through unescaped would add a third item.
    QCOMPARE(q.queryItems(QUrl::FullyDecoded).size(), 2);
    QCOMPARE(q.queryItemValue("v", QUrl::FullyDecoded), value);
    QCOMPARE(q.queryItemValue("n", QUrl::FullyDecoded), QString("1"));
}

void TestNetwork::apiResponseText_data() {
    // The texts are built while the table is filled, so the test slot just compares two strings.
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    QTest::newRow("status loading") << vg::toString(vg::Status::LOADING) << "Status.LOADING";
    QTest::newRow("status completed") << vg::toString(vg::Status::COMPLETED) << "Status.COMPLETED";
    QTest::newRow("status error") << vg::toString(vg::Status::ERROR) << "Status.ERROR";
    // Message and data that are absent are printed as the word null, and the blanks around the
    // line breaks belong to the expected form.
    QTest::newRow("loading") << vg::ApiResponse<QString>::loading().toString()
                             << "Status : Status.LOADING \n Message : null \n Data : null";
    QTest::newRow("completed") << vg::ApiResponse<QString>::completed("rows").toString()
                               << "Status : Status.COMPLETED \n Message : null \n Data : rows";
    QTest::newRow("error") << vg::ApiResponse<QString>::error("boom").toString()
                           << "Status : Status.ERROR \n Message : boom \n Data : null";
    QTest::newRow("list payload") << vg::ApiResponse<QList<int>>::completed({1, 2}).toString()
                                  << "Status : Status.COMPLETED \n Message : null \n Data : [1, 2]";
    QTest::newRow("record payload") << vg::ApiResponse<QList<Printable>>::completed({{3}}).toString()
                                    << "Status : Status.COMPLETED \n Message : null \n Data : [Printable(3)]";
}

void TestNetwork::apiResponseText() {
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);

    // These checks do not depend on the row. They show that a completed response has data and no
    // message, and that a failed one has no data.
    const auto done = vg::ApiResponse<int>::completed(5);
    QVERIFY(done.status == vg::Status::COMPLETED);
    QCOMPARE(*done.data, 5);
    QVERIFY(!done.message);
    const auto failed = vg::ApiResponse<int>::error("m");
    QVERIFY(failed.status == vg::Status::ERROR);
    QVERIFY(!failed.data);
}

void TestNetwork::nothingLogsSecrets() {
    CannedHttpServer server;
    QVERIFY(server.listen());
    // The marker word comes back in the answer's body and in the Location header, so logging any
    // part of an answer would be noticed, not just logging the request.
    server.setHandler([](const CannedHttpServer::Request& r) -> std::optional<QByteArray> {
        if (r.target.endsWith("/loop"))
            return CannedHttpServer::answer(302, "", std::nullopt, {{"Location", "gopher://h" + r.target}});
        // A POST gets 400, whose body becomes part of the exception's text; a GET gets the same
        // body as a value.
        return CannedHttpServer::answer(r.method == "POST" ? 400 : 200, "\"pw-SECRET\"",
                                        QByteArray("text/plain"));
    });

    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    // Puts the handler back if an exception leaves the test early; otherwise later tests would go
    // on writing into g_messages.
    auto restore = qScopeGuard([&] { qInstallMessageHandler(previous); });
    NetworkApiServices service;
    // The four requests take different ways through the client: a value, a failure with a body, a
    // redirect that is not followed, and an address where no server of this test listens. Their
    // outcomes are not checked, since only the log matters.
    run(service.getGetApiResponse(server.baseUrl() + "/api/profile/tok-SECRET"));
    run(service.getPostApiResponse(server.baseUrl() + "/api/login", JsonMap{{"password", "pw-SECRET"}}));
    run(service.getGetApiResponse(server.baseUrl() + "/api/profile/tok-SECRET/loop"));
    run(service.getGetApiResponse("http://127.0.0.1:1/api/profile/tok-SECRET"));
    // The handler is restored by hand before the checks, so that nothing logged during the loop is
    // appended to the list it walks through. The guard is dismissed as its work is done here.
    restore.dismiss();
    qInstallMessageHandler(previous);

    for (const QString& m : g_messages)
        QVERIFY2(!m.contains("SECRET"), qPrintable(m));
}

// Supplies main with a QCoreApplication: sockets and timers need its event loop, but no display is
// required.
QTEST_GUILESS_MAIN(TestNetwork)
#include "test_network.moc"
