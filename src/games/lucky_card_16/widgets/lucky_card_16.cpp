/*
 * Builds, lays out and paints the Lucky 16 page, and turns its buttons and keys into calls on the
 * registered controller and view models. Only the picture tracker exists until onFirstFrame, which
 * looks up the models, builds the parts, requests their pictures and then connects and loads
 * results. From there a change of the controller or the results runs refresh for the button
 * shading, while the other parts repaint themselves. A resize runs relayout before
 * preparePictures, because picture sizes are read from the laid-out widgets. PRINT and Enter share
 * m_isBusy, so a sale begun one way holds off the other.
 */
#include "games/lucky_card_16/widgets/lucky_card_16.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/frame_clock.h"
#include "framework/picture_store.h"
#include "framework/registry.h"
#include "framework/repaint.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/common/wheel/wheel_widget.h"
#include "games/common/widgets/card_paint.h"
#include "games/common/widgets/lobby_game_exit.h"
#include "games/common/widgets/painted_panel.h"
#include "games/lucky_card_12/widgets/lucky12_btn.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"
#include "games/lucky_card_16/info/lucky16_info_d.h"
#include "games/lucky_card_16/view_model/lucky16_bet_view_model.h"
#include "games/lucky_card_16/view_model/lucky16_check_view_model.h"
#include "games/lucky_card_16/view_model/lucky16_result_view_model.h"
#include "games/lucky_card_16/view_model/usb_l16_print_view_model.h"
#include "games/lucky_card_16/widgets/luck16_exit_pop_up.h"
#include "games/lucky_card_16/widgets/lucky16_btn.h"
#include "games/lucky_card_16/widgets/lucky16_panels.h"
#include "games/lucky_card_16/widgets/lucky16_top.h"
#include "games/lucky_card_16/widgets/lucky16_wheels.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/widgets/text_widgets.h"

#include <QDebug>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainterPath>

#include <cmath>

