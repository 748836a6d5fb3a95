/*
 * Fills the four tabs of the info dialog from app-wide view models. Each tab hands its column
 * titles, widths and a style to a shared base tab, then listens to its model and refreshes; its
 * overrides start loads and turn the model's current records into rows of cells. Rows are rebuilt
 * from the model on request, so the tabs keep no copy of the records. Cells carry no column name,
 * which means their order in a row must match the order of the titles in that tab's constructor.
 */
#include "games/triple_chance/info/info_tabs.h"

#include "framework/screen_metrics.h"
#include "games/common/info/card_info_tabs.h"
#include "games/triple_chance/controller/triple_chance_controller.h"
#include "games/triple_chance/view_model/triple_chance_history_view_model.h"
#include "games/triple_chance/view_model/triple_chance_result_view_model.h"
#include "games/triple_chance/view_model/unclaimed_tc_view_model.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/widgets/text_widgets.h"

#include <QCheckBox>

#include <cmath>

namespace vg::triple_chance {

namespace {

using info::appWide;
using info::Cell;
using info::cellText;
using info::InfoTable;

// Every box of the tabs is bold, 1.2 % of the screen width unless its tab says otherwise.
InfoTable::Style tabStyle() {
    // Sizes are worked out from the screen width at the moment of the call: 1920 wide gives 0.012
    // * 1920 = 23.04. The tab styles below start from this one, so a change here reaches all four
    // unless they set the same field again.
    InfoTable::Style s;
    s.cellFontSize = 0.012 * screenWidth;
    s.cellWeight = 700;
    return s;
}

InfoTable::Style resultStyle() {
    InfoTable::Style s = tabStyle();
    s.rowFontSize = 0.013 * screenWidth;
    s.whiteBands = true;
    s.headerHeight = 0.05;
    // The bonus picture fills its 0.15 W cell but for 0.05 W on either side.
    s.imageHeight = 0.06;
    s.imageWidth = 0.05;
    return s;
}

InfoTable::Style historyStyle() {
    InfoTable::Style s = tabStyle();
    s.rowFontSize = 0.013 * screenWidth;
    s.headerHeight = 0.05;
    s.rowPaddingTop = 3;
    s.rowPaddingBottom = 3;
    return s;
}

InfoTable::Style reportStyle() {
    InfoTable::Style s = tabStyle();
    s.rowFontSize = 0.013 * screenWidth;
    s.rowPaddingTop = 3;
    s.rowPaddingBottom = 5;
    s.emptyColor = Qt::white;
    return s;
}

InfoTable::Style unclaimedStyle() {
    InfoTable::Style s = tabStyle();
    s.rowFontSize = 0.01 * screenWidth;
    s.rowPaddingTop = 5;
    s.rowPaddingBottom = 5;
    return s;
}

// A draw's winning number; empty while it has none.
QString winNumberText(const QJsonValue& v) {
    // A field absent from the answer reads as undefined and one sent as null reads as null; both
    // give an empty cell, and any other value goes through the ordinary cell text.
    return v.isUndefined() || v.isNull() ? QString() : cellText(v);
}

} // namespace

// Uses the shared base style, so the row sizes and paddings set for a single tab play no part
// here.
QLabel* commonWidget(const QString& text, double width, std::optional<double> fotSize) {
    return tabStyle().box(text, width, fotSize);
}

// ---------------------------------------------------------------------------------------------

ResultTripleC::ResultTripleC(QWidget* parent)
    : ResultTab({{QStringLiteral("DRAW TIME"), 0.15},
                 {QStringLiteral("Single Result"), 0.15},
                 {QStringLiteral("Double Result"), 0.15},
                 {QStringLiteral("Triple Result"), 0.15},
                 {QStringLiteral("BONUS"), 0.15}},
                resultStyle(), parent) {
    // Refreshing at once shows whatever the model already holds. Unlike the other three tabs, this
    // one starts no load of its own here; the dialog's first frame asks for today's draws.
    listenTo(appWide<TripleChanceResultViewModel>());
    refresh();
}

// Not a coroutine itself: it passes on the view model's task for the caller to await. The request
// is tied to this tab as its page context, while the dialog's first request is tied to the dialog.
QCoro::Task<> ResultTripleC::loadResults(QString date, int offset) {
    if (auto* vm = appWide<TripleChanceResultViewModel>())
        return vm->infoResultApi(PageContext(this), std::move(date), offset);
    return info::nothingToLoad();
}

// A missing model counts as an empty list, in step with resultRows, which then returns no rows.
bool ResultTripleC::resultsEmpty() const {
    auto* vm = appWide<TripleChanceResultViewModel>();
    return !vm || vm->infoResults().isEmpty();
}

QList<QList<Cell>> ResultTripleC::resultRows() const {
    QList<QList<Cell>> rows;
    auto* vm = appWide<TripleChanceResultViewModel>();
    if (!vm)
        return rows;
    // Looked up once for all rows. Without a controller the draws are still listed, only with
    // their bonus cells empty.
    auto* controller = appWide<TripleChanceController>();
    for (const ResultTripleChance& r : vm->infoResults()) {
        // Only a multiplier of 2 to 10 has a badge; any other value leaves the cell empty.
        const std::optional<QString> badge =
            controller ? controller->jackpotBadgeOf(r.jackpot) : std::nullopt;
        // Five cells for five titles: the draw, the three wheels' results and the badge. A draw
        // without a badge, such as one with multiplier 1, passes an empty string to the image
        // cell, so the row keeps its full number of cells.
        rows.append({Cell::textCell(cellText(r.gamesNo)), Cell::textCell(cellText(r.wheel1winResult)),
                     Cell::textCell(cellText(r.wheel2winResult)), Cell::textCell(cellText(r.wheel3winResult)),
                     Cell::imageCell(badge.value_or(QString()))});
    }
    return rows;
}

// ---------------------------------------------------------------------------------------------

GameTripleChanceHistory::GameTripleChanceHistory(QWidget* parent)
    : HistoryTab({{QStringLiteral("GAME ID"), 0.13},
                  {QStringLiteral("PLAY"), 0.08},
                  {QStringLiteral("WIN"), 0.1},
                  {QStringLiteral("END"), 0.1},
                  {QStringLiteral("STATUS"), 0.1},
                  {QStringLiteral("RESULT"), 0.1},
                  {QStringLiteral("DRAW TIME"), 0.1},
                  {QStringLiteral("TICKET TIME"), 0.1}},
                 historyStyle(), parent) {
    // "ALL": a white square with a grey border and a white mark, and its name beside it.
    const int side = std::max(1, int(std::lround(0.015 * screenWidth)));
    allBox()->setFont(uiFont(QStringLiteral("roboto"), 0.015 * screenWidth, 700));
    // The single arg call fills both %1 marks, which keeps the box square: at a width of 1920,
    // 0.015 * 1920 = 28.8 rounds to 29 px each way. The lower bound of 1 keeps the box from
    // vanishing on a very small width.
    allBox()->setStyleSheet(
        QStringLiteral("QCheckBox { color: black; background: transparent; }"
                       "QCheckBox::indicator { width: %1px; height: %1px; background: white;"
                       " border: 1px solid grey; border-radius: 2px; }")
            .arg(side));
    // Listening comes before the first load so that no change the load causes in the model is
    // missed. These calls belong in this constructor: virtual calls made while a base constructor
    // runs would not reach the overrides below.
    listenTo(appWide<TripleChanceHistoryViewModel>());
    refresh();
    startFirstLoad();
}

std::optional<QDate> GameTripleChanceHistory::pickerOpensOn(bool from) const {
    return (from ? fromDate() : toDate()).value_or(info::today());
}

// The same request the dialog makes on its first frame, there with offset 0 and today as both
// dates.
QCoro::Task<> GameTripleChanceHistory::loadHistory(int offset, QString fromDate, QString toDate) {
    if (auto* vm = appWide<TripleChanceHistoryViewModel>())
        return vm->tripleChanceHistoryApi(offset, std::move(fromDate), std::move(toDate));
    return info::nothingToLoad();
}

// The tests run left to right and each one guards the next: model, answer, list, then the list's
// length. Reordering them could dereference something that is not there.
bool GameTripleChanceHistory::historyEmpty() const {
    auto* vm = appWide<TripleChanceHistoryViewModel>();
    // No answer yet, or one without a list, counts as an empty page.
    return !vm || !vm->history() || !vm->history()->historyTriplechance ||
           vm->history()->historyTriplechance->isEmpty();
}

QList<QList<Cell>> GameTripleChanceHistory::historyRows() const {
    QList<QList<Cell>> rows;
    // This check also proves that the model, its answer and the list exist, which the loop below
    // relies on when it dereferences them without tests of its own. Loosening historyEmpty would
    // break that.
    if (historyEmpty())
        return rows;
    // Eight cells in title order. The winning number goes through winNumberText, so a ticket whose
    // draw has no number yet shows a blank there.
    for (const HistoryTriplechance& t :
         *appWide<TripleChanceHistoryViewModel>()->history()->historyTriplechance)
        rows.append({Cell::textCell(cellText(t.gamesNo)), Cell::textCell(cellText(t.totalBet)),
                     Cell::textCell(cellText(t.totalWin)), Cell::textCell(cellText(t.endAmount)),
                     Cell::textCell(info::statusText(t.status)), Cell::textCell(winNumberText(t.winNumber)),
                     Cell::textCell(cellText(t.drawtime)), Cell::textCell(cellText(t.ticketTime))});
    return rows;
}

// ---------------------------------------------------------------------------------------------

ReportLucky12Details::ReportLucky12Details(QWidget* parent)
    : ReportTab({{QStringLiteral("NAME"), 0.12},
                 {QStringLiteral("PLAY"), 0.12},
                 {QStringLiteral("WIN"), 0.1},
                 {QStringLiteral("CLAIM"), 0.1},
                 {QStringLiteral("UN CLAIM"), 0.1},
                 {QStringLiteral("END"), 0.1},
                 {QStringLiteral("COMM"), 0.1},
                 {QStringLiteral("NTP"), 0.1}},
                reportStyle(), parent) {
    listenTo(appWide<TripleChanceHistoryViewModel>());
    // The row's first cell is the profile's user name, so the tab follows the profile as well as
    // the report.
    listenTo(appWide<ProfileViewModel>());
    refresh();
    startFirstLoad();
}

std::optional<QDate> ReportLucky12Details::pickerOpensOn(bool start) const {
    return (start ? startDate() : endDate()).value_or(info::today());
}

// There is no offset, since the report is one row of totals for the whole range and not a paged
// list.
QCoro::Task<> ReportLucky12Details::loadReport(QString startDate, QString endDate) {
    if (auto* vm = appWide<TripleChanceHistoryViewModel>())
        return vm->tcReportHistoryApi(std::move(startDate), std::move(endDate));
    return info::nothingToLoad();
}

// With no model nothing can be under way, so the answer is false.
bool ReportLucky12Details::reportLoading() const {
    auto* vm = appWide<TripleChanceHistoryViewModel>();
    return vm && vm->reportLoading();
}

// No value means there is no row to show: the model, its answer or the answer's data is missing. A
// missing profile is milder and only blanks the name, leaving the seven figures in place.
std::optional<QList<Cell>> ReportLucky12Details::reportRow() const {
    auto* vm = appWide<TripleChanceHistoryViewModel>();
    if (!vm || !vm->report() || !vm->report()->data)
        return std::nullopt;
    const auto& d = *vm->report()->data;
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

UnClaimedTCTickets::UnClaimedTCTickets(QWidget* parent)
    : UnclaimedTab({{QStringLiteral("Ticket ID"), 0.1},
                    {QStringLiteral("Game ID"), 0.1},
                    {QStringLiteral("Played"), 0.06},
                    {QStringLiteral("WON"), 0.06},
                    {QStringLiteral("END POINT"), 0.06},
                    {QStringLiteral("STATUS"), 0.06},
                    {QStringLiteral("RESULT"), 0.06},
                    {QStringLiteral("DRAW TIME"), 0.06},
                    {QStringLiteral("TICKET TIME"), 0.06}},
                   unclaimedStyle(), parent) {
    // The pager keeps 0.02 W to the edge: the control row's own 0.01 W and as much again.
    pageControl()->setContentsMargins(0, 0, int(std::lround(0.01 * screenWidth)), 0);
    // Same order as in the history tab: listen, draw what the model holds, then load.
    listenTo(appWide<UnclaimedTCViewModel>());
    refresh();
    startFirstLoad();
}

// Offset and both dates pass straight to the model; the dates are moved because they are not
// needed here afterwards.
QCoro::Task<> UnClaimedTCTickets::loadUnclaimed(int offset, QString fromDate, QString toDate) {
    if (auto* vm = appWide<UnclaimedTCViewModel>())
        return vm->unclaimedTCHistoryApi(offset, std::move(fromDate), std::move(toDate));
    return info::nothingToLoad();
}

bool UnClaimedTCTickets::modelLoading() const {
    auto* vm = appWide<UnclaimedTCViewModel>();
    return vm && vm->loading();
}

// Does its own checks before the loop, and a missing model, answer or list each gives no rows. The
// records are of the same type as in the history tab, so a change to that type touches both, but
// here the ticket's id comes first and makes nine cells.
QList<QList<Cell>> UnClaimedTCTickets::unclaimedRows() const {
    QList<QList<Cell>> rows;
    auto* vm = appWide<UnclaimedTCViewModel>();
    if (!vm || !vm->unclaimed() || !vm->unclaimed()->historyTriplechance)
        return rows;
    for (const HistoryTriplechance& t : *vm->unclaimed()->historyTriplechance)
        rows.append({Cell::textCell(cellText(t.ticketId)), Cell::textCell(cellText(t.gamesNo)),
                     Cell::textCell(cellText(t.totalBet)), Cell::textCell(cellText(t.totalWin)),
                     Cell::textCell(cellText(t.endAmount)), Cell::textCell(info::statusText(t.status)),
                     Cell::textCell(cellText(t.winNumber)), Cell::textCell(cellText(t.drawtime)),
                     Cell::textCell(cellText(t.ticketTime))});
    return rows;
}

} // namespace vg::triple_chance
