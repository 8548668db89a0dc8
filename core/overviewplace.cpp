/*
 * Reads and writes the overview's position, size and view type in the settings section. Reading
 * puts a default in place of a value that does not convert, so a damaged entry spoils only itself.
 */
#include "core/overviewplace.h"

#include "core/convert.h"
#include "core/settings.h"
#include "core/settingsstore.h"

#include <cmath>

namespace {

double readSingle(const SettingsStore &store, const char *key, double fallback)
{
    // Narrowed to float first, so the default has the precision of a stored single.
    const double single = static_cast<float>(fallback);
    return toSingle(store.get(settingsSection, QLatin1String(key), singleText(single))).value_or(single);
}

ListViewCode readView(const SettingsStore &store)
{
    const auto code = toInt16(store.get(settingsSection, QStringLiteral("ovrtype"), QStringLiteral("0")));
    // The range is checked before the cast: "-1" converts as a number but names no view, and gives
    // large icons.
    if (!code || *code < 0 || *code > static_cast<int>(ListViewCode::Report))
        return ListViewCode::LargeIcons;
    return static_cast<ListViewCode>(*code);
}

} // namespace

OverviewPlace readOverviewPlace(const SettingsStore &store, double screenWidth, double screenHeight)
{
    OverviewPlace place;
    place.left = readSingle(store, "ovrl", screenWidth / 2 - overviewDesignWidth / 2);
    // Rounded to a whole number, with halves going to the even one in the default rounding mode:
    // 100.5 becomes 100.
    place.top = readSingle(store, "ovrt", std::nearbyint(screenHeight / 2 - overviewDesignHeight / 2));
    place.height = readSingle(store, "ovrh", overviewDesignHeight);
    place.width = readSingle(store, "ovrw", overviewDesignWidth);
    place.view = readView(store);
    return place;
}

void writeOverviewPlace(SettingsStore &store, const OverviewPlace &place)
{
    const auto put = [&](const char *key, const QString &value) {
        store.save(settingsSection, QLatin1String(key), value);
    };
    put("ovrl", singleText(place.left));
    put("ovrt", singleText(place.top));
    put("ovrw", singleText(place.width));
    put("ovrh", singleText(place.height));
    put("ovrtype", QString::number(static_cast<int>(place.view)));
}
