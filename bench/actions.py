"""What a user's commands cost, Quillos against the floor of its toolkit.

Quillos and the baseline program (bench/baseline.cpp, given its commands on the
session bus under a name of its own) are started in turn over the same store on
one virtual desktop with a session bus of its own, and given the same commands
over the bus, each timed from the call until the windows it concerns are mapped
(or unmapped) and painted, as the X server tells on one connection
(bench/xwatch.py):

  hide_all_ms      HideAll: every note unmapped
  show_all_ms      ShowAll: every note, hidden ones too, mapped and painted
  overview_ms      ToggleOverview: the list of all notes mapped and painted
  new_note_ms      NewNote: the new note mapped and painted
  key_ms           a key typed into a note of 1990 characters (a letter, then
                   Backspace, in turns) until the note is painted again

A call is made with dbus-send, whose own start-up (a few ms) is in every figure
of both programs. Each is made 2.5 s after the one before, once Quillos has
written the recovery copy that the change before asked for. Where Quillos offers no commands on the bus, its side is n/a.

  python3 bench/actions.py [--sizes 200,1000] [--runs 3] [--build DIR]
"""

import argparse
import contextlib
import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "e2e"))

from desktop import Quillos, VirtualDesktop, write_store  # noqa: E402
from services import SessionBus  # noqa: E402
import run  # noqa: E402
import stores  # noqa: E402
from xwatch import MapWatch  # noqa: E402

PATH = "/org/quillos/Quillos"
INTERFACE = "org.quillos.Quillos"
QUILLOS_NAME = "org.quillos.Quillos"
BASELINE_NAME = "org.quillos.Baseline"
TIMEOUT = 60
KEYS = 6
# Each command is given once the work the one before left behind is done: Quillos writes
# its recovery copy two seconds after a change, and a command that came then would be
# timed with that write.
SETTLE_S = 2.5
LONG_TEXT_LENGTH = 1990
METRICS = ("hide_all_ms", "show_all_ms", "overview_ms", "new_note_ms", "key_ms")


def call(desktop, name, method, *args):
    """Calls a method of the program that owns `name`; true when it answered."""
    result = subprocess.run(
        ["dbus-send", "--session", "--print-reply", f"--dest={name}", PATH,
         f"{INTERFACE}.{method}", *args],
        env=desktop.env, capture_output=True, timeout=TIMEOUT)
    return result.returncode == 0


def owned(desktop, name, wait_s=5):
    """Whether a program holds `name` on the bus, given `wait_s` to take it."""
    deadline = time.monotonic() + wait_s
    while True:
        out = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
            env=desktop.env, capture_output=True, text=True, timeout=TIMEOUT).stdout
        if "true" in out or time.monotonic() > deadline:
            return "true" in out
        time.sleep(0.2)


def long_text():
    words = " ".join(stores.WORDS[i % len(stores.WORDS)] for i in range(LONG_TEXT_LENGTH))
    return words[:LONG_TEXT_LENGTH]


def commands(desktop, watch, pid, name, notes):
    """Times every command given to the program `pid` that owns `name` and shows
    `notes` notes besides its tray icon; returns {metric: ms}."""
    figures = {}
    tray = 1

    # A window counts as painted again once it maps again: those that stay mapped keep
    # what they showed.
    def timed(method, condition, *args):
        time.sleep(SETTLE_S)
        watch.pump(0)
        start = time.monotonic()
        if not call(desktop, name, method, *args):
            raise RuntimeError(f"{name} refused {method}")
        what = lambda: f"{method} ({watch.mapped(pid)} mapped, {watch.painted(pid)} painted)"
        return (watch.wait(condition, TIMEOUT, what) - start) * 1000

    figures["hide_all_ms"] = timed("HideAll", lambda: watch.mapped(pid) <= tray)
    figures["show_all_ms"] = timed(
        "ShowAll", lambda: watch.mapped(pid) >= notes + tray and watch.painted(pid) >= notes + tray)
    shown = watch.mapped(pid)

    def new_window_painted(before):
        """A window of pid mapped that was not among `before`, and painted."""
        return lambda: any(w.mapped and (w.painted or w.hidden)
                           for wid, w in watch.windows.items()
                           if w.pid == pid and wid not in before)

    figures["overview_ms"] = timed("ToggleOverview", new_window_painted(mapped_windows(watch, pid)))
    call(desktop, name, "ToggleOverview")
    watch.wait(lambda: watch.mapped(pid) == shown, TIMEOUT, "the overview closed")
    figures["new_note_ms"] = timed("NewNote", new_window_painted(mapped_windows(watch, pid)),
                                   f"string:{long_text()}")
    figures["key_ms"] = key_figure(desktop, watch, pid)
    return figures


