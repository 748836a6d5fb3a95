// Backgrounds, logo, badges and plates of the splash, login and lobby pages.

#include "catalog.h"
#include "draw_kit.h"
#include "painters/painters.h"

#include <QPainter>
#include <QRandomGenerator>

namespace painter {

namespace {

// Faint gold diagonal lattice, the texture of a casino carpet.
void lattice(QPainter &p, const QRectF &r, qreal step, const QColor &colour)
{
    // The pen is set only within this save and restore, so callers keep their own.
    p.save();
    p.setPen(QPen(colour, 1.2));
    const qreal span = r.width() + r.height();
    // Each line runs at 45 degrees and moves sideways by the full height, so the first must start
    // one height left of r to cover the lower left corner. The step has to be positive or the loop
    // would never end. Lines also run past the sides of r, so a caller that needs a clean edge
    // must set a clip, as paintBoardPanel does.
    for (qreal d = -r.height(); d < span; d += step) {
        p.drawLine(QPointF(r.left() + d, r.top()), QPointF(r.left() + d + r.height(), r.bottom()));
        p.drawLine(QPointF(r.left() + d, r.bottom()), QPointF(r.left() + d + r.height(), r.top()));
    }
    p.restore();
}

// Layers a glow, rays, a lattice and sparkles, with the vignette last so that it darkens them all
// towards the edges. Positions are taken from the width and height alone, which assumes that r
// starts at the origin.
void paintPlainBackground(QPainter &p, const QRectF &r)
{
    // On a 1920 x 1080 canvas the radius is 1440, while the farthest corners are about 1146 from
    // the centre. They sit near 0.8 of the gradient and never reach its darkest stop.
    QRadialGradient glow(QPointF(r.width() * 0.5, r.height() * 0.42), r.width() * 0.75);
    glow.setColorAt(0, QColor(0xb4, 0x14, 0x1c));
    glow.setColorAt(0.5, QColor(0x6c, 0x04, 0x0a));
    glow.setColorAt(1, QColor(0x22, 0x00, 0x04));
    p.fillRect(r, glow);
    sunburst(p, QPointF(r.width() * 0.5, r.height() * 0.42), r.width() * 0.7, 36, QColor(255, 190, 110, 22));
    lattice(p, r, 64, QColor(255, 210, 120, 16));
    sparkles(p, r, 160, 0x5eed01, QColor(255, 226, 150, 130), 9);
    vignette(p, r, 210);
}

// Stacks blurred lights, faint suits and light trails over a diagonal gradient, then sparkles and
// a vignette. Like the plain background it counts on r starting at the origin.
void paintAuthBackground(QPainter &p, const QRectF &r)
{
    QLinearGradient base(r.topLeft(), r.bottomRight());
    base.setColorAt(0, QColor(0x16, 0x00, 0x08));
    base.setColorAt(0.5, QColor(0x62, 0x06, 0x10));
    base.setColorAt(1, QColor(0x14, 0x00, 0x04));
    p.fillRect(r, base);

    // Soft out-of-focus lights.
    QRandomGenerator random(0xa0757);
    // The discs below must show no outline, which would give away their edges.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 46; ++i) {
        // The fixed seed repeats the same number sequence on each run. Adding or removing a draw
        // inside this loop shifts the numbers for all the lights after it and so changes the whole
        // picture.
        const QPointF at(random.generateDouble() * r.width(), random.generateDouble() * r.height());
        const qreal radius = 24 + random.generateDouble() * 110;
        // One light in three on average is red, the rest gold.
        QColor c = random.bounded(3) == 0 ? QColor(255, 80, 70) : QColor(255, 205, 110);
        // Gives an alpha from 18 to 51, since the upper bound of bounded is exclusive.
        c.setAlpha(18 + random.bounded(34));
        QRadialGradient light(at, radius);
        light.setColorAt(0, c);
        light.setColorAt(0.7, QColor(c.red(), c.green(), c.blue(), c.alpha() / 2));
        // Alpha reaches 0 exactly at the radius of the drawn circle, so the light fades out
        // without a rim.
        light.setColorAt(1, QColor(c.red(), c.green(), c.blue(), 0));
        p.setBrush(light);
        p.drawEllipse(at, radius, radius);
    }

