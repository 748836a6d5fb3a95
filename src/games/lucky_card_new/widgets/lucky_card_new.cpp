/*
 * Runs the game page from its first frame to its disposal: it looks up the controller and the
 * shared view models, starts the visit, and swaps a loading view for a board of hand-placed child
 * widgets. State reaches the screen by two routes: refresh picks the view and sets the button
 * veils, the multiplier strip and the stand, while the painted panels compare what they show and
 * repaint themselves. Taps and keys go the other way, to the controller or to the one submit guard
 * that button and key share. The order is lookup, visit, buildBoard, relayout; until the board
 * stands, relayout does nothing. The chip row overlaps its neighbours, so the page also keeps a
 * picture of what lies beneath it.
 */
#include "games/lucky_card_new/widgets/lucky_card_new.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/frame_clock.h"
#include "framework/picture_animation.h"
#include "framework/picture_store.h"
#include "framework/repaint.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/common/round/result_loader.h"
#include "games/common/widgets/painted_panel.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/view_model/lucky12_new_bet_view_model.h"
#include "games/lucky_card_new/view_model/lucky12_new_result_view_model.h"
#include "games/lucky_card_new/view_model/usb_l12_new_print_view_model.h"
#include "games/lucky_card_new/widgets/info_widget/lucky12_new_info_d.h"
#include "games/lucky_card_new/widgets/luck12_new_exit_pop_up.h"
#include "games/lucky_card_new/widgets/lucky12_new_result.h"
#include "games/lucky_card_new/widgets/lucky12_new_strips.h"
#include "games/lucky_card_new/widgets/lucky12_new_top.h"
#include "games/lucky_card_new/widgets/lucky_new_board_view.h"
#include "games/lucky_card_new/widgets/lucky_new_btn.h"
#include "games/lucky_card_new/widgets/lucky_new_paint.h"
#include "games/lucky_card_new/widgets/lucky_new_random_picks.h"
#include "games/lucky_card_new/widgets/lucky_new_timer.h"
#include "games/lucky_card_new/widgets/lucky_new_wheels.h"
#include "platform/audio/audio_controller.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/widgets/text_widgets.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>

#include <cmath>
#include <functional>
#include <utility>

namespace vg {

using lucky_new::drawAsset;
using lucky_new::drawAssetFitted;
using lucky_new::drawAssetFittedWhenPrepared;

namespace lucky_new {

// A panel painted by a function; only the left button taps it.
class PaintPanel : public PaintedPanel {
public:
    PaintPanel(Painter painter, QWidget* parent)
        : PaintedPanel(std::move(painter), parent, Taps::LeftButton) {}
};

// The disc on the wheels' hub.
class HubDisc : public PaintPanel {
public:
    using PaintPanel::PaintPanel;
};

// The golden stand under the wheels: nothing, its still picture, or its animation, stretched
// over its rectangle.
class StandView : public QWidget {
public:
    // It starts hidden, which matches the initial Stand::None: showAs returns early on an
    // unchanged value, so a first showAs(None) would not hide it.
    explicit StandView(QWidget* parent)
        : QWidget(parent), m_animation(this, QStringLiteral("assets/lucky_new/golden_stand_gif.gif")) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    // The still picture: it shows at a change of the round, which finds it in.
    PictureRequest pictureRequest() const { return pictures::requestFor(this, kStill); }

    // The animation starts from its first frame each time it comes in.
    void showAs(LuckyCardNew::Stand stand) {
        // refresh calls this whether or not the stand changed. Without the early return, a refresh
        // in the middle of a win would call showIn again and send the animation back to its start.
        if (stand == m_stand)
            return;
        m_stand = stand;
        if (stand == LuckyCardNew::Stand::Animated)
            m_animation.showIn({QRectF(rect())});
        else
            m_animation.stop();
        update();
        setVisible(stand != LuckyCardNew::Stand::None);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_stand == LuckyCardNew::Stand::Animated)
            m_animation.paint(p, rect());
        else if (m_stand == LuckyCardNew::Stand::Still)
            pictures::draw(p, rect(), kStill);
    }
    void resizeEvent(QResizeEvent*) override {
        // Its frames are decoded at the size shown.
        if (m_stand == LuckyCardNew::Stand::Animated)
            m_animation.showIn({QRectF(rect())});
    }

private:
    // One constant for the request and the paint, so the picture asked for ahead of time is the
    // one drawn later.
    static inline const QString kStill = QStringLiteral("assets/lucky_new/golden_stand.png");
    PictureAnimation m_animation;
    LuckyCardNew::Stand m_stand = LuckyCardNew::Stand::None;
};

} // namespace lucky_new

