#pragma once

#include "framework/frame_clock.h"
#include "framework/picture_store.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>

namespace vg {

// An animated picture (GIF) shown by a widget in one or more rectangles: its frames decoded once
// at the size shown, advanced on the page's frame clock, and each change of frame repaints only
// those rectangles. Stopped, it costs nothing.
class PictureAnimation {
public:
    PictureAnimation(QWidget* owner, QString path);
    ~PictureAnimation() = default;
    PictureAnimation(const PictureAnimation&) = delete;
    PictureAnimation& operator=(const PictureAnimation&) = delete;

    // Shows the animation in `areas` (the owner's coordinates, all one size), from its first
    // frame when it was stopped; no areas stops it.
    void showIn(const QList<QRectF>& areas);
    void stop();
    // How the animation repaints one of its areas: the owner's update() unless set. An owner that
    // something opaque covers in part passes the repaint on to that as well.
    void setRepaint(std::function<void(const QRect&)> repaint) { m_repaint = std::move(repaint); }
    bool isRunning() const { return m_tick.isActive(); }
    bool isValid() const;
    const QList<QRectF>& areas() const { return m_areas; }

    // The frame showing now (null when stopped or unreadable) and its number.
    QPixmap currentFrame() const;
    int currentFrameNumber() const;
    // Draws the current frame over `where` (one of the areas).
    void paint(QPainter& p, const QRectF& where) const;

private:
    void onFrame();
    qint64 elapsed() const;
    void repaint(const QRectF& area);

    QPointer<QWidget> m_owner;
    QString m_path;
    QList<QRectF> m_areas;
    std::shared_ptr<const PictureFrames> m_frames;
    FrameClock::Subscription m_tick;
    Millis m_startedAt{0};
    int m_shownFrame = -1;
    std::function<void(const QRect&)> m_repaint;
};

} // namespace vg
