"""Nothing lost: the real program driven at random for minutes, with a ledger.

Quillos runs on a virtual desktop of its own with a session bus, over a store in a
folder of its own, and is given at random, a fraction of a second to a few seconds
apart:

  - NewNote over the bus, each note's text holding a token of its own ("soak n12
    v12"), SaveAll, ShowAll and HideAll;
  - the store replaced by rename, as a sync tool delivers another machine's version:
    read from the file as it is, with notes' texts changed (a new version token, and
    the version it was made from named in its history, as the program names it),
    notes added under fresh ids, notes deleted (moved into "Deleted Quillos" with a
    stamp later than the note's; never a note of which a version was made apart, as
    a conflict copy makes one, since what a deletion does beside it is the merge's
    choice), written to a file beside it and renamed over it;
  - conflict copies beside the store ("quillo32.sync-conflict-….ini"), holding a
    version of the store seen earlier, as it was or with notes that still live
    changed and notes added;
  - an empty file and a file of random bytes renamed over the store;
  - kill -9 and a restart, sometimes with the store changed while it is down, and
    now and then a clean quit (Quit) and a restart.

No note is typed into or closed in its window: the program's own edits are left to
the other tests, and every edit and deletion here comes from outside.

At the end the program saves all and quits, and the store is judged against the
ledger (bench/ledger.py): a note lost, kept twice, or brought back after a deletion
fails the run. What the program must keep is only what it had:

  - a note made over the bus is had once NewNote answered;
  - a store renamed over the one before is had once it stayed in place for SEEN_S
    while the program ran, or the program started or saved with it in place; one
    replaced again before that (by another version, an empty or a broken file) was
    never the program's to keep: a sync tool that loses a version loses it;
  - a conflict copy is had once the program moved it aside;
  - what the program had less than RECOVERY_S + GRACE_S before a kill -9 (its
    recovery copy is written RECOVERY_S after a change), and is not in the store on
    disk at that moment, is excused; a save since makes it safe;
  - an empty or broken store is no deletion of the notes.

Every version of a note must be there at the end, itself or as a version made from
it, unless a deletion the program had was made over it or over a later one; two
versions made apart from each other may both be kept, as a conflict is. A seed
repeats the operations and the pauses between them; what the program does in
between depends on the machine's timing, so a run repeats only roughly. On a
failure the history of each note concerned is printed with the seed, and every
operation with its time is in soak-SEED-operations.txt beside the program's logs
(in $QUILLOS_ARTIFACTS, else a temporary folder).

  python3 bench/soak.py [--minutes 30] [--seed N] [--build DIR] [--leave-out KINDS]

--leave-out takes operations out ("empty store,broken store"), to see what else
goes wrong while one fault is known.
"""

import argparse
import datetime
import hashlib
import os
import random
import shutil
import string
import struct
import subprocess
import sys
import time
import uuid
from dataclasses import dataclass
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "e2e"))

from desktop import Quillos, VirtualDesktop, artifacts_dir, read_store, write_store  # noqa: E402
from ledger import Ledger, note_sections  # noqa: E402
from services import Bus, SessionBus  # noqa: E402

RECOVERY_S = 2.0
# A loaded machine writes the recovery copy a little after it is due.
GRACE_S = 1.0
# The program looks at its store a moment after it changed; a busy machine takes longer.
SEEN_S = 2.0
START_TIMEOUT = 90
SCREEN_TWIPS = (19200, 12000)

# How often each operation is chosen, against the others.
WEIGHTS = {"new note": 30, "save all": 8, "show all": 3, "hide all": 3,
           "outside change": 20, "conflict copy": 8, "empty store": 2,
           "broken store": 2, "kill": 3, "quit and restart": 1}


def stamp(seconds):
    return datetime.datetime.fromtimestamp(int(seconds), datetime.timezone.utc).strftime(
        "%Y-%m-%dT%H:%M:%SZ")


