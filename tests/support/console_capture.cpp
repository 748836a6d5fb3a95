/*
 * Records what the process logs and prints by two routes: a Qt message handler that appends to a
 * mutex-guarded list, and a pipe put in place of each of stdout and stderr, drained by its own
 * reader thread. start() sets up the pipes before the handler; stop() removes the handler first,
 * then joins each reader before its text is used. The static s_running leads the handler back to
 * the one active capture.
 */
#include "console_capture.h"

#include <QMutexLocker>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace vg {

ConsoleCapture* ConsoleCapture::s_running = nullptr;

namespace {

void writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        p += w;
        n -= size_t(w);
    }
}

} // namespace

ConsoleCapture::ConsoleCapture() {
    m_out.fd = STDOUT_FILENO;
    m_err.fd = STDERR_FILENO;
}

ConsoleCapture::~ConsoleCapture() {
    if (m_running)
        stop();
}

void ConsoleCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    ConsoleCapture* self = s_running;
    if (!self)
        return;
    {
        QMutexLocker lock(&self->m_mutex);
        self->m_messages.append(message.split(u'\n'));
    }
    // Called after the lock is released, so a previous handler that takes its time or logs again
    // does not hold m_mutex. If it writes to stderr, the message also turns up among the stderr
    // lines.
    if (self->m_previous)
        self->m_previous(type, context, message);
}

void ConsoleCapture::pump(Stream* s) {
    char buffer[4096];
    for (;;) {
        pollfd p{s->readEnd, POLLIN, 0};
        // The 50 ms limit lets the loop look at stopping even when nothing arrives.
        const int ready = ::poll(&p, 1, 50);
        if (ready > 0) {
            const ssize_t n = ::read(s->readEnd, buffer, sizeof buffer);
            if (n > 0) {
                writeAll(s->saved, buffer, size_t(n));
                s->text.append(buffer, n);
                continue;
            }
            if (n == 0 || (errno != EINTR && errno != EAGAIN))
                return; // every writer has gone
        }
        // Asked to stop and nothing more waiting: a child that still holds the pipe's write end
        // must not keep the capture open.
        if (ready == 0 && s->stopping)
            return;
    }
}

bool ConsoleCapture::redirect(Stream& s) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    s.saved = ::fcntl(s.fd, F_DUPFD_CLOEXEC, 0);
    if (s.saved < 0 || ::dup2(ends[1], s.fd) < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        if (s.saved >= 0)
            ::close(s.saved);
        s.saved = -1;
        return false;
    }
    ::close(ends[1]);
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    s.readEnd = ends[0];
    s.stopping = false;
    s.text.clear();
    s.reader = std::thread(&ConsoleCapture::pump, &s);
    return true;
}

QString ConsoleCapture::restore(Stream& s) {
    // saved is -1 for a stream that is not redirected, so a half-failed start() can call this for
    // both.
    if (s.saved < 0)
        return {};
    ::dup2(s.saved, s.fd); // drops this process's write end of the pipe
    s.stopping = true;
    // The join comes before the closes and the read of text, since the reader uses both
    // descriptors and the text without a lock.
    s.reader.join();
    ::close(s.readEnd);
    ::close(s.saved);
    s.readEnd = -1;
    s.saved = -1;
    return QString::fromUtf8(s.text);
}

bool ConsoleCapture::start() {
    if (m_running || s_running)
        return false;
    m_messages.clear();
    std::fflush(stdout);
    std::fflush(stderr);
    if (!redirect(m_out) || !redirect(m_err)) {
        restore(m_out);
        restore(m_err);
        return false;
    }
    s_running = this;
    m_previous = qInstallMessageHandler(&ConsoleCapture::handle);
    m_running = true;
    return true;
}

QStringList ConsoleCapture::stop() {
    if (!m_running)
        return {};
    qInstallMessageHandler(m_previous);
    QStringList lines;
    {
        QMutexLocker lock(&m_mutex);
        s_running = nullptr;
        lines = m_messages;
    }
    m_running = false;
    // Text still in stdio's buffers has to enter the pipes before restore() points the descriptors
    // back, or the capture would miss it.
    std::fflush(stdout);
    std::fflush(stderr);
    for (Stream* s : {&m_out, &m_err})
        lines.append(restore(*s).split(u'\n', Qt::SkipEmptyParts));
    return lines;
}

} // namespace vg
