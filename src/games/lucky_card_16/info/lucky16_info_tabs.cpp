/*
 * Fills the dialog's three tabs from the app-wide history view model. Each tab builds a table,
 * connects refresh() to the objects it reads from and calls it once; refresh() turns the view
 * model's current answer into rows and loads nothing itself. Taps start further loads: a history
 * row's print icon asks for that ticket's preview, and the VIEW button asks for the report between
 * two picked dates. Rows go through showRowsIfChanged(), so the game controller's frequent
 * notifications do not rebuild a table whose lines are the same.
 */
#include "games/lucky_card_16/info/lucky16_info_tabs.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/picture_store.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/common/info/card_info_tabs.h"
#include "games/common/info/info_kit.h"
#include "games/common/info/info_tabs.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"
#include "games/lucky_card_16/view_model/lucky16_history_view_model.h"
#include "games/lucky_card_16/widgets/lucky16_btn.h"
#include "shell/utils.h"
#include "shell/view_model/profile_view_model.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace vg::lucky16 {

namespace {

using info::appWide;
using info::Cell;
using info::Column;
using info::InfoTable;

constexpr double kHeaderSize = 18;
constexpr double kRowSize = 20;
const QString kNoReportToday = QStringLiteral("No report found for today");
const QString kPickBothDates = QStringLiteral("Please select from and to date to proceed");

// A fraction of the screen height as the table's fraction of the screen width.
double ofHeight(double fraction) {
    // The table multiplies a column's fraction by the screen width, so a fraction of the height
    // has to be converted: on 1920 by 1080, 0.2 becomes 0.1125, and 0.1125 of 1920 is 216, which
    // is 0.2 of 1080. A zero width returns the fraction unchanged instead of dividing by it.
    return screenWidth > 0 ? fraction * screenHeight / screenWidth : fraction;
}

InfoTable::Style tabStyle(int paddingTop, int paddingBottom) {
    InfoTable::Style s;
    s.cellFontSize = kHeaderSize;
    s.rowFontSize = kRowSize;
    s.cellWeight = 600;
    s.textColor = Qt::white;
    s.emptyColor = Qt::white;
    s.rowPaddingTop = paddingTop;
    s.rowPaddingBottom = paddingBottom;
    return s;
}

QList<Column> columnsOfHeight(std::initializer_list<std::pair<const char*, double>> columns) {
    QList<Column> out;
    for (const auto& [header, width] : columns)
        out.append(Column{QString::fromUtf8(header), ofHeight(width)});
    return out;
}

// The white print icon of a history row.
class PrintIcon : public QAbstractButton {
public:
    PrintIcon() {
        setObjectName(QStringLiteral("printIcon"));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(28);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The icon is laid out on a 24 by 24 grid and u is one grid unit in pixels. At the fixed
        // height of 28 the side is capped at 24, so u is 1 and the box has 2 pixels above and
        // below it.
        const double side = std::min<double>(height(), 24);
        const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
        const double u = side / 24.0;
        auto at = [&](double x, double y, double w, double h) {
            return QRectF(box.left() + x * u, box.top() + y * u, w * u, h * u);
        };
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Paper in, the body, paper out.
        p.drawRect(at(6, 3, 12, 4));
        p.drawRoundedRect(at(2, 8, 20, 9), 2 * u, 2 * u);
        // The dark slot has to be painted after the white body it is cut into; the lower sheet
        // then starts right under it at 15.
        p.setBrush(QColor(64, 24, 58));
        p.drawRect(at(6, 13, 12, 2));
        p.setBrush(Qt::white);
        p.drawRect(at(6, 15, 12, 6));
    }
};

// A winning card's icon with, when the draw had one, its multiplier's badge laid over it.
class WinCell : public QWidget {
public:
    WinCell(QString icon, QString badge) : m_icon(std::move(icon)), m_badge(std::move(badge)) {
        setObjectName(QStringLiteral("winCell"));
        setProperty("icon", m_icon);
        setProperty("badge", m_badge);
        setFixedHeight(30);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // A picture without a path or a natural size is skipped, which also keeps the divisions by
        // height and width below from meeting a zero.
        const QSize icon = m_icon.isEmpty() ? QSize() : PictureStore::instance().naturalSize(m_icon);
        if (icon.isValid() && !icon.isEmpty()) {
            const double w = double(icon.width()) * height() / icon.height();
            pictures::draw(p, QRectF((width() - w) / 2.0, 0, w, height()), m_icon);
        }
        const QSize badge = m_badge.isEmpty() ? QSize() : PictureStore::instance().naturalSize(m_badge);
        if (badge.isValid() && !badge.isEmpty()) {
            const double h = 30.0 * badge.height() / badge.width();
            pictures::draw(p, QRectF(0.13 * screenHeight, (height() - h) / 2.0, 30, h), m_badge);
        }
    }

private:
    QString m_icon;
    QString m_badge;
};

QString intText(const std::optional<int>& v) {
    return v ? QString::number(*v) : QString();
}

// A report value in its text form; empty when absent.
QString reportText(const QJsonValue& v) {
    // A key missing from the answer reads as undefined and an explicit null as null; both leave
    // the cell blank.
    return v.isUndefined() || v.isNull() ? QString() : info::plainText(v);
}

// The tab is the connection's context, so the connection ends with the tab and the refresh lambda
// never runs on a deleted one. A null source connects nothing: an absent view model or controller
// simply sends no updates.
void listenTo(QWidget* tab, Observable* source, std::function<void()> refresh) {
    if (source)
        QObject::connect(source, &Observable::changed, tab, std::move(refresh));
}

// Builds the lines afresh only when they differ from those shown: the game controller notifies
// on every tick of the round.
void showRowsIfChanged(InfoTable* table, const QList<QList<Cell>>& rows) {
    QList<QStringList> texts;
    for (const auto& cells : rows) {
        QStringList line;
        for (const Cell& c : cells)
            line.append(c.isImage ? c.image : c.text);
        texts.append(line);
    }
    // Equal texts are not enough: a table that is showing its spinner or its empty notice has to
    // be turned back to rows, as when a report is loaded again and brings the same figures.
    if (texts == table->rowTexts() && !table->spinnerShown() && table->emptyText().isEmpty())
        return;
    table->showRows(rows);
}

QVBoxLayout* tabColumn(QWidget* tab) {
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

} // namespace

// Takes the characters at 11 to 15, so "YYYY-MM-DD 14:35:20" gives "14:35". A text shorter than 16
// has no complete time there and gives an empty one.
QString clockOf(const std::optional<QString>& time) {
    if (!time || time->size() < 16)
        return {};
    return time->mid(11, 5);
}

QDate twoDaysBack() {
    const QDateTime now = env().clock ? env().clock->now() : QDateTime::currentDateTime();
    // Counts 48 elapsed hours, not two calendar days. If the clocks went forward an hour in
    // between, 00:30 now leads back to 23:30, one date earlier than the calendar's two days.
    return now.addSecs(-48 * 3600).date();
}

// ---------------------------------------------------------------------------------------------

GameHistory::GameHistory(QWidget* parent)
    : QWidget(parent),
      m_table(new InfoTable(
          columnsOfHeight({{"S.No", 0.2}, {"GAME ID", 0.45}, {"PLAY", 0.2}, {"WIN", 0.2}, {"Preview", 0.2}}),
          tabStyle(3, 5), this)) {
    setObjectName(QStringLiteral("gameHistory"));
    tabColumn(this)->addWidget(m_table);
    listenTo(this, appWide<Lucky16HistoryViewModel>(), [this] { refresh(); });
    listenTo(this, appWide<Lucky16Controller>(), [this] { refresh(); });
    // The view model may already hold an answer when the tab is opened, and the signals only tell
    // of later changes.
    refresh();
}

void GameHistory::refresh() {
    auto* vm = appWide<Lucky16HistoryViewModel>();
    QList<QList<Cell>> rows;
    if (!vm || !vm->history() || !vm->history()->data) {
        showRowsIfChanged(m_table, rows);
        return;
    }
    int position = 0;
    for (const Lucky16HistoryModel::Data& item : *vm->history()->data) {
        // Copied out of the item, because the click comes later, when the view model's list may
        // have been replaced.
        const QJsonValue ticketId = item.ticketId;
        QPointer<GameHistory> self(this);
        // position is captured before the increment below: the first row's icon carries row 0, the
        // number printIcon() looks for, while its S.No shows 1.
        auto printIcon = [self, ticketId, position]() -> QWidget* {
            auto* icon = new PrintIcon;
            icon->setProperty("row", position);
            QObject::connect(icon, &QAbstractButton::clicked, icon, [self, ticketId] {
                if (auto* history = appWide<Lucky16HistoryViewModel>(); history && self)
                    detach(history->lucky16HistoryPreviewApi(PageContext(self.data()), ticketId));
            });
            return icon;
        };
        ++position;
        rows.append({Cell::textCell(QString::number(position)), Cell::textCell(info::cellText(item.periodNo)),
                     Cell::textCell(info::cellText(item.amount)),
                     Cell::textCell(info::cellText(item.winAmount)),
                     Cell::widgetCell(printIcon, info::cellText(ticketId))});
    }
    showRowsIfChanged(m_table, rows);
}

// index counts from 0. Hidden icons are passed over, since icons of replaced rows may still be
// among the table's children under the same row number.
QAbstractButton* GameHistory::printIcon(int index) const {
    for (QAbstractButton* b : m_table->findChildren<QAbstractButton*>(QStringLiteral("printIcon")))
        if (b->property("row").toInt() == index && !b->isHidden())
            return b;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------

TodayResultHistory::TodayResultHistory(QWidget* parent)
    : QWidget(parent),
      m_table(new InfoTable(columnsOfHeight({{"S.No", 0.2}, {"GAME ID", 0.45}, {"TIME", 0.2}, {"WIN", 0.2}}),
                            tabStyle(2, 5), this)) {
    setObjectName(QStringLiteral("todayResultHistory"));
    tabColumn(this)->addWidget(m_table);
    listenTo(this, appWide<Lucky16HistoryViewModel>(), [this] { refresh(); });
    // refresh() takes card icons and multiplier badges from the controller, so its changes matter
    // here too.
    listenTo(this, appWide<Lucky16Controller>(), [this] { refresh(); });
    refresh();
}

void TodayResultHistory::refresh() {
    auto* vm = appWide<Lucky16HistoryViewModel>();
    QList<QList<Cell>> rows;
    if (!vm || !vm->todayResult() || !vm->todayResult()->data) {
        showRowsIfChanged(m_table, rows);
        return;
    }
    auto* controller = appWide<Lucky16Controller>();
    int position = 0;
    for (const TodayResultDataModel::Data& item : *vm->todayResult()->data) {
        // A draw whose card or multiplier has no picture leaves that part of the cell blank.
        QString icon;
        QString badge;
        // winNumber is looked up as a board id: 6 finds "K-S" and its SPADE_K.png icon, and an id
        // outside 1 to 16 finds no card.
        if (controller && item.winNumber)
            if (auto card = controller->cardById(*item.winNumber))
                icon = card->icon;
        if (controller && item.jackpot && *item.jackpot > 1)
            badge = controller->getJackpotForIndex(*item.jackpot).value_or(QString());
        // Stands for the widget as text and differs whenever a picture does: the icon's path
        // alone, or both paths joined by a bar.
        const QString shown = badge.isEmpty() ? icon : icon + QLatin1Char('|') + badge;
        rows.append({Cell::textCell(QString::number(++position)), Cell::textCell(intText(item.periodNo)),
                     Cell::textCell(clockOf(item.time)),
                     Cell::widgetCell([icon, badge] { return new WinCell(icon, badge); }, shown)});
    }
    showRowsIfChanged(m_table, rows);
}

// ---------------------------------------------------------------------------------------------

ReportDetails::ReportDetails(QWidget* parent) : QWidget(parent), m_startField(nullptr), m_endField(nullptr) {
    setObjectName(QStringLiteral("reportDetails"));
    InfoTable::Style style = tabStyle(3, 5);
    style.rowFontSize = 0.013 * screenWidth;
    // Eight widths for the eight cells refresh() puts in a row.
    style.rowWidths = {0.1, 0.16, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1};
    m_table = new InfoTable(
        columnsOfHeight(
            {{"Name", 0.2}, {"play", 0.45}, {"win", 0.2}, {"claim", 0.2}, {"un claim", 0.2}, {"Ntp", 0.2}}),
        style, this);
    m_startField = new info::DateField(QStringLiteral("FROM"), style, this);
    m_endField = new info::DateField(QStringLiteral("To"), style, this);
    // A date is never cut: on a narrow screen its box grows past 0.08 of the width.
    for (info::DateField* field : {m_startField, m_endField})
        if (auto* date = field->findChild<QLabel*>(QStringLiteral("fieldDate")))
            date->setFixedWidth(std::max(
                date->width(), date->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 8));
    m_view = new Lucky16Btn(
        QStringLiteral("VIEW"), [this] { view(); }, Lucky16Btn::Size{10.0, 18.0, std::nullopt}, this);
    m_view->setObjectName(QStringLiteral("viewButton"));

    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addStretch(1);
    line->addWidget(m_startField);
    line->addSpacing(50);
    line->addWidget(m_endField);
    line->addSpacing(30);
    line->addWidget(m_view, 0, Qt::AlignVCenter);
    line->addStretch(1);

    QVBoxLayout* column = tabColumn(this);
    column->addSpacing(20);
    column->addLayout(line);
    column->addSpacing(10);
    column->addWidget(m_table, 1);

    connect(m_startField, &info::DateField::pickRequested, this,
            [this] { detach(_pickDate(QStringLiteral("start"))); });
    connect(m_endField, &info::DateField::pickRequested, this,
            [this] { detach(_pickDate(QStringLiteral("end"))); });
    listenTo(this, appWide<Lucky16HistoryViewModel>(), [this] { refresh(); });
    listenTo(this, appWide<ProfileViewModel>(), [this] { refresh(); });
    refresh();
}

void ReportDetails::refresh() {
    // The defaults are only displayed: m_fromDate and m_toDate stay empty until a pick, which
    // view() relies on. The fields are set before the returns below, so they are also up to date
    // while a report loads or is missing.
    m_startField->setDateText(info::sendForm(m_fromDate.value_or(twoDaysBack())));
    m_endField->setDateText(info::sendForm(m_toDate.value_or(info::today())));
    auto* vm = appWide<Lucky16HistoryViewModel>();
    if (vm && vm->reportLoading()) {
        if (!m_table->spinnerShown())
            m_table->showSpinner();
        return;
    }
    if (!vm || !vm->report() || !vm->report()->data) {
        m_table->showEmpty(kNoReportToday);
        return;
    }
    const ReportDetailsModel::Data& d = *vm->report()->data;
    auto* profile = appWide<ProfileViewModel>();
    // The signed-in user's name, not the answer's.
    showRowsIfChanged(
        m_table,
        {{Cell::textCell(profile ? profile->userName() : QString()), Cell::textCell(reportText(d.totalBet)),
          Cell::textCell(reportText(d.totalWin)), Cell::textCell(reportText(d.claim)),
          Cell::textCell(reportText(d.unclaim)), Cell::textCell(reportText(d.endAmount)),
          Cell::textCell(reportText(d.commission)), Cell::textCell(reportText(d.ntp))}});
}

QCoro::Task<> ReportDetails::_pickDate(QString which) {
    // The tab can be deleted while the coroutine waits for the picker, and then its members must
    // not be touched.
    QPointer<ReportDetails> self(this);
    const bool start = which == QStringLiteral("start");
    // The start picker marks no day until one has been picked; the end picker opens on its day
    // or today.
    const std::optional<QDate> opensOn =
        start ? m_fromDate : std::optional<QDate>(m_toDate.value_or(info::today()));
    const std::optional<QDate> day =
        co_await info::pickDate(this, info::firstPickableDay(), info::today(), opensOn, info::today());
    // The tab is checked before any member is used; no day means nothing was picked, and the
    // former date stays.
    if (!self || !day)
        co_return;
    (start ? m_fromDate : m_toDate) = *day;
    refresh();
}

void ReportDetails::view() {
    // The days shown by default do not count: both must have been picked here.
    if (!m_fromDate || !m_toDate) {
        Utils::show(kPickBothDates, this);
        return;
    }
    // The answer does not come back here: the view model's change runs refresh(), which shows the
    // spinner while the report loads and then the figures.
    if (auto* vm = appWide<Lucky16HistoryViewModel>())
        detach(vm->lucky16GameReportApi(info::sendForm(*m_fromDate), info::sendForm(*m_toDate)));
}

} // namespace vg::lucky16
