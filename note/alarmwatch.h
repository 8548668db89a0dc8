#pragma once

class AppState;
class quillo;

// Gives a note its alarm watch: a timer, "Timer1" on the note, that looks at the alarm
// every 20 seconds for as long as the note exists.
void startAlarmWatch(AppState &state, quillo &note);

// One look: when the note's alarm is due, shows the note, moves the alarm on (or retires
// a one-time alarm) and rings it in the alarm window, returning when that has closed.
// While any alarm window is up, every look returns at once.
void watchAlarm(AppState &state, quillo &note);
