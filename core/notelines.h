#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

// Lists, check boxes and links live in a note's plain text, as marks at the start of a line
// and addresses within it, so that the stored text, a saved file and any other program
// see exactly what was typed. These rules read a line (a text without line breaks) and say
// what it is and how keys change it; the text box only draws and applies them.

enum class LineKind { Plain, Bullet, Box, TickedBox };

struct LineMark {
    LineKind kind = LineKind::Plain;
    // The spaces before the mark.
    int indent = 0;
    // The mark with the spaces before it and the one after it, "  - " or "[x] ".
    int length = 0;
    bool operator==(const LineMark &) const = default;
};

LineMark lineMark(QStringView line);

// A change within one line: [from, from + length) becomes text.
struct LineEdit {
    int from = 0;
    int length = 0;
    QString text;
    bool operator==(const LineEdit &) const = default;
};

// What Enter with the cursor at column changes. At the end of a list item it starts the
// next item (a ticked box is followed by an empty one); on an item with nothing after its
// mark it ends the list, taking the mark away; everywhere else it breaks the line.
LineEdit enterIn(QStringView line, int column);

// The line's box ticked or unticked; none for a line without a box.
std::optional<LineEdit> tickIn(QStringView line);

// Where a line's box is drawn: its bracketed characters, without the space after them.
struct Span {
    int from = 0;
    int length = 0;
    bool operator==(const Span &) const = default;
};
std::optional<Span> boxIn(QStringView line);

// A web or mail address written in a text, and the address it opens.
struct Link {
    Span span;
    QUrl url;
    bool operator==(const Link &) const = default;
};

// The addresses of a text, in order: "http://", "https://" and "www." up to the next space
// (without the punctuation that ends a sentence), and mail addresses.
QList<Link> linksIn(QStringView text);
std::optional<Link> linkAt(QStringView text, int position);
