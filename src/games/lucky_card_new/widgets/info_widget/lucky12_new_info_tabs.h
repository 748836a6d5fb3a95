#pragma once

#include "games/common/info/card_info_tabs.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/view_model/lucky12_new_history_view_model.h"
#include "games/lucky_card_new/view_model/lucky12_new_result_view_model.h"
#include "games/lucky_card_new/view_model/unclaimed_view_model.h"

// The Lucky Card New info dialog's four tabs, on the app-wide view models and controller.
// In this game's namespace: "Result" alone would be too wide a name.
namespace vg::lucky_new {

struct InfoGame {
    using Controller = LuckyCardNewController;
    using ResultViewModel = Lucky12NewResultViewModel;
    using HistoryViewModel = Lucky12NewHistoryViewModel;
    using UnclaimedViewModel = vg::UnclaimedViewModel;
    static QCoro::Task<> unclaimedHistory(UnclaimedViewModel& vm, int offset, QString from, QString to) {
        return vm.unclaimedHistoryApi(offset, std::move(from), std::move(to));
    }
};

using ResultBase = info::CardResultTab<InfoGame>;
using GameNewHistoryBase = info::CardHistoryTab<InfoGame>;
using ReportNewDetailsBase = info::CardReportTab<InfoGame>;
using UnClaimedTicketsBase = info::CardUnclaimedTab<InfoGame>;

// RESULT: one day's draws through Lucky12NewResultViewModel's result operation.
class Result : public ResultBase {
    Q_OBJECT
public:
    explicit Result(QWidget* parent = nullptr) : ResultBase(parent) {}
};

// GAME HISTORY: the terminal's bets.
class GameNewHistory : public GameNewHistoryBase {
    Q_OBJECT
public:
    explicit GameNewHistory(QWidget* parent = nullptr) : GameNewHistoryBase(parent) {}
};

// REPORT: the operator's totals.
class ReportNewDetails : public ReportNewDetailsBase {
    Q_OBJECT
public:
    explicit ReportNewDetails(QWidget* parent = nullptr) : ReportNewDetailsBase(parent) {}
};

// UNCLAIMED TICKETS: tickets that still await a claim.
class UnClaimedTickets : public UnClaimedTicketsBase {
    Q_OBJECT
public:
    explicit UnClaimedTickets(QWidget* parent = nullptr) : UnClaimedTicketsBase(parent) {}
};

} // namespace vg::lucky_new
