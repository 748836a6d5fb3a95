/*
 * Runs the game page: it builds the board, the panel, the buttons and the readouts, and joins them
 * to the controller. onFirstFrame looks up the models, builds the parts, hooks refresh to the
 * controller's changes and then connects to the server. Taps become controller calls, and refresh
 * copies the controller's state back into the widgets. Pictures take a second path: relayout sets
 * the geometry, prepareParts asks for pictures at those sizes, and checkReady runs as they come
 * in. A null m_board means nothing was built, and the layout, picture and refresh methods then
 * return early.
 */
#include "games/timer_36/widgets/timer36_view.h"

#include "framework/async.h"
#include "framework/frame_clock.h"
#include "framework/picture_store.h"
#include "framework/registry.h"
#include "framework/repaint.h"
#include "framework/screen_metrics.h"
#include "games/common/widgets/painted_panel.h"
#include "games/timer_36/board/timer36_board_layout.h"
#include "games/timer_36/controller/timer36_controller.h"
#include "games/timer_36/view_model/timer36_last_result_view_model.h"
#include "games/timer_36/view_model/timer36_win_a_view_model.h"
#include "games/timer_36/widgets/neighbour_bets_dialog.h"
#include "games/timer_36/widgets/timer36_big_wheel.h"
#include "games/timer_36/widgets/timer36_board.h"
#include "games/timer_36/widgets/timer36_exit_pop_up.h"
#include "games/timer_36/widgets/timer36_history_dialog.h"
#include "games/timer_36/widgets/timer36_image_button.h"
#include "games/timer_36/widgets/timer36_ring.h"
#include "games/timer_36/widgets/timer36_view_layout.h"
#include "games/timer_36/widgets/timer_thirteen_history.h"
#include "games/timer_36/widgets/wheel_spin.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/widgets/picture_label.h"
#include "shell/widgets/text_widgets.h"

#include <QDebug>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace vg {

namespace {

constexpr int kHeaviest = 900;
const QString kLabelBox = QStringLiteral("assets/timer_36/button_bg.png");
const QString kWatch = QStringLiteral("assets/timer_36/watch_40.png");

// Turns a failed lookup into null, so the page can run without the optional models and check for
// the required ones itself.
template <class T> T* tryLookup(QWidget* from) {
    try {
        return &lookup<T>(from);
    } catch (const LookupError&) {
        return nullptr;
    }
}

QRect pixels(const QRectF& r) {
    return r.toAlignedRect();
}

// A label box: the label on top in dark blue, the value below it in white, both scaled down to
// fit, over the box's picture.
void paintLabelBox(QPainter& p, const QRect& r, const QString& label, const QString& value) {
    const double w = screenWidth;
    pictures::drawWhenPrepared(p, r, kLabelBox);
    const QRectF labelLine(r.left(), r.top(), r.width(), .02 * w);
    p.setPen(QColor(0x11, 0x06, 0x4E));
    timer36::drawScaledText(p, labelLine.adjusted(.01 * w, 0, -.01 * w, 0), label,
                            uiFont({}, .015 * w, kHeaviest));
    // QRect::bottom is the last row inside, hence the + 1. On a screen 1000 wide, a box 50 high
    // gives the label 20 pixels and the value the other 30.
    const QRectF valueArea(r.left(), labelLine.bottom(), r.width(), r.bottom() + 1 - labelLine.bottom());
    p.setPen(Qt::white);
    timer36::drawScaledText(p, valueArea.adjusted(.01 * w, 0, -.01 * w, 0), value, uiFont({}, .015 * w, 700));
}

} // namespace

Timer36View::Timer36View(QWidget* parent) : Page(parent), m_pictures(new PagePictures(this)) {
    setObjectName(QStringLiteral("timer36"));
    FrameClock::install(this);
    // The table covers the whole page.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_pictures, &PagePictures::ready, this, &Timer36View::checkReady);
}

Timer36View::~Timer36View() = default;

Timer36Controller* Timer36View::controller() const {
    return m_controller;
}

