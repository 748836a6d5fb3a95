// The painted asset bundle: every image and sound the pages name resolves under ":/assets/…",
// decodes, has the shape its page draws it at, and is transparent where it lies over other art.

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Mp3Scan {
    QString error; // empty when the stream is well formed
    int frames = 0;
    double seconds = 0;
};

// Walks an MPEG audio stream frame by frame (after an optional ID3v2 tag) and fails on the
// first header that is not a Layer III frame or on a stream that ends inside a frame.
Mp3Scan scanMp3(const QByteArray &data)
{
    Mp3Scan scan;
    const auto byte = [&](qsizetype i) { return quint8(data.at(i)); };
    qsizetype pos = 0;
    if (data.startsWith("ID3") && data.size() >= 10)
        pos = 10 + ((byte(6) & 0x7f) << 21 | (byte(7) & 0x7f) << 14 | (byte(8) & 0x7f) << 7 | (byte(9) & 0x7f));
    static const int bitratesV1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int bitratesV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static const int ratesV1[4] = {44100, 48000, 32000, 0};
    while (pos < data.size()) {
        if (data.size() - pos == 128 && data.mid(pos, 3) == "TAG")
            break; // ID3v1 trailer
        if (data.size() - pos < 4) {
            scan.error = QStringLiteral("stream ends inside a frame header at %1").arg(pos);
            return scan;
        }
        const quint8 b1 = byte(pos + 1), b2 = byte(pos + 2);
        if (byte(pos) != 0xff || (b1 & 0xe0) != 0xe0) {
            scan.error = QStringLiteral("no frame sync at %1").arg(pos);
            return scan;
        }
        const int version = (b1 >> 3) & 3; // 3 = MPEG-1, 2 = MPEG-2, 0 = MPEG-2.5
        const int layer = (b1 >> 1) & 3;   // 1 = Layer III
        const int bitrateIndex = b2 >> 4;
        const int rateIndex = (b2 >> 2) & 3;
        if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
            scan.error = QStringLiteral("not a Layer III frame header at %1").arg(pos);
            return scan;
        }
        const bool v1 = version == 3;
        const int rate = ratesV1[rateIndex] / (v1 ? 1 : version == 2 ? 2 : 4);
        const int bitrate = (v1 ? bitratesV1 : bitratesV2)[bitrateIndex] * 1000;
        const int length = (v1 ? 144 : 72) * bitrate / rate + ((b2 >> 1) & 1);
        if (pos + length > data.size()) {
            scan.error = QStringLiteral("stream ends inside frame %1").arg(scan.frames);
            return scan;
        }
        pos += length;
        ++scan.frames;
        scan.seconds += double(v1 ? 1152 : 576) / rate;
    }
    if (scan.frames == 0)
        scan.error = QStringLiteral("no frames");
    return scan;
}

QStringList bundledFiles()
{
    QStringList files;
    QDirIterator it(QStringLiteral(":/assets"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(2); // ":/assets/x" -> "assets/x"
    files.sort();
    return files;
}

// Shares of fully transparent and fully opaque pixels.
std::pair<double, double> alphaShares(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    qint64 clear = 0, solid = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const int a = qAlpha(line[x]);
            clear += a == 0;
            solid += a == 255;
        }
    }
    const double total = double(argb.width()) * argb.height();
    return {clear / total, solid / total};
}

bool runPainter(const QStringList &arguments, QString *output)
{
    QProcess painter;
    painter.setProcessChannelMode(QProcess::MergedChannels);
    painter.start(QStringLiteral(VG_ASSET_PAINTER), arguments);
    const bool finished = painter.waitForFinished(120000);
    *output = QString::fromLocal8Bit(painter.readAll());
    return finished && painter.exitStatus() == QProcess::NormalExit && painter.exitCode() == 0;
}

} // namespace