def mapped_windows(watch, pid):
    watch.pump(0)
    return {wid for wid, w in watch.windows.items() if w.pid == pid and w.mapped}


def key_figure(desktop, watch, pid):
    """The median time from a key to the paint of the newest note, typed into."""
    newest = max((wid for wid, w in watch.windows.items() if w.pid == pid and w.mapped),
                 key=lambda wid: watch.windows[wid].mapped_at)
    desktop.click(newest, 60, 60)
    time.sleep(0.5)
    times = []
    for i in range(KEYS):
        watch.forget_paint(newest)
        start = time.monotonic()
        desktop.xdotool("key", "a" if i % 2 == 0 else "BackSpace")
        times.append((watch.wait(lambda: watch.windows[newest].painted, TIMEOUT, "the key's paint")
                      - start) * 1000)
    return statistics.median(times)


@contextlib.contextmanager
def quillos_started(desktop, watch, binary, store, shown, name, timeout=TIMEOUT):
    """Quillos over `store`, its splash clicked away, once its `shown` notes and the tray
    are up and it has gone quiet; the splash is waited for `timeout` seconds."""
    with Quillos(desktop, name=name, binary=binary,
                 runtime_dir=desktop.new_runtime_dir()) as quillos:
        write_store(quillos.store_path, store)
        run.wait_settled(desktop)
        quillos.start()
        watch.wait(lambda: watch.mapped(quillos.pid) >= 1, timeout, "the splash")
        splash = quillos.find_splash()
        desktop.click(splash["id"], splash["width"] // 2, splash["height"] // 2)
        clicked = time.monotonic()
        run.wait_shown(watch, quillos.pid, shown + 1, clicked, exclude={splash["id"]})
        run.wait_quiet(quillos.pid, clicked)
        yield quillos


def measure_quillos(desktop, watch, binary, store, shown, name):
    with quillos_started(desktop, watch, binary, store, shown, name) as quillos:
        if not owned(desktop, QUILLOS_NAME):
            return None
        return commands(desktop, watch, quillos.pid, QUILLOS_NAME, len(store) - 1)


def measure_baseline(desktop, watch, binary, store):
    shown, hidden = stores.shown_notes(store), stores.hidden_notes(store)
    args = ["--service", BASELINE_NAME, "--hidden", run.notes_file(desktop, hidden),
            run.notes_file(desktop, shown)]
    with run.baseline_started(desktop, binary, args) as (proc, told):
        run.wait_shown(watch, proc.pid, len(shown) + 1, told)
        run.wait_quiet(proc.pid, told)
        return commands(desktop, watch, proc.pid, BASELINE_NAME, len(shown) + len(hidden))


def print_table(results):
    header = f"{'N':>5} {'command':<14} {'Quillos':>10} {'baseline':>10} {'Q/B':>6}"
    print(header)
    print("-" * len(header))
    for count, quillos_runs, baseline_runs in results:
        for metric in METRICS:
            b = statistics.median(r[metric] for r in baseline_runs)
            if quillos_runs:
                q = statistics.median(r[metric] for r in quillos_runs)
                cells = f"{q:>10.1f} {b:>10.1f} {q / b:>6.2f}"
            else:
                cells = f"{'n/a':>10} {b:>10.1f} {'n/a':>6}"
            print(f"{count:>5} {metric:<14} {cells}")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sizes", default="200,1000")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--build", type=Path, default=HERE.parent / "build")
    args = parser.parse_args(argv)
    args.build = args.build.resolve()
    quillos_bin = args.build / "quillos"
    baseline_bin = args.build / "bench" / "bench_baseline"
    for binary in (quillos_bin, baseline_bin):
        if not os.access(binary, os.X_OK):
            parser.error(f"no program at {binary}: build it, or give --build")
    os.environ.setdefault("QUILLOS_ARTIFACTS", str(args.build / "bench" / "logs"))

    results = []
    with VirtualDesktop() as desktop, SessionBus(desktop), MapWatch(desktop.display) as watch:
        for count in (int(n) for n in args.sizes.split(",")):
            store = stores.make_store(count)
            shown = stores.shown_count(store)
            quillos_runs, baseline_runs = [], []
            for run_number in range(args.runs):
                print(f"N={count} run {run_number + 1}/{args.runs}", file=sys.stderr, flush=True)
                figures = measure_quillos(desktop, watch, quillos_bin, store, shown,
                                          f"actions-{count}-{run_number}")
                if figures is not None:
                    quillos_runs.append(figures)
                baseline_runs.append(measure_baseline(desktop, watch, baseline_bin, store))
            results.append((count, quillos_runs, baseline_runs))
    print_table(results)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
