/*
 * Builds the root window in a fixed order: registry, lobby wiring, navigator, then the first
 * route. Each resize passes through build(), which updates the screen metrics and stretches the
 * navigator over the window before metricsChanged goes out. A change of screen reaches
 * followScreen, whose setGeometry leads to such a resize.
 */
#include "app/my_app.h"

#include "app/routers.h"
#include "framework/navigator.h"
#include "framework/overlay.h"
#include "framework/registry.h"
#include "framework/screen_metrics.h"
#include "platform/keep_awake.h"

#include <QLocale>
#include <QScreen>
#include <QWindow>

namespace vg {

MyApp::MyApp(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QString::fromLatin1(title));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::Highlight, QColor::fromRgba(applicationColor));
    setPalette(pal);
    setAutoFillBackground(true);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    m_registry = new Scope(this);
    registerAppWide(*m_registry);
    Scope::setRoot(m_registry);
    wireLobbyGames();
    Overlay::setDefaultHost(this);

    m_navigator = new Navigator(this);
    m_navigator->setRouteFactory(&Routers::generateRoute);
    // Sets the metrics and the navigator's size before the first page is constructed.
    build();
    m_navigator->pushNamed(QStringLiteral("/splash"));
}

MyApp::~MyApp() {
    // Pages go first: their teardown still reaches the registry.
    delete m_navigator;
    m_navigator = nullptr;
    if (Scope::root() == m_registry)
        Scope::setRoot(nullptr);
}

void MyApp::showOnScreen() {
    followScreen(screen());
    showFullScreen();
    if (QWindow* window = windowHandle())
        connect(window, &QWindow::screenChanged, this, &MyApp::followScreen, Qt::UniqueConnection);
}

void MyApp::followScreen(QScreen* screen) {
    // Dropping the old link first keeps one screen followed at a time; with a null screen none is.
    disconnect(m_screenGeometry);
    if (!screen)
        return;
    m_screenGeometry =
        connect(screen, &QScreen::geometryChanged, this, [this](const QRect& area) { setGeometry(area); });
    setGeometry(screen->geometry());
}

void MyApp::build() {
    updateScreenMetrics(width(), height());
    KeepAwake::enable();
    m_navigator->setGeometry(rect());
}

void MyApp::resizeEvent(QResizeEvent*) {
    build();
    emit metricsChanged();
}

} // namespace vg