using lucky_new::HubDisc;
using lucky_new::PaintPanel;
using lucky_new::StandView;

namespace {

// Turns a failed lookup into null, so that onFirstFrame can make all three lookups and test them
// together. Exceptions other than LookupError still pass through.
template <class T> T* tryLookup(QWidget* from) {
    try {
        return &lookup<T>(from);
    } catch (const LookupError&) {
        return nullptr;
    }
}

} // namespace

// The picture callbacks capture the page and read m_boardRoot and m_ringRect. Both members are
// declared before m_pictures and so are initialised before it; keep that order in the class. The
// opening time comes from the environment's clock where there is one, else from the system, and is
// taken once, so the stamp under the chips stays fixed.
LuckyCardNew::LuckyCardNew(QWidget* parent)
    : Page(parent), m_visit(std::make_shared<GameVisit<LuckyCardNewController>>()),
      m_openedAt(env().clock ? env().clock->now() : QDateTime::currentDateTime()),
      m_pictures(this, {QStringLiteral("assets/lucky_new/background.png"),
                        [this](QPainter& p) {
                            // The ring belongs to the board: while the loading view shows, the
                            // backdrop is the background alone.
                            if (m_boardRoot)
                                drawAsset(p, m_ringRect,
                                          QStringLiteral("assets/lucky_new/golden_ring_image.png"));
                        },
                        // A pixel of room round the ring: a smoothly scaled edge may reach into it.
                        [this] { return m_boardRoot ? m_ringRect.adjusted(-1, -1, 1, 1) : QRect(); },
                        [this] { return m_boardRoot; }, [this] { return laterPictures(); }}) {
    setObjectName(QStringLiteral("luckyCardNew"));
    setFocusPolicy(Qt::StrongFocus);
    FrameClock::install(this);
    // The page fills itself (black under its background), so nothing behind it is painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_loading = new CardGameLoadingView(
        luck_12_new_exit_pop_up::textWidget(Qt::white, QStringLiteral("Your Game has been Initialized..."),
                                            0.02 * screenWidth, QStringLiteral("roboto"), 600),
        this);
    // Hidden until refresh decides between it and the board, which first happens in onFirstFrame.
    m_loading->hide();
}

LuckyCardNew::~LuckyCardNew() = default;

// The visit object exists from the constructor on, so this needs no test of m_visit; the
// controller inside it is null until onFirstFrame has looked it up, and stays null if that fails.
// Callers test the result.
LuckyCardNewController* LuckyCardNew::controller() const {
    return m_visit->controller;
}

QWidget* LuckyCardNew::infoControl() const {
    return m_info;
}

PaintedPanel* LuckyCardNew::drawTimeLine() const {
    return m_drawLine;
}

// HH counts to 23 even beside AP, so a quarter past three in the afternoon reads "15:15:00 PM".
// The locale is fixed, so the AM and PM texts do not follow the system's language.
QString LuckyCardNew::openedAtText() const {
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(m_openedAt, QStringLiteral("dd-MM-yy HH:mm:ss AP"));
}

// Missing results count as loading, so the page starts on the loading view before onFirstFrame has
// found the view model.
bool LuckyCardNew::showsLoadingView() const {
    return !m_results || m_results->loading();
}

// nextPeriodNo may give no number; the label then stands alone, without a placeholder.
QString LuckyCardNew::gameIdText() const {
    QString text = QStringLiteral("GAME ID:");
    if (m_results)
        if (const auto next = lucky_new::nextPeriodNo(m_results->results()))
            text += QString::number(*next);
    return text;
}

// LastResult is returned only when there is at least one result, and the hub's painter relies on
// that when it takes results().first(). During betting the last result is withheld, and the disc
// is bare unless the slider time has come.
LuckyCardNew::HubContent LuckyCardNew::hubContent() const {
    const LuckyCardNewController* c = controller();
    if (!c || !m_results || m_results->results().isEmpty())
        return HubContent::Nothing;
    if (c->bettingTime())
        return c->sliderTime() ? HubContent::MultiplierStrip : HubContent::Nothing;
    return HubContent::LastResult;
}

// Betting time gives None here, and hubContent gives MultiplierStrip only in betting time, so the
// stand and the strip are not shown together. Outside it, a win amount other than zero selects the
// animation: 0 gives Still, 50 gives Animated.
LuckyCardNew::Stand LuckyCardNew::stand() const {
    const LuckyCardNewController* c = controller();
    if (!c || !m_results || m_results->results().isEmpty() || c->bettingTime())
        return Stand::None;
    return m_results->winAmount() != 0 ? Stand::Animated : Stand::Still;
}

