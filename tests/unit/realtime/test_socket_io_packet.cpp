/*
 * Table-driven checks of the text packets of Engine.IO and of the Socket.IO layer inside it, both
 * parsing and encoding. A slot whose name ends in _data fills a table, and Qt Test then runs the
 * slot of the same name once per row, fetching columns by name. The Engine.IO tests take a whole
 * frame, while the Socket.IO ones take the payload left once the leading 4 is off, so their rows
 * start with the Socket.IO type digit. A refused input shows as an empty optional from parse().
 * The tests share no state, so a row can be added without touching the others.
 */
#include "platform/realtime/socket_io_packet.h"

#include <QJsonDocument>
#include <QTest>

using vg::EngineIoHandshake;
using vg::EngineIoPacket;
using vg::SocketIoPacket;

namespace {

// Test frames are written with ' for " to keep them readable.
QString j(const char* s) {
    // The swap covers the whole string, so a frame built here cannot hold a real apostrophe. A
    // backslash before the quote survives, which is how a row writes an escaped quote inside a
    // JSON string.
    return QString::fromUtf8(s).replace(u'\'', u'"');
}

// Turns a JSON value into text so that a QString column can hold what is expected.
QString compact(const QJsonValue& v) {
    // A dash is not valid JSON, so a packet without data cannot be mistaken for one carrying null
    // or an empty string.
    if (v.isUndefined())
        return QStringLiteral("-");
    // QJsonDocument takes only an array or object at the top, so the value is wrapped in a
    // one-element array. That is why expected texts have one more pair of brackets than the
    // payload: ["a",1] reads [["a",1]].
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
}

} // namespace

class TestSocketIoPacket : public QObject {
    Q_OBJECT

private slots:
    void enginePacket_data();
    void enginePacket();
    void handshake_data();
    void handshake();
    void socketIoPacket_data();
    void socketIoPacket();
    void malformedSocketIoPacket_data();
    void malformedSocketIoPacket();
    void eventNameAndArguments();
    void connectErrorMessage_data();
    void connectErrorMessage();
    void encodedFrames();
    void deepNestingIsRejected();
};

void TestSocketIoPacket::enginePacket_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("data");

    using T = EngineIoPacket::Type;
    QTest::newRow("open") << j("0{'sid':'a'}") << true << int(T::Open) << j("{'sid':'a'}");
    QTest::newRow("close") << "1" << true << int(T::Close) << "";
    QTest::newRow("ping") << "2" << true << int(T::Ping) << "";
    QTest::newRow("ping probe") << "2probe" << true << int(T::Ping) << "probe";
    QTest::newRow("pong") << "3" << true << int(T::Pong) << "";
    // Only the first character belongs to this layer. 42["a"] splits into type 4 and data 2["a"],
    // which is itself a Socket.IO payload.
    QTest::newRow("message") << j("42['a']") << true << int(T::Message) << j("2['a']");
    QTest::newRow("upgrade") << "5" << true << int(T::Upgrade) << "";
    QTest::newRow("noop") << "6" << true << int(T::Noop) << "";
    // In the refused rows from here on, the type and data are fillers: the test returns before it
    // compares them.
    QTest::newRow("empty") << "" << false << 0 << "";
    QTest::newRow("unknown type") << "7" << false << 0 << "";
    QTest::newRow("letter") << "b4" << false << 0 << "";
    QTest::newRow("space first") << " 2" << false << 0 << "";
    // These two bytes are U+0662, an Arabic-Indic two. QChar::isDigit() accepts it, so this row
    // fails if the parser goes by Unicode digits and not by ASCII ones.
    QTest::newRow("non-ascii digit") << QString::fromUtf8("\xd9\xa2") << false << 0 << "";
}

void TestSocketIoPacket::enginePacket() {
    QFETCH(QString, frame);
    QFETCH(bool, ok);
    const auto p = EngineIoPacket::parse(frame);
    // A failed QCOMPARE returns from the slot, so the optional is dereferenced below only when it
    // holds a packet.
    QCOMPARE(p.has_value(), ok);
    if (!ok)
        return;
    QTEST(int(p->type), "type");
    QTEST(p->data, "data");
    // Encoding has to give the frame back character for character, not just a packet that means
    // the same.
    QCOMPARE(p->encode(), frame);
}

