#pragma once

#include "framework/async.h"
#include "framework/registry.h"
#include "games/common/info/info_kit.h"
#include "games/common/info/info_tabs.h"
#include "shell/model/json_text.h"
#include "shell/view_model/profile_view_model.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The info tabs of the twelve-card games. Both games answer with the same keys and show the
// same tables; a game differs only in its controller, its view models and their operations,
// which it names in a traits type:
//
//   struct Game {
//       using Controller = ...;          // cards() with id and icon, getJackpotForIndex(int)
//       using ResultViewModel = ...;     // lucky12ResultApi(place, date, offset), results()
//       using HistoryViewModel = ...;    // lucky12HistoryApi, lucky12ReportHistoryApi, ...
//       using UnclaimedViewModel = ...;  // unclaimedModel(), loading()
//       static QCoro::Task<> unclaimedHistory(UnclaimedViewModel&, int offset, QString from,
//                                             QString to);
//   };
//
// The tabs lie in a dialog above every page, so they work on the app-wide instances.

namespace vg::info {

// The app-wide instance of T, or none when nothing provides it.
template <class T> T* appWide() {
    try {
        return &appInstance<T>();
    } catch (const LookupError&) {
        return nullptr;
    }
}

// A JSON value read as a number: a number, or a text holding one.
std::optional<double> asNumber(const QJsonValue& v);

// The icon of the card whose id equals `winNumber`, or none.
template <class Controller>
std::optional<QString> cardIcon(const Controller& controller, const QJsonValue& winNumber) {
    const std::optional<double> id = asNumber(winNumber);
    if (!id)
        return std::nullopt;
    for (const auto& card : controller.cards())
        if (card.id == *id)
            return card.icon;
    return std::nullopt;
}

inline QString cellText(const QJsonValue& v) {
    return plainText(v);
}
inline QString cellText(const std::optional<QString>& v) {
    return v.value_or(QStringLiteral("null"));
}

// A task with nothing to do, for a tab whose view model is not registered.
QCoro::Task<> nothingToLoad();

// The dialog's opening: with today, and without waiting for any, the bet history, the report,
// the unclaimed tickets and the results with the dialog as their place.
template <class Game> void startOpeningLoads(QWidget* dialog) {
    const QString day = sendForm(today());
    auto* history = appWide<typename Game::HistoryViewModel>();
    auto* unclaimed = appWide<typename Game::UnclaimedViewModel>();
    auto* results = appWide<typename Game::ResultViewModel>();
    if (history) {
        detach(history->lucky12HistoryApi(0, day, day));
        detach(history->lucky12ReportHistoryApi(day, day));
    }
    if (unclaimed)
        detach(Game::unclaimedHistory(*unclaimed, 0, day, day));
    if (results)
        detach(results->lucky12ResultApi(PageContext(dialog), day, 0));
}

// RESULT: one day's draws through the game's result operation.
template <class Game> class CardResultTab : public ResultTab {
public:
    explicit CardResultTab(QWidget* parent)
        : ResultTab({{QStringLiteral("DRAW TIME"), 0.25},
                     {QStringLiteral("RESULT"), 0.25},
                     {QStringLiteral("BONUS"), 0.25}},
                    parent) {
        listenTo(appWide<typename Game::ResultViewModel>());
        refresh();
    }

protected:
    QCoro::Task<> loadResults(QString date, int offset) override {
        if (auto* vm = appWide<typename Game::ResultViewModel>())
            return vm->lucky12ResultApi(PageContext(this), std::move(date), offset);
        return nothingToLoad();
    }

    bool resultsEmpty() const override {
        auto* vm = appWide<typename Game::ResultViewModel>();
        return !vm || vm->results().isEmpty();
    }

    QList<QList<Cell>> resultRows() const override {
        QList<QList<Cell>> rows;
        auto* vm = appWide<typename Game::ResultViewModel>();
        auto* controller = appWide<typename Game::Controller>();
        if (!vm)
            return rows;
        for (const auto& r : vm->results()) {
            // A row needs a matching card and an integer multiplier; without them the cell
            // stays empty.
            const std::optional<QString> icon = controller ? cardIcon(*controller, r.winNumber) : std::nullopt;
            std::optional<QString> badge;
            if (controller && isJsonInteger(r.jackpot) && r.jackpot.toInteger() >= 0 &&
                r.jackpot.toInteger() <= 1000)
                badge = controller->getJackpotForIndex(int(r.jackpot.toInteger()));
            rows.append({Cell::textCell(cellText(r.periodNo)), Cell::imageCell(icon.value_or(QString())),
                         Cell::imageCell(badge.value_or(QString()))});
        }
        return rows;
    }
};

// GAME HISTORY: the terminal's bets.
template <class Game> class CardHistoryTab : public HistoryTab {
public:
    explicit CardHistoryTab(QWidget* parent)
        : HistoryTab({{QStringLiteral("GAME ID"), 0.09},
                      {QStringLiteral("PLAY"), 0.09},
                      {QStringLiteral("WIN"), 0.09},
                      {QStringLiteral("END"), 0.09},
                      {QStringLiteral("STATUS"), 0.09},
                      {QStringLiteral("RESULT"), 0.09},
                      {QStringLiteral("DRAW TIME"), 0.13},
                      {QStringLiteral("TICKET TIME"), 0.13}},
                     parent) {
        listenTo(appWide<typename Game::HistoryViewModel>());
        refresh();
        startFirstLoad();
    }

protected:
    QCoro::Task<> loadHistory(int offset, QString fromDate, QString toDate) override {
        if (auto* vm = appWide<typename Game::HistoryViewModel>())
            return vm->lucky12HistoryApi(offset, std::move(fromDate), std::move(toDate));
        return nothingToLoad();
    }

    bool historyEmpty() const override {
        auto* vm = appWide<typename Game::HistoryViewModel>();
        return !vm || !vm->historyModel() || !vm->historyModel()->data || vm->historyModel()->data->isEmpty();
    }

    QList<QList<Cell>> historyRows() const override {
        QList<QList<Cell>> rows;
        if (historyEmpty())
            return rows;
        auto* controller = appWide<typename Game::Controller>();
        for (const auto& d : *appWide<typename Game::HistoryViewModel>()->historyModel()->data) {
            // A draw still pending (or any id that matches no card) shows the first card.
            QString icon;
            if (controller) {
                icon = cardIcon(*controller, d.winNumber)
                           .value_or(controller->cards().isEmpty() ? QString()
                                                                   : controller->cards().first().icon);
            }
            rows.append({Cell::textCell(cellText(d.periodNo)), Cell::textCell(cellText(d.amount)),
                         Cell::textCell(cellText(d.winAmount)), Cell::textCell(cellText(d.endAmount)),
                         Cell::textCell(statusText(d.status)), Cell::imageCell(icon),
                         Cell::textCell(cellText(d.drawtime)), Cell::textCell(cellText(d.ticketTime))});
        }
        return rows;
    }
};

// REPORT: the operator's totals, under the signed-in user's name.
template <class Game> class CardReportTab : public ReportTab {
public:
    explicit CardReportTab(QWidget* parent)
        : ReportTab({{QStringLiteral("NAME"), 0.12},
                     {QStringLiteral("PLAY"), 0.12},
                     {QStringLiteral("WIN"), 0.1},
                     {QStringLiteral("CLAIM"), 0.1},
                     {QStringLiteral("UN CLAIM"), 0.1},
                     {QStringLiteral("END"), 0.1},
                     {QStringLiteral("COMM"), 0.1},
                     {QStringLiteral("NTP"), 0.1}},
                    parent) {
        listenTo(appWide<typename Game::HistoryViewModel>());
        listenTo(appWide<ProfileViewModel>());
        refresh();
        startFirstLoad();
    }

protected:
    QCoro::Task<> loadReport(QString startDate, QString endDate) override {
        if (auto* vm = appWide<typename Game::HistoryViewModel>())
            return vm->lucky12ReportHistoryApi(std::move(startDate), std::move(endDate));
        return nothingToLoad();
    }

    bool reportLoading() const override {
        auto* vm = appWide<typename Game::HistoryViewModel>();
        return vm && vm->reportLoading();
    }

    std::optional<QList<Cell>> reportRow() const override {
        auto* vm = appWide<typename Game::HistoryViewModel>();
        if (!vm || !vm->reportDetails() || !vm->reportDetails()->data)
            return std::nullopt;
        const auto& d = *vm->reportDetails()->data;
        auto* profile = appWide<ProfileViewModel>();
        // The signed-in user's name, not the answer's.
        return QList<Cell>{Cell::textCell(profile ? profile->userName() : QString()),
                           Cell::textCell(twoDecimals(d.totalBet)),
                           Cell::textCell(twoDecimals(d.totalWin)),
                           Cell::textCell(twoDecimals(d.claim)),
                           Cell::textCell(twoDecimals(d.unclaim)),
                           Cell::textCell(twoDecimals(d.endAmount)),
                           Cell::textCell(twoDecimals(d.commission)),
                           Cell::textCell(twoDecimals(d.ntp))};
    }
};

// UNCLAIMED TICKETS: tickets that still await a claim.
template <class Game> class CardUnclaimedTab : public UnclaimedTab {
public:
    explicit CardUnclaimedTab(QWidget* parent)
        : UnclaimedTab({{QStringLiteral("Ticket ID"), 0.1},
                        {QStringLiteral("Game ID"), 0.1},
                        {QStringLiteral("Played"), 0.06},
                        {QStringLiteral("WON"), 0.06},
                        {QStringLiteral("END POINT"), 0.06},
                        {QStringLiteral("STATUS"), 0.06},
                        {QStringLiteral("RESULT"), 0.06},
                        {QStringLiteral("DRAW TIME"), 0.06},
                        {QStringLiteral("TICKET TIME"), 0.06}},
                       parent) {
        listenTo(appWide<typename Game::UnclaimedViewModel>());
        refresh();
        startFirstLoad();
    }

protected:
    QCoro::Task<> loadUnclaimed(int offset, QString fromDate, QString toDate) override {
        if (auto* vm = appWide<typename Game::UnclaimedViewModel>())
            return Game::unclaimedHistory(*vm, offset, std::move(fromDate), std::move(toDate));
        return nothingToLoad();
    }

    bool modelLoading() const override {
        auto* vm = appWide<typename Game::UnclaimedViewModel>();
        return vm && vm->loading();
    }

    QList<QList<Cell>> unclaimedRows() const override {
        QList<QList<Cell>> rows;
        auto* vm = appWide<typename Game::UnclaimedViewModel>();
        if (!vm || !vm->unclaimedModel() || !vm->unclaimedModel()->data)
            return rows;
        for (const auto& d : *vm->unclaimedModel()->data) {
            const bool noResult = d.winNumber.isUndefined() || d.winNumber.isNull();
            rows.append({Cell::textCell(cellText(d.ticketId)), Cell::textCell(cellText(d.periodNo)),
                         Cell::textCell(cellText(d.totalBetAmount)), Cell::textCell(cellText(d.totalWinAmount)),
                         Cell::textCell(cellText(d.endAmount)), Cell::textCell(statusText(d.status)),
                         Cell::textCell(noResult ? QStringLiteral("0") : cellText(d.winNumber)),
                         Cell::textCell(cellText(d.drawtime)), Cell::textCell(cellText(d.ticketTime))});
        }
        return rows;
    }
};

} // namespace vg::info
