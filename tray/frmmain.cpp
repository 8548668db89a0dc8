#include "tray/frmmain.h"

#include "about/frmabout.h"
#include "alarm/frmalarm.h"
#include "core/appstate.h"
#include "core/clock.h"
#include "core/convert.h"
#include "core/language.h"
#include "core/lifecycle.h"
#include "core/programicon.h"
#include "core/stringtable.h"
#include "core/traytip.h"
#include "note/quillo.h"
#include "overview/frmoverview.h"
#include "platform/screen.h"
#include "platform/traymenu.h"
#include "settings/frmset.h"
#include "tray/notecommands.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cmath>

namespace {

constexpr int forgottenMenuMs = 10000;
// A new note that would cover an older one moves down by a little more than a caption bar.
constexpr double cascadeStep = 1.2 * 270;

QAction *addItem(QMenu *menu, const char *name, const QString &caption, bool shown = true)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setVisible(shown);
    return action;
}

void addSeparator(QMenu *menu, const char *name, bool shown = true)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(QLatin1String(name));
    separator->setVisible(shown);
}

} // namespace

frmmain::frmmain(AppState &state)
    : m_state(state)
{
    setObjectName(QStringLiteral("frmmain"));
    buildMenus();
    new NoteCommands(m_state, *this);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(forgottenMenuMs);
    m_timer1->setSingleShot(true);
    connect(m_timer1, &QTimer::timeout, m_quillomenu, &QMenu::close);
    connect(m_quillomenu, &QMenu::aboutToHide, m_timer1, &QTimer::stop);
    // However the menu comes up: popped up here, shown by a tray host, or from the overview.
    connect(m_quillomenu, &QMenu::aboutToShow, this, &frmmain::enableTrayItems);

    m_trayIcon = new QSystemTrayIcon(programIcon(), this);
    m_trayIcon->setObjectName(QStringLiteral("trayicon"));
    m_trayIcon->setToolTip(trayTipAtLoad(m_state.total));
    const bool hostShowsMenu = handMenuToTrayHost(*m_trayIcon, *m_quillomenu);
    // Queued, so the menu's own event loop and whatever its commands do (the shut-down
    // removes the icon) run after the icon has finished handling the click.
    connect(
        m_trayIcon, &QSystemTrayIcon::activated, this,
        [this, hostShowsMenu](QSystemTrayIcon::ActivationReason reason) {
            // A double click is the second of two left clicks, and makes a note of its own.
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                trayCallback(leftButtonUp);
            else if (reason == QSystemTrayIcon::Context && !hostShowsMenu)
                trayCallback(rightButtonUp);
        },
        Qt::QueuedConnection);
    m_trayIcon->show();

    m_state.allhiddenflag = false;
    loadlanguagedetails();
    m_state.deletedcount = 0;
}

