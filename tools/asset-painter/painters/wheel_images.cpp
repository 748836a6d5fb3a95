// The game wheels, and the rims, hubs, frames and pointers drawn round them. Every segmented
// wheel is laid out from its table in games/common/wheel_layouts.h and filled with the colour
// of its result (wheel_marks.h), so the segment under the pointer at each rest index is the
// one the game expects.

#include "catalog.h"
#include "game_kit.h"
#include "painters/painters.h"
#include "wheel_marks.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace painter {

namespace {

namespace wheels = vg::wheels;
constexpr qreal pi = std::numbers::pi;

// Angles run clockwise with 0 at 12 o'clock, the convention for every angle in these painters.
// Screen y grows downwards, so the cosine is subtracted: 0 degrees gives a point straight above c,
// and 90 gives (c.x + radius, c.y).
QPointF polar(const QPointF &c, qreal radius, qreal clockwiseDegFromTop)
{
    const qreal a = clockwiseDegFromTop * pi / 180;
    return {c.x() + radius * std::sin(a), c.y() - radius * std::cos(a)};
}

// The bounding square of a circle, the form that drawEllipse, addEllipse and arcTo accept.
QRectF circle(const QPointF &c, qreal radius)
{
    return {c.x() - radius, c.y() - radius, 2 * radius, 2 * radius};
}

// The sector centred `centreDeg` clockwise from 12 o'clock, `spanDeg` wide, out to `radius`.
QPainterPath sector(const QPointF &c, qreal radius, qreal centreDeg, qreal spanDeg)
{
    // Starting at the centre lets arcTo draw the first straight side itself, as it joins the
    // current point to the start of the arc; closeSubpath adds the second.
    QPainterPath path;
    path.moveTo(c);
    // Qt counts arc angles counter-clockwise from 3 o'clock, hence the 90 minus and the negative
    // sweep. A sector centred at 0 and 36 wide starts at 108 and sweeps -36 to 72, which is 18
    // degrees either side of the top.
    path.arcTo(circle(c, radius), 90 - (centreDeg - spanDeg / 2), -spanDeg);
    path.closeSubpath();
    return path;
}

// A gold ring between `inner` and `outer` with round studs.
void studdedRim(QPainter &p, const QPointF &c, qreal inner, qreal outer, int studs)
{
    QPainterPath ring;
    ring.addEllipse(circle(c, outer));
    ring.addEllipse(circle(c, inner));
    // Leaves the area inside both circles unfilled, so whatever was painted there before stays
    // visible.
    ring.setFillRule(Qt::OddEvenFill);
    p.fillPath(ring, goldGradient(circle(c, outer)));
    p.save();
    p.setBrush(Qt::NoBrush);
    // The line is 8 % of the ring's width and the outer circle is drawn in by half of that, so its
    // outer side meets the ring's edge instead of spilling over the canvas when outer is the full
    // radius. The floor of 1 px keeps it visible on thin rings.
    p.setPen(QPen(palette::goldShadow, std::max<qreal>(1, (outer - inner) * 0.08)));
    p.drawEllipse(circle(c, outer - (outer - inner) * 0.04));
    p.drawEllipse(circle(c, inner));
    p.restore();
    const qreal studRadius = (outer - inner) * 0.22;
    for (int i = 0; i < studs; ++i) {
        // The half step puts the first stud beside 12 o'clock, never on it: 12 studs sit at 15, 45
        // and on to 345 degrees. With studs at 0 the loop is skipped, so nothing is divided by
        // zero.
        const QPointF at = polar(c, (inner + outer) / 2, 360.0 * i / studs + 180.0 / studs);
        // The gradient's centre is shifted up and left, which makes each stud look lit from that
        // side, whatever its place on the ring.
        QRadialGradient g(at - QPointF(studRadius * 0.3, studRadius * 0.3), studRadius * 1.2);
        g.setColorAt(0, Qt::white);
        g.setColorAt(0.4, palette::goldLight);
        g.setColorAt(1, palette::goldDeep);
        // Pen and brush are set outside any save, so after a call with studs the painter is left
        // with no pen and the last stud's gradient. Callers have to set their own before drawing
        // on.
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(at, studRadius, studRadius);
    }
}

// Radii are shares of the wheel's full radius, so one style fits any canvas. hub has to stay below
// segmentOuter, because the dividers run from one to the other. Designated initialisers must name
// the fields in this order.
struct WheelStyle {
    qreal segmentOuter = 0.95; // segments end here; the rim runs from here to 1
    qreal hub = 0.3;           // radius share of the painted hub
    int studs = 0;             // studs on the rim; 0 = one per segment
};

// Segments filled with their result's colour (flat in the outer band that the pointer reads),
// gold dividers, the results' marks, a studded rim and a glossy hub.
template <typename Layout, typename Colour, typename Mark>
void paintWheel(QPainter &p, const QRectF &area, const Layout &layout, Colour colour, Mark mark,
                const WheelStyle &style = {})
{
    // Layout has to offer a static segmentCount, a static paintedCentreDegrees(k) and results
    // indexed by the same k. The layers go from the back: segments, dividers, marks, rim, hub,
    // each hiding the rough ends of those before it.
    const QPointF c = area.center();
    // The shorter side decides, so a rectangle that is not square still gets a round wheel in its
    // middle.
    const qreal R = std::min(area.width(), area.height()) / 2;
    const int n = Layout::segmentCount;
    const qreal span = 360.0 / n;
    const qreal outer = R * style.segmentOuter;
    for (int k = 0; k < n; ++k) {
        // The angle is taken from the layout and not worked out from k here, so fill, divider and
        // mark of one segment follow the same source and cannot drift apart.
        const qreal centreDeg = Layout::paintedCentreDegrees(k);
        const QColor base = colour(layout.results[size_t(k)]);
        // Stops are shares of the segment radius, not of R. From 0.8 outwards both stops hold the
        // same colour, which keeps that band flat; further in, the colour darkens towards the hub.
        QRadialGradient shade(c, outer);
        shade.setColorAt(0, base.darker(220));
        shade.setColorAt(0.45, base.darker(140));
        shade.setColorAt(0.8, base);
        shade.setColorAt(1, base);
        // Overlap neighbours slightly so no seam shows between them.
        p.fillPath(sector(c, outer, centreDeg, span + 0.6), shade);
    }
    p.save();
    // Also hides the overlap of the segments. Each sector reaches 0.3 degrees past its edge, about
    // 0.005 R at the rim, while half of this line is 0.006 R. The 1.5 px floor matters only for
    // radii below 125 px.
    p.setPen(QPen(palette::gold, std::max<qreal>(1.5, R * 0.012)));
    for (int k = 0; k < n; ++k) {
        // Each segment contributes only its clockwise edge, so n segments give n lines and no edge
        // is drawn twice.
        const qreal edgeDeg = Layout::paintedCentreDegrees(k) + span / 2;
        p.drawLine(polar(c, R * style.hub, edgeDeg), polar(c, outer, edgeDeg));
    }
    p.restore();
    for (int k = 0; k < n; ++k) {
        // Saved and restored for every segment, as translate and rotate add to the current
        // transform and would otherwise pile up from one mark to the next.
        p.save();
        p.translate(c);
        // In the turned frame the origin is the wheel's centre and negative y points out through
        // the middle of the segment, so a mark drawn at (0, -radius) lands in the right place
        // without knowing k.
        p.rotate(Layout::paintedCentreDegrees(k));
        mark(p, R, layout.results[size_t(k)]);
        p.restore();
    }
    // Drawn over the marks and segment ends, from the segment edge to the full radius. A style
    // that leaves studs at 0 gets as many as there are segments.
    studdedRim(p, c, outer, R, style.studs > 0 ? style.studs : n);
    const qreal hub = R * style.hub;
    // Last, so it covers the point where the sectors meet. A mark that reaches inside the hub
    // radius would be hidden as well.
    glossyDisc(p, circle(c, hub), palette::crimson);
}

// Lettering centred at (0, -radius) in a wheel's turned frame, reading outwards.
void wheelLetter(QPainter &p, qreal radius, qreal height, qreal width, const QString &text, Fill fill, Face face)
{
    // The box is centred on the radius, so the text takes up radius - height / 2 to radius +
    // height / 2. A wheel has to keep that range between its hub and its rim.
    label(p, QRectF(-width / 2, -radius - height / 2, width, height), text,
          {.face = face, .fill = fill, .outline = palette::ink, .outlineRatio = 0.07, .shadow = false, .letterSpacing = 0});
}

// A number on a wheel; 6 and 9 are underlined, as they read alike upside down.
void wheelNumber(QPainter &p, qreal radius, qreal height, qreal width, int number)
{
    wheelLetter(p, radius, height, width, QString::number(number), Fill::White, Face::Sans);
    if (number == 6 || number == 9) {
        // The box ends at half the height below its centre and the bar starts at 0.56, leaving a
        // gap of 0.06; it ends at 0.66, on the side of the hub. The test is for exactly 6 or 9, so
        // 16 and 19 get no bar.
        const QRectF bar(-width * 0.22, -radius + height * 0.56, width * 0.44, height * 0.1);
        p.fillPath(roundedRect(bar, bar.height() / 2), palette::ivory);
        p.strokePath(roundedRect(bar, bar.height() / 2), QPen(palette::ink, height * 0.02));
    }
}

void suitMark(QPainter &p, qreal radius, qreal size, Suit suit)
{
    const QRectF box(-size / 2, -radius - size / 2, size, size);
    const QPainterPath symbol = suitPath(suit, box);
    // Stroked before the fill: the line is centred on the outline, and the fill then covers its
    // inner half, leaving a rim of 4 % of the size. Round joins prevent spikes at the sharp points
    // of a suit.
    p.strokePath(symbol, QPen(palette::ink, size * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Top and bottom refer to the turned frame, so the white end faces the rim on every segment.
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, palette::ivory.darker(110));
    p.fillPath(symbol, g);
}

void lucky12RankWheel(QPainter &p, const QRectF &r)
{
    paintWheel(
        p, r, wheels::lucky12RankWheel, marks::rankColour,
        [](QPainter &p, qreal R, wheels::Rank rank) {
            // The letter takes up 0.64 to 0.84 of the radius. The star below it reaches from 0.565
            // to 0.635, which fits it between the letter and the hub at 0.5; a larger hub or
            // letter would touch it.
            wheelLetter(p, R * 0.74, R * 0.2, R * 0.2, rankLetter(rank), Fill::White, Face::Display);
            p.fillPath(starPath(QPointF(0, -R * 0.6), R * 0.035, R * 0.015, 5), palette::goldLight);
        },
        {.segmentOuter = 0.95, .hub = 0.5});
}

void lucky12SuitWheel(QPainter &p, const QRectF &r)
{
    // The suits span 0.62 to 0.82 of the radius, well outside the hub at 0.45. kitSuit converts
    // the layout's suit type to the one that suitMark draws.
    paintWheel(
        p, r, wheels::lucky12SuitWheel, marks::suitColour,
        [](QPainter &p, qreal R, wheels::Suit suit) { suitMark(p, R * 0.72, R * 0.2, kitSuit(suit)); },
        {.segmentOuter = 0.95, .hub = 0.45});
}

void lucky16RankWheel(QPainter &p, const QRectF &r)
{
    paintWheel(
        p, r, wheels::lucky16RankWheel, marks::rankColour,
        [](QPainter &p, qreal R, wheels::Rank rank) {
            // The larger hub of 0.6 leaves a narrower band than on the Lucky 12 wheel, so the
            // letter is smaller and further out, from 0.72 to 0.86, and has no star.
            wheelLetter(p, R * 0.79, R * 0.14, R * 0.16, rankLetter(rank), Fill::White, Face::Display);
        },
        {.segmentOuter = 0.95, .hub = 0.6});
}

void lucky16SuitWheel(QPainter &p, const QRectF &r)
{
    // Sized by the same reasoning: the suits span 0.695 to 0.845 of the radius, between the hub at
    // 0.55 and the rim at 0.95.
    paintWheel(
        p, r, wheels::lucky16SuitWheel, marks::suitColour,
        [](QPainter &p, qreal R, wheels::Suit suit) { suitMark(p, R * 0.77, R * 0.15, kitSuit(suit)); },
        {.segmentOuter = 0.95, .hub = 0.55});
}

// Shared by the three Triple Chance wheels, which differ in layout, canvas and hub. Digits fill
// 0.76 to 0.90 of the radius, and the bar under a 6 or 9 reaches in to about 0.74, so a hub much
// above the 0.6 in use would run into it.
template <typename Layout>
void digitWheel(QPainter &p, const QRectF &r, const Layout &layout, qreal hub)
{
    paintWheel(
        p, r, layout, marks::digitColour,
        [](QPainter &p, qreal R, int digit) {
            wheelNumber(p, R * 0.83, R * 0.14, R * 0.16, digit);
        },
        {.segmentOuter = 0.96, .hub = hub, .studs = 20});
}

// The single-zero wheel: a number ring, the pocket ring the ball falls into, a turned cone with
// a gold turret.
void timer36Wheel(QPainter &p, const QRectF &area)
{
    // Painted by hand because each segment colours two rings, which paintWheel cannot do. The
    // order is bowl, numbers, pockets, dividers, cone, spokes and turret, and each layer covers
    // the inner ends of the one before.
    const auto &layout = wheels::timer36Wheel;
    using Layout = std::decay_t<decltype(layout)>;
    const QPointF c = area.center();
    const qreal R = std::min(area.width(), area.height()) / 2;
    const qreal span = 360.0 / Layout::segmentCount;

    // Wooden bowl.
    QRadialGradient wood(c, R);
    // Inside the first stop the colour is constant, and the number sectors cover everything up to
    // 0.94 R, so only the last 6 % of this gradient is seen.
    wood.setColorAt(0.8, QColor(0x5a, 0x2a, 0x10));
    wood.setColorAt(0.93, QColor(0x8a, 0x4a, 0x1c));
    wood.setColorAt(1, QColor(0x3a, 0x18, 0x08));
    p.setPen(Qt::NoPen);
    p.setBrush(wood);
    p.drawEllipse(circle(c, R));

    for (int k = 0; k < Layout::segmentCount; ++k) {
        const int number = layout.results[size_t(k)];
        const qreal at = Layout::paintedCentreDegrees(k);
        const QColor base = marks::timerColour(number);
        // Filled from the centre outwards and half a degree wider than its share, so that no seam
        // shows. The part inside 0.79 R is painted over by the pocket ring.
        p.fillPath(sector(c, R * 0.94, at, span + 0.5), base);
        p.save();
        p.translate(c);
        p.rotate(at);
        // The number lies between 0.8325 and 0.9075 R, and the bar of a 6 or 9 ends near 0.82 R,
        // so both stay in the number ring, which begins at 0.79 R.
        wheelNumber(p, R * 0.87, R * 0.075, R * 0.085, number);
        p.restore();
    }
    // Pocket ring, darker than the numbers but the same colours.
    for (int k = 0; k < Layout::segmentCount; ++k) {
        const QColor base = marks::timerColour(layout.results[size_t(k)]);
        // Stops are shares of 0.8 R: the dark end is at 0.56 R and the pure colour starts at 0.72
        // R. The cone hides all up to 0.6 R, so the darkening is seen only between 0.6 and 0.72 R.
        QRadialGradient pocket(c, R * 0.8);
        pocket.setColorAt(0.7, base.darker(125));
        pocket.setColorAt(0.9, base);
        pocket.setColorAt(1, base);
        p.fillPath(sector(c, R * 0.79, Layout::paintedCentreDegrees(k), span + 0.5), pocket);
    }
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(palette::gold, R * 0.008));
    for (int k = 0; k < Layout::segmentCount; ++k) {
        const qreal edge = Layout::paintedCentreDegrees(k) + span / 2;
        // One line crosses both rings, from the cone to the bowl, so the pockets stay aligned with
        // their numbers. It has to follow both fills or the later one would cover it.
        p.drawLine(polar(c, R * 0.6, edge), polar(c, R * 0.94, edge));
    }
    // The two circles trace the outer edges of the pocket ring and the number ring, where the
    // sector fills end.
    p.setPen(QPen(palette::goldLight, R * 0.012));
    p.drawEllipse(circle(c, R * 0.79));
    p.drawEllipse(circle(c, R * 0.94));
    p.restore();

    // The cone, with eight spokes and the turret.
    QRadialGradient cone(c, R * 0.6);
    cone.setColorAt(0, QColor(0xc0, 0x7a, 0x38));
    cone.setColorAt(0.85, QColor(0x6a, 0x30, 0x12));
    cone.setColorAt(1, QColor(0x40, 0x1a, 0x08));
    p.setPen(Qt::NoPen);
    p.setBrush(cone);
    // Covers the meeting point of the pocket sectors and gives the dividers, which start at the
    // same 0.6 R, a clean inner end.
    p.drawEllipse(circle(c, R * 0.6));
    studdedRim(p, c, R * 0.56, R * 0.6, 37);
    p.save();
    p.setPen(QPen(goldGradient(circle(c, R * 0.5)), R * 0.03, Qt::SolidLine, Qt::RoundCap));
    // Each line is a full diameter, so four make eight spokes, at 22.5, 67.5 degrees and so on
    // every 45. The round caps bring them to 0.495 R, short of the studs at 0.56 R.
    for (int i = 0; i < 4; ++i) {
        const qreal a = 45.0 * i + 22.5;
        p.drawLine(polar(c, R * 0.48, a), polar(c, R * 0.48, a + 180));
    }
    p.restore();
    // Hides the crossing of the spokes. The larger gold disc has to come before the crimson one,
    // which would otherwise vanish under it.
    glossyDisc(p, circle(c, R * 0.16), palette::goldDeep);
    glossyDisc(p, circle(c, R * 0.07), palette::crimson);
}

void spinWheel(QPainter &p, const QRectF &r)
{
    paintWheel(
        p, r, wheels::spinToWinWheel, marks::spinColour,
        [](QPainter &p, qreal R, int number) {
            // The numbers span 0.56 to 0.80 of the radius. The bar below a 6 or 9 ends near 0.52,
            // still outside the hub at 0.42.
            wheelNumber(p, R * 0.68, R * 0.24, R * 0.22, number);
        },
        {.segmentOuter = 0.96, .hub = 0.42, .studs = 20});
}

// A ring of `bulbs` lights between `inner` and `outer`, lit ones warm white.
void lightRing(QPainter &p, const QPointF &c, qreal inner, qreal outer, int bulbs)
{
    QPainterPath ring;
    ring.addEllipse(circle(c, outer));
    ring.addEllipse(circle(c, inner));
    ring.setFillRule(Qt::OddEvenFill);
    QRadialGradient red(c, outer);
    // Stops are measured from the centre, so the ring's inner edge is at inner / outer and its
    // middle halfway from there to 1. For shares 0.88 and 0.99 that is about 0.889 and 0.944,
    // giving bright red in the middle and maroon at both edges. inner has to be below outer, and
    // outer above zero.
    red.setColorAt(inner / outer, palette::maroon);
    red.setColorAt((inner / outer + 1) / 2, palette::red);
    red.setColorAt(1, palette::maroon);
    p.fillPath(ring, red);
    goldFrame(p, circle(c, outer), outer, (outer - inner) * 0.16);
    p.save();
    p.setPen(QPen(palette::goldShadow, std::max<qreal>(1, (outer - inner) * 0.06)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle(c, inner));
    p.restore();
    // No half step here, unlike the studs: the first bulb sits exactly at 12 o'clock, where
    // ringWithPointer then draws its pointer over it.
    for (int i = 0; i < bulbs; ++i)
        glint(p, polar(c, (inner + outer) / 2, 360.0 * i / bulbs), (outer - inner) * 0.3, QColor(255, 244, 200, 240));
}

// Round frames with a clear middle and the pointer at 12 o'clock.
// `inner` and `outer` are radius shares of the canvas; the pointer's tip reaches a little over
// the inner edge, onto the wheel's rim.
void ringWithPointer(QPainter &p, const QRectF &area, qreal inner, qreal outer, int bulbs)
{
    const QPointF c = area.center();
    const qreal R = std::min(area.width(), area.height()) / 2;
    lightRing(p, c, R * inner, R * outer, bulbs);
    // Drawn after the lights so that it lies on top. With inner at 0.88 the tip is at 0.85 R, on a
    // 640 px canvas 272 px from the centre and 9.6 px inside the ring.
    pointer(p, QPointF(c.x(), c.y() - R * (inner - 0.03)), R * 0.13, R * 0.15);
}

void plainDisc(QPainter &p, const QRectF &area, const QColor &base)
{
    const QPointF c = area.center();
    const qreal R = std::min(area.width(), area.height()) / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(goldGradient(circle(c, R)));
    // The gold disc reaches 0.98 R and the face covers it up to 0.88 R, so a gold border of a
    // tenth of the radius remains. The last 2 % keep the smooth edge inside the canvas.
    p.drawEllipse(circle(c, R * 0.98));
    // The light's centre is 0.3 R above the middle. The top of the face is then just over halfway
    // along the gradient and stays near the base colour, while the bottom lies beyond its end and
    // gets the darkest tone.
    QRadialGradient face(c - QPointF(0, R * 0.3), R * 1.1);
    face.setColorAt(0, base.lighter(150));
    face.setColorAt(0.6, base);
    face.setColorAt(1, base.darker(200));
    p.setBrush(face);
    p.drawEllipse(circle(c, R * 0.88));
    p.save();
    p.setPen(QPen(QColor(255, 236, 170, 160), R * 0.02));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle(c, R * 0.8));
    p.restore();
    QPainterPath shine;
    // The highlight runs from 0.82 R to 0.12 R above the centre, inside the face and clear of its
    // lower half.
    shine.addEllipse(QRectF(c.x() - R * 0.6, c.y() - R * 0.82, R * 1.2, R * 0.7));
    gloss(p, shine, 70, 1.0);
}

} // namespace

