/*
 * Tests the bet history dialog of the 36-number timer game, the model that parses its answer, and
 * the rules page, using a local canned HTTP server, a hand-driven scheduler and in-memory
 * settings. Before each test function or data row, init() builds these, installs them as the
 * environment, fills in a profile and opens a window; cleanup() takes them down in an order that
 * respects who points at whom. Dialog tests prepare the server or the settings first, then open
 * the dialog and wait until its request has left the loading state before they look at the result.
 * The model tests bypass the dialog and feed JSON straight to the parser.
 */
#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/overlay.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/timer_36/model/timer36_history_model.h"
#include "games/timer_36/view_model/timer36_gh_view_model.h"
#include "games/timer_36/widgets/game36_rules.h"
#include "games/timer_36/widgets/timer36_history_dialog.h"
#include "platform/fonts.h"
#include "platform/settings_store.h"
#include "shell/model/profile_model.h"
#include "shell/view_model/profile_view_model.h"
#include "unit/network/canned_http_server.h"

#include <QAbstractButton>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace vg;
using timer36::Timer36GHModel;

namespace {

const QString kPath = QStringLiteral("/api/timer_36_bet_history");

QByteArray ok(const QByteArray& body) {
    return CannedHttpServer::answer(200, body);
}

// The second row leaves out "number" and "amount" on purpose, so the same answer covers both
// present and missing fields: the table prints "null" for the missing number and an empty cell for
// the missing amount.
const QByteArray kTwoRows =
    R"({"message":"Bet history","success":true,"result_count":2,"data":[)"
    R"({"games_no":1543,"number":17,"game_id":"17","amount":"20","win_amount":"700"},)"
    R"({"games_no":1544,"game_id":"44","win_amount":"0"}]})";

} // namespace

