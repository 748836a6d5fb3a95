/*
 * Lays out and paints four betting areas over a picture with a cancel image above it, and turns
 * left-button releases into signals. No rectangle is stored: the cancel image's height sets the
 * content's top, that places the picture, the strip is centred on the picture, and areas and chips
 * are derived from the strip. Painting and hit testing share these rectangles, so what is drawn is
 * what responds. A tap leaves the stakes untouched; they change through setStakes.
 */
#include "games/timer_36/widgets/neighbour_bets_dialog.h"

#include "framework/picture_store.h"
#include "framework/screen_metrics.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace vg {

namespace {

const QString cancelImage = QStringLiteral("assets/timer_36/cancel.png");
const QString pictureImage = QStringLiteral("assets/timer_36/blue_neighbour.png");
// Widths of the areas, as fractions of the screen width, from the left; the last takes the rest
// of the strip.
constexpr double areaWidths[4] = {.2, .18, .2, .13};

double w() {
    return screenWidth;
}
double h() {
    return screenHeight;
}

} // namespace

TimerNeighbourDialog::TimerNeighbourDialog(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

QSizeF TimerNeighbourDialog::cancelSize() const {
    // Shown at half its pixel size.
    return QSizeF(PictureStore::instance().naturalSize(cancelImage)) / 2;
}

QSize TimerNeighbourDialog::sizeHint() const {
    return QSizeF(.8 * w(), cancelSize().height() + .3 * h()).toSize();
}

// Zero, give or take rounding, at the size sizeHint asks for; negative if the dialog is shorter
// than its content.
double TimerNeighbourDialog::contentTop() const {
    // The button above the picture, the two centred together in the dialog.
    return (height() - cancelSize().height() - .3 * h()) / 2;
}

QRectF TimerNeighbourDialog::pictureRect() const {
    return QRectF((width() - .8 * w()) / 2, contentTop() + cancelSize().height(), .8 * w(), .3 * h());
}

QRectF TimerNeighbourDialog::cancelRect() const {
    const QSizeF size = cancelSize();
    return QRectF(QPointF(pictureRect().right() - size.width(), contentTop()), size);
}

QRectF TimerNeighbourDialog::stripRect() const {
    QRectF strip(0, 0, .71 * w(), .11 * h());
    strip.moveCenter(pictureRect().center());
    return strip;
}

// With a screen width of 1000 and a strip starting at 45, the areas start at 45, 245, 425 and 625,
// and the last ends at 755. An index out of range gives an empty rectangle.
QRectF TimerNeighbourDialog::areaRect(int index) const {
    if (index < 0 || index >= int(areaIds.size()))
        return {};
    const QRectF strip = stripRect();
    double left = strip.left();
    for (int i = 0; i < index; ++i)
        left += areaWidths[i] * w();
    const double right = index == int(areaIds.size()) - 1 ? strip.right() : left + areaWidths[index] * w();
    return QRectF(left, strip.top(), right - left, strip.height());
}

QRectF TimerNeighbourDialog::chipRect(int index) const {
    QRectF chip(0, 0, .03 * w(), .03 * w());
    chip.moveCenter(areaRect(index).center());
    return chip;
}

// Edges count as inside, so on a shared border the lower index wins.
int TimerNeighbourDialog::areaAt(QPointF point) const {
    for (int i = 0; i < int(areaIds.size()); ++i)
        if (areaRect(i).contains(point))
            return areaIds[size_t(i)];
    return 0;
}

void TimerNeighbourDialog::setStakes(const timer36::Stakes& stakes) {
    for (int i = 0; i < int(areaIds.size()); ++i) {
        const int id = areaIds[size_t(i)];
        // Presence is compared as well as value because paintEvent draws a chip for any id
        // present, whatever its stake.
        if (stakes.contains(id) != m_stakes.contains(id) || stakes.value(id) != m_stakes.value(id))
            update(chipRect(i).toAlignedRect().adjusted(-2, -2, 2, 2));
    }
    // Stored after the loop, which needs the old stakes to find the chips to repaint.
    m_stakes = stakes;
}

void TimerNeighbourDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    pictures::draw(p, cancelRect(), cancelImage);
    pictures::draw(p, pictureRect(), pictureImage);
    // The chips lie flat on their areas.
    for (int i = 0; i < int(areaIds.size()); ++i) {
        const int id = areaIds[size_t(i)];
        if (m_stakes.contains(id))
            timer36::paintChipStack(p, p.transform(), chipRect(i), m_stakes.value(id), w(), .01);
    }
}

void TimerNeighbourDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (cancelRect().contains(event->position())) {
        emit cancelled();
        return;
    }
    // 0 means no area was hit, so no id in areaIds may be 0.
    if (const int id = areaAt(event->position()))
        emit areaTapped(id);
}

} // namespace vg
