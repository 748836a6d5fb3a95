/*
 * Checks Code 128 symbols at three levels: the encoded modules, the bars painted from them and the
 * widget that shows them. The modules and the sampled pixels are both turned into strings of '1'
 * and '0', so a drawing can be compared directly with the encoder's result. Refused texts must
 * give an error and leave the picture untouched.
 */
#include "games/common/widgets/code128_view.h"
#include "platform/barcode/code128.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace vg;

namespace {

QString bits(const QList<bool>& modules) {
    QString s;
    for (bool m : modules)
        s += m ? u'1' : u'0';
    return s;
}

// Reads the modules back off a picture: one sample in the middle of each module's column.
QString readModules(const QImage& img, qreal left, qreal moduleWidth, int count, int y) {
    QString s;
    for (int i = 0; i < count; ++i) {
        // The half module puts the sample inside the column, away from its edges: with left 5 and
        // width 3, module 0 is read at int(6.5) = 6, the middle of pixels 5 to 7.
        const int x = int(left + (i + 0.5) * moduleWidth);
        s += qGray(img.pixel(x, y)) < 128 ? u'1' : u'0';
    }
    return s;
}

} // namespace

class TestCode128 : public QObject {
    Q_OBJECT
private slots:
    void knownSymbol() {
        // "00" is one code-set C pair: start C, value 0, check value (105 + 0) mod 103 = 2, stop.
        const auto sym = code128::encode(QStringLiteral("00"));
        QVERIFY2(sym.ok(), qPrintable(sym.error));
        // Three symbols of 11 modules and the 13 of the stop make 46 in all.
        QCOMPARE(bits(sym.modules), QStringLiteral("11010011100"
                                                   "11011001100"
                                                   "11001100110"
                                                   "1100011101011"));
    }

    void drawnBarsReadBack_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("quiet");
        QTest::newRow("ticket id") << QStringLiteral("583") << true;
        QTest::newRow("letters and digits") << QStringLiteral("L16-000123456") << true;
        // The only row with a character above ASCII, and the only one drawn without quiet zones.
        QTest::newRow("latin-1") << QStringLiteral("Caf\u00e9") << false;
    }
    void drawnBarsReadBack() {
        QFETCH(QString, text);
        QFETCH(bool, quiet);
        const auto sym = code128::encode(text);
        QVERIFY2(sym.ok(), qPrintable(sym.error));
        const QString expected = bits(sym.modules);
        QVERIFY(expected.startsWith(QStringLiteral("11010")));       // every start code
        QVERIFY(expected.endsWith(QStringLiteral("1100011101011"))); // stop
        // Each symbol before the stop is 11 modules wide and the stop is 13, so "00" gives 46 - 13
        // = 33, which is 3 * 11.
        QCOMPARE((expected.size() - 13) % 11, 0);

        const int q = quiet ? code128::kQuietModules : 0;
        const qreal moduleWidth = 3;
        // The 10 extra pixels are the 5-pixel margins beside the target rectangle. Taking them off
        // again in the paint call leaves exactly 3 pixels per module, so 46 modules without quiet
        // zones fill 138 of 148 pixels.
        QImage img(int((sym.modules.size() + 2 * q) * moduleWidth) + 10, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            // The inner scope ends the painter before the image is read.
            QPainter p(&img);
            QString error;
            QVERIFY(code128::paint(p, QRectF(5, 4, img.width() - 10, 30), text, quiet, &error));
            QVERIFY(error.isEmpty());
        }
        QCOMPARE(readModules(img, 5 + q * moduleWidth, moduleWidth, sym.modules.size(), 20), expected);
        // The bars take the rectangle's full height and nothing outside it.
        const int firstBar = int(5 + q * moduleWidth + 1);
        // The rectangle starts at row 4 and is 30 high, so rows 4 and 33 are its first and last,
        // and rows 3 and 34 lie just outside.
        QVERIFY(qGray(img.pixel(firstBar, 4)) < 128);
        QVERIFY(qGray(img.pixel(firstBar, 33)) < 128);
        QVERIFY(qGray(img.pixel(firstBar, 3)) > 128);
        QVERIFY(qGray(img.pixel(firstBar, 34)) > 128);
        if (quiet)
            QCOMPARE(readModules(img, 5, moduleWidth, q, 20), QString(q, u'0'));
    }

    void refusedTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("outside latin-1") << QStringLiteral("12\u20ac");
        QTest::newRow("too long") << QString(400, u'A');
    }
    void refusedTexts() {
        QFETCH(QString, text);
        const auto sym = code128::encode(text);
        QVERIFY(!sym.ok());
        QVERIFY(!sym.error.isEmpty());
        QImage img(200, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        QString error;
        {
            QPainter p(&img);
            QVERIFY(!code128::paint(p, img.rect(), text, true, &error));
        }
        // Painting reports the same reason as encoding, and the comparison with a blank image
        // shows that it drew nothing before it gave up.
        QCOMPARE(error, sym.error);
        QImage blank(200, 40, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QCOMPARE(img, blank);
    }

    void viewShowsBarsAndText() {
        const QString id = QStringLiteral("583");
        const auto sym = code128::encode(id);
        const int modules = sym.modules.size() + 2 * code128::kQuietModules;
        for (bool showText : {false, true}) {
            Code128View view(id, showText);
            // Two pixels for each module, quiet zones included, keep the bar edges on whole
            // pixels.
            view.resize(modules * 2, 80);
            QImage img = view.grab().toImage();
            const QRectF bars = view.barsRect();
            QCOMPARE(bars.top(), 0.0);
            QCOMPARE(readModules(img, bars.left() + code128::kQuietModules * 2, 2, sym.modules.size(), 10),
                     bits(sym.modules));
            if (!showText) {
                QCOMPARE(bars.height(), 80.0);
                continue;
            }
            QCOMPARE(bars.bottom(), 80.0 - 5 - view.fontMetrics().height());
            // Some ink below the bars, none in the 5-unit gap.
            int gapInk = 0, textInk = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const bool dark = qGray(img.pixel(x, y)) < 128;
                    // The margins skip the rows at the edges. With a font height of 15 the bars
                    // end at 60, rows 61 to 64 must be blank, and text ink counts from row 66.
                    if (y > bars.bottom() + 0.5 && y < bars.bottom() + 4.5)
                        gapInk += dark;
                    else if (y > bars.bottom() + 5)
                        textInk += dark;
                }
            QCOMPARE(gapInk, 0);
            QVERIFY(textInk > 0);
        }
        Code128View bad(QStringLiteral("\u20ac"), false);
        QVERIFY(!bad.error().isEmpty());
    }
};

QTEST_MAIN(TestCode128)
#include "test_code128.moc"
