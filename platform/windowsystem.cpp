#include "platform/windowsystem.h"

#include <QGuiApplication>

void preferX11WhereReachable()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    // Tried in this order: without a reachable X server the toolkit goes on to Wayland.
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

bool windowPlacesKnown()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
