/*
 * Holds the shared drawing kit: fonts, metal and colour gradients, framed plates, outlined
 * lettering, suit and star shapes, and light effects. The larger pieces are layered from the
 * smaller ones: label() and the plates lay down gradients, add gloss() and leave the topmost layer
 * for last. Path builders return geometry only, while the painting functions draw straight onto
 * the caller's painter. Most measures are shares of the box or radius passed in, so the same art
 * works at different sizes.
 */
#include "draw_kit.h"

#include <QFontDatabase>
#include <QPainter>
#include <QRandomGenerator>

#include <cmath>
#include <numbers>

namespace painter {

namespace {

const char *family(Face face)
{
    return face == Face::Display ? "C059" : "Nimbus Sans";
}

// Used by font() when the preferred family is not installed.
const char *fallbackFamily(Face face)
{
    return face == Face::Display ? "DejaVu Serif" : "DejaVu Sans";
}

QPainterPath unitPathIn(const QPainterPath &unit, const QRectF &box)
{
    // The steps apply to a point in reverse order, scale first and then move. In a 40 by 60 box at
    // (10, 20), the unit point (0.5, 1) becomes (20, 60) and then (30, 80). A box that is not
    // square stretches the shape.
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width(), box.height());
    return t.map(unit);
}

QBrush labelBrush(Fill fill, const QRectF &bounds)
{
    switch (fill) {
    case Fill::Gold:
        return goldGradient(bounds);
    case Fill::White: {
        QLinearGradient g(bounds.topLeft(), bounds.bottomLeft());
        g.setColorAt(0, Qt::white);
        g.setColorAt(0.55, palette::ivory);
        g.setColorAt(1, QColor(0xe0, 0xd4, 0xc0));
        return g;
    }
    case Fill::Red:
        return redGradient(bounds, palette::brightRed);
    }
    return Qt::white;
}

} // namespace

QFont font(Face face, qreal pixelSize)
{
    // Asked explicitly because QFont would quietly substitute a family of its own choice for a
    // missing one.
    const bool present = QFontDatabase::hasFamily(QString::fromLatin1(family(face)));
    QFont f(QString::fromLatin1(present ? family(face) : fallbackFamily(face)));
    // Qt needs a pixel size above zero, so 0.3, which rounds to 0, becomes 1.
    f.setPixelSize(std::max(1, qRound(pixelSize)));
    f.setWeight(QFont::Bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QStringList missingFontFamilies()
{
    // An empty result means font() uses its preferred family for both faces.
    QStringList missing;
    for (Face face : {Face::Display, Face::Sans}) {
        const QString name = QString::fromLatin1(family(face));
        if (!QFontDatabase::hasFamily(name))
            missing << name;
    }
    return missing;
}

QLinearGradient goldGradient(const QRectF &r)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.00, palette::goldLight);
    g.setColorAt(0.22, palette::gold);
    // The near-jump from dark to bright between 0.48 and 0.52 reads as a horizon reflected in
    // metal. On a box 100 high it falls between 48 and 52.
    g.setColorAt(0.48, palette::goldDeep);
    g.setColorAt(0.52, QColor(0xe6, 0xb4, 0x32));
    g.setColorAt(0.78, QColor(0xff, 0xe6, 0x8a));
    g.setColorAt(1.00, QColor(0x9a, 0x66, 0x08));
    return g;
}

QLinearGradient redGradient(const QRectF &r, const QColor &base)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // Both factors are percentages: lighter(135) multiplies the brightness by 1.35, darker(190)
    // divides it by 1.9.
    g.setColorAt(0, base.lighter(135));
    g.setColorAt(0.5, base);
    g.setColorAt(1, base.darker(190));
    return g;
}

