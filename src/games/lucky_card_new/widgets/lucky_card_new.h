#pragma once

#include "framework/navigator.h"
#include "games/common/widgets/card_game_page.h"
#include "games/common/widgets/card_page_pictures.h"
#include "games/common/widgets/lobby_game_exit.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>

namespace vg {

class Lucky12NewCoinList;
class Lucky12NewResult;
class Lucky12NewResultViewModel;
class Lucky12NewTop;
class LuckyCardNewController;
class LuckyCardWheelFirst;
class LuckyNewBoardView;
class LuckyNewBtn;
class LuckyNewRandomPicks;
class LuckyNewSecondWheel;
class LuckyNewTimer;
class PaintedPanel;
class ProfileViewModel;
class SlidingContainerNewList;

namespace lucky_new {
class HubDisc;
class PaintPanel;
class StandView;
} // namespace lucky_new

// The Lucky Card New page ("/luckyCardNew", and the lobby's second tile with a controller of
// its own). It starts the visit after its first frame, shows its loading view until the first
// result load succeeds, then the board, and hands every tap and key to the controller.
class LuckyCardNew : public Page {
    Q_OBJECT
public:
    explicit LuckyCardNew(QWidget* parent = nullptr);
    ~LuckyCardNew() override;

    // The controller the page took at its start; none before the first frame.
    LuckyCardNewController* controller() const;
    bool isSubmitting() const { return m_submit.isSubmitting(); }
    const QDateTime& openedAt() const { return m_openedAt; }
    // openedAt as "dd-MM-yy HH:mm:ss AP" in the en_US locale.
    QString openedAtText() const;
    bool showsLoadingView() const;
    // "GAME ID:" and the next game's number.
    QString gameIdText() const;
    // What the hub disc shows: nothing, the multiplier strip, or the last result.
    enum class HubContent { Nothing, MultiplierStrip, LastResult };
    HubContent hubContent() const;
    // The golden stand: none, the still picture or the animation.
    enum class Stand { None, Still, Animated };
    Stand stand() const;
    QString playText() const;
    QString winText() const;
    QString drawTimeText() const;

    void onFirstFrame() override;
    void onDispose() override;
    void onPopped() override;
    bool onBackRequested() override;
    bool onKey(QKeyEvent* event) override;

    // Whether the pictures the board paints are in: it shows only then.
    bool isReady() const { return m_pictures.isReady(); }

    // The parts of the board, for the tests; none while the loading view shows.
    Lucky12NewTop* topBar() const { return m_top; }
    LuckyNewBoardView* board() const { return m_board; }
    LuckyNewBtn* betButton() const { return m_bet; }
    LuckyNewBtn* clearButton() const { return m_clear; }
    LuckyNewBtn* repeatButton() const { return m_repeat; }
    LuckyNewBtn* doubleButton() const { return m_double; }
    LuckyNewRandomPicks* randomPicks() const { return m_random; }
    Lucky12NewResult* resultStrip() const { return m_resultStrip; }
    Lucky12NewCoinList* chipRow() const { return m_chips; }
    LuckyNewTimer* timer() const { return m_timer; }
    LuckyCardWheelFirst* firstWheel() const { return m_firstWheel; }
    LuckyNewSecondWheel* secondWheel() const { return m_secondWheel; }
    SlidingContainerNewList* slider() const { return m_slider; }
    // The line of the draw time and the page's opening stamp under the chips.
    PaintedPanel* drawTimeLine() const;
    QWidget* infoControl() const;

    // The "Bet" control's action.
    void submitFromButton();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void backHandler();
    void openTopBarDialog();
    void buildBoard();
    void takeDownBoard();
    void refresh();
    void relayout();
    // What the board shows only after a change of the round: stakes, a staked card's ribbon,
    // the multiplier strip, the golden stand and the win pop-up.
    QList<PictureRequest> laterPictures() const;
    // What lies beneath the chip row, in its coordinates: the backdrop and the edges of the
    // result strip and of the RANDOM PICKS box, from a picture of it kept while neither moves
    // nor the strip changes under the row, so a frame of the turn copies one picture.
    void paintUnderChips(QPainter& p);
    void drawUnderChips(QPainter& p, const QRect& area);
    // The strip changed under the row at `area` (the row's coordinates).
    void changedUnderChips(const QRect& area);
    QCoro::Task<> submitFromKey();

    GameVisitPtr<LuckyCardNewController> m_visit;
    QPointer<Lucky12NewResultViewModel> m_results;
    QPointer<ProfileViewModel> m_profile;
    QDateTime m_openedAt;
    CardBetSubmitGuard m_submit;
    bool m_started = false;

    CardGameLoadingView* m_loading = nullptr;
    QWidget* m_boardRoot = nullptr;
    Lucky12NewTop* m_top = nullptr;
    lucky_new::PaintPanel* m_info = nullptr;
    // Where the ring under the wheels lies; the page paints it on its backdrop.
    QRect m_ringRect;
    LuckyCardWheelFirst* m_firstWheel = nullptr;
    LuckyNewSecondWheel* m_secondWheel = nullptr;
    lucky_new::HubDisc* m_hub = nullptr;
    SlidingContainerNewList* m_slider = nullptr;
    lucky_new::StandView* m_stand = nullptr;
    lucky_new::PaintPanel* m_titles = nullptr;
    lucky_new::PaintPanel* m_logo = nullptr;
    LuckyNewBoardView* m_board = nullptr;
    LuckyNewRandomPicks* m_random = nullptr;
    Lucky12NewResult* m_resultStrip = nullptr;
    lucky_new::PaintPanel* m_values = nullptr;
    LuckyNewTimer* m_timer = nullptr;
    LuckyNewBtn* m_bet = nullptr;
    LuckyNewBtn* m_clear = nullptr;
    LuckyNewBtn* m_repeat = nullptr;
    LuckyNewBtn* m_double = nullptr;
    Lucky12NewCoinList* m_chips = nullptr;
    lucky_new::PaintPanel* m_drawLine = nullptr;
    QString m_drawLineTime; // as of the round's latest change
    // The background with the ring, and the board's pictures: the board shows once they are in.
    CardPagePictures m_pictures;
    struct UnderChips {
        struct Key {
            QRect chips, strip, picks;
            qint64 backdrop = 0;
            bool operator==(const Key&) const = default;
        };
        Key key;
        QPixmap picture;
        QRegion stale;  // what the strip changed beneath since
        int light = -1; // the strip's light frame it shows
    } m_underChips;
};

} // namespace vg
