"""Quillos against the floor of its toolkit, in one run on one virtual desktop.

For each store size N and each run, Quillos and the baseline program (a tray
icon and a bare note-like window for each note that Quillos shows, with its
text, bench/baseline.cpp) are started in turn on the same Xvfb +
icewm desktop, each with a settings folder and runtime folder of its own, and
measured from outside:

  splash_ms        launch until the splash is viewable (Quillos only)
  ready_ms         splash clicked away (baseline: told to start) until the tray
                   icon and every shown note are mapped
  painted_ms       the same start until each of them has been drawn into since it
                   was mapped (the Damage extension; Expose where it is missing)
  quiet_ms         the same start until the program last used CPU before half
                   a second without any: the windows drawn as well
  peak_rss_mb      the highest resident size up to the end of the idle time
  rss_mb, pss_mb   resident and proportional size after the idle time
  rss_growth_mb    resident size at the end of the idle time minus at its start
  idle_cpu_ms_min  CPU time (user + system) per minute of idle, from 2 s after
                   quiet and 11 s after the last input
  idle_wakeups_s   context switches (voluntary and not, all threads) per second
                   of the same idle time: how often the program woke up
  shutdown_ms      SIGTERM until the process has ended, the store written
                   (Quillos only)

and, in process on the offscreen platform, by bench_store over the same store:

  load_ms          the main window made and the notes loaded, as at start-up
  save_all_ms      "save all" of N notes
  recovery_write_ms  the recovery copy of N notes, written after a change
  shutdown_write_ms  the shut-down: the overview closed and the store written
  tray_menu_first_ms a right click on the tray icon until the menu is shown,
                   the first time (every item laid out)
  tray_menu_ms     the same, opened again

The windows are watched on one X connection that listens for their map and
damage events (bench/xwatch.py): the driver sends the X server no request while
a program starts, beyond one question for each window that maps.

Every figure is the median over the runs, with its min and max; the table gives
Quillos/baseline ratios (for idle CPU the difference, ms a minute). Ratios,
not absolute times, compare: the machine is shared.

  python3 bench/run.py [--sizes 0,20,200,1000] [--runs 5] [--idle 60] [--build DIR]

DIR is the build folder whose quillos and bench programs are measured (default:
build/ beside bench/).
"""

import argparse
import contextlib
import csv
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "e2e"))

from desktop import Quillos, VirtualDesktop, write_store  # noqa: E402
import stores  # noqa: E402
from xwatch import MapWatch, context_switches  # noqa: E402

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
PAGE_KB = os.sysconf("SC_PAGE_SIZE") // 1024
# A run's resident size settles within this long after it went quiet.
SETTLE_S = 2
# Idle begins this long after the last input the program was given (the click on
# the splash, the line that tells the baseline to start): a text cursor blinks
# for ten seconds after the last key or click, as a user at work expects.
INPUT_REST_S = 11
# A program that used no CPU for this long is taken to be done: well above the
# 10 ms a clock tick of /proc's CPU times counts.
QUIET_S = 0.5
READY_TIMEOUT = 120
# How often /proc is read for a program's CPU time while it starts.
POLL_S = 0.02


# --- one process from outside ----------------------------------------------------

