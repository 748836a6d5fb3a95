#pragma once

#include "framework/navigator.h"
#include "games/common/widgets/card_game_page.h"
#include "games/common/widgets/card_page_pictures.h"
#include "games/common/widgets/lobby_game_exit.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>

#include <optional>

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

// The Lucky 12 page ("/lucky12", and the lobby's first tile with a controller of its own). It
// starts the visit after its first frame, shows its loading view in place of the whole board
// until the first result load succeeds, then builds the board anew, wheels included.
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
    QString drawTimeText() const;

    // Where the board message and the date and time stamp are written, and the sizes they are
    // written at: the largest that fits, so neither is ever cut off. Empty without a board.
    QRectF messageTextBox() const;
    QFont messageFont() const;
    QRectF stampTextBox() const;
    QFont stampFont() const;

    void onFirstFrame() override;
    void onDispose() override;
    void onPopped() override;
    bool onBackRequested() override;
    bool onKey(QKeyEvent* event) override;

    // The parts of the page, for the tests; the board's are none while the loading view shows.
    CardGameLoadingView* loadingView() const { return m_loading; }
    Lucky12BoardView* board() const { return m_parts.board; }
    Lucky12Btn* betButton() const { return m_parts.bet; }
    Lucky12Btn* doubleButton() const { return m_parts.doubleUp; }
    Lucky12Btn* clearButton() const { return m_parts.clear; }
    QWidget* infoButton() const { return m_parts.info; }
    Lucky12Top* topBar() const { return m_parts.top; }
    Lucky12Result* resultStrip() const { return m_parts.resultStrip; }
    QWidget* messageBox() const { return m_parts.message; }
    Lucky12WheelFirst* firstWheel() const { return m_parts.firstWheel; }
    Lucky12SecondWheel* secondWheel() const { return m_parts.secondWheel; }
    SlidingContainerList* slider() const { return m_parts.slider; }
    Lucky12Timer* timer() const { return m_parts.timer; }
    Lucky12CoinList* chipRow() const { return m_parts.chips; }

    // The Bet button's action.
    void submitFromButton();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void openExitDialog();
    void buildBoard();
    void takeDownBoard();
    void refresh();
    void relayout();
    QCoro::Task<> submitFromKey();
    // What the page paints itself beside its background that a tick can change.
    bool showsBadgeStone() const;
    QRectF badgeStoneRect() const;
    QRectF drawTimeRect() const;
    // What never changes on the background: the wheel area's decorations and the stamp.
    // The pictures the still painting shows round the wheels and the stamp.
    QList<std::pair<QRectF, QString>> backdropPictures() const;
    void paintBackdrop(QPainter& p) const;
    QRect backdropArea() const;

    GameVisitPtr<Lucky12Controller> m_visit;
    QPointer<Lucky12ResultViewModel> m_results;
    QPointer<ProfileViewModel> m_profile;
    QDateTime m_openedAt;
    CardBetSubmitGuard m_submit;
    bool m_started = false;

    CardGameLoadingView* m_loading = nullptr;
    QWidget* m_boardRoot = nullptr;
    // The board's widgets, all under m_boardRoot and gone with it.
    struct Parts {
        Lucky12Top* top = nullptr;
        Lucky12BoardView* board = nullptr;
        Lucky12Result* resultStrip = nullptr;
        QWidget* message = nullptr;
        Lucky12CoinList* chips = nullptr;
        Lucky12WheelFirst* firstWheel = nullptr;
        Lucky12SecondWheel* secondWheel = nullptr;
        SlidingContainerList* slider = nullptr;
        Lucky12Timer* timer = nullptr;
        Lucky12Btn* bet = nullptr;
        Lucky12Btn* doubleUp = nullptr;
        Lucky12Btn* clear = nullptr;
        QWidget* info = nullptr;
        QWidget* hub = nullptr;
        QWidget* values = nullptr;
    } m_parts;
    struct PageShown {
        QString drawTime;
        bool badgeStone = false;
    };
    // As last painted; none before the board's first refresh.
    std::optional<PageShown> m_pageShown;
    // The background with the decorations and the stamp, and the board's pictures: the board
    // shows once they are in.
    CardPagePictures m_pictures;
};

} // namespace vg
