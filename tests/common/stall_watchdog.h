#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace vg::test {

// Watches the UI event loop while it runs: a timer due every kIntervalMs notes how long each
// turn actually took to come round. The longest gap since start() or reset() is kept for a test
// to read; a gap above the limit fails the running test function at once, with the gap measured.
// Work the test itself does without letting the loop run counts too: a stage starts it only once
// its own slow set-up (servers, CUPS) is done and excuses what it does itself later.
class StallWatchdog {
public:
    static constexpr int kIntervalMs = 15;
    // Tests run optimised under AddressSanitizer and UndefinedBehaviorSanitizer, a few times
    // slower than the shipped build; a UI held up for 2 s there is a fault, not noise.
    static constexpr qint64 kDefaultLimitMs = 2000;

    explicit StallWatchdog(qint64 limitMs = kDefaultLimitMs) : m_limitMs(limitMs) {
        m_timer.setInterval(kIntervalMs);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { turn(); });
    }

    void start() {
        reset();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    bool isRunning() const { return m_timer.isActive(); }

    // Forgets the gaps seen so far, e.g. right before the burst a test measures.
    void reset() {
        m_longestMs = 0;
        m_sinceLast.start();
    }

    // The test's own work since the last turn (a screenshot, say) is not the UI's: the gap
    // open now starts afresh.
    void excuse() { m_sinceLast.restart(); }

    // The longest time between two turns of the loop since start() or reset(), in ms (the gap
    // still open counts from the last turn on).
    qint64 longestGapMs() const {
        return std::max(m_longestMs, m_sinceLast.isValid() && isRunning() ? m_sinceLast.elapsed() : 0);
    }

    qint64 limitMs() const { return m_limitMs; }
    void setLimitMs(qint64 ms) { m_limitMs = ms; }

private:
    void turn() {
        const qint64 gap = m_sinceLast.restart();
        if (gap > m_longestMs)
            m_longestMs = gap;
        if (gap > m_limitMs) {
            const QByteArray why = QByteArray("the UI event loop stalled for ") + QByteArray::number(gap) +
                                   " ms (limit " + QByteArray::number(m_limitMs) + " ms)";
            QTest::qFail(why.constData(), __FILE__, __LINE__);
        }
    }

    QTimer m_timer;
    QElapsedTimer m_sinceLast;
    qint64 m_longestMs = 0;
    qint64 m_limitMs;
};

} // namespace vg::test
