#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtMessageHandler>

#include <atomic>
#include <thread>

namespace vg {

// Every line this process puts on the console while a capture runs: each qDebug, qInfo,
// qWarning and qCritical message as the message handler receives it (the handler before it
// still gets it), and whatever reaches the stdout and stderr descriptors from any code. What
// the descriptors get is passed on to where they pointed as it comes, so the test's own output
// and a sanitizer's report still reach the console. One capture runs at a time.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    bool start();
    // The lines captured since start(): the messages first, then what the descriptors got.
    QStringList stop();
    bool isRunning() const { return m_running; }

private:
    // One descriptor led through a pipe that a thread reads, copying to the saved descriptor.
    struct Stream {
        int fd = -1;
        int saved = -1;
        int readEnd = -1;
        std::thread reader;
        std::atomic<bool> stopping{false};
        QByteArray text; // the reader's until it has been joined
    };
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static bool redirect(Stream& s);
    static QString restore(Stream& s);
    static void pump(Stream* s);

    static ConsoleCapture* s_running;
    QtMessageHandler m_previous = nullptr;
    QMutex m_mutex;
    QStringList m_messages;
    Stream m_out;
    Stream m_err;
    bool m_running = false;
};

} // namespace vg
