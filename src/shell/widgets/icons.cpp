/*
 * Draws two single-colour icons as vector shapes, with coordinates given as fractions of a square
 * centred in the given box, so they scale without distortion. Both save the painter's state first
 * and restore it at the end, leaving the caller's pen and brush as they were.
 */
#include "shell/widgets/icons.h"

#include <QPainter>
#include <QPainterPath>

namespace vg {

namespace {

// A box of 40 by 30 gives a square of 30, inset by 5 at the left and right.
QRectF centredSquare(const QRectF& box) {
    const qreal side = std::min(box.width(), box.height());
    QRectF square(0, 0, side, side);
    square.moveCenter(box.center());
    return square;
}

} // namespace

void paintPersonIcon(QPainter& painter, const QRectF& box, const QColor& color) {
    const QRectF s = centredSquare(box);
    const qreal u = s.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Head.
    painter.drawEllipse(QRectF(s.left() + 0.3 * u, s.top() + 0.08 * u, 0.4 * u, 0.4 * u));
    // Shoulders: the upper half of an ellipse.
    QPainterPath body;
    // The ellipse's centre lies at 0.56 + 0.36 = 0.92 of the height, so its upper half spans 0.56
    // to 0.92.
    const QRectF torso(s.left() + 0.12 * u, s.top() + 0.56 * u, 0.76 * u, 0.72 * u);
    body.moveTo(torso.left(), torso.center().y());
    // Starts at the left end and sweeps clockwise over the top; a positive sweep would draw the
    // lower half.
    body.arcTo(torso, 180, -180);
    body.closeSubpath();
    painter.drawPath(body);
    painter.restore();
}

void paintLockIcon(QPainter& painter, const QRectF& box, const QColor& color) {
    const QRectF s = centredSquare(box);
    const qreal u = s.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Shackle.
    QPen pen(color, 0.1 * u, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF shackle(s.left() + 0.3 * u, s.top() + 0.1 * u, 0.4 * u, 0.4 * u);
    QPainterPath arc;
    // The legs run down to 0.46 while the body starts at 0.44, so the overlap hides the joint.
    arc.moveTo(shackle.left(), s.top() + 0.46 * u);
    arc.lineTo(shackle.left(), shackle.center().y());
    arc.arcTo(shackle, 180, -180);
    arc.lineTo(shackle.right(), s.top() + 0.46 * u);
    painter.drawPath(arc);
    // Body with a keyhole cut out.
    QPainterPath lock;
    lock.addRoundedRect(QRectF(s.left() + 0.18 * u, s.top() + 0.44 * u, 0.64 * u, 0.48 * u), 0.06 * u,
                        0.06 * u);
    QPainterPath hole;
    hole.addEllipse(QPointF(s.center().x(), s.top() + 0.66 * u), 0.07 * u, 0.07 * u);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Subtracting the hole leaves it unpainted, so the background shows through whatever its
    // colour.
    painter.drawPath(lock.subtracted(hole));
    painter.restore();
}

} // namespace vg
