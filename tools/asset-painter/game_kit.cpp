/*
 * Paints the ready-made pieces of the casino look, such as cards, chips, badges, buttons, banners
 * and table backgrounds, by layering the basic shapes of the drawing kit. Sizes are mostly shares
 * of the rectangle passed in, so a piece keeps its proportions at different resolutions. Layers go
 * from back to front, as a rule shadow, body, shine, gold edge and lettering, and changing that
 * order changes what covers what. The functions share no state except the painter, and those that
 * set a pen, brush or transform put it back with save and restore. Scattered details come from
 * seeded generators instead of chance.
 */
#include "game_kit.h"

#include <QPainter>
#include <QRandomGenerator>

#include <cmath>
#include <numbers>

namespace painter {

namespace {

constexpr qreal pi = std::numbers::pi;

// Angles run clockwise from twelve o'clock, and y grows downwards, hence the minus before the
// cosine: 0 degrees is straight above the centre, 90 is to its right, 180 below it.
QPointF polar(const QPointF &c, qreal radius, qreal clockwiseDegFromTop)
{
    const qreal a = clockwiseDegFromTop * pi / 180;
    return {c.x() + radius * std::sin(a), c.y() - radius * std::cos(a)};
}

// A chip's shadow, body and six ivory edge inserts reaching in to `insertInner` of the radius,
// each `insertHalfDegrees` either side of its place; the chip's square.
QRectF chipBody(QPainter &p, const QRectF &area, const QColor &base, qreal insertInner, qreal insertHalfDegrees)
{
    // The 0.96 leaves room for the shadow, which is as large as the chip but lower. In a 100 by
    // 100 area the radius is 48 and the shadow drops 1.92, so it ends at 50 + 1.92 + 48 = 99.92,
    // just inside.
    const qreal side = std::min(area.width(), area.height()) * 0.96;
    const QRectF r(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    const QPointF c = r.center();
    const qreal R = side / 2;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawEllipse(c + QPointF(0, R * 0.04), R, R);
    // The light sits above the middle. The bottom rim is 1.3 R away from it, beyond the gradient's
    // 1.2 R, and so gets the darkest colour, while the top rim at 0.7 R stays brighter than the
    // base.
    QRadialGradient body(c + QPointF(0, -R * 0.3), R * 1.2);
    body.setColorAt(0, base.lighter(140));
    body.setColorAt(0.7, base);
    body.setColorAt(1, base.darker(170));
    p.setBrush(body);
    p.drawEllipse(c, R, R);
    for (int i = 0; i < 6; ++i) {
        QPainterPath insert;
        // Insert 0 straddles the top: with a half width of 11 it runs from -11 to 11 degrees, the
        // next from 49 to 71.
        const qreal from = i * 60 - insertHalfDegrees;
        const qreal to = from + 2 * insertHalfDegrees;
        insert.moveTo(polar(c, R * 0.99, from));
        // Goes along the outer arc and then back along the inner one, so the outline closes
        // without crossing itself. Steps of 2 degrees land exactly on both ends when the half
        // width is a whole number: 11 gives 12 points on each arc.
        for (qreal a = from; a <= to; a += 2)
            insert.lineTo(polar(c, R * 0.99, a));
        for (qreal a = to; a >= from; a -= 2)
            insert.lineTo(polar(c, R * insertInner, a));
        insert.closeSubpath();
        p.fillPath(insert, palette::ivory);
    }
    p.restore();
    return r;
}

// Draws the sign around the centre of the box with the width as its only measure, so the box
// should be square. The signs are mainly white and need a darker ground, which glyphIcon lays down
// first.
void glyphPath(QPainter &p, const QRectF &box, Glyph glyph)
{
    const qreal s = box.width();
    const QPointF c = box.center();
    const QPen thick(Qt::white, s * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.save();
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Close:
        p.setPen(thick);
        p.drawLine(c + QPointF(-s * 0.3, -s * 0.3), c + QPointF(s * 0.3, s * 0.3));
        p.drawLine(c + QPointF(s * 0.3, -s * 0.3), c + QPointF(-s * 0.3, s * 0.3));
        break;
    case Glyph::Info: {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(c + QPointF(0, -s * 0.3), s * 0.09, s * 0.09);
        QPainterPath stem;
        stem.addRoundedRect(QRectF(c.x() - s * 0.08, c.y() - s * 0.12, s * 0.16, s * 0.48), s * 0.04, s * 0.04);
        p.drawPath(stem);
        break;
    }
    case Glyph::Sound:
    case Glyph::SoundOff: {
        QPainterPath speaker;
        // The speaker ends at the centre line, leaving the right half free for either the sound
        // waves or the cross.
        speaker.moveTo(c + QPointF(-s * 0.38, -s * 0.12));
        speaker.lineTo(c + QPointF(-s * 0.2, -s * 0.12));
        speaker.lineTo(c + QPointF(0, -s * 0.32));
        speaker.lineTo(c + QPointF(0, s * 0.32));
        speaker.lineTo(c + QPointF(-s * 0.2, s * 0.12));
        speaker.lineTo(c + QPointF(-s * 0.38, s * 0.12));
        speaker.closeSubpath();
        p.fillPath(speaker, Qt::white);
        if (glyph == Glyph::Sound) {
            p.setPen(QPen(Qt::white, s * 0.07, Qt::SolidLine, Qt::RoundCap));
            // Qt measures arcs in sixteenths of a degree from three o'clock, anticlockwise.
            // Starting at -45 and sweeping 90 gives waves that open away from the speaker.
            for (qreal r : {0.16, 0.3})
                p.drawArc(QRectF(c.x() - s * r, c.y() - s * r, 2 * s * r, 2 * s * r).translated(s * 0.04, 0), -45 * 16,
                          90 * 16);
        } else {
            p.setPen(QPen(Qt::white, s * 0.08, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(s * 0.1, -s * 0.14), c + QPointF(s * 0.38, s * 0.14));
            p.drawLine(c + QPointF(s * 0.38, -s * 0.14), c + QPointF(s * 0.1, s * 0.14));
        }
        break;
    }
    case Glyph::Calendar: {
        const QRectF page(c.x() - s * 0.32, c.y() - s * 0.26, s * 0.64, s * 0.58);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(page, s * 0.06, s * 0.06);
        p.setBrush(QColor(0xc8, 0x16, 0x1e));
        // The red header covers the top 30% of the page; the day cells start at 42%, clear of it.
        p.drawRoundedRect(QRectF(page.left(), page.top(), page.width(), page.height() * 0.3), s * 0.06, s * 0.06);
        p.setBrush(QColor(0x40, 0x30, 0x30));
        // Columns start at 0.14, 0.42 and 0.70 of the page and are 0.16 wide, so the last ends at
        // 0.86 and both side margins are 0.14.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF(page.left() + page.width() * (0.14 + col * 0.28),
                                  page.top() + page.height() * (0.42 + row * 0.26), page.width() * 0.16,
                                  page.height() * 0.16));
        p.setBrush(Qt::white);
        // The two binding rings straddle the page's top edge, half above it and half over the red
        // header, where the white shows. They must therefore come after the header.
        for (qreal x : {0.3, 0.7})
            p.drawRoundedRect(QRectF(page.left() + page.width() * x - s * 0.04, page.top() - s * 0.08, s * 0.08, s * 0.16),
                              s * 0.03, s * 0.03);
        break;
    }
    case Glyph::ArrowLeft:
    case Glyph::ArrowRight: {
        // The sign mirrors one outline for both directions: the point lies 0.3 of the width
        // towards the chosen side and the flat end 0.16 towards the other.
        const qreal d = glyph == Glyph::ArrowLeft ? -1 : 1;
        QPainterPath arrow;
        arrow.moveTo(c + QPointF(d * s * 0.3, 0));
        arrow.lineTo(c + QPointF(-d * s * 0.16, -s * 0.3));
        arrow.lineTo(c + QPointF(-d * s * 0.16, s * 0.3));
        arrow.closeSubpath();
        p.fillPath(arrow, Qt::white);
        break;
    }
    case Glyph::Claim: {
        // A trophy cup.
        QPainterPath cup;
        // Runs down the right side and back up the left with mirrored offsets. A change to one
        // side needs the same change on the other to keep the cup even.
        cup.moveTo(c + QPointF(-s * 0.26, -s * 0.3));
        cup.lineTo(c + QPointF(s * 0.26, -s * 0.3));
        cup.cubicTo(c + QPointF(s * 0.26, s * 0.05), c + QPointF(s * 0.1, s * 0.1), c + QPointF(s * 0.05, s * 0.12));
        cup.lineTo(c + QPointF(s * 0.05, s * 0.24));
        cup.lineTo(c + QPointF(s * 0.18, s * 0.32));
        cup.lineTo(c + QPointF(-s * 0.18, s * 0.32));
        cup.lineTo(c + QPointF(-s * 0.05, s * 0.24));
        cup.lineTo(c + QPointF(-s * 0.05, s * 0.12));
        cup.cubicTo(c + QPointF(-s * 0.1, s * 0.1), c + QPointF(-s * 0.26, s * 0.05), c + QPointF(-s * 0.26, -s * 0.3));
        p.fillPath(cup, goldGradient(box));
        p.setPen(QPen(QColor(255, 240, 190), s * 0.05));
        // The handles are half circles from top to bottom. The left one sweeps +180 degrees,
        // anticlockwise, and the right one -180, so each bulges away from the cup.
        p.drawArc(QRectF(c.x() - s * 0.38, c.y() - s * 0.28, s * 0.2, s * 0.22), 90 * 16, 180 * 16);
        p.drawArc(QRectF(c.x() + s * 0.18, c.y() - s * 0.28, s * 0.2, s * 0.22), 90 * 16, -180 * 16);
        break;
    }
    }
    p.restore();
}

} // namespace

// Matches suits by name, not by casting the number, so the two enums may order their values
// differently. A value outside the four named suits becomes hearts.
Suit kitSuit(vg::wheels::Suit suit)
{
    switch (suit) {
    case vg::wheels::Suit::Hearts:
        return Suit::Hearts;
    case vg::wheels::Suit::Spades:
        return Suit::Spades;
    case vg::wheels::Suit::Diamonds:
        return Suit::Diamonds;
    case vg::wheels::Suit::Clubs:
        return Suit::Clubs;
    }
    return Suit::Hearts;
}

// A value outside the four named ranks gives an empty string.
QString rankLetter(vg::wheels::Rank rank)
{
    switch (rank) {
    case vg::wheels::Rank::Jack:
        return QStringLiteral("J");
    case vg::wheels::Rank::Queen:
        return QStringLiteral("Q");
    case vg::wheels::Rank::King:
        return QStringLiteral("K");
    case vg::wheels::Rank::Ace:
        return QStringLiteral("A");
    }
    return {};
}

QString rankName(vg::wheels::Rank rank, bool plural)
{
    QString name;
    switch (rank) {
    case vg::wheels::Rank::Jack:
        name = QStringLiteral("JACK");
        break;
    case vg::wheels::Rank::Queen:
        name = QStringLiteral("QUEEN");
        break;
    case vg::wheels::Rank::King:
        name = QStringLiteral("KING");
        break;
    case vg::wheels::Rank::Ace:
        name = QStringLiteral("ACE");
        break;
    }
    return plural ? name + QLatin1Char('S') : name;
}

QString suitName(vg::wheels::Suit suit)
{
    switch (suit) {
    case vg::wheels::Suit::Hearts:
        return QStringLiteral("HEARTS");
    case vg::wheels::Suit::Spades:
        return QStringLiteral("SPADES");
    case vg::wheels::Suit::Diamonds:
        return QStringLiteral("DIAMONDS");
    case vg::wheels::Suit::Clubs:
        return QStringLiteral("CLUBS");
    }
    return {};
}

// The unit is passed apart from the card so that shadow and edge scale with the caller's whole
// area. The shadow reaches 0.02 units past the right edge and 0.03 past the bottom, and the caller
// has to leave that room.
void cardPaper(QPainter &p, const QRectF &card, qreal unit, qreal radius)
{
    p.fillPath(roundedRect(card.translated(unit * 0.02, unit * 0.03), radius), QColor(0, 0, 0, 80));
    QLinearGradient paper(card.topLeft(), card.bottomRight());
    paper.setColorAt(0, Qt::white);
    paper.setColorAt(1, QColor(0xf0, 0xe8, 0xda));
    p.fillPath(roundedRect(card, radius), paper);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(palette::goldDeep, unit * 0.02));
    p.drawPath(roundedRect(card, radius));
    p.restore();
}

