/*
 * Shows a bet history as dialog content: a title bar, three boxes with a fixed title, the user's
 * name and balance, and an area that holds a message, a table or nothing. The constructor builds
 * the fixed parts, hooks up the profile and its own history model, fills both parts once and then
 * starts the request. Later changes call showProfile, which rewrites two labels, or showHistory,
 * which throws the area away and rebuilds it. The text getters read back from the labels, so they
 * report what is shown.
 */
#include "games/timer_36/widgets/timer36_history_dialog.h"

#include "framework/async.h"
#include "framework/navigator.h"
#include "framework/registry.h"
#include "framework/screen_metrics.h"
#include "games/common/info/info_kit.h"
#include "games/timer_36/view_model/timer36_gh_view_model.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/widgets/text_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace vg {

namespace {

const QString kCancel = QStringLiteral("assets/timer_36/cancel.png");
const QColor kTitleBar(0xAB, 0xC4, 0xE0);
constexpr int kHeaviest = 900;

// Rounds to whole pixels but never below 1, so a small screen cannot give a widget of zero size:
// 12.5 gives 13 and 0.2 gives 1.
int px(double v) {
    return std::max(1, int(std::lround(v)));
}

// The title bar: its colour with a grey line along the bottom.
class TitleBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), kTitleBar);
        p.fillRect(QRect(0, height() - 1, width(), 1), Qt::gray);
    }
};

QLabel* label(const QString& text, const QFont& font, const QString& style, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    // Keeps text from the models literal: angle brackets in a name or message show as they are
    // instead of being read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    l->setStyleSheet(style);
    return l;
}

// The grey semi-bold text the area shows in place of the table.
QLabel* areaMessage(const QString& text, QWidget* parent) {
    QLabel* l =
        label(text, uiFont(QStringLiteral("roboto"), 16, 600), QStringLiteral("color: grey;"), parent);
    l->setObjectName(QStringLiteral("historyMessage"));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

// "games_no" and "number" show "null" when missing; the stake and the win are empty.
QString numberText(const std::optional<int>& v) {
    return v ? QString::number(*v) : QStringLiteral("null");
}

} // namespace

