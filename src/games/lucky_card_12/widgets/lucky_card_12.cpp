/*
 * Runs the game's page from first frame to leaving. After the first frame it looks up its models
 * and starts the visit and the round; from then on refresh is the central step, choosing between
 * loading view and board and updating what depends on the round. Board widgets paint themselves
 * through closures over guarded pointers, each paired with a function returning the values it
 * shows, so a tick repaints what changed. The page paints the still backdrop, the draw time and
 * the stone itself, placing them from the widgets' geometry, so layout has to come before
 * painting.
 */
#include "games/lucky_card_12/widgets/lucky_card_12.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/frame_clock.h"
#include "framework/picture_store.h"
#include "framework/repaint.h"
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
      m_openedAt(env().clock ? env().clock->now() : QDateTime::currentDateTime()),
      m_pictures(this, {QStringLiteral("assets/lucky_new/background.png"),
                        [this](QPainter& p) { paintBackdrop(p); },
                        [this] { return backdropArea(); },
                        [this] { return m_boardRoot; },
                        {}}) {
    setObjectName(QStringLiteral("lucky12"));
    setFocusPolicy(Qt::StrongFocus);
    FrameClock::install(this);
    // The page fills itself (black under its background), so nothing behind it is painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_loading = new CardGameLoadingView(
        luck_12_exit_pop_up::textWidget(QStringLiteral("Your Game has been Initialized..."),
                                        textSize(0.03, 14), {Qt::white, QStringLiteral("roboto"), 600}),
        this);
    m_loading->hide();
}

LuckyCard12::~LuckyCard12() = default;

Lucky12Controller* LuckyCard12::controller() const {
    return m_visit->controller;
}

// The fixed locale keeps the digits and the AM/PM marker the same whatever language the system is
// set to.
QString LuckyCard12::openedAtText() const {
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(m_openedAt, QStringLiteral("dd-MM-yy HH:mm:ss AP"));
}

// A result model not yet looked up counts as loading, so the page starts on the loading view.
bool LuckyCard12::showsLoadingScreen() const {
    return !m_results || m_results->loading();
}

QString LuckyCard12::drawTimeText() const {
    return QStringLiteral("DRAW TIME: ") + (controller() ? controller()->nextDrawTimeFormatted() : QString());
}

namespace {

// The lettering stays clear of the pictures' rims.
QRectF insideRim(const QRectF& box) {
    return box.adjusted(box.width() * 0.07, box.height() * 0.12, -box.width() * 0.07, -box.height() * 0.12);
}

QFont messageBaseFont() {
    return uiFont(QStringLiteral("roboto"), textSize(0.025, 10), 700);
}

QFont stampBaseFont() {
    return uiFont(QStringLiteral("roboto"), textSize(0.02, 9), 700);
}

} // namespace

// In the message panel's own coordinates, since its painter uses the box directly; the stamp's box
// is in page coordinates instead.
QRectF LuckyCard12::messageTextBox() const {
    if (!m_parts.message)
        return {};
    return insideRim(QRectF(m_parts.message->rect()));
}

// The size depends on the current message, so the panel asks again on each paint instead of
// keeping a font.
QFont LuckyCard12::messageFont() const {
    const Lucky12Controller* c = controller();
    return fittedFont(messageBaseFont(), c ? c->message() : QString(), messageTextBox().size());
}

QRectF LuckyCard12::stampTextBox() const {
    if (!m_parts.info)
        return {};
    const double w = screenWidth;
    const QRect info = m_parts.info->geometry();
    // The same rectangle as the last picture in backdropPictures, less the rim. Change one without
    // the other and the stamp slides off its plate.
    return insideRim(QRectF(info.x() - 0.16 * w, info.y(), 0.155 * w, info.height()));
}

QFont LuckyCard12::stampFont() const {
    return fittedFont(stampBaseFont(), openedAtText(), stampTextBox().size());
}

