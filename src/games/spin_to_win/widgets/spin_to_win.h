#pragma once

#include "framework/navigator.h"
#include "framework/picture_store.h"
#include "games/spin_to_win/controller/spin_controller.h"

#include <QPointer>

#include <optional>

namespace vg {

class PaintedPanel;
class ProfileViewModel;
class SpinBetGrid;
class SpinBtn;
class SpinCoinList;
class SpinResult;
class SpinResultViewModel;
class SpinTimer;
class SpinTopBar;
class SpinWheel;
class SpinWheelBulb;
class StrokeText;

// The Spin to Win page ("/zivu2Dod") on the registered controller, result list and profile,
// whose state outlives the page. After its first frame it builds its parts, then opens the
// round's connection (closing one an earlier visit left open) and loads the results. The back
// action and the cancel icon ask whether to leave; "Yes" closes the connection and opens the
// lobby on top, the page staying beneath it. The info icon opens the rules and history dialog,
// one at a time.
//
// Its pictures are decoded off the UI thread once it is laid out, so that opening it holds the
// UI for no decode: meanwhile the page is black and its parts are hidden.
class SpinToWin : public Page {
    Q_OBJECT
public:
    explicit SpinToWin(QWidget* parent = nullptr);
    ~SpinToWin() override;

    // The controller the page took at its start; none before the first frame.
    SpinController* controller() const;
    // Chooses the sound icon's picture.
    bool soundOn() const { return m_soundOn; }
    void toggleSound();

    // What the hub shows: the latest win number and its badge; none outside the draw's last 8 s,
    // without a result, or while the list still holds the results from before this draw.
    struct Hub {
        int number = 0;
        std::optional<QString> badge;
        bool operator==(const Hub&) const = default;
    };
    std::optional<Hub> hub() const;

    void onFirstFrame() override;
    void onDispose() override;
    bool onBackRequested() override;

    // Opens the exit dialog over the page.
    Route* openExitDialog();
    // The info icon's action: the info dialog, once at a time.
    void openInfo();

    // The parts, for the tests; none before the first frame.
    SpinTopBar* topBar() const { return m_top; }
    SpinResult* resultStrip() const;
    SpinBetGrid* board() const { return m_board; }
    SpinCoinList* coinList() const { return m_coins; }
    SpinTimer* timer() const { return m_timer; }
    SpinWheel* wheel() const { return m_wheel; }
    PaintedPanel* hubPanel() const { return m_hub; }
    StrokeText* hubText() const { return m_hubText; }
    PaintedPanel* framePanel() const { return m_frame; }
    PaintedPanel* playWinPanel() const { return m_playWin; }
    SpinBtn* button(const QString& label) const;
    QList<SpinWheelBulb*> bulbs() const { return m_bulbs; }
    // The wheel assembly's square (the frame's), in the page's pixels.
    QRectF assemblyRect() const { return m_assembly; }
    // Its pictures are in and its parts shown.
    bool isReady() const { return m_pictures->isReady(); }
    // The pictures the page and its parts paint, laid out as they are.
    QList<PictureRequest> pictureRequests() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void refresh();
    void relayout();
    void showBulbs(bool shown);
    void placeBulbs();
    void placeHubText();
    // Asks for the pictures of the present layout; the parts show once they are in.
    void preparePictures();
    void showWhenReady();

    QPointer<SpinController> m_controller;
    QPointer<SpinResultViewModel> m_results;
    QPointer<ProfileViewModel> m_profile;
    bool m_started = false;
    bool m_disposed = false;
    bool m_soundOn = true;
    std::optional<Hub> m_shownHub;
    PagePictures* m_pictures;

    QWidget* m_root = nullptr;
    SpinTopBar* m_top = nullptr;
    PaintedPanel* m_playWin = nullptr;
    SpinBetGrid* m_board = nullptr;
    SpinCoinList* m_coins = nullptr;
    SpinTimer* m_timer = nullptr;
    QList<SpinBtn*> m_buttons;
    QList<SpinController::Button> m_buttonKinds;
    SpinWheel* m_wheel = nullptr;
    PaintedPanel* m_hub = nullptr;
    StrokeText* m_hubText = nullptr;
    PaintedPanel* m_frame = nullptr;
    QList<SpinWheelBulb*> m_bulbs;
    QRectF m_assembly;
    QRectF m_rim;
    // The background and the rim over the rim's square, composed for the layout.
    QPixmap m_rimBackdrop;
    QPixmap composeRimBackdrop(const QRect& rim);
};

// The bar across the top: "POINTS" over the balance, the welcome line, "HISTORY" beside the
// result strip, and the sound, info and cancel icons, spread evenly over the width.
class SpinTopBar : public QWidget {
    Q_OBJECT
public:
    SpinTopBar(SpinToWin* page, SpinController* controller, SpinResultViewModel* results,
               ProfileViewModel* profile, QWidget* parent);

    QString balanceText() const;
    QString welcomeText() const;
    SpinResult* strip() const { return m_strip; }

    enum Item { Points, Welcome, History, Sound, Info, Cancel, ItemCount };
    QRectF itemRect(Item item) const;
    // The icon pictures as drawn now.
    QString soundIcon() const;
    void relayout();
    // The pictures it and its strip paint, at their present layout.
    QList<PictureRequest> pictureRequests() const;

signals:
    void soundTapped();
    void infoTapped();
    void cancelTapped();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    double itemWidth(Item item) const;

    QPointer<SpinToWin> m_page;
    QPointer<ProfileViewModel> m_profile;
    SpinResult* m_strip = nullptr;
};

} // namespace vg
