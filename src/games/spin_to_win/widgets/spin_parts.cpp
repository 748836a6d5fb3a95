/*
 * Paints the pieces around the wheel, namely the result strip, the number board, the chip row, the
 * action buttons and the timer block, and turns controller and result data into the texts, colours
 * and fractions they show. The widgets that follow a model keep it in a QPointer and read it
 * afresh while painting, so they hold no copy of the game state and fall back to an empty or idle
 * look once it is gone. They hand repaintWhenShownChanges a snapshot of what they show, so
 * whatever a paint newly depends on has to join that snapshot. Sizes come from the screen metrics,
 * so the owner runs relayout() before it reads a part's size or asks for its pictures.
 */
#include "games/spin_to_win/widgets/spin_parts.h"

#include "framework/picture_store.h"
#include "framework/repaint.h"
#include "framework/screen_metrics.h"
#include "games/common/widgets/card_paint.h"
#include "games/spin_to_win/controller/spin_controller.h"
#include "games/spin_to_win/view_model/spin_result_view_model.h"
#include "shell/widgets/text_widgets.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vg {

namespace spin {

// Status 1 is the betting phase. The padding sets a least width, not a limit: 7 seconds give
// "00:07", and 75 would give "00:75" rather than minutes.
QString timerText(int timerStatus, int timerBetTime) {
    if (timerStatus != 1)
        return QStringLiteral("00:00");
    return QStringLiteral("00:") + QStringLiteral("%1").arg(timerBetTime, 2, 10, QLatin1Char('0'));
}

// The bar fills as time runs out: 40 seconds left give 0, 30 give 0.25 and 0 gives 1. A count
// above 40 would go negative, and the clamp holds it at 0.
double barFraction(int timerStatus, int timerBetTime) {
    if (timerStatus != 1)
        return 0;
    return std::clamp((40.0 - timerBetTime) / 40.0, 0.0, 1.0);
}

QString nextDrawText(const QList<SpinResultModel::Data>& results) {
    // The latest result comes first in the list, so the coming draw is one after it. The cast
    // precedes the addition, which is therefore made in 64 bits.
    if (results.isEmpty() || !results.first().periodNo)
        return {};
    return QString::number(qint64(*results.first().periodNo) + 1);
}

ResultCell resultCell(const SpinController& controller, const SpinResultModel::Data& item) {
    ResultCell cell;
    cell.number = item.winNumber;
    // A result without a number keeps its place in the strip, but its colour 0 is fully
    // transparent, so its fill leaves no mark.
    cell.colour = item.winNumber ? controller.getColorForNumber(*item.winNumber).rgba() : 0;
    if (item.jackpot)
        cell.badge = controller.getJackpotForIndex(*item.jackpot);
    return cell;
}

} // namespace spin

namespace {

// White bold text that stays on one line: the size shrinks until it fits `box`.
void drawFittedText(QPainter& p, const QRectF& box, const QString& text, const QString& family, double size,
                    int weight, QColor colour, Qt::Alignment align = Qt::AlignCenter) {
    p.setFont(card_paint::lineFont(family, size, weight, text, box.size()));
    p.setPen(colour);
    p.drawText(box, align, text);
}

} // namespace

// ---- result strip ----

