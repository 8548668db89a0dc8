#pragma once

#include <functional>

class AppState;
class DesktopNotices;
class quillo;

// One look: when the note's alarm is due, shows the note, moves the alarm on (or retires
// a one-time alarm) and rings it in the alarm window, returning true once that has closed.
// While any alarm window is up, every look returns at once. busyChanged is called as the
// alarm window comes up and again when it has gone. With notices, the alarm is also a
// desktop notice for as long as the alarm window is up (a locked screen or a program in
// full screen hides the window); its action shows the note.
bool watchAlarm(AppState &state, quillo &note, const std::function<void()> &busyChanged = {},
                DesktopNotices *notices = nullptr);
