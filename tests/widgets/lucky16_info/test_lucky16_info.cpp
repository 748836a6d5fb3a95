/*
 * Tests the Lucky 16 info dialog from its view model up to the printed ticket. A typical test
 * scripts the server's answers, opens the dialog or calls the view model, waits in virtual time
 * for the loads, and then compares the recorded requests and the texts shown. The order matters:
 * an answer must be scripted before the action that asks for it, because opening the dialog starts
 * its loads at once. View model, controller and printing are shared application instances, so a
 * test can change them directly and watch the dialog follow. The server is started once, while the
 * window and these instances are prepared for each test.
 */
#include "common/async_test.h"
#include "common/info_dialog_stage.h"
#include "games/common/info/info_tabs.h"
#include "games/common/widgets/code128_view.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"
#include "games/lucky_card_16/controller/printing_l16_controller.h"
#include "games/lucky_card_16/info/lucky16_info_d.h"
#include "games/lucky_card_16/info/lucky16_info_tabs.h"
#include "games/lucky_card_16/info/ticket_preview.h"
#include "games/lucky_card_16/view_model/lucky16_history_view_model.h"
#include "games/lucky_card_16/widgets/lucky16_btn.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace vg;
using namespace std::chrono_literals;
using lucky16::GameHistory;
using lucky16::ReportDetails;
using lucky16::TicketPreview;
using lucky16::TodayResultHistory;

namespace {

// These paths serve twice, for scripting an answer and for picking out the recorded requests, so
// both always speak of the same endpoint.
const QString kHistoryPath = QStringLiteral("/api/lucky16/bet_history");
const QString kTodayPath = QStringLiteral("/api/lucky16/today_result");
const QString kReportPath = QStringLiteral("/api/user-bets");
const QString kPreviewPath = QStringLiteral("/api/gameticket_detail");

using test::row;

// Rows count down from period 900 while stakes grow by 10 and tickets count up from 5830; even
// indexes win 100, odd ones nothing. Index 1 is period 899, stake 20, win 0, ticket 5831. A test
// can thus work out any row from its index.
QJsonObject historyAnswer(int count, bool success = true) {
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(row({{"period_no", 900 - i},
                         {"amount", 10 * (i + 1)},
                         {"win_amount", i % 2 ? 0 : 100},
                         {"ticket_id", QString::number(5830 + i)}}));
    return QJsonObject{{"success", success}, {"message", "ok"}, {"result_count", count}, {"data", rows}};
}

// The win number and the jackpot are JSON values and are sent as given, so a draw can carry a card
// or a multiplier that has no picture.
QJsonObject draw(int periodNo, const QJsonValue& winNumber, const QJsonValue& jackpot, const QString& time) {
    return row({{"id", periodNo},
                {"period_no", periodNo},
                {"win_number", winNumber},
                {"card_index", 1},
                {"color_index", 0},
                {"jackpot", jackpot},
                {"status", 1},
                {"time", time}});
}

QJsonObject todayAnswer(const QJsonArray& rows, bool status = true) {
    return QJsonObject{{"status", status}, {"message", "ok"}, {"data", rows}};
}

// The name differs from the signed-in user's on purpose: the table is expected to show the user's
// own name, and equal names would hide a mix-up. Without data the key is still sent, as null.
QJsonObject reportAnswer(bool withData = true) {
    QJsonObject o{{"start_date", "2024-06-01"}, {"end_date", "2024-06-15"}};
    if (withData)
        o.insert("data", row({{"user_id", 1},
                              {"name", "someone else"},
                              {"total_bet", 500},
                              {"total_win", 200},
                              {"claim", 150},
                              {"unclaim", 50},
                              {"end_amount", 300},
                              {"commission", 12.5},
                              {"ntp", 287.5}}));
    else
        o.insert("data", QJsonValue::Null);
    return o;
}

QJsonObject previewAnswer(const QJsonArray& bets) {
    return QJsonObject{{"success", true}, {"message", "ok"}, {"data", QJsonObject{{"bets", bets}}}};
}

// All bets carry the same ticket and period, as lines of one ticket. The id and the amount take
// any JSON value, so that unreadable ones can be sent too.
QJsonObject bet(const QJsonValue& gameId, const QJsonValue& amount,
                const QString& time = "2024-06-15T14:05:00Z") {
    return row({{"game_id", gameId},
                {"amount", amount},
                {"period_no", 812},
                {"ticket_id", "5830"},
                {"ticket_time", time}});
}

// The stakes add up to 60, and the odd count leaves the last line of the preview half filled.
const QJsonArray kThreeBets{bet(1, 10), bet(6, 20), bet(16, 30)};

} // namespace

