#pragma once

#include "games/common/info/card_info_tabs.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/view_model/lucky12_history_view_model.h"
#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"
#include "games/lucky_card_12/view_model/unclaimed_lucky12_view_model.h"

namespace vg {

// The Lucky 12 info dialog's four tabs, on the app-wide view models and controller.
struct Lucky12InfoGame {
    using Controller = Lucky12Controller;
    using ResultViewModel = Lucky12ResultViewModel;
    using HistoryViewModel = Lucky12HistoryViewModel;
    using UnclaimedViewModel = UnclaimedLucky12ViewModel;
    static QCoro::Task<> unclaimedHistory(UnclaimedViewModel& vm, int offset, QString from, QString to) {
        return vm.unclaimedLuckyHistoryApi(offset, std::move(from), std::move(to));
    }
};

using ResultLucky12Base = info::CardResultTab<Lucky12InfoGame>;
using GameLucky12HistoryBase = info::CardHistoryTab<Lucky12InfoGame>;
using ReportLucky12DetailsBase = info::CardReportTab<Lucky12InfoGame>;
using UnClaimedLucky12TicketsBase = info::CardUnclaimedTab<Lucky12InfoGame>;

// RESULT: one day's draws through Lucky12ResultViewModel's result operation.
class ResultLucky12 : public ResultLucky12Base {
    Q_OBJECT
public:
    explicit ResultLucky12(QWidget* parent = nullptr) : ResultLucky12Base(parent) {}
};

// GAME HISTORY: the terminal's bets.
class GameLucky12History : public GameLucky12HistoryBase {
    Q_OBJECT
public:
    explicit GameLucky12History(QWidget* parent = nullptr) : GameLucky12HistoryBase(parent) {}
};

// REPORT: the operator's totals.
class ReportLucky12Details : public ReportLucky12DetailsBase {
    Q_OBJECT
public:
    explicit ReportLucky12Details(QWidget* parent = nullptr) : ReportLucky12DetailsBase(parent) {}
};

// UNCLAIMED TICKETS: tickets that still await a claim.
class UnClaimedLucky12Tickets : public UnClaimedLucky12TicketsBase {
    Q_OBJECT
public:
    explicit UnClaimedLucky12Tickets(QWidget* parent = nullptr) : UnClaimedLucky12TicketsBase(parent) {}
};

} // namespace vg
