/*
 * Runs the info tabs: each holds its chosen dates, asks its subclass to load data for them and
 * redraws the table from what the subclass then reports. refresh() derives the whole view from the
 * current state, so state is changed first and drawn afterwards; setLoading() does both for the
 * loading flag. Loads are coroutines started with detach(), and a tab may be destroyed while one
 * is suspended, so they check a QPointer before touching the tab again. A newly picked day returns
 * a paged tab to page 1, because an offset belongs to one date range.
 */
#include "games/common/info/info_tabs.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/observable.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "shell/utils.h"
#include "shell/widgets/text_widgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace vg::info {

namespace {

const QString kNoMoreData = QStringLiteral("No more data available");
const QString kNoData = QStringLiteral("No Data Available");
const QString kNoReportToday = QStringLiteral("No report found for today");
const QString kNoReport = QStringLiteral("No report found");
const QString kCalendarIcon = QStringLiteral("assets/lucky_12/info_call_icon.png");

int px(double v) {
    return std::max(1, int(std::lround(v)));
}

ImageButton* calendarIcon(QWidget* parent) {
    auto* b = new ImageButton(kCalendarIcon, {}, parent);
    b->setObjectName(QStringLiteral("calendarButton"));
    const int side = px(0.022 * screenWidth);
    b->setBoxSize(QSize(side, side));
    return b;
}

// The row has no parent yet. Widgets added to it without one get the tab as parent once the row
// joins the tab's column through addLayout().
QHBoxLayout* controlRow() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(int(0.01 * screenWidth), 0, int(0.01 * screenWidth), 0);
    row->setSpacing(int(0.006 * screenWidth));
    return row;
}

QVBoxLayout* tabColumn(QWidget* tab) {
    auto* column = new QVBoxLayout(tab);
    const int m = int(0.01 * screenWidth);
    column->setContentsMargins(m, m, m, m);
    column->setSpacing(int(0.015 * screenHeight));
    return column;
}

// The "View" button: the text "View" in bold black on the green button picture.
ImageButton* viewButton(QWidget* parent) {
    auto* b =
        new ImageButton(QStringLiteral("assets/lucky_new/green_button.png"), QStringLiteral("View"), parent);
    b->setObjectName(QStringLiteral("viewButton"));
    b->setLabelFont(uiFont(QStringLiteral("roboto"), 0.013 * screenWidth, 700));
    b->setLabelColor(Qt::black);
    b->setBoxSize(QSize(px(0.1 * screenWidth), px(0.025 * screenWidth)));
    return b;
}

} // namespace

// ---------------------------------------------------------------------------------------------

DateField::DateField(const QString& label, QWidget* parent) : DateField(label, InfoTable::Style{}, parent) {}

// The field keeps no date of its own: the owning tab writes the text and answers pickRequested()
// by opening a picker.
DateField::DateField(const QString& label, const InfoTable::Style& look, QWidget* parent)
    : QWidget(parent), m_date(look.box(QString(), 0.08)), m_icon(calendarIcon(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(0.004 * screenWidth));
    QLabel* name = look.box(label, 0.08);
    name->setObjectName(QStringLiteral("fieldLabel"));
    m_date->setObjectName(QStringLiteral("fieldDate"));
    m_date->setParent(this);
    name->setParent(this);
    row->addWidget(name);
    row->addWidget(m_date);
    row->addWidget(m_icon);
    connect(m_icon, &QAbstractButton::clicked, this, [this] { emit pickRequested(); });
}

void DateField::setDateText(const QString& text) {
    m_date->setText(text);
}

QString DateField::dateText() const {
    return m_date->text();
}

// ---------------------------------------------------------------------------------------------

InfoTab::InfoTab(QList<Column> columns, InfoTable::Style style, QWidget* parent)
    : QWidget(parent), m_view(viewButton(this)), m_table(new InfoTable(std::move(columns), style, this)) {}

// A null source is ignored. Using the tab as the connection's context ends the connection when the
// tab is destroyed.
void InfoTab::listenTo(Observable* source) {
    if (source)
        connect(source, &Observable::changed, this, [this] { refresh(); });
}

void InfoTab::afterFirstFrame(std::function<void()> action) {
    // Without a scheduler in the environment the action is dropped, and a first load that relies
    // on it does not start.
    if (Scheduler* s = env().scheduler)
        s->after(Millis(0), this, std::move(action));
}

