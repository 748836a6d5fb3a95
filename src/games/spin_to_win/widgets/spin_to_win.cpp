/*
 * Runs the game's page: builds the parts under one root widget, lays them out from the screen
 * metrics and passes taps on to the controller or to a dialog. The first frame looks up the
 * models, builds, asks for the pictures, connects the signals and then starts the controller, in
 * that order. The root stays hidden over a black page until the pictures are ready. From then on a
 * model's notification reaches refresh() for the button colours, the bulbs and the hub, while the
 * other parts watch their models themselves. A resize lays everything out again and then asks for
 * pictures anew, because their sizes follow the layout.
 */
#include "games/spin_to_win/widgets/spin_to_win.h"

#include "framework/async.h"
#include "framework/frame_clock.h"
#include "framework/picture_store.h"
#include "framework/registry.h"
#include "framework/repaint.h"
#include "framework/screen_metrics.h"
#include "games/common/widgets/card_paint.h"
#include "games/common/widgets/painted_panel.h"
#include "games/spin_to_win/controller/spin_controller.h"
#include "games/spin_to_win/view_model/spin_result_view_model.h"
#include "games/spin_to_win/view_model/spin_utils.h"
#include "games/spin_to_win/widgets/spin_exit_dialog.h"
#include "games/spin_to_win/widgets/spin_info_dialog.h"
#include "games/spin_to_win/widgets/spin_parts.h"
#include "games/spin_to_win/widgets/spin_wheel.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/widgets/stroke_text.h"
#include "shell/widgets/text_widgets.h"

#include <QBitmap>
#include <QDebug>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainterPath>

#include <cmath>

namespace vg {

namespace {

const QString kBackground = QStringLiteral("assets/spin/spin_bg.png");
const QString kRim = QStringLiteral("assets/spin/s_first_wheel.png");
const QString kHub = QStringLiteral("assets/spin/s_third_wheel.png");
const QString kFrame = QStringLiteral("assets/spin/show_res.png");
const QString kSoundOn = QStringLiteral("assets/spin/sp_sound.png");
const QString kSoundOff = QStringLiteral("assets/spin/spin_sound_off.png");
const QString kInfo = QStringLiteral("assets/spin/sp_indicate.png");
const QString kCancel = QStringLiteral("assets/spin/sp_cancel.png");
constexpr QSizeF kHubBadge(30, 20);

// Turns a failed lookup into a null pointer, so the caller can decide which models it can do
// without. Other exceptions pass through.
template <class T> T* tryLookup(QWidget* from) {
    try {
        return &lookup<T>(from);
    } catch (const LookupError&) {
        return nullptr;
    }
}

// Position and size are rounded separately, so that the size does not depend on where the
// rectangle lies. With x 10.4 and width 20.4 this gives 10 and 20, while rounding the two edges
// would give 10 and 31, a width of 21.
QRect roundRect(const QRectF& r) {
    return QRect(int(std::lround(r.x())), int(std::lround(r.y())), int(std::lround(r.width())),
                 int(std::lround(r.height())));
}

QRegion discMask(int side) {
    return QRegion(0, 0, side, side, QRegion::Ellipse);
}

// Where a picture shown over `size` is not fully transparent: what it covers of the layers
// beneath, so their repaints redraw it only there.
QRegion opaquePart(const QPixmap& picture, QSize size) {
    // A missing picture, or one without an alpha channel, counts as covering everything.
    if (picture.isNull() || !picture.hasAlphaChannel())
        return QRegion(QRect(QPoint(0, 0), size));
    // The mask is in the widget's own pixels, so the picture is stretched to exactly that size.
    // The conversion comes first because the scan lines are read below as 32-bit pixels.
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32).scaled(size);
    QImage bits(size, QImage::Format_Mono);
    // Index 1 is black, which a QBitmap holds as a set bit, and the region is made of the set
    // bits.
    bits.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    bits.fill(0);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Any alpha above 0 counts as covered. A higher threshold would cut the soft edges off the
        // picture, since the mask also clips what the widget paints.
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) > 0)
                bits.setPixel(x, y, 1);
    }
    return QRegion(QBitmap::fromImage(bits));
}

