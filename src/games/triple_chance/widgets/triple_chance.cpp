/*
 * Runs the Triple Chance page: the first frame looks up the visit's controller and the shared
 * results, then starts the result load, the printer scan and the round. From then on each change
 * reported by the controller or the results leads to refresh(), which swaps between the loading
 * view and the board. The board's widgets exist only between buildBoard() and takeDownBoard(), so
 * m_boardRoot tells whether they may be touched. Most parts read their text from the page or the
 * controller as they paint, and repaint when that text changes. Sizes come from relayout(), which
 * has to run before the pictures are requested.
 */
#include "games/triple_chance/widgets/triple_chance.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/frame_clock.h"
#include "framework/kept_picture.h"
#include "framework/picture_animation.h"
#include "framework/picture_store.h"
#include "framework/repaint.h"
#include "framework/screen_metrics.h"
#include "games/common/widgets/card_game_page.h"
#include "games/common/widgets/card_paint.h"
#include "games/common/widgets/painted_panel.h"
#include "games/triple_chance/controller/triple_chance_controller.h"
#include "games/triple_chance/info/info_dialog.h"
#include "games/triple_chance/view_model/tc_utils.h"
#include "games/triple_chance/view_model/triple_chance_bet_view_model.h"
#include "games/triple_chance/view_model/triple_chance_result_view_model.h"
#include "games/triple_chance/view_model/usb_print_triple_c_view_model.h"
#include "games/triple_chance/widgets/triple_chance_grids.h"
#include "games/triple_chance/widgets/triple_chance_panels.h"
#include "games/triple_chance/widgets/triple_chance_wheels.h"
#include "shell/model/json_text.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/widgets/exit_pop_up.h"
#include "shell/widgets/text_widgets.h"

#include <QDebug>
#include <QLocale>
#include <QPaintEvent>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vg {

namespace triple_chance {

// The pointer over the wheels: the diamond frame's animation, turned a hundredth of a radian,
// while the last draw shows; nothing otherwise.
class PointerView : public QWidget {
public:
    explicit PointerView(QWidget* parent)
        : QWidget(parent), m_animation(this, QStringLiteral("assets/triple_chance/diamond_frame.gif")) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Hidden from the start to agree with m_shows: setShown() does nothing when asked for the
        // state it already has.
        hide();
    }

    bool shows() const { return m_shows; }
    // It starts from its first frame each time it comes in.
    void setShown(bool shown) {
        // refresh() calls this on each change; without the early return the animation would start
        // over from its first frame every time.
        if (shown == m_shows)
            return;
        m_shows = shown;
        if (shown)
            m_animation.showIn({QRectF(rect())});
        else
            m_animation.stop();
        setVisible(shown);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_shows)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF c = QRectF(rect()).center();
        // The origin moves to the middle for the turn and back again, since rotate() turns about
        // the origin and would otherwise swing the picture around its top left corner. The angle
        // is given in degrees: 0.01 radian is about 0.57.
        p.translate(c);
        p.rotate(0.01 * 180.0 / M_PI);
        p.translate(-c);
        m_animation.paint(p, rect());
    }
    void resizeEvent(QResizeEvent*) override {
        // Its frames are decoded at the size shown.
        if (m_shows)
            m_animation.showIn({QRectF(rect())});
    }

private:
    PictureAnimation m_animation;
    bool m_shows = false;
};

// The loading view: the shared one's text and turn, drawn as this game's white ring on a
// faint white track.
class LoadingView : public CardGameLoadingView {
public:
    using CardGameLoadingView::CardGameLoadingView;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A fortieth of the screen width, but at least 12 pixels: 48 on a screen 1920 wide. The
        // stroke below is a quarter of that, capped at 6, so the smallest ring gets a stroke of 3.
        const int side = std::max(12, int(0.025 * screenWidth));
        const QRect area = ringArea();
        const QRectF ring(area.center().x() - side / 2.0 + 0.5, area.center().y() - side / 2.0 + 0.5, side,
                          side);
        const double stroke = std::min(6.0, side / 4.0);
        p.setPen(QPen(QColor(255, 255, 255, 51), stroke));
        p.drawEllipse(ring);
        constexpr long long turnMs = 1000;
        // The position within the current one-second turn; a view that is not spinning stays at 0,
        // so its arc stands still.
        const long long t = spinning() ? FrameClock::of(this)->now().count() % turnMs : 0;
        // The remainder of a negative time is negative in C++, so a turn is added: -250 becomes
        // 750, which is 270 degrees.
        const double angle = 360.0 * double(t < 0 ? t + turnMs : t) / turnMs;
        p.setPen(QPen(Qt::white, stroke, Qt::SolidLine, Qt::RoundCap));
        // drawArc() counts sixteenths of a degree, anticlockwise from three o'clock. The 90 moves
        // the start to the top and the minus signs make it run clockwise: at 250 ms the angle is
        // 90, so the quarter arc reaches from three o'clock to six.
        p.drawArc(ring, int(-angle * 16) + 90 * 16, -90 * 16);
    }
};