// Runs its body once; a repeated call returns at the flag. The flag is set before the lookups, so
// a failed lookup is not tried again here.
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
        refresh();
        return;
    }
    Lucky12Controller* c = m_visit->controller;
    // The first load sets the loading flag at once: no board, so no wheel, is made before it
    // succeeds, and the start calls of the round reach do-nothing hooks.
    beginCardGameVisit(this, c, m_results.data(), m_profile.data(), &LuckyCard12::refresh);
    startCardGameRound<UsbL12PrintViewModel>(this, c);
    refresh();
}

// Does nothing without a controller or when a board already stands, so repeated refreshes cannot
// stack a second one. The widgets made later lie above earlier siblings, which puts the second
// wheel over the first and the hub over both.
void LuckyCard12::buildBoard() {
    Lucky12Controller* c = controller();
    if (!c || m_boardRoot)
        return;
    m_boardRoot = new QWidget(this);
    // The root starts at the page's origin, so the geometry of its children can be read as page
    // coordinates by the backdrop and the page's painting.
    m_boardRoot->setGeometry(rect());
    QWidget* root = m_boardRoot;
    Parts& b = m_parts;

    b.top = new Lucky12Top(c, m_results, m_profile, root);
    connect(b.top, &Lucky12Top::closeRequested, this, &LuckyCard12::openExitDialog);
    b.board = new Lucky12BoardView(c, m_results, root);
    b.resultStrip = new Lucky12Result(c, m_results, root);
    b.chips = new Lucky12CoinList(c, root);

    // The closures below hold guarded pointers and test them, since a paint or click may come
    // after a model or the page is gone.
    QPointer<Lucky12Controller> guard(c);
    QPointer<Lucky12ResultViewModel> results(m_results);
    QPointer<ProfileViewModel> profile(m_profile);
    QPointer<LuckyCard12> self(this);
    // The row lies on the page's backdrop alone: it copies that part itself, so the turn of the
    // chosen chip repaints the row and not the page under it as well.
    b.chips->setBackdrop([self](QPainter& p) {
        if (!self || !self->m_parts.chips)
            return;
        const QRect row(self->m_parts.chips->mapTo(self, QPoint(0, 0)), self->m_parts.chips->size());
        // Shifts page coordinates into the row's: with the row at (300, 600), that page point
        // lands on the row's (0, 0).
        p.translate(-row.topLeft());
        self->m_pictures.paintBackdrop(p, row);
    });
    b.message = new PaintPanel(
        [guard, self](QPainter& p, const QRect& r) {
            drawAsset(p, r, QStringLiteral("assets/lucky_12/place_chip_text_box.png"));
            if (!guard || !self)
                return;
            p.setPen(Qt::white);
            p.setFont(self->messageFont());
            p.drawText(self->messageTextBox(), Qt::AlignCenter | Qt::TextWordWrap, guard->message());
        },
        root);
    b.message->setObjectName(QStringLiteral("messageBox"));
    repaintWhenShownChanges(b.message, c, [guard] { return guard ? guard->message() : QString(); });
    b.values = new PaintPanel(
        [guard, results, profile](QPainter& p, const QRect& r) {
            // Three equal bands with a 2 pixel gap: a height of 90 gives bands 28 high at 0, 30
            // and 60.
            const double h = r.height() / 3.0;
            const QRectF balance(0, 0, r.width(), h - 2), play(0, h, r.width(), h - 2),
                win(0, 2 * h, r.width(), h - 2);
            drawAsset(p, balance, QStringLiteral("assets/lucky_12/bet_box.png"));
            drawAsset(p, play, QStringLiteral("assets/lucky_12/bet_box.png"));
            p.fillRect(win, Qt::black);
            const QFont f = uiFont(QStringLiteral("roboto"), textSize(0.022, 9), 700);
            p.setPen(Qt::black);
            drawFittedText(
                p, insideRim(balance),
                QStringLiteral("Balance: ") + (profile ? profile->balance().twoDecimals() : QString()), f);
            drawFittedText(p, insideRim(play), QStringLiteral("Play: %1").arg(guard ? guard->totalPlay() : 0),
                           f);
            p.setPen(Qt::white);
            drawFittedText(p, insideRim(win),
                           QStringLiteral("Win %1").arg(results ? results->winAmount() : 0), f);
        },
        root);
    // The tuple has to carry every value the painter above writes; one left out would stay stale
    // on screen. The balance is compared as its two-decimal text, so a change too small to show
    // causes no repaint.
    repaintWhenShownChanges(b.values, {c, m_results.data(), m_profile.data()}, [guard, results, profile] {
        return std::tuple(profile ? profile->balance().twoDecimals() : QString(),
                          guard ? guard->totalPlay() : 0, results ? results->winAmount() : 0);
    });

    // New wheels rest on the controller's indexes, silently.
    b.firstWheel = new Lucky12WheelFirst(c, 0.30 * screenWidth, c->cardIndex(), root);
    b.secondWheel = new Lucky12SecondWheel(c, 0.18 * screenWidth, c->colorIndex(), root);
    b.hub = new PaintPanel(
        [guard, results](QPainter& p, const QRect& r) {
            drawAsset(p, r, QStringLiteral("assets/lucky_16/l_16_third_wheel.png"));
            if (!guard || !results || results->results().isEmpty() || guard->bettingTime())
                return;
            const Lucky12ResultPictures pics = picturesOf(*guard, results->results().first());
            // Rank and suit sit side by side with their shared edge on the centre. In a hub 100
            // wide, s is 32, so the rank spans x from 18 to 50 and the suit from 50 to 82, with
            // the badge centred beneath them.
            const double s = r.width() * 0.32;
            const QPointF c = QRectF(r).center();
            // A new draw's pictures come off the UI thread, a frame or two after it.
            pictures::drawWhenPrepared(p, QRectF(c.x() - s, c.y() - s * 0.7, s, s), pics.rank);
            pictures::drawWhenPrepared(p, QRectF(c.x(), c.y() - s * 0.7, s, s), pics.suit);
            if (pics.badge)
                pictures::drawWhenPrepared(p, QRectF(c.x() - 10, c.y() + s * 0.35, 20, 20), *pics.badge);
        },
        root);
    b.hub->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Repeats the painter's conditions. While the hub is bare the tuple stays at its default, so a
    // result changing during betting repaints nothing; the leading flag marks the switch between
    // bare and filled.
    repaintWhenShownChanges(b.hub, {c, m_results.data()}, [guard, results] {
        std::tuple<bool, QString, QString, std::optional<QString>> shown;
        if (guard && results && !results->results().isEmpty() && !guard->bettingTime()) {
            const Lucky12ResultPictures pics = picturesOf(*guard, results->results().first());
            shown = {true, pics.rank, pics.suit, pics.badge};
        }
        return shown;
    });
    b.slider = new SlidingContainerList(root);
    // Hidden until refresh finds the draw under way; a new child would otherwise appear along with
    // its parent.
    b.slider->hide();
    b.timer = new Lucky12Timer(c, root);

    const PageContext page(this);
    b.bet = new Lucky12Btn(
        QStringLiteral("Bet"),
        [self] {
            if (self)
                self->submitFromButton();
        },
        0.045 * screenHeight, root);
    b.doubleUp = new Lucky12Btn(
        QStringLiteral("DOUBLE UP"),
        [guard, page] {
            if (guard)
                guard->doubleAllBets(page);
        },
        0.045 * screenHeight, root);
    b.clear = new Lucky12Btn(
        QStringLiteral("CLEAR"),
        [guard, page] {
            if (guard)
                guard->clearAllBet(page);
        },
        0.045 * screenHeight, root);
    auto* info = new PaintPanel(
        [](QPainter& p, const QRect& r) { drawAsset(p, r, QStringLiteral("assets/spin/sp_indicate.png")); },
        root);
    info->onTap = [self] {
        if (self)
            Lucky12InfoD::open(self);
    };
    info->setCursor(Qt::PointingHandCursor);
    b.info = info;
    // Has to follow the last widget, because relayout uses the parts without null checks. The
    // pictures come after it, as the backdrop's rectangles are taken from the finished layout.
    relayout();
    m_pictures.prepare();
}

