/*
 * Builds the game's info dialog: a panel with two tabs, one with fixed rules and the other with a
 * table of the player's bets. openInfoSpinDialog() marks the dialog as open on the controller,
 * shows it as a route and hands that route to the controller; close() clears the mark and pops the
 * route. showTab() builds the chosen tab's widget anew at each switch, and the history table
 * rebuilds itself when its view model changes. The history request is started by onFirstFrame(),
 * whichever tab is showing.
 */
#include "games/spin_to_win/widgets/spin_info_dialog.h"

#include "framework/async.h"
#include "framework/picture_store.h"
#include "framework/registry.h"
#include "framework/screen_metrics.h"
#include "games/common/info/info_kit.h"
#include "games/spin_to_win/controller/spin_controller.h"
#include "games/spin_to_win/view_model/spin_history_view_model.h"
#include "shell/widgets/picture_label.h"
#include "shell/widgets/text_widgets.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

namespace vg {

namespace {

const QColor kSelectedTab = QColor::fromRgba(0xFFB33A39);
const QColor kOtherTab = QColor::fromRgba(0xFF614532);
const QString kPanel = QStringLiteral("assets/spin/rule_bg.png");
const QString kClose = QStringLiteral("assets/spin/cancel_spin_bg.png");
const QString kRulesPicture = QStringLiteral("assets/spin/rule_wheel_bg.jpg");

// Rounds a length to whole pixels and keeps it at 1 or more, so that a small fraction of a small
// screen does not vanish: 12.6 gives 13 and 0.3 gives 1.
int px(double v) {
    return std::max(1, int(std::lround(v)));
}

QLabel* textLabel(const QString& text, const QFont& font,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, QWidget* parent = nullptr) {
    auto* label = new QLabel(text, parent);
    // QLabel guesses the format by default; plain text shows markup characters as they stand.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(align);
    // The clear background lets the panel's picture show through the text.
    label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    return label;
}

// A tab: a filled box, the label white and bold, size 20.
class TabButton : public QAbstractButton {
public:
    TabButton(const QString& label, QWidget* parent) : QAbstractButton(parent) {
        setText(label);
        // The checked state picks the fill colour in paintEvent().
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), isChecked() ? kSelectedTab : kOtherTab);
        p.setPen(Qt::white);
        p.setFont(uiFont(QStringLiteral("roboto"), 20, 700));
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

// A table with a line round every cell; the first row is the header.
class GridTable : public QWidget {
public:
    // `startAlignedColumn` is the column whose body cells start at the left; -1 matches no column
    // and centres them all. Header cells are centred in either case.
    GridTable(const QList<QStringList>& rows, QList<int> stretches, int startAlignedColumn, QWidget* parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("spinRulesTable"));
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(0, 0, 0, 0);
        // The cells touch, so the two 1 px borders of neighbours make a 2 px line between them.
        grid->setSpacing(0);
        for (int r = 0; r < rows.size(); ++r) {
            const bool header = r == 0;
            const QFont font = uiFont(QStringLiteral("roboto_lite"), (header ? 0.018 : 0.017) * screenWidth,
                                      header ? 700 : 400);
            for (int c = 0; c < rows[r].size(); ++c) {
                const Qt::Alignment align =
                    !header && c == startAlignedColumn ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
                QLabel* cell = textLabel(rows[r][c], font, align, this);
                cell->setWordWrap(true);
                cell->setContentsMargins(6, 4, 6, 4);
                // This replaces the style sheet set by textLabel(), which is why the colour and
                // background are repeated beside the border.
                cell->setStyleSheet(
                    QStringLiteral("color: black; background: transparent; border: 1px solid black;"));
                grid->addWidget(cell, r, c);
            }
        }
        // The stretches share out the fixed width below: on a 1000 px wide screen the table is 700
        // wide, which {3, 1} divides into about 525 and 175.
        for (int c = 0; c < stretches.size(); ++c)
            grid->setColumnStretch(c, stretches[c]);
        setFixedWidth(px(0.7 * screenWidth));
    }
};

// These strings serve both the constructor and texts(), so the words on screen and the words
// reported cannot differ.
const QString kHeading = QStringLiteral("Game Play");
const QString kLine1 = QStringLiteral(
    "Zivu2dod pro timer is a very simple game with one wheel rotating in clockwise direction.");
const QString kLine2 = QStringLiteral(
    "The Wheel has numbers 0-9 randomly placed at intervals. Wheels come to halt and the result is "
    "\ndisplayed and payout is calculated.");
const QString kLine3 = QStringLiteral("Singles play can be placed between 0-9");
const QString kLimitHeading = QStringLiteral("Play Limit");

} // namespace

