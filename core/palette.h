#pragma once

#include <QColor>
#include <QString>
#include <optional>

// The 16 colours a note can take; settings keep them by index 0-15.
inline constexpr int paletteSize = 16;

std::optional<QColor> paletteColor(int index);
QString paletteName(int index, qint16 language);

// The colour text takes on a background the program sets itself, so that it stays
// readable whatever the desktop's theme: black on a light one, white on a dark one.
QColor textColorOn(const QColor &back);
