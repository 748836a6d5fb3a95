/*
 * Drives the four-tab info dialog of one game with simulated clicks against a local server and
 * checks the requests sent, the table cells, the toasts and the page numbers. Most cases follow
 * one path: openDialogQuietly() opens the dialog and empties the request log, answers are queued
 * per path, a tab is shown or a button clicked, runUntil() waits for a condition, and the outcome
 * is compared. The order matters, because a load takes its answer when it starts and the quiet
 * opening drops what was queued before it. The view models are reached through appInstance, so the
 * dialog and the test look at the same stored answers. A few cases call the view models directly
 * and open no dialog.
 */
#include "common/async_test.h"
#include "common/info_dialog_stage.h"
#include "games/common/info/info_tabs.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/view_model/lucky12_new_history_view_model.h"
#include "games/lucky_card_new/view_model/lucky12_new_result_view_model.h"
#include "games/lucky_card_new/view_model/unclaimed_view_model.h"
#include "games/lucky_card_new/widgets/info_widget/lucky12_new_info_d.h"
#include "games/lucky_card_new/widgets/info_widget/lucky12_new_info_tabs.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

#include <cmath>

using namespace vg;
using namespace std::chrono_literals;

namespace {

// These strings are compared letter by letter with the logged request paths, so the spelling
// "unclaimd_history" has to stay as it is. Sorted, they come out as history, result, unclaimed,
// report, which the opening test relies on.
const QString kHistoryPath = QStringLiteral("/api/luckycard/bet_history");
const QString kReportPath = QStringLiteral("/api/luckycard/user-bets");
const QString kUnclaimedPath = QStringLiteral("/api/luckycard/unclaimd_history");
const QString kResultPath = QStringLiteral("/api/luckycard/result");

using test::row;

// A page of draws for the result answer, newest first.
QJsonArray draws(int count, int firstPeriod) {
    // Periods count down and win numbers cycle through 9, 10, 11, 12: draws(4, 900) gives periods
    // 900 to 897 with those four numbers in turn. Only the first row has jackpot 4; the others
    // have 1, which shows no badge in the RESULT tab.
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(row({{"id", i},
                         {"period_no", firstPeriod - i},
                         {"win_number", 9 + (i % 4)},
                         {"card_index", 2},
                         {"color_index", 3},
                         {"jackpot", i == 0 ? 4 : 1},
                         {"status", 1},
                         {"time", "10:00"}}));
    return rows;
}

// Builds ticket rows for both the history and the unclaimed answers, which read different keys:
// history takes "amount" and "win_amount", unclaimed takes "total_bet_amount" and
// "total_win_amount". Numbers count up, so tickets(10) gives T100 to T109. The ticket id is text;
// a number there makes a history answer unreadable.
QJsonArray tickets(int count, int firstPeriod = 100) {
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(row({{"ticket_id", QString("T%1").arg(firstPeriod + i)},
                         {"period_no", firstPeriod + i},
                         {"amount", 10},
                         {"total_bet_amount", 10},
                         {"total_win_amount", 100},
                         {"win_amount", 0},
                         {"end_amount", 10},
                         {"status", 1},
                         {"win_number", 5},
                         {"drawtime", "10:00 AM"},
                         {"ticket_time", "09:58 AM"}}));
    return rows;
}

} // namespace

// The Lucky Card New info dialog against the stand-in server, offscreen, in virtual time.
// Answers are given through the server's fault injection, so every test says exactly what the
// server sent.
class LuckyNewInfoTest : public QObject, test::InfoDialogStage<Lucky12NewInfoD> {
    Q_OBJECT

public:
    LuckyNewInfoTest() : InfoDialogStage(QStringLiteral("lucky_new_info")) {}

private:
    // Opens the dialog, lets its opening loads finish and clears the log and the toast. The
    // opening's history and result loads are refused, so they store nothing.
    void openDialogQuietly() {
        // Both refusals are queued before openDialog(), since opening the dialog already sends the
        // requests. Report and unclaimed get no queued answer here, so the server answers those
        // two itself.
        answerWith(kHistoryPath, QJsonObject{{"success", false}});
        answerWith(kResultPath, QJsonObject{{"success", false}});
        openDialog();
        // Report and unclaimed are awaited through their loading flags, but for history and result
        // only the arrival of the request is seen. A failed QVERIFY returns from this helper only,
        // so the calling test carries on with its next line.
        QVERIFY(runUntil([&] {
            return requestsTo(kHistoryPath).size() >= 1 && requestsTo(kReportPath).size() >= 1 &&
                   requestsTo(kUnclaimedPath).size() >= 1 && requestsTo(kResultPath).size() >= 1 &&
                   !appInstance<UnclaimedViewModel>().loading() &&
                   !appInstance<Lucky12NewHistoryViewModel>().reportLoading();
        }));
        // Gives the history and result answers, which have no flag in the wait above, time to be
        // handled before the log is emptied.
        QTest::qWait(50);
        settle();
        // From here on request counts start at zero, which is why the tests can wait for exactly
        // one request after showing a tab. An answer queued before this helper runs would be lost,
        // so tests queue theirs afterwards.
        server.clearFaults();
        server.clearRequests();
        clearToast();
    }
    // Loads a page of `count` draws into the RESULT tab through "View".
    void loadDraws(lucky_new::Result* tab, int count) {
        answerWith(kResultPath,
                   QJsonObject{{"success", true}, {"win_amount", 0}, {"result_16", draws(count, 900)}});
        // The wait below depends on the click raising isLoading() before it returns. If the flag
        // went up later, the condition would hold at once and the row count would be read too
        // early.
        QTest::mouseClick(tab->viewButtonWidget(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return !tab->isLoading(); }, 10s));
        QCOMPARE(tab->table()->rowTexts().size(), count);
    }