    // Large faint suits drifting across.
    const struct {
        Suit suit;
        // The position is a fraction of the canvas and marks the top left of the unrotated suit;
        // the size is in pixels and does not follow the canvas, and the angle is in degrees.
        qreal x, y, size, angle;
    } suits[] = {
        {Suit::Spades, 0.08, 0.12, 260, -18}, {Suit::Hearts, 0.40, 0.66, 300, 12},
        {Suit::Diamonds, 0.72, 0.08, 230, 20}, {Suit::Clubs, 0.86, 0.62, 280, -14},
        {Suit::Hearts, 0.22, 0.78, 170, -30}, {Suit::Diamonds, 0.56, 0.30, 150, 8},
    };
    for (const auto &s : suits) {
        p.save();
        // Moves the origin to the middle of the suit so that it turns about itself. The first
        // spade, at 1920 x 1080, is centred on 1920 * 0.08 + 130 = 283.6 across and 1080 * 0.12 +
        // 130 = 259.6 down.
        p.translate(r.width() * s.x + s.size / 2, r.height() * s.y + s.size / 2);
        p.rotate(s.angle);
        p.fillPath(suitPath(s.suit, QRectF(-s.size / 2, -s.size / 2, s.size, s.size)), QColor(255, 235, 200, 14));
        p.restore();
    }

    // Two sweeping gold light trails.
    for (int i = 0; i < 2; ++i) {
        QPainterPath trail;
        const qreal y = r.height() * (0.82 + i * 0.07);
        // Starts 20 pixels outside the canvas and ends 20 outside the other side. The widest pen
        // has round caps of radius 13, so no cap shows in the picture.
        trail.moveTo(-20, y);
        trail.cubicTo(r.width() * 0.3, y - 180 + i * 60, r.width() * 0.65, y + 120, r.width() + 20, y - 140 + i * 40);
        // The same curve is stroked three times, each pass narrower and more opaque than the one
        // before, which builds a bright core inside a soft halo.
        p.strokePath(trail, QPen(QColor(255, 200, 90, 26), 26, Qt::SolidLine, Qt::RoundCap));
        p.strokePath(trail, QPen(QColor(255, 220, 130, 70), 7, Qt::SolidLine, Qt::RoundCap));
        p.strokePath(trail, QPen(QColor(255, 245, 210, 150), 2, Qt::SolidLine, Qt::RoundCap));
    }
    sparkles(p, r, 90, 0xa0758, QColor(255, 230, 170, 140), 10);
    vignette(p, r, 190);
}

// Gold blades turning round the centre: the vortex of the emblem.
void vortex(QPainter &p, const QPointF &c, qreal radius)
{
    // Each blade is drawn upright in coordinates centred on c and turned by a further 360 / 7,
    // about 51.4 degrees. Changing the count spaces them evenly again.
    const int blades = 7;
    for (int i = 0; i < blades; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 360.0 / blades);
        QPainterPath blade;
        blade.moveTo(0, -radius * 0.16);
        // The first curve runs out to the tip and the second comes back to the starting point, so
        // the blade closes without a separate line.
        blade.cubicTo(radius * 0.45, -radius * 0.3, radius * 0.72, -radius * 0.62, radius * 0.46, -radius * 0.96);
        blade.cubicTo(radius * 0.5, -radius * 0.6, radius * 0.28, -radius * 0.34, 0, -radius * 0.16);
        const QRectF b = blade.boundingRect();
        // Stroked before the fill, which then covers the inner half of the outline. Where a blade
        // overlaps the one before it, this dark edge keeps them apart.
        p.strokePath(blade, QPen(palette::ink, radius * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.fillPath(blade, goldGradient(b));
        p.restore();
    }
    QPainterPath hub;
    // The blades start at 0.16 of the radius and the hub reaches 0.2, so it covers their roots. It
    // has to come after the loop.
    hub.addEllipse(c, radius * 0.2, radius * 0.2);
    p.fillPath(hub, goldGradient(hub.boundingRect()));
    p.fillPath(starPath(c, radius * 0.17, radius * 0.07, 5), palette::crimson);
}

void paintLogo(QPainter &p, const QRectF &r)
{
    // At 420 x 280 the emblem is centred on (210, 98) with a radius of 86.8. Its lower edge at
    // 184.8 overlaps the plate, which starts at 156.8.
    const QPointF centre(r.width() / 2, r.height() * 0.35);
    const qreal radius = r.height() * 0.31;
    sunburst(p, centre, radius * 1.7, 24, QColor(255, 210, 110, 90));

    const QRectF plate(r.width() * 0.05, r.height() * 0.56, r.width() * 0.9, r.height() * 0.38);
    const qreal plateRadius = plate.height() * 0.28;
    p.fillPath(roundedRect(plate.translated(0, 5), plateRadius), QColor(0, 0, 0, 110));
    p.fillPath(roundedRect(plate, plateRadius), redGradient(plate, palette::crimson));
    gloss(p, roundedRect(plate.adjusted(6, 6, -6, -plate.height() * 0.5), plateRadius * 0.7), 70, 1.0);
    goldFrame(p, plate, plateRadius, plate.height() * 0.08);
    label(p, plate.adjusted(plate.width() * 0.08, plate.height() * 0.14, -plate.width() * 0.08, -plate.height() * 0.08),
          QStringLiteral("VORTA"), {.letterSpacing = 12});

    // Drawn after the plate so that the emblem stands in front of it.
    const QRectF disc(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 100));
    p.drawEllipse(disc.translated(0, 5));
    glossyDisc(p, disc, palette::crimson);
    // Kept to 0.78 of the disc's radius, which leaves a red margin round the blades.
    vortex(p, centre, radius * 0.78);
    glint(p, QPointF(centre.x() + radius * 0.72, centre.y() - radius * 0.7), radius * 0.22, QColor(255, 255, 240, 230));
    glint(p, QPointF(plate.right() - plate.width() * 0.04, plate.top() + 4), radius * 0.16, QColor(255, 255, 240, 200));
}

// Builds its rings from discs laid over each other: the dark one shows as a rim 5 wide, the white
// one as a ring 10 wide, and the red face fills the rest. These insets are in pixels and do not
// scale with r.
void paintAgeBadge(QPainter &p, const QRectF &r)
{
    const QRectF outer = r.adjusted(3, 3, -3, -3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3a, 0x00, 0x04));
    p.drawEllipse(outer);
    p.setBrush(Qt::white);
    p.drawEllipse(outer.adjusted(5, 5, -5, -5));
    const QRectF face = outer.adjusted(15, 15, -15, -15);
    QRadialGradient red(QPointF(face.center().x(), face.top() + face.height() * 0.4), face.width() * 0.6);
    red.setColorAt(0, palette::brightRed.lighter(115));
    red.setColorAt(1, palette::crimson.darker(130));
    p.setBrush(red);
    p.drawEllipse(face);
    QPainterPath shine;
    // A flatter ellipse within the upper half of the face, so the highlight follows its curve.
    shine.addEllipse(face.adjusted(face.width() * 0.15, 4, -face.width() * 0.15, -face.height() * 0.5));
    gloss(p, shine, 110, 1.0);
    label(p, face.adjusted(face.width() * 0.12, face.height() * 0.26, -face.width() * 0.1, -face.height() * 0.24),
          QStringLiteral("18+"),
          {.face = Face::Sans, .fill = Fill::White, .outline = palette::maroon, .outlineRatio = 0.05, .letterSpacing = 0});
}