// A panel that keeps what it painted: it paints anew only when its key changes (or its size),
// otherwise it copies the kept picture. The centre disc sits among the turning wheels, whose
// every frame repaints its edge.
class CachedPanel : public PaintedPanel {
public:
    // The base gets an empty painter because paintEvent() is replaced here and calls m_draw
    // itself, when the kept picture has to be painted anew.
    CachedPanel(Painter painter, std::function<QString()> key, QWidget* parent)
        : PaintedPanel({}, parent), m_draw(std::move(painter)), m_key(std::move(key)) {}

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        m_kept.paint(this, p, e->region(), m_key ? m_key() : QString(), [this](QPainter& k) {
            // This painter works on the kept picture and is not the widget's own, so the hints
            // have to be set on it here.
            k.setRenderHint(QPainter::Antialiasing);
            k.setRenderHint(QPainter::SmoothPixmapTransform);
            m_draw(k, rect());
        });
    }

private:
    Painter m_draw;
    // Has to cover everything m_draw shows apart from the size. A value left out could change
    // while the old picture went on being copied.
    std::function<QString()> m_key;
    KeptPicture<QString> m_kept;
};

} // namespace triple_chance

using triple_chance::PointerView;
using namespace triple_chance;

namespace {

// Turns the LookupError of a failed lookup into null, so the page can go on without a part, such
// as the printer, instead of unwinding out of its first frame.
template <class T> T* tryLookup(QWidget* from) {
    try {
        return &lookup<T>(from);
    } catch (const LookupError&) {
        return nullptr;
    }
}

const QString kBackground = QStringLiteral("assets/triple_chance/t_chance_bg.png");
const QString kPlayPlate = QStringLiteral("assets/buttons/lucky_play_button.png");
const QString kSecondsText = QStringLiteral("assets/triple_chance/seconds_text.png");
const QString kCentreDisc = QStringLiteral("assets/triple_chance/t_center_circle.png");
const QString kTripleText = QStringLiteral("assets/triple_chance/triple_text.png");
const QString kWheelFrame = QStringLiteral("assets/triple_chance/circle_bg.png");
const QString kMessageBar = QStringLiteral("assets/triple_chance/place_chip_bg.png");
// The side of the jackpot badge in pixels. The painter and the picture request both use it, so the
// badge is asked for at the size it is drawn.
constexpr double kCentreBadge = 20;

// Where the centre disc's "triple" picture is fitted.
QRectF tripleTextBox(const QRect& disc) {
    // The disc's painter and boardPictureRequests() share this box, which keeps the requested size
    // equal to the drawn one.
    const double tw = 0.05 * screenWidth;
    return QRectF(disc.center().x() - tw / 2.0, disc.top(), tw, disc.height());
}
const QColor kFaintWhite(255, 255, 255, 31);

void drawFaintBox(QPainter& p, const QRectF& r) {
    p.setPen(Qt::NoPen);
    p.setBrush(kFaintWhite);
    p.drawRoundedRect(r, 4, 4);
}

} // namespace

// Makes just what the loading view needs. The lookups, the connections to the controller and the
// round wait for onFirstFrame(), and the board for buildBoard().
TripleChance::TripleChance(QWidget* parent)
    : Page(parent), m_visit(std::make_shared<GameVisit<TripleChanceController>>()),
      m_openedAt(env().clock ? env().clock->now() : QDateTime::currentDateTime()),
      m_background(new PagePictures(this)), m_boardPictures(new PagePictures(this)) {
    setObjectName(QStringLiteral("tripleChance"));
    // The background's arrival calls for a repaint and no more. The board's pictures also decide
    // which view shows, so their arrival goes through refresh().
    connect(m_background, &PagePictures::ready, this, qOverload<>(&QWidget::update));
    connect(m_boardPictures, &PagePictures::ready, this, &TripleChance::refresh);
    setFocusPolicy(Qt::StrongFocus);
    // The loading ring takes its time from this clock through FrameClock::of().
    FrameClock::install(this);
    // The background covers the whole page, so nothing behind it is painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QLabel* loadingText =
        luck_12_exit_pop_up::textWidget(QStringLiteral("Your Game has been Initialized..."),
                                        0.02 * screenWidth, {Qt::white, QStringLiteral("roboto"), 600});
    // One row beside the ring.
    loadingText->setWordWrap(false);
    m_loading = new triple_chance::LoadingView(loadingText, this);
    m_loading->hide();
}

TripleChance::~TripleChance() = default;

// Set by onFirstFrame() and null when its lookup failed, so callers check it before use.
TripleChanceController* TripleChance::controller() const {
    return m_visit->controller;
}

TripleChanceWheel* TripleChance::wheel(int ring) const {
    // Rings count from 1, the largest wheel, to 3, the smallest. Any other number gives null, and
    // so does a valid one after the board has been taken down.
    return ring >= 1 && ring <= 3 ? m_wheels[ring - 1] : nullptr;
}

QString TripleChance::openedAtText() const {
    // The locale is fixed so that the text does not change with the terminal's own language
    // settings.
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(m_openedAt, QStringLiteral("dd-MM-yy HH:mm:ss AP"));
}

