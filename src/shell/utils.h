#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace vg {

// Transient messages over whatever is on screen: one toast (5 s) and one image banner (2 s).
class Utils {
public:
    static void show(const QString& message, QWidget* page);
    static void showImage(const QString& asset, QWidget* page);

    static QPointer<QWidget> toastEntry;
    static bool isToastShown;
    static QPointer<QWidget> imageEntry;
    static bool isImageShown;

private:
    static void _startTimer();
    static void _startImgTimer();
};

} // namespace vg
