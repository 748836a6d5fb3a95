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

// A card lying on a small felt tile: the board's cells are wider than high.
void boardCard(QPainter &p, const QRectF &r, Rank rank, WSuit suit)
{
    framedPanel(p, r, QColor(0x1a, 0x7a, 0x44), QColor(0x04, 0x2a, 0x14), 0.1, 0.035);
    const QRectF card = r.adjusted(r.width() * 0.06, r.height() * 0.08, -r.width() * 0.06, -r.height() * 0.08);
    cardFace(p, card, rankLetter(rank), kitSuit(suit));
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

// A header plate of the board: a symbol or letter at the left, words at the right.
void headerPlate(QPainter &p, const QRectF &r, const QColor &centre, const QColor &edge, const QStringList &words,
                 const std::function<void(const QRectF &)> &emblem)
{
    framedPanel(p, r, centre, edge, 0.18, 0.07);
    const qreal h = r.height();
    const QRectF emblemBox(r.left() + h * 0.14, r.top() + h * 0.14, h * 0.72, h * 0.72);
    if (emblem)
        emblem(emblemBox);
    const QRectF text(emblem ? emblemBox.right() + h * 0.08 : r.left() + h * 0.2, r.top() + h * 0.16,
                      r.right() - h * 0.2 - (emblem ? emblemBox.right() + h * 0.08 : r.left() + h * 0.2),
                      h * 0.68);
    const int lines = int(words.size());
    for (int i = 0; i < lines; ++i)
        label(p, QRectF(text.left(), text.top() + i * text.height() / lines, text.width(), text.height() / lines),
              words[i], {.face = Face::Sans, .fill = Fill::Gold, .outlineRatio = 0.07, .letterSpacing = 4});
}

} // namespace

void addCardImages(Catalog &c)
{
    for (Rank rank : allRanks) {
        const QString letter = rankLetter(rank);
        for (WSuit suit : allSuits) {
            c.image(QStringLiteral("assets/card_icons/%1_%2.png").arg(iconSuit(suit), letter), {90, 126},
                    [=](QPainter &p, const QRectF &r) { cardFace(p, r, letter, kitSuit(suit)); });
            c.image(QStringLiteral("assets/lucky_16/%1_%2.png").arg(boardSuit(suit), letter.toLower()), {280, 200},
                    [=](QPainter &p, const QRectF &r) { boardCard(p, r, rank, suit); });
        }
        // Rank icons of the row headers and result pictures.
        c.image(QStringLiteral("assets/lucky_12/%1.png").arg(letter.toLower()), {128, 128},
                [=](QPainter &p, const QRectF &r) { letterIcon(p, r, letter, Fill::Gold); });
        // Lucky 16's rank headers: a green plate per rank.
        c.image(QStringLiteral("assets/lucky_16/green_%1.png").arg(letter.toLower()), {200, 140},
                [=](QPainter &p, const QRectF &r) {
                    framedPanel(p, r, QColor(0x2a, 0xa0, 0x4a), QColor(0x06, 0x3a, 0x16), 0.16, 0.06);
                    letterIcon(p, r.adjusted(r.width() * 0.08, r.height() * 0.1, -r.width() * 0.42, -r.height() * 0.1),
                               letter, Fill::Gold);
                    label(p, r.adjusted(r.width() * 0.55, r.height() * 0.3, -r.width() * 0.1, -r.height() * 0.3),
                          QStringLiteral("ALL"), {.face = Face::Sans, .fill = Fill::White, .letterSpacing = 4});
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
        c.image(QStringLiteral("assets/lucky_new/all_%1.png").arg(QLatin1String(s.column)), {260, 120},
                [=](QPainter &p, const QRectF &r) {
                    headerPlate(p, r, QColor(0xd8, 0x2a, 0x2a), QColor(0x4a, 0x02, 0x08),
                                {QStringLiteral("ALL"), name}, [&](const QRectF &box) { suitIcon(p, box, suit); });
                });
    }
    for (Rank rank : {Rank::Jack, Rank::Queen, Rank::King}) {
        const QString words = rankName(rank, true);
        c.image(QStringLiteral("assets/lucky_new/all_%1.png").arg(words.toLower()), {300, 110},
                [=](QPainter &p, const QRectF &r) {
                    // The page draws the rank icon at the cell's left; the words keep to the right.
                    framedPanel(p, r, QColor(0x2a, 0x5a, 0xd8), QColor(0x06, 0x10, 0x40), 0.18, 0.07);
                    label(p, r.adjusted(r.width() * 0.3, r.height() * 0.22, -r.width() * 0.06, -r.height() * 0.22),
                          QStringLiteral("ALL ") + words,
                          {.face = Face::Sans, .fill = Fill::Gold, .outlineRatio = 0.07, .letterSpacing = 4});
                });
    }
}

} // namespace painter