bool TripleChance::showsLoadingView() const {
    // Without the shared results there is no loading flag to ask and nothing to put on the board,
    // so the loading view stays.
    return !m_resultVm || m_resultVm->isLoading();
}

QString TripleChance::countdownText() const {
    const TripleChanceController* c = controller();
    if (!c || c->timerStatus() != 1)
        return QStringLiteral("00");
    // Padded to two places: 7 reads "07" and 45 stays "45", while a number of three digits is not
    // shortened.
    return QString::number(c->timerBetTime()).rightJustified(2, QLatin1Char('0'));
}

QString TripleChance::playText() const {
    const TripleChanceController* c = controller();
    return QStringLiteral("PLAY: ") +
           QString::number(c ? c->singleTotal() + c->doubleTotal() + c->tripleTotal() : 0);
}

QString TripleChance::winText() const {
    return QStringLiteral("WIN: ") + QString::number(m_resultVm ? m_resultVm->winAmount() : 0);
}

QString TripleChance::drawTimeText() const {
    return QStringLiteral("Draw time: ") + (controller() ? controller()->nextDrawTimeFormatted() : QString());
}

// The order of the tests matters. With no stored draw it is the "triple" picture whatever the
// flags say. After that a false bettingTime() wins over the slider, so the strip needs
// bettingTime() and sliderTime() both true and timer status 2. The result load clears both flags
// four seconds after stopping the wheels, which brings the last draw into the disc.
TripleChance::CentreContent TripleChance::centreContent() const {
    const TripleChanceController* c = controller();
    if (!c || !m_resultVm || m_resultVm->results().isEmpty())
        return CentreContent::TripleText;
    if (!c->bettingTime())
        return CentreContent::LastResult;
    if (c->sliderTime() && c->timerStatus() == 2)
        return CentreContent::MultiplierStrip;
    return CentreContent::TripleText;
}

QStringList TripleChance::lastResultNumbers() const {
    if (!m_resultVm || m_resultVm->results().isEmpty())
        return {};
    const auto& r = m_resultVm->results().first();
    // A number the draw lacks is left out.
    QStringList numbers;
    // A zero is a number like any other and stays: wheels of 4, null and 0 leave two texts.
    for (const QJsonValue& v : {r.wheel1Result, r.wheel2Result, r.wheel3Result})
        if (!v.isUndefined() && !v.isNull())
            numbers << jsonTextForm(v);
    return numbers;
}

std::optional<QString> TripleChance::lastResultBadge() const {
    if (!controller() || !m_resultVm || m_resultVm->results().isEmpty())
        return std::nullopt;
    return controller()->jackpotBadgeOf(m_resultVm->results().first().jackpot);
}

bool TripleChance::showsPointer() const {
    const TripleChanceController* c = controller();
    // These are the conditions under which centreContent() gives LastResult, so the pointer and
    // the numbers in the disc come and go together. Change them in both places.
    return c && m_resultVm && !m_resultVm->results().isEmpty() && !c->bettingTime();
}

void TripleChance::onFirstFrame() {
    // A second run would connect the signals twice and start another load and another round.
    if (m_started)
        return;
    m_started = true;
    setFocus(Qt::OtherFocusReason);
    // 1. The visit's controller and the shared results.
    m_visit->controller = tryLookup<TripleChanceController>(this);
    m_resultVm = tryLookup<TripleChanceResultViewModel>(this);
    m_profile = tryLookup<ProfileViewModel>(this);
    TripleChanceController* c = m_visit->controller;
    // A page that misses either one starts no load, no scan and no round. As m_started is already
    // set, it does not try again.
    if (!c || !m_resultVm) {
        refresh();
        return;
    }
    c->setResultViewModel(m_resultVm);
    // Connected before the load starts, because the load sets the loading flag and notifies before
    // it first waits, and that change has to reach refresh().
    connect(c, &Observable::changed, this, &TripleChance::refresh);
    connect(m_resultVm, &Observable::changed, this, &TripleChance::refresh);
    const PageContext context(this);
    // 2. The first result load: the loading view shows until it ends.
    detach(m_resultVm->tripleChanceResultApi(context, QString(), 0, true));
    // 3. Do-nothing wheel operations until the wheels set theirs.
    c->initializeWheelCallbacks();
    // 4. The printer scan.
    if (auto* printer = tryLookup<UsbPrintTripleCViewModel>(this))
        detach(printer->scan(context));
    // 5. No wheel exists yet: these reach the do-nothing operations.
    c->firstStart();
    c->secondStart();
    // 6. The round.
    c->connectToServer(context);
    refresh();
}

