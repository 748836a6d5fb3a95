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

CardBoardTables lucky12Tables() {
    CardBoardTables t;
    t.cardIds = {9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4};
    t.rowCardIds = {{9, 10, 11, 12}, {5, 6, 7, 8}, {1, 2, 3, 4}};
    t.columnCardIds = {{1, 5, 9}, {2, 6, 10}, {3, 7, 11}, {4, 8, 12}};
    t.firstChipValue = 2;
    t.keepsMessageText = true;
    t.tickEvent = Lucky12Controller::tickEvent;
    return t;
}

void play(const QString& asset) {
    detach(AudioController::playSpinMusic(asset));
}

} // namespace

Lucky12Controller::Lucky12Controller(QObject* parent)
    : CardBoardController(lucky12Tables(), parent), m_betViewModel(new Lucky12BetViewModel(this)) {
    m_chips = {
        {"assets/lucky_16/l_c_20.png", 2},    {"assets/lucky_16/l_c_100.png", 5},
        {"assets/lucky_16/l_c_10.png", 10},   {"assets/lucky_16/l_c_50.png", 50},
        {"assets/lucky_16/l_c_100.png", 100}, {"assets/lucky_16/l_c_500.png", 500},
    };

    // Four to a line: jacks, queens, kings; the columns hearts, spades, diamonds, clubs.
    m_cards = {
        {"assets/lucky_16/heart_j.png", "assets/card_icons/HEART_J.png", 9, "J-H"},
        {"assets/lucky_16/hukum_j.png", "assets/card_icons/SPADE_J.png", 10, "J-S"},
        {"assets/lucky_16/eta_j.png", "assets/card_icons/DIAMOND_J.png", 11, "J-D"},
        {"assets/lucky_16/chidi_j.png", "assets/card_icons/CLUB_J.png", 12, "J-C"},
        {"assets/lucky_16/heart_q.png", "assets/card_icons/HEART_Q.png", 5, "Q-H"},
        {"assets/lucky_16/hukum_q.png", "assets/card_icons/SPADE_Q.png", 6, "Q-S"},
        {"assets/lucky_16/eta_q.png", "assets/card_icons/DIAMOND_Q.png", 7, "Q-D"},
        {"assets/lucky_16/chidi_q.png", "assets/card_icons/CLUB_Q.png", 8, "Q-C"},
        {"assets/lucky_16/heart_k.png", "assets/card_icons/HEART_K.png", 1, "K-H"},
        {"assets/lucky_16/hukum_k.png", "assets/card_icons/SPADE_K.png", 2, "K-S"},
        {"assets/lucky_16/eta_k.png", "assets/card_icons/DIAMOND_K.png", 3, "K-D"},
        {"assets/lucky_16/chidi_k.png", "assets/card_icons/CLUB_K.png", 4, "K-C"},
    };

    // Indexed as the server sends "card_index" and "color_index".
    m_rankImages = {"assets/lucky_12/white_q.png", "assets/lucky_12/white_k.png",
                    "assets/lucky_12/white_j.png"};
    m_suitImages = {"assets/lucky_12/c.png", "assets/lucky_12/d.png", "assets/lucky_12/s.png",
                    "assets/lucky_12/h.png"};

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

    for (int m = 2; m <= 10; ++m)
        m_jackpots.append({QStringLiteral("assets/jackpot/%1x.png").arg(m), m});

    buildTickTable();
}

void Lucky12Controller::setResultViewModel(Lucky12ResultViewModel* viewModel) {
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
    m_ticks
        .on(1, 120,
            [this](const PageContext& page) {
                setMessage(placeYourChips);
                atEndOfFrame(this, page, [](PageContext p) {
                    try {
                        p.read<ClaimLucky12ViewModel>().claimLucky12Api(p);
                    } catch (const LookupError&) {
                    }
                });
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
        .on(2, 8, [this](const PageContext& page) {
            QPointer<Lucky12Controller> self(this);
            atEndOfFrame(this, page, [self](PageContext p) {
                try {
                    auto& results = p.read<Lucky12ResultViewModel>();
                    results.setCanShowDialogue(false);
                    detach(results.lucky12ResultApi(p, QString(), 0));
                } catch (const LookupError&) {
                    return;
                }
                if (self)
                    self->setResultShowTime(true);
            });
        });
}

void Lucky12Controller::disConnectToServer(PageContext page) {
    detach(AudioController::stopAudio());
    // The post is fire-and-forget: a page that is already gone only costs the post, and the
    // connection and the bets are still dropped below.
    try {
        page.read<LogoutViewModel>().logoutApi(QStringLiteral("0"), page);
    } catch (const LookupError&) {
    }
    closeSocket();
    clearBetAfterPrint();
    setWheelHooksToNoOps();
    resetWheel();
}

void Lucky12Controller::resetWheel() {
    resetBoard();
    closeSocket();
    setWheelHooksToNoOps();
    notifyListeners();
}

} // namespace vg
