/*
 * Carries out the program's commands on the notes, the settings and the windows reached through
 * AppState and CommandTarget. run() is the direct way in and may sit in a dialog until the user
 * closes it; runFromOutside() serves callers who need an answer at once, so it asks refusal()
 * first and handles saving, exit and the two dialogs apart before passing the rest to run().
 * Commands for a single note look it up by slot or as the active note at the moment they run, and
 * do nothing when it is gone. Saving a note and exporting share one remembered folder, and the
 * three ways to import meet in importFrom().
 */
#include "tray/commands.h"

#include "about/frmabout.h"
#include "alarm/frmalarm.h"
#include "core/appstate.h"
#include "core/caption.h"
#include "core/convert.h"
#include "core/import/importtexts.h"
#include "core/import/noteexport.h"
#include "core/lifecycle.h"
#include "core/palette.h"
#include "core/questiontexts.h"
#include "core/savetext.h"
#include "core/settingsstore.h"
#include "core/texts.h"
#include "import/frmimport.h"
#include "import/notesimport.h"
#include "note/livenotes.h"
#include "note/quillo.h"
#include "overview/frmoverview.h"
#include "platform/topmost.h"
#include "settings/frmset.h"
#include "tray/traymenus.h"
#include "tray/wayback.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

// The main window creates this object while it is itself still under construction, so main may be
// stored here but not called.
Commands::Commands(AppState &state, CommandTarget &main)
    : m_state(state)
    , m_main(main)
{
}

// Does not ask refusal(): callers inside the program decide for themselves whether a command may
// run. The switch has no default, which lets a compiler warn about a Command without a case.
void Commands::run(Command command, const CommandArgs &args)
{
    switch (command) {
    case Command::NewNote:
        return newNote(args.text);
    case Command::ShowAll:
        return showOrHideAll(true);
    case Command::HideAll:
        return showOrHideAll(false);
    case Command::ToggleOverview:
        return toggleOverview();
    case Command::FindNotes:
        return findNotes(args.text);
    case Command::SaveAll:
        saveAllOrTell(m_state);
        return;
    case Command::Settings:
        // The dialog is a temporary that lives until exec() has returned, and is destroyed at the
        // end of this statement.
        m_main.settingsDialog()->exec();
        return;
    case Command::About:
        return showAbout();
    case Command::Exit:
        // Set before endProgram(), because the shut-down works on the same state. An exit from
        // outside leaves this flag as it is.
        m_state.exitChosen = true;
        m_main.endProgram();
        return;
    case Command::ImportNotes:
        return importNotes();
    case Command::ExportNotes:
        return exportNotes();
    case Command::RestoreBackup:
        m_main.wayback().chooseBackup();
        return;
    case Command::ShowOrHideNote:
        // The slot may have lost its note since the command was offered; live() then gives null,
        // which showOrHide() accepts.
        return showOrHide(quillo::live(m_state, args.slot));
    case Command::BringUpNote:
        if (quillo *note = quillo::live(m_state, args.slot))
            note->setShown(true);
        return;
    case Command::EditAlarm:
        return editAlarm();
    case Command::SetOnTop:
        return setOnTop(true);
    case Command::SetNotOnTop:
        return setOnTop(false);
    case Command::ToggleAllWorkspaces:
        return toggleAllWorkspaces();
    case Command::DefaultSize:
        return defaultSize();
    case Command::ShowOrHideActive:
        return showOrHide(activeNote());
    case Command::SaveNoteAs:
        return saveNoteAs();
    case Command::DeleteNote:
        if (quillo *note = activeNote())
            note->unloadquillo();
        return;
    case Command::ColourNote:
        return colourNote(args.colour);
    }
}

std::optional<QString> Commands::refusal() const
{
    // The phase is looked at before the alarm, so during start or shut-down the caller hears about
    // that even if an alarm is waiting as well. Only Running leaves the switch to go on to the
    // alarm check.
    switch (m_state.phase) {
    case AppState::Phase::Launching:
    case AppState::Phase::Loading:
        return QStringLiteral("Quillos is still starting; try again in a moment.");
    case AppState::Phase::ShuttingDown:
        return QStringLiteral("Quillos is shutting down.");
    case AppState::Phase::Running:
        break;
    }
    if (m_state.alarmbusy())
        return QStringLiteral("An alarm is waiting for its OK; try again once it has been acknowledged.");
    return std::nullopt;
}

