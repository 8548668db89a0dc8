/*
 * Builds the tray menu and the active-note menu, turns clicks on their items into commands, and
 * keeps the tray menu's note list in step with the notes. Caption and check mark of a note are
 * kept by slot, whether or not its menu item exists yet. The items are made when the list is first
 * needed, and from then on along with each new note. What depends on the moment is set as a menu
 * opens: the tray menu looks at the alarm and the number of live notes, the note menu at the
 * active note.
 */
#include "tray/traymenus.h"

#include "core/appstate.h"
#include "core/notetexts.h"
#include "core/texts.h"
#include "platform/menubutton.h"
#include "tray/colourmenu.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int forgottenMenuMs = 10000;

constexpr UiText allWorkspacesText("on all workspaces", "auf allen Arbeitsflächen");
constexpr UiText importText("import notes...", "Notizen importieren...");
constexpr UiText exportText("export notes...", "Notizen exportieren...");
constexpr UiText restoreBackupText("restore from a backup...", "aus einer Sicherung wiederherstellen...");

// The object name stays as it is when labelInLanguage changes the caption, so an item can be found
// by it in either language.
QAction *addItem(QMenu *menu, const char *name, const QString &caption, bool shown = true)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setVisible(shown);
    return action;
}

QAction *addSeparator(QMenu *menu, const char *name, bool shown = true)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(QLatin1String(name));
    separator->setVisible(shown);
    return separator;
}

} // namespace

TrayMenus::TrayMenus(AppState &state, CommandRunner &commands, QWidget *parent)
    : QObject(parent)
    , m_state(state)
    , m_commands(commands)
{
    setObjectName(QStringLiteral("traymenus"));
    // The menus and items must exist before anything below connects to them.
    build();
    connectItems();
    startOnFirstItemFromKeyboard(m_quillomenu);
    startOnFirstItemFromKeyboard(m_items.actquillo);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(forgottenMenuMs);
    m_timer1->setSingleShot(true);
    // Closing the menu ends the exec in popUp. The timer is started only there, so a menu brought
    // up another way has no time limit.
    connect(m_timer1, &QTimer::timeout, m_quillomenu, &QMenu::close);
    connect(m_quillomenu, &QMenu::aboutToHide, m_timer1, &QTimer::stop);
    // However the menu comes up: popped up here, shown by a tray host, or from the overview.
    connect(m_quillomenu, &QMenu::aboutToShow, this, &TrayMenus::makeList);
    // Connected after makeList, and Qt calls slots in the order of their connection: at the first
    // opening the new note entries exist before they are enabled or disabled with the other items.
    connect(m_quillomenu, &QMenu::aboutToShow, this, &TrayMenus::enableTrayItems);
    connect(m_items.actquillo, &QMenu::aboutToShow, this, &TrayMenus::fitToActiveNote);
}