void LuckyCard12::takeDownBoard() {
    takeDownCardGameBoard(m_boardRoot, {m_parts.firstWheel, m_parts.secondWheel});
    // Clears the pointers to the removed widgets, so accessors return null and the geometry
    // helpers give empty rectangles until a board is built again.
    m_parts = {};
    // Otherwise the next board would be compared with the old one's values.
    m_pageShown.reset();
    m_pictures.forgetBackdrop();
}

void LuckyCard12::refresh() {
    // A false result ends the pass before any board part is touched. Both building and taking down
    // the board are handed over here, so this is the one place that switches views.
    if (!showLoadingViewOrBoard(this, m_loading, showsLoadingScreen(), m_started, &LuckyCard12::takeDownBoard,
                                &LuckyCard12::buildBoard))
        return;
    Lucky12Controller* c = controller();
    if (!c || !m_boardRoot)
        return;
    // With no bets placed there is nothing to submit, double or clear, so the three buttons are
    // shaded together.
    const bool empty = c->cardBets().isEmpty();
    m_parts.bet->setShaded(empty);
    m_parts.doubleUp->setShaded(empty);
    m_parts.clear->setShaded(empty);
    // The multiplier strip turns on the hub from the draw's start until the result shows.
    const bool slide = m_results && !m_results->results().isEmpty() && c->bettingTime() && c->sliderTime();
    m_parts.slider->setVisible(slide);
    m_parts.slider->raise();
    // The children repaint themselves when what they show changes; of the page's own drawing
    // only the draw time and the hub's stone follow the round.
    const PageShown now{drawTimeText(), showsBadgeStone()};
    // The first pass after a build has nothing to compare with and just records. Later ones mark
    // the small rectangle that changed, which paintEvent then checks against its region.
    if (m_pageShown && m_pageShown->drawTime != now.drawTime)
        update(drawTimeRect().toAlignedRect());
    if (m_pageShown && m_pageShown->badgeStone != now.badgeStone)
        update(badgeStoneRect().toAlignedRect());
    m_pageShown = now;
}