// A box with a label above it and a value in it: the bar's POINTS and the PLAY and WIN panel.
void drawLabelledBox(QPainter& p, const QRectF& area, const QString& label, const QString& value) {
    // The label takes the top 34% and the box the rest: an area 100 high splits into 34 and 66.
    const double labelH = area.height() * 0.34;
    const QRectF labelRect(area.left(), area.top(), area.width(), labelH);
    p.setFont(
        card_paint::lineFont(QStringLiteral("roboto"), textSize(0.03, 14), 700, label, labelRect.size()));
    p.setPen(QColor(0xf9, 0xd7, 0x6b));
    p.drawText(labelRect, Qt::AlignCenter, label);
    const QRectF box(area.left(), area.top() + labelH, area.width(), area.height() - labelH);
    QPainterPath shape;
    shape.addRoundedRect(box, box.height() * 0.22, box.height() * 0.22);
    p.fillPath(shape, QColor(0x0c, 0x02, 0x1c, 225));
    p.strokePath(shape, QPen(QColor(0xf0, 0xc0, 0x40), 2));
    const QRectF inner = box.adjusted(box.width() * 0.06, 0, -box.width() * 0.06, 0);
    p.setFont(card_paint::lineFont(QString(), textSize(0.045, 20), 700, value, inner.size()));
    p.setPen(Qt::white);
    p.drawText(inner, Qt::AlignCenter, value);
}

} // namespace

// ---- top bar ----

SpinTopBar::SpinTopBar(SpinToWin* page, SpinController* controller, SpinResultViewModel* results,
                       ProfileViewModel* profile, QWidget* parent)
    : QWidget(parent), m_page(page), m_profile(profile) {
    setObjectName(QStringLiteral("spinTopBar"));
    // The strip has to exist before relayout(), because the History item's width and height are
    // taken from it.
    m_strip = new SpinResult(controller, results, this);
    // Just the profile is watched here, as the strip follows the controller and the results by
    // itself.
    repaintWhenShownChanges(this, {profile}, [this] { return std::pair(balanceText(), welcomeText()); });
    relayout();
}

QString SpinTopBar::balanceText() const {
    return m_profile ? m_profile->balance().twoDecimals() : QStringLiteral("0.00");
}

QString SpinTopBar::welcomeText() const {
    return QStringLiteral("Welcome,  ") + (m_profile ? m_profile->userName() : QString());
}

QString SpinTopBar::soundIcon() const {
    return !m_page || m_page->soundOn() ? kSoundOn : kSoundOff;
}

QList<PictureRequest> SpinTopBar::pictureRequests() const {
    const qreal dpr = devicePixelRatioF();
    // The icon sizes come from itemRect(), so this list is right only for a bar that has been laid
    // out.
    QList<PictureRequest> wanted = m_strip->pictureRequests();
    // Either sound icon may show.
    for (const auto& [path, item] : {std::pair(kSoundOn, Sound), std::pair(kSoundOff, Sound),
                                     std::pair(kInfo, Info), std::pair(kCancel, Cancel)})
        wanted.append({path, pictures::deviceSize(pictures::fitted(itemRect(item), path).size(), dpr)});
    return wanted;
}

double SpinTopBar::itemWidth(Item item) const {
    switch (item) {
    case Points:
        return 0.13 * screenWidth;
    case Welcome:
        return 0.14 * screenWidth;
    case History:
        // The History item holds its word, in 0.06 of the screen width, and the strip to the right
        // of it.
        return 0.06 * screenWidth + m_strip->width();
    default:
        return 0.07 * screenHeight;
    }
}

