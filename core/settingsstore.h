#pragma once

#include "core/inifile.h"
#include "core/privatefile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The per-user key/value store: text values addressed by section and key. The file is read
// whole when first needed, changed in memory and written whole, atomically, by sync() alone:
// no other reader or writer of the same file sees or writes what is not yet written.
class SettingsStore
{
public:
    // The user's store, $XDG_CONFIG_HOME/quillo32.ini. A link there is written through: it
    // is how the user keeps the store in a folder of a sync tool.
    SettingsStore();
    // A store in a file of the program's own, in the same format. A link there is replaced
    // by the file.
    explicit SettingsStore(const QString &iniPath);
    // A store of the given text, with no file behind it.
    static SettingsStore fromText(const QByteArray &text);

    QString get(const QString &section, const QString &key, const QString &fallback) const;
    // The section holds the key, whatever its value.
    bool contains(const QString &section, const QString &key) const;
    void save(const QString &section, const QString &key, const QString &value);
    // Removing a section that is not there is not an error.
    void deleteSection(const QString &section);
    // The names of the sections that hold keys, [General] left out.
    QStringList sections() const;
    // The keys of a section, in their order.
    QStringList keys(const QString &section) const;
    // A section's keys with their values, in their order: for reading many keys of one
    // section at once.
    QList<IniFile::Entry> entries(const QString &section) const;
    // See IniFile::unreadText; valid until the store changes or forgets what it read.
    std::optional<QByteArrayView> unreadText(const QString &section) const { return file().unreadText(section); }
    // Makes this store's contents, in memory, those of another, or of one section of it;
    // nothing is written.
    void copyFrom(const SettingsStore &other, const QString &section = QString());

    // False when the file is there but cannot be read, or something other than a file is
    // there: what it holds is unknown, so it must not be written over. A missing file reads
    // as an empty store.
    bool readable() const;
    // Whether the text last read was whole: a damaged one is better set aside than merged.
    bool clean() const;
    // What sync() writes.
    QByteArray text() const;

    // Writes the store whole, if anything changed; false when the file could not be written,
    // and always for a store with no file. The file is the user's alone.
    bool sync();
    // Lets go of what was read, which holds every note's text; it is read from the file again
    // when next asked for. While changes wait to be written, everything stays.
    void forgetRead();
    QString fileName() const;

private:
    SettingsStore(const QString &path, FollowLink follow);
    const IniFile &file() const;
    IniFile &fileToChange();

    QString m_path;
    FollowLink m_follow;
    // Something other than a file (a folder, a pipe) stands at the path: a pipe or a device
    // would hold up the reading of the store for ever.
    bool m_notAFile = false;
    bool m_noFile = false;
    mutable std::optional<IniFile> m_file;
    mutable bool m_clean = true;
    bool m_unwritten = false;
};