void InfoTab::showTable(bool loading, const QString& emptyText,
                        const std::function<QList<QList<Cell>>()>& rows) {
    if (loading) {
        // Several refreshes can arrive during one load; keeping the spinner that is already there
        // avoids rebuilding it each time.
        if (!m_table->spinnerShown())
            m_table->showSpinner();
        return;
    }
    // The rows are built only when no load is running, so the callback need not cope with a load
    // in progress.
    const QList<QList<Cell>> shown = rows();
    if (shown.isEmpty())
        m_table->showEmpty(emptyText);
    else
        m_table->showRows(shown);
}

// ---------------------------------------------------------------------------------------------

PagedTab::PagedTab(QList<Column> columns, InfoTable::Style style, QWidget* parent)
    : InfoTab(std::move(columns), style, parent), m_pager(new PageControl(this)) {}

// Redraws through the virtual refresh(), which is pure in the base classes, so it must not be
// called before the concrete tab is constructed.
void PagedTab::setLoading(bool on) {
    m_loading = on;
    refresh();
}

// The page changes before `load` runs, because the load computes its offset from page(). Going
// forward has no upper limit here: the end of the data shows only when a load returns nothing and
// stepBackFromEmptyPage() undoes the step.
void PagedTab::turnPagesWith(std::function<void()> load) {
    connect(m_pager, &PageControl::next, this, [this, load] {
        ++m_page;
        refresh();
        load();
    });
    connect(m_pager, &PageControl::previous, this, [this, load] {
        if (m_page <= 1)
            return;
        --m_page;
        refresh();
        load();
    });
}

// Changes the number without loading or redrawing. If page 4 came back empty, the page becomes 3
// and the message appears; on page 1 the number stays and only the message appears. The caller's
// setLoading(false) then draws the new number.
void PagedTab::stepBackFromEmptyPage() {
    if (m_page > 1)
        --m_page;
    Utils::show(kNoMoreData, this);
}

// ---------------------------------------------------------------------------------------------

ResultTab::ResultTab(QList<Column> columns, QWidget* parent)
    : ResultTab(std::move(columns), InfoTable::Style{0, true, 0.05, true}, parent) {}

// The base receives its own copy of the style, so `style` can still be used for the boxes here.
// The date label stays blank until the first refresh(), which cannot run in this constructor
// because it needs the subclass's resultRows().
ResultTab::ResultTab(QList<Column> columns, InfoTable::Style style, QWidget* parent)
    : PagedTab(std::move(columns), style, parent), m_dateLabel(style.box(QString(), 0.08)),
      m_calendar(calendarIcon(this)) {
    setObjectName(QStringLiteral("resultTab"));
    m_dateLabel->setObjectName(QStringLiteral("fieldDate"));
    auto* row = controlRow();
    row->addWidget(style.box(QStringLiteral("SELECT DATE"), 0.08));
    row->addWidget(m_dateLabel);
    row->addWidget(m_calendar);
    row->addStretch(1);
    row->addWidget(viewButtonWidget());
    row->addWidget(pageControl());
    auto* column = tabColumn(this);
    column->addLayout(row);
    column->addWidget(table(), 1);

    turnPagesWith([this] { detach(_fetchData()); });
    connect(viewButtonWidget(), &QAbstractButton::clicked, this, [this] { detach(_fetchData()); });
    connect(m_calendar, &QAbstractButton::clicked, this, [this] { detach(_pickDate()); });
}

QString ResultTab::dateText() const {
    return m_dateLabel->text();
}

void ResultTab::refresh() {
    // Today is only a stand-by for display and loading; m_date stays unset until a day is picked,
    // so chosenDate() can tell the two apart.
    m_dateLabel->setText(slashForm(m_date.value_or(today())));
    pageControl()->setPage(page());
    showTable(isLoading(), kNoData, [this] { return resultRows(); });
}

// Loads the current page for the chosen day between setLoading(true) and setLoading(false).
// Paging, the View button and a picked date all end up here.
QCoro::Task<> ResultTab::_fetchData() {
    QPointer<ResultTab> self(this);
    setLoading(true);
    const QString date = sendForm(m_date.value_or(today()));
    co_await loadResults(date, offsetForPage(page()));
    // The tab may have been destroyed during the load, and then no member may be touched.
    if (!self)
        co_return;
    // The step back comes before setLoading(false), so that a single redraw shows both the end of
    // loading and the corrected page number.
    if (resultsEmpty())
        stepBackFromEmptyPage();
    setLoading(false);
}

