/*
 * Shows the win notice over the game page and takes it down by a ten-second timer.
 * showTrChWinToast removes a notice that is still up, inserts a new WinNoticeEntry into the
 * overlay and starts the timer; the entry paints itself from the four texts it was given. The
 * static winToastEntry and isWinToastShown are what links the showing to the later removal.
 */
#include "games/triple_chance/view_model/tc_utils.h"

#include "framework/environment.h"
#include "framework/overlay.h"
#include "framework/picture_store.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "shell/widgets/text_widgets.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace vg::triple_chance {

namespace {

const QString kBackground = QStringLiteral("assets/triple_chance/t_win_bg.png");
const QColor kBrown = QColor::fromRgba(0xFF5C350A);

// Used both for placing the notice and for requesting its picture. Both callers round it with
// toSize(), so the picture is asked for at the size the widget gets.
QSizeF noticeSize() {
    return QSizeF(0.5 * screenWidth, 0.45 * screenHeight);
}

} // namespace

// paintEvent has its own copy of these labels because it colours label and amount separately, so a
// change of wording has to be made in both places.
QStringList WinNotice::rowTexts() const {
    return {QStringLiteral("SINGLE  : ") + singleAmount, QStringLiteral("DOUBLE  : ") + doubleAmount,
            QStringLiteral("TRIPLE  : ") + tripleAmount};
}

WinNoticeEntry::WinNoticeEntry(WinNotice notice, QWidget* parent)
    : QWidget(parent), m_notice(std::move(notice)) {
    setObjectName(QStringLiteral("trChWinNotice"));
    setAttribute(Qt::WA_TranslucentBackground);
}

// An accepted press is not passed on to the parent widget. Nothing else happens, so a click does
// not close the notice.
void WinNoticeEntry::mousePressEvent(QMouseEvent* e) {
    e->accept();
}

void WinNoticeEntry::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    pictures::draw(p, box, kBackground);

    const QFont titleFont = uiFont(QStringLiteral("roboto"), 28, 900);
    const QFont amountFont = uiFont(QStringLiteral("roboto"), 20, 900);
    const QFont rowFont = uiFont(QStringLiteral("roboto"), 11, 900);
    const QString title = QStringLiteral("YOU HAVE WON");
    const QFontMetricsF titleMetrics(titleFont);
    const QSizeF amountBox(0.25 * screenWidth, 0.09 * screenHeight);
    const QSizeF rowBox(0.4 * screenWidth, 0.055 * screenHeight);
    const double gap = 5;
    // The column is measured before anything in it is painted, so that it can be centred as a
    // whole; `y` then moves down part by part. The gap counts once, between the amount box and the
    // row box.
    const double columnHeight = titleMetrics.height() + amountBox.height() + gap + rowBox.height();
    double y = box.center().y() - columnHeight / 2;

    // The title: a black outline under the brown letters.
    QPainterPath letters;
    // addText places text by its baseline, so the ascent is added to get there from the top of the
    // line.
    letters.addText(box.center().x() - titleMetrics.horizontalAdvance(title) / 2, y + titleMetrics.ascent(),
                    titleFont, title);
    // A stroke runs along both sides of the contour. Filling afterwards covers its inner half, so
    // the outline does not thin the letters.
    p.strokePath(letters, QPen(Qt::black, 1));
    p.fillPath(letters, kBrown);
    y += titleMetrics.height();

    // Captures `y` by reference, so each call draws at the current height. It leaves the painter
    // without a pen, so a pen must be set again before text is drawn.
    const auto roundedBox = [&](const QSizeF& size) {
        const QRectF r(box.center().x() - size.width() / 2, y, size.width(), size.height());
        p.setPen(Qt::NoPen);
        p.setBrush(kBrown);
        p.drawRoundedRect(r, 10, 10);
        return r;
    };
    const QRectF amountRect = roundedBox(amountBox);
    p.setFont(amountFont);
    p.setPen(Qt::white);
    p.drawText(amountRect, Qt::AlignCenter, m_notice.winAmount);
    y += amountBox.height() + gap;

    // Three labelled amounts spread evenly: the label yellow, the amount white.
    const QRectF rowRect = roundedBox(rowBox);
    const QFontMetricsF rowMetrics(rowFont);
    const QStringList labels = {QStringLiteral("SINGLE  : "), QStringLiteral("DOUBLE  : "),
                                QStringLiteral("TRIPLE  : ")};
    const QStringList amounts = {m_notice.singleAmount, m_notice.doubleAmount, m_notice.tripleAmount};
    double itemsWidth = 0;
    for (int i = 0; i < 3; ++i)
        itemsWidth += rowMetrics.horizontalAdvance(labels[i] + amounts[i]);
    // Four equal gaps: before, between and after the three items. A row 400 wide with items of 280
    // in total gets (400 - 280) / 4 = 30. Items wider than the row give 0, so they start at its
    // left edge and not outside it.
    const double space = qMax(0.0, (rowRect.width() - itemsWidth) / 4);
    double x = rowRect.left() + space;
    p.setFont(rowFont);
    for (int i = 0; i < 3; ++i) {
        const double labelWidth = rowMetrics.horizontalAdvance(labels[i]);
        const double amountWidth = rowMetrics.horizontalAdvance(amounts[i]);
        p.setPen(Qt::yellow);
        p.drawText(QRectF(x, rowRect.top(), labelWidth, rowRect.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   labels[i]);
        p.setPen(Qt::white);
        p.drawText(QRectF(x + labelWidth, rowRect.top(), amountWidth, rowRect.height()),
                   Qt::AlignVCenter | Qt::AlignLeft, amounts[i]);
        x += labelWidth + amountWidth + space;
    }
}

QPointer<QWidget> Utils::winToastEntry;
bool Utils::isWinToastShown = false;

void Utils::showTrChWinToast(const QString& winAmount, const QString& singleAmount,
                             const QString& doubleAmount, const QString& tripleAmount, PageContext context) {
    // The QPointer turns null by itself when the widget is destroyed elsewhere, so the flag alone
    // does not prove that there is still something to remove.
    if (isWinToastShown && winToastEntry)
        Overlay::remove(winToastEntry);
    auto* entry = new WinNoticeEntry({winAmount, singleAmount, doubleAmount, tripleAmount});
    winToastEntry = entry;
    Overlay::insert(Overlay::hostFor(context.page()), entry, [](const QSize& window, const QWidget&) {
        return Overlay::centred(window, noticeSize().toSize());
    });
    isWinToastShown = true;
    _startWinTimer();
}

PictureRequest Utils::pictureRequest(qreal dpr) {
    return {kBackground, pictures::deviceSize(QSizeF(noticeSize().toSize()), dpr)};
}

// Without a scheduler no timer starts, and the notice stays until the next one replaces it or its
// widget is destroyed.
void Utils::_startWinTimer() {
    Scheduler* s = env().scheduler;
    if (!s)
        return;
    // Never cancelled: it removes whichever notice is up when it fires.
    s->after(std::chrono::seconds(10), nullptr, [] {
        // The notice may already be gone by now, hence the test; both statics are reset either
        // way, so the next showing starts from a clear state.
        if (winToastEntry)
            Overlay::remove(winToastEntry);
        winToastEntry = nullptr;
        isWinToastShown = false;
    });
}

} // namespace vg::triple_chance
