/*
 * Feeds small JSON fixtures to the Lucky 12 and Lucky 16 info models and compares what comes out
 * with fixed expectations. The reading rows check which shapes are taken and which are refused
 * with AnswerFormatError, while the writing checks turn parsed models back into JSON and compare
 * bytes or key lists. The remaining cases call the info helpers directly for amounts, status
 * words, page offsets and dates. Every fixture goes through one parsing helper, and the cases
 * share no state, so they can run alone or in any order.
 */
#include "games/common/info/info_kit.h"
#include "games/lucky_card_12/model/lucky12_history_model.h"
#include "games/lucky_card_12/model/unclaimed_lucky12_model.h"
#include "games/lucky_card_16/model/report_history_model.h"
#include "shell/model/profile_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace vg;

namespace {

// Returns the top-level object or, for anything else, the array. A JSON document here is an object
// or a list, so single values are written as one-element lists such as [12.5] and the caller takes
// the first element.
QJsonValue parse(const QByteArray& text) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    // A malformed fixture ends the run instead of throwing; otherwise a typo in a row that expects
    // a refusal could be mistaken for one.
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", text.constData());
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

enum class Kind { History, Unclaimed, Report };

// The model built is dropped: callers only care whether fromJson throws for this kind.
void read(Kind kind, const QJsonValue& json) {
    switch (kind) {
    case Kind::History:
        lucky12::Lucky12HistoryModel::fromJson(json);
        break;
    case Kind::Unclaimed:
        lucky12::UnclaimedLucky12Model::fromJson(json);
        break;
    case Kind::Report:
        lucky16::ReportDetailsModel::fromJson(json);
        break;
    }
}

} // namespace

// Lets Kind be used as a test data column. The macro specializes a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Kind)

