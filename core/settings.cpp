#include "core/settings.h"

#include "core/appstate.h"
#include "core/convert.h"
#include "core/notestore.h"
#include "core/settingsstore.h"

#include <array>
#include <limits>
#include <variant>

namespace {

using Field = std::variant<QString Settings::*, qint16 Settings::*>;

struct Setting {
    const char *key;
    Field field;
    const char *fallback;
};

// In the order they are read; "Total" comes first, it belongs to the note table.
const std::array<Setting, 14> settingsTable{{
    {"font", &Settings::font, "Arial"},
    {"fontsize", &Settings::fontsize, "10"},
    {"fontbold", &Settings::fontbold, "0"},
    {"fontitalic", &Settings::fontitalic, "0"},
    {"backcolor", &Settings::backcolor, "14"},
    {"forecolor", &Settings::forecolor, "0"},
    {"confirmdelete", &Settings::confirmdelete, "True"},
    {"language", &Settings::language, "0"},
    {"wave", &Settings::wave, "none"},
    {"repeatwave", &Settings::repeatwave, "0"},
    {"defwidth", &Settings::defwidth, "0"},
    {"defheight", &Settings::defheight, "0"},
    {"captionsize", &Settings::captionsize, "30"},
    {"showoverview", &Settings::showoverview, "False"},
}};

// The store is written in its own order, which differs from the reading order.
constexpr std::array<const char *, 14> writeOrder{
    "font", "fontsize", "backcolor", "forecolor", "fontbold", "fontitalic", "confirmdelete",
    "language", "wave", "repeatwave", "defwidth", "defheight", "captionsize", "showoverview",
};

const Setting &setting(const char *key)
{
    for (const Setting &s : settingsTable)
        if (qstrcmp(s.key, key) == 0)
            return s;
    Q_UNREACHABLE();
}

void read(Settings &settings, const Setting &s, const QString &text)
{
    if (const auto *textField = std::get_if<QString Settings::*>(&s.field)) {
        settings.*(*textField) = text;
    } else if (const auto number = toInt16(text)) {
        settings.*std::get<qint16 Settings::*>(s.field) = *number;
    }
}

QString text(const Settings &settings, const Setting &s)
{
    if (const auto *textField = std::get_if<QString Settings::*>(&s.field))
        return settings.*(*textField);
    return QString::number(settings.*std::get<qint16 Settings::*>(s.field));
}

} // namespace

void LoadSettings(AppState &state)
{
    // A count that is missing or not a whole number of notes cannot be trusted: every note
    // that is stored is taken, rather than hidden until a save overwrites it. An empty
    // store still has none.
    const auto total = toInt16(state.store.get(settingsSection, totalKey, QString()));
    if (total && *total >= 0) {
        state.setTotal(*total);
    } else {
        const QList<int> stored = storedNotePositions(state.store, std::numeric_limits<qint16>::max());
        state.setTotal(stored.isEmpty() ? 0 : stored.last());
    }
    for (const Setting &s : settingsTable)
        read(state.settings, s, state.store.get(settingsSection, QLatin1String(s.key), QLatin1String(s.fallback)));
}

void SaveSettings(const AppState &state, SettingsStore &store)
{
    store.save(settingsSection, totalKey, QString::number(state.liveCount()));
    for (const char *key : writeOrder)
        store.save(settingsSection, QLatin1String(key), text(state.settings, setting(key)));
}
