#pragma once

#include "common/accelerated_scheduler.h"
#include "common/app_stage.h"
#include "games/common/info/info_dialog.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"
#include "games/lucky_card_12/widgets/lucky12_board_view.h"
#include "games/lucky_card_12/widgets/lucky12_btn.h"
#include "games/lucky_card_12/widgets/lucky_card_12.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"
#include "games/lucky_card_16/controller/printing_l16_controller.h"
#include "games/lucky_card_16/info/lucky16_info_d.h"
#include "games/lucky_card_16/info/lucky16_info_tabs.h"
#include "games/lucky_card_16/info/ticket_preview.h"
#include "games/lucky_card_16/view_model/lucky16_result_view_model.h"
#include "games/lucky_card_16/widgets/lucky16_btn.h"
#include "games/lucky_card_16/widgets/lucky16_panels.h"
#include "games/lucky_card_16/widgets/lucky_card_16.h"
#include "games/lucky_card_16/widgets/winner_claim_popup.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/view_model/lucky12_new_result_view_model.h"
#include "games/lucky_card_new/widgets/lucky_card_new.h"
#include "games/lucky_card_new/widgets/lucky_new_board_view.h"
#include "games/lucky_card_new/widgets/lucky_new_btn.h"
#include "games/spin_to_win/controller/spin_controller.h"
#include "games/spin_to_win/view_model/spin_result_view_model.h"
#include "games/spin_to_win/widgets/spin_exit_dialog.h"
#include "games/spin_to_win/widgets/spin_info_dialog.h"
#include "games/spin_to_win/widgets/spin_to_win.h"
#include "games/timer_36/board/timer36_board_layout.h"
#include "games/timer_36/controller/timer36_controller.h"
#include "games/timer_36/view_model/timer36_last_result_view_model.h"
#include "games/timer_36/widgets/game36_rules.h"
#include "games/timer_36/widgets/timer36_board.h"
#include "games/timer_36/widgets/timer36_exit_pop_up.h"
#include "games/timer_36/widgets/timer36_history_dialog.h"
#include "games/timer_36/widgets/timer36_image_button.h"
#include "games/timer_36/widgets/timer36_view.h"
#include "games/timer_36/widgets/timer_thirteen_history.h"
#include "games/timer_36/widgets/wheel_spin.h"
#include "games/triple_chance/controller/triple_chance_controller.h"
#include "games/triple_chance/view_model/tc_utils.h"
#include "games/triple_chance/view_model/triple_chance_result_view_model.h"
#include "games/triple_chance/widgets/triple_chance.h"
#include "games/triple_chance/widgets/triple_chance_grids.h"
#include "games/triple_chance/widgets/triple_chance_panels.h"
#include "platform/realtime/socket_io_client.h"
#include "shell/auth/login_screen.h"
#include "shell/utils.h"
#include "shell/widgets/app_btn.h"
#include "shell/widgets/confirmation_pop_up.h"
#include "shell/widgets/exit_pop_up.h"

#include <QAbstractButton>
#include <QDir>
#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <array>

namespace vg::test {

// The six games, in the order a pass of the stage visits them.
enum class Game { Lucky12, LuckyNew, TripleChance, Lucky16, Timer36, Spin };
inline constexpr std::array<Game, 6> kAllGames{Game::Lucky12, Game::LuckyNew, Game::TripleChance,
                                               Game::Lucky16, Game::Timer36,  Game::Spin};

// How the stand-in names a game and where the terminal sends its bets and prints its tickets.
struct GameNames {
    const char* title;
    const char* control;   // "/control/<control>/..."
    const char* tickets;   // StandInServer::tickets()
    const char* betPath;   // the bet endpoint's path
    const char* queue;     // the receipt printer the game is given; none for a game that prints nothing
    const char* claimPath; // where its wins are claimed; none where the draw credits them
};

inline const GameNames& namesOf(Game g) {
    static const GameNames names[] = {
        {"Lucky 12", "lucky12", "lucky12", "/api/lucky12/bet", "L12", "/api/claim_winning"},
        {"Lucky Card New", "luckycard", "luckycard", "/api/luckycard/bet", "LCN",
         "/api/luckycard/claim_winning"},
        {"Triple Chance", "triplechance", "triplechance", "/api/triple_chance/bet", "TC",
         "/api/triplechance/claim_winning"},
        {"Lucky 16", "lucky16", "lucky16", "/api/lucky16/bet", "L16", "/api/lucky16/check-ticket"},
        {"Timer 36", "timer36", "timer36", "/api/timer_36_bet", nullptr, nullptr},
        {"Spin to Win", "spin", "spin", "/api/spin/bet", nullptr, nullptr},
    };
    return names[int(g)];
}

// What the stage did in one game so far.
struct GameTally {
    int visits = 0;
    int rounds = 0;
    int ticketsBought = 0; // rounds whose bets the stage placed and saw accepted
    int betRequests = 0;   // bet requests the stand-in received
    int claims = 0;        // claim requests (Lucky 16: ticket checks) the stand-in received
    int checks = 0;        // ticket checks
    int reprints = 0;      // tickets printed again from the history
    int infoDialogs = 0;   // info dialogs (and Timer 36's rules page) opened and closed
};

// The real app against the stand-in server with all six games on manual ticks, a CUPS queue for
// each game that prints, and the terminal's delays on an accelerated clock: an operator's day of
// rounds in minutes. A pass visits the games in turn from the lobby; each round ticks a game
// through its betting phase and its draw, with bets sent (and printed where the game prints),
// wins claimed or credited, and, when asked, the game's info dialog opened, paged and closed and
// (Lucky 16) a ticket checked and printed again. A test class derives from QObject and from
// this, calls startSixGames() in initTestCase() and openLobby() or loginThroughTheScreen()
// before its first visit.
class SixGamesStage : public AppRunStage {
protected:
    QTemporaryDir home;
    std::unique_ptr<AcceleratedScheduler> fastTimers;
    std::array<GameTally, 6> tallies{};

