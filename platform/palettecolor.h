#pragma once

#include "core/palette.h"

#include <QWidget>

// Dialogs mark their boxes and days with colours of the notes' palette: 15 bright white
// for a plain one, 12 light red for one that stands out.
inline constexpr int plainColor = 15;
inline constexpr int markColor = 12;

inline void setPaletteColor(QWidget *widget, QPalette::ColorRole role, int paletteIndex)
{
    QPalette palette = widget->palette();
    palette.setColor(role, paletteColor(paletteIndex).value_or(Qt::white));
    widget->setPalette(palette);
}

// A box whose input cannot be taken turns light red and takes the focus; once typed in,
// it is bright white again.
inline void markBox(QWidget *box, bool invalid)
{
    setPaletteColor(box, QPalette::Base, invalid ? markColor : plainColor);
    if (invalid)
        box->setFocus();
}