SpinResult::SpinResult(SpinController* controller, SpinResultViewModel* results, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_results(results) {
    setObjectName(QStringLiteral("spinResult"));
    // The snapshot is the list of cells, compared with ResultCell's own ==. The scroll offset is
    // not in it, which is why scrollTo() asks for its own repaint.
    repaintWhenShownChanges(this, {controller, results}, [this] { return cells(); });
    relayout();
}

QList<spin::ResultCell> SpinResult::cells() const {
    QList<spin::ResultCell> out;
    if (!m_controller || !m_results)
        return out;
    for (const auto& item : m_results->results())
        out << spin::resultCell(*m_controller, item);
    return out;
}

void SpinResult::relayout() {
    setFixedSize(int(std::lround(0.47 * screenWidth)), int(std::lround(0.11 * screenHeight)));
    // The offset is clamped again because a new screen size changes both the content width and the
    // strip's. The size is set first, as scrollTo() reads width().
    scrollTo(m_offset);
    update();
}

// A cell takes 0.043 of the screen width plus a 1 pixel gap. On a screen 1000 wide, 20 results
// need 20 * 44 = 880 against a strip of 470, so the offset can reach 410.
double SpinResult::contentWidth() const {
    const int n = m_results ? int(m_results->results().size()) : 0;
    return n * (0.043 * screenWidth + 1);
}

void SpinResult::scrollTo(double offset) {
    // Content shorter than the strip gives 0 here, which pins the strip at its start and keeps the
    // upper bound of std::clamp from falling below the lower one.
    const double most = std::max(0.0, contentWidth() - width());
    const double clamped = std::clamp(offset, 0.0, most);
    if (clamped == m_offset)
        return;
    m_offset = clamped;
    update();
}

QRectF SpinResult::cellRect(int position) const {
    const double w = 0.043 * screenWidth, h = 0.09 * screenHeight;
    // The step of w + 1 has to match contentWidth(), or the last cells could not be scrolled fully
    // into view. On a screen 1000 high a cell spans 5 to 95 and its badge ends at 105, inside the
    // strip's 110.
    return QRectF(position * (w + 1) - m_offset, 5, w, h);
}

QList<PictureRequest> SpinResult::pictureRequests() const {
    QList<PictureRequest> wanted;
    // All the jackpot pictures are asked for, not just those in the present cells, because a new
    // result may bring another badge without a new layout.
    if (m_controller)
        for (const spin::JackpotModel& j : m_controller->jackpots())
            wanted.append({j.image, pictures::deviceSize(badgeSize, devicePixelRatioF())});
    return wanted;
}

void SpinResult::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QList<spin::ResultCell> all = cells();
    const QString family = QStringLiteral("roboto_bl");
    for (int i = 0; i < all.size(); ++i) {
        const QRectF r = cellRect(i);
        if (r.right() < 0 || r.left() > width())
            continue;
        const spin::ResultCell& cell = all.at(i);
        QPainterPath shape;
        shape.addRoundedRect(r, r.width() * 0.18, r.width() * 0.18);
        p.fillPath(shape, QColor::fromRgba(cell.colour));
        // The test is for a number being present, not for its value: a winning 0 is drawn as "0".
        if (cell.number)
            drawFittedText(p, r, QString::number(*cell.number), family, textSize(0.045, 20), 700, Qt::white);
        if (cell.badge) {
            // Centred under the cell, its bottom 10 below the cell's.
            const QRectF badge(r.center().x() - badgeSize.width() / 2, r.bottom() + 10 - badgeSize.height(),
                               badgeSize.width(), badgeSize.height());
            pictures::draw(p, badge, *cell.badge);
        }
    }
}

void SpinResult::mousePressEvent(QMouseEvent* e) {
    // The pointer and the offset are both kept from the press, and each move is reckoned from them
    // instead of from the previous move. A press at 300 with offset 100, dragged to 260, gives
    // 140, and going back to 300 gives 100 again, even after the drag has run into an end.
    m_dragFrom = e->position().x();
    m_dragOffset = m_offset;
}

void SpinResult::mouseMoveEvent(QMouseEvent* e) {
    // A move event carries no single button, so the held buttons are tested.
    if (e->buttons() & Qt::LeftButton)
        scrollTo(m_dragOffset - (e->position().x() - m_dragFrom));
}

void SpinResult::wheelEvent(QWheelEvent* e) {
    const QPoint d = e->angleDelta();
    // A sideways delta wins over an upright one. Halving it makes a usual notch of 120 scroll 60
    // pixels, and a positive delta goes towards the latest result.
    scrollTo(m_offset - (d.x() != 0 ? d.x() : d.y()) / 2.0);
    // The event is taken even when the strip stands at an end, so it does not travel on to the
    // parent.
    e->accept();
}

// ---- board ----

