#include "games/lucky_card_new/widgets/lucky_new_paint.h"

#include "games/lucky_card_12/widgets/lucky12_btn.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "shell/model/json_text.h"
#include "shell/widgets/text_widgets.h"

#include <QDateTime>
#include <QPainterPath>
#include <QPixmapCache>

namespace vg::lucky_new {

namespace {

QPixmap pixmapOf(const QString& path) {
    if (path.isEmpty())
        return {};
    QPixmap pm;
    const QString key = QStringLiteral(":/") + path;
    if (!QPixmapCache::find(key, &pm)) {
        pm = QPixmap(key);
        if (!pm.isNull())
            QPixmapCache::insert(key, pm);
    }
    return pm;
}

std::optional<int> intOf(const QJsonValue& v) {
    if (!isJsonInteger(v))
        return std::nullopt;
    return int(v.toInteger());
}

} // namespace

void drawAsset(QPainter& p, const QRectF& where, const QString& path) {
    const QPixmap pm = pixmapOf(path);
    if (!pm.isNull())
        p.drawPixmap(where, pm, QRectF());
}

void drawAssetFitted(QPainter& p, const QRectF& where, const QString& path) {
    const QPixmap pm = pixmapOf(path);
    if (pm.isNull() || pm.width() <= 0 || pm.height() <= 0)
        return;
    const double scale = std::min(where.width() / pm.width(), where.height() / pm.height());
    const QSizeF shown(pm.width() * scale, pm.height() * scale);
    p.drawPixmap(QRectF(where.center() - QPointF(shown.width() / 2, shown.height() / 2), shown), pm, QRectF());
}

void drawStakeChip(QPainter& p, const QRectF& circle, int amount, double textSize) {
    QPainterPath clip;
    clip.addEllipse(circle);
    p.save();
    p.setClipPath(clip);
    drawAsset(p, circle, getBoxDecoration(amount));
    p.restore();
    p.setFont(uiFont(QStringLiteral("dangrek"), textSize, 900));
    p.setPen(Qt::black);
    p.drawText(circle, Qt::AlignCenter, QString::number(amount));
}

ResultPictures picturesOf(const LuckyCardNewController& controller, const Result16& result) {
    ResultPictures out;
    if (const auto i = intOf(result.cardIndex); i && *i >= 0 && *i < controller.rankImages().size())
        out.rank = controller.rankImages().at(*i);
    if (const auto i = intOf(result.colorIndex); i && *i >= 0 && *i < controller.suitImages().size())
        out.suit = controller.suitImages().at(*i);
    if (const auto m = intOf(result.jackpot))
        out.badge = controller.getJackpotForIndex(*m);
    if (result.time) {
        QDateTime t = QDateTime::fromString(*result.time, Qt::ISODate);
        if (!t.isValid())
            t = QDateTime::fromString(*result.time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (t.isValid())
            out.time = t.toString(QStringLiteral("HH:mm"));
    }
    return out;
}

std::optional<qint64> nextPeriodNo(const QList<Result16>& results) {
    if (results.isEmpty() || !isJsonInteger(results.first().periodNo))
        return std::nullopt;
    return results.first().periodNo.toInteger() + 1;
}

} // namespace vg::lucky_new
