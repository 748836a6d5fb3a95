/*
 * Exercises the spin page's info dialog and its toasts on a stage whose requests go to a fake spin
 * API. Each test gets a new fake API, a stage built on that API's address and a canned history of
 * three rounds. A test opens the dialog through the stage's page, lets the history request finish,
 * then reads the widgets back or saves pictures of the window. Two kinds of waiting are combined:
 * the stage's manual scheduler is advanced by hand, while network answers are awaited by spinning
 * the event loop. An answer has to be scripted or held before the dialog opens, because opening is
 * what sends the request.
 */
#include "unit/spin_round/spin_stage.h"

#include "framework/async.h"
#include "games/spin_to_win/widgets/spin_info_dialog.h"
#include "platform/fonts.h"

#include <QAbstractButton>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace vg;
using namespace std::chrono_literals;
using vg::test::FakeSpinApi;
using vg::test::SpinStage;

namespace {

const QString kHistoryPath = "/api/spin/bet_history";

// The third round deliberately has no "win_amount", so a missing value is covered as well as a
// zero: the history shows "null" for it and "0" for round 7011.
QByteArray threeRounds() {
    const QJsonArray rows{QJsonObject{{"period_no", 7012}, {"amount", 25}, {"win_amount", 270}},
                          QJsonObject{{"period_no", 7011}, {"amount", 10}, {"win_amount", 0}},
                          QJsonObject{{"period_no", 7010}, {"amount", 500}}};
    return QJsonDocument(QJsonObject{{"success", true}, {"result_count", 3}, {"data", rows}}).toJson();
}

// findChildren searches recursively, so nested labels are included. Callers compare the result as
// an ordered list, which ties them to the order in which the labels were created and parented.
QStringList labelTexts(const QWidget* w) {
    QStringList out;
    for (const QLabel* l : w->findChildren<QLabel*>())
        out.append(l->text());
    return out;
}

} // namespace

