#include "esc_pos_decoder.h"
#include "platform/printing/cp1252.h"
#include "platform/printing/esc_pos_generator.h"

#include <QTest>

using namespace vg;
using vg::test::decodeEscPos;

class TestEscPosGenerator : public QObject {
    Q_OBJECT
private slots:
    void cp1252Bytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QStringLiteral("K-H 10") << QByteArray("K-H 10");
        QTest::newRow("latin-1 letters")
            << QStringLiteral("Jos\u00e9 M\u00fcller") << QByteArray("Jos\xe9 M\xfcller");
        QTest::newRow("euro and quotes, beyond latin-1")
            << QStringLiteral("\u20ac \u201cok\u201d \u2013") << QByteArray("\x80 \x93ok\x94 \x96");
        QTest::newRow("S caron and ellipsis") << QStringLiteral("\u0160\u2026") << QByteArray("\x8a\x85");
        QTest::newRow("a character the table lacks") << QStringLiteral("A\u0141B") << QByteArray("A?B");
        // The character takes two UTF-16 units in a QString, yet only one question mark may come
        // out, or column widths would be off by one.
        QTest::newRow("one mark for a character outside the BMP")
            << QStringLiteral("x\U0001F600y") << QByteArray("x?y");
        QTest::newRow("C1 controls are not text") << QStringLiteral("a\u0081b") << QByteArray("a?b");
        // Escape and line feed each become a question mark, so a name typed by a user can neither
        // start a printer command nor break the line.
        QTest::newRow("a command hidden in text is neutralised")
            << QStringLiteral("ab\x1b@\ncd") << QByteArray("ab?@?cd");
    }
    void cp1252Bytes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(encodeCp1252(text), bytes);
    }

    void codeTableAndReset() {
        EscPosGenerator g;
        QCOMPARE(g.codeTable(), QByteArray("\x1bt\x10"));
        QCOMPARE(EscPosGenerator(2).codeTable(), QByteArray("\x1bt\x02"));
        QCOMPARE(g.reset(), QByteArray("\x1b@"));
    }

    // The expected array needs its length of 18 because it holds zero bytes, at which a plain
    // literal would end. The literal is split after \x1b where the next letter is a hex digit,
    // since the compiler would otherwise read both as one escape.
    void textLineBytes() {
        EscPosGenerator g;
        // position, alignment, bold, underline off, leave double-byte mode, text, line feed
        QCOMPARE(g.text(QStringLiteral("AB")), QByteArray("\x1b$\x00\x00\x1b"
                                                          "a\x00\x1b"
                                                          "E\x00\x1b-\x00\x1c.AB\n",
                                                          18));
        const auto d =
            decodeEscPos(g.text(QStringLiteral("VORTA MIRUN GAME 12 CARDS LIVE"), {PosAlign::Center, true}));
        QCOMPARE(d.pieces.size(), 1);
        QCOMPARE(d.pieces[0].align, 1);
        QVERIFY(d.pieces[0].bold);
        // 30 characters take 348.75 dots, cut to 348, which leaves 24 and so a start at dot 12.
        QCOMPARE(d.pieces[0].position, (372 - int(30 * 11.625)) / 2);
        QCOMPARE(d.lineFeeds, 1);
    }

    void sizeIsSentOnlyWhenItChanges() {
        EscPosGenerator g;
        QByteArray out = g.text(QStringLiteral("a"));
        QVERIFY(!out.contains("\x1d!"));
        out = g.text(QStringLiteral("BIG"), {PosAlign::Center, true, 2, 2});
        // 0x11 holds width minus one in the high half and height minus one in the low half, so 2
        // by 2 gives 1 and 1.
        QVERIFY(out.contains(QByteArray("\x1d!\x11")));
        QVERIFY(!g.text(QStringLiteral("BIG"), {PosAlign::Center, true, 2, 2}).contains("\x1d!"));
        // Going back to normal size needs a command as well, or the line after a big one would
        // stay big. Its last byte is zero, hence the explicit length.
        QVERIFY(g.text(QStringLiteral("b")).contains(QByteArray("\x1d!\x00", 3)));
        // double width, double height: 16 characters fill the line
        const auto d = decodeEscPos(
            EscPosGenerator().text(QStringLiteral("VORTA MIRUN GAME"), {PosAlign::Center, true, 2, 2}));
        // 16 characters at double width take 16 × 23.25 = 372 dots, so centring leaves nothing at
        // the left.
        QCOMPARE(d.pieces[0].position, 0);
        QCOMPARE(d.pieces[0].size, 0x11);
    }

    void rule() {
        const auto d = decodeEscPos(EscPosGenerator().rule());
        QCOMPARE(d.texts(0), QStringList{QString(32, QLatin1Char('-'))});
        QCOMPARE(d.pieces[0].position, 0);
        QCOMPARE(d.pieces[0].align, 0);
        QVERIFY(!d.pieces[0].bold);
    }

    void gridStartsAndRooms_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("chars");
        // Starts after the first lie one dot before a multiple of 31, as in 5 × 31 - 1 = 154. The
        // label's room ends 5 dots before that, and 149 / 11.625 gives 12 whole characters.
        QTest::newRow("label") << 0 << 5 << 0 << 12;
        QTest::newRow("value") << 5 << 7 << 154 << 18;
        QTest::newRow("bet column 1") << 0 << 3 << 0 << 7;
        QTest::newRow("bet column 2") << 3 << 3 << 92 << 7;
        QTest::newRow("bet column 4") << 9 << 3 << 278 << 7;
        QTest::newRow("sixth of six") << 10 << 2 << 309 << 4;
    }
    void gridStartsAndRooms() {
        QFETCH(int, from);
        QFETCH(int, width);
        QFETCH(int, start);
        QFETCH(int, chars);
        QCOMPARE(EscPosGenerator::unitStart(from), start);
        QCOMPARE(EscPosGenerator::roomChars(from, width), chars);
    }

    void rowPlacesEachColumn() {
        EscPosGenerator g;
        const PosStyles c{PosAlign::Center, true};
        const auto d = decodeEscPos(g.row(
            {{"K-H", 3, c}, {"10", 3, {PosAlign::Center}}, {"Q-S", 3, c}, {"5", 3, {PosAlign::Right}}}));
        QCOMPARE(d.lineFeeds, 1);
        QCOMPARE(d.texts(0), (QStringList{"K-H", "10", "Q-S", "5"}));
        // centred in the room: start + (room - text) / 2, the room ending 5 dots before the next column
        QCOMPARE(d.pieces[0].position, (87 - 34) / 2);
        // Text widths are cut to whole dots: 34 for three characters, 23 for two, 11 for one. This
        // cell starts at 92 + 32 = 124.
        QCOMPARE(d.pieces[1].position, 92 + (88 - 23) / 2);
        QCOMPARE(d.pieces[2].position, 185 + (88 - 34) / 2);
        QCOMPARE(d.pieces[3].position, 278 + 88 - 11);
        QVERIFY(d.pieces[0].bold && !d.pieces[1].bold && d.pieces[2].bold);
    }

    void longCellContinuesInItsColumn() {
        EscPosGenerator g;
        const auto d = decodeEscPos(g.row({{"Terminal ID", 5, {}}, {"abcdefghijklmnopqrst", 7, {}}}));
        QCOMPARE(d.lineFeeds, 2);
        QCOMPARE(d.texts(0), (QStringList{"Terminal ID", "abcdefghijklmnopqr"}));
        // The label has nothing left, but its empty piece stays, so the index of a piece is still
        // its column.
        QCOMPARE(d.texts(1), (QStringList{"", "st"}));
        QCOMPARE(d.line(1)[1].position, 154);
    }

    void wrappedPartIsTrimmedAndCanWrapAgain() {
        EscPosGenerator g;
        // 12 characters hold in the label column; the rest starts with blanks
        const auto d = decodeEscPos(g.row({{"Label that is   very long indeed", 5, {}}, {"v", 7, {}}}));
        QCOMPARE(d.texts(0), (QStringList{"Label that i", "v"}));
        // Cells are cut by character count, not at words: 12, then 12 more with the inner blanks
        // kept, then the last 8.
        QCOMPARE(d.texts(1), (QStringList{"s   very lon", ""}));
        QCOMPARE(d.texts(2), (QStringList{"g indeed", ""}));
        QCOMPARE(d.lineFeeds, 3);
    }

    void rowWidthsMustFillTheGrid() {
        EscPosGenerator g;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, g.row({{"a", 5, {}}, {"b", 5, {}}}));
        // The widths add up to 12 here, but a column of width zero is refused all the same.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, g.row({{"a", 0, {}}, {"b", 12, {}}}));
    }

    void barcode39Bytes() {
        const QByteArray b = EscPosGenerator().barcode39("0045");
        // The digits are closed by a zero byte, which is why the length of 17 is given. They stand
        // in a literal of their own because \x04 would swallow them as hex digits.
        QCOMPARE(b, QByteArray("\x1b"
                               "a\x01\x1dH\x02\x1dh\x64\x1dk\x04"
                               "0045\x00",
                               17));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, EscPosGenerator().barcode39(""));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, EscPosGenerator().barcode39("12a"));
    }

    void feedAndCut() {
        EscPosGenerator g;
        QCOMPARE(g.feed(1), QByteArray("\x1b"
                                       "d\x01"));
        // The cut brings its own five line feeds, so callers need no feed before it.
        QCOMPARE(g.cut(), QByteArray("\n\n\n\n\n\x1dV0"));
    }
};

QTEST_GUILESS_MAIN(TestEscPosGenerator)
#include "test_esc_pos_generator.moc"
