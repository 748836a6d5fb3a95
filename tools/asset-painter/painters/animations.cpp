// The animated pictures: winning ribbons, blinking lights, the win stand, the joker and the
// Triple Chance pointer. Few frames each, looping.

#include "catalog.h"
#include "game_kit.h"
#include "painters/painters.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace painter {

namespace {

// Paints single frames of short loops and registers them with the catalog under their asset paths.
// Each painter works out its picture from the rectangle and frame number alone and keeps nothing
// between calls, so a frame can be drawn without the ones before it. Most motion comes from the
// phase frame / frames, which starts at 0 and stays below 1, because the next step is frame 0
// again. Positions and sizes are shares of the rectangle, so they scale with the picture.
constexpr qreal pi = std::numbers::pi;

// A ribbon with a band of light sweeping across it. The pages write "Play" in white over the
// band's middle, so the light runs along its top and bottom edges and only tints the middle.
void shiningRibbon(QPainter &p, const QRectF &r, const QColor &base, int frame, int frames)
{
    ribbon(p, r, base);
    const qreal t = qreal(frame) / frames;
    // The light's centre runs from 0.3 widths left of the ribbon towards 0.3 right of it, and the
    // light reaches 0.15 to either side. In frame 0 it lies wholly outside, and in frame 7 of 8 it
    // is centred at 1.1 widths, past the clipped strips, so the loop closes without a jump.
    const qreal x = r.left() - r.width() * 0.3 + t * r.width() * 1.6;
    auto sweep = [&](int alpha) {
        QLinearGradient g(QPointF(x - r.width() * 0.15, 0), QPointF(x + r.width() * 0.15, 0));
        // Both ends are fully transparent, and a gradient continues its end colours outwards, so
        // filling all of `r` tints only the moving band.
        g.setColorAt(0, QColor(255, 255, 230, 0));
        g.setColorAt(0.5, QColor(255, 255, 230, alpha));
        g.setColorAt(1, QColor(255, 255, 230, 0));
        return g;
    };
    const qreal inset = std::min(r.width() * 0.12, r.height() * 0.8);
    const qreal bandBottom = r.height() * 0.82;
    p.save();
    // Each setClipRect replaces the one before, so the three strips are lit in turn, not
    // intersected. At a height of 70 they cover 0 to 11.5, 45.9 to 57.4 and 11.5 to 45.9. The
    // restore lifts the clip before the glint is drawn.
    p.setClipRect(QRectF(r.left() + inset, r.top(), r.width() - 2 * inset, bandBottom * 0.2));
    p.fillRect(r, sweep(190));
    p.setClipRect(QRectF(r.left() + inset, r.top() + bandBottom * 0.8, r.width() - 2 * inset, bandBottom * 0.2));
    p.fillRect(r, sweep(150));
    p.setClipRect(QRectF(r.left() + inset, r.top() + bandBottom * 0.2, r.width() - 2 * inset, bandBottom * 0.6));
    p.fillRect(r, sweep(40));
    p.restore();
    // Doubling the phase sends the glint across twice per loop: over 8 frames it stands at 0.2,
    // 0.35, 0.5 and 0.65 of the width, then repeats.
    glint(p, QPointF(r.left() + r.width() * (0.2 + 0.6 * std::fmod(t * 2, 1.0)), r.top() + r.height() * 0.08),
          r.height() * 0.16, QColor(255, 255, 240, 230));
}

// A frame of bulbs lit in a chasing pattern round a glowing middle.
void blinkingLights(QPainter &p, const QRectF &r, int frame)
{
    framedPanel(p, r, QColor(0xd8, 0x5a, 0x10), QColor(0x5a, 0x06, 0x0a), 0.12, 0.05);
    const int perSide = 5;
    const qreal inset = std::min(r.width(), r.height()) * 0.1;
    const QRectF track = r.adjusted(inset, inset, -inset, -inset);
    int index = 0;
    auto bulb = [&](const QPointF &at) {
        // The running index numbers the bulbs clockwise, so the order of the four loops below
        // shapes the pattern. Frame 0 lights bulbs 0, 3, 6, frame 1 lights 2, 5, 8 and frame 2
        // lights 1, 4, 7; the pattern repeats after three frames.
        const bool lit = (index++ + frame) % 3 == 0;
        const qreal size = inset * (lit ? 0.55 : 0.35);
        glint(p, at, size, lit ? QColor(255, 250, 200, 250) : QColor(255, 200, 120, 140));
    };
    // Each side begins at its corner and stops one step short of the next, so no corner gets two
    // bulbs. Multiplying before dividing keeps the sum in floating point; i / perSide alone would
    // be 0.
    for (int i = 0; i < perSide; ++i)
        bulb(QPointF(track.left() + track.width() * i / perSide, track.top()));
    for (int i = 0; i < perSide; ++i)
        bulb(QPointF(track.right(), track.top() + track.height() * i / perSide));
    for (int i = 0; i < perSide; ++i)
        bulb(QPointF(track.right() - track.width() * i / perSide, track.bottom()));
    for (int i = 0; i < perSide; ++i)
        bulb(QPointF(track.left(), track.bottom() - track.height() * i / perSide));
}

void sparklingStand(QPainter &p, const QRectF &r, int frame, int frames)
{
    const qreal t = qreal(frame) / frames;
    // The squared sine keeps the alpha between 40 and 90 and pulses twice per loop: the six frames
    // give 40, 77, 77, 40, 77, 77. The stand is painted afterwards, over the rays.
    sunburst(p, QPointF(r.center().x(), r.top() + r.height() * 0.2), r.width() * 0.5, 24,
             QColor(255, 230, 150, int(40 + 50 * std::sin(t * 2 * pi) * std::sin(t * 2 * pi))));
    goldenStand(p, r);
    // Adding the frame to the seed varies the sparkles from frame to frame while every run still
    // gets the same ones.
    sparkles(p, r, 18, 0x57a0d + quint32(frame), QColor(255, 250, 210, 240), r.height() * 0.1);
}

void joker(QPainter &p, const QRectF &r, int frame, int frames)
{
    const QPointF c = r.center();
    const qreal R = r.width() / 2;
    const qreal turn = 360.0 * frame / frames;
    QPainterPath disc;
    disc.addEllipse(c, R * 0.98, R * 0.98);
    p.save();
    p.setClipPath(disc);
    p.fillRect(r, QColor(0x3a, 0x06, 0x5a));
    // Moves the origin to the centre and back so that the rays turn about the disc's middle, by
    // 11.25 degrees a frame when there are 8. The restore drops both rotation and clip, leaving
    // the rim, cap and lettering upright.
    p.translate(c);
    p.rotate(turn / 4);
    p.translate(-c);
    sunburst(p, c, R * 1.2, 18, QColor(255, 220, 120, 90));
    p.restore();
    p.strokePath(disc, QPen(goldGradient(r), R * 0.06));
    // The jester's three-pointed cap with bells.
    QPainterPath cap;
    // Offsets from the centre in radii, with y growing downwards. The three tips, at -0.62, 0 and
    // 0.62 across, are repeated in the bell loop below, so change both together.
    cap.moveTo(c.x() - R * 0.5, c.y() + R * 0.02);
    cap.quadTo(c.x() - R * 0.7, c.y() - R * 0.5, c.x() - R * 0.62, c.y() - R * 0.62);
    cap.quadTo(c.x() - R * 0.3, c.y() - R * 0.35, c.x(), c.y() - R * 0.72);
    cap.quadTo(c.x() + R * 0.3, c.y() - R * 0.35, c.x() + R * 0.62, c.y() - R * 0.62);
    cap.quadTo(c.x() + R * 0.7, c.y() - R * 0.5, c.x() + R * 0.5, c.y() + R * 0.02);
    cap.closeSubpath();
    p.fillPath(cap, redGradient(r, palette::red));
    p.strokePath(cap, QPen(palette::goldDeep, R * 0.03));
    // Only the bells sway, the cap stays still. With a radius of 160 they move up to 6.4 pixels:
    // right in frame 2, left in frame 6, centred in frames 0 and 4.
    const qreal swing = std::sin(2 * pi * frame / frames) * R * 0.04;
    for (const QPointF &tip : {QPointF(-0.62, -0.62), QPointF(0, -0.72), QPointF(0.62, -0.62)})
        glossyDisc(p, QRectF(c.x() + tip.x() * R - R * 0.09 + swing, c.y() + tip.y() * R - R * 0.09, R * 0.18, R * 0.18),
                   palette::gold);
    label(p, QRectF(c.x() - R * 0.7, c.y() + R * 0.08, R * 1.4, R * 0.46), QStringLiteral("JOKER"),
          {.face = Face::Display, .fill = Fill::Gold, .goldRim = true, .letterSpacing = 4});
    sparkles(p, r.adjusted(R * 0.2, R * 0.2, -R * 0.2, -R * 0.2), 8, 0x70e + quint32(frame), QColor(255, 255, 230, 240),
             R * 0.12);
}

// A gem pointing down at the wheels, its facets catching the light in turn.
void diamondPointer(QPainter &p, const QRectF &r, int frame, int frames)
{
    const qreal w = r.width(), h = r.height();
    QPainterPath gem;
    gem.moveTo(r.left() + w * 0.2, r.top() + h * 0.12);
    gem.lineTo(r.left() + w * 0.8, r.top() + h * 0.12);
    gem.lineTo(r.left() + w * 0.95, r.top() + h * 0.36);
    gem.lineTo(r.left() + w * 0.5, r.top() + h * 0.95);
    gem.lineTo(r.left() + w * 0.05, r.top() + h * 0.36);
    gem.closeSubpath();
    const qreal t = qreal(frame) / frames;
    // The gradient's start slides right with the phase. Reflecting mirrors the colours beyond its
    // ends, so the parts of the gem outside its span show bands too instead of one flat colour.
    QLinearGradient light(QPointF(r.left() + w * t, r.top()), QPointF(r.left() + w * (t + 0.6), r.bottom()));
    light.setColorAt(0, QColor(0xe8, 0xfa, 0xff));
    light.setColorAt(0.5, QColor(0x30, 0xa0, 0xf0));
    light.setColorAt(1, QColor(0x06, 0x30, 0x80));
    light.setSpread(QGradient::ReflectSpread);
    p.fillPath(gem.translated(0, h * 0.03), QColor(0, 0, 0, 90));
    p.fillPath(gem, light);
    p.strokePath(gem, QPen(goldGradient(r), w * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.save();
    p.setPen(QPen(QColor(255, 255, 255, 160), w * 0.015));
    // The facet lines reuse the outline's corners at 0.36 of the height and its tip at 0.95, so
    // they must follow any change to the path.
    p.drawLine(QPointF(r.left() + w * 0.05, r.top() + h * 0.36), QPointF(r.left() + w * 0.95, r.top() + h * 0.36));
    for (qreal x : {0.3, 0.5, 0.7})
        p.drawLine(QPointF(r.left() + w * x, r.top() + h * 0.36), QPointF(r.left() + w * 0.5, r.top() + h * 0.95));
    p.restore();
    const qreal a = 2 * pi * t;
    // The glint circles once per loop on a flat ellipse. Its centre stays between 0.18 and 0.34 of
    // the height, within the gem's upper part, which spans 0.12 to 0.36.
    glint(p, QPointF(r.left() + w * (0.5 + 0.28 * std::cos(a)), r.top() + h * (0.26 + 0.08 * std::sin(a))), w * 0.14,
          QColor(255, 255, 255, 240));
}

} // namespace

void addAnimations(Catalog &c)
{
    c.animation(QStringLiteral("assets/lucky_12/green_gif.gif"), {325, 70}, 8, 100,
                [](QPainter &p, const QRectF &r, int f, int n) { shiningRibbon(p, r, QColor(0x16, 0x86, 0x30), f, n); });
    c.animation(QStringLiteral("assets/lucky_new/green_rib.gif"), {260, 90}, 8, 100,
                [](QPainter &p, const QRectF &r, int f, int n) { shiningRibbon(p, r, QColor(0x1a, 0x8a, 0x34), f, n); });
    // The frame count is ignored by this painter, whose pattern has a fixed period of three; a
    // count that is not a multiple of 3 would make the chase jump at the loop's end.
    c.animation(QStringLiteral("assets/lucky_new/blinking_light.gif"), {140, 160}, 3, 200,
                [](QPainter &p, const QRectF &r, int f, int) { blinkingLights(p, r, f); });
    c.animation(QStringLiteral("assets/lucky_new/golden_stand_gif.gif"), {600, 260}, 6, 120, sparklingStand);
    c.animation(QStringLiteral("assets/jackpot/joker.gif"), {320, 320}, 8, 120, joker);
    c.animation(QStringLiteral("assets/triple_chance/diamond_frame.gif"), {160, 160}, 8, 100, diamondPointer);
}

} // namespace painter