// The Lucky 16 info dialog, its history view model and the ticket preview against the stand-in
// server's Lucky 16 API, offscreen, in virtual time on 2024-06-15 at noon. Answers are scripted
// where a test says exactly what the server sent.
class Lucky16InfoTest : public QObject, test::InfoDialogStage<Lucky16InfoD> {
    Q_OBJECT

public:
    Lucky16InfoTest() : InfoDialogStage(QStringLiteral("lucky16_info")) {}

private:
    // Scripted answers of the Lucky 16 server.
    void answerWithRaw(const QString& path, const QString& answer, int times = 1, int delayMs = 0) {
        // The body is passed on as text, which lets a test send answers of the wrong shape. By
        // default the script covers one request, so successive calls in a test each get an answer
        // of their own.
        QJsonObject f{{"server", "lucky16"},
                      {"path", path},
                      {"body", answer},
                      {"contentType", "application/json"},
                      {"times", times}};
        // The key is left out when there is no delay.
        if (delayMs)
            f.insert("delayMs", delayMs);
        server.fault(f);
    }
    void answerWith(const QString& path, const QJsonObject& answer, int times = 1, int delayMs = 0) {
        answerWithRaw(path, test::jsonText(answer), times, delayMs);
    }
    void failWith(const QString& path, int status) {
        server.fault(QJsonObject{
            {"server", "lucky16"}, {"path", path}, {"status", status}, {"body", "{}"}, {"times", 1}});
    }

    Lucky16HistoryViewModel& vm() { return appInstance<Lucky16HistoryViewModel>(); }
    Lucky16Controller& controller() { return appInstance<Lucky16Controller>(); }

    // Runs a view-model operation to its end.
    void finish(QCoro::Task<> task) {
        // Set by the wrapper once the task has ended, since the wait below can only poll a
        // condition.
        bool done = false;
        // The captures live in this lambda object and not in the coroutine, so it has to stay
        // alive until the task is over. The task itself is a parameter, which the coroutine keeps
        // for as long as it runs.
        auto wrapper = [&](QCoro::Task<> t) -> QCoro::Task<> {
            co_await std::move(t);
            done = true;
        };
        // The result is held in a variable so that the wrapping task lives through the wait.
        auto w = wrapper(std::move(task));
        QVERIFY(runUntil([&] { return done; }, 10s));
    }

    // For the history and today's results this tells only that the requests went out; a test that
    // needs their data also waits for the view model to hold it. The report's flag is off before
    // the load starts too, so its request must have been seen as well.
    bool openingLoadsDone() {
        return requestsTo(kHistoryPath).size() >= 1 && requestsTo(kTodayPath).size() >= 1 &&
               requestsTo(kReportPath).size() >= 1 && !vm().reportLoading();
    }

    // Opens the dialog with these answers and lets its three loads finish.
    void openWith(const QJsonObject& history, const QJsonObject& today, const QJsonObject& report) {
        answerWith(kHistoryPath, history);
        answerWith(kTodayPath, today);
        answerWith(kReportPath, report);
        openDialog();
        QVERIFY(runUntil([&] { return openingLoadsDone(); }));
        settle();
    }

    // Null when no dialog is open, and also when the top one is something else, such as the info
    // dialog itself.
    TicketPreview* preview() const {
        return nav->top() ? qobject_cast<TicketPreview*>(nav->top()->content()) : nullptr;
    }

    // The history's print icon of row `index`, tapped with the preview answered by `answer`.
    void openPreview(int index, const QJsonObject& answer) {
        // The history must be the current tab, or the cast gives null and the helper stops here.
        auto* tab = qobject_cast<GameHistory*>(dialog->currentTab());
        QVERIFY(tab);
        QAbstractButton* icon = tab->printIcon(index);
        QVERIFY(icon);
        answerWith(kPreviewPath, answer);
        QTest::mouseClick(icon, Qt::LeftButton);
        // The preview appears after its answer has arrived, so the tap alone is not enough.
        QVERIFY(runUntil([&] { return preview() != nullptr; }));
        settle();
    }

    void key(int k) {
        // Sent to the native window instead of a chosen widget, so the key takes the normal route
        // to whatever has the focus.
        QTest::keyClick(nav->window()->windowHandle(), Qt::Key(k));
        settle();
    }

private slots:
    void initTestCase() { QVERIFY(server.start()); }

    void init() {
        beginCase<Lucky16Controller, Lucky16HistoryViewModel, PrintingL16Controller>(
            QStringLiteral("lucky16-info-terminal"));
        // The address is that of the running server, which initTestCase has started by then.
        env().lucky16ApiUrl = server.lucky16Url();
    }

    void cleanup() { endCase(); }

    // ----- the view model -----