// The captions given here are English and last until labelInLanguage and labelOverviewItem replace
// them.
void TrayMenus::build()
{
    // The menus become children of the parent widget, not of this object, so that widget deletes
    // them.
    QWidget *owner = qobject_cast<QWidget *>(parent());
    MenuItems &i = m_items;
    m_quillomenu = new QMenu(owner);
    m_quillomenu->setObjectName(QStringLiteral("quillomenu"));
    i.quilloabout = addItem(m_quillomenu, "quilloabout", QStringLiteral("about Quillos..."));
    i.quillosettings = addItem(m_quillomenu, "quillosettings", QStringLiteral("settings..."));
    addSeparator(m_quillomenu, "sep4");
    i.hideall = addItem(m_quillomenu, "hideall", QStringLiteral("hide all"));
    i.showoverview = addItem(m_quillomenu, "showoverview", QStringLiteral("overview"));
    i.showoverview->setCheckable(true);
    addSeparator(m_quillomenu, "sep10");
    i.savequillos = addItem(m_quillomenu, "savequillos", QStringLiteral("save all"));
    i.addquillo = addItem(m_quillomenu, "addquillo", QStringLiteral("new"));
    addSeparator(m_quillomenu, "sep5");
    addItem(m_quillomenu, "quillolist", QStringLiteral("Quillos"), false);
    // Key 0 is the placeholder for an empty list; notes have slots from 1, so the two never meet
    // in the same table.
    m_listquillos.insert(0, addItem(m_quillomenu, "listquillos(0)", QStringLiteral("no Quillos")));
    // Hidden, but needed as an anchor: makeEntry inserts note entries in front of it, which puts
    // them after the placeholder and before the import items.
    i.sep3 = addSeparator(m_quillomenu, "sep3", false);

    // The active-note menu pops up on its own, from a note or the overview, never as
    // part of the tray menu.
    i.actquillo = new QMenu(owner);
    i.actquillo->setObjectName(QStringLiteral("actquillo"));
    i.actquillo->menuAction()->setObjectName(QStringLiteral("actquillo"));
    i.actquillo->setTitle(QStringLiteral("active Quillo"));
    i.quilloalarm = addItem(i.actquillo, "quilloalarm", QStringLiteral("alarm..."));
    i.topit = addItem(i.actquillo, "topit", QStringLiteral("set on top"));
    i.defsize = addItem(i.actquillo, "defsize", QStringLiteral("set size as default"));
    addSeparator(i.actquillo, "sep9");
    i.hideactquillo = addItem(i.actquillo, "hideactquillo", QStringLiteral("hide"));
    i.savequilloas = addItem(i.actquillo, "savequilloas", QStringLiteral("save as..."));
    i.allworkspaces = addItem(i.actquillo, "allworkspaces", QStringLiteral("on all workspaces"));
    i.allworkspaces->setCheckable(true);
    i.notecolour = new ColourMenu(i.actquillo);
    i.actquillo->addMenu(i.notecolour);
    addSeparator(i.actquillo, "sep23");
    i.menudel = addItem(i.actquillo, "menudel", QStringLiteral("delete"));
    addSeparator(i.actquillo, "sep22", false);
    addItem(i.actquillo, "insobj", QStringLiteral("insert object..."), false)->setEnabled(false);
    m_quillomenu->addMenu(i.actquillo)->setVisible(false);

    // After the note list, where they leave the places of the items before them as they were.
    addSeparator(m_quillomenu, "sepimport");
    i.importnotes = addItem(m_quillomenu, "importnotes", importText.in(Language::English));
    i.exportnotes = addItem(m_quillomenu, "exportnotes", exportText.in(Language::English));
    addSeparator(m_quillomenu, "sep8");
    // Next to "Exit", so that the items above keep their places.
    i.restorebackup = addItem(m_quillomenu, "restorebackup", QStringLiteral("restore from a backup..."));
    i.exitquillos = addItem(m_quillomenu, "exitquillos", QStringLiteral("E&xit"));
}

// Commands hang on triggered, which comes from a user's click but not from setChecked. Bringing a
// check mark up to date from code therefore runs no command.
void TrayMenus::connectItems()
{
    const struct {
        QAction *item;
        Command command;
    } plain[] = {
        {m_items.quilloabout, Command::About},
        {m_items.quillosettings, Command::Settings},
        {m_items.showoverview, Command::ToggleOverview},
        {m_items.savequillos, Command::SaveAll},
        {m_items.addquillo, Command::NewNote},
        {m_items.exitquillos, Command::Exit},
        {m_items.importnotes, Command::ImportNotes},
        {m_items.exportnotes, Command::ExportNotes},
        {m_items.restorebackup, Command::RestoreBackup},
        {m_items.quilloalarm, Command::EditAlarm},
        {m_items.defsize, Command::DefaultSize},
        {m_items.hideactquillo, Command::ShowOrHideActive},
        {m_items.savequilloas, Command::SaveNoteAs},
        {m_items.menudel, Command::DeleteNote},
        {m_items.allworkspaces, Command::ToggleAllWorkspaces},
    };
    // The command is copied into the lambda, because the table is gone by the time a click comes.
    for (const auto &item : plain)
        connect(item.item, &QAction::triggered, this, [this, command = item.command] { m_commands.run(command); });
    // This item and the next have two meanings. The flag is read at the click, and offerShowAll
    // and offerOnTop set it together with the caption, so the command run is the one the user
    // read.
    connect(m_items.hideall, &QAction::triggered, this,
            [this] { m_commands.run(m_offersShowAll ? Command::ShowAll : Command::HideAll); });
    connect(m_items.topit, &QAction::triggered, this,
            [this] { m_commands.run(m_offersOnTop ? Command::SetOnTop : Command::SetNotOnTop); });
    connect(m_items.notecolour, &ColourMenu::chosen, this,
            [this](std::optional<qint16> back) { m_commands.run(Command::ColourNote, {.colour = back}); });
}

