"""Stores of N notes as a user's would look after a while: texts of every length
(a word to the full 2000 characters, several lines), some notes hidden, some with
an alarm ahead, some rolled up, spread over the screen. The same N gives the same
store every time."""

import datetime
import random

# The virtual screen is 1280 × 800 pixels at 15 twips a pixel.
TWIPS_PER_PIXEL = 15
SCREEN_TWIPS = (1280 * TWIPS_PER_PIXEL, 800 * TWIPS_PER_PIXEL)
NOTE_TWIPS = (2055, 1425)
# A rolled-up note is its caption bar and frame: 270 + 2 × 4 × 15 twips.
ROLLED_HEIGHT = 390

WORDS = """call dentist about the appointment buy milk bread eggs coffee remember
to send the invoice before friday meeting with the team at ten review the draft
pick up parcel from the post office birthday present for anna renew passport
backup the laptop pay rent water the plants book train tickets ideas for the
weekend ask about the offer phone numbers password hint shopping list garage
keys are in the drawer fix the bike light return library books""".split()

HIDDEN_SHARE = 0.25
ALARM_SHARE = 0.2
ROLLED_SHARE = 0.1


def note_text(rng):
    """Mostly short notes, now and then a long one, lines split by CR LF."""
    length = min(2000, int(rng.paretovariate(1.2) * 25))
    parts, size = [], 0
    while True:
        separator = ("\r\n" if rng.random() < 0.12 else " ") if parts else ""
        word = separator + rng.choice(WORDS)
        if size + len(word) > length:
            return "".join(parts) or word
        parts.append(word)
        size += len(word)


def note_section(rng, today):
    left = rng.uniform(0, SCREEN_TWIPS[0] - NOTE_TWIPS[0])
    top = rng.uniform(0, SCREEN_TWIPS[1] - NOTE_TWIPS[1])
    rolled = rng.random() < ROLLED_SHARE
    section = {
        "text": note_text(rng),
        "left": f"{left:.0f}", "top": f"{top:.0f}",
        "width": NOTE_TWIPS[0],
        "height": ROLLED_HEIGHT if rolled else NOTE_TWIPS[1],
        "oldheight": NOTE_TWIPS[1],
        "visible": "False" if rng.random() < HIDDEN_SHARE else "True",
        "ontop": "True" if rng.random() < 0.05 else "False",
        "hasrung": "True", "ringearly": 5, "reoccur": 0,
        "date": "00:00:00", "time": "00:00:00",
    }
    if rng.random() < ALARM_SHARE:
        due = today + datetime.timedelta(days=rng.randint(1, 60))
        section.update(hasrung="False", date=due.isoformat(),
                       time=f"{rng.randint(7, 20):02d}:{rng.choice((0, 15, 30, 45)):02d}:00",
                       reoccur=rng.choice((0, 0, 0, 1, 2)))
    return section


def make_store(count, today=None):
    """{section: {key: value}} for desktop.write_store: the settings and
    `count` notes."""
    rng = random.Random(count)
    today = today or datetime.date.today()
    store = {"Settings": {"Total": count, "showoverview": "False",
                          "confirmdelete": "True", "language": 0}}
    for position in range(1, count + 1):
        store[f"Quillo {position}"] = note_section(rng, today)
    return store


def shown_notes(store, shown=True):
    """The notes shown at start (or those hidden) as the baseline program shows
    them: (left, top, width, height) in pixels, whether kept on top, and the text,
    its lines split by LF as a text box holds them."""
    notes = []
    for name, section in store.items():
        if name.startswith("Quillo ") and (section["visible"] == "True") == shown:
            place = tuple(round(float(section[key]) / TWIPS_PER_PIXEL)
                          for key in ("left", "top", "width", "height"))
            notes.append((place, section["ontop"] == "True",
                          section["text"].replace("\r\n", "\n")))
    return notes


def hidden_notes(store):
    return shown_notes(store, shown=False)


def shown_count(store):
    return len(shown_notes(store))