SpinBetGrid::SpinBetGrid(SpinController* controller, std::function<void(int)> onCell, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_onCell(std::move(onCell)) {
    setObjectName(QStringLiteral("spinBetGrid"));
    if (controller)
        repaintWhenShownChanges(this, controller, [this] {
            // The amounts follow the order of numbers(). Being optional, they tell a cell without
            // a bet from one holding 0.
            QList<std::optional<int>> amounts;
            if (m_controller)
                for (int number : m_controller->numbers())
                    amounts << m_controller->amountOn(number);
            return std::pair(showsOpen(), amounts);
        });
    relayout();
}

bool SpinBetGrid::showsOpen() const {
    return m_controller && m_controller->bettingOpen();
}

void SpinBetGrid::relayout() {
    setFixedSize(int(std::lround(0.45 * screenWidth)), int(std::lround(0.362 * screenHeight)));
    update();
}

QRectF SpinBetGrid::cellRect(int index) const {
    // The layout has exactly ten places. Any other index gets an empty rectangle, which contains
    // no point.
    if (index < 0 || index >= 10)
        return {};
    constexpr double gap = 5;
    // Five cells share the width with four gaps. On a 1000 by 600 screen the board is 450 by 217,
    // so a cell is 86 wide and 86 / 0.974 = 88.3 high. On a 1000 by 400 screen the board is 145
    // high and the limit below cuts the cells to 70.
    const double w = (width() - 4 * gap) / 5;
    double h = w / 0.974;
    // On a screen lower than wide the two rows keep to the board's height.
    h = std::min(h, (height() - gap) / 2);
    // Cells run row by row: index 7 is column 2 of row 1, counting from 0.
    return QRectF((index % 5) * (w + gap), (index / 5) * (h + gap), w, h);
}

// Uses the same rectangles as the painting, so what is seen is what is hit. A tap in the gap
// between two cells yields nothing.
std::optional<int> SpinBetGrid::numberAt(const QPointF& at) const {
    if (!m_controller)
        return std::nullopt;
    const auto& numbers = m_controller->numbers();
    for (int i = 0; i < numbers.size() && i < 10; ++i)
        if (cellRect(i).contains(at))
            return numbers.at(i);
    return std::nullopt;
}

void SpinBetGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_controller)
        return;
    const QColor fill = QColor::fromRgba(showsOpen() ? openColour : closedColour);
    const auto& numbers = m_controller->numbers();
    const double boxW = 0.06 * screenWidth, boxH = 0.05 * screenHeight;
    for (int i = 0; i < numbers.size() && i < 10; ++i) {
        const QRectF r = cellRect(i);
        QPainterPath shape;
        shape.addRoundedRect(r, r.width() * 0.08, r.width() * 0.08);
        p.fillPath(shape, fill);
        p.strokePath(shape, QPen(QColor(255, 255, 255, 90), 1.5));
        // The white box is held to 90% of the cell's width and 40% of its height, so that it stays
        // inside a small cell and leaves room for the number above it.
        const double bw = std::min(boxW, r.width() * 0.9), bh = std::min(boxH, r.height() * 0.4);
        const QRectF box(r.center().x() - bw / 2, r.bottom() - bh - r.height() * 0.06, bw, bh);
        const QRectF numberArea(r.left(), r.top(), r.width(), box.top() - r.top());
        drawFittedText(p, numberArea, QString::number(numbers.at(i)), QStringLiteral("roboto_bl"),
                       textSize(0.06, 26), 700, Qt::white);
        QPainterPath plate;
        plate.addRoundedRect(box, bh * 0.2, bh * 0.2);
        p.fillPath(plate, Qt::white);
        // Without an amount the plate is left blank instead of showing 0.
        if (const auto amount = m_controller->amountOn(numbers.at(i)))
            drawFittedText(p, box.adjusted(2, 0, -2, 0), QString::number(*amount), QString(),
                           textSize(0.03, 14), 700, Qt::black);
    }
}

void SpinBetGrid::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    // The cell under the release counts, not the one under the press. The betting phase is not
    // tested here, so the callback receives taps on a closed board too.
    if (const auto number = numberAt(e->position()); number && m_onCell)
        m_onCell(*number);
}

// ---- chip row ----

SpinCoinList::SpinCoinList(SpinController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    setObjectName(QStringLiteral("spinCoinList"));
    // The chosen index alone is watched, so controller changes such as the countdown leave this
    // row unpainted.
    if (controller)
        repaintWhenShownChanges(this, controller,
                                [this] { return m_controller ? m_controller->selectedChipIndex() : -1; });
    relayout();
}

void SpinCoinList::relayout() {
    setFixedSize(int(std::lround(0.45 * screenWidth)), int(std::lround(0.16 * screenHeight)));
    update();
}

QRectF SpinCoinList::circleRect(int index) const {
    const int n = m_controller ? int(m_controller->chips().size()) : 0;
    if (index < 0 || index >= n)
        return {};
    const double w = 0.09 * screenWidth, h = 0.16 * screenHeight;
    // Spread evenly: equal gaps round and between the chips.
    const double gap = std::max(0.0, (width() - n * w) / (n + 1));
    return QRectF(gap + index * (w + gap), (height() - h) / 2, w, h);
}

