"""Prints, as JSON, what a screen reader sees of one program: its accessible
objects as nested {"role", "name", "extents", "children"} (extents: x, y,
width, height on the screen, or null), or null when the program has not
published itself. Run with the system's Python, which has pyatspi, on the
session bus the program uses: python3 a11y_tree.py PID"""

import json
import sys

import pyatspi


def extents(accessible):
    try:
        box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:
        return None
    return [box.x, box.y, box.width, box.height]


def node(accessible):
    return {"role": accessible.getRoleName(), "name": accessible.name,
            "extents": extents(accessible),
            "children": [node(accessible.getChildAtIndex(i))
                         for i in range(accessible.childCount)]}


def main(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return node(app)
    return None


if __name__ == "__main__":
    print(json.dumps(main(int(sys.argv[1]))))
