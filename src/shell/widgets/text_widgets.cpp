/*
 * Builds the fonts and labels the widgets share, and lays out text cut to a number of lines.
 * ElidedLabel does its own wrapping in linesFor(), which painting, heightForWidth(), isElided()
 * and displayedLines() call, so they agree for the same width and font. No lines are cached: each
 * call lays the text out again. Both textWidget() functions style their label through
 * styleLabel().
 */
#include "shell/widgets/text_widgets.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vg {

QFont uiFont(const QString& family, double size, int weight) {
    QFont font;
    if (!family.isEmpty())
        font.setFamilies({family});
    // lround takes 13.5 to 14, and 0.3 to 0, which the lower bound lifts to 1 because Qt rejects
    // pixel sizes of 0 or less.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    return font;
}

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

void styleLabel(QLabel* label, const QColor& color, const QFont& font) {
    // Texts come from servers and operators: never read them as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

} // namespace

ElidedLabel::ElidedLabel(const QString& text, int maxLines, QWidget* parent)
    : QLabel(text, parent), m_maxLines(std::max(1, maxLines)) {
    setTextFormat(Qt::PlainText);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStringList ElidedLabel::linesFor(int width, bool* elided) const {
    if (elided)
        *elided = false;
    QString text = this->text();
    // QTextLayout does not break at '\n', only at the Unicode separator.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    if (text.isEmpty())
        return {};
    const qreal room = std::max(1, width);

    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    int lastStart = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(room);
        // The last allowed line is created only to learn where it starts; its text is cut by hand
        // below. With m_maxLines 1 that is the first line, so lastStart is 0.
        if (lines.size() == m_maxLines - 1) {
            lastStart = line.textStart();
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
        lastStart = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (lines.size() < m_maxLines && lastStart < text.size()) {
        // The last allowed line takes the rest of the text, cut to fit with an ellipsis.
        const QFontMetricsF fm(font());
        QString rest = text.mid(lastStart);
        const int sep = rest.indexOf(QChar::LineSeparator);
        // With one line allowed, "a\nb" leaves rest as "a" and more true: "a" fits, yet text is
        // hidden, so it must still end in an ellipsis. Blank text after the separator does not
        // count.
        const bool more = sep >= 0 && !rest.mid(sep + 1).trimmed().isEmpty();
        if (sep >= 0)
            rest.truncate(sep);
        QString shown = fm.elidedText(rest, Qt::ElideRight, room);
        if (more && !shown.endsWith(kEllipsis)) {
            // Try again with room kept for the ellipsis; a text that fits even then gets it
            // appended and stays within the width.
            shown = fm.elidedText(rest, Qt::ElideRight, room - fm.horizontalAdvance(kEllipsis));
            if (!shown.endsWith(kEllipsis))
                shown += kEllipsis;
        }
        if (elided)
            *elided = shown != rest || more;
        lines << shown;
    }
    return lines;
}

QStringList ElidedLabel::displayedLines() const {
    return linesFor(contentsRect().width());
}

bool ElidedLabel::isElided() const {
    bool elided = false;
    linesFor(contentsRect().width(), &elided);
    return elided;
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetricsF fm(font());
    qreal widest = 0;
    int lineCount = 0;
    // Widths are taken before wrapping, so a long line counts as one here; heightForWidth() gives
    // the wrapped height once the width is known.
    for (const QString& line : text().split(QLatin1Char('\n'))) {
        widest = std::max(widest, fm.horizontalAdvance(line));
        ++lineCount;
    }
    const QMargins m = contentsMargins();
    const int lines = std::min(lineCount, m_maxLines);
    return {int(std::ceil(widest)) + m.left() + m.right(),
            int(std::ceil(lines * fm.lineSpacing())) + m.top() + m.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const {
    // Narrow enough for a layout to squeeze it: the ellipsis is what is left then.
    const QFontMetricsF fm(font());
    const QMargins m = contentsMargins();
    return {int(std::ceil(fm.horizontalAdvance(kEllipsis))) + m.left() + m.right(),
            int(std::ceil(fm.lineSpacing())) + m.top() + m.bottom()};
}

int ElidedLabel::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const auto lines = linesFor(width - m.left() - m.right());
    // An empty text has no lines but keeps the height of one, so it does not collapse in a layout.
    return int(std::ceil(std::max<qsizetype>(1, lines.size()) * QFontMetricsF(font()).lineSpacing())) +
           m.top() + m.bottom();
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    const QFontMetricsF fm(font());
    const QStringList lines = linesFor(area.width());
    const qreal blockHeight = lines.size() * fm.lineSpacing();
    qreal y = area.top();
    // Two lines of 20 in an area 50 high start 5 below its top when centred; without either flag
    // they start at the top.
    if (alignment() & Qt::AlignVCenter)
        y += (area.height() - blockHeight) / 2;
    else if (alignment() & Qt::AlignBottom)
        y += area.height() - blockHeight;
    for (const QString& line : lines) {
        painter.drawText(QPointF(area.left(), y + fm.ascent()), line);
        y += fm.lineSpacing();
    }
}

namespace luck_12_exit_pop_up {

QLabel* textWidget(const QString& text, double size, TextOpts opts) {
    QLabel* label = opts.maxLines ? new ElidedLabel(text, *opts.maxLines) : new QLabel(text);
    styleLabel(label, opts.color, uiFont(opts.fontFamily, size, opts.fontWeight));
    // ElidedLabel wraps in linesFor() whatever this flag says; a plain QLabel wraps only when told
    // to.
    if (!opts.maxLines)
        label->setWordWrap(true);
    return label;
}

} // namespace luck_12_exit_pop_up

namespace luck_16_exit_pop_up {

QLabel* textWidget(QColor color, int weight, const QString& text, double size, QString fontFamily) {
    auto* label = new QLabel(text);
    styleLabel(label, color, uiFont(fontFamily, size, weight));
    label->setWordWrap(true);
    return label;
}

} // namespace luck_16_exit_pop_up

} // namespace vg