void frmmain::buildMenus()
{
    m_quillomenu = new QMenu(this);
    m_quillomenu->setObjectName(QStringLiteral("quillomenu"));
    addItem(m_quillomenu, "quilloabout", QStringLiteral("about Quillos..."));
    addItem(m_quillomenu, "quillosettings", QStringLiteral("settings..."));
    addSeparator(m_quillomenu, "sep4");
    addItem(m_quillomenu, "hideall", QStringLiteral("hide all"));
    addItem(m_quillomenu, "showoverview", QStringLiteral("overview"))->setCheckable(true);
    addSeparator(m_quillomenu, "sep10");
    addItem(m_quillomenu, "savequillos", QStringLiteral("save all"));
    addItem(m_quillomenu, "addquillo", QStringLiteral("new"));
    addSeparator(m_quillomenu, "sep5");
    addItem(m_quillomenu, "quillolist", QStringLiteral("Quillos"), false);
    m_listquillos.insert(0, addItem(m_quillomenu, "listquillos(0)", QStringLiteral("no Quillos")));
    addSeparator(m_quillomenu, "sep3", false);

    // The active-note menu pops up on its own, from a note or the overview, never as
    // part of the tray menu.
    m_actquillo = new QMenu(this);
    m_actquillo->setObjectName(QStringLiteral("actquillo"));
    m_actquillo->menuAction()->setObjectName(QStringLiteral("actquillo"));
    m_actquillo->setTitle(QStringLiteral("active Quillo"));
    addItem(m_actquillo, "quilloalarm", QStringLiteral("alarm..."));
    addItem(m_actquillo, "topit", QStringLiteral("set on top"));
    addItem(m_actquillo, "defsize", QStringLiteral("set size as default"));
    addSeparator(m_actquillo, "sep9");
    addItem(m_actquillo, "hideactquillo", QStringLiteral("hide"));
    addItem(m_actquillo, "savequilloas", QStringLiteral("save as..."));
    addSeparator(m_actquillo, "sep23");
    addItem(m_actquillo, "menudel", QStringLiteral("delete"));
    addSeparator(m_actquillo, "sep22", false);
    addItem(m_actquillo, "insobj", QStringLiteral("insert object..."), false)->setEnabled(false);
    m_quillomenu->addMenu(m_actquillo)->setVisible(false);

    addSeparator(m_quillomenu, "sep8");
    addItem(m_quillomenu, "exitquillos", QStringLiteral("E&xit"));

    connect(item("quilloabout"), &QAction::triggered, this, &frmmain::showAbout);
    connect(item("quillosettings"), &QAction::triggered, this, [this] { frmset(m_state, *this).exec(); });
    connect(item("savequillos"), &QAction::triggered, this, &frmmain::saveAllCommand);
    connect(item("addquillo"), &QAction::triggered, this, &frmmain::addnewquillo);
    connect(item("exitquillos"), &QAction::triggered, this, &QWidget::close);
    connect(item("quilloalarm"), &QAction::triggered, this, &frmmain::editAlarm);
}

QAction *frmmain::item(const char *name) const
{
    return findChild<QAction *>(QLatin1String(name));
}

void frmmain::trayCallback(int message)
{
    if (message == rightButtonUp)
        popUpTrayMenu();
    else if (message == leftButtonUp)
        addnewquillo();
}

void frmmain::popUpTrayMenu()
{
    // The menu must not open over an alarm that waits for its OK.
    if (m_state.alarmbusy)
        return;
    m_timer1->start();
    m_quillomenu->exec(QCursor::pos());
    m_timer1->stop();
}

void frmmain::enableTrayItems()
{
    const bool notesLive = m_state.liveCount() != 0;
    item("savequillos")->setEnabled(notesLive);
    item("hideall")->setEnabled(notesLive);
}

void frmmain::modifytooltip(int stnumber)
{
    m_trayIcon->setToolTip(trayTip(stnumber));
}

void frmmain::showTrayMessage(const QString &text)
{
    m_trayIcon->showMessage(QStringLiteral("Quillos"), text, QSystemTrayIcon::Information);
}

void frmmain::loadlanguagedetails()
{
    const qint16 language = m_state.settings.language;
    for (const Caption &caption : trayMenuCaptions)
        item(caption.item)->setText(pickText(language, caption.englishId, caption.germanId));

    const LanguageTexts texts = languageTexts(language);
    hidealltext = texts.hidealltext;
    showalltext = texts.showalltext;
    m_state.setontoptext = texts.setontoptext;
    m_state.notontoptext = texts.notontoptext;
    m_state.untitledtext = texts.untitledtext;
    m_state.mes = texts.mes;

    QAction *hideall = item("hideall");
    hideall->setText(relabelHideAll(hideall->text(), texts));
}

frmmain::~frmmain()
{
    m_state.notes.clear();
}

QAction *frmmain::listquillos(int slot) const
{
    return m_listquillos.value(slot);
}

void frmmain::addListEntry(int slot)
{
    auto *entry = new QAction(m_quillomenu);
    entry->setObjectName(QStringLiteral("listquillos(%1)").arg(slot));
    entry->setCheckable(true);
    m_quillomenu->insertAction(item("sep3"), entry);
    connect(entry, &QAction::triggered, this, [this, slot] { listClicked(slot); });
    m_listquillos.insert(slot, entry);
}

