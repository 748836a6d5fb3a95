#include "http_answer.h"
#include "stand_in_server.h"
#include "test_certificates.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTest>

#include <cmath>

namespace {

// Holds copies of what a test needs from a reply, so it stays usable after the reply is deleted. A
// status of 0 means that no HTTP status arrived.
struct Answer {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    // Needed because rawHeader() gives an empty array both for a missing header and for an empty
    // one.
    bool hasContentType = false;
    QByteArray contentType;

    // Parses the body again on each call. A body that is not JSON, or is a JSON list, gives an
    // empty object, so a later value() check fails on an undefined value instead of crashing.
    QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
};

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds a slot from the one with
// the same name plus _data. Helpers stay under plain private so that they are not taken for tests.
class TestStandInServer : public QObject {
    Q_OBJECT

private:
    // Declared before the manager, so it is destroyed after it and outlives the client side of the
    // connections.
    vg::StandInServer server;
    QNetworkAccessManager manager{this};

    // Returns at once. The caller has to run an event loop until finished() and then pass the
    // reply to answerOf(), which also disposes of it.
    QNetworkReply* startRequest(const QByteArray& method, const QString& url, const QByteArray& body,
                                int limitMs)
    {
        QNetworkRequest request{QUrl(url)};
        // When nothing is transferred for this long, Qt aborts the request and still emits
        // finished(). Without it a hanging endpoint would keep the waiting loop running for good.
        request.setTransferTimeout(limitMs);
        // The request log test compares this header text exactly, charset included, so a change
        // here has to be made there too.
        if (method == "POST")
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json; charset=UTF-8");
        return manager.sendCustomRequest(request, method, body);
    }

    // Call it once per reply and after finished(): it reads the body, which empties the buffer,
    // and schedules the reply for deletion.
    static Answer answerOf(QNetworkReply* reply)
    {
        Answer a;
        // Without a response the attribute is an invalid variant and toInt() makes it 0. The drop,
        // hang and refused-connection checks rely on that value.
        a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        a.error = reply->error();
        // An aborted reply may already be closed, and reading a closed device yields just a
        // warning; the body then stays empty.
        if (reply->isOpen())
            a.body = reply->readAll();
        a.hasContentType = reply->hasRawHeader("Content-Type");
        a.contentType = reply->rawHeader("Content-Type");
        reply->deleteLater();
        return a;
    }

    // Blocks the test until the reply is finished, while the local loop keeps network events
    // running. Tests of hanging endpoints pass a short limit to avoid the default wait of 10 s.
    Answer send(const QByteArray& method, const QString& url, const QByteArray& body = {}, int limitMs = 10000)
    {
        QNetworkReply* reply = startRequest(method, url, body, limitMs);
        QEventLoop loop;
        // Connecting after the request has started loses nothing, because finished() is delivered
        // by the event loop, which runs from exec() on.
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        return answerOf(reply);
    }

    // Sends one request on a connection of its own and yields every byte that came back before
    // the server closed it (at most 5 s).
    static QByteArray rawExchange(const QString& base, const QByteArray& method, const QByteArray& path,
                                  const QByteArray& body)
    {
        const QUrl url(base);
        QTcpSocket socket;
        socket.connectToHost(url.host(), quint16(url.port()));
        // The failure is returned as text rather than as an empty array, since empty is what the
        // dropped-answer test expects and a failed connection would otherwise pass as success.
        if (!socket.waitForConnected(5000))
            return "not connected";
        // The request is written by hand, so Content-Length has to be the byte count of the body:
        // too large a number would leave the server waiting for more.
        socket.write(method + ' ' + path + " HTTP/1.1\r\nHost: " + url.host().toLatin1() +
                     "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
                     "\r\n\r\n" + body);
        QByteArray received;
        QElapsedTimer clock;
        clock.start();
        // No event loop runs here, so waitForReadyRead() both sends the pending request and
        // collects the answer. Waiting in steps of 100 ms lets the loop notice a closed connection
        // soon and overrun the 5 s by about one step at most.
        while (socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < 5000) {
            socket.waitForReadyRead(100);
            received += socket.readAll();
        }
        // Adds whatever is still buffered when the loop ends, because data already received stays
        // readable after the connection has closed.
        return received + socket.readAll();
    }