// Rules ---------------------------------------------------------------------------------------

QStringList SpinToWinRules::tableData() {
    // The single body row of limitTable(), in the order of its header: play, minimum, maximum.
    return {QStringLiteral("Singles Play"), QStringLiteral("5"), QStringLiteral("100000")};
}

QStringList SpinToWinRules::tableDataTwo(const QString& text, const QString& payout) {
    return {text, payout};
}

// Built at the first call and kept, so the returned reference stays valid. The payouts follow 10
// chips x 9 x multiplier: 90, 180 and 270.
const QList<QStringList>& SpinToWinRules::payoutRows() {
    static const QList<QStringList> rows = {
        tableDataTwo(
            QStringLiteral("Play 10 chips on a single number and if that number appears once then the "
                           "player gets."),
            QStringLiteral("90")),
        tableDataTwo(
            QStringLiteral("Play 10 chips on a single number and if that number appears once with 2X "
                           "multiplier then the player gets."),
            QStringLiteral("180")),
        tableDataTwo(
            QStringLiteral("Play 10 chips on a single number and if that number appears once with 3X "
                           "multiplier then the player gets."),
            QStringLiteral("270")),
    };
    return rows;
}

namespace {

QList<QStringList> limitTable() {
    return {{QStringLiteral("Play"), QStringLiteral("Minimum Play"), QStringLiteral("Maximum Play")},
            SpinToWinRules::tableData()};
}

QList<QStringList> payoutTable() {
    // The header goes in first, because GridTable treats row 0 as one.
    QList<QStringList> rows{{QStringLiteral("Type"), QStringLiteral("Payout")}};
    rows.append(SpinToWinRules::payoutRows());
    return rows;
}

} // namespace

