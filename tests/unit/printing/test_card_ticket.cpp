/*
 * Follows a card ticket from the JSON answer to the printer's bytes. The first tests cover the
 * readers for single fields, which refuse bad input with TicketError; readCardTicket then combines
 * such fields, the bets and a label lookup into a CardTicket. The layout tests pass a ticket to
 * buildCardTicket and read the bytes back with decodeEscPos, comparing texts, positions and styles
 * line by line. They start from smallTicket and change one field at most, and no state is shared
 * between tests.
 */
#include "esc_pos_decoder.h"
#include "games/common/ticket/card_ticket.h"

#include <QJsonDocument>
#include <QTest>

using namespace vg;
using namespace vg::ticket;
using vg::test::decodeEscPos;

namespace {

// Text that does not parse gives an empty object, so a slip in a literal looks like a missing
// field.
QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

// The first text is the headline, the second the value printed beside "Game Name".
const CardTicketLayout kLayout{QStringLiteral("TITLE OF THE GAME"), QStringLiteral("GAME"),
                               TicketTimeZone::Utc};

// The values are chosen for the layout: the bets add up to 10 + 5 + 20 = 35, their odd number
// leaves half a row empty, and the ticket time has 19 characters, one more than its column holds.
CardTicket smallTicket() {
    CardTicket t;
    t.terminal = QStringLiteral("op1");
    t.gameId = QStringLiteral("812");
    t.ticketId = QStringLiteral("0045");
    t.drawTime = QStringLiteral("02:06");
    t.ticketTime = QStringLiteral("05-03-2024 05:04 PM");
    t.bets = {{"K-H", 10}, {"Q-S", 5}, {"J-C", 20}};
    return t;
}

} // namespace

class TestCardTicket : public QObject {
    Q_OBJECT
private slots:
    void ticketTime_data() {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<int>("zone");
        QTest::addColumn<QString>("printed");
        // A time without an offset is taken as UTC. The day is printed before the month and the
        // seconds are left out.
        QTest::newRow("blank separator")
            << "2024-03-05 17:04:09" << int(TicketTimeZone::Utc) << "05-03-2024 05:04 PM";
        QTest::newRow("T separator, morning")
            << "2024-03-05T09:04:09" << int(TicketTimeZone::Utc) << "05-03-2024 09:04 AM";
        // Hour 0 is printed as 12 AM on the 12-hour clock.
        QTest::newRow("midnight") << "2024-03-05T00:15:00" << int(TicketTimeZone::Utc)
                                  << "05-03-2024 12:15 AM";
        QTest::newRow("Z stays UTC") << "2024-03-05T17:04:09Z" << int(TicketTimeZone::Utc)
                                     << "05-03-2024 05:04 PM";
        // 17:04 less 5:30 is 11:34, which also turns PM into AM.
        QTest::newRow("offset printed in UTC")
            << "2024-03-05T17:04:09+05:30" << int(TicketTimeZone::Utc) << "05-03-2024 11:34 AM";
        // 01:00 less two hours is 23:00 on the day before, so the date has to move with the time.
        QTest::newRow("offset across midnight")
            << "2024-03-06T01:00:00+02:00" << int(TicketTimeZone::Utc) << "05-03-2024 11:00 PM";
        QTest::newRow("microseconds")
            << "2024-03-05T17:04:09.123456Z" << int(TicketTimeZone::Utc) << "05-03-2024 05:04 PM";
        // The same text as in the UTC row above, but here the offset does not shift the clock.
        QTest::newRow("offset kept as written")
            << "2024-03-05T17:04:09+05:30" << int(TicketTimeZone::AsWritten) << "05-03-2024 05:04 PM";
    }
    void ticketTime() {
        QFETCH(QString, iso);
        QFETCH(int, zone);
        QFETCH(QString, printed);
        QCOMPARE(ticketTimeText(iso, TicketTimeZone(zone)), printed);
    }

    void ticketTimeThatIsNoDateTime_data() {
        QTest::addColumn<QString>("iso");
        QTest::newRow("empty") << "";
        QTest::newRow("words") << "yesterday";
        QTest::newRow("date only") << "2024-03-05";
        // Has the right form, but February 2024 ends on the 29th, so matching the pattern alone is
        // not enough.
        QTest::newRow("impossible day") << "2024-02-30 10:00:00";
    }
    void ticketTimeThatIsNoDateTime() {
        QFETCH(QString, iso);
        QVERIFY_THROWS_EXCEPTION(TicketError, ticketTimeText(iso, TicketTimeZone::Utc));
    }

