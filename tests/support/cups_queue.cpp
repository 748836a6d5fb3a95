/*
 * Runs a cupsd of its own under a temporary folder and plays the printers behind it. start()
 * writes the configuration, launches the server, waits for its domain socket and then points
 * libcups at it; the queue methods run the CUPS command line tools against that socket, so they
 * need a started server. Print data comes back over loopback TCP into maps keyed by queue name,
 * gathered as this thread's event loop runs. A failing step leaves its reason in m_error.
 */
#include "cups_queue.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <cups/cups.h>

#include <csignal>

#include <sys/prctl.h>
#include <sys/stat.h>

namespace vg::test {

namespace {

bool writeFile(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(text.toUtf8());
    return true;
}

} // namespace

CupsQueue::CupsQueue(QObject* parent) : QObject(parent) {}

CupsQueue::~CupsQueue() {
    stop();
}

QString CupsQueue::socketPath() const {
    return m_dir.filePath(QStringLiteral("cups.sock"));
}

bool CupsQueue::start() {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString root = m_dir.path();
    for (const char* sub : {"etc", "spool", "spool/tmp", "cache", "run", "log"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    // The scheduler runs the backends as an unprivileged user: they must reach the spool.
    ::chmod(QFile::encodeName(root).constData(), 0755);

    const QString files =
        QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                       "CacheDir %1/cache\nStateDir %1/run\nErrorLog %1/log/error_log\n"
                       "AccessLog %1/log/access_log\nPageLog %1/log/page_log\nSystemGroup root\n")
            .arg(root);
    const QString conf =
        QStringLiteral("Listen %1\nLogLevel warn\nBrowsing Off\nDefaultAuthType None\nWebInterface No\n"
                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
                       "  </Limit>\n</Policy>\n")
            .arg(socketPath());
    if (!writeFile(root + QStringLiteral("/etc/cups-files.conf"), files) ||
        !writeFile(root + QStringLiteral("/etc/cupsd.conf"), conf)) {
        m_error = QStringLiteral("cannot write the server's configuration");
        return false;
    }

    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // The server goes with the test process, even when a time-out kills it.
    m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // With -f the server stays in the foreground, so m_cupsd holds the server itself and stop()
    // can end it.
    m_cupsd.start(QStringLiteral("/usr/sbin/cupsd"),
                  {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/etc/cupsd.conf"),
                   QStringLiteral("-s"), root + QStringLiteral("/etc/cups-files.conf")});
    if (!m_cupsd.waitForStarted(5000)) {
        m_error = QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
        return false;
    }

    QElapsedTimer t;
    t.start();
    bool up = false;
    // A started process is not yet a listening one, so the socket is probed until a connection
    // succeeds, with a 50 ms pause between tries and about 10 s overall.
    while (t.elapsed() < 10000 && m_cupsd.state() == QProcess::Running) {
        QLocalSocket probe;
        probe.connectToServer(socketPath());
        if (probe.waitForConnected(200)) {
            up = true;
            break;
        }
        QThread::msleep(50);
    }
    if (!up) {
        m_error = QStringLiteral("cupsd did not come up: ") + QString::fromLocal8Bit(m_cupsd.readAll());
        // m_running is still false on a first start, so stop() ends the process and leaves this
        // process's CUPS settings alone.
        stop();
        return false;
    }
    m_running = true;
    // Every CUPS client of this process, on any thread, asks this server.
    qputenv("CUPS_SERVER", socketPath().toLocal8Bit());
    // libcups keeps the server name per thread: this call sets it for the calling thread, while
    // the variable reaches threads that have yet to settle on one, and child processes.
    cupsSetServer(socketPath().toLocal8Bit().constData());
    return true;
}

bool CupsQueue::run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/usr/sbin/") + program, QStringList{QStringLiteral("-h"), socketPath()} + args);
    // A time-out after 15 s, a crash and a non-zero exit code all count as failure, with the
    // tool's merged output as the reason.
    if (!p.waitForFinished(15000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

bool CupsQueue::lpadmin(const QStringList& args) {
    return run(QStringLiteral("lpadmin"), args);
}

bool CupsQueue::addQueue(const QString& name) {
    auto* server = new QTcpServer(this);
    if (!server->listen(QHostAddress::LocalHost, 0)) {
        m_error = QStringLiteral("no loopback port for the device");
        delete server;
        return false;
    }
    m_listeners.insert(name, server);
    // One signal may stand for several waiting clients, hence the loop. Bytes are added under the
    // queue's name, not the listener, so they outlast both socket and listener, and a job that
    // arrives in three pieces ends up as one run of bytes.
    connect(server, &QTcpServer::newConnection, this, [this, server, name] {
        while (QTcpSocket* s = server->nextPendingConnection()) {
            m_connections[name] += 1;
            connect(s, &QTcpSocket::readyRead, this, [this, s, name] { m_received[name] += s->readAll(); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    const QString uri = QStringLiteral("socket://127.0.0.1:%1").arg(server->serverPort());
    // After -p, -E enables the queue and makes it accept jobs; before it, lpadmin would read it as
    // a request for encryption.
    return lpadmin({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), uri});
}

bool CupsQueue::refusingDevice(QString* uri) {
    // A port that was just free: nothing listens there, so connecting is refused. The device
    // gives up after its first retry instead of retrying for days.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) {
        m_error = QStringLiteral("no loopback port for the device");
        return false;
    }
    *uri = QStringLiteral("socket://127.0.0.1:%1/?contimeout=1").arg(probe.serverPort());
    return true;
}

bool CupsQueue::addRefusingQueue(const QString& name) {
    QString uri;
    return refusingDevice(&uri) &&
           lpadmin({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), uri,
                    QStringLiteral("-o"), QStringLiteral("printer-error-policy=abort-job")});
}

bool CupsQueue::removeQueue(const QString& name) {
    // take() gives null for a queue without a listener, such as one of addRefusingQueue, and
    // deleting null does nothing.
    delete m_listeners.take(name);
    return lpadmin({QStringLiteral("-x"), name});
}

bool CupsQueue::setStopped(const QString& name, bool stopped) {
    return run(stopped ? QStringLiteral("cupsdisable") : QStringLiteral("cupsenable"), {name});
}

bool CupsQueue::setFailing(const QString& name, bool failing) {
    const QTcpServer* listener = m_listeners.value(name);
    if (!listener) {
        m_error = QStringLiteral("no queue \"%1\" of this fixture").arg(name);
        return false;
    }
    // Starts from the listener's address, which refusingDevice() overwrites when the queue is to
    // fail. The listener stays open meanwhile, so a queue on port 40000 goes back to port 40000.
    QString uri = QStringLiteral("socket://127.0.0.1:%1").arg(listener->serverPort());
    if (failing && !refusingDevice(&uri))
        return false;
    const QString policy = failing ? QStringLiteral("abort-job") : QStringLiteral("stop-printer");
    // The new device and policy are set before recovery enables the queue, so waiting jobs do not
    // go to the refusing device.
    return lpadmin({QStringLiteral("-p"), name, QStringLiteral("-v"), uri, QStringLiteral("-o"),
                    QStringLiteral("printer-error-policy=") + policy}) &&
           (failing || setStopped(name, false));
}

// Each part checks its own state, so the destructor can call this after an explicit stop. cupsd
// gets 10 s to end on SIGTERM before it is killed. The received bytes and connection counts are
// kept.
void CupsQueue::stop() {
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }
    if (m_running) {
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
        m_running = false;
    }
    qDeleteAll(m_listeners);
    m_listeners.clear();
}

} // namespace vg::test
