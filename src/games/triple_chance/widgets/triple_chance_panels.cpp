/*
 * Paints the triple chance screen's top bar, past results, multiplier strip, green button and chip
 * bar, along with the text helpers they draw with. The widgets keep little state of their own:
 * texts, results and chips are read from the controller and view models at each paint, and a watch
 * set up in the constructors asks for a repaint when they change. Rectangles are computed on
 * demand from the global screen size, and the same functions serve painting, picture requests and
 * hit tests, so a change in one place moves all three. The relayout methods turn the screen size
 * into a fixed widget size, so they must run again after that size changes. Taps leave as a
 * signal, a callback or a controller call.
 */
#include "games/triple_chance/widgets/triple_chance_panels.h"

#include "framework/picture_store.h"
#include "framework/repaint.h"
#include "framework/screen_metrics.h"
#include "games/common/widgets/card_paint.h"
#include "games/triple_chance/controller/triple_chance_controller.h"
#include "games/triple_chance/view_model/triple_chance_result_view_model.h"
#include "shell/model/json_text.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/widgets/text_widgets.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vg {

namespace exit_pop_up {

namespace {

// The lines of `text` that fit `width`, at most `maxLines` (the last elided when cut).
QStringList linesOf(const QString& text, const QFont& font, double width, std::optional<int> maxLines) {
    // No limit means no wrapping at all: the text comes back as one line even when it is wider
    // than the box.
    if (!maxLines)
        return {text};
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    // With a limit of 2 and text needing three lines, the first pass adds line one whole, and the
    // second takes everything from the start of line two and elides it to the width. An invalid
    // line means the text ran out first.
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides where the line breaks, so textStart and textLength are read only after
        // it is set.
        line.setLineWidth(width);
        if (int(lines.size()) == *maxLines - 1) {
            lines.append(QFontMetricsF(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

} // namespace

// Lays the lines out as one block, places that block in the box by the vertical flag (top when
// neither centre nor bottom is given), then aligns each line by itself. The box does not clip: a
// block taller than it, or an unwrapped line wider than it, runs over the edges.
void textWidget(QPainter& p, const QRectF& box, const QString& text, double size, int weight, TextOpts opts) {
    if (text.isEmpty())
        return;
    const QFont font = uiFont(opts.fontFamily, size, weight);
    const QFontMetricsF fm(font);
    const QStringList lines = linesOf(text, font, box.width(), opts.maxLines);
    const double blockH = fm.height() * lines.size();
    double y = box.top();
    if (opts.align & Qt::AlignVCenter)
        y = box.center().y() - blockH / 2;
    else if (opts.align & Qt::AlignBottom)
        y = box.bottom() - blockH;
    QPainterPath path;
    for (const QString& line : lines) {
        const double w = fm.horizontalAdvance(line);
        double x = box.left();
        if (opts.align & Qt::AlignHCenter)
            x = box.center().x() - w / 2;
        else if (opts.align & Qt::AlignRight)
            x = box.right() - w;
        // addText places text by its baseline, so the ascent is added to the top of the line.
        path.addText(x, y + fm.ascent(), font, line);
        y += fm.height();
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The outline goes down before the fill, which then covers its inner half; of the 2 px stroke
    // about 1 px stays visible around the letters.
    if (opts.enableBorder)
        p.strokePath(path, QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, opts.fillColor);
    p.restore();
}

} // namespace exit_pop_up

namespace triple_chance {

// Draws a single line, elided to the box. The painter's font and pen stay changed afterwards, so
// callers must not count on their earlier values.
void plainText(QPainter& p, const QRectF& box, const QString& text, double size, int weight, QColor color,
               Qt::Alignment align, const QString& family) {
    const QFont font = uiFont(family, size, weight);
    p.setFont(font);
    p.setPen(color);
    // The floor of 1 keeps the eliding width positive for an empty or inverted box.
    p.drawText(box, align | Qt::TextSingleLine,
               QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max(1.0, box.width())));
}

// Adds one to the number of the first result in the list: 41 there gives "42". With no model, no
// results or a number that is not a JSON integer it gives an empty string, and the caller paints
// no number.
QString nextGameNumberText(const TripleChanceResultViewModel* results) {
    if (!results || results->results().isEmpty())
        return {};
    const QJsonValue no = results->results().first().gamesNo;
    if (!isJsonInteger(no))
        return {};
    return QString::number(no.toInteger() + 1);
}

} // namespace triple_chance

using triple_chance::plainText;

namespace {

const QColor kGold(0xFF, 0xC1, 0x07);
const QColor kBar(0x12, 0x12, 0x16);
const QString kLobbyPlate = QStringLiteral("assets/lucky_new/lobby_button.png");
const QString kQuit = QStringLiteral("assets/lucky_new/close_mirun_button.png");
const QString kNamePlate = QStringLiteral("assets/buttons/claim_white_button.png");
const QString kBalancePlate = QStringLiteral("assets/buttons/lucky_price_button.png");
const QString kMinimize = QStringLiteral("assets/icon/minimize_icon.png");
const QString kClose = QStringLiteral("assets/lucky_12/close.png");
const QString kResultBackground = QStringLiteral("assets/triple_chance/t_c_result_bg.png");
const QString kGreenButton = QStringLiteral("assets/triple_chance/g_btn_bg.png");
const QString kChipBar = QStringLiteral("assets/triple_chance/place_chip_bg.png");
const QString kSelected = QStringLiteral("assets/triple_chance/select_bg.png");

} // namespace

// ---- top bar ----

TripleChanceTop::TripleChanceTop(TripleChanceController* controller, TripleChanceResultViewModel* results,
                                 ProfileViewModel* profile, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_results(results), m_profile(profile) {
    setObjectName(QStringLiteral("tripleChanceTop"));
    // Qt no longer clears the background with this attribute, so paintEvent has to cover the whole
    // widget itself; its first fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The tuple holds every model value that paintEvent shows. A new text taken from the models
    // must join it, or its changes would not be noticed here.
    repaintWhenShownChanges(this, {controller, results, profile},
                            [this] { return std::tuple(periodText(), userName(), balanceText()); });
    relayout();
}

void TripleChanceTop::relayout() {
    // The height follows the screen's width, not its height; the rectangles below are derived from
    // it.
    setFixedHeight(int(std::lround(0.045 * screenWidth)));
}

QString TripleChanceTop::periodText() const {
    return triple_chance::nextGameNumberText(m_results);
}

QString TripleChanceTop::userName() const {
    return m_profile ? m_profile->userName() : QString();
}

// Two decimals in any case; a missing profile shows as "0.00" and not as a blank.
QString TripleChanceTop::balanceText() const {
    return m_profile ? QString::number(m_profile->balance().toDouble(), 'f', 2) : QStringLiteral("0.00");
}

// Group 1 stands at the bottom: the lobby plate over the quit button.
QRectF TripleChanceTop::quitRect() const {
    // Measured up from the bottom edge. At a screen width of 1000 the bar is 45 high and the
    // button runs from 25.5 to 41.
    const double w = screenWidth;
    return QRectF(0.01 * w, height() - 0.004 * w - 0.0155 * w, 0.1 * w, 0.0155 * w);
}

QRectF TripleChanceTop::lobbyRect() const {
    const double w = screenWidth;
    const QRectF quit = quitRect();
    // Takes what is left above the quit button, less a gap of 0.005 W between the two and 0.003 W
    // at the top: at W = 1000 that is 25.5 - 5 - 3 = 17.5, placed from 3 to 20.5. The floor of 1
    // keeps the height positive.
    const double h = std::max(1.0, quit.top() - 0.005 * w - 0.003 * w);
    return QRectF(quit.left(), quit.top() - 0.005 * w - h, 0.1 * w, h);
}

QRectF TripleChanceTop::welcomeRect() const {
    const double w = screenWidth;
    // The plate scales with the screen's height but the bar with its width, so on a tall, narrow
    // screen the 80 % cap keeps the plate inside the bar. The balance plate follows the same rule.
    const double plateH = std::min(0.032 * screenHeight, height() * 0.8);
    return QRectF(0.3 * w, (height() - plateH) / 2, 0.16 * w, plateH);
}

QRectF TripleChanceTop::balanceRect() const {
    const double w = screenWidth;
    const double plateH = std::min(0.035 * screenHeight, height() * 0.8);
    return QRectF(0.58 * w, (height() - plateH) / 2, 0.2 * w, plateH);
}

QRectF TripleChanceTop::closeRect() const {
    const double w = screenWidth;
    // Anchored to the widget's own right edge, unlike the plates on the left, which are placed
    // from the left by screen width.
    return QRectF(width() - 0.01 * w - 0.03 * w, (height() - 0.02 * w) / 2, 0.03 * w, 0.02 * w);
}

QRectF TripleChanceTop::minimizeRect() const {
    const double w = screenWidth;
    const QRectF close = closeRect();
    return QRectF(close.left() - 0.008 * w - 0.025 * w, close.top(), 0.025 * w, 0.02 * w);
}

QRectF TripleChanceTop::nameRect() const {
    const QRectF welcome = welcomeRect();
    // The name starts where the greeting ends, so this font and text must stay the same as those
    // paintEvent uses for "Welcome "; otherwise the plate overlaps the greeting or drifts from it.
    const double greetW = QFontMetricsF(uiFont(QString(), 0.012 * screenWidth, 900))
                              .horizontalAdvance(QStringLiteral("Welcome "));
    return QRectF(welcome.left() + greetW + 2, welcome.top(), 0.1 * screenWidth, welcome.height());
}

QList<PictureRequest> TripleChanceTop::pictureRequests() const {
    const qreal dpr = devicePixelRatioF();
    QList<PictureRequest> wanted;
    // Sizes come from the rectangles paintEvent draws into, scaled to device pixels. A picture
    // added to the painting needs an entry here as well.
    for (const auto& [path, where] :
         {std::pair(kLobbyPlate, lobbyRect()), std::pair(kQuit, quitRect()),
          std::pair(kNamePlate, nameRect()), std::pair(kBalancePlate, balanceRect()),
          std::pair(kMinimize, minimizeRect()), std::pair(kClose, closeRect())})
        wanted.append({path, pictures::deviceSize(where.size(), dpr)});
    return wanted;
}

void TripleChanceTop::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), kBar);
    const double w = screenWidth;
    const QString kalam = QStringLiteral("kalam");

    // 1: the lobby plate and the quit button.
    const QRectF lobby = lobbyRect();
    pictures::draw(p, lobby, kLobbyPlate);
    // The caption and the game number share this box, one aligned left and the other right, with a
    // tenth of the plate kept free at either end.
    const QRectF lobbyText = lobby.adjusted(0.1 * lobby.width(), 0, -0.1 * lobby.width(), 0);
    plainText(p, lobbyText, QStringLiteral("LOBBY :"), 0.008 * w, 700, Qt::white,
              Qt::AlignLeft | Qt::AlignVCenter, kalam);
    plainText(p, lobbyText, periodText(), 0.008 * w, 700, Qt::white, Qt::AlignRight | Qt::AlignVCenter,
              kalam);
    pictures::draw(p, quitRect(), kQuit);

    // 2: the greeting and the name on its white plate.
    const QRectF welcome = welcomeRect();
    const QString greeting = QStringLiteral("Welcome ");
    const double greetW = QFontMetricsF(uiFont(QString(), 0.012 * w, 900)).horizontalAdvance(greeting);
    plainText(p, QRectF(welcome.left(), welcome.top(), greetW + 2, welcome.height()), greeting, 0.012 * w,
              900, kGold);
    const QRectF name = nameRect();
    pictures::draw(p, name, kNamePlate);
    plainText(p, name.adjusted(0.05 * name.width(), 0, -0.05 * name.width(), 0), userName(), 0.012 * w, 900,
              Qt::black, Qt::AlignCenter, kalam);

    // 3: the balance.
    const QRectF balance = balanceRect();
    pictures::draw(p, balance, kBalancePlate);
    const QRectF inner = balance.adjusted(0.08 * balance.width(), 0, -0.08 * balance.width(), 0);
    plainText(p, inner, QStringLiteral("BALANCE:"), 0.01 * w, 900, Qt::white,
              Qt::AlignLeft | Qt::AlignVCenter, kalam);
    plainText(p, inner, balanceText(), 0.01 * w, 900, Qt::black, Qt::AlignRight | Qt::AlignVCenter, kalam);

    // 4: the window icons.
    pictures::draw(p, minimizeRect(), kMinimize);
    pictures::draw(p, closeRect(), kClose);
}

void TripleChanceTop::mouseReleaseEvent(QMouseEvent* e) {
    const QPointF at = e->position();
    // The quit button and the close icon have the same effect; the widget only emits the signal
    // and leaves the closing to whoever is connected.
    if (quitRect().contains(at) || closeRect().contains(at))
        emit closeRequested();
}

// ---- results panel ----

TripleChanceResult::TripleChanceResult(TripleChanceController* controller,
                                       TripleChanceResultViewModel* results, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_results(results) {
    setObjectName(QStringLiteral("tripleChanceResult"));
    // Compares the finished columns, so both a new result and a changed badge lead to a repaint.
    repaintWhenShownChanges(this, {controller, results}, [this] { return columns(); });
    relayout();
}

void TripleChanceResult::relayout() {
    setFixedSize(int(std::lround(0.32 * screenWidth)), int(std::lround(0.07 * screenWidth)));
}

QList<TripleChanceResult::Column> TripleChanceResult::columns() const {
    QList<Column> out;
    if (!m_results)
        return out;
    for (const auto& r : m_results->results()) {
        // Wheel 3 goes first and wheel 1 last, matching the Triple, Double and Single rows from
        // top to bottom.
        Column c{
            jsonTextForm(r.wheel3Result), jsonTextForm(r.wheel2Result), jsonTextForm(r.wheel1Result), {}};
        // Without a controller the badge stays unset, and the column is painted with its numbers
        // alone.
        if (m_controller)
            c.badge = m_controller->jackpotBadgeOf(r.jackpot);
        out.append(c);
    }
    return out;
}

// Wide enough for the widest number with its badge.
double TripleChanceResult::columnWidth() const {
    const double w = screenWidth;
    const QFontMetricsF fm(uiFont(QStringLiteral("roboto"), 0.012 * w, 700));
    // Starting from "000" keeps columns from getting narrower than three digits when the results
    // are short.
    double widest = fm.horizontalAdvance(QStringLiteral("000"));
    bool badges = false;
    for (const Column& c : columns()) {
        for (const QString& t : {c.triple, c.twoDigits, c.single})
            widest = std::max(widest, fm.horizontalAdvance(t));
        badges = badges || c.badge.has_value();
    }
    // One width serves all columns, so a single badge widens every one of them. At W = 1000 with a
    // widest number of 22 px, it is 22 + 10 + 6 = 38 with badges and 28 without.
    return widest + (badges ? 0.008 * w + 2 : 0) + 0.006 * w;
}

QRectF TripleChanceResult::listRect() const {
    const double w = screenWidth;
    // Centres the label column (0.045 W) and the list (0.26 W) as a pair. At W = 1000 the widget
    // is 320 wide, so the margin is 7.5 and the list runs from 52.5 to 312.5.
    const double left = (width() - (0.045 + 0.26) * w) / 2 + 0.045 * w;
    return QRectF(left, 0, 0.26 * w, height());
}

int TripleChanceResult::maxScroll() const {
    const double content = columnWidth() * (m_results ? m_results->results().size() : 0);
    // The furthest scroll in pixels, at which the last column ends at the list's right edge: 20
    // columns of 38 in a list of 260 give 500. It is 0 when everything fits or there are no
    // results.
    return std::max(0, int(std::ceil(content - listRect().width())));
}

void TripleChanceResult::wheelEvent(QWheelEvent* e) {
    const QPoint d = e->angleDelta();
    // A sideways delta wins over a vertical one, so an ordinary wheel scrolls the list too. A
    // usual notch of 120 moves it 30 px, and a positive delta goes back towards the first column.
    const int step = d.x() != 0 ? d.x() : d.y();
    const int next = std::clamp(m_scroll - step / 4, 0, maxScroll());
    if (next != m_scroll) {
        m_scroll = next;
        update();
    }
    // Accepted even when the list is already at its end, so the event does not travel on to a
    // parent widget.
    e->accept();
}

QList<PictureRequest> TripleChanceResult::pictureRequests() const {
    const qreal dpr = devicePixelRatioF();
    QList<PictureRequest> wanted{{kResultBackground, pictures::deviceSize(QSizeF(size()), dpr)}};
    if (m_controller)
        for (const triple_chance::JackpotModel& j : m_controller->jackpots())
            wanted.append({j.image, pictures::deviceSize(QSizeF(badgeSide(), badgeSide()), dpr)});
    return wanted;
}

double TripleChanceResult::badgeSide() {
    return 0.008 * screenWidth;
}

void TripleChanceResult::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double w = screenWidth;
    pictures::draw(p, rect(), kResultBackground);
    const QRectF list = listRect();
    const double rowH = height() / 3.0;
    const QString labels[] = {QStringLiteral("Triple"), QStringLiteral("Double"), QStringLiteral("Single")};
    const QRectF labelColumn(list.left() - 0.045 * w, 0, 0.045 * w, height());
    for (int r = 0; r < 3; ++r)
        plainText(p, QRectF(labelColumn.left(), r * rowH, labelColumn.width(), rowH), labels[r], 0.012 * w,
                  700, Qt::white);

    // Keeps partly scrolled columns from painting over the row labels. The labels lie outside this
    // clip and therefore have to be drawn before it.
    p.setClipRect(list);
    const QList<Column> cols = columns();
    // The list or the screen size may have changed since the last wheel event, so the stored
    // offset is brought back into range before use.
    m_scroll = std::clamp(m_scroll, 0, maxScroll());
    const double cw = columnWidth();
    const double badge = badgeSide();
    const QFontMetricsF fm(uiFont(QStringLiteral("roboto"), 0.012 * w, 700));
    for (int i = 0; i < cols.size(); ++i) {
        const double x = list.left() + i * cw - m_scroll;
        // Columns entirely outside the list are skipped; those cut by an edge are still drawn and
        // clipped.
        if (x + cw < list.left() || x > list.right())
            continue;
        const QString values[] = {cols[i].triple, cols[i].twoDigits, cols[i].single};
        for (int r = 0; r < 3; ++r) {
            const QRectF cell(x, r * rowH, cw, rowH);
            if (cols[i].badge) {
                // The number and its badge side by side, centred together.
                const double tw = fm.horizontalAdvance(values[r]);
                // The group is the number, a gap of 2 and the badge: a 22 px number with an 8 px
                // badge takes 32, so it starts 16 left of the centre. The number's box gets 1 px
                // extra so that rounding does not elide it.
                const double left = cell.center().x() - (tw + 2 + badge) / 2;
                plainText(p, QRectF(left, cell.top(), tw + 1, rowH), values[r], 0.012 * w, 700, Qt::white);
                pictures::draw(p, QRectF(left + tw + 2, cell.center().y() - badge / 2, badge, badge),
                               *cols[i].badge);
            } else {
                plainText(p, cell, values[r], 0.012 * w, 700, Qt::white, Qt::AlignCenter);
            }
        }
    }
}

// ---- multiplier strip ----

namespace {

// Builds nine paths, from 2x.png to 10x.png, in rising order.
QStringList jackpotBadges() {
    QStringList images;
    for (int m = 2; m <= 10; ++m)
        images << QStringLiteral("assets/jackpot/%1x.png").arg(m);
    return images;
}

} // namespace

SlidingTripleContainerList::SlidingTripleContainerList(QWidget* parent)
    : MultiplierStrip(jackpotBadges(), kGeometry, parent) {
    // Mouse events pass through to whatever lies beneath the strip, so it cannot block taps there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QList<PictureRequest> SlidingTripleContainerList::pictureRequests() const {
    QList<PictureRequest> wanted;
    // The geometry holds fractions of the screen's width, for the badge's height as well as its
    // width.
    const QSizeF badge(kGeometry.badgeWidth * screenWidth, kGeometry.badgeHeight * screenWidth);
    for (const QString& image : images())
        wanted.append({image, pictures::deviceSize(badge, devicePixelRatioF())});
    return wanted;
}

// ---- green button ----

GreenBtnWidget::GreenBtnWidget(QString label, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_label(std::move(label)), m_onTap(std::move(onTap)) {
    // Reads the member because the parameter has already been moved from. The label thus also
    // serves as the object name.
    setObjectName(m_label);
    setCursor(Qt::PointingHandCursor);
    relayout();
}

void GreenBtnWidget::relayout() {
    // The shade (0.15 W by 0.06 H) is a little taller than the button; the widget holds both.
    setFixedSize(int(std::lround(0.15 * screenWidth)), int(std::lround(0.06 * screenHeight)));
}

void GreenBtnWidget::setVeiled(bool veiled) {
    if (veiled == m_veiled)
        return;
    m_veiled = veiled;
    update();
}

// The picture's box, centred in the taller widget: at a screen height of 1000 the widget is 60
// high and the box runs from 5 to 55.
QRectF GreenBtnWidget::boxRect() const {
    const double bh = 0.05 * screenHeight;
    return QRectF(0, (height() - bh) / 2, width(), bh);
}

PictureRequest GreenBtnWidget::pictureRequest() const {
    return {kGreenButton, pictures::deviceSize(boxRect().size(), devicePixelRatioF())};
}

void GreenBtnWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = boxRect();
    pictures::draw(p, box, kGreenButton);
    plainText(p, box, m_label, 0.03 * screenHeight, 700, QColor(0x0B, 0x3D, 0x0B), Qt::AlignCenter);
    // The veil goes on last and covers the whole widget, darkening picture and label alike by
    // about half.
    if (m_veiled) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 128));
        p.drawRoundedRect(rect(), 5, 5);
    }
}