    // An overload of the test slot login(), which calls it with three arguments. It returns the
    // whole answer, so callers can check either the status or the exact bytes.
    Answer login(const QString& user, const QString& password, const QString& device)
    {
        const QJsonObject body{{"username", user}, {"password", password}, {"device_id", device}};
        return send("POST", server.mainUrl() + "/api/login", QJsonDocument(body).toJson(QJsonDocument::Compact));
    }

    // The token goes into the path as given, without escaping, which lets a test pass a
    // percent-encoded one. The HTTP status is dropped, so tests that need it call send()
    // themselves.
    QJsonObject profile(const QString& token)
    {
        return send("GET", server.mainUrl() + "/api/profile/" + token).object();
    }

private slots:
    // Runs once before the tests. If a check fails here, Qt Test skips the test functions instead
    // of letting them all fail against a missing server.
    void initTestCase()
    {
        QElapsedTimer started;
        started.start();
        QVERIFY2(server.start(), "the stand-in server did not start");
        // About 0.4 s on an idle machine; the margin keeps parallel test runs on a busy one from failing.
        QVERIFY2(started.elapsed() < 5000, qPrintable(QString("start took %1 ms").arg(started.elapsed())));
    }

    // Runs before each test function and each data row, so a test may leave changed wallets,
    // faults or heartbeat values behind without affecting the next one.
    void init() { server.reset(); }

    // The expected bodies are compared byte for byte, so key order and spacing count. A wrong
    // password and an unknown user get the same message, and a leading blank in the name is not
    // trimmed away.
    void login_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("match") << "demo" << "demo123"
                               << QByteArray("{\"success\":true,\"message\":\"Login successful\",\"id\":1}");
        QTest::newRow("wrong password") << "demo" << "demo12"
                                        << QByteArray("{\"success\":false,\"message\":\"Invalid username or password\"}");
        QTest::newRow("unknown user") << "nobody" << "demo123"
                                      << QByteArray("{\"success\":false,\"message\":\"Invalid username or password\"}");
        QTest::newRow("blank around name") << " demo" << "demo123"
                                           << QByteArray("{\"success\":false,\"message\":\"Invalid username or password\"}");
    }

