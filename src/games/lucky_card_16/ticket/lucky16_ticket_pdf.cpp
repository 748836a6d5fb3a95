/*
 * Draws the PDF copy of a ticket on a single A4 page. buildTicketPdf has the page set up and
 * passes its painter to drawPage, which works downwards with one running y: title, label lines,
 * table, barcode. Each part starts where the one before it ended, so a changed height moves
 * everything below it. The cells come from the job's bets, and the text values mostly from the
 * job's own helpers.
 */
#include "games/lucky_card_16/ticket/lucky16_ticket_pdf.h"

#include "framework/picture_store.h"
#include "platform/barcode/code128.h"
#include "platform/pdf/pdf_file.h"
#include "shell/model/json_text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace vg::lucky16 {

namespace {

// In points, 72 to the inch: 2 / 2.54 * 72 = 56.69.
constexpr qreal kMargin = 56.69; // 2 cm
constexpr qreal kTitleSize = 16;
constexpr qreal kTextSize = 12;
constexpr qreal kLineGap = 10; // between label, ":" and value
constexpr qreal kLinePad = 3;  // above and below a label/value line
constexpr qreal kCellPad = 8;  // inside every table cell
constexpr qreal kIconSize = 15;
constexpr QSizeF kBarcodeSize(150, 60);
// Icons are decoded at four times their size on the page, so a print at 300 dpi stays sharp.
constexpr int kIconPixels = 60;

QFont fontOf(qreal size, bool bold) {
    QFont f;
    f.setPointSizeF(size);
    f.setBold(bold);
    return f;
}

// Draws a text at the top-left `at`; yields the height it took.
qreal drawLine(QPainter& p, const QPointF& at, const QString& text, const QFont& font) {
    p.setFont(font);
    const QFontMetricsF m(font);
    // drawText takes the baseline at this point, not the top, so the ascent is added to keep `at`
    // the top-left corner.
    p.drawText(QPointF(at.x(), at.y() + m.ascent()), text);
    return m.height();
}

struct Cell {
    QString icon; // picture of the card, or empty
    QString text; // what shows when there is no picture
    bool isIcon = false;
};

void drawCell(QPainter& p, const QRectF& cell, const Cell& c, const QFont& font) {
    const QRectF inner = cell.adjusted(kCellPad, kCellPad, -kCellPad, -kCellPad);
    // An empty icon name or a picture that comes back null falls through to the text below, so a
    // card without a usable picture still shows its label.
    if (c.isIcon && !c.icon.isEmpty()) {
        const QPixmap pic =
            PictureStore::instance().picture(c.icon, QSize(kIconPixels, kIconPixels), nullptr);
        if (!pic.isNull()) {
            QSizeF s = pic.size();
            // Fits the picture into a 15 by 15 square without distorting it: 60 by 30 pixels are
            // drawn 15 wide and 7.5 high.
            s.scale(kIconSize, kIconSize, Qt::KeepAspectRatio);
            p.drawPixmap(QRectF(inner.topLeft(), s), pic, QRectF(pic.rect()));
            return;
        }
    }
    p.setFont(font);
    p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, c.text);
}

Cell iconCell(const TicketJob& job, const JsonMap& bet) {
    if (const auto card = job.cardOf(bet))
        return {card->icon, card->label, true};
    // cardOf found no card, so the raw "game_id" is shown and the bet keeps its place in the
    // table.
    return {QString(), jsonTextForm(bet.value(QStringLiteral("game_id")).json()), false};
}

Cell amountCell(const JsonMap& bet) {
    return {QString(), jsonTextForm(bet.value(QStringLiteral("amount")).json()), false};
}

void drawPage(QPainter& p, const QRectF& area, const TicketJob& job) {
    p.setPen(Qt::black);
    qreal y = area.top();
    y += drawLine(p, {area.left(), y}, QStringLiteral("ZENTRIX 16 CARDS LIVE"), fontOf(kTitleSize, true));

    const QFont text = fontOf(kTextSize, false);
    const QFontMetricsF tm(text);
    const QList<std::pair<QString, QString>> lines = {
        {QStringLiteral("Game Name"), QStringLiteral("Lucky 16 game")},
        {QStringLiteral("Game ID"), job.field(QStringLiteral("period_no"))},
        {QStringLiteral("Ticket ID"), job.field(QStringLiteral("ticket_id"))},
        {QStringLiteral("Draw Time"), job.drawTime},
        {QStringLiteral("Ticket Time"), job.field(QStringLiteral("ticket_time"))},
        {QStringLiteral("Total Points"), job.totalPointsText()},
    };
    for (const auto& [label, value] : lines) {
        y += kLinePad;
        qreal x = area.left();
        // The heights of the label and the colon are ignored: all three texts share one y, and
        // only the value's height moves it on. The x position follows the label's own width, so
        // the colons do not line up between lines.
        drawLine(p, {x, y}, label, text);
        x += tm.horizontalAdvance(label) + kLineGap;
        drawLine(p, {x, y}, QStringLiteral(":"), text);
        x += tm.horizontalAdvance(QStringLiteral(":")) + kLineGap;
        y += drawLine(p, {x, y}, value, text) + kLinePad;
    }
    y += 10;

    // The table: four equal columns over the page's width.
    const qreal column = area.width() / 4;
    const QFont head = fontOf(kTextSize, true);
    const qreal headHeight = QFontMetricsF(head).height() + 2 * kCellPad;
    const QStringList titles = {QStringLiteral("Item"), QStringLiteral("Point"), QStringLiteral("Item"),
                                QStringLiteral("Point")};
    for (int i = 0; i < titles.size(); ++i)
        drawCell(p, QRectF(area.left() + i * column, y, column, headHeight), {QString(), titles[i], false},
                 head);
    y += headHeight;

    // The taller of icon and text decides, plus the padding drawCell takes off at top and bottom:
    // at least 15 + 2 * 8 = 31.
    const qreal rowHeight = qMax(kIconSize, tm.height()) + 2 * kCellPad;
    // Two bets fill a row of four cells. With five bets the rows hold bets 0 and 1, 2 and 3, then
    // 4 alone in the left two columns.
    for (qsizetype i = 0; i < job.bets.size(); i += 2) {
        QList<Cell> cells = {iconCell(job, job.bets[i]), amountCell(job.bets[i])};
        // Without this test an odd number of bets would read past the end of the list.
        if (i + 1 < job.bets.size())
            cells += {iconCell(job, job.bets[i + 1]), amountCell(job.bets[i + 1])};
        for (int c = 0; c < cells.size(); ++c)
            drawCell(p, QRectF(area.left() + c * column, y, column, rowHeight), cells[c], text);
        y += rowHeight;
    }

    // y now stands just below the last row, or below the headings when there are no bets.
    code128::paint(p, QRectF(QPointF(area.left(), y), kBarcodeSize), job.field(QStringLiteral("ticket_id")));
}

} // namespace

QByteArray buildTicketPdf(const TicketJob& job) {
    // The job is captured by reference, so the page has to be painted before this call returns.
    return pdf::onePageA4(kMargin, [&job](QPainter& p, const QRectF& area) { drawPage(p, area, job); });
}

QString pdfFileName(const QDateTime& now) {
    return QString::number(now.toMSecsSinceEpoch()) + QStringLiteral(".pdf");
}

} // namespace vg::lucky16
