"""What the X server tells of a program's windows, on one connection.

The benchmark must not load the server whose speed it measures: instead of asking
about every window again and again, it listens. Every top-level window created
on the display is watched from its CreateNotify on for being mapped, unmapped
and destroyed, and, through the Damage extension, for being drawn into. A window
counts as painted once the program has drawn into it since it was last mapped,
or while other windows cover it wholly (there is nothing to draw then).
The program a window belongs to is read once, from its _NET_WM_PID, when the
window is first mapped.

libxcb and libxcb-damage are loaded through ctypes: nothing beyond what the
toolkit itself needs is installed.
"""

import ctypes
import ctypes.util
import os
import select
import time

# Event codes and masks of the core protocol.
CREATE_NOTIFY, DESTROY_NOTIFY, UNMAP_NOTIFY, MAP_NOTIFY = 16, 17, 18, 19
EXPOSE, VISIBILITY_NOTIFY = 12, 15
FULLY_OBSCURED = 2
CW_EVENT_MASK = 1 << 11
STRUCTURE_NOTIFY = 1 << 17
SUBSTRUCTURE_NOTIFY = 1 << 19
EXPOSURE = 1 << 15
VISIBILITY_CHANGE = 1 << 16
MAP_STATE_VIEWABLE = 2
DAMAGE_REPORT_NON_EMPTY = 3


class _Cookie(ctypes.Structure):
    _fields_ = [("sequence", ctypes.c_uint)]


class _ScreenIterator(ctypes.Structure):
    _fields_ = [("data", ctypes.c_void_p), ("rem", ctypes.c_int), ("index", ctypes.c_int)]


def _load(name):
    path = ctypes.util.find_library(name) or f"lib{name}.so"
    return ctypes.CDLL(path)


def _u8(buf, at):
    return ctypes.c_uint8.from_address(buf + at).value


def _u32(buf, at):
    return ctypes.c_uint32.from_address(buf + at).value


class _Window:
    __slots__ = ("pid", "mapped", "painted", "hidden", "mapped_at", "painted_at")

    def __init__(self):
        self.pid = None
        self.mapped = self.painted = self.hidden = False
        self.mapped_at = self.painted_at = None


