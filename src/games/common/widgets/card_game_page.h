#pragma once

#include "framework/async.h"
#include "framework/frame_clock.h"
#include "framework/observable.h"
#include "framework/registry.h"
#include "games/common/card_board/card_board_controller.h"
#include "shell/view_model/profile_view_model.h"

#include <QCoro/QCoroTask>

#include <QFont>
#include <QRect>
#include <QWidget>

#include <chrono>
#include <functional>
#include <initializer_list>

class QKeyEvent;
class QLabel;
class QPainter;

namespace vg {

class CardBetViewModel;
class CardGameWheel;

// The first steps of a twelve-card game page's visit, in this order: the controller takes the
// results; the page redraws with `refresh` on news from the controller, the results and the
// profile; the first result load starts (it sets the loading flag at once); and the wheels'
// hooks do nothing until the wheels set theirs.
template <class Page, class Controller, class Results>
void beginCardGameVisit(Page* page, Controller* controller, Results* results, ProfileViewModel* profile,
                        void (Page::*refresh)()) {
    controller->setResultViewModel(results);
    QObject::connect(results, &Observable::changed, page, refresh);
    QObject::connect(controller, &Observable::changed, page, refresh);
    QObject::connect(profile, &Observable::changed, page, refresh);
    detach(results->lucky12ResultApi(PageContext(page), QString(), 0, true));
    controller->initializeWheelCallbacks();
}

// The last steps: the printer scan where the app has a `Printer` view model, the wheels' start
// calls (they move only wheels that have set their hooks by then), and the round's connection.
template <class Printer> void startCardGameRound(QWidget* page, CardBoardController* controller) {
    const PageContext context(page);
    try {
        detach(lookup<Printer>(page).scan(context));
    } catch (const LookupError&) {
    }
    controller->firstStart();
    controller->secondStart();
    controller->connectToServer(context);
}

// The bet submission of a twelve-card game page: the Bet control and the Enter key both send
// the round's card bets, and then neither sends again for 1 s. It is a member of the page it
// serves, so it lives exactly as long as the page.
class CardBetSubmitGuard {
public:
    static constexpr auto holdTime = std::chrono::seconds(1);

    bool isSubmitting() const { return m_submitting; }

    // The Bet control: nothing without bets or while the guard holds; otherwise sends and holds.
    void submitFromButton(QWidget* page, CardBoardController* board, CardBetViewModel* bets);
    // The Enter key: holds at once, sends unless there are no bets or a submission is being
    // handled, and lets go a second after the send has gone off (or was not made). It never
    // waits for the answer, which may take the whole network limit.
    QCoro::Task<> submitFromKey(QWidget* page, CardBoardController* board, CardBetViewModel* bets);

private:
    bool m_submitting = false;
};

// A twelve-card game page's loading view, shown in place of the whole board while the first
// result load runs: a turning ring beside the game's text, centred. The ring turns only while
// the view shows, on the page's frame clock, each frame repainting only the ring.
class CardGameLoadingView : public QWidget {
    Q_OBJECT
public:
    // `text` is the game's "Your Game has been Initialized..." label; the view takes it.
    CardGameLoadingView(QLabel* text, QWidget* parent);

    QString text() const;
    bool spinning() const;
    // What a frame of the turn repaints: the ring with its stroke.
    QRect ringArea() const;

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    int ringSide() const;

    QLabel* m_text;
    QRect m_ringRect;
    FrameClock::Subscription m_turn;
    Millis m_turnStartedAt{0};
};

// A twelve-card game page's two faces: while the first result load runs, or once the page has
// left the screen, the loading view (from the page's start on) and no board; otherwise the
// board, built when it is not there. Returns whether the board shows.
template <class Page>
bool showLoadingViewOrBoard(Page* page, CardGameLoadingView* view, bool loading, bool started,
                            void (Page::*takeDownBoard)(), void (Page::*buildBoard)()) {
    view->setGeometry(page->rect());
    view->setVisible(loading && started);
    if (loading || !isMounted(page)) {
        (page->*takeDownBoard)();
        page->update();
        return false;
    }
    (page->*buildBoard)();
    return true;
}

// Takes a page's board down: its wheels first, so their hooks on the controller fall back to
// doing nothing at once and no start or stop reaches a wheel behind the loading view, then the
// board's widgets under `root`, which becomes none.
void takeDownCardGameBoard(QWidget*& root, std::initializer_list<CardGameWheel*> wheels);

// The largest size, at most `font`'s, at which `text` fits inside `box` with its words wrapped
// onto lines and none broken; never below 1 px. Board messages and stamps are drawn so.
QFont fittedFont(QFont font, const QString& text, const QSizeF& box);
// Draws `text` centred in `box`, wrapped at word boundaries, in the fitted form of `font`.
void drawFittedText(QPainter& p, const QRectF& box, const QString& text, const QFont& font);

// Whether a page takes the repeats and releases of Enter and Return (they do nothing either way).
enum class EnterReleases { PassedOn, Taken };

// A twelve-card game page's keys: a press of Enter or Return runs `submit` unless `submitting`;
// Backspace closes the page. Repeats and releases do nothing; of them Backspace is taken, and
// Enter and Return as `enterReleases` says. Returns whether the key was taken.
bool handleCardGameKey(QWidget* page, QKeyEvent* event, bool submitting, const std::function<void()>& submit,
                       EnterReleases enterReleases);

} // namespace vg