// Draws the tails first, then the band over their inner ends, then the lettering.
void paintFreeToPlay(QPainter &p, const QRectF &r)
{
    const qreal w = r.width(), h = r.height();
    const QRectF band(w * 0.1, h * 0.14, w * 0.8, h * 0.6);
    // Swallow-tailed ends tucked behind the band.
    auto tail = [&](bool left) {
        // The left and right fractions in these three lines add up to 1, which mirrors the tails.
        // Change them in pairs.
        const qreal outerX = left ? w * 0.012 : w * 0.988;
        // Lies further in than the band's edge at 0.1, so at 600 wide the innermost 36 pixels of
        // the tail are there to be covered by the band.
        const qreal innerX = left ? w * 0.16 : w * 0.84;
        const qreal notchX = left ? w * 0.06 : w * 0.94;
        QPainterPath path;
        path.moveTo(innerX, h * 0.32);
        path.lineTo(outerX, h * 0.32);
        path.lineTo(notchX, h * 0.6);
        path.lineTo(outerX, h * 0.9);
        path.lineTo(innerX, h * 0.9);
        path.closeSubpath();
        p.fillPath(path, redGradient(path.boundingRect(), palette::maroon));
        p.strokePath(path, QPen(palette::goldDeep, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The fold where the tail turns under the band.
        QPainterPath fold;
        const qreal bandX = left ? band.left() : band.right();
        // A dark triangle from the band's lower corner down to the tail's lower inner corner. At
        // 600 x 150 its left version joins (60, 111), (96, 135) and (96, 111), just below the
        // band.
        fold.moveTo(bandX, band.bottom());
        fold.lineTo(innerX, h * 0.9);
        fold.lineTo(innerX, band.bottom());
        fold.closeSubpath();
        p.fillPath(fold, QColor(0x2a, 0x00, 0x04));
    };
    tail(true);
    tail(false);
    const qreal radius = band.height() * 0.14;
    p.fillPath(roundedRect(band.translated(0, 4), radius), QColor(0, 0, 0, 90));
    p.fillPath(roundedRect(band, radius), redGradient(band, palette::red));
    gloss(p, roundedRect(band.adjusted(6, 6, -6, -band.height() * 0.5), radius), 80, 1.0);
    goldFrame(p, band, radius, band.height() * 0.08);
    label(p, band.adjusted(band.width() * 0.05, band.height() * 0.12, -band.width() * 0.05, -band.height() * 0.1),
          QStringLiteral("FREE TO PLAY"), {.letterSpacing = 6});
    glint(p, QPointF(band.left() + 10, band.top() + 6), h * 0.1, QColor(255, 255, 240, 220));
    glint(p, QPointF(band.right() - 14, band.bottom() - 6), h * 0.08, QColor(255, 255, 240, 200));
}

// At 520 x 96 the plate is 516 x 90, and its rounding of half the height makes the ends
// semicircles. The shadow, 3 lower, ends at 95 and still fits.
void paintBalancePlate(QPainter &p, const QRectF &r)
{
    const QRectF plate = r.adjusted(2, 2, -2, -4);
    p.fillPath(roundedRect(plate.translated(0, 3), plate.height() / 2), QColor(0, 0, 0, 100));
    glossyPlate(p, plate, QColor(0x7a, 0x06, 0x10));
    // Gold studs at both ends leave the middle free for the balance text.
    for (qreal x : {plate.left() + plate.height() * 0.55, plate.right() - plate.height() * 0.55}) {
        const QPointF c(x, plate.center().y());
        const qreal s = plate.height() * 0.16;
        QPainterPath stud;
        stud.moveTo(c.x(), c.y() - s);
        stud.lineTo(c.x() + s * 0.75, c.y());
        stud.lineTo(c.x(), c.y() + s);
        stud.lineTo(c.x() - s * 0.75, c.y());
        stud.closeSubpath();
        p.strokePath(stud, QPen(palette::ink, 2));
        p.fillPath(stud, goldGradient(stud.boundingRect()));
    }
}

// One painter serves both window icons: the flag picks a diagonal cross or a single level bar on
// the same disc.
void paintRoundIcon(QPainter &p, const QRectF &r, bool close)
{
    const QRectF disc = r.adjusted(3, 3, -3, -5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawEllipse(disc.translated(0, 2));
    glossyDisc(p, disc, palette::crimson);
    const QPointF c = disc.center();
    const qreal len = disc.width() * (close ? 0.46 : 0.44);
    const qreal thick = disc.width() * 0.11;
    QPainterPath mark;
    // Centred on the origin so that the rotation below turns it about its own middle; the finished
    // mark is moved to the disc afterwards.
    const QRectF bar(-len / 2, -thick / 2, len, thick);
    if (close) {
        for (qreal angle : {45.0, -45.0}) {
            QTransform t;
            t.rotate(angle);
            // Uniting the bars gives one outline. Simply adding both to a path would leave a hole
            // where they cross, because QPainterPath fills by the odd-even rule by default.
            mark = mark.united(t.map(roundedRect(bar, thick / 2)));
        }
    } else {
        mark = roundedRect(bar, thick / 2);
    }
    mark.translate(c);
    p.fillPath(mark.translated(0, thick * 0.25), QColor(0x40, 0x00, 0x04, 170));
    p.fillPath(mark, Qt::white);
}

// Paints the panel and its texture inside a clip, then lifts the clip for the gold line, the frame
// and the corner stars.
void paintBoardPanel(QPainter &p, const QRectF &r)
{
    const QRectF outer = r.adjusted(4, 4, -4, -4);
    const qreal radius = r.height() * 0.07;
    const qreal frame = r.height() * 0.032;
    const QRectF inner = outer.adjusted(frame, frame, -frame, -frame);
    const QPainterPath innerPath = roundedRect(inner, radius - frame);
    panel(p, inner, radius - frame, QColor(0xcc, 0x18, 0x20), QColor(0x4a, 0x02, 0x06));
    p.save();
    // The rays and the lattice both run past the panel, and the shadow line straddles its edge, so
    // all three rely on this clip.
    p.setClipPath(innerPath);
    sunburst(p, inner.center(), inner.width() * 0.6, 28, QColor(255, 200, 120, 18));
    lattice(p, inner, 48, QColor(255, 215, 140, 14));
    // Inner shadow under the frame.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 120), frame * 0.9));
    // The stroke is about 18.4 wide and moved down by 4.1 at 640 high. After clipping it shows
    // about 13.3 deep at the top but only 5.1 at the bottom, as if lit from above.
    p.drawPath(roundedRect(inner.adjusted(0, frame * 0.2, 0, frame * 0.2), radius - frame));
    p.restore();
    const qreal inset = frame * 0.75;
    // Needed again because the restore also brought back the brush from before the save, and
    // drawPath would fill the panel with it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xf0, 0xc2, 0x3a, 170), 2.5));
    // Each step inwards takes its distance off the radius: 44.8 - 20.5 - 15.4 leaves about 9. A
    // larger inset or frame could push this below zero.
    p.drawPath(roundedRect(inner.adjusted(inset, inset, -inset, -inset), radius - frame - inset));
    goldFrame(p, outer, radius, frame);
    for (const QPointF &corner : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
        const QPointF towards = inner.center() - corner;
        // The sign of the vector to the centre moves each star inwards from its own corner, by
        // about 40 pixels both ways, so that it clears the thin gold line.
        const QPointF at = corner + QPointF(towards.x() > 0 ? inset * 2.6 : -inset * 2.6,
                                            towards.y() > 0 ? inset * 2.6 : -inset * 2.6);
        p.fillPath(starPath(at, frame * 0.7, frame * 0.28, 4), goldGradient(QRectF(at.x(), at.y() - frame, 1, frame * 2)));
    }
}

// The lettering takes up nearly the whole canvas, with a glint near the upper left and another
// near the lower right.
void paintFunGames(QPainter &p, const QRectF &r)
{
    label(p, r.adjusted(r.width() * 0.03, r.height() * 0.06, -r.width() * 0.03, -r.height() * 0.04),
          QStringLiteral("FUN GAMES"), {.outline = palette::maroon.darker(160), .goldRim = true, .letterSpacing = 6});
    glint(p, QPointF(r.width() * 0.08, r.height() * 0.2), r.height() * 0.14, QColor(255, 255, 240, 230));
    glint(p, QPointF(r.width() * 0.93, r.height() * 0.78), r.height() * 0.11, QColor(255, 255, 240, 210));
}

} // namespace

// The painters are handed over as plain functions where their signature fits. The sizes here
// matter to them, since several use pixel offsets that do not scale.
void addShellImages(Catalog &c)
{
    using Canvas = Catalog::Canvas;
    // The splash's first frame waits for its background and the logo.
    c.image(QStringLiteral("assets/bg_plain.png"), {1920, 1080}, paintPlainBackground, Canvas::Opaque,
            Catalog::Pixels::AlsoDecoded);
    // Opaque suits the two page backgrounds because both begin by filling the whole rectangle.
    c.image(QStringLiteral("assets/auth_bg.png"), {1920, 1080}, paintAuthBackground, Canvas::Opaque);
    // Canvas has to be spelled out here only because the Pixels argument comes after it.
    c.image(QStringLiteral("assets/logo/zq_logo.png"), {420, 280}, paintLogo, Canvas::Transparent,
            Catalog::Pixels::AlsoDecoded);
    c.image(QStringLiteral("assets/18_plus.png"), {150, 150}, paintAgeBadge);
    c.image(QStringLiteral("assets/free_to_play_img.png"), {600, 150}, paintFreeToPlay);
    c.image(QStringLiteral("assets/balance_button.png"), {520, 96}, paintBalancePlate);
    // Wrapped in a lambda because paintRoundIcon takes a third argument that the catalog does not
    // pass.
    c.image(QStringLiteral("assets/icon/minimize_icon.png"), {128, 128},
            [](QPainter &p, const QRectF &r) { paintRoundIcon(p, r, false); });
    c.image(QStringLiteral("assets/icon/close_icon.png"), {128, 128},
            [](QPainter &p, const QRectF &r) { paintRoundIcon(p, r, true); });
    c.image(QStringLiteral("assets/golden_red_bg.png"), {1600, 640}, paintBoardPanel);
    c.image(QStringLiteral("assets/fun_games_word.png"), {820, 170}, paintFunGames);
}

} // namespace painter
