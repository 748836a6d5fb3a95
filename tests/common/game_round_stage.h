#pragma once

#include "common/app_stage.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"
#include "games/lucky_card_12/widgets/lucky12_board_view.h"
#include "games/lucky_card_12/widgets/lucky12_btn.h"
#include "games/lucky_card_12/widgets/lucky_card_12.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"
#include "games/lucky_card_16/controller/printing_l16_controller.h"
#include "games/lucky_card_16/view_model/lucky16_result_view_model.h"
#include "games/lucky_card_16/widgets/luck16_exit_pop_up.h"
#include "games/lucky_card_16/widgets/lucky16_btn.h"
#include "games/lucky_card_16/widgets/lucky16_panels.h"
#include "games/lucky_card_16/widgets/lucky_card_16.h"
#include "games/lucky_card_16/widgets/winner_claim_popup.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/view_model/lucky12_new_result_view_model.h"
#include "games/lucky_card_new/widgets/luck12_new_exit_pop_up.h"
#include "games/lucky_card_new/widgets/lucky_card_new.h"
#include "games/lucky_card_new/widgets/lucky_new_board_view.h"
#include "games/lucky_card_new/widgets/lucky_new_btn.h"
#include "games/spin_to_win/controller/spin_controller.h"
#include "games/spin_to_win/view_model/spin_result_view_model.h"
#include "games/spin_to_win/view_model/spin_utils.h"
#include "games/spin_to_win/widgets/spin_exit_dialog.h"
#include "games/spin_to_win/widgets/spin_to_win.h"
#include "games/timer_36/board/timer36_board_layout.h"
#include "games/timer_36/controller/timer36_controller.h"
#include "games/timer_36/view_model/timer36_last_result_view_model.h"
#include "games/timer_36/view_model/timer36_win_a_view_model.h"
#include "games/timer_36/widgets/timer36_board.h"
#include "games/timer_36/widgets/timer36_exit_pop_up.h"
#include "games/timer_36/widgets/timer36_image_button.h"
#include "games/timer_36/widgets/timer36_view.h"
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

#include <QDir>
#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace vg::test {

// One round of each game as an operator plays it from the lobby against the stand-in server on
// real timers, with ticks sent by hand: the page opened, the printer picked where the game
// prints, one bet placed and sent (and printed), the draw, the result loaded, the win claimed
// where the game has a claim, and the game left for the lobby. Every receipt goes to the one
// CUPS queue given to prepareAllGames(). Each round is a test step: it fails the running test
// with QVERIFY, so a caller checks QTest::currentTestFailed() after it.
class GameRoundStage : public AppRunStage {
protected:
    explicit GameRoundStage(QString screenshotFolder) : AppRunStage(std::move(screenshotFolder)) {}

    // prepare(queue), the game servers of every game in manual tick mode and a Downloads
    // folder of its own for Lucky 16's PDF copies.
    void prepareAllGames(const QString& queue) {
        // Kept because pickPrinter() and the cut count in sendAndPrint() must name the same queue
        // that prepare() was given.
        m_queue = queue;
        prepare(queue);
        QVERIFY(m_home.isValid());
        // These addresses are filled in after prepare() and before loginThroughTheScreen() builds
        // the app, so the pages opened later find them in place.
        env().lucky16ApiUrl = server.lucky16Url();
        env().realtimeLucky16Url = server.realtimeLucky16Url();
        env().spinApiUrl = server.spinUrl();
        env().realtimeSpinUrl = server.realtimeSpinUrl();
        env().downloadsFolder = m_home.filePath(QStringLiteral("Downloads"));
        // In manual mode the rounds decide when a tick comes. The names are the ones the control
        // routes use, and tick() and the next-result posts rely on the same spelling.
        for (const char* game : {"lucky12", "luckycard", "triplechance", "lucky16", "timer36", "spin"})
            server.control("POST", QStringLiteral("/control/%1/manual").arg(QLatin1String(game)),
                           QJsonObject{{"manual", true}});
    }

