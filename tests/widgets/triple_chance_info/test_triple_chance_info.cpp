/*
 * Clicks, picks days and turns pages in the four tabs of the info dialog, then checks the cells,
 * page numbers, toasts and the requests that went out. The helpers at the top build JSON rows and
 * whole answers, and a test gives such an answer to one path before the click or tab change that
 * starts the load. After that it waits with runUntil() until the load is over and compares. Many
 * cases start with openDialogQuietly(), which leaves an empty request log, so the counts that
 * follow begin with the test's own loads. Two cases leave the dialog out and run the view models
 * directly.
 */
#include "common/async_test.h"
#include "common/info_dialog_stage.h"
#include "games/common/info/info_tabs.h"
#include "games/triple_chance/controller/triple_chance_controller.h"
#include "games/triple_chance/info/info_dialog.h"
#include "games/triple_chance/info/info_tabs.h"
#include "games/triple_chance/view_model/triple_chance_history_view_model.h"
#include "games/triple_chance/view_model/triple_chance_result_view_model.h"
#include "games/triple_chance/view_model/unclaimed_tc_view_model.h"

#include <QJsonArray>
#include <QLabel>
#include <QLayout>
#include <QTest>

#include <cmath>

using namespace vg;
using namespace std::chrono_literals;
using triple_chance::GameTripleChanceHistory;
using triple_chance::InfoDialog;
using triple_chance::ReportLucky12Details;
using triple_chance::ResultTripleC;
using triple_chance::UnClaimedTCTickets;

namespace {

// The four paths are compared as whole strings with the request log and are also the keys for
// prepared answers, so each must match, letter for letter, what the view models request. A
// difference would show up as a wait that runs out of time.
const QString kHistoryPath = QStringLiteral("/api/triple_chance/bet_history");
const QString kReportPath = QStringLiteral("/api/triple_chance/user-bets");
const QString kUnclaimedPath = QStringLiteral("/api/triplechance_uncailm_history");
const QString kResultPath = QStringLiteral("/api/triple_chance/result");
// Not a path of the dialog: the tests post to it through server.control() to put tickets into the
// server before a load.
const QString kSeedTickets = QStringLiteral("/control/triplechance/seed-tickets");

using test::row;

// One draw whose wheels show `number` ("471": 1, 7 and 4 from the outer wheel in); a jackpot
// left Undefined is not sent.
QJsonObject drawRow(int gamesNo, const QString& number, const QJsonValue& jackpot = 1) {
    // The index fields hold single digits as numbers, the result fields hold endings of the number
    // as text. For "009" the second wheel has index 0 and result "09"; as a number that result
    // would lose its leading zero. The helper counts on a number of three digits.
    QJsonObject o = row({{"id", gamesNo},
                         {"games_no", gamesNo},
                         {"wheel1_index", number.right(1).toInt()},
                         {"wheel1_result", number.right(1)},
                         {"wheel2_index", number.mid(1, 1).toInt()},
                         {"wheel2_result", number.right(2)},
                         {"wheel3_index", number.left(1).toInt()},
                         {"wheel3_result", number},
                         {"status", 1},
                         {"time", "2024-06-15 11:00:00"},
                         {"wheel1win_result", number.right(1)},
                         {"wheel2win_result", number.right(2)},
                         {"wheel3win_result", number}});
    if (!jackpot.isUndefined())
        o.insert("jackpot", jackpot);
    return o;
}

// Gives `count` draws with falling game numbers, newest first. The wheels show the last three
// digits of the game number, filled with zeros on the left: game 1234 shows "234", and game 1005
// would show "005".
QJsonArray draws(int count, int firstGame) {
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(drawRow(firstGame - i, QString("%1").arg((firstGame - i) % 1000, 3, 10, QChar('0'))));
    return rows;
}

// Wraps the rows in a successful answer. An empty list is still a success, which is what separates
// an empty page from a refused load in the paging tests.
QJsonObject resultAnswer(const QJsonArray& rows) {
    return QJsonObject{{"success", true},
                       {"message", "Result fetched successfully"},
                       {"win_amount", 0},
                       {"first_wheel_amount", 0},
                       {"second_wheel_amount", 0},
                       {"third_wheel_amount", 0},
                       {"result_triple_chance", rows}};
}

// A won ticket: 10 played and 100 won give the end amount of -90. The ticket id is sent as text
// and follows from the game number, so game 702 has the ticket "6502". Tests that need another
// status or a missing key change the returned object.
QJsonObject ticketRow(int gamesNo) {
    return row({{"games_no", gamesNo},
                {"ticket_id", QString::number(5800 + gamesNo)},
                {"ticket_time", "2024-06-15T09:58:00"},
                {"drawtime", "10:00 AM"},
                {"wheel_no", "1"},
                {"win_number", "471"},
                {"total_bet", 10},
                {"total_win", 100},
                {"last_id", gamesNo},
                {"claim_status", 0},
                {"status", 1},
                {"end_amount", -90}});
}

// Serves both the history and the unclaimed path, whose answers carry their rows under the same
// key. The count is that of the rows in this answer, not of all tickets on the server.
QJsonObject ticketPage(const QJsonArray& rows, bool success = true) {
    return QJsonObject{{"success", success},
                       {"message", "fetched"},
                       {"result_count", rows.size()},
                       {"history_triplechance", rows}};
}

// Falling game numbers again, so the default gives 700, 699, 698 and so on, the newest ticket
// first.
QJsonArray tickets(int count, int firstGame = 700) {
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(ticketRow(firstGame - i));
    return rows;
}

} // namespace

