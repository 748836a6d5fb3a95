#include "games/lucky_card_12/controller/lucky12_controller.h"

#include "games/lucky_card_12/view_model/lucky12_bet_view_model.h"
#include "platform/audio/audio_controller.h"
#include "shell/view_model/logout_view_model.h"

namespace vg {

using namespace lucky12;

Lucky12Controller::Lucky12Controller(QObject* parent)
    : Observable(parent), m_betViewModel(new Lucky12BetViewModel(this)) {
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
}

void Lucky12Controller::setResetOne() {
    m_resetOne = false;
    notifyListeners();
}

void Lucky12Controller::chipSelectIndex(int index, int value) {
    m_chipIndex = index;
    m_chipValue = value;
    notifyListeners();
}

void Lucky12Controller::setData(int timerBetTime, int timerStatus) {
    m_timerBetTime = timerBetTime;
    m_timerStatus = timerStatus;
    notifyListeners();
}

void Lucky12Controller::setResultShowTime(bool flag) {
    m_resultShowTime = flag;
    notifyListeners();
}

void Lucky12Controller::setBettingTime(bool flag) {
    m_bettingTime = flag;
    notifyListeners();
}

void Lucky12Controller::setSliderTime(bool flag) {
    m_sliderTime = flag;
    notifyListeners();
}

void Lucky12Controller::setCardIndex(int index) {
    m_cardIndex = index;
    notifyListeners();
}

void Lucky12Controller::clearBetL12Printing() {
    m_printBets = {};
    notifyListeners();
}

void Lucky12Controller::setBetL12Printing(const QList<JsonMap>& bets) {
    m_printBets.append(bets);
    notifyListeners();
}

void Lucky12Controller::emptyRound() {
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

void Lucky12Controller::clearBetAfterPrint() {
    emptyRound();
    notifyListeners();
}

void Lucky12Controller::clearWheelHooks() {
    m_lucky12StartWheel = [] {};
    m_lucky12StopWheel = [](int) {};
    m_lucky12secondStartWheel = [] {};
    m_lucky12secondStopWheel = [](int) {};
}

void Lucky12Controller::initializeWheelCallbacks() {
    clearWheelHooks();
    notifyListeners();
}

void Lucky12Controller::closeSocket() {
    if (!m_socket)
        return;
    QObject::disconnect(m_socket, nullptr, nullptr, nullptr);
    m_socket->deleteLater();
    m_socket.clear();
}

void Lucky12Controller::disConnectToServer(PageContext page) {
    AudioController::stopAudio();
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

void Lucky12Controller::resetWheel() {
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