namespace vg {

namespace {

const QString kBackground = QStringLiteral("assets/lucky_16/lucky_bg.png");
const QString kFrame = QStringLiteral("assets/lucky_16/l_wheel_bg_one.png");
const QString kYellowBox = QStringLiteral("assets/lucky_16/l_bg_yellow.png");
const QString kBlueBox = QStringLiteral("assets/lucky_16/l_bg_blue.png");
const QString kCentreDisc = QStringLiteral("assets/lucky_16/l_16_third_wheel.png");
const QString kBadgeStone = QStringLiteral("assets/lucky_16/badge_stone.png");
// Side of the badge square under the rank and suit, in logical pixels; unlike the pictures above
// it, it does not scale with the screen.
constexpr double kCentreBadge = 20;

// Turns a failed lookup into nullptr, so that the page can run without a model; the caller must
// test the result. Other exceptions pass through.
template <class T> T* tryLookup(QWidget* from) {
    try {
        return &lookup<T>(from);
    } catch (const LookupError&) {
        return nullptr;
    }
}

// Position and size are rounded separately, so the right edge can differ by a pixel from the
// rounded sum: x 10.4 with w 10.4 becomes 10 and 10, ending at 20, although 20.8 would round to
// 21.
QRect roundRect(double x, double y, double w, double h) {
    return QRect(int(std::lround(x)), int(std::lround(y)), int(std::lround(w)), int(std::lround(h)));
}

// A disc of diameter side, grown by a pixel on each edge so that the mask's hard border falls
// outside the painted rim. A positive inner radius cuts a hole in the middle: side 100 and inner
// 30 give a hole 60 wide starting at 20. Zero leaves the disc whole.
QRegion ringMask(int side, double inner) {
    QRegion shape(-1, -1, side + 2, side + 2, QRegion::Ellipse);
    if (inner > 0) {
        const int d = int(std::lround(2 * inner));
        shape -= QRegion((side - d) / 2, (side - d) / 2, d, d, QRegion::Ellipse);
    }
    return shape;
}

} // namespace

// The parts need the looked-up models, so they wait for onFirstFrame; showWhenReady copes with a
// root that does not exist yet.
LuckyCard16::LuckyCard16(QWidget* parent) : Page(parent), m_pictures(new PagePictures(this)) {
    setObjectName(QStringLiteral("lucky16"));
    setFocusPolicy(Qt::StrongFocus);
    FrameClock::install(this);
    // The background covers the whole page.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_pictures, &PagePictures::ready, this, &LuckyCard16::showWhenReady);
}

LuckyCard16::~LuckyCard16() = default;

Lucky16Controller* LuckyCard16::controller() const {
    return m_controller;
}

QString LuckyCard16::playText() const {
    return m_controller ? QString::number(m_controller->totalBet()) : QStringLiteral("0");
}

// Both the disc's painter and its repaint watch read this value. The emptiness test must come
// before first(), which needs an entry, and the pointers are weak, so a destroyed model also gives
// an empty result.
std::optional<LuckyCard16::Centre> LuckyCard16::centre() const {
    if (!m_controller || !m_results || m_results->results().isEmpty() || m_controller->resultShowTime())
        return std::nullopt;
    const CardResultPictures pics = lucky16::resultPictures(*m_controller, m_results->results().first());
    return Centre{pics.rank, pics.suit, pics.badge};
}

// Matches the label exactly; nullptr for an unknown label, and for any label before build.
Lucky16Btn* LuckyCard16::button(const QString& label) const {
    for (Lucky16Btn* b : m_buttons)
        if (b->text() == label)
            return b;
    return nullptr;
}

// Runs its body once. The flag is set before the lookups, so a page that finds no controller or
// results stays unbuilt and does not try again on a later call.
void LuckyCard16::onFirstFrame() {
    if (m_started)
        return;
    m_started = true;
    m_controller = tryLookup<Lucky16Controller>(this);
    m_results = tryLookup<Lucky16ResultViewModel>(this);
    m_profile = tryLookup<ProfileViewModel>(this);
    // The profile is not required: it may be null and goes to the top bar as it was found.
    if (!m_controller || !m_results) {
        qWarning().noquote() << "lucky16: no controller or results to play on";
        return;
    }
    // build ends with a layout, which preparePictures needs in order to know the sizes to ask for.
    build();
    preparePictures();
    connect(m_controller, &Observable::changed, this, &LuckyCard16::refresh);
    connect(m_results, &Observable::changed, this, &LuckyCard16::refresh);
    // The signals report later changes only, so the shading for bets already on the controller is
    // set here.
    refresh();

    const PageContext page(this);
    setFocus(Qt::OtherFocusReason);
    // The printer is optional, and its scan is not awaited: the connection below is opened without
    // waiting for the scan to end.
    if (auto* printer = tryLookup<UsbL16PrintViewModel>(this))
        detach(printer->scan(page));
    m_controller->connectToServer(page);
    detach(m_results->lucky16ResultApi(page, 1));
}

// Makes the parts as children of m_root, so that one setVisible shows or hides them together. It
// dereferences the controller and results through its parts, so onFirstFrame calls it only after
// finding both.
void LuckyCard16::build() {
    Lucky16Controller* c = m_controller;
    m_root = new QWidget(this);
    m_root->setGeometry(rect());
    QWidget* root = m_root;
    // These turn null when the page or the controller is destroyed, so a callback that runs later
    // can tell before touching either.
    QPointer<LuckyCard16> self(this);
    QPointer<Lucky16Controller> guard(c);

    m_top = new Lucky16Top(c, m_results, m_profile, root);
    connect(m_top, &Lucky16Top::closeRequested, this, [this] { openExitDialog(); });
    m_board = new Lucky16Board(c, root);
    m_resultStrip = new Lucky16Result(c, m_results, root);
    m_coins = new Lucky16CoinList(c, root);
    m_timer = new Lucky16Timer(c, root);

    const PageContext page(this);
    // The order of the calls is the order from left to right in relayout. refresh recognises INFO
    // by its text, so renaming that button changes how it is shaded.
    auto add = [&](const QString& label, std::function<void()> tap) {
        auto* b = new Lucky16Btn(label, std::move(tap), root);
        m_buttons << b;
    };
    add(QStringLiteral("INFO"), [self] {
        if (self)
            self->openInfo();
    });
    // CLEAR, REMOVE and DOUBLE test the bet list on the tap itself, so on an empty board they do
    // nothing, whatever their shading.
    add(QStringLiteral("CLEAR"), [guard, page] {
        if (guard && !guard->betList().isEmpty())
            guard->clearAllBet(page);
    });
    add(QStringLiteral("REMOVE"), [guard] {
        if (guard && !guard->betList().isEmpty())
            guard->setResetOne(true);
    });
    add(QStringLiteral("DOUBLE"), [guard, page] {
        if (guard && !guard->betList().isEmpty())
            guard->doubleAllBets(page);
    });
    add(QStringLiteral("PRINT"), [self] {
        if (self)
            self->print();
    });

    // The wheels, from the back: the first, the second over it, the centre disc, the badge.
    m_firstWheel = new Lucky16WheelFirst(c, 0.21 * screenWidth, root);
    m_secondWheel = new Lucky16SecondWheel(c, 0.15 * screenWidth, root);
    m_centre = new PaintedPanel(
        [self](QPainter& p, const QRect& r) {
            if (!self)
                return;
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            QPainterPath disc;
            disc.addEllipse(QRectF(r));
            // In bands under the disc's mask: the path is clipped against a band of it at a time.
            pictures::inClipBands(p, r, [&] {
                // IntersectClip keeps the clip of the current band; replacing it would paint the
                // whole disc again for each band.
                p.setClipPath(disc, Qt::IntersectClip);
                pictures::drawWhenPrepared(p, r, kCentreDisc);
            });
            const std::optional<Centre> shown = self->centre();
            if (!shown)
                return;
            const QSizeF box = centrePictureBox(r.size());
            const double iw = box.width(), ih = box.height();
            // Rank and suit stand to the left and right of the middle, and the group is centred as
            // a whole. With pictures 60 tall and a badge of 20 the group is 80 tall: it starts 40
            // above the centre, and the badge begins 20 below it.
            const double top = r.center().y() - (ih + (shown->badge ? kCentreBadge : 0)) / 2;
            if (!shown->rank.isEmpty())
                lucky16::drawFittedWhenPrepared(p, QRectF(r.center().x() - iw, top, iw, ih), shown->rank);
            if (!shown->suit.isEmpty())
                lucky16::drawFittedWhenPrepared(p, QRectF(r.center().x(), top, iw, ih), shown->suit);
            if (shown->badge)
                pictures::drawWhenPrepared(
                    p, QRectF(r.center().x() - kCentreBadge / 2, top + ih, kCentreBadge, kCentreBadge),
                    *shown->badge);
        },
        root);
    m_centre->setObjectName(QStringLiteral("centre"));
    // The disc lies over the wheels, so mouse events pass through it to what is beneath.
    m_centre->setAttribute(Qt::WA_TransparentForMouseEvents);
    // What the disc shows depends on both models, so both are watched. The badge panel below needs
    // no watch, as its picture is fixed.
    repaintWhenShownChanges(m_centre, {c, m_results.data()},
                            [self] { return self ? self->centre() : std::optional<Centre>(); });
    m_badge = new PaintedPanel(
        [](QPainter& p, const QRect& r) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            lucky16::drawFittedWhenPrepared(p, r, kBadgeStone);
        },
        root);
    m_badge->setObjectName(QStringLiteral("badge"));
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The ticket row.
    m_ticketRow = new PaintedPanel(
        [](QPainter& p, const QRect& r) { pictures::drawWhenPrepared(p, r, kBlueBox); }, root);
    m_ticketRow->setObjectName(QStringLiteral("ticketRow"));
    m_ticketField = lucky16::ticketField(m_ticketRow);
    // CHECK is kept out of m_buttons, so refresh does not shade it: a ticket can be checked with
    // no bets on the board.
    m_check = new Lucky12Btn(
        QStringLiteral("CHECK"),
        [self] {
            if (self)
                detach(self->check());
        },
        std::nullopt, m_ticketRow);