// The Triple Chance info dialog against the stand-in server, offscreen, in virtual time on
// 2024-06-15. Answers come from the server's own endpoints over seeded tickets, or from its
// fault injection where a test says exactly what the server sent.
class TripleChanceInfoTest : public QObject, test::InfoDialogStage<InfoDialog> {
    Q_OBJECT

public:
    TripleChanceInfoTest() : InfoDialogStage(QStringLiteral("triple_chance_info")) {}

private:
    // The view model that the game and the dialog share. Its results() is the game's own list,
    // while infoResults() is what the dialog shows.
    TripleChanceResultViewModel& results() { return appInstance<TripleChanceResultViewModel>(); }

    // The loading flags are down before a load has begun as well as after it has ended, so a
    // request must have been logged on each path before a flag means anything. For the history and
    // the result load only the request is checked; their answers may still be on the way when this
    // turns true.
    bool openingLoadsDone() {
        return requestsTo(kHistoryPath).size() >= 1 && requestsTo(kReportPath).size() >= 1 &&
               requestsTo(kUnclaimedPath).size() >= 1 && requestsTo(kResultPath).size() >= 1 &&
               !appInstance<UnclaimedTCViewModel>().loading() &&
               !appInstance<TripleChanceHistoryViewModel>().reportLoading();
    }

    // Opens the dialog, lets its opening loads finish and clears the log and the toast. The
    // opening's history and result loads are refused, so they store nothing.
    void openDialogQuietly() {
        // Both refusals have to be in place before openDialog(), because opening the dialog is
        // what sends these loads.
        answerWith(kHistoryPath, QJsonObject{{"success", false}});
        answerWith(kResultPath, QJsonObject{{"success", false}});
        openDialog();
        QVERIFY(runUntil([&] { return openingLoadsDone(); }));
        // openingLoadsDone() does not wait for the answers to the history and result loads. This
        // pause keeps the event loop running so that they can arrive before the refusals and the
        // log are cleared.
        QTest::qWait(50);
        settle();
        // A refusal left in place could answer the test's own loads. With the log emptied too, a
        // later count of 1 on a path means the first request made by the test, not one from the
        // opening.
        server.clearFaults();
        server.clearRequests();
        clearToast();
    }

    // The game's own result load, as the page's round runs it (wheels that stop at once), so
    // the shared list holds `rows`.
    void loadRoundDraws(const QJsonArray& rows) {
        appInstance<TripleChanceController>().initializeWheelCallbacks();
        answerWith(kResultPath, resultAnswer(rows));
        bool done = false;
        // A coroutine lambda reads its captures through the closure object, so the closure must
        // live as long as the coroutine runs. It therefore has a name in this scope instead of
        // being called as a temporary, and the wait below keeps both it and `done` alive until the
        // load has finished.
        auto loader = [&]() -> QCoro::Task<> {
            co_await results().tripleChanceResultApi(PageContext(nav), QString(), 0);
            done = true;
        };
        auto load = loader();
        QVERIFY(runUntil([&] { return done; }, 10s));
        QCOMPARE(results().results().size(), rows.size());
        // The game's own load used the same path as the dialog's result load and would otherwise
        // be counted with it.
        server.clearRequests();
    }

    // "View" on the RESULT tab with `answer` from the server.
    void viewResults(ResultTripleC* tab, const QJsonObject& answer) {
        // The answer is set before the click, as the click starts the load. The wait looks at
        // isLoading() alone, so it relies on the flag being up by the time mouseClick() returns; a
        // flag raised later would let the wait pass at once.
        answerWith(kResultPath, answer);
        QTest::mouseClick(tab->viewButtonWidget(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return !tab->isLoading(); }, 10s));
        settle();
    }

    // The request count comes first because the loading flag is also down before the load starts.
    // It asks for at least one request since the log was last cleared, so a test that awaits a
    // second report has to compare the count itself.
    bool reportDone() {
        return requestsTo(kReportPath).size() >= 1 &&
               !appInstance<TripleChanceHistoryViewModel>().reportLoading();
    }

