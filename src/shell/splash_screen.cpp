#include "shell/splash_screen.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/picture_store.h"
#include "framework/scheduler.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"

#include <QImageReader>
#include <QPainter>

#include <future>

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

// The background being decoded, and the reader that decodes it.
struct Prefetch {
    std::unique_ptr<QImageReader> reader;
    std::future<QImage> image;
};

Prefetch& prefetched() {
    static Prefetch p;
    return p;
}

// The prefetched background if it was decoded at `size` (waiting for it if need be); null
// otherwise. Taken once.
QPixmap takePrefetched(QSize size) {
    Prefetch& p = prefetched();
    if (!p.image.valid())
        return {};
    QImage image = p.image.get();
    p.reader.reset();
    if (image.size() != size)
        return {};
    return QPixmap::fromImage(std::move(image));
}
} // namespace

void SplashScreen::prefetchBackground() {
    // The reader finds its format here, before the application object exists: looking image
    // plugins up on another thread while the application starts is not safe. The worker only
    // decodes.
    auto reader = std::make_unique<QImageReader>(kBackground);
    if (!reader->canRead())
        return;
    QImageReader* r = reader.get();
    prefetched().reader = std::move(reader);
    prefetched().image = std::async(std::launch::async, [r] { return r->read(); });
}

SplashScreen::SplashScreen(QWidget* parent) : Page(parent) {
    setObjectName(QStringLiteral("splash"));
}

void SplashScreen::onFirstFrame() {
    m_services.checkAuthentication(PageContext(this));
}

void SplashScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // Both decoded at the size they are shown: the first frame waits for them.
    const QSize device = (QSizeF(size()) * devicePixelRatioF()).toSize();
    if (m_background.isNull())
        m_background = takePrefetched(device);
    if (m_background.size() == device) {
        p.drawPixmap(rect(), m_background);
    } else {
        m_background = QPixmap();
        pictures::draw(p, rect(), kBackground);
    }
    // The logo at its own size, scaled down only when larger than the window.
    QSize s = PictureStore::instance().naturalSize(kLogo);
    if (s.isEmpty())
        return;
    if (s.width() > width() || s.height() > height())
        s.scale(size(), Qt::KeepAspectRatio);
    pictures::draw(p, QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), kLogo);
}

} // namespace vg
