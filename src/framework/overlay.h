#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace vg {

// Marks an overlay entry as modal: while it is up, no key reaches the routes beneath.
inline constexpr const char* kModalOverlayProperty = "vg_modal";

// Window-level entries above every route (toasts, banners, win notices), independent of the
// page that asked for them. An entry keeps its place when the window is resized.
class Overlay {
public:
    using Placement = std::function<QRect(const QSize& window, const QWidget& entry)>;

    // The window a page's overlay entries go on: the page's own, or the application's root
    // window once the page is gone.
    static QWidget* hostFor(const QWidget* page);
    static void setDefaultHost(QWidget* host);

    // Puts `entry` on `host` above everything, placed by `placement` now and on every resize.
    static void insert(QWidget* host, QWidget* entry, Placement placement);
    // Takes `entry` off and deletes it later.
    static void remove(QWidget* entry);

    // Placement helpers.
    static QRect centred(const QSize& window, const QSize& size);
};

} // namespace vg
