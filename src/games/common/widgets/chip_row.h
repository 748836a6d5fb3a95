#pragma once

#include "framework/frame_clock.h"
#include "framework/repaint.h"

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace vg {

// The card games' chip selector: one chip per value, the chosen one ringed and turning once
// every 3 s. The turn goes on from the angle it had reached when another chip is chosen. It runs
// on the page's frame clock, and each frame repaints only the turning chip.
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
    // The turn is drawn on every second display frame: its rim moves about 4 px between two
    // such frames, which reads as smoothly as 2 px, and a smoothly turned picture is most of
    // what a frame of an idle page costs.
    static constexpr int turnFrameStep = 2;

    std::optional<int> spinningIndex() const { return m_spinningIndex; }
    double turnProgress() const;
    // The chip under a point, if any.
    std::optional<int> chipAt(const QPoint& point) const;
    QRectF chipRect(int index) const;
    // What a frame of the turn repaints: the turning chip with its ring.
    QRect turningArea() const;
    void refresh();
    void relayout();

    // What lies beneath the row, painted by `beneath` in the row's coordinates under the chips:
    // a frame of the turn then repaints the row alone, not the page under it as well. It paints
    // whatever lies between the row and the page too, and the row is repainted wherever that
    // changes.
    void setBackdrop(std::function<void(QPainter&)> beneath);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    int chosenIndex() const;
    QRectF chipRect(int index, int chosen) const;
    void startTurn(int index);
    void followTurn();
    Millis turnTime() const;
    // A chip's picture cut to its circle at `logicalSide`, made once per picture and size.
    QPixmap face(const QString& image, double logicalSide);
    // What stays still over chip `index` (the chosen one's ring, the value): drawn directly, or
    // for the chosen chip from a picture made once per layout, so a frame of its turn only
    // turns its face.
    void paintOverlay(QPainter& p, int index, bool chosen, const QRectF& r, const QFont& font) const;
    void paintChosenOverlay(QPainter& p, int index, const QRectF& r, const QFont& font);

    Source m_source;
    Look m_look;
    Backdrop m_beneath;
    QList<Chip> m_chips;
    struct Face {
        QString image;
        int side; // device pixels, without the margin
        QPixmap pixmap;
    };
    QList<Face> m_faces;
    struct Overlay {
        int index = -1;
        QRectF rect;
        int value = 0;
        qreal dpr = 0;
        QPoint at; // the pixmap's place, whole pixels, so its pixels are the direct drawing's
        QPixmap pixmap;
    };
    Overlay m_overlay;
    std::optional<QFont> m_valueFont;
    double m_valueFontSize = 0;
    std::optional<int> m_spinningIndex;
    // The turn: started (on the clock's time) when its progress was 0; it is worked out from
    // the time, so the frames only repaint and may stop while the row is hidden.
    bool m_turning = false;
    Millis m_turnStartedAt{0};
    FrameClock::Subscription m_frames;
    bool m_started = false;
};

// A chip row's source on a card game's controller: its chips (each with an image and a value)
// and the chosen one; a tap resets the board's chip and chooses the tapped one. Once the
// controller is gone the row has no chips and a tap does nothing.
template <class Controller> ChipRow::Source chipRowSource(Controller* controller) {
    QPointer<Controller> c(controller);
    return ChipRow::Source{
        [c] {
            QList<ChipRow::Chip> chips;
            if (c)
                for (const auto& chip : c->chips())
                    chips.append({chip.image, chip.value});
            return chips;
        },
        [c] { return c ? c->chipIndex() : -1; },
        [c](int index, int value) {
            if (!c)
                return;
            c->setResetOne();
            c->chipSelectIndex(index, value);
        },
    };
}

} // namespace vg
