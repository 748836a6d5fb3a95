/*
 * Joins styled spans into one string and lays it out with QTextLayout, using a line spacing of its
 * own. relayout resolves each span's defaults and records its offset in the joined text; layOut
 * turns those records into format ranges and stacks the lines. Size hints, line count and painting
 * each run layOut on a temporary layout, so they follow the same rules and no line positions are
 * cached. After a change of the screen metrics relayout must run again, because the resolved fonts
 * are stored.
 */
#include "shell/widgets/custom_rich_text.h"

#include "framework/screen_metrics.h"
#include "shell/widgets/text_widgets.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace vg {

namespace {

constexpr qreal kLineHeight = 1.5;
// Stands in for "no limit" as a line width, so that only line separators break the text in
// practice.
constexpr qreal kUnbounded = 1e6;

} // namespace

QColor CustomTextSpan::effectiveColor() const {
    return color.value_or(QColor(Qt::black));
}

double CustomTextSpan::effectiveFontSize() const {
    // Read at the time of the call: a screen width of 1000 gives a size of 40.
    return fontSize.value_or(screenWidth / 25);
}

int CustomTextSpan::effectiveFontWeight() const {
    return fontWeight.value_or(500);
}

QFont CustomTextSpan::font() const {
    return uiFont(QStringLiteral("ubuntu"), effectiveFontSize(), effectiveFontWeight());
}

CustomRichText::CustomRichText(QList<CustomTextSpan> spans, QWidget* parent)
    : QWidget(parent), m_spans(std::move(spans)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    relayout();
}

CustomRichText::~CustomRichText() = default;

void CustomRichText::setSpans(QList<CustomTextSpan> spans) {
    m_spans = std::move(spans);
    relayout();
}

QFont CustomRichText::spanFont(int index) const {
    if (index < 0 || index >= m_resolved.size())
        return {};
    return m_resolved[index].font;
}

void CustomRichText::relayout() {
    m_resolved.clear();
    m_text.clear();
    for (const CustomTextSpan& span : m_spans) {
        QString chunk = span.text;
        // QTextLayout breaks lines at the separator character, not at a newline. Both are one
        // character, so span offsets are unaffected.
        chunk.replace(QLatin1Char('\n'), QChar::LineSeparator);
        // The start is the text's length before this chunk is added: "ab" and "cde" are recorded
        // as 0, 2 and 2, 3.
        m_resolved.append({int(m_text.size()), int(chunk.size()), span.font(), span.effectiveColor()});
        m_text += chunk;
    }
    updateGeometry();
    update();
}

qreal CustomRichText::layOut(QTextLayout& layout, qreal width) const {
    QList<QTextLayout::FormatRange> formats;
    for (const Resolved& r : m_resolved) {
        if (r.length == 0)
            continue;
        QTextCharFormat format;
        format.setFont(r.font);
        format.setForeground(r.color);
        formats.append({r.start, r.length, format});
    }
    layout.setText(m_text);
    if (!m_resolved.isEmpty())
        layout.setFont(m_resolved.first().font);
    layout.setFormats(formats);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);

    qreal y = 0;
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // A negative width means unlimited; zero is raised to 1 so that lines still have some
        // room.
        line.setLineWidth(width < 0 ? kUnbounded : std::max<qreal>(1, width));
        // The line box is 1.5 x the largest size on the line; the glyphs sit in its middle.
        qreal largest = 0;
        const int from = line.textStart();
        const int to = from + line.textLength();
        for (const Resolved& r : m_resolved) {
            // Half-open ranges overlap here, so a span that merely touches the line's start or end
            // does not affect its height. A font sized in points reports a pixel size of -1 and
            // does not count either.
            if (r.length > 0 && r.start < to && r.start + r.length > from)
                largest = std::max<qreal>(largest, r.font.pixelSize());
        }
        const qreal natural = line.ascent() + line.descent();
        const qreal box = largest > 0 ? kLineHeight * largest : natural;
        // With a largest size of 20 the box is 30; glyphs 24 tall start 3 below its top. When the
        // glyphs are taller than the box the offset is negative, and they stick out equally on
        // both sides.
        line.setPosition(QPointF(0, y + (box - natural) / 2));
        y += box;
    }
    layout.endLayout();
    return y;
}

int CustomRichText::lineCount() const {
    QTextLayout layout;
    layOut(layout, width());
    return layout.lineCount();
}

QSize CustomRichText::sizeHint() const {
    QTextLayout layout;
    const qreal height = layOut(layout, -1);
    qreal widest = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
    return {int(std::ceil(widest)), int(std::ceil(height))};
}

QSize CustomRichText::minimumSizeHint() const {
    // The width of 1 lets a parent layout narrow the text until it wraps; the height is that of
    // the unwrapped text, and heightForWidth gives the wrapped one.
    return {1, sizeHint().height()};
}

int CustomRichText::heightForWidth(int width) const {
    QTextLayout layout;
    return int(std::ceil(layOut(layout, width)));
}

void CustomRichText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QTextLayout layout;
    layOut(layout, width());
    layout.draw(&painter, QPointF(0, 0));
}

} // namespace vg
