#pragma once

#include "framework/picture_animation.h"

#include <QPointer>
#include <QWidget>

namespace vg {

class Route;

// The joker's animation in a circle a quarter of the screen height across, on the frame clock
// of the page beneath; a tap on it closes its dialog like a tap on the barrier.
class JokerDialog : public QWidget {
    Q_OBJECT
public:
    static const QString image; // "assets/jackpot/joker.gif"

    explicit JokerDialog(QWidget* page);

    bool animating() const { return m_animation.isRunning(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    PictureAnimation m_animation;
};

// Opens the joker dialog over `page` with the dimmed barrier; a tap closes it, and so does the
// end of its 2 s (as soon as it is on top again, should another dialog cover it then). Nothing
// opens when the page is gone or stands in no navigator.
Route* showJokerDialog(QWidget* page);

} // namespace vg
