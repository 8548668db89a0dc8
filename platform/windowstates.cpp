#include "platform/windowstates.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QSet>
#include <QWidget>
#include <QWindow>

#ifdef QUILLOS_HAVE_XCB
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct Atoms {
    xcb_connection_t *connection = nullptr;
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t skipTaskbar = XCB_ATOM_NONE;
    xcb_atom_t skipPager = XCB_ATOM_NONE;
    xcb_atom_t type = XCB_ATOM_NONE;
    xcb_atom_t normal = XCB_ATOM_NONE;
    xcb_atom_t utility = XCB_ATOM_NONE;
    xcb_atom_t frameless = XCB_ATOM_NONE;
    xcb_atom_t frameExtents = XCB_ATOM_NONE;
    xcb_atom_t attention = XCB_ATOM_NONE;
    xcb_atom_t desktop = XCB_ATOM_NONE;
    xcb_atom_t currentDesktop = XCB_ATOM_NONE;
};

// Asks for every atom at once: one wait for the server, not one per atom.
Atoms internAtoms(xcb_connection_t *connection)
{
    const char *const names[] = {
        "_NET_WM_STATE",
        "_NET_WM_STATE_SKIP_TASKBAR",
        "_NET_WM_STATE_SKIP_PAGER",
        "_NET_WM_WINDOW_TYPE",
        "_NET_WM_WINDOW_TYPE_NORMAL",
        "_NET_WM_WINDOW_TYPE_UTILITY",
        "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
        "_NET_FRAME_EXTENTS",
        "_NET_WM_STATE_DEMANDS_ATTENTION",
        "_NET_WM_DESKTOP",
        "_NET_CURRENT_DESKTOP",
    };
    constexpr std::size_t count = std::size(names);
    xcb_intern_atom_cookie_t cookies[count];
    for (std::size_t i = 0; i < count; ++i)
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(names[i])), names[i]);
    xcb_atom_t got[count];
    for (std::size_t i = 0; i < count; ++i) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        got[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
    }
    return {connection, got[0], got[1], got[2], got[3], got[4], got[5], got[6], got[7], got[8], got[9], got[10]};
}

// An atom stays the same for as long as the connection lives; asking again for each of a
// thousand notes would wait for the server several times per note.
const Atoms *atoms()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return nullptr;
    static Atoms known;
    if (known.connection != connection)
        known = internAtoms(connection);
    const bool complete = known.state && known.skipTaskbar && known.skipPager && known.type && known.normal
                          && known.utility && known.frameless && known.frameExtents && known.attention && known.desktop
                          && known.currentDesktop;
    return complete ? &known : nullptr;
}

// Whether the atom list that a property request gives back holds an atom.
bool hasAtom(xcb_connection_t *connection, xcb_get_property_cookie_t cookie, xcb_atom_t wanted)
{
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

bool hasAtom(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t wanted)
{
    return hasAtom(connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 64), wanted);
}

xcb_window_t rootOf(const Atoms &a)
{
    return xcb_setup_roots_iterator(xcb_get_setup(a.connection)).data->root;
}

// Asks the window manager to add (or remove) one or two states of a window it manages.
void sendStates(const Atoms &a, xcb_window_t id, bool add, xcb_atom_t first, xcb_atom_t second = XCB_ATOM_NONE)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = a.state;
    event.data.data32[0] = add ? 1 : 0;
    event.data.data32[1] = first;
    event.data.data32[2] = second;
    event.data.data32[3] = 1; // from an application
    xcb_send_event(a.connection, 0, rootOf(a),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
}

// A window manager that tiles ordinary windows (i3) floats a window whose type list names
// "utility" anywhere; every other one takes the first type it knows: "normal", named first.
// The toolkit writes the list anew with every native window and every change of a window's
// flags, from this property of the window (the one its X11 window type attributes set, which
// cannot name "normal"); the native window it has made already gets the list here.
void floatWhereTiled(const Atoms &a, QWidget *window, xcb_window_t id)
{
    const char *const types = "_q_xcb_wm_window_type";
    constexpr int normal = 0x1;
    constexpr int utility = 0x20;
    QWindow *handle = window->windowHandle();
    if (!handle || handle->property(types).isValid())
        return;
    handle->setProperty(types, normal | utility);
    const xcb_atom_t list[] = {a.normal, a.utility, a.frameless};
    const bool frameless = window->windowFlags() & Qt::FramelessWindowHint;
    xcb_change_property(a.connection, XCB_PROP_MODE_REPLACE, id, a.type, XCB_ATOM_ATOM, 32, frameless ? 3 : 2, list);
}