// Matches the hub's own condition for showing a result, so stone and result pictures come and go
// together.
bool LuckyCard12::showsBadgeStone() const {
    return m_results && !m_results->results().isEmpty() && controller() && !controller()->bettingTime();
}

QRectF LuckyCard12::badgeStoneRect() const {
    if (!m_parts.hub)
        return {};
    const double w = screenWidth;
    const QRect hub = m_parts.hub->geometry();
    return QRectF(hub.center().x() - 0.03 * w, hub.bottom(), 0.06 * w, 0.03 * w);
}

// Sits just above the timer: at a screen width of 1000 it starts 30 pixels higher and is 25 high,
// leaving a gap of 5. It is also 120 wider than the timer, beginning 20 to its left.
QRectF LuckyCard12::drawTimeRect() const {
    if (!m_parts.timer)
        return {};
    const double w = screenWidth;
    const QRect timer = m_parts.timer->geometry();
    return QRectF(timer.x() - 0.02 * w, timer.y() - 0.03 * w, timer.width() + 0.12 * w, 0.025 * w);
}

void LuckyCard12::resizeEvent(QResizeEvent*) {
    m_loading->setGeometry(rect());
    if (m_boardRoot)
        m_boardRoot->setGeometry(rect());
    // Layout before prepare, since the prepared backdrop depends on where the wheel and info
    // button end up.
    relayout();
    m_pictures.prepare();
}