void TrayMenus::popUp(const QPoint &at)
{
    // Started before exec, which returns only once the menu has closed.
    m_timer1->start();
    m_quillomenu->exec(at);
    m_timer1->stop();
}

void TrayMenus::popUpNoteMenu(const QPoint &at)
{
    // A deleted note stays the active note until another is chosen; nothing may act on it.
    if (!m_state.notes.live(m_state.activenote()))
        return;
    m_items.actquillo->exec(at);
}

// Only the alarm caption is taken from the given slot. The rest of the menu, and the check that
// the note is live, go by the active note, so both fit together only when the slot is the active
// one.
void TrayMenus::popUpNoteMenuFor(int slot, const QPoint &at)
{
    const NoteEntry *note = m_state.notes.live(slot);
    if (!note)
        return;
    QAction *alarm = m_items.quilloalarm;
    const NoteRecord &set = note->record;
    alarm->setText(
        alarmItemCaption(alarm->text(), {set.hasrung, set.date, set.time, set.reoccur}, m_state.settings.language()));
    popUpNoteMenu(at);
}

// While an alarm is busy the whole tray menu is disabled, "Exit" included. Otherwise everything is
// enabled first, and then the three items that need a live note are disabled if there is none.
void TrayMenus::enableTrayItems()
{
    const bool free = !m_state.alarmbusy();
    for (QAction *item : m_quillomenu->actions())
        item->setEnabled(free);
    const bool notesLive = m_state.notes.liveCount() != 0;
    m_items.savequillos->setEnabled(free && notesLive);
    m_items.hideall->setEnabled(free && notesLive);
    m_items.exportnotes->setEnabled(free && notesLive);
}

// Runs at each opening, so the items follow changes made since the last one, and it replaces the
// plain "hide" that labelInLanguage puts on the hide/show item.
void TrayMenus::fitToActiveNote()
{
    const NoteEntry *note = m_state.notes.live(m_state.activenote());
    if (!note)
        return;
    const UiText &caption = note->record.visible ? Texts::hideNote : Texts::showNote;
    m_items.hideactquillo->setText(caption.in(m_state.settings.language()));
    m_items.allworkspaces->setChecked(note->record.allworkspaces);
    m_items.notecolour->check(note->record.backcolor);
}

// Makes the list first, so an entry can be asked for before the menu was ever opened. Slot 0 gives
// the placeholder, an unknown slot null.
QAction *TrayMenus::listquillos(int slot)
{
    makeList();
    return m_listquillos.value(slot);
}

void TrayMenus::makeList()
{
    if (m_listMade)
        return;
    m_listMade = true;
    // makeEntry looks up keys that are already in the table, so nothing is inserted while this
    // loop runs over it.
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        makeEntry(it.key());
}

// The slot must already be in m_entries, and its caption and check mark are taken from there. For
// a note in slot 2 the item is named "listquillos(2)".
void TrayMenus::makeEntry(int slot)
{
    const Listed &kept = m_entries[slot];
    auto *entry = new QAction(kept.caption, m_quillomenu);
    entry->setObjectName(QStringLiteral("listquillos(%1)").arg(slot));
    entry->setCheckable(true);
    // Set before toggled is connected, so the kept value is not written back to itself.
    entry->setChecked(kept.checked);
    m_quillomenu->insertAction(m_items.sep3, entry);
    // A click checks or unchecks the entry before its command runs.
    connect(entry, &QAction::toggled, this, [this, slot](bool checked) { m_entries[slot].checked = checked; });
    // The hide/show-all offer is worked out after the command has run, when the check marks can
    // already show its result.
    connect(entry, &QAction::triggered, this, [this, slot] {
        m_commands.run(Command::ShowOrHideNote, {.slot = slot});
        if (m_state.notes.total() > 0)
            updateHideAll();
    });
    m_listquillos.insert(slot, entry);
}

