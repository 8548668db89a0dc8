/*
 * Keeps the sections and keys of an INI file in memory between a read on first need and an
 * explicit write. Readers go through file(), which parses the file once and caches the result in
 * mutable members. save() and deleteSection() go through fileToChange(), which loads the same
 * cache and marks it unwritten, while copyFrom() replaces the cache outright. sync() writes the
 * cache back and clears the mark; forgetRead() drops the cache only while the mark is clear.
 */
#include "core/settingsstore.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// The configuration folder's file named after the program, where older versions kept it too.
QString userStorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/quillo32.ini");
}

// False also where nothing stands at the path, since sync() may still make the file there.
bool notAFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    return info.exists() && !info.isFile();
}
} // namespace

SettingsStore::SettingsStore()
    : SettingsStore(userStorePath(), FollowLink::Yes)
{
}

SettingsStore::SettingsStore(const QString &iniPath)
    : SettingsStore(QFileInfo(iniPath).absoluteFilePath(), FollowLink::No)
{
}

SettingsStore::SettingsStore(const QString &path, FollowLink follow)
    : m_path(path)
    , m_follow(follow)
    , m_notAFile(notAFile(path))
{
}

SettingsStore SettingsStore::fromText(const QByteArray &text)
{
    SettingsStore store(QString(), FollowLink::No);
    store.m_noFile = true;
    IniText parsed = parseIni(text);
    store.m_file = std::move(parsed.file);
    store.m_clean = parsed.clean;
    return store;
}

const IniFile &SettingsStore::file() const
{
    if (!m_file) {
        QFile file(m_path);
        // Only a file is read: what stands there may have changed since the store was made.
        const bool read = !m_notAFile && QFileInfo(m_path).isFile() && file.open(QIODevice::ReadOnly);
        // A file that cannot be read is parsed as empty text, just like a missing one; readable()
        // tells the two apart.
        IniText parsed = parseIni(read ? file.readAll() : QByteArray());
        m_file = std::move(parsed.file);
        m_clean = parsed.clean;
    }
    return *m_file;
}

IniFile &SettingsStore::fileToChange()
{
    // Loaded before the change, or sync() would write the store without the keys already in the
    // file. The mark is set even when the change alters nothing.
    file();
    m_unwritten = true;
    return *m_file;
}

QString SettingsStore::get(const QString &section, const QString &key, const QString &fallback) const
{
    // A key that is there with an empty value gives that empty value, not the fallback.
    const QString *value = file().value(section, key);
    return value ? *value : fallback;
}

bool SettingsStore::contains(const QString &section, const QString &key) const
{
    return file().value(section, key) != nullptr;
}

void SettingsStore::save(const QString &section, const QString &key, const QString &value)
{
    fileToChange().set(section, key, value);
}

void SettingsStore::deleteSection(const QString &section)
{
    fileToChange().removeSection(section);
}

QStringList SettingsStore::sections() const
{
    QStringList names = file().sectionsWithKeys();
    names.removeOne(QString());
    return names;
}

QList<IniFile::Entry> SettingsStore::entries(const QString &section) const
{
    const IniFile::Section *found = file().section(section);
    return found ? found->entries : QList<IniFile::Entry>();
}

QStringList SettingsStore::keys(const QString &section) const
{
    QStringList names;
    if (const IniFile::Section *found = file().section(section))
        for (const IniFile::Entry &entry : found->entries)
            names.append(entry.first);
    return names;
}

void SettingsStore::copyFrom(const SettingsStore &other, const QString &section)
{
    // Built apart and moved in at the end, so that other may be this very store. A section that
    // other lacks leaves this store empty.
    IniFile copy;
    if (section.isEmpty()) {
        copy = other.file();
    } else if (const IniFile::Section *found = other.file().section(section)) {
        for (const auto &[key, value] : found->entries)
            copy.set(section, key, value);
    }
    m_file = std::move(copy);
    m_unwritten = true;
}

bool SettingsStore::readable() const
{
    if (m_noFile)
        return true;
    if (m_notAFile)
        return false;
    QFile file(m_path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Opening can succeed where reading fails, so the file is read to its end before the error is
    // asked for.
    file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool SettingsStore::clean() const
{
    file();
    return m_clean;
}

QByteArray SettingsStore::text() const
{
    return serializeIni(file());
}

bool SettingsStore::sync()
{
    if (m_noFile || m_notAFile)
        return false;
    if (!m_unwritten)
        return true;
    if (!writePrivateFile(m_path, text(), m_follow))
        return false;
    // Cleared only after a successful write: after a failure the next sync() tries again and
    // forgetRead() keeps the changes.
    m_unwritten = false;
    return true;
}

void SettingsStore::forgetRead()
{
    if (!m_unwritten)
        m_file.reset();
}

QString SettingsStore::fileName() const
{
    return m_path;
}