// Draws the large rank and suit. Hearts and diamonds get red lettering; the other two get gold
// with a nearly black outline, so the rank's colour tells the groups apart.
void cardPips(QPainter &p, const QRectF &rankBox, const QRectF &suitBox, const QString &rank, Suit suit)
{
    const bool red = suit == Suit::Hearts || suit == Suit::Diamonds;
    label(p, rankBox, rank,
          {.face = Face::Display,
           .fill = red ? Fill::Red : Fill::Gold,
           .outline = red ? QColor(0x4a, 0x00, 0x04) : QColor(0x10, 0x10, 0x14),
           .outlineRatio = 0.05,
           .shadow = false,
           .letterSpacing = 0});
    // The suit is drawn in the largest centred square that fits its box, because suitPath fills
    // whatever it is given and would otherwise be stretched.
    const qreal side = std::min(suitBox.width(), suitBox.height());
    const QRectF suitSquare(suitBox.center().x() - side / 2, suitBox.center().y() - side / 2, side, side);
    const QColor ink = suitColour(suit);
    const QPainterPath symbol = suitPath(suit, suitSquare);
    QLinearGradient shade(suitSquare.topLeft(), suitSquare.bottomLeft());
    shade.setColorAt(0, ink.lighter(150));
    shade.setColorAt(1, ink.darker(130));
    p.fillPath(symbol, shade);
    gloss(p, symbol, 90, 0.45);
}

