#pragma once

#include <QPixmap>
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
class LuckyNewBtn : public QWidget {
    Q_OBJECT
public:
    LuckyNewBtn(QString title, std::function<void()> onTap, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    void setVeiled(bool veiled);
    bool veiled() const;
    void relayout();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QString m_title;
    std::function<void()> m_onTap;
    QPixmap m_picture;
    ControlVeil* m_veil;
};

} // namespace vg
