#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

#include <optional>

namespace vg {

// Every text size in these widgets is in logical pixels: fonts get QFont::setPixelSize with the
// size rounded to the nearest pixel (at least 1), never point sizes, so a "20" is the same on
// every screen density. An empty family keeps the application's default family.
QFont uiFont(const QString& family, double size, int weight);

// A start-aligned label that shows at most maxLines lines and ends the last one with "…" when
// the text needs more room than it has.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    ElidedLabel(const QString& text, int maxLines, QWidget* parent = nullptr);

    int maxLines() const { return m_maxLines; }
    // The lines as drawn at the current width.
    QStringList displayedLines() const;
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QStringList linesFor(int width, bool* elided = nullptr) const;

    int m_maxLines;
};

namespace luck_12_exit_pop_up {

struct TextOpts {
    QColor color = Qt::white;
    QString fontFamily = QStringLiteral("roboto");
    int fontWeight = 400;
    std::optional<int> maxLines = std::nullopt;
};

// A start-aligned text; with maxLines an ElidedLabel. The caller takes ownership (a layout or
// a parent).
QLabel* textWidget(const QString& text, double size, TextOpts opts = {});

} // namespace luck_12_exit_pop_up

namespace luck_16_exit_pop_up {

// A start-aligned text. The caller takes ownership.
QLabel* textWidget(QColor color, int weight, const QString& text, double size,
                   QString fontFamily = QStringLiteral("roboto"));

} // namespace luck_16_exit_pop_up

} // namespace vg