    m_play = new PaintedPanel(
        [self](QPainter& p, const QRect& r) {
            pictures::drawWhenPrepared(p, r, kYellowBox);
            if (!self)
                return;
            const QRectF inner = QRectF(r).adjusted(0.08 * r.width(), 0, -0.08 * r.width(), 0);
            p.setFont(uiFont(QStringLiteral("roboto"), textSize(0.03, 14), 700));
            p.setPen(Qt::black);
            p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("PLAY:"));
            p.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, self->playText());
        },
        root);
    m_play->setObjectName(QStringLiteral("playBox"));
    repaintWhenShownChanges(m_play, c, [self] { return self ? self->playText() : QString(); });
    m_message = new PaintedPanel(
        [guard](QPainter& p, const QRect& r) {
            pictures::drawWhenPrepared(p, r, kYellowBox);
            if (!guard)
                return;
            p.setFont(card_paint::lineFont(QStringLiteral("roboto"), 12, 700, guard->message(),
                                           QSizeF(r.width() * 0.92, r.height())));
            p.setPen(Qt::black);
            p.drawText(r, Qt::AlignCenter, guard->message());
        },
        root);
    m_message->setObjectName(QStringLiteral("messageBox"));
    repaintWhenShownChanges(m_message, c, [guard] { return guard ? guard->message() : QString(); });

    // Comes after the last part is made, since it dereferences them without null tests.
    relayout();
    // Shown once its pictures are in: some of its parts draw theirs as they find them.
    m_root->setVisible(m_pictures->isReady());
}