// Adds up the widths of the items, shares what is left of the bar as equal gaps round and between
// them, and walks to the item in the order of the enum. Painting, taps and picture requests go
// through here and so agree. When the items are wider than the bar the gap is 0 and the last ones
// run past its right edge.
QRectF SpinTopBar::itemRect(Item item) const {
    double total = 0;
    for (int i = 0; i < ItemCount; ++i)
        total += itemWidth(Item(i));
    const double gap = std::max(0.0, (width() - total) / (ItemCount + 1));
    double x = gap;
    for (int i = 0; i < item; ++i)
        x += itemWidth(Item(i)) + gap;
    const double w = itemWidth(item);
    switch (item) {
    case Points:
        return QRectF(x, height() * 0.12, w, height() * 0.76);
    case Welcome:
        return QRectF(x, height() * 0.12, w, height() * 0.4);
    case History:
        return QRectF(x, (height() - m_strip->height()) / 2, w, m_strip->height());
    default:
        return QRectF(x, (height() - w) / 2, w, w);
    }
}

void SpinTopBar::relayout() {
    setFixedHeight(int(std::lround(0.15 * screenHeight)));
    // The strip takes its new size first, since itemRect() reads it. It is then set against the
    // right edge of its item, leaving the left for the word.
    m_strip->relayout();
    const QRectF history = itemRect(History);
    m_strip->move(int(std::lround(history.right() - m_strip->width())), int(std::lround(history.top())));
    update();
}

void SpinTopBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    drawLabelledBox(p, itemRect(Points), QStringLiteral("POINTS"), balanceText());

    const QRectF welcome = itemRect(Welcome);
    const QString text = welcomeText();
    p.setFont(card_paint::lineFont(QStringLiteral("roboto"), textSize(0.03, 14), 700, text, welcome.size()));
    p.setPen(Qt::white);
    p.drawText(welcome, Qt::AlignTop | Qt::AlignRight, text);

    const QRectF history = itemRect(History);
    const QRectF label(history.left(), history.top(), history.width() - m_strip->width() - 4,
                       history.height());
    const QString word = QStringLiteral("HISTORY");
    p.setFont(card_paint::lineFont(QStringLiteral("roboto"), textSize(0.025, 12), 700, word, label.size()));
    p.setPen(QColor(0xf9, 0xd7, 0x6b));
    p.drawText(label, Qt::AlignCenter, word);
    QPainterPath well;
    // The dark well is painted by the bar, 2 pixels larger than the strip all round. The strip is
    // a child widget and draws over it.
    const QRectF stripBox = QRectF(m_strip->geometry()).adjusted(-2, -2, 2, 2);
    well.addRoundedRect(stripBox, 6, 6);
    p.fillPath(well, QColor(0x0c, 0x02, 0x1c, 170));

    pictures::drawFitted(p, itemRect(Sound), soundIcon());
    pictures::drawFitted(p, itemRect(Info), kInfo);
    pictures::drawFitted(p, itemRect(Cancel), kCancel);
}

void SpinTopBar::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    const QPointF at = e->position();
    // The whole item box counts as the tap area, including any margin left round the fitted
    // picture.
    if (itemRect(Sound).contains(at))
        emit soundTapped();
    else if (itemRect(Info).contains(at))
        emit infoTapped();
    else if (itemRect(Cancel).contains(at))
        emit cancelTapped();
}

// ---- page ----

SpinToWin::SpinToWin(QWidget* parent) : Page(parent), m_pictures(new PagePictures(this)) {
    setObjectName(QStringLiteral("spinToWin"));
    FrameClock::install(this);
    // The background covers the whole page.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_pictures, &PagePictures::ready, this, &SpinToWin::showWhenReady);
}

SpinToWin::~SpinToWin() = default;

SpinController* SpinToWin::controller() const {
    return m_controller;
}

SpinResult* SpinToWin::resultStrip() const {
    return m_top ? m_top->strip() : nullptr;
}

SpinBtn* SpinToWin::button(const QString& label) const {
    for (SpinBtn* b : m_buttons)
        if (b->label() == label)
            return b;
    return nullptr;
}

