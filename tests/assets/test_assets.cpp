// The painted asset bundle: every image and sound the pages name resolves under ":/assets/…",
// decodes as its format, has the shape its page draws it at, is transparent where it lies over
// other art, and every wheel rests on the result its game expects.

#include "framework/decoded_copy.h"
#include "framework/picture_store.h"
#include "games/common/wheel/wheel_state_machine.h"
#include "games/common/wheel_layouts.h"
#include "wheel_marks.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QResource>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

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

// The decoded copies of pictures (their raw pixels) are no pictures of their own.
enum class Copies { Without, Only, With };

QStringList bundledFiles(Copies copies = Copies::Without)
{
    QStringList files;
    QDirIterator it(QStringLiteral(":/assets"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next().mid(2); // ":/assets/x" -> "assets/x"
        const bool copy = file.endsWith(QLatin1String(".rgb32")) || file.endsWith(QLatin1String(".argb32pm"));
        if (copies == Copies::With || copy == (copies == Copies::Only))
            files << file;
    }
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

// Every picture the game screens name, folder by folder, with the expansions of the names
// the code builds (a card per rank and suit, a chip per value, "2x" … "10x").
const std::vector<std::pair<QString, QStringList>> namedPictures = {
    {"assets", {"18_plus.png", "auth_bg.png", "balance_button.png", "bg_plain.png", "claim.png", "free_to_play_img.png", "fun_games_word.png", "golden_red_bg.png"}},
    {"assets/buttons", {"claim_white_button.png", "fade_gold.png", "green_chip.png", "lucky_play_button.png", "lucky_price_button.png", "shine_gold.png", "won_pop_up.png"}},
    {"assets/card_icons", {"CLUB_A.png", "CLUB_J.png", "CLUB_K.png", "CLUB_Q.png", "DIAMOND_A.png", "DIAMOND_J.png", "DIAMOND_K.png", "DIAMOND_Q.png", "HEART_A.png", "HEART_J.png", "HEART_K.png", "HEART_Q.png", "SPADE_A.png", "SPADE_J.png", "SPADE_K.png", "SPADE_Q.png"}},
    {"assets/category", {"lucky_12.png", "lucky_card.png", "triple_chance_cat.png"}},
    {"assets/icon", {"close_icon.png", "minimize_icon.png"}},
    {"assets/jackpot", {"10x.png", "2x.png", "3x.png", "4x.png", "5x.png", "6x.png", "7x.png", "8x.png", "9x.png", "joker.gif"}},
    {"assets/logo", {"zq_logo.png"}},
    {"assets/lucky_12", {"12_first_wheel.png", "a.png", "bet_box.png", "bet_info_chart.png", "blue_ribbon.png", "c.png", "close.png", "d.png", "golde_box_all.png", "golden_box.png", "green_gif.gif", "h.png", "info_bg.png", "info_call_icon.png", "j.png", "k.png", "place_chip_text_box.png", "play_chip.png", "q.png", "red_ribbon.png", "ring_circle.png", "s.png", "second_wheel.png", "watch_timer.png", "white_j.png", "white_k.png", "white_q.png"}},
    {"assets/lucky_16", {"badge_stone.png", "bottom_design.png", "chidi_a.png", "chidi_j.png", "chidi_k.png", "chidi_q.png", "circle_main.png", "ee.png", "eta_a.png", "eta_j.png", "eta_k.png", "eta_q.png", "green_a.png", "green_j.png", "green_k.png", "green_q.png", "h_bg.png", "heart_a.png", "heart_j.png", "heart_k.png", "heart_q.png", "hukum_a.png", "hukum_j.png", "hukum_k.png", "hukum_q.png", "l_16_first_wheel.png", "l_16_second_wheel.png", "l_16_third_wheel.png", "l_bet_info.png", "l_bg_blue.png", "l_bg_yellow.png", "l_btn.png", "l_c_10.png", "l_c_100.png", "l_c_20.png", "l_c_5.png", "l_c_50.png", "l_c_500.png", "l_club.png", "l_diamond.png", "l_heart.png", "l_shep.png", "l_spin_bg.png", "l_wheel_bg_one.png", "lucky_bg.png", "ribbon_left.png", "ribbon_right.png"}},
    {"assets/lucky_new", {"1.png", "2.png", "3.png", "4.png", "5.png", "6.png", "7.png", "8.png", "9.png", "all_c.png", "all_d.png", "all_h.png", "all_jacks.png", "all_kings.png", "all_queens.png", "all_s.png", "background.png", "blinking_light.gif", "chip_1.png", "chip_10.png", "chip_100.png", "chip_2.png", "chip_5.png", "chip_50.png", "chip_500.png", "close_mirun_button.png", "dull_green_button.png", "golden_ring_image.png", "golden_stand.png", "golden_stand_gif.gif", "green_button.png", "green_rib.gif", "info.png", "l_12_diamond.png", "l_button.png", "lobby_button.png", "lucky_card.png", "min_max_box.png", "pink_ribbon.png", "play_win_button.png", "r_button.png", "random_box.png", "red_border.png", "red_button.png", "result_board.png", "result_inside_board.png", "timer_ring.png", "top_bg.png", "win_board.png", "yellow_ribbon.png"}},
    {"assets/spin", {"alert_bg.png", "cancel_spin_bg.png", "rule_bg.png", "rule_wheel_bg.jpg", "s_c_10.png", "s_c_100.png", "s_c_5.png", "s_c_50.png", "s_c_500.png", "s_first_wheel.png", "s_second_wheel.png", "s_third_wheel.png", "show_res.png", "sp_cancel.png", "sp_indicate.png", "sp_sound.png", "spin_bg.png", "spin_sound_off.png", "win_bg.png"}},
    {"assets/timer_36", {"100.png", "1000.png", "2.png", "3000.png", "5.png", "50.png", "500.png", "bet_accepted.png", "black.png", "blue_36_bg.png", "blue_neighbour.png", "button_bg.png", "cancel.png", "clear_bet.png", "close_bg.png", "double.png", "fifty.png", "five.png", "five_h.png", "game_history.png", "gr_than_10.png", "green.png", "last_call.png", "leave_table.png", "neighbour.png", "no_btn.png", "no_more_bets.png", "one_h.png", "one_k.png", "pace_your_bets.png", "please_select_chips.png", "red.png", "remove.png", "rules_bg.png", "rules_btn.png", "show_result.png", "ten.png", "three_k.png", "thudi.png", "two.png", "wait_to_complete.png", "watch_40.png", "wheel.png", "yes_btn.png"}},
    {"assets/triple_chance", {"bet_bg.png", "circle_bg.png", "diamond_frame.gif", "first_wheel.png", "g_btn_bg.png", "place_chip_bg.png", "s_btn_bg.png", "s_h_btn_bg.png", "second_wheel.png", "seconds_text.png", "select_bg.png", "t_c_result_bg.png", "t_center_circle.png", "t_chance_bg.png", "t_win_bg.png", "third_wheel.png", "triple_text.png", "win_img.png"}},

};

QStringList namedPicturePaths()
{
    QStringList paths;
    for (const auto &[folder, files] : namedPictures)
        for (const QString &file : files)
            paths << folder + QLatin1Char('/') + file;
    return paths;
}

// Full-window backgrounds: opaque. Everything else is drawn over other art.
const QSet<QString> backgrounds = {
    "assets/bg_plain.png",           "assets/auth_bg.png",           "assets/lucky_new/background.png",
    "assets/lucky_16/lucky_bg.png",  "assets/spin/spin_bg.png",      "assets/triple_chance/t_chance_bg.png",
    "assets/timer_36/blue_36_bg.png", "assets/timer_36/rules_bg.png", "assets/spin/rule_wheel_bg.jpg"};

// The bundled image turned as the wheel widget turns it at rest index `index` (clockwise about
// its centre), sampled at `share` of its half side straight above the centre, where the
// pointer stands.
QColor underPointer(const QImage &wheel, double angleDegrees, double share)
{
    QImage turned(wheel.size(), QImage::Format_ARGB32_Premultiplied);
    turned.fill(Qt::transparent);
    {
        QPainter p(&turned);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF centre(wheel.width() / 2.0, wheel.height() / 2.0);
        p.translate(centre);
        p.rotate(angleDegrees);
        p.translate(-centre);
        p.drawImage(0, 0, wheel);
    }
    const int x = wheel.width() / 2;
    const int y = int(std::lround(wheel.height() / 2.0 * (1 - share)));
    int r = 0, g = 0, b = 0, n = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor c = turned.pixelColor(x + dx, y + dy);
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    return QColor(r / n, g / n, b / n);
}

int colourDistance(const QColor &a, const QColor &b)
{
    const int dr = a.red() - b.red(), dg = a.green() - b.green(), db = a.blue() - b.blue();
    return dr * dr + dg * dg + db * db;
}

// For every rest index of the wheel, turned as the wheel widget turns it, the colour under the
// pointer is nearer to the colour of the result the layout names than to that of any other
// result; empty when all hold.
template <typename Layout, typename Colour>
QString checkWheel(const Layout &layout, Colour colour, double share)
{
    const QString path = ":/" + QString::fromLatin1(layout.image);
    const QImage wheel(path);
    if (wheel.isNull())
        return path + " does not decode";
    if (wheel.width() != wheel.height())
        return path + " is not square";
    for (int i = 0; i < Layout::segmentCount; ++i) {
        if (vg::wheelRestAngleDegrees(i, Layout::segmentCount) != Layout::restAngleDegrees(i))
            return QStringLiteral("%1: the widget and the layout disagree on the turn at rest index %2").arg(path).arg(i);
        const QColor seen = underPointer(wheel, vg::wheelRestAngleDegrees(i, Layout::segmentCount), share);
        const auto expected = layout.resultAt(i);
        const int toExpected = colourDistance(seen, colour(expected));
        for (const auto &other : layout.results) {
            if (colour(other) != colour(expected) && colourDistance(seen, colour(other)) <= toExpected)
                return QStringLiteral("%1 at rest index %2 shows %3 under the pointer, nearer another result's colour")
                    .arg(path)
                    .arg(i)
                    .arg(seen.name());
        }
        if (toExpected > 40 * 40)
            return QStringLiteral("%1 at rest index %2 shows %3 under the pointer, expected about %4")
                .arg(path)
                .arg(i)
                .arg(seen.name(), colour(expected).name());
    }
    return {};
}

// Relative luminance (sRGB) of a colour, 0 black to 1 white.
double luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The contrast of white lettering over `area` (shares of the picture) of `image`: against the
// brightest tenth of its solid pixels, so a bright streak under the letters counts and a single
// glint does not. 0 when the area has no solid pixel.
double whiteContrastOver(const QImage &image, const QRectF &area)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRect box = QRectF(area.x() * argb.width(), area.y() * argb.height(), area.width() * argb.width(),
                             area.height() * argb.height())
                          .toAlignedRect()
                          .intersected(argb.rect());
    std::vector<double> seen;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = QColor::fromRgba(argb.pixel(x, y));
            if (c.alpha() >= 250)
                seen.push_back(luminance(c));
        }
    if (seen.empty())
        return 0;
    auto tenth = seen.begin() + qsizetype(seen.size() * 0.9);
    std::nth_element(seen.begin(), tenth, seen.end());
    return 1.05 / (*tenth + 0.05);
}

