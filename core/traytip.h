#pragma once

#include "core/questions.h"

#include <QString>

// The tray icon's tool tip right after start, from the stored note count ("3 Quillos ").
QString trayTipAtLoad(int total);
// The tool tip after a note was made or deleted, from the live count ("3 Quillos").
QString trayTip(int liveCount);

// Tells that there is no tray, and that the overview stands in for it.
Question noTrayMessage(qint16 language);