// The rank must not be empty: the corner letter's scale divides by the size of its outline.
void cardFace(QPainter &p, const QRectF &area, const QString &rank, Suit suit)
{
    const qreal unit = std::min(area.width(), area.height());
    // The margins are wider on the right and bottom to hold the shadow. With a unit of 200 they
    // are 6, 6, 10 and 12, and the shadow moves 4 right and 6 down, so it stays inside the area.
    const QRectF card = area.adjusted(unit * 0.03, unit * 0.03, -unit * 0.05, -unit * 0.06);
    const qreal radius = unit * 0.09;
    cardPaper(p, card, unit, radius);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xd8, 0xb0, 0x50), unit * 0.012));
    const qreal inset = unit * 0.06;
    p.drawPath(roundedRect(card.adjusted(inset, inset, -inset, -inset), radius * 0.6));
    p.restore();

    const QColor ink = suitColour(suit);
    // Corner indexes: rank over a small suit, top left and (turned) bottom right.
    const qreal indexHeight = unit * 0.2;
    for (int corner = 0; corner < 2; ++corner) {
        p.save();
        // The second pass turns the painter half round about the card's centre, so the same top
        // left coordinates land upside down in the bottom right corner.
        if (corner == 1) {
            p.translate(card.center());
            p.rotate(180);
            p.translate(-card.center());
        }
        const QRectF letterBox(card.left() + inset * 1.25, card.top() + inset * 1.2, indexHeight * 0.8, indexHeight);
        QFont f = font(Face::Display, indexHeight);
        QPainterPath letter;
        letter.addText(0, 0, f, rank);
        // Fits the drawn outline, not the font's line box, so letters with different side bearings
        // still sit centred.
        const QRectF lb = letter.boundingRect();
        const qreal scale = std::min(letterBox.width() / lb.width(), letterBox.height() / lb.height());
        QTransform t;
        // Qt applies the last call to the points first: the outline's centre moves to the origin,
        // is scaled there, and then goes to the middle of the box. Another order would scale the
        // offset too and push the letter out of place.
        t.translate(letterBox.center().x(), letterBox.center().y());
        t.scale(scale, scale);
        t.translate(-lb.center().x(), -lb.center().y());
        p.fillPath(t.map(letter), ink);
        const qreal small = indexHeight * 0.62;
        p.fillPath(suitPath(suit, QRectF(letterBox.center().x() - small / 2, letterBox.bottom() + unit * 0.03, small, small)),
                   ink);
        p.restore();
    }

    // The face: the big rank and the big suit, side by side on a wide card, stacked on a tall one.
    const QRectF face = card.adjusted(card.width() * 0.2, card.height() * 0.14, -card.width() * 0.2, -card.height() * 0.14);
    // Measured on the card after its margins. A 100 by 100 area gives 92 by 91, which is under the
    // 1.1 ratio and is stacked; 240 by 200 gives 224 by 182, and 224 > 200.2, so rank and suit go
    // side by side.
    const bool wide = card.width() > card.height() * 1.1;
    QRectF rankBox, suitBox;
    if (wide) {
        // Each half takes 0.48 of the width, which leaves a gap of 0.04 between them.
        rankBox = QRectF(face.left(), face.top(), face.width() * 0.48, face.height());
        suitBox = QRectF(face.left() + face.width() * 0.52, face.top() + face.height() * 0.14, face.width() * 0.48,
                         face.height() * 0.72);
    } else {
        rankBox = QRectF(face.left(), face.top(), face.width(), face.height() * 0.5);
        suitBox = QRectF(face.left() + face.width() * 0.2, face.top() + face.height() * 0.54, face.width() * 0.6,
                         face.height() * 0.44);
    }
    cardPips(p, rankBox, suitBox, rank, suit);
}