// Used for both requesting and painting, so that the prepared pictures have the painted size. On a
// 1920 by 1080 screen the disc is 192 tall; 62 percent of it is 119, so the tenth of the screen
// height, 108, wins, and the width is 76.8.
QSizeF LuckyCard16::centrePictureBox(QSizeF disc) {
    return {0.04 * screenWidth, std::min(0.1 * screenHeight, disc.height() * 0.62)};
}

// Sizes come from the present layout, so relayout has to run first; before build only the
// background is listed. A part that starts painting another picture needs its request added here,
// at the size it paints.
QList<PictureRequest> LuckyCard16::pictureRequests() const {
    QList<PictureRequest> wanted{pictures::requestFor(this, kBackground)};
    if (!m_root)
        return wanted;
    const qreal dpr = devicePixelRatioF();
    wanted.append({kFrame, pictures::deviceSize(m_frameRect.size(), dpr)});
    wanted += m_top->pictureRequests();
    wanted += m_board->pictureRequests();
    wanted += m_resultStrip->pictureRequests();
    wanted += m_coins->pictureRequests();
    // The first page button stands for all five, which holds only while they share one picture and
    // size.
    for (const PictureButton* b : std::initializer_list<const PictureButton*>{m_buttons.first(), m_check})
        wanted.append(pictures::requestFor(b, b->picturePath()));
    // Each wheel's picture is square, taken at the wheel's size.
    for (const WheelWidget* wheel : std::initializer_list<const WheelWidget*>{m_firstWheel, m_secondWheel})
        wanted.append(wheel->pictureRequest());
    wanted.append(pictures::requestFor(m_centre, kCentreDisc));
    wanted += lucky16::resultPictureRequests(*m_controller, centrePictureBox(m_centre->size()),
                                             QSizeF(kCentreBadge, kCentreBadge), dpr);
    // The stone is painted fitted inside its panel, so the fitted size is requested rather than
    // the panel's.
    wanted.append(
        {kBadgeStone, pictures::deviceSize(pictures::fitted(m_badge->rect(), kBadgeStone).size(), dpr)});
    wanted.append(pictures::requestFor(m_ticketRow, kBlueBox));
    for (const QWidget* box : {m_play, m_message})
        wanted.append(pictures::requestFor(box, kYellowBox));
    return wanted;
}