QCoro::Task<> ResultTab::_pickDate() {
    QPointer<ResultTab> self(this);
    // The range reaches to 2100, so days after today can be picked here, and the picker opens on
    // today even if another day was chosen before.
    const std::optional<QDate> day =
        co_await pickDate(this, QDate(2020, 1, 1), QDate(2100, 1, 1), today(), today());
    // Closing the picker without a day leaves date, page and rows as they were.
    if (!self || !day)
        co_return;
    // Day and page are set before the load, since _fetchData() reads both. setPage() draws nothing
    // by itself; the following setLoading(true) shows the new day, page 1 and the spinner.
    m_date = *day;
    setPage(1);
    setLoading(true);
    co_await _fetchData();
}

// ---------------------------------------------------------------------------------------------

HistoryTab::HistoryTab(QList<Column> columns, QWidget* parent)
    : HistoryTab(std::move(columns), InfoTable::Style{}, parent) {}

// Builds the controls and connects them, but starts no load; a subclass does that through
// startFirstLoad() once its own state is ready.
HistoryTab::HistoryTab(QList<Column> columns, InfoTable::Style style, QWidget* parent)
    : PagedTab(std::move(columns), style, parent),
      m_fromField(new DateField(QStringLiteral("FROM"), style, this)),
      m_toField(new DateField(QStringLiteral("To"), style, this)),
      m_allBox(new QCheckBox(QStringLiteral("ALL"), this)) {
    setObjectName(QStringLiteral("historyTab"));
    m_allBox->setObjectName(QStringLiteral("allBox"));
    m_allBox->setFont(uiFont(QStringLiteral("roboto"), 0.01 * screenWidth, 600));
    // A small white square with a grey border; the mark is a white check.
    m_allBox->setStyleSheet(QStringLiteral(
        "QCheckBox { color: black; background: transparent; }"
        "QCheckBox::indicator { width: 14px; height: 14px; background: white; border: 1px solid grey; }"
        "QCheckBox::indicator:checked { background: white; border: 1px solid grey; }"));
    auto* row = controlRow();
    row->addWidget(m_fromField);
    row->addWidget(m_toField);
    row->addWidget(m_allBox);
    row->addStretch(1);
    row->addWidget(viewButtonWidget());
    row->addWidget(pageControl());
    auto* column = tabColumn(this);
    column->addLayout(row);
    column->addWidget(table(), 1);

    // Toggling only records the mark for allMarked(); it neither redraws nor loads.
    connect(m_allBox, &QCheckBox::toggled, this, [this](bool on) { m_all = on; });
    turnPagesWith([this] { detach(_fetchData()); });
    connect(viewButtonWidget(), &QAbstractButton::clicked, this, [this] { detach(_fetchData()); });
    connect(m_fromField, &DateField::pickRequested, this, [this] { detach(_pickDate(true)); });
    connect(m_toField, &DateField::pickRequested, this, [this] { detach(_pickDate(false)); });
}

// Calls loadHistory() directly and not _fetchData(), so the loading flag stays off and an empty
// answer brings no message. The tab redraws afterwards only if something else calls refresh(),
// such as a source passed to listenTo().
void HistoryTab::startFirstLoad() {
    afterFirstFrame([this] {
        // The day is read when the action runs, not when it is scheduled.
        const QString day = sendForm(today());
        detach(loadHistory(0, day, day));
    });
}

void HistoryTab::refresh() {
    m_fromField->setDateText(slashForm(m_from.value_or(today())));
    m_toField->setDateText(slashForm(m_to.value_or(today())));
    pageControl()->setPage(page());
    // historyRows() is called only when historyEmpty() is false, so an override can rely on a
    // stored answer with rows.
    showTable(isLoading(), kNoData, [this] { return historyEmpty() ? QList<QList<Cell>>{} : historyRows(); });
}

QCoro::Task<> HistoryTab::_fetchData() {
    QPointer<HistoryTab> self(this);
    setLoading(true);
    // Either end of the range falls back to today on its own: with only the from day picked, the
    // load runs from that day up to today.
    const QString from = sendForm(m_from.value_or(today()));
    const QString to = sendForm(m_to.value_or(today()));
    co_await loadHistory(offsetForPage(page()), from, to);
    if (!self)
        co_return;
    if (historyEmpty())
        stepBackFromEmptyPage();
    setLoading(false);
}

