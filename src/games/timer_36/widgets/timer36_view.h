#pragma once

#include "framework/navigator.h"
#include "framework/picture_store.h"
#include "framework/registry.h"
// The rules page the route table builds beside this one.
#include "games/timer_36/widgets/game36_rules.h"

#include <QPointer>

namespace vg {

class PaintedPanel;
class PictureLabel;
class ProfileViewModel;
class Timer36Board;
class Timer36Controller;
class Timer36LastResultViewModel;
class Timer36WinAViewModel;
class TimerNeighbourDialog;
class TimerThirteenHistory;

namespace timer36 {
class CircularPercentIndicator;
class ImageButton;
} // namespace timer36

// The Timer 36 page ("/game36View") on the registry's controller, whose bets outlive the page.
// After its first frame the page builds the tilted board, the result panel and the bottom bar,
// opens the round's connection (closing any earlier one) and loads the last results. A back
// request asks whether to leave; only the leave dialog's "Yes" leaves: it closes the
// connection, gives the round's chips back and opens the lobby in its place.
//
// Its pictures (the full-screen table among them), the still board and the big wheel's tables
// are made off the UI thread once the page is laid out, so that opening it holds the UI for no
// decode: meanwhile the page is black and each part shows what is in so far (the board and the
// buttons take taps at once; the small wheel shows once its picture is in).
class Timer36View : public Page {
    Q_OBJECT
public:
    static constexpr const char* background = "assets/timer_36/blue_36_bg.png";
    static constexpr const char* leaveBackground = "assets/timer_36/close_bg.png";

    explicit Timer36View(QWidget* parent = nullptr);
    ~Timer36View() override;

    // The controller the page took at its start; none before the first frame.
    Timer36Controller* controller() const;

    void onFirstFrame() override;
    void onDispose() override;
    bool onBackRequested() override;

    // The bottom bar's dialogs.
    Route* openNeighbourDialog();
    Route* openLeaveDialog();
    Route* openHistory();

    // What the bar shows.
    QString balanceText() const;
    QString nameText() const;
    // "Time Left:" and the seconds; empty outside the betting phase.
    QString timeLeftText() const;
    // The remove, double and clear buttons: shown while there are bets and they are not locked.
    bool betButtonsShown() const;
    // Its pictures, still board and wheel tables are in.
    bool isReady() const { return m_ready; }
    // The pictures the page asks the store for, laid out as it is.
    QList<PictureRequest> pictureRequests() const;

    // The parts, for the tests; none before the first frame.
    Timer36Board* board() const { return m_board; }
    TimerThirteenHistory* resultPanel() const { return m_panel; }
    timer36::ImageButton* button(const QString& name) const;
    PaintedPanel* balanceBox() const { return m_balance; }
    PaintedPanel* nameBox() const { return m_name; }
    PaintedPanel* timeLeft() const { return m_timeLeft; }
    PictureLabel* ringBox() const { return m_ringBox; }
    timer36::CircularPercentIndicator* ring() const { return m_ring; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void refresh();
    void relayout();
    // Asks for what the parts need at their present layout.
    void prepareParts();
    void checkReady();
    void paintTable(QPainter& p, const QRect& area) const;
    QImage tableUnder(const QWidget* part, QSize deviceSize) const;
    PageContext context() { return PageContext(this); }

    QPointer<Timer36Controller> m_controller;
    QPointer<ProfileViewModel> m_profile;
    QPointer<Timer36LastResultViewModel> m_lastResults;
    QPointer<Timer36WinAViewModel> m_winA;
    bool m_started = false;
    bool m_ready = false;
    PagePictures* m_pictures;

    Timer36Board* m_board = nullptr;
    TimerThirteenHistory* m_panel = nullptr;
    QList<timer36::ImageButton*> m_buttons;
    PaintedPanel* m_balance = nullptr;
    PaintedPanel* m_name = nullptr;
    PaintedPanel* m_timeLeft = nullptr;
    PictureLabel* m_ringBox = nullptr;
    timer36::CircularPercentIndicator* m_ring = nullptr;
};

} // namespace vg