// Besides the ready signal, showWhenReady is called directly, so that visibility follows the new
// request at once: the parts hide if a resize calls for pictures that are not in yet.
void LuckyCard16::preparePictures() {
    m_pictures->want(pictureRequests());
    showWhenReady();
}

// Works both ways, hiding the parts as well as showing them. The update is for the background and
// the frame, which the page paints itself.
void LuckyCard16::showWhenReady() {
    if (m_root)
        m_root->setVisible(m_pictures->isReady());
    update();
}

// INFO stays unshaded; the other buttons need at least one bet. The guard covers a controller
// destroyed while the page is still open.
void LuckyCard16::refresh() {
    if (!m_controller || !m_root)
        return;
    const bool empty = m_controller->betList().isEmpty();
    for (Lucky16Btn* b : m_buttons)
        b->setShaded(b->text() != QStringLiteral("INFO") && empty);
    // Every other part repaints itself when what it shows changes.
}

// May arrive before build; relayout then returns at once and only the background is requested, at
// the new size.
void LuckyCard16::resizeEvent(QResizeEvent*) {
    if (m_root)
        m_root->setGeometry(rect());
    relayout();
    preparePictures();
}

// Can be run again at any time after build, since it derives each position afresh. Widths and most
// sizes follow the screen, while the vertical gaps share out the page's own height.
void LuckyCard16::relayout() {
    if (!m_root)
        return;
    const double w = screenWidth, h = screenHeight;
    // The top bar goes first, because its height decides what is left for both halves.
    m_top->relayout();
    m_top->setGeometry(0, 0, width(), m_top->height());
    const double top = m_top->height();
    const double below = std::max(0.0, height() - top);

    // Left half: the board, the strips with the countdown, the buttons; spaced evenly.
    m_board->relayout();
    m_resultStrip->relayout();
    m_coins->relayout();
    m_timer->relayout();
    for (Lucky16Btn* b : m_buttons)
        b->relayout();
    const double stripsH = std::max<double>(m_resultStrip->height() + m_coins->height(), m_timer->height());
    const double buttonH = m_buttons.first()->height();
    // Three rows leave four equal gaps. With 900 below the top bar, a board of 500, strips of 150
    // and buttons of 70, each gap is 180 / 4 = 45. On a page that is too short the gap stops at
    // zero, so the rows run off the bottom instead of overlapping.
    const double leftGap = std::max(0.0, (below - m_board->height() - stripsH - buttonH) / 4);
    const double half = 0.5 * w;
    double y = top + leftGap;
    m_board->move(int(std::lround((half - m_board->width()) / 2)), int(std::lround(y)));
    y += m_board->height() + leftGap;
    // The result strip and the coin list share a column as wide as the wider of them, each centred
    // in it; the countdown stands to its right.
    const double stripsW = std::max(m_resultStrip->width(), m_coins->width()) + 0.01 * w + m_timer->width();
    const double sx = std::max(0.0, (half - stripsW) / 2);
    const double columnW = std::max(m_resultStrip->width(), m_coins->width());
    m_resultStrip->move(int(std::lround(sx + (columnW - m_resultStrip->width()) / 2)),
                        int(std::lround(y + (stripsH - m_resultStrip->height() - m_coins->height()) / 2)));
    // QRect::bottom() is y + height - 1, so one is added to start directly under the strip.
    m_coins->move(int(std::lround(sx + (columnW - m_coins->width()) / 2)),
                  m_resultStrip->geometry().bottom() + 1);
    m_timer->move(int(std::lround(sx + columnW + 0.01 * w)),
                  int(std::lround(y + (stripsH - m_timer->height()) / 2)));
    y += stripsH + leftGap;
    double bw = 0;
    for (Lucky16Btn* b : m_buttons)
        bw += b->width();
    // Gaps also go before the first and after the last button: five buttons of 150 in a half of
    // 960 leave 210 / 6 = 35.
    const double bgap = std::max(0.0, (half - bw) / (m_buttons.size() + 1));
    double x = bgap;
    for (Lucky16Btn* b : m_buttons) {
        b->move(int(std::lround(x)), int(std::lround(y)));
        x += b->width() + bgap;
    }

    // Right half: the wheels in their frame, the ticket row, the PLAY and message boxes.
    const double frame = 0.3 * w, rowH = 0.08 * h;
    // Three rows again: the frame, the ticket row and the two boxes side by side. On a 1920 by
    // 1080 screen the frame is 576 and a row 86.4, so 950 below the top bar gives gaps of 50.3.
    const double rightGap = std::max(0.0, (below - frame - 2 * rowH) / 4);
    const double cx = half + half / 2;
    y = top + rightGap;
    // Kept in page coordinates for paintEvent. The same numbers place the wheels inside m_root,
    // which works because m_root covers the page from its origin.
    m_frameRect = QRectF(cx - frame / 2, y, frame, frame);
    const QPointF centre = m_frameRect.center();
    auto centreAt = [&](QWidget* widget, double side) {
        widget->setGeometry(roundRect(centre.x() - side / 2, centre.y() - side / 2, side, side));
    };
    // The wheel size and the geometry must carry the same factor, as a wheel's picture is
    // requested at its wheel size. build passes these factors too.
    m_firstWheel->setWheelSize(0.21 * w);
    m_secondWheel->setWheelSize(0.15 * w);
    centreAt(m_firstWheel, 0.21 * w);
    centreAt(m_secondWheel, 0.15 * w);
    centreAt(m_centre, 0.1 * w);
    // The wheels paint their whole squares, the inner one over the outer. A ring mask would
    // spare pixels, but it makes every repaint's region hundreds of rectangles, a span or two
    // per row, and clipping and flushing those costs more than painting the square.
    m_centre->setMask(ringMask(m_centre->width(), 0));
    // Five sixths as tall as wide: 201.6 by 168 on a screen 1920 wide. It hangs from the frame's
    // top edge.
    const double badge = 0.105 * w;
    m_badge->setGeometry(roundRect(centre.x() - badge / 2, m_frameRect.top(), badge, badge * 200 / 240));
    y += frame + rightGap;
    m_ticketRow->setGeometry(roundRect(cx - frame / 2, y, frame, rowH));
    m_check->relayout();
    // Set after the button's own relayout, so that this width is the one that stays.
    m_check->setFixedWidth(int(std::lround(0.07 * w)));
    const int pad = int(std::lround(0.01 * w));
    m_check->move(m_ticketRow->width() - pad - m_check->width(),
                  (m_ticketRow->height() - m_check->height()) / 2);
    const int fieldH = int(std::lround(std::min(rowH * 0.6, std::max(24.0, 0.05 * h))));
    m_ticketField->setFont(uiFont(QStringLiteral("roboto"), textSize(0.022, 12), 400));
    // The field fills the room left of CHECK with one pad at each end, so CHECK must be placed
    // first. With a pad of 19 and CHECK at 423, the field is 385 wide and ends at 404.
    m_ticketField->setGeometry(pad, (m_ticketRow->height() - fieldH) / 2, m_check->x() - 2 * pad, fieldH);
    y += rowH + rightGap;
    m_play->setGeometry(roundRect(cx - frame / 2, y, frame / 2, rowH));
    m_message->setGeometry(roundRect(cx, y, frame / 2, rowH));
    // Each raise puts the widget above its siblings, so the list runs from back to front and the
    // badge ends on top.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_firstWheel, m_secondWheel, m_centre, m_badge})
        widget->raise();
    update();
}

