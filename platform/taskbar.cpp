#include "platform/taskbar.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#ifdef QUILLOS_HAVE_XCB
#include <xcb/xcb.h>

#include <algorithm>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

bool hasAtom(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t wanted)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 64);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto *first = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const auto *last = first + xcb_get_property_value_length(reply) / sizeof(xcb_atom_t);
        found = std::find(first, last, wanted) != last;
    }
    free(reply);
    return found;
}

// Asks the window manager to add a state to a window it manages already.
void sendAddState(xcb_connection_t *connection, xcb_window_t id, xcb_atom_t state, xcb_atom_t added)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = state;
    event.data.data32[0] = 1; // add
    event.data.data32[1] = added;
    event.data.data32[3] = 1; // from an application
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
}

// Window managers read _NET_WM_STATE when a window is mapped and drop it when the window
// is withdrawn; Qt merges what it adds itself with what is already there.
void addSkipTaskbarState(QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // An atom stays the same for as long as the connection lives; asking again for each of
    // a thousand notes would wait for the server twice per note.
    static struct {
        xcb_connection_t *connection = nullptr;
        xcb_atom_t state = XCB_ATOM_NONE;
        xcb_atom_t skip = XCB_ATOM_NONE;
    } atoms;
    if (atoms.connection != connection)
        atoms = {connection, atom(connection, "_NET_WM_STATE"), atom(connection, "_NET_WM_STATE_SKIP_TASKBAR")};
    if (atoms.state == XCB_ATOM_NONE || atoms.skip == XCB_ATOM_NONE)
        return;
    // The native window of the moment: the widget's own id is the first one it had.
    const QWindow *handle = window->windowHandle();
    const auto id = static_cast<xcb_window_t>(handle ? handle->winId() : window->winId());
    // Only this program adds the state, so a native window it never gave the state to cannot
    // have it: a window shown for the first time needs no question to the server. Shown
    // again, it may still have it, where the window manager keeps the state over a hide, and
    // would otherwise collect copies.
    const char *const marked = "_quillos_skipTaskbarOn";
    const bool known = window->property(marked).value<WId>() == id;
    const bool mapped = handle && handle->isVisible();
    if (known && (mapped || hasAtom(connection, id, atoms.state, atoms.skip)))
        return;
    // Once mapped, only a native window made anew on the way lacks the state, and only the
    // window manager can give it.
    if (mapped)
        sendAddState(connection, id, atoms.state, atoms.skip);
    else
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, atoms.state, XCB_ATOM_ATOM, 32, 1, &atoms.skip);
    xcb_flush(connection);
    window->setProperty(marked, QVariant::fromValue<WId>(id));
}

} // namespace
#endif

void skipTaskbar(QWidget *window)
{
#ifdef QUILLOS_HAVE_XCB
    addSkipTaskbarState(window);
#else
    Q_UNUSED(window);
#endif
}
