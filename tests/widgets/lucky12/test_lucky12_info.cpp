/*
 * Drives the four tabs of the Lucky 12 info dialog with simulated clicks and checks both what a
 * tab shows and the requests it sends. A test usually seeds tickets, calls openDialogQuietly, arms
 * a canned answer or fault and then shows a tab. That order matters: the opening loads would
 * otherwise use up the canned answer and be counted in the request log. Results arrive
 * asynchronously through shared view models, so the tests wait on a request count, a loading flag
 * or a row count before comparing. The tabs treat an empty or failed page differently, so an
 * expectation from one does not carry over to another.
 */
#include "common/async_test.h"
#include "common/info_dialog_stage.h"
#include "games/common/info/info_tabs.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/view_model/lucky12_history_view_model.h"
#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"
#include "games/lucky_card_12/view_model/unclaimed_lucky12_view_model.h"
#include "games/lucky_card_12/widgets/info_widget/lucky12_info_d.h"
#include "games/lucky_card_12/widgets/info_widget/lucky12_info_tabs.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>
#include <QUrlQuery>

using namespace vg;
using namespace std::chrono_literals;

namespace {

using test::row;

} // namespace

// The Lucky 12 info dialog against the stand-in server, offscreen, in virtual time.
class Lucky12InfoTest : public QObject, test::InfoDialogStage<Lucky12InfoD> {
    Q_OBJECT

public:
    // QObject has to stay the first base, because moc requires it. InfoDialogStage is inherited
    // privately, so its helpers serve the slots below but are not reachable from outside.
    Lucky12InfoTest() : InfoDialogStage(QStringLiteral("lucky12")) {}

private:
    // The defaults make lost, unclaimed tickets of today. These appear in GAME HISTORY but not
    // under UNCLAIMED TICKETS, which lists only won ones. Status 0 shows as PENDING, 1 as WIN and
    // 2 as LOSS.
    void seedTickets(int count, int status = 2, const QString& day = kTodayText, bool claimed = false) {
        server.control("POST", "/control/lucky12/seed-tickets",
                       QJsonObject{{"username", "demo"},
                                   {"count", count},
                                   {"day", day},
                                   {"status", status},
                                   {"claimed", claimed}});
    }

    // Opens the dialog, lets its opening loads finish and clears the log.
    void openDialogQuietly() {
        openDialog();
        // A request can be in the log before its answer has been handled, so the counts alone are
        // not enough and the two loading flags must drop as well. The counts use >= because this
        // helper only needs the opening loads to be over; that there is exactly one of each is
        // checked in openingSelectsResultAndLoadsTodayOnce.
        QVERIFY(runUntil([&] {
            return requestsTo("/api/lucky12/bet_history").size() >= 1 &&
                   requestsTo("/api/user-bets").size() >= 1 &&
                   requestsTo("/api/lucky12/unclaimd_history").size() >= 1 &&
                   !appInstance<UnclaimedLucky12ViewModel>().loading() &&
                   !appInstance<Lucky12HistoryViewModel>().reportLoading();
        }));
        // Settling comes before clearing, so that late work from opening does not land in the
        // emptied log. After this, the request counts in a test start from 0 and a toast belongs
        // to the test's own steps.
        settle();
        server.clearRequests();
        clearToast();
    }

private slots:
    // Runs once before the tests. If the server does not start, Qt Test runs none of them.
    void initTestCase() { QVERIFY(server.start()); }

    // Qt Test calls init and cleanup around each test function, and around each row of a
    // data-driven one, so every row opens its own dialog.
    void init() {
        beginCase<Lucky12Controller, Lucky12ResultViewModel, Lucky12HistoryViewModel,
                  UnclaimedLucky12ViewModel>(QStringLiteral("lucky12-info-terminal"));
    }

    void cleanup() { endCase(); }

