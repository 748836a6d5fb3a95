#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

class QPainter;

namespace vg {

// A card game's picture button: its title over a bundled picture, painted by each game its own
// way. A release inside the button runs its action unless the game has blocked it.
class PictureButton : public QWidget {
    Q_OBJECT
public:
    const QString& title() const { return m_title; }
    const QString& picturePath() const { return m_picture; }

protected:
    PictureButton(QString title, std::function<void()> onTap, const QString& picture, QWidget* parent);

    // The picture at the button's size, decoded once for it (null when not bundled).
    QPixmap picture() const;
    // Draws the picture over `where`, decoded at that size.
    void drawPicture(QPainter& p, const QRectF& where) const;
    virtual bool tapsBlocked() const = 0;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QString m_title;
    std::function<void()> m_onTap;
    QString m_picture;
};

} // namespace vg
