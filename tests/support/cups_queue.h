#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QTcpServer;

namespace vg::test {

// A private CUPS server for one test: its own configuration, spool and domain socket under a
// temporary folder, raw queues whose socket device is a loopback listener owned here, and the
// bytes that reach each listener. While it runs, this process's CUPS clients talk to it.
// Needs root (cupsd) and the cups package.
class CupsQueue : public QObject {
    Q_OBJECT
public:
    explicit CupsQueue(QObject* parent = nullptr);
    ~CupsQueue() override;

    // Starts the server; false, with the reason in error(), when it cannot.
    bool start();
    QString error() const { return m_error; }
    QString socketPath() const;

    // A raw queue whose device is a listener of this fixture.
    bool addQueue(const QString& name);
    // A raw queue whose device refuses every connection; its jobs are aborted.
    bool addRefusingQueue(const QString& name);

    // Takes a queue away (the printer unplugged); addQueue brings it back, received bytes kept.
    bool removeQueue(const QString& name);
    // Stops or restarts a queue, as an operator's cupsdisable and cupsenable do: a stopped queue
    // keeps its jobs.
    bool setStopped(const QString& name, bool stopped);
    // Points a queue of addQueue at a device that refuses every connection, its jobs aborted, or
    // back at its listener (the queue running again).
    bool setFailing(const QString& name, bool failing);

    // Everything the queue's device has received so far.
    QByteArray received(const QString& name) const { return m_received.value(name); }
    // Connections the queue's device has had.
    int connections(const QString& name) const { return m_connections.value(name); }

    void stop();

private:
    bool lpadmin(const QStringList& args);
    bool run(const QString& program, const QStringList& args);
    // The device of a port that was just free, so nothing listens there; false when none is.
    bool refusingDevice(QString* uri);

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_error;
    QHash<QString, QTcpServer*> m_listeners;
    QHash<QString, QByteArray> m_received;
    QHash<QString, int> m_connections;
    bool m_running = false;
};

} // namespace vg::test