// Window managers read _NET_WM_STATE when a window is mapped and drop it when the window
// is withdrawn; Qt merges what it adds itself with what is already there.
void addSkipStates(const Atoms &a, QWidget *window, xcb_window_t id)
{
    // Only this program adds the states, so a native window it never gave them to cannot
    // have them: a window shown for the first time needs no question to the server. Shown
    // again, it may still have them, where the window manager keeps the states over a hide,
    // and would otherwise collect copies.
    const char *const marked = "_quillos_statesOn";
    const bool known = window->property(marked).value<WId>() == id;
    const QWindow *handle = window->windowHandle();
    const bool mapped = handle && handle->isVisible();
    if (known && (mapped || hasAtom(a.connection, id, a.state, a.skipTaskbar)))
        return;
    // Once mapped, only a native window made anew on the way lacks the states, and only the
    // window manager can give them.
    if (mapped) {
        sendStates(a, id, true, a.skipTaskbar, a.skipPager);
    } else {
        const xcb_atom_t states[] = {a.skipTaskbar, a.skipPager};
        xcb_change_property(a.connection, XCB_PROP_MODE_APPEND, id, a.state, XCB_ATOM_ATOM, 32, 2, states);
    }
    window->setProperty(marked, QVariant::fromValue<WId>(id));
}

// Notes never ask for attention. A window manager may mark a window that maps without the
// focus as demanding it (KWin does, and Mutter where the window overlaps the active one),
// and a desktop shell then tells that the note "is ready"; the mark is taken back as soon
// as it is given.
class AskNoAttention : public QAbstractNativeEventFilter
{
public:
    explicit AskNoAttention(const Atoms &a)
        : m_atoms(a)
    {
    }
    void watch(xcb_window_t id) { m_windows.insert(id); }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            if (change->atom == m_atoms.state && change->state == XCB_PROPERTY_NEW_VALUE
                && m_windows.contains(change->window))
                lookLater(change->window);
            break;
        }
        case XCB_DESTROY_NOTIFY:
            m_windows.remove(reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The states of a thousand notes change as they map together: their states are asked
    // for all at once, in one wait for the server, once the events at hand are handled.
    void lookLater(xcb_window_t id)
    {
        if (m_changed.isEmpty())
            QMetaObject::invokeMethod(
                qGuiApp, [this] { look(); }, Qt::QueuedConnection);
        m_changed.insert(id);
    }

    void look()
    {
        std::vector<std::pair<xcb_window_t, xcb_get_property_cookie_t>> asked;
        for (const xcb_window_t id : std::as_const(m_changed))
            asked.emplace_back(id, xcb_get_property(m_atoms.connection, 0, id, m_atoms.state, XCB_ATOM_ATOM, 0, 64));
        m_changed.clear();
        for (const auto &[id, cookie] : asked)
            if (hasAtom(m_atoms.connection, cookie, m_atoms.attention))
                sendStates(m_atoms, id, false, m_atoms.attention);
        xcb_flush(m_atoms.connection);
    }

    const Atoms &m_atoms;
    // The note windows, as the window manager knows them: the toolkit may make a note's
    // window anew, and forgets one that a deleted note had.
    QSet<xcb_window_t> m_windows;
    QSet<xcb_window_t> m_changed;
};

void askNoAttention(const Atoms &a, xcb_window_t id)
{
    static AskNoAttention filter(a);
    static const bool installed = (qGuiApp->installNativeEventFilter(&filter), true);
    Q_UNUSED(installed);
    filter.watch(id);
}

void addStates(QWidget *window, Tiling tiling)
{
    const Atoms *a = atoms();
    if (!a)
        return;
    // The native window of the moment: the widget's own id is the first one it had.
    const QWindow *handle = window->windowHandle();
    const auto id = static_cast<xcb_window_t>(handle ? handle->winId() : window->winId());
    if (tiling == Tiling::Float) {
        floatWhereTiled(*a, window, id);
        askNoAttention(*a, id);
    }
    addSkipStates(*a, window, id);
    xcb_flush(a->connection);
}

constexpr uint32_t everyDesktop = 0xFFFFFFFF;

// The workspace the user is on, as the window manager tells every program; the first
// where it tells none.
uint32_t currentDesktop(const Atoms &a)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(a.connection, 0, rootOf(a), a.currentDesktop, XCB_ATOM_CARDINAL, 0, 1);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(a.connection, cookie, nullptr);
    uint32_t current = 0;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == sizeof(uint32_t))
        current = *static_cast<const uint32_t *>(xcb_get_property_value(reply));
    free(reply);
    return current;
}

// A window that has not mapped yet tells its workspace itself; without one the window
// manager puts it on the workspace the user is on. A mapped one is moved by the window
// manager alone.
void placeOnWorkspaces(const Atoms &a, const QWindow *handle, xcb_window_t id, bool all)
{
    if (handle && handle->isVisible()) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = a.desktop;
        event.data.data32[0] = all ? everyDesktop : currentDesktop(a);
        event.data.data32[1] = 1; // from an application
        xcb_send_event(a.connection, 0, rootOf(a),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&event));
    } else if (all) {
        xcb_change_property(a.connection, XCB_PROP_MODE_REPLACE, id, a.desktop, XCB_ATOM_CARDINAL, 32, 1,
                            &everyDesktop);
    } else {
        xcb_delete_property(a.connection, id, a.desktop);
    }
    xcb_flush(a.connection);
}

