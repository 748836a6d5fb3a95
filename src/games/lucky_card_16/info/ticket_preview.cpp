/*
 * Turns a ticket-detail answer into a ticket map and bet list, and shows them as a printed-style
 * dialog that can hand the same data on for re-printing. The ticket's own texts, bet rows and
 * barcode are built once in the constructor from the stored map and list. Only the terminal name
 * and the swap between the print button and the spinner change later, whenever one of the app-wide
 * controllers or the profile reports a change. Missing or unreadable values become a dash on
 * screen, while the stored data keeps them as they came, with null for a missing key.
 */
#include "games/lucky_card_16/info/ticket_preview.h"

#include "framework/picture_store.h"
#include "framework/registry.h"
#include "framework/screen_metrics.h"
#include "games/common/info/card_info_tabs.h"
#include "games/common/info/info_kit.h"
#include "games/common/ticket/card_ticket.h"
#include "games/common/widgets/code128_view.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"
#include "games/lucky_card_16/controller/printing_l16_controller.h"
#include "games/lucky_card_16/widgets/lucky16_btn.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/widgets/text_widgets.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace vg::lucky16 {

namespace {

using info::appWide;

const QString kLogo = QStringLiteral("assets/logo/zq_logo.png");
// The close button is 26 pixels square and sticks out 8 pixels above and to the right of the
// panel, so panelRect(), sizeHint() and resizeEvent() must all use the same offset.
constexpr int kCloseSide = 26;
constexpr int kCloseOffset = 8;
constexpr double kTextSize = 14;       // the theme's body and small title size
constexpr double kLargeTitleSize = 22; // the theme's large title size

// Rounds to whole pixels but never below 1, so a small fraction of a small screen still gives a
// usable size: 0.3 becomes 1 and 91.4 becomes 91.
int px(double v) {
    return std::max(1, int(std::lround(v)));
}

// The label has no parent yet; the caller must put it in a layout, whose widget then owns it.
QLabel* textLabel(const QString& text, double size, int weight) {
    auto* label = new QLabel(text);
    // Server values are never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(uiFont(QStringLiteral("roboto"), size, weight));
    label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    return label;
}

// Inserting an undefined value into a QJsonObject removes the key, so a missing field is turned
// into null here to keep the key in the map.
QJsonValue orNull(const QJsonValue& v) {
    return v.isUndefined() ? QJsonValue(QJsonValue::Null) : v;
}

// What a value shows: its text form, "-" when it is missing.
QString shownText(const QJsonValue& v) {
    return v.isUndefined() || v.isNull() ? QStringLiteral("-") : info::plainText(v);
}

// Turns the exception for an unreadable amount into an empty result, so that one bad bet shows a
// dash instead of stopping the whole preview from being built.
std::optional<qint64> amountOf(const JsonMap& bet) {
    try {
        return ticket::betAmount(bet);
    } catch (const ticket::TicketError&) {
        return std::nullopt;
    }
}

// The card's icon; empty when the id is not a card's.
QString iconOf(const JsonMap& bet) {
    auto* controller = appWide<Lucky16Controller>();
    if (!controller)
        return {};
    // An unreadable game id throws and an unknown one finds no card; both fall through to the
    // empty path below.
    try {
        if (auto card = controller->cardById(ticket::betGameId(bet)))
            return card->icon;
    } catch (const ticket::TicketError&) {
    }
    return {};
}

// A time that is not a string, or that the parser rejects, shows as a dash.
QString ticketTimeShown(const QJsonValue& time) {
    if (!time.isString())
        return QStringLiteral("-");
    try {
        // The clock time the text carries, with no conversion to local time.
        return ticket::ticketTimeText(time.toString(), ticket::TicketTimeZone::AsWritten);
    } catch (const ticket::TicketError&) {
        return QStringLiteral("-");
    }
}

// The sum of the points; "-" when one of them is not a whole number or the sum overflows.
QString totalShown(const QList<JsonMap>& bets) {
    // An empty list totals 0, not a dash.
    qint64 total = 0;
    for (const JsonMap& b : bets) {
        const std::optional<qint64> a = amountOf(b);
        // On overflow the builtin leaves a wrapped value in total, which is why the function
        // returns at once and never shows it. Amounts 10, 20 and 5 give 35; 10 and an unreadable
        // one give a dash, not a partial sum.
        if (!a || __builtin_add_overflow(total, *a, &total))
            return QStringLiteral("-");
    }
    return QString::number(total);
}

// The circular logo: the picture filling a circle.
class Logo : public QWidget {
public:
    Logo() { setFixedSize(30, 30); }

protected:
    void paintEvent(QPaintEvent*) override {
        const QSize natural = PictureStore::instance().naturalSize(kLogo);
        // Nothing is drawn without a usable picture size; this also keeps the scale below from
        // dividing by zero.
        if (!natural.isValid() || natural.isEmpty())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        p.setClipPath(circle);
        // Covers the circle at its own proportions.
        const double scale = std::max(double(width()) / natural.width(), double(height()) / natural.height());
        // The larger ratio was taken, so one side fits exactly and the other overflows evenly on
        // both sides, cut by the clip. A 60 by 30 picture in the 30 by 30 widget has scale 1 and
        // starts at x = -15.
        const QSizeF s(natural.width() * scale, natural.height() * scale);
        pictures::draw(p, QRectF(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), s), kLogo);
    }
};

