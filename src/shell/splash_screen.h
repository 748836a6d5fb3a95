#pragma once

#include "framework/navigator.h"
#include "framework/registry.h"

#include <QCoro/QCoroTask>
#include <QPixmap>

#include <optional>

class QPainter;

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

    // Starts decoding the background and the logo, at their own sizes, on worker threads.
    // Called first thing, before the application object exists: the first frame waits for
    // these pictures, and connecting to the display leaves cores idle meanwhile. A splash that
    // shows one at that size (the background on the terminal's screen, which it was made for)
    // takes it; at any other size it has the picture store decode it at the size shown.
    static void prefetchPictures();
    // It draws a picture decoded ahead (not one of the store's).
    bool showsPicturesDecodedAhead() const { return m_background.holds() || m_logo.holds(); }

protected:
    void paintEvent(QPaintEvent*) override;
    // Covered by the lobby or the login for good (it shows again only if they go), it lets go
    // of its pictures, those it took decoded ahead and those the store decoded for it at
    // another size: the page on top has the store decode what it shows, and the splash, shown
    // again, has the store decode its own.
    void hideEvent(QHideEvent*) override;

private:
    // A picture decoded ahead, drawn while it is the size shown.
    class Ahead {
    public:
        explicit Ahead(QString path) : m_path(std::move(path)) {}
        void draw(QPainter& p, const QRect& where);
        void release() { m_pixmap = QPixmap(); }
        bool holds() const { return !m_pixmap.isNull(); }

    private:
        QString m_path;
        QPixmap m_pixmap;
        bool m_taken = false;
    };

    SplashServices m_services;
    Ahead m_background;
    Ahead m_logo;
};

} // namespace vg
