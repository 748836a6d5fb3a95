#include "app/allocator.h"
#include "app/first_frame.h"
#include "app/my_app.h"
#include "framework/environment.h"
#include "framework/scheduler.h"
#include "platform/backend_modules.h"
#include "platform/fonts.h"
#include "platform/keep_awake.h"
#include "platform/lazy_backends.h"
#include "platform/settings_store.h"
#include "shell/splash_screen.h"

#include <QApplication>
#include <QStandardPaths>

// The terminal takes no command line and reads no environment of its own (but for the file the
// start-up benchmark has it mark its first frame in): the server addresses are settings of the
// build.
int main(int argc, char** argv) {
    vg::configureAllocator();
    vg::SplashScreen::prefetchPictures();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorta Game"));
    QApplication::setOrganizationName(QStringLiteral("Vorta Game"));

    vg::TimerScheduler scheduler;
    vg::SystemClock clock;
    vg::QSettingsStore settings(vg::QSettingsStore::defaultFilePath());
    vg::LazyAudioBackend audio(
        [] { return vg::loadAudioModule(vg::modulePath(QStringLiteral("vg_qt_audio"))); });
    vg::LazyPrinterPort printers(
        [] { return vg::loadPrinterModule(vg::modulePath(QStringLiteral("vg_cups_printing"))); });
    vg::Environment e;
    e.scheduler = &scheduler;
    e.clock = &clock;
    e.settings = &settings;
    e.audio = &audio;
    e.printers = &printers;
    e.gameApiUrl = QStringLiteral(VG_GAME_API_URL);
    e.lucky16ApiUrl = QStringLiteral(VG_LUCKY16_API_URL);
    e.spinApiUrl = QStringLiteral(VG_SPIN_API_URL);
    e.realtimeLobbyUrl = QStringLiteral(VG_REALTIME_LOBBY_URL);
    e.realtimeLucky16Url = QStringLiteral(VG_REALTIME_LUCKY16_URL);
    e.realtimeSpinUrl = QStringLiteral(VG_REALTIME_SPIN_URL);
    e.downloadsFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    vg::installEnvironment(e);

    // The splash needs none of the fonts, the screen saver, sound or printing: they come once it
    // is on screen, long before the first page that uses them.
    vg::KeepAwake::hold();
    vg::MyApp root;
    vg::afterFirstFrame(&root, &root, [&] {
        vg::writeBenchMark("first-frame");
        vg::registerFonts();
        vg::KeepAwake::release();
        audio.prepare();
        printers.prepare();
    });

    // A desktop stands in for landscape with no system overlays: one window over the whole screen.
    root.showOnScreen();
    return app.exec();
}