QPainterPath roundedRect(const QRectF &r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

void goldFrame(QPainter &p, const QRectF &outer, qreal radius, qreal thickness)
{
    const QRectF inner = outer.adjusted(thickness, thickness, -thickness, -thickness);
    // Keeps the inner and outer corners concentric: radius 20 with thickness 8 leaves 12. A band
    // thicker than the radius gets square inner corners.
    const qreal innerRadius = std::max<qreal>(0, radius - thickness);
    // Only the ring is filled, so whatever was painted inside the frame stays visible.
    QPainterPath band = roundedRect(outer, radius).subtracted(roundedRect(inner, innerRadius));
    p.save();
    p.fillPath(band, goldGradient(outer));
    // A bright bevel line a third of the way in, and dark edges, make the band read as metal.
    const qreal bevel = thickness * 0.35;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 250, 220, 150), std::max<qreal>(1, thickness * 0.12)));
    p.drawPath(roundedRect(outer.adjusted(bevel, bevel, -bevel, -bevel), std::max<qreal>(0, radius - bevel)));
    const qreal edge = std::max<qreal>(1, thickness * 0.08);
    p.setPen(QPen(palette::goldShadow, edge));
    // A pen straddles its path, so the path moves in by half the pen's width and the dark edge
    // stays within outer.
    p.drawPath(roundedRect(outer.adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2), radius));
    p.drawPath(roundedRect(inner, innerRadius));
    p.restore();
}

void panel(QPainter &p, const QRectF &r, qreal radius, const QColor &centre, const QColor &edge)
{
    // Half the diagonal makes the gradient end exactly at the corners of the box: 300 by 400 gives
    // a radius of 250.
    QRadialGradient g(r.center(), std::hypot(r.width(), r.height()) / 2);
    g.setColorAt(0, centre);
    g.setColorAt(1, edge);
    p.fillPath(roundedRect(r, radius), g);
}

void gloss(QPainter &p, const QPainterPath &shape, int alpha, qreal depth)
{
    const QRectF b = shape.boundingRect();
    QLinearGradient g(b.topLeft(), QPointF(b.left(), b.top() + b.height() * depth));
    g.setColorAt(0, QColor(255, 255, 255, alpha));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.save();
    // Intersecting keeps any clip the caller has set, and restore() brings that clip back.
    p.setClipPath(shape, Qt::IntersectClip);
    p.fillRect(QRectF(b.left(), b.top(), b.width(), b.height() * depth), g);
    p.restore();
}