void SpinToWin::toggleSound() {
    m_soundOn = !m_soundOn;
    // The bar asks the page for the flag when it paints, so repainting the icon's rectangle is
    // enough. Before the parts are built there is no bar to tell.
    if (m_top)
        m_top->update(m_top->itemRect(SpinTopBar::Sound).toAlignedRect());
}

std::optional<SpinToWin::Hub> SpinToWin::hub() const {
    // Nothing is shown while a model is missing, there is no result for the hub, or that result
    // has no number. A missing jackpot leaves out just the badge.
    if (!m_controller || !m_results)
        return std::nullopt;
    const auto first = m_results->hubResult(*m_controller);
    if (!first || !first->winNumber)
        return std::nullopt;
    Hub shown{*first->winNumber, std::nullopt};
    if (first->jackpot)
        shown.badge = m_controller->getJackpotForIndex(*first->jackpot);
    return shown;
}

void SpinToWin::onFirstFrame() {
    // A second run would build the parts and connect the signals twice. The flag is set before the
    // lookups, so a page that found no models does not try again.
    if (m_started)
        return;
    m_started = true;
    m_controller = tryLookup<SpinController>(this);
    m_results = tryLookup<SpinResultViewModel>(this);
    m_profile = tryLookup<ProfileViewModel>(this);
    // The profile may be missing, since the top bar has texts to fall back on, but without the
    // other two there is nothing to play.
    if (!m_controller || !m_results) {
        qWarning().noquote() << "spin: no controller or results to play on";
        return;
    }
    build();
    preparePictures();
    // Connected after build(), because refresh() works on the built parts, and before startPage(),
    // so that whatever it changes is seen.
    connect(m_controller, &Observable::changed, this, &SpinToWin::refresh);
    connect(m_results, &Observable::changed, this, &SpinToWin::refresh);
    refresh();

    // The connection (closing one an earlier visit left open), then the result list.
    m_controller->startPage(PageContext(this));
}