void TripleChance::buildBoard() {
    TripleChanceController* c = controller();
    // Asking again while a board is up changes nothing, so there is never a second set of wheels
    // on the same controller.
    if (!c || m_boardRoot)
        return;
    const PageContext page(this);
    // The callbacks below keep these guarded pointers instead of plain ones. Widgets taken down
    // are deleted later, from the event loop, so a callback may outlast the controller or the page
    // and has to test for null before it reads anything.
    QPointer<TripleChanceController> guard(c);
    QPointer<TripleChance> self(this);
    const double w = screenWidth;

    // Parent of every part of the board: hiding, showing or deleting this one widget does the same
    // to all of them.
    m_boardRoot = new QWidget(this);
    m_boardRoot->setObjectName(QStringLiteral("tripleChanceGame"));
    m_boardRoot->setGeometry(rect());
    QWidget* root = m_boardRoot;
    auto panel = [root](PaintedPanel::Painter painter, const char* name) {
        auto* p = new PaintedPanel(std::move(painter), root, PaintedPanel::Taps::LeftButton);
        p->setObjectName(QString::fromLatin1(name));
        p->setAttribute(Qt::WA_TransparentForMouseEvents);
        return p;
    };

    m_top = new TripleChanceTop(c, m_resultVm, m_profile, root);
    connect(m_top, &TripleChanceTop::closeRequested, this, [this] { openQuitDialog(true); });

    // Left column.
    m_clock = panel(
        [self](QPainter& p, const QRect& r) {
            if (!self)
                return;
            drawFaintBox(p, r);
            // m_openedAt is set once, when the page is made, so this text stays the same and the
            // panel needs no repaint watch, unlike the other texts.
            exit_pop_up::textWidget(p, r, self->openedAtText(), textSize(0.025, 12), 800,
                                    {Qt::white, QStringLiteral("roboto"), 1, false, Qt::AlignCenter});
        },
        "clock");
    m_double = new DoubleBetGrid(c, root);
    m_results = new TripleChanceResult(c, m_resultVm, root);
    m_playWin = panel(
        [self](QPainter& p, const QRect& r) {
            if (!self)
                return;
            pictures::draw(p, r, kPlayPlate);
            const QRectF inner = QRectF(r).adjusted(0.05 * r.width(), 0, -0.05 * r.width(), 0);
            const double size = 0.015 * screenWidth;
            exit_pop_up::textWidget(
                p, inner, self->playText(), size, 900,
                {Qt::black, QStringLiteral("kalam"), 1, false, Qt::AlignLeft | Qt::AlignVCenter});
            exit_pop_up::textWidget(
                p, inner, self->winText(), size, 900,
                {Qt::white, QStringLiteral("kalam"), 1, false, Qt::AlignRight | Qt::AlignVCenter});
        },
        "playWin");
    // Two sources because the texts come from different places: PLAY from the controller's totals,
    // WIN from the results. Both texts are compared, so a change that alters neither costs no
    // repaint.
    repaintWhenShownChanges(m_playWin, {c, m_resultVm.data()}, [self] {
        return self ? std::pair(self->playText(), self->winText()) : std::pair<QString, QString>();
    });

    // Middle column.
    m_seconds = panel([](QPainter& p, const QRect& r) { pictures::draw(p, r, kSecondsText); }, "secondsText");
    m_countdown = panel(
        [self](QPainter& p, const QRect& r) {
            if (self)
                triple_chance::plainText(p, r, self->countdownText(), 0.05 * screenWidth, 700,
                                         QColor(0xFF, 0x98, 0x00), Qt::AlignCenter,
                                         QStringLiteral("roboto_lite"));
        },
        "countdown");
    repaintWhenShownChanges(m_countdown, c, [self] { return self ? self->countdownText() : QString(); });
    // Each wheel starts from the index the controller holds. The controller outlives the board, so
    // a board rebuilt after a load does not put its wheels back to a fixed start. relayout() sets
    // the three sizes again from its own table.
    m_wheels[0] = new TripleChanceWheel(TripleChanceWheel::Ring::First, c, 0.27 * w, c->wheel1Index(), root);
    m_wheels[1] = new TripleChanceWheel(TripleChanceWheel::Ring::Second, c, 0.2 * w, c->wheel2Index(), root);
    m_wheels[2] = new TripleChanceWheel(TripleChanceWheel::Ring::Third, c, 0.15 * w, c->wheel3Index(), root);
    // Names all that the disc shows: the kind of content, the numbers and the badge, with bars
    // between them so that the parts cannot run together. It serves twice, to decide whether to
    // repaint and whether the kept picture still holds, so anything new painted in the disc has to
    // be added here.
    auto centreKey = [self] {
        if (!self)
            return QString();
        return QString::number(int(self->centreContent())) + QLatin1Char('|') +
               self->lastResultNumbers().join(QLatin1Char(' ')) + QLatin1Char('|') +
               self->lastResultBadge().value_or(QString());
    };
    m_centre = new triple_chance::CachedPanel(
        [self](QPainter& p, const QRect& r) {
            if (!self)
                return;
            QPainterPath disc;
            disc.addEllipse(QRectF(r));
            // The clip is meant for the disc's picture alone, to cut off its corners; restore()
            // lifts it before the numbers or the badge are painted.
            p.save();
            p.setClipPath(disc);
            pictures::draw(p, r, kCentreDisc);
            p.restore();
            const double sw = screenWidth;
            switch (self->centreContent()) {
            case CentreContent::TripleText:
                pictures::drawFitted(p, tripleTextBox(r), kTripleText);
                break;
            case CentreContent::LastResult: {
                const QString numbers = self->lastResultNumbers().join(QLatin1Char(' '));
                const std::optional<QString> badge = self->lastResultBadge();
                // With a badge the numbers get the upper 70 % and stand at its bottom, and the
                // badge follows 2 pixels below. In a disc of 192 pixels the row ends at 134.4 and
                // the badge covers 136.4 to 156.4. Without a badge the numbers are centred in the
                // full height.
                const QRectF row(r.left() + 0.05 * r.width(), r.top(), 0.9 * r.width(),
                                 r.height() * (badge ? 0.7 : 1.0));
                const QFont f =
                    card_paint::lineFont(QStringLiteral("roboto"), 0.03 * sw, 700, numbers, row.size());
                exit_pop_up::textWidget(p, row, numbers, f.pixelSize(), 700,
                                        {Qt::black, QStringLiteral("roboto"), std::nullopt, true,
                                         badge ? Qt::AlignHCenter | Qt::AlignBottom : Qt::AlignCenter});
                if (badge)
                    pictures::draw(p,
                                   QRectF(r.center().x() - kCentreBadge / 2, row.bottom() + 2, kCentreBadge,
                                          kCentreBadge),
                                   *badge);
                break;
            }
            case CentreContent::MultiplierStrip:
                break; // the strip over the disc
            }
        },
        centreKey, root);
    m_centre->setObjectName(QStringLiteral("centre"));
    m_centre->setAttribute(Qt::WA_TransparentForMouseEvents);
    repaintWhenShownChanges(m_centre, {c, m_resultVm.data()}, centreKey);
    m_slider = new SlidingTripleContainerList(root);
    m_slider->hide();
    m_frame = panel([](QPainter& p, const QRect& r) { pictures::draw(p, r, kWheelFrame); }, "wheelFrame");
    m_pointer = new PointerView(root);
    m_single = new SingleBetGrid(c, root);
    m_chips = new TripleChanceChipBar(c, root);
    m_message = panel(
        [guard](QPainter& p, const QRect& r) {
            pictures::draw(p, r, kMessageBar);
            if (guard)
                triple_chance::plainText(p, r, guard->message(), 10, 700, Qt::red, Qt::AlignCenter);
        },
        "message");
    repaintWhenShownChanges(m_message, c, [guard] { return guard ? guard->message() : QString(); });

    // Right column.
    m_drawTime = panel(
        [self](QPainter& p, const QRect& r) {
            if (!self)
                return;
            drawFaintBox(p, r);
            exit_pop_up::textWidget(p, r, self->drawTimeText(), textSize(0.025, 12), 700,
                                    {Qt::white, QStringLiteral("roboto"), 1, false, Qt::AlignCenter});
        },
        "drawTime");
    repaintWhenShownChanges(m_drawTime, c, [self] { return self ? self->drawTimeText() : QString(); });
    m_triple = new TripleBetGrid(c, root);
    m_info = new GreenBtnWidget(
        QStringLiteral("INFO"),
        [self] {
            if (self)
                openTripleChanceInfo(self);
        },
        root);
    m_bet = new GreenBtnWidget(
        QStringLiteral("BET"),
        [guard, page] {
            // The book is passed by value, so what is sent stays the same if the controller's list
            // changes meanwhile. An empty book is not held back here, unlike for the two buttons
            // below; that is left to the bet view model.
            if (guard)
                guard->betViewModel()->tripleChanceBetApi(guard->betList(), page);
        },
        root);
    m_doubleUp = new GreenBtnWidget(
        QStringLiteral("DOUBLE UP"),
        [guard, page] {
            // The book is tested at the moment of the tap, not taken from the veil that refresh()
            // last set.
            if (guard && !guard->betList().isEmpty())
                guard->doubleAllBets(page);
        },
        root);
    m_clear = new GreenBtnWidget(
        QStringLiteral("CLEAR"),
        [guard, page] {
            if (guard && !guard->betList().isEmpty())
                guard->clearAllBet(page);
        },
        root);

    // Sizes come first: the picture requests that follow are taken from the widgets as laid out.
    relayout();
    preparePictures();
    // Shown once its pictures are in; the loading view shows until then.
    m_boardRoot->setVisible(boardShown());
}

