#pragma once

#include "framework/navigator.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QRegion>

#include <functional>
#include <optional>

class QLabel;
class QPainter;

namespace vg {

class Marquee;
class ProfileViewModel;

// A lobby tile: its picture and the page of a new visit (the game page wrapped in a fresh
// controller of its own). The root supplies the games; the shell knows none of them.
struct GameTile {
    QString image;
    std::function<QWidget*()> makeVisitPage;
};

struct DashBoardModel {
    QString image;
    std::function<void()> onTap;
};

// The page of "/dashboard": name, balance, three game tiles, quit, logout, welcome banner.
class DashBoardScreen : public Page {
    Q_OBJECT
public:
    explicit DashBoardScreen(QWidget* parent = nullptr);

    static void setGameTiles(QList<GameTile> tiles);

    void onFirstFrame() override;
    bool onBackRequested() override;

    const std::optional<QString>& deviceId() const { return m_deviceId; }
    QCoro::Task<> getDeviceId();
    QList<DashBoardModel> tiles();

    // Tile tap: re-reads the profile; only on this terminal's device id does the game open.
    QCoro::Task<> openTile(int index);
    void showQuitDialog();
    void showLogoutDialog();
    void logout();

    QString welcomeText() const;
    QString balanceText() const;
    QWidget* tileWidget(int index) const;
    QWidget* closeIcon() const { return m_closeIcon; }
    QWidget* lockIcon() const { return m_lockIcon; }
    QWidget* minimizeIcon() const { return m_minimizeIcon; }

    // A picture of the page where the layout puts it, shown only inside `within` (page
    // coordinates).
    struct Piece {
        QString asset;
        QRect where;
        QRect within;
    };
    // Every picture of the page, background first, in the order they lie one over another.
    QList<Piece> pieces() const;
    // They composed into one picture of the page's size, off the UI thread once the page is
    // first painted at its size; null until then.
    const QPixmap& backdrop() const { return m_backdrop; }
    // The picture of the page is in for its size: the page shows its parts on it. Until then it
    // is black and they are hidden.
    bool isComposed() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void refreshHeader();
    void relayout();
    void placeWelcome();
    // What the page itself shows under its children, inside `region` (page coordinates).
    void paintBackground(QPainter& p, const QRegion& region);
    // Has the picture of the page composed off the UI thread for the layout at hand.
    void compose();
    static QImage composeBackdrop(const QList<Piece>& all, qreal dpr);
    void showParts(bool shown);

    QPointer<ProfileViewModel> m_profile;
    std::optional<QString> m_deviceId;
    bool m_tapInFlight = false;

    QLabel* m_welcome = nullptr;
    QLabel* m_userName = nullptr;
    QRect m_welcomeBox;
    QLabel* m_balanceBox = nullptr;
    QWidget* m_minimizeIcon = nullptr;
    QWidget* m_closeIcon = nullptr;
    QWidget* m_lockIcon = nullptr;
    QWidget* m_board = nullptr;
    QRect m_heading; // on the board
    QList<QWidget*> m_tiles;
    QRect m_logo;
    Marquee* m_marquee = nullptr;
    QPixmap m_backdrop;
    bool m_composing = false;
    // Bumped by every layout, so a picture composed for an earlier one is not taken.
    quint64 m_layout = 0;
};

} // namespace vg
