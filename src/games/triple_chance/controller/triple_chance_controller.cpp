#include "games/triple_chance/controller/triple_chance_controller.h"

#include "games/triple_chance/view_model/triple_chance_bet_view_model.h"
#include "platform/audio/audio_controller.h"
#include "shell/view_model/logout_view_model.h"

namespace vg {

using namespace triple_chance;

TripleChanceController::TripleChanceController(QObject* parent)
    : Observable(parent), m_betViewModel(new TripleChanceBetViewModel(this)) {
    for (int m = 2; m <= 10; ++m)
        m_jackpots.append({QStringLiteral("assets/jackpot/%1x.png").arg(m), m});

    for (int n = 0; n < 100; ++n)
        m_doubleNumberPool.append(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));

    m_chips = {
        {"assets/lucky_16/l_c_5.png", 2},     {"assets/lucky_16/l_c_10.png", 5},
        {"assets/lucky_16/l_c_100.png", 10},  {"assets/lucky_16/l_c_20.png", 20},
        {"assets/lucky_16/l_c_50.png", 50},   {"assets/lucky_16/l_c_100.png", 100},
        {"assets/lucky_16/l_c_500.png", 500}, {"assets/lucky_16/l_c_10.png", 1000},
    };

    m_cellColors = {QColor::fromRgba(0xFF52F395), QColor::fromRgba(0xFFFFA6FF)};

    for (int block = 0; block < 10; ++block)
        m_blockLabels.append(QStringLiteral("%1").arg(block * 100, 3, 10, QLatin1Char('0')));
    for (int n = 0; n < 100; ++n)
        m_blockCells.append(n);
}

void TripleChanceController::selectChips(int index, int amount) {
    m_selectedChipIndex = index;
    m_chipAmount = amount;
    notifyListeners();
}

void TripleChanceController::setData(int seconds, int status) {
    m_timerBetTime = seconds;
    m_timerStatus = status;
    notifyListeners();
}

void TripleChanceController::setBettingTime(bool flag) {
    m_bettingTime = flag;
    notifyListeners();
}

void TripleChanceController::setResultShowTime(bool flag) {
    m_resultShowTime = flag;
    notifyListeners();
}

void TripleChanceController::setSliderTime(bool flag) {
    m_sliderTime = flag;
    notifyListeners();
}

void TripleChanceController::emptyBook() {
    m_betList.clear();
    m_singleTotal = 0;
    m_doubleTotal = 0;
    m_tripleTotal = 0;
    m_randomDoublePicks.clear();
    m_randomTriplePicks.clear();
}

void TripleChanceController::clearBetAfterPrint() {
    emptyBook();
    notifyListeners();
}

void TripleChanceController::clearWheelHooks() {
    m_firstStartWheel = [] {};
    m_firstStopWheel = [](int) {};
    m_secondStartWheel = [] {};
    m_secondStopWheel = [](int) {};
    m_thirdStartWheel = [] {};
    m_thirdStopWheel = [](int) {};
}

void TripleChanceController::initializeWheelCallbacks() {
    clearWheelHooks();
    notifyListeners();
}

void TripleChanceController::closeSocket() {
    if (!m_socket)
        return;
    QObject::disconnect(m_socket, nullptr, nullptr, nullptr);
    m_socket->deleteLater();
    m_socket.clear();
}

void TripleChanceController::disConnectToServer(PageContext context) {
    AudioController::stopAudio();
    // The post is fire-and-forget: a page that is already gone only costs the post, and the
    // connection and the bets are still dropped below.
    try {
        context.read<LogoutViewModel>().logoutApi(QStringLiteral("0"), context);
    } catch (const LookupError&) {
    }
    closeSocket();
    clearBetAfterPrint();
    clearWheelHooks();
    resetWheel();
}

void TripleChanceController::resetWheel() {
    AudioController::stopAudio();
    m_resultShowTime = false;
    m_bettingTime = false;
    m_sliderTime = false;
    emptyBook();
    m_printBets.clear();
    m_selectedChipIndex = 0;
    m_chipAmount = 2;
    closeSocket();
    clearWheelHooks();
    notifyListeners();
}

} // namespace vg
