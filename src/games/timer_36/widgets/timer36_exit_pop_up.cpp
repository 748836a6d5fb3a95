/*
 * Draws a question over a background picture with two picture buttons below it, and turns a
 * left-button release on one of them into an action. The rectangle methods compute the layout
 * afresh from the widget's size and the pictures' sizes, and painting and hit testing both call
 * them, so a button reacts where it is drawn. One button runs the given callback; the other emits
 * closeRequested and leaves the closing to the host.
 */
#include "games/timer_36/widgets/timer36_exit_pop_up.h"

#include "framework/picture_store.h"
#include "framework/screen_metrics.h"
#include "shell/widgets/text_widgets.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vg::timer36 {

const QString ExitPopUp::question = QStringLiteral("Are you sure You want to\ngoto Lobby?");

namespace {

QFont questionFont() {
    return uiFont(QStringLiteral("roboto"), 18, 900);
}

} // namespace

ExitPopUp::ExitPopUp(QString text, std::function<void()> onYes, QString background, QWidget* parent)
    : QWidget(parent), m_text(std::move(text)), m_onYes(std::move(onYes)),
      m_background(std::move(background)) {
    setObjectName(QStringLiteral("timer36ExitPopUp"));
    setAttribute(Qt::WA_TranslucentBackground);
}

QSize ExitPopUp::sizeHint() const {
    return QSizeF(.5 * screenWidth, .6 * screenHeight).toSize();
}

QSizeF ExitPopUp::buttonSize(const char* image) const {
    // An unknown picture size falls back to 200 x 80, so the button still has a place. A 240 x 96
    // picture gives the same 200 x 80 through the division.
    const QSize natural = PictureStore::instance().naturalSize(QString::fromLatin1(image));
    return natural.isValid() ? QSizeF(natural) / 1.2 : QSizeF(200, 80);
}

double ExitPopUp::textHeight() const {
    // One line per newline plus one, so the question counts as two. The font must match the one
    // paintEvent sets.
    const QFontMetricsF metrics(questionFont());
    return metrics.height() * (m_text.count(QLatin1Char('\n')) + 1);
}

// A column spaced evenly: the text, then the row of the two pictures.
QRectF ExitPopUp::textRect() const {
    const double row = std::max(buttonSize(yesImage).height(), buttonSize(noImage).height());
    // A third of the free height goes above the text, between text and row, and below the row: 300
    // high with 60 of text and a row of 80 gives gaps of 53.3. With no room left the gap is zero,
    // not negative.
    const double gap = std::max(0.0, (height() - textHeight() - row) / 3);
    return QRectF(0, gap, width(), textHeight());
}

QRectF ExitPopUp::yesRect() const {
    const QSizeF yes = buttonSize(yesImage), no = buttonSize(noImage);
    const double row = std::max(yes.height(), no.height());
    const double top = textRect().bottom() + std::max(0.0, (height() - textHeight() - row) / 3);
    const double gap = std::max(0.0, (width() - yes.width() - no.width()) / 3);
    return QRectF(QPointF(gap, top + (row - yes.height()) / 2), yes);
}

QRectF ExitPopUp::noRect() const {
    const QSizeF yes = buttonSize(yesImage), no = buttonSize(noImage);
    const QRectF y = yesRect();
    const double row = std::max(yes.height(), no.height());
    const double gap = std::max(0.0, (width() - yes.width() - no.width()) / 3);
    // Undoes the centring done in yesRect to get back the row's top, so pictures of different
    // heights share one middle line.
    const double top = y.top() - (row - yes.height()) / 2;
    return QRectF(QPointF(y.right() + gap, top + (row - no.height()) / 2), no);
}

void ExitPopUp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    pictures::draw(p, rect(), m_background);
    p.setFont(questionFont());
    p.setPen(Qt::white);
    p.drawText(textRect(), Qt::AlignCenter, m_text);
    pictures::draw(p, yesRect(), QString::fromLatin1(yesImage));
    pictures::draw(p, noRect(), QString::fromLatin1(noImage));
}

// The box takes its taps: only a tap outside it reaches the barrier.
void ExitPopUp::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void ExitPopUp::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (yesRect().contains(event->position())) {
        if (m_onYes)
            m_onYes();
    } else if (noRect().contains(event->position())) {
        emit closeRequested();
    }
}

} // namespace vg::timer36
