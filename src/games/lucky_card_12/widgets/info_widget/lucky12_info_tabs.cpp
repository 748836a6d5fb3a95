/*
 * Supplies the columns, loads and rows of the four Lucky 12 info tabs. Each tab listens to an
 * app-wide view model, starts its loads through it, and builds table cells from whatever that
 * model holds at the moment, keeping no rows of its own. Bet history and report share one view
 * model, so a change in either reaches both tabs. Card pictures come from the app-wide
 * Lucky12Controller, and rows are still built when there is none.
 */
#include "games/lucky_card_12/widgets/info_widget/lucky12_info_tabs.h"

#include "framework/registry.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/view_model/lucky12_history_view_model.h"
#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"
#include "games/lucky_card_12/view_model/unclaimed_lucky12_view_model.h"
#include "shell/model/json_text.h"
#include "shell/view_model/profile_view_model.h"

namespace vg {

using info::Cell;

namespace {

// Turns the LookupError of a missing instance into a null pointer. The load and row methods below
// test for it and fall back to a finished task, an empty list or an empty picture.
template <class T> T* appWide() {
    try {
        return &appInstance<T>();
    } catch (const LookupError&) {
        return nullptr;
    }
}

// A JSON value read as a number: a number, or a text holding one.
std::optional<double> asNumber(const QJsonValue& v) {
    if (v.isDouble())
        return v.toDouble();
    // The whole trimmed text must be a number: " 7 " gives 7, while "7a" or an empty text gives
    // none.
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

// The icon of the card whose id equals `winNumber`, or none.
std::optional<QString> cardIcon(const Lucky12Controller& c, const QJsonValue& winNumber) {
    const std::optional<double> id = asNumber(winNumber);
    if (!id)
        return std::nullopt;
    // The id is compared as a double, without rounding: 7 and "7" both find card 7, but 7.5 finds
    // none. The first match wins.
    for (const auto& card : c.cards())
        if (card.id == *id)
            return card.icon;
    return std::nullopt;
}

QString text(const QJsonValue& v) {
    return info::plainText(v);
}
QString text(const std::optional<QString>& v) {
    // A text the server left out is shown as the word null, not as a blank cell.
    return v.value_or(QStringLiteral("null"));
}

} // namespace

// ---------------------------------------------------------------------------------------------

ResultLucky12::ResultLucky12(QWidget* parent)
    : info::ResultTab({{QStringLiteral("DRAW TIME"), 0.25},
                       {QStringLiteral("RESULT"), 0.25},
                       {QStringLiteral("BONUS"), 0.25}},
                      parent) {
    // Unlike the other three constructors, this one does not call startFirstLoad; the view model
    // may already hold a page that the game fetched.
    listenTo(appWide<Lucky12ResultViewModel>());
    refresh();
}

QCoro::Task<> ResultLucky12::loadResults(QString date, int offset) {
    // The context is made from this tab, so the load looks up its controller and profile from the
    // tab's place. shouldInitialLoading keeps its default, false.
    if (auto* vm = appWide<Lucky12ResultViewModel>())
        return vm->lucky12ResultApi(PageContext(this), std::move(date), offset);
    // This empty coroutine gives the caller a completed task to await when there is no view model.
    // It captures nothing, so it does not matter that the lambda itself is a temporary.
    return []() -> QCoro::Task<> { co_return; }();
}

bool ResultLucky12::resultsEmpty() const {
    auto* vm = appWide<Lucky12ResultViewModel>();
    return !vm || vm->results().isEmpty();
}

QList<QList<Cell>> ResultLucky12::resultRows() const {
    QList<QList<Cell>> rows;
    auto* vm = appWide<Lucky12ResultViewModel>();
    // Without a controller each draw still gets its row, with the period number and two empty
    // pictures.
    auto* controller = appWide<Lucky12Controller>();
    if (!vm)
        return rows;
    for (const auto& r : vm->results()) {
        // A row needs a matching card and an integer multiplier; without them the cell stays empty.
        const std::optional<QString> icon = controller ? cardIcon(*controller, r.winNumber) : std::nullopt;
        std::optional<QString> badge;
        // The bounds are checked on the 64-bit value before it is narrowed to int: 2 is looked up,
        // while -1 and 1001 leave the badge empty.
        if (controller && isJsonInteger(r.jackpot) && r.jackpot.toInteger() >= 0 &&
            r.jackpot.toInteger() <= 1000)
            badge = controller->getJackpotForIndex(int(r.jackpot.toInteger()));
        rows.append({Cell::textCell(text(r.periodNo)), Cell::imageCell(icon.value_or(QString())),
                     Cell::imageCell(badge.value_or(QString()))});
    }
    return rows;
}

// ---------------------------------------------------------------------------------------------

GameLucky12History::GameLucky12History(QWidget* parent)
    : info::HistoryTab({{QStringLiteral("GAME ID"), 0.09},
                        {QStringLiteral("PLAY"), 0.09},
                        {QStringLiteral("WIN"), 0.09},
                        {QStringLiteral("END"), 0.09},
                        {QStringLiteral("STATUS"), 0.09},
                        {QStringLiteral("RESULT"), 0.09},
                        {QStringLiteral("DRAW TIME"), 0.13},
                        {QStringLiteral("TICKET TIME"), 0.13}},
                       parent) {
    // Subscribing comes before the first load, so the change that load brings is not missed.
    listenTo(appWide<Lucky12HistoryViewModel>());
    refresh();
    startFirstLoad();
}

QCoro::Task<> GameLucky12History::loadHistory(int offset, QString fromDate, QString toDate) {
    if (auto* vm = appWide<Lucky12HistoryViewModel>())
        return vm->lucky12HistoryApi(offset, std::move(fromDate), std::move(toDate));
    return []() -> QCoro::Task<> { co_return; }();
}

bool GameLucky12History::historyEmpty() const {
    auto* vm = appWide<Lucky12HistoryViewModel>();
    // The order matters: each test makes the next dereference valid. historyRows relies on this
    // method for its own checks, so a condition dropped here would let it dereference something
    // empty.
    return !vm || !vm->historyModel() || !vm->historyModel()->data || vm->historyModel()->data->isEmpty();
}

QList<QList<Cell>> GameLucky12History::historyRows() const {
    QList<QList<Cell>> rows;
    if (historyEmpty())
        return rows;
    auto* controller = appWide<Lucky12Controller>();
    for (const auto& d : *appWide<Lucky12HistoryViewModel>()->historyModel()->data) {
        // A draw still pending (or any id that matches no card) shows the first card.
        QString icon;
        if (controller) {
            // The list is tested before first() is called, as that call needs at least one card;
            // with no cards the picture stays empty.
            icon =
                cardIcon(*controller, d.winNumber)
                    .value_or(controller->cards().isEmpty() ? QString() : controller->cards().first().icon);
        }
        // Cells are matched to the constructor's headings by position, from GAME ID to TICKET
        // TIME, so a column must be added or moved in both places.
        rows.append({Cell::textCell(text(d.periodNo)), Cell::textCell(text(d.amount)),
                     Cell::textCell(text(d.winAmount)), Cell::textCell(text(d.endAmount)),
                     Cell::textCell(info::statusText(d.status)), Cell::imageCell(icon),
                     Cell::textCell(text(d.drawtime)), Cell::textCell(text(d.ticketTime))});
    }
    return rows;
}

// ---------------------------------------------------------------------------------------------

ReportLucky12Details::ReportLucky12Details(QWidget* parent)
    : info::ReportTab({{QStringLiteral("NAME"), 0.12},
                       {QStringLiteral("PLAY"), 0.12},
                       {QStringLiteral("WIN"), 0.1},
                       {QStringLiteral("CLAIM"), 0.1},
                       {QStringLiteral("UN CLAIM"), 0.1},
                       {QStringLiteral("END"), 0.1},
                       {QStringLiteral("COMM"), 0.1},
                       {QStringLiteral("NTP"), 0.1}},
                      parent) {
    listenTo(appWide<Lucky12HistoryViewModel>());
    // The NAME cell is taken from the profile, so a profile that arrives or changes later must
    // redraw this tab too.
    listenTo(appWide<ProfileViewModel>());
    refresh();
    startFirstLoad();
}

QCoro::Task<> ReportLucky12Details::loadReport(QString startDate, QString endDate) {
    if (auto* vm = appWide<Lucky12HistoryViewModel>())
        return vm->lucky12ReportHistoryApi(std::move(startDate), std::move(endDate));
    return []() -> QCoro::Task<> { co_return; }();
}

bool ReportLucky12Details::reportLoading() const {
    auto* vm = appWide<Lucky12HistoryViewModel>();
    // A missing view model counts as not loading.
    return vm && vm->reportLoading();
}

std::optional<QList<Cell>> ReportLucky12Details::reportRow() const {
    auto* vm = appWide<Lucky12HistoryViewModel>();
    // No value means there are no totals to show, which differs from a row whose totals are all
    // zero. The details are cleared when a report load fails, so this is also the result then.
    if (!vm || !vm->reportDetails() || !vm->reportDetails()->data)
        return std::nullopt;
    // A reference into the view model's own data: it is valid only while the row is built here,
    // and the cells must not keep it.
    const auto& d = *vm->reportDetails()->data;
    auto* profile = appWide<ProfileViewModel>();
    // The signed-in user's name, not the answer's.
    return QList<Cell>{Cell::textCell(profile ? profile->userName() : QString()),
                       Cell::textCell(info::twoDecimals(d.totalBet)),
                       Cell::textCell(info::twoDecimals(d.totalWin)),
                       Cell::textCell(info::twoDecimals(d.claim)),
                       Cell::textCell(info::twoDecimals(d.unclaim)),
                       Cell::textCell(info::twoDecimals(d.endAmount)),
                       Cell::textCell(info::twoDecimals(d.commission)),
                       Cell::textCell(info::twoDecimals(d.ntp))};
}

// ---------------------------------------------------------------------------------------------

UnClaimedLucky12Tickets::UnClaimedLucky12Tickets(QWidget* parent)
    : info::UnclaimedTab({{QStringLiteral("Ticket ID"), 0.1},
                          {QStringLiteral("Game ID"), 0.1},
                          {QStringLiteral("Played"), 0.06},
                          {QStringLiteral("WON"), 0.06},
                          {QStringLiteral("END POINT"), 0.06},
                          {QStringLiteral("STATUS"), 0.06},
                          {QStringLiteral("RESULT"), 0.06},
                          {QStringLiteral("DRAW TIME"), 0.06},
                          {QStringLiteral("TICKET TIME"), 0.06}},
                         parent) {
    listenTo(appWide<UnclaimedLucky12ViewModel>());
    refresh();
    startFirstLoad();
}

QCoro::Task<> UnClaimedLucky12Tickets::loadUnclaimed(int offset, QString fromDate, QString toDate) {
    if (auto* vm = appWide<UnclaimedLucky12ViewModel>())
        return vm->unclaimedLuckyHistoryApi(offset, std::move(fromDate), std::move(toDate));
    return []() -> QCoro::Task<> { co_return; }();
}

bool UnClaimedLucky12Tickets::modelLoading() const {
    auto* vm = appWide<UnclaimedLucky12ViewModel>();
    // This flag belongs to the ticket list alone; the report has its own in the history view
    // model.
    return vm && vm->loading();
}

QList<QList<Cell>> UnClaimedLucky12Tickets::unclaimedRows() const {
    QList<QList<Cell>> rows;
    auto* vm = appWide<UnclaimedLucky12ViewModel>();
    // The same chain of tests as in historyEmpty, made here directly because the loop below
    // dereferences both optionals.
    if (!vm || !vm->unclaimedModel() || !vm->unclaimedModel()->data)
        return rows;
    for (const auto& d : *vm->unclaimedModel()->data) {
        // A ticket whose draw has no number yet, absent or null, shows "0" under RESULT. Any other
        // value is shown as text, so winning number 7 appears as its number and not as a card
        // picture, unlike in the bet history.
        const bool noResult = d.winNumber.isUndefined() || d.winNumber.isNull();
        // The nine cells follow the order of the headings in the constructor, with the ticket id
        // ahead of the period number.
        rows.append({Cell::textCell(text(d.ticketId)), Cell::textCell(text(d.periodNo)),
                     Cell::textCell(text(d.totalBetAmount)), Cell::textCell(text(d.totalWinAmount)),
                     Cell::textCell(text(d.endAmount)), Cell::textCell(info::statusText(d.status)),
                     Cell::textCell(noResult ? QStringLiteral("0") : text(d.winNumber)),
                     Cell::textCell(text(d.drawtime)), Cell::textCell(text(d.ticketTime))});
    }
    return rows;
}

} // namespace vg