void chip(QPainter &p, const QRectF &area, const QColor &base, const QString &text)
{
    // The inserts stop at 0.74 R, just outside the dashed ring at 0.7 R, so the two do not
    // overlap.
    const QRectF r = chipBody(p, area, base, 0.74, 11);
    const QPointF c = r.center();
    const qreal R = r.width() / 2;
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 120), R * 0.03, Qt::DashLine));
    p.drawEllipse(c, R * 0.7, R * 0.7);
    p.setPen(QPen(goldGradient(r), R * 0.06));
    p.drawEllipse(c, R * 0.6, R * 0.6);
    QRadialGradient inlay(c + QPointF(0, -R * 0.2), R * 0.7);
    inlay.setColorAt(0, Qt::white);
    inlay.setColorAt(1, QColor(0xee, 0xe2, 0xc8));
    p.setPen(Qt::NoPen);
    p.setBrush(inlay);
    p.drawEllipse(c, R * 0.56, R * 0.56);
    p.restore();
    if (!text.isEmpty()) {
        // Three or more characters get a wider box. Even then its corners lie at the root of 0.46²
        // + 0.3², about 0.55 R from the centre, inside the inlay's 0.56 R.
        const qreal w = R * (text.size() > 2 ? 0.92 : 0.76);
        // The value in a deep shade of the chip, as printed on the inlay.
        QFont f = font(Face::Sans, 200);
        QPainterPath path;
        path.addText(0, 0, f, text);
        const QRectF raw = path.boundingRect();
        const QRectF box(c.x() - w / 2, c.y() - R * 0.3, w, R * 0.6);
        const qreal scale = std::min(box.width() / raw.width(), box.height() / raw.height());
        QTransform t;
        t.translate(box.center().x(), box.center().y());
        t.scale(scale, scale);
        t.translate(-raw.center().x(), -raw.center().y());
        p.fillPath(t.map(path), base.darker(150));
    }
    // Painted last, so the shine also passes over the upper part of the value. The ellipse ends
    // 0.05 R above the centre.
    gloss(p, [&] {
        QPainterPath shine;
        shine.addEllipse(QRectF(c.x() - R * 0.7, c.y() - R * 0.95, R * 1.4, R * 0.9));
        return shine;
    }(), 70, 1.0);
}