// Names each picture the board draws, at the size it is drawn in device pixels. The board stays
// hidden until these are in, so a picture missing from the list would not be waited for, and one
// listed at another size would not match what its painter asks for.
QList<PictureRequest> TripleChance::boardPictureRequests() const {
    QList<PictureRequest> wanted;
    if (!m_boardRoot)
        return wanted;
    const qreal dpr = devicePixelRatioF();
    wanted.append(pictures::requestFor(this, kBackground));
    wanted += m_top->pictureRequests();
    for (const triple_chance::BetGrid* grid :
         std::initializer_list<const triple_chance::BetGrid*>{m_single, m_double, m_triple})
        wanted += grid->pictureRequests();
    wanted += m_results->pictureRequests();
    wanted += m_chips->pictureRequests();
    wanted += m_slider->pictureRequests();
    wanted.append(m_info->pictureRequest());
    for (const auto& [part, path] : {std::pair<const QWidget*, QString>(m_playWin, kPlayPlate),
                                     {m_seconds, kSecondsText},
                                     {m_centre, kCentreDisc},
                                     {m_frame, kWheelFrame},
                                     {m_message, kMessageBar}})
        wanted.append(pictures::requestFor(part, path));
    // Each wheel's picture is square, taken at the wheel's size.
    for (const TripleChanceWheel* wheel : m_wheels)
        wanted.append(wheel->pictureRequest());
    // This picture is drawn fitted into its box, so it is requested at the fitted size and not at
    // that of the whole box.
    wanted.append(
        {kTripleText,
         pictures::deviceSize(pictures::fitted(tripleTextBox(m_centre->rect()), kTripleText).size(), dpr)});
    // All the badges are asked for, because which of them the next draw brings is not known yet.
    if (TripleChanceController* c = controller())
        for (const JackpotModel& j : c->jackpots())
            wanted.append({j.image, pictures::deviceSize(QSizeF(kCentreBadge, kCentreBadge), dpr)});
    wanted.append(triple_chance::Utils::pictureRequest(dpr));
    return wanted;
}

