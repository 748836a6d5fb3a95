/*
 * Draws the bundled pictures and stake chips of the card games, and works out the font sizes,
 * times and cell places their results need. The picture helpers pass straight on to the pictures
 * functions, while the others compute from their arguments alone, so nothing here keeps state
 * between calls. getBoxDecoration is the one place that ties a stake to a picture path; both the
 * chip drawing and the list of chip pictures go through it.
 */
#include "games/common/widgets/card_paint.h"

#include "framework/picture_store.h"
#include "shell/widgets/text_widgets.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainterPath>

namespace vg {

namespace card_paint {

void drawAsset(QPainter& p, const QRectF& where, const QString& path) {
    pictures::draw(p, where, path);
}

QRectF fittedRect(const QRectF& where, const QString& path) {
    return pictures::fitted(where, path);
}

void drawAssetFitted(QPainter& p, const QRectF& where, const QString& path) {
    pictures::drawFitted(p, where, path);
}

bool drawAssetFittedWhenPrepared(QPainter& p, const QRectF& where, const QString& path) {
    return pictures::drawWhenPrepared(p, pictures::fitted(where, path), path);
}

QFont lineFont(const QString& family, double size, int weight, const QString& text, const QSizeF& box) {
    const QFont f = uiFont(family, size, weight);
    const double wide = QFontMetricsF(f).horizontalAdvance(text);
    // The floors of 1 avoid dividing by zero for an empty text. A 20 px line measuring 200 in a
    // box 100 wide and 30 high gives min(1, 0.5, 1.5), so it is set at 10 px.
    const double scale =
        std::min({1.0, box.width() / std::max(1.0, wide), box.height() / std::max(1.0, size)});
    return scale < 1.0 ? uiFont(family, std::max(1.0, size * scale), weight) : f;
}

void drawStakeChip(QPainter& p, const QRectF& circle, int amount, double textSize) {
    QPainterPath clip;
    clip.addEllipse(circle);
    p.save();
    p.setClipPath(clip);
    drawAsset(p, circle, getBoxDecoration(amount));
    // Ends the clip before the number is drawn, so a wide amount is not cut at the circle's edge.
    p.restore();
    p.setFont(uiFont(QStringLiteral("dangrek"), textSize, 900));
    p.setPen(Qt::black);
    p.drawText(circle, Qt::AlignCenter, QString::number(amount));
}

QString resultTimeText(const std::optional<QString>& time) {
    if (!time)
        return {};
    QDateTime t = QDateTime::fromString(*time, Qt::ISODate);
    if (!t.isValid())
        t = QDateTime::fromString(*time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
}

QRectF resultCellRect(int position, int count, double width, double height, double wide, double narrow,
                      double cellHeight) {
    if (position < 0 || position >= count)
        return {};
    const double used = wide + (count - 1) * narrow;
    // One gap before, between and after the cells. With width 100, wide 30, narrow 20 and three
    // cells, 30 is left over and each gap is 7.5; cell 2 then starts at 72.5 and ends 7.5 short of
    // the edge.
    const double gap = std::max(0.0, (width - used) / (count + 1));
    double x = gap;
    for (int i = 0; i < position; ++i)
        x += (i == 0 ? wide : narrow) + gap;
    return QRectF(x, (height - cellHeight) / 2, position == 0 ? wide : narrow, cellHeight);
}

} // namespace card_paint

QString getBoxDecoration(int amount) {
    if (amount >= 5 && amount <= 9)
        return QStringLiteral("assets/lucky_16/l_c_5.png");
    if (amount >= 10 && amount <= 19)
        return QStringLiteral("assets/lucky_16/l_c_10.png");
    if (amount >= 20 && amount <= 49)
        return QStringLiteral("assets/lucky_16/l_c_20.png");
    if (amount >= 50 && amount <= 99)
        return QStringLiteral("assets/lucky_16/l_c_50.png");
    if (amount >= 100 && amount <= 499)
        return QStringLiteral("assets/lucky_16/l_c_100.png");
    return QStringLiteral("assets/lucky_16/l_c_500.png");
}

QStringList stakeChipPictures() {
    QStringList all;
    // One amount from each range of getBoxDecoration; a range added there needs its amount here
    // too.
    for (const int amount : {5, 10, 20, 50, 100, 500})
        all << getBoxDecoration(amount);
    return all;
}

} // namespace vg
