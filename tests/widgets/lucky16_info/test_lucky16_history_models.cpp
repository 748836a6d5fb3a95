/*
 * Feeds JSON texts to the bet-history and today's-results models and checks which are refused with
 * AnswerFormatError, what the accepted ones hold, and what toJson writes back. Each text goes
 * through parse and then fromJson, with no server or widget involved. The two models differ in
 * strictness: items of the history keep values of any type, while items of today's results are
 * typed field by field. The tests share no state, so their order does not matter.
 */
#include "games/lucky_card_16/model/lucky16_history_model.h"
#include "games/lucky_card_16/model/today_result_model.h"
#include "shell/model/profile_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace vg;
using namespace vg::lucky16;

namespace {

// A text that is not valid JSON comes out as an empty object, which both models accept. A typing
// slip in a row of the unreadable tables therefore shows up as a missing exception, not as a parse
// error.
QJsonValue parse(const QByteArray& text) {
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

} // namespace

// The bet-history and today's-results answers read strictly: a value of another type than the
// one read fails the whole answer; what is read as "any value" is kept as sent.
class Lucky16HistoryModelsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row breaks one thing and leaves the rest acceptable, so a failure points to one check.
    // A number or a text in place of a boolean is not converted, and the list must hold objects.
    void unreadableHistory_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("a list") << QByteArray("[1]");
        QTest::newRow("success a text") << QByteArray("{\"success\":\"true\"}");
        QTest::newRow("success a number") << QByteArray("{\"success\":1}");
        QTest::newRow("message a number") << QByteArray("{\"success\":true,\"message\":5}");
        QTest::newRow("data an object") << QByteArray("{\"success\":true,\"data\":{}}");
        QTest::newRow("data of numbers") << QByteArray("{\"success\":true,\"data\":[1]}");
    }
    void unreadableHistory() {
        QFETCH(QByteArray, answer);
        // Passes for AnswerFormatError or a type derived from it; any other exception, or none,
        // fails the row.
        QVERIFY_THROWS_EXCEPTION(AnswerFormatError, Lucky16HistoryModel::fromJson(parse(answer)));
    }

    // A missing "data" and a null one both mean no list, which is kept apart from a list with no
    // rows. The last row puts a text, a fraction, a null and a list where numbers or texts usually
    // stand, and is still read.
    void readableHistory_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("rows"); // -1: no list
        QTest::newRow("nothing") << QByteArray("{}") << -1;
        QTest::newRow("data null") << QByteArray("{\"success\":true,\"data\":null}") << -1;
        QTest::newRow("empty list") << QByteArray("{\"success\":true,\"data\":[]}") << 0;
        QTest::newRow("a bare item") << QByteArray("{\"data\":[{}]}") << 1;
        QTest::newRow("any types in an item")
            << QByteArray("{\"result_count\":\"x\",\"data\":[{\"period_no\":\"81\",\"amount\":1.5,"
                          "\"win_amount\":null,\"ticket_id\":[1]}]}")
            << 1;
    }
    void readableHistory() {
        QFETCH(QByteArray, answer);
        QFETCH(int, rows);
        const Lucky16HistoryModel m = Lucky16HistoryModel::fromJson(parse(answer));
        // A mismatch here ends the test, so the size below is read only when there is a list.
        QCOMPARE(m.data.has_value(), rows >= 0);
        if (rows >= 0)
            QCOMPARE(m.data->size(), rows);
    }

    // Back to a map with the same keys in the same order; a missing key gives null and an
    // answer without a list writes no "data".
    void historyRoundTrip() {
        const Lucky16HistoryModel m = Lucky16HistoryModel::fromJson(
            parse("{\"data\":[{\"ticket_id\":\"583\",\"period_no\":81,\"amount\":10,\"win_amount\":0}],"
                  "\"success\":true,\"result_count\":1,\"message\":\"ok\"}"));
        // Compared as text because a QJsonObject would ignore the order of the keys. The input has
        // them in another order, so the output's order comes from the model.
        QCOMPARE(
            QString::fromUtf8(m.toJson().toJson()),
            QString("{\"message\":\"ok\",\"success\":true,\"result_count\":1,\"data\":[{\"period_no\":81,"
                    "\"amount\":10,\"win_amount\":0,\"ticket_id\":\"583\"}]}"));
        // The ticket id was sent as a text and stays one; it does not turn into the number 583.
        QCOMPARE(m.data->at(0).ticketId, QJsonValue("583"));
        const Lucky16HistoryModel bare = Lucky16HistoryModel::fromJson(parse("{\"success\":false}"));
        QCOMPARE(QString::fromUtf8(bare.toJson().toJson()),
                 QString("{\"message\":null,\"success\":false,\"result_count\":null}"));
    }

    // Fields of an item must be whole numbers within an int: 81.5 has a fraction and 3000000000 is
    // above 2147483647, so both are refused. The answer's own status is a boolean, while an item's
    // status is a number.
    void unreadableToday_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("a list") << QByteArray("[]");
        QTest::newRow("status a text") << QByteArray("{\"status\":\"true\"}");
        QTest::newRow("message a boolean") << QByteArray("{\"status\":true,\"message\":true}");
        QTest::newRow("data a text") << QByteArray("{\"data\":\"x\"}");
        QTest::newRow("id a text") << QByteArray("{\"data\":[{\"id\":\"1\"}]}");
        QTest::newRow("period with a fraction") << QByteArray("{\"data\":[{\"period_no\":81.5}]}");
        QTest::newRow("win number a text") << QByteArray("{\"data\":[{\"win_number\":\"3\"}]}");
        QTest::newRow("jackpot a boolean") << QByteArray("{\"data\":[{\"jackpot\":true}]}");
        QTest::newRow("jackpot past an int") << QByteArray("{\"data\":[{\"jackpot\":3000000000}]}");
        QTest::newRow("card index an object") << QByteArray("{\"data\":[{\"card_index\":{}}]}");
        QTest::newRow("color index a list") << QByteArray("{\"data\":[{\"color_index\":[]}]}");
        QTest::newRow("status a text") << QByteArray("{\"data\":[{\"status\":\"1\"}]}");
        QTest::newRow("time a number") << QByteArray("{\"data\":[{\"time\":1405}]}");
    }
    void unreadableToday() {
        QFETCH(QByteArray, answer);
        QVERIFY_THROWS_EXCEPTION(AnswerFormatError, TodayResultDataModel::fromJson(parse(answer)));
    }

    // The second item holds just a null jackpot, to show that a null and a missing key read alike:
    // every field is empty and is written back as null.
    void todayRead() {
        const TodayResultDataModel m = TodayResultDataModel::fromJson(
            parse("{\"status\":true,\"message\":\"ok\",\"data\":[{\"id\":7,\"period_no\":81,\"win_number\":5,"
                  "\"card_index\":1,\"color_index\":0,\"jackpot\":3,\"status\":1,\"time\":\"2024-06-15T14:05:"
                  "00Z\"},"
                  "{\"jackpot\":null}]}"));
        QCOMPARE(m.status, std::optional<bool>(true));
        QCOMPARE(m.data->size(), 2);
        const auto& d = m.data->at(0);
        QCOMPARE(d.id, 7);
        QCOMPARE(d.periodNo, 81);
        QCOMPARE(d.winNumber, 5);
        QCOMPARE(d.cardIndex, 1);
        QCOMPARE(d.colorIndex, 0);
        QCOMPARE(d.jackpot, 3);
        QCOMPARE(d.status, 1);
        // The time stays the text that was sent, with its "Z"; nothing is parsed or shifted.
        QCOMPARE(d.time, QString("2024-06-15T14:05:00Z"));
        QVERIFY(!m.data->at(1).jackpot && !m.data->at(1).time);
        QCOMPARE(
            QString::fromUtf8(m.toJson().toJson()),
            QString(
                "{\"status\":true,\"message\":\"ok\",\"data\":[{\"id\":7,\"period_no\":81,\"win_number\":5,"
                "\"card_index\":1,\"color_index\":0,\"jackpot\":3,\"status\":1,"
                "\"time\":\"2024-06-15T14:05:00Z\"},{\"id\":null,\"period_no\":null,\"win_number\":null,"
                "\"card_index\":null,\"color_index\":null,\"jackpot\":null,\"status\":null,"
                "\"time\":null}]}"));
        // Without a list, "data" is left out of the output altogether, while status and message
        // are still written as null.
        const TodayResultDataModel bare = TodayResultDataModel::fromJson(parse("{}"));
        QVERIFY(!bare.data && !bare.status);
        QCOMPARE(QString::fromUtf8(bare.toJson().toJson()), QString("{\"status\":null,\"message\":null}"));
    }
};

// Needs no more than a core application, since the models draw nothing.
QTEST_GUILESS_MAIN(Lucky16HistoryModelsTest)
#include "test_lucky16_history_models.moc"