void SpinToWin::build() {
    SpinController* c = m_controller;
    m_root = new QWidget(this);
    m_root->setGeometry(rect());
    QWidget* root = m_root;
    // The callbacks below live in widgets and may run when the page or a model is already gone.
    // They hold QPointers and test them instead of keeping bare pointers.
    QPointer<SpinToWin> self(this);
    QPointer<SpinController> guard(c);
    const PageContext page(this);

    m_top = new SpinTopBar(this, c, m_results, m_profile, root);
    connect(m_top, &SpinTopBar::soundTapped, this, &SpinToWin::toggleSound);
    connect(m_top, &SpinTopBar::infoTapped, this, &SpinToWin::openInfo);
    connect(m_top, &SpinTopBar::cancelTapped, this, [this] { openExitDialog(); });

    QPointer<SpinResultViewModel> results(m_results);
    m_playWin = new PaintedPanel(
        [guard, results](QPainter& p, const QRect& r) {
            QPainterPath back;
            back.addRoundedRect(QRectF(r).adjusted(1, 1, -1, 1), r.height() * 0.12, r.height() * 0.12);
            p.fillPath(back, QColor(0x12, 0x04, 0x24, 150));
            // The labels and boxes keep to the panel's lower part, clear of the wheel above.
            const double top = r.height() * 0.26, h = r.height() - top - r.height() * 0.08;
            // The two boxes span 0.06 to 0.42 and 0.58 to 0.94 of the width, which leaves equal
            // margins. Their height is what remains after 26% above and 8% below: 66%.
            const double w = r.width() * 0.36;
            drawLabelledBox(p, QRectF(r.width() * 0.06, top, w, h), QStringLiteral("PLAY"),
                            QString::number(guard ? guard->totalPlay() : 0));
            drawLabelledBox(p, QRectF(r.width() * 0.58, top, w, h), QStringLiteral("WIN"),
                            QString::number(results ? results->winAmount() : 0));
        },
        root);
    m_playWin->setObjectName(QStringLiteral("playWin"));
    // The snapshot holds the same two amounts as the painter above, with the same fallbacks, so a
    // bet or a win repaints the panel and a timer tick does not.
    repaintWhenShownChanges(m_playWin, {c, m_results.data()}, [guard, results] {
        return std::pair(guard ? guard->totalPlay() : 0, results ? results->winAmount() : 0);
    });

    m_board = new SpinBetGrid(
        c,
        [guard, page](int number) {
            if (guard)
                guard->tapCell(number, page);
        },
        root);
    m_coins = new SpinCoinList(c, root);
    m_timer = new SpinTimer(c, m_results, root);

    using Button = SpinController::Button;
    // The order carries meaning: relayout() puts the first two buttons in the upper row and the
    // last three in the lower, and refresh() pairs m_buttons with m_buttonKinds by index.
    const std::pair<const char*, Button> buttons[] = {{"ODDS", Button::Odds},
                                                      {"EVENS", Button::Evens},
                                                      {"DOUBLE", Button::Double},
                                                      {"REPEAT", Button::Repeat},
                                                      {"CLEAR", Button::Clear}};
    for (const auto& [label, button] : buttons) {
        const Button kind = button;
        m_buttons << new SpinBtn(
            QString::fromLatin1(label),
            [guard, page, kind] {
                if (guard)
                    guard->tapButton(kind, page);
            },
            root);
        m_buttonKinds << kind;
    }

    // The wheel assembly, from the back: the rim (painted with the background), the wheel, the
    // hub with the latest number, the frame, the bulbs.
    m_wheel = new SpinWheel(c, 0.34 * screenWidth, root);
    m_hub = new PaintedPanel(
        [self](QPainter& p, const QRect& r) {
            pictures::draw(p, r, kHub);
            if (!self)
                return;
            const auto& shown = self->m_shownHub;
            // The text is created after this panel, and the badge is placed by it, so without it
            // there is nothing to draw.
            if (!shown || !shown->badge || !self->m_hubText)
                return;
            const QRect text = self->m_hubText->geometry();
            // QRect::bottom() is the last row inside the rectangle, so bottom() + 1 puts the badge
            // directly under the text.
            pictures::draw(
                p, QRectF(QPointF(r.center().x() - kHubBadge.width() / 2, text.bottom() + 1), kHubBadge),
                *shown->badge);
        },
        root);
    m_hub->setObjectName(QStringLiteral("hub"));
    // The hub and the frame lie over the wheel and take no part in input, so taps on them go to
    // the widget beneath.
    m_hub->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hubText = new StrokeText({QString(), 3, Qt::white, Qt::black, 40, 900}, m_hub);
    m_hubText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hubText->hide();
    m_frame = new PaintedPanel([](QPainter& p, const QRect& r) { pictures::draw(p, r, kFrame); }, root);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setAttribute(Qt::WA_TransparentForMouseEvents);

    // One bulb is made for each offset, and placeBulbs() relies on the two having the same index.
    // They start hidden until refresh() finds betting time.
    for (int i = 0; i < int(spinBulbOffsets.size()); ++i) {
        auto* bulb = new SpinWheelBulb(QSizeF(0.04 * screenWidth, 0.04 * screenHeight), root);
        bulb->setObjectName(QStringLiteral("bulb%1").arg(i + 1));
        bulb->hide();
        m_bulbs << bulb;
    }

    // relayout() tests for the root alone and then uses every part, so it must not run before the
    // last of them is made.
    relayout();
    // Shown once its pictures are in: its parts draw theirs from the store.
    m_root->setVisible(m_pictures->isReady());
}