def proc_status_kb(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise KeyError(field)


def pss_kb(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as rollup:
            for line in rollup:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime, stime


def wait_shown(watch, pid, count, since, exclude=()):
    """Waits until `count` windows of `pid` other than `exclude` are mapped and
    painted; returns the seconds from `since` to each."""
    mapped = watch.wait(lambda: watch.mapped(pid, exclude) >= count, READY_TIMEOUT,
                        f"{count} windows of {pid} mapped")
    painted = watch.wait(lambda: watch.painted(pid, exclude) >= count, READY_TIMEOUT,
                         f"{count} windows of {pid} painted")
    return mapped - since, painted - since


def wait_quiet(pid, since):
    """Waits until process `pid` has used no CPU for QUIET_S and returns the
    seconds from `since` to its last use: a window is mapped before it is
    drawn, and a program that maps everything first draws afterwards."""
    last_cpu, last_change = cpu_seconds(pid), time.monotonic()
    while time.monotonic() - last_change < QUIET_S:
        time.sleep(POLL_S)
        cpu = cpu_seconds(pid)
        if cpu != last_cpu:
            last_cpu, last_change = cpu, time.monotonic()
        if last_change - since > READY_TIMEOUT:
            raise TimeoutError(f"process {pid} never went quiet")
    return last_change - since


def wait_settled(desktop):
    """Waits until the X server and the window manager are done with what the program
    before left them: the windows of a thousand notes keep them busy for most of a
    second after it ends, and the next program would start on a busy desktop."""
    now = time.monotonic()
    for pid in desktop.server_pids:
        wait_quiet(pid, now)


def idle_figures(pid, idle_s, last_input):
    """Memory and CPU of a program that is ready, over `idle_s` seconds of idle."""
    time.sleep(max(SETTLE_S, last_input + INPUT_REST_S - time.monotonic()))
    rss_before = proc_status_kb(pid, "VmRSS")
    cpu_before = cpu_seconds(pid)
    switches_before = context_switches(pid)
    time.sleep(idle_s)
    cpu = cpu_seconds(pid) - cpu_before
    switches = context_switches(pid) - switches_before
    rss = proc_status_kb(pid, "VmRSS")
    pss = pss_kb(pid)
    return {
        "peak_rss_mb": proc_status_kb(pid, "VmHWM") / 1024,
        "rss_mb": rss / 1024,
        "pss_mb": pss / 1024 if pss is not None else None,
        "rss_growth_mb": (rss - rss_before) / 1024,
        "idle_cpu_ms_min": cpu * 1000 * 60 / idle_s,
        "idle_wakeups_s": switches / idle_s,
    }


# --- the two programs -------------------------------------------------------------

def measure_quillos(desktop, watch, binary, store, shown, idle_s, name):
    with Quillos(desktop, name=name, binary=binary,
                 runtime_dir=desktop.new_runtime_dir()) as quillos:
        write_store(quillos.store_path, store)
        wait_settled(desktop)
        launched = time.monotonic()
        quillos.start()
        # The splash is the program's first window to map.
        watch.wait(lambda: watch.mapped(quillos.pid) >= 1, READY_TIMEOUT, "the splash")
        figures = {"splash_ms": (time.monotonic() - launched) * 1000}
        splash = quillos.find_splash()
        desktop.click(splash["id"], splash["width"] // 2, splash["height"] // 2)
        clicked = time.monotonic()
        # The tray icon is one of the windows; the splash must not count.
        ready, painted = wait_shown(watch, quillos.pid, shown + 1, clicked, exclude={splash["id"]})
        figures["ready_ms"], figures["painted_ms"] = ready * 1000, painted * 1000
        figures["quiet_ms"] = wait_quiet(quillos.pid, clicked) * 1000
        figures.update(idle_figures(quillos.pid, idle_s, clicked))
        stopped = time.monotonic()
        quillos.send_signal(15)
        if quillos.wait_exit(READY_TIMEOUT) != 0:
            raise RuntimeError(f"{name} failed to shut down:\n{quillos.log()}")
        figures["shutdown_ms"] = (time.monotonic() - stopped) * 1000
        written = len([s for s in quillos.read_store() if s.startswith("Quillo ")])
        if written != len(store) - 1:
            raise RuntimeError(f"{name} wrote {written} notes of {len(store) - 1}")
    return figures


def notes_file(desktop, notes):
    """A file of `notes` (stores.shown_notes) as the baseline program reads them:
    each its place, whether on top, a TAB and its text, ended by a NUL."""
    path = Path(tempfile.mkdtemp(dir=desktop.tmp)) / "notes"
    path.write_text("".join(f"{' '.join(map(str, place))} {int(on_top)}\t{text}\0"
                            for place, on_top, text in notes), encoding="utf-8")
    return path


@contextlib.contextmanager
def baseline_started(desktop, binary, args):
    """The baseline program on `desktop`, told to show its windows: yields it and
    the moment it was told; killed on the way out."""
    env = dict(desktop.env, QT_QPA_PLATFORM="xcb",
               XDG_CONFIG_HOME=tempfile.mkdtemp(dir=desktop.tmp),
               XDG_RUNTIME_DIR=str(desktop.new_runtime_dir()))
    wait_settled(desktop)
    proc = subprocess.Popen([str(binary), *map(str, args)], env=env, cwd=desktop.home,
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            start_new_session=True)
    try:
        if proc.stdout.readline().strip() != b"up":
            raise RuntimeError("the baseline program did not start")
        proc.stdin.write(b"go\n")
        proc.stdin.flush()
        yield proc, time.monotonic()
    finally:
        proc.kill()
        proc.wait(10)


def measure_baseline(desktop, watch, binary, notes, idle_s):
    with baseline_started(desktop, binary, [notes_file(desktop, notes)]) as (proc, told):
        # Its tray icon is one of the windows, as Quillos's is.
        ready, painted = wait_shown(watch, proc.pid, len(notes) + 1, told)
        figures = {"ready_ms": ready * 1000, "painted_ms": painted * 1000,
                   "quiet_ms": wait_quiet(proc.pid, told) * 1000}
        figures.update(idle_figures(proc.pid, idle_s, told))
        return figures


def measure_in_process(binary, store, runs, tmp):
    path = Path(tmp) / "store.ini"
    write_store(path, store)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen",
               QT_LOGGING_RULES="qt.qpa.*=false")
    out = subprocess.run([str(binary), str(path), str(runs)], env=env,
                         capture_output=True, text=True, check=True,
                         timeout=READY_TIMEOUT).stdout
    return json.loads(out.strip().splitlines()[-1])


# --- figures into a table ---------------------------------------------------------

def spread(values):
    values = [v for v in values if v is not None]
    if not values:
        return None
    return {"median": statistics.median(values), "min": min(values),
            "max": max(values), "runs": len(values)}


RATIO_METRICS = ("ready_ms", "painted_ms", "quiet_ms", "peak_rss_mb", "rss_mb", "pss_mb")
DIFFERENCE_METRICS = ("idle_cpu_ms_min", "idle_wakeups_s")


def rows_for(count, quillos_runs, baseline_runs, in_process):
    """CSV rows: one per metric and size, Quillos and baseline side by side."""
    rows = []
    metrics = ("splash_ms", "ready_ms", "painted_ms", "quiet_ms", "peak_rss_mb", "rss_mb",
               "pss_mb", "rss_growth_mb", "idle_cpu_ms_min", "idle_wakeups_s", "shutdown_ms")
    for metric in metrics:
        q = spread([r[metric] for r in quillos_runs])
        b = spread([r.get(metric) for r in baseline_runs])
        compare = None
        if q and b:
            if metric in RATIO_METRICS and b["median"] > 0:
                compare = q["median"] / b["median"]
            elif metric in DIFFERENCE_METRICS:
                compare = q["median"] - b["median"]
        rows.append(row(count, metric, q, b, compare))
    for metric in ("load_ms", "save_all_ms", "recovery_write_ms",
                   "shutdown_write_ms", "tray_menu_first_ms", "tray_menu_ms"):
        figure = in_process[metric]
        if not isinstance(figure, dict):
            figure = spread([figure])
        rows.append(row(count, metric, figure, None, None))
    return rows


def row(count, metric, q, b, compare):
    cell = lambda s, k: None if s is None else s[k]
    return {"notes": count, "metric": metric,
            "quillos": cell(q, "median"), "quillos_min": cell(q, "min"),
            "quillos_max": cell(q, "max"),
            "baseline": cell(b, "median"), "baseline_min": cell(b, "min"),
            "baseline_max": cell(b, "max"),
            "compare": compare, "runs": cell(q, "runs")}


def number(value, digits=1):
    return "" if value is None else f"{value:.{digits}f}"


def print_table(rows):
    header = (f"{'N':>5} {'metric':<18} {'Quillos (min-max)':>24} "
              f"{'baseline (min-max)':>24} {'Q/B or Q-B':>10}")
    print(header)
    print("-" * len(header))
    for r in rows:
        # A program at rest wakes a few times a minute: hundredths show it.
        d = 2 if r["metric"] == "idle_wakeups_s" else 1
        q = f"{number(r['quillos'], d)} ({number(r['quillos_min'], d)}-{number(r['quillos_max'], d)})"
        b = ("" if r["baseline"] is None else
             f"{number(r['baseline'], d)} ({number(r['baseline_min'], d)}-{number(r['baseline_max'], d)})")
        compare = number(r["compare"], 2)
        if r["metric"] in DIFFERENCE_METRICS and compare:
            compare = f"{r['compare']:+.2f}"
        print(f"{r['notes']:>5} {r['metric']:<18} {q:>24} {b:>24} {compare:>10}")


def write_csv(rows, path):
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path, "w", newline="") as out:
        writer = csv.DictWriter(out, fieldnames=list(rows[0]))
        writer.writeheader()
        writer.writerows(rows)


# --- the run ------------------------------------------------------------------------

def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sizes", default="0,20,200,1000",
                        help="store sizes, comma-separated (default %(default)s)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle", type=float, default=60,
                        help="seconds of idle measured after ready")
    parser.add_argument("--build", type=Path, default=HERE.parent / "build",
                        help="build folder of the programs measured (default %(default)s)")
    parser.add_argument("--out", type=Path, help="CSV file (default BUILD/bench/results.csv)")
    args = parser.parse_args(argv)
    # The programs run in the desktop's home folder, so a relative folder would miss them.
    args.build = args.build.resolve()
    out = args.out or args.build / "bench" / "results.csv"
    quillos_bin = args.build / "quillos"
    baseline_bin = args.build / "bench" / "bench_baseline"
    store_bin = args.build / "bench" / "bench_store"
    for binary in (quillos_bin, baseline_bin, store_bin):
        if not os.access(binary, os.X_OK):
            parser.error(f"no program at {binary}: build it, or give --build")
    os.environ.setdefault("QUILLOS_ARTIFACTS", str(args.build / "bench" / "logs"))

    rows = []
    with VirtualDesktop() as desktop, MapWatch(desktop.display) as watch:
        for count in (int(n) for n in args.sizes.split(",")):
            store = stores.make_store(count)
            shown = stores.shown_count(store)
            quillos_runs, baseline_runs = [], []
            # Taken in turns, so that a busy spell of the machine hits both.
            for run in range(args.runs):
                print(f"N={count} run {run + 1}/{args.runs}", file=sys.stderr, flush=True)
                quillos_runs.append(measure_quillos(
                    desktop, watch, quillos_bin, store, shown, args.idle, f"bench-{count}-{run}"))
                # The baseline shows the notes that Quillos shows, with their places and texts.
                baseline_runs.append(measure_baseline(desktop, watch, baseline_bin,
                                                      stores.shown_notes(store), args.idle))
            in_process = measure_in_process(store_bin, store, max(args.runs, 5), desktop.tmp)
            rows += rows_for(count, quillos_runs, baseline_runs, in_process)
    print_table(rows)
    write_csv(rows, out)
    print(f"\nCSV: {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