// Lays the rules out from top to bottom in one scrolling column. texts() repeats this order by
// hand, so a change here needs the same change there.
SpinToWinRules::SpinToWinRules(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("spinToWinRules"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body follow the width of the viewport instead of keeping its own size.
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    // Has no parent until setWidget() below makes the scroll area its owner.
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(px(0.02 * screenWidth), 0, px(0.02 * screenWidth), px(0.02 * screenHeight));
    column->setSpacing(px(0.015 * screenHeight));
    const QFont heading = uiFont(QStringLiteral("roboto"), 20, 700);
    const QFont text = uiFont(QStringLiteral("roboto"), 12, 700);

    // The labels are made without a parent; adding them to a layout already installed on `body`
    // makes `body` their owner.
    column->addWidget(textLabel(kHeading, heading));
    column->addWidget(textLabel(kLine1, text));
    column->addWidget(textLabel(kLine2, text));
    auto* picture = new PictureLabel(kRulesPicture);
    picture->setObjectName(QStringLiteral("spinRulesPicture"));
    picture->setFixedSize(px(0.3 * screenWidth), px(0.6 * screenHeight));
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addWidget(textLabel(kLine3, text));
    column->addWidget(textLabel(kLimitHeading, heading));
    column->addWidget(new GridTable(limitTable(), {1, 1, 1}, -1, body), 0, Qt::AlignLeft);
    column->addWidget(textLabel(kHeading, heading));
    // Three quarters of the width go to the descriptions, which start at the left as column 0; the
    // limit table above has three equal, centred columns.
    column->addWidget(new GridTable(payoutTable(), {3, 1}, 0, body), 0, Qt::AlignLeft);
    // Takes up the spare height, so the content keeps to the top.
    column->addStretch(1);
    scroll->setWidget(body);
    // The scroll area fills what it holds; the panel's picture shows through instead.
    body->setAutoFillBackground(false);
}

QStringList SpinToWinRules::texts() const {
    QStringList out{kHeading, kLine1, kLine2, kLine3, kLimitHeading};
    for (const QStringList& row : limitTable())
        out += row;
    // The same heading stands over the payout table as well, so it is listed twice.
    out.append(kHeading);
    for (const QStringList& row : payoutTable())
        out += row;
    return out;
}

// History -------------------------------------------------------------------------------------

QList<double> SpinToWinHistory::columnFractions() {
    // Cell widths as fractions of the screen's height, not its width. They add up to 1.05: on a
    // 1000 x 500 screen the cells are 100, 225, 100 and 100 px, 525 in all.
    return {0.2, 0.45, 0.2, 0.2};
}

namespace {

// A text centred in a cell `width` wide: with `fotSize` that size, weight 600, "roboto";
// without it size 25, "roboto_bl".
QLabel* commonWidget(const QString& text, double width, std::optional<double> fotSize = std::nullopt) {
    const QFont font = fotSize ? uiFont(QStringLiteral("roboto"), *fotSize, 600)
                               : uiFont(QStringLiteral("roboto_bl"), 25, 400);
    QLabel* label = textLabel(text, font, Qt::AlignCenter);
    // Each row has a layout of its own, so only fixed widths keep the columns in line.
    label->setFixedWidth(px(width));
    return label;
}

// A field without a value shows as the word "null", which tells it apart from a real 0.
QString orNull(const std::optional<int>& v) {
    return v ? QString::number(*v) : QStringLiteral("null");
}

} // namespace

// `history` may be null, and the table then stays blank. The direct rebuild() covers an answer
// stored before the tab was opened; the connection covers later ones.
SpinToWinHistory::SpinToWinHistory(SpinHistoryViewModel* history, QWidget* parent)
    : QWidget(parent), m_history(history), m_column(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("spinToWinHistory"));
    m_column->setContentsMargins(0, px(0.01 * screenHeight), 0, 0);
    m_column->setSpacing(px(0.01 * screenHeight));
    if (history)
        connect(history, &SpinHistoryViewModel::changed, this, &SpinToWinHistory::rebuild);
    rebuild();
}

// The texts rebuild() last put on screen, header first; the TOTAL line is not among them.
QList<QStringList> SpinToWinHistory::rows() const {
    return m_rows;
}