void TestSocketIoPacket::handshake_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("pingInterval");
    QTest::addColumn<int>("pingTimeout");

    // The fields with no column, upgrades and maxPayload, must not get in the way of parsing.
    QTest::newRow("server's open packet") << j("{'sid':'lv_VI97HAXpY6yYWAAAC','upgrades':[],'pingInterval':"
                                               "25000,'pingTimeout':20000,'maxPayload':1000000}")
                                          << true << 25000 << 20000;
    QTest::newRow("no sid") << j("{'pingInterval':25000,'pingTimeout':20000}") << false << 0 << 0;
    QTest::newRow("empty sid") << j("{'sid':'','pingInterval':25000,'pingTimeout':20000}") << false << 0 << 0;
    QTest::newRow("interval as text")
        << j("{'sid':'a','pingInterval':'25000','pingTimeout':20000}") << false << 0 << 0;
    QTest::newRow("no timeout") << j("{'sid':'a','pingInterval':25000}") << false << 0 << 0;
    QTest::newRow("zero interval") << j("{'sid':'a','pingInterval':0,'pingTimeout':20000}") << false << 0
                                   << 0;
    QTest::newRow("negative timeout")
        << j("{'sid':'a','pingInterval':25000,'pingTimeout':-1}") << false << 0 << 0;
    // JSON numbers arrive as doubles. 2.5 has to be refused, not cut to 2, and 1e300 in the next
    // row is far outside int, where a plain conversion is undefined.
    QTest::newRow("fraction") << j("{'sid':'a','pingInterval':2.5,'pingTimeout':20000}") << false << 0 << 0;
    QTest::newRow("huge") << j("{'sid':'a','pingInterval':1e300,'pingTimeout':20000}") << false << 0 << 0;
    QTest::newRow("array") << j("[{'sid':'a'}]") << false << 0 << 0;
    QTest::newRow("not json") << "sid=a" << false << 0 << 0;
    QTest::newRow("garbage after") << j("{'sid':'a','pingInterval':1,'pingTimeout':1}x") << false << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0;
}

void TestSocketIoPacket::handshake() {
    QFETCH(QString, data);
    QFETCH(bool, ok);
    const auto h = EngineIoHandshake::parse(data);
    QCOMPARE(h.has_value(), ok);
    if (!ok)
        return;
    QTEST(h->pingInterval, "pingInterval");
    QTEST(h->pingTimeout, "pingTimeout");
    // The table has no column for sid, so an accepted handshake is only held to having one.
    QVERIFY(!h->sid.isEmpty());
}

// The parts come in a fixed order: type digit, attachment count with a dash, namespace with a
// comma, ack id, JSON data. A part that is absent leaves "/" as the namespace, -1 as the ack id
// here, 0 attachments or "-" as the data.
void TestSocketIoPacket::socketIoPacket_data() {
    QTest::addColumn<QString>("payload");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("nsp");
    QTest::addColumn<qint64>("ackId"); // -1: none
    QTest::addColumn<int>("attachments");
    QTest::addColumn<QString>("data"); // "-": none

    using T = SocketIoPacket::Type;
    QTest::newRow("connect") << "0" << int(T::Connect) << "/" << qint64(-1) << 0 << "-";
    QTest::newRow("connect answer") << j("0{'sid':'x1'}") << int(T::Connect) << "/" << qint64(-1) << 0
                                    << j("[{'sid':'x1'}]");
    QTest::newRow("connect namespace") << "0/admin," << int(T::Connect) << "/admin" << qint64(-1) << 0 << "-";
    // The end of the payload closes a namespace just as a comma does.
    QTest::newRow("connect namespace, no comma")
        << "0/admin" << int(T::Connect) << "/admin" << qint64(-1) << 0 << "-";
    QTest::newRow("connect namespace answer")
        << j("0/admin,{'sid':'x2'}") << int(T::Connect) << "/admin" << qint64(-1) << 0 << j("[{'sid':'x2'}]");
    QTest::newRow("disconnect") << "1" << int(T::Disconnect) << "/" << qint64(-1) << 0 << "-";
    QTest::newRow("disconnect namespace")
        << "1/admin," << int(T::Disconnect) << "/admin" << qint64(-1) << 0 << "-";
    // The second argument is a string that happens to contain JSON. It has to stay a string, so
    // its escaped quotes are expected back unchanged.
    QTest::newRow("tick event") << j("2['mirunjocker12','{\\'timerBetTime\\':120,\\'timerStatus\\':1}']")
                                << int(T::Event) << "/" << qint64(-1) << 0
                                << j("[['mirunjocker12','{\\'timerBetTime\\':120,\\'timerStatus\\':1}']]");
    // The type is a single digit, so 212 is type 2 with ack id 12.
    QTest::newRow("event with ack id")
        << j("212['a',1]") << int(T::Event) << "/" << qint64(12) << 0 << j("[['a',1]]");
    QTest::newRow("event namespace and ack id")
        << j("2/chat,7['a']") << int(T::Event) << "/chat" << qint64(7) << 0 << j("[['a']]");
    QTest::newRow("event with no arguments")
        << j("2['a']") << int(T::Event) << "/" << qint64(-1) << 0 << j("[['a']]");
    // An empty array is fine for an ack, whereas an event needs at least its name.
    QTest::newRow("ack") << "33[]" << int(T::Ack) << "/" << qint64(3) << 0 << "[[]]";
    QTest::newRow("connect error") << j("4{'message':'Not authorized'}") << int(T::ConnectError) << "/"
                                   << qint64(-1) << 0 << j("[{'message':'Not authorized'}]");
    QTest::newRow("connect error as text") << j("4'Invalid namespace'") << int(T::ConnectError) << "/"
                                           << qint64(-1) << 0 << j("['Invalid namespace']");
    QTest::newRow("binary event") << j("51-['a',{'_placeholder':true,'num':0}]") << int(T::BinaryEvent) << "/"
                                  << qint64(-1) << 1 << j("[['a',{'_placeholder':true,'num':0}]]");
    // Uses every part at once: type 6, one attachment before the dash, namespace /x up to the
    // comma, ack id 4, then the data. The placeholder object is kept as it came.
    QTest::newRow("binary ack") << j("61-/x,4[{'_placeholder':true,'num':0}]") << int(T::BinaryAck) << "/x"
                                << qint64(4) << 1 << j("[[{'_placeholder':true,'num':0}]]");
    // After type 5 the count is 2147483647, the largest 32-bit int.
    QTest::newRow("binary event, largest count")
        << j("52147483647-['a']") << int(T::BinaryEvent) << "/" << qint64(-1) << 2147483647 << j("[['a']]");
    // Fifteen nines follow the type digit, well inside qint64.
    QTest::newRow("longest ack id") << j("2999999999999999['a']") << int(T::Event) << "/"
                                    << qint64(999999999999999) << 0 << j("[['a']]");
    QTest::newRow("unicode event name")
        << QString::fromUtf8("2[\"r\xc3\xa9sultat\",\"\xe2\x9c\x93\"]") << int(T::Event) << "/" << qint64(-1)
        << 0 << QString::fromUtf8("[[\"r\xc3\xa9sultat\",\"\xe2\x9c\x93\"]]");
}