// The kept record comes first, as makeEntry reads it. Before the list is made the record alone is
// enough; makeList turns it into an item later.
void TrayMenus::addEntry(int slot)
{
    m_entries.insert(slot, {});
    if (m_listMade)
        makeEntry(slot);
}

void TrayMenus::removeEntry(int slot)
{
    m_entries.remove(slot);
    // Deleting the action also takes it out of the menu. Before the list is made, take gives null
    // and the delete does nothing.
    delete m_listquillos.take(slot);
}

// The kept caption is updated even when there is no item yet, so makeEntry later finds the latest
// one. A slot that was removed, or never added, is ignored.
void TrayMenus::setEntryText(int slot, const QString &caption)
{
    auto kept = m_entries.find(slot);
    if (kept == m_entries.end())
        return;
    kept->caption = caption;
    if (QAction *entry = m_listquillos.value(slot))
        entry->setText(caption);
}

void TrayMenus::setEntryChecked(int slot, bool checked)
{
    auto kept = m_entries.find(slot);
    if (kept == m_entries.end())
        return;
    kept->checked = checked;
    // This emits toggled, whose handler writes the same value into m_entries again, but not
    // triggered, so the note is not shown or hidden a second time.
    if (QAction *entry = m_listquillos.value(slot))
        entry->setChecked(checked);
}

void TrayMenus::showPlaceholder(bool shown)
{
    m_listquillos.value(0)->setVisible(shown);
}

// Goes by the kept check marks, so it works before the items exist. Three unchecked entries give
// true, one checked among them gives false, and an empty list gives false, so that "hide all" is
// offered when there are no notes.
bool TrayMenus::allhidden() const
{
    for (const Listed &entry : m_entries)
        if (entry.checked)
            return false;
    return !m_entries.isEmpty();
}

// The result also goes to the shared state, from which the main window offers it again when the
// settings dialog is confirmed.
void TrayMenus::updateHideAll()
{
    m_state.allhiddenflag = allhidden();
    offerShowAll(m_state.allhiddenflag);
}

// Also called with an unchanged value, from labelInLanguage, to write the caption in a new
// language.
void TrayMenus::offerShowAll(bool showAll)
{
    m_offersShowAll = showAll;
    m_items.hideall->setText((showAll ? Texts::showAll : Texts::hideAll).in(m_state.settings.language()));
}

void TrayMenus::offerOnTop(bool onTop)
{
    m_offersOnTop = onTop;
    m_items.topit->setText((onTop ? Texts::setOnTop : Texts::notOnTop).in(m_state.settings.language()));
}

void TrayMenus::checkOverview(bool shown)
{
    m_items.showoverview->setChecked(shown);
}

// Captions that depend on a state need more than the table: the two double-meaning items are
// written again from their flags, the hide/show item is corrected when the note menu opens, and
// the alarm item when popUpNoteMenuFor is next called.
void TrayMenus::labelInLanguage()
{
    const Language language = m_state.settings.language();
    const struct {
        QAction *item;
        const UiText &text;
    } captions[] = {
        {m_listquillos.value(0), Texts::noNotes},
        {m_items.addquillo, Texts::newNote},
        {m_items.quillosettings, Texts::settingsItem},
        {m_items.savequillos, Texts::saveAll},
        {m_items.exitquillos, Texts::exit},
        {m_items.quilloalarm, Texts::alarmItem},
        {m_items.defsize, Texts::defaultSize},
        {m_items.actquillo->menuAction(), Texts::activeNote},
        {m_items.quilloabout, Texts::aboutItem},
        {m_items.menudel, Texts::deleteNote},
        {m_items.hideactquillo, Texts::hideNote},
        {m_items.savequilloas, Texts::saveAs},
        {m_items.allworkspaces, allWorkspacesText},
        {m_items.importnotes, importText},
        {m_items.exportnotes, exportText},
        {m_items.restorebackup, restoreBackupText},
    };
    for (const auto &caption : captions)
        caption.item->setText(caption.text.in(language));
    m_items.notecolour->labelIn(language);
    offerShowAll(m_offersShowAll);
    offerOnTop(m_offersOnTop);
}

// Kept apart from labelInLanguage because the main window relabels this item only once the
// overview is allowed.
void TrayMenus::labelOverviewItem(Language language)
{
    m_items.showoverview->setText(Texts::overview.in(language));
}