QList<PictureRequest> SpinToWin::pictureRequests() const {
    QList<PictureRequest> wanted{pictures::requestFor(this, kBackground)};
    // Before the parts exist, the background is the one picture that can be sized. The rest are
    // measured on the laid-out widgets, so callers run relayout() first.
    if (!m_root)
        return wanted;
    const qreal dpr = devicePixelRatioF();
    wanted.append({kRim, pictures::deviceSize(m_rim.size(), dpr)});
    wanted += m_top->pictureRequests();
    wanted += m_coins->pictureRequests();
    // The wheel's picture is square, taken at the wheel's size.
    wanted.append(m_wheel->pictureRequest());
    wanted.append(pictures::requestFor(m_hub, kHub));
    // The same badges are also in the top bar's list, at the strip's 25 by 18. Here they are
    // wanted at the hub's 30 by 20.
    for (const spin::JackpotModel& j : m_controller->jackpots())
        wanted.append({j.image, pictures::deviceSize(kHubBadge, dpr)});
    wanted.append(pictures::requestFor(m_frame, kFrame));
    wanted += SpinUtils::pictureRequests(dpr);
    return wanted;
}

void SpinToWin::preparePictures() {
    m_pictures->want(pictureRequests());
    // Called directly as well as from the ready signal. It tests isReady() itself, so a call that
    // comes too soon just keeps the root hidden.
    showWhenReady();
}

void SpinToWin::showWhenReady() {
    if (m_root && m_pictures->isReady()) {
        // The frame covers the layers beneath only where its picture is not transparent.
        m_frame->setMask(opaquePart(pictures::forWidget(m_frame, kFrame, m_frame->size()), m_frame->size()));
    }
    // After a resize the newly sized pictures may still be on their way. The root is then hidden
    // again and the page painted black until they are in.
    if (m_root)
        m_root->setVisible(m_pictures->isReady());
    update();
}

// The latest notification of the controller or the result list: what the page's own pieces
// show; every part repaints itself when what it shows changes.
void SpinToWin::refresh() {
    // The connections outlive onDispose(), so a late notification may still arrive here. Without
    // the test for m_disposed it could show the bulbs again.
    if (!m_controller || !m_root || m_disposed)
        return;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setColour(
            QColor::fromRgba(m_controller->buttonActive(m_buttonKinds.at(i)) ? SpinBtn::red : SpinBtn::grey));
    showBulbs(m_controller->bettingTime());

    // The hub: its number and badge change once a draw.
    const std::optional<Hub> shown = hub();
    // Number and badge are compared together, so an equal number with another badge still counts
    // as a change.
    if (shown != m_shownHub) {
        m_shownHub = shown;
        m_hubText->setText(shown ? QString::number(shown->number) : QString());
        m_hubText->setVisible(bool(shown));
        // Placed after the text and m_shownHub are set, since the position depends on the new
        // text's size and on whether there is a badge.
        placeHubText();
        m_hub->update();
    }
}

void SpinToWin::placeHubText() {
    const QSize t = m_hubText->sizeHint();
    // With a badge the text moves up to make room for it. In a hub 150 high, a text 50 high sits
    // at 50 without a badge. With one it sits at 39, and the badge spans 89 to 109, so the pair
    // stays about centred.
    const int badge = m_shownHub && m_shownHub->badge ? 21 : 0;
    m_hubText->setGeometry((m_hub->width() - t.width()) / 2, (m_hub->height() - t.height() - badge) / 2,
                           t.width(), t.height());
}

void SpinToWin::showBulbs(bool shown) {
    for (SpinWheelBulb* bulb : m_bulbs)
        bulb->setVisible(shown);
}

void SpinToWin::resizeEvent(QResizeEvent*) {
    if (m_root)
        m_root->setGeometry(rect());
    // The layout comes before the request, which reads the new sizes. Before the parts exist this
    // does nothing and the request covers the background alone.
    relayout();
    preparePictures();
}