void TripleChance::preparePictures() {
    // Wanted even while there is no board, since the loading view stands on the same background.
    m_background->want({{kBackground, pictures::deviceSize(QSizeF(size()), devicePixelRatioF())}});
    if (m_boardRoot)
        m_boardPictures->want(boardPictureRequests());
}

void TripleChance::takeDownBoard() {
    if (!m_boardRoot)
        return;
    // The wheels first: from now on their operations on the controller do nothing.
    for (TripleChanceWheel*& wheel : m_wheels) {
        if (wheel)
            wheel->dispose();
        wheel = nullptr;
    }
    m_boardRoot->hide();
    // Deleted from the event loop and not at once, so that a call still running inside one of
    // these widgets, such as a button's tap that led to refresh(), can return first.
    m_boardRoot->deleteLater();
    m_boardRoot = nullptr;
    // The parts are deleted along with the root, so each pointer is cleared here; one left out
    // would dangle until the next build. A new part needs its own line.
    m_top = nullptr;
    m_clock = nullptr;
    m_double = nullptr;
    m_results = nullptr;
    m_playWin = nullptr;
    m_seconds = nullptr;
    m_countdown = nullptr;
    m_centre = nullptr;
    m_slider = nullptr;
    m_frame = nullptr;
    m_pointer = nullptr;
    m_single = nullptr;
    m_chips = nullptr;
    m_message = nullptr;
    m_drawTime = nullptr;
    m_triple = nullptr;
    m_info = nullptr;
    m_bet = nullptr;
    m_doubleUp = nullptr;
    m_clear = nullptr;
}

void TripleChance::refresh() {
    // Taken before the switch, which may hide the view. While the loading view is visible
    // paintEvent() dims the whole page, so leaving it needs a full repaint and not just that of
    // the parts.
    const bool wasLoading = m_loading->isVisible();
    if (!showLoadingViewOrBoard(this, m_loading, showsLoadingView(), m_started, &TripleChance::takeDownBoard,
                                &TripleChance::buildBoard)) {
        return;
    }
    // The loading view stays until the game view's pictures are in.
    m_loading->setVisible(!boardShown());
    m_boardRoot->setVisible(boardShown());
    if (wasLoading)
        update();
    TripleChanceController* c = controller();
    if (!c || !m_boardRoot)
        return;
    const bool noBets = c->betList().isEmpty();
    m_bet->setVeiled(noBets);
    m_doubleUp->setVeiled(noBets);
    m_clear->setVeiled(noBets);
    // The strip and the pointer are widgets of their own, not painted by the disc, so they are
    // switched here.
    m_slider->setVisible(centreContent() == CentreContent::MultiplierStrip);
    m_pointer->setShown(showsPointer());
    // Every other part repaints itself when what it shows changes.
}

void TripleChance::resizeEvent(QResizeEvent*) {
    m_loading->setGeometry(rect());
    if (m_boardRoot)
        m_boardRoot->setGeometry(rect());
    relayout();
    preparePictures();
    // Pictures of the new sizes may not be decoded yet, so it is decided again whether the board
    // or the loading view shows.
    if (m_boardRoot && m_started)
        refresh();
}

