/*
 * Lays settings over a base look, and a note's own colours over that look. A value not given, or
 * an index for which paletteColor has no colour, leaves the base value in place.
 */
#include "note/notelook.h"

#include "core/appstate.h"
#include "platform/palettecolor.h"

NoteLook NoteLook::with(const Settings &settings) const
{
    NoteLook look = *this;
    look.font.setFamily(settings.font());
    if (const auto size = settings.fontPointSize())
        look.font.setPointSizeF(*size);
    look.font.setBold(settings.fontBold());
    look.font.setItalic(settings.fontItalic());
    if (const auto back = settings.backColor(); back && paletteColor(*back))
        look.palette.setColor(QPalette::Base, toColor(*paletteColor(*back)));
    if (const auto fore = settings.foreColor(); fore && paletteColor(*fore))
        look.palette.setColor(QPalette::Text, toColor(*paletteColor(*fore)));
    return look;
}

QPalette NoteLook::paletteWith(std::optional<qint16> back, std::optional<qint16> fore) const
{
    const auto backColour = back ? paletteColor(*back) : std::nullopt;
    const auto foreColour = fore ? paletteColor(*fore) : std::nullopt;
    // Returned unchanged, the palette goes on sharing its data with this look's.
    if (!backColour && !foreColour)
        return palette;
    // The copy gets data of its own at the first setColor, so the look's palette stays as it was.
    QPalette own = palette;
    if (backColour)
        own.setColor(QPalette::Base, toColor(*backColour));
    if (foreColour)
        own.setColor(QPalette::Text, toColor(*foreColour));
    return own;
}
