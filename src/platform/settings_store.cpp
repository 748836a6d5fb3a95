#include "platform/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

#include <sys/stat.h>
#include <unistd.h>

namespace vg {

namespace {

const char* statusText(QSettings::Status status) {
    switch (status) {
    case QSettings::NoError:
        return "no error";
    case QSettings::AccessError:
        return "access denied";
    case QSettings::FormatError:
        return "malformed file";
    }
    return "unknown error";
}

} // namespace

QSettingsStore::QSettingsStore(const QString& filePath) : m_settings(filePath, QSettings::IniFormat) {
    // A file left readable by others from an earlier run is closed at once, not at the next write.
    restrictToOwner(QFileInfo(m_settings.fileName()).absolutePath(), S_IFDIR);
    restrictToOwner(m_settings.fileName(), S_IFREG);
}

QString QSettingsStore::defaultFilePath() {
    // Where QSettings puts organisation "Vorta Game", application "Vorta Game" in INI form.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vorta Game/Vorta Game.ini");
}

std::optional<QString> QSettingsStore::value(const QString& key) {
    const QVariant v = m_settings.value(key);
    if (m_settings.status() != QSettings::NoError)
        throw SettingsError(QStringLiteral("cannot read %1: %2")
                                .arg(m_settings.fileName(), QLatin1String(statusText(m_settings.status())))
                                .toStdString());
    if (!v.isValid())
        return std::nullopt;
    if (v.typeId() != QMetaType::QString)
        throw SettingsError(
            QStringLiteral("setting \"%1\" in %2 is not text").arg(key, m_settings.fileName()).toStdString());
    return v.toString();
}

void QSettingsStore::setValue(const QString& key, const QString& value) {
    prepareDirectory();
    m_settings.setValue(key, value);
    flush("store");
}

void QSettingsStore::remove(const QString& key) {
    prepareDirectory();
    m_settings.remove(key);
    flush("remove");
}

// The directory is made owner-only before the first write, so the file is never reachable by
// others even in the moment before its own mode is set.
void QSettingsStore::prepareDirectory() {
    const QString dir = QFileInfo(m_settings.fileName()).absolutePath();
    if (!QFileInfo::exists(dir)) {
        if (!QDir().mkpath(dir)) {
            qWarning().noquote() << "settings: cannot create" << dir;
            return;
        }
    }
    restrictToOwner(dir, S_IFDIR);
}

// Takes every group and other permission off `path` when it is a `type` (S_IFDIR or S_IFREG) of
// ours. Anything else, a shared sticky directory such as /tmp among them, is left alone.
void QSettingsStore::restrictToOwner(const QString& path, unsigned type) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0 || (st.st_mode & S_IFMT) != type)
        return;
    if (st.st_uid != ::geteuid() || (st.st_mode & S_ISVTX))
        return;
    const mode_t mode = st.st_mode & 07777;
    if (mode & (S_IRWXG | S_IRWXO))
        ::chmod(native.constData(), mode & ~(S_IRWXG | S_IRWXO));
}

void QSettingsStore::flush(const char* what) {
    m_settings.sync();
    if (m_settings.status() != QSettings::NoError) {
        qWarning().noquote() << "settings: cannot" << what << "in" << m_settings.fileName() << "-"
                             << statusText(m_settings.status());
        return;
    }
    restrictToOwner(m_settings.fileName(), S_IFREG);
}

std::optional<QString> MemorySettingsStore::value(const QString& key) {
    if (m_failReads)
        throw SettingsError("settings read failed");
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace vg
