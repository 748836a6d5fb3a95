/*
 * Builds and paints a fixed-size notice with a warning triangle, a title, wrapped text and one OK
 * button. The constructor lays everything out, then fixes the size from the screen width and the
 * height the text needs at that width. Pressing OK only emits a signal; closing the dialog and
 * ending the session are up to whoever connects to it.
 */
#include "shell/session_dialog.h"

#include "framework/screen_metrics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace vg {

namespace {

// An orange rounded warning triangle.
class WarningIcon : public QWidget {
public:
    explicit WarningIcon(QWidget* parent) : QWidget(parent) { setFixedSize(30, 30); }

protected:
    // The coordinates fit the fixed 30 by 30 box. The wide round-joined pen, in the same colour as
    // the fill, is what rounds the corners.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath tri;
        tri.moveTo(15, 3);
        tri.lineTo(28, 26);
        tri.lineTo(2, 26);
        tri.closeSubpath();
        QPen pen(QColor(0xFF, 0x98, 0x00), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(QColor(0xFF, 0x98, 0x00));
        p.drawPath(tri);
        p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(15, 10), QPointF(15, 18));
        p.drawPoint(QPointF(15, 22));
    }
};

} // namespace

SessionDialog::SessionDialog(const QString& title, const QString& content, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("sessionDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(new WarningIcon(this));
    m_title = new QLabel(title, this);
    // Plain text keeps markup in a caller's title from being interpreted.
    m_title->setTextFormat(Qt::PlainText);
    QFont tf = m_title->font();
    tf.setBold(true);
    tf.setPixelSize(20);
    m_title->setFont(tf);
    m_title->setStyleSheet(QStringLiteral("color: black;"));
    titleRow->addWidget(m_title, 1);
    layout->addLayout(titleRow);

    m_content = new QLabel(content, this);
    m_content->setTextFormat(Qt::PlainText);
    QFont cf = m_content->font();
    cf.setPixelSize(16);
    m_content->setFont(cf);
    m_content->setWordWrap(true);
    m_content->setStyleSheet(QStringLiteral("color: #333333;"));
    layout->addWidget(m_content);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setCursor(Qt::PointingHandCursor);
    m_ok->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #448AFF; border: none;"
                                       " border-radius: 8px; padding: 8px 22px; font-size: 15px; }"));
    layout->addWidget(m_ok, 0, Qt::AlignRight);
    connect(m_ok, &QPushButton::clicked, this, &SessionDialog::okPressed);

    // About a third of the screen, kept within 300 to 560: a screenWidth of 1000 gives 320, 800
    // gives 256 and so 300, 1920 gives 614.4 and so 560.
    const int w = int(qBound(300.0, 0.32 * screenWidth, 560.0));
    layout->activate();
    // Wrapped text grows taller as the width shrinks, so the height is asked for at the chosen
    // width; the plain hint serves only a layout without that dependency.
    const int h =
        layout->hasHeightForWidth() ? layout->totalHeightForWidth(w) : layout->totalSizeHint().height();
    setFixedSize(w, h);
}

QString SessionDialog::defaultTitle() {
    return QStringLiteral("Session Expired");
}

QString SessionDialog::defaultContent() {
    return QStringLiteral(
        "Someone else has logged in with your username and password.\nPlease login again to continue.");
}

QString SessionDialog::title() const {
    return m_title->text();
}
QString SessionDialog::content() const {
    return m_content->text();
}

void SessionDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(rect(), 16, 16);
}

} // namespace vg