QString LuckyCardNew::playText() const {
    return controller() ? QString::number(controller()->totalPlay()) : QStringLiteral("0");
}

// A win of zero is left blank, unlike playText, which shows "0".
QString LuckyCardNew::winText() const {
    if (!m_results || m_results->winAmount() == 0)
        return {};
    return QString::number(m_results->winAmount());
}

QString LuckyCardNew::drawTimeText() const {
    return QStringLiteral("DRAW TIME: ") + (controller() ? controller()->nextDrawTimeFormatted() : QString());
}

void LuckyCardNew::onFirstFrame() {
    // The visit and the round are started once: a second call would begin both again on the same
    // controller.
    if (m_started)
        return;
    m_started = true;
    // 1. The keys.
    setFocus(Qt::OtherFocusReason);
    // 2. The visit's controller and the shared results.
    m_visit->controller = tryLookup<LuckyCardNewController>(this);
    m_results = tryLookup<Lucky12NewResultViewModel>(this);
    m_profile = tryLookup<ProfileViewModel>(this);
    LuckyCardNewController* c = m_visit->controller;
    // If one of the three is missing, neither the result load nor the round's connection is
    // started; refresh still runs, to settle which view shows.
    if (!c || !m_results || !m_profile) {
        refresh();
        return;
    }
    // 3. The first result load, and do-nothing wheel hooks until the wheels set theirs.
    beginCardGameVisit(this, c, m_results.data(), m_profile.data(), &LuckyCardNew::refresh);
    // 4. The printer scan; no wheel has set its hooks yet, so the start calls only notify; the
    // round's connection.
    startCardGameRound<UsbL12NewPrintViewModel>(this, c);
    refresh();
}