// File names of the segmented wheels are read from the layout tables, so a renamed picture follows
// its table without an edit here; only the canvas size is chosen in this function.
void addWheelImages(Catalog &c)
{
    c.image(QString::fromLatin1(wheels::lucky12RankWheel.image), {576, 576}, lucky12RankWheel);
    c.image(QString::fromLatin1(wheels::lucky12SuitWheel.image), {360, 360}, lucky12SuitWheel);
    c.image(QString::fromLatin1(wheels::lucky16RankWheel.image), {420, 420}, lucky16RankWheel);
    c.image(QString::fromLatin1(wheels::lucky16SuitWheel.image), {300, 300}, lucky16SuitWheel);
    // Wrapped in a lambda because digitWheel also needs a layout and a hub share, while painters
    // with just a painter and a rectangle are passed directly.
    c.image(QString::fromLatin1(wheels::tripleChanceFirstWheel.image), {520, 520},
            [](QPainter &p, const QRectF &r) { digitWheel(p, r, wheels::tripleChanceFirstWheel, 0.6); });
    c.image(QString::fromLatin1(wheels::tripleChanceSecondWheel.image), {400, 400},
            [](QPainter &p, const QRectF &r) { digitWheel(p, r, wheels::tripleChanceSecondWheel, 0.6); });
    c.image(QString::fromLatin1(wheels::tripleChanceThirdWheel.image), {300, 300},
            [](QPainter &p, const QRectF &r) { digitWheel(p, r, wheels::tripleChanceThirdWheel, 0.5); });
    c.image(QString::fromLatin1(wheels::timer36Wheel.image), {960, 960}, timer36Wheel);
    c.image(QString::fromLatin1(wheels::spinToWinWheel.image), {660, 660}, spinWheel);

    // Rings and frames round the wheels, each with its pointer at 12 o'clock.
    c.image(QStringLiteral("assets/lucky_12/ring_circle.png"), {640, 640},
            [](QPainter &p, const QRectF &r) { ringWithPointer(p, r, 0.88, 0.99, 24); });
    c.image(QStringLiteral("assets/lucky_16/circle_main.png"), {640, 640}, [](QPainter &p, const QRectF &r) {
        const QPointF centre = r.center();
        const qreal R = r.width() / 2;
        // A studded ring alone, without bulbs or pointer, from 288 to 310.4 px of the 320 px
        // radius. The middle stays unpainted but for the sparkles, which are spread over the whole
        // canvas.
        studdedRim(p, centre, R * 0.9, R * 0.97, 36);
        sparkles(p, r, 24, 0xc1c1e, QColor(255, 240, 200, 180), R * 0.04);
    });
    c.image(QStringLiteral("assets/lucky_new/golden_ring_image.png"), {600, 600},
            [](QPainter &p, const QRectF &r) { ringWithPointer(p, r, 0.86, 0.99, 28); });
    c.image(QStringLiteral("assets/triple_chance/circle_bg.png"), {600, 600},
            [](QPainter &p, const QRectF &r) { ringWithPointer(p, r, 0.89, 0.99, 30); });
    c.image(QStringLiteral("assets/spin/show_res.png"), {780, 780},
            [](QPainter &p, const QRectF &r) { ringWithPointer(p, r, 0.86, 0.99, 20); });
    c.image(QStringLiteral("assets/lucky_16/l_wheel_bg_one.png"), {580, 580}, [](QPainter &p, const QRectF &r) {
        framedPanel(p, r, QColor(0x1c, 0x3c, 0x9a), QColor(0x06, 0x0c, 0x30), 0.08, 0.03);
        const QPointF centre = r.center();
        sunburst(p, centre, r.width() * 0.5, 24, QColor(200, 220, 255, 30));
        // Shares of the full width, not of the radius: 0.36 and 0.42 of 580 px place the lights
        // between about 209 and 244 px from the centre, on top of the panel and its rays.
        lightRing(p, centre, r.width() * 0.36, r.width() * 0.42, 24);
    });
    c.image(QStringLiteral("assets/spin/s_first_wheel.png"), {740, 740}, [](QPainter &p, const QRectF &r) {
        const QPointF centre = r.center();
        const qreal R = r.width() / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x20, 0x06, 0x30));
        // Slightly larger than the inner edge of the ring, 0.96 against 0.9 R, so the disc's rim
        // disappears under the studs and no gap can open between them.
        p.drawEllipse(circle(centre, R * 0.96));
        studdedRim(p, centre, R * 0.9, R * 0.99, 40);
    });

    // Hubs and centre discs (the games draw the last result on them).
    c.image(QStringLiteral("assets/lucky_16/l_16_third_wheel.png"), {200, 200},
            [](QPainter &p, const QRectF &r) { plainDisc(p, r, QColor(0x3a, 0x06, 0x10)); });
    c.image(QStringLiteral("assets/triple_chance/t_center_circle.png"), {200, 200},
            [](QPainter &p, const QRectF &r) { plainDisc(p, r, QColor(0xf4, 0xe6, 0xc4)); });
    c.image(QStringLiteral("assets/spin/s_third_wheel.png"), {300, 300},
            [](QPainter &p, const QRectF &r) { plainDisc(p, r, QColor(0x4a, 0x12, 0x7a)); });

    // Pointers standing on their own.
    c.image(QStringLiteral("assets/lucky_16/badge_stone.png"), {240, 200}, [](QPainter &p, const QRectF &r) {
        // A jewelled plaque whose point marks the segment below it.
        QPainterPath shield;
        // Five points, clockwise from the upper left: straight sides to half the height, then two
        // slopes to a tip in the middle at 0.96 of it. On 240 by 200 px the tip is at (120, 192).
        shield.moveTo(r.left() + r.width() * 0.1, r.top() + r.height() * 0.06);
        shield.lineTo(r.right() - r.width() * 0.1, r.top() + r.height() * 0.06);
        shield.lineTo(r.right() - r.width() * 0.1, r.top() + r.height() * 0.5);
        shield.lineTo(r.center().x(), r.bottom() - r.height() * 0.04);
        shield.lineTo(r.left() + r.width() * 0.1, r.top() + r.height() * 0.5);
        shield.closeSubpath();
        // The shadow goes first and 4 px lower, which takes its tip to 196 px, still on the
        // canvas.
        p.fillPath(shield.translated(0, 4), QColor(0, 0, 0, 100));
        p.fillPath(shield, goldGradient(r));
        // QTransform applies the last call first: the shield is moved to the origin, shrunk to
        // 0.78 and moved back. The extra 0.02 of the height is shrunk too, so the red field ends
        // up about 3 px lower than centred, and the gold left round it forms the border.
        const QPainterPath inner = QTransform()
                                       .translate(r.center().x(), r.center().y())
                                       .scale(0.78, 0.78)
                                       .translate(-r.center().x(), -r.center().y() + r.height() * 0.02)
                                       .map(shield);
        p.fillPath(inner, redGradient(r, palette::crimson));
        const qreal gem = r.height() * 0.2;
        QPainterPath stone;
        // With gem at 40 px the stone spans 80 to 160 px across and 36 to 108 px down, which keeps
        // it within the red field that begins at about 34.5 px.
        stone.addEllipse(QPointF(r.center().x(), r.top() + r.height() * 0.36), gem, gem * 0.9);
        // Centred above and to the left of the stone's middle, so the pale spot sits there; the
        // glint below is placed close to it to look like the same light.
        QRadialGradient g(QPointF(r.center().x() - gem * 0.3, r.top() + r.height() * 0.3), gem * 1.3);
        g.setColorAt(0, QColor(0xc8, 0xf0, 0xff));
        g.setColorAt(0.5, QColor(0x20, 0x80, 0xd0));
        g.setColorAt(1, QColor(0x06, 0x20, 0x60));
        p.fillPath(stone, g);
        p.strokePath(stone, QPen(palette::goldLight, 3));
        glint(p, QPointF(r.center().x() - gem * 0.35, r.top() + r.height() * 0.28), gem * 0.5, QColor(255, 255, 255, 230));
    });
    c.image(QStringLiteral("assets/timer_36/thudi.png"), {100, 140}, [](QPainter &p, const QRectF &r) {
        // Points up at the ball wheel from below.
        p.translate(r.center());
        // Turns the drawing half a circle about the middle of r. The pointer is drawn with its tip
        // 5.6 px above the bottom edge and so shows it 5.6 px below the top. The transform is not
        // undone here, so anything added after it would be upside down as well.
        p.rotate(180);
        p.translate(-r.center());
        pointer(p, QPointF(r.center().x(), r.bottom() - r.height() * 0.04), r.width() * 0.8, r.height() * 0.9);
    });

    // The rules page's picture of the wheel.
    c.jpeg(QStringLiteral("assets/spin/rule_wheel_bg.jpg"), {600, 680}, [](QPainter &p, const QRectF &r) {
        // JPEG holds no transparency, so the background is painted over the whole canvas before
        // the round wheel goes on it.
        tableBackground(p, r, QColor(0x5a, 0x1c, 0x8a), QColor(0x12, 0x02, 0x22), 0x5919, false);
        const qreal side = r.width() * 0.86;
        // A square of 516 px, moved down by 13.6 px from the middle, which leaves more room above
        // the wheel than below.
        const QRectF wheel(r.center().x() - side / 2, r.center().y() - side / 2 + r.height() * 0.02, side, side);
        // The same routine as the game's own wheel, on a smaller square, so the picture in the
        // rules follows any change to the layout or the colours.
        spinWheel(p, wheel);
        // The disc has a radius of 103.2 px against about 108 for the wheel's hub, so it covers
        // the hub except for a thin crimson edge.
        plainDisc(p, QRectF(wheel.center().x() - side * 0.2, wheel.center().y() - side * 0.2, side * 0.4, side * 0.4),
                  QColor(0x4a, 0x12, 0x7a));
        // The rim is about 10 px wide at this size and the tip lies about 31 px below the wheel's
        // top, so it reaches well into the coloured segment it points at.
        pointer(p, QPointF(wheel.center().x(), wheel.top() + side * 0.06), side * 0.09, side * 0.12);
    });
}

} // namespace painter
