/*
 * Fills the shared card board with the Lucky 12 chips, cards and bet items, and ties the round's
 * ticks to what the board does. A tick opens the betting and claims, later ones close it, then
 * both wheels start and the result is loaded. Leaving posts the status, closes the connection and
 * drops the bets before the board is reset.
 */
#include "games/lucky_card_12/controller/lucky12_controller.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "games/lucky_card_12/view_model/claim_lucky12_view_model.h"
#include "games/lucky_card_12/view_model/lucky12_bet_view_model.h"
#include "platform/audio/audio_controller.h"
#include "shell/view_model/logout_view_model.h"

namespace vg {

using namespace lucky12;

const QString Lucky12Controller::tickEvent = QStringLiteral("mirunjocker12");

namespace {

const QString kTicTic = QStringLiteral("assets/sound/tic_tic.mp3");

} // namespace

// The base is constructed before this class's members, so its tables are built from a function and
// the static event name, not from fields set below.
Lucky12Controller::Lucky12Controller(QObject* parent)
    : CardBoardController(twelveCardTables(2, true, Lucky12Controller::tickEvent), parent),
      m_betViewModel(new Lucky12BetViewModel(this)) {
    m_chips = {
        {"assets/lucky_16/l_c_20.png", 2},    {"assets/lucky_16/l_c_100.png", 5},
        {"assets/lucky_16/l_c_10.png", 10},   {"assets/lucky_16/l_c_50.png", 50},
        {"assets/lucky_16/l_c_100.png", 100}, {"assets/lucky_16/l_c_500.png", 500},
    };

    m_cards = twelveCards();

    m_rankImages = resultRankImages();
    m_suitImages = resultSuitImages();

    m_rowItems = {
        {"All Jacks", "assets/lucky_12/j.png"},
        {"All Queens", "assets/lucky_12/q.png"},
        {"All Kings", "assets/lucky_12/k.png"},
    };
    m_columnItems = {
        {"All Hearts", "assets/lucky_12/h.png"},
        {"All Spades", "assets/lucky_12/s.png"},
        {"All Diamonds", "assets/lucky_12/d.png"},
        {"All Clubs", "assets/lucky_12/c.png"},
    };

    // Nine badges, 2x to 10x. They are found by multiplier and not by position: 2 sits at index 0,
    // and 1 has no entry.
    for (int m = 2; m <= 10; ++m)
        m_jackpots.append({QStringLiteral("assets/jackpot/%1x.png").arg(m), m});

    buildTickTable();
}

void Lucky12Controller::setResultViewModel(Lucky12ResultViewModel* viewModel) {
    // Held by a QPointer, so a view model destroyed elsewhere reads as null here.
    m_resultViewModel = viewModel;
    notifyListeners();
}

std::optional<QString> Lucky12Controller::getJackpotForIndex(int multiplier) const {
    for (const JackpotModel& j : m_jackpots)
        if (j.multiplier == multiplier)
            return j.image;
    return std::nullopt;
}

void Lucky12Controller::buildTickTable() {
    // The keys run from 1/120 down to 1/8, then 2/10 and 2/8. The betting flag goes false with the
    // place-your-chips message at 1/120 and true with noMorePlay at 1/10, so true marks the closed
    // phase. The result is asked for at 2/8, after the wheels have started at 2/10.
    m_ticks
        .on(1, 120,
            [this](const PageContext& page) {
                // The claim is put off to the end of the frame, so the message and the flag are
                // set before it runs.
                setMessage(placeYourChips);
                claimAtEndOfFrame<ClaimLucky12ViewModel>(page);
                setBettingTime(false);
            })
        .on(1, 100, [this](const PageContext&) { setResultShowTime(false); })
        .on(1, 11, [](const PageContext&) { play(kTicTic); })
        .on(1, 10,
            [this](const PageContext&) {
                setResultShowTime(false);
                setBettingTime(true);
                setMessage(noMorePlay);
                play(kTicTic);
            })
        .on(1, 8, [](const PageContext&) { play(kTicTic); })
        .on(2, 10,
            [this](const PageContext&) {
                firstStart();
                secondStart();
                setSliderTime(true);
                // Unsent bets are dropped without a refund; the next tick shows the empty board.
                emptyRound();
            })
        .on(2, 8, [this](const PageContext& page) { loadResultAtEndOfFrame<Lucky12ResultViewModel>(page); });
}

void Lucky12Controller::disConnectToServer(PageContext page) {
    detach(AudioController::stopAudio());
    // The post is fire-and-forget: a page that is already gone only costs the post, and the
    // connection and the bets are still dropped below.
    try {
        page.read<LogoutViewModel>().logoutApi(QStringLiteral("0"), page);
    } catch (const LookupError&) {
    }
    // resetWheel() closes the socket and clears the hooks once more, and a page's teardown may
    // call it again afterwards, so these steps have to bear repeating.
    closeSocket();
    clearBetAfterPrint();
    setWheelHooksToNoOps();
    resetWheel();
}

void Lucky12Controller::resetWheel() {
    // Listeners are told last, so they find the board reset, the connection closed and the hooks
    // already without effect.
    resetBoard();
    closeSocket();
    setWheelHooksToNoOps();
    notifyListeners();
}

} // namespace vg