// Does nothing when a board already stands, so repeated calls do not stack a second one. Children
// are created from the bottom up: among siblings the later one lies on top, which is why the chip
// row comes after the result strip and the RANDOM PICKS box it overlaps.
void LuckyCardNew::buildBoard() {
    LuckyCardNewController* c = controller();
    if (!c || m_boardRoot)
        return;
    const PageContext page(this);
    // The callbacks below hold these guarded pointers and test them, because a callback may run
    // after the page or a view model is gone; a QPointer is null by then.
    QPointer<LuckyCardNewController> guard(c);
    QPointer<Lucky12NewResultViewModel> results(m_results);
    QPointer<LuckyCardNew> self(this);

    m_boardRoot = new QWidget(this);
    m_boardRoot->setGeometry(rect());
    QWidget* root = m_boardRoot;

    m_top = new Lucky12NewTop(c, m_results, m_profile, root);
    connect(m_top, &Lucky12NewTop::closeRequested, this, &LuckyCardNew::openTopBarDialog);

    m_info = new PaintPanel(
        [](QPainter& p, const QRect& r) {
            drawAssetFitted(p, r, QStringLiteral("assets/lucky_new/info.png"));
        },
        root);
    m_info->setObjectName(QStringLiteral("info"));
    m_info->setCursor(Qt::PointingHandCursor);
    m_info->onTap = [self] {
        if (self)
            Lucky12NewInfoD::open(self);
    };

    // The wheel area: the ring under the wheels (on the page's backdrop), the hub, the stand,
    // and the titles above.
    m_firstWheel = new LuckyCardWheelFirst(c, 0.26 * screenWidth, c->cardIndex(), root);
    m_secondWheel = new LuckyNewSecondWheel(c, 0.165 * screenWidth, c->colorIndex(), root);
    m_hub = new HubDisc(
        [self, guard, results](QPainter& p, const QRect& r) {
            drawAsset(p, r, QStringLiteral("assets/lucky_16/l_16_third_wheel.png"));
            if (!self || !guard || !results || self->hubContent() != HubContent::LastResult)
                return;
            const lucky_new::ResultPictures pics = lucky_new::picturesOf(*guard, results->results().first());
            // Rank and suit stand side by side as squares of side s, the badge centred under them,
            // and the whole block is centred on the disc. On a screen 1000 wide s is 30 and the
            // badge 18 high and 36 wide, so the block is 48 high and starts 24 above the centre.
            // Without a badge the block is 30 high and starts 15 above.
            const double s = 0.03 * screenWidth;
            const double badge = pics.badge ? s * 0.6 : 0;
            const QPointF centre = QRectF(r).center();
            const double top = centre.y() - (s + badge) / 2;
            // A new draw's pictures come off the UI thread, a frame or two after it.
            drawAssetFittedWhenPrepared(p, QRectF(centre.x() - s, top, s, s), pics.rank);
            drawAssetFittedWhenPrepared(p, QRectF(centre.x(), top, s, s), pics.suit);
            if (pics.badge)
                drawAssetFittedWhenPrepared(p, QRectF(centre.x() - badge, top + s, 2 * badge, badge),
                                            *pics.badge);
        },
        root);
    m_hub->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The hub repaints when this tuple changes. Outside LastResult it stays at its default with
    // false in front, so the result's coming and going both count as changes, even when the same
    // card is drawn twice.
    repaintWhenShownChanges(m_hub, {c, m_results.data()}, [self, guard, results] {
        std::tuple<bool, QString, QString, std::optional<QString>> shown;
        if (self && guard && results && self->hubContent() == HubContent::LastResult) {
            const lucky_new::ResultPictures pics = lucky_new::picturesOf(*guard, results->results().first());
            shown = {true, pics.rank, pics.suit, pics.badge};
        }
        return shown;
    });
    m_slider = new SlidingContainerNewList(root);
    m_slider->hide();
    m_stand = new StandView(root);
    m_titles = new PaintPanel(
        [self](QPainter& p, const QRect& r) {
            if (!self)
                return;
            const double sw = screenWidth;
            // This height, the diamond's 0.035 and the title's height are worked out again in
            // relayout to size the panel. If only one place changes, the title is cut off or
            // leaves a gap.
            const double textH = textSize(0.025, 12) * 1.3;
            p.setFont(uiFont(QStringLiteral("roboto"), textSize(0.025, 12), 800));
            p.setPen(Qt::black);
            p.drawText(QRectF(0, 0, r.width(), textH), Qt::AlignCenter, self->gameIdText());
            const double diamond = 0.035 * sw;
            drawAssetFitted(p, QRectF(r.width() / 2.0 - diamond, textH, 2 * diamond, diamond),
                            QStringLiteral("assets/lucky_new/l_12_diamond.png"));
            const double titleW = (isWideScreen ? 0.28 : 0.20) * sw;
            const double titleH = (isWideScreen ? 0.08 : 0.055) * sw;
            drawAsset(p, QRectF(r.width() / 2.0 - titleW / 2, textH + diamond, titleW, titleH),
                      QStringLiteral("assets/lucky_new/lucky_card.png"));
        },
        root);
    m_titles->setAttribute(Qt::WA_TransparentForMouseEvents);
    repaintWhenShownChanges(m_titles, m_results.data(),
                            [self] { return self ? self->gameIdText() : QString(); });

    // The board area.
    m_logo = new PaintPanel(
        [](QPainter& p, const QRect& r) { drawAssetFitted(p, r, QStringLiteral("assets/logo/zq_logo.png")); },
        root);
    m_board = new LuckyNewBoardView(c, m_results, root);
    m_random = new LuckyNewRandomPicks(c, root);
    m_resultStrip = new Lucky12NewResult(c, m_results, root);

    // The bottom row.
    m_values = new PaintPanel(
        [self](QPainter& p, const QRect& r) {
            if (!self)
                return;
            const double h = r.height() / 2.0;
            const QFont f = uiFont(QStringLiteral("roboto"), 0.012 * screenWidth, 700);
            p.setFont(f);
            const QString labels[] = {QStringLiteral("Play:"), QStringLiteral("Win:")};
            const QString values[] = {self->playText(), self->winText()};
            // Each box takes half the panel, less 2 pixels above and below. In a panel 60 high,
            // Play spans 2 to 28 and Win 32 to 58.
            for (int i = 0; i < 2; ++i) {
                const QRectF box(0, i * h + 2, r.width(), h - 4);
                drawAsset(p, box, QStringLiteral("assets/lucky_new/play_win_button.png"));
                const QRectF inner = box.adjusted(box.width() * 0.1, 0, -box.width() * 0.1, 0);
                p.setPen(QColor(0x3B, 0x1F, 0x12));
                p.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft, labels[i]);
                p.drawText(inner, Qt::AlignVCenter | Qt::AlignRight, values[i]);
            }
        },
        root);
    repaintWhenShownChanges(m_values, {c, m_results.data()}, [self] {
        return self ? std::pair(self->playText(), self->winText()) : std::pair<QString, QString>();
    });
    m_timer = new LuckyNewTimer(c, root);
    m_bet = new LuckyNewBtn(
        QStringLiteral("Bet"),
        [self] {
            if (self)
                self->submitFromButton();
        },
        root);
    m_clear = new LuckyNewBtn(
        QStringLiteral("CLEAR"),
        [guard, page] {
            // The stakes are tested at the tap itself, so clearing an empty board does not reach
            // the controller. DOUBLE UP has the same test.
            if (guard && !guard->cardBets().isEmpty())
                guard->clearAllBetDeduct(page);
        },
        root);
    m_repeat = new LuckyNewBtn(
        QStringLiteral("REPEAT"),
        [guard, page] {
            // The reverse of CLEAR and DOUBLE UP: repeating is passed on only while no stake lies
            // on the board.
            if (guard && guard->cardBets().isEmpty())
                guard->repeatLastBets(page);
        },
        root);
    m_double = new LuckyNewBtn(
        QStringLiteral("DOUBLE UP"),
        [guard, page] {
            if (guard && !guard->cardBets().isEmpty())
                guard->doubleAllBets(page);
        },
        root);
    m_chips = new Lucky12NewCoinList(c, root);
    // The row paints what lies beneath it, so that a frame of the chosen chip's turn repaints the
    // row alone and not the page, the result strip and the RANDOM PICKS box under it as well;
    // where the strip's light or cells change under it, the row repaints that part.
    m_chips->setBackdrop([self](QPainter& p) {
        if (self)
            self->paintUnderChips(p);
    });
    // The strip reports areas in its own coordinates, and the row needs them in its own. With the
    // strip at (500, 400) and the row at (480, 380), the shift is (20, 20), and a change at (10,
    // 5) in the strip lies at (30, 25) in the row. The row is the connection's context, so the
    // connection ends with it.
    connect(m_resultStrip, &Lucky12NewResult::areaChanged, m_chips, [self](const QRect& area) {
        if (self && self->m_chips && self->m_resultStrip)
            self->changedUnderChips(area.translated(self->m_resultStrip->pos() - self->m_chips->pos()));
    });
    m_drawLine = new PaintPanel(
        [self](QPainter& p, const QRect& r) {
            if (!self)
                return;
            p.setFont(uiFont(QStringLiteral("roboto"), 0.012 * screenWidth, 800));
            p.setPen(Qt::black);
            const QString line = self->m_drawLineTime + QStringLiteral("    ") + self->openedAtText();
            p.drawText(r, Qt::AlignCenter, line);
        },
        root);
    // The stamp is fixed; the draw time moves with the round's seconds, mostly not at all. The
    // turning chip above repaints the line's top row on every frame, where the line draws
    // nothing: it is left alone, and the draw time is worked out once a tick, not per paint.
    m_drawLineTime = drawTimeText();
    m_drawLine->paintOnlyItsInk();
    whenShownChanges(
        m_drawLine, c, [self] { return self ? self->drawTimeText() : QString(); },
        [self](const QString& time) {
            if (!self || !self->m_drawLine)
                return;
            self->m_drawLineTime = time;
            self->m_drawLine->redraw();
        });

    // Layout comes first, because it sets the ring's rectangle, which the page's pictures read,
    // and the children's sizes. resizeEvent keeps the same order.
    relayout();
    m_pictures.prepare();
}