    // Starts the app with nothing stored, waits through the splash for the login page, types the
    // account's name and password, taps LOGIN and waits for the lobby with the profile read.
    void loginThroughTheScreen(const QString& user, const QString& password) {
        app = new MyApp;
        app->resize(1920, 1080);
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app));
        QVERIFY(spinUntil([&] { return topContent<LoginScreen>() != nullptr; }, 15000));
        auto* login = topContent<LoginScreen>();
        // The device id is an optional that is filled some time after the page appears, so the
        // form is not typed into and sent until it holds a value.
        QVERIFY(spinUntil([&] { return login->deviceId().has_value(); }));
        QTest::keyClicks(login->userNameController(), user);
        QTest::keyClicks(login->passwordController(), password);
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
        QVERIFY(spinUntil([&] { return lobbyReady(nav(), user) != nullptr; }, 15000));
    }

    // Tile 0 of the lobby. The claim path is passed in whole because it does not follow the
    // "/api/lucky12/" prefix that the bet and result paths are built from.
    void playLucky12Round() {
        playTwelveCardRound<LuckyCard12, Lucky12ResultViewModel, ConfirmationPopUp>(
            0, "lucky12", "/api/claim_winning", [](LuckyCard12* page) { return page->showsLoadingScreen(); });
    }

    // Tile 1. The page's loading check has another name than in the other twelve-card game, which
    // is why the shared round takes it as a callback.
    void playLuckyNewRound() {
        playTwelveCardRound<LuckyCardNew, Lucky12NewResultViewModel, Luck12NewExitPopUp>(
            1, "luckycard", "/api/luckycard/claim_winning",
            [](LuckyCardNew* page) { return page->showsLoadingView(); });
    }

    // A single bet on 7, drawn by 347.
    void playTripleChanceRound() {
        auto* page = openGame<TripleChance>(2);
        QVERIFY(page);
        // The controller is tested first because it can still be null just after the page opens;
        // the loading view must also be gone before the grid can be clicked.
        QVERIFY(spinUntil([&] { return page->controller() && !page->showsLoadingView(); }));
        TripleChanceController* c = page->controller();
        QVERIFY(spinUntil([&] { return c->socket() && c->socket()->connected(); }));
        QVERIFY(pickPrinter(m_queue, page));
        auto& results = appInstance<TripleChanceResultViewModel>();
        QVERIFY(spinUntil([&] { return !results.results().isEmpty(); }));

        tick("triplechance", c, 60, 1);
        QTest::mouseClick(page->singleGrid(), Qt::LeftButton, {},
                          page->singleGrid()->cellRect(7).center().toPoint());
        QCOMPARE(c->betList().size(), 1);
        // The Bet button can stay veiled for a while after the bet is listed, so the click waits
        // for the veil to lift.
        QVERIFY(spinUntil([&] { return !page->betButton()->veiled(); }));
        sendAndPrint(
            "/api/triple_chance/bet", [&] { QTest::mouseClick(page->betButton(), Qt::LeftButton); },
            [&] { return c->betList().isEmpty(); });
        // A failing QVERIFY inside sendAndPrint() returns from that helper alone. Without this
        // check the round would carry on with a bet that was never sent or printed.
        if (QTest::currentTestFailed())
            return;

        // The winning number is fixed before the draw ticks, so that it is in place when the
        // result is loaded. 347 ends in the 7 that was bet, which is what makes the win notice
        // below appear.
        server.control("POST", "/control/triplechance/next-result",
                       QJsonObject{{"win_number", 347}, {"jackpot", 1}});
        tick("triplechance", c, 10, 1);
        tick("triplechance", c, 10, 2);
        QVERIFY(spinUntil([&] { return c->sliderTime() && c->wheelsTurning(); }));
        // The tick at 8 s of status 2 is the one expected to start the result load; the ticks at
        // 10 s only set the wheels turning.
        resultLoadedBy("/api/triple_chance/result", [&] { tick("triplechance", c, 8, 2); });
        QVERIFY(spinUntil([&] { return !c->wheelsTurning(); }, 15000));
        // A QPointer, as the notice may be deleted once it has been shown; the later wait then
        // sees null instead of a dangling pointer.
        QPointer<triple_chance::WinNoticeEntry> notice;
        QVERIFY(spinUntil(
            [&] {
                // Looked up again on each poll, because the notice may not exist yet when the wait
                // begins.
                notice = app->findChild<triple_chance::WinNoticeEntry*>();
                return notice && notice->isVisible();
            },
            20000));
        // Both ticks belong to the next betting phase and together must lead to a single claim:
        // claimedBy() waits for exactly one request more than before the first of them.
        claimedBy("/api/triplechance/claim_winning", [&] {
            tick("triplechance", c, 120, 1);
            tick("triplechance", c, 110, 1);
        });

        QVERIFY(spinUntil([&] { return !notice || notice->isHidden(); }, 15000));
        leaveWithEscape<ExitPopUp>(page);
    }

    // K-S sold with PRINT (the receipt and its PDF copy), drawn, and claimed by the ticket check.
    void playLucky16Round() {
        auto* page = openByRoute<LuckyCard16>("/lucky16");
        QVERIFY(page);
        QVERIFY(spinUntil([&] { return page->controller() != nullptr; }));
        Lucky16Controller* c = page->controller();
        QVERIFY(spinUntil([&] { return c->socket() && c->socket()->connected(); }));
        QVERIFY(pickPrinter(m_queue, page));
        auto& results = appInstance<Lucky16ResultViewModel>();
        QVERIFY(spinUntil([&] { return !results.results().isEmpty(); }));

        tick("lucky16", c, 175, 1);
        tick("lucky16", c, 100, 1);
        // Card rectangles count from 0 while the server's winning numbers count from 1, so the
        // card at index 5 is the one drawn by win_number 6 further down. Change the two together.
        QTest::mouseClick(page->board(), Qt::LeftButton, {}, page->board()->cardRect(5).center().toPoint());
        QCOMPARE(c->betList().size(), 1);
        const qsizetype tickets = server.tickets("lucky16").size();
        // A folder that does not exist yet lists as empty, so the count is 0 before the first copy
        // is written.
        const qsizetype pdfs = QDir(env().downloadsFolder).entryList({"*.pdf"}, QDir::Files).size();
        sendAndPrint(
            "/api/lucky16/bet", [&] { QTest::mouseClick(page->button("PRINT"), Qt::LeftButton); },
            [&] { return c->betList().isEmpty(); });
        if (QTest::currentTestFailed())
            return;
        // The new file can be listed while it is still being written, so the wait also asks for
        // the download to be over.
        QVERIFY(spinUntil(
            [&] {
                return QDir(env().downloadsFolder).entryList({"*.pdf"}, QDir::Files).size() == pdfs + 1 &&
                       !appInstance<PrintingL16Controller>().downloading();
            },
            15000));
        QCOMPARE(server.tickets("lucky16").size(), tickets + 1);
        // The sale just made is the last ticket in the server's list. Its period number identifies
        // the draw to wait for, and its id is typed into the ticket field.
        const QJsonObject ticket = server.tickets("lucky16").last().toObject();

        server.control("POST", "/control/lucky16/next-result",
                       QJsonObject{{"win_number", 6}, {"jackpot", 3}});
        tick("lucky16", c, 10, 1);
        tick("lucky16", c, 10, 2);
        tick("lucky16", c, 8, 2);
        // The list already held older draws before the bet, so a non-empty list proves nothing.
        // The newest row must carry the ticket's period, and the result display must have ended,
        // before the ticket is checked.
        QVERIFY(spinUntil(
            [&] {
                return !results.results().isEmpty() &&
                       results.results().first().periodNo.toInt() == ticket.value("period_no").toInt() &&
                       !c->resultShowTime();
            },
            15000));
        QVERIFY(spinUntil([&] { return topContent<LuckyCard16>() == page; }, 10000)); // the joker dialog

        const qsizetype checks = requestsTo("/api/lucky16/check-ticket").size();
        page->ticketField()->setFocus();
        QTest::keyClicks(page->ticketField(), ticket.value("ticket_id").toString());
        QTest::mouseClick(page->checkButton(), Qt::LeftButton);
        QVERIFY(spinUntil([&] { return requestsTo("/api/lucky16/check-ticket").size() == checks + 1; }));
        QVERIFY(spinUntil([&] { return topContent<WinnerClaimPopup>() != nullptr; }, 10000));
        QCOMPARE(topContent<WinnerClaimPopup>()->kind(), WinnerClaimPopup::Kind::Won);
        // The claim pop-up is a route on top of the game, and it has to go before Escape is sent
        // to the page.
        nav()->pop();
        QVERIFY(spinUntil([&] { return topContent<LuckyCard16>() == page; }));

        leaveWithEscape<Luck16ExitPopUp>(page);
    }

    // 10 on 17, sent by itself at (1, 8); 17 drawn.
    void playTimer36Round() {
        auto* page = openByRoute<Timer36View>("/game36View");
        QVERIFY(page);
        QVERIFY(spinUntil([&] { return page->controller() != nullptr; }));
        Timer36Controller* c = page->controller();
        // The controller hands out its socket as a more general type; the cast gives null for
        // another kind or for no socket yet, and the wait goes on.
        QVERIFY(spinUntil([&] {
            auto* socket = qobject_cast<SocketIoClient*>(c->socket());
            return socket && socket->connected();
        }));
        auto& results = appInstance<Timer36LastResultViewModel>();
        QVERIFY(spinUntil([&] { return !results.results().isEmpty() && c->gameNo() > 0; }));

        tick("timer36", c, 60, 1);
        tick("timer36", c, 45, 1);
        // The place-your-bets banner takes the taps across the middle while it shows.
        QVERIFY(spinUntil([] { return !Utils::imageEntry || Utils::imageEntry->isHidden(); }, 5000));
        Timer36Board* board = page->board();
        // The chip is picked before the number, since the bet takes the value of the chosen chip.
        // The layout has coordinates of its own, so mapToScreen() turns each tap centre into a
        // point on the board.
        tapOn(board, board->layout().mapToScreen(board->layout().chip(2)->tap.center()));
        tapOn(board, board->layout().mapToScreen(board->layout().target(17)->tap.center()));
        QCOMPARE(c->bets().size(), 1);
        const qsizetype tickets = server.tickets("timer36").size();
        tick("timer36", c, 10, 1);
        // Nothing is pressed to send the bet: the countdown reaching 8 s in status 1 does it, and
        // the ticket appearing on the server is the proof.
        tick("timer36", c, 8, 1);
        QVERIFY(spinUntil([&] { return server.tickets("timer36").size() == tickets + 1; }, 10000));

        tick("timer36", c, 1, 1);
        tick("timer36", c, 15, 2);
        // The server is told a position on the wheel, not a number, so 17 is looked up in the
        // controller's wheel order. indexOf() gives -1 for a number that is not there, which the
        // next check stops.
        const int index = int(c->wheelOrder().indexOf(17));
        QVERIFY(index >= 0);
        server.control("POST", "/control/timer36/next-result", QJsonObject{{"index", index}});
        auto& winA = appInstance<Timer36WinAViewModel>();
        tick("timer36", c, 8, 2);
        QVERIFY(spinUntil([&] { return c->showWinMarker() && !winA.winAmount().isNull(); }, 15000));
        QVERIFY(spinUntil([&] { return c->bets().isEmpty(); }, 10000));

        tick("timer36", c, 60, 1);
        QWidget* leaveButton = page->button("leave_table");
        tapOn(leaveButton, leaveButton->rect().center());
        QVERIFY(spinUntil([&] { return topContent<timer36::ExitPopUp>() != nullptr; }));
        auto* leave = topContent<timer36::ExitPopUp>();
        tapOn(leave, leave->yesRect().center());
        backInTheLobby();
    }

    // 5 on 7, sent by itself at (1, 5); 7 drawn at 3X.
    void playSpinRound() {
        QPointer<SpinToWin> page = openByRoute<SpinToWin>("/zivu2Dod");
        QVERIFY(page);
        // This game's controller comes from the app-wide instances, not from the page as in the
        // other rounds.
        SpinController* c = &appInstance<SpinController>();
        QVERIFY(spinUntil(
            [&] {
                auto* socket = qobject_cast<SocketIoClient*>(c->socket());
                return socket && socket->connected() &&
                       !appInstance<SpinResultViewModel>().results().isEmpty();
            },
            15000));

        tick("spin", c, 40, 1);
        // The cell is tapped through the controller, without a mouse event, so this round does not
        // test where the cells lie on screen.
        c->tapCell(7, PageContext(page.data()));
        QCOMPARE(c->bets().size(), 1);
        const qsizetype tickets = server.tickets("spin").size();
        tick("spin", c, 6, 1);
        tick("spin", c, 5, 1);
        QVERIFY(spinUntil([&] { return server.tickets("spin").size() == tickets + 1; }, 10000));

        server.control("POST", "/control/spin/next-result", QJsonObject{{"win_number", 7}, {"jackpot", 3}});
        tick("spin", c, 15, 2);
        tick("spin", c, 14, 2);
        // Status 2 counts down through 15 and 14 first; the load is expected at 13 s, so the
        // request count is taken only after those two ticks.
        resultLoadedBy("/api/spin/result", [&] { tick("spin", c, 13, 2); });
        QVERIFY(
            spinUntil([&] { return !SpinUtils::textOf(SpinUtils::winToastEntry.data()).isEmpty(); }, 10000));
        tick("spin", c, 8, 2);
        tick("spin", c, 1, 2);

        Route* dialog = showSpinExitDialog(page);
        QVERIFY(dialog);
        qobject_cast<ExitPopUp*>(dialog->content())->yesButton()->click();
        backInTheLobby();
    }

    // The game page `Page` that the route `route` opens, once it is on top; null if it is not.
    template <class Page> Page* openByRoute(const QString& route) {
        // A route that is refused returns null at once, without waiting out the time limit.
        if (!nav()->pushNamed(route) || !spinUntil([&] { return topContent<Page>() != nullptr; }))
            return nullptr;
        return topContent<Page>();
    }

    // A tick of `game`'s round through the stand-in's control API, and the controller `c` seeing it.
    template <class Controller> void tick(const char* game, Controller* c, int seconds, int status) {
        server.control("POST", QStringLiteral("/control/%1/tick").arg(QLatin1String(game)),
                       QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}});
        // The wait ends as soon as both values match, so a tick equal to the one already shown
        // would pass without proving it arrived. The failure text puts the status first: 10 s in
        // status 2 reads "tick (2, 10)".
        QVERIFY2(
            spinUntil([&] { return c->timerBetTime() == seconds && c->timerStatus() == status; }),
            qPrintable(QStringLiteral("%1 tick (%2, %3)").arg(QLatin1String(game)).arg(status).arg(seconds)));
    }

    // A tap where the window shows `local` of `w`, routed to whatever lies there.
    void tapOn(QWidget* w, QPointF local) {
        // The click goes to the window, not to `w`, so a banner or dialog lying over the point
        // receives it as it would a real tap. `w` must be inside `app` for mapTo() to work.
        QTest::mouseClick(app->windowHandle(), Qt::LeftButton, {}, w->mapTo(app, local.toPoint()));
        QCoreApplication::processEvents();
    }

