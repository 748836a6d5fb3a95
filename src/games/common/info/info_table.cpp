/*
 * Draws a fixed heading line above a scrolling body that holds a spinner, a message or rows.
 * Headings and rows both come from line(), so they share widths and spacing unless the style sets
 * rowWidths. Each show method first empties the body through clearBody() and then fills it, so the
 * states replace one another. The texts, the message and the spinner flag are kept beside the
 * widgets and reset with them, which lets a caller read back what is shown.
 */
#include "games/common/info/info_table.h"

#include "framework/picture_store.h"
#include "framework/screen_metrics.h"
#include "shell/widgets/text_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace vg::info {

namespace {

// A band that is not white paints nothing, so whatever lies behind the table shows through.
class Band : public QWidget {
public:
    explicit Band(bool white) : m_white(white) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_white)
            return;
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
    }

private:
    bool m_white;
};

} // namespace

// An explicit size wins over cellFontSize; when neither is set, commonWidget() receives no size at
// all.
QLabel* InfoTable::Style::box(const QString& text, double widthFraction, std::optional<double> size) const {
    if (!size && cellFontSize > 0)
        size = cellFontSize;
    return commonWidget(text, widthFraction, size, cellWeight, textColor);
}

InfoTable::InfoTable(QList<Column> columns, Style style, QWidget* parent)
    : QWidget(parent), m_columns(std::move(columns)), m_style(style), m_body(new QWidget),
      m_bodyLayout(new QVBoxLayout(m_body)), m_scroll(new QScrollArea(this)) {
    QList<Cell> headings;
    for (const Column& c : m_columns)
        headings.append(Cell::textCell(c.header));
    // line() reads m_columns and m_style, so both must be set before this call.
    m_header = line(headings, true);
    m_header->setObjectName(QStringLiteral("tableHeader"));
    m_header->setParent(this);

    m_body->setObjectName(QStringLiteral("tableBody"));
    m_body->setAttribute(Qt::WA_TranslucentBackground);
    m_body->setStyleSheet(QStringLiteral("background: transparent;"));
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(int(std::lround(0.006 * screenHeight)));
    m_scroll->setWidget(m_body);
    // The body grows to fill the viewport, which gives the stretches in the show methods room to
    // centre a spinner or push rows to the top.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(std::lround(0.01 * screenHeight)));
    column->addWidget(m_header);
    column->addWidget(m_scroll, 1);
}

// Builds one band with a stretch before, between and after the cells: three cells get four equal
// stretches, and the space left over is shared among them. The caller places the band and so gives
// it its parent.
QWidget* InfoTable::line(const QList<Cell>& cells, bool header) {
    auto* band = new Band(!header && m_style.whiteBands);
    band->setObjectName(header ? QStringLiteral("tableHeader") : QStringLiteral("tableRow"));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(0, m_style.rowPaddingTop, 0, m_style.rowPaddingBottom);
    if (header && m_style.headerHeight > 0)
        band->setFixedHeight(std::max(1, int(std::lround(m_style.headerHeight * screenHeight))));
    row->setSpacing(0);
    row->addStretch(1);
    for (int i = 0; i < cells.size(); ++i) {
        double width = i < m_columns.size() ? m_columns[i].width : 0.1;
        // Once rowWidths is set it replaces the column widths for the whole row. With two entries
        // and three cells, the third cell gets 0.1, not its column's width.
        if (!header && !m_style.rowWidths.isEmpty())
            width = i < m_style.rowWidths.size() ? m_style.rowWidths[i] : 0.1;
        const Cell& cell = cells[i];
        if (cell.make) {
            // The factory runs anew for each drawn line and must return a new widget, because
            // clearBody() deletes the earlier one.
            QWidget* own = cell.make();
            own->setFixedWidth(std::max(1, int(std::lround(width * screenWidth))));
            row->addWidget(own);
            row->addStretch(1);
            continue;
        }
        QLabel* label;
        if (cell.isImage) {
            label = m_style.box(QString(), width);
            label->setObjectName(QStringLiteral("imageCell"));
            label->setProperty("asset", cell.image);
            const int h = std::max(1, int(std::lround(m_style.imageHeight * screenHeight)));
            QPixmap pm;
            // With a set imageWidth, an asset that is not bundled is left without a picture; its
            // label still gets the fixed height below, so the row keeps its shape.
            if (m_style.imageWidth > 0 && isBundled(cell.image))
                pm = pictures::forWidget(label, cell.image,
                                         QSizeF(std::max(1.0, m_style.imageWidth * screenWidth), h));
            else if (m_style.imageWidth <= 0)
                pm = pictureForHeight(label, cell.image, h);
            if (!pm.isNull())
                label->setPixmap(pm);
            label->setFixedHeight(h);
        } else {
            std::optional<double> size;
            if (!header && m_style.rowFontSize > 0)
                size = m_style.rowFontSize;
            label = m_style.box(cell.text, width, size);
        }
        row->addWidget(label);
        row->addStretch(1);
    }
    return band;
}

// Taking an item out of the layout hands over the item but not its widget, so the two are released
// separately. The deferred delete keeps a cell's widget alive when its own signal led to this
// redraw.
void InfoTable::clearBody() {
    while (QLayoutItem* item = m_bodyLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hidden at once: a line waiting for its deferred delete must not paint over the new ones.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_rowTexts.clear();
    m_emptyText.clear();
    m_spinner = false;
}

void InfoTable::showSpinner() {
    clearBody();
    m_spinner = true;
    m_bodyLayout->addStretch(1);
    auto* spinner = new ProgressSpinner;
    m_bodyLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_bodyLayout->addStretch(1);
}

void InfoTable::showEmpty(const QString& text) {
    clearBody();
    // Set after clearBody(), which would otherwise wipe it.
    m_emptyText = text;
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("emptyText"));
    // Any markup in the message is shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(uiFont(QStringLiteral("roboto"), 0.015 * screenWidth, 700));
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(m_style.emptyColor.name()));
    m_bodyLayout->addStretch(1);
    m_bodyLayout->addWidget(label, 0, Qt::AlignCenter);
    m_bodyLayout->addStretch(1);
}

void InfoTable::showRows(const QList<QList<Cell>>& rows) {
    clearBody();
    for (const auto& cells : rows) {
        m_bodyLayout->addWidget(line(cells, false));
        QStringList texts;
        // A widget cell is read back through the text given with it, as its widget is not
        // inspected.
        for (const Cell& c : cells)
            texts.append(c.isImage ? c.image : c.text);
        m_rowTexts.append(texts);
    }
    // Takes up the height left over, so a few rows stay at the top and are not spread over the
    // body.
    m_bodyLayout->addStretch(1);
}

void InfoTable::showNothing() {
    clearBody();
    m_bodyLayout->addStretch(1);
}

QStringList InfoTable::headerTexts() const {
    QStringList out;
    // The labels sit directly in the heading band and were added in column order, so the texts
    // come back in that order.
    for (const QLabel* l : m_header->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        out.append(l->text());
    return out;
}

QList<QStringList> InfoTable::rowTexts() const {
    return m_rowTexts;
}

QString InfoTable::emptyText() const {
    return m_emptyText;
}

bool InfoTable::spinnerShown() const {
    return m_spinner;
}

} // namespace vg::info
