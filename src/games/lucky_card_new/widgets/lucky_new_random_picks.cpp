/*
 * Shows a titled box with a two by two grid of counts and passes the tapped count to the
 * controller. Drawing and hit testing use the same button rectangles, so what is seen is what can
 * be tapped. The box is painted through a kept picture, which its own paint event and outside
 * callers share.
 */
#include "games/lucky_card_new/widgets/lucky_new_random_picks.h"

#include "framework/registry.h"
#include "framework/screen_metrics.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/widgets/lucky_new_paint.h"
#include "shell/widgets/text_widgets.h"

#include <QMouseEvent>
#include <QPainterPath>

#include <cmath>

namespace vg {

LuckyNewRandomPicks::LuckyNewRandomPicks(LuckyCardNewController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    setCursor(Qt::PointingHandCursor);
    relayout();
}

// The grid has room for four entries; a fifth would land in a third row below the box.
const QList<int>& LuckyNewRandomPicks::counts() {
    static const QList<int> c{4, 5, 8, 10};
    return c;
}

void LuckyNewRandomPicks::relayout() {
    setFixedSize(int(std::lround(0.14 * screenWidth)), int(std::lround(0.15 * screenHeight)));
}

QRectF LuckyNewRandomPicks::buttonRect(int index) const {
    if (index < 0 || index >= counts().size())
        return {};
    const double titleH = height() * 0.3;
    const double padX = width() * 0.12, padY = height() * 0.08;
    const double gap = width() * 0.05;
    const double w = (width() - 2 * padX - gap) / 2;
    const double h = (height() - titleH - padY - gap) / 2;
    return QRectF(padX + (index % 2) * (w + gap), titleH + (index / 2) * (h + gap), w, h);
}

void LuckyNewRandomPicks::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    paintPart(p, e->region());
}

// The key is the constant true because the content depends on no state besides the size and the
// fixed counts.
void LuckyNewRandomPicks::paintPart(QPainter& p, const QRegion& region) {
    m_kept.paint(this, p, region, true, [this](QPainter& k) { draw(k); });
}

void LuckyNewRandomPicks::draw(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    lucky_new::drawAsset(p, rect(), QStringLiteral("assets/lucky_new/random_box.png"));
    p.setFont(uiFont(QStringLiteral("roboto"), std::max(8.0, height() * 0.14), 700));
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, width(), height() * 0.3), Qt::AlignCenter, QStringLiteral("RANDOM PICKS"));
    p.setFont(uiFont(QStringLiteral("roboto"), std::max(8.0, height() * 0.14), 900));
    for (int i = 0; i < counts().size(); ++i) {
        const QRectF r = buttonRect(i);
        QPainterPath box;
        box.addRoundedRect(r, 2, 2);
        p.fillPath(box, QColor(0xFF, 0x8C, 0x00));
        // The pen stays set between steps, so each round switches to black for the outline and
        // back to white for the number.
        p.setPen(QPen(Qt::black, 1));
        p.drawPath(box);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, QString::number(counts()[i]));
    }
}

void LuckyNewRandomPicks::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_controller || e->button() != Qt::LeftButton)
        return;
    // Gaps separate the buttons, so at most one contains the point; a tap on the title or in a gap
    // does nothing.
    for (int i = 0; i < counts().size(); ++i)
        if (buttonRect(i).contains(e->position())) {
            m_controller->selectRandomPick(counts()[i], PageContext(this));
            return;
        }
}

} // namespace vg
