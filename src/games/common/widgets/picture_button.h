#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

namespace vg {

// A card game's picture button: its title over a bundled picture, painted by each game its own
// way. A release inside the button runs its action unless the game has blocked it.
class PictureButton : public QWidget {
    Q_OBJECT
public:
    const QString& title() const { return m_title; }

protected:
    PictureButton(QString title, std::function<void()> onTap, const QString& picture, QWidget* parent);

    const QPixmap& picture() const { return m_picture; }
    virtual bool tapsBlocked() const = 0;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QString m_title;
    std::function<void()> m_onTap;
    QPixmap m_picture;
};

} // namespace vg
