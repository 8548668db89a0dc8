#include "tray/frmmain.h"

#include "about/frmabout.h"
#include "alarm/frmalarm.h"
#include "core/appstate.h"
#include "core/convert.h"
#include "core/language.h"
#include "core/lifecycle.h"
#include "core/programicon.h"
#include "core/stringtable.h"
#include "core/traytip.h"
#include "core/uitext.h"
#include "note/alarmwatch.h"
#include "note/livenotes.h"
#include "note/quillo.h"
#include "overview/frmoverview.h"
#include "platform/traymenu.h"
#include "settings/frmset.h"
#include "tray/notecommands.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

constexpr int forgottenMenuMs = 10000;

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
    // A tray that shows the menu itself may show it while an alarm waits for its OK.
    m_alarmWatch = new AlarmWatch(m_state, this, [this] { enableTrayItems(); });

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
    m_toolkitTexts.follow(m_state.settings.language);
    m_state.deletedcount = 0;
}

void frmmain::buildMenus()
{
    MenuItems &i = m_items;
    m_quillomenu = new QMenu(this);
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
    m_listquillos.insert(0, addItem(m_quillomenu, "listquillos(0)", QStringLiteral("no Quillos")));
    i.sep3 = addSeparator(m_quillomenu, "sep3", false);

    // The active-note menu pops up on its own, from a note or the overview, never as
    // part of the tray menu.
    i.actquillo = new QMenu(this);
    i.actquillo->setObjectName(QStringLiteral("actquillo"));
    i.actquillo->menuAction()->setObjectName(QStringLiteral("actquillo"));
    i.actquillo->setTitle(QStringLiteral("active Quillo"));
    i.quilloalarm = addItem(i.actquillo, "quilloalarm", QStringLiteral("alarm..."));
    i.topit = addItem(i.actquillo, "topit", QStringLiteral("set on top"));
    i.defsize = addItem(i.actquillo, "defsize", QStringLiteral("set size as default"));
    addSeparator(i.actquillo, "sep9");
    i.hideactquillo = addItem(i.actquillo, "hideactquillo", QStringLiteral("hide"));
    i.savequilloas = addItem(i.actquillo, "savequilloas", QStringLiteral("save as..."));
    addSeparator(i.actquillo, "sep23");
    i.menudel = addItem(i.actquillo, "menudel", QStringLiteral("delete"));
    addSeparator(i.actquillo, "sep22", false);
    addItem(i.actquillo, "insobj", QStringLiteral("insert object..."), false)->setEnabled(false);
    m_quillomenu->addMenu(i.actquillo)->setVisible(false);

    addSeparator(m_quillomenu, "sep8");
    i.exitquillos = addItem(m_quillomenu, "exitquillos", QStringLiteral("E&xit"));

    connect(i.quilloabout, &QAction::triggered, this, &frmmain::showAbout);
    connect(i.quillosettings, &QAction::triggered, this, [this] { settingsDialog()->exec(); });
    connect(i.savequillos, &QAction::triggered, this, &frmmain::saveAllCommand);
    connect(i.addquillo, &QAction::triggered, this, &frmmain::addnewquillo);
    connect(i.exitquillos, &QAction::triggered, this, [this] {
        m_state.exitChosen = true;
        close();
    });
    connect(i.quilloalarm, &QAction::triggered, this, &frmmain::editAlarm);
    connect(i.showoverview, &QAction::triggered, this, [this] {
        if (m_overview)
            m_overview->toggle();
    });
}