// Places parts in dependent order: each row reads the geometry of the one above, and the timer the
// width of the bet button. Moving a line up would make it read an old position. Before a board
// exists it just drops the backdrop.
void LuckyCard12::relayout() {
    m_pictures.forgetBackdrop(); // the decorations follow the wheel
    if (!m_boardRoot)
        return;
    const Parts& b = m_parts;
    const double w = screenWidth, h = screenHeight;
    const int topH = int(0.08 * h);
    b.top->setGeometry(0, 0, width(), topH);

    // Left half: board, result strip and message, values and chips.
    const int pad = int(0.01 * w);
    b.board->move(pad, topH + pad);
    const int row2 = b.board->geometry().bottom() + pad;
    b.resultStrip->move(pad, row2);
    // Fills what the result strip leaves of the left half. At a width of 1000, pad is 10; a strip
    // 300 wide ends at pixel 309, so the message starts at 319, is 240 wide and ends at 558, short
    // of the right half's start at 570.
    b.message->setGeometry(b.resultStrip->geometry().right() + pad, row2,
                           int(0.55 * w) - b.resultStrip->width() - pad, b.resultStrip->height());
    const int row3 = b.resultStrip->geometry().bottom() + pad;
    const int valuesW = int(0.11 * w);
    b.values->setGeometry(pad, row3, valuesW, int(h) - row3 - pad);
    // Centres the chips in the height left: with h 700, row3 560 and pad 10, 130 remain, so a row
    // 90 high moves down 20. The lower bound of 0 keeps a taller row from climbing into the strip
    // above.
    b.chips->move(pad + valuesW + pad, row3 + std::max(0, (int(h) - row3 - pad - b.chips->height()) / 2));

    // Right half: the wheels with the hub, the stamp and info button, the controls.
    const int rightX = int(0.57 * w);
    const int rightW = int(w) - rightX - pad;
    // Adding half the first wheel's height puts its top edge a pad plus 3 % of the screen height
    // below the top bar. Both wheels, the hub and the slider share this centre.
    const QPoint wheelCentre(rightX + rightW / 2, topH + pad + b.firstWheel->height() / 2 + int(0.03 * h));
    auto centreAt = [](QWidget* widget, QPoint c) {
        widget->move(c.x() - widget->width() / 2, c.y() - widget->height() / 2);
    };
    centreAt(b.firstWheel, wheelCentre);
    centreAt(b.secondWheel, wheelCentre);
    const int hub = int(0.10 * w);
    b.hub->setGeometry(wheelCentre.x() - hub / 2, wheelCentre.y() - hub / 2, hub, hub);
    centreAt(b.slider, wheelCentre);
    const int infoSide = int(0.035 * w);
    b.info->setGeometry(int(w) - pad - infoSide, topH + pad, infoSide, infoSide);

    // Counts upwards from the bottom for three buttons and two gaps: with h 600, pad 10 and
    // buttons 30 high, they start at 480, 520 and 560 and end at 590. Another button needs both
    // factors changed.
    const int buttonsTop = int(h) - pad - 3 * b.bet->height() - 2 * pad;
    int y = buttonsTop;
    for (Lucky12Btn* button : {b.bet, b.doubleUp, b.clear}) {
        button->move(rightX + pad, y);
        y += button->height() + pad;
    }
    b.timer->move(rightX + pad + b.bet->width() + int(0.06 * w), int(h) - pad - b.timer->height());
}

// List order is paint order, so later pictures cover earlier ones: the ring lies over the large
// circle, and the ribbons and lower ornament over both.
QList<std::pair<QRectF, QString>> LuckyCard12::backdropPictures() const {
    if (!m_boardRoot)
        return {};
    const Parts& b = m_parts;
    const QRect wheel = b.firstWheel->geometry();
    const double w = screenWidth;
    const QRect info = b.info->geometry();
    return {
        {wheel.adjusted(-20, -20, 20, 20), QStringLiteral("assets/lucky_16/circle_main.png")},
        {wheel.adjusted(-8, -8, 8, 8), QStringLiteral("assets/lucky_12/ring_circle.png")},
        {QRectF(wheel.left() - 0.05 * w, wheel.top(), 0.05 * w, 0.12 * w),
         QStringLiteral("assets/lucky_16/ribbon_left.png")},
        {QRectF(wheel.right(), wheel.top(), 0.05 * w, 0.12 * w),
         QStringLiteral("assets/lucky_16/ribbon_right.png")},
        {QRectF(wheel.left(), wheel.bottom() - 0.02 * w, wheel.width(), 0.04 * w),
         QStringLiteral("assets/lucky_16/bottom_design.png")},
        {QRectF(info.x() - 0.16 * w, info.y(), 0.155 * w, info.height()),
         QStringLiteral("assets/lucky_16/l_spin_bg.png")},
    };
}

