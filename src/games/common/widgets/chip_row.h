#pragma once

#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

namespace vg {

// The card games' chip selector: one chip per value, the chosen one ringed and turning once
// every 3 s. The turn goes on from the angle it had reached when another chip is chosen.
class ChipRow : public QWidget {
    Q_OBJECT
public:
    struct Chip {
        QString image;
        int value = 0;
    };
    struct Look {
        double rowWidth; // fractions of the screen width
        double chosenSize;
        double otherSize;
        double ringWidth;     // pixels
        double valueTextSize; // fraction of the screen width
    };
    struct Source {
        std::function<QList<Chip>()> chips;
        std::function<int()> chosenIndex;
        // A tap on chip i: the game's own selection (reset and choose).
        std::function<void(int index, int value)> select;
    };

    ChipRow(Source source, Look look, QWidget* parent = nullptr);

    static constexpr int turnMs = 3000;

    std::optional<int> spinningIndex() const { return m_spinningIndex; }
    double turnProgress() const;
    // The chip under a point, if any.
    std::optional<int> chipAt(const QPoint& point) const;
    QRectF chipRect(int index) const;
    void refresh();
    void relayout();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void startTurn(int index);

    Source m_source;
    Look m_look;
    QList<Chip> m_chips;
    QList<QPixmap> m_pixmaps;
    std::optional<int> m_spinningIndex;
    QVariantAnimation m_turn;
    bool m_started = false;
};

} // namespace vg