std::optional<QString> Commands::runFromOutside(Command command, const CommandArgs &args)
{
    if (std::optional<QString> why = refusal())
        return why;
    // Calls saveAll() itself and not run(), so that the outcome can go back to the caller with the
    // path that could not be written.
    if (command == Command::SaveAll) {
        if (saveAll(m_state))
            return std::nullopt;
        return QStringLiteral("The notes could not be written to %1; they are kept in the recovery copy.")
            .arg(QDir::toNativeSeparators(m_state.store.fileName()));
    }
    if (command == Command::Exit) {
        m_main.endProgram();
        return std::nullopt;
    }
    // Through run() these two would hold the caller until the user closed the dialog, as both end
    // in exec().
    if (command == Command::Settings || command == Command::About)
        return openDialogFromOutside(command);
    run(command, args);
    return std::nullopt;
}

// A dialog waits for its user, the caller does not. A dialog already open comes to the
// front instead, as only one can take the keyboard.
std::optional<QString> Commands::openDialogFromOutside(Command command)
{
    if (QWidget *open = QApplication::activeModalWidget()) {
        open->raise();
        open->activateWindow();
        // These must match the object names the two dialogs give themselves. Only Settings and
        // About get here, so anything but Settings means About.
        const QLatin1String asked(command == Command::Settings ? "frmset" : "frmabout");
        // The dialog asked for is already open and now in front, which counts as done; a different
        // one makes the request fail with a reason.
        if (open->objectName() == asked)
            return std::nullopt;
        return QStringLiteral("Another window of Quillos is waiting for an answer; it has been brought to the front.");
    }
    // The queued call runs once control is back in the event loop, after the caller's answer has
    // been returned. With m_later as its context it is dropped if this object is destroyed first,
    // so the captured pointer is not used after that.
    QMetaObject::invokeMethod(
        &m_later, [this, command] { run(command); }, Qt::QueuedConnection);
    return std::nullopt;
}

// Looked up afresh for each command, since the active slot may no longer hold a live note; the
// result is then null, and callers have to check it.
quillo *Commands::activeNote() const
{
    return quillo::live(m_state, m_state.activenote());
}

void Commands::newNote(const QString &text)
{
    quillo &note = m_main.addnewquillo();
    if (!text.isEmpty())
        note.setText(text);
}

void Commands::showOrHideAll(bool show)
{
    if (show) {
        // The notes are shown through one burst, and finish() has to follow the last of them.
        NoteBurst burst;
        forEachLiveNote(m_state, [&burst](quillo &note) { burst.show(note); });
        burst.finish();
    } else {
        forEachLiveNote(m_state, [](quillo &note) { note.setShown(false); });
    }
    TrayMenus &menus = m_main.menus();
    // The menu offers the opposite of what was just done: after hiding, it offers to show. The
    // flag below is read back from the menus, so this has to come first.
    menus.offerShowAll(!show);
    m_state.allhiddenflag = menus.allhidden();
}

void Commands::toggleOverview()
{
    // The main window makes the overview at the first request, and gives null until the notes are
    // loaded; the command then has no effect.
    if (frmoverview *overview = m_main.overview()) {
        overview->toggle();
        // The tick follows what the window shows after the toggle, not what was expected of it.
        m_main.menus().checkOverview(overview->isVisible());
    }
}

void Commands::findNotes(const QString &text)
{
    if (frmoverview *overview = m_main.overview()) {
        overview->findNotes(text);
        m_main.menus().checkOverview(true);
    }
}

void Commands::showAbout()
{
    frmabout about(m_state);
    about.exec();
}

void Commands::showOrHide(quillo *note)
{
    if (note)
        note->setShown(!note->isVisible());
}

void Commands::toggleAllWorkspaces()
{
    quillo *note = activeNote();
    if (!note)
        return;
    note->setOnAllWorkspaces(!note->onAllWorkspaces());
}

void Commands::editAlarm()
{
    quillo *note = activeNote();
    if (!note)
        return;
    frmalarm::edit(m_state, *note);
    // The editor was on top while it was open, which pushed kept-on-top notes down.
    restoreTopmostNotes(m_state);
}

// The menu offers what its item says, which was set when a note was last activated: it
// may be another note than the one the menu was opened for.
void Commands::setOnTop(bool onTop)
{
    quillo *note = activeNote();
    if (!note)
        return;
    // The item now offers the way back: a note just put on top gets the offer to take it down
    // again.
    m_main.menus().offerOnTop(!onTop);
    if (onTop)
        MakeTopmost(note);
    else
        MakeNotTopmost(note);
    note->topme = onTop;
    note->valuesChanged();
}