void LuckyCard12::paintBackdrop(QPainter& p) const {
    if (!m_boardRoot)
        return;
    for (const auto& [where, path] : backdropPictures())
        drawAsset(p, where, path);
    // Written after the pictures, because the last of them is the plate under the stamp.
    p.setFont(stampFont());
    p.setPen(Qt::white);
    p.drawText(stampTextBox(), Qt::AlignCenter | Qt::TextWordWrap, openedAtText());
}

QRect LuckyCard12::backdropArea() const {
    // A pixel of room round each: a smoothly scaled edge may reach into it.
    QRect area = stampTextBox().toAlignedRect();
    for (const auto& piece : backdropPictures())
        area |= piece.first.toAlignedRect();
    // Without a board the area is empty and has to stay so; widening it regardless would turn it
    // into a 2 by 2 square.
    return area.isEmpty() ? QRect() : area.adjusted(-1, -1, 1, 1);
}

void LuckyCard12::paintEvent(QPaintEvent* event) {
    // Mostly the page paints under the few children that changed, a turning wheel's square on
    // every frame of a draw: one copy of that part of the composed backdrop instead of six
    // pictures blended, and what lies elsewhere is left out.
    const QRegion& region = event->region();
    QPainter p(this);
    // When the pictures' paint returns false, or there is no board, the stone and the draw time
    // are left out.
    if (!m_pictures.paint(p, region) || !m_boardRoot)
        return;
    // Rounds outwards with toAlignedRect just as refresh does for its updates, so a rectangle
    // marked there is recognised here.
    auto needed = [&](const QRectF& r) { return region.intersects(r.toAlignedRect()); };
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (showsBadgeStone() && needed(badgeStoneRect()))
        pictures::drawWhenPrepared(p, badgeStoneRect(), QStringLiteral("assets/lucky_16/badge_stone.png"));
    if (needed(drawTimeRect()))
        drawFittedText(p, drawTimeRect(), drawTimeText(),
                       uiFont(QStringLiteral("roboto"), textSize(0.025, 10), 700));
}

// Button and Enter key go through the same guard object, so a submission from either shows in
// isSubmitting. Without a controller the guard is handed null for both controller and bet model.
void LuckyCard12::submitFromButton() {
    Lucky12Controller* c = controller();
    m_submit.submitFromButton(this, c, c ? c->betViewModel() : nullptr);
}

QCoro::Task<> LuckyCard12::submitFromKey() {
    Lucky12Controller* c = controller();
    // Started, not waited for: the guard then holds for 1 s.
    return m_submit.submitFromKey(this, c, c ? c->betViewModel() : nullptr);
}

// The visit is ended here and not in the destructor, which is defaulted.
void LuckyCard12::onDispose() {
    qInfo().noquote() << QStringLiteral("⚠️ LuckyCard12 deactivated");
    tearDownVisit(this, m_visit);
    qInfo().noquote() << QStringLiteral("🧹 LuckyCard12 dispose called");
}

void LuckyCard12::onPopped() {
    openExitDialog();
}

// Leaving goes through the dialog, so the request is reported as handled whatever the player then
// chooses.
bool LuckyCard12::onBackRequested() {
    openExitDialog();
    return true;
}

bool LuckyCard12::onKey(QKeyEvent* event) {
    // The key handler returns at once, so the submit coroutine is detached to run on its own. The
    // submitting state is read at the moment of the key press.
    return handleCardGameKey(
        this, event, isSubmitting(), [this] { detach(submitFromKey()); }, EnterReleases::PassedOn);
}

// Shared by the top bar's close request, a pop and the back request, so these ways out ask the
// same question.
void LuckyCard12::openExitDialog() {
    showLeaveDialog(this, m_visit);
}

} // namespace vg