// The chip for prompts carries no text of its own; its dark face is left for the caller's
// lettering. The gold ring covers 0.73 R to 0.79 R, filling the space between the inserts at 0.8 R
// and the face at 0.72 R.
void promptChip(QPainter &p, const QRectF &area, const QColor &base)
{
    const QRectF r = chipBody(p, area, base, 0.8, 9);
    const QPointF c = r.center();
    const qreal R = r.width() / 2;
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(goldGradient(r), R * 0.06));
    p.drawEllipse(c, R * 0.76, R * 0.76);
    QRadialGradient inlay(c + QPointF(0, -R * 0.25), R * 0.8);
    inlay.setColorAt(0, base.darker(250));
    inlay.setColorAt(1, base.darker(420));
    p.setPen(Qt::NoPen);
    p.setBrush(inlay);
    p.drawEllipse(c, R * 0.72, R * 0.72);
    p.restore();
    // A thin shine on the rim only, clear of the lettering.
    QPainterPath rim;
    rim.addEllipse(c, R, R);
    QPainterPath middle;
    middle.addEllipse(c, R * 0.73, R * 0.73);
    // Taking the inner circle out of the outer one leaves a ring that starts where the gold ring
    // starts, so the dark face gets no shine.
    gloss(p, rim.subtracted(middle), 80, 0.5);
}

void multiplierBadge(QPainter &p, const QRectF &area, int multiplier)
{
    const qreal h = area.height();
    const QPointF c = area.center();
    // The 0.98 leaves room for the outline: in a 100 by 100 area R is 49 and half the pen is about
    // 0.7, which stays under 50.
    const qreal R = std::min(area.width(), h) / 2 * 0.98;
    // Burst behind a disc, then a plate across carrying the figure.
    p.fillPath(starPath(c, R, R * 0.78, 14, -90), goldGradient(QRectF(c.x() - R, c.y() - R, 2 * R, 2 * R)));
    p.save();
    p.setPen(QPen(palette::goldShadow, R * 0.03));
    p.setBrush(Qt::NoBrush);
    p.drawPath(starPath(c, R, R * 0.78, 14, -90));
    p.restore();
    // The disc's radius of 0.74 R is smaller than the star's inner radius of 0.78 R, so the whole
    // ring of points stays visible around it.
    glossyDisc(p, QRectF(c.x() - R * 0.74, c.y() - R * 0.74, R * 1.48, R * 1.48), palette::crimson);
    // This rectangle just sets the space for the figure. In a 100 by 100 area it is 96 by 52, and
    // the label gets about 81 of that width after the side margins.
    const QRectF plate(area.left() + area.width() * 0.02, c.y() - h * 0.26, area.width() * 0.96, h * 0.52);
    const QString text = QString::number(multiplier) + QLatin1Char('x');
    label(p, plate.adjusted(plate.width() * 0.08, 0, -plate.width() * 0.08, 0), text,
          {.face = Face::Sans, .fill = Fill::Gold, .outlineRatio = 0.08, .goldRim = false, .letterSpacing = 0});
}