void TestSocketIoPacket::socketIoPacket() {
    QFETCH(QString, payload);
    QFETCH(qint64, ackId);
    const auto p = SocketIoPacket::parse(payload);
    QVERIFY(p.has_value());
    QTEST(int(p->type), "type");
    QTEST(p->nsp, "nsp");
    QCOMPARE(p->ackId.value_or(-1), ackId);
    QTEST(p->attachments, "attachments");
    QTEST(compact(p->data), "data");

    // What it encodes to reads back the same.
    const auto again = SocketIoPacket::parse(p->encode());
    QVERIFY(again.has_value());
    // The packets are compared and not their texts, because 0/admin and 0/admin, parse to the same
    // thing and one encoding cannot match both.
    QCOMPARE(int(again->type), int(p->type));
    QCOMPARE(again->nsp, p->nsp);
    QCOMPARE(again->ackId, p->ackId);
    QCOMPARE(again->attachments, p->attachments);
    QCOMPARE(again->data, p->data);
}

void TestSocketIoPacket::malformedSocketIoPacket_data() {
    QTest::addColumn<QString>("payload");

    QTest::newRow("empty") << "";
    QTest::newRow("unknown type") << j("7['a']");
    QTest::newRow("letter type") << j("e['a']");
    QTest::newRow("event without data") << "2";
    QTest::newRow("event namespace without data") << "2/chat,";
    QTest::newRow("event without name") << "2[]";
    // The first element is the event name, so it has to be a string.
    QTest::newRow("event name not text") << j("2[1,'a']");
    QTest::newRow("event as object") << j("2{'a':1}");
    QTest::newRow("event as text") << j("2'a'");
    QTest::newRow("truncated array") << j("2['a'");
    QTest::newRow("truncated text") << j("2['a]");
    QTest::newRow("garbage after") << j("2['a']x");
    // Each array is valid alone. A parser that puts brackets around the text to read any JSON
    // value would get [["a"],["b"]], also valid, so it has to insist on exactly one element.
    QTest::newRow("two arrays") << j("2['a'],['b']");
    QTest::newRow("bracket trickery") << j("2['a']]['b'");
    QTest::newRow("single quotes") << "2['a']";
    // The id has 19 digits and would still fit a qint64, so a check for overflow alone would let
    // it through.
    QTest::newRow("ack id too long") << j("21234567890123456789['a']");
    QTest::newRow("disconnect with data") << "1{}";
    QTest::newRow("connect with array") << "0[1]";
    QTest::newRow("connect with text") << j("0'x'");
    QTest::newRow("truncated connect answer") << "0/admin,{";
    QTest::newRow("connect error without reason") << "4";
    // The 1 reads as an ack id, which leaves nothing to serve as the reason.
    QTest::newRow("connect error with only an ack id") << "41";
    QTest::newRow("binary event without count") << j("5['a']");
    QTest::newRow("binary event without dash") << j("51['a']");
    QTest::newRow("binary event bad count") << j("5x-['a']");
    // Counts that do not fit an int: kept whole they would be refused, truncated they would read
    // as another count (2^32 + 1 as 1) or encode to a packet that no longer parses.
    QTest::newRow("attachment count above int") << j("52147483648-['a']");
    QTest::newRow("attachment count wrapping to 1") << j("54294967297-['a']");
    QTest::newRow("binary ack count above int") << j("69999999999-/x,4[]");
    QTest::newRow("ack as object") << j("3{'a':1}");
    // The length of 7 is given so that the NUL is kept. Without it the string would end at the NUL
    // and become 2["a"], a good packet.
    QTest::newRow("nul byte") << QString::fromUtf8("2[\"a\"]\0", 7);
}