class Lucky12InfoModelsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a model, its input and whether reading succeeds. For history, missing keys
    // and nulls pass, while a wrong type in a checked field is refused.
    void reading_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("reads");

        QTest::newRow("history: every key missing") << Kind::History << QByteArray("{}") << true;
        QTest::newRow("history: nulls")
            << Kind::History
            << QByteArray("{\"message\":null,\"success\":null,\"result_count\":null,\"data\":null}") << true;
        // These four columns take a text, a list, an object and a boolean alike, unlike ticket_id
        // and drawtime, which refuse a number in the rows below.
        QTest::newRow("history: any value in the shown columns")
            << Kind::History
            << QByteArray(
                   "{\"data\":[{\"period_no\":\"x\",\"amount\":[1],\"status\":{},\"win_number\":true}]}")
            << true;
        QTest::newRow("history: message a number") << Kind::History << QByteArray("{\"message\":1}") << false;
        QTest::newRow("history: success a text")
            << Kind::History << QByteArray("{\"success\":\"true\"}") << false;
        // A numeric type is not enough for the count: 1.5 is refused because it is not whole.
        QTest::newRow("history: result_count decimal")
            << Kind::History << QByteArray("{\"result_count\":1.5}") << false;
        QTest::newRow("history: data an object") << Kind::History << QByteArray("{\"data\":{}}") << false;
        QTest::newRow("history: data element a number")
            << Kind::History << QByteArray("{\"data\":[1]}") << false;
        QTest::newRow("history: ticket_id a number")
            << Kind::History << QByteArray("{\"data\":[{\"ticket_id\":7}]}") << false;
        QTest::newRow("history: drawtime a number")
            << Kind::History << QByteArray("{\"data\":[{\"drawtime\":7}]}") << false;
        QTest::newRow("history: not an object") << Kind::History << QByteArray("[]") << false;

        // The count may also arrive as text here: "3" is accepted just as the number 2 is in the
        // key order test.
        QTest::newRow("unclaimed: numbers as texts")
            << Kind::Unclaimed
            << QByteArray("{\"result_count\":\"3\",\"data\":[{\"period_no\":\"12\",\"status\":\"1\"}]}")
            << true;
        QTest::newRow("unclaimed: success a number")
            << Kind::Unclaimed << QByteArray("{\"success\":1}") << false;
        QTest::newRow("unclaimed: data a text") << Kind::Unclaimed << QByteArray("{\"data\":\"x\"}") << false;
        QTest::newRow("unclaimed: ticket_time a number")
            << Kind::Unclaimed << QByteArray("{\"data\":[{\"ticket_time\":1}]}") << false;

        QTest::newRow("report: data null")
            << Kind::Report << QByteArray("{\"start_date\":\"2024-01-01\",\"data\":null}") << true;
        // An amount sent as text passes, whereas name inside the same object must not be a number.
        QTest::newRow("report: amount a text")
            << Kind::Report << QByteArray("{\"data\":{\"total_bet\":\"12\"}}") << true;
        QTest::newRow("report: data a list") << Kind::Report << QByteArray("{\"data\":[]}") << false;
        QTest::newRow("report: end_date a number")
            << Kind::Report << QByteArray("{\"end_date\":20240101}") << false;
        QTest::newRow("report: name a number")
            << Kind::Report << QByteArray("{\"data\":{\"name\":5}}") << false;
    }

    // Only AnswerFormatError counts as a refusal. Any other exception escapes the catch and fails
    // the run, even in a row that expects false.
    void reading() {
        QFETCH(Kind, kind);
        QFETCH(QByteArray, json);
        QFETCH(bool, reads);
        bool ok = true;
        try {
            read(kind, parse(json));
        } catch (const AnswerFormatError&) {
            ok = false;
        }
        QCOMPARE(ok, reads);
    }

    // Separates "no list" from "empty list": a missing or null data leaves the member unset, while
    // [] sets it to a list with no elements.
    void historyListOnlyWhenPresent() {
        QVERIFY(!lucky12::Lucky12HistoryModel::fromJson(parse("{\"success\":true}")).data);
        QVERIFY(!lucky12::Lucky12HistoryModel::fromJson(parse("{\"data\":null}")).data);
        QVERIFY(lucky12::Lucky12HistoryModel::fromJson(parse("{\"data\":[]}")).data->isEmpty());
    }

    void toJsonKeepsTheKeysInOrder() {
        // The input has win_number before period_no, yet the output starts with period_no, so the
        // order comes from the model and not from the answer. Columns left out are written as
        // null, and 12 and 12.5 keep their number forms.
        const auto history = lucky12::Lucky12HistoryModel::fromJson(
            parse("{\"success\":true,\"data\":[{\"win_number\":5,\"period_no\":12,\"amount\":12.5}]}"));
        QCOMPARE(
            history.toJson().toJson(),
            QByteArray(
                "{\"message\":null,\"success\":true,\"result_count\":null,\"data\":[{\"period_no\":12,"
                "\"amount\":12.5,\"win_amount\":null,\"end_amount\":null,\"ticket_id\":null,\"status\":null,"
                "\"win_number\":5,\"drawtime\":null,\"ticket_time\":null}]}"));
        // Without a list no "data" is written.
        QCOMPARE(lucky12::Lucky12HistoryModel::fromJson(parse("{}")).toJson().keys(),
                 QStringList({"message", "success", "result_count"}));

        // ntp goes in first and comes out last. The absent start_date is still written, as null.
        const auto report = lucky16::ReportDetailsModel::fromJson(
            parse("{\"end_date\":\"2024-02-01\",\"data\":{\"ntp\":1,\"name\":\"A\",\"total_bet\":150}}"));
        QCOMPARE(
            report.toJson().toJson(),
            QByteArray(
                "{\"start_date\":null,\"end_date\":\"2024-02-01\",\"data\":{\"user_id\":null,\"name\":\"A\","
                "\"total_bet\":150,\"total_win\":null,\"claim\":null,\"unclaim\":null,\"end_amount\":null,"
                "\"commission\":null,\"ntp\":1}}"));

        const auto unclaimed = lucky12::UnclaimedLucky12Model::fromJson(
            parse("{\"result_count\":2,\"data\":[{\"ticket_id\":\"T1\",\"status\":1}]}"));
        QCOMPARE(unclaimed.toJson().keys(), QStringList({"message", "success", "result_count", "data"}));
        // Comparing string lists is order-sensitive, so this pins the column order as well as the
        // names. The ticket sets only two columns, but all nine keys are written.
        QCOMPARE(unclaimed.toJson().value("data").mapList().first().keys(),
                 QStringList({"period_no", "total_bet_amount", "total_win_amount", "end_amount", "ticket_id",
                              "status", "win_number", "drawtime", "ticket_time"}));
    }

    // Each row pairs one value with its plain form and its two-decimal form: 12.5 stays "12.5" in
    // the first and is padded to "12.50" in the second.
    void shownForms_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("twoDecimals");
        QTest::newRow("integer") << QByteArray("[100]") << "100"
                                 << "100.00";
        QTest::newRow("decimal") << QByteArray("[12.5]") << "12.5"
                                 << "12.50";
        // A whole number written with a decimal point loses it in the plain form, so 100.0 and 100
        // read the same.
        QTest::newRow("integral decimal") << QByteArray("[100.0]") << "100"
                                          << "100.00";
        QTest::newRow("zero") << QByteArray("[0]") << "0"
                              << "0.00";
        QTest::newRow("negative") << QByteArray("[-3.25]") << "-3.25"
                                  << "-3.25";
        QTest::newRow("text") << QByteArray("[\"abc\"]") << "abc"
                              << "abc";
        // The two helpers part ways on null: one writes the word, the other an empty text.
        QTest::newRow("null") << QByteArray("[null]") << "null"
                              << "";
    }

    void shownForms() {
        QFETCH(QByteArray, json);
        QFETCH(QString, plain);
        QFETCH(QString, twoDecimals);
        const QJsonValue v = parse(json).toArray().first();
        QCOMPARE(info::plainText(v), plain);
        QCOMPARE(info::twoDecimals(v), twoDecimals);
    }

    // Only the numbers 0 and 2 have words of their own; the other inputs here, 7 and null
    // included, give WIN. The text "2" does too, so the number's type matters.
    void statusTexts_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << QByteArray("[0]") << "PENDING";
        QTest::newRow("2") << QByteArray("[2]") << "LOSS";
        QTest::newRow("1") << QByteArray("[1]") << "WIN";
        QTest::newRow("7") << QByteArray("[7]") << "WIN";
        QTest::newRow("text 2") << QByteArray("[\"2\"]") << "WIN";
        QTest::newRow("null") << QByteArray("[null]") << "WIN";
    }

    void statusTexts() {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QCOMPARE(info::statusText(parse(json).toArray().first()), text);
        // Undefined is what QJsonObject yields for an absent key, so a row without a status also
        // reads WIN.
        QCOMPARE(info::statusText(QJsonValue(QJsonValue::Undefined)), QStringLiteral("WIN"));
    }

    // Pages count from 1 with ten rows each, so page 3 starts at (3 - 1) * 10 = 20. Both date
    // forms pad month and day to two digits and differ in their separator.
    void pagesAndDates() {
        QCOMPARE(info::offsetForPage(1), 0);
        QCOMPARE(info::offsetForPage(2), 10);
        QCOMPARE(info::offsetForPage(3), 20);
        QCOMPARE(info::sendForm(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
        QCOMPARE(info::slashForm(QDate(2024, 5, 1)), QStringLiteral("2024/05/01"));
    }
};

// Runs on a core application without a GUI, which is enough because no widget is created here.
QTEST_GUILESS_MAIN(Lucky12InfoModelsTest)
#include "test_lucky12_info_models.moc"