class TestAssets : public QObject {
    Q_OBJECT

private slots:
    void image_data();
    void image();
    void everyBundledImageDecodes();
    void sound_data();
    void sound();
    void scannerRejectsBrokenStreams_data();
    void scannerRejectsBrokenStreams();
    void paintingAgainGivesTheSameBytes();
    void contactSheetPerImageFolder();
};

// Shapes follow how the pages draw each image: backgrounds stretched over a 16:9 window, tiles
// at 15 % of the width by 25 % of the height, round icons, wide plates and banners.
void TestAssets::image_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<double>("minAspect");
    QTest::addColumn<double>("maxAspect");
    QTest::addColumn<int>("minWidth");
    QTest::addColumn<bool>("overArt"); // lies over other art, so must be see-through round its shape

    const double tile = (0.15 * 16) / (0.25 * 9);
    QTest::newRow("plain background") << "assets/bg_plain.png" << 1.72 << 1.82 << 1600 << false;
    QTest::newRow("login background") << "assets/auth_bg.png" << 1.72 << 1.82 << 1600 << false;
    QTest::newRow("logo") << "assets/logo/zq_logo.png" << 1.1 << 2.2 << 200 << true;
    QTest::newRow("age badge") << "assets/18_plus.png" << 0.9 << 1.1 << 64 << true;
    QTest::newRow("free to play banner") << "assets/free_to_play_img.png" << 2.5 << 6.0 << 300 << true;
    QTest::newRow("tile lucky 12") << "assets/category/lucky_12.png" << tile * 0.95 << tile * 1.05 << 288 << true;
    QTest::newRow("tile lucky card") << "assets/category/lucky_card.png" << tile * 0.95 << tile * 1.05 << 288 << true;
    QTest::newRow("tile triple chance")
        << "assets/category/triple_chance_cat.png" << tile * 0.95 << tile * 1.05 << 288 << true;
    QTest::newRow("balance plate") << "assets/balance_button.png" << 3.5 << 8.0 << 300 << true;
    QTest::newRow("minimize icon") << "assets/icon/minimize_icon.png" << 0.95 << 1.05 << 48 << true;
    QTest::newRow("close icon") << "assets/icon/close_icon.png" << 0.95 << 1.05 << 48 << true;
    QTest::newRow("board panel") << "assets/golden_red_bg.png" << 1.8 << 3.5 << 1000 << true;
    QTest::newRow("fun games heading") << "assets/fun_games_word.png" << 3.0 << 7.0 << 400 << true;
}

void TestAssets::image()
{
    QFETCH(QString, path);
    QFETCH(double, minAspect);
    QFETCH(double, maxAspect);
    QFETCH(int, minWidth);
    QFETCH(bool, overArt);

    QVERIFY2(QFile::exists(":/" + path), qPrintable(path + " is not in the bundle"));
    const QImage image(":/" + path);
    QVERIFY2(!image.isNull(), qPrintable(path + " does not decode"));
    const double aspect = double(image.width()) / image.height();
    QVERIFY2(aspect >= minAspect && aspect <= maxAspect,
             qPrintable(QStringLiteral("%1 is %2x%3").arg(path).arg(image.width()).arg(image.height())));
    QVERIFY(image.width() >= minWidth);

    const auto [clear, solid] = alphaShares(image);
    if (overArt) {
        QVERIFY2(image.hasAlphaChannel(), qPrintable(path + " has no alpha channel"));
        QVERIFY2(clear > 0.005, qPrintable(path + " has no transparent surround"));
        QVERIFY2(solid > 0.1, qPrintable(path + " is mostly see-through"));
    } else {
        QCOMPARE(solid, 1.0); // a background covers the whole window
    }
}

void TestAssets::everyBundledImageDecodes()
{
    const QStringList files = bundledFiles();
    QVERIFY(files.size() >= 16);
    for (const QString &path : files) {
        if (path.endsWith(QLatin1String(".png")) || path.endsWith(QLatin1String(".gif")))
            QVERIFY2(!QImage(":/" + path).isNull(), qPrintable(path + " does not decode"));
    }
}