    // Uses openDialog directly instead of openDialogQuietly, because the opening requests that the
    // helper clears away are the subject here.
    void openingSelectsResultAndLoadsTodayOnce() {
        openDialog();
        QCOMPARE(dialog->selectedIndex(), 0);
        QVERIFY(qobject_cast<ResultLucky12*>(dialog->currentTab()));
        QCOMPARE(dialog->tabLabels(), QStringList({"RESULT", "GAME HISTORY", "REPORT", "UNCLAIMED TICKETS"}));
        QVERIFY(runUntil([&] {
            return requestsTo("/api/lucky12/bet_history").size() == 1 &&
                   requestsTo("/api/user-bets").size() == 1 &&
                   requestsTo("/api/lucky12/unclaimd_history").size() == 1 &&
                   requestsTo("/api/lucky12/result").size() == 1;
        }));
        // The whole query is compared as text, so the parameter order and the date format count
        // too. Both dates are today although no day has been picked.
        QCOMPARE(rawQuery(requestsTo("/api/lucky12/bet_history").at(0)),
                 QString("user_id=1&limit=10&offset=0&from_date=2024-06-15&to_date=2024-06-15"));
        // The bodies are compared as raw JSON text to pin the value types: user_id travels as a
        // string, while limit and offset below are numbers. Comparing parsed objects would not pin
        // the key order.
        QCOMPARE(requestsTo("/api/user-bets").at(0).toObject().value("body").toString(),
                 QString("{\"user_id\":\"1\",\"start_date\":\"2024-06-15\",\"end_date\":\"2024-06-15\"}"));
        QCOMPARE(requestsTo("/api/lucky12/unclaimd_history").at(0).toObject().value("body").toString(),
                 QString("{\"user_id\":\"1\",\"limit\":10,\"offset\":0,\"from_date\":\"2024-06-15\","
                         "\"to_date\":\"2024-06-15\"}"));
        QVERIFY(rawQuery(requestsTo("/api/lucky12/result").at(0)).contains("offset=0"));
        QVERIFY(rawQuery(requestsTo("/api/lucky12/result").at(0)).contains("date=2024-06-15"));
        // The RESULT tab starts no load of its own.
        settle();
        // The count is taken again after settling, since a second load started by the tab could
        // arrive after the wait above had already ended.
        QCOMPARE(requestsTo("/api/lucky12/result").size(), 1);
        // A modal dialog: a tap beside it leaves it open.
        QTest::mouseClick(nav->top(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(nav->top()->content(), dialog.data());
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        settle();
        QCOMPARE(nav->depth(), 0);
    }

    void exactHeaders_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("headers");
        QTest::newRow("RESULT") << 0 << QStringList({"DRAW TIME", "RESULT", "BONUS"});
        QTest::newRow("GAME HISTORY")
            << 1
            << QStringList({"GAME ID", "PLAY", "WIN", "END", "STATUS", "RESULT", "DRAW TIME", "TICKET TIME"});
        QTest::newRow("REPORT") << 2
                                << QStringList(
                                       {"NAME", "PLAY", "WIN", "CLAIM", "UN CLAIM", "END", "COMM", "NTP"});
        QTest::newRow("UNCLAIMED TICKETS")
            << 3
            << QStringList({"Ticket ID", "Game ID", "Played", "WON", "END POINT", "STATUS", "RESULT",
                            "DRAW TIME", "TICKET TIME"});
    }

    // Runs once per row of exactHeaders_data. The header texts are compared literally, so the
    // mixed spellings, such as "GAME ID" in one tab and "Game ID" in another, are part of what is
    // checked.
    void exactHeaders() {
        QFETCH(int, tab);
        QFETCH(QStringList, headers);
        openDialogQuietly();
        dialog->selectTab(tab);
        settle();
        // The lookup goes by type instead of through a tab's own accessor, so the same code works
        // for all four tab classes.
        auto* table = dialog->currentTab()->findChild<info::InfoTable*>();
        QVERIFY(table);
        QCOMPARE(table->headerTexts(), headers);
    }

    void historyPagesByTen() {
        // 23 tickets make pages of 10, 10 and 3 rows, so page 4 is the first empty one.
        seedTickets(23);
        openDialogQuietly();
        auto* tab = showTab<GameLucky12History>(1);
        QVERIFY(tab);
        // Shown, it loads today once more, without the spinner.
        QVERIFY(!tab->table()->spinnerShown());
        // This load takes index 0 in the log. The loop below therefore finds its own requests at i
        // + 1.
        QVERIFY(runUntil([&] { return requestsTo("/api/lucky12/bet_history").size() == 1; }));
        QVERIFY(runUntil([&] { return tab->table()->rowTexts().size() == 10; }));

        const QStringList expected = {"offset=10", "offset=20", "offset=30"};
        // Each turn asks for offset (page - 1) * 10: i = 0 goes to page 2 with offset 10, i = 1 to
        // page 3 with 20, and i = 2 to page 4 with 30. The page number and the spinner change at
        // the click, before the answer is in, so they are checked before the wait.
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
            QCOMPARE(tab->page(), i + 2);
            QVERIFY(tab->table()->spinnerShown());
            QVERIFY(runUntil([&] { return !tab->isLoading(); }));
            QCOMPARE(
                rawQuery(requestsTo("/api/lucky12/bet_history").at(i + 1)),
                QString("user_id=1&limit=10&%1&from_date=2024-06-15&to_date=2024-06-15").arg(expected[i]));
        }
        // Page 4 is empty: back to 3, with the toast; the empty answer is what shows.
        QCOMPARE(tab->page(), 3);
        // The pager keeps its own text, so it is checked apart from the tab's page number; both
        // have to step back together.
        QCOMPARE(tab->pageControl()->pageText(), QString("3"));
        QCOMPARE(toast(), QString("No more data available"));
        QCOMPARE(tab->table()->emptyText(), QString("No Data Available"));
        screenshot("info_history_end_1920x1080");

        // Back one page: offset 10 again.
        clearToast();
        QTest::mouseClick(tab->pageControl()->previousButton(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return !tab->isLoading(); }));
        QCOMPARE(tab->page(), 2);
        // The ampersands on both sides make this match offset 10 exactly, and not a longer number
        // such as 100.
        QVERIFY(rawQuery(requestsTo("/api/lucky12/bet_history").last()).contains("&offset=10&"));
        QCOMPARE(tab->table()->rowTexts().size(), 10);
        QVERIFY(toast().isEmpty());
    }

    // Covers the lower end of paging: with no tickets at all the page number must not fall below
    // 1, neither by the previous button nor by the step back after an empty answer.
    void historyFirstPageEmptyStaysOnOne() {
        openDialogQuietly();
        auto* tab = showTab<GameLucky12History>(1);
        QVERIFY(runUntil([&] { return requestsTo("/api/lucky12/bet_history").size() == 1; }));
        settle();
        // The previous-page button on page 1 does nothing.
        QTest::mouseClick(tab->pageControl()->previousButton(), Qt::LeftButton);
        settle();
        // Still only the load from showing the tab, so the previous button sent nothing.
        QCOMPARE(requestsTo("/api/lucky12/bet_history").size(), 1);
        // Unlike the previous button, "View" does fetch, and the empty answer to it brings the
        // toast while the page stays at 1.
        QTest::mouseClick(tab->viewButtonWidget(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return !tab->isLoading(); }));
        QCOMPARE(tab->page(), 1);
        QCOMPARE(toast(), QString("No more data available"));
        QCOMPARE(tab->table()->emptyText(), QString("No Data Available"));
    }

    // Three ways for a load to fail: an HTTP error, a well-formed refusal with status 200, and an
    // answer that claims success but holds a row that cannot be read. The tab must treat all three
    // alike.
    void historyFailureKeepsTheLastPage_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");
        QTest::newRow("server error") << 500 << QString("{}");
        QTest::newRow("refused") << 200 << QString("{\"success\":false,\"message\":\"no\"}");
        QTest::newRow("unreadable") << 200 << QString("{\"success\":true,\"data\":[{\"ticket_id\":5}]}");
    }

    void historyFailureKeepsTheLastPage() {
        QFETCH(int, status);
        QFETCH(QString, answer);
        // Twelve tickets leave two rows for page 2. Seeing ten rows after the failure therefore
        // proves that page 1 is still shown.
        seedTickets(12);
        openDialogQuietly();
        auto* tab = showTab<GameLucky12History>(1);
        QVERIFY(runUntil([&] { return tab->table()->rowTexts().size() == 10; }));
        // Armed only after page 1 is in the table, and for one request, so that the failure hits
        // the load of page 2.
        server.fault(QJsonObject{
            {"path", "/api/lucky12/bet_history"}, {"status", status}, {"body", answer}, {"times", 1}});
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return !tab->isLoading(); }));
        // Nothing is shown about the failure; the stored page stays, so no toast either.
        QCOMPARE(tab->page(), 2);
        QCOMPARE(tab->table()->rowTexts().size(), 10);
        QVERIFY(toast().isEmpty());
    }

    // Pins how raw values become cell text. A missing amount or time shows as the word "null",
    // 100.0 loses its decimals and 12.5 keeps them. The rows also mix numbers, strings, nulls and
    // absent keys in status and win_number.
    void historyRows() {
        const QJsonArray rows = {
            row({{"period_no", 501},
                 {"amount", 100},
                 {"win_amount", 12.5},
                 {"end_amount", 100.0},
                 {"status", 0},
                 {"win_number", QJsonValue::Null},
                 {"drawtime", "10:00"},
                 {"ticket_time", "09:58"}}),
            row({{"period_no", 502}, {"amount", 20}, {"status", 2}, {"win_number", 5}}),
            row({{"period_no", 503}, {"status", 1}, {"win_number", 0}}),
            row({{"period_no", 504}, {"win_number", "2"}}),
            row({{"period_no", 505}, {"status", "2"}, {"win_number", 12}}),
        };
        openDialogQuietly();
        // Armed after the opening loads, so that the load started by showing the tab receives
        // these rows.
        answerWith("/api/lucky12/bet_history", QJsonObject{{"success", true}, {"data", rows}});
        auto* tab = showTab<GameLucky12History>(1);
        QVERIFY(runUntil([&] { return tab->table()->rowTexts().size() == 5; }));
        const QList<QStringList> got = tab->table()->rowTexts();
        // A null win_number gives the same icon as 0 does in the third row: HEART_J.
        QCOMPARE(got[0], QStringList({"501", "100", "12.5", "100", "PENDING", "assets/card_icons/HEART_J.png",
                                      "10:00", "09:58"}));
        QCOMPARE(got[1], QStringList({"502", "20", "null", "null", "LOSS", "assets/card_icons/HEART_Q.png",
                                      "null", "null"}));
        QCOMPARE(got[2][4], QString("WIN"));
        QCOMPARE(got[2][5], QString("assets/card_icons/HEART_J.png"));
        // This row has no status at all and still shows WIN: only the numbers 0 and 2 lead to
        // another text.
        QCOMPARE(got[3][4], QString("WIN"));
        // The win_number came as the string "2" and still picks an icon, so strings are accepted
        // there.
        QCOMPARE(got[3][5], QString("assets/card_icons/SPADE_K.png"));
        // The status is the string "2", not the number, so it does not count as a loss. Status is
        // stricter about its type than win_number.
        QCOMPARE(got[4][4], QString("WIN"));
        QCOMPARE(got[4][5], QString("assets/card_icons/CLUB_J.png"));
        screenshot("info_history_1920x1080");
    }

    // A successful answer without a "data" key must leave the table with its ordinary empty text.
    void historyAnswerWithoutData() {
        openDialogQuietly();
        answerWith("/api/lucky12/bet_history", QJsonObject{{"success", true}});
        auto* tab = showTab<GameLucky12History>(1);
        QVERIFY(runUntil([&] { return appInstance<Lucky12HistoryViewModel>().historyModel().has_value(); }));
        settle();
        QCOMPARE(tab->table()->emptyText(), QString("No Data Available"));
    }

    // Follows one running request count through the whole test: 1 after showing the tab, 3 after
    // two page steps, 4 after the from day and 5 after the to day. A step that should send nothing
    // is proved by the count standing still.
    void historyDatePickers() {
        openDialogQuietly();
        auto* tab = showTab<GameLucky12History>(1);
        QVERIFY(runUntil([&] { return requestsTo("/api/lucky12/bet_history").size() == 1; }));
        // Both fields show today while fromDate() is still unset. This tab shows days with
        // slashes, the report and unclaimed tabs with dashes, and the requests use dashes
        // throughout.
        QCOMPARE(tab->fromField()->dateText(), QString("2024/06/15"));
        QCOMPARE(tab->toField()->dateText(), QString("2024/06/15"));

        // The from picker: 1 January 2024 to today, no day marked while none is chosen.
        QTest::mouseClick(tab->fromField()->calendarButton(), Qt::LeftButton);
        settle();
        QVERIFY(picker());
        QCOMPARE(picker()->first(), QDate(2024, 1, 1));
        QCOMPARE(picker()->last(), kToday);
        QVERIFY(!picker()->marked());
        // Cancelled: nothing changes, nothing is sent.
        picker()->cancel();
        settle();
        QVERIFY(!picker());
        QVERIFY(!tab->fromDate());
        QCOMPARE(requestsTo("/api/lucky12/bet_history").size(), 1);

        // Go to page 3 first: a picked day goes back to page 1.
        seedTickets(30, 2, "2024-03-05");
        // The two clicks follow each other without a wait, and each sends its own request, which
        // takes the count from 1 to 3.
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        QVERIFY(runUntil(
            [&] { return !tab->isLoading() && requestsTo("/api/lucky12/bet_history").size() == 3; }));
        clearToast();

        QTest::mouseClick(tab->fromField()->calendarButton(), Qt::LeftButton);
        settle();
        // The pick itself starts the load; no tap on "View" is needed here, unlike in the report
        // tab.
        QVERIFY(picker()->choose(QDate(2024, 3, 5)));
        settle();
        QCOMPARE(tab->page(), 1);
        QVERIFY(runUntil(
            [&] { return !tab->isLoading() && requestsTo("/api/lucky12/bet_history").size() == 4; }));
        // With only a from date chosen, the to date sent is today.
        QCOMPARE(rawQuery(requestsTo("/api/lucky12/bet_history").last()),
                 QString("user_id=1&limit=10&offset=0&from_date=2024-03-05&to_date=2024-06-15"));
        QCOMPARE(tab->fromField()->dateText(), QString("2024/03/05"));
        // Today has no tickets in this test, so ten rows can only come from the 30 seeded on 5
        // March: the new range reached the server.
        QCOMPARE(tab->table()->rowTexts().size(), 10);

        // The to picker opens on today; a day outside the range cannot be chosen.
        QTest::mouseClick(tab->toField()->calendarButton(), Qt::LeftButton);
        settle();
        QCOMPARE(picker()->marked(), std::optional<QDate>(kToday));
        // choose() returns false for a day the picker does not offer. The two tries lie just
        // outside the range, one day before 1 January 2024 and one day after today.
        QVERIFY(!picker()->choose(QDate(2023, 12, 31)));
        QVERIFY(!picker()->choose(kToday.addDays(1)));
        QVERIFY(picker()->choose(QDate(2024, 3, 4)));
        QVERIFY(runUntil(
            [&] { return !tab->isLoading() && requestsTo("/api/lucky12/bet_history").size() == 5; }));
        // Nothing checks the order of the two days.
        QCOMPARE(rawQuery(requestsTo("/api/lucky12/bet_history").last()),
                 QString("user_id=1&limit=10&offset=0&from_date=2024-03-05&to_date=2024-03-04"));

        // The "ALL" mark enters no request.
        QTest::mouseClick(tab->allBox(), Qt::LeftButton);
        QVERIFY(tab->allMarked());
        settle();
        QCOMPARE(requestsTo("/api/lucky12/bet_history").size(), 5);
    }

    // Leaving a tab drops its page and picked days, while tapping the tab already shown must do
    // nothing. The pointer taken before the switch is not used after it; the tab is fetched again
    // from the dialog.
    void switchingTabsStartsOver() {
        openDialogQuietly();
        auto* tab = showTab<GameLucky12History>(1);
        QVERIFY(runUntil([&] { return requestsTo("/api/lucky12/bet_history").size() == 1; }));
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return !tab->isLoading(); }));
        // A tap on the tab already shown keeps its state.
        QTest::mouseClick(dialog->tabButton(1), Qt::LeftButton);
        settle();
        QCOMPARE(dialog->currentTab(), static_cast<QWidget*>(tab));
        // One load from showing the tab and one from the next button; the tap on the current tab
        // added none.
        QCOMPARE(requestsTo("/api/lucky12/bet_history").size(), 2);

        QTest::mouseClick(dialog->tabButton(0), Qt::LeftButton);
        settle();
        QTest::mouseClick(dialog->tabButton(1), Qt::LeftButton);
        settle();
        auto* fresh = qobject_cast<GameLucky12History*>(dialog->currentTab());
        QVERIFY(fresh);
        QCOMPARE(fresh->page(), 1);
        QVERIFY(!fresh->fromDate() && !fresh->toDate());
        // The third request shows that coming back loads again, and its offset 0 that it starts
        // from the first page.
        QVERIFY(runUntil([&] { return requestsTo("/api/lucky12/bet_history").size() == 3; }));
        QVERIFY(rawQuery(requestsTo("/api/lucky12/bet_history").last())
                    .contains("offset=0&from_date=2024-06-15"));
    }

    // An empty line stands for "no report": the test then expects the empty text and no rows.
    void reportRows_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("line");
        QTest::newRow("no data") << QString("{\"start_date\":\"2024-06-15\",\"end_date\":\"2024-06-15\"}")
                                 << QStringList();
        QTest::newRow("data null") << QString("{\"data\":null}") << QStringList();
        // All amounts being zero is still a report and gives a row. The name cell shows the
        // logged-in user "demo", not the "Other" from the answer.
        QTest::newRow("zeros")
            << QString("{\"data\":{\"name\":\"Other\",\"total_bet\":0,\"total_win\":0,\"claim\":0,"
                       "\"unclaim\":0,\"end_amount\":0,\"commission\":0,\"ntp\":0}}")
            << QStringList({"demo", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"});
        // Numbers get two decimals, so 150 becomes 150.00 and 2.345 becomes 2.35. The missing
        // unclaim gives an empty cell, and text such as "n/a" passes through unchanged.
        QTest::newRow("decimals and a missing amount")
            << QString("{\"data\":{\"total_bet\":150,\"total_win\":12.5,\"claim\":2.345,\"end_amount\":-7,"
                       "\"commission\":\"n/a\",\"ntp\":12.5}}")
            << QStringList({"demo", "150.00", "12.50", "2.35", "", "-7.00", "n/a", "12.50"});
        // An array where an object belongs counts as no report and raises no error message.
        QTest::newRow("unreadable") << QString("{\"data\":[]}") << QStringList();
    }

    void reportRows() {
        QFETCH(QString, answer);
        QFETCH(QStringList, line);
        openDialogQuietly();
        server.fault(QJsonObject{{"path", "/api/user-bets"}, {"body", answer}, {"times", 1}});
        auto* tab = showTab<ReportLucky12Details>(2);
        // The request has to be seen first. The loading flag is also false before the load begins,
        // so waiting on the flag alone could end at once.
        QVERIFY(runUntil([&] { return requestsTo("/api/user-bets").size() == 1; }));
        QVERIFY(runUntil([&] { return !appInstance<Lucky12HistoryViewModel>().reportLoading(); }));
        settle();
        if (line.isEmpty()) {
            QCOMPARE(tab->table()->emptyText(), QString("No report found for today"));
            QVERIFY(tab->table()->rowTexts().isEmpty());
        } else {
            QCOMPARE(tab->table()->rowTexts(), QList<QStringList>({line}));
        }
        QVERIFY(toast().isEmpty());
    }

    void reportSpinnerAndFailure() {
        openDialogQuietly();
        // The 300 ms delay holds the answer back long enough to see the loading flag and the
        // spinner before the failure ends them.
        server.fault(QJsonObject{
            {"path", "/api/user-bets"}, {"status", 500}, {"body", "{}"}, {"delayMs", 300}, {"times", 1}});
        auto* tab = showTab<ReportLucky12Details>(2);
        QVERIFY(runUntil([&] { return appInstance<Lucky12HistoryViewModel>().reportLoading(); }));
        settle();
        QVERIFY(tab->table()->spinnerShown());
        QVERIFY(runUntil([&] { return !appInstance<Lucky12HistoryViewModel>().reportLoading(); }));
        settle();
        QCOMPARE(tab->table()->emptyText(), QString("No report found for today"));
        QVERIFY(!appInstance<Lucky12HistoryViewModel>().reportDetails());
        QVERIFY(toast().isEmpty());
    }

    // The two days are picked one after the other, end first, and "View" is tapped at each stage.
    // The count stays at 1 until both are set, then rises to 2.
    void reportViewNeedsBothDays() {
        seedTickets(3, 1, "2024-05-01");
        openDialogQuietly();
        auto* tab = showTab<ReportLucky12Details>(2);
        QVERIFY(runUntil([&] { return requestsTo("/api/user-bets").size() == 1; }));
        QCOMPARE(tab->startField()->dateText(), QString("2024-06-15"));
        QCOMPARE(tab->endField()->dateText(), QString("2024-06-15"));
        // Unset days show today but do not count.
        QTest::mouseClick(tab->viewButtonWidget(), Qt::LeftButton);
        settle();
        QCOMPARE(requestsTo("/api/user-bets").size(), 1);

        QTest::mouseClick(tab->endField()->calendarButton(), Qt::LeftButton);
        settle();
        // The end picker opens with today marked, while the start picker further down opens with
        // no day marked.
        QCOMPARE(picker()->marked(), std::optional<QDate>(kToday));
        QVERIFY(picker()->choose(QDate(2024, 5, 2)));
        settle();
        // Picking fetches nothing; only the end day is picked, so "View" sends nothing.
        QCOMPARE(tab->endField()->dateText(), QString("2024-05-02"));
        QTest::mouseClick(tab->viewButtonWidget(), Qt::LeftButton);
        settle();
        QCOMPARE(requestsTo("/api/user-bets").size(), 1);

        QTest::mouseClick(tab->startField()->calendarButton(), Qt::LeftButton);
        settle();
        QVERIFY(!picker()->marked());
        // Confirming without a day changes nothing.
        picker()->confirm();
        settle();
        QVERIFY(!tab->startDate());
        QTest::mouseClick(tab->startField()->calendarButton(), Qt::LeftButton);
        settle();
        QVERIFY(picker()->choose(QDate(2024, 5, 1)));
        settle();
        QTest::mouseClick(tab->viewButtonWidget(), Qt::LeftButton);
        QVERIFY(runUntil([&] {
            return requestsTo("/api/user-bets").size() == 2 &&
                   !appInstance<Lucky12HistoryViewModel>().reportLoading();
        }));
        // Compared as a parsed object, so key order does not matter here. The days are the picked
        // ones, not today.
        QCOMPARE(body(requestsTo("/api/user-bets").last()),
                 QJsonObject({{"user_id", "1"}, {"start_date", "2024-05-01"}, {"end_date", "2024-05-02"}}));
        settle();
        // Three won tickets of 10 points, 100 won each, none claimed; 5 % commission.
        QCOMPARE(tab->table()->rowTexts(), QList<QStringList>({{"demo", "30.00", "300.00", "0.00", "300.00",
                                                                "-270.00", "1.50", "-271.50"}}));
        screenshot("info_report_1920x1080");
    }

    void unclaimedPaging() {
        // Ten rows are the edge case: a full page does not tell whether more follow, so the tab
        // has to ask.
        seedTickets(10, 1);
        openDialogQuietly();
        auto* tab = showTab<UnClaimedLucky12Tickets>(3);
        QVERIFY(runUntil(
            [&] { return !tab->veilShown() && requestsTo("/api/lucky12/unclaimd_history").size() == 1; }));
        QCOMPARE(tab->table()->rowTexts().size(), 10);
        // Exactly ten rows: the right arrow fetches page 2, which is empty.
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        QVERIFY(tab->veilShown());
        QVERIFY(runUntil([&] { return !tab->veilShown(); }));
        QCOMPARE(body(requestsTo("/api/lucky12/unclaimd_history").last()).value("offset").toInt(), 10);
        // The page steps back to 1, but the table keeps showing the empty answer and not the ten
        // rows from before. Unlike in GAME HISTORY, no toast appears at this point.
        QCOMPARE(tab->page(), 1);
        QCOMPARE(tab->pageControl()->pageText(), QString("1"));
        QCOMPARE(tab->table()->emptyText(), QString("No report found"));
        QVERIFY(toast().isEmpty());
        // Now the right arrow gives the toast and the left arrow does nothing.
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        QTest::mouseClick(tab->pageControl()->previousButton(), Qt::LeftButton);
        settle();
        QCOMPARE(toast(), QString("No more data available"));
        // Still the two requests from before. The empty page now held is shorter than ten rows, so
        // the right arrow ends with the toast instead of a fetch.
        QCOMPARE(requestsTo("/api/lucky12/unclaimd_history").size(), 2);
    }

    void unclaimedNineRowsEndTheList() {
        // Seventeen tickets are seeded in all and nine should be listed. That is one short of a
        // full page, so the tab knows the list is over.
        seedTickets(9, 1);
        seedTickets(4, 1, kTodayText, true); // claimed: not listed
        seedTickets(4, 2);                   // lost: not listed
        openDialogQuietly();
        auto* tab = showTab<UnClaimedLucky12Tickets>(3);
        QVERIFY(runUntil(
            [&] { return !tab->veilShown() && requestsTo("/api/lucky12/unclaimd_history").size() == 1; }));
        QCOMPARE(tab->table()->rowTexts().size(), 9);
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        settle();
        QCOMPARE(toast(), QString("No more data available"));
        QCOMPARE(tab->page(), 1);
        // The toast came without a request, which sets this case apart from the one with exactly
        // ten rows.
        QCOMPARE(requestsTo("/api/lucky12/unclaimd_history").size(), 1);
        screenshot("info_unclaimed_1920x1080");
    }

    void unclaimedPickedDayGoesBackToPageOne() {
        QJsonArray ten;
        for (int i = 0; i < 10; ++i)
            ten.append(row({{"ticket_id", QString("T%1").arg(i)}, {"period_no", 10 + i}}));
        const QJsonObject full{{"success", true}, {"data", ten}};
        openDialogQuietly();
        // The full page is armed three times, for the load on showing the tab and for pages 2 and
        // 3. The load after the picked day then gets the server's own answer.
        answerWith("/api/lucky12/unclaimd_history", full, 3);
        auto* tab = showTab<UnClaimedLucky12Tickets>(3);
        QVERIFY(runUntil([&] { return !tab->veilShown() && tab->table()->rowTexts().size() == 10; }));
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return !tab->veilShown(); }));
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return !tab->veilShown(); }));
        QCOMPARE(tab->page(), 3);
        // Page 3 means offset (3 - 1) * 10 = 20.
        QCOMPARE(body(requestsTo("/api/lucky12/unclaimd_history").last()).value("offset").toInt(), 20);

        QTest::mouseClick(tab->startField()->calendarButton(), Qt::LeftButton);
        settle();
        // Opens on today while no day has been picked.
        QCOMPARE(picker()->marked(), std::optional<QDate>(kToday));
        QVERIFY(picker()->choose(QDate(2024, 2, 29)));
        QVERIFY(runUntil(
            [&] { return !tab->veilShown() && requestsTo("/api/lucky12/unclaimd_history").size() == 4; }));
        // Only the start day was picked, so the end day sent is today, and the offset is back at
        // 0.
        QCOMPARE(body(requestsTo("/api/lucky12/unclaimd_history").last()),
                 QJsonObject({{"user_id", "1"},
                              {"limit", 10},
                              {"offset", 0},
                              {"from_date", "2024-02-29"},
                              {"to_date", "2024-06-15"}}));
        QCOMPARE(tab->page(), 1);
        QCOMPARE(tab->startField()->dateText(), QString("2024-02-29"));
    }

    // This tab shows win_number as a plain number where GAME HISTORY shows a card icon, and a
    // missing or null one becomes "0", not "null".
    void unclaimedRowsAndVeil() {
        const QJsonArray rows = {
            row({{"ticket_id", "T1"},
                 {"period_no", 77},
                 {"total_bet_amount", 10},
                 {"total_win_amount", 12.5},
                 {"end_amount", 100.0},
                 {"status", 1},
                 {"win_number", 4},
                 {"drawtime", "10:00"},
                 {"ticket_time", "09:59"}}),
            row({{"period_no", 78}, {"status", 0}}),
            row({{"period_no", 79}, {"status", 2}, {"win_number", QJsonValue::Null}}),
        };
        openDialogQuietly();
        // A refused answer with rows is shown like any other.
        answerWith("/api/lucky12/unclaimd_history", QJsonObject{{"success", false}, {"data", rows}}, 1, 400);
        auto* tab = showTab<UnClaimedLucky12Tickets>(3);
        QVERIFY(runUntil([&] { return tab->veilShown(); }));
        auto* veil = tab->findChild<QWidget*>("loadingVeil");
        QVERIFY(veil && veil->isVisible());
        // Under the veil no control works.
        QTest::mouseClick(tab->viewButtonWidget(), Qt::LeftButton);
        // Calls the paging method directly, so that the guard inside the tab is tested and not
        // only the veil catching clicks.
        tab->nextPage();
        settle();
        QVERIFY(toast().isEmpty());
        QVERIFY(runUntil([&] { return !tab->veilShown(); }));
        QVERIFY(!veil->isVisible());
        // Neither attempt under the veil was sent, nor was one kept back and sent after it lifted.
        QCOMPARE(requestsTo("/api/lucky12/unclaimd_history").size(), 1);
        const auto got = tab->table()->rowTexts();
        QCOMPARE(got.size(), 3);
        QCOMPARE(got[0], QStringList({"T1", "77", "10", "12.5", "100", "WIN", "4", "10:00", "09:59"}));
        QCOMPARE(got[1], QStringList({"null", "78", "null", "null", "null", "PENDING", "0", "null", "null"}));
        QCOMPARE(got[2][5], QString("LOSS"));
        QCOMPARE(got[2][6], QString("0"));
    }

    // A failed page 2 is handled like an empty one: the page goes back to 1 and the ten rows give
    // way to the empty text. In GAME HISTORY a failure leaves both the page number and the rows
    // alone.
    void unclaimedFailureStepsBack() {
        QJsonArray ten;
        for (int i = 0; i < 10; ++i)
            ten.append(row({{"ticket_id", QString("T%1").arg(i)}}));
        openDialogQuietly();
        answerWith("/api/lucky12/unclaimd_history", QJsonObject{{"success", true}, {"data", ten}});
        auto* tab = showTab<UnClaimedLucky12Tickets>(3);
        QVERIFY(runUntil([&] { return !tab->veilShown() && tab->table()->rowTexts().size() == 10; }));
        // Armed only once page 1 has loaded, so that the next click is the one that fails.
        failWith("/api/lucky12/unclaimd_history", 500);
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        QVERIFY(runUntil(
            [&] { return !tab->veilShown() && requestsTo("/api/lucky12/unclaimd_history").size() == 2; }));
        QCOMPARE(tab->page(), 1);
        QCOMPARE(tab->table()->emptyText(), QString("No report found"));
        QVERIFY(toast().isEmpty());
    }

    // In this tab a failed load ends like an empty page, with a step back and the toast, because
    // what counts is whether the shared list holds rows afterwards.
    void resultTabPagesThroughTheResultOperation() {
        openDialogQuietly();
        auto* tab = showTab<ResultLucky12>(0);
        QVERIFY(tab);
        QCOMPARE(tab->dateText(), QString("2024/06/15"));
        // Every page of today fails, so the shared list stays empty: each load steps back.
        failWith("/api/lucky12/result", 500, 10);
        QTest::mouseClick(tab->pageControl()->nextButton(), Qt::LeftButton);
        // The page number moves at the click and falls back to 1 only when the load has ended.
        QCOMPARE(tab->page(), 2);
        QVERIFY(tab->table()->spinnerShown());
        QVERIFY(runUntil([&] { return !tab->isLoading(); }));
        QVERIFY(rawQuery(requestsTo("/api/lucky12/result").last()).contains("offset=10"));
        QVERIFY(rawQuery(requestsTo("/api/lucky12/result").last()).contains("date=2024-06-15"));
        QCOMPARE(tab->page(), 1);
        QCOMPARE(toast(), QString("No more data available"));
        QCOMPARE(tab->table()->emptyText(), QString("No Data Available"));

        // A picked day travels as "yyyy-MM-dd" with page 1.
        clearToast();
        QTest::mouseClick(tab->calendarButton(), Qt::LeftButton);
        settle();
        // This picker has a wider range than the one in GAME HISTORY and also offers days after
        // today.
        QCOMPARE(picker()->first(), QDate(2020, 1, 1));
        QCOMPARE(picker()->last(), QDate(2100, 1, 1));
        QCOMPARE(picker()->marked(), std::optional<QDate>(kToday));
        QVERIFY(picker()->choose(QDate(2024, 3, 5)));
        // Two requests in all, one for the next button and one for the picked day: showing the tab
        // sent none. The armed failures cover this load too, and the page still does not drop
        // below 1.
        QVERIFY(runUntil([&] { return !tab->isLoading() && requestsTo("/api/lucky12/result").size() == 2; }));
        QVERIFY(rawQuery(requestsTo("/api/lucky12/result").last()).contains("offset=0"));
        QVERIFY(rawQuery(requestsTo("/api/lucky12/result").last()).contains("date=2024-03-05"));
        QCOMPARE(tab->dateText(), QString("2024/03/05"));
        QCOMPARE(tab->page(), 1);
    }

    void resultRowsShowTheSharedList() {
        QJsonArray rows;
        // card_index and color_index are the same in every row while win_number runs from 9 to 11,
        // so a change of icon can only come from win_number. Only the first row has a jackpot
        // above 1.
        for (int i = 0; i < 3; ++i)
            rows.append(row({{"id", i},
                             {"period_no", 900 - i},
                             {"win_number", 9 + i},
                             {"card_index", 2},
                             {"color_index", 3},
                             {"jackpot", i == 0 ? 3 : 1},
                             {"status", 1},
                             {"time", "x"}}));
        openDialogQuietly();
        answerWith("/api/lucky12/result",
                   QJsonObject{{"success", true}, {"message", "ok"}, {"win_amount", 0}, {"result_16", rows}});
        auto* tab = showTab<ResultLucky12>(0);
        // The tab does not load when shown, so "View" has to be tapped to fetch the armed answer.
        QTest::mouseClick(tab->viewButtonWidget(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return !tab->isLoading(); }, 10s));
        const auto got = tab->table()->rowTexts();
        QCOMPARE(got.size(), 3);
        // A jackpot of 3 gives the 3x image, while a jackpot of 1 in the next row leaves the cell
        // empty. The icon goes from HEART_J for 9 to SPADE_J for 10.
        QCOMPARE(got[0], QStringList({"900", "assets/card_icons/HEART_J.png", "assets/jackpot/3x.png"}));
        QCOMPARE(got[1], QStringList({"899", "assets/card_icons/SPADE_J.png", ""}));
        QVERIFY(toast().isEmpty());
        // The balance re-read after the page found this terminal's session in order: no session
        // dialog over the tabs, and the RESULT tab still shown.
        QVERIFY(runUntil([&] { return !test::requestsUnder(server, "/api/profile").isEmpty(); }));
        // Seeing the profile request does not mean its answer has been handled. The short wait
        // gives a session dialog the chance to appear before the top of the stack is checked.
        QTest::qWait(50);
        settle();
        QCOMPARE(nav->top()->content(), dialog.data());
        QCOMPARE(dialog->currentTab(), tab);
        screenshot("info_result_1920x1080");
    }

    // Opens every tab in a small window. Each wait fits the tab it belongs to, so that a
    // screenshot shows loaded rows and not a spinner or the veil.
    void screenshotsBelow850() {
        // The window is replaced before the dialog opens, so that the dialog is laid out for 800 x
        // 600 from the start.
        delete nav;
        makeWindow(QSize(800, 600));
        // Won and unclaimed tickets fill both the history and the unclaimed tab, so one seeding
        // serves all the screenshots.
        seedTickets(4, 1);
        openDialogQuietly();
        screenshot("info_result_800x600");
        showTab<GameLucky12History>(1);
        QVERIFY(runUntil([&] { return requestsTo("/api/lucky12/bet_history").size() == 1; }));
        settle();
        screenshot("info_history_800x600");
        showTab<ReportLucky12Details>(2);
        QVERIFY(runUntil([&] {
            return requestsTo("/api/user-bets").size() == 1 &&
                   !appInstance<Lucky12HistoryViewModel>().reportLoading();
        }));
        screenshot("info_report_800x600");
        auto* unclaimed = showTab<UnClaimedLucky12Tickets>(3);
        QVERIFY(
            runUntil([&] { return !unclaimed->veilShown() && unclaimed->table()->rowTexts().size() == 4; }));
        screenshot("info_unclaimed_800x600");
        // The dialog must fit inside the window in both directions after all four tabs have been
        // shown.
        QVERIFY(dialog->width() <= 800 && dialog->height() <= 600);
    }
};

QTEST_MAIN(Lucky12InfoTest)
#include "test_lucky12_info.moc"
