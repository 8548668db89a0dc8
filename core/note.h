#pragma once

#include "core/datevalue.h"

#include <QString>
#include <optional>

// What the store keeps of one note. Places and sizes are twips; a place or size that
// could not be read stays empty, and the note keeps the one it was made with.
struct NoteRecord {
    QString text; // line breaks as CR LF
    std::optional<double> left;
    std::optional<double> top;
    std::optional<double> height;
    qint16 oldheight = 0;
    std::optional<double> width;
    bool hasrung = false;
    qint16 ringearly = 0;
    DateValue date = 0;
    DateValue time = 0;
    qint16 reoccur = 0;
    bool visible = false;
    bool ontop = false;
    // On every workspace of the desktop, or only on the one it is on.
    bool allworkspaces = true;
    // The note's own colours, indexes into the palette; none: the settings' colours, which
    // follow the settings as they change.
    std::optional<qint16> backcolor;
    std::optional<qint16> forecolor;

    // Alike in memory, which stores alike; records that store alike may still differ here
    // below what the stored texts keep.
    friend bool operator==(const NoteRecord &, const NoteRecord &) = default;
};

// The size every note window is designed with, in twips.
inline constexpr double designWidth = 2055;
inline constexpr double designHeight = 1425;
