#pragma once

#include "framework/picture_animation.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <tuple>

namespace vg {

class LuckyCardNewController;
class Lucky12NewResultViewModel;

// The recent results, newest at the left over the blinking light, the others narrower.
class Lucky12NewResult : public QWidget {
    Q_OBJECT
public:
    Lucky12NewResult(LuckyCardNewController* controller, Lucky12NewResultViewModel* results,
                     QWidget* parent = nullptr);

    int cellCount() const;
    QRectF cellRect(int position) const;
    void relayout();
    bool isLightBlinking() const { return m_light.isRunning(); }
    // How often its picture was drawn whole (a repaint otherwise copies the kept one), and how
    // often only the newest cell was, for a frame of the light not shown before.
    int timesDrawn() const { return m_draws; }
    int timesLightDrawn() const { return m_lightDraws; }
    // Paints `region` of the strip (its coordinates) with `p` at the strip's origin: for a widget
    // over its edge that paints what lies beneath itself.
    void paintPart(QPainter& p, const QRegion& region);
    // The newest cell with its frame's antialiased edge: all that a frame of the light changes;
    // and the light's frame showing now (-1 when it does not blink).
    QRect lightArea() const;
    int lightFrame() const { return m_light.currentFrameNumber(); }

signals:
    // What the strip shows in `area` (its coordinates) has changed and is repainted: a widget
    // that paints the strip beneath itself repaints its part of it too.
    void areaChanged(const QRect& area);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    // What the cells show, newest first: rank, suit, badge and time.
    using ShownCell = std::tuple<QString, QString, std::optional<QString>, QString>;
    QList<ShownCell> shownCells() const;
    // The light blinks behind the newest cell, wherever that stands now.
    void placeLight();
    // Repaints `area`, and tells of it (areaChanged).
    void repaintArea(const QRect& area);
    // False when a picture of a new draw was still on its way and is left out.
    bool draw(QPainter& p, const QRegion& region);
    // The light's area as drawn over frame `frame` of the light, kept for the next round of the
    // light's loop.
    QPixmap lightCell(int frame, const QRect& light);

    QPointer<LuckyCardNewController> m_controller;
    QPointer<Lucky12NewResultViewModel> m_results;
    PictureAnimation m_light;
    // What the cells show, as of the results' latest change.
    QList<ShownCell> m_cells;
    // The strip as last drawn, with the cells and the light's frame it shows: the chip row over
    // its edge copies that part on every frame of the chosen chip's turn, and the light changes
    // only the newest cell, which alone is drawn anew then.
    QPixmap m_picture;
    QList<ShownCell> m_pictureCells;
    bool m_pictureWhole = true; // none of its pictures was left out
    int m_pictureLight = -1;
    // The light's area over each of the light's frames, as of the picture's cells and size: a
    // frame's light is its picture scaled to the cell, which Qt hands to its threads, and the
    // light shows its few frames again and again.
    QList<QPixmap> m_lightCells;
    int m_draws = 0;
    int m_lightDraws = 0;
};

} // namespace vg
