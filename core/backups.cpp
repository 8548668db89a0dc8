/*
 * Keeps one dated copy of the store per day and thins out older ones. Backups::keep writes today's
 * copy, lists the folder through days and dayOf, and deletes what backupDaysKept leaves out. File
 * names are the only record of which copies exist, so fileOf and dayOf must stay inverse to each
 * other. The free functions touch no files: one times the next look, another picks the notes of a
 * backup to bring back.
 */
#include "core/backups.h"

#include "core/notestore.h"
#include "core/privatefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <utility>

namespace {
const QString dayFormat = QStringLiteral("yyyy-MM-dd");
const QString suffix = QStringLiteral(".ini");
} // namespace

QList<QDate> backupDaysKept(const QList<QDate> &days, const QDate &today)
{
    // Newest first, so the first day met in a week is that week's newest.
    QList<QDate> sorted = days;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    QList<QDate> kept;
    QSet<int> weeksKept;
    for (const QDate &day : std::as_const(sorted)) {
        const qint64 age = day.daysTo(today);
        int year = 0;
        // The year is the one the week belongs to: 2027-01-01 lies in week 53 of 2026 and gets the
        // key 202653.
        const int week = day.weekNumber(&year);
        // Days after today have a negative age and are kept here. This branch records no week:
        // with today 2027-01-13, January 7 to 13 stay as daily copies, and January 6, aged 7,
        // still stays for its week.
        if (age < backupDailyDays)
            kept.append(day);
        else if (age < backupWeeklyDays && !weeksKept.contains(year * 100 + week)) {
            weeksKept.insert(year * 100 + week);
            kept.append(day);
        }
    }
    return kept;
}

int msUntilBackupLook(const QDateTime &now)
{
    constexpr qint64 hour = 3600 * 1000;
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0), now.timeZone());
    // A little after midnight, so that the look finds the new day even with a timer early by
    // a few milliseconds.
    return int(std::clamp<qint64>(now.msecsTo(midnight) + 1000, 1000, hour));
}

namespace {
// The values of a note as the store writes them, in one text: alike notes, alike texts.
QString valuesText(const NoteRecord &record)
{
    QString text;
    // The null characters keep the borders apart: "ab" with "c" must not read like "a" with "bc".
    for (const auto &[key, value] : noteValues(record))
        text += key + QLatin1Char('\0') + value + QLatin1Char('\0');
    return text;
}
} // namespace

std::vector<StoredNote> notesToRestore(const NoteSet &backup, const NoteSet &here)
{
    // Found in constant time: a backup of a thousand notes over a thousand here.
    QSet<QString> ids;
    QSet<QString> present;
    for (const StoredNote &note : here.notes) {
        ids.insert(note.id);
        present.insert(valuesText(note.record));
    }
    std::vector<StoredNote> restored;
    for (const StoredNote &note : backup.notes) {
        const QString values = valuesText(note.record);
        // A note without an id is compared by values alone.
        if ((!note.id.isEmpty() && ids.contains(note.id)) || present.contains(values))
            continue;
        // Recorded so that a later twin within the backup is skipped too.
        present.insert(values);
        restored.push_back(note);
    }
    return restored;
}

Backups::Backups(QString folder, const QString &storeFile)
    : m_folder(std::move(folder))
    , m_storeFile(storeFile)
    , m_stem(QFileInfo(storeFile).completeBaseName() + QLatin1Char('-'))
{
}

std::optional<QDate> Backups::dayOf(const QString &fileName) const
{
    // Files that fail this test have no day, so keep never deletes them.
    if (!fileName.startsWith(m_stem) || !fileName.endsWith(suffix))
        return std::nullopt;
    const QDate day = QDate::fromString(fileName.mid(m_stem.size()).chopped(suffix.size()), dayFormat);
    return day.isValid() ? std::optional(day) : std::nullopt;
}

QList<QDate> Backups::days() const
{
    QList<QDate> days;
    for (const QString &name : QDir(m_folder).entryList(QDir::Files))
        if (const std::optional<QDate> day = dayOf(name))
            days.append(*day);
    std::sort(days.begin(), days.end(), std::greater<>());
    return days;
}

QString Backups::fileOf(const QDate &day) const
{
    return m_folder + QLatin1Char('/') + m_stem + day.toString(dayFormat) + suffix;
}

bool Backups::keep(const QDate &today)
{
    bool written = true;
    // An existing copy is not overwritten, and a store that does not exist yet counts as success.
    if (!QFileInfo::exists(fileOf(today)) && QFileInfo(m_storeFile).isFile()) {
        QFile store(m_storeFile);
        written = store.open(QIODevice::ReadOnly) && writePrivateFile(fileOf(today), store.readAll(), FollowLink::No);
        if (!written)
            qWarning("cannot keep a copy of %s in %s", qPrintable(m_storeFile), qPrintable(m_folder));
    }
    // Listed after the write, so today's copy is included; the thinning runs even when the write
    // failed.
    const QList<QDate> all = days();
    const QList<QDate> kept = backupDaysKept(all, today);
    for (const QDate &day : all)
        if (!kept.contains(day))
            QFile::remove(fileOf(day));
    return written;
}
