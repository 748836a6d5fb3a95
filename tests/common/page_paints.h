#pragma once

#include "common/async_test.h"
#include "framework/picture_store.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <initializer_list>

namespace vg::test {

// Counts the paint events a widget and every widget under it receive from now on, with the
// areas painted in the top widget's coordinates. A header-only piece.
class PagePaints : public QObject {
public:
    explicit PagePaints(QWidget* top) : m_top(top) {
        watch(top);
        for (QWidget* w : top->findChildren<QWidget*>())
            watch(w);
    }

    int count(const QWidget* w) const { return m_counts.value(w); }
    // What `w` painted, in the top widget's coordinates.
    QRegion painted(const QWidget* w) const { return m_painted.value(w); }
    // What the widgets under the top one painted, except those in `leaveOut`.
    QRegion paintedBelow(std::initializer_list<const QWidget*> leaveOut = {}) const {
        QRegion all;
        for (auto it = m_painted.cbegin(); it != m_painted.cend(); ++it)
            if (it.key() != m_top && std::find(leaveOut.begin(), leaveOut.end(), it.key()) == leaveOut.end())
                all += it.value();
        return all;
    }
    // `w`'s rectangle in the top widget's coordinates.
    QRect areaOf(const QWidget* w) const { return QRect(w->mapTo(m_top, QPoint(0, 0)), w->size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_top) {
            auto* w = static_cast<QWidget*>(watched);
            ++m_counts[w];
            m_painted[w] +=
                static_cast<QPaintEvent*>(event)->region().translated(w->mapTo(m_top, QPoint(0, 0)));
        }
        return false;
    }

private:
    void watch(QWidget* w) { w->installEventFilter(this); }

    QPointer<QWidget> m_top;
    QHash<const QObject*, int> m_counts;
    QHash<const QObject*, QRegion> m_painted;
};

// Whether `w` paints as `shown` once the picture store has nothing left under way: nothing it
// showed was waiting for a picture to arrive.
inline bool paintsTheSameOncePicturesAreIn(QWidget* w, const QImage& shown) {
    if (!spinUntil([] { return PictureStore::instance().busyWorkers() == 0; }))
        return false;
    QCoreApplication::processEvents();
    return w->grab().toImage() == shown;
}

} // namespace vg::test
