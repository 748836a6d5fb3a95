/*
 * Feeds JSON answers to TripleChanceHistoryModel and TCUnclaimedModel and checks what they reject,
 * accept and write back. Both models read the same "history_triplechance" list, so each table row
 * runs through both and must give the same outcome. Rejection means that fromJson throws
 * AnswerFormatError; acceptance is judged by whether a list exists and how long it is. A last test
 * takes a full ticket through fromJson and toJson and compares the bytes.
 */
#include "games/triple_chance/model/triple_chance_history_model.h"
#include "shell/model/profile_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace vg;
using namespace vg::triple_chance;

namespace {

// Text that fails to parse gives an empty object here, exactly like "{}". A typo in a table row
// therefore shows up as a missing exception or a missing list, not as a parse error.
QJsonValue parse(const QByteArray& text) {
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// Written compactly and in the key order of the models' toJson, since the round trip is compared
// byte for byte. QJsonObject sorts its keys, so that order has to come from the models, not from
// the parsed input.
const QByteArray kFullTicket =
    "{\"games_no\":812,\"ticket_id\":\"583\",\"ticket_time\":\"2024-06-15T09:58:00\",\"drawtime\":\"10:00 "
    "AM\","
    "\"wheel_no\":\"1,3\",\"win_number\":\"471\",\"total_bet\":10,\"total_win\":100,\"last_id\":7,"
    "\"claim_status\":0,\"status\":1,\"end_amount\":-90}";

} // namespace

// The two ticket lists' answers read strictly: a wrong type where a text or a boolean belongs
// fails the whole answer (the request then counts as failed); everything else is kept as sent.
class TcInfoModelsTest : public QObject {
    Q_OBJECT

private slots:
    void unreadableAnswers_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("a list") << QByteArray("[1]");
        QTest::newRow("success a text") << QByteArray("{\"success\":\"true\"}");
        QTest::newRow("message a number") << QByteArray("{\"success\":true,\"message\":5}");
        // An object is refused as the list, while a null list is accepted as no list at all.
        QTest::newRow("list an object") << QByteArray("{\"history_triplechance\":{}}");
        QTest::newRow("list of numbers") << QByteArray("{\"history_triplechance\":[1]}");
        QTest::newRow("ticket id a number") << QByteArray("{\"history_triplechance\":[{\"ticket_id\":583}]}");
        QTest::newRow("ticket time a number")
            << QByteArray("{\"history_triplechance\":[{\"ticket_time\":1}]}");
        QTest::newRow("draw time a boolean")
            << QByteArray("{\"history_triplechance\":[{\"drawtime\":true}]}");
    }

    void unreadableAnswers() {
        QFETCH(QByteArray, answer);
        QVERIFY_THROWS_EXCEPTION(AnswerFormatError, TripleChanceHistoryModel::fromJson(parse(answer)));
        QVERIFY_THROWS_EXCEPTION(AnswerFormatError, TCUnclaimedModel::fromJson(parse(answer)));
    }

    void readableAnswers_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("rows"); // -1: no list
        QTest::newRow("nothing") << QByteArray("{}") << -1;
        QTest::newRow("list null") << QByteArray("{\"success\":true,\"history_triplechance\":null}") << -1;
        QTest::newRow("empty list") << QByteArray("{\"success\":false,\"history_triplechance\":[]}") << 0;
        QTest::newRow("a bare ticket") << QByteArray("{\"history_triplechance\":[{}]}") << 1;
        // Counts and numbers may arrive as text: unlike ticket_id, they are not held to one type.
        QTest::newRow("numbers as texts") << QByteArray("{\"result_count\":\"2\",\"history_triplechance\":[{"
                                                        "\"games_no\":\"812\",\"status\":\"1\"}]}")
                                          << 1;
        // Null in a text field passes as a missing value, whereas the number 583 for the same
        // ticket_id throws.
        QTest::newRow("null texts")
            << QByteArray("{\"message\":null,\"history_triplechance\":[{\"ticket_id\":null}]}") << 1;
    }

    void readableAnswers() {
        QFETCH(QByteArray, answer);
        QFETCH(int, rows);
        const TripleChanceHistoryModel history = TripleChanceHistoryModel::fromJson(parse(answer));
        const TCUnclaimedModel unclaimed = TCUnclaimedModel::fromJson(parse(answer));
        // An absent list and an empty one stay distinct: -1 expects no value, 0 expects a list of
        // size 0.
        QCOMPARE(history.historyTriplechance.has_value(), rows >= 0);
        QCOMPARE(unclaimed.historyTriplechance.has_value(), rows >= 0);
        // With -1 the optionals are empty and must not be dereferenced.
        if (rows >= 0) {
            QCOMPARE(history.historyTriplechance->size(), rows);
            QCOMPARE(unclaimed.historyTriplechance->size(), rows);
        }
    }

    // Every value as the server sent it, and back to a map with the same keys in the same order;
    // a ticket without a key gives null, an answer without a list writes none.
    void ticketsWriteThemselvesBack() {
        const QByteArray page =
            "{\"success\":true,\"message\":\"ok\",\"result_count\":1,\"history_triplechance\":[" +
            kFullTicket + "]}";
        const TripleChanceHistoryModel m = TripleChanceHistoryModel::fromJson(parse(page));
        // This reference points into m, so m has to outlive it.
        const HistoryTriplechance& t = m.historyTriplechance->first();
        QCOMPARE(t.gamesNo, QJsonValue(812));
        QCOMPARE(t.ticketId, std::optional<QString>("583"));
        QCOMPARE(t.wheelNo, QJsonValue("1,3"));
        QCOMPARE(t.endAmount, QJsonValue(-90));
        QCOMPARE(m.toJson().toJson(), page);
        QCOMPARE(TCUnclaimedModel::fromJson(parse(page)).toJson().toJson(), page);

        const TCUnclaimedModel bare = TCUnclaimedModel::fromJson(parse("{\"history_triplechance\":[{}]}"));
        QCOMPARE(bare.historyTriplechance->first().toJson().keys(),
                 QStringList({"games_no", "ticket_id", "ticket_time", "drawtime", "wheel_no", "win_number",
                              "total_bet", "total_win", "last_id", "claim_status", "status", "end_amount"}));
        QCOMPARE(bare.historyTriplechance->first().toJson().value("ticket_id").json(),
                 QJsonValue(QJsonValue::Null));
        // Only the list key is dropped when absent; message and result_count are written although
        // the input lacks them.
        QCOMPARE(TripleChanceHistoryModel::fromJson(parse("{\"success\":false}")).toJson().keys(),
                 QStringList({"success", "message", "result_count"}));
    }
};

// The test class is declared in a .cpp file, so the moc output must be included after it.
QTEST_MAIN(TcInfoModelsTest)
#include "test_tc_info_models.moc"
