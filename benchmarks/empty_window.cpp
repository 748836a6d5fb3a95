// The floor of the start, memory and idle figures: an empty full-screen Qt Widgets window,
// shown as the terminal shows its own. It appends "first-frame <CLOCK_MONOTONIC ns>" to the
// file VG_BENCH_MARKS names on the loop's next turn after its first paint (the frame has been
// flushed by then), just as the terminal marks its splash. Then, after --settle-ms, it measures
// itself idle for --idle-ms, appends "idle-cpu-ns", "idle-wall-ns" and "repaints" and quits.
// With --band-rate R it is the floor of an animation instead: a strip of --band-width by
// --band-height pixels at the window's bottom, its text moved a pixel and repainted R times a
// second, as little as Qt needs to show a banner moving at that rate.
#include "probes.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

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

// Opaque: a repaint copies its background and draws the line's copies, nothing beneath.
class Band final : public QWidget {
public:
    explicit Band(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    int offset = 0;

protected:
    void resizeEvent(QResizeEvent*) override {
        m_background = QPixmap(size());
        m_background.fill(QColor(0x20, 0x10, 0x40));
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(0, 0, m_background);
        QFont f = font();
        f.setPixelSize(std::max(8, height() - 4));
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        const int pass = 280;
        for (int x = 10 - offset % pass; x < width(); x += pass)
            p.drawText(x, height() - 4, QStringLiteral("A line of text"));
    }

private:
    QPixmap m_background;
};

int argValue(const QStringList& args, const QString& name, int fallback) {
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

double argDouble(const QStringList& args, const QString& name, double fallback) {
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toDouble() : fallback;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int settleMs = argValue(args, QStringLiteral("--settle-ms"), 1000);
    const int idleMs = argValue(args, QStringLiteral("--idle-ms"), 3000);

    const double bandRate = argDouble(args, QStringLiteral("--band-rate"), 0);

    EmptyWindow window;
    window.setGeometry(window.screen()->geometry());
    QTimer frames;
    if (bandRate > 0) {
        auto* band = new Band(&window);
        const int h = std::max(1, argValue(args, QStringLiteral("--band-height"), 22));
        const int w = std::max(1, argValue(args, QStringLiteral("--band-width"), window.width()));
        band->setGeometry(0, window.height() - h - 20, w, h);
        frames.setTimerType(Qt::PreciseTimer);
        frames.setInterval(std::max(1, int(std::lround(1000.0 / bandRate))));
        QObject::connect(&frames, &QTimer::timeout, band, [band] {
            ++band->offset;
            band->update();
        });
        frames.start();
    }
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
