// Backgrounds, boards, plates, buttons and dialog panels of the card games.

#include "catalog.h"
#include "game_kit.h"
#include "painters/painters.h"

#include <QPainter>

#include <cmath>

namespace painter {

namespace {

using Canvas = Catalog::Canvas;

// These colours live at namespace scope, so the painter lambdas further down can name them without
// capturing anything.
const QColor royalBlue(0x1f, 0x4f, 0xb8);
const QColor felt(0x12, 0x6a, 0x3a);
const QColor lightGold(0xff, 0xe6, 0x9a);

// A light plate the pages write on in black.
void lightPlate(QPainter &p, const QRectF &r, const QColor &face)
{
    // Corner, shadow, gloss and frame are fractions of the height alone, so a wide plate keeps the
    // proportions of a narrow one. At a height of 110 the radius is 33.
    const qreal h = r.height();
    const qreal radius = h * 0.3;
    // The shadow goes down first, and the body then covers most of it. At a height of 110 it runs
    // from 11 to 110 while the body ends at 103.4, so a strip of 6.6 shows under the plate, drawn
    // in 4.4 at each side.
    p.fillPath(roundedRect(r.adjusted(h * 0.04, h * 0.1, -h * 0.04, 0), radius), QColor(0, 0, 0, 90));
    const QRectF body = r.adjusted(0, 0, 0, -h * 0.06);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, face.lighter(115));
    g.setColorAt(0.5, face);
    g.setColorAt(1, face.darker(125));
    p.fillPath(roundedRect(body, radius), g);
    // The highlight stays in the upper half: the insets leave a field from 0.06 to 0.44 of the
    // height, 38 units tall on a plate 100 high.
    gloss(p, roundedRect(body.adjusted(h * 0.1, h * 0.06, -h * 0.1, -h * 0.5), radius * 0.7), 120, 1.0);
    // The frame comes last so that it covers the edge of the fill. Its 8% band gives 6.4 at a
    // height of 80; below a height of 25 the floor of 2 takes over, so the gold does not thin out
    // to nothing.
    goldFrame(p, body, radius, std::max<qreal>(2, h * 0.08));
}

// A dark plate the pages write on in white.
void darkPlate(QPainter &p, const QRectF &r, const QColor &base)
{
    const qreal h = r.height();
    // The last argument is a fraction, so the minimum of 2 units has to be divided by the height.
    // At a height of 60 the 0.05 wins and gives 3 units; the floor takes over only below 40. One
    // base colour yields both shades: 40% brighter in the centre and half as bright at the edge.
    framedPanel(p, r, base.lighter(140), base.darker(200), 0.3, std::max<qreal>(0.05, 2.0 / h));
}

// A plate the pages write on in white: a deep face in a gold frame, no gloss over the lettering.
void letteringPlate(QPainter &p, const QRectF &r)
{
    // The face is fixed here, so callers choose only the size. The 3 unit floor takes over below a
    // height of 75; at 100 the fraction is the plain 0.04.
    framedPanel(p, r, QColor(0x6a, 0x06, 0x0e), palette::wine, 0.2, std::max<qreal>(0.04, 3.0 / r.height()));
}

// A dialog board: a framed panel with a lighter inner field and corner ornaments.
void dialogBoard(QPainter &p, const QRectF &r, const QColor &centre, const QColor &edge)
{
    framedPanel(p, r, centre, edge, 0.06, 0.025);
    // Measuring from the shorter side keeps the margin equal on both axes. A 1400 by 800 board has
    // a unit of 800, which gives an inset of 40, a line of 4.8 and glints sized 28.
    const qreal unit = std::min(r.width(), r.height());
    const QRectF inner = r.adjusted(unit * 0.05, unit * 0.05, -unit * 0.05, -unit * 0.05);
    // The save and restore pair keeps this pen and brush from reaching the glints and sparkles
    // drawn afterwards.
    p.save();
    p.setPen(QPen(QColor(255, 220, 140, 110), std::max<qreal>(1.5, unit * 0.006)));
    // drawPath also fills with the current brush, so without this line a leftover brush could
    // paint over the panel's centre.
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(inner, unit * 0.03));
    p.restore();
    for (const QPointF &corner : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()})
        glint(p, corner, unit * 0.035, QColor(255, 240, 190, 220));
    // The fourth argument depends only on the board's size, so a board passes the same number on
    // every run: 1400 by 800 gives 44200, and 1400 by 860 gives 44260.
    sparkles(p, inner, 30, quint32(r.width() * 31 + r.height()), QColor(255, 236, 180, 90), unit * 0.02);
}