std::optional<QDate> HistoryTab::pickerOpensOn(bool from) const {
    // An unset from day is passed on as none, although the field itself shows today.
    return from ? m_from : std::optional<QDate>(m_to.value_or(today()));
}

QCoro::Task<> HistoryTab::_pickDate(bool from) {
    QPointer<HistoryTab> self(this);
    // The last day offered is today, so a range cannot reach into the future.
    const std::optional<QDate> day =
        co_await pickDate(this, firstPickableDay(), today(), pickerOpensOn(from), today());
    if (!self || !day)
        co_return;
    (from ? m_from : m_to) = *day;
    // The old page number may lie beyond the end of the new range, so paging starts over before
    // the load.
    setPage(1);
    setLoading(true);
    co_await _fetchData();
}

// ---------------------------------------------------------------------------------------------

ReportTab::ReportTab(QList<Column> columns, QWidget* parent)
    : ReportTab(std::move(columns), InfoTable::Style{0.013 * screenWidth, false, 0.05, true}, parent) {}

// This tab has no page control and no loading flag of its own; reportLoading() decides whether the
// spinner is shown.
ReportTab::ReportTab(QList<Column> columns, InfoTable::Style style, QWidget* parent)
    : InfoTab(std::move(columns), style, parent),
      m_startField(new DateField(QStringLiteral("FROM"), style, this)),
      m_endField(new DateField(QStringLiteral("To"), style, this)) {
    setObjectName(QStringLiteral("reportTab"));
    auto* row = controlRow();
    row->addStretch(1);
    row->addWidget(m_startField);
    row->addStretch(1);
    row->addWidget(m_endField);
    row->addStretch(1);
    row->addWidget(viewButtonWidget());
    row->addStretch(1);
    auto* column = tabColumn(this);
    column->addLayout(row);
    column->addWidget(table(), 1);

    connect(m_startField, &DateField::pickRequested, this, [this] { detach(_pickDate(true)); });
    connect(m_endField, &DateField::pickRequested, this, [this] { detach(_pickDate(false)); });
    connect(viewButtonWidget(), &QAbstractButton::clicked, this, [this] { view(); });
}

// Today is passed for both ends without setting m_start or m_end, so view() still waits for two
// picked days.
void ReportTab::startFirstLoad() {
    afterFirstFrame([this] {
        const QString day = sendForm(today());
        detach(loadReport(day, day));
    });
}

void ReportTab::refresh() {
    m_startField->setDateText(sendForm(m_start.value_or(today())));
    m_endField->setDateText(sendForm(m_end.value_or(today())));
    showTable(reportLoading(), kNoReportToday, [this] {
        // One line becomes a table of a single row; no line becomes an empty list, which makes
        // showTable() show the message.
        const auto line = reportRow();
        return line ? QList<QList<Cell>>{*line} : QList<QList<Cell>>{};
    });
}

std::optional<QDate> ReportTab::pickerOpensOn(bool start) const {
    return start ? m_start : std::optional<QDate>(m_end.value_or(today()));
}

QCoro::Task<> ReportTab::_pickDate(bool start) {
    QPointer<ReportTab> self(this);
    const std::optional<QDate> day =
        co_await pickDate(this, firstPickableDay(), today(), pickerOpensOn(start), today());
    if (!self || !day)
        co_return;
    (start ? m_start : m_end) = *day;
    // Only the date texts change here. The rows stay as they are until the View button starts a
    // load for the new range.
    refresh();
}

void ReportTab::view() {
    // The days shown by default do not count: both must have been picked here.
    if (!m_start || !m_end)
        return;
    detach(loadReport(sendForm(*m_start), sendForm(*m_end)));
}

// ---------------------------------------------------------------------------------------------

UnclaimedTab::UnclaimedTab(QList<Column> columns, QWidget* parent)
    : UnclaimedTab(std::move(columns), InfoTable::Style{0.01 * screenWidth, false, 0.05, true}, parent) {}

