#include "shell/splash_screen.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/scheduler.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"

#include <QPainter>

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

SplashScreen::SplashScreen(QWidget* parent)
    : Page(parent), m_background(QStringLiteral(":/assets/bg_plain.png")),
      m_logo(QStringLiteral(":/assets/logo/zq_logo.png")) {
    setObjectName(QStringLiteral("splash"));
}

void SplashScreen::onFirstFrame() {
    m_services.checkAuthentication(PageContext(this));
}

void SplashScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), Qt::black);
    if (!m_background.isNull())
        p.drawPixmap(rect(), m_background);
    if (!m_logo.isNull()) {
        // At its own size, scaled down only when larger than the window.
        QSize s = m_logo.size();
        if (s.width() > width() || s.height() > height())
            s.scale(size(), Qt::KeepAspectRatio);
        p.drawPixmap(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), m_logo);
    }
}

} // namespace vg