    explicit SixGamesStage(QString screenshotFolder) : AppRunStage(std::move(screenshotFolder)) {}

    GameTally& tallyOf(Game g) { return tallies[size_t(g)]; }

    // Starts the server (its accounts from `seedFile` when given) and the environment, the
    // terminal's clock `speed` times the wall clock.
    void startSixGames(double speed, const QString& seedFile = {}) {
        QVERIFY(home.isValid());
        QVERIFY(seedFile.isEmpty() ? server.start() : server.startWithSeed(seedFile));
        for (Game g : kAllGames)
            server.control("POST", QStringLiteral("/control/%1/manual").arg(namesOf(g).control),
                           QJsonObject{{"manual", true}});
        // The client allows a ping interval and time-out of its clock: pinged four times a real
        // second, with a minute of it to spare.
        server.control("POST", "/control/heartbeat", QJsonObject{{"interval", 250}, {"timeout", 60000}});
        QCOMPARE(server.lastControlStatus(), 200);
        // Enough for every stake of a long run; wins come back, most stakes do not.
        server.setWallet("demo", 10000000);
        fastTimers = std::make_unique<AcceleratedScheduler>(speed);
        // A job's time limit stays what it is in real time.
        CupsPrinterPort::Options printing;
        printing.jobLimit = Millis(qint64(double(printing.jobLimit.count()) * fastTimers->factor()));
        prepare(QString::fromLatin1(namesOf(Game::Lucky12).queue), fastTimers.get(), printing);
        for (Game g : kAllGames)
            if (namesOf(g).queue && g != Game::Lucky12)
                QVERIFY(cups.addQueue(QString::fromLatin1(namesOf(g).queue)));
        env().lucky16ApiUrl = server.lucky16Url();
        env().realtimeLucky16Url = server.realtimeLucky16Url();
        env().spinApiUrl = server.spinUrl();
        env().realtimeSpinUrl = server.realtimeSpinUrl();
        env().downloadsFolder = downloads();
    }

    QString downloads() const { return home.filePath("Downloads"); }
    int pdfCopies() const { return int(QDir(downloads()).entryList({"*.pdf"}, QDir::Files).size()); }
    // Tickets (cuts) that have reached the game's printer.
    int ticketsPrinted(Game g) const {
        return namesOf(g).queue ? int(cups.received(QString::fromLatin1(namesOf(g).queue)).count("\x1dV"))
                                : 0;
    }
    QByteArray printedBytes(Game g) const {
        return namesOf(g).queue ? cups.received(QString::fromLatin1(namesOf(g).queue)) : QByteArray();
    }
    double balance() const { return appInstance<ProfileViewModel>().balance().toDouble(); }
    double wallet() {
        const QJsonValue w = server.wallet("demo");
        return w.isString() ? w.toString().toDouble() : w.toDouble();
    }