    void historyKeepsOnlyAnswersWithSuccess() {
        int notified = 0;
        connect(&vm(), &Observable::changed, this, [&] { ++notified; });
        answerWith(kHistoryPath, QJsonObject{{"success", true}, {"data", QJsonArray()}});
        finish(vm().lucky16HistoryApi());
        QCOMPARE(rawQuery(requestsTo(kHistoryPath).at(0)), QString("limit=50&user_id=1"));
        // An empty list is stored as such and is not taken for a missing one.
        QVERIFY(vm().history() && vm().history()->data && vm().history()->data->isEmpty());
        QCOMPARE(notified, 1);
        answerWith(kHistoryPath, historyAnswer(2));
        finish(vm().lucky16HistoryApi());
        QCOMPARE(vm().history()->data->size(), 2);
        QCOMPARE(notified, 2);
        // Refused, unreadable or failed: the previous list stays and nobody hears of it.
        answerWith(kHistoryPath, historyAnswer(5, false));
        finish(vm().lucky16HistoryApi());
        // The "yes" is a text where a boolean is required, so the whole answer is unreadable.
        answerWithRaw(kHistoryPath, "{\"success\":\"yes\",\"data\":[]}");
        finish(vm().lucky16HistoryApi());
        failWith(kHistoryPath, 500);
        finish(vm().lucky16HistoryApi());
        QCOMPARE(vm().history()->data->size(), 2);
        QCOMPARE(notified, 2);
    }

    // A stored answer notifies twice; a refused, unreadable or failed one notifies once and stores
    // nothing. The listener therefore hears of each outcome, unlike with the history.
    void todayResultsNotifyOnEveryOutcome_data() {
        QTest::addColumn<QString>("answer"); // empty: status 500
        QTest::addColumn<int>("notifications");
        QTest::addColumn<int>("rows"); // -1: none stored
        QTest::newRow("status true") << test::jsonText(todayAnswer({draw(81, 5, 1, "2024-06-15T14:05:00")}))
                                     << 2 << 1;
        QTest::newRow("status false") << test::jsonText(todayAnswer({}, false)) << 1 << -1;
        // The id is a text, and one wrong field spoils the answer even though its status is true.
        QTest::newRow("unreadable") << QString("{\"status\":true,\"data\":[{\"id\":\"1\"}]}") << 1 << -1;
        QTest::newRow("failed") << QString() << 1 << -1;
    }

    void todayResultsNotifyOnEveryOutcome() {
        QFETCH(QString, answer);
        QFETCH(int, notifications);
        QFETCH(int, rows);
        int notified = 0;
        connect(&vm(), &Observable::changed, this, [&] { ++notified; });
        if (answer.isEmpty())
            failWith(kTodayPath, 500);
        else
            answerWithRaw(kTodayPath, answer);
        finish(vm().lucky16TodayResultApi());
        // Today's results name no user.
        QVERIFY(!requestsTo(kTodayPath).at(0).toObject()["url"].toString().contains('?'));
        QCOMPARE(notified, notifications);
        // Ends the test on a mismatch, so the row count below is not read from an empty result.
        QCOMPARE(vm().todayResult().has_value(), rows >= 0);
        if (rows >= 0)
            QCOMPARE(vm().todayResult()->data->size(), rows);
    }

    // Listeners first see the flag on and no report, last the answer with the flag off.
    void reportLoadingSequence() {
        QList<QPair<bool, bool>> seen; // (reportLoading, report present)
        // The state is read inside the notification, because by the time the task is finished only
        // the last pair could be seen.
        connect(&vm(), &Observable::changed, this, [&] {
            seen.append({vm().reportLoading(), vm().report().has_value()});
        });
        answerWith(kReportPath, reportAnswer());
        finish(vm().lucky16GameReportApi("2024-06-01", "2024-06-15"));
        QCOMPARE(rawBody(requestsTo(kReportPath).at(0)),
                 QString("{\"user_id\":\"1\",\"start_date\":\"2024-06-01\",\"end_date\":\"2024-06-15\"}"));
        // Further notifications in between are allowed; only the first and the last pair are
        // fixed.
        QVERIFY(seen.size() >= 2);
        QCOMPARE(seen.first(), qMakePair(true, false));
        QCOMPARE(seen.last(), qMakePair(false, true));
        QCOMPARE(vm().report()->data->totalBet, QJsonValue(500));
        // A failed request leaves no report and the flag off.
        failWith(kReportPath, 500);
        // The report from the first call is still held at this point, so the check below shows
        // that a failure drops it. A failed history load keeps its old list instead.
        finish(vm().lucky16GameReportApi("2024-06-01", "2024-06-15"));
        QVERIFY(!vm().report() && !vm().reportLoading());
    }

    // Without a stored id the history sends nothing; the report goes with "user_id" null.
    void noStoredToken() {
        // The view model takes the user's id from this setting.
        settings.remove("token");
        // An answer is ready although none should be asked for, so a request sent by mistake would
        // show both in the log and as a stored list.
        answerWith(kHistoryPath, historyAnswer(2));
        finish(vm().lucky16HistoryApi());
        QVERIFY(requestsTo(kHistoryPath).isEmpty());
        QVERIFY(!vm().history());
        answerWith(kReportPath, reportAnswer(false));
        finish(vm().lucky16GameReportApi("2024-06-13", "2024-06-15"));
        QCOMPARE(rawBody(requestsTo(kReportPath).at(0)),
                 QString("{\"user_id\":null,\"start_date\":\"2024-06-13\",\"end_date\":\"2024-06-15\"}"));
    }

