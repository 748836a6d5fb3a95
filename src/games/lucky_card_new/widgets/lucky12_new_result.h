#pragma once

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

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    // What the cells show, newest first: rank, suit, badge and time.
    using ShownCell = std::tuple<QString, QString, std::optional<QString>, QString>;
    QList<ShownCell> shownCells() const;
    // The light blinks behind the newest cell, wherever that stands now.
    void placeLight();

    QPointer<LuckyCardNewController> m_controller;
    QPointer<Lucky12NewResultViewModel> m_results;
    PictureAnimation m_light;
};

} // namespace vg