// The info dialog: its two tabs, every rules text as the game has it, the history rows with
// their column widths and "TOTAL", the history request per opening, and the dialog flag.
class SpinInfoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeSpinApi> api;
    std::unique_ptr<SpinStage> s;

    // Returns null when no route was opened or when its content is another type. The 1 ms step and
    // the event pass let work queued by the opening run before a test looks at the dialog.
    InfoSpinDialog* open() {
        Route* route = openInfoSpinDialog(s->page);
        if (!route)
            return nullptr;
        test::advance(s->manual, 1ms, 1ms);
        QCoreApplication::processEvents();
        return qobject_cast<InfoSpinDialog*>(route->content());
    }
    // Waits on the count of all requests in flight, not on one path, then runs the events that the
    // last answer may have queued. A QVERIFY failing in here returns from this helper only, though
    // the test is still marked as failed.
    void settle() {
        QVERIFY(test::spinUntil([] { return NetworkApiServices::requestsInFlight() == 0; }));
        QCoreApplication::processEvents();
    }
    void screenshot(const QString& name) {
        const QString folder = QStringLiteral(VG_BINARY_DIR "/screenshots/spin_info");
        QDir().mkpath(folder);
        QCoreApplication::processEvents();
        QVERIFY(s->window->grab().save(folder + QStringLiteral("/%1.png").arg(name)));
    }
    // The window, the navigator and the global screen metrics are set together, since widgets here
    // take sizes from the metrics and not just from their parent.
    void resize(QSize size) {
        s->window->resize(size);
        s->nav->resize(size);
        updateScreenMetrics(size.width(), size.height());
    }

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void init() {
        api = std::make_unique<FakeSpinApi>();
        s = std::make_unique<SpinStage>(api->http.baseUrl());
        api->answer(kHistoryPath, threeRounds());
    }
    // The stage goes first because it was built on the fake API's address; the server outlives
    // everything that may still talk to it.
    void cleanup() {
        s.reset();
        api.reset();
    }

    void rulesTexts() {
        SpinToWinRules rules;
        const QStringList texts = rules.texts();
        QCOMPARE(
            texts.mid(0, 5),
            QStringList({"Game Play",
                         "Zivu2dod pro timer is a very simple game with one wheel rotating in clockwise "
                         "direction.",
                         "The Wheel has numbers 0-9 randomly placed at intervals. Wheels come to halt and "
                         "the result is \ndisplayed and payout is calculated.",
                         "Singles play can be placed between 0-9", "Play Limit"}));
        QCOMPARE(texts.mid(5, 6),
                 QStringList({"Play", "Minimum Play", "Maximum Play", "Singles Play", "5", "100000"}));
        QCOMPARE(texts.at(11), QString("Game Play")); // the first heading again
        QCOMPARE(texts.mid(12, 2), QStringList({"Type", "Payout"}));
        QCOMPARE(texts.at(14),
                 QString("Play 10 chips on a single number and if that number appears once then "
                         "the player gets."));
        // The payouts are for the 10 chips named in the text: 90 is 9 times the stake, and the 3X
        // case below gives 3 * 90 = 270.
        QCOMPARE(texts.at(15), QString("90"));
        QCOMPARE(texts.at(17), QString("180"));
        QCOMPARE(texts.at(18),
                 QString("Play 10 chips on a single number and if that number appears once with 3X "
                         "multiplier then the player gets."));
        QCOMPARE(texts.at(19), QString("270"));
        QCOMPARE(texts.size(), 20);
        // Every text is on the page, in that order.
        QStringList shown = labelTexts(&rules);
        QCOMPARE(shown, texts);
        QCOMPARE(SpinToWinRules::tableData(), QStringList({"Singles Play", "5", "100000"}));
    }

    // Opening loads the history once; the tabs switch and keep it; the close button clears the
    // flag, and the icon can open the dialog again, on RULES.
    void tabsAndHistory() {
        InfoSpinDialog* dialog = open();
        QVERIFY(dialog);
        QVERIFY(dialog->showRules());
        QVERIFY(qobject_cast<SpinToWinRules*>(dialog->content()));
        QVERIFY(dialog->rulesTab()->isChecked() && !dialog->historyTab()->isChecked());
        settle();
        QCOMPARE(api->count(kHistoryPath), 1);
        dialog->historyTab()->click();
        auto* history = qobject_cast<SpinToWinHistory*>(dialog->content());
        QVERIFY(history);
        // The header counts as a row, so three rounds give four rows. "SR.NO" numbers the rounds
        // from 1 in the order the API sent them.
        QCOMPARE(history->rows(), (QList<QStringList>{{"SR.NO", "GAME REF NO", "PLAY", "WIN"},
                                                      {"1", "7012", "25", "270"},
                                                      {"2", "7011", "10", "0"},
                                                      {"3", "7010", "500", "null"}}));
        QVERIFY(labelTexts(history).endsWith("TOTAL"));
        QVERIFY(history->findChild<QWidget*>("spinHistoryDivider"));
        const QList<QLabel*> cells = history->findChildren<QLabel*>();
        // Column widths follow the screen's height, not its width: at a height of 1000 they would
        // be 200 and 450.
        QCOMPARE(cells[0]->width(), qRound(0.2 * screenHeight));
        QCOMPARE(cells[1]->width(), qRound(0.45 * screenHeight));
        // A refused answer leaves the history; switching back and forth keeps it.
        api->answer(kHistoryPath, R"({"success":false})");
        dialog->rulesTab()->click();
        dialog->historyTab()->click();
        QCOMPARE(qobject_cast<SpinToWinHistory*>(dialog->content())->rows().size(), 4);

        dialog->closeButton()->click();
        QVERIFY(!s->controller->isDialogOpen());
        QCOMPARE(s->nav->top()->page(), s->page.data());
        dialog = open();
        QVERIFY(dialog && dialog->showRules());
        settle();
        // The second opening sends its own request, and this one gets the refused answer scripted
        // above. The four rows found next therefore come from the first opening, so they outlive
        // the dialog that loaded them.
        QCOMPARE(api->count(kHistoryPath), 2);
        dialog->historyTab()->click();
        QCOMPARE(qobject_cast<SpinToWinHistory*>(dialog->content())->rows().size(), 4);
    }

    // Before any answer the history tab shows nothing.
    void emptyHistory() {
        api->held.insert(kHistoryPath);
        InfoSpinDialog* dialog = open();
        dialog->historyTab()->click();
        auto* history = qobject_cast<SpinToWinHistory*>(dialog->content());
        QVERIFY(history->rows().isEmpty());
        QVERIFY(labelTexts(history).isEmpty());
        // The request must have reached the server before it can be answered, so the test waits
        // until one is held.
        QVERIFY(test::spinUntil([&] { return api->http.heldCount() == 1; }));
        QVERIFY(api->http.answerHeld(CannedHttpServer::answer(200, threeRounds())));
        settle();
        // The same history widget, fetched while it was empty, now has the rows: it updates in
        // place without a tab switch.
        QCOMPARE(history->rows().size(), 4);
    }

    void screenshots_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void screenshots() {
        QFETCH(QSize, size);
        // Resized before opening, so the dialog is laid out for this row's size from the start.
        resize(size);
        InfoSpinDialog* dialog = open();
        QVERIFY(dialog);
        settle();
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        screenshot("rules_" + tag);
        auto* scroll = dialog->content()->findChild<QScrollArea*>();
        QVERIFY(scroll);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        screenshot("rules_tables_" + tag);
        dialog->historyTab()->click();
        screenshot("history_" + tag);
    }

    // The game's message and win toasts over the page, near its left edge.
    void toastScreenshots_data() { screenshots_data(); }
    void toastScreenshots() {
        QFETCH(QSize, size);
        resize(size);
        SpinUtils::showSpiToast("PLACE YOUR BETS", s->page);
        SpinUtils::showSpiWinToast("270", s->page);
        QCoreApplication::processEvents();
        const QRect message = SpinUtils::toastEntry->geometry();
        // The cast drops the fraction: at a width of 1920, 0.095 * 1920 = 182.4 gives 182. The
        // message toast scales with the window, while the win toast below stays 250 by 230 at both
        // sizes.
        QCOMPARE(message.left(), int(0.095 * size.width()));
        QCOMPARE(message.size(), QSize(int(0.325 * size.width()), int(0.1 * size.height())));
        QCOMPARE(SpinUtils::winToastEntry->geometry().size(), QSize(250, 230));
        screenshot(QStringLiteral("toasts_%1x%2").arg(size.width()).arg(size.height()));
    }
};

// Supplies main() with an application object and runs the private slots. The class is declared in
// a .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(SpinInfoTest)
#include "test_spin_info.moc"
