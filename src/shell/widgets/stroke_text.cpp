/*
 * Draws text as an unwrapped vector path, stroked first and filled second, so the fill hides the
 * stroke's inner half. Measuring and painting both use textFont(), so they agree. A change of text
 * or font asks the layout to measure again.
 */
#include "shell/widgets/stroke_text.h"

#include "shell/widgets/text_widgets.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vg {

StrokeText::StrokeText(Params params, QWidget* parent) : QWidget(parent), m_params(std::move(params)) {
    m_params.strokeWidth = std::max(0.0, m_params.strokeWidth);
}

void StrokeText::setText(const QString& text) {
    if (m_params.text == text)
        return;
    m_params.text = text;
    updateGeometry();
    update();
}

QFont StrokeText::textFont() const {
    QFont f = uiFont(QString(), m_params.fontSize, m_params.fontWeight);
    // Only the families come from the widget's own font; its size and weight give way to the
    // params.
    f.setFamilies(font().families());
    return f;
}

QSize StrokeText::sizeHint() const {
    // Half the stroke lies outside the letters on each side.
    const QFontMetricsF fm(textFont());
    // A stroke of 4 needs 2 on each side, so its whole width is added once.
    const qreal pad = m_params.strokeWidth;
    return {int(std::ceil(fm.horizontalAdvance(m_params.text) + pad)), int(std::ceil(fm.height() + pad))};
}

void StrokeText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

void StrokeText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont f = textFont();
    const QFontMetricsF fm(f);
    const qreal pad = m_params.strokeWidth / 2;
    // Start-aligned, centred vertically in whatever height the widget is given.
    const qreal baseline = (height() - fm.height()) / 2 + fm.ascent();
    QPainterPath path;
    path.addText(QPointF(pad, baseline), f, m_params.text);
    // A QPen of width 0 still draws a one-pixel line, so a zero stroke must skip the call.
    if (m_params.strokeWidth > 0) {
        QPen pen(m_params.strokeColor, m_params.strokeWidth);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.strokePath(path, pen);
    }
    painter.fillPath(path, m_params.textColor);
}

} // namespace vg