def stamp_seconds(text):
    try:
        return datetime.datetime.strptime(text, "%Y-%m-%dT%H:%M:%SZ").replace(
            tzinfo=datetime.timezone.utc).timestamp()
    except (TypeError, ValueError):
        return 0


def version_of(section):
    """The name the program gives a note's version (StoredNote::version): its stamp and
    its values as the program writes them, for the values the soak's notes have."""
    def number(key, default):
        text = section.get(key, default)
        return "%.7g" % struct.unpack("f", struct.pack("f", float(text)))[0]

    def boolean(key, default):
        text = section.get(key, default)
        return "True" if text.lower() == "true" or (text.lower() != "false" and float(text) != 0) else "False"

    alarm = any(key in section for key in ("hasrung", "ringearly", "date", "time", "reoccur"))
    values = [section.get("text", ""), number("left", "0"), number("top", "0"), number("height", "1425"),
              str(int(float(section.get("oldheight", "1425")))), number("width", "2055"),
              boolean("hasrung", "False" if alarm else "True"), str(int(section.get("ringearly", "5"))),
              section.get("date", "00:00:00"), section.get("time", "00:00:00"),
              str(int(section.get("reoccur", "0"))), boolean("visible", "True"), boolean("ontop", "False"),
              boolean("allworkspaces", "True")]
    values += [section[key] for key in ("backcolor", "forecolor") if key in section]
    data = section.get("stamp", "").encode() + b"\0" + b"".join(v.encode() + b"\0" for v in values)
    return hashlib.sha256(data).hexdigest()[:8]


def made_from(section):
    """The history a note changed by this program names: the version it was made from first."""
    return " ".join([version_of(section)] + section.get("history", "").split()[:7])


def readable_store(path):
    """The store's sections, or None when the file is missing, empty or no store."""
    try:
        sections = read_store(path)
    except Exception:  # noqa: BLE001 - a broken file breaks the parser in many ways
        return None
    return sections if "Settings" in sections else None


def rename_over(path, data):
    """Puts `data` (bytes, or sections) at `path` the way a sync tool does: a file
    beside it, renamed over it."""
    temporary = path.with_name(f".syncing.{path.name}.{os.getpid()}.tmp")
    if isinstance(data, bytes):
        temporary.write_bytes(data)
    else:
        write_store(temporary, data)
    os.replace(temporary, path)


@dataclass
class Placed:
    """A store put in place from outside and not yet had by the program."""
    facts: list
    had_at: float | None


