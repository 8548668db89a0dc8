"""Notes made and deleted by the hundred: a tray program runs for months, and
whatever a deleted note leaves behind adds up.

Quillos starts over a store of N notes (bench/stores.py, none kept on top,
deletion without a question) on an Xvfb + icewm desktop. Then, as a user would,
a left click on the tray icon makes a note and a click on its close button
deletes it: W times to warm up, then C times more. Measured once the program
has gone quiet after the start, after the warm-up and after the cycles:

  peak_rss_mb   the program's highest resident size so far (VmHWM)
  rss_mb        its resident size
  x_windows     the windows the X server holds, every program's
                (xwininfo -root -tree)

and printed with what changed per cycle over the C cycles. The first few
notes made bring in for good what the toolkit and the allocator keep (caches,
a heap grown to the size of the largest passing need); the warm-up keeps that
apart. A cycle takes about a second.

  python3 bench/churn.py [--notes 300] [--warmup 5] [--cycles 100] [--build DIR]
"""

import argparse
import re
import sys
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "e2e"))

from desktop import Quillos, VirtualDesktop, wait_until, write_store  # noqa: E402
from run import proc_status_kb, wait_quiet  # noqa: E402
import stores  # noqa: E402

TIMEOUT = 120
# A click on the tray icon that lands while the window manager still holds the
# pointer, right after a window went away, is lost: it is given again after this.
CLICK_AGAIN_S = 3
# The caption bar lies inside a frame of 4 pixels; the close button is 16 x 14
# pixels, 2 pixels below the bar's top and 18 from its right end.
FRAME = 4


def churn_store(count):
    store = stores.make_store(count)
    store["Settings"]["confirmdelete"] = "False"
    # A note kept on top could lie over a new note's close button.
    for name, section in store.items():
        if name.startswith("Quillo "):
            section["ontop"] = "False"
    return store


def x_windows(desktop):
    out = desktop.x("xwininfo", "-root", "-tree")
    return len(re.findall(r"^\s+0x[0-9a-f]+ ", out, re.M))


def figures(desktop, pid):
    return {"peak_rss_mb": proc_status_kb(pid, "VmHWM") / 1024,
            "rss_mb": proc_status_kb(pid, "VmRSS") / 1024,
            "x_windows": x_windows(desktop)}


def untitled_notes(desktop, pid):
    """The viewable windows of `pid` titled "untitled": new notes."""
    out = desktop.x("xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                    "--name", "^untitled$", check=False)
    return [int(w) for w in out.split()]


def gone(desktop, wid):
    info = desktop.window_info(wid)
    return info is None or not info["viewable"]


def delete_note(quillos, wid):
    """Clicks the close button of note `wid` until the note has gone: like the
    tray icon, the button misses a click now and then while the window manager
    is busy with the new window."""
    desktop = quillos.desktop
    deadline = time.monotonic() + TIMEOUT
    while not gone(desktop, wid):
        if time.monotonic() > deadline:
            shot = desktop.screenshot("churn-timeout.png")
            raise TimeoutError(f"note {wid:#x} never went (screen: {shot})")
        info = desktop.window_info(wid)
        if info is None:
            continue
        desktop.click(wid, info["width"] - FRAME - 18 + 8, FRAME + 2 + 7)
        try:
            wait_until(lambda: gone(desktop, wid), CLICK_AGAIN_S, "the note to go")
        except TimeoutError:
            pass


def make_and_delete(quillos, icon, cycles):
    """Makes a note from the tray icon and deletes it, `cycles` times."""
    desktop = quillos.desktop
    made = 0
    while made < cycles:
        desktop.click(icon["id"], icon["width"] // 2, icon["height"] // 2)
        try:
            new = wait_until(lambda: untitled_notes(desktop, quillos.pid),
                             CLICK_AGAIN_S, "a new note")
        except TimeoutError:
            continue
        for wid in new:
            delete_note(quillos, wid)
            made += 1
            if made % 10 == 0:
                print(f"{made} of {cycles}", file=sys.stderr, flush=True)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--notes", type=int, default=300)
    parser.add_argument("--warmup", type=int, default=5)
    parser.add_argument("--cycles", type=int, default=100)
    parser.add_argument("--build", type=Path, default=HERE.parent / "build",
                        help="build folder of the program measured (default %(default)s)")
    args = parser.parse_args(argv)
    binary = args.build.resolve() / "quillos"

    with VirtualDesktop() as desktop:
        with Quillos(desktop, name="churn", binary=binary,
                     runtime_dir=desktop.new_runtime_dir()) as quillos:
            write_store(quillos.store_path, churn_store(args.notes))
            quillos.start()
            quillos.dismiss_splash(TIMEOUT)
            icon = quillos.wait_tray_icon(TIMEOUT)
            wait_quiet(quillos.pid, time.monotonic())
            start = figures(desktop, quillos.pid)
            make_and_delete(quillos, icon, args.warmup)
            wait_quiet(quillos.pid, time.monotonic())
            before = figures(desktop, quillos.pid)
            started = time.monotonic()
            make_and_delete(quillos, icon, args.cycles)
            seconds = time.monotonic() - started
            wait_quiet(quillos.pid, time.monotonic())
            after = figures(desktop, quillos.pid)
            quillos.send_signal(15)
            if quillos.wait_exit(TIMEOUT) != 0:
                raise RuntimeError(f"Quillos failed to shut down:\n{quillos.log()}")
            written = len([s for s in quillos.read_store() if s.startswith("Quillo ")])
            if written != args.notes:
                raise RuntimeError(f"Quillos wrote {written} notes of {args.notes}")

    print(f"{args.notes} notes; a new note deleted {args.warmup} times, then "
          f"{args.cycles} times ({seconds / args.cycles:.2f} s a cycle)")
    print(f"{'':<12} {'start':>9} {'warmed up':>10} {'after':>9} {'per cycle':>10}")
    for name, unit, scale in (("peak_rss_mb", "kB", 1024), ("rss_mb", "kB", 1024),
                              ("x_windows", "", 1)):
        change = (after[name] - before[name]) * scale / args.cycles
        print(f"{name:<12} {start[name]:>9.1f} {before[name]:>10.1f} {after[name]:>9.1f} "
              f"{change:>+7.1f} {unit}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
