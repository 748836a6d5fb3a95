#include "shell/dash_board_screen.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/frame_clock.h"
#include "framework/picture_store.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "platform/audio/audio_controller.h"
#include "shell/marquee.h"
#include "shell/splash_screen.h"
#include "shell/utils.h"
#include "shell/view_model/logout_view_model.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"
#include "shell/widgets/app_exit_pop_up.h"
#include "shell/widgets/exit_pop_up.h"
#include "shell/widgets/icons.h"
#include "shell/widgets/text_widgets.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vg {

namespace {

QList<GameTile> g_tiles;

const QString kBackground = QStringLiteral("assets/bg_plain.png");
const QString kBalancePlate = QStringLiteral("assets/balance_button.png");
const QString kMinimizeIcon = QStringLiteral("assets/icon/minimize_icon.png");
const QString kCloseIcon = QStringLiteral("assets/icon/close_icon.png");
const QString kBoard = QStringLiteral("assets/golden_red_bg.png");
const QString kHeading = QStringLiteral("assets/fun_games_word.png");
const QString kLogo = QStringLiteral("assets/logo/zq_logo.png");

// A picture decoded at its file's size and then scaled frees the first into the middle of the
// heap, where it stays resident until it is handed back.
void handBackFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Where a picture of the page's backdrop reacts to a tap; it paints nothing itself.
class TapArea : public QWidget {
public:
    TapArea(std::function<void()> onTap, QWidget* parent) : QWidget(parent), m_onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// The logout control: a purple circle with a white lock.
class LockButton : public QWidget {
public:
    LockButton(std::function<void()> onTap, QWidget* parent) : QWidget(parent), m_onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x7B, 0x1F, 0xA2));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        const double inset = width() * 0.25;
        paintLockIcon(p, QRectF(rect()).adjusted(inset, inset, -inset, -inset), Qt::white);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

void DashBoardScreen::setGameTiles(QList<GameTile> tiles) {
    g_tiles = std::move(tiles);
}

DashBoardScreen::DashBoardScreen(QWidget* parent) : Page(parent) {
    setObjectName(QStringLiteral("dashboard"));
    // Black, then the background over it: every pixel is painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FrameClock::install(this);
    m_profile = &lookup<ProfileViewModel>(this);
    connect(m_profile, &ProfileViewModel::changed, this, &DashBoardScreen::refreshHeader);

    // The greeting and the name are two plain labels: the name is the server's text, shown as is.
    m_welcome = new QLabel(QStringLiteral("Welcome : "), this);
    m_welcome->setObjectName(QStringLiteral("welcome"));
    m_welcome->setTextFormat(Qt::PlainText);
    m_welcome->setStyleSheet(QStringLiteral("color: white;"));
    m_userName = new QLabel(this);
    m_userName->setObjectName(QStringLiteral("welcomeName"));
    m_userName->setTextFormat(Qt::PlainText);
    m_userName->setStyleSheet(QStringLiteral("color: #FFD54F;"));
    m_balanceBox = new QLabel(this);
    m_balanceBox->setObjectName(QStringLiteral("balance"));
    m_balanceBox->setAlignment(Qt::AlignCenter);
    m_balanceBox->setStyleSheet(QStringLiteral("color: white;"));
    // The icons', the board's, the tiles' and the logo's pictures are in the page's backdrop.
    m_minimizeIcon = new TapArea([] {}, this);
    m_closeIcon = new TapArea([this] { showQuitDialog(); }, this);
    m_lockIcon = new LockButton([this] { showLogoutDialog(); }, this);
    // Paints nothing either: it holds the tiles where the board shows them.
    m_board = new QWidget(this);
    const auto models = tiles();
    for (int i = 0; i < models.size(); ++i) {
        auto* tile = new TapArea(models[i].onTap, m_board);
        tile->setObjectName(QStringLiteral("tile%1").arg(i + 1));
        m_tiles.append(tile);
    }

    QFont bannerFont(QStringLiteral("roboto"));
    bannerFont.setPixelSize(15);
    bannerFont.setWeight(QFont::Bold);
    m_marquee = new Marquee(QStringLiteral("Welcome to Vorta Games"), bannerFont, Qt::white, this);
    // The banner lies on the page's background alone: it paints that part of it itself, so its
    // frames do not repaint the page as well.
    m_marquee->setBackdrop([this](QPainter& p) {
        p.translate(-m_marquee->pos());
        paintBackground(p, m_marquee->geometry());
    });

    refreshHeader();
    relayout();
    showParts(false);
}

QList<DashBoardModel> DashBoardScreen::tiles() {
    QList<DashBoardModel> out;
    for (int i = 0; i < g_tiles.size(); ++i)
        out.append({g_tiles[i].image, [this, i] { detach(openTile(i)); }});
    return out;
}

void DashBoardScreen::onFirstFrame() {
    detach(m_profile->profileApi(PageContext(this)));
    detach(getDeviceId());
}

QCoro::Task<> DashBoardScreen::getDeviceId() {
    QPointer<DashBoardScreen> self(this);
    const QString id = co_await UserViewModel::getDeviceId();
    if (!self || !isMounted(self))
        co_return;
    m_deviceId = id;
    update();
}

QCoro::Task<> DashBoardScreen::openTile(int index) {
    // A tap while an earlier tap's check runs is ignored.
    if (m_tapInFlight || index < 0 || index >= g_tiles.size())
        co_return;
    m_tapInFlight = true;
    QPointer<DashBoardScreen> self(this);
    PageContext page(this);
    QString answer;
    try {
        answer = co_await appInstance<ProfileViewModel>().profileApi(page);
    } catch (const std::exception&) {
        if (self)
            self->m_tapInFlight = false;
        co_return;
    }
    if (!self)
        co_return;
    m_tapInFlight = false;
    if (!page || !m_deviceId || answer != *m_deviceId)
        co_return;
    Navigator* nav = Navigator::of(this);
    if (!nav)
        co_return;
    // The pages of earlier visits lie beneath this lobby, left with their connections closed and
    // never shown again (the lobby's back action quits). They go as the next visit starts, so a
    // day of visits does not keep every page and the pictures it shows; the splash stays.
    for (Route* r : nav->routes()) {
        if (r == nav->top())
            break;
        if (!qobject_cast<SplashScreen*>(r->content()))
            nav->remove(r);
    }
    QWidget* visit = g_tiles[index].makeVisitPage();
    auto& logout = appInstance<LogoutViewModel>();
    nav->replaceTop(new Route(Route::Kind::Page, visit));
    logout.logoutApi(QStringLiteral("1"), page);
}

bool DashBoardScreen::onBackRequested() {
    showQuitDialog();
    return true;
}

void DashBoardScreen::showQuitDialog() {
    Navigator* nav = Navigator::of(this);
    auto* dialog = new AppExitPopUp([] { QApplication::quit(); });
    Route* route = nav->showDialog(dialog, Qt::transparent, true);
    connect(dialog, &AppExitPopUp::closeRequested, route, [nav, route] { nav->popIfTop(route); });
}

void DashBoardScreen::showLogoutDialog() {
    Navigator* nav = Navigator::of(this);
    auto* dialog = new ExitPopUp([this] { logout(); }, QStringLiteral("Are you sure You want to Logout?"));
    Route* route = nav->showDialog(dialog);
    connect(dialog, &ExitPopUp::closeRequested, route, [nav, route] { nav->popIfTop(route); });
}

void DashBoardScreen::logout() {
    UserViewModel().remove();
    Utils::show(QStringLiteral("User logged out successfully"), this);
    Navigator* nav = Navigator::of(this);
    nav->removeAllAndPushNamed(QStringLiteral("/login"));
    // Released once the next frame is up; the lobby itself is gone by then.
    env().scheduler->after(Millis(0), nav, [] { AudioController::release(); });
}

QString DashBoardScreen::welcomeText() const {
    return QStringLiteral("Welcome : ") + m_profile->userName();
}

QString DashBoardScreen::balanceText() const {
    return QStringLiteral("Point Balance : ") + m_profile->balance().twoDecimals();
}

QWidget* DashBoardScreen::tileWidget(int index) const {
    return m_tiles.value(index);
}

void DashBoardScreen::refreshHeader() {
    const double label = textSize(0.03, 14);
    const double name = textSize(0.035, 18);
    m_welcome->setFont(uiFont(QStringLiteral("roboto"), label, 400));
    m_userName->setFont(uiFont(QStringLiteral("roboto"), name, 700));
    m_userName->setText(m_profile->userName());
    placeWelcome();
    m_balanceBox->setFont(uiFont(QStringLiteral("roboto"), label, 700));
    m_balanceBox->setText(balanceText());
}

void DashBoardScreen::resizeEvent(QResizeEvent*) {
    relayout();
}

void DashBoardScreen::relayout() {
    const double w = screenWidth > 0 ? screenWidth : width();
    const double h = screenHeight > 0 ? screenHeight : height();
    if (w <= 0 || h <= 0)
        return;
    refreshHeader();

    // Header: three groups spread across the window.
    const int headerH = int(0.1 * h);
    const int pad = int(0.02 * w);
    m_welcomeBox = QRect(pad, 0, int(0.3 * w), headerH);
    placeWelcome();
    const QSize balance(int(0.28 * w), int(0.07 * h));
    m_balanceBox->setPixmap(QPixmap());
    m_balanceBox->setGeometry(int((w - balance.width()) / 2), (headerH - balance.height()) / 2,
                              balance.width(), balance.height());
    const int icon = int(0.055 * h);
    const int iconGap = int(0.012 * w);
    int x = int(w) - pad - icon;
    for (QWidget* i : {m_lockIcon, m_closeIcon, m_minimizeIcon}) {
        i->setGeometry(x, (headerH - icon) / 2, icon, icon);
        x -= icon + iconGap;
    }

    // Board, then the banner strip at the bottom.
    const int stripH = qMax(24, int(0.04 * h));
    const QRect board(int(0.08 * w), int(0.2 * h), int(0.84 * w), int(0.62 * h));
    m_board->setGeometry(board);
    const QSize heading(int(0.3 * w), int(0.1 * h));
    m_heading =
        QRect((board.width() - heading.width()) / 2, int(0.06 * h), heading.width(), heading.height());
    const QSize tile(int(0.15 * deviceWidth), int(0.25 * h));
    const int n = int(m_tiles.size());
    if (n > 0) {
        const int spare = board.width() - n * tile.width();
        const int space = spare / (n + 1);
        for (int i = 0; i < n; ++i)
            m_tiles[i]->setGeometry(space + i * (tile.width() + space), int(0.22 * h), tile.width(),
                                    tile.height());
    }
    const int logo = int(0.16 * h);
    m_logo = QRect(board.x() - logo / 3, board.y() - logo / 3, logo, logo);
    m_marquee->setGeometry(0, int(h) - stripH, int(w), stripH);
    // Composed again for the new layout when next painted; the old one goes first.
    m_backdrop = QPixmap();
    ++m_layout;
    showParts(false);
}

void DashBoardScreen::showParts(bool shown) {
    for (QWidget* part : std::initializer_list<QWidget*>{m_welcome, m_userName, m_balanceBox, m_minimizeIcon,
                                                         m_closeIcon, m_lockIcon, m_board, m_marquee})
        part->setVisible(shown);
}

// Greeting and name share one baseline, centred in the header's left box; the name is cut off
// at the box's end.
void DashBoardScreen::placeWelcome() {
    const QRect box = m_welcomeBox;
    const QFontMetrics greet(m_welcome->font());
    const QFontMetrics name(m_userName->font());
    const int ascent = std::max(greet.ascent(), name.ascent());
    const int descent = std::max(greet.descent(), name.descent());
    const int baseline = box.top() + (box.height() - ascent - descent) / 2 + ascent;
    const int greetWidth = std::min(box.width(), greet.horizontalAdvance(m_welcome->text()) + 1);
    m_welcome->setGeometry(box.left(), baseline - greet.ascent(), greetWidth, greet.height());
    m_userName->setGeometry(box.left() + greetWidth, baseline - name.ascent(),
                            std::max(0, box.width() - greetWidth), name.height());
}

void DashBoardScreen::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    paintBackground(p, e->region());
}