void SpinToWin::relayout() {
    if (!m_root)
        return;
    const double w = screenWidth, h = screenHeight;
    // The bar is laid out twice because its sizes depend on each other: relayout() fixes the
    // height, while its items are spread over the width. The first round settles the height, and
    // the second applies it and places the strip in the final box.
    m_top->setGeometry(0, 0, width(), m_top->height());
    m_top->relayout();
    m_top->setGeometry(0, 0, width(), m_top->height());
    m_top->relayout();

    // Bottom left: the PLAY and WIN panel.
    m_playWin->setGeometry(roundRect(QRectF(0, height() - 0.2 * h, 0.38 * w, 0.2 * h)));

    // Right, stacked and right-aligned: the board, the chips, the buttons beside the timer.
    m_board->relayout();
    // Each part sets its own fixed size, so all of them are laid out before their widths and
    // heights are read below.
    m_coins->relayout();
    m_timer->relayout();
    for (SpinBtn* b : m_buttons)
        b->relayout();
    const double right = width() - 0.01 * w;
    const double blockW = 0.4 * w, blockH = 0.26 * h;
    const double rowH = std::max(blockH, double(m_timer->height()));
    const double below = std::max(0.0, height() - double(m_top->height()));
    // The spare height is shared by four gaps: above the board, between the three rows and under
    // the last. On a 1000 by 600 page 510 remain below the bar, the rows take 217 + 96 + 194 =
    // 507, and each gap is 0.75. A lower page gets gaps of 0.
    const double gap = std::max(0.0, (below - m_board->height() - m_coins->height() - rowH) / 4);
    double y = m_top->height() + gap;
    m_board->move(int(std::lround(right - m_board->width())), int(std::lround(y)));
    y += m_board->height() + gap;
    m_coins->move(int(std::lround(right - m_coins->width())), int(std::lround(y)));
    y += m_coins->height() + gap;
    m_timer->move(int(std::lround(right - m_timer->width())), int(std::lround(y)));
    // The buttons' block stands left of the timer and is centred on the row, whose height is that
    // of the taller of the two.
    const QRectF block(right - m_timer->width() - blockW, y + (rowH - blockH) / 2, blockW, blockH);
    const double bw = m_buttons.first()->width(), bh = m_buttons.first()->height();
    const double rowGap = std::max(0.0, (block.height() - 2 * bh) / 3);
    for (int row = 0; row < 2; ++row) {
        // The upper row holds buttons 0 and 1, the lower row 2 to 4. With a block 400 wide and
        // buttons of 120, the gaps are 160 / 3 = 53.3 above and 40 / 4 = 10 below.
        const int first = row == 0 ? 0 : 2, count = row == 0 ? 2 : 3;
        const double colGap = std::max(0.0, (block.width() - count * bw) / (count + 1));
        for (int i = 0; i < count; ++i)
            m_buttons.at(first + i)->move(int(std::lround(block.left() + colGap + i * (bw + colGap))),
                                          int(std::lround(block.top() + rowGap + row * (bh + rowGap))));
    }

    // The wheel assembly: 0.01 of the width from the left, 0.15 of the height above the bottom.
    const double side = 0.39 * w;
    m_assembly = QRectF(0.01 * w, height() - 0.15 * h - side, side, side);
    const QPointF centre = m_assembly.center();
    // The rim, wheel, hub and frame share this one centre, so they stay concentric whatever their
    // sizes.
    auto centred = [&](double s) { return roundRect(QRectF(centre.x() - s / 2, centre.y() - s / 2, s, s)); };
    m_rim = QRectF(centred(0.37 * w));
    // The cached backdrop was composed for the old rim and page size. Dropping it makes
    // paintEvent() compose a new one when it next needs it.
    m_rimBackdrop = QPixmap();
    m_wheel->setWheelSize(0.34 * w);
    m_wheel->setGeometry(centred(0.34 * w));
    // The wheel paints its square: a disc mask would make every frame's region hundreds of
    // rectangles, a span per row, and clipping and flushing those costs more than the corners.
    m_hub->setGeometry(centred(0.15 * w));
    // Cut to a disc so that the hub's corners do not lie over the wheel. The mask follows the new
    // width, so it comes after the geometry.
    m_hub->setMask(discMask(m_hub->width()));
    placeHubText();
    m_frame->setGeometry(centred(side));
    placeBulbs();
    // raise() puts a widget above all its siblings, so the order of the calls is the order from
    // back to front, with the bulbs last.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_wheel, m_hub, m_frame})
        widget->raise();
    for (SpinWheelBulb* bulb : m_bulbs)
        bulb->raise();
    update();
}