void LuckyCard16::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect area = event->rect();
    // The page is marked as painting opaquely, so Qt does not clear it first; the whole dirty area
    // must be filled before the early return below.
    pictures::inClipBands(p, area, [&] { p.fillRect(area, Qt::black); });
    // Black until the page's pictures are in.
    if (!m_pictures->isReady())
        return;
    pictures::drawPart(p, rect(), kBackground, area);
    if (m_root && m_frameRect.intersects(area))
        pictures::drawPart(p, m_frameRect, kFrame, QRectF(area).intersected(m_frameRect));
}

// print asks for a repaint with the change; sellFromKey changes the flag alone.
void LuckyCard16::setBusy(bool busy, bool redraw) {
    m_isBusy = busy;
    if (redraw)
        update();
}

// The flag is raised before the request starts, so a second tap finds it set. It drops a second
// later whether or not the answer has come, whereas sellFromKey waits for the answer first.
void LuckyCard16::print() {
    if (!m_controller || m_controller->betList().isEmpty() || m_isBusy)
        return;
    setBusy(true, true);
    detach(m_controller->betViewModel()->lucky16BetApi(m_controller->betList(), PageContext(this)));
    QPointer<LuckyCard16> self(this);
    env().scheduler->after(std::chrono::seconds(1), this, [self] {
        if (self)
            self->setBusy(false, true);
    });
}