// The frame a window manager gives a window, as it tells every program: left, right, top,
// bottom.
std::optional<QMargins> toldFrame(QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    const Atoms *a = handle ? atoms() : nullptr;
    if (!a)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(handle->winId());
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(a->connection, 0, id, a->frameExtents, XCB_ATOM_CARDINAL, 0, 4);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(a->connection, cookie, nullptr);
    std::optional<QMargins> frame;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4 * sizeof(uint32_t)) {
        const auto *edges = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        frame = QMargins(int(edges[0]), int(edges[2]), int(edges[1]), int(edges[3]));
    }
    free(reply);
    return frame;
}

// The frame that the window manager put round the window, read from the window tree as it
// stands now: the toolkit reads it once, as the window is framed, and a window manager that
// moves the window into its frame only afterwards (i3, on a busy machine) leaves the toolkit
// with a frame that starts where the window does. Only the frame's edges are taken from the
// tree, read together: where the window is, is the toolkit's idea (the place it was last told
// or last asked for), and a frame placed round a place read at another moment would put the
// window beside where it is meant to go.
std::optional<QMargins> marginsInTree(QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    const Atoms *a = handle ? atoms() : nullptr;
    if (!a)
        return std::nullopt;
    xcb_connection_t *c = a->connection;
    const auto own = static_cast<xcb_window_t>(handle->winId());
    xcb_window_t top = own;
    for (;;) {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
        if (!tree)
            return std::nullopt;
        const xcb_window_t parent = tree->parent;
        const bool atRoot = parent == tree->root || parent == XCB_WINDOW_NONE;
        free(tree);
        if (atRoot)
            break;
        top = parent;
    }
    if (top == own)
        return std::nullopt;
    const xcb_get_geometry_cookie_t frameCookie = xcb_get_geometry(c, top);
    const xcb_get_geometry_cookie_t ownCookie = xcb_get_geometry(c, own);
    const xcb_translate_coordinates_cookie_t insideCookie = xcb_translate_coordinates(c, own, top, 0, 0);
    xcb_get_geometry_reply_t *frame = xcb_get_geometry_reply(c, frameCookie, nullptr);
    xcb_get_geometry_reply_t *inner = xcb_get_geometry_reply(c, ownCookie, nullptr);
    xcb_translate_coordinates_reply_t *inside = xcb_translate_coordinates_reply(c, insideCookie, nullptr);
    std::optional<QMargins> margins;
    if (frame && inner && inside) {
        // The window's area within the frame's outer edges, both borders counted.
        const int left = inside->dst_x + frame->border_width;
        const int topEdge = inside->dst_y + frame->border_width;
        const int right = frame->width + 2 * frame->border_width - left - inner->width;
        const int bottom = frame->height + 2 * frame->border_width - topEdge - inner->height;
        // The tree counts device pixels; the window's geometry counts the toolkit's.
        const qreal ratio = handle->devicePixelRatio();
        const auto scaled = [ratio](int pixels) { return int(std::lround(pixels / ratio)); };
        // A window caught on its way into its frame lies partly outside it: no frame yet.
        if (left >= 0 && topEdge >= 0 && right >= 0 && bottom >= 0)
            margins = QMargins(scaled(left), scaled(topEdge), scaled(right), scaled(bottom));
    }
    free(frame);
    free(inner);
    free(inside);
    return margins;
}

} // namespace
#endif

QRect frameGeometry(QWidget *window)
{
#ifdef QUILLOS_HAVE_XCB
    if (const std::optional<QMargins> frame = toldFrame(window))
        return window->geometry().marginsAdded(*frame);
    if (const std::optional<QMargins> frame = marginsInTree(window))
        return window->geometry().marginsAdded(*frame);
    if (atoms())
        return window->geometry();
#endif
    // The toolkit works its idea out from the windows around the window, which may be caught
    // half made: a frame that does not hold the window is none.
    const QRect frame = window->frameGeometry();
    return frame.contains(window->geometry()) ? frame : window->geometry();
}

void skipTaskbarAndPager(QWidget *window, Tiling tiling)
{
#ifdef QUILLOS_HAVE_XCB
    addStates(window, tiling);
#else
    Q_UNUSED(window);
    Q_UNUSED(tiling);
#endif
}

void showOnAllWorkspaces(QWidget *window, bool all)
{
#ifdef QUILLOS_HAVE_XCB
    if (const Atoms *a = atoms()) {
        const QWindow *handle = window->windowHandle();
        placeOnWorkspaces(*a, handle, static_cast<xcb_window_t>(handle ? handle->winId() : window->winId()), all);
    }
#else
    Q_UNUSED(window);
    Q_UNUSED(all);
#endif
}
