#pragma once

#include "framework/frame_clock.h"

#include <QWidget>

#include <functional>

namespace vg {

// The red login button: the title in white, or a white spinner while loading. A tap runs onTap
// in both states; the caller decides what a tap during loading means.
class AppBtn : public QWidget {
    Q_OBJECT
public:
    AppBtn(QString title, std::function<void()> onTap, bool loading = false, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    bool loading() const { return m_loading; }
    void setLoading(bool loading);
    // What the button shows now: the title, or (while loading) the spinner instead.
    bool isTitleShown() const { return !m_loading; }
    bool isSpinnerRunning() const;
    // What a frame of the spinner repaints.
    QRect spinnerArea() const;
    QFont titleFont() const;

    // Recomputes the size from the screen metrics.
    void relayout();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void updateSpinner();

    QString m_title;
    std::function<void()> m_onTap;
    bool m_loading = false;
    bool m_pressed = false;
    // The spinner turns on the page's frame clock while it shows.
    FrameClock::Subscription m_spin;
    Millis m_spinStartedAt{0};
};

} // namespace vg