// Throws the whole table away and builds it again. A null view model, no answer yet or an answer
// without a list leaves it blank, while an empty list still gets the header, the divider and the
// TOTAL line.
void SpinToWinHistory::rebuild() {
    // takeAt() hands over the layout item but does not delete its widget, so both are disposed of
    // here. The widget is hidden at once because deleteLater() waits for the event loop; the
    // stretch at the end has no widget.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_rows.clear();
    if (!m_history || !m_history->history() || !m_history->history()->data)
        return;
    m_rows.append({QStringLiteral("SR.NO"), QStringLiteral("GAME REF NO"), QStringLiteral("PLAY"),
                   QStringLiteral("WIN")});
    const auto& items = *m_history->history()->data;
    // The items keep the order of the answer and are numbered from 1: a first item with periodNo
    // 41, amount 50 and no winAmount becomes "1", "41", "50", "null".
    for (qsizetype i = 0; i < items.size(); ++i)
        m_rows.append({QString::number(i + 1), orNull(items[i].periodNo), orNull(items[i].amount),
                       orNull(items[i].winAmount)});

    const QList<double> widths = columnFractions();
    // `c` indexes both the row and `widths`, so a row must not have more cells than
    // columnFractions() has entries.
    for (int r = 0; r < m_rows.size(); ++r) {
        auto* row = new QWidget(this);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        // Spread evenly: equal space before, between and after the cells.
        line->addStretch(1);
        for (int c = 0; c < m_rows[r].size(); ++c) {
            // Header cells pass no size and so take the larger default style.
            line->addWidget(r == 0 ? commonWidget(m_rows[r][c], widths[c] * screenHeight)
                                   : commonWidget(m_rows[r][c], widths[c] * screenHeight, 20));
            line->addStretch(1);
        }
        m_column->addWidget(row);
    }
    auto* divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("spinHistoryDivider"));
    divider->setFixedHeight(2);
    divider->setStyleSheet(QStringLiteral("background: black;"));
    divider->setAttribute(Qt::WA_StyledBackground);
    m_column->addWidget(divider);
    auto* total = new QWidget(this);
    auto* totalLine = new QHBoxLayout(total);
    totalLine->setContentsMargins(0, 0, 0, 0);
    // Under the first column, with no sum beside it.
    totalLine->addStretch(1);
    totalLine->addWidget(commonWidget(QStringLiteral("TOTAL"), widths[0] * screenHeight));
    // Blank spaces as wide as the other three cells, with the same five stretches as in the rows
    // above, keep TOTAL under the first column.
    for (int c = 1; c < widths.size(); ++c) {
        totalLine->addStretch(1);
        totalLine->addSpacing(px(widths[c] * screenHeight));
    }
    totalLine->addStretch(1);
    m_column->addWidget(total);
    m_column->addStretch(1);
}

// Dialog --------------------------------------------------------------------------------------

