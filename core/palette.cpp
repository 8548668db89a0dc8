/*
 * Looks up a fixed table of colours and their names by index, and picks black or white text for a
 * background. Both lookups share one range check, so a bad index gives no colour or an empty name
 * instead of a read past the table. The text colour is worked out from the channels alone and
 * needs no palette entry.
 */
#include "core/palette.h"

#include "core/uitext.h"

#include <array>
#include <cmath>

namespace {

struct Entry {
    int red, green, blue;
    UiText name;
};

constexpr std::array<Entry, paletteSize> palette{{
    {0, 0, 0, {"black", "schwarz"}},
    {0, 0, 128, {"blue", "blau"}},
    {0, 128, 0, {"green", "grün"}},
    {0, 128, 128, {"cyan", "cyan"}},
    {128, 0, 0, {"red", "rot"}},
    {128, 0, 128, {"magenta", "magenta"}},
    {128, 128, 0, {"yellow", "gelb"}},
    {192, 192, 192, {"white", "weiss"}},
    {128, 128, 128, {"gray", "grau"}},
    {0, 0, 255, {"light blue", "hellblau"}},
    {0, 255, 0, {"light green", "hellgrün"}},
    {0, 255, 255, {"light cyan", "hellcyan"}},
    {255, 0, 0, {"light red", "hellrot"}},
    {255, 0, 255, {"light magenta", "hellmagenta"}},
    {255, 255, 0, {"light yellow", "hellgelb"}},
    {255, 255, 255, {"bright white", "hellweiss"}},
}};

bool inRange(int index) { return index >= 0 && index < paletteSize; }

} // namespace

std::optional<Rgb> paletteColor(int index)
{
    if (!inRange(index))
        return std::nullopt;
    const Entry &e = palette[static_cast<std::size_t>(index)];
    return Rgb{e.red, e.green, e.blue};
}

QString paletteName(int index, Language language)
{
    if (!inRange(index))
        return {};
    const Entry &e = palette[static_cast<std::size_t>(index)];
    return e.name.in(language);
}

Rgb textColorOn(const Rgb &back)
{
    // Whichever of black and white stands out more, by the contrast of their luminance.
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        // Undoes the sRGB curve, because the luminance weights apply to linear light: 128 becomes
        // about 0.216, not 0.5.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double luminance = 0.2126 * linear(back.red) + 0.7152 * linear(back.green) + 0.0722 * linear(back.blue);
    // Mid grey (128 each) gives about 5.3 against black and 3.9 against white, so its text is
    // black; a tie goes to black too.
    const double againstBlack = (luminance + 0.05) / 0.05;
    const double againstWhite = 1.05 / (luminance + 0.05);
    return againstBlack >= againstWhite ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
}
