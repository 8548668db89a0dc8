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

// The colours of a note given a background of the palette of its own: that background, and
// the settings' text colour where it reads on it, else black or bright white. Both are
// kept with the note, so that a later change of the settings leaves it readable.
struct NotePaletteColours {
    qint16 back;
    qint16 fore;
    friend bool operator==(const NotePaletteColours &, const NotePaletteColours &) = default;
};
NotePaletteColours coloursWithBack(qint16 back, std::optional<qint16> settingsFore);

// The colour text takes on a background the program sets itself, so that it stays
// readable whatever the desktop's theme: black on a light one, white on a dark one.
Rgb textColorOn(const Rgb &back);
// How far two colours stand apart by their luminance, from 1 (alike) to 21 (black on white).
double contrastRatio(const Rgb &a, const Rgb &b);
// The text colour the desktop asks for on a background it gives, unless the two are too
// close to read (under 4.5:1, as with many themes' inactive captions): then black or white.
Rgb readableTextOn(const Rgb &back, const Rgb &wanted);
// The edge of a control drawn on a background, such as a check box's: the colour nearest the
// background, on the way to `ink` (the text there), that stands out from it by 3:1, the least
// a control's edge needs to be seen; black or white where the ink itself does not.
Rgb edgeOn(const Rgb &back, const Rgb &ink);
