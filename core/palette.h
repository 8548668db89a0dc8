#pragma once

#include "core/language.h"

#include <QString>
#include <optional>

// A colour by its red, green and blue, 0-255 each: the rules pick colours, the windows
// turn them into the toolkit's.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

// The 16 colours a note can take; settings keep them by index 0-15.
inline constexpr int paletteSize = 16;

std::optional<Rgb> paletteColor(int index);
QString paletteName(int index, Language language);

// The colour text takes on a background the program sets itself, so that it stays
// readable whatever the desktop's theme: black on a light one, white on a dark one.
Rgb textColorOn(const Rgb &back);
