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

    // Starts decoding the background, at its own size, on a worker thread. Called first thing,
    // before the application object exists: the first frame waits for this picture, and
    // connecting to the display leaves a core idle meanwhile. A splash painted at that size (the
    // terminal's screen, which the picture was made for) takes it; at any other size it decodes
    // its own at the size shown.
    static void prefetchBackground();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    SplashServices m_services;
    QPixmap m_background; // the prefetched picture, when it fits
};

} // namespace vg
