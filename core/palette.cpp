#include "core/palette.h"

#include <array>

namespace {

struct Entry {
    int red, green, blue;
    const char *english;
    const char *german;
};

constexpr std::array<Entry, paletteSize> palette{{
    {0, 0, 0, "black", "schwarz"},
    {0, 0, 128, "blue", "blau"},
    {0, 128, 0, "green", "grün"},
    {0, 128, 128, "cyan", "cyan"},
    {128, 0, 0, "red", "rot"},
    {128, 0, 128, "magenta", "magenta"},
    {128, 128, 0, "yellow", "gelb"},
    {192, 192, 192, "white", "weiss"},
    {128, 128, 128, "gray", "grau"},
    {0, 0, 255, "light blue", "hellblau"},
    {0, 255, 0, "light green", "hellgrün"},
    {0, 255, 255, "light cyan", "hellcyan"},
    {255, 0, 0, "light red", "hellrot"},
    {255, 0, 255, "light magenta", "hellmagenta"},
    {255, 255, 0, "light yellow", "hellgelb"},
    {255, 255, 255, "bright white", "hellweiss"},
}};

bool inRange(int index) { return index >= 0 && index < paletteSize; }

} // namespace

std::optional<QColor> paletteColor(int index)
{
    if (!inRange(index))
        return std::nullopt;
    const Entry &e = palette[static_cast<std::size_t>(index)];
    return QColor(e.red, e.green, e.blue);
}

QString paletteName(int index, qint16 language)
{
    if (!inRange(index))
        return {};
    const Entry &e = palette[static_cast<std::size_t>(index)];
    return QString::fromUtf8(language == 1 ? e.german : e.english);
}

QColor textColorOn(const QColor &back)
{
    // Perceived lightness, as the eye weighs the three primaries.
    const int lightness = (back.red() * 299 + back.green() * 587 + back.blue() * 114) / 1000;
    return lightness >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}