    void login()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QByteArray, expected);
        const Answer a = login(user, password, "dev-1");
        // A refused login is also answered with 200; the outcome is told by "success" in the body
        // alone.
        QCOMPARE(a.status, 200);
        QCOMPARE(a.contentType, QByteArray("application/json"));
        QCOMPARE(a.body, expected);
    }

    void profileHasTheAnswerShapeAndLatestDevice()
    {
        QCOMPARE(login("terminal2", "secret2", "dev-1").status, 200);
        // The token is the account's id as text, here 2 for terminal2.
        const QJsonObject answer = profile("2");
        QCOMPARE(answer.value("success"), QJsonValue(true));
        QVERIFY(answer.value("message").isString());
        const QJsonObject data = answer.value("data").toObject();

        // JSON has a single number type, so whole numbers are recognised by comparing with
        // floor(). A value such as 150.5 would fail here, which is why the wallet is checked
        // apart.
        for (const char* key : {"id", "parent_id", "role_id", "revenue", "status"}) {
            const QJsonValue v = data.value(key);
            QVERIFY2(v.isDouble() && std::floor(v.toDouble()) == v.toDouble(), key);
        }
        // These fields may be null but not missing: an absent key gives an undefined value, which
        // is neither a string nor null.
        for (const char* key : {"username", "name", "mobile", "email", "email_verified_at", "created_at", "updated_at"}) {
            const QJsonValue v = data.value(key);
            QVERIFY2(v.isString() || v.isNull(), key);
        }
        // Five whole numbers, seven texts, "wallet" and "device_id" make 14, so an additional
        // field fails the test as surely as a lost one.
        QCOMPARE(data.size(), 14);
        QCOMPARE(data.value("username"), QJsonValue("terminal2"));
        QCOMPARE(data.value("wallet"), QJsonValue(150.5));
        QCOMPARE(data.value("status"), QJsonValue(1));
        QCOMPARE(data.value("device_id"), QJsonValue("dev-1"));

        // A later login from another terminal takes the session over.
        QCOMPARE(login("terminal2", "secret2", "dev-2").status, 200);
        QCOMPARE(profile("2").value("data").toObject().value("device_id"), QJsonValue("dev-2"));
    }

    void profileTokenIsPercentDecoded()
    {
        // %31 is the percent-encoded digit 1, so this must lead to the account with id 1, which is
        // demo.
        QCOMPARE(profile("%31").value("data").toObject().value("username"), QJsonValue("demo"));
        // The whole object is compared, so an added "data" key would fail. The outer parentheses
        // keep the commas inside the braces from being read as separators of macro arguments.
        QCOMPARE(profile("99"), (QJsonObject{{"success", false}, {"message", "User not found"}}));
    }

    void blockedSwitchAndLoginElsewhere()
    {
        QCOMPARE(login("demo", "demo123", "dev-1").status, 200);
        // Blocking shows up as status 0 in the profile. Switching it off again must bring back 1,
        // so both directions are checked on the same account.
        server.setBlocked("demo", true);
        QCOMPARE(profile("1").value("data").toObject().value("status"), QJsonValue(0));
        server.setBlocked("demo", false);
        QCOMPARE(profile("1").value("data").toObject().value("status"), QJsonValue(1));

        // Changes the account's device without a login request, as a login from another terminal
        // would; the profile must then name that device instead of dev-1.
        server.loginElsewhere("demo", "other-terminal");
        QCOMPARE(profile("1").value("data").toObject().value("device_id"), QJsonValue("other-terminal"));
    }

    void gameStatusPostIsRecorded()
    {
        const Answer a = send("POST", server.mainUrl() + "/api/logout", "{\"user_id\":\"1\",\"status\":\"1\"}");
        QCOMPARE(a.body, QByteArray("{\"success\":true,\"message\":\"Status updated\"}"));
        // The first account in the state is the one with id 1. Its game status is kept as the text
        // that was posted, so comparing with the number 1 would fail.
        QCOMPARE(server.state().value("accounts").toArray().at(0).toObject().value("game_status"), QJsonValue("1"));

        // A null user id is answered like an unknown user and not as a malformed body.
        const Answer none = send("POST", server.mainUrl() + "/api/logout", "{\"user_id\":null,\"status\":\"0\"}");
        QCOMPARE(none.body, QByteArray("{\"success\":false,\"message\":\"User not found\"}"));
    }

    void resetRestoresTheSeed()
    {
        // 7.25 has an exact binary form, so it can be compared directly after its way through
        // JSON.
        server.setWallet("demo", 7.25);
        QCOMPARE(profile("1").value("data").toObject().value("wallet"), QJsonValue(7.25));
        server.reset();
        QCOMPARE(profile("1").value("data").toObject().value("wallet"), QJsonValue(1250));
    }

    // Unusable bodies give 400 and unknown paths 404. A list is valid JSON but not the object the
    // route needs, and an empty token counts as a path that does not exist.
    void errorAnswers_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");

        QTest::newRow("malformed login body") << QByteArray("POST") << "/api/login" << QByteArray("{\"username\":") << 400;
        QTest::newRow("list as status body") << QByteArray("POST") << "/api/logout" << QByteArray("[]") << 400;
        QTest::newRow("unknown path") << QByteArray("GET") << "/api/nothing" << QByteArray() << 404;
        QTest::newRow("empty token") << QByteArray("GET") << "/api/profile/" << QByteArray() << 404;
    }

    void errorAnswers()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const Answer a = send(method, server.mainUrl() + path, body);
        QCOMPARE(a.status, status);
        QCOMPARE(a.contentType, QByteArray("application/json"));
        QJsonParseError error;
        // Parsing an empty body is an error too, so this also checks that error answers carry some
        // JSON text.
        QJsonDocument::fromJson(a.body, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
    }

    void faultWithStatusAppliesOnce()
    {
        // The star lets the fault match a profile path with any token, and "times" limits it to
        // one request. The second request below must get the normal answer again.
        QCOMPARE(server.fault({{"path", "/api/profile/*"}, {"status", 500}, {"times", 1}})
                     .toObject()
                     .value("success"),
                 QJsonValue(true));
        QCOMPARE(send("GET", server.mainUrl() + "/api/profile/1").status, 500);
        QCOMPARE(send("GET", server.mainUrl() + "/api/profile/1").status, 200);
    }

    void faultCanDropTheContentType()
    {
        // An explicit JSON null removes the header from the answer. With a body but no status
        // given, the fault answers with 200.
        server.fault({{"path", "/api/profile/1"}, {"body", "{\"a\":1}"}, {"contentType", QJsonValue::Null}});
        const Answer a = send("GET", server.mainUrl() + "/api/profile/1");
        QCOMPARE(a.status, 200);
        QVERIFY(!a.hasContentType);
        QCOMPARE(a.body, QByteArray("{\"a\":1}"));
    }

    void faultDelaysAreConcurrentAndHangsNeverAnswer()
    {
        // Twelve delays one after another would take 12 x 600 = 7200 ms. Qt opens up to six
        // connections to a host at a time, so two waves of about 600 ms are to be expected, well
        // below the limit of 3000 ms.
        server.fault({{"path", "/api/profile/*"}, {"delayMs", 600}, {"times", 12}});
        QElapsedTimer clock;
        clock.start();
        QList<QNetworkReply*> replies;
        for (int i = 0; i < 12; ++i)
            replies << startRequest("GET", server.mainUrl() + "/api/profile/1", {}, 10000);
        QEventLoop loop;
        int open = int(replies.size());
        // The lambda refers to the local counter and loop. That holds because it runs inside
        // exec(), and the connections end with the loop, which is their context object.
        for (QNetworkReply* r : replies)
            connect(r, &QNetworkReply::finished, &loop, [&] {
                if (--open == 0)
                    loop.quit();
            });
        loop.exec();
        // Taken before the replies are read, so that the checks do not count as waiting time.
        const qint64 elapsed = clock.elapsed();
        for (QNetworkReply* r : replies)
            QCOMPARE(answerOf(r).status, 200);
        QVERIFY2(elapsed >= 600, qPrintable(QString::number(elapsed)));
        QVERIFY2(elapsed < 3000, qPrintable(QString::number(elapsed))); // not one after another

        server.fault({{"path", "/api/profile/1"}, {"hang", true}, {"times", 1}});
        // The client gives up after 800 ms. Status 0 together with the cancel error shows that its
        // own limit ended the request, not an answer or a closed connection.
        const Answer hung = send("GET", server.mainUrl() + "/api/profile/1", {}, 800);
        QCOMPARE(hung.status, 0);
        QCOMPARE(hung.error, QNetworkReply::OperationCanceledError);
    }

    // "Recorded, then answer lost": the bet is sold and paid for on the server, and the client
    // gets no answer it could read.
    void lostAnswerRunsTheEndpointFirst_data()
    {
        QTest::addColumn<QString>("lost");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("extraStatus"); // "status" given with the fault, 0 for none
        // "status" is what the client sees, with 0 for no HTTP answer. A lost answer of kind
        // "error" gives 500 unless the fault names a status, as the last row does with 503.
        QTest::newRow("drop") << "drop" << 0 << 0;
        QTest::newRow("hang") << "hang" << 0 << 0;
        QTest::newRow("error") << "error" << 500 << 0;
        QTest::newRow("error with its status") << "error" << 503 << 503;
    }

    void lostAnswerRunsTheEndpointFirst()
    {
        QFETCH(QString, lost);
        QFETCH(int, status);
        QFETCH(int, extraStatus);
        // Puts the game at status 1 with 60 s left before the fault is set; both bets of this test
        // are accepted in that state.
        server.control("POST", "/control/lucky12/tick", QJsonObject{{"timerBetTime", 60}, {"timerStatus", 1}});
        QJsonObject fault{{"path", "/api/lucky12/bet"}, {"lost", lost}, {"times", 1}};
        // Added only when given, because a fault of kind "drop" that carries a status is refused.
        if (extraStatus)
            fault.insert("status", extraStatus);
        QCOMPARE(server.fault(fault).toObject().value("success"), QJsonValue(true));

        const QByteArray bet = R"({"user_id":"1","bets":[{"game_id":3,"amount":5}],"drawtime":"10:30"})";
        if (lost == "drop") {
            // On a bare connection: an HTTP client would send the request again by itself.
            QCOMPARE(rawExchange(server.mainUrl(), "POST", "/api/lucky12/bet", bet), QByteArray());
        } else {
            const Answer a = send("POST", server.mainUrl() + "/api/lucky12/bet", bet, 800);
            QCOMPARE(a.status, status);
            QVERIFY(a.body.isEmpty());
            // Drop and hang both leave status 0, so the error code is what proves that the
            // connection stayed open until the client's limit.
            if (lost == "hang")
                QCOMPARE(a.error, QNetworkReply::OperationCanceledError);
        }

        // One ticket and a wallet of 1250 - 5 = 1245 show that the endpoint ran exactly once
        // although its answer was lost.
        const QJsonArray tickets = server.tickets("lucky12");
        QCOMPARE(tickets.size(), 1);
        QCOMPARE(tickets[0].toObject().value("amount"), QJsonValue(5));
        QCOMPARE(server.wallet("demo"), QJsonValue(1245));
        // An unknown user has no wallet at all, which must not be mistaken for a balance of 0.
        QCOMPARE(server.wallet("nobody"), QJsonValue(QJsonValue::Undefined));

        // The fault was for one request: the next bet is answered.
        QCOMPARE(send("POST", server.mainUrl() + "/api/lucky12/bet", bet).object().value("success"),
                 QJsonValue(true));
        // The same bet sent again is a second ticket: the server does not merge equal bets.
        QCOMPARE(server.tickets("lucky12").size(), 2);
    }

    // Each row combines settings that contradict each other, such as losing an answer and also
    // giving its body. The last one asks for an error with status 200, which would not be an
    // error.
    void lostAnswerFaultsThatCannotBe_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::newRow("unknown kind") << QJsonObject{{"path", "/x"}, {"lost", "late"}};
        QTest::newRow("with a body") << QJsonObject{{"path", "/x"}, {"lost", "drop"}, {"body", "{}"}};
        QTest::newRow("with hang") << QJsonObject{{"path", "/x"}, {"lost", "error"}, {"hang", true}};
        QTest::newRow("status with drop") << QJsonObject{{"path", "/x"}, {"lost", "drop"}, {"status", 500}};
        QTest::newRow("a status that answers") << QJsonObject{{"path", "/x"}, {"lost", "error"}, {"status", 200}};
    }

    void lostAnswerFaultsThatCannotBe()
    {
        QFETCH(QJsonObject, fault);
        QCOMPARE(server.fault(fault).toObject().value("success"), QJsonValue(false));
        QCOMPARE(server.lastControlStatus(), 400);
        // A refused fault must not be stored, or it could still strike a later request to its
        // path.
        QVERIFY(server.state().value("faults").toArray().isEmpty());
    }

    void requestLogKeepsArrivalOrderAndRawBodies()
    {
        // Starts from an empty log, so the entries can be checked by position and by count.
        server.clearRequests();
        const QByteArray body = "{\"username\":\"demo\",\"password\":\"demo123\",\"device_id\":\"d\"}";
        send("POST", server.mainUrl() + "/api/login", body);
        // The answer is ignored, because a request belongs in the log whatever comes back for it.
        // It goes to another server to show that both write to one common log.
        send("GET", server.lucky16Url() + "/api/anything?limit=10&offset=20");

        const QJsonArray log = server.requests();
        QCOMPARE(log.size(), 2);
        const QJsonObject first = log.at(0).toObject();
        QCOMPARE(first.value("server"), QJsonValue("main"));
        QCOMPARE(first.value("method"), QJsonValue("POST"));
        QCOMPARE(first.value("path"), QJsonValue("/api/login"));
        // The body is kept as the text that was received, so its key order stays password after
        // username and does not become alphabetical.
        QCOMPARE(first.value("body"), QJsonValue(QString::fromUtf8(body)));
        QCOMPARE(first.value("headers").toObject().value("content-type"), QJsonValue("application/json; charset=UTF-8"));
        const QJsonObject second = log.at(1).toObject();
        QCOMPARE(second.value("server"), QJsonValue("lucky16"));
        // Query values are logged as texts: limit=10 becomes "10", not the number 10.
        QCOMPARE(second.value("query"), (QJsonObject{{"limit", "10"}, {"offset", "20"}}));
    }

    // Long polling needs no WebSocket client and shows the tick arrives as JSON text.
    void realtimeServerEmitsJsonText()
    {
        const QString base = server.realtimeLobbyUrl() + "/socket.io/?EIO=4&transport=polling";
        const Answer open = send("GET", base);
        QCOMPARE(open.status, 200);
        // In Engine.IO the first character is the packet type. 0 is the open packet, followed by
        // the handshake as JSON, so mid(1) below leaves plain JSON to parse.
        QVERIFY(open.body.startsWith("0{"));
        const QString sid = QJsonDocument::fromJson(open.body.mid(1)).object().value("sid").toString();
        QVERIFY(!sid.isEmpty());
        const QString session = base + "&sid=" + sid;

        // Built by hand because startRequest() would label a POST as JSON, while polling packets
        // are sent as plain text.
        QNetworkRequest connectRequest{QUrl(session)};
        connectRequest.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain");
        // 4 marks an Engine.IO message and 0 a Socket.IO connect. Until this is sent, the session
        // exists but has not joined as a Socket.IO client.
        QNetworkReply* reply = manager.post(connectRequest, QByteArray("40"));
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        QCOMPARE(answerOf(reply).status, 200);
        // Fetches the server's confirmation of the connect. Left unread, it would come back in
        // place of the tick at the next poll.
        QVERIFY(send("GET", session).body.startsWith("40"));
        QCOMPARE(server.state().value("realtime").toObject().value("lobby").toObject().value("clients"), QJsonValue(1));

        server.emitEvent("lobby", "mirunjocker12", QJsonObject{{"timerBetTime", 120}, {"timerStatus", 1}});
        const Answer tick = send("GET", session);
        // The payload is a text that itself contains JSON, hence the escaped quotes. QJsonObject
        // sorts its keys, so timerBetTime comes before timerStatus whatever order was written
        // above.
        const QByteArray packet = "42[\"mirunjocker12\",\"{\\\"timerBetTime\\\":120,\\\"timerStatus\\\":1}\"]";
        // One poll may return several packets joined together, so the body is searched and not
        // compared as a whole.
        QVERIFY2(tick.body.contains(packet), tick.body.constData());

        // A game's tick route sends under that game's own event.
        server.control("POST", "/control/triplechance/tick", QJsonObject{{"timerBetTime", 10}, {"timerStatus", 2}});
        const Answer gameTick = send("GET", session);
        const QByteArray gamePacket =
            "42[\"mirunjockertriplechance\",\"{\\\"timerBetTime\\\":10,\\\"timerStatus\\\":2}\"]";
        QVERIFY2(gameTick.body.contains(gamePacket), gameTick.body.constData());
    }

    // The heartbeat route: every real-time server tells new clients the interval and time-out
    // in its handshake and pings at that interval; a reset brings the defaults back; values out
    // of range are refused.
    void heartbeatIsSetForEveryRealtimeServer()
    {
        // Anything but an open packet gives an empty object, so the comparisons on it fail by
        // themselves. Each call opens a new session, which is needed because the values are told
        // in the handshake.
        const auto handshake = [&](const QString& realtimeUrl) {
            const Answer open = send("GET", realtimeUrl + "/socket.io/?EIO=4&transport=polling");
            return open.body.startsWith("0{") ? QJsonDocument::fromJson(open.body.mid(1)).object() : QJsonObject();
        };
        const QStringList urls{server.realtimeLobbyUrl(), server.realtimeLucky16Url(), server.realtimeSpinUrl()};
        // Has to be read before the control call below changes the values.
        const QJsonObject defaults = handshake(urls[0]);
        QCOMPARE(defaults.value("pingInterval"), QJsonValue(25000));
        QCOMPARE(defaults.value("pingTimeout"), QJsonValue(20000));

        QCOMPARE(server.control("POST", "/control/heartbeat", QJsonObject{{"interval", 200}, {"timeout", 5000}})
                     .toObject()
                     .value("success"),
                 QJsonValue(true));
        for (const QString& url : urls) {
            const QJsonObject open = handshake(url);
            QCOMPARE(open.value("pingInterval"), QJsonValue(200));
            QCOMPARE(open.value("pingTimeout"), QJsonValue(5000));
        }
        // The first ping comes within the request's 10 s limit (the default interval is 25 s).
        const Answer open = send("GET", urls[2] + "/socket.io/?EIO=4&transport=polling");
        const QString sid = QJsonDocument::fromJson(open.body.mid(1)).object().value("sid").toString();
        QVERIFY(!sid.isEmpty());
        // No Socket.IO connect was sent on this session, so nothing else is waiting and the held
        // poll ends with the ping alone, packet type 2.
        const Answer ping = send("GET", urls[2] + "/socket.io/?EIO=4&transport=polling&sid=" + sid);
        QCOMPARE(ping.status, 200);
        QCOMPARE(ping.body, QByteArray("2"));

        // The three bodies are an interval below the allowed range, a missing time-out and a
        // number given as text.
        for (const QJsonObject& bad : {QJsonObject{{"interval", 50}, {"timeout", 5000}},
                                       QJsonObject{{"interval", 200}}, QJsonObject{{"interval", "200"}, {"timeout", 5000}}}) {
            server.control("POST", "/control/heartbeat", bad);
            QCOMPARE(server.lastControlStatus(), 400);
        }
        server.reset();
        QCOMPARE(handshake(urls[1]).value("pingInterval"), QJsonValue(25000));
        QCOMPARE(handshake(urls[1]).value("pingTimeout"), QJsonValue(20000));
    }

    // An outage closes the real-time connections and refuses new ones until it ends; ticks sent
    // meanwhile reach nobody, and a client that connects afterwards gets the next ones.
    void realtimeOutageRefusesUntilItEnds()
    {
        const QString base = server.realtimeLobbyUrl() + "/socket.io/?EIO=4&transport=polling";
        const Answer open = send("GET", base);
        QCOMPARE(open.status, 200);
        const QString session =
            base + "&sid=" + QJsonDocument::fromJson(open.body.mid(1)).object().value("sid").toString();

        QJsonObject answer = server.control("POST", "/control/realtime-outage", QJsonObject{{"down", true}}).toObject();
        QCOMPARE(answer.value("success"), QJsonValue(true));
        // The session was open before the outage. Status 0 means its poll got no HTTP answer, not
        // even an error page.
        QCOMPARE(send("GET", session, {}, 3000).status, 0);
        // Refused, rather than timed out, shows that nothing listens on the port during the
        // outage.
        QCOMPARE(send("GET", base, {}, 3000).error, QNetworkReply::ConnectionRefusedError);
        const QJsonObject tick =
            server.control("POST", "/control/lucky12/tick", QJsonObject{{"timerBetTime", 60}, {"timerStatus", 1}})
                .toObject();
        // The tick is still accepted during the outage; it just counts no receivers.
        QCOMPARE(tick.value("clients"), QJsonValue(0));
        // Asking twice changes nothing.
        server.control("POST", "/control/realtime-outage", QJsonObject{{"down", true}});
        QCOMPARE(server.lastControlStatus(), 200);

        server.control("POST", "/control/realtime-outage", QJsonObject{{"down", false}});
        QCOMPARE(server.lastControlStatus(), 200);
        // A new session is opened because the earlier one ended with the outage.
        const QString joined = vg::openPollingSession(manager, server.realtimeLobbyUrl());
        QVERIFY(!joined.isEmpty());
        // 59 differs from the 60 sent during the outage, so finding it below proves that this tick
        // arrived and not one saved up from before.
        server.control("POST", "/control/lucky12/tick", QJsonObject{{"timerBetTime", 59}, {"timerStatus", 1}});
        const Answer next = send("GET", joined);
        QVERIFY2(next.body.contains("\\\"timerBetTime\\\":59"), next.body.constData());
        // The other servers were never down.
        QCOMPARE(send("GET", server.realtimeLucky16Url() + "/socket.io/?EIO=4&transport=polling").status, 200);

        // A text in place of true or false and an unknown server name are both refused with 400.
        server.control("POST", "/control/realtime-outage", QJsonObject{{"down", "yes"}});
        QCOMPARE(server.lastControlStatus(), 400);
        server.control("POST", "/control/realtime-outage", QJsonObject{{"server", "moon"}, {"down", true}});
        QCOMPARE(server.lastControlStatus(), 400);
    }

    // A certificate with someone else's key stops the start with a clear reason.
    void tlsStartNeedsTheCertificatesOwnKey()
    {
        vg::TestCertificates certs;
        QVERIFY2(certs.make(), qPrintable(certs.errorText()));
        // A separate object, so the failed start leaves the server shared by the other tests
        // alone.
        vg::StandInServer tlsServer;
        // The certificate is taken from one pair and the key from another. Both files are usable
        // in themselves; what must stop the start is that they do not belong together.
        QVERIFY(!tlsServer.startWithTls({certs.serverFiles().certificate, certs.untrustedServerFiles().key}));
        QVERIFY(!tlsServer.isRunning());
        QVERIFY2(tlsServer.errorOutput().contains("cannot use the TLS certificate"), qPrintable(tlsServer.errorOutput()));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file has to be included
// below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestStandInServer)
#include "test_stand_in_server.moc"