bool DashBoardScreen::isComposed() const {
    const QSize device = pictures::deviceSize(QSizeF(size()), devicePixelRatioF());
    return !device.isEmpty() && m_backdrop.size() == device;
}

void DashBoardScreen::paintBackground(QPainter& p, const QRegion& region) {
    if (isComposed()) {
        pictures::copyRegion(p, region, m_backdrop);
        return;
    }
    for (const QRect& r : region)
        p.fillRect(r, Qt::black);
    if (PictureStore::Survey::isRunning()) {
        // What the page shows, though it has them decoded its own way.
        const qreal dpr = devicePixelRatioF();
        for (const Piece& piece : pieces())
            PictureStore::instance().picture(piece.asset,
                                             pictures::deviceSize(QSizeF(piece.where.size()), dpr), nullptr);
        return;
    }
    compose();
}

QList<DashBoardScreen::Piece> DashBoardScreen::pieces() const {
    const QRect page = rect();
    const QRect board = m_board->geometry();
    QList<Piece> out{{kBackground, page, page},
                     // The balance plate sits under its centred text.
                     {kBalancePlate, m_balanceBox->geometry(), page},
                     {kMinimizeIcon, m_minimizeIcon->geometry(), page},
                     {kCloseIcon, m_closeIcon->geometry(), page},
                     {kBoard, board, page},
                     {kHeading, m_heading.translated(board.topLeft()), board}};
    for (int i = 0; i < m_tiles.size() && i < g_tiles.size(); ++i)
        out.append({g_tiles[i].image, m_tiles[i]->geometry().translated(board.topLeft()), board});
    // Over the board's top left corner.
    out.append({kLogo, m_logo, page});
    return out;
}

