#pragma once

#include "common/app_stage.h"
#include "games/common/round/bet_submitter.h"
#include "games/common/ticket/printer_choice_view_model.h"
#include "helper/network/network_api_services.h"
#include "shell/utils.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>

// One table of faults, the same rows for every game, run end to end against the stand-in server
// and a private CUPS queue: what the operator is shown, and afterwards, once the balance has been
// read again, that the terminal's balance is the server's wallet and that every ticket the server
// sold was printed or announced as not printed.
//
// A game comes as an adapter `Game` (RoundPageFaults gives the common defaults):
//   using Page;                                  the game page
//   static constexpr const char* folder;         screenshots under screenshots/<folder>
//   game, realtime                               the stand-in's control prefix ("lucky12") and
//                                                Socket.IO server ("lobby", "lucky16", "spin")
//   apiServer                                    the stand-in API of its bets: "main", "lucky16", "spin"
//   betPath, resultPath, claimPath (nullptr: no claim)   the API paths
//   queue (nullptr: prints nothing)              the CUPS queue the operator picks
//   winNotice                                    object name of the win notice (nullptr: none)
//   int roundStart, claimTick, bettingTick       the betting seconds that open a round, that claim,
//                                                and at which the rows place their bets
//   int tile, route                              the lobby tile that opens it (tile -1: the route)
//   static bool loading(Page*), connected(Page*), holdsBets(Page*), betInFlight(Page*)
//   static QPair<int, int> timer(Page*)          the last tick: seconds, status
//   static void placeBet(Page*), clear(Page*)    one chip on the board; the board emptied
//   static void send(Page*)                      the bet control; a game without one sends by itself
//   static QList<Tick> sendTicks()               at these ticks (a game without send())
//   static QList<Tick> drawTicks()               the draw after the bets, its result load among them
//   static constexpr bool acceptanceReadsBalance an accepted bet re-reads the balance (else the
//                                                next draw's follow-up does)
//   static QJsonObject winFor(Page*)             the next-result body that makes the board's bets win
//   static QStringList accepted(), lost(), refusal(), mistyped()   what the operator is shown for
//                                                an accepted bet, for one without a readable
//                                                answer, for a 400 or 404, for mistypedAnswer()
//   static QString mistypedAnswer()              a 200 answer whose fields have the wrong types
//   static bool keepsBets(Answer)                whether the board still holds the bets after it
//   static QStringList betBanners()              the image banners that are a bet's messages
//   static void watch(Page*, ScreenLog&)         notes what a game shows of a bet other than by
//                                                a toast or banner
//   static void prepare(Environment&, StandInServer&)  addresses beyond the main API's
namespace vg::test {

// Real timers, as the terminal runs on, with one liberty: the network service's request limits
// (the delays tied to a request's reply) can be run out at once, as though their 30 s had passed.
// Everything else keeps real time, so no other wait is cut short.
class LimitSkippingScheduler final : public Scheduler {
public:
    void after(Millis delay, QObject* context, std::function<void()> action) override {
        const quint64 id = m_next++;
        m_pending.emplace(id, Pending{context, context != nullptr,
                                      qobject_cast<QNetworkReply*>(context) != nullptr, std::move(action)});
        QTimer::singleShot(std::max(delay, Millis(0)), Qt::PreciseTimer, &m_owner, [this, id] { fire(id); });
    }
    Millis now() const override { return Millis(m_clock.elapsed()); }

    // No delay without an owner is pending: every sleeping coroutine (a result's follow-up, a
    // notice held for its turn) has woken.
    bool noSleepers() const {
        for (const auto& [id, p] : m_pending)
            if (!p.hadContext)
                return false;
        return true;
    }

    // Runs out every running request's limit now; yields how many there were.
    int expireRequestLimits() {
        QList<quint64> due;
        for (const auto& [id, p] : m_pending)
            if (p.requestLimit && p.context)
                due.append(id);
        for (quint64 id : due)
            fire(id);
        return int(due.size());
    }

private:
    struct Pending {
        QPointer<QObject> context;
        bool hadContext;
        bool requestLimit;
        std::function<void()> action;
    };
    void fire(quint64 id) {
        auto node = m_pending.extract(id);
        if (node.empty() || (node.mapped().hadContext && !node.mapped().context))
            return;
        node.mapped().action();
    }

