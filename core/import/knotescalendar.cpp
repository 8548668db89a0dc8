/*
 * Reads a calendar of VJOURNAL entries and makes one note of each. The file is checked as a whole
 * first, then cut into unfolded property lines, which a single pass gathers into a Journal until
 * the entry's END line. Only then is the record built, since the text needs values that may come
 * in any order; place, colours and alarm are added to it. What gives no note, or an alarm that
 * cannot be read, raises the skipped count and the import goes on.
 */
#include "core/import/knotesmail.h"
#include "core/import/peers.h"

#include "core/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QTimeZone>

namespace {

using namespace ImportRules;

// A property line of the calendar: its name, its parameters and its value.
struct Property {
    QString name; // upper case
    QString parameters;
    QString value;
};

// The lines of the calendar, folded lines joined (a line that goes on starts with a blank).
QList<Property> properties(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString bare = line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line;
        // Only the first blank marks the fold, so just that one is dropped: "SUMMARY:Shop"
        // followed by " ping" becomes "SUMMARY:Shopping". A second blank belongs to the value and
        // stays.
        if ((bare.startsWith(QLatin1Char(' ')) || bare.startsWith(QLatin1Char('\t'))) && !lines.isEmpty())
            lines.last() += bare.mid(1);
        else if (!bare.isEmpty())
            lines << bare;
    }
    QList<Property> found;
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        const QString head = line.left(colon);
        const qsizetype semicolon = head.indexOf(QLatin1Char(';'));
        // Without a semicolon, left(-1) gives the whole head.
        // "TRIGGER;VALUE=DATE-TIME:20270104T011900Z" gives the name TRIGGER, the parameters
        // "VALUE=DATE-TIME" and the value after the colon.
        found.append(
            {head.left(semicolon).toUpper(), semicolon < 0 ? QString() : head.mid(semicolon + 1), line.mid(colon + 1)});
    }
    return found;
}

// A text value: \n, \, \; and \\ stand for themselves.
QString unescaped(const QString &value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == QLatin1Char('\\') && i + 1 < value.size()) {
            // Stepping over the escaped character keeps it from being read again: an escaped
            // backslash followed by n gives a backslash and an n, not a line break. A lone
            // backslash at the very end is kept.
            const QChar next = value.at(++i);
            text += next == QLatin1Char('n') || next == QLatin1Char('N') ? QChar(u'\n') : next;
        } else {
            text += value.at(i);
        }
    }
    return text;
}

// 20270104T011900Z (UTC), or without Z in local time.
QDateTime calendarTime(const QString &value)
{
    const bool utc = value.endsWith(QLatin1Char('Z'));
    QDateTime at = QDateTime::fromString(utc ? value.chopped(1) : value, QStringLiteral("yyyyMMdd'T'HHmmss"));
    if (utc)
        at.setTimeZone(QTimeZone::utc());
    return at;
}

// What the pass has gathered of the entry it is in. Values are kept as written, still escaped;
// readJournal decodes them.
struct Journal {
    QHash<QString, QString> values; // by property name
    QString trigger;                // the alarm's moment
    bool richText = false;
};

// The display file KNotes kept beside the calendar for each note, by its UID.
void applyDisplayFile(NoteRecord &record, const QString &file)
{
    const std::optional<QByteArray> bytes = readFileBytes(file);
    if (!bytes)
        return;
    const IniFile ini = parseIni(*bytes).file;
    // A missing key reads as an empty string, so a number becomes 0 and a flag counts as not set:
    // without HideNote the note is visible.
    const auto value = [&ini](const char *section, const char *key) {
        const QString *found = ini.value(QLatin1String(section), QLatin1String(key));
        return found ? *found : QString();
    };
    const QStringList position = value("WindowDisplay", "position").split(QLatin1Char(','));
    if (position.size() == 2)
        placeInPixels(record, position[0].toDouble(), position[1].toDouble(), value("Display", "width").toDouble(),
                      value("Display", "height").toDouble());
    record.visible = value("WindowDisplay", "HideNote") != QLatin1String("true");
    record.ontop = value("WindowDisplay", "KeepAbove") == QLatin1String("true");
    record.allworkspaces = value("WindowDisplay", "desktop") == QLatin1String("-1");
}

