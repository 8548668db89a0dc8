/*
 * Looks up the note colours and their names by index, and picks text and edge colours by contrast.
 * The choices rest on contrastRatio(), which compares luminances: textColorOn() takes black or
 * white by it, and readableTextOn(), coloursWithBack() and edgeOn() fall back on that pick when
 * the wanted colour stands out too little. Nothing here keeps changing state, so the functions can
 * be called in any order.
 */
#include "core/palette.h"

#include "core/uitext.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Entry {
    int red, green, blue;
    UiText name;
};

// The position in the table is the stored index, so reordering entries would recolour existing
// notes. Index 7, named white, is the 192 grey; full white is 15.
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

bool inRange(int index)
{
    return index >= 0 && index < paletteSize;
}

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

namespace {

double luminance(const Rgb &c)
{
    // Undoes the gamma curve of a channel, since the weights below hold only for linear light.
    // They add up to 1, so white gives 1.
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

} // namespace

double contrastRatio(const Rgb &a, const Rgb &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The larger luminance goes on top, so the order of the arguments does not matter; the 0.05
    // keeps the divisor above zero for black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb textColorOn(const Rgb &back)
{
    constexpr Rgb black{0, 0, 0};
    constexpr Rgb white{255, 255, 255};
    return contrastRatio(back, black) >= contrastRatio(back, white) ? black : white;
}

Rgb readableTextOn(const Rgb &back, const Rgb &wanted)
{
    // Black or white always reaches it: the worse of the two still gives 4.58:1.
    constexpr double readable = 4.5;
    return contrastRatio(back, wanted) >= readable ? wanted : textColorOn(back);
}

NotePaletteColours coloursWithBack(qint16 back, std::optional<qint16> settingsFore)
{
    // An index outside the palette is judged as white, yet returned unchanged. Back 1 (dark blue)
    // with text 0 (black) reaches only about 1.3:1, so the result is {1, 15}.
    const Rgb background = paletteColor(back).value_or(Rgb{255, 255, 255});
    const std::optional<Rgb> wanted = settingsFore ? paletteColor(*settingsFore) : std::nullopt;
    if (wanted && readableTextOn(background, *wanted) == *wanted)
        return {back, *settingsFore};
    constexpr qint16 black = 0;
    constexpr qint16 brightWhite = 15;
    return {back, textColorOn(background) == Rgb{0, 0, 0} ? black : brightWhite};
}

Rgb edgeOn(const Rgb &back, const Rgb &ink)
{
    constexpr double seen = 3.0;
    constexpr int steps = 20;
    const Rgb towards = contrastRatio(back, ink) >= seen ? ink : textColorOn(back);
    const auto mix = [&](int step) {
        // Multiplies before dividing, as step / steps alone would be 0 in whole numbers. From
        // white towards black, step 8 gives 153 (about 2.85:1) and step 9 gives 141 (about 3.3:1),
        // so 141 is the edge.
        const auto part = [&](int from, int to) { return from + (to - from) * step / steps; };
        return Rgb{part(back.red, towards.red), part(back.green, towards.green), part(back.blue, towards.blue)};
    };
    for (int step = 1; step < steps; ++step)
        if (const Rgb edge = mix(step); contrastRatio(back, edge) >= seen)
            return edge;
    return towards;
}