void DashBoardScreen::compose() {
    if (m_composing || size().isEmpty())
        return;
    m_composing = true;
    PictureStore::instance().offUiThread(
        this, [all = pieces(), dpr = devicePixelRatioF()] { return composeBackdrop(all, dpr); },
        [this, layout = m_layout](QImage composed) {
            m_composing = false;
            if (layout != m_layout) {
                update(); // composed for the layout at hand once this one is gone
                return;
            }
            m_backdrop = QPixmap::fromImage(std::move(composed));
            showParts(true);
            update();
        });
}

// Nothing of the backdrop moves or changes while the layout holds: each picture is decoded at
// the size it is shown, drawn in its place once and let go, so that the page keeps one picture
// of its size instead of every one it shows (the board alone is half the background's size).
// Drawn one over another as the widgets showing them would draw them, the pixels are the same.
// Off the UI thread: it touches no widget and not the store.
QImage DashBoardScreen::composeBackdrop(const QList<Piece>& all, qreal dpr) {
    const auto deviceSizeOf = [&](const Piece& piece) {
        return pictures::deviceSize(QSizeF(piece.where.size()), dpr);
    };
    const auto take = [&](const Piece& piece) {
        return PictureStore::decode(piece.asset, deviceSizeOf(piece));
    };
    // Decoding a picture holds it at its file's size and at the size shown at once. The largest
    // one over the background is decoded before the background, and what that freed is handed
    // back, so that the page's peak holds only it and the background.
    qsizetype largest = -1;
    qint64 largestArea = 0;
    for (qsizetype i = 1; i < all.size(); ++i) {
        const QSize s = deviceSizeOf(all[i]);
        if (qint64(s.width()) * s.height() > largestArea) {
            largest = i;
            largestArea = qint64(s.width()) * s.height();
        }
    }
    QImage first = largest > 0 ? take(all[largest]) : QImage();
    handBackFreedMemory();

    // The others are drawn on the background; on black where it is not opaque.
    const QSize device = deviceSizeOf(all[0]);
    QImage canvas = take(all[0]);
    if (canvas.size() != device || canvas.hasAlphaChannel()) {
        QImage black(device, QImage::Format_RGB32);
        black.fill(Qt::black);
        if (!canvas.isNull())
            QPainter(&black).drawImage(0, 0, canvas);
        canvas = std::move(black);
    }
    canvas.setDevicePixelRatio(dpr);
    {
        QPainter p(&canvas);
        for (qsizetype i = 1; i < all.size(); ++i) {
            const QImage picture = i == largest ? std::exchange(first, QImage()) : take(all[i]);
            if (picture.isNull())
                continue;
            // Where pictures::draw puts a picture: on whole device pixels, at its decoded size.
            const QPointF at(std::round(all[i].where.x() * dpr) / dpr,
                             std::round(all[i].where.y() * dpr) / dpr);
            p.setClipRect(all[i].within);
            p.drawImage(QRectF(at, QSizeF(picture.size()) / dpr), picture, QRectF(picture.rect()));
        }
    }
    handBackFreedMemory();
    return canvas;
}

} // namespace vg