// A board: a deep field in a gold frame with red studs at the corners; the cells go on it.
void boardFrame(QPainter &p, const QRectF &r, const QColor &tint, qreal band)
{
    // The band is passed as a fraction of the shorter side. On a 1100 by 660 board, 0.035 makes
    // the band 23.1 units and the corner radius 33.
    const qreal unit = std::min(r.width(), r.height());
    const qreal radius = unit * 0.05;
    const qreal b = unit * band;
    // The field is pulled in by half a band so that its edge ends up under the gold drawn next. A
    // larger inset could open a gap inside the frame, and none at all would put the field's edge
    // on the frame's outer edge.
    panel(p, r.adjusted(b * 0.5, b * 0.5, -b * 0.5, -b * 0.5), radius, tint.lighter(160), tint);
    goldFrame(p, r, radius, b);
    // Each stud is centred one band in from both sides and is 1.6 bands wide, so it covers 0.2 to
    // 1.8 bands from the edge and stays inside the rect. The studs follow the frame because they
    // sit on top of it.
    for (const QPointF &corner : {r.topLeft() + QPointF(b, b), r.topRight() + QPointF(-b, b),
                                  r.bottomLeft() + QPointF(b, -b), r.bottomRight() + QPointF(-b, -b)})
        glossyDisc(p, QRectF(corner.x() - b * 0.8, corner.y() - b * 0.8, b * 1.6, b * 1.6), palette::crimson);
}

// A streamer hanging from the top, for the sides of the wheel area.
void streamer(QPainter &p, const QRectF &r, bool left)
{
    QPainterPath band;
    const qreal w = r.width();
    // The top starts 15% in from the outer side: at a width of 240 that is x 36 for the left
    // streamer and 204 for the right one.
    const qreal x0 = left ? r.left() + w * 0.15 : r.right() - w * 0.15;
    // This sign mirrors the shape. Every horizontal offset from x0 has to be multiplied by it, or
    // the two streamers stop matching.
    const qreal d = left ? 1 : -1;
    band.moveTo(x0, r.top());
    // The outer edge swings inward and back on its way down. The first control point lies past the
    // rect's side, but a curve is only pulled towards its control points, so the band itself stays
    // inside.
    band.cubicTo(x0 + d * w * 0.9, r.top() + r.height() * 0.25, x0 - d * w * 0.1, r.top() + r.height() * 0.6,
                 x0 + d * w * 0.6, r.bottom() - r.height() * 0.06);
    // The tail is a slanted cut: at a height of 520 it climbs from 488.8 to 436.8 while moving
    // 0.15 of the width further in.
    band.lineTo(x0 + d * w * 0.75, r.bottom() - r.height() * 0.16);
    // This edge runs back up, so the control heights come in reverse order, 0.6 and then 0.25. It
    // ends 0.3 of the width from x0, which makes the top of the band 72 units wide at a width of
    // 240.
    band.cubicTo(x0 + d * w * 0.15, r.top() + r.height() * 0.6, x0 + d * w * 1.05, r.top() + r.height() * 0.25,
                 x0 + d * w * 0.3, r.top());
    band.closeSubpath();
    // The drop of 6 and the outline of 3 are fixed units, unlike the rest of the shape, and do not
    // follow a change of canvas size.
    p.fillPath(band.translated(0, 6), QColor(0, 0, 0, 80));
    p.fillPath(band, redGradient(r, palette::red));
    p.strokePath(band, QPen(palette::gold, 3));
    gloss(p, band, 70, 0.4);
}

