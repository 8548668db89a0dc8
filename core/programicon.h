#pragma once

#include <QIcon>

// The program's icon, a small yellow note, drawn at whatever size is asked for so it
// stays crisp on any screen: in the tray, on the splash, on every note.
QIcon programIcon();
