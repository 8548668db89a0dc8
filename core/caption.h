#pragma once

#include <QString>

// A note's caption text: the start of its text, one line, "..." when cut.
// captionSize is the number of the text's characters to show; an empty text shows
// untitledText.
QString captionText(const QString &text, int captionSize, const QString &untitledText);

// Every line break (carriage return or line feed, together with whatever character
// follows it) becomes one blank.
QString lineBreaksToBlanks(const QString &text);