    QObject m_owner;
    QElapsedTimer m_clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    quint64 m_next = 0;
    std::map<quint64, Pending> m_pending;
};

// What the operator has been shown of the bets since the last clear: every toast's text, the
// asset of every image banner named in `banners` and every note a game's adapter makes, in
// order; and how often a widget of a given name (a win notice) has appeared.
class ScreenLog : public QObject {
public:
    // An empty `noticeName` counts no notice.
    explicit ScreenLog(QString noticeName, QStringList banners = {})
        : m_noticeName(std::move(noticeName)), m_banners(std::move(banners)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ScreenLog() override { QCoreApplication::instance()->removeEventFilter(this); }

    const QStringList& messages() const { return m_messages; }
    void note(const QString& text) { m_messages.append(text); }
    int notices() const { return m_notices; }
    // Whether a notice is on screen now.
    bool noticeShowing() const {
        for (QObject* o : m_seen)
            if (auto* w = qobject_cast<QWidget*>(o); w && w->objectName() == m_noticeName && w->isVisible())
                return true;
        return false;
    }
    void clear() {
        m_messages.clear();
        m_notices = 0;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show || m_seen.contains(o))
            return false;
        if (o == Utils::toastEntry.data()) {
            if (auto* label = qobject_cast<QLabel*>(o)) {
                seen(o);
                m_messages.append(label->text());
            }
        } else if (o == Utils::imageEntry.data()) {
            if (const QString asset = o->property("asset").toString(); m_banners.contains(asset)) {
                seen(o);
                m_messages.append(asset);
            }
        } else if (!m_noticeName.isEmpty() && o->objectName() == m_noticeName) {
            seen(o);
            ++m_notices;
        }
        return false;
    }

private:
    void seen(QObject* o) {
        m_seen.insert(o);
        connect(o, &QObject::destroyed, this, [this, o] { m_seen.remove(o); });
    }

    QString m_noticeName;
    QStringList m_banners;
    QSet<QObject*> m_seen;
    QStringList m_messages;
    int m_notices = 0;
};

// The rows. Every game has all of them; a game that prints nothing skips the printer's three.
enum class Fault {
    Status500,
    Status400,
    Status404,
    Redirect,
    HangPastLimit,
    DroppedBeforeAnswer,
    LostAfterRecording,
    Malformed,
    Mistyped,
    QueueStopped,
    JobFailing,
    NoPrinterChosen,
    SocketServerRestart,
    NetworkDropOfAMinute,
    DuplicateTickBurst,
    ServerDownAtStart,
};

// How a row's bet was answered, as the terminal could read it.
enum class Answer {
    Accepted,
    Refused, // a 400 or 404
    Lost,    // no readable answer: the server may have sold the bet
    Mistyped,
};

// A tick of the round: seconds, status.
struct Tick {
    int seconds;
    int status;
};

} // namespace vg::test

Q_DECLARE_METATYPE(vg::test::Fault)