// The red circle with a white cross.
class CloseButton : public QAbstractButton {
public:
    explicit CloseButton(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("previewClose"));
        setFixedSize(kCloseSide, kCloseSide);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(244, 67, 54));
        p.drawEllipse(QRectF(rect()));
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        // The cross keeps 32% of the side free on each edge: 8.32 of 26 pixels, leaving arms that
        // span a square of 9.36.
        const QRectF c =
            QRectF(rect()).adjusted(width() * 0.32, height() * 0.32, -width() * 0.32, -height() * 0.32);
        p.drawLine(c.topLeft(), c.bottomRight());
        p.drawLine(c.topRight(), c.bottomLeft());
    }
};

// Paints only the rounded background; the scroll area laid out inside it carries the content. Its
// corners stay unpainted, so what lies behind the dialog can show there.
class WhitePanel : public QWidget {
public:
    explicit WhitePanel(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("previewPanel")); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()), 5, 5);
    }
    // A tap on the panel is not a tap outside the dialog.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
};

} // namespace

// Reads defensively: toObject() on anything that is not an object gives an empty one, so a wrong
// shape at any level ends at the array check instead of failing.
std::optional<PreviewTicket> previewTicketFrom(const QJsonValue& answer) {
    const QJsonValue data = answer.toObject().value(QLatin1String("data"));
    const QJsonValue bets = data.toObject().value(QLatin1String("bets"));
    if (!bets.isArray() || bets.toArray().isEmpty())
        return std::nullopt;
    PreviewTicket out;
    QJsonArray betData;
    for (const QJsonValue& e : bets.toArray()) {
        // One malformed entry rejects the whole ticket, so a preview or re-print never carries
        // only part of the bets.
        if (!e.isObject())
            return std::nullopt;
        const QJsonObject o = e.toObject();
        const QJsonValue gameId = orNull(o.value(QLatin1String("game_id")));
        const QJsonValue amount = orNull(o.value(QLatin1String("amount")));
        // Each bet is stored twice with the same values and order, in the bet list and in the
        // ticket's "betData"; keep the two in step, since re-printing passes both.
        out.bets.append(JsonMap{{"game_id", gameId}, {"amount", amount}});
        betData.append(QJsonObject{{QStringLiteral("game_id"), gameId}, {QStringLiteral("amount"), amount}});
    }
    // The ticket's own fields are repeated in the bets, and the first one supplies them. The
    // checks above guarantee that it exists and is an object.
    const QJsonObject first = bets.toArray().first().toObject();
    out.ticket.insert(QStringLiteral("period_no"), orNull(first.value(QLatin1String("period_no"))));
    out.ticket.insert(QStringLiteral("ticket_id"), orNull(first.value(QLatin1String("ticket_id"))));
    out.ticket.insert(QStringLiteral("ticket_time"), orNull(first.value(QLatin1String("ticket_time"))));
    out.ticket.insert(QStringLiteral("betData"), betData);
    return out;
}

