/*
 * Runs one visit to the game on top of the shared card board. The constructor fills the fixed
 * chips, cards, pictures and badges and then the tick table, whose steps open and close betting,
 * start the wheels and load the result. Single-card bets are logged in cardBetPlaced; REPEAT
 * replays that log, while a random pick drops the card bets and places new ones through
 * luckyAddBet. The log outlasts sending and resetting and ends when betting closes. Leaving posts
 * the game status before it closes the connection, drops the bets and resets.
 */
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"

#include "framework/async.h"
#include "games/lucky_card_new/view_model/claim_lucky12_new_view_model.h"
#include "games/lucky_card_new/view_model/lucky12_new_bet_view_model.h"
#include "platform/audio/audio_controller.h"
#include "shell/view_model/logout_view_model.h"
#include "shell/view_model/profile_view_model.h"

#include <QRandomGenerator>
#include <QSet>

namespace vg {

using namespace lucky_new;
using lucky12::resultRankImages;
using lucky12::resultSuitImages;
using lucky12::twelveCards;

// The constructor reads this static, so no controller may be built while another file's statics
// are still being initialised.
const QString LuckyCardNewController::tickEvent = QStringLiteral("vortamirunluckycards");
const QString LuckyCardNewController::noLastBetToRepeat = QStringLiteral("NO LAST BET TO REPEAT");
const QString LuckyCardNewController::lastBetsRepeated = QStringLiteral("LAST BETS REPEATED \u2705");

namespace {

const QString kGameId = QStringLiteral("game_id");
const QString kAmount = QStringLiteral("amount");

} // namespace

LuckyCardNewController::LuckyCardNewController(QObject* parent)
    : CardBoardController(twelveCardTables(1, false, LuckyCardNewController::tickEvent), parent),
      m_betViewModel(new Lucky12NewBetViewModel(this)) {
    for (int value : {1, 2, 5, 10, 50, 100, 500})
        m_chips.append({QStringLiteral("assets/lucky_new/chip_%1.png").arg(value), value});

    m_cards = twelveCards();

    m_rankImages = resultRankImages();
    m_suitImages = resultSuitImages();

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

    buildTickTable();
}

void LuckyCardNewController::setResultViewModel(Lucky12NewResultViewModel* viewModel) {
    // Kept in a QPointer and not owned: it reads as null once the view model has been destroyed.
    m_resultViewModel = viewModel;
    notifyListeners();
}

// Matches the stored multiplier instead of indexing, since position 0 holds multiplier 2: 5 finds
// "4.png", while 1 and 11 end in nullopt.
std::optional<QString> LuckyCardNewController::getJackpotForIndex(int multiplier) const {
    for (const JackpotModel& j : m_jackpots)
        if (j.multiplier == multiplier)
            return j.image;
    return std::nullopt;
}

void LuckyCardNewController::cardBetPlaced(int gameId, qint64 amount) {
    // Entries are not merged: two bets of 10 on one card stand as two entries, and a repeat walks
    // both.
    m_repeatLog.append(JsonMap{{kGameId, gameId}, {kAmount, amount}});
}

void LuckyCardNewController::repeatLastBets(PageContext page) {
    setResultShowTime(false);
    setBettingTime(true);
    if (m_repeatLog.isEmpty()) {
        setMessage(noLastBetToRepeat);
        return;
    }
    ProfileViewModel* profile = profileOf(page);
    // The whole log is tested as one sum before anything is placed: entries of 10 and 50 are
    // refused or accepted as 60, never by halves.
    if (!profile || refuses(sumOf(m_repeatLog), *profile))
        return;
    // The loop walks m_repeatLog itself, so nothing called inside it may append to that list.
    for (const JsonMap& entry : m_repeatLog) {
        const int gameId = int(entry.value(kGameId).json().toInteger(0));
        const qint64 amount = amountOf(entry);
        mergeCardBet(gameId, amount);
        // Position 0: the log keeps the card, not where it lies on the board.
        appendBetLog(0, gameId, amount);
        addToTotalPlay(amount);
        profile->deductBalance(amount);
    }
    notifyListeners();
    setMessage(lastBetsRepeated);
}

void LuckyCardNewController::selectRandomPick(int count, PageContext page) {
    if (!isPlayAllowed())
        return;
    if (!m_randomPickCounts.contains(count))
        return;
    // Comes after both tests, so a rejected call leaves the bets alone, and before the count is
    // stored, because clearing resets m_selectedRandomPick.
    _clearAllBets();
    _addRandomPickBet(count, page);
    m_selectedRandomPick = count;
    notifyListeners();
}

void LuckyCardNewController::_clearAllBets() {
    dropCardBets();
    m_selectedRandomPick.reset();
    notifyListeners();
}

void LuckyCardNewController::_addRandomPickBet(int count, PageContext page) {
    ProfileViewModel* profile = profileOf(page);
    // The full price is tested before the first card is bet, in 64 bits: 10 picks with the 500
    // chip ask for 5000.
    if (!profile || refuses(qint64(count) * chipValue(), *profile))
        return;
    const QList<int>& ids = tables().cardIds;
    // Never more picks than cards, or the draw below could not end.
    count = qMin(count, int(ids.size()));
    // A generator made for this pick, unless the tests gave their own source.
    QRandomGenerator generator(QRandomGenerator::global()->generate());
    const RandomSource draw =
        m_randomSource ? m_randomSource
                       : RandomSource([&generator](int bound) { return int(generator.bounded(bound)); });
    QSet<int> drawn;
    // Out-of-range and repeated draws are simply drawn again, so a source set from outside must in
    // time yield `count` different positions.
    while (drawn.size() < count) {
        const int position = draw(int(ids.size()));
        if (position < 0 || position >= ids.size())
            continue;
        const int id = ids[position];
        if (drawn.contains(id))
            continue;
        drawn.insert(id);
        luckyAddBet(id, chipValue(), position, page);
    }
}

void LuckyCardNewController::clearBetAfterPrint() {
    emptyRound();
    _clearAllBets();
    notifyListeners();
}

void LuckyCardNewController::buildTickTable() {
    m_ticks
        .on(1, 120,
            [this](const PageContext& page) {
                setMessage(placeYourChips);
                claimAtEndOfFrame<ClaimLucky12NewViewModel>(page);
                // The flag runs against its name: false goes with placeYourChips here, true with
                // noMorePlay at 10.
                setBettingTime(false);
            })
        .on(1, 100, [this](const PageContext&) { setResultShowTime(false); })
        .on(1, 11, [](const PageContext&) { play(QStringLiteral("assets/sound/no_more_bet.mp3")); })
        .on(1, 10,
            [this](const PageContext&) {
                setResultShowTime(false);
                setBettingTime(true);
                setMessage(noMorePlay);
                play(QStringLiteral("assets/sound/tic_tic.mp3"));
                // Unsent bets are dropped without a refund, the repeat log with them.
                emptyRound();
                // The only place that empties the log; until this step REPEAT still works after a
                // round has been sent.
                m_repeatLog.clear();
            })
        .on(1, 8, [](const PageContext&) { play(QStringLiteral("assets/sound/tic_tic.mp3")); })
        .on(2, 10,
            [this](const PageContext&) {
                play(QStringLiteral("assets/sound/musicOne.mp3"));
                firstStart();
                secondStart();
                setSliderTime(true);
            })
        .on(2, 8,
            [this](const PageContext& page) { loadResultAtEndOfFrame<Lucky12NewResultViewModel>(page); });
}

void LuckyCardNewController::closeConnection() {
    // The audio stops only if closeSocket reports true, so the second call made through resetWheel
    // while leaving does not stop it again. detach does not wait for the stop to finish.
    if (closeSocket())
        detach(AudioController::stopAudio());
}

void LuckyCardNewController::disConnectToServer(PageContext page) {
    // The post is fire-and-forget: a page that is already gone only costs the post, and the
    // connection and the bets are still dropped below.
    try {
        page.read<LogoutViewModel>().logoutApi(QStringLiteral("0"), page);
    } catch (const LookupError&) {
    }
    closeConnection();
    clearBetAfterPrint();
    // resetWheel repeats this and the closing because it can also be called on its own.
    setWheelHooksToNoOps();
    resetWheel();
}

void LuckyCardNewController::resetWheel() {
    resetBoard();
    closeConnection();
    setWheelHooksToNoOps();
    notifyListeners();
}

} // namespace vg
