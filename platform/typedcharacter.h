#pragma once

#include <optional>

class QKeyEvent;

// The character code a key press types, if it types one: letters and signs (with Alt
// too), Enter, Backspace, Tab, Escape and the control characters of Ctrl with a letter.
std::optional<int> typedCharacter(const QKeyEvent *event);