// The child pointers are plain ones and do not clear themselves, so each is set to null here. The
// accessors then return none, and the callbacks that test a child stop before using it.
void LuckyCardNew::takeDownBoard() {
    if (!m_boardRoot)
        return;
    takeDownCardGameBoard(m_boardRoot, {m_firstWheel, m_secondWheel});
    m_top = nullptr;
    m_info = nullptr;
    m_ringRect = QRect();
    // The composed backdrop still holds the ring; forgetting it lets the loading view stand on the
    // plain background.
    m_pictures.forgetBackdrop();
    m_firstWheel = nullptr;
    m_secondWheel = nullptr;
    m_hub = nullptr;
    m_slider = nullptr;
    m_stand = nullptr;
    m_titles = nullptr;
    m_logo = nullptr;
    m_board = nullptr;
    m_random = nullptr;
    m_resultStrip = nullptr;
    m_values = nullptr;
    m_timer = nullptr;
    m_bet = nullptr;
    m_clear = nullptr;
    m_repeat = nullptr;
    m_double = nullptr;
    m_chips = nullptr;
    // Resets the kept picture to a null pixmap with light frame -1, so the next board's first
    // paint under the row draws all of it afresh.
    m_underChips = {};
    m_drawLine = nullptr;
}

// Brings the page in line with the present state and may be called at any point: it builds or
// takes down the board as needed and goes on only with a board standing. It does not lay out
// anything.
void LuckyCardNew::refresh() {
    if (!showLoadingViewOrBoard(this, m_loading, showsLoadingView(), m_started, &LuckyCardNew::takeDownBoard,
                                &LuckyCardNew::buildBoard))
        return;
    LuckyCardNewController* c = controller();
    if (!c || !m_boardRoot)
        return;
    const bool noBets = c->cardBets().isEmpty();
    m_bet->setVeiled(noBets);
    m_clear->setVeiled(noBets);
    // Repeat needs two things: no stakes on the board and something in the repeat log. At the
    // start of a visit with an empty log all four buttons are therefore veiled.
    m_repeat->setVeiled(!noBets || c->repeatLog().isEmpty());
    m_double->setVeiled(noBets);

    const HubContent hub = hubContent();
    m_slider->setVisible(hub == HubContent::MultiplierStrip);
    // relayout raises the titles above their siblings, so the strip is brought back on top here.
    m_slider->raise();

    m_stand->showAs(stand());
    // Every other child repaints itself when what it shows changes; the page shows its
    // background alone.
}

