"""The overview's search on a real desktop: from a key typed into the search
until the overview has drawn what the search leaves.

Quillos is started on a virtual desktop with a session bus of its own over a
store of N hidden notes (bench/stores.py, with a note that holds "Zahnarzt" in
the middle, the only one with a "z"), its overview is brought up with FindNotes on
the bus, and "zahn" is typed into the search key by key with xdotool, then
Escape. Each key is timed from just before xdotool starts until the overview
is drawn, as the X server tells on one connection (bench/xwatch.py):

  drawn            until its first paint after the key, which shows the box
                   with the key and the list with what is left (the list is
                   laid out before the window paints)
  settled          until its last paint in a row of paints each within 0.2 s
                   of the one before: the box's clear button fades in as the
                   first key comes and out with Escape

for the keys "z" (every note but one leaves the list), "a", "h", "n" (the same
note left) and Escape (every note back). xdotool's own start (a few ms) is in
every figure; what it takes to end is not.

  python3 bench/search.py [--sizes 200,1000] [--runs 5] [--build DIR]
"""

import argparse
import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "e2e"))

from desktop import VirtualDesktop  # noqa: E402
from services import SessionBus  # noqa: E402
import actions  # noqa: E402
import run  # noqa: E402
import stores  # noqa: E402
from xwatch import MapWatch  # noqa: E402

TIMEOUT = 30
OVERVIEW = " Quillos overview"
TYPED = "zahn"
KEYS = [*TYPED, "Escape"]
# A paint this long after the one before is no longer the key's. The text cursor blinks
# half a second after a key, and the next key comes before it.
AFTER_S = 0.2


def search_store(count):
    """Every note hidden, so that none covers the overview (the X server does not tell
    of what is drawn beneath another window): the search's cost is its list's."""
    store = stores.make_store(count)
    for position in range(1, count + 1):
        store[f"Quillo {position}"]["visible"] = "False"
    store[f"Quillo {count // 2 + 1}"]["text"] = "Zahnarzt am Dienstag um 10, Karte mitnehmen"
    return store


def last_paint(watch, wid):
    """The time of the last paint of window `wid` in a row of paints that each
    came within AFTER_S of the one before."""
    watch.wait(lambda: watch.windows[wid].painted, TIMEOUT, "the key's paint")
    last = watch.windows[wid].painted_at
    while True:
        watch.forget_paint(wid)
        deadline = time.monotonic() + AFTER_S
        while not watch.windows[wid].painted and time.monotonic() < deadline:
            watch.pump(deadline - time.monotonic())
        if not watch.windows[wid].painted:
            return last
        last = watch.windows[wid].painted_at


def typed_keys(desktop, watch, overview, runs):
    """{(key, "drawn" or "settled"): [ms, one a run]} for the keys typed into the search."""
    times = {(key, kind): [] for key in KEYS for kind in ("drawn", "settled")}
    for _ in range(runs):
        time.sleep(1)
        for key in KEYS:
            watch.forget_paint(overview)
            start = time.monotonic()
            # Not waited for: the paint is told while xdotool still ends.
            typing = subprocess.Popen(["xdotool", "key", key], env=desktop.env)
            drawn = watch.wait(lambda: watch.windows[overview].painted, TIMEOUT, "the key's paint")
            times[key, "drawn"].append((drawn - start) * 1000)
            times[key, "settled"].append((last_paint(watch, overview) - start) * 1000)
            typing.wait(TIMEOUT)
    return times


def measure(desktop, watch, binary, store, runs, name):
    shown = stores.shown_count(store)
    with actions.quillos_started(desktop, watch, binary, store, shown, name, TIMEOUT) as quillos:
        if not actions.owned(desktop, actions.QUILLOS_NAME):
            raise RuntimeError("Quillos took no name on the bus")
        if not actions.call(desktop, actions.QUILLOS_NAME, "FindNotes", "string:"):
            raise RuntimeError("Quillos refused FindNotes")
        overview = quillos.wait_window(OVERVIEW)["id"]
        watch.wait(lambda: overview in watch.windows and watch.windows[overview].painted,
                   TIMEOUT, "the overview")
        run.wait_quiet(quillos.pid, time.monotonic())
        return typed_keys(desktop, watch, overview, runs)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sizes", default="200,1000")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--build", type=Path, default=HERE.parent / "build")
    args = parser.parse_args(argv)
    binary = args.build.resolve() / "quillos"
    if not os.access(binary, os.X_OK):
        parser.error(f"no program at {binary}: build it, or give --build")
    os.environ.setdefault("QUILLOS_ARTIFACTS", str(args.build.resolve() / "bench" / "logs"))

    print(f"{'N':>5} {'':<8}" + "".join(f"{key:>8}" for key in KEYS))
    with VirtualDesktop() as desktop, SessionBus(desktop), MapWatch(desktop.display) as watch:
        for count in (int(n) for n in args.sizes.split(",")):
            times = measure(desktop, watch, binary, search_store(count), args.runs,
                            f"search-{count}")
            for kind in ("drawn", "settled"):
                print(f"{count:>5} {kind:<8}"
                      + "".join(f"{statistics.median(times[key, kind]):>8.1f}" for key in KEYS), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
