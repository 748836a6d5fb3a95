#pragma once

#include "framework/navigator.h"
#include "framework/registry.h"

#include <QCoro/QCoroTask>
#include <QPixmap>

#include <optional>

namespace vg {

// The splash's session check.
class SplashServices {
public:
    QCoro::Task<std::optional<QString>> getUserData();
    // Starts the check for the given splash page and returns at once.
    void checkAuthentication(PageContext page);
    QCoro::Task<> checkAuthenticationTask(PageContext page);
};

// The first page: background and logo; after 3 s it opens the lobby or the login on top.
class SplashScreen : public Page {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);

    void onFirstFrame() override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    SplashServices m_services;
    QPixmap m_background;
    QPixmap m_logo;
};

} // namespace vg