class MapWatch:
    """Listens to the X server `display` from now on."""

    def __init__(self, display):
        self._xcb = _load("xcb")
        self._libc = ctypes.CDLL(None)
        self._declare()
        self._conn = self._xcb.xcb_connect(display.encode(), None)
        if not self._conn or self._xcb.xcb_connection_has_error(self._conn):
            raise RuntimeError(f"cannot connect to the X server {display}")
        roots = self._xcb.xcb_setup_roots_iterator(self._xcb.xcb_get_setup(self._conn))
        self.root = _u32(roots.data, 0)
        self._pid_atom = self._intern(b"_NET_WM_PID")
        self._damage_event = self._start_damage()
        self.windows = {}
        self._select(self.root, SUBSTRUCTURE_NOTIFY)
        self._xcb.xcb_flush(self._conn)

    def close(self):
        if self._conn:
            self._xcb.xcb_disconnect(self._conn)
            self._conn = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # --- waiting ---------------------------------------------------------------

    def wait(self, condition, timeout, what):
        """Takes events until condition() holds; returns the monotonic time of the
        event that made it hold."""
        deadline = time.monotonic() + timeout
        while not condition():
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError(f"waited {timeout} s for {what() if callable(what) else what}")
            self.pump(left)
        return self.last_event_at

    def pump(self, timeout):
        """Handles the events that came, waiting up to `timeout` seconds for one."""
        fd = self._xcb.xcb_get_file_descriptor(self._conn)
        event = self._xcb.xcb_poll_for_event(self._conn)
        if not event:
            select.select([fd], [], [], timeout)
            event = self._xcb.xcb_poll_for_event(self._conn)
        created = []
        while event:
            self.last_event_at = time.monotonic()
            self._handle(event, created)
            self._libc.free(ctypes.c_void_p(event))
            event = self._xcb.xcb_poll_for_event(self._conn)
        self._catch_up(created)
        # Damage is told again only once what was told is taken away: at once, not at
        # the next request that happens to go out.
        self._xcb.xcb_flush(self._conn)
        if self._xcb.xcb_connection_has_error(self._conn):
            raise RuntimeError("the X connection broke")

    last_event_at = None

    # --- what the windows of a program are --------------------------------------

    def of(self, pid, exclude=()):
        return [w for wid, w in self.windows.items() if w.pid == pid and wid not in exclude]

    def mapped(self, pid, exclude=()):
        return sum(w.mapped for w in self.of(pid, exclude))

    def painted(self, pid, exclude=()):
        return sum(w.mapped and (w.painted or w.hidden) for w in self.of(pid, exclude))

    def forget_paint(self, wid):
        """From now on, window `wid` counts as painted only once drawn into again."""
        self.pump(0)
        self.windows[wid].painted = False
        self._subtract(wid)
        self._xcb.xcb_flush(self._conn)

    @property
    def damage(self):
        return self._damage_event is not None

    # --- events -----------------------------------------------------------------

    def _handle(self, event, created):
        kind = _u8(event, 0) & 0x7F
        if kind == CREATE_NOTIFY and _u32(event, 4) == self.root:
            wid = _u32(event, 8)
            self.windows[wid] = _Window()
            self._select(wid, STRUCTURE_NOTIFY | EXPOSURE | VISIBILITY_CHANGE)
            if self._damage_event is not None:
                self._watch_damage(wid)
            created.append(wid)
        elif kind == MAP_NOTIFY and _u32(event, 4) == _u32(event, 8):
            self._mapped(_u32(event, 8))
        elif kind == UNMAP_NOTIFY and _u32(event, 4) == _u32(event, 8):
            if (w := self.windows.get(_u32(event, 8))) is not None:
                w.mapped = w.painted = w.hidden = False
        elif kind == DESTROY_NOTIFY and _u32(event, 4) == _u32(event, 8):
            self.windows.pop(_u32(event, 8), None)
        elif kind == VISIBILITY_NOTIFY:
            if (w := self.windows.get(_u32(event, 4))) is not None:
                w.hidden = _u8(event, 8) == FULLY_OBSCURED
        elif kind == EXPOSE and self._damage_event is None:
            self._painted(_u32(event, 4))
        elif self._damage_event is not None and kind == self._damage_event:
            wid = _u32(event, 4)
            self._painted(wid)
            self._subtract(wid)

    def _mapped(self, wid):
        w = self.windows.get(wid)
        if w is None:
            return
        if w.pid is None:
            w.pid = self._pid_of(wid)
        w.mapped, w.painted = True, False
        w.mapped_at = self.last_event_at

    def _painted(self, wid):
        w = self.windows.get(wid)
        if w is not None and w.mapped and not w.painted:
            w.painted = True
            w.painted_at = self.last_event_at

    def _catch_up(self, created):
        """A window can be mapped, and drawn, before this connection asked to hear of
        it: those already viewable count as mapped and painted now."""
        if not created:
            return
        self._xcb.xcb_flush(self._conn)
        cookies = [(wid, self._xcb.xcb_get_window_attributes(self._conn, wid)) for wid in created]
        for wid, cookie in cookies:
            reply = self._xcb.xcb_get_window_attributes_reply(self._conn, cookie, None)
            if not reply:
                continue
            viewable = _u8(reply, 26) == MAP_STATE_VIEWABLE
            self._libc.free(ctypes.c_void_p(reply))
            w = self.windows.get(wid)
            if viewable and w is not None and not w.mapped:
                self._mapped(wid)
                self._painted(wid)

    # --- requests ----------------------------------------------------------------

    def _select(self, wid, mask):
        value = ctypes.c_uint32(mask)
        self._xcb.xcb_change_window_attributes(self._conn, wid, CW_EVENT_MASK, ctypes.byref(value))

    def _intern(self, name):
        cookie = self._xcb.xcb_intern_atom(self._conn, 0, len(name), name)
        reply = self._xcb.xcb_intern_atom_reply(self._conn, cookie, None)
        atom = _u32(reply, 8)
        self._libc.free(ctypes.c_void_p(reply))
        return atom

    def _pid_of(self, wid):
        cookie = self._xcb.xcb_get_property(self._conn, 0, wid, self._pid_atom, 6, 0, 1)  # CARDINAL
        reply = self._xcb.xcb_get_property_reply(self._conn, cookie, None)
        if not reply:
            return None
        pid = None
        if self._xcb.xcb_get_property_value_length(reply) >= 4:
            pid = _u32(self._xcb.xcb_get_property_value(reply), 0)
        self._libc.free(ctypes.c_void_p(reply))
        return pid

    def _start_damage(self):
        try:
            self._damage = _load("xcb-damage")
        except OSError:
            return None
        extension = ctypes.c_void_p.in_dll(self._damage, "xcb_damage_id")
        data = self._xcb.xcb_get_extension_data(self._conn, ctypes.addressof(extension))
        if not data or not _u8(data, 8):
            return None
        d = self._damage
        d.xcb_damage_query_version.restype = _Cookie
        d.xcb_damage_query_version.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_uint32]
        d.xcb_damage_query_version_reply.restype = ctypes.c_void_p
        d.xcb_damage_query_version_reply.argtypes = [ctypes.c_void_p, _Cookie, ctypes.c_void_p]
        d.xcb_damage_create.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_uint8]
        d.xcb_damage_create.restype = _Cookie
        d.xcb_damage_subtract.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_uint32]
        d.xcb_damage_subtract.restype = _Cookie
        reply = d.xcb_damage_query_version_reply(self._conn, d.xcb_damage_query_version(self._conn, 1, 1), None)
        if not reply:
            return None
        self._libc.free(ctypes.c_void_p(reply))
        self._damages = {}
        return _u8(data, 10)  # first_event: DamageNotify

    def _watch_damage(self, wid):
        damage = self._xcb.xcb_generate_id(self._conn)
        self._damage.xcb_damage_create(self._conn, damage, wid, DAMAGE_REPORT_NON_EMPTY)
        self._damages[wid] = damage

    def _subtract(self, wid):
        if self._damage_event is not None and wid in self._damages:
            self._damage.xcb_damage_subtract(self._conn, self._damages[wid], 0, 0)

    def _declare(self):
        x = self._xcb
        p, u8, u16, u32 = ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint16, ctypes.c_uint32
        x.xcb_connect.restype = p
        x.xcb_connect.argtypes = [ctypes.c_char_p, p]
        for name in ("xcb_connection_has_error", "xcb_get_file_descriptor", "xcb_flush"):
            getattr(x, name).argtypes = [p]
            getattr(x, name).restype = ctypes.c_int
        x.xcb_disconnect.argtypes = [p]
        x.xcb_get_setup.restype = p
        x.xcb_get_setup.argtypes = [p]
        x.xcb_setup_roots_iterator.restype = _ScreenIterator
        x.xcb_setup_roots_iterator.argtypes = [p]
        x.xcb_poll_for_event.restype = p
        x.xcb_poll_for_event.argtypes = [p]
        x.xcb_generate_id.restype = u32
        x.xcb_generate_id.argtypes = [p]
        x.xcb_get_extension_data.restype = p
        x.xcb_get_extension_data.argtypes = [p, p]
        x.xcb_change_window_attributes.restype = _Cookie
        x.xcb_change_window_attributes.argtypes = [p, u32, u32, p]
        x.xcb_intern_atom.restype = _Cookie
        x.xcb_intern_atom.argtypes = [p, u8, u16, ctypes.c_char_p]
        x.xcb_get_property.restype = _Cookie
        x.xcb_get_property.argtypes = [p, u8, u32, u32, u32, u32, u32]
        x.xcb_get_window_attributes.restype = _Cookie
        x.xcb_get_window_attributes.argtypes = [p, u32]
        for name in ("xcb_intern_atom_reply", "xcb_get_property_reply",
                     "xcb_get_window_attributes_reply"):
            getattr(x, name).restype = p
            getattr(x, name).argtypes = [p, _Cookie, p]
        x.xcb_get_property_value.restype = p
        x.xcb_get_property_value.argtypes = [p]
        x.xcb_get_property_value_length.restype = ctypes.c_int
        x.xcb_get_property_value_length.argtypes = [p]
        self._libc.free.argtypes = [p]


def context_switches(pid):
    """Voluntary and involuntary context switches of all threads of `pid` so far: how
    often the program woke up, or was woken."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                        total += int(line.split()[1])
        except OSError:
            pass  # the thread has ended
    return total