void label(QPainter &p, const QRectF &box, const QString &text, const LabelStyle &style)
{
    // The size of 200 is only a working size for taking the glyph outlines; the box decides the
    // final size below.
    QFont f = font(style.face, 200);
    f.setLetterSpacing(QFont::PercentageSpacing, 100 + style.letterSpacing);
    QPainterPath path;
    path.addText(0, 0, f, text);
    const QRectF raw = path.boundingRect();
    // Empty or blank text has no outline to measure and would lead to a division by zero in the
    // scale.
    if (raw.isEmpty())
        return;

    // Room for the outline, the rim and the shadow inside the box.
    const qreal outlineShare = style.outlineRatio * (style.goldRim ? 1.6 : 1.0);
    const qreal margin = box.height() * outlineShare;
    const qreal shadowRoom = style.shadow ? box.height() * 0.05 : 0;
    // The shadow falls downwards, so only the bottom gives up extra room. For a box 100 high, a
    // ratio of 0.05 and a gold rim, the margin is 8 and the shadow takes 5, leaving 100 - 8 - 8 -
    // 5 = 79.
    const QRectF room = box.adjusted(margin, margin, -margin, -margin - shadowRoom);
    // The tighter direction wins, so letters keep their proportions and long text is limited by
    // the width.
    const qreal scale = std::min(room.width() / raw.width(), room.height() / raw.height());
    QTransform t;
    // Read from the last step back: the ink's centre goes to the origin, is scaled there, then
    // moves to the middle of the room. This centres the visible glyphs rather than their baseline.
    t.translate(room.center().x(), room.center().y());
    t.scale(scale, scale);
    t.translate(-raw.center().x(), -raw.center().y());
    path = t.map(path);
    const QRectF bounds = path.boundingRect();
    // Taken from the fitted letters, not the box, so long text that had to shrink gets a thinner
    // outline as well.
    const qreal outline = bounds.height() * style.outlineRatio;

    p.save();
    p.setBrush(Qt::NoBrush);
    auto stroke = [&](const QPainterPath &what, const QColor &colour, qreal width) {
        p.strokePath(what, QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    };
    if (style.shadow) {
        const QPainterPath shadow = path.translated(0, bounds.height() * 0.06);
        const qreal base = outline * (style.goldRim ? 3.2 : 2.0);
        // A wide faint stroke under a narrower, darker one imitates a soft blur.
        stroke(shadow, QColor(0, 0, 0, 60), base * 1.6);
        stroke(shadow, QColor(0, 0, 0, 90), base);
        p.fillPath(shadow, QColor(0, 0, 0, 120));
    }
    if (style.goldRim) {
        // Strokes are laid from widest to narrowest, each leaving only a border of the previous
        // one showing. Half of each width lies outside the letter, so dark, gold and outline reach
        // 1.7, 1.5 and 1 times outline.
        stroke(path, palette::goldShadow, outline * 3.4);
        // The gradient is stretched past the letters because the rim extends beyond their bounds.
        QLinearGradient rim = goldGradient(bounds.adjusted(0, -outline * 2, 0, outline * 2));
        p.strokePath(path, QPen(QBrush(rim), outline * 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    // Must come before the fill, which covers the inner half of this stroke and leaves a visible
    // width of outline.
    stroke(path, style.outline, outline * 2);
    p.fillPath(path, labelBrush(style.fill, bounds));
    gloss(p, path, 90, 0.45);
    p.restore();
}

void glossyPlate(QPainter &p, const QRectF &r, const QColor &base)
{
    // Half the height gives round ends. A plate 100 high has radius 50, a rim of 10 and a face
    // with corner radius 40.
    const qreal radius = r.height() / 2;
    const qreal rim = r.height() * 0.1;
    const QRectF face = r.adjusted(rim, rim, -rim, -rim);
    const QPainterPath facePath = roundedRect(face, radius - rim);
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    g.setColorAt(0, base.lighter(150));
    g.setColorAt(0.5, base);
    g.setColorAt(1, base.darker(200));
    p.fillPath(facePath, g);
    // Inner shadow under the rim so the face looks set into it.
    p.save();
    p.setClipPath(facePath);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 110), rim * 0.8));
    // Shifting the line down makes the shadow deeper at the top. With a rim of 10 it moves by 2
    // and is 8 wide, so the clip leaves 6 visible along the top and 2 along the bottom.
    p.drawPath(roundedRect(face.adjusted(0, rim * 0.2, 0, rim * 0.2), radius - rim));
    p.restore();
    gloss(p, roundedRect(face.adjusted(rim * 0.6, rim * 0.3, -rim * 0.6, -face.height() * 0.45), (radius - rim) * 0.6),
          120, 1.0);
    // Drawn last so the metal covers the edge of the face.
    goldFrame(p, r, radius, rim);
}

void glossyDisc(QPainter &p, const QRectF &r, const QColor &base)
{
    const qreal ring = r.width() * 0.09;
    const QRectF face = r.adjusted(ring, ring, -ring, -ring);
    QPainterPath outerPath, facePath;
    outerPath.addEllipse(r);
    facePath.addEllipse(face);
    p.fillPath(outerPath.subtracted(facePath), goldGradient(r));
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(palette::goldShadow, std::max<qreal>(1, ring * 0.14)));
    p.drawEllipse(r.adjusted(ring * 0.07, ring * 0.07, -ring * 0.07, -ring * 0.07));
    p.drawEllipse(face);
    p.restore();
    // The light sits above the middle. On a round face the lowest point is 0.62 of the height
    // away, which equals the radius, so the darkest colour is reached right at the bottom.
    QRadialGradient g(QPointF(face.center().x(), face.top() + face.height() * 0.38), face.width() * 0.62);
    g.setColorAt(0, base.lighter(160));
    g.setColorAt(0.55, base);
    g.setColorAt(1, base.darker(220));
    p.fillPath(facePath, g);
    QPainterPath shine;
    shine.addEllipse(QRectF(face.left() + face.width() * 0.17, face.top() + face.height() * 0.05, face.width() * 0.66,
                            face.height() * 0.42));
    gloss(p, shine, 130, 1.0);
}