    // The id travels percent-encoded: it cannot add query keys.
    void userIdIsPercentEncoded() {
        // The ampersand, the equals sign and the space become %26, %3D and %20, so the value stays
        // one parameter and the limit remains 50.
        settings.setValue("token", "7&limit=5 x");
        finish(vm().lucky16HistoryApi());
        QCOMPARE(rawQuery(requestsTo(kHistoryPath).at(0)), QString("limit=50&user_id=7%26limit%3D5%20x"));
    }

    void clearListForgetsWithoutNotifying() {
        answerWith(kHistoryPath, historyAnswer(1));
        finish(vm().lucky16HistoryApi());
        answerWith(kTodayPath, todayAnswer({}));
        finish(vm().lucky16TodayResultApi());
        answerWith(kReportPath, reportAnswer());
        finish(vm().lucky16GameReportApi("2024-06-01", "2024-06-15"));
        // All three must be present first, or clearing them would prove nothing.
        QVERIFY(vm().history() && vm().todayResult() && vm().report());
        int notified = 0;
        // Connected after the loads, so their notifications are not counted.
        connect(&vm(), &Observable::changed, this, [&] { ++notified; });
        vm().clearList();
        QVERIFY(!vm().history() && !vm().todayResult() && !vm().report());
        QCOMPARE(notified, 0);
    }

    // ----- the dialog -----

