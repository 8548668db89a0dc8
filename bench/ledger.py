"""The soak's ledger: every version of every note the program was given, every
deletion it was told of, and the judgement of a store against them.

A note is a token "nK" in its text; each version of its text carries a token
"vJ" of its own, and knows the version it was made from. A version or a
deletion is a fact; a fact counts once the program has had it (`give`), and a
fact the program had too shortly before a kill -9 to have kept it is excused
(`killed`). The judgement (`judge`) then asks of the store at the end:

  lost          a note of which a version the program had is there neither as
                itself nor as a later version made from it, and no deletion
                the program had covers it
  duplicated    a note that is there more than once, where one of its texts is
                the same version as another or one made from it (versions made
                apart from each other, kept twice, are the merge's choice)
  brought back  a note that is there with the version a deletion the program
                had was made over, or an older one

Showing or hiding every note changes the notes it shows or hides, later than a
deletion made elsewhere that the program had not yet had: such a note may stay
(the change outlives the deletion), or go (it was shown or hidden already). The
program stamps such a change when it next looks at its notes, which a save does
at the latest: a deletion made before then is contested as well.
"""

import re
from dataclasses import dataclass, field

TOKEN = re.compile(r"\b([nv])(\d+)\b")


def tokens(text):
    """(note, version) of a note's text, or None for a text the soak did not write."""
    found = dict(TOKEN.findall(text or ""))
    if "n" not in found or "v" not in found:
        return None
    return int(found["n"]), int(found["v"])


def note_sections(sections):
    """(section name, note, version) of every note a store holds, in order; note and
    version are None where the text is not the soak's."""
    total = int(sections.get("Settings", {}).get("Total", 0) or 0)
    names = [f"Quillo {p}" for p in range(1, total + 1) if f"Quillo {p}" in sections]
    return [(name, *(tokens(sections[name].get("text")) or (None, None))) for name in names]


@dataclass
class Fact:
    note: int
    had_at: float | None = None
    safe: bool = False


@dataclass
class Version(Fact):
    token: int = 0
    parent: int | None = None


@dataclass
class Deletion(Fact):
    id: str = ""
    version: int = 0  # the version the note had where it was deleted
    # Shown or hidden here after it was made, before the program had it: the note may stay.
    contested: bool = False


@dataclass
class NoteLife:
    token: int
    events: list = field(default_factory=list)
    last_seen: str = "never in a store"


@dataclass
class StoreView:
    """What one store file holds, in the ledger's terms."""
    versions: list  # (note, version) of every note section, in order
    deleted_ids: set
    foreign: int  # note sections without tokens


