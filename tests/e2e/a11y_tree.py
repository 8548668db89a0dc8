"""What a screen reader sees of one program, and what it can do there. Run
with the system's Python, which has pyatspi, on the session bus the program
uses:

  python3 a11y_tree.py PID
      prints the program's accessible objects as JSON, nested
      {"role", "name", "description", "text", "actions", "extents", "focused",
      "children"} (text: what it holds as text, or null; extents: x, y, width,
      height on the screen, or null; focused: whether the keyboard is on it),
      or null when the program has not published itself;
  python3 a11y_tree.py PID press ROLE NAME
      does the "press" action of the first object with that role and name, as
      a screen reader's user would; exits with 1 when there is none."""

import json
import sys

import pyatspi
from gi.repository import GLib


# Objects come and go while the tree is read (a window opening or closing): one that
# is gone by the time it is asked has no actions, no place and no children.
GONE = (NotImplementedError, GLib.GError)


def actions(accessible):
    try:
        action = accessible.queryAction()
        return [action.getName(i) for i in range(action.nActions)]
    except GONE:
        return []


def extents(accessible):
    try:
        box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except GONE:
        return None
    return [box.x, box.y, box.width, box.height]


def text(accessible):
    try:
        held = accessible.queryText()
        return held.getText(0, held.characterCount)
    except GONE:
        return None


def focused(accessible):
    try:
        return accessible.getState().contains(pyatspi.STATE_FOCUSED)
    except GONE:
        return False


def children(accessible):
    try:
        return [accessible.getChildAtIndex(i)
                for i in range(accessible.childCount)]
    except GONE:
        return []


def node(accessible):
    try:
        role, name = accessible.getRoleName(), accessible.name
        description = accessible.description
    except GONE:
        return None
    below = (node(child) for child in children(accessible) if child is not None)
    return {"role": role, "name": name, "description": description,
            "text": text(accessible), "actions": actions(accessible),
            "extents": extents(accessible), "focused": focused(accessible),
            "children": [child for child in below if child is not None]}


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def find(accessible, role, name):
    if accessible.getRoleName() == role and accessible.name == name:
        return accessible
    for i in range(accessible.childCount):
        found = find(accessible.getChildAtIndex(i), role, name)
        if found is not None:
            return found
    return None


def press(pid, role, name):
    app = application(pid)
    target = find(app, role, name) if app is not None else None
    if target is None:
        return False
    names = [n.lower() for n in actions(target)]
    if "press" not in names:
        return False
    return target.queryAction().doAction(names.index("press"))


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[2] == "press":
        sys.exit(0 if press(int(sys.argv[1]), sys.argv[3], sys.argv[4]) else 1)
    app = application(int(sys.argv[1]))
    print(json.dumps(node(app) if app is not None else None))
