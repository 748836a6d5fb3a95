#include "games/lucky_card_new/controller/lucky_card_new_controller.h"

#include "games/lucky_card_new/view_model/lucky12_new_bet_view_model.h"
#include "platform/audio/audio_controller.h"
#include "shell/view_model/logout_view_model.h"

namespace vg {

using namespace lucky_new;

LuckyCardNewController::LuckyCardNewController(QObject* parent)
    : Observable(parent), m_betViewModel(new Lucky12NewBetViewModel(this)) {
    for (int value : {1, 2, 5, 10, 50, 100, 500})
        m_chips.append({QStringLiteral("assets/lucky_new/chip_%1.png").arg(value), value});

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
        {"assets/lucky_new/all_jacks.png", "assets/lucky_12/j.png"},
        {"assets/lucky_new/all_queens.png", "assets/lucky_12/q.png"},
        {"assets/lucky_new/all_kings.png", "assets/lucky_12/k.png"},
    };
    m_columnItems = {
        {"assets/lucky_new/all_h.png"},
        {"assets/lucky_new/all_s.png"},
        {"assets/lucky_new/all_d.png"},
        {"assets/lucky_new/all_c.png"},
    };

    // The badge files are numbered from 1 for the multiplier 2.
    for (int m = 2; m <= 10; ++m)
        m_jackpots.append({QStringLiteral("assets/lucky_new/%1.png").arg(m - 1), m});
}

void LuckyCardNewController::setResetOne() {
    m_resetOne = false;
    notifyListeners();
}

void LuckyCardNewController::chipSelectIndex(int index, int value) {
    m_chipIndex = index;
    m_chipValue = value;
    notifyListeners();
}

void LuckyCardNewController::setData(int timerBetTime, int timerStatus) {
    m_timerBetTime = timerBetTime;
    m_timerStatus = timerStatus;
    notifyListeners();
}

void LuckyCardNewController::setResultShowTime(bool flag) {
    m_resultShowTime = flag;
    notifyListeners();
}

void LuckyCardNewController::setBettingTime(bool flag) {
    m_bettingTime = flag;
    notifyListeners();
}

void LuckyCardNewController::setSliderTime(bool flag) {
    m_sliderTime = flag;
    notifyListeners();
}

void LuckyCardNewController::setCardIndex(int index) {
    m_cardIndex = index;
    notifyListeners();
}

void LuckyCardNewController::clearBetL12Printing() {
    m_printBets = {};
    notifyListeners();
}

void LuckyCardNewController::setBetL12Printing(const QList<JsonMap>& bets) {
    m_printBets.append(bets);
    notifyListeners();
}

void LuckyCardNewController::emptyRound() {
    m_cardBets.clear();
    m_totalPlay = 0;
    m_betLog.clear();
    m_rowTotals.clear();
    m_columnTotals.clear();
    m_rowBets.clear();
    m_columnBets.clear();
    m_rowLog.clear();
    m_columnLog.clear();
}

void LuckyCardNewController::_clearAllBets() {
    m_betLog.clear();
    m_cardBets.clear();
    m_totalPlay = 0;
    m_selectedRandomPick.reset();
    notifyListeners();
}

void LuckyCardNewController::clearBetAfterPrint() {
    emptyRound();
    _clearAllBets();
    notifyListeners();
}

void LuckyCardNewController::clearWheelHooks() {
    m_lucky12NewStartWheel = [] {};
    m_lucky12NewStopWheel = [](int) {};
    m_lucky12NewSecondStartWheel = [] {};
    m_lucky12NewSecondStopWheel = [](int) {};
}

void LuckyCardNewController::initializeWheelCallbacks() {
    clearWheelHooks();
    notifyListeners();
}

void LuckyCardNewController::closeSocket() {
    if (!m_socket)
        return;
    QObject::disconnect(m_socket, nullptr, nullptr, nullptr);
    // This game stops its sound only together with a connection it held.
    AudioController::stopAudio();
    m_socket->deleteLater();
    m_socket.clear();
}

void LuckyCardNewController::disConnectToServer(PageContext page) {
    // The post is fire-and-forget: a page that is already gone only costs the post, and the
    // connection and the bets are still dropped below.
    try {
        page.read<LogoutViewModel>().logoutApi(QStringLiteral("0"), page);
    } catch (const LookupError&) {
    }
    closeSocket();
    clearBetAfterPrint();
    clearWheelHooks();
    resetWheel();
}

void LuckyCardNewController::resetWheel() {
    m_resultShowTime = false;
    m_bettingTime = false;
    m_sliderTime = false;
    emptyRound();
    m_printBets.clear();
    m_cardIndex = 0;
    m_colorIndex = 0;
    m_chipIndex = 0;
    m_chipValue = m_chips.first().value;
    closeSocket();
    clearWheelHooks();
    notifyListeners();
}

} // namespace vg
