#include "games/lucky_card_12/widgets/lucky_card_12.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/common/widgets/card_paint.h"
#include "games/common/widgets/painted_panel.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/view_model/lucky12_bet_view_model.h"
#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"
#include "games/lucky_card_12/view_model/usb_l12_print_view_model.h"
#include "games/lucky_card_12/widgets/info_widget/lucky12_info_d.h"
#include "games/lucky_card_12/widgets/lucky12_board_view.h"
#include "games/lucky_card_12/widgets/lucky12_btn.h"
#include "games/lucky_card_12/widgets/lucky12_panels.h"
#include "games/lucky_card_12/widgets/lucky12_strips.h"
#include "games/lucky_card_12/widgets/lucky12_timer.h"
#include "games/lucky_card_12/widgets/lucky12_wheels.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/widgets/text_widgets.h"

#include <QDebug>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

namespace vg {

namespace {

using card_paint::drawAsset;

using PaintPanel = PaintedPanel;

} // namespace

LuckyCard12::LuckyCard12(QWidget* parent)
    : Page(parent), m_visit(std::make_shared<GameVisit<Lucky12Controller>>()),
      m_openedAt(env().clock ? env().clock->now() : QDateTime::currentDateTime()) {
    setObjectName(QStringLiteral("lucky12"));
    setFocusPolicy(Qt::StrongFocus);
}

LuckyCard12::~LuckyCard12() = default;

Lucky12Controller* LuckyCard12::controller() const {
    return m_visit->controller;
}

QString LuckyCard12::openedAtText() const {
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(m_openedAt, QStringLiteral("dd-MM-yy HH:mm:ss AP"));
}

bool LuckyCard12::showsLoadingScreen() const {
    return !m_results || m_results->loading();
}

void LuckyCard12::onFirstFrame() {
    if (m_started)
        return;
    m_started = true;
    setFocus(Qt::OtherFocusReason);
    try {
        m_visit->controller = &lookup<Lucky12Controller>(this);
        m_results = &lookup<Lucky12ResultViewModel>(this);
        m_profile = &lookup<ProfileViewModel>(this);
    } catch (const LookupError&) {
        return;
    }
    Lucky12Controller* c = m_visit->controller;
    beginCardGameVisit(this, c, m_results.data(), m_profile.data(), &LuckyCard12::refresh);
    buildBoard();
    startCardGameRound<UsbL12PrintViewModel>(this, c);
    refresh();
}

void LuckyCard12::buildBoard() {
    Lucky12Controller* c = m_visit->controller;
    m_top = new Lucky12Top(c, m_results, m_profile, this);
    connect(m_top, &Lucky12Top::closeRequested, this, &LuckyCard12::openExitDialog);
    m_board = new Lucky12BoardView(c, m_results, this);
    m_resultStrip = new Lucky12Result(c, m_results, this);
    m_chips = new Lucky12CoinList(c, this);

    QPointer<Lucky12Controller> guard(c);
    QPointer<Lucky12ResultViewModel> results(m_results);
    QPointer<ProfileViewModel> profile(m_profile);
    auto* message = new PaintPanel(
        [guard](QPainter& p, const QRect& r) {
            drawAsset(p, r, QStringLiteral("assets/lucky_12/place_chip_text_box.png"));
            if (!guard)
                return;
            p.setFont(uiFont(QStringLiteral("roboto"), textSize(0.025, 10), 700));
            p.setPen(Qt::white);
            p.drawText(r, Qt::AlignCenter, guard->message());
        },
        this);
    message->setObjectName(QStringLiteral("messageBox"));
    m_values = new PaintPanel(
        [guard, results, profile](QPainter& p, const QRect& r) {
            const double h = r.height() / 3.0;
            const QFont f = uiFont(QStringLiteral("roboto"), textSize(0.022, 9), 700);
            p.setFont(f);
            const QRectF balance(0, 0, r.width(), h - 2), play(0, h, r.width(), h - 2),
                win(0, 2 * h, r.width(), h - 2);
            drawAsset(p, balance, QStringLiteral("assets/lucky_12/bet_box.png"));
            drawAsset(p, play, QStringLiteral("assets/lucky_12/bet_box.png"));
            p.fillRect(win, Qt::black);
            p.setPen(Qt::black);
            p.drawText(balance, Qt::AlignCenter,
                       QStringLiteral("Balance: ") +
                           (profile ? profile->balance().twoDecimals() : QString()));
            p.drawText(play, Qt::AlignCenter, QStringLiteral("Play: %1").arg(guard ? guard->totalPlay() : 0));
            p.setPen(Qt::white);
            p.drawText(win, Qt::AlignCenter,
                       QStringLiteral("Win %1").arg(results ? results->winAmount() : 0));
        },
        this);

    m_firstWheel = new Lucky12WheelFirst(c, 0.30 * screenWidth, c->cardIndex(), this);
    m_secondWheel = new Lucky12SecondWheel(c, 0.18 * screenWidth, c->colorIndex(), this);
    m_hub = new PaintPanel(
        [guard, results](QPainter& p, const QRect& r) {
            drawAsset(p, r, QStringLiteral("assets/lucky_16/l_16_third_wheel.png"));
            if (!guard || !results || results->results().isEmpty() || guard->bettingTime())
                return;
            const Lucky12ResultPictures pics = picturesOf(*guard, results->results().first());
            const double s = r.width() * 0.32;
            const QPointF c = QRectF(r).center();
            drawAsset(p, QRectF(c.x() - s, c.y() - s * 0.7, s, s), pics.rank);
            drawAsset(p, QRectF(c.x(), c.y() - s * 0.7, s, s), pics.suit);
            if (pics.badge)
                drawAsset(p, QRectF(c.x() - 10, c.y() + s * 0.35, 20, 20), *pics.badge);
        },
        this);
    m_slider = new SlidingContainerList(this);
    m_slider->hide();
    m_timer = new Lucky12Timer(c, this);

    const PageContext page(this);
    m_bet = new Lucky12Btn(
        QStringLiteral("Bet"), [this] { submitFromButton(); }, 0.045 * screenHeight, this);
    m_double = new Lucky12Btn(
        QStringLiteral("DOUBLE UP"),
        [guard, page] {
            if (guard)
                guard->doubleAllBets(page);
        },
        0.045 * screenHeight, this);
    m_clear = new Lucky12Btn(
        QStringLiteral("CLEAR"),
        [guard, page] {
            if (guard)
                guard->clearAllBet(page);
        },
        0.045 * screenHeight, this);
    auto* info = new PaintPanel(
        [](QPainter& p, const QRect& r) { drawAsset(p, r, QStringLiteral("assets/spin/sp_indicate.png")); },
        this);
    info->onTap = [this] { Lucky12InfoD::open(this); };
    info->setCursor(Qt::PointingHandCursor);
    m_info = info;
    relayout();
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->show();
    m_slider->hide();
}

void LuckyCard12::refresh() {
    const bool loading = showsLoadingScreen();
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->setVisible(!loading);
    if (Lucky12Controller* c = controller(); c && m_bet && !loading) {
        const bool empty = c->cardBets().isEmpty();
        m_bet->setShaded(empty);
        m_double->setShaded(empty);
        m_clear->setShaded(empty);
        // The multiplier strip turns on the hub from the draw's start until the result shows.
        const bool slide =
            m_results && !m_results->results().isEmpty() && c->bettingTime() && c->sliderTime();
        m_slider->setVisible(slide);
        m_slider->raise();
    }
    update();
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->update();
}

void LuckyCard12::resizeEvent(QResizeEvent*) {
    relayout();
}

void LuckyCard12::relayout() {
    if (!m_board)
        return;
    const double w = screenWidth, h = screenHeight;
    const int topH = int(0.08 * h);
    m_top->setGeometry(0, 0, width(), topH);

    // Left half: board, result strip and message, values and chips.
    const int pad = int(0.01 * w);
    m_board->move(pad, topH + pad);
    const int row2 = m_board->geometry().bottom() + pad;
    m_resultStrip->move(pad, row2);
    findChild<QWidget*>(QStringLiteral("messageBox"))
        ->setGeometry(m_resultStrip->geometry().right() + pad, row2,
                      int(0.55 * w) - m_resultStrip->width() - pad, m_resultStrip->height());
    const int row3 = m_resultStrip->geometry().bottom() + pad;
    const int valuesW = int(0.11 * w);
    m_values->setGeometry(pad, row3, valuesW, int(h) - row3 - pad);
    m_chips->move(pad + valuesW + pad, row3 + std::max(0, (int(h) - row3 - pad - m_chips->height()) / 2));

    // Right half: the wheels with the hub, the stamp and info button, the controls.
    const int rightX = int(0.57 * w);
    const int rightW = int(w) - rightX - pad;
    const QPoint wheelCentre(rightX + rightW / 2, topH + pad + m_firstWheel->height() / 2 + int(0.03 * h));
    auto centreAt = [](QWidget* widget, QPoint c) {
        widget->move(c.x() - widget->width() / 2, c.y() - widget->height() / 2);
    };
    centreAt(m_firstWheel, wheelCentre);
    centreAt(m_secondWheel, wheelCentre);
    const int hub = int(0.10 * w);
    m_hub->setGeometry(wheelCentre.x() - hub / 2, wheelCentre.y() - hub / 2, hub, hub);
    centreAt(m_slider, wheelCentre);
    const int infoSide = int(0.035 * w);
    m_info->setGeometry(int(w) - pad - infoSide, topH + pad, infoSide, infoSide);

    const int buttonsTop = int(h) - pad - 3 * m_bet->height() - 2 * pad;
    int y = buttonsTop;
    for (Lucky12Btn* b : {m_bet, m_double, m_clear}) {
        b->move(rightX + pad, y);
        y += b->height() + pad;
    }
    m_timer->move(rightX + pad + m_bet->width() + int(0.06 * w), int(h) - pad - m_timer->height());
}

void LuckyCard12::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), Qt::black);
    drawAsset(p, rect(), QStringLiteral("assets/lucky_new/background.png"));
    if (showsLoadingScreen()) {
        p.setFont(uiFont(QStringLiteral("roboto"), textSize(0.03, 14), 600));
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Your Game has been Initialized..."));
        return;
    }
    if (!m_board)
        return;
    // Decorations of the wheel area, the stamp and the draw time.
    const QRect wheel = m_firstWheel->geometry();
    drawAsset(p, wheel.adjusted(-20, -20, 20, 20), QStringLiteral("assets/lucky_16/circle_main.png"));
    drawAsset(p, wheel.adjusted(-8, -8, 8, 8), QStringLiteral("assets/lucky_12/ring_circle.png"));
    const double w = screenWidth;
    drawAsset(p, QRectF(wheel.left() - 0.05 * w, wheel.top(), 0.05 * w, 0.12 * w),
              QStringLiteral("assets/lucky_16/ribbon_left.png"));
    drawAsset(p, QRectF(wheel.right(), wheel.top(), 0.05 * w, 0.12 * w),
              QStringLiteral("assets/lucky_16/ribbon_right.png"));
    drawAsset(p, QRectF(wheel.left(), wheel.bottom() - 0.02 * w, wheel.width(), 0.04 * w),
              QStringLiteral("assets/lucky_16/bottom_design.png"));
    if (m_results && !m_results->results().isEmpty() && controller() && !controller()->bettingTime())
        drawAsset(
            p,
            QRectF(m_hub->geometry().center().x() - 0.03 * w, m_hub->geometry().bottom(), 0.06 * w, 0.03 * w),
            QStringLiteral("assets/lucky_16/badge_stone.png"));
    const QRectF stamp(m_info->x() - 0.16 * w, m_info->y(), 0.155 * w, m_info->height());
    drawAsset(p, stamp, QStringLiteral("assets/lucky_16/l_spin_bg.png"));
    p.setFont(uiFont(QStringLiteral("roboto"), textSize(0.02, 9), 700));
    p.setPen(Qt::white);
    p.drawText(stamp, Qt::AlignCenter, openedAtText());
    if (Lucky12Controller* c = controller()) {
        const QRectF drawTime(m_timer->x() - 0.02 * w, m_timer->y() - 0.03 * w, m_timer->width() + 0.12 * w,
                              0.025 * w);
        p.setFont(uiFont(QStringLiteral("roboto"), textSize(0.025, 10), 700));
        p.drawText(drawTime, Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("DRAW TIME: ") + c->nextDrawTimeFormatted());
    }
}

void LuckyCard12::submitFromButton() {
    Lucky12Controller* c = controller();
    m_submit.submitFromButton(this, c, c ? c->betViewModel() : nullptr);
}

QCoro::Task<> LuckyCard12::submitFromKey() {
    Lucky12Controller* c = controller();
    return m_submit.submitFromKey(this, c, c ? c->betViewModel() : nullptr,
                                  CardBetSubmitGuard::KeySends::AndWaitsForAnswer);
}

void LuckyCard12::onDispose() {
    qInfo().noquote() << QStringLiteral("⚠️ LuckyCard12 deactivated");
    tearDownVisit(this, m_visit);
    qInfo().noquote() << QStringLiteral("🧹 LuckyCard12 dispose called");
}

void LuckyCard12::onPopped() {
    openExitDialog();
}

bool LuckyCard12::onBackRequested() {
    openExitDialog();
    return true;
}

bool LuckyCard12::onKey(QKeyEvent* event) {
    return handleCardGameKey(
        this, event, isSubmitting(), [this] { detach(submitFromKey()); }, EnterReleases::PassedOn);
}

void LuckyCard12::openExitDialog() {
    showLeaveDialog(this, m_visit);
}

} // namespace vg