// The members are set up in the order the refresh needs: m_terminal, m_print and m_spinner must
// all exist before refresh() runs at the end.
TicketPreview::TicketPreview(QJsonObject ticket, QList<JsonMap> bets, QWidget* parent)
    : Page(parent), m_ticket(std::move(ticket)), m_bets(std::move(bets)), m_panel(new WhitePanel(this)),
      m_close(new CloseButton(this)) {
    setObjectName(QStringLiteral("ticketPreview"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("previewContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(11, 11, 11, 11);
    column->setSpacing(0);

    QLabel* title = textLabel(QStringLiteral("Ticket Preview"), kTextSize, 700);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addSpacing(10);

    auto* brand = new QHBoxLayout;
    brand->setSpacing(10);
    brand->addWidget(new Logo);
    QLabel* name = textLabel(QStringLiteral("ZENTRIX 16 CARDS LIVE"), kLargeTitleSize, 700);
    name->setWordWrap(true);
    brand->addWidget(name, 1);
    column->addLayout(brand);
    column->addSpacing(16);

    const QString ticketId = shownText(m_ticket.value(QLatin1String("ticket_id")));
    column->addWidget(buildRow(QStringLiteral("Game Name"), QStringLiteral("Lucky 16")));
    column->addWidget(buildRow(QStringLiteral("Terminal ID"), QString()));
    column->addWidget(buildRow(QStringLiteral("Ticket ID"), ticketId));
    column->addWidget(buildRow(QStringLiteral("Ticket Time"),
                               ticketTimeShown(m_ticket.value(QLatin1String("ticket_time")))));
    column->addWidget(buildRow(QStringLiteral("Total Points"), totalShown(m_bets)));
    // Index 1 is the "Terminal ID" row, because buildRow() appends to m_rows in call order. Adding
    // or moving a row above it means changing this index. Its value was left empty since refresh()
    // fills it.
    m_terminal = m_rows[1].second;

    auto* divider = new QWidget;
    divider->setFixedHeight(8);
    auto* dividerLayout = new QVBoxLayout(divider);
    dividerLayout->setContentsMargins(0, 0, 0, 0);
    auto* rule = new QWidget;
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #bdbdbd;"));
    dividerLayout->addWidget(rule, 0, Qt::AlignVCenter);
    column->addWidget(divider);

    auto* headings = new QHBoxLayout;
    headings->setContentsMargins(0, 10, 0, 10);
    headings->setSpacing(10);
    headings->addWidget(betHeading());
    headings->addWidget(betHeading());
    headings->addStretch(1);
    column->addLayout(headings);

    // Two bets a row, in list order.
    for (int k = 0; 2 * k < m_bets.size(); ++k) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(8);
        QStringList texts;
        // The upper bound stops at the list's end, so an odd last bet stands alone: with 3 bets, k
        // = 0 takes bets 0 and 1, and k = 1 takes only bet 2.
        for (int i = 2 * k; i < std::min<qsizetype>(2 * k + 2, m_bets.size()); ++i) {
            const QString icon = iconOf(m_bets[i]);
            const std::optional<qint64> amount = amountOf(m_bets[i]);
            const QString amountText = amount ? QString::number(*amount) : QStringLiteral("-");
            line->addWidget(buildCardItem(icon, amountText));
            // Icon and amount go in as consecutive strings, so a full row records four entries and
            // a single bet two.
            texts << icon << amountText;
        }
        line->addStretch(1);
        m_betRows.append(texts);
        column->addLayout(line);
    }
    column->addSpacing(16);

    const QString barcodeText = info::plainText(m_ticket.value(QLatin1String("ticket_id")));
    // A missing ticket id is shown as a dash in its row, but the dash must not be encoded, so the
    // barcode gets an empty text instead.
    m_barcode = new Code128View(ticketId == QStringLiteral("-") ? QString() : barcodeText, true);
    m_barcode->setObjectName(QStringLiteral("previewBarcode"));
    // The height adds one line of the view's own font to 85 pixels, so it follows the font size.
    m_barcode->setFixedSize(px(screenWidth / 7), 80 + 5 + m_barcode->fontMetrics().height());
    column->addWidget(m_barcode, 0, Qt::AlignHCenter);
    column->addSpacing(20);

    m_print = new Lucky16Btn(
        QStringLiteral("Print"), [this] { reprint(); }, Lucky16Btn::Size{15.0, 30.0, screenWidth / 18});
    m_print->setObjectName(QStringLiteral("previewPrint"));
    m_spinner = new info::ProgressSpinner;
    m_spinner->setColor(QColor(76, 175, 80));
    m_spinner->setFixedSize(36, 36);
    // The button and the spinner share this place in the column; refresh() shows exactly one of
    // them.
    column->addWidget(m_print, 0, Qt::AlignHCenter);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto* scroll = new QScrollArea(m_panel);
    scroll->setObjectName(QStringLiteral("previewScroll"));
    scroll->setWidget(content);
    // Makes the content follow the viewport's width, so long values wrap instead of running out of
    // sight with the horizontal bar switched off. Taller content scrolls vertically.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport paints its own white: inside the rounded corners, the panel shows.
    QPalette white = scroll->viewport()->palette();
    white.setColor(QPalette::Window, Qt::white);
    scroll->viewport()->setPalette(white);
    scroll->viewport()->setAutoFillBackground(true);
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(5, 5, 5, 5);
    panelLayout->addWidget(scroll);

    connect(m_close, &QAbstractButton::clicked, this, [this] { close(); });
    // Any of the three may be absent, and then its updates are simply not followed. Using this
    // dialog as the connection's context ends the connections when it is destroyed.
    for (Observable* source : std::initializer_list<Observable*>{
             appWide<Lucky16Controller>(), appWide<PrintingL16Controller>(), appWide<ProfileViewModel>()})
        if (source)
            connect(source, &Observable::changed, this, [this] { refresh(); });
    refresh();
    resize(sizeHint());
    // The button overlaps the panel's corner, so it has to stay above the panel in the stacking
    // order to be seen and clicked.
    m_close->raise();
}

// Also records the label and its value widget in m_rows, which rowValue() searches and the
// constructor indexes.
QWidget* TicketPreview::buildRow(const QString& label, const QString& value) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("previewRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(0);
    QLabel* name = textLabel(label, kTextSize, 700);
    // One fixed width for all the names lines up the colons; a longer name wraps.
    name->setFixedWidth(px(screenWidth / 14));
    name->setWordWrap(true);
    line->addWidget(name);
    line->addWidget(textLabel(QStringLiteral(": "), kTextSize, 400));
    line->addSpacing(10);
    QLabel* shown = textLabel(value, kTextSize, 400);
    shown->setWordWrap(true);
    line->addWidget(shown, 1);
    m_rows.append({label, shown});
    return row;
}

// Uses the same minimum width and inner spacing as buildCardItem(), so that headings and cells
// roughly line up; change both together.
QWidget* TicketPreview::betHeading() {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("betHeading"));
    // 1/12 of the screen width, or what its two words need on a narrow screen.
    box->setMinimumWidth(px(screenWidth / 12));
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(15);
    line->addStretch(1);
    line->addWidget(textLabel(QStringLiteral("Items"), kTextSize, 700));
    line->addWidget(textLabel(QStringLiteral("Points"), kTextSize, 700));
    line->addStretch(1);
    return box;
}

QWidget* TicketPreview::buildCardItem(const QString& iconPath, const QString& amount) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("cardItem"));
    box->setMinimumWidth(px(screenWidth / 12));
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(15);
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("cardIcon"));
    // Keeps the path readable on the widget, even when no picture could be loaded for it.
    icon->setProperty("asset", iconPath);
    icon->setFixedSize(20, 20);
    icon->setAlignment(Qt::AlignCenter);
    const QPixmap pm = info::pictureForHeight(icon, iconPath, 20);
    // Without a picture the label stays empty but keeps its 20 by 20 place, so the amounts do not
    // shift.
    if (!pm.isNull())
        icon->setPixmap(pm);
    line->addStretch(1);
    line->addWidget(icon);
    line->addWidget(textLabel(amount, kTextSize, 400));
    line->addStretch(1);
    return box;
}