// A little smaller than the chip's own box and on the same centre, so the green circle can show
// round the picture. An index outside the chips would give a box round the origin, so callers pass
// valid ones.
QRectF SpinCoinList::imageBox(int index) const {
    const QRectF r = circleRect(index);
    const double iw = 0.08 * screenWidth, ih = 0.15 * screenHeight;
    return QRectF(r.center().x() - iw / 2, r.center().y() - ih / 2, iw, ih);
}

QList<PictureRequest> SpinCoinList::pictureRequests() const {
    QList<PictureRequest> wanted;
    if (!m_controller)
        return wanted;
    for (int i = 0; i < m_controller->chips().size(); ++i) {
        const QString& image = m_controller->chips().at(i).image;
        // The size asked for is that of the picture after fitting, as paintEvent() draws it. It
        // follows the layout, so a list taken before relayout() would carry the old sizes.
        wanted.append(
            {image, pictures::deviceSize(pictures::fitted(imageBox(i), image).size(), devicePixelRatioF())});
    }
    return wanted;
}

void SpinCoinList::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_controller)
        return;
    const auto& chips = m_controller->chips();
    for (int i = 0; i < chips.size(); ++i) {
        const QRectF r = circleRect(i);
        // The box is seldom square, so the circle takes its shorter side. It is painted before the
        // picture and therefore lies behind it.
        const double d = std::min(r.width(), r.height());
        const QRectF circle(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
        if (i == m_controller->selectedChipIndex()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(chosenColour));
            p.drawEllipse(circle);
        }
        const QRectF box = imageBox(i);
        const QRectF face = pictures::fitted(box, chips.at(i).image);
        pictures::drawFitted(p, box, chips.at(i).image);
        // The value keeps to the middle 60% of the fitted picture's width and 40% of its height,
        // measured on the picture and not on the box round it.
        const QRectF label =
            face.adjusted(face.width() * 0.2, face.height() * 0.3, -face.width() * 0.2, -face.height() * 0.3);
        // Dark on the chip's light middle.
        drawFittedText(p, label, QString::number(chips.at(i).value), QStringLiteral("roboto_slab_bl"),
                       textSize(0.03, 16), 700, QColor(0x2a, 0x12, 0x04));
    }
}

void SpinCoinList::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_controller || e->button() != Qt::LeftButton)
        return;
    const auto& chips = m_controller->chips();
    for (int i = 0; i < chips.size(); ++i) {
        const QRectF r = circleRect(i);
        const double d = std::min(r.width(), r.height());
        const QPointF off = e->position() - r.center();
        // The hit area is the painted circle, not its box. On a 1000 by 600 screen the box is 90
        // by 96 and the radius 45, so a tap 50 pixels from the centre misses.
        if (std::hypot(off.x(), off.y()) <= d / 2) {
            m_controller->selectIndex(i, chips.at(i).value);
            return;
        }
    }
}

// ---- action button ----

