#include "tray/frmmain.h"

#include "core/alarmwatch.h"
#include "core/appstate.h"
#include "core/lifecycle.h"
#include "core/traytip.h"
#include "note/alarmring.h"
#include "note/livenotes.h"
#include "note/quillo.h"
#include "overview/frmoverview.h"
#include "platform/clockwatch.h"
#include "platform/desktopnotices.h"
#include "platform/pictures.h"
#include "platform/screen.h"
#include "platform/traymenu.h"
#include "platform/windowflags.h"
#include "tray/commands.h"
#include "tray/traymenus.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

frmmain::frmmain(AppState &state)
    : m_state(state)
    , m_commands(std::make_unique<Commands>(state, *this))
{
    setObjectName(QStringLiteral("frmmain"));
    m_menus = new TrayMenus(m_state, *m_commands, this);
    watchAlarms();
    m_wayback = std::make_unique<Wayback>(m_state, *this, this);
    listenToNotes();

    // Monitors and panels come and go while the program runs.
    watchScreenAreas(this, [this] { keepNotesReachable(m_state, screenAreas()); });

    m_trayTip = trayTipAtLoad(m_state.notes.total());
    // Made once there is a tray: the toolkit keeps an icon made earlier off a D-Bus tray.
    whenTrayPresent(*this, [this](TrayFound tray) { makeTrayIcon(tray); });

    m_state.allhiddenflag = false;
    loadlanguagedetails();
    m_toolkitTexts.follow(m_state.settings.language());
}

void frmmain::makeTrayIcon(const TrayFound &tray)
{
    m_tray = tray;
    m_trayIcon = new QSystemTrayIcon(programIcon(), this);
    m_trayIcon->setObjectName(QStringLiteral("trayicon"));
    m_trayIcon->setToolTip(m_trayTip);
    if (tray.statusNotifierHost)
        m_menus->makeList();
    const bool hostShowsMenu = handMenuToTrayHost(*m_trayIcon, *m_menus->trayMenu(), tray);
    // Queued, so the menu's own event loop and whatever its commands do (the shut-down
    // removes the icon) run after the icon has finished handling the click.
    connect(
        m_trayIcon, &QSystemTrayIcon::activated, this,
        [this, hostShowsMenu](QSystemTrayIcon::ActivationReason reason) {
            // A double click is the second of two left clicks, and makes a note of its own.
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                trayCallback(TrayClick::Left);
            else if (reason == QSystemTrayIcon::Context && !hostShowsMenu)
                trayCallback(TrayClick::Right);
        },
        Qt::QueuedConnection);
    m_trayIcon->show();
}

bool frmmain::trayAvailable() const
{
    return m_trayIcon && m_tray.present;
}

void frmmain::trayCallback(TrayClick click)
{
    // Clicks given while the notes load wait for the loading (no events run meanwhile);
    // once the shut-down has begun they are no longer taken.
    if (!m_state.running())
        return;
    // The menu must not open over an alarm that waits for its OK.
    if (click == TrayClick::Right && !m_state.alarmbusy())
        m_menus->popUp(QCursor::pos());
    else if (click == TrayClick::Left)
        m_commands->run(Command::NewNote);
}

void frmmain::modifytooltip(int stnumber)
{
    m_trayTip = trayTip(stnumber);
    if (m_trayIcon)
        m_trayIcon->setToolTip(m_trayTip);
}

void frmmain::showTrayMessage(const QString &text)
{
    if (m_trayIcon)
        m_trayIcon->showMessage(QStringLiteral("Quillos"), text, QSystemTrayIcon::Information);
}

void frmmain::loadlanguagedetails()
{
    m_menus->labelInLanguage();
}

frmmain::~frmmain()
{
    m_state.notes.destroyViews();
}

void frmmain::loadOverview()
{
    m_overviewAllowed = true;
    m_menus->labelOverviewItem(m_state.settings.language());
    const bool shown = m_state.settings.showOverview();
    // It comes up with the start, which leaves the keyboard where the user has it.
    if (shown)
        showLeavingFocus(overview());
    m_menus->checkOverview(shown);
}

frmoverview *frmmain::overview()
{
    if (!m_overview && m_overviewAllowed)
        makeOverview();
    return m_overview.get();
}

void frmmain::makeOverview()
{
    m_overview = std::make_unique<frmoverview>(m_state);
    frmoverview *overview = m_overview.get();
    // Whatever the tray, the keyboard reaches the tray menu's commands here.
    overview->addMenuButton(m_menus->trayMenu());
    if (m_overviewTexts)
        overview->setTexts(*m_overviewTexts);
    // The items say what the note list says.
    const auto &listed = m_menus->listed();
    for (auto it = listed.cbegin(); it != listed.cend(); ++it)
        if (m_state.notes.live(it.key()))
            overview->appendItem(it.key(), it->caption, overviewColour(it.key()), it->checked);
    connect(overview, &frmoverview::newNoteRequested, this, [this] { m_commands->run(Command::NewNote); });
    connect(overview, &frmoverview::showOrHideRequested, this,
            [this](int slot) { m_commands->run(Command::ShowOrHideNote, {.slot = slot}); });
    connect(overview, &frmoverview::bringUpRequested, this,
            [this](int slot) { m_commands->run(Command::BringUpNote, {.slot = slot}); });
    connect(overview, &frmoverview::deleteRequested, this, [this] { m_commands->run(Command::DeleteNote); });
    connect(overview, &frmoverview::recentlyDeletedRequested, m_wayback.get(), &Wayback::showRecentlyDeleted);
    connect(overview, &frmoverview::noteChosen, this, &frmmain::chooseNote);
    connect(overview, &frmoverview::noteMenuRequested, m_menus, &TrayMenus::popUpNoteMenu);
    connect(overview, &frmoverview::closed, m_menus, [this] { m_menus->checkOverview(false); });
}

// The look stays the same object while the settings give the same, so the notes share it.
const NoteLook &frmmain::noteLook()
{
    if (NoteLook next = m_noteLook.with(m_state.settings); !(next == m_noteLook))
        m_noteLook = std::move(next);
    return m_noteLook;
}

void frmmain::watchAlarms()
{
    auto *notices = new DesktopNotices(this);
    m_alarmWatch = new AlarmWatch(m_state, this, [this, notices](int slot) {
        quillo *note = quillo::live(m_state, slot);
        // A tray that shows the menu itself may show it while an alarm waits for its OK.
        return note
               && watchAlarm(
                   m_state, *note, [this] { m_menus->enableTrayItems(); }, notices);
    });
    auto *clock = new ClockWatch(this);
    m_alarmWatch->setClockWatched(clock->seesClockChanges());
    connect(clock, &ClockWatch::changed, m_alarmWatch, &AlarmWatch::plan);
}

void frmmain::planAlarms()
{
    m_alarmWatch->plan();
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
    if (m_trayIcon)
        m_trayIcon->hide();
    QCoreApplication::exit(0);
}