private slots:
    // Runs once for the whole class. When it fails, Qt Test skips the test functions instead of
    // running each one without a server.
    void initTestCase() { QVERIFY(server.start()); }

    void init() {
        // Runs before each test function and also before each row of a data-driven one, so no row
        // sees the tabs or stored answers of the row before it.
        beginCase<LuckyCardNewController, Lucky12NewResultViewModel, Lucky12NewHistoryViewModel,
                  UnclaimedViewModel>(QStringLiteral("lucky-new-info-terminal"));
    }

    void cleanup() { endCase(); }

    // Uses openDialog() directly, because the quiet helper would wipe the very requests examined
    // here. Although only RESULT is visible, all four loads go out. The request shapes differ:
    // history and unclaimed send a page and a day range, report only a range, and result a page
    // and a single day.
    void openingLoadsThisGamesPathsForToday() {
        openDialog();
        QCOMPARE(dialog->selectedIndex(), 0);
        QVERIFY(qobject_cast<lucky_new::Result*>(dialog->currentTab()));
        QCOMPARE(dialog->tabLabels(), QStringList({"RESULT", "GAME HISTORY", "REPORT", "UNCLAIMED TICKETS"}));
        // Waits for exactly one request per path; settle() then lets any late extra request
        // arrive, so that it would show up in the path comparison further down.
        QVERIFY(runUntil([&] {
            return requestsTo(kHistoryPath).size() == 1 && requestsTo(kReportPath).size() == 1 &&
                   requestsTo(kUnclaimedPath).size() == 1 && requestsTo(kResultPath).size() == 1;
        }));
        settle();
        QCOMPARE(rawQuery(requestsTo(kHistoryPath).at(0)),
                 QString("user_id=1&limit=10&offset=0&from_date=2024-06-15&to_date=2024-06-15"));
        QCOMPARE(rawBody(requestsTo(kReportPath).at(0)),
                 QString("{\"user_id\":\"1\",\"start_date\":\"2024-06-15\",\"end_date\":\"2024-06-15\"}"));
        QCOMPARE(rawBody(requestsTo(kUnclaimedPath).at(0)),
                 QString("{\"user_id\":\"1\",\"limit\":10,\"offset\":0,\"from_date\":\"2024-06-15\","
                         "\"to_date\":\"2024-06-15\"}"));
        QCOMPARE(rawQuery(requestsTo(kResultPath).at(0)),
                 QString("user_id=1&limit=10&offset=0&date=2024-06-15"));
        // Exactly these four, and nothing on Lucky 12's paths; the RESULT tab starts no load.
        QStringList paths = pathsRequested();
        // The four loads may arrive in any order, so the list is sorted before it is compared with
        // the expected one, which is written in alphabetical order.
        paths.sort();
        QCOMPARE(paths, QStringList({kHistoryPath, kResultPath, kUnclaimedPath, kReportPath}));
        // A modal dialog: a tap beside it leaves it open; its close button closes it.
        QTest::mouseClick(nav->top(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(nav->top()->content(), dialog.data());
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        settle();
        QCOMPARE(nav->depth(), 0);
    }

    // Each row pairs a tab index with the one path it may load from and its column titles from
    // left to right. Index 0 is left out because RESULT loads only on request, not when it is
    // shown.
    void tabsBuildAfreshOnThisGamesPaths_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("headers");
        QTest::newRow("GAME HISTORY")
            << 1 << kHistoryPath
            << QStringList({"GAME ID", "PLAY", "WIN", "END", "STATUS", "RESULT", "DRAW TIME", "TICKET TIME"});
        QTest::newRow("REPORT") << 2 << kReportPath
                                << QStringList(
                                       {"NAME", "PLAY", "WIN", "CLAIM", "UN CLAIM", "END", "COMM", "NTP"});
        QTest::newRow("UNCLAIMED TICKETS")
            << 3 << kUnclaimedPath
            << QStringList({"Ticket ID", "Game ID", "Played", "WON", "END POINT", "STATUS", "RESULT",
                            "DRAW TIME", "TICKET TIME"});
    }

    void tabsBuildAfreshOnThisGamesPaths() {
        QFETCH(int, index);
        QFETCH(QString, path);
        QFETCH(QStringList, headers);
        openDialogQuietly();
        dialog->selectTab(index);
        // The table is looked up by type because this test runs over three different tab classes
        // and has no typed pointer to any of them.
        auto* table = dialog->currentTab()->findChild<info::InfoTable*>();
        QVERIFY(table);
        QCOMPARE(table->headerTexts(), headers);
        // Shown, the tab loads today once, on this game's path only.
        QVERIFY(runUntil([&] { return requestsTo(path).size() == 1; }));
        settle();
        QCOMPARE(pathsRequested(), QStringList({path}));
        // The tab already shown keeps its state; another tab and back builds it afresh.
        QWidget* first = dialog->currentTab();
        QTest::mouseClick(dialog->tabButton(index), Qt::LeftButton);
        settle();
        QCOMPARE(dialog->currentTab(), first);
        QCOMPARE(requestsTo(path).size(), 1);
        QTest::mouseClick(dialog->tabButton(0), Qt::LeftButton);
        QTest::mouseClick(dialog->tabButton(index), Qt::LeftButton);
        QVERIFY(runUntil([&] { return requestsTo(path).size() == 2; }));
        QVERIFY(dialog->currentTab() != first);
    }

    void contentAreaIsAFractionOfTheWidth_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("1280x1024") << QSize(1280, 1024);
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1366x768") << QSize(1366, 768);
    }

    void contentAreaIsAFractionOfTheWidth() {
        QFETCH(QSize, screen);
        // The window made for this case is deleted and one of the row's size is built before the
        // dialog opens, so that the dialog is laid out against the new width.
        delete nav;
        makeWindow(screen);
        openDialog();
        auto* content = dialog->findChild<QWidget*>("infoContent");
        QVERIFY(content);
        // The height follows the width of the screen, not its height, and is rounded to the
        // nearest pixel: 1920 gives 710.4 and so 710, 1280 gives 473.6 and so 474, 800 gives 296,
        // and 1366 gives 505.42 and so 505.
        QCOMPARE(content->height(), int(std::lround(0.37 * screen.width())));
        QVERIFY(content->isVisible());
    }

    void resultRowsShowThisGamesCardsAndBadges() {
        QJsonArray rows = draws(4, 900);
        // No card with the id "13", and a jackpot that is not an integer: both cells stay empty.
        rows.append(row({{"period_no", 896}, {"win_number", "13"}, {"card_index", 0}, {"jackpot", 2.5}}));
        // A win number sent as text still finds its card: "5" gives HEART_Q. This row also lacks
        // "card_index", which does not matter for the picture.
        rows.append(row({{"period_no", 895}, {"win_number", "5"}, {"jackpot", 10}}));
        openDialogQuietly();
        answerWith(kResultPath, QJsonObject{{"success", true}, {"win_amount", 0}, {"result_16", rows}});
        auto* tab = showTab<lucky_new::Result>(0);
        QCOMPARE(tab->dateText(), QString("2024/06/15"));
        QTest::mouseClick(tab->viewButtonWidget(), Qt::LeftButton);
        // Read straight after the click with no event loop turn between, so the spinner has to
        // appear within the click itself.
        QVERIFY(tab->table()->spinnerShown());
        QVERIFY(runUntil([&] { return !tab->isLoading(); }, 10s));
        const auto got = tab->table()->rowTexts();
        QCOMPARE(got.size(), 6);
        // The badge picture is numbered one below the jackpot: 4 gives 3.png and 10 gives 9.png,
        // while 1 gives an empty cell. The card follows the win number alone: these rows share
        // card_index 2, yet 9 shows HEART_J and 10 shows SPADE_J.
        QCOMPARE(got[0], QStringList({"900", "assets/card_icons/HEART_J.png", "assets/lucky_new/3.png"}));
        QCOMPARE(got[1], QStringList({"899", "assets/card_icons/SPADE_J.png", ""}));
        QCOMPARE(got[4], QStringList({"896", "", ""}));
        QCOMPARE(got[5], QStringList({"895", "assets/card_icons/HEART_Q.png", "assets/lucky_new/9.png"}));
        QVERIFY(toast().isEmpty());
        // The rows are the shared list the game page shows; the balance re-read found the
        // session in order, so the dialog is still on top.
        QCOMPARE(appInstance<Lucky12NewResultViewModel>().results().size(), 6);
        QCOMPARE(nav->top()->content(), dialog.data());
        screenshot("result_1920x1080");
    }

    // A refused page turn is silent: the page number moves to 2 and stays there, while the table
    // goes on showing the three rows of page 1. Compare the next two tests, where an empty answer
    // or an empty stored list does give a toast.
    void resultRefusalShowsNothing() {
        openDialogQuietly();
        auto* tab = showTab<lucky_new::Result>(0);
        loadDraws(tab, 3);
        answerWith(kResultPath, QJsonObject{{"success", false}, {"message", "Not allowed"}});
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        // The page number changes with the click, before the answer is in. A short page of three
        // rows does not stop the next button from asking for more.
        QCOMPARE(tab->page(), 2);
        QVERIFY(runUntil([&] { return !tab->isLoading(); }));
        settle();
        // Page 2 asks for offset (2 - 1) * 10 = 10. The ampersands on both sides keep a longer
        // number such as 100 from matching.
        QVERIFY(rawQuery(requestsTo(kResultPath).last()).contains("&offset=10&"));
        // No toast at all, not the server's message; the page stays where the button put it.
        QVERIFY(toast().isEmpty());
        QCOMPARE(tab->page(), 2);
        QCOMPARE(tab->pageControl()->pageText(), QString("2"));
        QCOMPARE(tab->table()->rowTexts().size(), 3);
    }

    // The server accepts the request but sends no rows while ten are stored. This ends in the
    // general error toast, and neither the page number nor the old rows are rolled back or
    // cleared.
    void resultPastTheLastPage() {
        openDialogQuietly();
        auto* tab = showTab<lucky_new::Result>(0);
        loadDraws(tab, 10);
        const auto before = tab->table()->rowTexts();
        answerWith(kResultPath, QJsonObject{{"success", true}, {"win_amount", 0}, {"result_16", QJsonArray()}});
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return !tab->isLoading(); }));
        settle();
        QCOMPARE(toast(), QString("An error occurred"));
        QCOMPARE(tab->page(), 2);
        QCOMPARE(tab->pageControl()->pageText(), QString("2"));
        QCOMPARE(tab->table()->rowTexts(), before);
    }

    void resultEmptyListStepsBack() {
        openDialogQuietly();
        auto* tab = showTab<lucky_new::Result>(0);
        // Every load fails while the shared list is empty: the page steps back with the toast.
        server.fault(QJsonObject{{"path", kResultPath}, {"status", 500}, {"body", "{}"}, {"times", 5}});
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return !tab->isLoading(); }));
        // The click moved the page to 2 and the failed load moved it back, so the next request
        // starts at offset 0 again.
        QCOMPARE(tab->page(), 1);
        QCOMPARE(toast(), QString("No more data available"));
        QCOMPARE(tab->table()->emptyText(), QString("No Data Available"));
        // A picked day travels as "yyyy-MM-dd" with page 1.
        clearToast();
        QTest::mouseClick(tab->calendarButton(), Qt::LeftButton);
        settle();
        // This tab's picker has a fixed range from 2020 to 2100, whereas the history tab's picker
        // starts in 2024 and ends today.
        QCOMPARE(picker()->first(), QDate(2020, 1, 1));
        QCOMPARE(picker()->last(), QDate(2100, 1, 1));
        QVERIFY(picker()->choose(QDate(2024, 3, 5)));
        // The request count is part of the condition because the loading flag is already down from
        // the previous load and would satisfy the wait by itself.
        QVERIFY(runUntil([&] { return !tab->isLoading() && requestsTo(kResultPath).size() == 2; }));
        QCOMPARE(rawQuery(requestsTo(kResultPath).last()), QString("user_id=1&limit=10&offset=0&date=2024-03-05"));
        QCOMPARE(tab->dateText(), QString("2024/03/05"));
    }

    void historyEmptyThirdPageStepsBack() {
        openDialogQuietly();
        // The last argument makes this answer serve two requests, pages 1 and 2. The empty list
        // queued after it is then left for page 3, so the order of these two lines decides which
        // page comes back empty.
        answerWith(kHistoryPath, QJsonObject{{"success", true}, {"data", tickets(10)}}, 2);
        answerWith(kHistoryPath, QJsonObject{{"success", true}, {"data", QJsonArray()}});
        auto* tab = showTab<lucky_new::GameNewHistory>(1);
        // The load that runs when the tab is first shown has no spinner, unlike the turn to page 3
        // below, where the spinner is expected right after the click.
        QVERIFY(!tab->table()->spinnerShown());
        QVERIFY(runUntil([&] { return tab->table()->rowTexts().size() == 10; }));
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return !tab->isLoading(); }));
        QCOMPARE(tab->page(), 2);
        QVERIFY(toast().isEmpty());
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        QCOMPARE(tab->page(), 3);
        QVERIFY(tab->table()->spinnerShown());
        QVERIFY(runUntil([&] { return !tab->isLoading(); }));
        // Page 3 asks for offset (3 - 1) * 10 = 20, with the day range unchanged from the first
        // load.
        QCOMPARE(rawQuery(requestsTo(kHistoryPath).last()),
                 QString("user_id=1&limit=10&offset=20&from_date=2024-06-15&to_date=2024-06-15"));
        QCOMPARE(tab->table()->emptyText(), QString("No Data Available"));
        QCOMPARE(toast(), QString("No more data available"));
        // Only the number goes back to 2. The rows of page 2 do not return with it, and the table
        // keeps its empty text.
        QCOMPARE(tab->page(), 2);
        QCOMPARE(tab->pageControl()->pageText(), QString("2"));
        // Page 2 is not loaded again by itself.
        settle();
        QCOMPARE(requestsTo(kHistoryPath).size(), 3);
    }

    // Two rules are covered. Only the numbers 0 and 2 give PENDING and LOSS; a missing status, 3,
    // or the text "2" gives WIN. A win number from 1 to 12 picks its card, as a number or as text,
    // and everything else tried here falls back to HEART_J, the same picture as 9.
    void historyRowMapping_data() {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("icon");
        const QJsonValue missing(QJsonValue::Undefined);
        QTest::newRow("0 pending") << row({{"status", 0}, {"win_number", 9}}) << "PENDING"
                                   << "assets/card_icons/HEART_J.png";
        QTest::newRow("2 loss") << row({{"status", 2}, {"win_number", 5}}) << "LOSS"
                                << "assets/card_icons/HEART_Q.png";
        QTest::newRow("1 win") << row({{"status", 1}, {"win_number", 2}}) << "WIN"
                               << "assets/card_icons/SPADE_K.png";
        QTest::newRow("no status") << row({{"win_number", 12}}) << "WIN"
                                   << "assets/card_icons/CLUB_J.png";
        QTest::newRow("status 3") << row({{"status", 3}, {"win_number", 7}}) << "WIN"
                                  << "assets/card_icons/DIAMOND_Q.png";
        // The two fields treat text differently: a status of "2" is not read as 2, while a win
        // number of "3" in the next row is read as 3.
        QTest::newRow("status text 2") << row({{"status", "2"}, {"win_number", 4}}) << "WIN"
                                       << "assets/card_icons/CLUB_K.png";
        QTest::newRow("win_number as text") << row({{"status", 2}, {"win_number", "3"}}) << "LOSS"
                                            << "assets/card_icons/DIAMOND_K.png";
        QTest::newRow("win_number 0") << row({{"status", 0}, {"win_number", 0}}) << "PENDING"
                                      << "assets/card_icons/HEART_J.png";
        QTest::newRow("win_number null") << row({{"status", 0}, {"win_number", QJsonValue::Null}}) << "PENDING"
                                         << "assets/card_icons/HEART_J.png";
        // An unknown number differs by tab: here 13 falls back to HEART_J, while in the RESULT tab
        // "13" leaves the cell empty.
        QTest::newRow("win_number 13") << row({{"status", 2}, {"win_number", 13}}) << "LOSS"
                                       << "assets/card_icons/HEART_J.png";
        QTest::newRow("no win_number") << row({{"status", 1}}) << "WIN" << "assets/card_icons/HEART_J.png";
    }

    void historyRowMapping() {
        QFETCH(QJsonObject, data);
        QFETCH(QString, status);
        QFETCH(QString, icon);
        openDialogQuietly();
        QJsonObject line = data;
        // The data rows carry just the two fields under test, so the period and amount are added
        // here. Of the eight cells, the win, the end points and both times then have no value.
        line.insert("period_no", 501);
        line.insert("amount", 20);
        answerWith(kHistoryPath, QJsonObject{{"success", true}, {"data", QJsonArray{line}}});
        auto* tab = showTab<lucky_new::GameNewHistory>(1);
        QVERIFY(runUntil([&] { return tab->table()->rowTexts().size() == 1; }));
        // Values the row does not carry show as "null".
        QCOMPARE(tab->table()->rowTexts().at(0),
                 QStringList({"501", "20", "null", "null", status, icon, "null", "null"}));
    }

    // A complete row, to tie each key to its column. 100 is shown without decimals and 12.5 keeps
    // its one, unlike the report, which writes two decimals. "ticket_id" has no column in this
    // tab.
    void historyRowValues() {
        const QJsonObject line = row({{"period_no", 501},
                                      {"amount", 100},
                                      {"win_amount", 12.5},
                                      {"end_amount", 88},
                                      {"ticket_id", "LCN-1"},
                                      {"status", 1},
                                      {"win_number", 10},
                                      {"drawtime", "10:00 AM"},
                                      {"ticket_time", "09:58 AM"}});
        openDialogQuietly();
        answerWith(kHistoryPath, QJsonObject{{"success", true}, {"result_count", 1}, {"data", QJsonArray{line}}});
        auto* tab = showTab<lucky_new::GameNewHistory>(1);
        QVERIFY(runUntil([&] { return tab->table()->rowTexts().size() == 1; }));
        QCOMPARE(tab->table()->rowTexts().at(0),
                 QStringList({"501", "100", "12.5", "88", "WIN", "assets/card_icons/SPADE_J.png", "10:00 AM",
                              "09:58 AM"}));
        screenshot("history_1920x1080");
    }

    // Three ways for a load to fail: an HTTP error, a refusal sent with status 200, and an
    // accepted answer whose ticket id is a number instead of text. The outcome has to be the same
    // for each.
    void historyFailureKeepsTheStoredPage_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");
        QTest::newRow("server error") << 500 << QString("{}");
        QTest::newRow("refused") << 200 << QString("{\"success\":false,\"message\":\"no\"}");
        QTest::newRow("unreadable") << 200 << QString("{\"success\":true,\"data\":[{\"ticket_id\":5}]}");
    }

    void historyFailureKeepsTheStoredPage() {
        QFETCH(int, status);
        QFETCH(QString, answer);
        openDialogQuietly();
        answerWith(kHistoryPath, QJsonObject{{"success", true}, {"data", tickets(10)}});
        auto* tab = showTab<lucky_new::GameNewHistory>(1);
        QVERIFY(runUntil([&] { return tab->table()->rowTexts().size() == 10; }));
        // Queued through server.fault() so that the HTTP status can be set as well as the body.
        server.fault(QJsonObject{{"path", kHistoryPath}, {"status", status}, {"body", answer}, {"times", 1}});
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return !tab->isLoading(); }));
        // A failed page turn leaves the number at 2 above the ten rows of page 1. Only a
        // successful answer with no rows makes this tab step back.
        QCOMPARE(tab->page(), 2);
        QCOMPARE(tab->table()->rowTexts().size(), 10);
        QVERIFY(toast().isEmpty());
    }

    // Picking a day here starts a load by itself, with no View button, and changes only that end
    // of the range: from_date becomes the picked day and to_date stays today. The field shows
    // slashes while the request uses dashes.
    void historyChosenDaysTravelAsSent() {
        openDialogQuietly();
        auto* tab = showTab<lucky_new::GameNewHistory>(1);
        QVERIFY(runUntil([&] { return requestsTo(kHistoryPath).size() == 1; }));
        QCOMPARE(tab->fromField()->dateText(), QString("2024/06/15"));
        QTest::mouseClick(tab->fromField()->calendarButton(), Qt::LeftButton);
        settle();
        QCOMPARE(picker()->first(), QDate(2024, 1, 1));
        QCOMPARE(picker()->last(), kToday);
        // No day is marked in the picker although the field shows today, unlike the end field of
        // the report tab, where today is marked.
        QVERIFY(!picker()->marked());
        QVERIFY(picker()->choose(QDate(2024, 3, 5)));
        QVERIFY(runUntil([&] { return !tab->isLoading() && requestsTo(kHistoryPath).size() == 2; }));
        QCOMPARE(rawQuery(requestsTo(kHistoryPath).last()),
                 QString("user_id=1&limit=10&offset=0&from_date=2024-03-05&to_date=2024-06-15"));
        QCOMPARE(tab->fromField()->dateText(), QString("2024/03/05"));
    }

    // The answers are raw text because one of them is a bare array, which a QJsonObject could not
    // express. All four end in the same empty text without a toast.
    void reportWithoutData_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("no data key") << QString("{\"start_date\":\"2024-06-15\",\"end_date\":\"2024-06-15\"}");
        QTest::newRow("data null") << QString("{\"data\":null}");
        QTest::newRow("unreadable") << QString("{\"data\":[]}");
        QTest::newRow("not an object") << QString("[1,2]");
    }

    void reportWithoutData() {
        QFETCH(QString, answer);
        openDialogQuietly();
        answerWithRaw(kReportPath, answer);
        auto* tab = showTab<lucky_new::ReportNewDetails>(2);
        // The flag alone is not enough: it is down before the load starts as well as after it
        // ends. Requiring the request too makes sure this tab's own load has run.
        QVERIFY(runUntil([&] {
            return requestsTo(kReportPath).size() == 1 &&
                   !appInstance<Lucky12NewHistoryViewModel>().reportLoading();
        }));
        settle();
        QCOMPARE(tab->table()->emptyText(), QString("No report found for today"));
        QVERIFY(tab->table()->rowTexts().isEmpty());
        QVERIFY(toast().isEmpty());
    }

    void reportLineUnderTheSignedInName() {
        openDialogQuietly();
        answerWithRaw(kReportPath,
                      "{\"start_date\":\"2024-06-15\",\"end_date\":\"2024-06-15\",\"data\":{\"user_id\":1,"
                      "\"name\":\"Other\",\"total_bet\":150,\"total_win\":12.5,\"claim\":0,\"end_amount\":137.5,"
                      "\"commission\":7.5,\"ntp\":130}}");
        auto* tab = showTab<lucky_new::ReportNewDetails>(2);
        QVERIFY(runUntil([&] {
            return requestsTo(kReportPath).size() == 1 &&
                   !appInstance<Lucky12NewHistoryViewModel>().reportLoading();
        }));
        settle();
        // The name in the answer, "Other", is ignored in favour of the signed-in one. A missing
        // unclaimed amount leaves its cell blank, while a claim of 0 is written as "0.00", so the
        // two cases can be told apart.
        QCOMPARE(tab->table()->rowTexts(), QList<QStringList>({{"demo", "150.00", "12.50", "0.00", "", "137.50",
                                                                "7.50", "130.00"}}));
        // The name follows the profile.
        appInstance<ProfileViewModel>().setUserName("operator 7");
        settle();
        QCOMPARE(tab->table()->rowTexts().at(0).at(0), QString("operator 7"));
        screenshot("report_1920x1080");
    }

    // Unlike the history tab, picking a day sends nothing here; only View does, and only once both
    // days have been picked. The count stays at 1, the load made when the tab was shown, until
    // then.
    void reportViewNeedsBothDays() {
        openDialogQuietly();
        auto* tab = showTab<lucky_new::ReportNewDetails>(2);
        QVERIFY(runUntil([&] {
            return requestsTo(kReportPath).size() == 1 &&
                   !appInstance<Lucky12NewHistoryViewModel>().reportLoading();
        }));
        // Today shows but does not count as picked.
        QCOMPARE(tab->startField()->dateText(), QString("2024-06-15"));
        QTest::mouseClick(tab->viewButtonWidget(), Qt::LeftButton);
        settle();
        QCOMPARE(requestsTo(kReportPath).size(), 1);
        // One picked day: still nothing.
        QTest::mouseClick(tab->startField()->calendarButton(), Qt::LeftButton);
        settle();
        QVERIFY(picker()->choose(QDate(2024, 5, 1)));
        settle();
        QCOMPARE(tab->startField()->dateText(), QString("2024-05-01"));
        QTest::mouseClick(tab->viewButtonWidget(), Qt::LeftButton);
        settle();
        QCOMPARE(requestsTo(kReportPath).size(), 1);
        // Both: exactly the two picked days, on this game's path.
        QTest::mouseClick(tab->endField()->calendarButton(), Qt::LeftButton);
        settle();
        // Today is marked in the picker although the end day has not been picked yet, so a marked
        // day does not count as a choice. The optional wrapper gives both sides of QCOMPARE the
        // same type.
        QCOMPARE(picker()->marked(), std::optional<QDate>(kToday));
        QVERIFY(picker()->choose(QDate(2024, 5, 2)));
        settle();
        QTest::mouseClick(tab->viewButtonWidget(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return requestsTo(kReportPath).size() == 2; }));
        QCOMPARE(rawBody(requestsTo(kReportPath).last()),
                 QString("{\"user_id\":\"1\",\"start_date\":\"2024-05-01\",\"end_date\":\"2024-05-02\"}"));
        QVERIFY(requestsTo("/api/user-bets").isEmpty());
    }

    void unclaimedTenRowsThenAnEmptyPage() {
        openDialogQuietly();
        // Answers for one path are used in the order they were queued: the ten rows go to the load
        // on showing the tab, the empty list to the first page turn.
        answerWith(kUnclaimedPath, QJsonObject{{"success", true}, {"data", tickets(10)}});
        answerWith(kUnclaimedPath, QJsonObject{{"success", true}, {"data", QJsonArray()}});
        auto* tab = showTab<lucky_new::UnClaimedTickets>(3);
        QVERIFY(runUntil([&] { return !tab->veilShown() && requestsTo(kUnclaimedPath).size() == 1; }));
        QCOMPARE(tab->table()->rowTexts().size(), 10);
        screenshot("unclaimed_1920x1080");
        // Exactly ten rows: the right arrow fetches offset 10, under the veil.
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        QVERIFY(tab->veilShown());
        QVERIFY(runUntil([&] { return !tab->veilShown(); }));
        QCOMPARE(rawBody(requestsTo(kUnclaimedPath).last()),
                 QString("{\"user_id\":\"1\",\"limit\":10,\"offset\":10,\"from_date\":\"2024-06-15\","
                         "\"to_date\":\"2024-06-15\"}"));
        // Empty page 2: back to 1, "No report found" stays, no toast.
        QCOMPARE(tab->page(), 1);
        QCOMPARE(tab->pageControl()->pageText(), QString("1"));
        QCOMPARE(tab->table()->emptyText(), QString("No report found"));
        QVERIFY(toast().isEmpty());
        // Now the right arrow only gives the toast; the left arrow does nothing on page 1.
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        QTest::mouseClick(tab->pageControl()->previousButton(), Qt::LeftButton);
        settle();
        QCOMPARE(toast(), QString("No more data available"));
        QCOMPARE(requestsTo(kUnclaimedPath).size(), 2);
    }

    void unclaimedRows() {
        // The first row is complete and the other three leave out more and more. Missing texts and
        // amounts show as "null", but a missing or null win number shows as "0". This tab prints
        // the win number itself, not a card picture.
        const QJsonArray rows = {
            row({{"ticket_id", "T1"},
                 {"period_no", 77},
                 {"total_bet_amount", 10},
                 {"total_win_amount", 12.5},
                 {"end_amount", 100},
                 {"status", 1},
                 {"win_number", 4},
                 {"drawtime", "10:00"},
                 {"ticket_time", "09:59"}}),
            row({{"period_no", 78}, {"status", 0}}),
            row({{"period_no", 79}, {"status", 2}, {"win_number", QJsonValue::Null}}),
            row({{"period_no", 80}}),
        };
        openDialogQuietly();
        // A refused answer with rows is shown like any other.
        answerWith(kUnclaimedPath, QJsonObject{{"success", false}, {"data", rows}});
        auto* tab = showTab<lucky_new::UnClaimedTickets>(3);
        QVERIFY(runUntil([&] { return !tab->veilShown() && requestsTo(kUnclaimedPath).size() == 1; }));
        const auto got = tab->table()->rowTexts();
        QCOMPARE(got.size(), 4);
        QCOMPARE(got[0], QStringList({"T1", "77", "10", "12.5", "100", "WIN", "4", "10:00", "09:59"}));
        QCOMPARE(got[1], QStringList({"null", "78", "null", "null", "null", "PENDING", "0", "null", "null"}));
        // Columns 5 and 6 are STATUS and RESULT. As in the history tab, 2 gives LOSS and a missing
        // status gives WIN.
        QCOMPARE(got[2][5], QString("LOSS"));
        QCOMPARE(got[2][6], QString("0"));
        QCOMPARE(got[3][5], QString("WIN"));
        QCOMPARE(got[3][6], QString("0"));
    }

    // The stand-in server's own endpoints: tickets seeded for this game only, paged by ten.
    void seededTicketsThroughTheServersEndpoints() {
        // The five tickets of the other game are there to be noticed if they leaked in: the second
        // page would then hold seven rows instead of two. Seeding comes before the opening, so the
        // data is in place for each later load.
        server.control("POST", "/control/luckycard/seed-tickets",
                       QJsonObject{{"username", "demo"}, {"count", 12}, {"day", kTodayText}, {"status", 1}});
        server.control("POST", "/control/lucky12/seed-tickets",
                       QJsonObject{{"username", "demo"}, {"count", 5}, {"day", kTodayText}, {"status", 1}});
        openDialogQuietly();

        auto* history = showTab<lucky_new::GameNewHistory>(1);
        QVERIFY(runUntil([&] { return history->table()->rowTexts().size() == 10; }));
        QTest::mouseClick(history->pageControl()->nextButton(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return !history->isLoading(); }));
        QCOMPARE(history->page(), 2);
        QCOMPARE(history->table()->rowTexts().size(), 2);

        auto* report = showTab<lucky_new::ReportNewDetails>(2);
        QVERIFY(runUntil([&] {
            return requestsTo(kReportPath).size() == 1 &&
                   !appInstance<Lucky12NewHistoryViewModel>().reportLoading();
        }));
        settle();
        // Twelve won tickets of 10 points, 100 won each, none claimed; 5 % commission.
        QCOMPARE(report->table()->rowTexts(), QList<QStringList>({{"demo", "120.00", "1200.00", "0.00", "1200.00",
                                                                   "-1080.00", "6.00", "-1086.00"}}));

        auto* unclaimed = showTab<lucky_new::UnClaimedTickets>(3);
        QVERIFY(runUntil([&] { return !unclaimed->veilShown() && unclaimed->table()->rowTexts().size() == 10; }));
        QTest::mouseClick(unclaimed->pageControl()->nextButton(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return !unclaimed->veilShown(); }));
        QCOMPARE(unclaimed->page(), 2);
        QCOMPARE(unclaimed->table()->rowTexts().size(), 2);
        QVERIFY(requestsTo("/api/lucky12/bet_history").isEmpty() && requestsTo("/api/user-bets").isEmpty() &&
                requestsTo("/api/lucky12/unclaimd_history").isEmpty());
    }

    // Query values are percent-encoded: a stored id cannot add keys to the address.
    void historyQueryValuesAreEncoded() {
        // The stored "token" value is what travels as user_id, so a value with "&" and "=" in it
        // has to arrive as one value: "&" becomes %26 and "=" becomes %3D.
        settings.setValue("token", "1&user_id=2");
        auto& vm = appInstance<Lucky12NewHistoryViewModel>();
        answerWith(kHistoryPath, QJsonObject{{"success", true}, {"data", tickets(1)}});
        // The first argument is the offset itself, not a page number, so 30 is sent unchanged. The
        // "#" in the last day has to become %23, since a bare one would start the fragment and cut
        // the query short.
        test::runTask(vm.lucky12HistoryApi(30, "2024-06-15", "2024-06-15#x"));
        QCOMPARE(requestsTo(kHistoryPath).size(), 1);
        QCOMPARE(rawQuery(requestsTo(kHistoryPath).at(0)),
                 QString("user_id=1%26user_id%3D2&limit=10&offset=30&from_date=2024-06-15&to_date=2024-06-15%23x"));
        QVERIFY(vm.historyModel() && vm.historyModel()->data && vm.historyModel()->data->size() == 1);
    }

    void viewModelsAnswerOnFailure() {
        auto& history = appInstance<Lucky12NewHistoryViewModel>();
        auto& unclaimed = appInstance<UnclaimedViewModel>();
        // Two rows are stored first, so that the empty model after the failed load below shows a
        // real clearing and not just a model that was never filled.
        answerWith(kUnclaimedPath, QJsonObject{{"success", true}, {"data", tickets(2)}});
        test::runTask(unclaimed.unclaimedHistoryApi(0, kTodayText, kTodayText));
        QCOMPARE(unclaimed.unclaimedModel()->data->size(), 2);
        // A failure clears the stored answer and the loading flags; nothing reaches the caller.
        server.fault(QJsonObject{{"path", kUnclaimedPath}, {"status", 500}, {"body", "{}"}, {"times", 1}});
        server.fault(QJsonObject{{"path", kReportPath}, {"status", 404}, {"body", "{}"}, {"times", 1}});
        test::runTask(unclaimed.unclaimedHistoryApi(0, kTodayText, kTodayText));
        test::runTask(history.lucky12ReportHistoryApi(kTodayText, kTodayText));
        QVERIFY(!unclaimed.unclaimedModel() && !unclaimed.loading());
        QVERIFY(!history.reportDetails() && !history.reportLoading());
        // Without a stored id no history request is sent.
        settings.remove("token");
        test::runTask(history.lucky12HistoryApi(0, kTodayText, kTodayText));
        QVERIFY(requestsTo(kHistoryPath).isEmpty());
    }

    void screenshotsBelow850() {
        delete nav;
        makeWindow(QSize(800, 600));
        openDialogQuietly();
        // Answers for three tabs can be queued together because each path has its own. The report
        // gets none here and takes what the server sends by itself.
        answerWith(kResultPath, QJsonObject{{"success", true}, {"win_amount", 0}, {"result_16", draws(5, 700)}});
        answerWith(kHistoryPath, QJsonObject{{"success", true}, {"data", tickets(4)}});
        answerWith(kUnclaimedPath, QJsonObject{{"success", true}, {"data", tickets(4)}});
        auto* result = showTab<lucky_new::Result>(0);
        // RESULT needs the click to load, while the three tabs after it load as soon as they are
        // shown.
        QTest::mouseClick(result->viewButtonWidget(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return !result->isLoading(); }, 10s));
        screenshot("result_800x600");
        auto* history = showTab<lucky_new::GameNewHistory>(1);
        QVERIFY(runUntil([&] { return history->table()->rowTexts().size() == 4; }));
        screenshot("history_800x600");
        showTab<lucky_new::ReportNewDetails>(2);
        // Without a known number of report rows there is nothing in the table to wait for, so the
        // request and the loading flag decide when the picture is taken.
        QVERIFY(runUntil([&] {
            return requestsTo(kReportPath).size() == 1 &&
                   !appInstance<Lucky12NewHistoryViewModel>().reportLoading();
        }));
        screenshot("report_800x600");
        auto* unclaimed = showTab<lucky_new::UnClaimedTickets>(3);
        QVERIFY(runUntil([&] { return !unclaimed->veilShown() && unclaimed->table()->rowTexts().size() == 4; }));
        screenshot("unclaimed_800x600");
        // Checked after each tab has been shown, so a tab that stretched the dialog beyond the
        // small window would be caught here.
        QVERIFY(dialog->width() <= 800 && dialog->height() <= 600);
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so its generated .moc has to be included
// at the end; without it the class's meta-object would be missing when linking.
QTEST_MAIN(LuckyNewInfoTest)
#include "test_lucky_new_info.moc"