void TripleChance::relayout() {
    if (!m_boardRoot)
        return;
    // The sizes set below are fractions of the screen. Only the top bar's width and the room for
    // the columns look at the page's own size.
    const double w = screenWidth, h = screenHeight;
    // The top bar settles its height first, because the columns begin where it ends.
    m_top->relayout();
    m_top->setGeometry(0, 0, width(), m_top->height());
    const double top = m_top->height();
    // At most 95 % of the screen's height, and never more than what is left under the top bar:
    // with 1080 for both screen and page and a bar of 60 it is 1020, not 1026.
    const double columnH = std::min(0.95 * h, height() - top);

    // Places `items` (a widget, or none for a slot whose rectangle is only returned) down a
    // column centred on `centreX`, spaced evenly.
    struct Item {
        QWidget* widget;
        double width, height;
    };
    auto column = [&](double centreX, std::initializer_list<Item> items) {
        double used = 0;
        for (const Item& i : items)
            used += i.height;
        // The free height is split evenly above, between and below the items: three items using
        // 900 of 1020 leave four gaps of 30. When they need more than there is, the gap is 0 and
        // the column runs over its lower end.
        const double gap = std::max(0.0, (columnH - used) / double(items.size() + 1));
        double y = top + gap;
        // One rectangle for each item in the order given, so a caller can pick an empty slot by
        // its position.
        QList<QRect> placed;
        for (const Item& i : items) {
            // Rounded for each item from the exact y, which stays a double, so rounding errors do
            // not add up down the column.
            const QRect r(int(std::lround(centreX - i.width / 2)), int(std::lround(y)),
                          int(std::lround(i.width)), int(std::lround(i.height)));
            if (i.widget)
                i.widget->setGeometry(r);
            placed.append(r);
            y += i.height + gap;
        }
        return placed;
    };
    // The parts work out their own sizes before the columns are placed, because the items below
    // read their width() and height().
    for (auto* grid : std::initializer_list<triple_chance::BetGrid*>{m_single, m_double, m_triple})
        grid->relayout();
    m_results->relayout();
    m_chips->relayout();
    for (GreenBtnWidget* b : {m_info, m_bet, m_doubleUp, m_clear})
        b->relayout();

    // The outer columns hold boards a little wider than themselves, so they stand against the
    // window's edges.
    const double leftX = 0.175 * w, rightX = w - 0.175 * w;
    column(leftX, {{m_clock, 0.2 * w, 0.03 * w},
                   {m_double, double(m_double->width()), double(m_double->height())},
                   {m_results, double(m_results->width()), double(m_results->height())},
                   {m_playWin, 0.2 * w, 0.02 * w}});

    // The buttons' box: INFO and BET, then DOUBLE UP and CLEAR, at its two ends.
    const int buttonH = m_bet->height();
    // A box 0.35 of the screen wide, centred 0.175 from its right edge, ends exactly at that edge:
    // on 1920 it is centred at 1584 and reaches from 1248 to 1920. It has no widget, so only its
    // rectangle comes back, as the last one.
    const QRect box = column(rightX, {{m_drawTime, 0.2 * w, 0.03 * w},
                                      {m_triple, double(m_triple->width()), double(m_triple->height())},
                                      {nullptr, 0.35 * w, 2.0 * buttonH}})
                          .last();
    m_info->move(box.left(), box.top());
    // QRect::right() is the last pixel inside, hence the 1: with right() at 1919 a button 200 wide
    // starts at 1720 and ends flush with the box.
    m_bet->move(box.right() + 1 - m_bet->width(), box.top());
    m_doubleUp->move(box.left(), box.top() + buttonH);
    m_clear->move(box.right() + 1 - m_clear->width(), box.top() + buttonH);

    // Middle column: the wheel stack is the frame's square plus as much of the pointer's rise
    // above it as the column has room for.
    const double fixed = 0.03 * w + 0.045 * w + 0.3 * w + 0.03 * w + 0.08 * h + 0.03 * h;
    // On a 1920 by 1080 screen the fixed part is 896.4. A column of 1020 has 123.6 to spare, so
    // the rise gets its full 115.2; one of 950 gives it 53.6, and one shorter than the fixed part
    // gives none. The fixed sum has to follow when an item's height in this column changes.
    const double rise = std::clamp(columnH - fixed, 0.0, 0.06 * w);
    // The third item is the slot of the wheel stack, and at(2) fetches it by position, so an item
    // put in before it moves that index.
    const QRect stack = column(0.5 * w, {{m_seconds, 0.15 * w, 0.03 * w},
                                         {m_countdown, 0.3 * w, 0.045 * w},
                                         {nullptr, 0.3 * w, 0.3 * w + rise},
                                         {m_single, double(m_single->width()), double(m_single->height())},
                                         {m_chips, double(m_chips->width()), double(m_chips->height())},
                                         {m_message, 0.3 * w, 0.03 * h}})
                            .at(2);
    // Measured up from the slot's lower edge by half the frame's side, which leaves the pointer's
    // rise above the wheels. All the round parts share this centre.
    const QPointF centre(0.5 * w, stack.bottom() + 1 - 0.15 * w);
    auto centreAt = [&](QWidget* widget, double side) {
        widget->setGeometry(int(std::lround(centre.x() - side / 2)), int(std::lround(centre.y() - side / 2)),
                            int(std::lround(side)), int(std::lround(side)));
    };
    const double sides[3] = {0.27 * w, 0.2 * w, 0.15 * w};
    for (int i = 0; i < 3; ++i) {
        m_wheels[i]->setWheelSize(sides[i]);
        centreAt(m_wheels[i], sides[i]);
    }
    centreAt(m_centre, 0.1 * w);
    m_slider->relayout();
    m_slider->move(int(std::lround(centre.x() - m_slider->width() / 2.0)),
                   int(std::lround(centre.y() - m_slider->height() / 2.0)));
    centreAt(m_frame, 0.3 * w);
    // The pointer's middle is 0.17 of the screen width above the centre and half its side is
    // 0.0405, so its top is at 0.2105. The frame's rim is at 0.15, which leaves it standing about
    // 0.06 above the frame: the most that the rise allows for.
    const double pointer = 0.081 * w;
    m_pointer->setGeometry(int(std::lround(centre.x() - pointer / 2)),
                           int(std::lround(centre.y() - 0.17 * w - pointer / 2)), int(std::lround(pointer)),
                           int(std::lround(pointer)));
    // The wheels paint their whole squares, each over the one beneath (every ring above covers
    // the rest of the one below). A ring mask would spare pixels, but it makes every repaint's
    // region hundreds of rectangles, a span or two per row, and clipping and flushing those costs
    // more than painting the square.
    auto ring = [](int side, double inner) {
        // One pixel larger on each side than the widget, because a mask cuts hard and would
        // otherwise nibble at the smooth edge of the painted circle.
        QRegion shape(-1, -1, side + 2, side + 2, QRegion::Ellipse);
        if (inner > 0) {
            // The inner radius becomes the hole's diameter: a frame 576 wide passes 230.4 and gets
            // a hole 461 across. Wheels turning inside the hole then do not make the frame repaint
            // there. An inner radius of 0 leaves a full disc.
            const int d = int(std::lround(2 * inner));
            shape -= QRegion((side - d) / 2, (side - d) / 2, d, d, QRegion::Ellipse);
        }
        return shape;
    };
    m_centre->setMask(ring(m_centre->width(), 0));
    // The frame's rim and the notch that points at the result.
    m_frame->setMask(ring(m_frame->width(), 0.8 * m_frame->width() / 2.0));
    // Drawn in this order: wheels, disc, strip, frame, pointer.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_wheels[0], m_wheels[1], m_wheels[2], m_centre,
                                                           m_slider, m_frame, m_pointer})
        widget->raise();
}

