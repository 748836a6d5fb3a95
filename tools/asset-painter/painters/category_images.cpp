// The lobby's game tiles: a gold-framed panel in the game's colour, an emblem, and the
// game's name on a plate. Drawn at the tile's shape on a 16:9 window (15 % wide, 25 % high).

#include "catalog.h"
#include "draw_kit.h"
#include "painters/painters.h"

#include <QPainter>

#include <cmath>
#include <functional>
#include <numbers>

namespace painter {

namespace {

// Gives the catalog three tile pictures, each an output path, this shared size and a lambda that
// paints it. Each lambda goes through paintTile, which lays down the shadow, panel, rays and
// sparkles, calls the emblem function it was given, then puts the name plate and the outer frame
// on top. The emblem functions know nothing of the tile: they place and size themselves by the box
// they receive. What differs from tile to tile is the Theme, the name and the emblem.
const QSize tileSize(432, 405);

struct Theme {
    // The themes below are brace-initialised by position, so reordering these three fields would
    // swap colours without a compile error.
    QColor centre;
    QColor edge;
    // Carries a low alpha, 55 to 60 of 255 in the themes below, so the rays only tint the panel
    // under them.
    QColor rays;
};

using Emblem = std::function<void(QPainter &, const QRectF &)>;

// Paints from back to front, so the order of the calls decides what covers what. Most sizes are
// fractions of r: a 432 x 405 tile gets a frame about 14.7 thick and an inner panel of about 397 x
// 368.
void paintTile(QPainter &p, const QRectF &r, const Theme &theme, const QString &name, const Emblem &emblem)
{
    // The bottom margin is 5 rather than 3 because the shadow below is this same shape moved down
    // by 3 and must still fit on the canvas.
    const QRectF outer = r.adjusted(3, 3, -3, -5);
    const qreal radius = r.width() * 0.07;
    const qreal frame = r.width() * 0.034;
    const QRectF inner = outer.adjusted(frame, frame, -frame, -frame);
    // Taking the frame's thickness off the radius keeps the inner and outer corners concentric:
    // about 30.2 - 14.7 = 15.6.
    const QPainterPath innerPath = roundedRect(inner, radius - frame);

    p.fillPath(roundedRect(outer.translated(0, 3), radius), QColor(0, 0, 0, 110));
    panel(p, inner, radius - frame, theme.centre, theme.edge);
    p.save();
    // The rays reach 0.75 of the panel's height, about 276, while the side edges are only about
    // 198 from their centre. Without the clip they would spill past the rounded panel.
    p.setClipPath(innerPath);
    sunburst(p, QPointF(inner.center().x(), inner.top() + inner.height() * 0.38), inner.height() * 0.75, 20,
             theme.rays);
    // Hashing the name gives this call a number that follows the tile's text, so a new tile needs
    // no constant of its own.
    sparkles(p, inner, 18, quint32(qHash(name)), QColor(255, 240, 200, 150), 8);
    p.restore();

    // Ends at 67 % of the panel's height, while the plate starts at 73 %. The clip is already
    // lifted here, so an emblem that strays outside this box is not cut off.
    const QRectF emblemBox(inner.left() + inner.width() * 0.12, inner.top() + inner.height() * 0.05,
                           inner.width() * 0.76, inner.height() * 0.62);
    emblem(p, emblemBox);

    // Comes after the emblem on purpose: the lower corners of the tilted cards in cardFanEmblem
    // dip to about 74.5 % of the panel's height, and the plate covers them.
    const QRectF plate(inner.left() + inner.width() * 0.05, inner.bottom() - inner.height() * 0.27,
                       inner.width() * 0.9, inner.height() * 0.22);
    const qreal plateRadius = plate.height() * 0.3;
    p.fillPath(roundedRect(plate, plateRadius), QColor(0x1c, 0x02, 0x06, 230));
    gloss(p, roundedRect(plate.adjusted(4, 3, -4, -plate.height() * 0.5), plateRadius * 0.6), 50, 1.0);
    goldFrame(p, plate, plateRadius, plate.height() * 0.07);
    label(p, plate.adjusted(plate.width() * 0.05, plate.height() * 0.16, -plate.width() * 0.05, -plate.height() * 0.12),
          name, {.outlineRatio = 0.06, .letterSpacing = 3});

    // Goes on last so that it lies over the panel's edge.
    goldFrame(p, outer, radius, frame);
}

// A wheel of twelve segments round a "12" hub, with its pointer on top.
void wheelEmblem(QPainter &p, const QRectF &box)
{
    // The shorter side sets the size, so the wheel stays round in a box that is wider than tall.
    const qreal radius = std::min(box.width(), box.height()) / 2 * 0.94;
    // Moved down by 0.04 of the radius to make up for the pointer, whose top edge stands 1.04
    // radii above this centre.
    const QPointF c(box.center().x(), box.center().y() + radius * 0.04);
    const QRectF rim(c.x() - radius, c.y() - radius, radius * 2, radius * 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawEllipse(rim.translated(0, 4));
    p.setBrush(goldGradient(rim));
    p.drawEllipse(rim);
    // The face covers all but the outer 12 % of the gold disc, and what stays visible is the rim.
    const qreal face = radius * 0.88;
    const QRectF faceRect(c.x() - face, c.y() - face, face * 2, face * 2);
    const Suit suits[] = {Suit::Hearts, Suit::Spades, Suit::Diamonds, Suit::Clubs};
    for (int i = 0; i < 12; ++i) {
        QPainterPath segment;
        segment.moveTo(c);
        // Qt measures arc angles anticlockwise from three o'clock, so starting at 90 and sweeping
        // -30 puts segment 0 between twelve and one o'clock and lets the rest follow clockwise.
        segment.arcTo(faceRect, 90 - i * 30.0, -30);
        segment.closeSubpath();
        QRadialGradient shade(c, face);
        const QColor base = i % 2 == 0 ? QColor(0xc8, 0x16, 0x1e) : QColor(0x1c, 0x1c, 0x22);
        shade.setColorAt(0, base.lighter(140));
        shade.setColorAt(1, base);
        p.fillPath(segment, shade);
        // Middle of the segment in radians, 75 degrees for segment 0. The sine is subtracted below
        // because y grows downwards, which puts that suit at 0.18 face right of the centre and
        // 0.68 above it.
        const qreal mid = (90 - i * 30.0 - 15) * std::numbers::pi / 180;
        const QPointF at(c.x() + std::cos(mid) * face * 0.7, c.y() - std::sin(mid) * face * 0.7);
        const qreal s = face * 0.2;
        // The suits repeat every four segments and the colours every two, so hearts and diamonds
        // land on red, spades and clubs on black.
        p.fillPath(suitPath(suits[i % 4], QRectF(at.x() - s / 2, at.y() - s / 2, s, s)), palette::ivory);
    }
    p.setPen(QPen(palette::gold, face * 0.025));
    // A separate pass after all the fills; drawn inside the first loop, half of a divider's width
    // would be covered by the next segment.
    for (int i = 0; i < 12; ++i) {
        const qreal a = (90 - i * 30.0) * std::numbers::pi / 180;
        p.drawLine(c, QPointF(c.x() + std::cos(a) * face, c.y() - std::sin(a) * face));
    }
    // Also hides the point where the twelve dividers meet.
    const qreal hub = face * 0.42;
    glossyDisc(p, QRectF(c.x() - hub, c.y() - hub, hub * 2, hub * 2), palette::crimson);
    label(p, QRectF(c.x() - hub * 0.62, c.y() - hub * 0.5, hub * 1.24, hub * 1.0), QStringLiteral("12"),
          {.face = Face::Sans, .fill = Fill::White, .outlineRatio = 0.06, .shadow = false, .letterSpacing = 0});
    QPainterPath pointer;
    // The tip at 0.76 of the radius reaches past the face's edge at 0.88, so the pointer overlaps
    // the segments, right on the divider between the last and the first.
    pointer.moveTo(c.x() - radius * 0.14, c.y() - radius * 1.04);
    pointer.lineTo(c.x() + radius * 0.14, c.y() - radius * 1.04);
    pointer.lineTo(c.x(), c.y() - radius * 0.76);
    pointer.closeSubpath();
    p.strokePath(pointer, QPen(palette::ink, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(pointer, goldGradient(pointer.boundingRect()));
}

// Lays out everything from the card's own rectangle, so the caller can rotate the painter and pass
// an upright card.
void playingCard(QPainter &p, const QRectF &card, const QString &rank, Suit suit)
{
    const qreal radius = card.width() * 0.09;
    p.fillPath(roundedRect(card.translated(2, 4), radius), QColor(0, 0, 0, 90));
    QLinearGradient paper(card.topLeft(), card.bottomRight());
    paper.setColorAt(0, Qt::white);
    paper.setColorAt(1, QColor(0xee, 0xe6, 0xd8));
    p.fillPath(roundedRect(card, radius), paper);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(palette::goldDeep, card.width() * 0.025));
    p.drawPath(roundedRect(card.adjusted(card.width() * 0.05, card.width() * 0.05, -card.width() * 0.05,
                                         -card.width() * 0.05),
                           radius * 0.6));
    const QColor ink = suitColour(suit);
    QFont f = font(Face::Display, card.width() * 0.3);
    QPainterPath letter;
    letter.addText(0, 0, f, rank);
    const QRectF lb = letter.boundingRect();
    // Subtracting the glyph's bounding box puts its visible top left corner exactly 0.1 card
    // widths in, whatever side bearing or ascent the font has.
    letter.translate(card.left() + card.width() * 0.1 - lb.left(), card.top() + card.width() * 0.1 - lb.top());
    p.fillPath(letter, ink);
    const qreal small = card.width() * 0.18;
    // Hangs from the bottom of the moved letter, so a rank with a deeper shape pushes its suit
    // down instead of touching it.
    p.fillPath(suitPath(suit, QRectF(card.left() + card.width() * 0.1, letter.boundingRect().bottom() + card.width() * 0.04,
                                     small, small)),
               ink);
    const qreal big = card.width() * 0.52;
    const QRectF centre(card.center().x() - big / 2, card.center().y() - big / 2 + card.height() * 0.06, big, big);
    p.fillPath(suitPath(suit, centre), ink);
}

// A fan of three court cards.
void cardFanEmblem(QPainter &p, const QRectF &box)
{
    const qreal h = box.height() * 0.86;
    const qreal w = h * 0.68;
    // Lies below the cards, so turning about it spreads their tops apart while their lower ends
    // stay close together.
    const QPointF pivot(box.center().x(), box.bottom() + h * 0.1);
    const struct {
        qreal angle;
        const char *rank;
        Suit suit;
    } cards[] = {{-20, "J", Suit::Spades}, {0, "Q", Suit::Diamonds}, {20, "K", Suit::Hearts}};
    // Array order is stacking order: the jack leans left at the back, the king leans right in
    // front.
    for (const auto &card : cards) {
        p.save();
        p.translate(pivot);
        p.rotate(card.angle);
        // In the turned coordinates the card stands above the pivot, its lower edge 0.08 h away
        // from it.
        playingCard(p, QRectF(-w / 2, -h * 1.08, w, h), QString::fromLatin1(card.rank), card.suit);
        p.restore();
    }
    glint(p, QPointF(box.right() - box.width() * 0.12, box.top() + box.height() * 0.1), box.height() * 0.09,
          QColor(255, 255, 240, 230));
}

// Three reel windows showing 7 7 7 in a gold cabinet.
void reelsEmblem(QPainter &p, const QRectF &box)
{
    const QRectF cabinet(box.left(), box.top() + box.height() * 0.16, box.width(), box.height() * 0.72);
    const qreal radius = cabinet.height() * 0.14;
    p.fillPath(roundedRect(cabinet.translated(0, 4), radius), QColor(0, 0, 0, 110));
    p.fillPath(roundedRect(cabinet, radius), redGradient(cabinet, palette::crimson));
    goldFrame(p, cabinet, radius, cabinet.height() * 0.07);
    // Twice the frame's thickness of 0.07, which leaves a strip of red between the gold and the
    // windows.
    const qreal pad = cabinet.height() * 0.14;
    const qreal gap = cabinet.width() * 0.035;
    // What is left after two pads and two gaps, split in three: on this tile about (301 - 46 - 21)
    // / 3 = 78.
    const qreal windowWidth = (cabinet.width() - 2 * pad - 2 * gap) / 3;
    for (int i = 0; i < 3; ++i) {
        const QRectF window(cabinet.left() + pad + i * (windowWidth + gap), cabinet.top() + pad, windowWidth,
                            cabinet.height() - 2 * pad);
        // Grey at both ends and white from 30 to 70 % makes the flat window look like a curved
        // drum.
        QLinearGradient drum(window.topLeft(), window.bottomLeft());
        drum.setColorAt(0, QColor(0xb8, 0xb0, 0xa0));
        drum.setColorAt(0.3, Qt::white);
        drum.setColorAt(0.7, Qt::white);
        drum.setColorAt(1, QColor(0xb8, 0xb0, 0xa0));
        p.fillPath(roundedRect(window, window.width() * 0.12), drum);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(palette::goldShadow, 2));
        p.drawPath(roundedRect(window, window.width() * 0.12));
        label(p, window.adjusted(window.width() * 0.14, window.height() * 0.12, -window.width() * 0.14,
                                 -window.height() * 0.1),
              QStringLiteral("7"),
              {.fill = Fill::Red, .outline = QColor(0x30, 0x00, 0x02), .outlineRatio = 0.05, .shadow = false,
               .letterSpacing = 0});
    }
    // Marquee lights along the top.
    for (int i = 0; i < 7; ++i) {
        // Steps of 0.12 from 0.14 end at 0.86, so the row is centred over the cabinet.
        const QPointF at(cabinet.left() + cabinet.width() * (0.14 + i * 0.12), box.top() + box.height() * 0.08);
        glint(p, at, box.height() * 0.05, QColor(255, 236, 160, 240));
    }
}

} // namespace

// A further game needs one more call here, plus an emblem function with the same signature as the
// three above.
void addCategoryImages(Catalog &c)
{
    c.image(QStringLiteral("assets/category/lucky_12.png"), tileSize, [](QPainter &p, const QRectF &r) {
        paintTile(p, r, {QColor(0xd8, 0x2a, 0x2a), QColor(0x46, 0x02, 0x08), QColor(255, 210, 120, 60)},
                  QStringLiteral("LUCKY 12"), wheelEmblem);
    });
    c.image(QStringLiteral("assets/category/lucky_card.png"), tileSize, [](QPainter &p, const QRectF &r) {
        paintTile(p, r, {QColor(0x36, 0x6c, 0xd8), QColor(0x08, 0x12, 0x3c), QColor(200, 225, 255, 55)},
                  QStringLiteral("LUCKY CARD"), cardFanEmblem);
    });
    c.image(QStringLiteral("assets/category/triple_chance_cat.png"), tileSize, [](QPainter &p, const QRectF &r) {
        paintTile(p, r, {QColor(0x26, 0xa8, 0x58), QColor(0x04, 0x2c, 0x16), QColor(230, 255, 190, 55)},
                  QStringLiteral("TRIPLE CHANCE"), reelsEmblem);
    });
}

} // namespace painter
