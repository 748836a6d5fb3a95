#pragma once

#include "games/common/info/info_kit.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace vg::info {

// One column of an info table: its heading and its width as a fraction of the screen width.
struct Column {
    QString header;
    double width = 0.1;
};

// One cell of a row: a text, a picture (an asset path) drawn imageHeight of the screen height
// high, or a widget of the tab's own made for the line (read back as `text`). An empty picture
// path gives an empty cell.
struct Cell {
    QString text;
    QString image;
    bool isImage = false;
    std::function<QWidget*()> make = {};

    static Cell textCell(QString text) { return Cell{std::move(text), {}, false, {}}; }
    static Cell imageCell(QString asset) { return Cell{{}, std::move(asset), true, {}}; }
    static Cell widgetCell(std::function<QWidget*()> make, QString text) {
        return Cell{std::move(text), {}, false, std::move(make)};
    }
};

// The headings and, below them, a scrolling body that shows a spinner, a centred empty text
// or one line per row. Cells of the headings and of every line are spread evenly.
class InfoTable : public QWidget {
    Q_OBJECT
public:
    struct Style {
        double rowFontSize = 0;    // 0: the cell's default
        bool whiteBands = false;   // each line on a white band
        double imageHeight = 0.05; // of the screen height
        bool scrollBody = true;
        // The cells' default size in pixels (0: 1 % of the screen width) and weight, for the
        // headings, the lines without a rowFontSize and the tab's own boxes.
        double cellFontSize = 0;
        int cellWeight = 600;
        double headerHeight = 0; // of the screen height; 0: as its text needs
        int rowPaddingTop = 4;
        int rowPaddingBottom = 4;
        // Of the screen width: pictures stretched to imageWidth by imageHeight; 0: at their
        // own proportions.
        double imageWidth = 0;
        QColor emptyColor = Qt::black;
        QColor textColor = Qt::black;
        // Of the screen width: the lines' own cell widths, when they differ from the headings'.
        QList<double> rowWidths = {};

        // A box of this style: `text` in a box widthFraction of the screen width wide.
        QLabel* box(const QString& text, double widthFraction,
                    std::optional<double> size = std::nullopt) const;
    };

    InfoTable(QList<Column> columns, Style style, QWidget* parent = nullptr);

    void showSpinner();
    void showEmpty(const QString& text);
    void showRows(const QList<QList<Cell>>& rows);
    // Nothing under the headings.
    void showNothing();

    const Style& style() const { return m_style; }
    QStringList headerTexts() const;
    // The shown lines; a picture cell reads as its asset path.
    QList<QStringList> rowTexts() const;
    // The empty text while it is shown, else "".
    QString emptyText() const;
    bool spinnerShown() const;

private:
    QWidget* line(const QList<Cell>& cells, bool header);
    void clearBody();

    QList<Column> m_columns;
    Style m_style;
    QWidget* m_header;
    QWidget* m_body;
    QVBoxLayout* m_bodyLayout;
    QScrollArea* m_scroll;
    QList<QStringList> m_rowTexts;
    QString m_emptyText;
    bool m_spinner = false;
};

} // namespace vg::info