    // Starts the app with nothing stored, waits through the splash for the login page, types
    // `user` and `password`, taps LOGIN and waits for the lobby with the profile read.
    void loginThroughTheScreen(const QString& user, const QString& password) {
        app = new MyApp;
        app->resize(1920, 1080);
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app));
        QVERIFY(spinUntil([&] { return topContent<LoginScreen>() != nullptr; }, 15000));
        auto* login = topContent<LoginScreen>();
        QVERIFY(spinUntil([&] { return login->deviceId().has_value(); }));
        QTest::keyClicks(login->userNameController(), user);
        QTest::keyClicks(login->passwordController(), password);
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
        QVERIFY(spinUntil([&] { return lobbyReady(nav(), user) != nullptr; }, 15000));
    }

    // ---- visits ---------------------------------------------------------------------------

    // From the lobby to game `g`'s page, connected, its printer chosen (on the first visit) and
    // its first load over.
    void visit(Game g) {
        QVERIFY(topContent<DashBoardScreen>());
        ++tallyOf(g).visits;
        const bool first = tallyOf(g).visits == 1;
        // The printer scan gives CUPS 2 s to list its printers, which takes the same real time
        // however fast the terminal's clock runs: the first visit's scan runs on the wall clock.
        const double speed = fastTimers->factor();
        if (first && namesOf(g).queue)
            fastTimers->setFactor(1);
        const auto restore = qScopeGuard([&] { fastTimers->setFactor(speed); });
        switch (g) {
        case Game::Lucky12:
            tileVisit<LuckyCard12, Lucky12ResultViewModel>(
                g, 0, first, [](LuckyCard12* p) { return p->showsLoadingScreen(); });
            break;
        case Game::LuckyNew:
            tileVisit<LuckyCardNew, Lucky12NewResultViewModel>(
                g, 1, first, [](LuckyCardNew* p) { return p->showsLoadingView(); });
            break;
        case Game::TripleChance:
            tileVisit<TripleChance, TripleChanceResultViewModel>(
                g, 2, first, [](TripleChance* p) { return p->showsLoadingView(); });
            break;
        case Game::Lucky16: {
            auto* page = routedPage<LuckyCard16>("/lucky16");
            QVERIFY(page);
            QVERIFY(spinUntil([&] { return page->controller() != nullptr; }));
            QVERIFY(spinUntil(
                [&] { return page->controller()->socket() && page->controller()->socket()->connected(); }));
            if (first)
                QVERIFY(pickPrinter("L16", page));
            QVERIFY(spinUntil([&] { return !appInstance<Lucky16ResultViewModel>().results().isEmpty(); }));
            break;
        }
        case Game::Timer36: {
            auto* page = routedPage<Timer36View>("/game36View");
            QVERIFY(page);
            QVERIFY(spinUntil([&] { return page->controller() != nullptr; }));
            Timer36Controller* c = page->controller();
            QVERIFY(spinUntil([&] {
                auto* socket = qobject_cast<SocketIoClient*>(c->socket());
                return socket && socket->connected();
            }));
            QVERIFY(spinUntil([&] {
                return !appInstance<Timer36LastResultViewModel>().results().isEmpty() && c->gameNo() > 0;
            }));
            break;
        }
        case Game::Spin: {
            auto* page = routedPage<SpinToWin>("/zivu2Dod");
            QVERIFY(page);
            QVERIFY(spinUntil([&] {
                auto* socket = qobject_cast<SocketIoClient*>(spin().socket());
                return socket && socket->connected() &&
                       !appInstance<SpinResultViewModel>().results().isEmpty();
            }));
            break;
        }
        }
        settle();
    }

    // Back to the lobby through the game's exit dialog.
    void leave(Game g) {
        QWidget* page = m_page;
        QVERIFY(page);
        QVERIFY(topContent<QWidget>() == page);
        settle();
        switch (g) {
        case Game::Lucky12:
        case Game::LuckyNew:
        case Game::TripleChance:
        case Game::Lucky16: {
            // A win notice takes every key while it shows.
            QVERIFY(spinUntil([&] { return !shownChild("winPopUp"); }, 15000));
            QVERIFY(spinUntil([&] { return !anyShown<triple_chance::WinNoticeEntry>(); }, 15000));
            QTest::keyClick(page, Qt::Key_Escape);
            QVERIFY(spinUntil([&] { return topContent<ConfirmationPopUp>() != nullptr; }));
            QTest::mouseClick(topContent<ConfirmationPopUp>()->yesButton(), Qt::LeftButton);
            break;
        }
        case Game::Timer36: {
            auto* view = qobject_cast<Timer36View*>(page);
            tapOn(view->button("leave_table"), view->button("leave_table")->rect().center());
            QVERIFY(spinUntil([&] { return topContent<timer36::ExitPopUp>() != nullptr; }));
            auto* exit = topContent<timer36::ExitPopUp>();
            tapOn(exit, exit->yesRect().center());
            break;
        }
        case Game::Spin: {
            Route* dialog = showSpinExitDialog(page);
            QVERIFY(dialog);
            qobject_cast<ExitPopUp*>(dialog->content())->yesButton()->click();
            break;
        }
        }
        QVERIFY(spinUntil([&] { return topContent<DashBoardScreen>() != nullptr; }));
        settle();
        tallyRequests();
    }

    // ---- rounds ---------------------------------------------------------------------------

    // One round of `g` on its page: betting opens, bets are placed and sent (and printed), the
    // draw is made (won by the bets on odd rounds) and shown to its end; the win is claimed at the
    // next round's start or credited at the draw, as the game does it. With `extras` the game's
    // info dialog is opened, paged and closed, and Lucky 16 checks and reprints a ticket.
    void playRound(Game g, int round, bool extras) {
        switch (g) {
        case Game::Lucky12:
            cardRound<LuckyCard12>(g, round, extras);
            break;
        case Game::LuckyNew:
            cardRound<LuckyCardNew>(g, round, extras);
            break;
        case Game::TripleChance:
            tripleChanceRound(round, extras);
            break;
        case Game::Lucky16:
            lucky16Round(round, extras);
            break;
        case Game::Timer36:
            timer36Round(round, extras);
            break;
        case Game::Spin:
            spinRound(round, extras);
            break;
        }
        if (QTest::currentTestFailed())
            return;
        ++tallyOf(g).rounds;
        settle();
    }

    // The next round's opening ticks, with which a lobby game claims the last round's win, until
    // the claim has reached the stand-in. Lucky 16 claims with the ticket check of a round
    // played with extras; Timer 36 and Spin to Win credit wins at the draw.
    void claimWin(Game g);

    // The bet and claim requests the stand-in has logged since the last call, added to each game's tally;
    // the log is emptied (nothing is under way when the stage calls this) and handed to
    // requestsTallied() first.
    void tallyRequests() {
        const QJsonArray log = server.requests();
        server.clearRequests();
        requestsTallied(log);
        for (Game g : kAllGames)
            for (const QJsonValue& r : log) {
                const QString path = r.toObject().value("path").toString();
                if (path == QLatin1String(namesOf(g).betPath))
                    ++tallyOf(g).betRequests;
                else if (namesOf(g).claimPath && path == QLatin1String(namesOf(g).claimPath))
                    ++tallyOf(g).claims;
            }
    }

    // A deriving test that reads the request log itself sees here what tallyRequests() took off it.
    virtual void requestsTallied(const QJsonArray& log) { Q_UNUSED(log); }