void GreenBtnWidget::mouseReleaseEvent(QMouseEvent* e) {
    // Qt delivers the release to the widget that took the press even if the pointer has since left
    // it, so the position is checked: dragging off the button cancels the tap. A veiled button
    // ignores taps.
    if (m_veiled || e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()))
        return;
    // Calling an empty std::function would throw, so a button without a callback does nothing.
    if (m_onTap)
        m_onTap();
}

// ---- chip bar ----

TripleChanceChipBar::TripleChanceChipBar(TripleChanceController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    setObjectName(QStringLiteral("chipBar"));
    repaintWhenShownChanges(this, controller,
                            [this] { return m_controller ? m_controller->selectedChipIndex() : -1; });
    relayout();
}

void TripleChanceChipBar::relayout() {
    setFixedSize(int(std::lround(0.3 * screenWidth)), int(std::lround(0.08 * screenHeight)));
}

int TripleChanceChipBar::chipCount() const {
    return m_controller ? int(m_controller->chips().size()) : 0;
}

QRectF TripleChanceChipBar::chipRect(int index) const {
    const int n = chipCount();
    // An index out of range gives an empty rectangle, which contains no point.
    if (index < 0 || index >= n)
        return {};
    const double side = std::min(0.03 * screenWidth, height() * 0.9);
    // The space left over is split into n + 1 equal gaps, one before each chip and one after the
    // last. Five chips of 30 in a width of 300 leave gaps of 25, so chips start at 25, 80, 135 and
    // so on.
    const double gap = (width() - n * side) / (n + 1);
    return QRectF(gap + index * (side + gap), (height() - side) / 2, side, side);
}

