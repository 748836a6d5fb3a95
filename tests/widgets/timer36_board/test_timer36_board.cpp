/*
 * Checks the board in three layers: the layout's geometry on its own, the board and neighbour
 * dialog under simulated clicks, and the areas they repaint. Geometry tests build a layout for
 * 1600 by 900 and compare boxes and hits in board coordinates; click tests carry such a point to
 * the screen with mapToScreen and read the emitted signals. Repaint tests show the board, wait
 * until it is prepared, drain pending events and only then attach a recorder, so that earlier
 * paints don't count. The screen metrics are shared by all tests, which is why they are set again
 * before each one.
 */
#include "framework/picture_store.h"
#include "framework/screen_metrics.h"
#include "games/timer_36/board/timer36_board_layout.h"
#include "games/timer_36/controller/timer36_controller.h"
#include "games/timer_36/widgets/neighbour_bets_dialog.h"
#include "games/timer_36/widgets/timer36_board.h"
#include "platform/fonts.h"

#include <QDir>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace vg;
using namespace vg::timer36;
using Kind = BoardTarget::Kind;

// Lets the enum be a test data column, stored in a QVariant by addColumn and read back by QFETCH.
// The macro has to stand at global scope with the fully qualified type, so it cannot move into the
// anonymous namespace below.
Q_DECLARE_METATYPE(vg::timer36::BoardTarget::Kind)

namespace {

// A page stand-in: the blue table with the board over all of it.
class Table : public QWidget {
public:
    // The opaque attribute tells Qt not to clear the background, so paintEvent must cover every
    // pixel itself; its black fill does that even where the picture leaves gaps.
    Table() {
        setAttribute(Qt::WA_OpaquePaintEvent);
        board = new Timer36Board(this);
    }
    // Owned by the table as its child widget, so it is deleted with it; tests must not delete it
    // or keep the pointer beyond the table's life.
    Timer36Board* board;

protected:
    void resizeEvent(QResizeEvent*) override { board->setGeometry(rect()); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        pictures::draw(p, rect(), "assets/timer_36/blue_36_bg.png");
    }
};

// Records the areas a widget repaints.
class PaintRecorder : public QObject {
public:
    // Begins recording at construction, so create it after the first paints have been handled.
    // Tests declare it after the watched widget, so it is destroyed first.
    explicit PaintRecorder(QWidget* w) { w->installEventFilter(this); }
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override {
        // Regions add up across paints, in the widget's own coordinates, until a test assigns an
        // empty region to start a new measurement.
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(e)->region();
        // Returning false passes the event on, so the widget still paints as usual.
        return false;
    }
};

// Saves a PNG below the build directory, creating the folder if needed. A null part becomes the
// rectangle of size -1 by -1 that grab() takes as the whole widget. QVERIFY returns from this
// helper only: a failed save marks the test failed, but the caller carries on with its next
// statement.
void saveShot(QWidget* w, const QString& name, QRect part = {}) {
    const QString folder = QStringLiteral(VG_BINARY_DIR "/screenshots/timer36_board");
    QDir().mkpath(folder);
    QVERIFY(w->grab(part.isNull() ? QRect(QPoint(0, 0), QSize(-1, -1)) : part)
                .save(folder + "/" + name + ".png"));
}

} // namespace