namespace vg::test {

// A message that a row expects: "{accepted}", "{lost}", "{refused}" and "{mistyped}" stand for
// the game's messages of an accepted bet, of one without a readable answer, of a 400 or 404 and
// of a mistyped answer; a trailing "*" matches any ending.
inline bool toastMatches(const QString& pattern, const QString& text) {
    return pattern.endsWith('*') ? text.startsWith(pattern.chopped(1)) : text == pattern;
}

// The test functions of every game's table; FaultMatrix<Game> runs them.
class FaultMatrixTest : public QObject {
    Q_OBJECT
protected:
    virtual void startMatrix() = 0;
    virtual void finishMatrix() = 0;
    virtual void addRows() = 0;
    virtual void runRow() = 0;

private slots:
    void initTestCase() { startMatrix(); }
    void cleanupTestCase() { finishMatrix(); }
    void faults_data() { addRows(); }
    void faults() { runRow(); }
};

// What most adapters share: a page whose controller holds the round's connection, its last tick
// and its bet submitter, on the lobby's servers.
template <class P> struct RoundPageFaults {
    using Page = P;
    static constexpr const char* realtime = "lobby";
    static constexpr const char* apiServer = "main";
    static constexpr const char* route = nullptr;
    static constexpr int roundStart = 120;
    static constexpr int claimTick = 120;
    static constexpr int bettingTick = 60;
    static constexpr bool acceptanceReadsBalance = true;

    static bool loading(Page* p) { return !p->controller() || p->showsLoadingView(); }
    static bool connected(Page* p) {
        auto* c = p->controller();
        return c && c->socket() && c->socket()->connected();
    }
    static QPair<int, int> timer(Page* p) {
        auto* c = p->controller();
        return c ? qMakePair(c->timerBetTime(), c->timerStatus()) : qMakePair(-1, -1);
    }
    static bool betInFlight(Page* p) { return p->controller()->betViewModel()->requestInFlight(); }
    // A game that sends its bets by itself does so at these.
    static QList<Tick> sendTicks() { return {}; }
    // Betting closes, the draw begins, the result is loaded.
    static QList<Tick> drawTicks() { return {{10, 1}, {10, 2}, {8, 2}}; }
    static QStringList accepted() { return {"Bet placed successfully"}; }
    static QStringList lost() { return {BetSubmitter::answerLostNotice()}; }
    // A 400 or 404 is the server's refusal: nothing is shown.
    static QStringList refusal() { return {}; }
    // An acceptance whose ticket fields have the wrong types: the ticket cannot be made.
    static QString mistypedAnswer() {
        return R"({"success":true,"status":200,"message":"Bet placed successfully","period_no":[1],)"
               R"("ticket_id":{"id":1},"ticket_time":20240501})";
    }
    static QStringList mistyped() { return {"{accepted}", "Ticket not printed: *"}; }
    // A bet without a readable answer, or refused, stays on the board for the operator.
    static bool keepsBets(Answer a) { return a == Answer::Refused || a == Answer::Lost; }
    static QStringList betBanners() { return {}; }
    static void watch(Page*, ScreenLog&) {}
    static void prepare(Environment&, StandInServer&) {}
};

// An adapter whose game has a bet control: send(Page*).
template <class Game>
concept HasBetControl = requires(typename Game::Page* p) {
    Game::send(p);
};

template <class Game> class FaultMatrix : public FaultMatrixTest, protected AppRunStage {
protected:
    using Page = typename Game::Page;

    FaultMatrix()
        : AppRunStage(QString::fromLatin1(Game::folder)),
          m_screen(QString::fromLatin1(Game::winNotice), Game::betBanners()) {}

    static constexpr bool prints() { return Game::queue != nullptr; }
    // The game sends the round's bets by itself at its send ticks; there is no bet control.
    static constexpr bool sendsItself() { return !HasBetControl<Game>; }
    static QString queue() { return QString::fromLatin1(Game::queue); }

    void startMatrix() override {
        QVERIFY(server.start());
        manualTicks();
        prepare(prints() ? queue() : QString());
        env().scheduler = &m_limits;
        Game::prepare(env(), server);
    }

    void finishMatrix() override {
        // A coroutine still asleep when the scheduler goes would never finish.
        if (!spinUntil([&] { return m_limits.noSleepers() && quiet(); }, 30000))
            qWarning("a delayed step was still pending when the table ended");
        closeApp();
    }

    void addRows() override {
        QTest::addColumn<Fault>("fault");
        // The messages of the row's bet, in order.
        QTest::addColumn<QStringList>("toasts");
        // Whether the server has sold that bet's ticket, and whether it printed.
        QTest::addColumn<bool>("sold");
        QTest::addColumn<bool>("printed");
        const QStringList accepted{"{accepted}"};
        const QStringList lost{"{lost}"};
        const auto notPrinted = [](const QString& why) {
            return QStringList{"{accepted}", "Ticket not printed: " + why};
        };
        const QString q = prints() ? queue() : QString();
        const QStringList refused{"{refused}"};
        QTest::newRow("bet answer 500") << Fault::Status500 << lost << false << false;
        QTest::newRow("bet answer 400") << Fault::Status400 << refused << false << false;
        QTest::newRow("bet answer 404") << Fault::Status404 << refused << false << false;
        QTest::newRow("bet answer redirect") << Fault::Redirect << lost << false << false;
        QTest::newRow("bet answer hangs past the limit") << Fault::HangPastLimit << lost << false << false;
        QTest::newRow("connection dropped before the answer")
            << Fault::DroppedBeforeAnswer << lost << false << false;
        QTest::newRow("answer lost after the bet was recorded")
            << Fault::LostAfterRecording << lost << true << false;
        QTest::newRow("malformed bet answer") << Fault::Malformed << lost << false << false;
        QTest::newRow("mistyped bet answer")
            << Fault::Mistyped << QStringList{"{mistyped}"} << false << false;
        QTest::newRow("printer queue stopped")
            << Fault::QueueStopped << notPrinted(QString("printer \"%1\" stopped*").arg(q)) << true << false;
        QTest::newRow("print job failing")
            << Fault::JobFailing << notPrinted(QString("printer \"%1\" aborted the job*").arg(q)) << true
            << false;
        QTest::newRow("no printer chosen")
            << Fault::NoPrinterChosen << notPrinted("no printer has been chosen") << true << false;
        QTest::newRow("socket server restarted mid-round")
            << Fault::SocketServerRestart << accepted << true << true;
        QTest::newRow("network drop of a minute") << Fault::NetworkDropOfAMinute << accepted << true << true;
        QTest::newRow("burst of duplicate ticks") << Fault::DuplicateTickBurst << accepted << true << true;
        QTest::newRow("game server down at start")
            << Fault::ServerDownAtStart << QStringList() << false << false;
    }

    void runRow() override {
        QFETCH(Fault, fault);
        QFETCH(QStringList, toasts);
        QFETCH(bool, sold);
        QFETCH(bool, printed);
        const bool printerRow =
            fault == Fault::QueueStopped || fault == Fault::JobFailing || fault == Fault::NoPrinterChosen;
        if (printerRow && !prints())
            QSKIP("this game prints nothing");

        if (fault == Fault::ServerDownAtStart) {
            serverDownAtStart();
            return;
        }
        visit(fault != Fault::NoPrinterChosen);
        if (QTest::currentTestFailed())
            return;
        openBetting();
        beginRow();
        const qsizetype requestsBefore = requestsTo(Game::betPath).size();
        const qsizetype ticketsBefore = server.tickets(Game::game).size();

        Game::placeBet(m_page);
        QVERIFY(Game::holdsBets(m_page));
        const QJsonObject win = Game::winFor(m_page);
        switch (fault) {
        case Fault::Status500:
            answer(500, "{}");
            break;
        case Fault::Status400:
            answer(400, R"({"success":false,"message":"Bad request"})");
            break;
        case Fault::Status404:
            answer(404, R"({"message":"Not Found"})");
            break;
        case Fault::Redirect:
            // To the same endpoint: followed, it would sell the ticket.
            addFault({{"status", 302},
                      {"body", ""},
                      {"headers", QJsonObject{{"Location", apiUrl() + Game::betPath}}}});
            break;
        case Fault::HangPastLimit:
            addFault({{"hang", true}});
            break;
        case Fault::DroppedBeforeAnswer:
            addFault({{"drop", true}});
            break;
        case Fault::LostAfterRecording:
            addFault({{"lost", "drop"}});
            break;
        case Fault::Malformed:
            answer(200, R"({"success":true,"status":200,"message":"Bet placed successfully","ticket_id":)");
            break;
        case Fault::Mistyped:
            answer(200, Game::mistypedAnswer());
            break;
        case Fault::QueueStopped:
            QVERIFY2(cups.setStopped(queue(), true), qPrintable(cups.error()));
            break;
        case Fault::JobFailing:
            QVERIFY2(cups.setFailing(queue(), true), qPrintable(cups.error()));
            break;
        case Fault::SocketServerRestart:
            // Between two ticks of the round the server goes away and comes back; the bets
            // placed meanwhile are sent into the same round.
            outage([&] { tick(Game::timer(m_page).first - 1, 1, /*seen=*/false); });
            if (QTest::currentTestFailed())
                return;
            tick(Game::timer(m_page).first - 2, 1);
            break;
        default:
            break;
        }
        if (QTest::currentTestFailed())
            return;

        const bool burstSend = fault == Fault::DuplicateTickBurst && sendsItself();
        if (burstSend) {
            // The ticks that send the bets, repeated: they go out once.
            for (const Tick& t : Game::sendTicks())
                burst(t.seconds, t.status, 200);
        } else {
            sendBets();
        }
        if (QTest::currentTestFailed())
            return;
        QVERIFY(spinUntil([&] { return requestsTo(Game::betPath).size() > requestsBefore; }));
        if (burstSend) {
            const Tick last = Game::sendTicks().last();
            tick(last.seconds - 1, last.status); // once the page has had every repeat
        }
        if (fault == Fault::HangPastLimit) {
            QVERIFY(spinUntil([&] { return m_limits.expireRequestLimits() > 0; }));
        }
        expectToasts(toasts);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(settled());
        // Each bet was sent once: nothing resent it, nothing followed a redirect.
        QCOMPARE(requestsTo(Game::betPath).size(), requestsBefore + 1);
        QCOMPARE(server.tickets(Game::game).size(), ticketsBefore + (sold ? 1 : 0));
        if (sold && prints()) {
            const QString id = ticketId(server.tickets(Game::game).last());
            QCOMPARE(cups.received(queue()).mid(m_printedBefore).contains(id.toLatin1()), printed);
        }
        const Answer kind = fault == Fault::Status400 || fault == Fault::Status404 ? Answer::Refused
                            : fault == Fault::Mistyped                             ? Answer::Mistyped
                            : toasts == QStringList{"{lost}"}                      ? Answer::Lost
                                                                                   : Answer::Accepted;
        QCOMPARE(Game::holdsBets(m_page), Game::keepsBets(kind));

        switch (fault) {
        case Fault::QueueStopped:
            QVERIFY2(cups.setStopped(queue(), false), qPrintable(cups.error()));
            break;
        case Fault::JobFailing:
            QVERIFY2(cups.setFailing(queue(), false), qPrintable(cups.error()));
            break;
        case Fault::NetworkDropOfAMinute:
            networkDrop(win);
            break;
        case Fault::DuplicateTickBurst:
            tickBurst(win);
            break;
        default:
            break;
        }
        if (QTest::currentTestFailed())
            return;
        screenshot(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
        settle();
    }

private:
    // The game's rounds run by hand from here on.
    void manualTicks() {
        server.control("POST", QString("/control/%1/manual").arg(Game::game), QJsonObject{{"manual", true}});
    }

    void addFault(QJsonObject f) {
        f.insert("server", serverOf(Game::betPath));
        f.insert("path", Game::betPath);
        f.insert("times", 1);
        QVERIFY(server.fault(f).toObject().value("success").toBool());
    }
    void answer(int status, const QString& body) {
        addFault({{"status", status}, {"body", body}, {"contentType", "application/json"}});
    }
    static QString serverOf(const char*) { return QString::fromLatin1(Game::apiServer); }
    QString apiUrl() const {
        const QString api = QString::fromLatin1(Game::apiServer);
        return api == "spin" ? server.spinUrl() : api == "lucky16" ? server.lucky16Url() : server.mainUrl();
    }

    void nextResult(const QJsonObject& win) {
        server.control("POST", QString("/control/%1/next-result").arg(Game::game), win);
        QCOMPARE(server.lastControlStatus(), 200);
    }
    qsizetype claims() {
        if constexpr (Game::claimPath != nullptr)
            return requestsTo(Game::claimPath).size();
        return 0;
    }

    // The row's ticket, sold and printed, is drawn a winner while the terminal is cut off from
    // the round: the draw, the next round's opening and its claim go by unseen. The ticks then
    // resume where the server is; nothing missed is made up for or done twice, and the win is
    // claimed at the next round's opening.
    void networkDrop(const QJsonObject& win) {
        nextResult(win);
        const qsizetype claimsBefore = claims();
        const qsizetype loads = requestsTo(Game::resultPath).size();
        const auto last = Game::timer(m_page);
        outage([&] {
            for (const Tick& t : Game::drawTicks())
                tick(t.seconds, t.status, false);
            tick(Game::roundStart, 1, false);
            tick(Game::bettingTick, 1, false);
        });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Game::timer(m_page), last);
        tick(Game::bettingTick - 1, 1);
        QVERIFY(settled());
        QCOMPARE(requestsTo(Game::resultPath).size(), loads);
        QCOMPARE(claims(), claimsBefore);
        if (!Game::claimPath)
            return;
        const double before = wallet();
        tick(Game::roundStart, 1);
        if (Game::claimTick != Game::roundStart)
            tick(Game::claimTick, 1);
        QVERIFY(spinUntil([&] { return claims() == claimsBefore + 1 && quiet(); }));
        QVERIFY2(wallet() > before, "the win of the round missed was not claimed");
        tick(Game::bettingTick, 1);
        QVERIFY(settled());
        QCOMPARE(claims(), claimsBefore + 1);
    }

    // A server that repeats each tick of the row's winning draw and the next opening hundreds of
    // times: one result load (or a few, each after the last ended), one win notice, one claim of
    // the win.
    void tickBurst(const QJsonObject& win) {
        nextResult(win);
        const qsizetype claimsBefore = claims();
        const qsizetype loads = requestsTo(Game::resultPath).size();
        const double before = wallet();
        const QList<Tick> draw = Game::drawTicks();
        for (const Tick& t : draw)
            burst(t.seconds, t.status, 200);
        // The result's tick still repeats once its answer has come.
        QVERIFY(spinUntil([&] { return requestsTo(Game::resultPath).size() > loads && quiet(); }));
        burst(draw.last().seconds, draw.last().status, 200);
        tick(draw.last().seconds - 1, draw.last().status);
        if constexpr (Game::winNotice != nullptr) {
            QVERIFY(spinUntil([&] { return m_screen.notices() > 0; }, 20000));
            QVERIFY(spinUntil([&] { return !m_screen.noticeShowing() && quiet(); }, 20000));
            QCOMPARE(m_screen.notices(), 1);
        } else {
            // The load's 4 s follow-up reads the balance.
            const qsizetype reads = requestsUnder(server, "/api/profile").size();
            QVERIFY(spinUntil([&] { return requestsUnder(server, "/api/profile").size() > reads && quiet(); },
                              20000));
        }
        const qsizetype loaded = requestsTo(Game::resultPath).size() - loads;
        QVERIFY2(loaded >= 1 && loaded <= 3, qPrintable(QString::number(loaded)));
        if (Game::claimPath) {
            if (Game::claimTick != Game::roundStart)
                tick(Game::roundStart, 1);
            burst(Game::claimTick, 1, 200);
            tick(Game::claimTick - 1, 1);
            QVERIFY(spinUntil([&] { return claims() > claimsBefore && quiet(); }));
            const qsizetype claimed = claims() - claimsBefore;
            QVERIFY2(claimed >= 1 && claimed <= 3, qPrintable(QString::number(claimed)));
            QVERIFY2(wallet() > before, "the win was not claimed");
        } else {
            tick(Game::roundStart, 1);
        }
        tick(Game::bettingTick, 1);
        QVERIFY(settled());
    }

    // The terminal started while the game server is away: the lobby comes up, and a game's tile
    // opens nothing while the session cannot be checked. Once the server is back the same tap
    // opens the game, whose bets sell and print.
    void serverDownAtStart() {
        QFETCH(QStringList, toasts);
        closeApp();
        m_page = nullptr;
        if (prints() && !m_withPrinter) {
            QVERIFY2(cups.addQueue(queue()), qPrintable(cups.error()));
            m_withPrinter = true;
        }
        beginRow();
        const int offset = server.portOffset();
        server.stop();
        settings.setValue("token", "1");
        app = new MyApp;
        app->resize(1920, 1080);
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app));
        QVERIFY(spinUntil([&] { return topContent<DashBoardScreen>() != nullptr; }));
        if constexpr (Game::tile >= 0) {
            QTest::mouseClick(topContent<DashBoardScreen>()->tileWidget(Game::tile), Qt::LeftButton);
            QTest::qWait(1000);
            QVERIFY(spinUntil([&] { return NetworkApiServices::requestsInFlight() == 0; }));
            QVERIFY(topContent<DashBoardScreen>() != nullptr);
        }
        expectToasts(toasts);
        screenshot("game_server_down_at_start");