private slots:
    // Runs once, before all tests. If the server does not start, Qt Test runs none of the test
    // functions.
    void initTestCase() { QVERIFY(server.start()); }

    // Qt Test calls this before each test function and again for each row of a data-driven one, so
    // no row sees the dialog or the log of the row before.
    void init() {
        beginCase<TripleChanceController, TripleChanceResultViewModel, TripleChanceHistoryViewModel,
                  UnclaimedTCViewModel>(QStringLiteral("triple-chance-info-terminal"));
    }

    // Also called after a test that failed or returned early, so a case needs no clearing up at
    // its own end.
    void cleanup() { endCase(); }

    void openingLoadsThisGamesPathsForToday() {
        // Opens the dialog through the game's own entry point instead of the helper openDialog(),
        // so `dialog` has to be set here from the top of the navigator before it can be used.
        QVERIFY(openTripleChanceInfo(nav));
        dialog = qobject_cast<InfoDialog*>(nav->top()->content());
        QVERIFY(dialog);
        QCOMPARE(dialog->selectedIndex(), 0);
        QVERIFY(qobject_cast<ResultTripleC*>(dialog->currentTab()));
        QCOMPARE(dialog->tabLabels(), QStringList({"RESULT", "GAME HISTORY", "REPORT", "UNCLAIMED TICKETS"}));
        QVERIFY(runUntil([&] {
            return requestsTo(kHistoryPath).size() == 1 && requestsTo(kReportPath).size() == 1 &&
                   requestsTo(kUnclaimedPath).size() == 1 && requestsTo(kResultPath).size() == 1;
        }));
        // The wait above ends as soon as each path has one request. Settling gives a surplus
        // request time to reach the log, where the comparison of all paths below would find it.
        settle();
        // History and result carry their values in the query, report and unclaimed in a JSON body.
        // All are compared as raw text, so the order of the keys counts, and so does the type: the
        // user id is the text "1" in the bodies, while limit and offset are numbers.
        QCOMPARE(rawQuery(requestsTo(kHistoryPath).at(0)),
                 QString("user_id=1&limit=10&offset=0&from_date=2024-06-15&to_date=2024-06-15"));
        QCOMPARE(rawBody(requestsTo(kReportPath).at(0)),
                 QString("{\"user_id\":\"1\",\"start_date\":\"2024-06-15\",\"end_date\":\"2024-06-15\"}"));
        QCOMPARE(rawBody(requestsTo(kUnclaimedPath).at(0)),
                 QString("{\"user_id\":\"1\",\"limit\":10,\"offset\":0,\"from_date\":\"2024-06-15\","
                         "\"to_date\":\"2024-06-15\"}"));
        QCOMPARE(rawQuery(requestsTo(kResultPath).at(0)),
                 QString("user_id=1&limit=10&offset=0&date=2024-06-15"));
        // Exactly these four: the RESULT tab starts no load of its own, and the dialog's result
        // load re-reads no balance.
        QStringList paths = pathsRequested();
        // The four loads may reach the server in any order. The expected list is written in sorted
        // order to match, with "triple_chance" before "triplechance" because '_' sorts before 'c'.
        paths.sort();
        QCOMPARE(paths, QStringList({kHistoryPath, kResultPath, kReportPath, kUnclaimedPath}));
        // A modal dialog: a tap beside it leaves it open; its close button closes it.
        QTest::mouseClick(nav->top(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(nav->top()->content(), dialog.data());
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        settle();
        // A depth of 0 means that no dialog is left on the navigator.
        QCOMPARE(nav->depth(), 0);
    }

    // The dialog first shows the draws the game loaded last; its own answer replaces only the
    // dialog's list, and after it closes the game's draws are shown again.
    void resultTabShowsTheGamesDrawsUntilItsOwnAnswer() {
        // The game's list now holds 1234, 1233 and 1232. The dialog's answer below holds 999 and
        // 998, so both the row count and the first game number tell which list is on show.
        loadRoundDraws(draws(3, 1234));
        // Held long enough that the dialog opens before it, on a loaded machine too.
        answerWith(kResultPath, resultAnswer(draws(2, 999)), 1, 3000);
        openDialog();
        auto* tab = qobject_cast<ResultTripleC*>(dialog->currentTab());
        QVERIFY(tab);
        // This has to be read before the held answer arrives, since the three rows are replaced
        // when it does.
        QCOMPARE(tab->table()->rowTexts().size(), 3);
        QCOMPARE(tab->table()->rowTexts().at(0).at(0), QString("1234"));
        QVERIFY(runUntil([&] { return tab->table()->rowTexts().size() == 2; }, 10s));
        QCOMPARE(tab->table()->rowTexts().at(0).at(0), QString("999"));
        // The table already shows 999 here, while the game's list still starts with 1234: the
        // dialog's answer was stored apart from it.
        QCOMPARE(results().results().first().gamesNo, QJsonValue(1234));
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        settle();
        // infoResults() gives the game's three draws again instead of the dialog's two, so the
        // dialog's answer does not outlive the dialog.
        QCOMPARE(results().infoResults().size(), 3);
        QCOMPARE(results().infoResults().first().gamesNo, QJsonValue(1234));
    }

    void tabsBuildAfreshOnThisGamesPaths_data() {
        // The index is the position in the tab row. RESULT at 0 has no row here because it sends
        // nothing when shown, and this test waits for a load on each showing.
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
        // Looked up by type, since the three tabs are of different classes and the test handles
        // them alike.
        auto* table = dialog->currentTab()->findChild<info::InfoTable*>();
        QVERIFY(table);
        QCOMPARE(table->headerTexts(), headers);
        // Shown, the tab loads today once, on this game's path only.
        QVERIFY(runUntil([&] { return requestsTo(path).size() == 1; }));
        // Lets a second request or one on another path come in before the log is compared with a
        // single entry.
        settle();
        QCOMPARE(pathsRequested(), QStringList({path}));
        // Another tab and back builds it afresh.
        QWidget* first = dialog->currentTab();
        QTest::mouseClick(dialog->tabButton(0), Qt::LeftButton);
        QTest::mouseClick(dialog->tabButton(index), Qt::LeftButton);
        // The log was not cleared in between, so the second request belongs to the rebuilt tab.
        // The RESULT tab visited on the way adds nothing to this path.
        QVERIFY(runUntil([&] { return requestsTo(path).size() == 2; }));
        QVERIFY(dialog->currentTab() != first);
    }

    void resultCellsAndBonusPictures() {
        QJsonArray rows;
        // The jackpots cover each way a badge is chosen: the numbers 2 and 10 have a picture,
        // while 1, a missing value, 2.5 and the text "3" give an empty cell. The numbers "009",
        // "350" and "808" test that the zeros in the shorter results are kept.
        rows.append(drawRow(905, "471", 2));
        rows.append(drawRow(904, "009", 10));
        rows.append(drawRow(903, "350", 1));
        rows.append(drawRow(902, "123", QJsonValue::Undefined));
        rows.append(drawRow(901, "808", 2.5));
        rows.append(drawRow(900, "777", "3"));
        openDialogQuietly();
        auto* tab = qobject_cast<ResultTripleC*>(dialog->currentTab());
        QCOMPARE(tab->table()->headerTexts(),
                 QStringList({"DRAW TIME", "Single Result", "Double Result", "Triple Result", "BONUS"}));
        QCOMPARE(tab->dateText(), QString("2024/06/15"));
        viewResults(tab, resultAnswer(rows));
        // The first cell holds the game number; the next three are the last one, two and three
        // digits of the draw, so "350" gives "0", "50" and "350". The last is the path of the
        // badge, empty where there is none.
        const QList<QStringList> expected{{"905", "1", "71", "471", "assets/jackpot/2x.png"},
                                          {"904", "9", "09", "009", "assets/jackpot/10x.png"},
                                          {"903", "0", "50", "350", ""},
                                          {"902", "3", "23", "123", ""},
                                          {"901", "8", "08", "808", ""},
                                          {"900", "7", "77", "777", ""}};
        QCOMPARE(tab->table()->rowTexts(), expected);
        QVERIFY(toast().isEmpty());
        // The badge is stretched into its 0.15 W cell less 0.05 W on either side, 0.06 H high;
        // the header row is 0.05 H high.
        const auto cells = tab->findChildren<QLabel*>("imageCell");
        // Rows without a badge have their cell as well, so an index here is a row: 0 is draw 905
        // with the jackpot 2, and 2 is draw 903 with the jackpot 1.
        QCOMPARE(cells.size(), 6);
        // At 1920 wide the cell is 0.15 x 1920 = 288, and 96 off either side leaves 96. The height
        // is 0.06 x 1080 = 64.8, rounded to 65.
        QCOMPARE(cells[0]->pixmap().size(), QSize(96, 65));
        QCOMPARE(cells[0]->width(), 288);
        QVERIFY(cells[2]->pixmap().isNull());
        QCOMPARE(tab->table()->findChild<QWidget*>("tableHeader")->height(), 54);
        screenshot("result_badges_1920x1080");
    }

    // An empty first page: "No Data Available", the toast, and the page stays 1.
    void resultEmptyFirstPage() {
        openDialogQuietly();
        auto* tab = qobject_cast<ResultTripleC*>(dialog->currentTab());
        viewResults(tab, resultAnswer({}));
        QCOMPARE(tab->table()->emptyText(), QString("No Data Available"));
        QCOMPARE(toast(), QString("No more data available"));
        QCOMPARE(tab->page(), 1);
        // The previous arrow on page 1 sends nothing.
        QTest::mouseClick(tab->pageControl()->previousButton(), Qt::LeftButton);
        settle();
        // The one request is that of "View". An arrow that asked for a page 0 would have made it
        // two.
        QCOMPARE(requestsTo(kResultPath).size(), 1);
    }

    // The right arrow on the last page asks for the next one, which is empty: the number comes
    // back and the toast is shown.
    void resultPastTheLastPage() {
        openDialogQuietly();
        auto* tab = qobject_cast<ResultTripleC*>(dialog->currentTab());
        // A full page of ten, so that there could be a further page.
        viewResults(tab, resultAnswer(draws(10, 900)));
        QCOMPARE(tab->table()->rowTexts().size(), 10);
        answerWith(kResultPath, resultAnswer({}));
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        // The number and the spinner change with the click itself, before any answer. Both are
        // checked before the event loop is run again, since the empty answer takes them back.
        QCOMPARE(tab->pageControl()->pageText(), QString("2"));
        QVERIFY(tab->table()->spinnerShown());
        QVERIFY(runUntil([&] { return !tab->isLoading(); }, 10s));
        settle();
        // Page 2 starts at offset (2 - 1) x 10 = 10. The request is compared because the page
        // number, back at 1 by now, no longer shows that page 2 was asked for.
        QCOMPARE(rawQuery(requestsTo(kResultPath).last()),
                 QString("user_id=1&limit=10&offset=10&date=2024-06-15"));
        QCOMPARE(tab->page(), 1);
        QCOMPARE(tab->pageControl()->pageText(), QString("1"));
        QCOMPARE(toast(), QString("No more data available"));
    }

    // A picked day shows as "yyyy/MM/dd", travels as "yyyy-MM-dd" with page 1; another tab and
    // back starts again on page 1 and today.
    void resultPickedDay() {
        openDialogQuietly();
        auto* tab = qobject_cast<ResultTripleC*>(dialog->currentTab());
        // The tab is first taken to page 2, otherwise the return to page 1 after picking a day
        // could not be seen.
        viewResults(tab, resultAnswer(draws(10, 900)));
        answerWith(kResultPath, resultAnswer(draws(10, 890)));
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return !tab->isLoading(); }, 10s));
        QCOMPARE(tab->page(), 2);
        QTest::mouseClick(tab->calendarButton(), Qt::LeftButton);
        settle();
        QVERIFY(picker());
        // The RESULT tab offers 2020 to 2100, a wider range than the ticket tabs, whose pickers
        // end today.
        QCOMPARE(picker()->first(), QDate(2020, 1, 1));
        QCOMPARE(picker()->last(), QDate(2100, 1, 1));
        QCOMPARE(picker()->marked(), std::optional<QDate>(kToday));
        answerWith(kResultPath, resultAnswer(draws(4, 500)));
        QVERIFY(picker()->choose(QDate(2024, 5, 1)));
        // The third request after "View" and the next arrow. Choosing the day sent it, without
        // another click on "View".
        QVERIFY(runUntil([&] { return !tab->isLoading() && requestsTo(kResultPath).size() == 3; }, 10s));
        QCOMPARE(rawQuery(requestsTo(kResultPath).last()),
                 QString("user_id=1&limit=10&offset=0&date=2024-05-01"));
        QCOMPARE(tab->dateText(), QString("2024/05/01"));
        QCOMPARE(tab->pageControl()->pageText(), QString("1"));
        QCOMPARE(tab->table()->rowTexts().size(), 4);

        dialog->selectTab(1);
        // Coming back builds a new tab, so from here on `again` is used and not `tab`.
        auto* again = showTab<ResultTripleC>(0);
        QVERIFY(again);
        QCOMPARE(again->page(), 1);
        QCOMPARE(again->dateText(), QString("2024/06/15"));
    }

    // Both ticket lists write a ticket's "status" alike.
    void statusTexts_data() {
        QTest::addColumn<QJsonValue>("status");
        QTest::addColumn<QString>("text");
        // The numbers 0 and 2 have texts of their own and the other values here read "WIN", even a
        // missing status. The type counts: the number 2.0 equals 2 and is a loss, while the text
        // "2" is not.
        QTest::newRow("0") << QJsonValue(0) << "PENDING";
        QTest::newRow("2") << QJsonValue(2) << "LOSS";
        QTest::newRow("2.0") << QJsonValue(2.0) << "LOSS";
        QTest::newRow("1") << QJsonValue(1) << "WIN";
        QTest::newRow("3") << QJsonValue(3) << "WIN";
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "WIN";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "WIN";
        QTest::newRow("text 0") << QJsonValue("0") << "WIN";
        QTest::newRow("text 2") << QJsonValue("2") << "WIN";
    }

    void statusTexts() {
        QFETCH(QJsonValue, status);
        QFETCH(QString, text);
        QJsonObject ticket = ticketRow(700);
        // The key is removed first so that the "absent" row sends no status at all. The "null" row
        // does send one, with the value null, and the two are separate cases.
        ticket.remove("status");
        if (!status.isUndefined())
            ticket.insert("status", status);
        openDialogQuietly();
        answerWith(kHistoryPath, ticketPage({ticket}));
        auto* history = showTab<GameTripleChanceHistory>(1);
        QVERIFY(runUntil([&] { return history->table()->rowTexts().size() == 1; }));
        // STATUS is column 4 here but column 5 in the unclaimed table, which starts with one more
        // column, the ticket id.
        QCOMPARE(history->table()->rowTexts().at(0).at(4), text);
        answerWith(kUnclaimedPath, ticketPage({ticket}));
        auto* unclaimed = showTab<UnClaimedTCTickets>(3);
        QVERIFY(
            runUntil([&] { return !unclaimed->veilShown() && unclaimed->table()->rowTexts().size() == 1; }));
        QCOMPARE(unclaimed->table()->rowTexts().at(0).at(5), text);
    }

    void ticketRowsInTheirTextForm() {
        QJsonObject pending = ticketRow(701);
        // The second ticket has no winning number, which the two tabs write differently: empty in
        // the history, "null" in the unclaimed list. Its win of 12.5 shows that amounts stand as
        // sent, "12.5" beside "100", without the two decimals used in the report.
        pending.remove("win_number");
        pending["status"] = 0;
        pending["total_win"] = 12.5;
        const QJsonArray rows{ticketRow(702), pending};
        openDialogQuietly();
        answerWith(kHistoryPath, ticketPage(rows));
        auto* history = showTab<GameTripleChanceHistory>(1);
        QVERIFY(runUntil([&] { return history->table()->rowTexts().size() == 2; }));
        // A ticket without "win_number" has an empty RESULT.
        QCOMPARE(history->table()->rowTexts(),
                 QList<QStringList>(
                     {{"702", "10", "100", "-90", "WIN", "471", "10:00 AM", "2024-06-15T09:58:00"},
                      {"701", "10", "12.5", "-90", "PENDING", "", "10:00 AM", "2024-06-15T09:58:00"}}));
        QCOMPARE(history->fromField()->dateText(), QString("2024/06/15"));
        screenshot("history_rows_1920x1080");

        answerWith(kUnclaimedPath, ticketPage(rows));
        auto* unclaimed = showTab<UnClaimedTCTickets>(3);
        QVERIFY(
            runUntil([&] { return !unclaimed->veilShown() && unclaimed->table()->rowTexts().size() == 2; }));
        // The first cell is the ticket id, 5800 + 702 = 6502, followed by the game number and then
        // the same cells as in the history.
        QCOMPARE(unclaimed->table()->rowTexts().at(0),
                 QStringList(
                     {"6502", "702", "10", "100", "-90", "WIN", "471", "10:00 AM", "2024-06-15T09:58:00"}));
        QCOMPARE(unclaimed->table()->rowTexts().at(1).at(6), QString("null"));
        QCOMPARE(unclaimed->startField()->dateText(), QString("2024-06-15"));
        screenshot("unclaimed_rows_1920x1080");
    }

    // A history load that brings no good answer leaves the earlier rows in view, silently.
    void historyFailureKeepsTheEarlierRows_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");
        QTest::newRow("success false") << 200 << QString("{\"success\":false,\"history_triplechance\":[]}");
        QTest::newRow("server error") << 500 << QString("{}");
        // Status 200 and a true success are not enough: the ticket id is the number 5 where text
        // is expected, and the whole answer is dropped instead of being shown as a row.
        QTest::newRow("ticket id a number")
            << 200 << QString("{\"success\":true,\"history_triplechance\":[{\"ticket_id\":5}]}");
        // The text "true" does not count as success. If it did, the empty list would clear the
        // three rows.
        QTest::newRow("success a text")
            << 200 << QString("{\"success\":\"true\",\"history_triplechance\":[]}");
    }

    void historyFailureKeepsTheEarlierRows() {
        QFETCH(int, status);
        QFETCH(QString, answer);
        openDialogQuietly();
        answerWith(kHistoryPath, ticketPage(tickets(3)));
        auto* tab = showTab<GameTripleChanceHistory>(1);
        QVERIFY(runUntil([&] { return tab->table()->rowTexts().size() == 3; }));
        // Given to the server directly because the status and the body text both come from the
        // data row. With "times" at 1 it answers a single request, the one from the "View" click
        // below.
        server.fault(QJsonObject{{"path", kHistoryPath}, {"status", status}, {"body", answer}, {"times", 1}});
        QTest::mouseClick(tab->viewButtonWidget(), Qt::LeftButton);
        // The tab's first load is request 1 and "View" is request 2. The count makes sure that the
        // failing load has really been sent before the rows are compared.
        QVERIFY(runUntil([&] { return !tab->isLoading() && requestsTo(kHistoryPath).size() == 2; }));
        settle();
        QCOMPARE(tab->table()->rowTexts().size(), 3);
        QVERIFY(toast().isEmpty());
    }

    // A range of 2 to 5 May 2024: shown in each tab's form, sent as "yyyy-MM-dd". The pickers
    // offer 1 January 2024 to today and open on their day, or today.
    void pickedRangeTravelsAsSent() {
        openDialogQuietly();
        auto* history = showTab<GameTripleChanceHistory>(1);
        QVERIFY(runUntil([&] { return requestsTo(kHistoryPath).size() == 1; }));
        QTest::mouseClick(history->fromField()->calendarButton(), Qt::LeftButton);
        settle();
        QCOMPARE(picker()->first(), QDate(2024, 1, 1));
        QCOMPARE(picker()->last(), kToday);
        QCOMPARE(picker()->marked(), std::optional<QDate>(kToday));
        // In the history tab choosing a day loads at once, here from 2 May to today, so each
        // choice adds a request to the count.
        QVERIFY(picker()->choose(QDate(2024, 5, 2)));
        QVERIFY(runUntil([&] { return !history->isLoading() && requestsTo(kHistoryPath).size() == 2; }));
        QTest::mouseClick(history->fromField()->calendarButton(), Qt::LeftButton);
        settle();
        QCOMPARE(picker()->marked(), std::optional<QDate>(QDate(2024, 5, 2)));
        // Cancelling sends nothing: the count of 3 further down is made up of the first load, the
        // "from" day and the "to" day.
        picker()->cancel();
        settle();
        QTest::mouseClick(history->toField()->calendarButton(), Qt::LeftButton);
        settle();
        QVERIFY(picker()->choose(QDate(2024, 5, 5)));
        QVERIFY(runUntil([&] { return !history->isLoading() && requestsTo(kHistoryPath).size() == 3; }));
        QCOMPARE(history->fromField()->dateText(), QString("2024/05/02"));
        QCOMPARE(history->toField()->dateText(), QString("2024/05/05"));
        QCOMPARE(rawQuery(requestsTo(kHistoryPath).last()),
                 QString("user_id=1&limit=10&offset=0&from_date=2024-05-02&to_date=2024-05-05"));

        auto* unclaimed = showTab<UnClaimedTCTickets>(3);
        QVERIFY(runUntil([&] { return !unclaimed->veilShown() && requestsTo(kUnclaimedPath).size() == 1; }));
        // The start day goes first, so the request after the second choice carries both picked
        // days. That last request is the one compared below.
        for (const auto& [field, day] : {std::pair{unclaimed->startField(), QDate(2024, 5, 2)},
                                         std::pair{unclaimed->endField(), QDate(2024, 5, 5)}}) {
            QTest::mouseClick(field->calendarButton(), Qt::LeftButton);
            settle();
            QCOMPARE(picker()->first(), QDate(2024, 1, 1));
            QCOMPARE(picker()->last(), kToday);
            QVERIFY(picker()->choose(day));
            QVERIFY(runUntil([&] { return !unclaimed->veilShown(); }));
        }
        QCOMPARE(unclaimed->startField()->dateText(), QString("2024-05-02"));
        QCOMPARE(unclaimed->endField()->dateText(), QString("2024-05-05"));
        QCOMPARE(body(requestsTo(kUnclaimedPath).last()).value("from_date"), QJsonValue("2024-05-02"));
        QCOMPARE(body(requestsTo(kUnclaimedPath).last()).value("to_date"), QJsonValue("2024-05-05"));
    }

    // The stand-in server's own endpoints over seeded tickets: ten a page, newest first, only
    // the days asked for; the report's figures; the won tickets not yet claimed.
    void seededTicketsThroughTheServersEndpoints() {
        // Three tickets lie on the day before, twelve of today are unclaimed and two of today are
        // claimed. The history of today must therefore hold 14, the unclaimed list 12, and the
        // three of 14 June must appear nowhere.
        server.control("POST", kSeedTickets,
                       QJsonObject{{"username", "demo"}, {"count", 3}, {"day", "2024-06-14"}, {"status", 1}});
        server.control("POST", kSeedTickets,
                       QJsonObject{{"username", "demo"}, {"count", 12}, {"day", kTodayText}, {"status", 1}});
        server.control(
            "POST", kSeedTickets,
            QJsonObject{
                {"username", "demo"}, {"count", 2}, {"day", kTodayText}, {"status", 1}, {"claimed", true}});
        openDialogQuietly();

        auto* history = showTab<GameTripleChanceHistory>(1);
        QVERIFY(runUntil([&] { return history->table()->rowTexts().size() == 10; }));
        // Kept as a number to compare with page 2, whose first game must be lower if the newest
        // come first.
        const QString newest = history->table()->rowTexts().at(0).at(0);
        QTest::mouseClick(history->pageControl()->nextButton(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return !history->isLoading(); }));
        QCOMPARE(history->page(), 2);
        // 14 tickets of today less the 10 on page 1.
        QCOMPARE(history->table()->rowTexts().size(), 4);
        QVERIFY(history->table()->rowTexts().at(0).at(0).toInt() < newest.toInt());
        // Past the last page: back to page 2 with the toast.
        QTest::mouseClick(history->pageControl()->nextButton(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return !history->isLoading(); }));
        QCOMPARE(history->page(), 2);
        // The history tab moves on even from a page of four. The empty answer clears the table
        // although the number returns to 2, so page 2 is named here while its rows are not on
        // show.
        QCOMPARE(history->table()->emptyText(), QString("No Data Available"));
        QCOMPARE(toast(), QString("No more data available"));
        clearToast();

        auto* report = showTab<ReportLucky12Details>(2);
        QVERIFY(runUntil([&] { return reportDone(); }));
        settle();
        // Fourteen won tickets of 10 points, 100 won each, two claimed; 5 % commission.
        QCOMPARE(report->table()->rowTexts(),
                 QList<QStringList>(
                     {{"demo", "140.00", "1400.00", "200.00", "1200.00", "-1260.00", "7.00", "-1267.00"}}));

        auto* unclaimed = showTab<UnClaimedTCTickets>(3);
        QVERIFY(
            runUntil([&] { return !unclaimed->veilShown() && unclaimed->table()->rowTexts().size() == 10; }));
        QTest::mouseClick(unclaimed->pageControl()->nextButton(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return !unclaimed->veilShown(); }));
        QCOMPARE(unclaimed->page(), 2);
        // 12 unclaimed tickets less the 10 on page 1; the two claimed ones are left out.
        QCOMPARE(unclaimed->table()->rowTexts().size(), 2);
        // Fewer than ten: the right arrow only tells, and sends nothing.
        const int sent = requestsTo(kUnclaimedPath).size();
        QTest::mouseClick(unclaimed->pageControl()->nextButton(), Qt::LeftButton);
        settle();
        QCOMPARE(toast(), QString("No more data available"));
        QCOMPARE(requestsTo(kUnclaimedPath).size(), sent);
        QCOMPARE(unclaimed->page(), 2);
    }

    // Exactly ten unclaimed tickets and none beyond: the right arrow opens page 2, whose empty
    // answer shows "No report found" and brings the page back to 1, without a toast.
    void unclaimedTenThenAnEmptyPage() {
        // Ten is the limiting case: a full page does not tell whether more follow, so the tab has
        // to ask, unlike on a page with fewer rows.
        server.control("POST", kSeedTickets,
                       QJsonObject{{"username", "demo"}, {"count", 10}, {"day", kTodayText}, {"status", 1}});
        openDialogQuietly();
        auto* tab = showTab<UnClaimedTCTickets>(3);
        QVERIFY(runUntil([&] { return !tab->veilShown() && tab->table()->rowTexts().size() == 10; }));
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        // The veil goes up with the click itself. Checking it here makes the wait below mean the
        // end of this load and not a veil that had not yet appeared.
        QVERIFY(tab->veilShown());
        QVERIFY(runUntil([&] { return !tab->veilShown(); }));
        QCOMPARE(body(requestsTo(kUnclaimedPath).last()).value("offset"), QJsonValue(10));
        QCOMPARE(tab->page(), 1);
        QCOMPARE(tab->pageControl()->pageText(), QString("1"));
        QCOMPARE(tab->table()->emptyText(), QString("No report found"));
        QVERIFY(toast().isEmpty());
    }

    void reportLineUnderTheSignedInName() {
        openDialogQuietly();
        // The name in the answer differs from the signed-in "demo", and the row must show the
        // latter. The figures do not add up on purpose of the check: an NTP of 12.5 beside an end
        // of 150 and a commission of 7.5 shows that the tab prints what was sent, with two
        // decimals, and calculates nothing.
        answerWithRaw(kReportPath,
                      "{\"start_date\":\"2024-06-15\",\"end_date\":\"2024-06-15\",\"data\":{\"user_id\":1,"
                      "\"name\":\"Other\",\"total_bet\":150,\"total_win\":0,\"claim\":0,\"unclaim\":0,"
                      "\"end_amount\":150,\"commission\":7.5,\"ntp\":12.5}}");
        auto* tab = showTab<ReportLucky12Details>(2);
        QVERIFY(runUntil([&] { return reportDone(); }));
        settle();
        QCOMPARE(tab->table()->rowTexts(),
                 QList<QStringList>({{"demo", "150.00", "0.00", "0.00", "0.00", "150.00", "7.50", "12.50"}}));
        screenshot("report_line_1920x1080");
    }

    void reportWithoutARecord_data() {
        QTest::addColumn<QString>("answer");
        // Three shapes that hold no usable record: no "data" at all, a list instead of an object,
        // and an object whose name is a number. The last loses its total as well, since one value
        // of the wrong type rejects the whole record.
        QTest::newRow("no data") << QString("{\"start_date\":\"2024-06-15\",\"end_date\":\"2024-06-15\"}");
        QTest::newRow("data a list") << QString("{\"data\":[]}");
        QTest::newRow("name a number") << QString("{\"data\":{\"name\":7,\"total_bet\":1}}");
    }

    void reportWithoutARecord() {
        QFETCH(QString, answer);
        openDialogQuietly();
        answerWithRaw(kReportPath, answer);
        auto* tab = showTab<ReportLucky12Details>(2);
        QVERIFY(runUntil([&] { return reportDone(); }));
        settle();
        QCOMPARE(tab->table()->emptyText(), QString("No report found for today"));
        QVERIFY(toast().isEmpty());
        // The three rows end in the same view, so one picture is enough.
        if (QByteArray(QTest::currentDataTag()) == "no data")
            screenshot("report_empty_1920x1080");
    }

    // "View" asks only once both days have been picked; the pickers open on their day or today.
    void reportViewNeedsBothDays() {
        openDialogQuietly();
        auto* tab = showTab<ReportLucky12Details>(2);
        QVERIFY(runUntil([&] { return reportDone(); }));
        // The field shows today although no day has been picked yet. What is shown does not count
        // as picked, which is why "View" stays without effect below.
        QCOMPARE(tab->startField()->dateText(), QString("2024-06-15"));
        QTest::mouseClick(tab->endField()->calendarButton(), Qt::LeftButton);
        settle();
        QCOMPARE(picker()->marked(), std::optional<QDate>(kToday));
        QVERIFY(picker()->choose(QDate(2024, 5, 5)));
        settle();
        QCOMPARE(tab->endField()->dateText(), QString("2024-05-05"));
        QTest::mouseClick(tab->viewButtonWidget(), Qt::LeftButton);
        settle();
        // Still the one request from showing the tab, because the start day has not been picked.
        QCOMPARE(requestsTo(kReportPath).size(), 1);
        QTest::mouseClick(tab->startField()->calendarButton(), Qt::LeftButton);
        settle();
        QCOMPARE(picker()->marked(), std::optional<QDate>(kToday));
        QVERIFY(picker()->choose(QDate(2024, 5, 2)));
        settle();
        QCOMPARE(requestsTo(kReportPath).size(), 1); // picking does not load
        QTest::mouseClick(tab->viewButtonWidget(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return requestsTo(kReportPath).size() == 2; }));
        QCOMPARE(rawBody(requestsTo(kReportPath).last()),
                 QString("{\"user_id\":\"1\",\"start_date\":\"2024-05-02\",\"end_date\":\"2024-05-05\"}"));
    }

    // Query values are percent-encoded: a stored id cannot add keys to the address.
    void historyQueryValuesAreEncoded() {
        // The stored token is sent as the user id. Unencoded, its '&' and '=' would form a second
        // user_id key, and the '#' in the last date would cut the query short; encoded they travel
        // as %26, %3D and %23.
        settings.setValue("token", "1&user_id=2");
        answerWith(kHistoryPath, ticketPage(tickets(1)));
        // Called on the view model without a dialog, so the first logged request is this one. The
        // 30 goes out as the offset unchanged; it is not a page number.
        test::runTask(appInstance<TripleChanceHistoryViewModel>().tripleChanceHistoryApi(30, "2024-06-15",
                                                                                         "2024-06-15#x"));
        QCOMPARE(
            rawQuery(requestsTo(kHistoryPath).at(0)),
            QString(
                "user_id=1%26user_id%3D2&limit=10&offset=30&from_date=2024-06-15&to_date=2024-06-15%23x"));
        QCOMPARE(appInstance<TripleChanceHistoryViewModel>().history()->historyTriplechance->size(), 1);
    }

    // A failed unclaimed or report load leaves nothing stored and no loading flag.
    void failedLoadsLeaveNothing() {
        auto& unclaimed = appInstance<UnclaimedTCViewModel>();
        auto& history = appInstance<TripleChanceHistoryViewModel>();
        // Two tickets are loaded first, so that the failing load has something to remove. Without
        // them an empty result would not show whether a failure clears what was stored.
        answerWith(kUnclaimedPath, ticketPage(tickets(2)));
        test::runTask(unclaimed.unclaimedTCHistoryApi(0, kTodayText, kTodayText));
        QCOMPARE(unclaimed.unclaimed()->historyTriplechance->size(), 2);
        failWith(kUnclaimedPath, 500);
        failWith(kReportPath, 404);
        test::runTask(unclaimed.unclaimedTCHistoryApi(0, kTodayText, kTodayText));
        test::runTask(history.tcReportHistoryApi(kTodayText, kTodayText));
        QVERIFY(!unclaimed.unclaimed() && !unclaimed.loading());
        QVERIFY(!history.report() && !history.reportLoading());
    }

    void contentAreaAndScreenshotsAtEachSize_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("800x600") << QSize(800, 600);
    }

    void contentAreaAndScreenshotsAtEachSize() {
        QFETCH(QSize, screen);
        // init() has already prepared a window, which is replaced by one of this row's size. This
        // has to happen before the dialog is opened, since the checks below measure the dialog
        // against the new screen.
        delete nav;
        makeWindow(screen);
        server.control("POST", kSeedTickets,
                       QJsonObject{{"username", "demo"}, {"count", 4}, {"day", kTodayText}, {"status", 1}});
        openDialogQuietly();
        auto* content = dialog->findChild<QWidget*>("infoContent");
        QVERIFY(content);
        // Rounded to the nearest pixel: 0.37 x 1920 = 710.4 gives 710, and 800 gives 296. The
        // height follows from the width of the screen.
        QCOMPARE(content->height(), int(std::lround(0.37 * screen.width())));
        // 6 % of the height inside the top and bottom edges.
        QCOMPARE(dialog->layout()->contentsMargins().top(), int(0.06 * screen.height()));
        QCOMPARE(dialog->layout()->contentsMargins().bottom(), int(0.06 * screen.height()));
        QVERIFY(dialog->width() <= screen.width() && dialog->height() <= screen.height());
        const QString size = QString("%1x%2").arg(screen.width()).arg(screen.height());

        auto* result = qobject_cast<ResultTripleC*>(dialog->currentTab());
        // The draws come from a prepared answer, as the seeding above makes tickets. The other
        // three tabs show the four seeded tickets through the server's endpoints.
        viewResults(result, resultAnswer(draws(5, 700)));
        screenshot("result_" + size);
        auto* history = showTab<GameTripleChanceHistory>(1);
        QVERIFY(runUntil([&] { return history->table()->rowTexts().size() == 4; }));
        screenshot("history_" + size);
        showTab<ReportLucky12Details>(2);
        QVERIFY(runUntil([&] { return reportDone(); }));
        screenshot("report_" + size);
        auto* unclaimed = showTab<UnClaimedTCTickets>(3);
        QVERIFY(
            runUntil([&] { return !unclaimed->veilShown() && unclaimed->table()->rowTexts().size() == 4; }));
        screenshot("unclaimed_" + size);
    }
};

// Makes the QApplication that widgets need and runs the slots. As the Q_OBJECT class is defined in
// a .cpp file, the moc output has to be included after it, or its meta-object code would be
// missing when linking.
QTEST_MAIN(TripleChanceInfoTest)
#include "test_triple_chance_info.moc"
