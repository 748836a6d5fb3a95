#include "app/first_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <time.h>

namespace vg {

namespace {

// Watches every object's events until the first paint in its window: only while the first
// frame is being made.
class FirstPaintWatch final : public QObject {
public:
    FirstPaintWatch(QWidget* window, QObject* context, std::function<void()> action)
        : QObject(window), m_window(window), m_context(context), m_action(std::move(action)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_fired && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == m_window) {
            m_fired = true;
            QCoreApplication::instance()->removeEventFilter(this);
            // Posted behind the paint: the repaint manager flushes the frame before the loop
            // turns again.
            QTimer::singleShot(0, this, [this] {
                if (m_context)
                    m_action();
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget* m_window;
    QPointer<QObject> m_context;
    std::function<void()> m_action;
    bool m_fired = false;
};

} // namespace

void afterFirstFrame(QWidget* window, QObject* context, std::function<void()> action) {
    new FirstPaintWatch(window, context, std::move(action));
}

void writeBenchMark(const char* name) {
    const QString path = qEnvironmentVariable("VG_BENCH_MARKS");
    if (path.isEmpty())
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const qint64 ns = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        file.write(QByteArray(name) + ' ' + QByteArray::number(ns) + '\n');
}

} // namespace vg