        QVERIFY(server.start(offset));
        manualTicks();
        server.loginElsewhere("demo", runTask(UserViewModel::getDeviceId()));
        m_ticketsAtRowStart = 0; // the server starts afresh
        m_page = openPage();
        QVERIFY(m_page);
        QVERIFY(spinUntil([&] { return !Game::loading(m_page) && Game::connected(m_page); }, 20000));
        Game::watch(m_page, m_screen);
        if (prints())
            QVERIFY(pickPrinter(queue(), m_page));
        QVERIFY(settled());
        // Lucky 16 opens without a balance read and refuses every bet on the balance the lobby
        // could not read: the next draw's follow-up reads it.
        nextResult({{"jackpot", 1}}); // no multiplier's dialog over the page
        drawAndReadBalance();
        QVERIFY(spinUntil([&] { return !m_screen.noticeShowing(); }, 20000));
        openBetting();
        settle();
    }

    // Sends a tick; `seen`: waits until the page has it.
    void tick(int seconds, int status, bool seen = true) {
        const QJsonObject a = server
                                  .control("POST", QString("/control/%1/tick").arg(Game::game),
                                           QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}})
                                  .toObject();
        QVERIFY2(a.value("success").toBool(), qPrintable(server.errorOutput()));
        if (!seen) {
            QCOMPARE(a.value("clients").toInt(), 0);
            return;
        }
        QVERIFY2(spinUntil([&] { return Game::timer(m_page) == qMakePair(seconds, status); }),
                 qPrintable(QString("tick (%1, %2) not seen").arg(status).arg(seconds)));
    }
    // The draw's ticks, until its follow-up has read the balance.
    void drawAndReadBalance() {
        const qsizetype reads = requestsUnder(server, "/api/profile").size();
        for (const Tick& t : Game::drawTicks()) {
            tick(t.seconds, t.status);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(spinUntil([&] { return requestsUnder(server, "/api/profile").size() > reads && quiet(); },
                          20000));
    }
    // The bet control, or the ticks at which the game sends by itself.
    void sendBets() {
        if constexpr (sendsItself()) {
            for (const Tick& t : Game::sendTicks()) {
                tick(t.seconds, t.status);
                if (QTest::currentTestFailed())
                    return;
            }
        } else {
            Game::send(m_page);
        }
    }
    void burst(int seconds, int status, int count) {
        const QJsonValue a =
            server.control("POST", QString("/control/%1/burst").arg(Game::game),
                           QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}, {"count", count}});
        QVERIFY(a.toObject().value("success").toBool());
    }

    // The real-time server away while `meanwhile` runs, then back; the page has noticed both.
    void outage(const std::function<void()>& meanwhile) {
        const auto down = [&](bool d) {
            server.control("POST", "/control/realtime-outage",
                           QJsonObject{{"server", Game::realtime}, {"down", d}});
            QCOMPARE(server.lastControlStatus(), 200);
        };
        down(true);
        QVERIFY(spinUntil([&] { return !Game::connected(m_page); }));
        meanwhile();
        down(false);
        // The client retries after 1 s to 5 s (with jitter), doubling while the server is away.
        QVERIFY(spinUntil([&] { return Game::connected(m_page); }, 20000));
    }

    // The page open with its board, a printer chosen or (withPrinter false) none attached.
    void visit(bool withPrinter) {
        if (m_page && topContent<Page>() == m_page && m_withPrinter == withPrinter)
            return;
        closeApp();
        m_page = nullptr;
        if (prints() && withPrinter != m_withPrinter) {
            QVERIFY2(withPrinter ? cups.addQueue(queue()) : cups.removeQueue(queue()),
                     qPrintable(cups.error()));
            m_withPrinter = withPrinter;
        }
        QVERIFY(openLobby());
        m_page = openPage();
        QVERIFY(m_page);
        QVERIFY(spinUntil([&] { return !Game::loading(m_page) && Game::connected(m_page); }));
        Game::watch(m_page, m_screen);
        if (prints() && withPrinter)
            QVERIFY(pickPrinter(queue(), m_page));
        // The first load's 4 s follow-up and its balance read have ended.
        QVERIFY(
            spinUntil([&] { return NetworkApiServices::requestsInFlight() == 0 && balance() == wallet(); }));
    }

    Page* openPage() {
        if constexpr (Game::tile >= 0) {
            return openGame<Page>(Game::tile);
        } else {
            if (!nav()->pushNamed(QString::fromLatin1(Game::route)) ||
                !spinUntil([&] { return topContent<Page>() && topContent<Page>()->controller(); }))
                return nullptr;
            return topContent<Page>();
        }
    }

    // A fresh round open for bets, with nothing on the board.
    void openBetting() {
        tick(Game::roundStart, 1);
        tick(Game::bettingTick, 1);
        if (Game::holdsBets(m_page))
            Game::clear(m_page);
        QVERIFY(settled());
    }

    void beginRow() {
        server.clearFaults();
        m_printedBefore = prints() ? cups.received(queue()).size() : 0;
        m_ticketsAtRowStart = server.tickets(Game::game).size();
        m_screen.clear();
        m_mark = 0;
    }

    // No request, print job or bet handling under way.
    bool quiet() const { return nothingUnderWay() && (!m_page || !Game::betInFlight(m_page)); }
    bool settled() {
        return spinUntil([&] { return quiet(); }, 20000);
    }

    // The toasts shown match `patterns`, in order, once all have come (a ticket's not-printed
    // notice waits for the bet's toast to have had its time).
    void expectToasts(QStringList patterns) {
        QStringList wanted;
        for (const QString& p : patterns) {
            if (p == "{accepted}")
                wanted << Game::accepted();
            else if (p == "{lost}")
                wanted << Game::lost();
            else if (p == "{refused}")
                wanted << Game::refusal();
            else if (p == "{mistyped}")
                for (const QString& m : Game::mistyped())
                    wanted << (m == "{accepted}" ? Game::accepted() : QStringList{m});
            else
                wanted << p;
        }
        const auto shownNow = [&] { return m_screen.messages().mid(m_mark); };
        const auto matches = [&] {
            const QStringList shown = shownNow();
            if (shown.size() != wanted.size())
                return false;
            for (qsizetype i = 0; i < shown.size(); ++i)
                if (!toastMatches(wanted[i], shown[i]))
                    return false;
            return true;
        };
        spinUntil([&] { return shownNow().size() >= wanted.size() && quiet(); },
                  int(NotPrintedNotice::kBetToastTime.count()) + 15000);
        QVERIFY2(
            matches(),
            qPrintable(QString("shown: [%1]\nwanted: [%2]").arg(shownNow().join(" | "), wanted.join(" | "))));
    }

    // Clears whatever the row left on the board (in a fresh betting phase when the game sent the
    // row's bets by itself), sends one fresh bet and checks the terminal against the server once
    // the balance has been read again.
    void settle() {
        server.clearFaults();
        if constexpr (sendsItself()) {
            openBetting();
            if (QTest::currentTestFailed())
                return;
        } else if (Game::holdsBets(m_page)) {
            Game::clear(m_page);
        }
        QVERIFY(!Game::holdsBets(m_page));
        m_mark = m_screen.messages().size();
        const qsizetype requests = requestsTo(Game::betPath).size();
        const qsizetype tickets = server.tickets(Game::game).size();
        Game::placeBet(m_page);
        sendBets();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(spinUntil([&] { return requestsTo(Game::betPath).size() == requests + 1; }));
        QStringList accepted{"{accepted}"};
        if (prints() && !m_withPrinter)
            accepted << "Ticket not printed: no printer has been chosen";
        expectToasts(accepted);
        if (QTest::currentTestFailed())
            return;
        if constexpr (!Game::acceptanceReadsBalance)
            drawAndReadBalance();
        QVERIFY2(spinUntil([&] { return balance() == wallet(); }),
                 qPrintable(QString("balance %1, wallet %2").arg(balance()).arg(wallet())));
        QCOMPARE(requestsTo(Game::betPath).size(), requests + 1);
        QCOMPARE(server.tickets(Game::game).size(), tickets + 1);
        checkTickets();
        QCOMPARE(topContent<Page>(), m_page); // no dialog left over the page
    }

    // Every bet sold since the row began was printed, or the operator was told it may not be; a
    // game that prints nothing showed each as accepted or as possibly placed.
    void checkTickets() {
        const QJsonArray sold = server.tickets(Game::game);
        const auto shownAsOneOf = [](const QStringList& patterns, const QString& message) {
            return std::any_of(patterns.begin(), patterns.end(),
                               [&](const QString& p) { return toastMatches(p, message); });
        };
        int announced = 0;
        if (!prints()) {
            for (const QString& m : m_screen.messages())
                if (shownAsOneOf(Game::accepted(), m) || shownAsOneOf(Game::lost(), m))
                    ++announced;
            const qsizetype bets = sold.size() - m_ticketsAtRowStart;
            QVERIFY2(
                bets <= announced,
                qPrintable(QString("%1 sold bets neither accepted nor announced").arg(bets - announced)));
            return;
        }
        const QByteArray printed = cups.received(queue()).mid(m_printedBefore);
        int unprinted = 0;
        for (qsizetype i = m_ticketsAtRowStart; i < sold.size(); ++i)
            if (!printed.contains(ticketId(sold[i]).toLatin1()))
                ++unprinted;
        for (const QString& t : m_screen.messages())
            if (shownAsOneOf(Game::lost(), t) || t.startsWith(PrinterChoiceViewModel::notPrintedMessage({})))
                ++announced;
        QVERIFY2(
            unprinted <= announced,
            qPrintable(QString("%1 sold tickets neither printed nor announced").arg(unprinted - announced)));
    }

    static QString ticketId(const QJsonValue& ticket) {
        return ticket.toObject().value("ticket_id").toVariant().toString();
    }

    double balance() const { return appInstance<ProfileViewModel>().balance().toDouble(); }
    double wallet() {
        const QJsonValue w = server.wallet("demo");
        return w.isString() ? w.toString().toDouble() : w.toDouble();
    }

    LimitSkippingScheduler m_limits;
    ScreenLog m_screen;
    Page* m_page = nullptr;
    bool m_withPrinter = true;
    qsizetype m_printedBefore = 0;
    qsizetype m_ticketsAtRowStart = 0;
    qsizetype m_mark = 0; // the messages before it belong to an earlier step of the row
};

} // namespace vg::test
