#pragma once

#include "framework/navigator.h"
#include "framework/picture_store.h"
#include "games/common/widgets/lobby_game_exit.h"

#include <QDateTime>
#include <QPointer>

namespace vg {

class CardGameLoadingView;
class DoubleBetGrid;
class GreenBtnWidget;
class PaintedPanel;
class ProfileViewModel;
class SingleBetGrid;
class SlidingTripleContainerList;
class TripleBetGrid;
class TripleChanceChipBar;
class TripleChanceController;
class TripleChanceResult;
class TripleChanceResultViewModel;
class TripleChanceTop;
class TripleChanceWheel;

namespace triple_chance {
class PointerView;
}

// The Triple Chance page ("/tripleChance", and the lobby's third tile with a controller of its
// own). It starts the visit after its first frame, shows its loading view while the first
// result load runs, then the game: the three digit wheels between the number boards. It cannot
// be popped: a back request asks whether to leave.
class TripleChance : public Page {
    Q_OBJECT
public:
    explicit TripleChance(QWidget* parent = nullptr);
    ~TripleChance() override;

    // The controller the page took at its start; none before the first frame.
    TripleChanceController* controller() const;
    const QDateTime& openedAt() const { return m_openedAt; }
    // openedAt as "dd-MM-yy HH:mm:ss AP" in the en_US locale.
    QString openedAtText() const;
    bool showsLoadingView() const;
    // The seconds left in the betting phase, two digits; "00" otherwise.
    QString countdownText() const;
    QString playText() const;
    QString winText() const;
    QString drawTimeText() const;
    // What the centre disc shows.
    enum class CentreContent { TripleText, MultiplierStrip, LastResult };
    CentreContent centreContent() const;
    // The newest draw's three numbers as shown in the centre, and its badge.
    QStringList lastResultNumbers() const;
    std::optional<QString> lastResultBadge() const;
    bool showsPointer() const;

    void onFirstFrame() override;
    void onDispose() override;
    bool onBackRequested() override;

    // The parts of the game view, for the tests; none while the loading view shows.
    // The game view, once built and its pictures are in; none while the loading view shows.
    QWidget* board() const { return boardShown() ? m_boardRoot : nullptr; }
    bool boardShown() const { return m_boardRoot && m_boardPictures->isReady(); }
    // The background is in; the page is black until then.
    bool backgroundShown() const { return m_background->isReady(); }
    // The pictures the game view paints, laid out as it is; none before it is built.
    QList<PictureRequest> boardPictureRequests() const;
    CardGameLoadingView* loadingView() const { return m_loading; }
    TripleChanceTop* topBar() const { return m_top; }
    TripleChanceResult* resultsPanel() const { return m_results; }
    SingleBetGrid* singleGrid() const { return m_single; }
    DoubleBetGrid* doubleGrid() const { return m_double; }
    TripleBetGrid* tripleGrid() const { return m_triple; }
    TripleChanceWheel* wheel(int ring) const;
    SlidingTripleContainerList* slider() const { return m_slider; }
    TripleChanceChipBar* chipBar() const { return m_chips; }
    GreenBtnWidget* infoButton() const { return m_info; }
    GreenBtnWidget* betButton() const { return m_bet; }
    GreenBtnWidget* doubleUpButton() const { return m_doubleUp; }
    GreenBtnWidget* clearButton() const { return m_clear; }
    PaintedPanel* clockPanel() const { return m_clock; }
    PaintedPanel* countdownPanel() const { return m_countdown; }
    PaintedPanel* centrePanel() const { return m_centre; }
    PaintedPanel* playWinPanel() const { return m_playWin; }
    PaintedPanel* drawTimePanel() const { return m_drawTime; }
    PaintedPanel* messagePanel() const { return m_message; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildBoard();
    void takeDownBoard();
    void refresh();
    void relayout();
    void openQuitDialog(bool fromTopBar);
    // Asks for the pictures of the present layout.
    void preparePictures();

    GameVisitPtr<TripleChanceController> m_visit;
    QPointer<TripleChanceResultViewModel> m_resultVm;
    QPointer<ProfileViewModel> m_profile;
    QDateTime m_openedAt;
    bool m_started = false;
    // The background (the loading view shows it too), and the game view's pictures: the game
    // view shows once they are in, the loading view until then.
    PagePictures* m_background;
    PagePictures* m_boardPictures;

    CardGameLoadingView* m_loading = nullptr;
    QWidget* m_boardRoot = nullptr;
    TripleChanceTop* m_top = nullptr;
    PaintedPanel* m_clock = nullptr;
    DoubleBetGrid* m_double = nullptr;
    TripleChanceResult* m_results = nullptr;
    PaintedPanel* m_playWin = nullptr;
    PaintedPanel* m_seconds = nullptr;
    PaintedPanel* m_countdown = nullptr;
    TripleChanceWheel* m_wheels[3] = {nullptr, nullptr, nullptr};
    PaintedPanel* m_centre = nullptr;
    SlidingTripleContainerList* m_slider = nullptr;
    PaintedPanel* m_frame = nullptr;
    triple_chance::PointerView* m_pointer = nullptr;
    SingleBetGrid* m_single = nullptr;
    TripleChanceChipBar* m_chips = nullptr;
    PaintedPanel* m_message = nullptr;
    PaintedPanel* m_drawTime = nullptr;
    TripleBetGrid* m_triple = nullptr;
    GreenBtnWidget* m_info = nullptr;
    GreenBtnWidget* m_bet = nullptr;
    GreenBtnWidget* m_doubleUp = nullptr;
    GreenBtnWidget* m_clear = nullptr;
};

} // namespace vg
