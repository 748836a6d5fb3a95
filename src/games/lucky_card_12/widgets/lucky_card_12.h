#pragma once

#include "framework/navigator.h"
#include "games/common/widgets/card_game_page.h"
#include "games/common/widgets/lobby_game_exit.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>

class QLabel;

namespace vg {

class Lucky12BoardView;
class Lucky12Btn;
class Lucky12CoinList;
class Lucky12Controller;
class Lucky12Result;
class Lucky12ResultViewModel;
class Lucky12SecondWheel;
class Lucky12Timer;
class Lucky12Top;
class Lucky12WheelFirst;
class ProfileViewModel;
class SlidingContainerList;

// The Lucky 12 page ("/lucky12", and the lobby's first tile with a controller of its own).
class LuckyCard12 : public Page {
    Q_OBJECT
public:
    explicit LuckyCard12(QWidget* parent = nullptr);
    ~LuckyCard12() override;

    // The controller the page took at its start; none before the first frame.
    Lucky12Controller* controller() const;
    bool isSubmitting() const { return m_submit.isSubmitting(); }
    const QDateTime& openedAt() const { return m_openedAt; }
    QString openedAtText() const;
    bool showsLoadingScreen() const;

    void onFirstFrame() override;
    void onDispose() override;
    void onPopped() override;
    bool onBackRequested() override;
    bool onKey(QKeyEvent* event) override;

    // The controls, for the tests.
    Lucky12BoardView* board() const { return m_board; }
    Lucky12Btn* betButton() const { return m_bet; }
    Lucky12Btn* doubleButton() const { return m_double; }
    Lucky12Btn* clearButton() const { return m_clear; }
    QWidget* infoButton() const { return m_info; }
    Lucky12Top* topBar() const { return m_top; }

    // The Bet button's action.
    void submitFromButton();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void openExitDialog();
    void buildBoard();
    void refresh();
    void relayout();
    QCoro::Task<> submitFromKey();

    GameVisitPtr<Lucky12Controller> m_visit;
    QPointer<Lucky12ResultViewModel> m_results;
    QPointer<ProfileViewModel> m_profile;
    QDateTime m_openedAt;
    CardBetSubmitGuard m_submit;
    bool m_started = false;

    Lucky12Top* m_top = nullptr;
    Lucky12BoardView* m_board = nullptr;
    Lucky12Result* m_resultStrip = nullptr;
    Lucky12CoinList* m_chips = nullptr;
    Lucky12WheelFirst* m_firstWheel = nullptr;
    Lucky12SecondWheel* m_secondWheel = nullptr;
    SlidingContainerList* m_slider = nullptr;
    Lucky12Timer* m_timer = nullptr;
    Lucky12Btn* m_bet = nullptr;
    Lucky12Btn* m_double = nullptr;
    Lucky12Btn* m_clear = nullptr;
    QWidget* m_info = nullptr;
    QWidget* m_hub = nullptr;
    QWidget* m_values = nullptr;
};

} // namespace vg