// Every frame of a picture: one for a PNG, all of a GIF's.
QList<QImage> framesOf(const QString &path)
{
    QList<QImage> frames;
    QImageReader reader(":/" + path);
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read())
        frames << frame;
    return frames;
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
    void decodedCopiesMatchTheirPictures();
    void decodingHandsBackTheBundlesBytes();
    void preparedPicturesHandBackWhatWasRead();
    void sound_data();
    void sound();
    void scannerRejectsBrokenStreams_data();
    void scannerRejectsBrokenStreams();
    void paintingAgainGivesTheSameBytes();
    void contactSheetPerImageFolder();
    void everyNamedPictureIsBundled();
    void everySourcePathIsBundled();
    void filesAreTheirFormat();
    void transparentUnlessBackground();
    void animationsLoopOverSeveralFrames();
    void bundleStaysSmall();
    void wheelTablesMatchTheGames();
    void wheelRestsOnItsResult_data();
    void wheelRestsOnItsResult();
    void whiteLetteringReads_data();
    void whiteLetteringReads();
    void boardCardsHaveTheirCellsShape();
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

// The splash's background and logo ship as their pixels too, so that its first frame waits for
// no decode: the same pixels as the PNGs, stored as they are, found by the picture store both to
// show in place and to draw on.
void TestAssets::decodedCopiesMatchTheirPictures()
{
    const QString background = QStringLiteral("assets/bg_plain.png"), logo = QStringLiteral("assets/logo/zq_logo.png");
    QStringList expected{vg::decodedCopyPath(background, {1920, 1080}), vg::decodedCopyPath(logo, {420, 280}, true)};
    expected.sort();
    QCOMPARE(bundledFiles(Copies::Only), expected);
    for (const QString &path : {background, logo}) {
        const QImage png = QImage(":/" + path);
        const QImage::Format format = png.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        const QImage expectedPixels = png.convertToFormat(format);
        QCOMPARE(vg::PictureStore::sizeOnFile(path), png.size());
        QCOMPARE(QResource(":/" + vg::decodedCopyPath(path, png.size(), png.hasAlphaChannel())).compressionAlgorithm(),
                 QResource::NoCompression);
        const QImage shown = vg::PictureStore::decodedCopy(path, png.size());
        QCOMPARE(shown.format(), format);
        QVERIFY2(shown == expectedPixels, qPrintable(path + ": the bundled pixels differ from their picture"));
        QImage drawnOn = vg::PictureStore::decode(path, png.size());
        QVERIFY(drawnOn == expectedPixels);
        QPainter(&drawnOn).fillRect(0, 0, 8, 8, Qt::red);
        QVERIFY2(shown == expectedPixels, qPrintable(path + ": drawing on a decoded picture changed the bundle"));
        QVERIFY(vg::PictureStore::decodedCopy(path, png.size() / 2).isNull());
    }
}

