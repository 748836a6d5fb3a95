#include "app/first_frame.h"

#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <time.h>

namespace vg {

namespace {

class FirstPaintWatch final : public QObject {
public:
    FirstPaintWatch(QWidget* widget, QObject* context, std::function<void()> action)
        : QObject(widget), m_context(context), m_action(std::move(action)) {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_fired) {
            m_fired = true;
            watched->removeEventFilter(this);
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
    QPointer<QObject> m_context;
    std::function<void()> m_action;
    bool m_fired = false;
};

} // namespace

void afterFirstPaint(QWidget* widget, QObject* context, std::function<void()> action) {
    new FirstPaintWatch(widget, context, std::move(action));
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