// Only the settings change; they reach the store with the next save.
void Commands::defaultSize()
{
    const quillo *note = activeNote();
    if (!note)
        return;
    // A height that does not fit 16 bits, such as 40000 twips against a limit of 32767, gives no
    // value. The default then stays as it was, width included.
    const auto height = roundToInt16(note->heightTwips());
    if (!height)
        return;
    m_state.settings.setDefaultSize(note->widthTwips(), *height);
    m_state.changed();
}

void Commands::saveNoteAs()
{
    const quillo *note = activeNote();
    if (!note)
        return;
    const QString preset =
        savePreset(saveFolder(m_saveFolder), note->captstr, Texts::untitled.in(m_state.settings.language()));
    const auto fileName = m_state.questions.askSaveFileName({preset, QStringLiteral("Text (*.txt)")});
    // No name means that the dialog was cancelled: nothing is written and the remembered folder
    // stays.
    if (!fileName)
        return;
    // The folder is remembered only after a successful write, so the next dialog does not start in
    // one that has just failed.
    if (writeTextFile(*fileName, note->text()))
        m_saveFolder = QFileInfo(*fileName).absolutePath();
    else
        m_state.questions.ask(saveFailedMessage(m_state.settings.language(), *fileName));
}

// The leading :: is needed, because inside the class importNotes() means the member that opens the
// dialog. The free function calls back with a record for each note to add, and its text says what
// was taken.
QString Commands::importFrom(const QList<FoundStore> &stores)
{
    return ::importNotes(m_state, stores, [this](const NoteRecord &record) { m_main.addStoredNote(record); });
}

// Neither asks a question nor checks refusal(), so the caller has to do that first, as the bus
// does.
QString Commands::importFromOutside(const QString &path)
{
    return importFrom(storesToImport(path));
}

void Commands::tellImported(const QString &lines)
{
    m_state.questions.ask(importDoneMessage(lines, m_state.settings.language()));
}

// The empty path asks for the stores that can be found without one. Of these, only the ones the
// user picks in the dialog are imported.
void Commands::importNotes()
{
    frmimport dialog(m_state, storesToImport({}));
    if (dialog.exec() != QDialog::Accepted)
        return;
    tellImported(importFrom(dialog.chosen()));
}

void Commands::exportNotes()
{
    const Language language = m_state.settings.language();
    const std::optional<QString> folder = m_state.questions.askFolder(
        {UiText("export notes", "Notizen exportieren").in(language), saveFolder(m_saveFolder)});
    if (!folder)
        return;
    QList<ExportedNote> notes;
    // Empty slots are skipped. Each note goes along with its caption, made by the same call that
    // gives the bus its captions.
    for (int slot = 1; slot <= m_state.notes.total(); ++slot)
        if (const NoteEntry *note = m_state.notes.live(slot))
            notes.append({note->record, noteCaption(m_state.settings, note->record.text)});
    const ExportResult result = ::exportNotes(*folder, notes, Texts::untitled.in(language));
    // Unlike after saving a single note, the folder is kept even if some notes failed; the message
    // below tells how many.
    m_saveFolder = *folder;
    m_state.questions.ask(exportDoneMessage(*folder, result.written, result.failed, language));
}

void Commands::offerImport()
{
    QList<FoundStore> stores;
    QStringList lines;
    for (const FoundStore &store : storesToImport({}))
        if (!store.read.refused && !store.read.notes.isEmpty()) {
            stores << store;
            lines << foundStoreLine(store.path, store.read, m_state.settings.language());
        }
    // With nothing to offer, the user is not asked at all. Any answer but Yes leaves the notes as
    // they are.
    if (stores.isEmpty()
        || m_state.questions.ask(importOffer(lines.join(QLatin1Char('\n')), m_state.settings.language()))
               != Answer::Yes)
        return;
    tellImported(importFrom(stores));
}

// The text takes a colour that reads on the background picked; both stay with the note.
void Commands::colourNote(std::optional<qint16> back)
{
    quillo *note = activeNote();
    if (!note)
        return;
    // No colour picked means that the note gives up its own two colours and is handed the look
    // from the settings.
    if (!back) {
        note->setColours(std::nullopt, std::nullopt, m_main.noteLook());
        return;
    }
    const NotePaletteColours colours = coloursWithBack(*back, m_state.settings.foreColor());
    note->setColours(colours.back, colours.fore, m_main.noteLook());
}