// Resident kilobytes of the bundle's mapping in this process.
qint64 bundleResidentKb()
{
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    qint64 kb = 0;
    bool inBundle = false;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (!fields.isEmpty() && fields[0].contains('-') && !line.endsWith("kB"))
            inBundle = line.endsWith("libvg_assets_bundle.so");
        else if (inBundle && line.startsWith("Rss:"))
            kb += fields.value(1).toLongLong();
    }
    return kb;
}

// A picture once decoded, its file's bytes in the bundle need not stay in this process's memory
// beside it: the store hands them back, as it does the pixels it copied.
void TestAssets::decodingHandsBackTheBundlesBytes()
{
#if !defined(Q_OS_LINUX)
    QSKIP("pages are handed back on Linux only");
#endif
    // `read` is the bundled file the decode reads: the picture, or its pixels.
    const auto decoded = [](const QString &path, QSize size, const QString &read) {
        QFile file(":/" + read);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const qint64 bytes = file.size();
        QVERIFY(!file.readAll().isEmpty()); // read once more: resident
        const qint64 before = bundleResidentKb();
        QVERIFY(before > bytes / 1024);
        QVERIFY(!vg::PictureStore::decode(path, size).isNull());
        const qint64 after = bundleResidentKb();
        // Nine tenths: looking resources up meanwhile reads pages of the bundle's own index.
        QVERIFY2(before - after >= bytes / 1024 * 9 / 10,
                 qPrintable(QStringLiteral("%1: %2 kB resident before, %3 kB after").arg(path).arg(before).arg(after)));
    };
    const QString background = QStringLiteral("assets/timer_36/blue_36_bg.png");
    decoded(background, {960, 540}, background);
    const QString plain = QStringLiteral("assets/bg_plain.png");
    decoded(plain, {1920, 1080}, vg::decodedCopyPath(plain, {1920, 1080}));

    // A bundle registered from this process's own memory keeps its bytes: handing those back
    // would zero them.
    QFile file(QStringLiteral(VG_ASSETS_RCC));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bundle = file.readAll();
    QByteArray inMemory = bundle;
    inMemory.detach();
    const auto *data = reinterpret_cast<const uchar *>(inMemory.constData());
    QVERIFY(QResource::registerResource(data, QStringLiteral("/in_memory")));
    const auto unregister = qScopeGuard([&] { QResource::unregisterResource(data, QStringLiteral("/in_memory")); });
    for (const QString &path : {background, plain}) {
        const QString resource = QStringLiteral(":/in_memory/") + path;
        QVERIFY(!vg::PictureStore::decode(resource, {1920, 1080}).isNull());
    }
    QVERIFY2(inMemory == bundle, "decoding changed a bundle held in memory");
    QCOMPARE(vg::PictureStore::decode(QStringLiteral(":/in_memory/") + background, {960, 540}),
             vg::PictureStore::decode(background, {960, 540}));
}