// The members are shared by the tests but rebuilt around each one, so a balance, a stored value or
// a canned answer changed in one test does not reach the next.
class TestTimer36Info : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualScheduler> m_scheduler;
    // The environment gets plain pointers to the scheduler and these settings, so both must live
    // until cleanup() has installed an empty environment.
    std::unique_ptr<MemorySettingsStore> m_settings;
    std::unique_ptr<CannedHttpServer> m_http;
    // Owned here and deleted in cleanup(), after the window and after it has been withdrawn as the
    // root scope.
    Scope* m_root = nullptr;
    Navigator* m_nav = nullptr;

    ProfileViewModel& profile() { return appInstance<ProfileViewModel>(); }

    // Replaces the current window, if there is one. The screen metrics are updated before the
    // Navigator is built, so widgets created from then on find the new size, and the overlay host
    // is moved to the new window because the old one is gone. A QVERIFY that fails here returns
    // from this helper only, not from the calling test, though the test is still marked as failed.
    void makeWindow(QSize size) {
        delete m_nav;
        updateScreenMetrics(size.width(), size.height());
        m_nav = new Navigator;
        m_nav->resize(size);
        Overlay::setDefaultHost(m_nav);
        m_nav->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_nav));
    }

    // Returns null if no route was opened or if its content is of another type. The dialog is
    // destroyed when it closes, so the caller must not delete the pointer or keep it past that
    // moment.
    Timer36History* openHistory() {
        Route* route = Timer36History::open(m_nav);
        return route ? qobject_cast<Timer36History*>(route->content()) : nullptr;
    }

    // True for a failed request as well as for a successful one, so a test that cares which it was
    // compares the status afterwards.
    static bool settled(const Timer36History* d) {
        return d->viewModel()->history().status != Status::LOADING;
    }

    // Pending events are processed before the grab so that outstanding layout work is in the
    // picture. A picture of the same name is overwritten.
    void screenshot(const QString& name) {
        const QString folder = QStringLiteral(VG_BINARY_DIR "/screenshots/timer36");
        QDir().mkpath(folder);
        QCoreApplication::processEvents();
        QVERIFY(m_nav->grab().save(folder + QStringLiteral("/%1.png").arg(name)));
    }

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }

    void init() {
        m_scheduler = std::make_unique<ManualScheduler>();
        m_settings = std::make_unique<MemorySettingsStore>();
        // The value holds a blank, an ampersand and an equals sign, so it shows up in the request
        // intact only if the dialog encodes it.
        m_settings->setValue("token", "7 &limit=50");
        m_http = std::make_unique<CannedHttpServer>();
        // The server has to be listening before baseUrl() is read below, since the URL must lead
        // to the port in use.
        QVERIFY(m_http->listen());
        Environment e;
        e.scheduler = m_scheduler.get();
        e.settings = m_settings.get();
        e.spinApiUrl = m_http->baseUrl();
        installEnvironment(e);
        m_root = new Scope;
        m_root->provide<ProfileViewModel>();
        // The root scope, with the profile provided in it, is in place before profile() is first
        // used and before any widget is built.
        Scope::setRoot(m_root);
        profile().setUserName(QStringLiteral("demo"));
        profile().setBalance(Points::integer(1250));
        makeWindow(QSize(1920, 1080));
    }
    void cleanup() {
        delete m_nav;
        m_nav = nullptr;
        // Carries out the deleteLater() calls left by the window now, while the profile and the
        // environment still exist; otherwise such objects would be destroyed after the things they
        // may use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scope::setRoot(nullptr);
        delete m_root;
        m_root = nullptr;
        m_http.reset();
        // Runs whatever is still due within a minute while the environment is installed, so
        // leftover timers do not wait on a scheduler that is about to be destroyed.
        m_scheduler->advance(std::chrono::seconds(60));
        // Withdraws the plain pointers before the scheduler and settings behind them are freed.
        installEnvironment({});
        m_scheduler.reset();
        m_settings.reset();
    }

    // The answer's keys with their types; a value of another type makes it unreadable.
    void modelReadsTheAnswer_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("rows"); // -1: no list
        QTest::addColumn<QString>("error");
        QTest::newRow("two rows") << kTwoRows << 2 << "";
        QTest::newRow("success false")
            << QByteArray(R"({"success":false,"data":[{"games_no":1}]})") << 1 << "";
        QTest::newRow("empty list") << QByteArray(R"({"success":true,"data":[]})") << 0 << "";
        QTest::newRow("no list") << QByteArray(R"({"success":true})") << -1 << "";
        QTest::newRow("null list") << QByteArray(R"({"data":null,"message":null,"result_count":null})") << -1
                                   << "";
        // From this row on an error is expected, so parsing throws and the 0 given for the rows is
        // not compared with anything.
        QTest::newRow("amount a number")
            << QByteArray(R"({"data":[{"amount":20}]})") << 0 << R"(bet history: "amount" is not a text)";
        QTest::newRow("games_no a text") << QByteArray(R"({"data":[{"games_no":"1543"}]})") << 0
                                         << R"(bet history: "games_no" is not an integer)";
        QTest::newRow("number a fraction") << QByteArray(R"({"data":[{"number":1.5}]})") << 0
                                           << R"(bet history: "number" is not an integer)";
        QTest::newRow("result_count a text") << QByteArray(R"({"result_count":"2"})") << 0
                                             << R"(bet history: "result_count" is not an integer)";
        QTest::newRow("data an object")
            << QByteArray(R"({"data":{}})") << 0 << R"(bet history: "data" is not a list)";
        QTest::newRow("a list") << QByteArray("[]") << 0 << "bet history: the answer is not an object";
    }
    void modelReadsTheAnswer() {
        QFETCH(QByteArray, answer);
        QFETCH(int, rows);
        QFETCH(QString, error);
        // A QJsonDocument holds either an array or an object, and object() on an array document
        // gives an empty object. Without the distinction "[]" would reach the parser as "{}" and
        // the row for a top-level list would not test what it says.
        const QJsonValue json = QJsonDocument::fromJson(answer).isArray()
                                    ? QJsonValue(QJsonDocument::fromJson(answer).array())
                                    : QJsonValue(QJsonDocument::fromJson(answer).object());
        // Both outcomes are checked: an answer that parses although an error is expected fails at
        // the QVERIFY2, and one that throws although none is expected fails in the handler, where
        // the message is compared with an empty text.
        try {
            const Timer36GHModel m = Timer36GHModel::fromJson(json);
            QVERIFY2(error.isEmpty(), "read an answer that should fail");
            // Keeps a missing list apart from an empty one: -1 expects no value at all, while 0
            // expects a list with no elements.
            QCOMPARE(m.data.has_value(), rows >= 0);
            if (rows >= 0)
                QCOMPARE(int(m.data->size()), rows);
            // Written back with the same keys and values.
            QCOMPARE(Timer36GHModel::fromJson(m.toJson().toJsonObject()).toJson(), m.toJson());
        } catch (const AnswerFormatError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), error);
        }
    }

    void modelKeepsEveryField() {
        const Timer36GHModel m = Timer36GHModel::fromJson(QJsonDocument::fromJson(kTwoRows).object());
        QCOMPARE(m.message, std::optional<QString>(QStringLiteral("Bet history")));
        QCOMPARE(m.success, std::optional<bool>(true));
        QCOMPARE(m.resultCount, std::optional<int>(2));
        const Timer36GHModel::Data& first = m.data->at(0);
        QCOMPARE(first.gamesNo, std::optional<int>(1543));
        QCOMPARE(first.number, std::optional<int>(17));
        QCOMPARE(first.gameId, std::optional<QString>(QStringLiteral("17")));
        QCOMPARE(first.amount, std::optional<QString>(QStringLiteral("20")));
        QCOMPARE(first.winAmount, std::optional<QString>(QStringLiteral("700")));
        const Timer36GHModel::Data& second = m.data->at(1);
        QVERIFY(!second.number);
        QVERIFY(!second.amount);
        // Compares the written text itself because the order of the keys counts here. A
        // QJsonObject sorts its keys and would put "data" first.
        QVERIFY(QString::fromUtf8(m.toJson().toJson())
                    .startsWith(QStringLiteral(
                        R"({"message":"Bet history","success":true,"result_count":2,"data")")));
    }

    // One request for at most five rows of the stored user, the id percent-encoded.
    void asksOnceForFiveRowsOfTheUser() {
        m_http->setAnswer(ok(kTwoRows));
        Timer36History* d = openHistory();
        QVERIFY(d);
        QTRY_VERIFY(settled(d));
        QCOMPARE(m_http->requests().size(), 1);
        const CannedHttpServer::Request& r = m_http->requests().first();
        QCOMPARE(r.method, QByteArray("GET"));
        const QUrl url(QString::fromLatin1(r.target));
        QCOMPARE(url.path(), kPath);
        const QUrlQuery query(url);
        // The items are compared decoded and as a complete list. Had the id been sent raw,
        // "limit=5&user_id=7 &limit=50" would split into three items, with the user cut to "7 "
        // and a second limit of 50.
        QCOMPARE(query.queryItems(QUrl::FullyDecoded),
                 (QList<std::pair<QString, QString>>{{"limit", "5"}, {"user_id", "7 &limit=50"}}));
        // Moves the scheduler 40 seconds on with the dialog still open, to show that no repeated
        // request is waiting on it.
        m_scheduler->advance(std::chrono::seconds(40));
        QCoreApplication::processEvents();
        QCOMPARE(m_http->requests().size(), 1);
    }

    // What the history area shows for each answer.
    void areaFollowsTheRequest_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("text");     // the area's text; with an error, empty for any
        QTest::addColumn<QStringList>("rows"); // the table's rows, cells joined by "|"
        const QString header = QStringLiteral("NO.|Hand ID|Ball Position|Play|Won");
        // The first cell is the row's place counted from 1, not a value from the answer. The win
        // of "0" is printed, unlike the missing amount before it.
        QTest::newRow("rows") << ok(kTwoRows) << false << ""
                              << QStringList{header, "1|1543|17|20|700", "2|1544|null||0"};
        // A number of 0 is a real value and prints as "0", not as "null"; the missing win amount
        // leaves the last cell empty.
        QTest::newRow("success false still shows its rows")
            << ok(R"({"success":false,"message":"x","data":[{"games_no":9,"number":0,"amount":"10"}]})")
            << false << "" << QStringList{header, "1|9|0|10|"};
        QTest::newRow("a row of nothing")
            << ok(R"({"data":[{}]})") << false << "" << QStringList{header, "1|null|null||"};
        // Seven rows are more than the five the dialog asks for, so this shows that the table does
        // not cut the answer down itself.
        QStringList seven{header};
        QByteArray many = R"({"data":[)";
        for (int i = 1; i <= 7; ++i) {
            many += QByteArray(i > 1 ? "," : "") + R"({"games_no":)" + QByteArray::number(i) + "}";
            // One arg() call fills both places marked %1, so i = 3 gives "3|3|null||": the row's
            // place, the same number as its id, no ball position and two empty cells.
            seven.append(QStringLiteral("%1|%1|null||").arg(i));
        }
        QTest::newRow("as many rows as sent") << ok(many + "]}") << false << "" << seven;
        // An empty list counts as a completed request, and not even the header row is shown.
        QTest::newRow("no rows") << ok(R"({"success":true,"data":[]})") << false << "No data available"
                                 << QStringList{};
        QTest::newRow("no list") << ok(R"({"success":true})") << false << "No data available"
                                 << QStringList{};
        QTest::newRow("amount a number") << ok(R"({"data":[{"amount":20}]})") << true
                                         << R"(bet history: "amount" is not a text)" << QStringList{};
        // The empty text together with an error means that any message will do, as long as there
        // is one.
        QTest::newRow("not JSON") << ok("<html>") << true << "" << QStringList{};
        // The body of the 404 answer is expected unchanged behind the fixed words, with nothing
        // between them.
        QTest::newRow("HTTP 404") << CannedHttpServer::answer(404, R"({"message":"no"})") << true
                                  << R"(Unauthorised Request{"message":"no"})" << QStringList{};
    }
    void areaFollowsTheRequest() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, error);
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        // The answer is held back so that the loading state can be looked at; with an immediate
        // answer it could be over before the first check.
        m_http->holdAll();
        Timer36History* d = openHistory();
        QVERIFY(d);
        // Waits for the request to reach the server, since answerHeld() below needs one to answer.
        QTRY_COMPARE(m_http->heldCount(), 1);
        // Loading: nothing.
        QCOMPARE(int(d->viewModel()->history().status), int(Status::LOADING));
        QVERIFY(d->areaText().isEmpty());
        QVERIFY(d->tableCells().isEmpty());
        QVERIFY(m_http->answerHeld(answer));
        QTRY_VERIFY(settled(d));
        QCOMPARE(int(d->viewModel()->history().status), int(error ? Status::ERROR : Status::COMPLETED));
        QStringList shown;
        for (const QStringList& row : d->tableCells())
            shown.append(row.join(QLatin1Char('|')));
        QCOMPARE(shown, rows);
        if (error && text.isEmpty())
            QVERIFY(!d->areaText().isEmpty());
        else
            QCOMPARE(d->areaText(), text);
    }

    void serverErrorShowsItsText() {
        m_http->setAnswer(CannedHttpServer::answer(500, "{}"));
        Timer36History* d = openHistory();
        QTRY_VERIFY(settled(d));
        QCOMPARE(int(d->viewModel()->history().status), int(Status::ERROR));
        // Checks only the start of the text and the status code in it, leaving the wording between
        // them open.
        QVERIFY2(d->areaText().startsWith(QStringLiteral("Error During Communication")),
                 qPrintable(d->areaText()));
        QVERIFY(d->areaText().contains(QStringLiteral("500")));
    }

    // Nobody signed in: the error, and nothing asked.
    void withoutTokenShowsAnError() {
        // Must come before the dialog is opened, because init() has stored a token for every test.
        m_settings->remove("token");
        Timer36History* d = openHistory();
        QTRY_VERIFY(settled(d));
        QCOMPARE(int(d->viewModel()->history().status), int(Status::ERROR));
        QVERIFY(!d->areaText().isEmpty());
        QCOMPARE(m_http->requests().size(), 0);
    }

    // The boxes show the terminal's label, the name and the balance as the number prints, and
    // follow the profile.
    void boxesFollowTheProfile() {
        m_http->setAnswer(ok(kTwoRows));
        Timer36History* d = openHistory();
        // Read without waiting for the answer: the boxes are filled from the profile and do not
        // depend on the request.
        QCOMPARE(d->infoTexts(), (QStringList{"DERAR 36 IDEVE", "demo", "1250"}));
        // 1250 - 250 = 1000, and the box shows it at once, with no event processing in between.
        profile().addBalance(-250);
        QCOMPARE(d->infoTexts().at(2), QStringLiteral("1000"));
        profile().setBalance(Points::decimal(12.5));
        QCOMPARE(d->infoTexts().at(2), QStringLiteral("12.5"));
        // A whole number held as a decimal keeps its ".0", while the integer 1250 above prints
        // without one. The text depends on the kind of number as well as on its value.
        profile().setBalance(Points::decimal(100));
        QCOMPARE(d->infoTexts().at(2), QStringLiteral("100.0"));
        // Lets the request finish before cleanup() takes the server away.
        QTRY_VERIFY(settled(d));
    }

    // The close button and a tap outside close the dialog; an answer after it has gone touches
    // nothing.
    void closes() {
        m_http->holdAll();
        // A QPointer turns null when its object is destroyed, which is how the waits below notice
        // that the dialog is really gone and not just hidden.
        QPointer<Timer36History> d = openHistory();
        QTRY_COMPARE(m_http->heldCount(), 1);
        d->closeButton()->click();
        QTRY_VERIFY(!d);
        QCOMPARE(m_nav->depth(), 0);
        // The request is answered only now, after the dialog's destruction. The rounds of event
        // processing that follow give the late answer time to arrive, and a handler still using
        // the dialog would show up there.
        QVERIFY(m_http->answerHeld(ok(kTwoRows)));
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();

        m_http->setAnswer(ok(kTwoRows));
        d = openHistory();
        // The point (2, 2) lies in the top left corner of the topmost widget, away from the
        // dialog's box.
        QTest::mouseClick(m_nav->top(), Qt::LeftButton, {}, QPoint(2, 2));
        QTRY_VERIFY(!d);
    }

    // Every text as written, double blanks and the last line's missing full stop included.
    void rulesTextsAsWritten() {
        auto* rules = new Game36Rules;
        m_nav->push(new Route(Route::Kind::Page, rules));
        const QStringList texts = rules->texts();
        // The 22 texts in order: the goal, the payout title, two column heads, seven pairs of bet
        // and payout, the introduction to the categories, the two categories and the closing text.
        // Payout n, counted from 0, is therefore at index 5 + 2n: the third at 9, the fourth at 11
        // and the seventh at 17.
        QCOMPARE(texts.size(), 1 + 1 + 2 + 14 + 1 + 2 + 1);
        QVERIFY(texts[0].startsWith(
            QStringLiteral("The goal of the Zuzar36 Mini Timer game is to make a  gamble on")));
        QVERIFY(texts[0].endsWith(QStringLiteral("on the Zuzar36 Mini 36 Timer layout.")));
        QCOMPARE(texts[1], QStringLiteral("Payouts:"));
        QCOMPARE(texts.mid(2, 4),
                 (QStringList{"Type", "Payout",
                              "10 placed on a number only, called a straight-up play, player get", "350"}));
        QCOMPARE(texts[9], QStringLiteral("116.60"));
        QCOMPARE(texts[11], QStringLiteral("87.50"));
        QCOMPARE(texts[16], QStringLiteral("10 placed on Even/odd or red/black, player gets"));
        QCOMPARE(texts[17], QStringLiteral("58.30"));
        QCOMPARE(
            texts[18],
            QStringLiteral("There are 2 categories of Zuzar36 Mini Timer Play that you can put, and you may "
                           "do so in whatever combination or arrangement you wish.\nThese two types of "
                           "Zuzar36 Mini Timer play include:"));
        QVERIFY(texts[19].contains(QStringLiteral("of the Zuzar36  Mini Timer table layout")));
        QVERIFY(texts[20].endsWith(QStringLiteral("referred to as Zuzar36 Mini Timer outside play.")));
        QVERIFY(texts[21].endsWith(QStringLiteral("if the winning number is represented")));
        // The same payouts as a plain list, which has to agree with the texts checked above at the
        // odd indices from 5 to 17.
        QCOMPARE(Game36Rules::payouts(),
                 (QStringList{"350", "175", "116.60", "87.50", "30", "58.30", "58.30"}));

        // The rules page is the only route on the stack, so going back leaves it empty.
        QCOMPARE(m_nav->depth(), 1);
        rules->backButton()->click();
        QTRY_COMPARE(m_nav->depth(), 0);
    }

    // Offscreen pictures of the rules page and of the dialog with rows and with an error, at
    // two window sizes, for a person to look at.
    void screenshots_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void screenshots() {
        QFETCH(QSize, size);
        // Replaces the window made by init() before anything is pushed, so that the pages are
        // built for the size under test.
        makeWindow(size);
        // The row's name becomes part of the file name, which keeps the pictures of the two sizes
        // apart.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        m_nav->push(new Route(Route::Kind::Page, new Game36Rules));
        screenshot(QStringLiteral("rules_") + tag);

        m_http->setAnswer(ok(kTwoRows));
        Timer36History* d = openHistory();
        QTRY_VERIFY(settled(d));
        // The header plus two rows; this makes sure the picture shows a filled table.
        QCOMPARE(d->tableCells().size(), 3);
        screenshot(QStringLiteral("history_") + tag);
        // Removes the first dialog, so the error dialog opens over the rules page and not over
        // another dialog.
        m_nav->pop();

        m_http->setAnswer(ok(R"({"data":[{"amount":20}]})"));
        d = openHistory();
        QTRY_VERIFY(settled(d));
        QCOMPARE(int(d->viewModel()->history().status), int(Status::ERROR));
        screenshot(QStringLiteral("history_error_") + tag);
    }
};

// Provides main() with a GUI application. The .moc include after it is needed because the Q_OBJECT
// class is defined in a source file and not in a header.
QTEST_MAIN(TestTimer36Info)
#include "test_timer36_info.moc"
