#include "core/settingsstore.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// QSettings writes its pending changes by itself once the event loop comes round; the
// store is written only when the program says so, so those requests are dropped.
class HeldWrites : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::UpdateRequest; }
};

namespace {
const QString application = QStringLiteral("quillo32");

QString path(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

// Where the toolkit keeps the user's store: its configuration folder, the file named after
// the program.
QString userStorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + application
           + QStringLiteral(".ini");
}

// The path, when something other than a file stands there: a pipe or a device would hold
// up the reading of the store for ever.
QString notAFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    return info.exists() && !info.isFile() ? fileName : QString();
}

// While it lives, files made by the program are for the user alone, and an existing file at
// the path loses what it grants others before it is written anew: the atomic write copies
// its mode onto the temporary file it writes first.
class PrivateWrite
{
public:
#ifdef Q_OS_UNIX
    explicit PrivateWrite(const QString &fileName)
        : m_umask(::umask(S_IRWXG | S_IRWXO))
    {
        const QByteArray name = QFile::encodeName(fileName);
        struct stat st = {};
        if (::stat(name.constData(), &st) == 0 && (st.st_mode & (S_IRWXG | S_IRWXO)))
            ::chmod(name.constData(), st.st_mode & ~(S_IRWXG | S_IRWXO) & 07777);
    }
    ~PrivateWrite() { ::umask(m_umask); }

private:
    mode_t m_umask;
#else
    explicit PrivateWrite(const QString &) {}
#endif
    Q_DISABLE_COPY_MOVE(PrivateWrite)
};
} // namespace

SettingsStore::SettingsStore()
    : SettingsStore(QString())
{
}

SettingsStore::SettingsStore(const QString &iniPath)
    : m_iniPath(iniPath)
    , m_notAFile(notAFile(iniPath.isEmpty() ? userStorePath() : iniPath))
    , m_heldWrites(std::make_unique<HeldWrites>())
    , m_settings(open())
{
}

SettingsStore::~SettingsStore() = default;

std::unique_ptr<QSettings> SettingsStore::open() const
{
    std::unique_ptr<QSettings> settings;
    if (!m_notAFile.isEmpty()) // nothing is read from it, and nothing written in its place
        settings = std::make_unique<QSettings>(QString(), QSettings::IniFormat);
    else if (m_iniPath.isEmpty())
        settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, application);
    else
        settings = std::make_unique<QSettings>(m_iniPath, QSettings::IniFormat);
    settings->installEventFilter(m_heldWrites.get());
    return settings;
}

QString SettingsStore::get(const QString &section, const QString &key, const QString &fallback) const
{
    const QVariant value = m_settings->value(path(section, key));
    if (!value.isValid())
        return fallback;
    // An unquoted value with commas in a hand-edited file reads as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

bool SettingsStore::contains(const QString &section, const QString &key) const
{
    return m_settings->contains(path(section, key));
}

void SettingsStore::save(const QString &section, const QString &key, const QString &value)
{
    m_settings->setValue(path(section, key), value);
    m_unwritten = true;
}

void SettingsStore::deleteSection(const QString &section)
{
    m_settings->remove(section);
    m_unwritten = true;
}

QStringList SettingsStore::sections() const
{
    return m_settings->childGroups();
}

QStringList SettingsStore::keys(const QString &section) const
{
    m_settings->beginGroup(section);
    const QStringList keys = m_settings->childKeys();
    m_settings->endGroup();
    return keys;
}

void SettingsStore::copyFrom(const SettingsStore &other, const QString &section)
{
    m_unwritten = true;
    m_settings->clear();
    QSettings &from = *other.m_settings;
    from.beginGroup(section);
    const QStringList keys = from.allKeys();
    for (const QString &key : keys)
        m_settings->setValue(section.isEmpty() ? key : path(section, key), from.value(key));
    from.endGroup();
}

bool SettingsStore::readable() const
{
    if (!m_notAFile.isEmpty())
        return false;
    QFile file(fileName());
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool SettingsStore::sync()
{
    const PrivateWrite privately(fileName());
    m_settings->sync();
    const bool written = m_settings->status() == QSettings::NoError;
    // The status only ever reports the first error an instance met; a fresh instance lets
    // the next write be judged on its own. The toolkit keeps one parsed copy of a file for
    // all its instances on the file while any of them lives: once everything is written,
    // what was read goes with the old instance; what was not stays, for the next write.
    if (written) {
        m_unwritten = false;
        m_settings.reset();
    }
    m_settings = open();
    return written;
}

void SettingsStore::forgetRead()
{
    if (m_unwritten)
        return;
    m_settings.reset();
    m_settings = open();
}

QString SettingsStore::fileName() const
{
    return m_notAFile.isEmpty() ? m_settings->fileName() : m_notAFile;
}