// The caller must have tested m_isBusy. An empty board sends nothing, yet still keeps the page
// busy for the second.
QCoro::Task<> LuckyCard16::sellFromKey() {
    QPointer<LuckyCard16> self(this);
    setBusy(true, false);
    if (m_controller && !m_controller->betList().isEmpty())
        co_await m_controller->betViewModel()->lucky16BetApi(m_controller->betList(), PageContext(this));
    // The page can be destroyed during either wait, so self is tested after each one before a
    // member is touched.
    if (!self)
        co_return;
    co_await env().scheduler->sleep(std::chrono::seconds(1));
    if (self)
        self->setBusy(false, false);
}

// The field's text is read before the wait and passed on as it stands, even when empty. The page
// may be gone afterwards, hence the second test.
QCoro::Task<> LuckyCard16::check() {
    QPointer<LuckyCard16> self(this);
    Lucky16CheckViewModel* check = tryLookup<Lucky16CheckViewModel>(this);
    if (!check || !m_ticketField)
        co_return;
    co_await check->lucky16CheckApi(PageContext(this), m_ticketField->text());
    if (self && self->m_ticketField)
        self->m_ticketField->clear();
}

void LuckyCard16::openInfo() {
    openLucky16Info(this);
}

bool LuckyCard16::onKey(QKeyEvent* event) {
    // Keys typed into the ticket field edit it.
    if (m_ticketField && m_ticketField->hasFocus())
        return false;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter && event->key() != Qt::Key_Backspace)
        return false;
    // Releases and repeats of these two keys are taken but not acted on, so holding Enter down
    // sells once.
    if (event->type() != QEvent::KeyPress || event->isAutoRepeat())
        return true;
    if (enter) {
        // While a sale is under way Enter is still taken, but does nothing.
        if (!m_isBusy)
            detach(sellFromKey());
        return true;
    }
    return closePageOnBackspace(this, event);
}

// The controller is held weakly and apart from the page, so "Yes" can still navigate if it has
// gone.
Route* LuckyCard16::openExitDialog() {
    QPointer<Lucky16Controller> controller(m_controller);
    return showExitDialog(
        this,
        [controller](Route* dialog) {
            if (controller)
                controller->disConnectToServer();
            Navigator* nav = Navigator::of(dialog);
            if (!nav)
                return;
            // The dialog has to leave first: replaceTopNamed acts on the top route, which must be
            // this page by then.
            nav->popIfTop(dialog);
            nav->replaceTopNamed(QStringLiteral("/dashboard"));
        },
        [](std::function<void()> onYes) -> ConfirmationPopUp* {
            return new Luck16ExitPopUp(std::move(onYes));
        });
}

// Reports the request as handled in every case, so the page stays until the dialog is answered.
bool LuckyCard16::onBackRequested() {
    openExitDialog();
    return true;
}

// The wheels are null if the page closes before it was built, or if build was skipped for want of
// a model.
void LuckyCard16::onDispose() {
    // The wheels go with the page: their hooks on the controller fall back to doing nothing.
    if (m_firstWheel)
        m_firstWheel->dispose();
    if (m_secondWheel)
        m_secondWheel->dispose();
    clearFocus();
}

} // namespace vg
