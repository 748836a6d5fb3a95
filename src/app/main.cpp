#include "app/my_app.h"
#include "framework/environment.h"
#include "framework/scheduler.h"
#include "platform/audio/qt_audio_backend.h"
#include "platform/fonts.h"
#include "platform/printing/cups_printer_port.h"
#include "platform/settings_store.h"

#include <QApplication>

// The terminal takes no command line and reads no environment of its own: the server
// addresses are settings of the build.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorta Game"));
    QApplication::setOrganizationName(QStringLiteral("Vorta Game"));

    vg::TimerScheduler scheduler;
    vg::SystemClock clock;
    vg::QSettingsStore settings(vg::QSettingsStore::defaultFilePath());
    vg::QtAudioBackend audio;
    vg::CupsPrinterPort printers;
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
    vg::installEnvironment(e);
    vg::registerFonts();

    // A desktop stands in for landscape with no system overlays: one window over the whole screen.
    vg::MyApp root;
    root.showOnScreen();
    return app.exec();
}