    void openingStartsTheThreeLoads() {
        // Opened through the function the application offers, not the stage's helper, so the
        // dialog has to be picked up from the top of the navigator.
        QVERIFY(openLucky16Info(nav));
        dialog = qobject_cast<Lucky16InfoD*>(nav->top()->content());
        QVERIFY(dialog);
        // Tabs are numbered from 1, so this is the game history.
        QCOMPARE(dialog->selectedTab(), 1);
        QCOMPARE(dialog->tabLabels(), QStringList({"GAME HISTORY", "Today's Result", "REPORT DETAILS"}));
        QVERIFY(runUntil([&] { return openingLoadsDone(); }));
        settle();
        QCOMPARE(rawQuery(requestsTo(kHistoryPath).at(0)), QString("limit=50&user_id=1"));
        QVERIFY(!requestsTo(kTodayPath).at(0).toObject()["url"].toString().contains('?'));
        // Two days (48 hours) back to today.
        QCOMPARE(rawBody(requestsTo(kReportPath).at(0)),
                 QString("{\"user_id\":\"1\",\"start_date\":\"2024-06-13\",\"end_date\":\"2024-06-15\"}"));
        // The three counts add up to all that the server received, which rules out any further
        // request on opening.
        QCOMPARE(requestsTo(kHistoryPath).size() + requestsTo(kTodayPath).size() +
                     requestsTo(kReportPath).size(),
                 server.requests().size());
        // A tap beside it leaves it open; the close button closes it.
        QTest::mouseClick(nav->top(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(nav->top()->content(), dialog.data());
        // Closing leaves the navigator empty, as the dialog was its only entry.
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        settle();
        QCOMPARE(nav->depth(), 0);
    }

    // History loaded while today's results are not yet: the history lists all its rows, the
    // other tab shows its header only.
    void historyLoadedTodayNotYet() {
        answerWith(kHistoryPath, historyAnswer(50));
        // Held back for a minute, so this answer stays outstanding while the tabs are inspected.
        answerWith(kTodayPath, todayAnswer({draw(81, 1, 1, "2024-06-15T14:05:00")}), 1, 60000);
        answerWith(kReportPath, reportAnswer());
        openDialog();
        QVERIFY(runUntil([&] { return vm().history().has_value(); }));
        settle();
        auto* history = qobject_cast<GameHistory*>(dialog->currentTab());
        QVERIFY(history);
        QCOMPARE(history->table()->headerTexts(), QStringList({"S.No", "GAME ID", "PLAY", "WIN", "Preview"}));
        const auto rows = history->table()->rowTexts();
        QCOMPARE(rows.size(), 50);
        QCOMPARE(rows.first(), QStringList({"1", "900", "10", "100", "5830"}));
        // Index 49 gives period 900 - 49 = 851, stake 10 * 50 = 500, no win because it is odd, and
        // ticket 5830 + 49 = 5879.
        QCOMPARE(rows.last(), QStringList({"50", "851", "500", "0", "5879"}));
        QVERIFY(history->printIcon(49));
        // The round's ticks leave the lines as they are.
        QPointer<QWidget> firstLine = history->table()->findChild<QWidget*>("tableRow");
        QVERIFY(firstLine);
        controller().setData(100, 1);
        controller().setData(99, 1);
        // Widgets released with deleteLater go only when this event is delivered. Without the
        // flush a replaced line would still exist and the check would pass for the wrong reason.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(firstLine && !firstLine->isHidden());
        dialog->selectTab(2);
        settle();
        auto* today = qobject_cast<TodayResultHistory*>(dialog->currentTab());
        QVERIFY(today);
        QCOMPARE(today->table()->headerTexts(), QStringList({"S.No", "GAME ID", "TIME", "WIN"}));
        QVERIFY(today->table()->rowTexts().isEmpty());
    }

    // Today's rows while the history failed: the clock time as written (also before "Z"), the
    // card's icon, and a badge only for a multiplier that has one.
    void todayRowsWhileHistoryFailed() {
        // The offset +05:30 does not move 13:55. Card 99 has no icon and multiplier 11 no badge,
        // which leaves a blank cell; "2024-06" has no clock part, so its time is blank.
        // Multipliers 1 and 0 show no badge, 3 does.
        const QJsonArray draws{draw(84, 1, 1, "2024-06-15T14:05:00Z"),
                               draw(83, 6, 3, "2024-06-15T13:55:00+05:30"),
                               draw(82, 99, 11, "2024-06-15T13:45:00"), draw(81, 16, 0, "2024-06")};
        failWith(kHistoryPath, 500);
        answerWith(kTodayPath, todayAnswer(draws));
        answerWith(kReportPath, reportAnswer());
        openDialog();
        // A sent request does not mean a stored result, so the wait also asks for today's results
        // themselves.
        QVERIFY(runUntil([&] { return openingLoadsDone() && vm().todayResult().has_value(); }));
        settle();
        QVERIFY(qobject_cast<GameHistory*>(dialog->currentTab())->table()->rowTexts().isEmpty());
        QTest::mouseClick(dialog->tabButton(2), Qt::LeftButton);
        settle();
        auto* today = qobject_cast<TodayResultHistory*>(dialog->currentTab());
        const QList<QStringList> expected{
            {"1", "84", "14:05", "assets/card_icons/HEART_A.png"},
            {"2", "83", "13:55", "assets/card_icons/SPADE_K.png|assets/jackpot/3x.png"},
            {"3", "82", "13:45", ""},
            {"4", "81", "", "assets/card_icons/CLUB_J.png"}};
        QCOMPARE(today->table()->rowTexts(), expected);
        screenshot("today_result_1920x1080");
    }

    void viewNeedsBothPickedDates() {
        // The report comes without data, which makes the table show its empty text.
        openWith(historyAnswer(3), todayAnswer({}), reportAnswer(false));
        QTest::mouseClick(dialog->tabButton(3), Qt::LeftButton);
        settle();
        auto* report = qobject_cast<ReportDetails*>(dialog->currentTab());
        QVERIFY(report);
        QCOMPARE(report->table()->headerTexts(),
                 QStringList({"Name", "play", "win", "claim", "un claim", "Ntp"}));
        QCOMPARE(report->table()->emptyText(), QString("No report found for today"));
        QCOMPARE(report->startField()->dateText(), QString("2024-06-13"));
        QCOMPARE(report->endField()->dateText(), QString("2024-06-15"));
        // Drops the request made on opening, so that the first report request seen later is the
        // one from the View button.
        server.clearRequests();

        // The dates shown by default do not count.
        QTest::mouseClick(report->viewButton(), Qt::LeftButton);
        settle();
        QCOMPARE(toast(), QString("Please select from and to date to proceed"));
        clearToast();

        // The start picker opens with no day marked.
        QTest::mouseClick(report->startField()->calendarButton(), Qt::LeftButton);
        settle();
        QVERIFY(picker());
        QVERIFY(!picker()->marked());
        QCOMPARE(picker()->first(), QDate(2024, 1, 1));
        QCOMPARE(picker()->last(), QDate(2024, 6, 15));
        // Only the start is picked now, and the next tap on View must still be refused.
        QVERIFY(picker()->choose(QDate(2024, 6, 1)));
        settle();
        QCOMPARE(report->startField()->dateText(), QString("2024-06-01"));
        QTest::mouseClick(report->viewButton(), Qt::LeftButton);
        settle();
        QCOMPARE(toast(), QString("Please select from and to date to proceed"));
        clearToast();
        QVERIFY(requestsTo(kReportPath).isEmpty());

        // The end picker opens on today; a cancelled one changes nothing.
        QTest::mouseClick(report->endField()->calendarButton(), Qt::LeftButton);
        settle();
        QCOMPARE(picker()->marked(), std::optional<QDate>(QDate(2024, 6, 15)));
        picker()->cancel();
        settle();
        // The field shows a date all the while; the picked date is a separate value and is still
        // empty.
        QVERIFY(!report->toDate());
        QTest::mouseClick(report->endField()->calendarButton(), Qt::LeftButton);
        settle();
        QVERIFY(picker()->choose(QDate(2024, 6, 10)));
        settle();

        // The delay of two seconds leaves time to see the spinner before the answer arrives.
        answerWith(kReportPath, reportAnswer(), 1, 2000);
        QTest::mouseClick(report->viewButton(), Qt::LeftButton);
        settle();
        QVERIFY(toast().isEmpty());
        QVERIFY(report->table()->spinnerShown());
        QVERIFY(runUntil([&] { return !vm().reportLoading(); }, 10s));
        settle();
        QCOMPARE(rawBody(requestsTo(kReportPath).at(0)),
                 QString("{\"user_id\":\"1\",\"start_date\":\"2024-06-01\",\"end_date\":\"2024-06-10\"}"));
        // The signed-in user's name, then the eight values as sent.
        QCOMPARE(report->table()->rowTexts(),
                 QList<QStringList>({{"demo", "500", "200", "150", "50", "300", "12.5", "287.5"}}));
        screenshot("report_1920x1080");

        // Leaving the tab forgets the picked days.
        dialog->selectTab(1);
        dialog->selectTab(3);
        settle();
        // Looked up again, because the earlier pointer may belong to a page that went away with
        // the tab change.
        report = qobject_cast<ReportDetails*>(dialog->currentTab());
        QVERIFY(!report->fromDate() && !report->toDate());
        QCOMPARE(report->startField()->dateText(), QString("2024-06-13"));
    }

    // Closing empties the view model: the next opening starts empty and loads again.
    void reopeningStartsEmpty() {
        openWith(historyAnswer(3), todayAnswer({draw(81, 1, 1, "2024-06-15T14:05:00")}), reportAnswer());
        QCOMPARE(qobject_cast<GameHistory*>(dialog->currentTab())->table()->rowTexts().size(), 3);
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        settle();
        // This must hold before the dialog opens again, since the new tabs draw whatever the view
        // model has.
        QVERIFY(!vm().history() && !vm().todayResult() && !vm().report());
        server.clearRequests();
        // All three answers are held back, so anything the reopened dialog shows could only come
        // from the earlier visit.
        answerWith(kHistoryPath, historyAnswer(3), 1, 60000);
        answerWith(kTodayPath, todayAnswer({}), 1, 60000);
        answerWith(kReportPath, reportAnswer(), 1, 60000);
        openDialog();
        QVERIFY(runUntil([&] {
            return requestsTo(kHistoryPath).size() == 1 && requestsTo(kTodayPath).size() == 1 &&
                   requestsTo(kReportPath).size() == 1;
        }));
        QCOMPARE(dialog->selectedTab(), 1);
        QVERIFY(qobject_cast<GameHistory*>(dialog->currentTab())->table()->rowTexts().isEmpty());
        dialog->selectTab(2);
        QVERIFY(qobject_cast<TodayResultHistory*>(dialog->currentTab())->table()->rowTexts().isEmpty());
        dialog->selectTab(3);
        // The report is still loading, so its tab shows the spinner where the others show no rows.
        QVERIFY(qobject_cast<ReportDetails*>(dialog->currentTab())->table()->spinnerShown());
    }

    // ----- the ticket preview -----

    void previewOfThreeBets() {
        openWith(historyAnswer(3), todayAnswer({}), reportAnswer());
        openPreview(0, previewAnswer(kThreeBets));
        // The row's ticket id goes out as a text, just as the history delivered it.
        QCOMPARE(body(requestsTo(kPreviewPath).at(0)), QJsonObject({{"ticket_id", "5830"}}));
        TicketPreview* p = preview();
        QCOMPARE(p->rowValue("Game Name"), QString("Lucky 16"));
        QCOMPARE(p->rowValue("Terminal ID"), QString("demo"));
        QCOMPARE(p->rowValue("Ticket ID"), QString("5830"));
        // As written in the text: no conversion to local time.
        QCOMPARE(p->rowValue("Ticket Time"), QString("15-06-2024 02:05 PM"));
        QCOMPARE(p->rowValue("Total Points"), QString("60"));
        // Two bets share a line, each as icon and amount; the third stands alone on the second
        // line, without blank cells to fill it up.
        const QList<QStringList> rows{
            {"assets/card_icons/HEART_A.png", "10", "assets/card_icons/SPADE_K.png", "20"},
            {"assets/card_icons/CLUB_J.png", "30"}};
        QCOMPARE(p->betRowTexts(), rows);
        QCOMPARE(p->barcode()->text(), QString("5830"));
        QVERIFY(p->barcode()->showsText() && p->barcode()->error().isEmpty());
        // The ticket handed to printing takes its period from the bets and carries the full list
        // under "betData".
        QCOMPARE(p->ticket().value("period_no"), QJsonValue(812));
        QCOMPARE(p->ticket().value("betData").toArray().size(), 3);
        QCOMPARE(p->bets().size(), 3);
        QCOMPARE(p->bets().at(1).value("game_id").json(), QJsonValue(6));
        QCOMPARE(p->printButton()->text(), QString("Print"));
        QVERIFY(!p->spinnerShown());
        QCOMPARE(p->printButton()->height(), 30);
        QCOMPARE(p->printButton()->labelSize(), 15.0);
        screenshot("preview_1920x1080");
        // A tap outside it closes it; the info dialog stays.
        QTest::mouseClick(nav->top(), Qt::LeftButton, {}, QPoint(2, 2));
        settle();
        QVERIFY(!preview());
        QCOMPARE(nav->top()->content(), dialog.data());
    }

    // The server's own answers over seeded tickets: the dialog lists them newest first and the
    // preview shows the chosen one's bet.
    void seededTicketsFromTheServer() {
        // Here nothing is scripted: the tickets are created through the server's control
        // interface, and its own code answers the history and the preview. This checks that both
        // sides agree on the format.
        const QJsonValue seeded = server.control(
            "POST", "/control/lucky16/seed-tickets",
            QJsonObject{
                {"username", "demo"}, {"count", 3}, {"day", "2024-06-15"}, {"status", 1}, {"amount", 20}});
        QCOMPARE(seeded["success"], QJsonValue(true));
        openDialog();
        QVERIFY(runUntil([&] { return openingLoadsDone() && vm().history().has_value(); }));
        settle();
        auto* history = qobject_cast<GameHistory*>(dialog->currentTab());
        const auto rows = history->table()->rowTexts();
        QCOMPARE(rows.size(), 3);
        // Skips the row number and the period, which are the server's choice, and compares stake
        // and win.
        QCOMPARE(rows.at(0).mid(2, 2), QStringList({"20", "100"}));
        QTest::mouseClick(history->printIcon(0), Qt::LeftButton);
        QVERIFY(runUntil([&] { return preview() != nullptr; }));
        settle();
        // The id is taken from the list, so the preview must be of the ticket that was tapped.
        QCOMPARE(preview()->rowValue("Ticket ID"), rows.at(0).at(4));
        QCOMPARE(preview()->rowValue("Total Points"), QString("20"));
        // The newest of three seeded tickets holds one bet on the third card.
        QCOMPARE(preview()->betRowTexts(), QList<QStringList>({{"assets/card_icons/DIAMOND_A.png", "20"}}));
        QCOMPARE(preview()->rowValue("Ticket Time"), QString("15-06-2024 09:00 AM"));
    }

    // Values the preview cannot read show "-" or a blank icon, never a crash.
    void previewOfOddValues() {
        openWith(historyAnswer(1), todayAnswer({}), reportAnswer());
        // Card 99 is unknown and "x" is no number, so both icons are blank; 2.5 and "ten" are not
        // whole amounts and show "-", and so does the total. The time is also "-", although the
        // second and third bets carry a valid one: the first bet's time counts.
        openPreview(0, previewAnswer({bet(99, 10, "yesterday"), bet("x", 2.5), bet(3, "ten")}));
        TicketPreview* p = preview();
        QCOMPARE(p->rowValue("Ticket Time"), QString("-"));
        QCOMPARE(p->rowValue("Total Points"), QString("-"));
        const QList<QStringList> rows{{"", "10", "", "-"}, {"assets/card_icons/DIAMOND_A.png", "-"}};
        QCOMPARE(p->betRowTexts(), rows);
    }

    // The rows go from a failed request to a list that is there but holds no object. In none of
    // them is there a bet to show.
    void previewFailuresOpenNothing_data() {
        QTest::addColumn<QString>("answer"); // empty: status 500
        QTest::newRow("failed") << QString();
        QTest::newRow("no data") << QString(
            "{\"success\":false,\"message\":\"Ticket not found\",\"data\":null}");
        QTest::newRow("no bets") << QString("{\"data\":{}}");
        QTest::newRow("empty bets") << QString("{\"data\":{\"bets\":[]}}");
        QTest::newRow("bets not objects") << QString("{\"data\":{\"bets\":[1]}}");
    }

    void previewFailuresOpenNothing() {
        QFETCH(QString, answer);
        openWith(historyAnswer(2), todayAnswer({}), reportAnswer());
        if (answer.isEmpty())
            failWith(kPreviewPath, 500);
        else
            answerWithRaw(kPreviewPath, answer);
        QTest::mouseClick(qobject_cast<GameHistory*>(dialog->currentTab())->printIcon(1), Qt::LeftButton);
        // Success would open a dialog, but here nothing visible happens, so the request itself is
        // the sign to wait for.
        QVERIFY(runUntil([&] { return requestsTo(kPreviewPath).size() == 1; }));
        // Gives the answer time to arrive and be handled; without the pause the checks below could
        // pass before it was read.
        QTest::qWait(50);
        settle();
        QCOMPARE(nav->top()->content(), dialog.data());
        QVERIFY(toast().isEmpty());
        QCOMPARE(qobject_cast<GameHistory*>(dialog->currentTab())->table()->rowTexts().size(), 2);
    }

    // Backspace closes the preview alone; Enter re-prints only while the board holds a bet,
    // and the re-print leaves the board as it was.
    void previewKeys() {
        openWith(historyAnswer(2), todayAnswer({}), reportAnswer());
        openPreview(1, previewAnswer(kThreeBets));
        // The board is empty here, so Return must neither print nor close the preview.
        key(Qt::Key_Return);
        QVERIFY(controller().printedBets().isEmpty());
        QVERIFY(!appInstance<PrintingL16Controller>().downloading());
        QVERIFY(preview());

        controller().setData(120, 1);
        appInstance<ProfileViewModel>().setBalance(Points::integer(1000));
        controller().luckyAddBet(2, 10, 1, PageContext(nav));
        // Makes sure the board really took the bet, since the next key press depends on it.
        QCOMPARE(controller().betList().size(), 1);
        // Removed with its contents when the test ends. Counting the PDF files in it tells how
        // many prints were made.
        QTemporaryDir downloads;
        env().downloadsFolder = downloads.path();
        key(Qt::Key_Enter);
        // What was printed are the three bets of the previewed ticket, not the single bet on the
        // board.
        QCOMPARE(controller().printedBets(), preview()->bets());
        QCOMPARE(controller().betList().size(), 1);
        QCOMPARE(controller().totalBet(), 10);
        QVERIFY(runUntil([&] { return !appInstance<PrintingL16Controller>().downloading(); }, 10s));
        settle();
        QCOMPARE(QDir(downloads.path()).entryList({"*.pdf"}).size(), 1);
        // While a hand-over is under way the spinner stands in for "Print"; Enter still re-prints.
        auto& printing = appInstance<PrintingL16Controller>();
        // Switched on by hand to hold the state still, and switched off by hand again below.
        printing.setDownloading(true);
        QVERIFY(preview()->spinnerShown() && preview()->printButton()->isHidden());
        key(Qt::Key_Return);
        // The flag is under the test's control here and says nothing about this print, so the
        // second file is what is waited for.
        QVERIFY(runUntil([&] { return QDir(downloads.path()).entryList({"*.pdf"}).size() == 2; }, 10s));
        printing.setDownloading(false);
        settle();
        QVERIFY(!printing.downloading());
        QVERIFY(!preview()->spinnerShown() && !preview()->printButton()->isHidden());
        // The button re-prints even with an empty board.
        controller().clearAllBet(PageContext(nav));
        // With no bet left the Enter key would do nothing, which sets the button apart from it.
        QVERIFY(controller().betList().isEmpty());
        QTest::mouseClick(preview()->printButton(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return !appInstance<PrintingL16Controller>().downloading(); }, 10s));
        QCOMPARE(QDir(downloads.path()).entryList({"*.pdf"}).size(), 3);
        clearToast();

        key(Qt::Key_Backspace);
        QVERIFY(!preview());
        QCOMPARE(nav->top()->content(), dialog.data());
    }

    void previewCloseButton() {
        openWith(historyAnswer(1), todayAnswer({}), reportAnswer());
        openPreview(0, previewAnswer(kThreeBets));
        QTest::mouseClick(preview()->closeButton(), Qt::LeftButton);
        settle();
        QVERIFY(!preview());
        QCOMPARE(nav->top()->content(), dialog.data());
    }

    // Each tab with data and the preview on a narrow screen.
    void narrowScreenshots() {
        // The window prepared for the test has the wide size, so it is dropped and a narrow one
        // built before the dialog opens.
        delete nav;
        makeWindow(QSize(800, 600));
        openWith(historyAnswer(12),
                 todayAnswer({draw(84, 1, 1, "2024-06-15T14:05:00Z"), draw(83, 6, 3, "2024-06-15T13:55:00")}),
                 reportAnswer());
        screenshot("history_800x600");
        dialog->selectTab(2);
        screenshot("today_result_800x600");
        dialog->selectTab(3);
        screenshot("report_800x600");
        // openPreview needs the history as the current tab, with its print icons in place.
        dialog->selectTab(1);
        settle();
        openPreview(0, previewAnswer(kThreeBets));
        screenshot("preview_800x600");
    }

    void wideHistoryScreenshot() {
        // Twelve rows, as on the narrow screen, so the two pictures of the history can be
        // compared.
        openWith(historyAnswer(12), todayAnswer({}), reportAnswer());
        screenshot("history_1920x1080");
    }
};

// Creates the full widget application that the dialog and the simulated clicks need.
QTEST_MAIN(Lucky16InfoTest)
#include "test_lucky16_info.moc"
