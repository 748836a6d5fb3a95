// The floor of the start, memory and idle figures: an empty full-screen Qt Widgets window,
// shown as the terminal shows its own. It appends "first-frame <CLOCK_MONOTONIC ns>" to the
// file VG_BENCH_MARKS names on the loop's next turn after its first paint (the frame has been
// flushed by then), just as the terminal marks its splash. Then, after --settle-ms, it measures
// itself idle for --idle-ms, appends "idle-cpu-ns", "idle-wall-ns" and "repaints" and quits.
#include "probes.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

void mark(const QByteArray& line) {
    QFile file(qEnvironmentVariable("VG_BENCH_MARKS"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        file.write(line + '\n');
}

class EmptyWindow final : public QWidget {
public:
    int updateRequests = 0;
    bool firstFrameMarked = false;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::UpdateRequest)
            ++updateRequests;
        return QWidget::event(e);
    }
    void paintEvent(QPaintEvent*) override {
        if (firstFrameMarked)
            return;
        firstFrameMarked = true;
        QTimer::singleShot(0, this,
                           [] { mark("first-frame " + QByteArray::number(vg::bench::monotonicNs())); });
    }
};

int argValue(const QStringList& args, const QString& name, int fallback) {
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int settleMs = argValue(args, QStringLiteral("--settle-ms"), 1000);
    const int idleMs = argValue(args, QStringLiteral("--idle-ms"), 3000);

    EmptyWindow window;
    window.setGeometry(window.screen()->geometry());
    window.showFullScreen();

    qint64 cpu0 = 0, wall0 = 0;
    int repaints0 = 0;
    QTimer::singleShot(settleMs, &window, [&] {
        cpu0 = vg::bench::processCpuNs();
        wall0 = vg::bench::monotonicNs();
        repaints0 = window.updateRequests;
        QTimer::singleShot(idleMs, &window, [&] {
            mark("idle-cpu-ns " + QByteArray::number(vg::bench::processCpuNs() - cpu0));
            mark("idle-wall-ns " + QByteArray::number(vg::bench::monotonicNs() - wall0));
            mark("repaints " + QByteArray::number(window.updateRequests - repaints0));
            QApplication::quit();
        });
    });
    return app.exec();
}