void LuckyCardNew::resizeEvent(QResizeEvent*) {
    m_loading->setGeometry(rect());
    if (m_boardRoot)
        m_boardRoot->setGeometry(rect());
    relayout();
    m_pictures.prepare();
}

// Sizes follow the screen, while the right-hand parts are placed from the window's own width. Each
// part is laid out before it is placed, because its position or its neighbour's is derived from
// its new size. The order runs top bar, board, strip and picks, then the wheels in the space left
// over, then the bottom row.
void LuckyCardNew::relayout() {
    if (!m_boardRoot)
        return;
    const double w = screenWidth, h = screenHeight;
    const int pad = int(0.005 * w);
    m_top->relayout();
    m_top->setGeometry(0, 0, width(), m_top->height());
    const int bandTop = m_top->height() + int(0.004 * h);

    // Board area at the right: the frame, with the logo at its top left.
    m_board->relayout();
    m_board->move(width() - pad - m_board->width(), bandTop);
    const int logoW = int(0.065 * w);
    m_logo->setGeometry(m_board->x() - logoW - pad, bandTop, logoW, logoW);
    m_resultStrip->relayout();
    m_random->relayout();
    // bottom() of a QRect is its last row of pixels, y + height - 1, so a part placed at bottom()
    // itself would overlap by one row.
    const int underFrame = m_board->geometry().bottom() + int(0.003 * h);
    m_resultStrip->move(width() - pad - m_resultStrip->width(), underFrame);
    m_random->move(m_resultStrip->x() - pad - m_random->width(), underFrame);

    // The info control at the far left.
    const int infoSide = int(0.035 * w);
    m_info->setGeometry(pad, bandTop, infoSide, infoSide);

    // The wheel area between them.
    const int areaLeft = m_info->geometry().right() + pad;
    const int areaRight = m_logo->x() - pad;
    const int centreX = (areaLeft + areaRight) / 2;
    const double textH = textSize(0.025, 12) * 1.3;
    const double titleH = (isWideScreen ? 0.08 : 0.055) * w;
    const int titlesH = int(textH + 0.035 * w + titleH);
    // At least 1, so that a narrow window cannot give the panel a zero or negative width.
    const int titlesW = std::max(1, areaRight - areaLeft);
    m_titles->setGeometry(areaLeft, bandTop, titlesW, titlesH);
    const int ringSide = int(0.26 * w * 1.12);
    // The ring's top lies 0.02 of the width above the titles' lower edge. At 1000 wide the ring's
    // side is 291 against a wheel of 260, and its top reaches 20 pixels into the titles; that is
    // why the titles are raised afterwards.
    const QPoint wheelCentre(centreX, bandTop + titlesH - int(0.02 * w) + ringSide / 2);
    auto centreAt = [](QWidget* widget, QPoint c) {
        widget->move(c.x() - widget->width() / 2, c.y() - widget->height() / 2);
    };
    m_ringRect = QRect(wheelCentre.x() - ringSide / 2, wheelCentre.y() - ringSide / 2, ringSide, ringSide);
    // The composed backdrop has the ring at its former place, so it has to be composed again after
    // the ring moves.
    m_pictures.forgetBackdrop();
    m_firstWheel->setWheelSize(0.26 * w);
    m_secondWheel->setWheelSize(0.165 * w);
    centreAt(m_firstWheel, wheelCentre);
    centreAt(m_secondWheel, wheelCentre);
    const int hub = int(0.095 * w);
    m_hub->setGeometry(wheelCentre.x() - hub / 2, wheelCentre.y() - hub / 2, hub, hub);
    m_slider->relayout();
    centreAt(m_slider, wheelCentre);
    const int standW = int(0.16 * w), standH = int(0.06 * w);
    // A third of the stand covers the ring's foot and the rest hangs below: at a height of 60, 20
    // pixels lie above the ring's lower edge and 40 beneath. The bottom row therefore starts below
    // whichever reaches lower, the result strip or the stand.
    m_stand->setGeometry(wheelCentre.x() - standW / 2, wheelCentre.y() + ringSide / 2 - standH / 3, standW,
                         standH);
    m_titles->raise();

    // The bottom row, evenly spaced.
    const int rowTop =
        std::max(m_resultStrip->geometry().bottom(), m_stand->geometry().bottom()) + int(0.003 * h);
    const int rowH = std::max(1, int(h) - rowTop - pad);
    m_timer->relayout();
    m_chips->relayout();
    for (LuckyNewBtn* b : {m_bet, m_clear, m_repeat, m_double})
        b->relayout();
    const int valuesW = int(0.12 * w);
    const int buttonsW = 2 * m_bet->width();
    const int lineH = int(0.012 * w * 1.5);
    const int chipsW = m_chips->width();
    const int used = valuesW + m_timer->width() + buttonsW + chipsW;
    // Four groups leave five gaps, counting both ends. In a window 1000 wide with 800 used, each
    // gap is 40. When the groups are wider than the window the gap is 0 and they stand edge to
    // edge from the left.
    const int gap = std::max(0, (width() - used) / 5);
    int x = gap;
    const int valuesH = std::min(rowH, int(0.06 * w));
    m_values->setGeometry(x, rowTop + (rowH - valuesH) / 2, valuesW, valuesH);
    x += valuesW + gap;
    m_timer->move(x, rowTop + (rowH - m_timer->height()) / 2);
    x += m_timer->width() + gap;
    // The four buttons form a block of two by two measured by the Bet button alone, so they are
    // expected to share its size. A block taller than the row starts at the row's top and does not
    // climb into the parts above.
    const int buttonsTop = rowTop + std::max(0, (rowH - 2 * m_bet->height()) / 2);
    m_bet->move(x, buttonsTop);
    m_clear->move(x + m_bet->width(), buttonsTop);
    m_repeat->move(x, buttonsTop + m_bet->height());
    m_double->move(x + m_bet->width(), buttonsTop + m_bet->height());
    x += buttonsW + gap;
    // The chip row and the line under it stay inside the window.
    const int chipsTop = std::min(rowTop + std::max(0, (rowH - m_chips->height() - lineH) / 2),
                                  height() - pad - lineH - m_chips->height());
    m_chips->move(x, chipsTop);
    // Placed at bottom(), the line shares one row of pixels with the chip row, the row that the
    // turning chip repaints.
    m_drawLine->setGeometry(x, m_chips->geometry().bottom(), chipsW, lineH);
}

