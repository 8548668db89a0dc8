#pragma once

#include "core/palette.h"

#include <QWidget>

// Dialogs mark their boxes and days with colours of the notes' palette: 15 bright white
// for a plain one, 12 light red for one that stands out.
inline constexpr int plainColor = 15;
inline constexpr int markColor = 12;

// The toolkit's colour for one the rules picked.
inline QColor toColor(const Rgb &colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

// Gives a widget a background of the notes' palette (Base for boxes, Window for labels)
// and, with it, a text colour that reads on it, whatever the desktop's theme.
inline void setPaletteColor(QWidget *widget, QPalette::ColorRole background, int paletteIndex)
{
    const Rgb back = paletteColor(paletteIndex).value_or(Rgb{255, 255, 255});
    QPalette palette = widget->palette();
    palette.setColor(background, toColor(back));
    palette.setColor(background == QPalette::Base ? QPalette::Text : QPalette::WindowText, toColor(textColorOn(back)));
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
