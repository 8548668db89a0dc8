#pragma once

#include <QByteArray>
#include <optional>

// The scale a desktop asks its programs to draw at, as its settings daemon publishes it on
// the X server (the XSETTINGS of Xfce and GNOME), and what of it the toolkit does not do
// already: it scales by itself from the desktop's font resolution (Xft/DPI), which Xfce
// leaves at 96 when it scales. Nothing when there is nothing left to do, or the settings
// cannot be read.
std::optional<double> scaleLeftToToolkit(const QByteArray &xsettings);