// Radius and frame are shares of the shorter side, not lengths. For 300 by 100 with 0.2 and 0.06,
// the corner radius is 20 and the band 6; a very small panel still gets a band of 2.
void framedPanel(QPainter &p, const QRectF &r, const QColor &centre, const QColor &edge, qreal radius, qreal frame)
{
    const qreal unit = std::min(r.width(), r.height());
    const qreal rad = unit * radius;
    const qreal band = std::max<qreal>(2, unit * frame);
    p.fillPath(roundedRect(r.adjusted(band * 0.5, band * 0.5, -band * 0.5, -band * 0.5), rad), QColor(0, 0, 0, 60));
    // The panel begins 0.6 of a band inside, under the gold that is painted afterwards, so no gap
    // can open between them. Its radius shrinks by the same amount to keep the corners parallel.
    panel(p, r.adjusted(band * 0.6, band * 0.6, -band * 0.6, -band * 0.6), std::max<qreal>(0, rad - band * 0.6), centre,
          edge);
    goldFrame(p, r, rad, band);
}

void wordPlate(QPainter &p, const QRectF &r, const QColor &base, const QString &text, Fill fill)
{
    glossyPlate(p, r, base);
    if (!text.isEmpty()) {
        const qreal pad = r.height() * 0.2;
        // The side margins follow the height because the plate's round ends do: a 200 by 40 plate
        // leaves 164 by 24 for the word. Empty text leaves a bare plate.
        label(p, r.adjusted(r.height() * 0.45, pad, -r.height() * 0.45, -pad), text,
              {.face = Face::Sans, .fill = fill, .outlineRatio = 0.06, .letterSpacing = 4});
    }
}

void roundedButton(QPainter &p, const QRectF &r, const QColor &base, const QString &text, qreal radius, Fill fill)
{
    const qreal unit = std::min(r.width(), r.height());
    const qreal rad = unit * radius;
    // For a 200 by 50 button the edge is 3. The frame then ends 2.4 above the bottom, where the
    // shadow shows, and its inner side at 5.4 above the bottom is exactly where the face ends. The
    // factors 0.8 and 1.8 must change together.
    const qreal edge = std::max<qreal>(1.5, unit * 0.06);
    p.fillPath(roundedRect(r.adjusted(edge, edge * 1.6, -edge, 0), rad), QColor(0, 0, 0, 90));
    const QRectF face = r.adjusted(edge, edge, -edge, -edge * 1.8);
    const QPainterPath facePath = roundedRect(face, std::max<qreal>(0, rad - edge));
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    g.setColorAt(0, base.lighter(145));
    g.setColorAt(0.5, base);
    g.setColorAt(1, base.darker(175));
    p.fillPath(facePath, g);
    // The shine covers the face from 6% to 50% of its height, with smaller corners to follow the
    // face.
    gloss(p, roundedRect(face.adjusted(face.height() * 0.12, face.height() * 0.06, -face.height() * 0.12,
                                       -face.height() * 0.5),
                         std::max<qreal>(0, rad - edge) * 0.7),
          110, 1.0);
    goldFrame(p, r.adjusted(0, 0, 0, -edge * 0.8), rad, edge);
    if (!text.isEmpty()) {
        const qreal pad = face.height() * 0.2;
        label(p, face.adjusted(face.height() * 0.3, pad, -face.height() * 0.3, -pad), text,
              {.face = Face::Sans, .fill = fill, .outlineRatio = 0.06, .letterSpacing = 4});
    }
}

void glyphIcon(QPainter &p, const QRectF &r, const QColor &base, Glyph glyph)
{
    const qreal side = std::min(r.width(), r.height());
    const QRectF disc(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 80));
    // The shadow would reach 1% below the square, so it is cut to the given rectangle. For a side
    // of 100 it ends at 100 and the disc at 96, which leaves 4 showing.
    p.drawEllipse(disc.adjusted(side * 0.02, side * 0.05, -side * 0.02, side * 0.01).intersected(r));
    p.restore();
    glossyDisc(p, disc.adjusted(side * 0.02, side * 0.02, -side * 0.02, -side * 0.04), base);
    const qreal g = side * 0.56;
    // Raised by 1% because the disc has a larger margin below than above: it spans 2 to 96 of 100,
    // with its centre at 49.
    glyphPath(p, QRectF(disc.center().x() - g / 2, disc.center().y() - g / 2 - side * 0.01, g, g), glyph);
}

