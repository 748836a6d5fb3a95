/*
 * Sets up the sixteen-card board and decides what the moments of a round do. The constructor gives
 * the card, row and column ids to the shared board, fills the picture lists and builds the tick
 * table last. A real-time payload then enters through handleTick(), which parses it and passes its
 * time and status to the shared board's onTick(), and the matching entry of the table runs. The
 * entries change the round's flags and message, play sounds, start the wheels and ask for the
 * result.
 */
#include "games/lucky_card_16/controller/lucky16_controller.h"

#include "framework/async.h"
#include "games/lucky_card_16/view_model/lucky16_bet_view_model.h"
#include "games/lucky_card_16/view_model/lucky16_result_view_model.h"
#include "games/lucky_card_16/widgets/joker_dialog.h"
#include "platform/audio/audio_controller.h"
#include "platform/realtime/game_tick.h"

#include <QDebug>

namespace vg {

using namespace lucky16;

const QString Lucky16Controller::tickEvent = QStringLiteral("qrvlucky16");

namespace {

const QString kNoMoreBet = QStringLiteral("assets/sound/no_more_bet.mp3");
const QString kTicTic = QStringLiteral("assets/sound/tic_tic.mp3");

// Ids run along the rows from 1, so the card at row r and column c, both counted from 0, has id 4r
// + c + 1: row 1 is 5, 6, 7, 8 and column 1 is 2, 6, 10, 14. The constructor numbers m_cards by
// the same rule; changing one alone would make a row or column bet cover other cards than those
// shown.
CardBoardTables sixteenCardTables() {
    CardBoardTables t;
    for (int id = 1; id <= 16; ++id)
        t.cardIds.append(id);
    for (int r = 0; r < 4; ++r)
        t.rowCardIds.append({4 * r + 1, 4 * r + 2, 4 * r + 3, 4 * r + 4});
    for (int c = 0; c < 4; ++c)
        t.columnCardIds.append({c + 1, c + 5, c + 9, c + 13});
    // Equals the value of the first entry in m_chips, so change the two together.
    t.firstChipValue = 5;
    t.keepsMessageText = true;
    t.tickEvent = Lucky16Controller::tickEvent;
    // A pointer to the setting, not its value: the address is not read here.
    t.realtimeUrl = &Environment::realtimeLucky16Url;
    t.drawTimeWithMeridiem = true;
    return t;
}

} // namespace

Lucky16Controller::Lucky16Controller(QObject* parent)
    : CardBoardController(sixteenCardTables(), parent), m_betViewModel(new Lucky16BetViewModel(this)) {
    for (int value : {5, 10, 20, 50, 100, 500})
        m_chips.append({QStringLiteral("assets/lucky_16/l_c_%1.png").arg(value), value});

    // Grid order is id order: rows aces, kings, queens, jacks; columns hearts, spades,
    // diamonds, clubs.
    const struct {
        const char* rank;     // label letter
        const char* fileRank; // picture name
    } ranks[] = {{"A", "a"}, {"K", "k"}, {"Q", "q"}, {"J", "j"}};
    const struct {
        const char* letter;
        const char* board;
        const char* icon;
    } suits[] = {
        {"H", "heart", "HEART"}, {"S", "hukum", "SPADE"}, {"D", "eta", "DIAMOND"}, {"C", "chidi", "CLUB"}};
    // Numbered in nesting order, so id 6 is the second card of the second row, "K-S", with
    // hukum_k.png as its board picture and SPADE_K.png as its icon.
    int id = 1;
    for (const auto& r : ranks) {
        for (const auto& s : suits) {
            m_cards.append({QStringLiteral("assets/lucky_16/%1_%2.png").arg(s.board, r.fileRank),
                            QStringLiteral("assets/card_icons/%1_%2.png").arg(s.icon, QString(r.rank)), id++,
                            QStringLiteral("%1-%2").arg(r.rank, s.letter)});
        }
    }

    // Indexed as the server sends "card_index" (king, ace, jack, queen) and "color_index"
    // (hearts, clubs, diamonds, spades), unlike the board's order.
    m_rankImages = {"assets/lucky_12/k.png", "assets/lucky_12/a.png", "assets/lucky_12/j.png",
                    "assets/lucky_12/q.png"};
    m_suitImages = {"assets/lucky_12/h.png", "assets/lucky_12/c.png", "assets/lucky_12/d.png",
                    "assets/lucky_12/s.png"};

    m_rowHeaderImages = {"assets/lucky_16/green_a.png", "assets/lucky_16/green_k.png",
                         "assets/lucky_16/green_q.png", "assets/lucky_16/green_j.png"};
    m_columnHeaderImages = {"assets/lucky_16/l_heart.png", "assets/lucky_16/l_shep.png",
                            "assets/lucky_16/l_diamond.png", "assets/lucky_16/l_club.png"};

    // Badges exist for 2 to 10 only, which is why getJackpotForIndex() gives none for 1 or 11.
    for (int m = 2; m <= 10; ++m)
        m_jackpots.append({QStringLiteral("assets/jackpot/%1x.png").arg(m), m});

    buildTickTable();
}

void Lucky16Controller::buildTickTable() {
    // Sounds, wheels and the result request are for the page that opened the connection; once
    // it is gone (left by Backspace) the ticks only keep the book and its flags up to date.
    const auto sound = [](const QString& asset) {
        return [asset](const PageContext& page) {
            if (page.alive())
                play(asset);
        };
    };
    m_ticks
        .on(1, 175,
            [this](const PageContext&) {
                setMessage(placeYourChips);
                // False goes with the call for chips here and true with no more play at 10, so
                // true marks the closed stretch of the round.
                setBettingTime(false);
            })
        .on(1, 11, sound(kNoMoreBet))
        .on(1, 10,
            [this, tic = sound(kTicTic)](const PageContext& page) {
                setResultShowTime(true);
                setBettingTime(true);
                setMessage(noMorePlay);
                tic(page);
            })
        .on(1, 8, sound(kTicTic))
        .on(1, 2,
            [](const PageContext& page) {
                if (page.alive())
                    detach(AudioController::stopAudio());
            })
        .on(2, 10,
            [this](const PageContext& page) {
                if (page.alive()) {
                    // The wheels are set going at 10, two seconds of countdown before the result
                    // is asked for at 8.
                    firstStart();
                    secondStart();
                }
                // Unsent bets are dropped without a refund; the next profile read brings the
                // server's balance, the next tick's notification the empty board.
                emptyRound();
            })
        .on(2, 8, [this](const PageContext& page) {
            // The request is handed its page as p, so the lambda captures nothing that could be
            // gone by the time it runs.
            m_tickRequests.startAtEndOfFrame(this, QStringLiteral("result"), page, [](const PageContext& p) {
                return p.read<Lucky16ResultViewModel>().lucky16ResultApi(p, 0);
            });
        });
}

void Lucky16Controller::handleTick(const QJsonValue& payload, PageContext page) {
    const std::optional<GameTick> tick = GameTick::parse(payload);
    if (!tick)
        return;
    onTick(tick->timerBetTime, tick->timerStatus, page);
}

void Lucky16Controller::setBetL16Printing(const QList<JsonMap>& bets) {
    setBetL12Printing(bets);
    // The cast gives %lld the 64-bit argument it needs, whatever the list's size type is.
    qDebug("Lucky 16 bets being printed: %lld", qlonglong(printedBets().size()));
}

void Lucky16Controller::disConnectToServer() {
    closeSocket();
}

void Lucky16Controller::getJokerJackPot(int n, PageContext page) {
    // The badge lookup serves only as the test for a known multiplier, and page.alive() has to
    // hold before page.page() is used.
    if (!getJackpotForIndex(n) || !page.alive())
        return;
    showJokerDialog(page.page());
}

std::optional<QString> Lucky16Controller::getJackpotForIndex(int n) const {
    // Matched by value, not by position: 2 sits at position 0.
    for (const JackpotModel& j : m_jackpots)
        if (j.value == n)
            return j.image;
    return std::nullopt;
}

std::optional<GridAllModel> Lucky16Controller::cardById(int id) const {
    for (const GridAllModel& card : m_cards)
        if (card.id == id)
            return card;
    return std::nullopt;
}

} // namespace vg
