#pragma once

#include "framework/picture_store.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace vg {

// Spin to Win's own two transient messages over the window of the page that asks: the message
// toast (2 s) that the board's actions use and the win toast (3 s) of the round. Each replaces
// its own kind on screen; each one's timer removes whichever of its kind is up when it fires
// (timers are not cancelled), so a newer toast can go early and nothing goes twice. Independent
// of each other and of the shell's toast.
class SpinUtils {
public:
    static void showSpiToast(const QString& message, QWidget* context);
    static void showSpiWinToast(const QString& text, QWidget* context);

    static QPointer<QWidget> toastEntry;
    static bool isToastShown;
    static QPointer<QWidget> winToastEntry;
    static bool isWinToastShown;

    // The text a toast entry shows (for tests); empty for none.
    static QString textOf(const QWidget* entry);
    // The toasts' pictures at the size they show at `dpr`: a page asks for them as it opens,
    // so that a toast finds its picture decoded.
    static QList<PictureRequest> pictureRequests(qreal dpr);

private:
    static void _startImgTimer();
    static void _startWinTimer();
};

} // namespace vg