void ribbon(QPainter &p, const QRectF &r, const QColor &base)
{
    const qreal h = r.height();
    const qreal notch = h * 0.35;
    // The tail follows the width on short ribbons and the height on long ones: 400 by 50 gives the
    // smaller of 48 and 40, so 40.
    const qreal tail = std::min(r.width() * 0.12, h * 0.8);
    // Folded tails first, darker, behind the band.
    for (int side = 0; side < 2; ++side) {
        const qreal x0 = side == 0 ? r.left() : r.right();
        const qreal d = side == 0 ? 1 : -1;
        QPainterPath t;
        // Each tail runs 1.6 tail lengths inwards while the band starts at 1, so the band hides
        // the inner end. The notch sits at 0.59 of the height, halfway between the tail's top at
        // 0.18 and its bottom at 1.
        t.moveTo(x0, r.top() + h * 0.18);
        t.lineTo(x0 + d * tail * 1.6, r.top() + h * 0.18);
        t.lineTo(x0 + d * tail * 1.6, r.bottom());
        t.lineTo(x0, r.bottom());
        t.lineTo(x0 + d * notch, r.top() + h * 0.59);
        t.closeSubpath();
        p.fillPath(t, base.darker(170));
    }
    const QRectF band(r.left() + tail, r.top(), r.width() - 2 * tail, h * 0.82);
    QLinearGradient g(band.topLeft(), band.bottomLeft());
    g.setColorAt(0, base.lighter(150));
    g.setColorAt(0.45, base);
    g.setColorAt(1, base.darker(160));
    p.fillRect(band, g);
    p.save();
    p.setPen(QPen(palette::gold, std::max<qreal>(1.5, h * 0.05)));
    p.drawLine(QPointF(band.left(), band.top() + h * 0.08), QPointF(band.right(), band.top() + h * 0.08));
    p.drawLine(QPointF(band.left(), band.bottom() - h * 0.08), QPointF(band.right(), band.bottom() - h * 0.08));
    p.restore();
    QPainterPath bandPath;
    bandPath.addRect(band);
    gloss(p, bandPath, 90, 0.18);
}

void tableBackground(QPainter &p, const QRectF &r, const QColor &centre, const QColor &edge, quint32 seed, bool suits)
{
    // Positions here are measured from the origin, so the rectangle is expected to start at (0,
    // 0).
    QRadialGradient glow(QPointF(r.width() * 0.5, r.height() * 0.45), r.width() * 0.7);
    glow.setColorAt(0, centre);
    glow.setColorAt(1, edge);
    p.fillRect(r, glow);
    sunburst(p, QPointF(r.width() * 0.5, r.height() * 0.45), r.width() * 0.7, 40, QColor(255, 230, 170, 14));
    p.save();
    p.setPen(QPen(QColor(255, 220, 150, 14), 1.2));
    const qreal step = r.width() / 28;
    // Starts one height to the left because each line moves sideways by the full height; otherwise
    // the corners would have no lattice. Each step draws one line of either slope.
    for (qreal d = -r.height(); d < r.width() + r.height(); d += step) {
        p.drawLine(QPointF(d, 0), QPointF(d + r.height(), r.height()));
        p.drawLine(QPointF(d, r.height()), QPointF(d + r.height(), 0));
    }
    p.restore();
    if (suits) {
        QRandomGenerator random(seed);
        const Suit all[] = {Suit::Hearts, Suit::Spades, Suit::Diamonds, Suit::Clubs};
        for (int i = 0; i < 10; ++i) {
            const qreal size = r.height() * (0.1 + 0.16 * random.generateDouble());
            p.save();
            // Moving and turning the painter first lets each suit be drawn centred on the origin,
            // so it turns about its own middle, by up to 30 degrees either way.
            p.translate(r.width() * random.generateDouble(), r.height() * random.generateDouble());
            p.rotate(-30 + 60 * random.generateDouble());
            p.fillPath(suitPath(all[i % 4], QRectF(-size / 2, -size / 2, size, size)), QColor(255, 240, 210, 12));
            p.restore();
        }
    }
    // Mixing the seed with a constant gives the sparkles a different seed from the suits, while
    // the same input seed still repeats both.
    sparkles(p, r, 120, seed ^ 0x9e3779b9u, QColor(255, 236, 180, 110), r.height() * 0.009);
    // Last, so that it darkens the pattern and the sparkles along with the ground.
    vignette(p, r, 190);
}

