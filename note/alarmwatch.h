#pragma once

#include <functional>

class AppState;
class DesktopNotices;
class QObject;
class quillo;

// Starts the alarm watch of every note: one timer, "alarmwatch", on owner, that gives each
// note its look every 20 seconds, in slot order, for as long as owner exists. A look that
// rang ends its round: the notes after it had their turn while the alarm window was up,
// when a look returns at once, and look again at the next round. busyChanged is called as
// an alarm window comes up and again when it has gone. Each alarm is also told through the
// desktop's notices, where a notification server runs.
void startAlarmWatch(AppState &state, QObject &owner, const std::function<void()> &busyChanged = {});

// One look: when the note's alarm is due, shows the note, moves the alarm on (or retires
// a one-time alarm) and rings it in the alarm window, returning true once that has closed.
// While any alarm window is up, every look returns at once. With notices, the alarm is
// also a desktop notice for as long as the alarm window is up; its action shows the note.
bool watchAlarm(AppState &state, quillo &note, const std::function<void()> &busyChanged = {},
                DesktopNotices *notices = nullptr);