// The page control is connected to this tab's own previousPage() and nextPage(), not to
// turnPagesWith(), because paging here must stop while the veil is shown and checks the row count
// before going forward.
UnclaimedTab::UnclaimedTab(QList<Column> columns, InfoTable::Style style, QWidget* parent)
    : PagedTab(std::move(columns), style, parent),
      m_startField(new DateField(QStringLiteral("FROM"), style, this)),
      m_endField(new DateField(QStringLiteral("To"), style, this)), m_veil(nullptr) {
    setObjectName(QStringLiteral("unclaimedTab"));
    auto* row = controlRow();
    row->addWidget(m_startField);
    row->addStretch(1);
    row->addWidget(m_endField);
    row->addStretch(1);
    row->addWidget(viewButtonWidget());
    row->addStretch(1);
    row->addWidget(pageControl());
    auto* column = tabColumn(this);
    column->addLayout(row);
    column->addWidget(table(), 1);
    // Created after the controls and the table, so it is stacked above them.
    m_veil = new Veil(this);
    m_veil->hide();

    connect(m_startField, &DateField::pickRequested, this, [this] {
        // The veil's state is tested in each handler as well, so a click sent from code is also
        // ignored during a load.
        if (!veilShown())
            detach(_pickDate(true));
    });
    connect(m_endField, &DateField::pickRequested, this, [this] {
        if (!veilShown())
            detach(_pickDate(false));
    });
    connect(viewButtonWidget(), &QAbstractButton::clicked, this, [this] {
        if (!veilShown())
            detach(fetch());
    });
    connect(pageControl(), &PageControl::previous, this, [this] { previousPage(); });
    connect(pageControl(), &PageControl::next, this, [this] { nextPage(); });
}

// The tab's own flag covers fetch(), and modelLoading() covers a load reported by the subclass;
// either one is enough to block the controls.
bool UnclaimedTab::veilShown() const {
    return isLoading() || modelLoading();
}

// Goes through fetch(), so unlike on the history tab the first load does set the loading flag and
// show the veil.
void UnclaimedTab::startFirstLoad() {
    afterFirstFrame([this] { detach(fetch()); });
}

void UnclaimedTab::refresh() {
    m_startField->setDateText(sendForm(m_start.value_or(today())));
    m_endField->setDateText(sendForm(m_end.value_or(today())));
    pageControl()->setPage(page());
    // Rows stay in view under the veil while a page loads.
    showTable(false, kNoReport, [this] { return unclaimedRows(); });
    m_veil->setVisible(veilShown());
    // Raised on each redraw, so a child added to the tab later does not end up above it.
    m_veil->raise();
}

// Loads the current page for the chosen days, with today in place of an unset one. It changes no
// date, and it changes the page only when the answer is empty.
QCoro::Task<> UnclaimedTab::fetch() {
    QPointer<UnclaimedTab> self(this);
    setLoading(true);
    const QString from = sendForm(m_start.value_or(today()));
    const QString to = sendForm(m_end.value_or(today()));
    co_await loadUnclaimed(offsetForPage(page()), from, to);
    if (!self)
        co_return;
    // An empty page steps back; nothing is fetched again and the empty result stays shown.
    if (unclaimedRows().isEmpty() && page() > 1)
        setPage(page() - 1);
    setLoading(false);
}

QCoro::Task<> UnclaimedTab::_pickDate(bool start) {
    QPointer<UnclaimedTab> self(this);
    // Both pickers open on a marked day here, today if none was chosen; pickerOpensOn() on the
    // other range tabs leaves the first one unmarked.
    const std::optional<QDate> initial = (start ? m_start : m_end).value_or(today());
    const std::optional<QDate> day = co_await pickDate(this, firstPickableDay(), today(), initial, today());
    if (!self || !day)
        co_return;
    (start ? m_start : m_end) = *day;
    // No redraw is needed at this point, as fetch() begins with setLoading(true), which draws the
    // new day and page.
    setPage(1);
    co_await fetch();
}

void UnclaimedTab::previousPage() {
    if (veilShown() || page() <= 1)
        return;
    // The page must change before fetch(), which computes the offset from it.
    setPage(page() - 1);
    detach(fetch());
}

void UnclaimedTab::nextPage() {
    if (veilShown())
        return;
    // A page that is not full must be the last one, so 7 rows give the message and no request.
    // With exactly 20 tickets page 2 is full, so page 3 is requested, comes back empty, and
    // fetch() sets the page back to 2.
    if (unclaimedRows().size() != pageSize) {
        Utils::show(kNoMoreData, this);
        return;
    }
    setPage(page() + 1);
    detach(fetch());
}

} // namespace vg::info