void banner(QPainter &p, const QRectF &r, const QColor &base, const QStringList &lines, Fill fill)
{
    const qreal h = r.height();
    const qreal radius = h * 0.3;
    p.fillPath(roundedRect(r.adjusted(h * 0.04, h * 0.08, -h * 0.04, 0), radius), QColor(0, 0, 0, 110));
    const QRectF body = r.adjusted(0, 0, 0, -h * 0.06);
    panel(p, body, radius, base.lighter(130), base.darker(200));
    // Seeded from the wording, so different banners get different glints. The separator keeps the
    // lines "A", "B" distinct from a single "AB".
    sparkles(p, body.adjusted(h * 0.2, h * 0.15, -h * 0.2, -h * 0.15), 14, quint32(qHash(lines.join(QLatin1Char('|')))),
             QColor(255, 240, 200, 150), h * 0.08);
    gloss(p, roundedRect(body.adjusted(h * 0.1, h * 0.05, -h * 0.1, -h * 0.5), radius * 0.7), 70, 1.0);
    goldFrame(p, body, radius, h * 0.07);
    const QRectF text = body.adjusted(h * 0.35, h * 0.16, -h * 0.35, -h * 0.16);
    const int count = int(lines.size());
    for (int i = 0; i < count; ++i) {
        // The lines share the height equally: a banner 100 high has 62 for text, so two lines get
        // 31 each. Dividing inside the loop means an empty list never divides by zero.
        const qreal lineHeight = text.height() / count;
        label(p, QRectF(text.left(), text.top() + i * lineHeight, text.width(), lineHeight), lines[i],
              {.face = Face::Display, .fill = fill, .outlineRatio = 0.07, .goldRim = fill != Fill::Gold, .letterSpacing = 4});
    }
}

void goldenStand(QPainter &p, const QRectF &r)
{
    const qreal w = r.width(), h = r.height();
    const QRectF steps[] = {QRectF(w * 0.3, h * 0.1, w * 0.4, h * 0.3), QRectF(w * 0.18, h * 0.38, w * 0.64, h * 0.26),
                            QRectF(w * 0.04, h * 0.62, w * 0.92, h * 0.32)};
    // Painted from the top step down, so each lower step covers the bottom edge of the one above:
    // the first ends at 0.40 of the height and the second begins at 0.38. The shadow offset of 4
    // and the line width of 2 do not scale.
    for (QRectF s : steps) {
        s.translate(r.topLeft());
        p.fillPath(roundedRect(s.translated(0, 4), h * 0.05), QColor(0, 0, 0, 90));
        p.fillPath(roundedRect(s, h * 0.05), goldGradient(s));
        p.strokePath(roundedRect(s, h * 0.05), QPen(palette::goldShadow, 2));
    }
    glossyDisc(p, QRectF(r.left() + w * 0.46, r.top() + h * 0.16, h * 0.18, h * 0.18), palette::crimson);
}

// The tip is the lowest point and the body rises from it by 0.95 of the height, so callers place
// the pointer by what it points at.
void pointer(QPainter &p, const QPointF &tip, qreal width, qreal height)
{
    QPainterPath wedge;
    wedge.moveTo(tip);
    wedge.cubicTo(tip + QPointF(-width * 0.2, -height * 0.4), tip + QPointF(-width * 0.5, -height * 0.7),
                  tip + QPointF(-width * 0.5, -height * 0.95));
    wedge.lineTo(tip + QPointF(width * 0.5, -height * 0.95));
    wedge.cubicTo(tip + QPointF(width * 0.5, -height * 0.7), tip + QPointF(width * 0.2, -height * 0.4), tip);
    wedge.closeSubpath();
    p.fillPath(wedge.translated(0, height * 0.05), QColor(0, 0, 0, 110));
    // Stroked before the fill, which then covers the inner half of the line. At a width of 40 the
    // pen is 4 and a rim of 2 remains outside the gold.
    p.strokePath(wedge, QPen(palette::goldShadow, std::max<qreal>(1.5, width * 0.1), Qt::SolidLine, Qt::RoundCap,
                             Qt::RoundJoin));
    p.fillPath(wedge, goldGradient(wedge.boundingRect()));
    const qreal gem = width * 0.22;
    glossyDisc(p, QRectF(tip.x() - gem, tip.y() - height * 0.7 - gem, gem * 2, gem * 2), palette::crimson);
}

} // namespace painter