void TestAssets::sound_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<double>("minSeconds");
    QTest::addColumn<double>("maxSeconds");

    QTest::newRow("spin music") << "assets/sound/musicOne.mp3" << 4.0 << 6.2;
    QTest::newRow("tick") << "assets/sound/tic_tic.mp3" << 0.05 << 0.6;
    QTest::newRow("no more bets") << "assets/sound/no_more_bet.mp3" << 1.0 << 1.6;
}

void TestAssets::sound()
{
    QFETCH(QString, path);
    QFETCH(double, minSeconds);
    QFETCH(double, maxSeconds);

    QFile file(":/" + path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path + " is not in the bundle"));
    const QByteArray data = file.readAll();
    QVERIFY2(data.size() > 2000, qPrintable(path + " is too small to hold sound"));
    QVERIFY(data.startsWith("ID3") || (quint8(data[0]) == 0xff && (quint8(data[1]) & 0xe0) == 0xe0));
    const Mp3Scan scan = scanMp3(data);
    QVERIFY2(scan.error.isEmpty(), qPrintable(path + ": " + scan.error));
    QVERIFY2(scan.seconds >= minSeconds && scan.seconds <= maxSeconds,
             qPrintable(QStringLiteral("%1 lasts %2 s").arg(path).arg(scan.seconds)));
}

void TestAssets::scannerRejectsBrokenStreams_data()
{
    QFile file(QStringLiteral(":/assets/sound/tic_tic.mp3"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();

    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << QByteArray() << "no frames";
    QTest::newRow("text") << QByteArray("not an mp3 file at all") << "no frame sync at 0";
    QByteArray layer2 = good;
    layer2[1] = char((quint8(layer2[1]) & ~0x06) | 0x04);
    QTest::newRow("layer II header") << layer2 << "not a Layer III frame header at 0";
    QTest::newRow("cut short") << good.left(good.size() - 10) << "stream ends inside frame";
    QTest::newRow("garbage after frames") << good + QByteArray(300, 'x') << "no frame sync at";
}

void TestAssets::scannerRejectsBrokenStreams()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, error);
    QVERIFY2(scanMp3(data).error.startsWith(error), qPrintable(scanMp3(data).error));
}

void TestAssets::paintingAgainGivesTheSameBytes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString log;
    QVERIFY2(runPainter({"--out", dir.path(), "--qrc", dir.filePath("assets.qrc")}, &log), qPrintable(log));

    QStringList painted;
    QDirIterator it(dir.filePath("assets"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        painted << QDir(dir.path()).relativeFilePath(it.next());
    painted.sort();
    QCOMPARE(painted, bundledFiles());
    for (const QString &path : painted) {
        QFile fresh(dir.filePath(path)), bundled(":/" + path);
        QVERIFY(fresh.open(QIODevice::ReadOnly) && bundled.open(QIODevice::ReadOnly));
        QVERIFY2(fresh.readAll() == bundled.readAll(), qPrintable(path + " differs between two paintings"));
    }
}

void TestAssets::contactSheetPerImageFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString log;
    QVERIFY2(runPainter({"--contact-sheet", dir.path()}, &log), qPrintable(log));

    QSet<QString> expected;
    for (const QString &path : bundledFiles()) {
        if (!path.endsWith(QLatin1String(".png")))
            continue;
        QString folder = path.section(QLatin1Char('/'), 0, -2);
        expected << (folder == QLatin1String("assets") ? folder : folder.mid(7).replace('/', '_')) + ".png";
    }
    const QStringList sheets = QDir(dir.path()).entryList(QDir::Files);
    QCOMPARE(QSet<QString>(sheets.begin(), sheets.end()), expected);
    for (const QString &sheet : sheets) {
        const QImage image(dir.filePath(sheet));
        QVERIFY2(!image.isNull() && image.width() >= 200, qPrintable(sheet));
    }
}

QTEST_GUILESS_MAIN(TestAssets)
#include "test_assets.moc"
