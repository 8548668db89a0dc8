#pragma once

#include <QFont>
#include <QPalette>
#include <optional>

class Settings;

// The font and colours the settings give the text of the notes. One look handed to every
// note keeps one font and one palette for all of them: each note changing a copy of its
// own would hold a palette of its own, which costs more than most notes' texts.
struct NoteLook {
    // Only what the settings set; the rest follows the desktop's font and colours.
    QFont font;
    QPalette palette;

    // This look with what the settings give: a size or colour they do not give stays.
    NoteLook with(const Settings &settings) const;
    // The palette of a note with colours of its own (palette indexes) over this look's:
    // this look's very palette, shared, for a note that has none.
    QPalette paletteWith(std::optional<qint16> back, std::optional<qint16> fore) const;
    bool operator==(const NoteLook &) const = default;
};