// Once what a page asked for is in, what was read of the bundle for it besides (every picture's
// header, and the pages the system read in round each) is handed back too.
void TestAssets::preparedPicturesHandBackWhatWasRead()
{
#if !defined(Q_OS_LINUX)
    QSKIP("pages are handed back on Linux only");
#endif
    const QImage icon = vg::PictureStore::decode(QStringLiteral("assets/icon/close_icon.png"), {48, 48});
    QVERIFY(!icon.isNull());
    const qint64 start = bundleResidentKb();
    for (const QString &path : bundledFiles())
        QVERIFY2(vg::PictureStore::sizeOnFile(path).isValid() || !path.endsWith(QLatin1String(".png")),
                 qPrintable(path));
    const qint64 read = bundleResidentKb();
    QVERIFY2(read > start, qPrintable(QStringLiteral("%1 kB resident, %2 kB once read").arg(start).arg(read)));
    // A page's work on the store's worker: decoding what it draws from.
    vg::PictureStore store;
    QObject page;
    bool done = false;
    store.offUiThread(
        &page, [] { return vg::PictureStore::decode(QStringLiteral("assets/icon/close_icon.png"), {48, 48}); },
        [&](const QImage &) { done = true; });
    QTRY_VERIFY(done);
    QTRY_VERIFY2(bundleResidentKb() < start + (read - start) / 4,
                 qPrintable(QStringLiteral("%1 kB resident before, %2 kB once read, %3 kB once prepared")
                                .arg(start)
                                .arg(read)
                                .arg(bundleResidentKb())));
    // What was handed back reads as before.
    QCOMPARE(vg::PictureStore::decode(QStringLiteral("assets/icon/close_icon.png"), {48, 48}), icon);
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
    QCOMPARE(painted, bundledFiles(Copies::With));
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
        if (path.endsWith(QLatin1String(".mp3")))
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

void TestAssets::everyNamedPictureIsBundled()
{
    const QStringList named = namedPicturePaths();
    QVERIFY(named.size() >= 250);
    QStringList missing;
    for (const QString &path : named)
        if (!QFile::exists(":/" + path))
            missing << path;
    QVERIFY2(missing.isEmpty(), qPrintable("not in the bundle: " + missing.join(", ")));
    // Nothing is painted that no screen names.
    QSet<QString> expected(named.begin(), named.end());
    for (const char *sound : {"assets/sound/musicOne.mp3", "assets/sound/tic_tic.mp3", "assets/sound/no_more_bet.mp3"})
        expected << QString::fromLatin1(sound);
    const QStringList files = bundledFiles();
    QCOMPARE(QSet<QString>(files.begin(), files.end()), expected);
}

// Every "assets/…" text in the sources names a bundled file; a name the code builds from a
// pattern ("%1") must match at least one; a bare folder ("assets/jackpot/") must hold files.
void TestAssets::everySourcePathIsBundled()
{
    const QStringList files = bundledFiles();
    const QRegularExpression literal(QStringLiteral("\"(assets/[^\"\\s]*)\""));
    QStringList problems;
    int seen = 0;
    QDirIterator it(QStringLiteral(VG_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString fileName = it.next();
        QFile source(fileName);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(source.readAll());
        for (auto match = literal.globalMatch(text); match.hasNext();) {
            const QString path = match.next().captured(1);
            ++seen;
            bool found = false;
            if (path.contains(QLatin1Char('%'))) {
                QStringList pieces = path.split(QRegularExpression(QStringLiteral("%\\d")));
                for (QString &piece : pieces)
                    piece = QRegularExpression::escape(piece);
                const QString pattern = pieces.join(QStringLiteral("[^/]+"));
                const QRegularExpression built(QRegularExpression::anchoredPattern(pattern));
                found = std::any_of(files.begin(), files.end(), [&](const QString &f) { return built.match(f).hasMatch(); });
            } else if (path.endsWith(QLatin1Char('/'))) {
                found = std::any_of(files.begin(), files.end(), [&](const QString &f) { return f.startsWith(path); });
            } else {
                found = files.contains(path);
            }
            if (!found)
                problems << QDir(QStringLiteral(VG_SOURCE_DIR)).relativeFilePath(fileName) + ": " + path;
        }
    }
    QVERIFY2(seen > 20, "the scan found hardly any asset names");
    QVERIFY2(problems.isEmpty(), qPrintable("not in the bundle: " + problems.join(", ")));
}

void TestAssets::filesAreTheirFormat()
{
    for (const QString &path : bundledFiles()) {
        const QString suffix = QFileInfo(path).suffix();
        if (suffix == QLatin1String("mp3"))
            continue; // sound() walks them
        QImageReader reader(":/" + path);
        const QByteArray expected = suffix == QLatin1String("jpg") ? "jpeg" : suffix.toLatin1();
        QVERIFY2(reader.format() == expected,
                 qPrintable(QStringLiteral("%1 reads as %2").arg(path, QString::fromLatin1(reader.format()))));
        QVERIFY2(!reader.read().isNull(), qPrintable(path + ": " + reader.errorString()));
    }
}

void TestAssets::transparentUnlessBackground()
{
    for (const QString &path : bundledFiles()) {
        if (path.endsWith(QLatin1String(".mp3")))
            continue;
        const QImage image(":/" + path);
        if (backgrounds.contains(path)) {
            QVERIFY2(alphaShares(image).second == 1.0, qPrintable(path + " does not cover the window"));
        } else {
            QVERIFY2(image.hasAlphaChannel(), qPrintable(path + " has no alpha channel"));
            QVERIFY2(alphaShares(image).second > 0.1, qPrintable(path + " is mostly see-through"));
        }
    }
}

void TestAssets::animationsLoopOverSeveralFrames()
{
    int animations = 0;
    for (const QString &path : bundledFiles()) {
        if (!path.endsWith(QLatin1String(".gif")))
            continue;
        ++animations;
        QImageReader reader(":/" + path);
        QVERIFY2(reader.supportsAnimation(), qPrintable(path));
        QVERIFY2(reader.imageCount() > 1, qPrintable(path + " has one frame"));
        QCOMPARE(reader.loopCount(), -1); // for ever
        QVERIFY(!reader.read().isNull());
        QVERIFY2(reader.nextImageDelay() >= 20, qPrintable(path + " shows its frames too fast"));
        QMovie movie(":/" + path);
        QVERIFY(movie.isValid());
        QVERIFY(movie.frameCount() > 1);
    }
    QCOMPARE(animations, 6);
}

void TestAssets::bundleStaysSmall()
{
    qint64 bytes = 0;
    for (const QString &path : bundledFiles(Copies::With))
        bytes += QResource(":/" + path).size(); // as stored
    QVERIFY2(bytes < 40ll * 1024 * 1024, qPrintable(QStringLiteral("the bundle holds %1 bytes").arg(bytes)));
}

// The layouts against the games' own tables: the rank and suit pictures by "card_index" and
// "color_index", the Timer 36 wheel order, the ten Spin to Win numbers.
void TestAssets::wheelTablesMatchTheGames()
{
    using namespace vg::wheels;
    const Rank lucky12Ranks[] = {Rank::Queen, Rank::King, Rank::Jack};
    const Suit lucky12Suits[] = {Suit::Clubs, Suit::Diamonds, Suit::Spades, Suit::Hearts};
    const Rank lucky16Ranks[] = {Rank::King, Rank::Ace, Rank::Jack, Rank::Queen};
    const Suit lucky16Suits[] = {Suit::Hearts, Suit::Clubs, Suit::Diamonds, Suit::Spades};
    QCOMPARE(lucky12RankWheel.stopCount, 3);
    QCOMPARE(lucky12SuitWheel.stopCount, 4);
    for (int i = 0; i < 12; ++i) {
        QVERIFY(lucky12RankWheel.resultAt(i) == lucky12Ranks[i % 3]);
        QVERIFY(lucky12SuitWheel.resultAt(i) == lucky12Suits[i % 4]);
    }
    for (int i = 0; i < 16; ++i) {
        QVERIFY(lucky16RankWheel.resultAt(i) == lucky16Ranks[i % 4]);
        QVERIFY(lucky16SuitWheel.resultAt(i) == lucky16Suits[i % 4]);
    }
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(tripleChanceFirstWheel.resultAt(i), i);
        QCOMPARE(tripleChanceSecondWheel.resultAt(i), i);
        QCOMPARE(tripleChanceThirdWheel.resultAt(i), i);
    }
    const int wheelOrder[37] = {0,  26, 3,  35, 12, 28, 7,  29, 18, 22, 9,  31, 14, 20, 1,  33, 16, 24, 5,
                                10, 23, 8,  30, 11, 36, 13, 27, 6,  34, 17, 25, 2,  21, 4,  19, 15, 32};
    for (int i = 0; i < 37; ++i)
        QCOMPARE(timer36Wheel.resultAt(i), wheelOrder[i]);
    QCOMPARE(timer36Wheel.resultAt(24), 36);
    QSet<int> spinNumbers;
    for (int number : spinToWinWheel.results)
        spinNumbers << number;
    QCOMPARE(spinNumbers.size(), 10);
    QVERIFY(*std::min_element(spinToWinWheel.results.begin(), spinToWinWheel.results.end()) == 0);
    QVERIFY(*std::max_element(spinToWinWheel.results.begin(), spinToWinWheel.results.end()) == 9);

    // The convention: index i is i / n of a clockwise turn; the painted order reads clockwise.
    QCOMPARE(timer36Wheel.restAngleDegrees(0), 0.0);
    QCOMPARE(lucky12RankWheel.restAngleDegrees(3), 90.0);
    QCOMPARE(lucky12RankWheel.restAngleDegrees(15), 90.0);
    QCOMPARE(lucky12RankWheel.paintedCentreDegrees(3), 270.0);
    QCOMPARE(timer36Wheel.paintedOrder()[1], 32); // the single-zero wheel clockwise: 0, 32, 15, …
    QCOMPARE(timer36Wheel.paintedOrder()[2], 15);
}

void TestAssets::wheelRestsOnItsResult_data()
{
    QTest::addColumn<int>("wheel");
    const char *names[] = {"lucky 12 rank", "lucky 12 suit", "lucky 16 rank", "lucky 16 suit", "triple chance 1",
                           "triple chance 2", "triple chance 3", "timer 36", "spin to win"};
    for (int i = 0; i < 9; ++i)
        QTest::newRow(names[i]) << i;
}

void TestAssets::wheelRestsOnItsResult()
{
    QFETCH(int, wheel);
    using namespace vg::wheels;
    namespace marks = painter::marks;
    QString error;
    switch (wheel) {
    case 0:
        error = checkWheel(lucky12RankWheel, marks::rankColour, marks::cardWheelSample);
        break;
    case 1:
        error = checkWheel(lucky12SuitWheel, marks::suitColour, marks::cardWheelSample);
        break;
    case 2:
        error = checkWheel(lucky16RankWheel, marks::rankColour, marks::cardWheelSample);
        break;
    case 3:
        error = checkWheel(lucky16SuitWheel, marks::suitColour, marks::cardWheelSample);
        break;
    case 4:
        error = checkWheel(tripleChanceFirstWheel, marks::digitColour, marks::digitWheelSample);
        break;
    case 5:
        error = checkWheel(tripleChanceSecondWheel, marks::digitColour, marks::digitWheelSample);
        break;
    case 6:
        error = checkWheel(tripleChanceThirdWheel, marks::digitColour, marks::digitWheelSample);
        break;
    case 7:
        error = checkWheel(timer36Wheel, marks::timerColour, marks::timerWheelSample);
        break;
    case 8:
        error = checkWheel(spinToWinWheel, marks::spinColour, marks::spinWheelSample);
        break;
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// Where the pages write in white over a picture, the picture's face under the letters is dark
// enough to read them: 4.5 : 1 for running text, 3 : 1 for the large bold "Play" on ribbons.
// Areas are shares of the picture as the pages stretch it over their boxes.
void TestAssets::whiteLetteringReads_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<double>("minContrast");

    const QRectF insideRim(0.07, 0.12, 0.86, 0.76); // the message and the stamp keep off the rim
    QTest::newRow("lucky 12 board message") << "assets/lucky_12/place_chip_text_box.png" << insideRim << 4.5;
    QTest::newRow("lucky 12 date stamp") << "assets/lucky_16/l_spin_bg.png" << insideRim << 4.5;
    QTest::newRow("lucky 12 row and column label") << "assets/lucky_12/golde_box_all.png"
                                                  << QRectF(0.15, 0.06, 0.7, 0.29) << 4.5;
    QTest::newRow("lucky 12 play chip") << "assets/lucky_12/play_chip.png" << QRectF(0.22, 0.37, 0.56, 0.26) << 4.5;
    // "Play" on a card's ribbon: the middle of the band, above the folded tails.
    const QRectF band(0.3, 0.2, 0.4, 0.42);
    QTest::newRow("lucky 12 red ribbon") << "assets/lucky_12/red_ribbon.png" << band << 3.0;
    QTest::newRow("lucky 12 winner's ribbon") << "assets/lucky_12/green_gif.gif" << band << 3.0;
    QTest::newRow("lucky card yellow ribbon") << "assets/lucky_new/yellow_ribbon.png" << band << 3.0;
    QTest::newRow("lucky card winner's ribbon") << "assets/lucky_new/green_rib.gif" << band << 3.0;
    // The socket of Lucky Card New's bet plates, where "Play" goes.
    const QRectF socket(0.38, 0.52, 0.24, 0.28), rowSocket(0.54, 0.52, 0.24, 0.28);
    for (const char *suit : {"h", "s", "d", "c"})
        QTest::addRow("lucky card column %s", suit) << QStringLiteral("assets/lucky_new/all_%1.png").arg(suit) << socket << 4.5;
    for (const char *rank : {"jacks", "queens", "kings"})
        QTest::addRow("lucky card row %s", rank) << QStringLiteral("assets/lucky_new/all_%1.png").arg(rank) << rowSocket << 4.5;
}

void TestAssets::whiteLetteringReads()
{
    QFETCH(QString, path);
    QFETCH(QRectF, area);
    QFETCH(double, minContrast);
    const QList<QImage> frames = framesOf(path);
    QVERIFY2(!frames.isEmpty(), qPrintable(path + " does not decode"));
    for (int i = 0; i < frames.size(); ++i) {
        const double contrast = whiteContrastOver(frames[i], area);
        QVERIFY2(contrast >= minContrast,
                 qPrintable(QStringLiteral("%1 frame %2: white reads at %3 : 1").arg(path).arg(i).arg(contrast, 0, 'f', 2)));
    }
}

// The twelve card pictures are drawn for the board's cells, 1.3 times as wide as high, so a
// board shows them whole and unstretched; the pages draw the ribbon over their lower part, which
// holds no lettering (its rows are plain paper: every line there has one colour at most).
void TestAssets::boardCardsHaveTheirCellsShape()
{
    int cards = 0;
    for (const QString &path : bundledFiles()) {
        if (!QRegularExpression(QStringLiteral("^assets/lucky_16/(heart|hukum|eta|chidi)_[ajkq]\\.png$")).match(path).hasMatch())
            continue;
        ++cards;
        const QImage image = QImage(":/" + path).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(qAbs(double(image.width()) / image.height() - 1.3) < 0.01,
                 qPrintable(QStringLiteral("%1 is %2x%3").arg(path).arg(image.width()).arg(image.height())));
        // Across the card's middle, from 62 % of the height to the paper's foot: no ink.
        for (int y = int(image.height() * 0.62); y < int(image.height() * 0.85); ++y)
            for (int x = int(image.width() * 0.15); x < int(image.width() * 0.85); ++x)
                QVERIFY2(QColor(image.pixel(x, y)).lightness() > 200,
                         qPrintable(QStringLiteral("%1 has lettering under the ribbon at %2,%3").arg(path).arg(x).arg(y)));
    }
    QCOMPARE(cards, 16);
}

QTEST_GUILESS_MAIN(TestAssets)
#include "test_assets.moc"