InfoSpinDialog::InfoSpinDialog(QWidget* parent)
    : Page(parent), m_rulesTab(nullptr), m_historyTab(nullptr), m_close(nullptr), m_panel(new QWidget(this)),
      m_panelLayout(new QVBoxLayout(m_panel)) {
    setObjectName(QStringLiteral("infoSpinDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_panel->setObjectName(QStringLiteral("spinInfoPanel"));
    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(0);
    m_rulesTab = new TabButton(QStringLiteral("RULES"), m_panel);
    m_historyTab = new TabButton(QStringLiteral("GAME HISTORY"), m_panel);
    m_rulesTab->setObjectName(QStringLiteral("spinRulesTab"));
    m_historyTab->setObjectName(QStringLiteral("spinHistoryTab"));
    tabs->addWidget(m_rulesTab);
    tabs->addWidget(m_historyTab);
    tabs->addStretch(1);
    m_panelLayout->addLayout(tabs);
    connect(m_rulesTab, &QAbstractButton::clicked, this, [this] { setShowRules(true); });
    connect(m_historyTab, &QAbstractButton::clicked, this, [this] { setShowRules(false); });

    // A child of the dialog and not of the panel, so that it can sit in the corner outside the
    // panel.
    auto* close = new info::ImageButton(kClose, QString(), this);
    close->setObjectName(QStringLiteral("spinInfoClose"));
    m_close = close;
    connect(m_close, &QAbstractButton::clicked, this, &InfoSpinDialog::close);
    // Both calls use the tabs, and relayout() the close button too, without a null test, so they
    // come after all three are made.
    relayout();
    showTab();
}

QSize InfoSpinDialog::sizeHint() const {
    return QSize(px(screenWidth), px(screenHeight));
}

// Placed by fractions of the dialog's own size: 1000 x 500 gives a corner at (70, 50) and a size
// of 860 x 425. The panel widget and the painted picture both use it, so they coincide.
QRect InfoSpinDialog::panelRect() const {
    return QRect(px(0.07 * width()), px(0.1 * height()), px(0.86 * width()), px(0.85 * height()));
}

// Runs in the constructor and again at each resize. The tabs, padding and close button follow the
// screen metrics, while the panel follows the dialog's size.
void InfoSpinDialog::relayout() {
    m_rulesTab->setFixedSize(px(0.15 * screenWidth), px(0.11 * screenHeight));
    m_historyTab->setFixedSize(px(0.25 * screenWidth), px(0.11 * screenHeight));
    const int pad = px(0.03 * std::min(screenWidth, screenHeight));
    m_panelLayout->setContentsMargins(pad, pad, pad, pad);
    m_panel->setGeometry(panelRect());
    const QSize closeSize(px(0.08 * screenWidth), px(0.08 * screenHeight));
    // The cast holds because the constructor stores an ImageButton in m_close.
    static_cast<info::ImageButton*>(m_close)->setBoxSize(closeSize);
    m_close->setGeometry(QRect(QPoint(width() - 10 - closeSize.width(), 10), closeSize));
    // The button can overlap the panel: when the screen and the dialog are both 400 px high it
    // reaches down to y 42, while the panel starts at y 40.
    m_close->raise();
}

void InfoSpinDialog::resizeEvent(QResizeEvent*) {
    relayout();
}

// Painted on the dialog itself, so the picture lies beneath the panel's tabs and content.
void InfoSpinDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pictures::draw(p, QRectF(panelRect()), kPanel);
}

void InfoSpinDialog::setShowRules(bool rules) {
    if (rules == m_showRules && m_content)
        return;
    m_showRules = rules;
    showTab();
}

void InfoSpinDialog::showTab() {
    // setChecked() does not emit clicked(), so setting the tabs here does not call setShowRules()
    // again.
    m_rulesTab->setChecked(m_showRules);
    m_historyTab->setChecked(!m_showRules);
    if (m_content) {
        // Taken out of the layout and hidden now, since the deletion waits for the event loop and
        // the old content would otherwise share the panel with the new one.
        m_panelLayout->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    if (m_showRules) {
        m_content = new SpinToWinRules(m_panel);
    } else {
        SpinHistoryViewModel* history = nullptr;
        try {
            // If the lookup fails, the history tab is built with a null view model and stays
            // blank.
            history = &appInstance<SpinHistoryViewModel>();
        } catch (const LookupError&) {
        }
        m_content = new SpinToWinHistory(history, m_panel);
    }
    m_panelLayout->addWidget(m_content, 1);
    m_content->show();
}

void InfoSpinDialog::onFirstFrame() {
    try {
        // Nothing waits for the request; a SpinToWinHistory connected to this view model rebuilds
        // once the answer is stored. Without a view model no request is made.
        detach(lookup<SpinHistoryViewModel>(this).spinHistoryApi());
    } catch (const LookupError&) {
    }
}

// The open mark makes this run once: a second call finds it cleared and returns before the pop.
// Without a controller there is no mark to clear, and the route is still popped.
void InfoSpinDialog::close() {
    try {
        SpinController& controller = lookup<SpinController>(this);
        if (!controller.isDialogOpen())
            return;
        controller.setIsDialogOpen(false);
    } catch (const LookupError&) {
    }
    // The pop needs the dialog's direct parent to be its Route; with another parent or no
    // navigator nothing is popped.
    auto* route = qobject_cast<Route*>(parentWidget());
    if (Navigator* nav = Navigator::of(this); route && nav)
        nav->popIfTop(route);
}

// Returns null and opens nothing when the page has no controller or no navigator, or when the
// controller says a dialog is already open.
Route* openInfoSpinDialog(QWidget* page) {
    SpinController* controller = nullptr;
    try {
        controller = &lookup<SpinController>(page);
    } catch (const LookupError&) {
        return nullptr;
    }
    Navigator* nav = Navigator::of(page);
    if (!nav || controller->isDialogOpen())
        return nullptr;
    // Set before the dialog is shown, so a further call from here on is turned away.
    controller->setIsDialogOpen(true);
    // Black with an alpha of 138 out of 255 covers the page at about 54 percent.
    Route* route = nav->showDialog(new InfoSpinDialog, QColor(0, 0, 0, 138), /*dismissible=*/false);
    controller->setInfoDialog(route);
    return route;
}

} // namespace vg