// Safe to call repeatedly, as it reads the current state each time. Without a profile the terminal
// name is empty, and without a printing controller the print button stays shown.
void TicketPreview::refresh() {
    auto* profile = appWide<ProfileViewModel>();
    m_terminal->setText(profile ? profile->userName() : QString());
    auto* printing = appWide<PrintingL16Controller>();
    const bool busy = printing && printing->downloading();
    m_print->setVisible(!busy);
    m_spinner->setVisible(busy);
}

// Reads the label's current text, so "Terminal ID" gives what the last refresh set.
QString TicketPreview::rowValue(const QString& label) const {
    for (const auto& [name, value] : m_rows)
        if (name == label)
            return value->text();
    return {};
}

// Holds the texts noted when the rows were built; refresh() does not touch them.
QList<QStringList> TicketPreview::betRowTexts() const {
    return m_betRows;
}

bool TicketPreview::spinnerShown() const {
    // Asks for the explicit hidden flag rather than isVisible(), which would be false until the
    // dialog itself is on screen.
    return !m_spinner->isHidden();
}

void TicketPreview::reprint() {
    // The hand-over of a past ticket leaves the live board alone.
    if (auto* printing = appWide<PrintingL16Controller>())
        printing->reprintTicket(m_ticket, m_bets, PageContext(this));
}