// card_images.cpp adds pictures to this folder too, such as h.png and j.png, so a new name has to
// be unused there as well.
void addLucky12(Catalog &c)
{
    // An entry gives the output path, the canvas size and a function that paints into the rect it
    // receives. The lambda captures nothing, so it does not depend on this function's locals.
    c.image(QStringLiteral("assets/lucky_12/bet_box.png"), {360, 110},
            [](QPainter &p, const QRectF &r) { lightPlate(p, r, lightGold); });
    // The board message box beside the result strip (about 1.16 : 1); white lettering.
    c.image(QStringLiteral("assets/lucky_12/place_chip_text_box.png"), {232, 200},
            [](QPainter &p, const QRectF &r) { letteringPlate(p, r); });
    // Shown on the rank rows (about 1.23 : 1) and the suit columns (about 1.8 : 1): drawn between
    // the two, it carries no lettering of its own, so stretching it bends only its frame a little.
    c.image(QStringLiteral("assets/lucky_12/golde_box_all.png"), {240, 160},
            [](QPainter &p, const QRectF &r) { darkPlate(p, r, palette::crimson); });
    // The field takes most of the canvas, and the band is a fraction of the 660 height, so
    // changing the canvas also changes the frame's thickness.
    c.image(QStringLiteral("assets/lucky_12/golden_box.png"), {1100, 660},
            [](QPainter &p, const QRectF &r) { boardFrame(p, r, palette::wine, 0.035); });
    c.image(QStringLiteral("assets/lucky_12/info_bg.png"), {1400, 800},
            [](QPainter &p, const QRectF &r) { dialogBoard(p, r, QColor(0x8e, 0x10, 0x1a), palette::wine); });
    c.image(QStringLiteral("assets/lucky_12/blue_ribbon.png"), {325, 70},
            [](QPainter &p, const QRectF &r) { ribbon(p, r, royalBlue); });
    c.image(QStringLiteral("assets/lucky_12/red_ribbon.png"), {325, 70},
            [](QPainter &p, const QRectF &r) { ribbon(p, r, palette::red); });
    c.image(QStringLiteral("assets/lucky_12/close.png"), {128, 128},
            [](QPainter &p, const QRectF &r) { glyphIcon(p, r, palette::red, Glyph::Close); });
    c.image(QStringLiteral("assets/lucky_12/info_call_icon.png"), {96, 96},
            [](QPainter &p, const QRectF &r) { glyphIcon(p, r, royalBlue, Glyph::Calendar); });
    c.image(QStringLiteral("assets/lucky_12/watch_timer.png"), {220, 220}, [](QPainter &p, const QRectF &r) {
        // A stopwatch bezel round the dark disc that carries the seconds.
        const QPointF centre(r.center().x(), r.center().y() + r.height() * 0.05);
        // At 220 square the radius is 92.4 and the centre sits at y 121, lowered by 5%. The disc
        // then spans 28.6 to 213.4, leaving room at the top for the watch's stem.
        const qreal R = r.width() * 0.42;
        p.fillRect(QRectF(centre.x() - R * 0.16, r.top() + r.height() * 0.01, R * 0.32, R * 0.2), goldGradient(r));
        glossyDisc(p, QRectF(centre.x() - R, centre.y() - R, 2 * R, 2 * R), QColor(0x20, 0x20, 0x26));
        p.save();
        p.setPen(QPen(palette::goldLight, R * 0.03, Qt::SolidLine, Qt::RoundCap));
        // Twelve marks at 30 degree steps make a full turn. Each is drawn as if at twelve o'clock,
        // from 0.72 to 0.82 of the radius, and the rotation carries it to its place.
        for (int i = 0; i < 12; ++i) {
            // Without this inner pair the translate and rotate calls would add up from one mark to
            // the next, and the marks would wander off the dial.
            p.save();
            p.translate(centre);
            p.rotate(i * 30);
            p.drawLine(QPointF(0, -R * 0.82), QPointF(0, -R * 0.72));
            p.restore();
        }
        // This matches the save before the loop and drops the round-capped tick pen.
        p.restore();
    });
    // At the board's top left, 1.75 : 1 to 1.8 : 1 as the screen narrows.
    c.image(QStringLiteral("assets/lucky_12/bet_info_chart.png"), {320, 180}, [](QPainter &p, const QRectF &r) {
        framedPanel(p, r, palette::crimson, palette::wine, 0.12, 0.05);
        // Text boxes take even their side margins from the height, so the left and right gaps
        // match the vertical scale of the lettering.
        const qreal h = r.height();
        label(p, QRectF(r.left() + h * 0.12, r.top() + h * 0.1, r.width() - h * 0.24, h * 0.24), QStringLiteral("BET CHART"),
              {.face = Face::Sans, .fill = Fill::Gold, .letterSpacing = 4});
        // The arrow is written as an escape, which keeps the source plain ASCII. The loop below
        // runs to a fixed 3, so adding a row means changing that bound and the spacing too.
        const QStringList rows = {QStringLiteral("CARD  \u2192  1 CARD"), QStringLiteral("ROW  \u2192  4 CARDS"),
                                  QStringLiteral("COLUMN  \u2192  3 CARDS")};
        // Rows start at 0.38 of the height and step by 0.17, with boxes 0.15 tall. At a height of
        // 180 the tops are 68.4, 99 and 129.6, with gaps of 3.6, and the last box ends at 156.6.
        for (int i = 0; i < 3; ++i)
            label(p, QRectF(r.left() + h * 0.16, r.top() + h * (0.38 + 0.17 * i), r.width() - h * 0.32, h * 0.15), rows[i],
                  {.face = Face::Sans, .fill = Fill::White, .outlineRatio = 0.05, .shadow = false, .letterSpacing = 2});
    });
}

