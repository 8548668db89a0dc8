#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

// What the notes tell the window that keeps the tray list, the overview and the menus in
// step with them, each naming its note by slot. One object speaks for every note: a
// connection of its own for each signal of each note would cost more than a hidden
// note's text.
class NoteEvents : public QObject
{
    Q_OBJECT
signals:
    void captionChanged(int slot, const QString &caption);
    void shownChanged(int slot, bool shown);
    void activated(int slot);
    // The note's icon was pressed: the note commands are to act on this note.
    void chosen(int slot);
    void deleted(int slot);
    // The note's icon asks for the active-note menu, to open at a place on the screen.
    void menuRequested(int slot, const QPoint &at);
    // Ctrl+F on the note: the notes are to be searched.
    void findRequested();
    // The alarm was set, edited or taken away.
    void alarmChanged(int slot);
    // The note took colours of its own, or the settings' again.
    void coloursChanged(int slot);
};