// Works only while the page is a direct child of its route; without a route or a navigator,
// nothing happens.
void TicketPreview::close() {
    auto* route = qobject_cast<Route*>(parentWidget());
    if (Navigator* nav = Navigator::of(this); nav && route)
        nav->popIfTop(route);
}

// Returns true for the keys it takes, even when they lead to no action, and false for the rest and
// for key releases.
bool TicketPreview::onKey(QKeyEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held Enter key is swallowed after its first press, so it cannot start a series of
        // re-prints.
        if (event->isAutoRepeat())
            return true;
        // The key re-prints only while the board holds bets; the button re-prints either way.
        if (auto* controller = appWide<Lucky16Controller>(); controller && !controller->betList().isEmpty())
            reprint();
        return true;
    case Qt::Key_Backspace:
        if (!event->isAutoRepeat())
            close();
        return true;
    default:
        return false;
    }
}

void TicketPreview::onFirstFrame() {
    setFocus(Qt::OtherFocusReason);
}

// The panel starts 8 pixels down, leaving a strip above it for the overhanging close button; the
// matching strip on the right is added in sizeHint().
QRect TicketPreview::panelRect() const {
    return QRect(0, kCloseOffset, px(screenWidth / 3.5), px(screenHeight / 1.15));
}

QSize TicketPreview::sizeHint() const {
    const QRect panel = panelRect();
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the full height,
    // top strip included.
    return QSize(panel.width() + kCloseOffset, panel.bottom() + 1);
}

void TicketPreview::resizeEvent(QResizeEvent*) {
    m_panel->setGeometry(panelRect());
    // With a panel 400 wide, the widget is 408 wide and the button runs from x = 382 to 408, with
    // its top at 0: flush with the widget's top right corner.
    m_close->move(panelRect().right() + 1 + kCloseOffset - kCloseSide, panelRect().top() - kCloseOffset);
}

// Receives presses on the strips around the panel, since the panel accepts its own, and passes
// them on to the parent.
void TicketPreview::mousePressEvent(QMouseEvent* event) {
    // Outside the panel is outside the dialog.
    event->ignore();
}

// Returns null, opening nothing, when there is no widget or it has no navigator; callers must
// allow for that.
Route* openTicketPreview(QWidget* over, QJsonObject ticket, QList<JsonMap> bets) {
    Navigator* nav = over ? Navigator::of(over) : nullptr;
    if (!nav)
        return nullptr;
    Route* route = nav->showDialog(new TicketPreview(std::move(ticket), std::move(bets)));
    // Moves the keyboard focus to the preview at once, so Enter and Backspace go to it rather than
    // to the widget focused before; onFirstFrame() repeats this.
    if (auto* preview = qobject_cast<TicketPreview*>(route->content()))
        preview->setFocus(Qt::OtherFocusReason);
    return route;
}

} // namespace vg::lucky16