void SpinToWin::placeBulbs() {
    for (int i = 0; i < m_bulbs.size(); ++i) {
        SpinWheelBulb* bulb = m_bulbs.at(i);
        bulb->setBox(QSizeF(0.04 * screenWidth, 0.04 * screenHeight));
        const auto [left, top] = spinBulbOffsets.at(std::size_t(i));
        // Both offsets are fractions of the screen width, the upright one too, because the
        // assembly is a square sized from the width.
        bulb->placeBox(m_assembly.topLeft() + QPointF(left * screenWidth, top * screenWidth));
    }
}

QPixmap SpinToWin::composeRimBackdrop(const QRect& rim) {
    const qreal dpr = devicePixelRatioF();
    // Made in device pixels: a rim 370 wide at a ratio of 2 gives 740. With the ratio set on the
    // pixmap, the drawing below still uses the page's units.
    QPixmap composed((QSizeF(rim.size()) * dpr).toSize());
    composed.setDevicePixelRatio(dpr);
    composed.fill(Qt::black);
    QPainter b(&composed);
    const pictures::PaintingFor holder(this);
    b.setRenderHint(QPainter::SmoothPixmapTransform);
    // Shifts the rim's corner to the pixmap's origin, so both pictures can be drawn with the
    // page's own coordinates.
    b.translate(-rim.topLeft());
    pictures::drawPart(b, rect(), kBackground, rim);
    pictures::drawPart(b, m_rim, kRim, m_rim);
    return composed;
}

void SpinToWin::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect area = event->rect();
    // Every frame of a turning wheel repaints its disc, inside the rim: one copy of the
    // background and the rim composed once per layout, not a fill and two pictures blended.
    // Black until the page's pictures are in.
    if (!m_pictures->isReady()) {
        p.fillRect(area, Qt::black);
        return;
    }
    const QRect rim = m_rim.toAlignedRect();
    // The short cut holds only when the whole update lies in the rim's square. An update reaching
    // beyond it takes the full path below.
    if (m_root && !rim.isEmpty() && rim.contains(area)) {
        // Composed here, past the test for readiness, so that it is not made before the pictures
        // are in.
        if (m_rimBackdrop.isNull())
            m_rimBackdrop = composeRimBackdrop(rim);
        // After the shift the painter works in the backdrop's coordinates, so the region is moved
        // by the same amount.
        p.translate(rim.topLeft());
        pictures::copyRegion(p, QRegion(area.translated(-rim.topLeft())), m_rimBackdrop);
        return;
    }
    // The page is marked as painting itself opaquely, so Qt does not clear the area first. Each
    // way through this method therefore has to cover it.
    p.fillRect(area, Qt::black);
    pictures::drawPart(p, rect(), kBackground, area);
    if (m_root && m_rim.intersects(area))
        pictures::drawPart(p, m_rim, kRim, QRectF(area).intersected(m_rim));
}

void SpinToWin::openInfo() {
    openInfoSpinDialog(this);
}

Route* SpinToWin::openExitDialog() {
    return showSpinExitDialog(this);
}

bool SpinToWin::onBackRequested() {
    // Going back asks through the exit dialog instead of leaving, and the answer is true whether
    // or not a dialog opened.
    openExitDialog();
    return true;
}

void SpinToWin::onDispose() {
    // Set first, so that a notification raised while the wheel is being disposed of finds
    // refresh() already switched off.
    m_disposed = true;
    // The wheel goes with the page: its hooks on the controller fall back to doing nothing, and
    // the bulbs stop.
    if (m_wheel)
        m_wheel->dispose();
    showBulbs(false);
}

} // namespace vg