QPainterPath suitPath(Suit suit, const QRectF &box)
{
    // Shapes are drawn in a unit square with y pointing down, then stretched to the box at the
    // end.
    QPainterPath unit;
    switch (suit) {
    case Suit::Hearts:
        // Starts in the notch between the lobes, runs down the left side to the tip and back up
        // the right.
        unit.moveTo(0.5, 0.28);
        unit.cubicTo(0.36, 0.0, 0.0, 0.02, 0.0, 0.34);
        unit.cubicTo(0.0, 0.6, 0.3, 0.76, 0.5, 1.0);
        unit.cubicTo(0.7, 0.76, 1.0, 0.6, 1.0, 0.34);
        unit.cubicTo(1.0, 0.02, 0.64, 0.0, 0.5, 0.28);
        break;
    case Suit::Diamonds:
        unit.moveTo(0.5, 0.0);
        unit.quadTo(0.68, 0.3, 0.9, 0.5);
        unit.quadTo(0.68, 0.7, 0.5, 1.0);
        unit.quadTo(0.32, 0.7, 0.1, 0.5);
        unit.quadTo(0.32, 0.3, 0.5, 0.0);
        break;
    case Suit::Spades: {
        QPainterPath body;
        body.moveTo(0.5, 0.0);
        body.cubicTo(0.7, 0.24, 1.0, 0.36, 1.0, 0.58);
        body.cubicTo(1.0, 0.8, 0.7, 0.86, 0.5, 0.66);
        body.cubicTo(0.3, 0.86, 0.0, 0.8, 0.0, 0.58);
        body.cubicTo(0.0, 0.36, 0.3, 0.24, 0.5, 0.0);
        QPainterPath stem;
        stem.moveTo(0.5, 0.6);
        stem.quadTo(0.52, 0.88, 0.7, 1.0);
        stem.lineTo(0.3, 1.0);
        stem.quadTo(0.48, 0.88, 0.5, 0.6);
        // Merging gives one outline, so stroking the suit draws no seam where the stem enters the
        // body.
        unit = body.united(stem);
        break;
    }
    case Suit::Clubs: {
        QPainterPath leaves;
        leaves.addEllipse(QPointF(0.5, 0.25), 0.23, 0.23);
        leaves.addEllipse(QPointF(0.25, 0.57), 0.23, 0.23);
        leaves.addEllipse(QPointF(0.75, 0.57), 0.23, 0.23);
        // Fills the gap left between the three leaves.
        leaves.addEllipse(QPointF(0.5, 0.5), 0.14, 0.14);
        // Under the default odd-even rule the places where circles overlap would turn into holes.
        leaves.setFillRule(Qt::WindingFill);
        QPainterPath stem;
        stem.moveTo(0.5, 0.5);
        stem.quadTo(0.52, 0.88, 0.7, 1.0);
        stem.lineTo(0.3, 1.0);
        stem.quadTo(0.48, 0.88, 0.5, 0.5);
        unit = leaves.simplified().united(stem);
        break;
    }
    }
    return unitPathIn(unit, box);
}

QColor suitColour(Suit suit)
{
    return suit == Suit::Hearts || suit == Suit::Diamonds ? QColor(0xd0, 0x10, 0x18) : QColor(0x14, 0x14, 0x18);
}

