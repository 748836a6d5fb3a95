/*
 * Checks that the bundled fonts register without being copied to the heap, and that short font
 * names lead to the right family and weight. initTestCase() runs first: it registers the fonts and
 * stores how far the heap grew, which a later test compares with the total size of the files. The
 * name and weight tests ask Qt which family it matched and read the weight from the matched face's
 * own table, so a substitute face does not pass for the requested one.
 */
#include "platform/fonts.h"

#include <QDir>
#include <QDirIterator>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRawFont>
#include <QResource>
#include <QtTest>

#if defined(__SANITIZE_ADDRESS__)
#include <cstddef>
// AddressSanitizer's own count; g++ ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

using namespace vg;

namespace {

// The weight the drawn face's file declares (OS/2 usWeightClass), whatever name it was found by.
int weightClassOf(const QFont& font) {
    const QByteArray os2 = QRawFont::fromFont(font).fontTable("OS/2");
    // The weight sits in bytes 4 and 5, so six bytes are needed. A missing table comes back empty
    // and gives -1, which equals no expected weight.
    if (os2.size() < 6)
        return -1;
    // Font tables are big-endian: 700 is stored as 0x02 0xBC, and 2 * 256 + 188 = 700. Without the
    // uchar casts, 0xBC could turn negative where char is signed.
    return (uchar(os2[4]) << 8) | uchar(os2[5]);
}

// Bytes handed out by the heap and not freed (AddressSanitizer's heap in the test build).
qint64 heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = mallinfo2();
    // Large blocks are mapped separately and counted in hblkhd alone; without it, a copied font
    // file could go unnoticed.
    return qint64(m.uordblks + m.hblkhd);
#endif
}

} // namespace

class TestFonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The system's fonts are listed first, so that what follows is the bundled fonts' own.
        QFontDatabase::families();
        const qint64 before = heapInUse();
        // Only the registration may stand between the two heap readings. If it fails, QtTest runs
        // none of the tests.
        QVERIFY(registerFonts());
        m_registeredHeapBytes = heapInUse() - before;
    }

    // The font database reads the bundled files where the program holds them: registering them
    // copies none of them onto the heap.
    void filesAreNotCopiedOntoTheHeap() {
        qint64 fileBytes = 0;
        QDirIterator it(QStringLiteral(":/vg_fonts"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QResource file(it.next());
            // A compressed file would have to be unpacked into memory before use, so the fonts
            // must be stored plain.
            QCOMPARE(file.compressionAlgorithm(), QResource::NoCompression);
            fileBytes += file.uncompressedSize();
        }
        QVERIFY(fileBytes > 0);
        // A quarter leaves room for the database's own records: with 4 MB of files, growth must
        // stay under 1 MB, while copying them all would take at least 4.
        QVERIFY2(m_registeredHeapBytes < fileBytes / 4,
                 qPrintable(QStringLiteral("registering %1 bytes of fonts took %2 bytes of heap")
                                .arg(fileBytes)
                                .arg(m_registeredHeapBytes)));
    }

    void everyFileIsBundled() {
        const QStringList files = QDir(QStringLiteral(":/vg_fonts")).entryList(QDir::Files);
        // entryList() does not look into subfolders, so all 21 files must lie directly in this
        // folder. Adding or removing a font means changing this number.
        QCOMPARE(files.size(), 21);
        QVERIFY(registerFonts()); // a second call is harmless
    }

    // Some weights are families of their own, such as "Roboto Light", while others are faces
    // inside a family.
    void namesResolveToTheirFamilies_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weightClass");
        QTest::newRow("roboto") << "roboto"
                                << "Roboto" << 400;
        QTest::newRow("roboto_lite") << "roboto_lite"
                                     << "Roboto Light" << 300;
        QTest::newRow("roboto_light") << "roboto_light"
                                      << "Roboto Light" << 300;
        QTest::newRow("roboto_bl") << "roboto_bl"
                                   << "Roboto Black" << 900;
        QTest::newRow("roboto_slab_bl") << "roboto_slab_bl"
                                        << "Roboto Slab Black" << 900;
        QTest::newRow("ubuntu") << "ubuntu"
                                << "Ubuntu" << 400;
        QTest::newRow("dangrek") << "dangrek"
                                 << "Dangrek" << 400;
        QTest::newRow("dancing") << "dancing"
                                 << "Dancing Script" << 400;
        QTest::newRow("digital") << "digital"
                                 << "DSEG7 Classic" << 400;
        QTest::newRow("kalam") << "kalam"
                               << "Kalam" << 400;
        // The family here is plain "Lora", so namedFont() must also ask for bold, or the 400 face
        // would be drawn.
        QTest::newRow("lora_bold") << "lora_bold"
                                   << "Lora" << 700;
        QTest::newRow("lora_semi_bold") << "lora_semi_bold"
                                        << "Lora SemiBold" << 600;
        QTest::newRow("lora_variable") << "lora_variable"
                                       << "Lora" << 400;
        QTest::newRow("lato_bold") << "lato_bold"
                                   << "Lato" << 700;
    }
    void namesResolveToTheirFamilies() {
        QFETCH(QString, name);
        QFETCH(QString, family);
        QFETCH(int, weightClass);
        QCOMPARE(fontFamilyFor(name), family);

        const QFont named = namedFont(name);
        // QFontInfo reports the family Qt matched, not the one requested, so a fallback font fails
        // here.
        QCOMPARE(QFontInfo(named).family(), family);
        QCOMPARE(weightClassOf(named), weightClass);

        // A screen that only names the family gets the same family.
        QFont plain;
        plain.setFamily(name);
        // Only the family is compared, since a bare family name need not bring the weight with it.
        QCOMPARE(QFontInfo(plain).family(), family);
    }

    void weightsPickFacesInsideAFamily_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("weightClass");
        QTest::newRow("roboto medium") << "roboto" << int(QFont::Medium) << 500;
        QTest::newRow("roboto bold") << "roboto" << int(QFont::Bold) << 700;
        QTest::newRow("roboto black") << "roboto" << int(QFont::Black) << 900;
        // No face is as heavy as the one asked for: ExtraBold is 800, and the 700 face has to be
        // chosen.
        QTest::newRow("digital heavy") << "digital" << int(QFont::ExtraBold) << 700;
        QTest::newRow("kalam bold") << "kalam" << int(QFont::Bold) << 700;
        QTest::newRow("kalam black") << "kalam" << int(QFont::Black) << 700;
        QTest::newRow("ubuntu bold") << "ubuntu" << int(QFont::Bold) << 700;
        QTest::newRow("dancing bold") << "dancing" << int(QFont::Bold) << 700;
        QTest::newRow("lora_variable black") << "lora_variable" << int(QFont::Black) << 700;
    }
    void weightsPickFacesInsideAFamily() {
        QFETCH(QString, name);
        QFETCH(int, weight);
        QFETCH(int, weightClass);
        // The short name goes straight to QFont, without namedFont(), so Qt's own matching has to
        // know it.
        QFont font(name);
        font.setWeight(QFont::Weight(weight));
        QCOMPARE(QFontInfo(font).family(), fontFamilyFor(name));
        QCOMPARE(weightClassOf(font), weightClass);
    }

    // Names outside the table pass through unchanged. family() returns the requested name, so this
    // holds whether or not the font is installed.
    void otherNamesAreLeftAlone() {
        QCOMPARE(fontFamilyFor(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
        QCOMPARE(namedFont(QStringLiteral("DejaVu Sans")).family(), QStringLiteral("DejaVu Sans"));
    }

private:
    // Heap growth in bytes during the first registration, set once in initTestCase().
    qint64 m_registeredHeapBytes = 0;
};

// The font database needs a GUI application object, which this macro creates before the tests run.
QTEST_MAIN(TestFonts)
#include "test_fonts.moc"
