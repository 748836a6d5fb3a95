#pragma once

// Larger pieces built from draw_kit that the game screens share: card faces, chips,
// multiplier badges, framed panels, worded plates and buttons, round icons, ribbons,
// table backgrounds and message banners.

#include "draw_kit.h"

#include "games/common/wheel_layouts.h"

#include <QStringList>

namespace painter {

Suit kitSuit(vg::wheels::Suit suit);
QString rankLetter(vg::wheels::Rank rank);
QString rankName(vg::wheels::Rank rank, bool plural); // "JACK" / "JACKS"
QString suitName(vg::wheels::Suit suit);              // "HEARTS"

// A playing card filling `r`: paper, a gold inner line, the rank and suit in two corners
// and, large, the rank letter beside (landscape) or above (portrait) the suit.
void cardFace(QPainter &p, const QRectF &r, const QString &rank, Suit suit);
// A card's paper filling `card` with its shadow and gold edge; `unit` its shorter side.
void cardPaper(QPainter &p, const QRectF &card, qreal unit, qreal radius);
// A card's big rank letter in `rankBox` and its suit in the square centred in `suitBox`.
void cardPips(QPainter &p, const QRectF &rankBox, const QRectF &suitBox, const QString &rank, Suit suit);

// A casino chip: ring of `base` with six ivory edge inserts, a gold line and an ivory inlay
// (light, so that values written over it in black stay readable); `text` on the inlay.
void chip(QPainter &p, const QRectF &r, const QColor &base, const QString &text = {});

// A chip whose whole middle is a dark glossy disc (radius 0.72 of the chip's), for a word the
// page writes over it in white.
void promptChip(QPainter &p, const QRectF &r, const QColor &base);

// A gold medallion with a red centre reading "<n>x".
void multiplierBadge(QPainter &p, const QRectF &r, int multiplier);

// A panel lit from its centre inside a gold frame; `radius` and `frame` as shares of the
// shorter side.
void framedPanel(QPainter &p, const QRectF &r, const QColor &centre, const QColor &edge, qreal radius = 0.12,
                 qreal frame = 0.06);

// A glossy pill with a gold rim and, when given, a word on it.
void wordPlate(QPainter &p, const QRectF &r, const QColor &base, const QString &text = {},
               Fill fill = Fill::White);

// A lacquered rounded button with a thin gold edge and, when given, a word on it.
void roundedButton(QPainter &p, const QRectF &r, const QColor &base, const QString &text = {},
                   qreal radius = 0.28, Fill fill = Fill::White);

enum class Glyph { Close, Info, Sound, SoundOff, Calendar, ArrowLeft, ArrowRight, Claim };
// A round glossy button with a white symbol.
void glyphIcon(QPainter &p, const QRectF &r, const QColor &base, Glyph glyph);

// A satin ribbon across `r` with folded, notched ends. The pages write over the middle of its
// band in white, so the gloss stays on the band's top edge.
void ribbon(QPainter &p, const QRectF &r, const QColor &base);

// A full-window table background: a glow from `centre` to `edge`, a faint lattice, faint
// suits (when `suits`), sparkles and a vignette.
void tableBackground(QPainter &p, const QRectF &r, const QColor &centre, const QColor &edge, quint32 seed,
                     bool suits);

// A wide banner plate with one or two lines of lettering.
void banner(QPainter &p, const QRectF &r, const QColor &base, const QStringList &lines,
            Fill fill = Fill::Gold);

// A stepped gold pedestal filling `r`.
void goldenStand(QPainter &p, const QRectF &r);

// A white wedge pointing down at `tip`, `width` wide and `height` tall, with a gold rim.
void pointer(QPainter &p, const QPointF &tip, qreal width, qreal height);

} // namespace painter