void frmmain::trayCallback(int message)
{
    // Clicks given while the notes load wait for the loading (no events run meanwhile);
    // once the shut-down has begun they are no longer taken.
    if (!m_state.running())
        return;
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
    // Nothing acts while an alarm waits for its OK.
    const bool free = !m_state.alarmbusy;
    for (QAction *item : m_quillomenu->actions())
        item->setEnabled(free);
    const bool notesLive = m_state.liveCount() != 0;
    m_items.savequillos->setEnabled(free && notesLive);
    m_items.hideall->setEnabled(free && notesLive);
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
    const struct {
        QAction *item;
        UiText text;
    } captions[] = {
        {listquillos(0), {40, 30}},           {m_items.addquillo, {41, 31}},
        {m_items.quillosettings, {43, 33}},   {m_items.savequillos, {44, 34}},
        {m_items.exitquillos, {45, 35}},      {m_items.quilloalarm, {48, 38}},
        {m_items.defsize, {151, 150}},        {m_items.actquillo->menuAction(), {155, 154}},
        {m_items.quilloabout, {157, 156}},    {m_items.menudel, {158, 159}},
        {m_items.hideactquillo, {273, 272}},  {m_items.savequilloas, {271, 270}},
    };
    for (const auto &caption : captions)
        caption.item->setText(caption.text.in(language));

    const LanguageTexts texts = languageTexts(language);
    hidealltext = texts.hidealltext;
    showalltext = texts.showalltext;
    m_state.setontoptext = texts.setontoptext;
    m_state.notontoptext = texts.notontoptext;
    m_state.untitledtext = texts.untitledtext;
    m_state.mes = texts.mes;

    m_items.hideall->setText(relabelHideAll(m_items.hideall->text(), texts));
}

frmmain::~frmmain()
{
    m_state.notes.clear();
}

QAction *frmmain::listquillos(int slot) const
{
    return m_listquillos.value(slot);
}

void frmmain::popUpActQuillo(const QPoint &at)
{
    // A deleted note stays the active note until another is chosen; nothing may act on it.
    if (!quillo::live(m_state, m_state.activenote))
        return;
    m_items.actquillo->exec(at);
}

void frmmain::listClicked(int slot)
{
    showOrHide(slot);
    if (m_state.total > 0)
        updateHideAll();
}

void frmmain::showOrHide(int slot)
{
    if (quillo *note = quillo::live(m_state, slot))
        note->setShown(!note->isVisible());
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
    m_items.hideall->setText(m_state.allhiddenflag ? showalltext : hidealltext);
}

void frmmain::loadOverview()
{
    m_overview = std::make_unique<frmoverview>(m_state);
    frmoverview *overview = m_overview.get();
    for (int slot = 1; slot <= m_state.total; ++slot)
        if (const quillo *note = quillo::live(m_state, slot))
            overview->appendItem(slot, note->captstr, note->isVisible());
    m_items.showoverview->setText(pickText(m_state.settings.language, 301, 300));
    connect(overview, &frmoverview::newNoteRequested, this, &frmmain::addnewquillo);
    connect(overview, &frmoverview::showOrHideRequested, this, &frmmain::showOrHide);
    connect(overview, &frmoverview::noteChosen, this, [this](int slot) { m_state.activenote = slot; });
    connect(overview, &frmoverview::noteMenuRequested, this, &frmmain::popUpActQuillo);
    connect(overview, &frmoverview::closed, m_items.showoverview, [this] { m_items.showoverview->setChecked(false); });

    const bool shown = textToBoolean(m_state.settings.showoverview).value_or(false);
    if (shown)
        overview->show();
    m_items.showoverview->setChecked(shown);
}

void frmmain::planAlarms()
{
    m_alarmWatch->plan();
}

void frmmain::showAbout()
{
    frmabout about(m_state);
    about.exec();
}

void frmmain::editAlarm()
{
    quillo *note = quillo::live(m_state, m_state.activenote);
    if (!note)
        return;
    frmalarm::edit(m_state, *note);
    // The editor was on top while it was open, which pushed kept-on-top notes down.
    restoreTopmostNotes(m_state);
}

void frmmain::saveAllCommand()
{
    saveAllOrTell(m_state);
}

void frmmain::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_state.phase == AppState::Phase::ShuttingDown)
        return;
    m_state.phase = AppState::Phase::ShuttingDown;
    // The overview stores its place as it hides.
    if (m_overview)
        m_overview->close();
    saveAtShutDown(m_state);
    m_trayIcon->hide();
    QCoreApplication::exit(0);
}
