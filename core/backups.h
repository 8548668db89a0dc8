#pragma once

#include "core/notemerge.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

// The copies of the store kept by day: every one of the last seven days, today's included,
// then, back to a month, the newest of each calendar week. A copy dated after today (the
// clock was set back) is kept, being nothing this rule knows the age of.
inline constexpr int backupDailyDays = 7;
inline constexpr int backupWeeklyDays = 31;
QList<QDate> backupDaysKept(const QList<QDate> &days, const QDate &today);

// How long until the next look at whether today's copy is there: until just after midnight,
// but never more than an hour, so that a computer that slept or a clock that was set is
// caught up with soon, and never less than a second.
int msUntilBackupLook(const QDateTime &now);

// The notes of a backup that are not here: none that a note here goes by the identity of or
// is alike in values to, and no two alike. Nothing here changes.
std::vector<StoredNote> notesToRestore(const NoteSet &backup, const NoteSet &here);

// The copies of one store, as files named after it and their day in a folder of the user's
// alone: "quillo32-2027-01-03.ini".
class Backups
{
public:
    Backups(QString folder, const QString &storeFile);

    // Newest first.
    QList<QDate> days() const;
    QString fileOf(const QDate &day) const;
    // Keeps a copy of the store for `today` unless there is one, and lets go of the copies
    // the rule no longer keeps. False when today's copy could not be written.
    bool keep(const QDate &today);

private:
    std::optional<QDate> dayOf(const QString &fileName) const;

    QString m_folder;
    QString m_storeFile;
    QString m_stem;
};