class Ledger:
    def __init__(self, clock):
        self.clock = clock
        self.notes = {}
        self.versions = {}
        self.deletions = {}  # by note id
        self._next = 0
        # Notes shown or hidden since the last save, their change not yet stamped.
        self._unstamped = False

    def _token(self):
        self._next += 1
        return self._next

    def event(self, note, text):
        self.notes[note].events.append(f"{self.clock():7.1f} s  {text}")

    def new_note(self, how):
        """A note of a fresh token with its first version: (note, version)."""
        note = self._token()
        self.notes[note] = NoteLife(note)
        version = self.new_version(note, None, how)
        return note, version.token

    def new_version(self, note, parent, how):
        version = Version(note=note, token=self._token(), parent=parent)
        self.versions[version.token] = version
        self.event(note, f"v{version.token} made ({how}" + (f", from v{parent})" if parent else ")"))
        return version

    def new_deletion(self, note, note_id, version, how):
        deletion = Deletion(note=note, id=note_id, version=version, contested=self._unstamped)
        self.deletions[note_id] = deletion
        self.event(note, f"deleted at v{version} ({how})")
        return deletion

    def unbranched(self, note, version):
        """Whether every version of the note is `version` or one it was made from: beside
        a version made apart from it, what a deletion does is the merge's choice."""
        return all(self.descends(version, v.token) for v in self.versions.values() if v.note == note)

    def deleted(self, note):
        return any(d.note == note for d in self.deletions.values())

    # what a store holds

    def view(self, sections):
        """The StoreView of a store read with desktop.read_store."""
        notes = note_sections(sections)
        versions = [(n, v) for _, n, v in notes if n is not None]
        return StoreView(versions, set(sections.get("Deleted Quillos", {})),
                         len(notes) - len(versions))

    def facts_of(self, view):
        """The facts a store states: its versions and its deletions."""
        facts = [self.versions[v] for _, v in view.versions if v in self.versions]
        return facts + [self.deletions[i] for i in view.deleted_ids if i in self.deletions]

    def seen(self, view, where):
        for note, version in view.versions:
            if note in self.notes:
                self.notes[note].last_seen = f"{self.clock():.1f} s as v{version} in {where}"

    # what the program was given

    def give(self, facts, when, how):
        for fact in facts:
            if fact.had_at is None:
                fact.had_at = when
                self.event(fact.note, f"{self._name(fact)} had by the program ({how})")

    def shown_or_hidden(self, how):
        """Every note shown or hidden here: a change of each that the program shows."""
        self._unstamped = True
        for deletion in self.deletions.values():
            if deletion.had_at is None and not deletion.contested:
                deletion.contested = True
                self.event(deletion.note, f"deletion of {deletion.id[:8]} contested ({how})")

    def saved(self):
        """Everything had so far is written: a kill no longer excuses it, and the notes'
        changes are stamped."""
        self._unstamped = False
        for fact in self._had():
            fact.safe = True

    def killed(self, when, on_disk, window, how):
        """A kill -9 at `when`: what was had less than `window` seconds before and is not
        in the store on disk (`on_disk`, a StoreView) was never the program's to keep."""
        present = set(v for _, v in on_disk.versions)
        for fact in self._had():
            there = (fact.token in present if isinstance(fact, Version)
                     else fact.id in on_disk.deleted_ids)
            if fact.safe or there or when - fact.had_at >= window:
                fact.safe = True
                continue
            self.event(fact.note, f"{self._name(fact)} excused: had {when - fact.had_at:.1f} s"
                                  f" before {how}")
            fact.had_at = None

    def _had(self):
        return [f for f in [*self.versions.values(), *self.deletions.values()]
                if f.had_at is not None]

    @staticmethod
    def _name(fact):
        return f"v{fact.token}" if isinstance(fact, Version) else f"deletion of {fact.id[:8]}"

    # the judgement

    def descends(self, version, ancestor):
        """Whether `version` is `ancestor` or was made from it, at any remove."""
        while version is not None:
            if version == ancestor:
                return True
            version = self.versions[version].parent if version in self.versions else None
        return False

    def judge(self, view):
        """{note: what went wrong} for the final store, by kind."""
        there = {}
        for note, version in view.versions:
            there.setdefault(note, []).append(version)
        faults = {"lost": {}, "duplicated": {}, "brought back": {}}
        for note in self.notes:
            found = there.get(note, [])
            deletions = [d for d in self.deletions.values() if d.note == note and d.had_at is not None]
            back = [v for v in found for d in deletions
                    if not d.contested and self.descends(d.version, v)]
            if back:
                faults["brought back"][note] = f"v{back[0]} is there, deleted at v{deletions[0].version}"
            missing = [v.token for v in self.versions.values()
                       if v.note == note and v.had_at is not None
                       and not any(self.descends(d.version, v.token) for d in deletions)
                       and not any(self.descends(f, v.token) for f in found)]
            if missing:
                faults["lost"][note] = ("the note is gone" if not found else
                                        f"v{max(missing)} is gone, there: "
                                        + ", ".join(f"v{v}" for v in found))
            twice = [(a, b) for i, a in enumerate(found) for b in found[i + 1:]
                     if self.descends(a, b) or self.descends(b, a)]
            if twice:
                faults["duplicated"][note] = f"kept as {', '.join(f'v{v}' for v in found)}"
        return faults
