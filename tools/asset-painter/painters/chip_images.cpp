// Chips of every game, the faces of chip stacks, and the multiplier badges.

#include "catalog.h"
#include "game_kit.h"
#include "painters/painters.h"

#include <QPainter>

namespace painter {

namespace {

// One colour per denomination, the same in every game.
QColor chipColour(int value)
{
    switch (value) {
    case 1:
        return QColor(0x8a, 0x8a, 0x96);
    case 2:
        return QColor(0xd8, 0x4a, 0x9a);
    case 5:
        return QColor(0xc8, 0x16, 0x1e);
    case 10:
        return QColor(0x1f, 0x4f, 0xb8);
    case 20:
        return QColor(0xe0, 0x6a, 0x10);
    case 50:
        return QColor(0x12, 0x7a, 0x3a);
    case 100:
        return QColor(0x22, 0x22, 0x2a);
    case 500:
        return QColor(0x6a, 0x1f, 0xa0);
    case 1000:
        return QColor(0xc9, 0x96, 0x00);
    case 3000:
        return QColor(0x0a, 0x86, 0xa8);
    }
    return QColor(0x60, 0x60, 0x60);
}

// A stack of three chips seen from above at a slant, for a bet standing on the board.
void chipStack(QPainter &p, const QRectF &r, const QColor &base)
{
    const qreal h = r.height();
    for (int i = 2; i >= 0; --i) {
        const QRectF layer = r.adjusted(r.width() * 0.04, h * (0.04 + 0.07 * i), -r.width() * 0.04,
                                        -h * (0.18 - 0.07 * i));
        p.save();
        p.setPen(QPen(base.darker(200), std::max<qreal>(1, h * 0.015)));
        p.setBrush(i == 0 ? base : base.darker(130 + 15 * i));
        p.drawEllipse(layer);
        p.restore();
    }
    chip(p, r.adjusted(r.width() * 0.04, h * 0.02, -r.width() * 0.04, -h * 0.16), base);
}

} // namespace

void addChipImages(Catalog &c)
{
    // Lucky 16's chip pictures: the games write the stake over them, and the same picture serves
    // several stakes, so they carry only their colour.
    for (int value : {5, 10, 20, 50, 100, 500})
        c.image(QStringLiteral("assets/lucky_16/l_c_%1.png").arg(value), {160, 160},
                [value](QPainter &p, const QRectF &r) { chip(p, r, chipColour(value)); });
    for (int value : {1, 2, 5, 10, 50, 100, 500})
        c.image(QStringLiteral("assets/lucky_new/chip_%1.png").arg(value), {160, 160},
                [value](QPainter &p, const QRectF &r) { chip(p, r, chipColour(value), QString::number(value)); });
    // Spin to Win writes each chip's value over its picture: the pictures carry only the colour.
    for (int value : {5, 10, 50, 100, 500})
        c.image(QStringLiteral("assets/spin/s_c_%1.png").arg(value), {160, 160},
                [value](QPainter &p, const QRectF &r) { chip(p, r, chipColour(value)); });

    const struct {
        int value;
        const char *label;
        const char *name;
    } timerChips[] = {{2, "2", "two"},       {5, "5", "five"},      {10, "10", "ten"},    {50, "50", "fifty"},
                      {100, "100", "one_h"}, {500, "500", "five_h"}, {1000, "1k", "one_k"}, {3000, "3k", "three_k"}};
    for (const auto &chipInfo : timerChips) {
        const int value = chipInfo.value;
        const QString text = QString::fromLatin1(chipInfo.label);
        c.image(QStringLiteral("assets/timer_36/%1.png").arg(QLatin1String(chipInfo.name)), {160, 160},
                [value, text](QPainter &p, const QRectF &r) { chip(p, r, chipColour(value), text); });
    }
    // Faces of the chip stacks on the Timer 36 board: the board writes the stake on them.
    for (int value : {2, 5, 50, 100, 500, 1000, 3000})
        c.image(QStringLiteral("assets/timer_36/%1.png").arg(value), {128, 128},
                [value](QPainter &p, const QRectF &r) { chipStack(p, r, chipColour(value)); });

    // Plain chips for prompts and picks; the pages write on them ("Play" in white on a dark middle).
    c.image(QStringLiteral("assets/lucky_12/play_chip.png"), {140, 140},
            [](QPainter &p, const QRectF &r) { promptChip(p, r, palette::goldDeep); });
    c.image(QStringLiteral("assets/buttons/green_chip.png"), {140, 140},
            [](QPainter &p, const QRectF &r) { chip(p, r, QColor(0x1c, 0xa0, 0x3c)); });

    // Multiplier badges: "2x" … "10x"; Lucky Card New numbers its nine badges 1 to 9.
    for (int multiplier = 2; multiplier <= 10; ++multiplier) {
        const auto paint = [multiplier](QPainter &p, const QRectF &r) { multiplierBadge(p, r, multiplier); };
        c.image(QStringLiteral("assets/jackpot/%1x.png").arg(multiplier), {128, 96}, paint);
        c.image(QStringLiteral("assets/lucky_new/%1.png").arg(multiplier - 1), {128, 96}, paint);
    }
}

} // namespace painter