// The rank and suit headers of this folder come from card_images.cpp, and some share the l_
// prefix, for example l_heart.png.
void addLucky16(Catalog &c)
{
    // A background covers its whole canvas, so it is marked opaque. The plates and icons keep the
    // default because their rounded corners leave parts of the canvas unpainted.
    c.image(QStringLiteral("assets/lucky_16/lucky_bg.png"), {1600, 900},
            [](QPainter &p, const QRectF &r) {
                tableBackground(p, r, QColor(0x1c, 0x3c, 0xa8), QColor(0x04, 0x06, 0x24), 0x16b9, true);
            },
            Canvas::Opaque);
    c.image(QStringLiteral("assets/lucky_16/h_bg.png"), {900, 170},
            [](QPainter &p, const QRectF &r) { framedPanel(p, r, QColor(0x30, 0x10, 0x40), QColor(0x0c, 0x02, 0x14), 0.18, 0.06); });
    c.image(QStringLiteral("assets/lucky_16/ee.png"), {120, 200}, [](QPainter &p, const QRectF &r) {
        framedPanel(p, r, QColor(0xd0, 0x40, 0x20), QColor(0x5a, 0x06, 0x0a), 0.16, 0.06);
    });
    c.image(QStringLiteral("assets/lucky_16/l_bet_info.png"), {300, 160}, [](QPainter &p, const QRectF &r) {
        framedPanel(p, r, QColor(0x2a, 0x5a, 0xd8), QColor(0x06, 0x10, 0x40), 0.14, 0.05);
        const qreal h = r.height();
        label(p, QRectF(r.left() + h * 0.14, r.top() + h * 0.12, r.width() - h * 0.28, h * 0.3), QStringLiteral("BET INFO"),
              {.face = Face::Sans, .fill = Fill::Gold, .letterSpacing = 4});
        // The two rows take 0.5 to 0.66 and 0.7 to 0.86 of the height, below a title that ends at
        // 0.42. At 160 high they run from 80 to 105.6 and from 112 to 137.6.
        label(p, QRectF(r.left() + h * 0.2, r.top() + h * 0.5, r.width() - h * 0.4, h * 0.16),
              QStringLiteral("SUIT  \u2192  4 CARDS"), {.face = Face::Sans, .fill = Fill::White, .shadow = false});
        label(p, QRectF(r.left() + h * 0.2, r.top() + h * 0.7, r.width() - h * 0.4, h * 0.16),
              QStringLiteral("RANK  \u2193  4 CARDS"), {.face = Face::Sans, .fill = Fill::White, .shadow = false});
    });
    c.image(QStringLiteral("assets/lucky_16/l_bg_blue.png"), {420, 100},
            [](QPainter &p, const QRectF &r) { darkPlate(p, r, royalBlue); });
    // The lettering colour decides the helper: this pale face is for black text, while the blue
    // plate above is for white.
    c.image(QStringLiteral("assets/lucky_16/l_bg_yellow.png"), {320, 100},
            [](QPainter &p, const QRectF &r) { lightPlate(p, r, QColor(0xff, 0xd8, 0x40)); });
    c.image(QStringLiteral("assets/lucky_16/l_btn.png"), {300, 90},
            [](QPainter &p, const QRectF &r) { roundedButton(p, r, QColor(0x1c, 0x58, 0xd0)); });
    // Lucky 12's date and time stamp (about 4.4 : 1); white lettering.
    c.image(QStringLiteral("assets/lucky_16/l_spin_bg.png"), {444, 100},
            [](QPainter &p, const QRectF &r) { letteringPlate(p, r); });
    c.image(QStringLiteral("assets/lucky_16/bottom_design.png"), {800, 120}, [](QPainter &p, const QRectF &r) {
        // A gold scroll with a red gem in the middle.
        QPainterPath scroll;
        // The line starts 2% in from the side so that the round cap of the thick stroke stays on
        // the canvas.
        scroll.moveTo(r.left() + r.width() * 0.02, r.center().y());
        scroll.cubicTo(r.left() + r.width() * 0.2, r.top(), r.left() + r.width() * 0.35, r.bottom(), r.center().x(),
                       r.top() + r.height() * 0.3);
        // The second half uses the first half's control points mirrored and in reverse order. On
        // the 800 by 120 canvas the halves meet in a peak at 400, 36.
        scroll.cubicTo(r.right() - r.width() * 0.35, r.bottom(), r.right() - r.width() * 0.2, r.top(),
                       r.right() - r.width() * 0.02, r.center().y());
        // The dark stroke must come first. It is 15.6 wide at a height of 120 and the gold one
        // 10.8, so 2.4 of shadow stays visible along each side.
        p.strokePath(scroll, QPen(palette::goldShadow, r.height() * 0.13, Qt::SolidLine, Qt::RoundCap));
        p.strokePath(scroll, QPen(goldGradient(r), r.height() * 0.09, Qt::SolidLine, Qt::RoundCap));
        // This is the gem's radius, 36 at a height of 120. The disc spans y 24 to 96 and so hides
        // the sharp peak where the two halves join.
        const qreal gem = r.height() * 0.3;
        glossyDisc(p, QRectF(r.center().x() - gem, r.center().y() - gem, gem * 2, gem * 2), palette::crimson);
    });
    // Both streamers need the same canvas size, because the mirroring inside streamer works from
    // each picture's own width.
    c.image(QStringLiteral("assets/lucky_16/ribbon_left.png"), {240, 520},
            [](QPainter &p, const QRectF &r) { streamer(p, r, true); });
    c.image(QStringLiteral("assets/lucky_16/ribbon_right.png"), {240, 520},
            [](QPainter &p, const QRectF &r) { streamer(p, r, false); });
}