// Empty without a board, since the board, the strip and the stand are asked for their requests.
// The win pop-up's picture is requested for this page's pixel ratio.
QList<PictureRequest> LuckyCardNew::laterPictures() const {
    QList<PictureRequest> later;
    if (!m_boardRoot)
        return later;
    later << m_board->pictureRequests() << m_slider->pictureRequests() << m_stand->pictureRequest()
          << winPopUpPicture(Lucky12NewResultViewModel::winBoard, devicePixelRatioF());
    return later;
}

// Runs on each paint of the chip row. It first checks whether the kept picture still fits, then
// redraws only the stale region of it, and last copies it to the row; with nothing stale the copy
// is all that is done.
void LuckyCardNew::paintUnderChips(QPainter& p) {
    if (PictureStore::Survey::isRunning()) {
        // Painted only for what it asks of the store: a picture of it now would lack those.
        drawUnderChips(p, m_chips->rect());
        return;
    }
    const qint64 backdrop = m_pictures.backdropKey();
    const qreal dpr = m_chips->devicePixelRatioF();
    const QSize device = (QSizeF(m_chips->size()) * dpr).toSize();
    // Whatever moves the picture's content as a whole is in this key: the places of the row, the
    // strip and the picks, and the backdrop's own key. Changes inside the strip are left out and
    // arrive through the stale region instead.
    const UnderChips::Key key{m_chips->geometry(), m_resultStrip->geometry(), m_random->geometry(), backdrop};
    UnderChips& kept = m_underChips;
    if (kept.picture.size() != device || kept.picture.devicePixelRatio() != dpr || kept.key != key) {
        kept.picture = QPixmap(device);
        kept.picture.setDevicePixelRatio(dpr);
        kept.key = key;
        // A new QPixmap has undefined content, so all of it is marked stale and drawn over below.
        kept.stale = m_chips->rect();
    }
    // The light's frame follows the time: a paint between two of its frames' repaints shows
    // the newer one, as the strip's own paint does.
    if (const int light = m_resultStrip->lightFrame(); light != kept.light) {
        kept.light = light;
        kept.stale +=
            m_resultStrip->lightArea().translated(m_resultStrip->pos() - m_chips->pos()) & m_chips->rect();
    }
    if (!kept.stale.isEmpty()) {
        // Taken first: what the strip changes while it is drawn (its pictures just in) is
        // drawn on the next paint.
        const QRegion stale = std::exchange(kept.stale, QRegion());
        QPainter k(&kept.picture);
        // The drawing is given one bounding rectangle, but the stale region may be several pieces
        // far apart. The clip keeps the pixels between them as they are.
        k.setClipRegion(stale);
        drawUnderChips(k, stale.boundingRect());
    }
    p.drawPixmap(0, 0, kept.picture);
}

