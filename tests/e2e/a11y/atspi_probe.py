#!/usr/bin/python3
"""The player's accessibility tree as a screen reader sees it, over AT-SPI.

  atspi_probe.py tree PID            every node of PID's application, one JSON object a line:
                                     depth, name, role, description, text, value (min, max,
                                     current), action names, whether it is focusable, and its
                                     extents on the screen (x, y, width, height)
  atspi_probe.py act PID NAME ACTION runs ACTION (e.g. "Press") of the node named NAME
  atspi_probe.py listen PID SECONDS NAME=N...
                                     counts text and value change events by source name until
                                     each NAME has sent N of them (or SECONDS passed); prints
                                     "listening" once it listens, then the counts as JSON, with
                                     the texts inserted by each source under "inserted"

Exit status 0 on success, 1 when the application or the node is not found, 2 on misuse.
"""
import json
import sys

import pyatspi
from gi.repository import GLib


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def nodes(acc, depth=0):
    yield depth, acc
    for child in acc:
        if child is not None:
            yield from nodes(child, depth + 1)


def describe(depth, acc):
    node = {"depth": depth, "name": acc.name, "role": acc.getRoleName(), "description": acc.description,
            "text": None, "value": None, "actions": [],
            "focusable": acc.getState().contains(pyatspi.STATE_FOCUSABLE), "extents": None}
    try:
        e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        node["extents"] = [e.x, e.y, e.width, e.height]
    except NotImplementedError:
        pass
    try:
        text = acc.queryText()
        node["text"] = text.getText(0, text.characterCount)
    except NotImplementedError:
        pass
    try:
        value = acc.queryValue()
        node["value"] = [value.minimumValue, value.maximumValue, value.currentValue]
    except NotImplementedError:
        pass
    try:
        action = acc.queryAction()
        node["actions"] = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        pass
    return node


def find(app, name):
    for _, acc in nodes(app):
        if acc.name == name:
            return acc
    return None


def act(app, name, wanted):
    acc = find(app, name)
    if acc is None:
        return False
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == wanted:
            return action.doAction(i)
    return False


def listen(pid, seconds, wanted):
    counts = {}
    inserted = {}
    loop = GLib.MainLoop()

    def heard(event):
        source = event.source
        try:
            if source.get_process_id() != pid:
                return
        except Exception:
            return
        counts[source.name] = counts.get(source.name, 0) + 1
        if event.type.startswith("object:text-changed:insert"):
            inserted.setdefault(source.name, []).append(str(event.any_data))
        if all(counts.get(name, 0) >= n for name, n in wanted.items()):
            loop.quit()

    kinds = ["object:text-changed:insert", "object:property-change:accessible-value"]
    pyatspi.Registry.registerEventListener(heard, *kinds)
    print("listening", flush=True)
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    loop.run()
    pyatspi.Registry.deregisterEventListener(heard, *kinds)
    counts["inserted"] = inserted
    return counts


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    command, pid = argv[1], int(argv[2])
    app = application(pid)
    if app is None:
        print(f"no application of pid {pid} on the accessibility bus", file=sys.stderr)
        return 1
    if command == "tree":
        for depth, acc in nodes(app):
            print(json.dumps(describe(depth, acc)))
        return 0
    if command == "act" and len(argv) == 5:
        return 0 if act(app, argv[3], argv[4]) else 1
    if command == "listen" and len(argv) >= 5:
        wanted = {name: int(n) for name, n in (a.rsplit("=", 1) for a in argv[4:])}
        print(json.dumps(listen(pid, float(argv[3]), wanted)))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