void Timer36View::onFirstFrame() {
    if (m_started)
        return;
    // Set before the lookups, so a page that lacks a required model is not tried again on a later
    // call.
    m_started = true;
    m_controller = tryLookup<Timer36Controller>(this);
    m_profile = tryLookup<ProfileViewModel>(this);
    m_lastResults = tryLookup<Timer36LastResultViewModel>(this);
    m_winA = tryLookup<Timer36WinAViewModel>(this);
    if (!m_controller || !m_lastResults) {
        qWarning().noquote() << "timer36: no controller or last results to play on";
        return;
    }
    // The order matters: refresh needs the built widgets and hides again what build showed, and
    // the change hook must be in place before the connection brings in new state.
    build();
    connect(m_controller, &Observable::changed, this, &Timer36View::refresh);
    refresh();
    prepareParts();

    // Connecting closes the connection of an earlier visit first.
    m_controller->connectToServer(context());
    detach(m_lastResults->timer36LastResultApi(0, context()));
}

void Timer36View::build() {
    Timer36Controller* c = m_controller;
    // The lambdas below may be called after the page or the controller is gone, so they hold
    // QPointers, which turn null on destruction, and check them before use.
    QPointer<Timer36View> self(this);
    QPointer<Timer36Controller> guard(c);

    m_board = new Timer36Board(this);
    m_board->setChips(c->chips());
    connect(m_board, &Timer36Board::targetTapped, this, [self, guard](int id) {
        if (self && guard)
            guard->activeSingleBet(id, guard->selectedChip(), self->context());
    });
    connect(m_board, &Timer36Board::chipTapped, this, [self, guard](int value) {
        if (!self || !guard)
            return;
        guard->setSelectedChip(value);
        // Reads the choice back from the controller, so the board shows what the controller holds
        // rather than the tapped value.
        self->m_board->setSelectedChip(guard->selectedChip());
    });

    m_panel = new TimerThirteenHistory(c, m_lastResults, m_winA, this);

    // The page owns the buttons as their parent; m_buttons just lists them. A button's name comes
    // from its file, and refresh and relayout look for those names, so renaming a picture means
    // changing them too.
    auto add = [&](const char* asset, std::function<void()> tap) {
        auto* b = new timer36::ImageButton(QString::fromLatin1(asset), std::move(tap), this);
        m_buttons << b;
        return b;
    };
    add("assets/timer_36/neighbour.png", [self] {
        if (self)
            self->openNeighbourDialog();
    });
    add("assets/timer_36/remove.png", [self, guard] {
        // Checked again at the tap, since the bets may have gone or been locked after the button
        // was last shown.
        if (!self || !guard || !self->betButtonsShown())
            return;
        guard->setRemoveMode(true);
        self->m_board->setSelectedChip(guard->selectedChip());
    });
    add("assets/timer_36/double.png", [self, guard] {
        if (self && guard && self->betButtonsShown())
            guard->doubleAllBets(self->context());
    });
    add("assets/timer_36/clear_bet.png", [self, guard] {
        if (self && guard && self->betButtonsShown())
            guard->clearAll(self->context());
    });
    add("assets/timer_36/game_history.png", [self] {
        if (self)
            self->openHistory();
    });
    add("assets/timer_36/leave_table.png", [self] {
        if (self)
            self->openLeaveDialog();
    });

    // The panels keep no text of their own: they ask the page while painting, so a repaint is
    // enough to show a new value.
    m_balance = new PaintedPanel(
        [self](QPainter& p, const QRect& r) {
            if (self)
                paintLabelBox(p, r, QStringLiteral("POINT BALANCE"), self->balanceText());
        },
        this);
    m_balance->setObjectName(QStringLiteral("pointBalance"));
    m_name = new PaintedPanel(
        [self](QPainter& p, const QRect& r) {
            if (self)
                paintLabelBox(p, r, QStringLiteral("NAME"), self->nameText());
        },
        this);
    m_name->setObjectName(QStringLiteral("name"));
    if (m_profile) {
        repaintWhenShownChanges(m_balance, m_profile.data(),
                                [self] { return self ? self->balanceText() : QString(); });
        repaintWhenShownChanges(m_name, m_profile.data(),
                                [self] { return self ? self->nameText() : QString(); });
    }

    m_timeLeft = new PaintedPanel(
        [self](QPainter& p, const QRect& r) {
            if (!self)
                return;
            p.setPen(Qt::white);
            timer36::drawScaledText(p, r, self->timeLeftText(), uiFont({}, .015 * screenWidth, 700));
        },
        this);
    m_timeLeft->setObjectName(QStringLiteral("timeLeft"));
    repaintWhenShownChanges(m_timeLeft, c, [self] { return self ? self->timeLeftText() : QString(); });
    m_ringBox = new timer36::PictureBox(kWatch, this);
    m_ringBox->setObjectName(QStringLiteral("ringBox"));
    // A child of the box, so hiding or showing the box does the same to the ring. Radius and line
    // width are equal, which makes the arc a filled sector.
    m_ring = new timer36::CircularPercentIndicator(timer36::ringColour(c->timerBetTime()), screenWidth / 25,
                                                   timer36::ringPercent(c->timerBetTime()), screenWidth / 25,
                                                   m_ringBox);
    for (QWidget* display : std::initializer_list<QWidget*>{m_balance, m_name, m_timeLeft, m_ringBox})
        display->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(m_board, &Timer36Board::prepared, this, &Timer36View::checkReady);
    connect(m_panel->bigWheel(), &Timer36BigWheel::prepared, this, &Timer36View::checkReady);
    // Places the parts before they are first shown. The loop after it shows the bet buttons and
    // the countdown too, whatever the state, and relies on the caller's refresh to hide them.
    relayout();
    // Made after the page was shown: they show once told to. Each paints what is in so far.
    for (QWidget* part : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        part->show();
}

// Takes sizes from the widgets' current geometry, so relayout must have run; otherwise the
// pictures would be requested at the wrong sizes.
QList<PictureRequest> Timer36View::pictureRequests() const {
    QList<PictureRequest> wanted;
    if (!m_board)
        return wanted;
    const double w = screenWidth > 0 ? screenWidth : width(), h = screenHeight > 0 ? screenHeight : height();
    const qreal dpr = devicePixelRatioF();
    wanted.append({QString::fromLatin1(background), pictures::deviceSize(QSizeF(w, h), dpr)});
    for (const timer36::ImageButton* b : m_buttons)
        wanted.append(pictures::requestFor(b, b->asset()));
    wanted.append(pictures::requestFor(m_panel->rulesButton(), m_panel->rulesButton()->asset()));
    wanted.append(pictures::requestFor(m_ringBox, m_ringBox->asset()));
    for (const PaintedPanel* box : {m_balance, m_name})
        wanted.append(pictures::requestFor(box, kLabelBox));
    // The small wheel's square picture, at the size it takes (it is made anew every round).
    const int side = int(std::lround(std::ceil(m_panel->smallWheelSize()) * dpr));
    // The side is rounded up before scaling: a wheel of 120.3 becomes 121, and at a pixel ratio of
    // 1.5 the picture is 182 wide.
    wanted.append(WheelWidget::pictureRequest(QString::fromLatin1(Timer36Wheel::image), side));
    wanted += m_board->pictureRequests();
    return wanted;
}

void Timer36View::prepareParts() {
    if (!m_board)
        return;
    m_pictures->want(pictureRequests());
    m_board->prepare();
    m_panel->bigWheel()->prepare();
    checkReady();
}

void Timer36View::checkReady() {
    if (!m_board)
        return;
    const bool ready = m_pictures->isReady() && m_board->isPrepared() && m_panel->bigWheel()->isPrepared();
    Timer36BigWheel* wheel = m_panel->bigWheel();
    // Done before the early return below, so the wheel gets a fresh backdrop even when readiness
    // has not changed, as after a resize. It waits for `ready` because tableUnder gives plain
    // black until the page's pictures are in.
    if (ready && !wheel->paintsItsWholeRect())
        wheel->setBackdrop(tableUnder(wheel, wheel->backdropSize()));
    m_panel->setPicturesReady(m_pictures->isReady());
    if (ready == m_ready)
        return;
    m_ready = ready;
    update();
}

timer36::ImageButton* Timer36View::button(const QString& name) const {
    for (timer36::ImageButton* b : m_buttons)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

QString Timer36View::balanceText() const {
    return m_profile ? m_profile->balance().twoDecimals() : QString();
}

QString Timer36View::nameText() const {
    return m_profile ? m_profile->userName() : QString();
}

QString Timer36View::timeLeftText() const {
    if (!m_controller || m_controller->timerStatus() != 1)
        return {};
    return QStringLiteral("Time Left:") + QString::number(m_controller->timerBetTime());
}

bool Timer36View::betButtonsShown() const {
    return m_controller && !m_controller->bets().isEmpty() && !m_controller->buttonsLocked();
}

void Timer36View::refresh() {
    Timer36Controller* c = m_controller;
    if (!c || !m_board)
        return;
    m_board->setBets(c->bets());
    m_board->setSelectedChip(c->selectedChip());
    // Outside the marker's phase nullopt is passed, so a number from an earlier round does not
    // stay marked.
    m_board->setWinningNumber(c->showWinMarker() ? c->numberAt(c->resultIndex()) : std::nullopt);
    const bool shown = betButtonsShown();
    for (const char* name : {"remove", "double", "clear_bet"})
        if (timer36::ImageButton* b = button(QString::fromLatin1(name)))
            b->setVisible(shown);
    // The countdown shows in the betting phase only.
    const bool betting = c->timerStatus() == 1;
    m_timeLeft->setVisible(betting);
    m_ringBox->setVisible(betting);
    m_ring->setProgressColor(timer36::ringColour(c->timerBetTime()));
    m_ring->setPercent(timer36::ringPercent(c->timerBetTime()));
}

void Timer36View::resizeEvent(QResizeEvent*) {
    // Geometry first, since the picture requests are measured from it. Before build both calls
    // return at once.
    relayout();
    prepareParts();
}

void Timer36View::relayout() {
    if (!m_board)
        return;
    const double w = screenWidth > 0 ? screenWidth : width(), h = screenHeight > 0 ? screenHeight : height();
    const timer36::Timer36ViewLayout layout(w, h);
    // The board's geometry is the whole page, so its coordinates match the page's. The mask below
    // narrows it to the bounding rectangle of the tilted box plus 0.03 of the width, 30 pixels at
    // 1000, cut to the page.
    m_board->setGeometry(rect());
    // The board paints and takes taps only over its tilted box, so what repaints elsewhere on
    // the page leaves it alone.
    const timer36::Timer36BoardLayout& board = m_board->layout();
    const QRectF box(QPointF(0, 0), board.boxSize());
    m_board->setMask(
        QRegion(
            board.toScreen().mapRect(box).adjusted(-.03 * w, -.03 * w, .03 * w, .03 * w).toAlignedRect()) &
        QRegion(rect()));
    m_panel->relayout(layout);

    using L = timer36::Timer36ViewLayout;
    const struct {
        const char* name;
        L::Item item;
    } places[] = {{"neighbour", L::Neighbour}, {"remove", L::Remove},        {"double", L::Double},
                  {"clear_bet", L::Clear},     {"game_history", L::History}, {"leave_table", L::Leave}};
    // Matched by name, not by position in m_buttons, so the order of the add calls in build is
    // free.
    for (const auto& place : places)
        if (timer36::ImageButton* b = button(QString::fromLatin1(place.name)))
            b->setGeometry(pixels(layout.bar[place.item]));
    m_balance->setGeometry(pixels(layout.bar[L::Balance]));
    m_name->setGeometry(pixels(layout.bar[L::Name]));
    m_timeLeft->setGeometry(pixels(layout.bar[L::TimeLeft]));
    m_ringBox->setGeometry(pixels(layout.bar[L::Ring]));
    // At a width of 1000 the radius is 40 and the ring 80 square. This must precede the move,
    // which centres by the ring's new size: in a box 100 wide it goes to 10.
    m_ring->setRadius(w / 25, w / 25);
    m_ring->move((m_ringBox->width() - m_ring->width()) / 2, (m_ringBox->height() - m_ring->height()) / 2);
    update();
}

void Timer36View::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    paintTable(p, event->rect());
}

void Timer36View::paintTable(QPainter& p, const QRect& area) const {
    // The whole area is filled first, as WA_OpaquePaintEvent requires: Qt clears nothing beneath
    // an opaque widget.
    p.fillRect(area, Qt::black);
    // Black until the page's pictures are in.
    if (!m_pictures->isReady())
        return;
    // The picture is laid over the full page and `area` says which part to paint, so a partial
    // repaint lines up with the rest.
    pictures::drawPart(
        p, QRectF(0, 0, screenWidth > 0 ? screenWidth : width(), screenHeight > 0 ? screenHeight : height()),
        QString::fromLatin1(background), area);
}

// What the page paints beneath `part`, as a picture of `deviceSize` of the part's rectangle.
QImage Timer36View::tableUnder(const QWidget* part, QSize deviceSize) const {
    const qreal dpr = devicePixelRatioF();
    QImage under(deviceSize, QImage::Format_RGB32);
    // With the ratio set, the painter works in the page's logical units while the image holds
    // device pixels.
    under.setDevicePixelRatio(dpr);
    under.fill(Qt::black);
    const QRect where(part->mapTo(this, QPoint(0, 0)), part->size());
    QPainter p(&under);
    // Shifts page coordinates so the part's corner lands on the image's origin: for a part at
    // (300, 50), that page point is drawn at (0, 0).
    p.translate(-where.topLeft());
    const pictures::PaintingFor holder(this);
    paintTable(p, where);
    return under;
}

Route* Timer36View::openNeighbourDialog() {
    Navigator* nav = Navigator::of(this);
    if (!nav || !m_controller)
        return nullptr;
    auto* dialog = new TimerNeighbourDialog;
    // Filled once now and again on each controller change, so bets placed through the dialog show
    // up in it.
    dialog->setBets(m_controller->bets());
    // Only its cancel button closes it.
    Route* route = nav->showDialog(dialog, QColor(0, 0, 0, 138), false);
    QPointer<Timer36View> self(this);
    QPointer<Timer36Controller> guard(m_controller);
    // The dialog is the context object, so the connection ends with it.
    connect(m_controller, &Observable::changed, dialog, [dialog, guard] {
        if (guard)
            dialog->setBets(guard->bets());
    });
    connect(dialog, &TimerNeighbourDialog::areaTapped, dialog, [self, guard](int id) {
        if (self && guard)
            guard->activeSingleBet(id, guard->selectedChip(), self->context());
    });
    QPointer<Navigator> navGuard(nav);
    connect(dialog, &TimerNeighbourDialog::cancelled, route, [navGuard, route] {
        if (navGuard)
            navGuard->popIfTop(route);
    });
    return route;
}

Route* Timer36View::openLeaveDialog() {
    Navigator* nav = Navigator::of(this);
    if (!nav)
        return nullptr;
    // The callback is made before its route exists, so both sides share a holder that is filled
    // after showDialog. The QPointer in it turns null once the route is gone, and the callback
    // then does nothing.
    auto dialog = std::make_shared<QPointer<Route>>();
    QPointer<Timer36View> self(this);
    QPointer<Timer36Controller> guard(m_controller);
    auto* popUp = new timer36::ExitPopUp(
        timer36::ExitPopUp::question,
        [self, guard, dialog] {
            if (self && guard && *dialog)
                guard->leaveGame(self->context(), dialog->data());
        },
        QString::fromLatin1(leaveBackground));
    Route* route = nav->showDialog(popUp, Qt::transparent, true);
    *dialog = route;
    QPointer<Navigator> navGuard(nav);
    connect(popUp, &timer36::ExitPopUp::closeRequested, route, [navGuard, route] {
        if (navGuard)
            navGuard->popIfTop(route);
    });
    return route;
}

Route* Timer36View::openHistory() {
    return Timer36History::open(this);
}

bool Timer36View::onBackRequested() {
    // Back opens the leave dialog instead of leaving, and true reports the request as handled.
    openLeaveDialog();
    return true;
}

// The panel is null when the first frame never came or a required model was not found.
void Timer36View::onDispose() {
    // The wheels go with the page: their hooks on the controller fall back to doing nothing.
    if (m_panel)
        m_panel->dispose();
}

} // namespace vg
