// Card pictures, rank and suit icons, and the rank-row and suit-column headers of the card games.

#include "catalog.h"
#include "game_kit.h"
#include "painters/painters.h"

#include <QPainter>

namespace painter {

namespace {

using vg::wheels::Rank;
using WSuit = vg::wheels::Suit;

constexpr Rank allRanks[] = {Rank::Jack, Rank::Queen, Rank::King, Rank::Ace};
constexpr WSuit allSuits[] = {WSuit::Hearts, WSuit::Spades, WSuit::Diamonds, WSuit::Clubs};

// The spellings of the file names: "HEART_J" for the icons, "heart_j" (hukum spades, eta
// diamonds, chidi clubs) for the board pictures.
QString iconSuit(WSuit suit)
{
    switch (suit) {
    case WSuit::Hearts:
        return QStringLiteral("HEART");
    case WSuit::Spades:
        return QStringLiteral("SPADE");
    case WSuit::Diamonds:
        return QStringLiteral("DIAMOND");
    case WSuit::Clubs:
        return QStringLiteral("CLUB");
    }
    return {};
}

QString boardSuit(WSuit suit)
{
    switch (suit) {
    case WSuit::Hearts:
        return QStringLiteral("heart");
    case WSuit::Spades:
        return QStringLiteral("hukum");
    case WSuit::Diamonds:
        return QStringLiteral("eta");
    case WSuit::Clubs:
        return QStringLiteral("chidi");
    }
    return {};
}

// A card lying on a small felt tile, 1.3 : 1 like the board cells that show it. The pages lay
// a ribbon over the lower part of the cell (up to 45 % of its height), so the rank and suit
// stand in the upper half, over a gold rule, and the card's foot is plain paper.
void boardCard(QPainter &p, const QRectF &r, Rank rank, WSuit suit)
{
    framedPanel(p, r, QColor(0x1a, 0x7a, 0x44), QColor(0x04, 0x2a, 0x14), 0.1, 0.035);
    const QRectF card = r.adjusted(r.width() * 0.06, r.height() * 0.06, -r.width() * 0.06, -r.height() * 0.05);
    const qreal unit = std::min(card.width(), card.height());
    cardPaper(p, card, unit, unit * 0.08);
    const qreal faceBottom = r.top() + r.height() * 0.54;
    p.save();
    p.setPen(QPen(QColor(0xd8, 0xb0, 0x50), unit * 0.015));
    for (qreal y : {faceBottom + r.height() * 0.03, faceBottom + r.height() * 0.055})
        p.drawLine(QPointF(card.left() + card.width() * 0.12, y), QPointF(card.right() - card.width() * 0.12, y));
    p.restore();

    const QRectF face(card.left() + card.width() * 0.1, card.top() + unit * 0.06, card.width() * 0.8,
                      faceBottom - card.top() - unit * 0.08);
    cardPips(p, QRectF(face.left(), face.top(), face.width() * 0.46, face.height()),
             QRectF(face.left() + face.width() * 0.54, face.top() + face.height() * 0.05, face.width() * 0.46,
                    face.height() * 0.9),
             rankLetter(rank), kitSuit(suit));
}

// A letter standing on its own, for result pictures and row icons.
void letterIcon(QPainter &p, const QRectF &r, const QString &letter, Fill fill)
{
    label(p, r.adjusted(r.width() * 0.06, r.height() * 0.04, -r.width() * 0.06, -r.height() * 0.04), letter,
          {.face = Face::Display, .fill = fill, .outlineRatio = 0.07, .goldRim = fill != Fill::Gold, .letterSpacing = 0});
}

void suitIcon(QPainter &p, const QRectF &r, Suit suit)
{
    const QRectF box = r.adjusted(r.width() * 0.1, r.height() * 0.1, -r.width() * 0.1, -r.height() * 0.1);
    const QPainterPath symbol = suitPath(suit, box);
    p.fillPath(symbol.translated(0, r.height() * 0.03), QColor(0, 0, 0, 100));
    p.strokePath(symbol, QPen(goldGradient(box), r.width() * 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(symbol, QPen(palette::ink, r.width() * 0.025, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QColor ink = suitColour(suit);
    QLinearGradient shade(box.topLeft(), box.bottomLeft());
    shade.setColorAt(0, ink.lighter(suit == Suit::Spades || suit == Suit::Clubs ? 300 : 150));
    shade.setColorAt(1, ink.darker(120));
    p.fillPath(symbol, shade);
    gloss(p, symbol, 100, 0.5);
}

// A bet plate of Lucky Card New's board, shaped like the cell that shows it: its words across
// the top, and below them a dark socket where the page draws "Play" in white or the stake's
// chip: a square of half the height centred at (`socketX` of the width, 0.66 of the height).
void betPlate(QPainter &p, const QRectF &r, const QColor &centre, const QColor &edge, const QString &words,
              qreal socketX)
{
    framedPanel(p, r, centre, edge, 0.16, 0.06);
    const qreal h = r.height();
    label(p, QRectF(r.left() + r.width() * 0.1, r.top() + h * 0.1, r.width() * 0.8, h * 0.24), words,
          {.face = Face::Sans, .fill = Fill::Gold, .outlineRatio = 0.08, .letterSpacing = 3});
    const qreal socketW = r.width() * 0.47;
    const QRectF socket(r.left() + r.width() * socketX - socketW / 2, r.top() + h * 0.4, socketW, h * 0.52);
    const QPainterPath hole = roundedRect(socket, socket.height() * 0.5);
    p.fillPath(hole, QColor(0x12, 0x02, 0x06, 220));
    p.strokePath(hole, QPen(goldGradient(socket), std::max<qreal>(1.5, h * 0.02)));
}

} // namespace

void addCardImages(Catalog &c)
{
    for (Rank rank : allRanks) {
        const QString letter = rankLetter(rank);
        for (WSuit suit : allSuits) {
            c.image(QStringLiteral("assets/card_icons/%1_%2.png").arg(iconSuit(suit), letter), {90, 126},
                    [=](QPainter &p, const QRectF &r) { cardFace(p, r, letter, kitSuit(suit)); });
            c.image(QStringLiteral("assets/lucky_16/%1_%2.png").arg(boardSuit(suit), letter.toLower()), {260, 200},
                    [=](QPainter &p, const QRectF &r) { boardCard(p, r, rank, suit); });
        }
        // Rank icons of the row headers and result pictures.
        c.image(QStringLiteral("assets/lucky_12/%1.png").arg(letter.toLower()), {128, 128},
                [=](QPainter &p, const QRectF &r) { letterIcon(p, r, letter, Fill::Gold); });
        // Lucky 16's rank headers: a green plate per rank, drawn for the wide screen's box (0.07 of
        // the width by 0.08 of the height). The page puts "Play" or a chip in the middle, so the
        // rank sits left of a dark socket and "ALL" right of it.
        c.image(QStringLiteral("assets/lucky_16/green_%1.png").arg(letter.toLower()), {200, 128},
                [=](QPainter &p, const QRectF &r) {
                    framedPanel(p, r, QColor(0x2a, 0xa0, 0x4a), QColor(0x06, 0x3a, 0x16), 0.16, 0.06);
                    const qreal w = r.width(), h = r.height();
                    letterIcon(p, QRectF(r.left() + w * 0.03, r.top() + h * 0.14, w * 0.26, h * 0.72), letter,
                               Fill::Gold);
                    const QRectF socket(r.left() + w * 0.3, r.top() + h * 0.16, w * 0.4, h * 0.68);
                    const QPainterPath hole = roundedRect(socket, socket.height() * 0.5);
                    p.fillPath(hole, QColor(0x04, 0x24, 0x0c, 215));
                    p.strokePath(hole, QPen(goldGradient(socket), std::max<qreal>(1.5, h * 0.025)));
                    label(p, QRectF(r.left() + w * 0.72, r.top() + h * 0.32, w * 0.24, h * 0.36),
                          QStringLiteral("ALL"), {.face = Face::Sans, .fill = Fill::White, .letterSpacing = 2});
                });
    }
    // White letters for the result on the dark centre disc.
    for (Rank rank : {Rank::Jack, Rank::Queen, Rank::King})
        c.image(QStringLiteral("assets/lucky_12/white_%1.png").arg(rankLetter(rank).toLower()), {128, 128},
                [=](QPainter &p, const QRectF &r) { letterIcon(p, r, rankLetter(rank), Fill::White); });

    const struct {
        WSuit suit;
        const char *icon;   // assets/lucky_12/<icon>.png
        const char *header; // assets/lucky_16/l_<header>.png
        const char *column; // assets/lucky_new/all_<column>.png
    } suits[] = {{WSuit::Hearts, "h", "heart", "h"},
                 {WSuit::Spades, "s", "shep", "s"},
                 {WSuit::Diamonds, "d", "diamond", "d"},
                 {WSuit::Clubs, "c", "club", "c"}};
    for (const auto &s : suits) {
        const Suit suit = kitSuit(s.suit);
        c.image(QStringLiteral("assets/lucky_12/%1.png").arg(QLatin1String(s.icon)), {128, 128},
                [=](QPainter &p, const QRectF &r) { suitIcon(p, r, suit); });
        c.image(QStringLiteral("assets/lucky_16/l_%1.png").arg(QLatin1String(s.header)), {200, 140},
                [=](QPainter &p, const QRectF &r) {
                    framedPanel(p, r, QColor(0xff, 0xf8, 0xe8), QColor(0xd8, 0xc8, 0xa8), 0.16, 0.06);
                    suitIcon(p, r.adjusted(r.width() * 0.26, r.height() * 0.1, -r.width() * 0.26, -r.height() * 0.1),
                             suit);
                });
        const QString name = suitName(s.suit);
        c.image(QStringLiteral("assets/lucky_new/all_%1.png").arg(QLatin1String(s.column)), {258, 160},
                [=](QPainter &p, const QRectF &r) {
                    betPlate(p, r, QColor(0xd8, 0x2a, 0x2a), QColor(0x4a, 0x02, 0x08), QStringLiteral("ALL ") + name, 0.5);
                    // A suit on either side of the socket.
                    const qreal side = std::min(r.height() * 0.34, r.width() * 0.2);
                    for (qreal x : {0.15, 0.85})
                        suitIcon(p, QRectF(r.left() + r.width() * x - side / 2, r.top() + r.height() * 0.66 - side / 2, side, side),
                                 suit);
                });
    }
    for (Rank rank : {Rank::Jack, Rank::Queen, Rank::King}) {
        const QString words = rankName(rank, true);
        c.image(QStringLiteral("assets/lucky_new/all_%1.png").arg(words.toLower()), {248, 200},
                [=](QPainter &p, const QRectF &r) {
                    // The page draws the rank icon at the cell's left, beside the socket.
                    betPlate(p, r, QColor(0x2a, 0x5a, 0xd8), QColor(0x06, 0x10, 0x40), QStringLiteral("ALL ") + words,
                             0.66);
                });
    }
}

} // namespace painter
