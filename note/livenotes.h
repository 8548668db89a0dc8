#pragma once

#include "note/quillo.h"

#include <QList>
#include <QRect>
#include <functional>
#include <vector>

class AppState;

// Counts a note as deleted in the note table and destroys its window once the event that
// deleted it has been handled; the table keeps its values. A program that runs for months makes
// and deletes notes by the thousand.
void retireNote(AppState &state, int slot);

// Calls act on every note of the table that was not deleted, in slot order.
void forEachLiveNote(const AppState &state, const std::function<void(quillo &)> &act);

// Every note, shown or hidden, within reach of the areas (what the panels leave of each
// screen); see quillo::keepReachable.
void keepNotesReachable(const AppState &state, const QList<QRect> &areas);

// A dialog that was on top pushes kept-on-top notes out of the topmost band when it
// closes; this puts every shown note whose topme is set back into it.
void restoreTopmostNotes(const AppState &state);

// Shows notes as if each were shown and activated in turn: the last one ends up active,
// those kept on top on top. They map refusing the focus until the burst is finished: some
// window managers hand it to every window as it maps, whatever the window asks, and the
// toolkit walks every widget of the program at each hand-over. A note is mapped as soon as
// it is given, so that the window manager frames it while the next one is being made.
class NoteBurst
{
public:
    void show(quillo &note);
    // Lets every note mapped take the focus again and activates the last one given, unless
    // the focus is to stay where it is (the notes of the start, where the user had the
    // keyboard elsewhere).
    void finish(quillo::Activation last = quillo::Activation::Activate);
    // Lets every note mapped take the focus again, activating none: the burst was cut short.
    void abandon();

private:
    std::vector<quillo *> m_refusing;
    quillo *m_last = nullptr;
};