Timer36History::Timer36History(QWidget* parent) : QWidget(parent), m_viewModel(new Timer36GHViewModel(this)) {
    setObjectName(QStringLiteral("timer36History"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The dialog works without a profile: the pointer stays null, the name box is empty and the
    // balance reads 0.
    try {
        m_profile = &appInstance<ProfileViewModel>();
    } catch (const LookupError&) {
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // 1. Title bar.
    auto* bar = new TitleBar(this);
    bar->setFixedSize(px(screenWidth), px(0.07 * screenHeight));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(5, 0, 5, 1);
    barRow->addWidget(label(QStringLiteral("Game History"), uiFont(QString(), 14, 400),
                            QStringLiteral("color: #58206F;"), bar));
    barRow->addStretch(1);
    auto* close = new info::ImageButton(kCancel, {}, bar);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setBoxSize(QSize(px(0.05 * screenWidth), px(0.04 * screenHeight)));
    // `this->` is needed because the local button is also named close.
    connect(close, &QAbstractButton::clicked, this, [this] { this->close(); });
    barRow->addWidget(close);
    m_close = close;
    column->addWidget(bar);

    // 2. The operator's name and balance, at the right.
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("infoFrame"));
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(QStringLiteral("#infoFrame { border: 1px solid rgba(0, 0, 0, 204); }"));
    auto* boxes = new QVBoxLayout(frame);
    boxes->setContentsMargins(1, 1, 1, 1);
    boxes->setSpacing(0);
    for (int i = 0; i < 3; ++i) {
        QLabel* box = label(QString(), uiFont(QStringLiteral("roboto_light"), 12, kHeaviest),
                            QStringLiteral("color: black; border: 1px solid black;"), frame);
        box->setAlignment(Qt::AlignCenter);
        box->setFixedSize(px(0.2 * screenWidth), px(0.05 * screenHeight));
        boxes->addWidget(box);
        // The order fixes the indexes used later: 0 is the fixed title, 1 the name, 2 the balance.
        m_info.append(box);
    }
    m_info[0]->setText(QStringLiteral("DERAR 36 IDEVE"));
    auto* infoRow = new QHBoxLayout;
    infoRow->setContentsMargins(0, 0, 0, 0);
    infoRow->addStretch(1);
    infoRow->addWidget(frame);
    column->addLayout(infoRow);

    // 3. The history area.
    m_areaLayout = new QVBoxLayout;
    m_areaLayout->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_areaLayout, 1);

    // Both handlers are connected and both parts filled before the request starts, so a change it
    // reports finds the labels and the area layout in place.
    if (m_profile)
        connect(m_profile, &Observable::changed, this, [this] { showProfile(); });
    connect(m_viewModel, &Observable::changed, this, [this] { showHistory(); });
    showProfile();
    showHistory();
    detach(m_viewModel->timer36GHApi());
}

Timer36History::~Timer36History() = default;

QString Timer36History::balanceText(const ProfileViewModel& profile) {
    const Points& balance = profile.balance();
    // An integer prints through qint64, so a large one keeps its digits instead of taking the
    // exponent form that 'g' below can give.
    if (balance.isInteger())
        return QString::number(qint64(balance.toDouble()));
    const double v = balance.toDouble();
    QString text = QString::number(v, 'g', QLocale::FloatingPointShortest);
    // A whole value loses its point in the shortest form, so "100" becomes "100.0". Exponent forms
    // such as 1e+20 and non-finite values are left alone, since a suffix would garble them.
    if (std::isfinite(v) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

void Timer36History::showProfile() {
    m_info[1]->setText(m_profile ? m_profile->userName() : QString());
    m_info[2]->setText(m_profile ? balanceText(*m_profile) : QStringLiteral("0"));
}

void Timer36History::showHistory() {
    if (m_area) {
        m_areaLayout->removeWidget(m_area);
        // deleteLater waits for the event loop, so the old area is hidden at once; otherwise it
        // could still be seen beside its replacement.
        m_area->hide();
        m_area->deleteLater();
    }
    // These point to labels inside the old area. Clearing them before any return keeps areaText
    // and tableCells from reading deleted widgets, and leaves both empty while loading.
    m_area = nullptr;
    m_areaText = nullptr;
    m_cells.clear();

    const auto& history = m_viewModel->history();
    if (history.status == Status::LOADING)
        return;
    if (history.status == Status::ERROR) {
        // The message in a box 0.3 w high and 0.6 w wide, at the left.
        m_area = new QWidget(this);
        auto* row = new QHBoxLayout(m_area);
        row->setContentsMargins(0, 0, 0, 0);
        m_areaText = areaMessage(history.message.value_or(QString()), m_area);
        m_areaText->setFixedSize(px(0.6 * screenWidth), px(0.3 * screenWidth));
        row->addWidget(m_areaText, 0, Qt::AlignLeft | Qt::AlignTop);
        row->addStretch(1);
        m_areaLayout->addWidget(m_area);
        return;
    }
    // Loading and error have returned by now, so this relies on the model having set data; the
    // list inside it may still be missing.
    const auto& rows = history.data->data;
    if (!rows || rows->isEmpty()) {
        // No list at all reads as no rows.
        m_areaText = areaMessage(QStringLiteral("No data available"), this);
        m_area = m_areaText;
        m_areaLayout->addWidget(m_area);
        return;
    }

    struct Column {
        double width;
        const char* header;
    };
    // Widths are shares of the screen width and add up to 0.70. addRow indexes this table by cell,
    // so a row may hold at most these five texts.
    static constexpr Column columns[] = {
        {0.06, "NO."}, {0.16, "Hand ID"}, {0.16, "Ball Position"}, {0.16, "Play"}, {0.16, "Won"}};
    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("historyTable"));
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    const QString cellStyle = QStringLiteral("color: black; border: 1px solid lightgrey;");
    const QFont headerFont = uiFont(QStringLiteral("lora_bold"), 12, 700);
    const QFont rowFont = uiFont(QStringLiteral("roboto"), 12, 400);
    auto addRow = [&](const QStringList& texts, const QFont& font) {
        // The row count before appending is the grid row: the header lands in row 0 and the first
        // bet in row 1, which keeps m_cells and the grid in step.
        const int r = int(m_cells.size());
        QList<QLabel*> cells;
        for (int c = 0; c < texts.size(); ++c) {
            QLabel* cell = label(texts[c], font, cellStyle, table);
            cell->setAlignment(Qt::AlignCenter);
            cell->setFixedSize(px(columns[c].width * screenWidth), px(0.05 * screenHeight));
            grid->addWidget(cell, r, c);
            cells.append(cell);
        }
        m_cells.append(cells);
    };
    QStringList header;
    for (const Column& c : columns)
        header.append(QString::fromLatin1(c.header));
    addRow(header, headerFont);
    int n = 0;
    for (const timer36::Timer36GHModel::Data& d : *rows)
        addRow({QString::number(++n), numberText(d.gamesNo), numberText(d.number),
                d.amount.value_or(QString()), d.winAmount.value_or(QString())},
               rowFont);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("historyScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(
        QStringLiteral("#historyScroll { border: 1px solid rgba(0, 0, 0, 128); background: transparent; }"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Called once the grid is filled, because the scroll area sizes the table from its hint here.
    // It also turns the table's background filling on, so the call that turns it off must come
    // after.
    scroll->setWidget(table);
    table->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    // The 2 is the 1-pixel border on both sides. The height is a maximum: a header and five rows
    // of 40 pixels ask for 242, and in a shorter dialog the area shrinks and scrolls.
    scroll->setFixedWidth(table->sizeHint().width() + 2);
    scroll->setMaximumHeight(table->sizeHint().height() + 2);
    m_area = new QWidget(this);
    auto* row = new QHBoxLayout(m_area);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(scroll, 0, Qt::AlignLeft | Qt::AlignTop);
    row->addStretch(1);
    m_areaLayout->addWidget(m_area);
}

QStringList Timer36History::infoTexts() const {
    QStringList out;
    for (const QLabel* l : m_info)
        out.append(l->text());
    return out;
}

QString Timer36History::areaText() const {
    return m_areaText ? m_areaText->text() : QString();
}

QList<QStringList> Timer36History::tableCells() const {
    QList<QStringList> out;
    for (const auto& row : m_cells) {
        QStringList texts;
        for (const QLabel* cell : row)
            texts.append(cell->text());
        out.append(texts);
    }
    return out;
}

QSize Timer36History::sizeHint() const {
    return QSize(px(screenWidth), px(0.9 * screenHeight));
}

void Timer36History::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 5, 5);
    p.fillPath(path, Qt::white);
}

void Timer36History::mousePressEvent(QMouseEvent* event) {
    // A tap inside stays in the dialog; only the barrier closes it.
    event->accept();
}

// Expects the route to be the direct parent widget; without a route or a navigator nothing
// happens. This hides QWidget::close.
void Timer36History::close() {
    auto* route = qobject_cast<Route*>(parentWidget());
    if (Navigator* nav = Navigator::of(this); nav && route)
        nav->popIfTop(route);
}

Route* Timer36History::open(QWidget* from) {
    // Without a navigator no dialog is made, so no request starts, and the caller gets null.
    Navigator* nav = from ? Navigator::of(from) : nullptr;
    if (!nav)
        return nullptr;
    return nav->showDialog(new Timer36History, QColor(0, 0, 0, 138), true);
}

} // namespace vg