void TestSocketIoPacket::malformedSocketIoPacket() {
    QFETCH(QString, payload);
    QVERIFY(!SocketIoPacket::parse(payload).has_value());
}

void TestSocketIoPacket::eventNameAndArguments() {
    const auto tick =
        SocketIoPacket::parse(j("2['mirunjocker12','{\\'timerBetTime\\':120,\\'timerStatus\\':1}']"));
    QVERIFY(tick);
    QCOMPARE(tick->eventName(), QStringLiteral("mirunjocker12"));
    // The payload array has two elements, but the name is not counted among the arguments.
    QCOMPARE(tick->eventArgs().size(), 1);
    QCOMPARE(tick->eventArgs().at(0).toString(), j("{'timerBetTime':120,'timerStatus':1}"));

    const auto many = SocketIoPacket::parse(j("2['e',1,{'a':[true,null]},'x']"));
    QVERIFY(many);
    QCOMPARE(many->eventName(), QStringLiteral("e"));
    // eventArgs() is an array already, so the outer pair of brackets comes from compact().
    QCOMPARE(compact(many->eventArgs()), j("[[1,{'a':[true,null]},'x']]"));

    const auto none = SocketIoPacket::parse(j("2['e']"));
    QVERIFY(none);
    QVERIFY(none->eventArgs().isEmpty());
}

void TestSocketIoPacket::connectErrorMessage_data() {
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("message");
    QTest::newRow("object") << j("4{'message':'Not authorized','data':{'code':1}}") << "Not authorized";
    QTest::newRow("text") << j("4'Invalid namespace'") << "Invalid namespace";
    // A reason without a usable message still parses, and errorMessage() is then empty.
    QTest::newRow("object without message") << j("4{'code':1}") << "";
    QTest::newRow("message not text") << j("4{'message':5}") << "";
}

void TestSocketIoPacket::connectErrorMessage() {
    QFETCH(QString, payload);
    const auto p = SocketIoPacket::parse(payload);
    QVERIFY(p);
    QTEST(p->errorMessage(), "message");
}

void TestSocketIoPacket::encodedFrames() {
    // These helpers return whole frames: 4 for an Engine.IO message, then 0 for a Socket.IO
    // connect.
    QCOMPARE(vg::encodeSocketIoConnect(), QStringLiteral("40"));
    QCOMPARE(vg::encodeSocketIoConnect(QStringLiteral("/admin")), QStringLiteral("40/admin,"));
    // The root namespace is left out of the text, so the data follows the type digit directly.
    QCOMPARE(vg::encodeSocketIoConnect(QStringLiteral("/"), QJsonObject{{"token", "t"}}),
             j("40{'token':'t'}"));
    QCOMPARE(vg::encodeSocketIoDisconnect(), QStringLiteral("41"));
    QCOMPARE(vg::encodeEngineIoPong(), QStringLiteral("3"));

    SocketIoPacket event;
    event.type = SocketIoPacket::Type::Event;
    event.data = QJsonArray{"a", 1, "x\"y"};
    // encode() gives the payload alone, without the leading 4. The fields not set here keep their
    // defaults, which add no namespace, ack id or count.
    QCOMPARE(event.encode(), j("2['a',1,'x\\'y']"));
}

void TestSocketIoPacket::deepNestingIsRejected() {
    // Far deeper than any real payload: must be refused, not recursed into a crash.
    const QString deep = QStringLiteral("2[\"a\",") + QString(100000, u'[') + QString(100000, u']') + u']';
    // The brackets balance and the text is well-formed JSON, so depth is the one reason to refuse
    // it.
    QVERIFY(!SocketIoPacket::parse(deep).has_value());
    const QString open = QStringLiteral("0") + QString(100000, u'{');
    QVERIFY(!SocketIoPacket::parse(open).has_value());
}

// The tests need no GUI, so a QCoreApplication is enough. The moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSocketIoPacket)
#include "test_socket_io_packet.moc"