QPainterPath starPath(const QPointF &centre, qreal outer, qreal inner, int points, qreal rotationDeg)
{
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate: 5 points make 10 corners, 36 degrees apart. As y
        // points down, angles turn clockwise from the right, so a rotation of -90 puts the first
        // point at the top.
        const qreal angle = (rotationDeg + i * 180.0 / points) * std::numbers::pi / 180;
        const qreal r = i % 2 == 0 ? outer : inner;
        const QPointF at(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        if (i == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    path.closeSubpath();
    return path;
}

void sunburst(QPainter &p, const QPointF &centre, qreal radius, int rays, const QColor &colour)
{
    QRadialGradient fade(centre, radius);
    QColor inner = colour, outer = colour;
    // Same colour with zero alpha, so the rays fade out without shifting towards another hue.
    outer.setAlpha(0);
    fade.setColorAt(0, inner);
    fade.setColorAt(1, outer);
    QPainterPath wedges;
    const qreal span = 360.0 / rays;
    const QRectF circle(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2);
    for (int i = 0; i < rays; ++i) {
        wedges.moveTo(centre);
        // Each ray fills half its share: 12 rays have a span of 30 degrees, 15 painted and 15 left
        // open.
        wedges.arcTo(circle, i * span, span / 2);
        wedges.closeSubpath();
    }
    p.fillPath(wedges, fade);
}

void glint(QPainter &p, const QPointF &c, qreal size, const QColor &colour)
{
    QRadialGradient halo(c, size);
    QColor clear = colour;
    clear.setAlpha(0);
    QColor soft = colour;
    soft.setAlpha(colour.alpha() / 2);
    halo.setColorAt(0, soft);
    halo.setColorAt(1, clear);
    // This pen and the brush below stay set on the painter afterwards; sparkles() surrounds its
    // calls with save() and restore().
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(c, size, size);
    QPainterPath star;
    const qreal thin = size * 0.16;
    star.moveTo(c.x(), c.y() - size);
    // Control points close to the centre pull the sides inwards, which leaves four thin pointed
    // arms.
    star.quadTo(c.x() + thin, c.y() - thin, c.x() + size, c.y());
    star.quadTo(c.x() + thin, c.y() + thin, c.x(), c.y() + size);
    star.quadTo(c.x() - thin, c.y() + thin, c.x() - size, c.y());
    star.quadTo(c.x() - thin, c.y() - thin, c.x(), c.y() - size);
    p.fillPath(star, colour);
}

void sparkles(QPainter &p, const QRectF &area, int count, quint32 seed, const QColor &colour, qreal maxSize)
{
    // A fixed seed repeats the same pattern on each painting. Adding or removing a draw from the
    // generator changes all the sparkles that follow it.
    QRandomGenerator random(seed);
    p.save();
    for (int i = 0; i < count; ++i) {
        const QPointF at(area.left() + random.generateDouble() * area.width(),
                         area.top() + random.generateDouble() * area.height());
        // Sizes run from 0.3 of maxSize up to just under the whole: with 20, from 6 to nearly 20.
        const qreal size = maxSize * (0.3 + 0.7 * random.generateDouble());
        QColor c = colour;
        c.setAlpha(int(colour.alpha() * (0.35 + 0.65 * random.generateDouble())));
        // About one in four becomes a star-shaped glint; the rest are soft dots with half that
        // size as radius.
        if (random.bounded(4) == 0) {
            glint(p, at, size, c);
        } else {
            QRadialGradient dot(at, size * 0.5);
            QColor clear = c;
            clear.setAlpha(0);
            dot.setColorAt(0, c);
            dot.setColorAt(1, clear);
            p.setPen(Qt::NoPen);
            p.setBrush(dot);
            p.drawEllipse(at, size * 0.5, size * 0.5);
        }
    }
    p.restore();
}

void vignette(QPainter &p, const QRectF &r, int alpha)
{
    QRadialGradient g(r.center(), std::hypot(r.width(), r.height()) / 2);
    // Clear up to 0.45 of the half diagonal, then darkening to the full alpha at the corners. On
    // 300 by 400 the darkening starts 112.5 from the centre.
    g.setColorAt(0.45, QColor(0, 0, 0, 0));
    g.setColorAt(1.0, QColor(0, 0, 0, alpha));
    p.fillRect(r, g);
}

} // namespace painter
