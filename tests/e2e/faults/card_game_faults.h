#pragma once

#include "fault_matrix.h"

#include <QJsonObject>
#include <QTest>

// What the two twelve-card games' fault tables share: the board, its Bet and Clear controls and
// the round on the lobby's real-time server.
namespace vg::test {

template <class P> struct CardGameFaults : RoundPageFaults<P> {
    using Page = P;
    static constexpr const char* winNotice = "winPopUp";

    static bool holdsBets(Page* p) { return !p->controller()->cardBets().isEmpty(); }

    // The first chip on the first card.
    static void placeBet(Page* p) {
        QTest::mouseClick(p->board(), Qt::LeftButton, {}, p->board()->ribbonRect(0).center().toPoint());
    }
    // The Bet control, once its 1 s guard has let go.
    static void send(Page* p) {
        QVERIFY(spinUntil([&] { return !p->isSubmitting(); }));
        QTest::mouseClick(p->betButton(), Qt::LeftButton);
    }
    static void clear(Page* p) { QTest::mouseClick(p->clearButton(), Qt::LeftButton); }
    static QJsonObject winFor(Page* p) {
        return {{"win_number", p->controller()->cardBets().first().value("game_id").json()}, {"jackpot", 1}};
    }
};

} // namespace vg::test