QRectF TripleChanceChipBar::selectRect(const QRectF& holder) {
    // Grows the holder by a tenth on each side, so a holder of 30 gets a mark of 36 that reaches
    // into the gaps.
    return holder.adjusted(-0.1 * holder.width(), -0.1 * holder.height(), 0.1 * holder.width(),
                           0.1 * holder.height());
}

QList<PictureRequest> TripleChanceChipBar::pictureRequests() const {
    const qreal dpr = devicePixelRatioF();
    QList<PictureRequest> wanted{{kChipBar, pictures::deviceSize(QSizeF(size()), dpr)}};
    if (!m_controller)
        return wanted;
    for (int i = 0; i < chipCount(); ++i) {
        const QRectF holder = chipRect(i);
        // Any chip may become the selected one, so the mark is requested along with each of them.
        wanted.append({kSelected, pictures::deviceSize(selectRect(holder).size(), dpr)});
        wanted.append(
            {m_controller->chips().at(i).image, pictures::deviceSize(chipFace(holder).size(), dpr)});
    }
    return wanted;
}

QRectF TripleChanceChipBar::chipFace(const QRectF& holder) {
    // The inset of 2 px leaves a rim of the holder, or of the selection mark, visible around the
    // chip.
    return holder.adjusted(2, 2, -2, -2);
}

void TripleChanceChipBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    pictures::draw(p, rect(), kChipBar);
    if (!m_controller)
        return;
    const auto& chips = m_controller->chips();
    for (int i = 0; i < chips.size(); ++i) {
        const QRectF holder = chipRect(i);
        // The selection picture takes the place of the dark disc and is not laid over it.
        if (i == m_controller->selectedChipIndex()) {
            pictures::draw(p, selectRect(holder), kSelected);
        } else {
            p.setPen(QPen(QColor(255, 255, 255, 90), 1));
            p.setBrush(QColor(0x1A, 0x1A, 0x1A));
            p.drawEllipse(holder);
        }
        const QRectF chip = chipFace(holder);
        QPainterPath clip;
        clip.addEllipse(chip);
        // The round clip applies to the chip's picture only; restoring drops it again, so neither
        // the value nor the next chip's holder is cut.
        p.save();
        p.setClipPath(clip);
        pictures::draw(p, chip, chips[i].image);
        p.restore();
        const QString value = QString::number(chips[i].value);
        // Looks for a font that fits the value into 80 % of the chip, starting from 0.01 W; the
        // size found is then handed to textWidget.
        const QFont fit =
            card_paint::lineFont(QStringLiteral("roboto"), 0.01 * screenWidth, 900, value, chip.size() * 0.8);
        // Without a line limit the value stays on one line, and the border is switched off,
        // leaving plain black digits.
        exit_pop_up::textWidget(p, chip, value, fit.pixelSize(), 900,
                                {Qt::black, QStringLiteral("roboto"), std::nullopt, false, Qt::AlignCenter});
    }
}

void TripleChanceChipBar::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_controller || e->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < chipCount(); ++i)
        if (chipRect(i).contains(e->position())) {
            // Index and value are passed together and must come from the same entry of the chip
            // list.
            m_controller->selectChips(i, m_controller->chips().at(i).value);
            return;
        }
}

} // namespace vg