void frmmain::removeListEntry(int slot)
{
    delete m_listquillos.take(slot);
}

void frmmain::popUpActQuillo()
{
    m_actquillo->exec(QCursor::pos());
}

void frmmain::listClicked(int slot)
{
    if (quillo *note = quillo::at(m_state, slot))
        note->setShown(!note->isVisible());
    if (m_state.total > 0)
        updateHideAll();
}

bool frmmain::allhidden() const
{
    bool listed = false;
    for (auto it = m_listquillos.cbegin(); it != m_listquillos.cend(); ++it) {
        if (it.key() == 0)
            continue;
        if (it.value()->isChecked())
            return false;
        listed = true;
    }
    return listed;
}

void frmmain::updateHideAll()
{
    m_state.allhiddenflag = allhidden();
    item("hideall")->setText(m_state.allhiddenflag ? showalltext : hidealltext);
}

QSet<int> frmmain::noteTops() const
{
    QSet<int> tops;
    for (int i = 1; i < m_state.total; ++i)
        if (const quillo *note = quillo::at(m_state, i))
            tops.insert(static_cast<int>(std::lround(note->top())));
    return tops;
}

void frmmain::cascade(quillo &note) const
{
    // Past the screen's bottom the cascade starts again at the top; every step passes an
    // older note, so there are never more steps than notes. The older notes stay where
    // they are meanwhile, so their tops are gathered once, not at every step.
    const QSet<int> tops = noteTops();
    for (int step = 0; step < m_state.total && tops.contains(static_cast<int>(std::lround(note.top()))); ++step) {
        const double next = note.top() + cascadeStep;
        note.setTop(next + note.heightTwips() > screenHeightTwips() ? 0 : next);
    }
}

void frmmain::addnewquillo()
{
    const int slot = ++m_state.total;
    m_state.growNoteTable();
    auto made = std::make_unique<quillo>(m_state, *this, slot);
    quillo &note = *made;
    m_state.notes[static_cast<std::size_t>(slot)] = std::move(made);

    const Settings &settings = m_state.settings;
    note.applyColors(settings);
    note.applyFont(settings);
    note.captstr = m_state.untitledtext;
    note.hasrung = true;
    note.alarmdate = dateValue(m_state.clock.now().date());

    const double defwidth = toNumber(settings.defwidth).value_or(0);
    if (settings.defheight != 0 && defwidth != 0) {
        note.setWidthTwips(defwidth);
        note.setHeightTwips(settings.defheight);
    }
    note.setLeft(screenWidthTwips() / 2 - note.widthTwips() / 2);
    note.setTop(screenHeightTwips() / 2 - note.heightTwips() / 2);
    cascade(note);

    addListEntry(slot);
    listquillos(0)->setVisible(false);
    listquillos(slot)->setText(m_state.untitledtext);
    note.setcaption();
    note.setShown(true);

    modifytooltip(m_state.liveCount());
    updateHideAll();
    if (m_overview)
        m_overview->appendItem(slot, note.captstr);
}

void frmmain::loadOverview()
{
    m_overview = std::make_unique<frmoverview>(m_state, *this);
    const bool shown = textToBoolean(m_state.settings.showoverview).value_or(false);
    if (shown)
        m_overview->show();
    // A click on the item while the notes were loading found no overview to show.
    item("showoverview")->setChecked(shown);
}

void frmmain::showAbout()
{
    frmabout about(m_state);
    about.exec();
}

void frmmain::editAlarm()
{
    if (quillo *note = quillo::at(m_state, m_state.activenote))
        frmalarm::edit(m_state, *note);
}

void frmmain::saveAllCommand()
{
    saveAllOrTell(m_state);
}

void frmmain::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_shutDown)
        return;
    m_shutDown = true;
    // The overview stores its place as it hides.
    if (m_overview)
        m_overview->close();
    saveAllOrTell(m_state);
    m_trayIcon->hide();
    QCoreApplication::exit(0);
}
