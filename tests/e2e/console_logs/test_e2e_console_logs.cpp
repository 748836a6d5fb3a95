#include "common/six_games_stage.h"
#include "support/console_capture.h"

#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

using namespace vg;
using test::Game;

// Everything the terminal puts on the console while an operator signs in and plays a round of
// each of the six games: no line holds the password, the session token or a request's body.
// The account has a password and an id (the session token) found nowhere else.
class E2EConsoleLogsTest : public QObject, test::SixGamesStage {
    Q_OBJECT

public:
    E2EConsoleLogsTest() : SixGamesStage(QStringLiteral("console_logs")) {}

private:
    static constexpr int kToken = 73194628;
    // The terminal's clock as fast as the soak runs it: the same lines, written sooner.
    static constexpr double kSpeed = 8;
    const QString m_password = QStringLiteral("Qx7-vault-5821");
    QTemporaryDir m_seed;
    ConsoleCapture m_capture;
    QStringList m_seen; // every line the steps captured
    QJsonArray m_taken; // the step's requests the stage took off the stand-in's log

    void requestsTallied(const QJsonArray& log) override {
        for (const QJsonValue& r : log)
            m_taken.append(r);
    }

    // The seed's accounts with the first one's id and password replaced.
    QString writeSeed() {
        QFile in(QStringLiteral(VG_SOURCE_DIR "/server/seed/accounts.json"));
        if (!in.open(QIODevice::ReadOnly))
            return {};
        QJsonObject seed = QJsonDocument::fromJson(in.readAll()).object();
        QJsonArray accounts = seed.value("accounts").toArray();
        QJsonObject first = accounts.at(0).toObject();
        first.insert("id", kToken);
        first.insert("password", m_password);
        accounts.replace(0, first);
        seed.insert("accounts", accounts);
        QFile out(m_seed.filePath("accounts.json"));
        if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(seed).toJson()) < 0)
            return {};
        return out.fileName();
    }

    // The bodies the stand-in received since the step began, as sent and as Qt writes them.
    QStringList requestBodies() {
        QJsonArray requests = m_taken;
        for (const QJsonValue& r : server.requests())
            requests.append(r);
        QStringList out;
        for (const QJsonValue& r : requests) {
            const QString body = test::rawBody(r);
            if (body.size() < 8)
                continue;
            out << body;
            const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8());
            if (!doc.isNull())
                out << QString::fromUtf8(doc.toJson(QJsonDocument::Compact))
                    << QString::fromUtf8(doc.toJson(QJsonDocument::Indented)).trimmed();
        }
        return out;
    }

    void expectNothingSecret(const QStringList& lines) {
        const QRegularExpression token(QStringLiteral("(?<![0-9])%1(?![0-9])").arg(kToken));
        const QStringList bodies = requestBodies();
        for (const QString& line : lines) {
            QVERIFY2(!line.contains(m_password), qPrintable("the password on the console: " + line));
            QVERIFY2(!token.match(line).hasMatch(), qPrintable("the session token on the console: " + line));
            for (const QString& body : bodies)
                QVERIFY2(!line.contains(body), qPrintable("a request body on the console: " + line));
        }
    }

    QString joined() const { return m_seen.join(u'\n'); }

    // A visit to `g` from the lobby: a won round with the info dialog paged (Lucky 16 also checks
    // the ticket and prints it again), the win claimed where the game claims it, and back to the
    // lobby; one bet request and one ticket on the stand-in, the ticket printed.
    void playAVisit(Game g) {
        visit(g);
        if (QTest::currentTestFailed())
            return;
        playRound(g, 1, true);
        if (QTest::currentTestFailed())
            return;
        claimWin(g);
        if (QTest::currentTestFailed())
            return;
        leave(g);
        if (QTest::currentTestFailed())
            return;
        const test::GameTally& t = tallyOf(g);
        QCOMPARE(t.betRequests, 1);
        QCOMPARE(server.tickets(test::namesOf(g).tickets).size(), 1);
        QCOMPARE(ticketsPrinted(g), test::namesOf(g).queue ? 1 + t.reprints : 0);
    }

private slots:
    void initTestCase() {
        // Every category of the terminal's own writes, debug lines included.
        QLoggingCategory::setFilterRules(QStringLiteral("vg.*=true"));

        // The capture takes both kinds of console line.
        QVERIFY(m_capture.start());
        qWarning("capture probe: message");
        std::fprintf(stderr, "capture probe: stderr\n");
        std::printf("capture probe: stdout\n");
        const QStringList probe = m_capture.stop();
        for (const char* line : {"capture probe: message", "capture probe: stderr", "capture probe: stdout"})
            QVERIFY2(probe.contains(QLatin1String(line)), line);

        QVERIFY(m_seed.isValid());
        const QString seed = writeSeed();
        QVERIFY(!seed.isEmpty());
        startSixGames(kSpeed, seed);
    }

    // The app's teardown writes its lines too.
    void cleanupTestCase() {
        server.clearRequests();
        m_taken = {};
        const bool capturing = m_capture.start();
        closeApp();
        const QStringList lines = m_capture.stop();
        QVERIFY(capturing);
        expectNothingSecret(lines);
    }

    void init() {
        server.clearRequests();
        m_taken = {};
        QVERIFY(m_capture.start());
    }

    void cleanup() {
        const QStringList lines = m_capture.stop();
        m_seen << lines;
        expectNothingSecret(lines);
    }

    void login() {
        loginThroughTheScreen(QStringLiteral("demo"), m_password);
        QCOMPARE(requestsTo("/api/login").size(), 1);
        QCOMPARE(test::bodyOf(requestsTo("/api/login").at(0)).value("password").toString(), m_password);
        QCOMPARE(settings.value("token").value_or(QString()), QString::number(kToken));
    }
    void lucky12() { playAVisit(Game::Lucky12); }
    void luckyCardNew() { playAVisit(Game::LuckyNew); }
    void tripleChance() { playAVisit(Game::TripleChance); }
    void lucky16() { playAVisit(Game::Lucky16); }
    void timer36() { playAVisit(Game::Timer36); }
    void spinToWin() { playAVisit(Game::Spin); }

    // The game pages' own lines reached the capture: it saw the terminal's console. A page left
    // beneath the lobby goes, with its lines, when the next visit starts.
    void theCaptureSawTheGames() {
        for (const char* line : {"connected to", "Lucky 16 result:", "LuckyCard12 dispose called"})
            QVERIFY2(joined().contains(QLatin1String(line)), line);
    }
};

QTEST_MAIN(E2EConsoleLogsTest)
#include "test_e2e_console_logs.moc"
