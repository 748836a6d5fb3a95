#pragma once

#include <QHash>
#include <QSettings>
#include <QString>

#include <optional>
#include <stdexcept>

namespace vg {

// A read of the persisted settings that could not be done (unreadable or malformed file).
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Persistent key-value settings with text values, kept across runs.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The text under key, or nothing when absent. Throws SettingsError when the store cannot be read.
    virtual std::optional<QString> value(const QString& key) = 0;
    // Stores and flushes at once. A failing write is printed, not thrown: no caller watches it.
    virtual void setValue(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
};

// INI file on disk. The file holds the session token, so it and its folder are kept reachable by
// their owner only: from the moment the store is opened, and again after every write.
class QSettingsStore final : public SettingsStore {
public:
    explicit QSettingsStore(const QString& filePath);

    // The user's config location for the organisation and application "Vorta Game".
    static QString defaultFilePath();

    std::optional<QString> value(const QString& key) override;
    void setValue(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

    QString filePath() const { return m_settings.fileName(); }

private:
    void prepareDirectory();
    static void restrictToOwner(const QString& path, unsigned type);
    void flush(const char* what);

    QSettings m_settings;
};

// In memory, for tests.
class MemorySettingsStore final : public SettingsStore {
public:
    std::optional<QString> value(const QString& key) override;
    void setValue(const QString& key, const QString& value) override { m_values.insert(key, value); }
    void remove(const QString& key) override { m_values.remove(key); }

    // While set, every read throws SettingsError (writes still land).
    void setFailReads(bool fail) { m_failReads = fail; }
    const QHash<QString, QString>& values() const { return m_values; }

private:
    QHash<QString, QString> m_values;
    bool m_failReads = false;
};

} // namespace vg