// QTest runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the one it is named after. A new case is therefore usually one more row rather than a new
// method.
class TestTimer36Board : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    // Runs before every test and again before every data row, so a test that switches to another
    // screen size does not pass it on to the next one.
    void init() { updateScreenMetrics(1600, 900); }

    // The box scales with the screen: its width is .755 of the screen's, 1600 * .755 = 1208 and
    // 1280 * .755 = 966.4, and both heights keep the same ratio, 874.5 / 900 = 699.6 / 720.
    void boxSizeFollowsTheScreen() {
        QCOMPARE(Timer36BoardLayout::boxSize(1600, 900), QSizeF(1208, 874.5));
        QCOMPARE(Timer36BoardLayout::boxSize(1280, 720), QSizeF(966.4, 699.6));
    }

    // Boxes at 1600 by 900, in the board's coordinates.
    void targetBoxes_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QRectF>("tap");
        // A number cell is .05 of the width by .165 of the height, 80 by 148.5. Three rows from
        // the top at 27 end at 27 + 3 * 148.5 = 472.5, where the dozens begin; these are 153 high,
        // so the next row begins at 625.5.
        QTest::newRow("34") << 34 << QRectF(160, 27, 80, 148.5) << QRectF(160, 27, 80, 148.5);
        // The tap box is the frame less 4 pixels on every side: 800 + 4 = 804 and 320 - 8 = 312.
        QTest::newRow("1st 12") << 40 << QRectF(800, 472.5, 320, 153) << QRectF(804, 476.5, 312, 145);
        QTest::newRow("0 in its outline")
            << 0 << QRectF(1124, 175.5, 80, 148.5) << QRectF(1124, 175.5, 80, 148.5);
        // The tap box of 128 by 96 sits in the middle of its frame: (160 - 128) / 2 = 16 gives
        // left 496, and (153 - 96) / 2 = 28.5 gives top 654.
        QTest::newRow("red diamond") << 45 << QRectF(480, 625.5, 160, 153) << QRectF(496, 654, 128, 96);
        QTest::newRow("split 101") << 101 << QRectF(224, 64, 32, 64) << QRectF(224, 64, 32, 64);
        QTest::newRow("corner 114") << 114 << QRectF(224, 148.5, 32, 40) << QRectF(224, 148.5, 32, 40);
        QTest::newRow("split 117") << 117 << QRectF(344, 148.5, 32, 40) << QRectF(344, 148.5, 32, 40);
        QTest::newRow("split 182 by the 0") << 182 << QRectF(1104, 304, 32, 64) << QRectF(1104, 304, 32, 64);
        // The first spot on each line is not quite centred on its cell, whose middle is x = 200:
        // the centres are 198.4 for 183, 193.6 for 113 and 195.2 for 148. Each is placed by its
        // own share of the width, so don't derive one from another.
        QTest::newRow("street 183") << 183 << QRectF(182.4, 441, 32, 40) << QRectF(182.4, 441, 32, 40);
        QTest::newRow("first on line 1/2")
            << 113 << QRectF(177.6, 148.5, 32, 40) << QRectF(177.6, 148.5, 32, 40);
        QTest::newRow("first on line 2/3")
            << 148 << QRectF(179.2, 301.5, 32, 40) << QRectF(179.2, 301.5, 32, 40);
    }
    void targetBoxes() {
        QFETCH(int, id);
        QFETCH(QRectF, frame);
        QFETCH(QRectF, tap);
        const Timer36BoardLayout layout(1600, 900);
        const BoardTarget* t = layout.target(id);
        QVERIFY(t);
        QCOMPARE(t->frame, frame);
        QCOMPARE(t->tap, tap);
    }

    void everyTargetOnce() {
        const Timer36BoardLayout layout(1600, 900);
        QSet<int> ids;
        int spots = 0, corners = 0, chips = 0;
        for (const BoardTarget& t : layout.targets()) {
            // Chips carry their place in the row as id, starting at 0, which would collide with
            // the number 0 in the set. They are counted apart and left out of the uniqueness
            // check.
            if (t.kind == Kind::Chip) {
                ++chips;
                continue;
            }
            QVERIFY2(!ids.contains(t.id), qPrintable(QString::number(t.id)));
            ids.insert(t.id);
            spots += t.kind == Kind::Spot;
            corners += t.corner;
        }
        // The 49 are the ids 0 to 48: 37 numbers, 3 columns, 3 dozens and 6 outside bets. The
        // other 105 are the spots.
        QCOMPARE(ids.size(), 49 + 105);
        QCOMPARE(spots, 105);
        QCOMPARE(corners, 22);
        QCOMPARE(chips, 8);
        // Corners take every second id on the two lines between rows: 114 to 134 gives 11, and the
        // same ids plus 35, 149 to 169, give another 11, which makes the 22 counted above.
        for (int id = 114; id <= 134; id += 2)
            QVERIFY(layout.target(id)->corner && layout.target(id + 35)->corner);
        QVERIFY(!layout.target(184)->corner);
        // The spots come last, by id: each lies above the one before.
        int last = 0;
        // Hit testing lets the higher id win where spots overlap, so the order of this list
        // matters; the strict comparison also rejects duplicates.
        for (const BoardTarget& t : layout.targets())
            if (t.kind == Kind::Spot) {
                QVERIFY(t.id > last);
                last = t.id;
            }
        // Every spot of a row line has the same top.
        for (int j = 0; j <= 22; ++j) {
            // The 23 ids from 113 to 135 lie on the line between rows 1 and 2, and those from 148
            // to 170 on the line between rows 2 and 3.
            QCOMPARE(layout.target(113 + j)->tap.top(), .165 * 900);
            QCOMPARE(layout.target(148 + j)->tap.top(), .335 * 900);
        }
    }

    // What a tap at a point of the board hits; `chip` names an id that shows a chip (0: none).
    void hitTable_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("chip");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("id"); // -1: nothing
        QTest::newRow("cell 34") << QPointF(200, 100) << 0 << Kind::Number << 34;
        QTest::newRow("cell 35") << QPointF(200, 250) << 0 << Kind::Number << 35;
        QTest::newRow("cell 36") << QPointF(200, 400) << 0 << Kind::Number << 36;
        QTest::newRow("cell 1") << QPointF(1080, 100) << 0 << Kind::Number << 1;
        QTest::newRow("cell 17") << QPointF(680, 250) << 0 << Kind::Number << 17;
        QTest::newRow("0 cell") << QPointF(1170, 250) << 0 << Kind::Number << 0;
        // The outline of the 0 is taller than what can be tapped: its tap box begins at y = 175.5,
        // so a point at y = 100 hits nothing.
        QTest::newRow("0 outline beside its cell") << QPointF(1170, 100) << 0 << Kind::Number << -1;
        QTest::newRow("2 to 1, row 1") << QPointF(100, 100) << 0 << Kind::Column << 37;
        QTest::newRow("2 to 1, row 2") << QPointF(100, 250) << 0 << Kind::Column << 38;
        QTest::newRow("2 to 1, row 3") << QPointF(100, 400) << 0 << Kind::Column << 39;
        QTest::newRow("3rd 12") << QPointF(320, 550) << 0 << Kind::Dozen << 42;
        QTest::newRow("2nd 12") << QPointF(640, 550) << 0 << Kind::Dozen << 41;
        QTest::newRow("1st 12") << QPointF(960, 550) << 0 << Kind::Dozen << 40;
        // x = 802 is inside the frame, which begins at 800, but left of the tap box, which begins
        // at 804. The gap must not fall through to another target.
        QTest::newRow("dozen frame outside its inner box") << QPointF(802, 550) << 0 << Kind::Dozen << -1;
        QTest::newRow("19 to 36") << QPointF(240, 700) << 0 << Kind::EvenMoney << 43;
        QTest::newRow("ODD") << QPointF(400, 700) << 0 << Kind::EvenMoney << 44;
        QTest::newRow("red") << QPointF(560, 700) << 0 << Kind::Colour << 45;
        QTest::newRow("black") << QPointF(720, 700) << 0 << Kind::Colour << 46;
        QTest::newRow("beside the diamond") << QPointF(485, 630) << 0 << Kind::Colour << -1;
        QTest::newRow("EVEN") << QPointF(880, 700) << 0 << Kind::EvenMoney << 47;
        QTest::newRow("1 to 18") << QPointF(1040, 700) << 0 << Kind::EvenMoney << 48;
        QTest::newRow("split 101") << QPointF(240, 96) << 0 << Kind::Spot << 101;
        QTest::newRow("split 136") << QPointF(240, 208) << 0 << Kind::Spot << 136;
        QTest::newRow("split 182") << QPointF(1120, 336) << 0 << Kind::Spot << 182;
        QTest::newRow("corner 114") << QPointF(240, 168.5) << 0 << Kind::Spot << 114;
        QTest::newRow("split 117") << QPointF(360, 168.5) << 0 << Kind::Spot << 117;
        QTest::newRow("corner 149, above 171") << QPointF(240, 302.5) << 0 << Kind::Spot << 149;
        QTest::newRow("street 183") << QPointF(198.4, 461) << 0 << Kind::Spot << 183;
        QTest::newRow("six-line 184") << QPointF(240, 461) << 0 << Kind::Spot << 184;
        QTest::newRow("street 205") << QPointF(1080, 461) << 0 << Kind::Spot << 205;
        // Stacking: the higher id lies on top where two spots overlap, and a spot above a cell.
        QTest::newRow("114 under 136") << QPointF(240, 182) << 0 << Kind::Spot << 136;
        // Spot 149 begins at y = 301.5. At 302.5 it is still hit, as an earlier row shows, but at
        // 321.5, its middle, 171 already covers it.
        QTest::newRow("149 under 171") << QPointF(240, 321.5) << 0 << Kind::Spot << 171;
        // x = 235 is within 101 and 114, but 101 ends at y = 128 and 114 begins at 148.5, so y =
        // 140 falls between them onto the cell.
        QTest::newRow("outside every spot") << QPointF(235, 140) << 0 << Kind::Number << 34;
        // A chip on a spot widens it to .025w and centres the tap box in it.
        QTest::newRow("101 widened by its chip") << QPointF(258, 96) << 101 << Kind::Spot << 101;
        // Without a chip, 101 spans x from 224 to 256, so 258 belongs to cell 31. With one, the
        // spot is 40 wide from the same left edge, 224 to 264, and the 32 wide tap box centred in
        // it covers 228 to 260: 258 now hits and 226 no longer does.
        QTest::newRow("right of 101 without chip") << QPointF(258, 96) << 0 << Kind::Number << 31;
        QTest::newRow("left edge of 101 with chip") << QPointF(226, 96) << 101 << Kind::Number << 34;
        QTest::newRow("left edge of 101 without chip") << QPointF(226, 96) << 0 << Kind::Spot << 101;
        QTest::newRow("a chip on a cell changes nothing") << QPointF(200, 100) << 34 << Kind::Number << 34;
        QTest::newRow("first chip of the row") << QPointF(193, 832) << 0 << Kind::Chip << 0;
        // The point is still inside the 1208 by 874.5 box, so this checks that an empty part of
        // the box gives no hit.
        QTest::newRow("off the board") << QPointF(1190, 850) << 0 << Kind::Chip << -1;
    }
    void hitTable() {
        QFETCH(QPointF, point);
        QFETCH(int, chip);
        QFETCH(Kind, kind);
        QFETCH(int, id);
        const Timer36BoardLayout layout(1600, 900);
        const QSet<int> withChips = chip ? QSet<int>{chip} : QSet<int>{};
        const auto hit = layout.hitAt(point, withChips);
        // Rows with id -1 expect no hit and stop here, so their kind column is only a filler and
        // they are not tried through the screen transform.
        if (id < 0) {
            QVERIFY2(!hit, hit ? qPrintable(QString::number(hit->id)) : "");
            return;
        }
        QVERIFY(hit);
        QCOMPARE(hit->id, id);
        QCOMPARE(hit->kind, kind);
        // The same place on the screen, through the board's transforms and back.
        const QPointF onScreen = layout.mapToScreen(point);
        // Comparing the whole target, not just its id, shows that the screen path ends in the same
        // lookup result as the direct one, with the same chips taken into account.
        const auto back = layout.hitAtScreen(onScreen, withChips);
        QVERIFY(back);
        QCOMPARE(*back, *hit);
    }

    // The board lands on the screen: tilted, but every corner of its box inside the window
    // and the grid spread over most of it.
    void chainPlacesTheBoardOnScreen() {
        const Timer36BoardLayout layout(1600, 900);
        const QSizeF box = layout.boxSize();
        const QRectF screen(0, 0, 1600, 900);
        QPolygonF corners;
        for (const QPointF& c : {QPointF(0, 0), QPointF(box.width(), 0), QPointF(box.width(), box.height()),
                                 QPointF(0, box.height())}) {
            const QPointF s = layout.mapToScreen(c);
            // Each corner may lie up to 200 pixels beyond the screen's edges, as the tilt can push
            // the box's corners outward. The width check below asks that the whole spans more than
            // half of the 1600.
            QVERIFY2(screen.adjusted(-200, -200, 200, 200).contains(s),
                     qPrintable(QString("%1,%2").arg(s.x()).arg(s.y())));
            corners << s;
        }
        QVERIFY(corners.boundingRect().width() > 800);
        QVERIFY(layout.toScreen().isInvertible());
        // A round trip keeps a point where it was.
        const auto back = layout.mapFromScreen(layout.mapToScreen({640, 550}));
        // The inverse mapping returns an optional, so it has to be checked before use; the half
        // pixel allows for rounding in the two projections.
        QVERIFY(back);
        QVERIFY(qAbs(back->x() - 640) < 0.5 && qAbs(back->y() - 550) < 0.5);
    }

    void shapes() {
        const QSizeF box(128, 96);
        const QPainterPath diamond = Timer36BoardLayout::diamondPath(box);
        QVERIFY(diamond.contains(QPointF(64, 48)));
        // A point is inside when its distances from the centre, as shares of the half width and
        // half height, add up to at most 1. For (5, 5) that is 59/64 + 43/48, about 1.8, so it is
        // well outside.
        QVERIFY(!diamond.contains(QPointF(5, 5)) && !diamond.contains(QPointF(123, 91)));
        QCOMPARE(diamond.boundingRect(), QRectF(QPointF(), box));
        // The outline of the 0: square on the left, a point on the right.
        const QPainterPath temple = Timer36BoardLayout::templePath({88, 441});
        QVERIFY(temple.contains(QPointF(2, 438)) && temple.contains(QPointF(2, 5)));
        QVERIFY(!temple.contains(QPointF(86, 5)) && !temple.contains(QPointF(86, 438)));
        // At half the height, 441 / 2 = 220.5, the shape reaches its full width of 88, so x = 86
        // is inside here although it is outside near the top and bottom.
        QVERIFY(temple.contains(QPointF(86, 220.5)));
    }

    void coinFaces_data() {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("image");
        // The rows come in pairs around each step, the first amount of a face and the last before
        // the next. The faces don't simply rise with the amount: 5 and 7 show the 5, while 10 and
        // 49 show the 2 again.
        for (auto [a, img] : std::initializer_list<std::pair<qint64, const char*>>{{2, "2"},
                                                                                   {4, "2"},
                                                                                   {5, "5"},
                                                                                   {7, "5"},
                                                                                   {10, "2"},
                                                                                   {49, "2"},
                                                                                   {50, "50"},
                                                                                   {99, "50"},
                                                                                   {100, "100"},
                                                                                   {499, "100"},
                                                                                   {500, "500"},
                                                                                   {999, "500"},
                                                                                   {1000, "1000"},
                                                                                   {2999, "1000"},
                                                                                   {3000, "3000"},
                                                                                   {6000, "3000"}})
            QTest::addRow("%lld", a) << a << QString("assets/timer_36/%1.png").arg(img);
    }
    void coinFaces() {
        QFETCH(qint64, amount);
        QFETCH(QString, image);
        QCOMPARE(coinDecorationImage(amount), image);
        // A right name is not enough: the picture must also load, and a missing one would have an
        // empty size.
        QVERIFY(!PictureStore::instance().naturalSize(image).isEmpty());
    }

    void stakeTextSizes() {
        // The size is the width times the given share, times a factor that shrinks as digits are
        // added: 1600 * .01 = 16, doubled to 32 for one digit, 24 for two, and plain 16 for three
        // or four.
        QCOMPARE(stakeTextSize(5, 1600, .01), 32.0);
        QCOMPARE(stakeTextSize(50, 1600, .01), 24.0);
        QCOMPARE(stakeTextSize(500, 1600, .01), 16.0);
        QCOMPARE(stakeTextSize(3000, 1600, .01), 16.0);
        QCOMPARE(stakeTextSize(500, 1600, .008), 12.8);
        QVERIFY(coinDecorationImage(std::nullopt).isEmpty());
    }

    void stakesFromTheBetList() {
        // Covers the odd entries of a bet list: a second bet on the same id is ignored (7 keeps 4,
        // not 90 or 94), a bet without an amount is kept with an empty stake, and one without an
        // id is dropped.
        const QList<JsonMap> bets{JsonMap{{"game_id", 7}, {"amount", 4}}, JsonMap{{"game_id", 44}},
                                  JsonMap{{"game_id", 7}, {"amount", 90}}, JsonMap{{"amount", 3}}};
        const Stakes stakes = stakesOf(bets);
        QCOMPARE(stakes.size(), 2);
        QCOMPARE(stakes.value(7), std::optional<qint64>(4));
        // Both halves are needed, because value() also returns an empty optional for an id that is
        // not there.
        QVERIFY(stakes.contains(44) && !stakes.value(44));
    }

    // Taps on the widget go through the whole chain to the target under them.
    void tapsThroughTheWidget_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("withChip");
        for (int id : {0, 17, 38, 41, 45, 48, 117, 183})
            QTest::addRow("%d", id) << id << false;
        QTest::newRow("on the chip of a dozen") << 41 << true;
        QTest::newRow("on a spot with a chip") << 101 << true;
    }
    void tapsThroughTheWidget() {
        QFETCH(int, id);
        QFETCH(bool, withChip);
        Timer36Board board;
        board.resize(1600, 900);
        board.setChips(Timer36Controller().chips());
        if (withChip)
            board.setStakes({{id, 20}});
        QSignalSpy taps(&board, &Timer36Board::targetTapped);
        const BoardTarget* t = board.layout().target(id);
        QVERIFY(t);
        // With a chip the click goes to the chip's centre, not the target's, since on a spot the
        // chip shifts the tap box. Centres are used because toPoint() rounds to whole pixels,
        // which could tip a point on an edge over it.
        const QPointF at =
            board.layout().mapToScreen(withChip ? board.layout().chipRect(*t).center() : t->tap.center());
        QTest::mouseClick(&board, Qt::LeftButton, {}, at.toPoint());
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps[0][0].toInt(), id);
    }

    void chipRowTaps() {
        Timer36Board board;
        board.resize(1600, 900);
        const auto chips = Timer36Controller().chips();
        board.setChips(chips);
        QSignalSpy picks(&board, &Timer36Board::chipTapped);
        QSignalSpy taps(&board, &Timer36Board::targetTapped);
        // Index 6 is the seventh chip, the one labelled 1k; the signal carries its value, 1000,
        // not its index. The empty taps spy shows that picking a chip never counts as a bet.
        const BoardTarget* oneK = board.layout().chip(6);
        QVERIFY(oneK);
        QCOMPARE(chips[6].label, QString("1k"));
        QTest::mouseClick(&board, Qt::LeftButton, {},
                          board.layout().mapToScreen(oneK->frame.center()).toPoint());
        QCOMPARE(picks.size(), 1);
        QCOMPARE(picks[0][0].toInt(), 1000);
        QCOMPARE(taps.size(), 0);
        // The squares run left to right in list order.
        for (int i = 1; i < 8; ++i)
            QVERIFY(board.layout().chip(i)->frame.left() > board.layout().chip(i - 1)->frame.left());
    }

    // A stake that changes repaints its target, not the board.
    void stakeRepaintsItsTargetOnly() {
        Table table;
        table.resize(1600, 900);
        table.board->setChips(Timer36Controller().chips());
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // The still picture arrives from another thread and repaints the board when it does.
        // Without this wait and the event drain after it, that large repaint would land in the
        // recorder.
        QTRY_VERIFY(table.board->isPrepared());
        QCoreApplication::processEvents();
        PaintRecorder recorder(table.board);
        table.board->setStakes({{7, 4}});
        QTRY_VERIFY(!recorder.painted.isEmpty());
        const QRect bounds = table.board->screenBounds(*table.board->layout().target(7));
        QVERIFY(bounds.contains(recorder.painted.boundingRect()));
        // A fiftieth of the screen is 28800 pixels. This keeps the containment check meaningful,
        // as bounds the size of the board would contain any repaint.
        QVERIFY(bounds.width() * bounds.height() < 1600 * 900 / 50);
        recorder.painted = {};
        // The same stakes again repaint nothing; a new one only its own spot.
        table.board->setStakes({{7, 4}});
        // No events run between the two calls, so a repaint wrongly asked for by the repeated
        // stakes would be merged into this one, and its area around 7 would break the bounds of
        // 150.
        table.board->setStakes({{7, 4}, {150, 10}});
        QTRY_VERIFY(!recorder.painted.isEmpty());
        QVERIFY(table.board->screenBounds(*table.board->layout().target(150))
                    .contains(recorder.painted.boundingRect()));
    }

    // The marker and the chip row's ring repaint their own places only.
    void markerAndChoiceRepaintTheirPlaces() {
        Table table;
        table.resize(1600, 900);
        table.board->setChips(Timer36Controller().chips());
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QTRY_VERIFY(table.board->isPrepared());
        QCoreApplication::processEvents();
        PaintRecorder recorder(table.board);
        table.board->setWinningNumber(0);
        QTRY_VERIFY(!recorder.painted.isEmpty());
        const QRect zero = table.board->screenBounds(*table.board->layout().target(0));
        QVERIFY(recorder.painted.boundingRect().intersects(zero));
        // The marker may reach beyond the 0's own box, so this asks only that it touches the box
        // and stays under 400 pixels wide, a quarter of the board.
        QVERIFY(recorder.painted.boundingRect().width() < 400);
        recorder.painted = {};
        // Setting the same number again must ask for nothing: a repaint at the 0 would be recorded
        // along with the chip's and fall outside its bounds.
        table.board->setWinningNumber(0);
        table.board->setSelectedChip(1000);
        QTRY_VERIFY(!recorder.painted.isEmpty());
        QVERIFY(table.board->screenBounds(*table.board->layout().chip(6))
                    .contains(recorder.painted.boundingRect()));
    }

    void neighbourStakeRepaintsItsChip() {
        TimerNeighbourDialog dialog;
        dialog.resize(dialog.sizeHint());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        PaintRecorder recorder(&dialog);
        // Area ids start at 206, so 208 is the third area and its chip has index 2. The check
        // allows two pixels around the chip for rounding and soft edges.
        dialog.setStakes({{208, 60}});
        QTRY_VERIFY(!recorder.painted.isEmpty());
        QVERIFY(dialog.chipRect(2)
                    .toAlignedRect()
                    .adjusted(-2, -2, 2, 2)
                    .contains(recorder.painted.boundingRect()));
    }

    // What a round never changes is drawn once per layout off the UI thread, the same there as
    // here; until it is in, the board shows only its stakes, and a new layout draws it again.
    void stillBoardDrawnOffTheUiThread() {
        Table table;
        // The table is neither shown nor resized here, so the board gets its size directly and the
        // test starts the drawing itself with prepare().
        table.board->setGeometry(0, 0, 1600, 900);
        const QList<CoinModel> chips = Timer36Controller().chips();
        table.board->setChips(chips);
        QSignalSpy prepared(table.board, &Timer36Board::prepared);
        table.board->prepare();
        // Holds even if the drawing is quick, because the result is taken in through the event
        // loop, which has not run since the call.
        QVERIFY(!table.board->isPrepared());
        const QPoint cell =
            table.board->layout().mapToScreen(table.board->layout().target(17)->tap.center()).toPoint();
        // No stakes are set, so before the picture is in, the grab is fully transparent at cell
        // 17.
        QCOMPARE(table.board->grab().toImage().pixelColor(cell).alpha(), 0);
        QTRY_COMPARE(prepared.size(), 1);
        QVERIFY(table.board->isPrepared());
        QVERIFY(table.board->grab().toImage().pixelColor(cell).alpha() > 0);
        QVERIFY(table.board->stillArea(StillLayer::Grid).contains(cell));
        for (StillLayer layer : {StillLayer::Grid, StillLayer::ChipRow}) {
            const QRect area = table.board->stillArea(layer);
            // Draws each layer again on this thread from the same layout, chips, area and pixel
            // ratio and compares the images exactly, so the drawing may depend on nothing but
            // these arguments.
            QCOMPARE(
                table.board->stillPicture(layer).toImage(),
                paintStillBoard(table.board->layout(), chips, layer, area, table.board->devicePixelRatioF()));
        }

        // Other chips, or a new layout, and it is drawn again.
        table.board->setChips(chips.mid(0, 6));
        QVERIFY(!table.board->isPrepared());
        table.board->prepare();
        QTRY_COMPARE(prepared.size(), 2);
        // A change of screen metrics makes the picture stale at once, before any event is handled,
        // as the next check shows; a picture for the old layout must not pass as ready.
        updateScreenMetrics(1280, 720);
        QVERIFY(!table.board->isPrepared());
        table.board->prepare();
        QTRY_COMPARE(prepared.size(), 3);
        QVERIFY(table.board->isPrepared());
    }

    void screenshots_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("1280x720") << QSize(1280, 720);
    }
    void screenshots() {
        QFETCH(QSize, size);
        updateScreenMetrics(size.width(), size.height());
        Table table;
        table.resize(size);
        table.board->setChips(Timer36Controller().chips());
        table.board->setSelectedChip(50);
        // A mix of stakes with one to four digits on numbers, a column, a dozen, outside bets and
        // spots, so one picture shows the text sizes and chip faces together. 17 also carries the
        // winning marker.
        table.board->setStakes({{7, 4},
                                {0, 500},
                                {17, 3000},
                                {38, 20},
                                {41, 50},
                                {45, 100},
                                {48, 1000},
                                {101, 5},
                                {114, 60},
                                {151, 200},
                                {183, 2},
                                {204, 7}});
        table.board->setWinningNumber(17);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QTRY_VERIFY(table.board->isPrepared());
        const QString name = QString("board_%1x%2").arg(size.width()).arg(size.height());
        saveShot(&table, name);
        // The board alone, at full size, for a closer look.
        const Timer36BoardLayout& layout = table.board->layout();
        // The box is tilted on screen, so this is the upright rectangle around its four mapped
        // corners. It can reach past the window, hence the intersection before the grab.
        const QRect board = layout.toScreen().mapRect(QRectF(QPointF(), layout.boxSize())).toAlignedRect();
        saveShot(&table, name + "_close", board.intersected(table.rect()));
    }

    void neighbourAreas_data() {
        QTest::addColumn<double>("xInStrip"); // from the strip's left, pixels at 1600 wide
        QTest::addColumn<int>("id");
        QTest::newRow("area 1") << 160.0 << 206;
        QTest::newRow("area 2") << 400.0 << 207;
        // The last area is .13 * 1600 = 208 wide and ends with the strip at 1136, so it begins at
        // 928; 930 is just inside it and 1135 is the strip's last pixel.
        QTest::newRow("area 3 start") << 610.0 << 208;
        QTest::newRow("area 4 start") << 930.0 << 209;
        QTest::newRow("last of the strip") << 1135.0 << 209;
    }
    void neighbourAreas() {
        QFETCH(double, xInStrip);
        QFETCH(int, id);
        TimerNeighbourDialog dialog;
        dialog.resize(dialog.sizeHint());
        QCOMPARE(dialog.sizeHint().width(), 1280);
        QCOMPARE(dialog.stripRect().width(), 1136.0);
        QCOMPARE(dialog.areaRect(3).width(), .13 * 1600);
        QSignalSpy taps(&dialog, &TimerNeighbourDialog::areaTapped);
        QSignalSpy cancels(&dialog, &TimerNeighbourDialog::cancelled);
        const QRectF strip = dialog.stripRect();
        QTest::mouseClick(&dialog, Qt::LeftButton, {},
                          QPoint(int(strip.left() + xInStrip), int(strip.center().y())));
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps[0][0].toInt(), id);
        // Outside the strip, nothing; the cancel button only cancels.
        QTest::mouseClick(&dialog, Qt::LeftButton, {},
                          QPoint(int(strip.left() + xInStrip), int(strip.top() - 5)));
        // The count is still 1 from the first click, so a click 5 pixels above the strip added
        // nothing; the same holds for the cancel button below.
        QCOMPARE(taps.size(), 1);
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, dialog.cancelRect().center().toPoint());
        QCOMPARE(cancels.size(), 1);
        QCOMPARE(taps.size(), 1);
    }

    void neighbourChipTapsItsArea() {
        TimerNeighbourDialog dialog;
        dialog.resize(dialog.sizeHint());
        // Goes through setBets, which takes raw bet maps, rather than setStakes. The chip lies
        // over area 207, the second one, and must not swallow the tap.
        dialog.setBets({JsonMap{{"game_id", 207}, {"amount", 10}}});
        QSignalSpy taps(&dialog, &TimerNeighbourDialog::areaTapped);
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, dialog.chipRect(1).center().toPoint());
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps[0][0].toInt(), 207);
    }

    void neighbourScreenshot() {
        // Set before the dialog is made, as its size follows the screen metrics; it is then
        // centred on the table by hand.
        updateScreenMetrics(1920, 1080);
        Table table;
        table.resize(1920, 1080);
        table.board->setChips(Timer36Controller().chips());
        auto* dialog = new TimerNeighbourDialog(&table);
        dialog->resize(dialog->sizeHint());
        dialog->move((table.width() - dialog->width()) / 2, (table.height() - dialog->height()) / 2);
        // Area 208 is left without a stake, so the picture shows areas with and without a chip
        // side by side.
        dialog->setStakes({{206, 5}, {207, 10}, {209, 500}});
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        saveShot(&table, "neighbour_dialog_1920x1080");
    }
};

// Supplies main() with a full application object, which widgets need. The moc include after it is
// required because the class with Q_OBJECT is defined in a source file, not a header.
QTEST_MAIN(TestTimer36Board)
#include "test_timer36_board.moc"
