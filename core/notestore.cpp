#include "core/notestore.h"

#include "core/alarm.h"
#include "core/appstate.h"
#include "core/convert.h"
#include "core/palette.h"
#include "core/settingsstore.h"

#include <algorithm>
#include <limits>

namespace {
const char *const alarmKeys[] = {"hasrung", "ringearly", "date", "time", "reoccur"};
// A colour of the note's own: one of the palette's, or none.
std::optional<qint16> paletteIndex(const QString *text)
{
    const std::optional<qint16> index = text ? toInt16(*text) : std::nullopt;
    return index && *index >= 0 && *index < paletteSize ? index : std::nullopt;
}

} // namespace

QString noteSection(int position)
{
    return QStringLiteral("Quillo ") + QString::number(position);
}

std::optional<int> notePosition(const QString &section)
{
    static const QString prefix = noteSection(0).chopped(1);
    if (!section.startsWith(prefix))
        return std::nullopt;
    bool ok = false;
    const int position = QStringView(section).mid(prefix.size()).toInt(&ok);
    // Only the exact name counts: "Quillo 01" is not the section of note 1.
    if (ok && position >= 1 && section == noteSection(position))
        return position;
    return std::nullopt;
}

QList<int> storedNotePositions(const SettingsStore &store, int count)
{
    QList<int> positions;
    for (const QString &section : store.sections())
        if (const std::optional<int> position = notePosition(section); position && *position <= count)
            positions.append(*position);
    std::sort(positions.begin(), positions.end());
    return positions;
}

NoteRecord readNote(const SettingsStore &store, int position)
{
    return readNote(store.entries(noteSection(position)));
}

NoteRecord readNote(const QList<IniFile::Entry> &section)
{
    const auto find = [&section](const char *key) -> const QString * {
        for (const auto &[name, value] : section)
            if (name == QLatin1String(key))
                return &value;
        return nullptr;
    };
    const auto get = [&](const char *key, const char *fallback) {
        const QString *value = find(key);
        return value ? *value : QString::fromLatin1(fallback);
    };
    // A section without any of the alarm's keys was written without an alarm (by hand, or by
    // another program): it has none, rather than one that falls due at once for the zero date.
    const bool hasAlarmKeys = std::ranges::any_of(alarmKeys, find);
    NoteRecord note;
    note.text = get("text", "");
    note.left = toSingle(get("left", "0"));
    note.top = toSingle(get("top", "0"));
    note.height = toSingle(get("height", "1425"));
    note.oldheight = toInt16(get("oldheight", "1425")).value_or(0);
    note.width = toSingle(get("width", "2055"));
    note.ringearly = toInt16(get("ringearly", "5")).value_or(0);
    note.hasrung = textToBoolean(get("hasrung", hasAlarmKeys ? "False" : "True")).value_or(false);
    note.date = parseDateValue(get("date", "00:00:00")).value_or(0);
    note.time = parseDateValue(get("time", "00:00:00")).value_or(0);
    note.reoccur = knownReoccur(toInt16(get("reoccur", "0")).value_or(OneTime));
    note.ontop = textToBoolean(get("ontop", "False")).value_or(false);
    note.visible = textToBoolean(get("visible", "True")).value_or(false);
    note.allworkspaces = textToBoolean(get("allworkspaces", "True")).value_or(true);
    note.backcolor = paletteIndex(find("backcolor"));
    note.forecolor = paletteIndex(find("forecolor"));
    return note;
}

QList<QPair<QLatin1String, QString>> noteValues(const NoteRecord &note)
{
    QList<QPair<QLatin1String, QString>> values{
        {QLatin1String("text"), note.text},
        {QLatin1String("left"), singleText(note.left.value_or(0))},
        {QLatin1String("top"), singleText(note.top.value_or(0))},
        {QLatin1String("height"), singleText(note.height.value_or(designHeight))},
        {QLatin1String("oldheight"), QString::number(note.oldheight)},
        {QLatin1String("width"), singleText(note.width.value_or(designWidth))},
        {QLatin1String("hasrung"), booleanText(note.hasrung)},
        {QLatin1String("ringearly"), QString::number(note.ringearly)},
        {QLatin1String("date"), dateValueText(note.date)},
        {QLatin1String("time"), dateValueText(note.time)},
        {QLatin1String("reoccur"), QString::number(note.reoccur)},
        {QLatin1String("visible"), booleanText(note.visible)},
        {QLatin1String("ontop"), booleanText(note.ontop)},
        {QLatin1String("allworkspaces"), booleanText(note.allworkspaces)},
    };
    // Written only where the note has them, so that a note in the settings' colours is stored,
    // and named by its version, as before there were colours of its own.
    if (note.backcolor)
        values.append({QLatin1String("backcolor"), QString::number(*note.backcolor)});
    if (note.forecolor)
        values.append({QLatin1String("forecolor"), QString::number(*note.forecolor)});
    return values;
}

void writeNote(SettingsStore &store, int position, const NoteRecord &note)
{
    const QString section = noteSection(position);
    for (const auto &[key, value] : noteValues(note))
        store.save(section, key, value);
}

void SaveNotes(const AppState &state, SettingsStore &store)
{
    // Every note section goes, also those beyond the count that another program left there:
    // a later note would be written over them, or they would come back as notes.
    for (int position : storedNotePositions(store, std::numeric_limits<int>::max()))
        store.deleteSection(noteSection(position));
    int position = 0;
    for (int i = 1; i <= state.notes.total(); ++i)
        if (const NoteEntry *note = state.notes.live(i))
            writeNote(store, ++position, note->record);
}
