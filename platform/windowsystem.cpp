/*
 * Steers the toolkit through environment variables that it reads while the application object is
 * made, so the two functions that set them must run before that. The desktop's scale is read over
 * a short-lived X connection of its own, as the toolkit has none yet: the raw settings go to
 * scaleLeftToToolkit, and its answer, if any, becomes QT_SCALE_FACTOR. Variables that are already
 * set win over both functions. The placement query instead asks which platform was really loaded,
 * so it belongs after the application object is made.
 */
#include "platform/windowsystem.h"

#include "core/desktopscale.h"

#include <QByteArray>
#include <QGuiApplication>
#include <algorithm>
#include <array>

#ifdef QUILLOS_HAVE_XCB
#include <xcb/xcb.h>
#endif

void preferX11WhereReachable()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    // Tried in this order: without a reachable X server the toolkit goes on to Wayland.
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

namespace {

#ifdef QUILLOS_HAVE_XCB
xcb_atom_t atom(xcb_connection_t *connection, const QByteArray &name)
{
    // The 1 asks only for an atom that already exists, so a name no client has used yet gives
    // XCB_ATOM_NONE and is not created on the server.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, quint16(name.size()), name.constData()), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return found;
}

// The settings that the desktop's settings daemon keeps on the window that owns the
// screen's settings selection.
QByteArray xsettingsOf(xcb_connection_t *connection, int screen)
{
    // Each screen has its own selection: screen 0 gives _XSETTINGS_S0.
    const xcb_atom_t selection = atom(connection, "_XSETTINGS_S" + QByteArray::number(screen));
    const xcb_atom_t settings = atom(connection, "_XSETTINGS_SETTINGS");
    if (selection == XCB_ATOM_NONE || settings == XCB_ATOM_NONE)
        return {};
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const xcb_window_t window = owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
    free(owner);
    if (window == XCB_WINDOW_NONE)
        return {};
    // 65536 words of 4 bytes are 262144 bytes; anything beyond that is cut off.
    constexpr quint32 longestSettings = 1 << 16; // in 32-bit words
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, settings, settings, 0, longestSettings), nullptr);
    QByteArray data;
    // A property that is not there comes back with format 0, so the result stays empty.
    if (reply && reply->format == 8)
        data =
            QByteArray(static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    free(reply);
    return data;
}

QByteArray desktopSettings()
{
    int screen = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screen);
    const QByteArray data = xcb_connection_has_error(connection) ? QByteArray() : xsettingsOf(connection, screen);
    // xcb_connect gives an object even when it fails, and that one has to be released too.
    xcb_disconnect(connection);
    return data;
}

bool userChoseScale()
{
    constexpr std::array names{"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                               "QT_ENABLE_HIGHDPI_SCALING"};
    return std::any_of(names.begin(), names.end(), [](const char *name) { return qEnvironmentVariableIsSet(name); });
}
#endif

} // namespace

void followDesktopScale()
{
#ifdef QUILLOS_HAVE_XCB
    // The scale is the X server's to tell: not where the program runs on Wayland by choice.
    const bool onX = qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("xcb")).startsWith(QLatin1String("xcb"));
    // The value "xcb;wayland" passes as X, and so does an unset variable.
    if (userChoseScale() || !onX || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    if (const std::optional<double> scale = scaleLeftToToolkit(desktopSettings()))
        qputenv("QT_SCALE_FACTOR", QByteArray::number(*scale));
#endif
}

bool windowPlacesKnown()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
