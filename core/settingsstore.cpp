#include "core/settingsstore.h"

#include <QEvent>
#include <QStringList>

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
} // namespace

SettingsStore::SettingsStore()
    : m_heldWrites(std::make_unique<HeldWrites>())
    , m_settings(open())
{
}

SettingsStore::SettingsStore(const QString &iniPath)
    : m_iniPath(iniPath)
    , m_heldWrites(std::make_unique<HeldWrites>())
    , m_settings(open())
{
}

SettingsStore::~SettingsStore() = default;

std::unique_ptr<QSettings> SettingsStore::open() const
{
    auto settings = m_iniPath.isEmpty()
        ? std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, application)
        : std::make_unique<QSettings>(m_iniPath, QSettings::IniFormat);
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

void SettingsStore::save(const QString &section, const QString &key, const QString &value)
{
    m_settings->setValue(path(section, key), value);
}

void SettingsStore::deleteSection(const QString &section)
{
    m_settings->remove(section);
}

QStringList SettingsStore::sections() const
{
    return m_settings->childGroups();
}

void SettingsStore::copyFrom(const SettingsStore &other, const QString &section)
{
    m_settings->clear();
    QSettings &from = *other.m_settings;
    from.beginGroup(section);
    const QStringList keys = from.allKeys();
    for (const QString &key : keys)
        m_settings->setValue(section.isEmpty() ? key : path(section, key), from.value(key));
    from.endGroup();
}

bool SettingsStore::sync()
{
    m_settings->sync();
    const bool written = m_settings->status() == QSettings::NoError;
    // The status only ever reports the first error an instance met; a fresh instance
    // lets the next write be judged on its own.
    m_settings = open();
    return written;
}

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}