void addLuckyNew(Catalog &c)
{
    c.image(QStringLiteral("assets/lucky_new/background.png"), {1600, 900},
            [](QPainter &p, const QRectF &r) {
                tableBackground(p, r, QColor(0xd8, 0x4a, 0x1a), QColor(0x3a, 0x04, 0x08), 0x1ce3, true);
            },
            Canvas::Opaque);
    // The red fill ends at 0.9 of the height and the gold strip starts at 0.88, so they overlap
    // and no seam shows. At 110 high the strip runs from 96.8 to 105.6, and the last 4.4 units
    // stay clear.
    c.image(QStringLiteral("assets/lucky_new/top_bg.png"), {1600, 110}, [](QPainter &p, const QRectF &r) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(0x7a, 0x0a, 0x12));
        g.setColorAt(1, QColor(0x2a, 0x00, 0x06));
        p.fillRect(r.adjusted(0, 0, 0, -r.height() * 0.1), g);
        p.fillRect(QRectF(r.left(), r.bottom() - r.height() * 0.12, r.width(), r.height() * 0.08), goldGradient(r));
        // The sparkle field stops at 88 on a bar 110 high, 8.8 units above the gold strip.
        sparkles(p, r.adjusted(0, 0, 0, -r.height() * 0.2), 40, 0x70b9, QColor(255, 230, 170, 120), r.height() * 0.08);
    });
    c.image(QStringLiteral("assets/lucky_new/red_border.png"), {1040, 700},
            [](QPainter &p, const QRectF &r) { boardFrame(p, r, QColor(0x5a, 0x04, 0x0c), 0.03); });
    c.image(QStringLiteral("assets/lucky_new/red_button.png"), {300, 96},
            [](QPainter &p, const QRectF &r) { roundedButton(p, r, palette::red); });
    c.image(QStringLiteral("assets/lucky_new/green_button.png"), {320, 80},
            [](QPainter &p, const QRectF &r) { roundedButton(p, r, QColor(0x3c, 0xd0, 0x5a)); });
    // This has the same size and helper as the green button above, so swapping one for the other
    // changes only the colour.
    c.image(QStringLiteral("assets/lucky_new/dull_green_button.png"), {320, 80},
            [](QPainter &p, const QRectF &r) { roundedButton(p, r, QColor(0x2c, 0x5a, 0x38)); });
    c.image(QStringLiteral("assets/lucky_new/lobby_button.png"), {320, 70},
            [](QPainter &p, const QRectF &r) { darkPlate(p, r, palette::crimson); });
    c.image(QStringLiteral("assets/lucky_new/close_mirun_button.png"), {320, 50},
            [](QPainter &p, const QRectF &r) { wordPlate(p, r, palette::red, QStringLiteral("EXIT")); });
    c.image(QStringLiteral("assets/lucky_new/play_win_button.png"), {400, 80},
            [](QPainter &p, const QRectF &r) { lightPlate(p, r, lightGold); });
    c.image(QStringLiteral("assets/lucky_new/random_box.png"), {400, 240},
            [](QPainter &p, const QRectF &r) { framedPanel(p, r, QColor(0xff, 0xf0, 0xd0), QColor(0xe0, 0xc0, 0x80), 0.1, 0.04); });
    c.image(QStringLiteral("assets/lucky_new/min_max_box.png"), {300, 160}, [](QPainter &p, const QRectF &r) {
        framedPanel(p, r, QColor(0xd8, 0x2a, 0x2a), QColor(0x4a, 0x02, 0x08), 0.14, 0.05);
        // Here the boxes are given as insets from each edge, so a bottom inset of 0.52 means the
        // title ends at 0.48 of the height. The second line spans 0.56 to 0.84, which leaves a gap
        // between them.
        label(p, r.adjusted(r.width() * 0.1, r.height() * 0.12, -r.width() * 0.1, -r.height() * 0.52),
              QStringLiteral("ROW BETS"), {.face = Face::Sans, .fill = Fill::Gold, .letterSpacing = 4});
        label(p, r.adjusted(r.width() * 0.12, r.height() * 0.56, -r.width() * 0.12, -r.height() * 0.16),
              QStringLiteral("ALL 4 SUITS OF A RANK"), {.face = Face::Sans, .fill = Fill::White, .shadow = false});
    });
    c.image(QStringLiteral("assets/lucky_new/result_board.png"), {1400, 860},
            [](QPainter &p, const QRectF &r) { dialogBoard(p, r, QColor(0x9e, 0x18, 0x10), palette::wine); });
    c.image(QStringLiteral("assets/lucky_new/result_inside_board.png"), {1300, 700}, [](QPainter &p, const QRectF &r) {
        framedPanel(p, r, QColor(0xff, 0xfa, 0xee), QColor(0xee, 0xdc, 0xb8), 0.03, 0.012);
    });
    c.image(QStringLiteral("assets/lucky_new/win_board.png"), {864, 480}, [](QPainter &p, const QRectF &r) {
        // The page keeps a band at the bottom free; the texts go in the upper part.
        const QRectF board = r.adjusted(0, 0, 0, -r.height() * 0.2);
        // The rays have to precede the panel, which then covers their middle and leaves them
        // showing around its edge.
        sunburst(p, board.center(), board.width() * 0.6, 28, QColor(255, 220, 140, 60));
        framedPanel(p, board.adjusted(board.width() * 0.04, board.height() * 0.06, -board.width() * 0.04, 0),
                    QColor(0x6a, 0x14, 0x18), QColor(0x1a, 0x02, 0x04), 0.12, 0.04);
        sparkles(p, board, 40, 0x1b0a, QColor(255, 240, 190, 200), board.height() * 0.05);
    });
    c.image(QStringLiteral("assets/lucky_new/timer_ring.png"), {200, 200}, [](QPainter &p, const QRectF &r) {
        const QPointF centre = r.center();
        const qreal R = r.width() / 2;
        QPainterPath ring;
        ring.addEllipse(centre, R * 0.98, R * 0.98);
        ring.addEllipse(centre, R * 0.78, R * 0.78);
        // With the odd-even rule the inner circle cuts a hole. Both circles run the same way
        // round, so a winding fill would give a solid gold disc.
        ring.setFillRule(Qt::OddEvenFill);
        p.fillPath(ring, goldGradient(r));
        // Without a pen the dark disc gets no outline, and it fits exactly into the ring's hole at
        // 0.78 of the radius.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x10, 0x10, 0x14));
        p.drawEllipse(centre, R * 0.78, R * 0.78);
        // The step 0.3927 is about a sixteenth of a full turn in radians. Sine for x and negated
        // cosine for y start at the top and go clockwise: step 4 lands at the right. The distance
        // 0.88 is midway between the ring's edges at 0.78 and 0.98.
        for (int i = 0; i < 16; ++i)
            glint(p, centre + QPointF(std::sin(i * 0.3927) * R * 0.88, -std::cos(i * 0.3927) * R * 0.88), R * 0.06,
                  QColor(255, 250, 220, 230));
    });
    // goldenStand is passed directly, without a lambda, since it needs no colour or other extra
    // argument.
    c.image(QStringLiteral("assets/lucky_new/golden_stand.png"), {600, 260}, goldenStand);
    c.image(QStringLiteral("assets/lucky_new/info.png"), {128, 128},
            [](QPainter &p, const QRectF &r) { glyphIcon(p, r, royalBlue, Glyph::Info); });
    c.image(QStringLiteral("assets/lucky_new/l_button.png"), {96, 96},
            [](QPainter &p, const QRectF &r) { glyphIcon(p, r, felt, Glyph::ArrowLeft); });
    c.image(QStringLiteral("assets/lucky_new/r_button.png"), {96, 96},
            [](QPainter &p, const QRectF &r) { glyphIcon(p, r, felt, Glyph::ArrowRight); });
    c.image(QStringLiteral("assets/lucky_new/l_12_diamond.png"), {200, 140}, [](QPainter &p, const QRectF &r) {
        // A cut gem with its facets.
        const qreal w = r.width(), h = r.height();
        // The corners go round in order from the top left, as the path needs. They are measured
        // from 0, 0 and not from r's corner, so the gem expects a rect that starts at the origin.
        const QPointF top[] = {{w * 0.25, h * 0.1}, {w * 0.75, h * 0.1}, {w * 0.95, h * 0.36}, {w * 0.05, h * 0.36}};
        QPainterPath crown;
        crown.moveTo(top[0]);
        // The first pass goes to the point moveTo already set, so it adds no length; the other
        // three draw the top, the right slope and the base.
        for (const QPointF &pt : top)
            crown.lineTo(pt);
        crown.closeSubpath();
        QPainterPath pavilion;
        // The lower part starts on the crown's base line, at 0.36 of the height. Moving that line
        // means changing both shapes and the facet lines as well.
        pavilion.moveTo(w * 0.05, h * 0.36);
        pavilion.lineTo(w * 0.95, h * 0.36);
        pavilion.lineTo(w * 0.5, h * 0.94);
        pavilion.closeSubpath();
        // One gradient spans the whole rect and fills both parts, so the shading carries on across
        // the line where they meet.
        QLinearGradient light(r.topLeft(), r.bottomRight());
        light.setColorAt(0, QColor(0xe8, 0xfa, 0xff));
        light.setColorAt(0.5, QColor(0x40, 0xb0, 0xf0));
        light.setColorAt(1, QColor(0x08, 0x40, 0x90));
        p.fillPath(crown, light);
        p.fillPath(pavilion, light);
        p.setPen(QPen(QColor(255, 255, 255, 170), 2));
        // These facets fan from the base line to the bottom tip, which is at 100, 131.6 on the 200
        // by 140 canvas.
        for (qreal x : {0.25, 0.5, 0.75})
            p.drawLine(QPointF(w * x, h * 0.36), QPointF(w * 0.5, h * 0.94));
        p.drawLine(QPointF(w * 0.25, h * 0.1), QPointF(w * 0.38, h * 0.36));
        p.drawLine(QPointF(w * 0.75, h * 0.1), QPointF(w * 0.62, h * 0.36));
        // Uniting the two shapes removes their shared edge, so the gold follows the outer outline
        // only and does not cross the gem.
        p.strokePath(crown.united(pavilion), QPen(palette::goldDeep, 3));
        glint(p, QPointF(w * 0.32, h * 0.2), h * 0.16, QColor(255, 255, 255, 240));
    });
    // There is no plate here: the words stand on faint rays alone, and whatever lies behind the
    // picture shows through.
    c.image(QStringLiteral("assets/lucky_new/lucky_card.png"), {700, 200}, [](QPainter &p, const QRectF &r) {
        sunburst(p, r.center(), r.width() * 0.5, 24, QColor(255, 220, 140, 40));
        label(p, r.adjusted(r.width() * 0.04, r.height() * 0.08, -r.width() * 0.04, -r.height() * 0.08),
              QStringLiteral("LUCKY CARD"), {.face = Face::Display, .fill = Fill::Gold, .goldRim = true, .letterSpacing = 5});
    });
    c.image(QStringLiteral("assets/lucky_new/pink_ribbon.png"), {260, 90},
            [](QPainter &p, const QRectF &r) { ribbon(p, r, QColor(0xe8, 0x4a, 0x9a)); });
    c.image(QStringLiteral("assets/lucky_new/yellow_ribbon.png"), {260, 90},
            [](QPainter &p, const QRectF &r) { ribbon(p, r, QColor(0xa8, 0x74, 0x00)); });
}

