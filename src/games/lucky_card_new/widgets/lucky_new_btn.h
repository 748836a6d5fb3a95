#pragma once

#include "games/common/widgets/picture_button.h"

#include <QWidget>

#include <functional>

namespace vg {

// Covers a control with a translucent white box of its own size that takes its taps, so the
// control does nothing while it is veiled.
class ControlVeil : public QWidget {
    Q_OBJECT
public:
    explicit ControlVeil(QWidget* control);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Lucky Card New's red picture button with its title in white.
class LuckyNewBtn : public PictureButton {
    Q_OBJECT
public:
    LuckyNewBtn(QString title, std::function<void()> onTap, QWidget* parent = nullptr);

    void setVeiled(bool veiled);
    bool veiled() const;
    void relayout();

protected:
    void paintEvent(QPaintEvent*) override;
    bool tapsBlocked() const override { return veiled(); }

private:
    ControlVeil* m_veil;
};

} // namespace vg
