/*
 * Connects the menu items to slots that act on the active note, or on all live notes for the
 * hide-all item. Each slot looks the active note up afresh and returns if there is none. The
 * captions of the on-top and hide-all items double as state: the slot reads the caption to learn
 * what to do, then swaps it.
 */
#include "tray/notecommands.h"

#include "core/appstate.h"
#include "core/convert.h"
#include "core/questiontexts.h"
#include "core/savetext.h"
#include "core/stringtable.h"
#include "note/livenotes.h"
#include "note/quillo.h"
#include "platform/topmost.h"
#include "tray/frmmain.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

NoteCommands::NoteCommands(AppState &state, frmmain &main)
    : QObject(&main)
    , m_state(state)
    , m_main(main)
{
    // The menu items must exist before this object is made, as the connections are set up here.
    // The main window is the parent and so deletes this object with its other children.
    const MenuItems &items = m_main.items();
    connect(items.topit, &QAction::triggered, this, &NoteCommands::topit);
    connect(items.defsize, &QAction::triggered, this, &NoteCommands::defsize);
    connect(items.hideactquillo, &QAction::triggered, this, &NoteCommands::hideactquillo);
    connect(items.savequilloas, &QAction::triggered, this, &NoteCommands::savequilloas);
    connect(items.menudel, &QAction::triggered, this, &NoteCommands::menudel);
    connect(items.hideall, &QAction::triggered, this, &NoteCommands::hideall);
    connect(items.actquillo, &QMenu::aboutToShow, this, &NoteCommands::fitHideCaption);
}

quillo *NoteCommands::activeNote() const
{
    // Null when the active slot has no live note, so callers test the result before using it.
    return quillo::live(m_state, m_state.activenote);
}

void NoteCommands::fitHideCaption()
{
    const qint16 language = m_state.settings.language;
    const quillo *note = activeNote();
    // For a language other than 0 or 1, or without an active note, the item keeps the caption it
    // has.
    if ((language != 0 && language != 1) || !note)
        return;
    const bool shown = note->isVisible();
    // A shown note takes the texts 273 and 272, a hidden one 275 and 274; the language decides
    // within the pair.
    m_main.items().hideactquillo->setText(pickText(language, shown ? 273 : 275, shown ? 272 : 274));
}

// The item does what its caption says, even when the menu was opened for a note other
// than the one whose activation set the caption.
void NoteCommands::topit()
{
    quillo *note = activeNote();
    if (!note)
        return;
    QAction *item = m_main.items().topit;
    // Read before the caption is swapped, since the swap would turn the answer round. A caption
    // other than setontoptext takes the note off the top.
    const bool onTop = item->text() == m_state.setontoptext;
    item->setText(onTop ? m_state.notontoptext : m_state.setontoptext);
    if (onTop)
        MakeTopmost(note);
    else
        MakeNotTopmost(note);
    note->topme = onTop;
    m_state.changed();
}

// Only the settings change; they reach the store with the next save.
void NoteCommands::defsize()
{
    const quillo *note = activeNote();
    if (!note)
        return;
    const auto height = roundToInt16(note->heightTwips());
    // Leaves before either setting is touched, so the default width never changes without its
    // height.
    if (!height)
        return;
    m_state.settings.defwidth = singleText(note->widthTwips());
    m_state.settings.defheight = *height;
    m_state.changed();
}

void NoteCommands::hideactquillo()
{
    if (quillo *note = activeNote())
        note->setShown(!note->isVisible());
}

void NoteCommands::savequilloas()
{
    const quillo *note = activeNote();
    if (!note)
        return;
    const QString preset = savePreset(saveFolder(m_saveFolder), note->captstr, m_state.untitledtext);
    // A cancelled dialog gives no name, and the command ends without writing.
    const auto fileName = m_state.questions.askSaveFileName({preset, QStringLiteral("Text (*.txt)")});
    if (!fileName)
        return;
    // A failed write is told to the user and leaves the remembered folder as it was.
    if (writeTextFile(*fileName, note->text()))
        m_saveFolder = QFileInfo(*fileName).absolutePath();
    else
        m_state.questions.ask(saveFailedMessage(m_state.settings.language, *fileName));
}

void NoteCommands::menudel()
{
    if (quillo *note = activeNote())
        note->unloadquillo();
}

void NoteCommands::hideall()
{
    QAction *item = m_main.items().hideall;
    // The caption decides: hidealltext hides the notes, and any other caption shows them. After
    // hiding, the item reads showalltext, so the next click brings them back.
    const bool hide = item->text() == m_main.hidealltext;
    if (hide) {
        forEachLiveNote(m_state, [](quillo &note) { note.setShown(false); });
    } else {
        // The live notes are collected first so that they can be shown as one group.
        std::vector<quillo *> notes;
        forEachLiveNote(m_state, [&notes](quillo &note) { notes.push_back(&note); });
        showInOneBurst(notes);
    }
    item->setText(hide ? m_main.showalltext : m_main.hidealltext);
    // Asked once the notes and the caption have both changed, so the flag reflects the result of
    // this click.
    m_state.allhiddenflag = m_main.allhidden();
}
