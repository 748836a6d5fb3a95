#pragma once

#include "framework/kept_picture.h"
#include "framework/picture_animation.h"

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
    // How often its picture was drawn (a repaint otherwise copies the kept one).
    int timesDrawn() const { return m_kept.drawCount(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    // What the cells show, newest first: rank, suit, badge and time.
    using ShownCell = std::tuple<QString, QString, std::optional<QString>, QString>;
    QList<ShownCell> shownCells() const;
    // The light blinks behind the newest cell, wherever that stands now.
    void placeLight();
    void draw(QPainter& p, const QRegion& region);

    QPointer<LuckyCardNewController> m_controller;
    QPointer<Lucky12NewResultViewModel> m_results;
    PictureAnimation m_light;
    // What the cells show, as of the results' latest change; with the light's frame, the key of
    // the kept picture (the turning chip below repaints the strip's edge on every frame).
    QList<ShownCell> m_cells;
    KeptPicture<std::tuple<QList<ShownCell>, int>> m_kept;
};

} // namespace vg
