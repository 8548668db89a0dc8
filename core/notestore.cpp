#include "core/notestore.h"

#include "core/alarm.h"
#include "core/appstate.h"
#include "core/convert.h"
#include "core/settingsstore.h"

#include <algorithm>

namespace {
const char *const alarmKeys[] = {"hasrung", "ringearly", "date", "time", "reoccur"};
} // namespace

QString noteSection(int position)
{
    return QStringLiteral("Quillo ") + QString::number(position);
}

QList<int> storedNotePositions(const SettingsStore &store, int count)
{
    static const QString prefix = noteSection(0).chopped(1);
    QList<int> positions;
    for (const QString &section : store.sections()) {
        if (!section.startsWith(prefix))
            continue;
        bool ok = false;
        const int position = QStringView(section).mid(prefix.size()).toInt(&ok);
        // Only the exact name counts: "Quillo 01" is not the section of note 1.
        if (ok && position >= 1 && position <= count && section == noteSection(position))
            positions.append(position);
    }
    std::sort(positions.begin(), positions.end());
    return positions;
}

NoteRecord readNote(const SettingsStore &store, int position)
{
    const QString section = noteSection(position);
    const auto get = [&](const char *key, const char *fallback) {
        return store.get(section, QLatin1String(key), QLatin1String(fallback));
    };
    // A section without any of the alarm's keys was written without an alarm (by hand, or by
    // another program): it has none, rather than one that falls due at once for the zero date.
    const bool hasAlarmKeys = std::ranges::any_of(alarmKeys, [&](const char *key) {
        return store.contains(section, QLatin1String(key));
    });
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
    return note;
}

void writeNote(SettingsStore &store, int position, const NoteRecord &note)
{
    const QString section = noteSection(position);
    const auto put = [&](const char *key, const QString &value) { store.save(section, QLatin1String(key), value); };
    put("text", note.text);
    put("left", singleText(note.left.value_or(0)));
    put("top", singleText(note.top.value_or(0)));
    put("height", singleText(note.height.value_or(designHeight)));
    put("oldheight", QString::number(note.oldheight));
    put("width", singleText(note.width.value_or(designWidth)));
    put("hasrung", booleanText(note.hasrung));
    put("ringearly", QString::number(note.ringearly));
    put("date", dateValueText(note.date));
    put("time", dateValueText(note.time));
    put("reoccur", QString::number(note.reoccur));
    put("visible", booleanText(note.visible));
    put("ontop", booleanText(note.ontop));
}

void SaveNotes(const AppState &state, SettingsStore &store)
{
    for (int i = 1; i <= state.total; ++i)
        store.deleteSection(noteSection(i));
    int position = 0;
    for (int i = 1; i <= state.total; ++i) {
        const Note *note = state.note(i);
        if (note && !note->isDeleted())
            writeNote(store, ++position, note->record());
    }
}
