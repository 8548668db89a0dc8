"""Prints, as JSON, what a screen reader sees of one program: its accessible
objects as nested {"role", "name", "children"}, or null when the program has
not published itself. Run with the system's Python, which has pyatspi, on the
session bus the program uses: python3 a11y_tree.py PID"""

import json
import sys

import pyatspi


def node(accessible):
    return {"role": accessible.getRoleName(), "name": accessible.name,
            "children": [node(accessible.getChildAtIndex(i))
                         for i in range(accessible.childCount)]}


def main(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return node(app)
    return None


if __name__ == "__main__":
    print(json.dumps(main(int(sys.argv[1]))))