private:
    // The two twelve-card games alike, from lobby tile `tile`: the board's first card bet, sent
    // with BET and printed, drawn, claimed in the next betting phase, and "Yes" on the leave
    // dialog. `game` names both the control routes and the API's paths.
    template <class Page, class ResultViewModel, class LeaveDialog>
    void playTwelveCardRound(int tile, const char* game, const QString& claimPath,
                             const std::function<bool(Page*)>& loading) {
        const QString api = QStringLiteral("/api/%1/").arg(QLatin1String(game));
        auto* page = openGame<Page>(tile);
        QVERIFY(page);
        QVERIFY(spinUntil([&] { return page->controller() && !loading(page); }));
        auto* c = page->controller();
        QVERIFY(spinUntil([&] { return c->socket() && c->socket()->connected(); }));
        QVERIFY(pickPrinter(m_queue, page));
        auto& results = appInstance<ResultViewModel>();
        QVERIFY(spinUntil([&] { return !results.results().isEmpty(); }));

        tick(game, c, 60, 1);
        QTest::mouseClick(page->board(), Qt::LeftButton, {}, page->board()->ribbonRect(0).center().toPoint());
        QCOMPARE(c->cardBets().size(), 1);
        // The number to draw is read from the bet itself, so the round wins whichever card lies
        // first on the board.
        const int wonCard = int(c->cardBets().first().value("game_id").json().toInteger());
        // While the page counts as submitting, a click on BET sends nothing, so the guard has to
        // be released first.
        QVERIFY(spinUntil([&] { return !page->isSubmitting(); }));
        sendAndPrint(
            api + "bet", [&] { QTest::mouseClick(page->betButton(), Qt::LeftButton); },
            [&] { return c->cardBets().isEmpty(); });
        if (QTest::currentTestFailed())
            return;

        server.control("POST", QStringLiteral("/control/%1/next-result").arg(QLatin1String(game)),
                       QJsonObject{{"win_number", wonCard}});
        tick(game, c, 10, 1);
        tick(game, c, 10, 2);
        QVERIFY(spinUntil([&] { return c->sliderTime(); }));
        resultLoadedBy(api + "result", [&] { tick(game, c, 8, 2); });
        QVERIFY(spinUntil([&] { return !c->sliderTime(); }, 10000)); // 4 s after the answer
        claimedBy(claimPath, [&] { tick(game, c, 120, 1); });

        QVERIFY(spinUntil([&] { return winPopUpGone(); }, 10000));
        leaveWithEscape<LeaveDialog>(page);
    }

    // `send` sends the board: one more request to `path`, the board empty (`emptied`) and one
    // more ticket cut at the printer.
    void sendAndPrint(const QString& path, const std::function<void()>& send,
                      const std::function<bool()>& emptied) {
        const qsizetype sent = requestsTo(path).size();
        // The queue keeps everything it has received, so only the difference counts: with 3 cuts
        // before, the wait is for 4. The hex escape ends at V, which is not a hex digit, leaving
        // two bytes, 0x1D and 'V'.
        const qsizetype cuts = cups.received(m_queue).count("\x1dV");
        send();
        QVERIFY(spinUntil([&] { return requestsTo(path).size() == sent + 1 && emptied(); }, 10000));
        QVERIFY(spinUntil([&] { return cups.received(m_queue).count("\x1dV") == cuts + 1; }, 15000));
    }

    void resultLoadedBy(const QString& path, const std::function<void()>& trigger) {
        const qsizetype loads = requestsTo(path).size();
        trigger();
        // More than one new load is accepted here, unlike in claimedBy(), where a second request
        // would break the match.
        QVERIFY(spinUntil([&] { return requestsTo(path).size() > loads; }));
    }

    void claimedBy(const QString& path, const std::function<void()>& trigger) {
        const qsizetype claims = requestsTo(path).size();
        trigger();
        QVERIFY(spinUntil([&] { return requestsTo(path).size() == claims + 1; }, 10000));
    }

    // Escape on `page` opens its leave dialog `Dialog`; its "Yes" opens the lobby.
    template <class Dialog> void leaveWithEscape(QWidget* page) {
        QTest::keyClick(page, Qt::Key_Escape);
        QVERIFY(spinUntil([&] { return topContent<Dialog>() != nullptr; }));
        QTest::mouseClick(topContent<Dialog>()->yesButton(), Qt::LeftButton);
        backInTheLobby();
    }

    // The pop-up is found by its object name anywhere in the app. Having none at all counts as
    // gone, so this cannot show that one ever appeared.
    bool winPopUpGone() const {
        auto* notice = app->findChild<QWidget*>("winPopUp");
        return !notice || notice->isHidden();
    }

    void backInTheLobby() {
        QVERIFY(spinUntil([&] { return topContent<DashBoardScreen>() != nullptr; }, 10000));
    }

    QString m_queue;
    // The folder and the PDF copies in it are removed when the stage is destroyed.
    QTemporaryDir m_home;
};

} // namespace vg::test
