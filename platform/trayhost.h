#pragma once

#include "core/trayclick.h"

#include <functional>

class QObject;

// The toolkit decides once in a run which kind of tray its icons serve, when the first icon
// is made (or the first question about trays is asked): a StatusNotifierItem host over
// D-Bus if one is registered then, XEmbed otherwise, for good. An icon made while there is
// no tray would never reach a D-Bus tray that comes later (at login the panel often starts
// after the programs), so the program's icon waits for a tray, watched for here without
// the toolkit.

// The tray that was there when it was looked for. Each look asks the session bus, and a bus
// that is slow to answer holds up the start: the answer is handed on, not asked again.
struct TrayFound {
    bool present = false;
    // A StatusNotifierItem host, which shows the program's menu itself.
    bool statusNotifierHost = false;
};

// Whether a StatusNotifierItem host is registered on the session bus.
bool statusNotifierHostRegistered();

// Calls `arrived` once a tray of either kind is there, for as long as `owner` lives: at
// once when there is one, or where none can ever come (a display without trays; then
// nothing is present).
void whenTrayPresent(QObject &owner, const std::function<void(TrayFound)> &arrived);

// What a click on the icon does on the tray that was found, on this desktop.
IconClick iconClickOf(const TrayFound &tray);