class Soak:
    def __init__(self, seed, minutes, binary, left_out=()):
        # The operations and the pauses between them come from a random stream of their
        # own, so that a seed repeats them whatever the stores held on the way; what each
        # operation picks from a store comes from the other.
        self.schedule = random.Random(seed)
        self.rng = random.Random(seed + 1)
        self.seed, self.minutes, self.binary = seed, minutes, binary
        self.t0 = time.monotonic()
        self.ledger = Ledger(self.now)
        self.counts = {name: 0 for name in WEIGHTS}
        self.weights = {name: 0 if name in left_out else w for name, w in WEIGHTS.items()}
        self.skipped = 0
        self.crashes = 0
        self.alarms = 0
        self.failed_calls = 0
        self.starts = 0
        self.pending = None
        self.copies = []  # (path, facts) of conflict copies not yet taken
        self.history = []  # bytes of stores seen, for conflict copies
        self.op = 0
        self.up = False
        self.journal_path = artifacts_dir() / f"soak-{seed}-operations.txt"

    def now(self):
        return time.monotonic() - self.t0

    # the program

    def start(self):
        self.starts += 1
        self.quillos.log_path = artifacts_dir() / f"soak-{self.seed}-{self.starts}.log"
        self.quillos.start().dismiss_splash(START_TIMEOUT)
        self.quillos.wait_for(self.bus.answers, START_TIMEOUT, "the commands on the bus")
        self.up = True
        # What is in place at the start is read by it.
        if self.pending is not None:
            self.pending.had_at = self.now()

    def call(self, method, *args):
        try:
            status, answer = self.bus.call(method, "s" if args else "", *args)
        except subprocess.TimeoutExpired:
            status, answer = -1, "no answer"
        if status != 0:
            print(f"op {self.op}: {method} failed: {answer}", flush=True)
            self.failed_calls += 1
            if "alarm" in str(answer):
                self.answer_alarm()
        return status == 0

    def answer_alarm(self):
        """No note of the soak's has an alarm: one that rings came from nowhere. It is
        counted, and OK'd as a user would, so that the commands are taken again."""
        alarm = self.quillos.find_window("Alarm")
        if alarm:
            self.alarms += 1
            self.quillos.desktop.activate(alarm["id"])
            self.quillos.desktop.key("Return")
            self.quillos.wait_window_gone(alarm["id"])

    def check_alive(self):
        if self.quillos.running():
            return
        self.crashes += 1
        print(f"op {self.op}: the program ended by itself ({self.quillos.proc.returncode});"
              f" log: {self.quillos.log_path}", flush=True)
        self.gone(f"the program's end (op {self.op})")
        self.start()

    def gone(self, how):
        """The program ended without saving: what it had only a moment ago is excused."""
        self.up = False
        self.ledger.killed(self.now(), self.store_view(), RECOVERY_S + GRACE_S, how)
        if self.pending:
            self.pending.had_at = None

    # what the program has had

    def settle(self):
        now = self.now()
        if self.pending and self.pending.had_at is not None and self.pending.had_at <= now:
            self.ledger.give(self.pending.facts, self.pending.had_at,
                             f"store in place {SEEN_S:g} s")
            self.pending = None
        for path, facts in list(self.copies):
            if not path.exists():
                self.ledger.give(facts, now, f"conflict copy {path.name[-11:-4]} moved aside")
                self.copies.remove((path, facts))

    def everything_read(self, how):
        """A save or a clean quit: the program merged what was there, and wrote it."""
        if self.pending:
            self.ledger.give(self.pending.facts, self.now(), how)
            self.pending = None
        self.settle()
        self.ledger.saved()
        self.remember_store(f"the store after {how} (op {self.op})")

    def store_view(self):
        sections = readable_store(self.quillos.store_path)
        return self.ledger.view(sections or {})

    def remember_store(self, where):
        data = self.quillos.store_path.read_bytes()
        sections = readable_store(self.quillos.store_path)
        if sections is not None:
            self.history.append(data)
            self.ledger.seen(self.ledger.view(sections), where)
        return sections

    # operations

    def new_note(self):
        note, version = self.ledger.new_note(f"NewNote, op {self.op}")
        if self.call("NewNote", f"soak n{note} v{version}"):
            self.ledger.give([self.ledger.versions[version]], self.now(), "NewNote answered")

    def save_all(self):
        if self.call("SaveAll"):
            self.everything_read("save all")

    # A call without an answer may have been carried out all the same.
    def show_all(self):
        self.call("ShowAll")
        self.ledger.shown_or_hidden(f"show all, op {self.op}")

    def hide_all(self):
        self.call("HideAll")
        self.ledger.shown_or_hidden(f"hide all, op {self.op}")

    def outside_change(self):
        sections = self.remember_store(f"the store read outside (op {self.op})")
        if sections is None:
            return False
        self.change_notes(sections, edits=self.rng.choice([0, 1, 1, 2]),
                          adds=self.rng.choice([0, 0, 1, 2]), deletes=self.rng.choice([0, 0, 0, 1]))
        self.place(sections)
        return True

    def place(self, data):
        rename_over(self.quillos.store_path, data)
        facts = self.ledger.facts_of(self.ledger.view(data)) if isinstance(data, dict) else []
        self.pending = Placed(facts, self.now() + SEEN_S if self.up else None) if facts else None
        if facts:
            self.history.append(self.quillos.store_path.read_bytes())

    def change_notes(self, sections, edits, adds, deletes, live=None):
        """Changes `sections` as another machine would; `live` limits the edits to notes
        that still live there (a conflict copy made from an older store)."""
        how = f"outside, op {self.op}"
        notes = [(name, n, v) for name, n, v in note_sections(sections)
                 if n is not None and not self.ledger.deleted(n) and (live is None or n in live)]
        once = [(name, n, v) for name, n, v in notes
                if [e[1] for e in notes].count(n) == 1 and self.ledger.unbranched(n, v)]
        for name, note, version in self.rng.sample(once, min(deletes, len(once))):
            section = sections.pop(name)
            when = max(time.time(), stamp_seconds(section.get("stamp")) + 1)
            self.ledger.new_deletion(note, section.get("id", ""), version, how)
            sections.setdefault("Deleted Quillos", {})[section.get("id", "")] = stamp(when)
            notes = [e for e in notes if e[0] != name]
        for name, note, version in self.rng.sample(notes, min(edits, len(notes))):
            made = self.ledger.new_version(note, version, how)
            sections[name].update(text=f"soak n{note} v{made.token}", stamp=stamp(time.time()),
                                  history=made_from(sections[name]))
        for _ in range(adds if (edits or adds or deletes) else 1):
            note, version = self.ledger.new_note(how)
            sections[f"new {note}"] = {
                "text": f"soak n{note} v{version}", "id": str(uuid.UUID(int=self.rng.getrandbits(128))),
                "stamp": stamp(time.time()), "visible": self.rng.choice(["True", "False"]),
                "hasrung": "True", "left": self.rng.randrange(SCREEN_TWIPS[0] - 3000),
                "top": self.rng.randrange(SCREEN_TWIPS[1] - 2000)}
        renumber(sections)

    def conflict_copy(self):
        if not self.history:
            return False
        older = self.rng.choice(self.history[-10:])
        name = (f"quillo32.sync-conflict-{datetime.datetime.now():%Y%m%d-%H%M%S}-"
                + "".join(self.rng.choices(string.ascii_uppercase, k=7)) + ".ini")
        path = self.quillos.store_path.with_name(name)
        if self.rng.random() < 0.5:
            rename_over(path, older)
        else:
            current = self.store_view()
            temporary = path.with_name(".older.tmp")
            temporary.write_bytes(older)
            sections = readable_store(temporary)
            temporary.unlink()
            self.change_notes(sections, edits=self.rng.choice([1, 2]), adds=self.rng.choice([0, 1]),
                              deletes=0, live={n for n, _ in current.versions})
            rename_over(path, sections)
        self.copies.append((path, self.ledger.facts_of(self.ledger.view(readable_store(path) or {}))))
        return True

    def empty_store(self):
        self.place(b"")

    def broken_store(self):
        size = self.rng.randrange(16, 4096)
        self.place(bytes(self.rng.getrandbits(8) for _ in range(size)))

    def kill(self):
        self.settle()
        self.quillos.proc.kill()
        self.quillos.proc.wait(10)
        self.gone(f"kill -9 (op {self.op})")
        if self.schedule.random() < 0.4:
            self.schedule.choice([self.outside_change, self.conflict_copy])()
        self.start()

    def quit_and_restart(self):
        if self.call("Quit"):
            self.quillos.wait_exit(60)
            self.up = False
            self.everything_read("a clean quit")
            self.start()

    # the run

    def run(self):
        with VirtualDesktop() as desktop, SessionBus(desktop):
            self.bus = Bus(desktop)
            # The merge tells in its log what it decided for each note: the log is what
            # a failure is read by.
            with Quillos(desktop, name=f"soak-{self.seed}", binary=self.binary,
                         runtime_dir=desktop.new_runtime_dir(),
                         env={"QT_LOGGING_RULES": "quillos.merge.debug=true"}) as self.quillos:
                self.start()
                with open(self.journal_path, "w") as self.journal:
                    self.drive()
                verdict = self.finish()
                if verdict:
                    kept = artifacts_dir() / f"soak-{self.seed}-config"
                    shutil.rmtree(kept, ignore_errors=True)
                    shutil.copytree(self.quillos.config_home, kept)
                    print(f"the store and its folder are kept in {kept}")
        return verdict

    def drive(self):
        actions = {"new note": self.new_note, "save all": self.save_all,
                   "show all": self.show_all, "hide all": self.hide_all,
                   "outside change": self.outside_change, "conflict copy": self.conflict_copy,
                   "empty store": self.empty_store, "broken store": self.broken_store,
                   "kill": self.kill, "quit and restart": self.quit_and_restart}
        names, weights = list(self.weights), list(self.weights.values())
        end = self.minutes * 60
        while self.now() < end:
            self.op += 1
            self.check_alive()
            self.settle()
            name = self.schedule.choices(names, weights)[0]
            self.journal.write(f"{self.now():7.1f} s  op {self.op}: {name}\n")
            if actions[name]() is False:
                self.skipped += 1
            else:
                self.counts[name] += 1
            pause = (self.schedule.uniform(0.05, 1.0) if self.schedule.random() < 0.7
                     else self.schedule.uniform(1, 4))
            time.sleep(pause)

    def finish(self):
        self.op += 1
        self.check_alive()
        self.settle()
        if not (self.call("SaveAll") and self.call("Quit")):
            self.quillos.send_signal(15)
        self.quillos.wait_exit(60)
        self.everything_read("the last save and quit")
        left = [path.name for path, _ in self.copies]
        final = self.store_view()
        faults = self.ledger.judge(final)
        return self.report(faults, final, left)

    def report(self, faults, final, left):
        notes = len(self.ledger.notes)
        print(f"operations {sum(self.counts.values())}, notes {notes}, kills {self.counts['kill']}, "
              + ", ".join(f"{kind} {len(found)}" for kind, found in faults.items()))
        print("by kind: " + ", ".join(f"{name} {n}" for name, n in self.counts.items())
              + f"; skipped {self.skipped}; notes in the store {len(final.versions)}"
              + f", not the soak's {final.foreign}")
        failed = any(faults.values()) or self.crashes or left or self.alarms or final.foreign
        print(f"commands that failed {self.failed_calls}, alarms rung {self.alarms}")
        if final.foreign:
            print(f"notes in the store that nobody made: {final.foreign}")
        if self.crashes:
            print(f"the program ended by itself {self.crashes} times")
        if left:
            print(f"conflict copies never taken: {', '.join(left)}")
        for kind, found in faults.items():
            for note, what in sorted(found.items()):
                life = self.ledger.notes[note]
                print(f"\nn{note} {kind}: {what}; last seen {life.last_seen}")
                for event in life.events:
                    print(f"    {event}")
        if failed:
            print(f"\nseed {self.seed}: python3 bench/soak.py --seed {self.seed}"
                  f" --minutes {self.minutes:g}; the operations in {self.journal_path},"
                  f" the program's logs in {artifacts_dir()}/soak-{self.seed}-*.log")
        return 1 if failed else 0


def renumber(sections):
    """Numbers the note sections 1, 2, … again in their order, and sets the total."""
    notes = [sections.pop(name) for name in [n for n in list(sections)
                                              if n.startswith("Quillo ") or n.startswith("new ")]]
    for position, section in enumerate(notes, 1):
        sections[f"Quillo {position}"] = section
    sections["Settings"]["Total"] = len(notes)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--minutes", type=float, default=30)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--build", type=Path, default=HERE.parent / "build",
                        help="the build folder whose quillos runs")
    parser.add_argument("--leave-out", default="", metavar="KINDS",
                        help="operations never chosen, separated by commas: "
                             + ", ".join(WEIGHTS))
    args = parser.parse_args(argv)
    left_out = [kind.strip() for kind in args.leave_out.split(",") if kind.strip()]
    unknown = set(left_out) - set(WEIGHTS)
    if unknown:
        parser.error(f"no such operation: {', '.join(sorted(unknown))}")
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 31)
    print(f"seed {seed}, {args.minutes:g} minutes", flush=True)
    return Soak(seed, args.minutes, args.build.resolve() / "quillos", left_out).run()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
