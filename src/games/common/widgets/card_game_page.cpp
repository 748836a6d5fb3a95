/*
 * Sends card bets with a hold against repeats, draws the turning ring of the loading view, takes
 * boards down, fits text to boxes and sorts key events. Both ways of sending share one flag: it is
 * set before the bets go out and cleared after the hold if the page still exists. The ring's
 * position is set on resize, its start time on show, and painting derives the angle from the two
 * clock readings.
 */
#include "games/common/widgets/card_game_page.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/common/card_board/card_board_controller.h"
#include "games/common/round/card_bet_view_model.h"
#include "games/common/wheel/card_game_wheel.h"
#include "games/common/widgets/lobby_game_exit.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace vg {

void CardBetSubmitGuard::submitFromButton(QWidget* page, CardBoardController* board, CardBetViewModel* bets) {
    if (!board || !bets || board->cardBets().isEmpty() || m_submitting)
        return;
    m_submitting = true;
    bets->lucky12BetApi(board->cardBets(), PageContext(page));
    QPointer<QWidget> self(page);
    // The callback holds a bare pointer to the guard, which is a member of the page, so the page
    // must be found alive before the flag is touched.
    env().scheduler->after(holdTime, page, [self, this] {
        if (self)
            m_submitting = false;
    });
}

// Unlike the button's path, this does not test the flag itself: the caller has to check
// isSubmitting() first, or a second call would send again. The hold applies even when nothing is
// sent.
QCoro::Task<> CardBetSubmitGuard::submitFromKey(QWidget* page, CardBoardController* board,
                                                CardBetViewModel* bets) {
    QPointer<QWidget> self(page);
    m_submitting = true;
    if (board && bets && !board->cardBets().isEmpty() && !bets->loading())
        bets->lucky12BetApi(board->cardBets(), PageContext(page));
    co_await env().scheduler->sleep(holdTime);
    // The guard is the page's member: it is gone with the page.
    if (self)
        m_submitting = false;
}

CardGameLoadingView::CardGameLoadingView(QLabel* text, QWidget* parent) : QWidget(parent), m_text(text) {
    m_text->setParent(this);
}

QString CardGameLoadingView::text() const {
    return m_text->text();
}

bool CardGameLoadingView::spinning() const {
    return m_turn.isActive();
}

void CardGameLoadingView::showEvent(QShowEvent*) {
    // Each appearance starts the turn upright.
    FrameClock* clock = FrameClock::of(this);
    m_turnStartedAt = clock->now();
    m_turn = clock->subscribe([this] { update(ringArea()); });
}

void CardGameLoadingView::hideEvent(QHideEvent*) {
    m_turn.stop();
}

int CardGameLoadingView::ringSide() const {
    return std::max(12, int(0.025 * screenWidth));
}

QRect CardGameLoadingView::ringArea() const {
    // Half the stroke lies outside the rectangle, plus a pixel for antialiased edges. A 48 px ring
    // has a 6 px stroke, so the area grows by 3 + 1 = 4 px on each side.
    const int out = int(std::ceil(std::max(2.0, ringSide() / 8.0) / 2)) + 1;
    return m_ringRect.adjusted(-out, -out, out, out);
}

void CardGameLoadingView::resizeEvent(QResizeEvent*) {
    m_text->adjustSize();
    const int ring = ringSide();
    const int total = ring + ring / 2 + m_text->width();
    // In a view narrower than ring, gap and text together, the row starts at the left edge and
    // runs off the right.
    const int x = std::max(0, (width() - total) / 2);
    m_ringRect = QRect(x, (height() - ring) / 2, ring, ring);
    m_text->move(x + ring + ring / 2, (height() - m_text->height()) / 2);
}

void CardGameLoadingView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xFF, 0xC1, 0x07), std::max(2.0, ringSide() / 8.0), Qt::SolidLine, Qt::RoundCap));
    // One turn a second, from upright at each appearance.
    constexpr long long turnMs = 1000;
    const long long t =
        m_turn.isActive() ? (FrameClock::of(this)->now() - m_turnStartedAt).count() % turnMs : 0;
    const double angle = 360.0 * double(t < 0 ? t + turnMs : t) / turnMs;
    // Qt counts arc angles counter-clockwise in sixteenths of a degree, so the minus sign turns
    // the ring clockwise: 250 ms gives 90 degrees and a start of -1440.
    const int start = int(-angle * 16);
    p.drawArc(m_ringRect, start, 270 * 16);
}

void takeDownCardGameBoard(QWidget*& root, std::initializer_list<CardGameWheel*> wheels) {
    if (!root)
        return;
    for (CardGameWheel* wheel : wheels)
        if (wheel)
            wheel->dispose();
    root->hide();
    // Deletion waits for the event loop, so the widgets outlast the current call; clearing the
    // caller's pointer makes a second call do nothing.
    root->deleteLater();
    root = nullptr;
}

namespace {

bool fitsIn(const QFont& font, const QString& text, const QSizeF& box) {
    const QFontMetricsF fm(font);
    // Wrapping breaks only between words, so a word wider than the box would stick out without
    // adding height; the height test below cannot catch it.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (fm.horizontalAdvance(word) > box.width())
            return false;
    const QRectF used =
        fm.boundingRect(QRectF(0, 0, box.width(), 1e6), Qt::AlignHCenter | Qt::TextWordWrap, text);
    return used.height() <= box.height();
}

} // namespace

QFont fittedFont(QFont font, const QString& text, const QSizeF& box) {
    // A font set in points reports a pixel size of -1; its point size is then taken as the number
    // of pixels.
    const int largest =
        std::max(1, font.pixelSize() > 0 ? font.pixelSize() : int(std::lround(font.pointSizeF())));
    font.setPixelSize(largest);
    if (text.isEmpty() || fitsIn(font, text, box))
        return font;
    // The largest size that fits, between 1 px and the asked one.
    int low = 1, high = largest - 1;
    // Sizes above high are known not to fit; low is known to fit, except the starting 1, which is
    // accepted untested. Rounding mid up makes low advance when two sizes remain. From 20 px with
    // 13 the largest fit, mid goes 10, 15, 12, 13, 14 and ends at 13.
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        font.setPixelSize(mid);
        if (fitsIn(font, text, box))
            low = mid;
        else
            high = mid - 1;
    }
    font.setPixelSize(low);
    return font;
}

void drawFittedText(QPainter& p, const QRectF& box, const QString& text, const QFont& font) {
    p.setFont(fittedFont(font, text, box.size()));
    p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text);
}

bool handleCardGameKey(QWidget* page, QKeyEvent* event, bool submitting, const std::function<void()>& submit,
                       EnterReleases enterReleases) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->type() != QEvent::KeyPress || event->isAutoRepeat())
        return event->key() == Qt::Key_Backspace || (enterReleases == EnterReleases::Taken && enter);
    if (enter) {
        if (!submitting)
            submit();
        // Enter counts as taken even when a running submission keeps it from submitting.
        return true;
    }
    if (event->key() == Qt::Key_Backspace)
        return closePageOnBackspace(page, event);
    return false;
}

} // namespace vg
