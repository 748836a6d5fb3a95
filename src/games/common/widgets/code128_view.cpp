/*
 * Shows a text as a Code 128 barcode, with the text itself beneath when asked. Encoding happens on
 * construction and when the text changes, so a paint only draws the symbol already held.
 */
#include "games/common/widgets/code128_view.h"

#include <QFontMetrics>
#include <QPainter>

namespace vg {

Code128View::Code128View(QString text, bool showText, QWidget* parent)
    : QWidget(parent), m_text(std::move(text)), m_showText(showText), m_symbol(code128::encode(m_text)) {}

void Code128View::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    m_symbol = code128::encode(m_text);
    updateGeometry();
    update();
}

QRectF Code128View::barsRect() const {
    QRectF r = rect();
    // Takes off exactly what sizeHint adds for the text, so at the hinted height the bars keep 50
    // px.
    if (m_showText)
        r.setBottom(r.bottom() - kTextGap - fontMetrics().height());
    return r;
}

QSize Code128View::sizeHint() const {
    // The quiet zone counts twice, once for each end of the bars.
    const int modules = m_symbol.modules.size() + 2 * code128::kQuietModules;
    const int textHeight = m_showText ? kTextGap + fontMetrics().height() : 0;
    return {qMax(2 * modules, 80), 50 + textHeight};
}

void Code128View::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF bars = barsRect();
    code128::paint(p, bars, m_symbol);
    if (m_showText) {
        p.setPen(Qt::black);
        const QRectF textRect(0, bars.bottom() + kTextGap, width(), fontMetrics().height());
        p.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, m_text);
    }
}

} // namespace vg
