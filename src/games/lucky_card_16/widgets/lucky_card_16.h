#pragma once

#include "framework/navigator.h"
#include "framework/picture_store.h"

#include <QCoro/QCoroTask>
#include <QPointer>

class QLineEdit;

namespace vg {

class Lucky12Btn;
class Lucky16Board;
class Lucky16Btn;
class Lucky16CheckViewModel;
class Lucky16CoinList;
class Lucky16Controller;
class Lucky16Result;
class Lucky16ResultViewModel;
class Lucky16SecondWheel;
class Lucky16Timer;
class Lucky16Top;
class Lucky16WheelFirst;
class PaintedPanel;
class ProfileViewModel;

// The Lucky 16 page ("/lucky16") on the registered controller, whose bets outlive the page.
// After its first frame it builds its parts, takes the focus, scans for the USB printer, opens
// the round's connection and loads the last results. Enter sells the board and Backspace
// closes the page, except while the ticket field has the focus (they edit it there). A back
// request asks whether to leave; "Yes" closes the connection and opens the lobby in its place.
//
// Its pictures are decoded off the UI thread once it is laid out, so that opening it holds the
// UI for no decode: meanwhile the page is black and its parts are hidden.
class LuckyCard16 : public Page {
    Q_OBJECT
public:
    explicit LuckyCard16(QWidget* parent = nullptr);
    ~LuckyCard16() override;

    // The controller the page took at its start; none before the first frame.
    Lucky16Controller* controller() const;
    // The guard that keeps PRINT and Enter from sending twice within a second.
    bool isBusy() const { return m_isBusy; }
    // "PLAY:" box's amount.
    QString playText() const;
    // What the centre disc shows: the latest result's rank and suit pictures and its badge;
    // nothing while the result is hidden or there is none.
    struct Centre {
        QString rank, suit;
        std::optional<QString> badge;
        bool operator==(const Centre&) const = default;
    };
    std::optional<Centre> centre() const;

    void onFirstFrame() override;
    void onDispose() override;
    bool onBackRequested() override;
    bool onKey(QKeyEvent* event) override;

    // The PRINT button's action.
    void print();
    // The CHECK button's action; the field empties once the check has been handled.
    QCoro::Task<> check();
    // Opens the exit dialog over the page.
    Route* openExitDialog();

    // The parts, for the tests; none before the first frame.
    Lucky16Top* topBar() const { return m_top; }
    Lucky16Board* board() const { return m_board; }
    Lucky16Result* resultStrip() const { return m_resultStrip; }
    Lucky16CoinList* coinList() const { return m_coins; }
    Lucky16Timer* timer() const { return m_timer; }
    Lucky16WheelFirst* firstWheel() const { return m_firstWheel; }
    Lucky16SecondWheel* secondWheel() const { return m_secondWheel; }
    PaintedPanel* centrePanel() const { return m_centre; }
    PaintedPanel* badge() const { return m_badge; }
    QLineEdit* ticketField() const { return m_ticketField; }
    Lucky12Btn* checkButton() const { return m_check; }
    PaintedPanel* playBox() const { return m_play; }
    PaintedPanel* messageBox() const { return m_message; }
    Lucky16Btn* button(const QString& label) const;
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
    void setBusy(bool busy, bool redraw);
    QCoro::Task<> sellFromKey();
    void openInfo();
    // Asks for the pictures of the present layout; the parts show once they are in.
    void preparePictures();
    void showWhenReady();
    // The box the centre's rank and suit pictures are fitted into.
    static QSizeF centrePictureBox(QSizeF disc);

    QPointer<Lucky16Controller> m_controller;
    QPointer<Lucky16ResultViewModel> m_results;
    QPointer<ProfileViewModel> m_profile;
    bool m_started = false;
    bool m_isBusy = false;
    PagePictures* m_pictures;

    QWidget* m_root = nullptr;
    Lucky16Top* m_top = nullptr;
    Lucky16Board* m_board = nullptr;
    Lucky16Result* m_resultStrip = nullptr;
    Lucky16CoinList* m_coins = nullptr;
    Lucky16Timer* m_timer = nullptr;
    QList<Lucky16Btn*> m_buttons;
    Lucky16WheelFirst* m_firstWheel = nullptr;
    Lucky16SecondWheel* m_secondWheel = nullptr;
    PaintedPanel* m_centre = nullptr;
    PaintedPanel* m_badge = nullptr;
    PaintedPanel* m_ticketRow = nullptr;
    QLineEdit* m_ticketField = nullptr;
    Lucky12Btn* m_check = nullptr;
    PaintedPanel* m_play = nullptr;
    PaintedPanel* m_message = nullptr;
    // Where the wheels' frame lies; the page paints it with its background.
    QRectF m_frameRect;
};

} // namespace vg