    void ticketId_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("id"); // empty: refused
        // Reading this through a number would print 45.
        QTest::newRow("text keeps leading zeros") << QByteArray("{\"ticket_id\":\"0045\"}") << "0045";
        QTest::newRow("number") << QByteArray("{\"ticket_id\":98765}") << "98765";
        QTest::newRow("empty text") << QByteArray("{\"ticket_id\":\"\"}") << "";
        QTest::newRow("letters") << QByteArray("{\"ticket_id\":\"12a4\"}") << "";
        QTest::newRow("blank inside") << QByteArray("{\"ticket_id\":\"12 4\"}") << "";
        // The JSON escape becomes a real line break after the digits. A pattern ending in a plain
        // $ can accept that, so the whole text has to be matched.
        QTest::newRow("final line break") << QByteArray("{\"ticket_id\":\"123\\n\"}") << "";
        QTest::newRow("leading line break") << QByteArray("{\"ticket_id\":\"\\n123\"}") << "";
        // A JSON number must be whole and not negative; it is refused, not rounded.
        QTest::newRow("fraction") << QByteArray("{\"ticket_id\":12.5}") << "";
        QTest::newRow("negative") << QByteArray("{\"ticket_id\":-4}") << "";
        QTest::newRow("missing") << QByteArray("{}") << "";
        QTest::newRow("null") << QByteArray("{\"ticket_id\":null}") << "";
    }
    void ticketId() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, id);
        const QJsonObject a = QJsonDocument::fromJson(answer).object();
        // An empty expectation stands for a refusal, which works because an empty id is itself
        // refused.
        if (id.isEmpty())
            QVERIFY_THROWS_EXCEPTION(TicketError, ticketIdText(a));
        else
            QCOMPARE(ticketIdText(a), id);
    }

    void gameIdIsNumberOrText() {
        QCOMPARE(answerText(json("{\"period_no\":812}"), "period_no"), QStringLiteral("812"));
        // Unlike a ticket id, this field may hold letters and a dash.
        QCOMPARE(answerText(json("{\"period_no\":\"P-812\"}"), "period_no"), QStringLiteral("P-812"));
        QVERIFY_THROWS_EXCEPTION(TicketError, answerText(json("{\"period_no\":null}"), "period_no"));
        QVERIFY_THROWS_EXCEPTION(TicketError, answerText(json("{}"), "period_no"));
    }

    void betFields() {
        QCOMPARE(betGameId(JsonMap{{"game_id", 9}, {"amount", 10}}), 9);
        // An id may come as a number or as digits in a text, and both give the same int.
        QCOMPARE(betGameId(JsonMap{{"game_id", "12"}, {"amount", 10}}), 12);
        QVERIFY_THROWS_EXCEPTION(TicketError, betGameId(JsonMap{{"game_id", "K"}, {"amount", 10}}));
        QCOMPARE(betAmount(JsonMap{{"game_id", 9}, {"amount", 10}}), 10);
        // Amounts are stricter than ids: a fraction is not rounded, and a number written as text
        // is refused.
        QVERIFY_THROWS_EXCEPTION(TicketError, betAmount(JsonMap{{"game_id", 9}, {"amount", 2.5}}));
        QVERIFY_THROWS_EXCEPTION(TicketError, betAmount(JsonMap{{"game_id", 9}, {"amount", "10"}}));
    }

    void readingAnAnswer() {
        const TicketInputs in{json("{\"success\":true,\"period_no\":812,\"ticket_id\":\"0045\",\"ticket_"
                                   "time\":\"2024-03-05 17:04:09\"}"),
                              {JsonMap{{"game_id", 1}, {"amount", 10}},
                               JsonMap{{"game_id", "6"}, {"amount", 5}},
                               JsonMap{{"game_id", 13}, {"amount", 20}}},
                              QStringLiteral("op1"),
                              QStringLiteral("02:06")};
        // Shows the three answers a lookup can give: a label, an empty label for a known card, and
        // nothing when no card has the id.
        auto labels = [](int id) -> std::optional<QString> {
            if (id == 1)
                return QStringLiteral("K-H");
            if (id == 6)
                return QStringLiteral("Q-S");
            if (id == 13)
                return QString(); // a card without a label
            return std::nullopt;
        };
        const CardTicket t = readCardTicket(in, kLayout, labels);
        QCOMPARE(t.gameId, QStringLiteral("812"));
        QCOMPARE(t.ticketId, QStringLiteral("0045"));
        QCOMPARE(t.ticketTime, QStringLiteral("05-03-2024 05:04 PM"));
        QCOMPARE(t.bets.size(), 3);
        // The empty label is replaced while reading, so the card is still printed with a name.
        QCOMPARE(t.bets[2].label, QStringLiteral("Unknown"));
        QCOMPARE(t.totalPoints(), 35);

        // A copy of the good input with one more bet, so only the unknown id can be the cause of
        // the failure.
        TicketInputs unknownCard = in;
        unknownCard.bets.append(JsonMap{{"game_id", 99}, {"amount", 1}});
        // Caught by hand because the reason is compared too, not just the type of the exception.
        try {
            readCardTicket(unknownCard, kLayout, labels);
            QFAIL("a bet on no card was read");
        } catch (const TicketError& e) {
            QCOMPARE(e.reason(), QStringLiteral("no card has the id 99"));
        }
    }

    void layoutOfTheTicket() {
        const auto d = decodeEscPos(buildCardTicket(kLayout, smallTicket()));
        // Commands and pieces are kept in separate lists, so this shows the code table to be first
        // among the commands, not ahead of the text.
        QCOMPARE(d.commands.first(), QStringLiteral("code table 16"));
        QCOMPARE(d.texts(0), QStringList{"TITLE OF THE GAME"});
        QVERIFY(d.line(0)[0].bold);
        QCOMPARE(d.line(0)[0].align, 1);
        QCOMPARE(d.texts(1), QStringList{QString(32, '-')});
        const QList<QStringList> labelRows{{"Game Name", "GAME"},
                                           {"Terminal ID", "op1"},
                                           {"Game ID", "812"},
                                           {"Ticket ID", "0045"},
                                           {"Draw Time", "02:06"},
                                           {"Total Points", "35"},
                                           {"Ticket Time", "05-03-2024 05:04 P"},
                                           {"", "M"}};
        for (int i = 0; i < labelRows.size(); ++i) {
            QCOMPARE(d.texts(2 + i), labelRows[i]);
            QCOMPARE(d.line(2 + i)[0].position, 0);
            // The value column starts at the same position in each row, the continuation included.
            QCOMPARE(d.line(2 + i)[1].position, 154);
            QVERIFY(!d.line(2 + i)[0].bold && !d.line(2 + i)[1].bold);
        }
        // the value column holds 18 characters: the ticket time's last letter goes on below
        QCOMPARE(d.texts(10), QStringList{QString(32, '-')});
        // The headings come twice because a row holds two bets side by side.
        QCOMPARE(d.texts(11), (QStringList{"Items", "Point", "Items", "Point"}));
        for (const auto& p : d.line(11))
            QVERIFY(p.bold && p.align == 1);
        QCOMPARE(d.texts(12), QStringList{QString(32, '-')});
        QCOMPARE(d.texts(13), (QStringList{"K-H", "10", "Q-S", "5"}));
        // odd count: the last row's right pair is empty
        QCOMPARE(d.texts(14), (QStringList{"J-C", "20", "", ""}));
        // In a bet row the label is bold and the points are not.
        QVERIFY(d.line(14)[0].bold && !d.line(14)[1].bold);
        QCOMPARE(d.texts(15), QStringList{QString(32, '-')});
        QCOMPARE(d.lineFeeds, 16);
        // The whole rest of the list is compared, so an extra feed or cut would fail here. The
        // alignment at the end is added by the decoder.
        QCOMPARE(d.commands.mid(1), (QStringList{"hri 2", "height 100", "barcode 4 0045 align 1"}));
    }

    void longTerminalNameWraps() {
        CardTicket t = smallTicket();
        // Twenty letters against a column of 18: the first 18 stay on the row and "st" goes below.
        t.terminal = QStringLiteral("abcdefghijklmnopqrst");
        const auto d = decodeEscPos(buildCardTicket(kLayout, t));
        const int line = d.lineStarting("Terminal ID");
        QCOMPARE(d.texts(line), (QStringList{"Terminal ID", "abcdefghijklmnopqr"}));
        // The continuation keeps an empty label piece, so the value is still the second piece of
        // its line.
        QCOMPARE(d.texts(line + 1), (QStringList{"", "st"}));
        QCOMPARE(d.line(line + 1)[1].position, 154);
        // The wrapped line pushes the following rows down by one instead of overwriting them.
        QCOMPARE(d.texts(line + 2)[0], QStringLiteral("Game ID"));
    }

    void noBetsNoBetRows() {
        CardTicket t = smallTicket();
        t.bets.clear();
        const auto d = decodeEscPos(buildCardTicket(kLayout, t));
        const int header = d.lineStarting("Items");
        // With no bets, the rule below the headings is followed at once by the closing one.
        QCOMPARE(d.texts(header + 1), QStringList{QString(32, '-')});
        QCOMPARE(d.texts(header + 2), QStringList{QString(32, '-')});
        // The closing rule is line header + 2; as lines count from 0, that makes header + 3 line
        // feeds.
        QCOMPARE(d.lineFeeds, header + 3);
    }
};

QTEST_GUILESS_MAIN(TestCardTicket)
#include "test_card_ticket.moc"
