/*
 * Runs KeepAwake against a private dbus-daemon on which a small object answers as the screen
 * saver, and checks what it is asked and which cookie is kept. The slots depend on their order,
 * which Qt Test takes from the declarations: first the case without a bus, then startBus, then the
 * cases that use m_address and the exported variable. KeepAwake's state outlives a single test, so
 * resetForTesting has to run before the next case starts from nothing.
 */
#include "platform/keep_awake.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace vg;

// Stands in for a desktop session's screen saver.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList calls;

public slots:
    uint Inhibit(const QString& application, const QString& reason) {
        // Both arguments go into one string, so a single comparison checks them and the list's
        // size counts the calls.
        calls << application + QLatin1Char('|') + reason;
        return 4242;
    }
};

class TestKeepAwake : public QObject {
    Q_OBJECT

private slots:
    // Must run before anything opens the session bus: the process keeps its first connection,
    // so this test must not open it either.
    void withoutASessionBusNothingHappens() {
        // With the address variable gone, a bus socket could still be found in XDG_RUNTIME_DIR; an
        // empty directory offers none.
        QTemporaryDir runtime;
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QElapsedTimer t;
        t.start();
        KeepAwake::enable();
        QVERIFY(t.elapsed() < 1000);
        // Runs the event loop, so that a late answer would show up as a cookie.
        QTest::qWait(100);
        QCOMPARE(KeepAwake::cookie(), std::nullopt);
        KeepAwake::resetForTesting();
    }

    void startBus() {
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        // --nofork keeps the daemon a direct child, which terminate() in the cleanup can reach;
        // the address goes to standard output, where readLine() picks it up.
        m_daemon.setArguments({"--session", "--nofork", "--nopidfile", "--print-address=1"});
        m_daemon.start();
        QVERIFY2(m_daemon.waitForStarted(5000), "dbus-daemon is needed for this test");
        // A started process has not necessarily printed its address yet, and canReadLine() waits
        // for the whole line.
        QTRY_VERIFY_WITH_TIMEOUT(m_daemon.canReadLine(), 5000);
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    }

    void inhibitsAndKeepsTheCookie() {
        // A connection of its own makes the fake a separate peer on the bus. The object is
        // registered before the name, so whoever sees the name also finds the object.
        QDBusConnection service = QDBusConnection::connectToBus(m_address, QStringLiteral("screen-saver"));
        QVERIFY(service.isConnected());
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &m_saver,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));

        KeepAwake::enable();
        // Asynchronous: the screen saver cannot have been reached before enable() returned.
        QVERIFY(m_saver.calls.isEmpty());
        // Waiting here runs the event loop, which delivers the call to the fake in this same
        // thread and then its reply.
        QTRY_COMPARE(KeepAwake::cookie(), std::optional<uint>(4242));
        QCOMPARE(m_saver.calls, QStringList({"Vorta Game|Game terminal in use"}));

        // Asked again on every rebuild of the root: the standing request is kept, not repeated.
        KeepAwake::enable();
        QTest::qWait(200);
        QCOMPARE(m_saver.calls.size(), 1);
        QCOMPARE(KeepAwake::cookie(), std::optional<uint>(4242));

        // While `service` still refers to the connection, disconnectFromBus() does not close it,
        // so the name and the object are given back explicitly.
        service.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        service.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
        QDBusConnection::disconnectFromBus(QStringLiteral("screen-saver"));
        KeepAwake::resetForTesting();
    }

    // Held until the terminal has something on screen, requests are only noted; on release
    // one goes out.
    void heldRequestGoesOutOnRelease() {
        // A fresh object, so its calls are counted from zero.
        FakeScreenSaver saver;
        QDBusConnection service =
            QDBusConnection::connectToBus(m_address, QStringLiteral("held-screen-saver"));
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));

        KeepAwake::hold();
        KeepAwake::enable();
        KeepAwake::enable();
        QTest::qWait(200);
        QVERIFY(saver.calls.isEmpty());
        QCOMPARE(KeepAwake::cookie(), std::nullopt);
        KeepAwake::release();
        QTRY_COMPARE(KeepAwake::cookie(), std::optional<uint>(4242));
        // The noted request has gone out already, so a second release must add no call.
        KeepAwake::release();
        QTest::qWait(200);
        QCOMPARE(saver.calls.size(), 1);

        service.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        service.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
        QDBusConnection::disconnectFromBus(QStringLiteral("held-screen-saver"));
        KeepAwake::resetForTesting();
    }

    void busWithoutAScreenSaverIsAccepted() {
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        // The daemon may still be handling the name's release from the test before, hence the
        // retry.
        QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QStringLiteral("org.freedesktop.ScreenSaver")));
        KeepAwake::enable();
        QTest::qWait(300);
        QCOMPARE(KeepAwake::cookie(), std::nullopt);
        // m_saver already holds the call from inhibitsAndKeepsTheCookie; a second one would mean
        // that this enable() had reached it.
        QVERIFY(m_saver.calls.size() <= 1);
    }

    void cleanupTestCase() {
        KeepAwake::resetForTesting();
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(5000);
        }
    }

private:
    QProcess m_daemon;
    QString m_address;
    FakeScreenSaver m_saver;
};

QTEST_GUILESS_MAIN(TestKeepAwake)
#include "test_keep_awake.moc"
