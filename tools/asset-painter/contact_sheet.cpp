/*
 * Groups pictures by folder and draws each group as a grid of captioned cells on one dark sheet.
 * contactSheets() first collects the items in a map keyed by folder, whose key order also sets the
 * order of the sheets, then sizes and paints the sheets one by one. Within a folder the pictures
 * keep the order they came in.
 */
#include "contact_sheet.h"

#include "draw_kit.h"

#include <QMap>
#include <QPainter>

namespace painter {

namespace {

const QSize cell(260, 200);
const int caption = 40;
const int gap = 16;
// An upper limit: a folder with fewer pictures gets a narrower sheet.
const int columns = 5;

QString sheetName(const QString &folder)
{
    // "assets" -> "assets", "assets/lucky_12/cards" -> "lucky_12_cards"
    QString name = folder == QLatin1String("assets") ? folder : folder.mid(int(qstrlen("assets/")));
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name + QLatin1String(".png");
}

void checkerboard(QPainter &p, const QRect &r)
{
    const int square = 10;
    p.fillRect(r, QColor(0x9a, 0x9a, 0x9a));
    // Every second row starts one square further right, which staggers the light squares. Those
    // crossing the edge are cut to r.
    for (int y = r.top(); y < r.bottom(); y += square)
        for (int x = r.left() + ((y - r.top()) / square % 2) * square; x < r.right(); x += 2 * square)
            p.fillRect(QRect(x, y, square, square).intersected(r), QColor(0xc8, 0xc8, 0xc8));
}

} // namespace

std::vector<std::pair<QString, QImage>> contactSheets(const std::vector<std::pair<QString, QImage>> &items)
{
    QMap<QString, std::vector<std::pair<QString, QImage>>> folders;
    for (const auto &[path, image] : items) {
        if (image.isNull())
            continue;
        const int slash = int(path.lastIndexOf(QLatin1Char('/')));
        folders[path.left(slash)].push_back({path.mid(slash + 1), image});
    }

    std::vector<std::pair<QString, QImage>> sheets;
    for (auto it = folders.cbegin(); it != folders.cend(); ++it) {
        const auto &members = it.value();
        const int count = int(members.size());
        const int cols = std::min(count, columns);
        // Rounds up: 12 pictures in 5 columns take (12 + 4) / 5 = 3 rows. A folder enters the map
        // only with a picture, so cols is at least 1.
        const int rows = (count + cols - 1) / cols;
        const int title = 48;
        QImage sheet(gap + cols * (cell.width() + gap), title + rows * (cell.height() + caption + gap) + gap,
                     QImage::Format_RGB32);
        sheet.fill(QColor(0x20, 0x20, 0x24));
        QPainter p(&sheet);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        p.setPen(Qt::white);
        p.setFont(font(Face::Sans, 22));
        p.drawText(QRect(gap, 0, sheet.width() - 2 * gap, title), Qt::AlignVCenter | Qt::AlignLeft,
                   it.key() + QLatin1Char('/'));
        p.setFont(font(Face::Sans, 13));
        for (int i = 0; i < count; ++i) {
            const auto &[name, image] = members[size_t(i)];
            // Fills row by row: with 5 columns, picture 7 lands in column 2 of row 1, at x = 16 +
            // 2 * 276 = 568 and y = 48 + 256 = 304.
            const QPoint origin(gap + (i % cols) * (cell.width() + gap), title + (i / cols) * (cell.height() + caption + gap));
            const QRect box(origin, cell);
            // Shrinks but never enlarges: 1000 by 500 becomes 260 by 130, while 64 by 64 would
            // scale to 200 by 200 and is bounded back to its own size.
            const QSize fitted = image.size().scaled(cell, Qt::KeepAspectRatio).boundedTo(image.size());
            const QRect target(origin + QPoint((cell.width() - fitted.width()) / 2, (cell.height() - fitted.height()) / 2),
                               fitted);
            checkerboard(p, target);
            p.drawImage(target, image);
            p.setPen(QColor(0x60, 0x60, 0x68));
            p.drawRect(box.adjusted(0, 0, -1, -1));
            p.setPen(Qt::white);
            p.drawText(QRect(origin.x(), origin.y() + cell.height(), cell.width(), caption),
                       Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                       QStringLiteral("%1\n%2×%3").arg(name).arg(image.width()).arg(image.height()));
        }
        // The painter would otherwise live to the end of the loop body and still be active while
        // the sheet is copied into the list.
        p.end();
        sheets.emplace_back(sheetName(it.key()), sheet);
    }
    return sheets;
}

} // namespace painter