private:
    QPointer<QWidget> m_page;

    template <class Page> Page* pageAs() const { return qobject_cast<Page*>(m_page.data()); }

    // A lobby game opened by its tile: the loading view (`loading`) gives way to the board, the
    // connection opens, the printer is picked on the first visit and the first load ends.
    template <class Page, class Results, class Loading>
    void tileVisit(Game g, int tile, bool first, Loading loading) {
        auto* page = openGame<Page>(tile);
        QVERIFY(page);
        m_page = page;
        QVERIFY(spinUntil([&] { return page->controller() && !loading(page); }));
        // The visit's first load goes on 4 s after its answer (it closes the multiplier strip
        // and stores the rows): a draw started before that would see the strip closed under it.
        // On a later visit the rows are there already, so the wait below does not cover it.
        const Millis followUp = env().scheduler->now() + std::chrono::milliseconds(4200);
        QVERIFY(spinUntil([&] { return env().scheduler->now() >= followUp; }, 15000));
        QVERIFY(spinUntil(
            [&] { return page->controller()->socket() && page->controller()->socket()->connected(); }));
        if (first)
            QVERIFY(pickPrinter(QString::fromLatin1(namesOf(g).queue), page));
        QVERIFY(spinUntil([&] { return !appInstance<Results>().results().isEmpty(); }));
    }

    // A game that no tile opens, opened in the lobby's place as a tile opens its game.
    template <class Page> Page* routedPage(const char* route) {
        if (!nav()->replaceTopNamed(QString::fromLatin1(route)) ||
            !spinUntil([&] { return topContent<Page>() != nullptr; }))
            return nullptr;
        m_page = topContent<Page>();
        return topContent<Page>();
    }

    SpinController& spin() { return appInstance<SpinController>(); }

    void settle() {
        QVERIFY(spinUntil([&] { return nothingUnderWay(); }, 20000));
    }

    QWidget* shownChild(const char* name) const {
        QWidget* w = app->findChild<QWidget*>(QString::fromLatin1(name));
        return w && w->isVisible() ? w : nullptr;
    }
    template <class W> bool anyShown() const {
        for (W* w : app->findChildren<W*>())
            if (w->isVisible())
                return true;
        return false;
    }

    void tapAt(QPoint point) {
        QTest::mouseClick(app->windowHandle(), Qt::LeftButton, {}, point);
        QCoreApplication::processEvents();
    }
    void tapOn(QWidget* w, QPointF local) { tapAt(w->mapTo(app, local.toPoint())); }
    static void tap(QWidget* w, const QRectF& r) {
        QTest::mouseClick(w, Qt::LeftButton, {}, r.center().toPoint());
    }

    // Emits the tick and waits until `sees` reports it arrived.
    template <class Sees> void tick(Game g, int seconds, int status, Sees sees) {
        server.control("POST", QStringLiteral("/control/%1/tick").arg(namesOf(g).control),
                       QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}});
        QVERIFY2(spinUntil([&] { return sees(seconds, status); }),
                 qPrintable(QStringLiteral("%1 missed the tick (%2, %3)")
                                .arg(namesOf(g).title)
                                .arg(status)
                                .arg(seconds)));
    }
    template <class C> static auto seenBy(C* c) {
        return [c](int seconds, int status) {
            return c->timerBetTime() == seconds && c->timerStatus() == status;
        };
    }
    // A lobby game's round opens at (1, 120), Triple Chance's betting at (1, 110); the game
    // claims the last round's win at the one or the other.
    template <class C> void openRound(Game g, C* c) {
        tick(g, 120, 1, seenBy(c));
        if (g == Game::TripleChance)
            tick(g, 110, 1, seenBy(c));
    }
    void nextResult(Game g, const QJsonObject& draw) {
        server.control("POST", QStringLiteral("/control/%1/next-result").arg(namesOf(g).control), draw);
    }

    // The info dialog on top, every tab shown once with its loads over, then closed again.
    void pageThroughInfo(Game g, QWidget* page) {
        QVERIFY(spinUntil([&] { return topContent<info::InfoDialogFrame>() != nullptr; }));
        auto* dialog = topContent<info::InfoDialogFrame>();
        for (int i = 1; i < dialog->tabLabels().size(); ++i) {
            dialog->tabButton(i)->click();
            QVERIFY(spinUntil([&] { return dialog->selectedIndex() == i; }));
            settle();
        }
        dialog->closeButton()->click();
        QVERIFY(spinUntil([&] { return topContent<QWidget>() == page; }));
        ++tallyOf(g).infoDialogs;
    }

    // The next ticket of `g` reached the printer after `before` tickets.
    void expectPrinted(Game g, int before) {
        QVERIFY2(spinUntil([&] { return ticketsPrinted(g) == before + 1; }, 15000),
                 qPrintable(QStringLiteral("%1: %2 tickets printed, %3 expected")
                                .arg(namesOf(g).title)
                                .arg(ticketsPrinted(g))
                                .arg(before + 1)));
    }

    // Lucky 12 and Lucky Card New: one to three cards with the first chip, sent with the Bet
    // button and printed; the claim comes with the next round's first tick.
    template <class Page> void cardRound(Game g, int round, bool extras) {
        auto* page = pageAs<Page>();
        QVERIFY(page);
        auto* c = page->controller();
        openRound(g, c);
        tick(g, 60, 1, seenBy(c));
        if (extras) {
            if constexpr (std::is_same_v<Page, LuckyCard12>)
                QTest::mouseClick(page->infoButton(), Qt::LeftButton);
            else
                QTest::mouseClick(page->infoControl(), Qt::LeftButton);
            pageThroughInfo(g, page);
            if (QTest::currentTestFailed())
                return;
        }
        const int cards = 1 + round % 3;
        QList<int> positions;
        for (int k = 0; k < cards; ++k)
            positions << (round * 5 + k * 7) % 12;
        for (int p : positions)
            QTest::mouseClick(page->board(), Qt::LeftButton, {},
                              page->board()->ribbonRect(p).center().toPoint());
        QCOMPARE(c->cardBets().size(), qsizetype(cards));
        const int wonCard = int(c->cardBets().first().value("game_id").json().toInteger());
        QVERIFY(spinUntil([&] { return !page->isSubmitting(); }));
        sellAndPrint(g, page->betButton(), [&] { return c->cardBets().isEmpty(); });
        if (QTest::currentTestFailed())
            return;
        // 4 s after the result's answer the wheels stop and the board opens.
        drawn(g, c, round % 2 ? QJsonObject{{"win_number", wonCard}} : QJsonObject{},
              [&] { return c->sliderTime(); });
    }

    // Taps `send` and waits for the board to empty (`sold`) and the ticket at the printer.
    void sellAndPrint(Game g, QWidget* send, const std::function<bool()>& sold) {
        const int printed = ticketsPrinted(g);
        QTest::mouseClick(send, Qt::LeftButton);
        QVERIFY(spinUntil(sold));
        expectPrinted(g, printed);
        ++tallyOf(g).ticketsBought;
    }

    // A lobby game's draw `draw`: betting closes at (1, 10), the wheels turn (`turning`) from
    // (2, 10), the result is fetched at (2, 8) and they stop after its answer. The load ends with
    // the balance read and any win pop-up; the next round's load would not start while it runs
    // (a round lasts minutes on the server's clock).
    template <class C>
    void drawn(Game g, C* c, const QJsonObject& draw, const std::function<bool()>& turning) {
        nextResult(g, draw);
        tick(g, 10, 1, seenBy(c));
        tick(g, 10, 2, seenBy(c));
        const auto state = [&] {
            return QStringLiteral("%1: not turning at (%2, %3), %4 result load(s) under way")
                .arg(namesOf(g).title)
                .arg(c->timerStatus())
                .arg(c->timerBetTime())
                .arg(c->tickRequests().inFlightCount());
        };
        QVERIFY2(spinUntil(turning), qPrintable(state()));
        tick(g, 8, 2, seenBy(c));
        QVERIFY(spinUntil([&] { return !turning(); }, 20000));
        QVERIFY(spinUntil([&] { return c->tickRequests().inFlightCount() == 0; }, 20000));
    }

    // Triple Chance: a digit and a two-digit number, and on every third round a three-digit one,
    // sent with BET and printed; the draw matches them on odd rounds; the claim comes at (1, 110).
    void tripleChanceRound(int round, bool extras) {
        const Game g = Game::TripleChance;
        auto* page = pageAs<TripleChance>();
        QVERIFY(page);
        TripleChanceController* c = page->controller();
        openRound(g, c);
        tick(g, 60, 1, seenBy(c));
        if (extras) {
            QTest::mouseClick(page->infoButton(), Qt::LeftButton);
            pageThroughInfo(g, page);
            if (QTest::currentTestFailed())
                return;
        }
        const int number = (round * 37 + 5) % 1000;
        tap(page->singleGrid(), page->singleGrid()->cellRect(number % 10));
        tap(page->doubleGrid(), page->doubleGrid()->cellRect(number % 100));
        qsizetype bets = 2;
        if (round % 3 == 0) {
            const qsizetype block =
                c->blockLabels().indexOf(QStringLiteral("%1").arg(number / 100 * 100, 3, 10, QChar('0')));
            QVERIFY(block >= 0);
            tap(page->tripleGrid(), page->tripleGrid()->blockButtonRect(int(block)));
            QVERIFY(spinUntil([&] { return c->blockIndex() == block; }));
            tap(page->tripleGrid(), page->tripleGrid()->cellRect(number % 100));
            ++bets;
        }
        QCOMPARE(c->betList().size(), bets);
        QVERIFY(spinUntil([&] { return !page->betButton()->veiled(); }));
        sellAndPrint(g, page->betButton(), [&] { return c->betList().isEmpty(); });
        if (QTest::currentTestFailed())
            return;
        drawn(g, c, round % 2 ? QJsonObject{{"win_number", number}} : QJsonObject{},
              [&] { return c->wheelsTurning(); });
    }

    // Lucky 16: one to three cards sold with PRINT (the ticket at the printer and its PDF copy),
    // the draw, and with `extras` the round's ticket checked (won on odd rounds) and the newest
    // ticket printed again from the info dialog's history.
    void lucky16Round(int round, bool extras) {
        const Game g = Game::Lucky16;
        auto* page = pageAs<LuckyCard16>();
        QVERIFY(page);
        Lucky16Controller* c = page->controller();
        auto& printing = appInstance<PrintingL16Controller>();
        tick(g, 175, 1, seenBy(c));
        tick(g, 100, 1, seenBy(c));
        QVERIFY(spinUntil([&] { return !page->isBusy(); }));
        const int cards = 1 + round % 3;
        for (int k = 0; k < cards; ++k)
            tap(page->board(), page->board()->cardRect((round * 3 + k * 5) % 16));
        QCOMPARE(c->betList().size(), qsizetype(cards));
        const int wonCard = 1 + (round * 3) % 16;
        const int pdfs = pdfCopies();
        const qsizetype sold = server.tickets("lucky16").size();
        sellAndPrint(g, page->button("PRINT"), [&] { return c->betList().isEmpty(); });
        QVERIFY(spinUntil([&] { return pdfCopies() == pdfs + 1 && !printing.downloading(); }, 15000));
        const QJsonArray tickets = server.tickets("lucky16");
        QCOMPARE(tickets.size(), sold + 1);
        const QString ticketId = tickets.last().toObject().value("ticket_id").toVariant().toString();

        nextResult(g, round % 2 ? QJsonObject{{"win_number", wonCard}, {"jackpot", 1 + round % 4}}
                                : QJsonObject{});
        tick(g, 10, 1, seenBy(c));
        tick(g, 10, 2, seenBy(c));
        tick(g, 8, 2, seenBy(c));
        const int period = tickets.last().toObject().value("period_no").toInt();
        auto& results = appInstance<Lucky16ResultViewModel>();
        QVERIFY(spinUntil(
            [&] {
                return !results.results().isEmpty() && results.results().first().periodNo.toInt() == period &&
                       !c->resultShowTime();
            },
            20000));
        // A multiplier's joker shows over the page for a while.
        QVERIFY(spinUntil([&] { return topContent<QWidget>() == page; }, 20000));
        if (!extras)
            return;

        // The check: the answer's pop-up, closed again.
        QVERIFY(spinUntil([&] { return !page->isBusy(); }));
        page->ticketField()->setFocus();
        QTest::keyClicks(page->ticketField(), ticketId);
        QTest::mouseClick(page->checkButton(), Qt::LeftButton);
        QVERIFY(spinUntil([&] { return topContent<WinnerClaimPopup>() != nullptr; }, 10000));
        if (round % 2)
            QCOMPARE(topContent<WinnerClaimPopup>()->kind(), WinnerClaimPopup::Kind::Won);
        nav()->pop();
        QVERIFY(spinUntil([&] { return topContent<QWidget>() == page; }));
        ++tallyOf(g).checks;

        // INFO: the newest ticket's preview prints it again.
        QTest::mouseClick(page->button("INFO"), Qt::LeftButton);
        QVERIFY(spinUntil([&] { return topContent<Lucky16InfoD>() != nullptr; }));
        auto* info = topContent<Lucky16InfoD>();
        for (int tab : {2, 3, 1}) {
            info->selectTab(tab);
            settle();
        }
        auto* history = qobject_cast<lucky16::GameHistory*>(info->currentTab());
        QVERIFY(history);
        QVERIFY(spinUntil([&] { return history->printIcon(0) != nullptr; }));
        QTest::mouseClick(history->printIcon(0), Qt::LeftButton);
        QVERIFY(spinUntil([&] { return topContent<lucky16::TicketPreview>() != nullptr; }));
        auto* preview = topContent<lucky16::TicketPreview>();
        QVERIFY(spinUntil([&] { return preview->rowValue("Ticket ID") == ticketId; }));
        const int again = ticketsPrinted(g);
        const int copies = pdfCopies();
        QTest::mouseClick(preview->printButton(), Qt::LeftButton);
        expectPrinted(g, again);
        QVERIFY(spinUntil([&] { return pdfCopies() == copies + 1 && !printing.downloading(); }, 15000));
        ++tallyOf(g).reprints;
        QTest::mouseClick(preview->closeButton(), Qt::LeftButton);
        QVERIFY(spinUntil([&] { return topContent<Lucky16InfoD>() == info; }));
        QTest::mouseClick(info->closeButton(), Qt::LeftButton);
        QVERIFY(spinUntil([&] { return topContent<QWidget>() == page; }));
        ++tallyOf(g).infoDialogs;
    }

    // Timer 36: chips on one to three numbers, sent by the terminal itself at (1, 8); the draw
    // (a hit on odd rounds) credits the win; with `extras` the history dialog and the rules page.
    void timer36Round(int round, bool extras) {
        const Game g = Game::Timer36;
        auto* page = pageAs<Timer36View>();
        QVERIFY(page);
        Timer36Controller* c = page->controller();
        tick(g, 60, 1, seenBy(c));
        tick(g, 45, 1, seenBy(c));
        // The place-your-bets banner takes the taps across the middle while it shows.
        QVERIFY(spinUntil([] { return !Utils::imageEntry || Utils::imageEntry->isHidden(); }, 10000));
        if (extras) {
            QVERIFY(page->openHistory());
            QVERIFY(spinUntil([&] { return topContent<Timer36History>() != nullptr; }));
            settle();
            topContent<Timer36History>()->closeButton()->click();
            QVERIFY(spinUntil([&] { return topContent<QWidget>() == page; }));
            tapOn(page->resultPanel()->rulesButton(), page->resultPanel()->rulesButton()->rect().center());
            QVERIFY(spinUntil([&] { return topContent<Game36Rules>() != nullptr; }));
            topContent<Game36Rules>()->backButton()->click();
            QVERIFY(spinUntil([&] { return topContent<QWidget>() == page; }));
            tallyOf(g).infoDialogs += 2;
        }
        const int numbers = 1 + round % 3;
        const int first = (round * 11) % 37;
        Timer36Board* board = page->board();
        tapOn(board, board->layout().mapToScreen(board->layout().chip(2)->tap.center())); // 10
        for (int k = 0; k < numbers; ++k) {
            const int id = (first + k * 13) % 37;
            tapOn(board, board->layout().mapToScreen(board->layout().target(id)->tap.center()));
        }
        QCOMPARE(c->bets().size(), qsizetype(numbers));
        const qsizetype sold = server.tickets("timer36").size();
        tick(g, 10, 1, seenBy(c));
        tick(g, 8, 1, seenBy(c));
        QVERIFY(spinUntil([&] { return server.tickets("timer36").size() == sold + 1; }, 10000));
        ++tallyOf(g).ticketsBought;
        tick(g, 7, 1, seenBy(c));
        tick(g, 1, 1, seenBy(c));
        tick(g, 15, 2, seenBy(c));
        // The wheel index of the first number staked, or any other.
        static const int wheel[] = {0,  26, 3, 35, 12, 28, 7,  29, 18, 22, 9,  31, 14, 20, 1, 33, 16, 24, 5,
                                    10, 23, 8, 30, 11, 36, 13, 27, 6,  34, 17, 25, 2,  21, 4, 19, 15, 32};
        const int index = int(std::find(std::begin(wheel), std::end(wheel), first) - std::begin(wheel));
        nextResult(g, QJsonObject{{"index", round % 2 ? index : (index + 18) % 37}});
        const int game = c->gameNo();
        tick(g, 8, 2, seenBy(c));
        QVERIFY(spinUntil([&] { return c->gameNo() == game + 1 && c->bets().isEmpty(); }, 20000));
        QVERIFY(spinUntil([&] { return balance() == wallet(); }, 10000));
    }

    // Spin to Win: chips on one or two numbers, sent by the terminal itself at (1, 5); the draw
    // (a hit on odd rounds) credits the win; with `extras` the info dialog's two tabs.
    void spinRound(int round, bool extras) {
        const Game g = Game::Spin;
        auto* page = pageAs<SpinToWin>();
        QVERIFY(page);
        SpinController* c = &spin();
        tick(g, 40, 1, seenBy(c));
        if (extras) {
            Route* route = openInfoSpinDialog(page);
            QVERIFY(route);
            QVERIFY(spinUntil([&] { return topContent<InfoSpinDialog>() != nullptr; }));
            auto* dialog = topContent<InfoSpinDialog>();
            dialog->historyTab()->click();
            QVERIFY(spinUntil([&] { return !dialog->showRules(); }));
            settle();
            dialog->rulesTab()->click();
            dialog->closeButton()->click();
            QVERIFY(spinUntil([&] { return topContent<QWidget>() == page; }));
            ++tallyOf(g).infoDialogs;
        }
        const int number = (round * 3) % 10;
        c->selectIndex(round % 3, QList<int>{5, 10, 50}[round % 3]);
        c->tapCell(number, PageContext(page));
        if (round % 2 == 0)
            c->tapCell((number + 5) % 10, PageContext(page));
        QVERIFY(!c->bets().isEmpty());
        const qsizetype sold = server.tickets("spin").size();
        tick(g, 6, 1, seenBy(c));
        tick(g, 5, 1, seenBy(c));
        QVERIFY(spinUntil([&] { return server.tickets("spin").size() == sold + 1; }, 10000));
        ++tallyOf(g).ticketsBought;
        nextResult(g, QJsonObject{{"win_number", round % 2 ? number : (number + 1) % 10},
                                  {"jackpot", 1 + round % 3}});
        tick(g, 15, 2, seenBy(c));
        tick(g, 14, 2, seenBy(c));
        tick(g, 13, 2, seenBy(c));
        // The result's answer and its 4 s follow-up, then the balance as the server has it.
        const int period = server.tickets("spin").last().toObject().value("period_no").toInt();
        auto& results = appInstance<SpinResultViewModel>();
        QVERIFY(spinUntil(
            [&] {
                return !results.results().isEmpty() && results.results().first().periodNo == period &&
                       balance() == wallet();
            },
            20000));
        tick(g, 8, 2, seenBy(c));
        tick(g, 1, 2, seenBy(c));
    }
};

inline void SixGamesStage::claimWin(Game g) {
    if (g == Game::Lucky16 || !namesOf(g).claimPath)
        return;
    const QString path = QString::fromLatin1(namesOf(g).claimPath);
    const qsizetype claims = test::requestsTo(server, path).size();
    if (g == Game::Lucky12 && pageAs<LuckyCard12>())
        openRound(g, pageAs<LuckyCard12>()->controller());
    else if (g == Game::LuckyNew && pageAs<LuckyCardNew>())
        openRound(g, pageAs<LuckyCardNew>()->controller());
    else if (g == Game::TripleChance && pageAs<TripleChance>())
        openRound(g, pageAs<TripleChance>()->controller());
    else
        QFAIL(qPrintable(QStringLiteral("%1 is not on its page").arg(namesOf(g).title)));
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(spinUntil([&] { return test::requestsTo(server, path).size() == claims + 1; }, 10000),
             namesOf(g).title);
    settle();
}

} // namespace vg::test