void TripleChance::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Mostly the page paints under one part that changed: only that much of the picture is copied.
    const QRect area = event->rect();
    // Black shows only where the background is not opaque (or missing); on every frame of a
    // draw the fill would cover the wheels' square for nothing. Black too until it is in.
    const QPixmap background =
        m_background->isReady() ? pictures::forPainter(p, rect(), kBackground) : QPixmap();
    if (background.isNull() || background.hasAlphaChannel())
        p.fillRect(area, Qt::black);
    if (!background.isNull())
        pictures::drawPart(p, rect(), kBackground, area);
    // An alpha of 51 out of 255 darkens the background by a fifth; refresh() repaints the page
    // when the loading view goes.
    if (m_loading->isVisible())
        p.fillRect(area, QColor(0, 0, 0, 51));
}

void TripleChance::onDispose() {
    // The wheels let go of the controller before the visit is left and the controller's wheel
    // state is reset.
    takeDownBoard();
    // Also after a "Yes": this game leaves once more when its page is taken down.
    m_visit->leave(leaveContext(this));
    // A page whose lookup failed has no controller to reset.
    if (m_visit->controller)
        m_visit->controller->resetWheel();
    clearFocus();
    qDebug().noquote() << "tripleChance: page taken down";
}

bool TripleChance::onBackRequested() {
    openQuitDialog(false);
    // The request is answered here in full: the leaving is done by the dialog's "Yes".
    return true;
}

// The page's back request asks with ExitPopUp, the top bar with Luck12ExitPopUp; "Yes" leaves
// on the controller the page started with and puts the lobby in the game page's place.
void TripleChance::openQuitDialog(bool fromTopBar) {
    // The dialog's callback holds its own share of the visit, so "Yes" still has something to
    // leave if the page has been deleted by then. The page itself is held weakly and may be null.
    auto visit = m_visit;
    QPointer<QWidget> page(this);
    // Stays empty for a request from the top bar, which leaves the choice of dialog to
    // showExitDialog().
    ExitPopUpFactory factory;
    if (!fromTopBar)
        factory = [](std::function<void()> onYes) -> ConfirmationPopUp* {
            return new ExitPopUp(std::move(onYes));
        };
    showExitDialog(
        this,
        [visit, page](Route* dialog) {
            visit->leave(leaveContext(page));
            // Found through the dialog, which is still up when "Yes" is tapped, and before it is
            // popped.
            Navigator* nav = Navigator::of(dialog);
            if (!nav)
                return;
            // The dialog has to go first: replaceTopNamed() replaces whatever is on top, which
            // would be the dialog and not the game page.
            nav->popIfTop(dialog);
            nav->replaceTopNamed(QStringLiteral("/dashboard"));
        },
        factory);
}

} // namespace vg
