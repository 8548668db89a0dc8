#pragma once

#include <QString>

// The tray icon's tool tip right after start, from the stored note count ("3 Quillos ").
QString trayTipAtLoad(int total);
// The tool tip after a note was made or deleted, from the live count ("3 Quillos").
QString trayTip(int liveCount);
