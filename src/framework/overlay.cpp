/*
 * Puts widgets on a host window above its other children and keeps them placed there. insert()
 * gives each entry a Placer that watches the host's events and applies the placement again; the
 * Placer is a child of the entry, so deleting the entry ends the watching too.
 */
#include "framework/overlay.h"

#include <QEvent>

namespace vg {

namespace {
QPointer<QWidget> g_defaultHost;

// Re-places an entry whenever its host window changes size, and keeps it on top.
class Placer : public QObject {
public:
    Placer(QWidget* entry, Overlay::Placement placement)
        : QObject(entry), m_entry(entry), m_placement(std::move(placement)) {}
    void apply() {
        if (m_entry && m_entry->parentWidget()) {
            m_entry->setGeometry(m_placement(m_entry->parentWidget()->size(), *m_entry));
            m_entry->raise();
        }
    }
    bool eventFilter(QObject*, QEvent* e) override {
        // A child added to the host later would be stacked above the entry, so that event raises
        // the entry again as a resize does.
        if (e->type() == QEvent::Resize || e->type() == QEvent::ChildAdded)
            apply();
        return false;
    }

private:
    QPointer<QWidget> m_entry;
    Overlay::Placement m_placement;
};
} // namespace

QWidget* Overlay::hostFor(const QWidget* page) {
    // A page that is its own window has no host around it: the default host is preferred, and the
    // page itself serves only when there is none.
    if (page)
        if (QWidget* w = page->window(); w && w != page)
            return w;
    if (g_defaultHost)
        return g_defaultHost.data();
    return page ? const_cast<QWidget*>(page) : nullptr;
}

void Overlay::setDefaultHost(QWidget* host) {
    g_defaultHost = host;
}

void Overlay::insert(QWidget* host, QWidget* entry, Placement placement) {
    if (!host || !entry)
        return;
    entry->setParent(host);
    auto* placer = new Placer(entry, std::move(placement));
    host->installEventFilter(placer);
    placer->apply();
    entry->show();
    entry->raise();
}

void Overlay::remove(QWidget* entry) {
    if (!entry)
        return;
    entry->hide();
    entry->deleteLater();
}

// A size larger than the window gives a negative offset: 300 wide in 200 starts at -50,
// overhanging both sides equally.
QRect Overlay::centred(const QSize& window, const QSize& size) {
    return QRect(QPoint((window.width() - size.width()) / 2, (window.height() - size.height()) / 2), size);
}

} // namespace vg
