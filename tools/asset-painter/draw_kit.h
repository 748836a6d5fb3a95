#pragma once

// Drawing pieces shared by every folder's painters, so the whole set reads as one casino look:
// deep reds, metallic gold, outlined display lettering, glossy plates.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

namespace painter {

namespace palette {
inline const QColor wine{0x2a, 0x00, 0x06};
inline const QColor maroon{0x5e, 0x02, 0x08};
inline const QColor crimson{0x9e, 0x0b, 0x14};
inline const QColor red{0xc8, 0x16, 0x1e};
inline const QColor brightRed{0xe8, 0x2a, 0x30};
inline const QColor goldLight{0xff, 0xf1, 0xb0};
inline const QColor gold{0xf0, 0xc2, 0x3a};
inline const QColor goldDeep{0xb8, 0x86, 0x0b};
inline const QColor goldShadow{0x6b, 0x45, 0x00};
inline const QColor ink{0x24, 0x06, 0x02}; // outlines of lettering
inline const QColor ivory{0xff, 0xfa, 0xec};
} // namespace palette

enum class Face {
    Display, // heavy serif for titles and names
    Sans,    // bold sans for badges and numbers
};

// The display faces are loaded by family name; a missing family falls back to the
// system's default so painting never fails (the runner warns once).
QFont font(Face face, qreal pixelSize);
QStringList missingFontFamilies();

// Metallic gold running top to bottom over `r`, with a bright band and a dark seam.
QLinearGradient goldGradient(const QRectF &r);
// Glossy red from light at the top to deep at the bottom.
QLinearGradient redGradient(const QRectF &r, const QColor &base = palette::red);

QPainterPath roundedRect(const QRectF &r, qreal radius);

// A gold band between `outer` and the rectangle `thickness` inside it, with dark edge lines.
void goldFrame(QPainter &p, const QRectF &outer, qreal radius, qreal thickness);
// A filled rounded panel lit from its centre.
void panel(QPainter &p, const QRectF &r, qreal radius, const QColor &centre, const QColor &edge);
// A white highlight over the top part of `shape`, the gloss of a lacquered surface.
void gloss(QPainter &p, const QPainterPath &shape, int alpha = 110, qreal depth = 0.5);

enum class Fill { Gold, White, Red };

struct LabelStyle {
    Face face = Face::Display;
    Fill fill = Fill::Gold;
    QColor outline = palette::ink;
    qreal outlineRatio = 0.07; // outline width as a share of the lettering's height
    bool goldRim = false;      // a thin gold line round the dark outline
    bool shadow = true;
    qreal letterSpacing = 2;   // percent of the font size, added between letters
};

// Lettering scaled to fit `box` (keeping its proportions), centred, outlined and shaded.
void label(QPainter &p, const QRectF &box, const QString &text, const LabelStyle &style = {});

// A pill-shaped plate with a gold rim and a glossy face of `base`.
void glossyPlate(QPainter &p, const QRectF &r, const QColor &base);
// A round button: gold ring, glossy face of `base`.
void glossyDisc(QPainter &p, const QRectF &r, const QColor &base);

enum class Suit { Hearts, Diamonds, Clubs, Spades };
// The suit's symbol filling `box`.
QPainterPath suitPath(Suit suit, const QRectF &box);
QColor suitColour(Suit suit);

QPainterPath starPath(const QPointF &centre, qreal outer, qreal inner, int points, qreal rotationDeg = -90);

// Alternating light wedges radiating from `centre`, faded towards `radius`.
void sunburst(QPainter &p, const QPointF &centre, qreal radius, int rays, const QColor &colour);
// A four-pointed glint.
void glint(QPainter &p, const QPointF &centre, qreal size, const QColor &colour);
// `count` glints and dots at seeded places inside `area`.
void sparkles(QPainter &p, const QRectF &area, int count, quint32 seed, const QColor &colour, qreal maxSize);
// Darkens towards the edges of `r`.
void vignette(QPainter &p, const QRectF &r, int alpha);

} // namespace painter
