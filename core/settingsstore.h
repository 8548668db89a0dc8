#pragma once

#include <QSettings>
#include <QStringList>
#include <QString>
#include <memory>

class HeldWrites;

// The per-user key/value store: text values addressed by section and key.
// Changes are kept in memory until sync(), which writes the whole file atomically.
class SettingsStore
{
public:
    // The user's store, $XDG_CONFIG_HOME/quillo32.ini.
    SettingsStore();
    // A store in a file of its own, in the same format.
    explicit SettingsStore(const QString &iniPath);
    ~SettingsStore();

    QString get(const QString &section, const QString &key, const QString &fallback) const;
    // The section holds the key, whatever its value.
    bool contains(const QString &section, const QString &key) const;
    void save(const QString &section, const QString &key, const QString &value);
    // Removing a section that is not there is not an error.
    void deleteSection(const QString &section);
    // The names of the sections the store holds, in no particular order.
    QStringList sections() const;
    // The keys of a section, in no particular order.
    QStringList keys(const QString &section) const;
    // Makes this store's contents, in memory, those of another, or of one section of it;
    // nothing is written.
    void copyFrom(const SettingsStore &other, const QString &section = QString());

    // False when the file is there but cannot be read, or something other than a file is
    // there: what it holds is unknown, so it must not be written over. A missing file reads
    // as an empty store.
    bool readable() const;

    // Writes what changed; false when the file could not be written. The file and the
    // files it is written through are the user's alone.
    bool sync();
    // Lets go of what was read, which the toolkit keeps parsed at several kB a note; it is
    // read from the file again when next asked for. While changes wait to be written,
    // everything stays.
    void forgetRead();
    QString fileName() const;

private:
    std::unique_ptr<QSettings> open() const;

    QString m_iniPath;
    // The store's path when something other than a file (a folder, a pipe) stands there.
    QString m_notAFile;
    std::unique_ptr<HeldWrites> m_heldWrites;
    std::unique_ptr<QSettings> m_settings;
    bool m_unwritten = false;
};