SpinBtn::SpinBtn(QString label, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_label(std::move(label)), m_onTap(std::move(onTap)) {
    // Read from the member, since the parameter has already been moved from.
    setObjectName(m_label);
    setCursor(Qt::PointingHandCursor);
    relayout();
}

void SpinBtn::setColour(QColor colour) {
    // The page sets the colour at every notification it handles, so an unchanged one must cost no
    // repaint.
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void SpinBtn::relayout() {
    setFixedSize(int(std::lround(0.12 * screenWidth)), int(std::lround(0.12 * screenHeight)));
    update();
}

void SpinBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double shadow = std::max(2.0, height() * 0.05);
    // The box is drawn in to leave room for the shadow, because painting is clipped to the widget.
    // Below it, the inset of 1.4 times the shadow holds the widest copy, which grows by 1.2 times.
    const QRectF box = QRectF(rect()).adjusted(shadow, shadow * 0.6, -shadow, -shadow * 1.4);
    const double radius = box.height() * 0.18;
    // The soft shadow: a few widening, fading copies below the box.
    for (int i = 3; i >= 1; --i) {
        QPainterPath s;
        const double grow = shadow * i / 3;
        s.addRoundedRect(box.adjusted(-grow, -grow * 0.3, grow, grow * 1.2), radius + grow, radius + grow);
        // The three copies overlap next to the box, so their faint black adds up there and thins
        // out towards the edge.
        p.fillPath(s, QColor(0, 0, 0, 30));
    }
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    p.fillPath(shape, m_colour);
    QLinearGradient gloss(box.topLeft(), box.bottomLeft());
    gloss.setColorAt(0, QColor(255, 255, 255, 60));
    gloss.setColorAt(0.5, QColor(255, 255, 255, 0));
    p.fillPath(shape, gloss);
    drawFittedText(p, box.adjusted(4, 0, -4, 0), m_label, QStringLiteral("roboto_bl"), textSize(0.035, 18),
                   600, Qt::white);
}

void SpinBtn::mouseReleaseEvent(QMouseEvent* e) {
    // The release comes to the pressed widget even when the pointer has left it, so the test lets
    // a player slide off the button to cancel.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap();
}

// ---- timer block ----

SpinTimer::SpinTimer(SpinController* controller, SpinResultViewModel* results, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_results(results) {
    setObjectName(QStringLiteral("spinTimer"));
    repaintWhenShownChanges(this, {controller, results},
                            [this] { return std::tuple(text(), fraction(), drawNumber()); });
    relayout();
}

QString SpinTimer::text() const {
    // Without a controller the block reads as outside the betting phase: "00:00" and, in
    // fraction(), an empty bar.
    return m_controller ? spin::timerText(m_controller->timerStatus(), m_controller->timerBetTime())
                        : spin::timerText(0, 0);
}

double SpinTimer::fraction() const {
    return m_controller ? spin::barFraction(m_controller->timerStatus(), m_controller->timerBetTime()) : 0;
}

QString SpinTimer::drawNumber() const {
    return m_results ? spin::nextDrawText(m_results->results()) : QString();
}

void SpinTimer::relayout() {
    setFixedSize(int(std::lround(0.2 * screenWidth)), int(std::lround(0.324 * screenHeight)));
    update();
}

// Starts at half the block's height and is at least 8 high. On a screen 1000 high the block is
// 324: the bar runs from 162 to 197, the dark panel ends near 227 and the draw number's plate
// begins near 246.
QRectF SpinTimer::barRect() const {
    const double h = std::max(8.0, 0.035 * screenHeight);
    return QRectF(width() * 0.1, height() * 0.5, width() * 0.8, h);
}

void SpinTimer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A dark panel behind the countdown and the bar, a light plate for the draw number.
    const QRectF panel = QRectF(rect()).adjusted(2, 2, -2, -height() * 0.3);
    QPainterPath back;
    back.addRoundedRect(panel, panel.height() * 0.12, panel.height() * 0.12);
    p.fillPath(back, QColor(0x12, 0x04, 0x24, 220));
    p.strokePath(back, QPen(QColor(0xf0, 0xc0, 0x40), 2));
    const QRectF digits(panel.left(), panel.top(), panel.width(), barRect().top() - panel.top());
    drawFittedText(p, digits.adjusted(6, 0, -6, 0), text(), QString(), 0.06 * screenHeight, 700, Qt::white);

    const QRectF bar = barRect();
    QPainterPath track;
    track.addRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    p.fillPath(track, QColor(255, 255, 255, 50));
    const double f = fraction();
    if (f > 0) {
        // The gradient spans the whole bar and the clip uncovers part of it, so a colour keeps its
        // place while the bar grows. With 10 seconds left f is 0.75.
        QLinearGradient g(bar.topLeft(), bar.topRight());
        g.setColorAt(0, QColor(0xFF0BCE1Au));
        g.setColorAt(0.5, QColor(0xFFE5FD01u));
        g.setColorAt(1, QColor(0xFFFD6501u));
        p.save();
        // One pixel is spared above and below for the smoothed edge. The clip is undone
        // afterwards, or it would cut off the plate drawn next.
        p.setClipRect(QRectF(bar.left(), bar.top() - 1, bar.width() * f, bar.height() + 2));
        p.fillPath(track, g);
        p.restore();
    }

    const QRectF plate(width() * 0.15, height() * 0.76, width() * 0.7, height() * 0.2);
    QPainterPath label;
    label.addRoundedRect(plate, plate.height() * 0.3, plate.height() * 0.3);
    p.fillPath(label, QColor(0xf6, 0xe7, 0xc0));
    p.strokePath(label, QPen(QColor(0xb0, 0x80, 0x20), 1.5));
    drawFittedText(p, plate.adjusted(6, 0, -6, 0), drawNumber(), QString(), textSize(0.03, 14), 700,
                   Qt::black);
}

} // namespace vg
