#pragma once

#include <QString>

// A note's caption text: the start of its text, one line, "..." when cut.
// captionSize is the number of the text's characters to show; an empty text shows
// untitledText.
QString captionText(const QString &text, int captionSize, const QString &untitledText);

class Settings;
// The caption of a note with this text, as the settings show captions.
QString noteCaption(const Settings &settings, const QString &text);

// Every line break (carriage return or line feed, together with whatever character
// follows it) becomes one blank.
QString lineBreaksToBlanks(const QString &text);
