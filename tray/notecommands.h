#pragma once

#include <QObject>
#include <QString>

class AppState;
class frmmain;
class quillo;

// The commands of the active-note menu, which work on the active note, and the tray
// menu's "hide all"/"show all", which works on every live note.
class NoteCommands : public QObject
{
    Q_OBJECT
public:
    NoteCommands(AppState &state, frmmain &main);

private:
    quillo *activeNote() const;
    // Each time the menu opens, its hide/show item says what it will do to the note.
    void fitHideCaption();
    void topit();
    void defsize();
    void hideactquillo();
    void savequilloas();
    void menudel();
    void hideall();

    AppState &m_state;
    frmmain &m_main;
    // Where "save as..." last wrote a file in this run.
    QString m_saveFolder;
};
