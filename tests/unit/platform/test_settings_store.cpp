/*
 * Checks that QSettingsStore brings text back unchanged through a second instance, tells an absent
 * key from one it cannot read, and keeps its file and folder closed to other users. init() gives
 * each test and data row a new temporary directory and a path inside it whose folder does not
 * exist yet. Persistence is checked by opening another store on the same path, permissions by
 * asking the file system directly. The last test covers MemorySettingsStore, which can be told to
 * fail its reads.
 */
#include "platform/settings_store.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace vg;

namespace {

// The permission bits, with the file type masked off: 0100644 becomes 0644. The mask keeps the
// sticky bit, which the 01777 row needs. A failed stat gives a value with more bits than the mask
// lets through, so a missing file cannot pass for one with the expected mode.
mode_t modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode & 07777;
}

} // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Replaces the directory of the test before, which is deleted with its contents.
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(QStringLiteral("Vorta Game/Vorta Game.ini"));
    }

    void roundTripAcrossInstances_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("token") << "token"
                               << "1234";
        QTest::newRow("device id") << "device_id"
                                   << "3f2b8c1e-9a7d-4e21-b0c4-5d6e7f809a1b";
        // Must come back as an empty text, not as an absent key.
        QTest::newRow("empty text") << "token"
                                    << "";
        QTest::newRow("text null") << "token"
                                   << "null";
        // An unquoted comma would split the value into a list, and a semicolon can start a
        // comment, so this passes only if the value is quoted or escaped on writing.
        QTest::newRow("ini specials") << "token"
                                      << "a,b;c=d \"e\" [f] #g \\h";
        // Blanks at the ends of an unquoted ini value are dropped on reading.
        QTest::newRow("leading and trailing blanks") << "token"
                                                     << "  x  ";
        QTest::newRow("non-latin") << "token" << QString::fromUtf8("ñ€中");
    }
    void roundTripAcrossInstances() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        // The temporary store is gone at the end of this statement, before the next one opens the
        // file.
        QSettingsStore(m_path).setValue(key, value);
        QSettingsStore reread(m_path);
        QCOMPARE(reread.value(key), std::optional<QString>(value));
    }

    void absentKeyIsNothing() {
        QSettingsStore store(m_path);
        QCOMPARE(store.value(QStringLiteral("token")), std::nullopt);
        // Puts another key into the file, so the second check covers a missing key in an existing
        // file and the first one no file at all.
        store.setValue(QStringLiteral("device_id"), QStringLiteral("x"));
        QCOMPARE(QSettingsStore(m_path).value(QStringLiteral("token")), std::nullopt);
    }

    void removeIsPersistedAndKeepsOtherKeys() {
        QSettingsStore store(m_path);
        store.setValue(QStringLiteral("token"), QStringLiteral("7"));
        store.setValue(QStringLiteral("device_id"), QStringLiteral("d"));
        store.remove(QStringLiteral("token"));
        // `store` is still alive here, so the removal must be visible without waiting for its
        // destructor.
        QSettingsStore reread(m_path);
        QCOMPARE(reread.value(QStringLiteral("token")), std::nullopt);
        QCOMPARE(reread.value(QStringLiteral("device_id")), std::optional<QString>(QStringLiteral("d")));
        reread.remove(QStringLiteral("token")); // removing an absent key is harmless
        QCOMPARE(QSettingsStore(m_path).value(QStringLiteral("device_id")),
                 std::optional<QString>(QStringLiteral("d")));
    }

    void fileIsOwnerOnlyAfterEveryWrite() {
        QSettingsStore store(m_path);
        store.setValue(QStringLiteral("token"), QStringLiteral("1"));
        QCOMPARE(modeOf(m_path), mode_t(0600));
        // Looks at the bits for others alone: 0750 would pass, as 0750 & 0007 is 0. The exact
        // folder mode is checked in the next test.
        QCOMPARE(modeOf(QFileInfo(m_path).absolutePath()) & S_IRWXO, mode_t(0));

        // Loosened by someone else: the next write (a removal too) tightens it again.
        QVERIFY(::chmod(QFile::encodeName(m_path).constData(), 0644) == 0);
        store.remove(QStringLiteral("token"));
        QCOMPARE(modeOf(m_path), mode_t(0600));
    }

    void existingOpenDirectoryIsClosedToOthers() {
        const QString dir = QFileInfo(m_path).absolutePath();
        QVERIFY(QDir().mkpath(dir));
        // The folder exists before the store does, so setting the mode on creation is not enough;
        // it has to be narrowed.
        QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0755) == 0);
        QSettingsStore(m_path).setValue(QStringLiteral("token"), QStringLiteral("1"));
        QCOMPARE(modeOf(dir), mode_t(0700));
        QCOMPARE(modeOf(m_path), mode_t(0600));
    }

    // A file and folder left open by an earlier run are closed when the store opens, before any
    // write; what the file holds is not touched. A shared sticky folder is not ours to close.
    void openingClosesAnExistingFileAndFolder_data() {
        QTest::addColumn<int>("dirMode");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<int>("dirAfter");
        QTest::addColumn<int>("fileAfter");
        QTest::newRow("world readable") << 0755 << 0644 << 0700 << 0600;
        QTest::newRow("group readable") << 0750 << 0640 << 0700 << 0600;
        QTest::newRow("world writable") << 0777 << 0666 << 0700 << 0600;
        QTest::newRow("already owner only") << 0700 << 0600 << 0700 << 0600;
        QTest::newRow("sticky shared folder") << 01777 << 0644 << 01777 << 0600;
    }
    void openingClosesAnExistingFileAndFolder() {
        QFETCH(int, dirMode);
        QFETCH(int, fileMode);
        QFETCH(int, dirAfter);
        QFETCH(int, fileAfter);
        const QString dir = QFileInfo(m_path).absolutePath();
        QVERIFY(QDir().mkpath(dir));
        // Written by hand, so the exact bytes are known and can be compared at the end.
        const QByteArray content("[General]\ntoken=42\n");
        {
            // The inner block closes the file, so its content is written out before the store
            // opens it.
            QFile f(m_path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // chmod sets the exact mode, whereas the modes given by mkpath and open depend on the
        // umask.
        QVERIFY(::chmod(QFile::encodeName(dir).constData(), mode_t(dirMode)) == 0);
        QVERIFY(::chmod(QFile::encodeName(m_path).constData(), mode_t(fileMode)) == 0);

        // The modes are compared before any value is read, so the constructor alone has to have
        // changed them.
        QSettingsStore store(m_path);
        QCOMPARE(modeOf(dir), mode_t(dirAfter));
        QCOMPARE(modeOf(m_path), mode_t(fileAfter));
        QCOMPARE(store.value(QStringLiteral("token")), std::optional<QString>(QStringLiteral("42")));
        QFile f(m_path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
    }

    void openingWithoutAFileCreatesNothing() {
        QSettingsStore store(m_path);
        QCOMPARE(store.value(QStringLiteral("token")), std::nullopt);
        // Neither opening nor reading may create the folder, and without it there can be no file.
        QVERIFY(!QFileInfo::exists(QFileInfo(m_path).absolutePath()));
    }

    void unreadableFileFailsTheRead() {
        // A directory where the file should be cannot be read as settings.
        QVERIFY(QDir().mkpath(m_path));
        QSettingsStore store(m_path);
        QVERIFY_THROWS_EXCEPTION(SettingsError, store.value(QStringLiteral("token")));
    }

    void valueThatIsNotTextFailsTheRead() {
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        QFile f(m_path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The unquoted comma makes the token a list of two entries, not a text. Only reading that
        // key fails; device_id in the same file stays readable.
        f.write("[General]\ntoken=a, b\ndevice_id=d\n");
        f.close();
        QSettingsStore store(m_path);
        QVERIFY_THROWS_EXCEPTION(SettingsError, store.value(QStringLiteral("token")));
        QCOMPARE(store.value(QStringLiteral("device_id")), std::optional<QString>(QStringLiteral("d")));
    }

    void defaultPathIsTheUsersConfigLocation() {
        // Only the path is looked at; no store is opened on it, so the user's own settings are
        // left alone.
        const QString path = QSettingsStore::defaultFilePath();
        QVERIFY2(path.endsWith(QStringLiteral("/Vorta Game/Vorta Game.ini")), qPrintable(path));
        QVERIFY(QFileInfo(path).isAbsolute());
    }

    void memoryStoreFailsReadsOnRequest() {
        MemorySettingsStore store;
        store.setValue(QStringLiteral("token"), QStringLiteral("5"));
        store.setFailReads(true);
        QVERIFY_THROWS_EXCEPTION(SettingsError, store.value(QStringLiteral("token")));
        // While the switch is on, an absent key throws as well instead of giving nothing.
        QVERIFY_THROWS_EXCEPTION(SettingsError, store.value(QStringLiteral("absent")));
        // Writes still work while reads fail: this value is found once the switch is off again.
        store.setValue(QStringLiteral("device_id"), QStringLiteral("d"));
        store.setFailReads(false);
        QCOMPARE(store.value(QStringLiteral("token")), std::optional<QString>(QStringLiteral("5")));
        QCOMPARE(store.value(QStringLiteral("device_id")), std::optional<QString>(QStringLiteral("d")));
        store.remove(QStringLiteral("token"));
        QCOMPARE(store.value(QStringLiteral("token")), std::nullopt);
    }

private:
    // An optional, so that init() can build a new directory for each run.
    std::optional<QTemporaryDir> m_dir;
    QString m_path;
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settings_store.moc"
