/*
 * Checks which values `GameTick::parse` accepts as a tick and what it reads from them.
 * `parse_data` lists the inputs with the expected result, and `parse` runs once for each row.
 * Accepted are an object, or a text holding one, in which both fields are whole numbers that fit
 * an int; other input gives an empty optional.
 */
#include "platform/realtime/game_tick.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using vg::GameTick;

Q_DECLARE_METATYPE(QJsonValue)

namespace {

// Lets the rows write JSON without escaped quotes. Each apostrophe is replaced, so a value cannot
// contain one.
QString j(const char* s) {
    return QString::fromUtf8(s).replace(u'\'', u'"');
}

} // namespace

class TestGameTick : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

void TestGameTick::parse_data() {
    QTest::addColumn<QJsonValue>("arg");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("timerBetTime");
    QTest::addColumn<int>("timerStatus");

    QTest::newRow("text") << QJsonValue(j("{'timerBetTime':120,'timerStatus':1}")) << true << 120 << 1;
    QTest::newRow("text with spaces and other keys")
        << QJsonValue(j(" { 'gameId': 'x', 'timerStatus' : 2, 'timerBetTime' : 8 } ")) << true << 8 << 2;
    // An object that is already parsed is taken as it is, without going through text.
    QTest::newRow("object") << QJsonValue(QJsonObject{{"timerBetTime", 10}, {"timerStatus", 2}}) << true << 10
                            << 2;
    QTest::newRow("zero seconds") << QJsonValue(j("{'timerBetTime':0,'timerStatus':1}")) << true << 0 << 1;
    // The value counts, not the spelling: 1.2e2 is 120 and passes, while 10.5 below does not.
    QTest::newRow("integral exponent")
        << QJsonValue(j("{'timerBetTime':1.2e2,'timerStatus':1}")) << true << 120 << 1;
    QTest::newRow("seconds as text") << QJsonValue(j("{'timerBetTime':'10','timerStatus':1}")) << false << 0
                                     << 0;
    QTest::newRow("status as text") << QJsonValue(j("{'timerBetTime':10,'timerStatus':'1'}")) << false << 0
                                    << 0;
    QTest::newRow("fraction") << QJsonValue(j("{'timerBetTime':10.5,'timerStatus':1}")) << false << 0 << 0;
    QTest::newRow("boolean") << QJsonValue(j("{'timerBetTime':10,'timerStatus':true}")) << false << 0 << 0;
    QTest::newRow("null") << QJsonValue(j("{'timerBetTime':null,'timerStatus':1}")) << false << 0 << 0;
    // 3000000000 is a whole number but above 2147483647, the largest 32-bit int; it is refused,
    // not wrapped or clamped.
    QTest::newRow("out of range") << QJsonValue(j("{'timerBetTime':3000000000,'timerStatus':1}")) << false
                                  << 0 << 0;
    QTest::newRow("no seconds") << QJsonValue(j("{'timerStatus':1}")) << false << 0 << 0;
    QTest::newRow("no status") << QJsonValue(j("{'timerBetTime':10}")) << false << 0 << 0;
    QTest::newRow("object with text values")
        << QJsonValue(QJsonObject{{"timerBetTime", "10"}, {"timerStatus", 1}}) << false << 0 << 0;
    QTest::newRow("not json") << QJsonValue(QStringLiteral("timerBetTime=10")) << false << 0 << 0;
    QTest::newRow("truncated") << QJsonValue(j("{'timerBetTime':10,'timerStatus':1")) << false << 0 << 0;
    QTest::newRow("json array text") << QJsonValue(j("[120,1]")) << false << 0 << 0;
    QTest::newRow("empty text") << QJsonValue(QString()) << false << 0 << 0;
    // A bare number is not read as the seconds, because a tick needs its status too.
    QTest::newRow("number") << QJsonValue(120) << false << 0 << 0;
    QTest::newRow("array") << QJsonValue(QJsonArray({QJsonValue(120), QJsonValue(1)})) << false << 0 << 0;
    QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined) << false << 0 << 0;
}

void TestGameTick::parse() {
    QFETCH(QJsonValue, arg);
    QFETCH(bool, ok);
    const auto tick = GameTick::parse(arg);
    QCOMPARE(tick.has_value(), ok);
    // Refused rows end here, as there is no tick to read; their zeros in the table only fill the
    // columns.
    if (!ok)
        return;
    QTEST(tick->timerBetTime, "timerBetTime");
    QTEST(tick->timerStatus, "timerStatus");
}

// Needs no display: nothing here uses widgets.
QTEST_GUILESS_MAIN(TestGameTick)
#include "test_game_tick.moc"