// These use the same plate helpers as the game folders, so a change to lightPlate or darkPlate
// alters these buttons too.
void addSharedButtons(Catalog &c)
{
    c.image(QStringLiteral("assets/buttons/claim_white_button.png"), {360, 80},
            [](QPainter &p, const QRectF &r) { lightPlate(p, r, QColor(0xff, 0xfc, 0xf4)); });
    c.image(QStringLiteral("assets/buttons/lucky_price_button.png"), {600, 72},
            [](QPainter &p, const QRectF &r) { darkPlate(p, r, palette::crimson); });
    c.image(QStringLiteral("assets/buttons/lucky_play_button.png"), {600, 60},
            [](QPainter &p, const QRectF &r) { darkPlate(p, r, QColor(0xd8, 0x8a, 0x10)); });
    c.image(QStringLiteral("assets/buttons/shine_gold.png"), {120, 84},
            [](QPainter &p, const QRectF &r) { lightPlate(p, r, QColor(0xff, 0xd8, 0x50)); });
    // It matches the plate above in size and shape and differs only in the duller face, so the two
    // can be exchanged in place.
    c.image(QStringLiteral("assets/buttons/fade_gold.png"), {120, 84},
            [](QPainter &p, const QRectF &r) { lightPlate(p, r, QColor(0xb8, 0xa0, 0x70)); });
    c.image(QStringLiteral("assets/buttons/won_pop_up.png"), {864, 480}, [](QPainter &p, const QRectF &r) {
        // The page writes the amount in the middle; the heading sits above it.
        sunburst(p, r.center(), r.width() * 0.6, 32, QColor(255, 220, 140, 70));
        framedPanel(p, r.adjusted(r.width() * 0.05, r.height() * 0.08, -r.width() * 0.05, -r.height() * 0.08),
                    QColor(0x8a, 0x12, 0x18), QColor(0x22, 0x02, 0x06), 0.12, 0.04);
        // The side margins of 0.18 with a width of 0.64 centre the heading. On the 480 high canvas
        // it spans y 67.2 to 182.4, so the middle at 240 stays free.
        label(p, QRectF(r.left() + r.width() * 0.18, r.top() + r.height() * 0.14, r.width() * 0.64, r.height() * 0.24),
              QStringLiteral("YOU WON!"), {.face = Face::Display, .fill = Fill::Gold, .goldRim = true, .letterSpacing = 5});
        // The sparkles use the whole rect and come last, so they fall on the panel and on the rays
        // around it.
        sparkles(p, r, 40, 0x3a11, QColor(255, 240, 190, 200), r.height() * 0.05);
    });
    c.image(QStringLiteral("assets/claim.png"), {128, 128},
            [](QPainter &p, const QRectF &r) { glyphIcon(p, r, QColor(0x1c, 0x8a, 0x3c), Glyph::Claim); });
}

} // namespace

// This is the way in from outside, since the helpers above are hidden in an unnamed namespace. A
// new group of pictures has to be called from here to reach the catalog.
void addCardGamePanels(Catalog &c)
{
    // The four groups write to different paths, so none of them replaces a picture of another.
    addLucky12(c);
    addLucky16(c);
    addLuckyNew(c);
    addSharedButtons(c);
}

} // namespace painter