std::optional<NoteRecord> readJournal(const Journal &journal, const QDir &displayFiles, int &skipped)
{
    const QString uid = journal.values.value(QStringLiteral("UID"));
    // The UID becomes part of the note's identity in the import, so an entry without one cannot be
    // taken.
    if (uid.isEmpty())
        return std::nullopt;
    NoteRecord record = newRecord();
    // Unescaping comes before the markup is read, because an entity's semicolon may be escaped too
    // and would not be recognised otherwise.
    QString text = unescaped(journal.values.value(QStringLiteral("DESCRIPTION")));
    if (journal.richText)
        text = richTextToPlain(text);
    record.text = withTitle(unescaped(journal.values.value(QStringLiteral("SUMMARY"))), text);
    // The UID serves as a file name here. One with a slash would point into another folder, so
    // such a note keeps the defaults for its place and flags.
    if (!uid.contains(QLatin1Char('/')))
        applyDisplayFile(record, displayFiles.filePath(uid));
    if (const std::optional<Rgb> back = parseColor(journal.values.value(QStringLiteral("X-KDE-KNOTES-BGCOLOR"))))
        setColors(record, *back, parseColor(journal.values.value(QStringLiteral("X-KDE-KNOTES-FGCOLOR"))));
    if (!journal.trigger.isEmpty()) {
        const QDateTime at = calendarTime(journal.trigger);
        if (at.isValid())
            setAlarm(record, at);
        else
            ++skipped;
    }
    return record;
}

} // namespace

Imported readKNotesCalendar(const QString &file)
{
    if (!QFileInfo::exists(file))
        return Imported::refuse(Peer::KNotesCalendar, Refusal::Missing);
    const std::optional<QByteArray> bytes = readFileBytes(file);
    if (!bytes)
        return Imported::refuse(Peer::KNotesCalendar, Refusal::Unreadable);
    const std::optional<QString> text = utf8Text(*bytes);
    if (!text || !text->startsWith(QLatin1String("BEGIN:VCALENDAR")))
        return Imported::refuse(Peer::KNotesCalendar, Refusal::Foreign, QStringLiteral("no BEGIN:VCALENDAR"));
    // A calendar cut short lacks this line, and is refused rather than imported in part.
    if (!text->contains(QLatin1String("END:VCALENDAR")))
        return Imported::refuse(Peer::KNotesCalendar, Refusal::Damaged, QStringLiteral("no END:VCALENDAR"));

    const QDir displayFiles(QFileInfo(file).absoluteDir().filePath(QStringLiteral("notes")));
    Imported imported{.peer = Peer::KNotesCalendar};
    std::optional<Journal> journal;
    // While this is set, properties belong to the alarm. A VALARM may have a DESCRIPTION of its
    // own, which would otherwise replace the note's text.
    bool inAlarm = false;
    for (const Property &property : properties(*text)) {
        // Trimmed and in upper case for comparing only; the values stored below are the originals.
        const QString value = property.value.trimmed().toUpper();
        if (property.name == QLatin1String("BEGIN") && value == QLatin1String("VJOURNAL")) {
            if (journal)
                ++imported.skipped; // one that never ended
            journal = Journal{};
        } else if (property.name == QLatin1String("BEGIN") && value == QLatin1String("VALARM")) {
            inAlarm = true;
        } else if (property.name == QLatin1String("END") && value == QLatin1String("VALARM")) {
            inAlarm = false;
        } else if (property.name == QLatin1String("END") && value == QLatin1String("VJOURNAL") && journal) {
            if (const std::optional<NoteRecord> record = readJournal(*journal, displayFiles, imported.skipped))
                addNote(imported, QStringLiteral("knotes/") + journal->values.value(QStringLiteral("UID")), *record);
            else
                ++imported.skipped;
            journal.reset();
        } else if (journal && inAlarm && property.name == QLatin1String("TRIGGER")
                   && property.parameters.contains(QLatin1String("DATE-TIME"), Qt::CaseInsensitive)) {
            // Only a trigger with a full date and time is taken. A relative one, such as -PT15M,
            // matches no branch and leaves the note without an alarm.
            journal->trigger = property.value.trimmed();
        } else if (journal && !inAlarm) {
            // When a property comes twice in an entry, the later value replaces the earlier.
            journal->values.insert(property.name, property.value);
            if (property.name == QLatin1String("X-KDE-KNOTES-RICHTEXT"))
                journal->richText = value == QLatin1String("TRUE");
        }
    }
    // The text ended inside an entry, which is counted like one cut off by the next BEGIN.
    if (journal)
        ++imported.skipped;
    return imported;
}
