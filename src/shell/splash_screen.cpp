#include "shell/splash_screen.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/picture_store.h"
#include "framework/scheduler.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"

#include <QHideEvent>
#include <QImageReader>
#include <QPainter>

#include <future>
#include <map>

namespace vg {

QCoro::Task<std::optional<QString>> SplashServices::getUserData() {
    UserViewModel user;
    co_return co_await user.getUser();
}

void SplashServices::checkAuthentication(PageContext page) {
    detach(checkAuthenticationTask(page));
}

QCoro::Task<> SplashServices::checkAuthenticationTask(PageContext page) {
    std::optional<QString> token;
    try {
        token = co_await getUserData();
    } catch (const std::exception&) {
        co_return; // the splash stays on screen
    }
    const QString text = token ? *token : QStringLiteral("null");
    co_await env().scheduler->sleep(std::chrono::seconds(3));
    if (!page)
        co_return;
    Navigator* nav = Navigator::of(page.page());
    if (!nav)
        co_return;
    if (text != QLatin1String("null") && !text.isEmpty()) {
        nav->pushNamed(QStringLiteral("/dashboard"));
        detach(appInstance<ProfileViewModel>().profileApi(page));
    } else {
        nav->pushNamed(QStringLiteral("/login"));
    }
}

namespace {
const QString kBackground = QStringLiteral(":/assets/bg_plain.png");
const QString kLogo = QStringLiteral(":/assets/logo/zq_logo.png");

// A picture being decoded ahead, and the reader that decodes it.
struct Prefetch {
    std::unique_ptr<QImageReader> reader;
    std::future<QImage> image;
};

std::map<QString, Prefetch>& prefetched() {
    static std::map<QString, Prefetch> pictures;
    return pictures;
}

void prefetch(const QString& path) {
    prefetched().erase(path); // waits for a decode under way
    Prefetch& p = prefetched()[path];
    // Its pixels, when bundled, need no decode nor any image plugin: they are shown where they
    // lie.
    if (QImage pixels = PictureStore::decodedCopy(path, PictureStore::sizeOnFile(path)); !pixels.isNull()) {
        std::promise<QImage> ready;
        ready.set_value(std::move(pixels));
        p.image = ready.get_future();
        return;
    }
    // The reader finds its format here, on the calling thread: looking image plugins up on
    // another thread while the application object is being made is not safe. The worker only
    // decodes.
    auto reader = std::make_unique<QImageReader>(path);
    if (!reader->canRead()) {
        prefetched().erase(path);
        return;
    }
    QImageReader* r = reader.get();
    p.reader = std::move(reader);
    p.image = std::async(std::launch::async, [r] { return r->read(); });
}

// The picture decoded ahead if it was decoded at `size` (waiting for it if need be); null
// otherwise. Taken once.
QPixmap takePrefetched(const QString& path, QSize size) {
    const auto it = prefetched().find(path);
    if (it == prefetched().end())
        return {};
    QImage image = it->second.image.get();
    prefetched().erase(it);
    if (image.size() != size)
        return {};
    return QPixmap::fromImage(std::move(image));
}
} // namespace

void SplashScreen::prefetchPictures() {
    prefetch(kBackground);
    prefetch(kLogo);
}

void SplashScreen::Ahead::draw(QPainter& p, const QRect& where) {
    const qreal dpr = p.device()->devicePixelRatioF();
    const QSize device = (QSizeF(where.size()) * dpr).toSize();
    if (!m_taken) {
        m_taken = true;
        m_pixmap = takePrefetched(m_path, device);
    }
    if (!m_pixmap.isNull() && m_pixmap.size() == device) {
        p.drawPixmap(where, m_pixmap);
        return;
    }
    m_pixmap = QPixmap();
    pictures::draw(p, where, m_path);
}

SplashScreen::SplashScreen(QWidget* parent) : Page(parent), m_background(kBackground), m_logo(kLogo) {
    setObjectName(QStringLiteral("splash"));
    // Every pixel is painted here: what lies beneath need not be.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SplashScreen::onFirstFrame() {
    m_services.checkAuthentication(PageContext(this));
}

void SplashScreen::hideEvent(QHideEvent* event) {
    // A window minimised is no page covered.
    if (event->spontaneous())
        return;
    m_background.release();
    m_logo.release();
    PictureStore::instance().release(this);
}

void SplashScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // Both at the size they are shown: the first frame waits for them.
    m_background.draw(p, rect());
    // The logo at its own size, scaled down only when larger than the window.
    QSize s = PictureStore::instance().naturalSize(kLogo);
    if (s.isEmpty())
        return;
    if (s.width() > width() || s.height() > height())
        s.scale(size(), Qt::KeepAspectRatio);
    m_logo.draw(p, QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
}

} // namespace vg