// Draws into the row's coordinates, back to front: the backdrop, then the strip and the picks
// where they reach under the row. The caller's clip limits what is replaced.
void LuckyCardNew::drawUnderChips(QPainter& p, const QRect& area) {
    const QPoint at = m_chips->pos();
    // Opaque: what was kept there before is replaced.
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // The row's position is relative to the board's root, which lies at the page's origin, so it
    // serves as a page position as well.
    p.translate(-at);
    m_pictures.paintBackdrop(p, area.translated(at));
    p.restore();
    const auto part = [&](QWidget* beneath, auto paintPart) {
        // With the row at (480, 380) and a part at (500, 400), an area of 100 by 50 at the row's
        // corner meets the part in 80 by 30, which is (0, 0, 80, 30) in the part's own
        // coordinates. The painter is shifted by (20, 20) to match. A part outside the area is
        // skipped.
        const QRect under = area.translated(at).intersected(beneath->geometry());
        if (under.isEmpty())
            return;
        p.save();
        p.translate(beneath->pos() - at);
        paintPart(under.translated(-beneath->pos()));
        p.restore();
    };
    part(m_resultStrip, [&](const QRect& r) { m_resultStrip->paintPart(p, r); });
    part(m_random, [&](const QRect& r) { m_random->paintPart(p, r); });
}

// Marks the change for the next paint and asks for that paint; both are needed, since an update
// alone would copy the old picture again. A change beside the row gives an empty rectangle and
// causes neither.
void LuckyCardNew::changedUnderChips(const QRect& area) {
    const QRect changed = area.intersected(m_chips->rect());
    m_underChips.stale += changed;
    m_chips->update(changed);
}

void LuckyCardNew::paintEvent(QPaintEvent* event) {
    // Mostly the page paints under the few children that changed, a turning wheel's square on
    // every frame of a draw: one copy of that part of the composed backdrop, not the background
    // and the ring blended again.
    QPainter p(this);
    m_pictures.paint(p, event->region());
}

// The same guard serves the button and the key, so isSubmitting covers a submission from either.
// Before the first frame there is no controller, and null is passed for both it and the bet view
// model.
void LuckyCardNew::submitFromButton() {
    LuckyCardNewController* c = controller();
    m_submit.submitFromButton(this, c, c ? c->betViewModel() : nullptr);
}

QCoro::Task<> LuckyCardNew::submitFromKey() {
    // Started, not waited for: the guard then holds for 1 s.
    LuckyCardNewController* c = controller();
    return m_submit.submitFromKey(this, c, c ? c->betViewModel() : nullptr);
}

// The audio stop is started and not waited for, so the visit is torn down in the same call.
void LuckyCardNew::onDispose() {
    detach(AudioController::stopAudio());
    tearDownVisit(this, m_visit);
}

void LuckyCardNew::onPopped() {
    backHandler();
}

// Goes the same way as a pop, and answers true whatever the dialog later brings, since the choice
// to leave is made there.
bool LuckyCardNew::onBackRequested() {
    backHandler();
    return true;
}

// isSubmitting is read at the moment of the key. The key's submission is a coroutine, detached
// here because a key handler cannot wait for it.
bool LuckyCardNew::onKey(QKeyEvent* event) {
    return handleCardGameKey(
        this, event, isSubmitting(), [this] { detach(submitFromKey()); }, EnterReleases::Taken);
}

// The back route stops the audio before it asks, and shows the game's own exit pop-up, which is
// handed the action for a yes.
void LuckyCardNew::backHandler() {
    detach(AudioController::stopAudio());
    showLeaveDialog(this, m_visit, [](std::function<void()> onYes) -> ConfirmationPopUp* {
        return new Luck12NewExitPopUp(std::move(onYes));
    });
}

// Unlike backHandler, this leaves the audio playing and supplies no pop-up of its own, so
// showLeaveDialog uses its default.
void LuckyCardNew::openTopBarDialog() {
    showLeaveDialog(this, m_visit);
}

} // namespace vg
