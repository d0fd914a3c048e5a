#!/usr/bin/python3
"""What a screen reader sees of the running program, through AT-SPI.

    atspi_client.py <pid> tree                 roles, names, states, actions
    atspi_client.py <pid> names                fails on an unnamed control
    atspi_client.py <pid> find <role> <name>   prints its description
    atspi_client.py <pid> saying <role> <text> prints the whole name of the
                                               first whose name holds the text
    atspi_client.py <pid> press <role> <name>  runs the Press action
    atspi_client.py <pid> state <role> <name> <state> yes|no
    atspi_client.py <pid> listen               prints focus and showing events
                                               until the program ends

Roles are AT-SPI role names ("push button"); a failed check exits with 1 and
says why. Every command but listen ends within its own time limit.
"""
import os
import sys
import time

import pyatspi
from gi.repository import GLib

FIND_SECONDS = 15


def fail(message):
    print("atspi: " + message, file=sys.stderr)
    sys.exit(1)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    end = time.monotonic() + FIND_SECONDS
    while time.monotonic() < end:
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid and app.childCount > 0:
                    return app
            except Exception:  # an application that just went away
                pass
        time.sleep(0.2)
    fail("no accessible application with process id %d" % pid)


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def walk(node, depth=0):
    yield node, depth
    # Item views can be long; their first rows tell enough.
    count = node.childCount if node.getRoleName() != "list" else min(node.childCount, 40)
    for i in range(count):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def describe(node):
    return "%s '%s' (%s)" % (node.getRoleName(), node.name, ", ".join(sorted(states(node))))


def tree(app):
    for node, depth in walk(app):
        print("%s%s desc='%s' actions=%s" % ("  " * depth, describe(node), node.description,
                                         actions(node)))


PICTURE_ROLES = {"image", "push button"}


def names(app):
    """Every showing control that takes the focus, and every picture, is named."""
    unnamed = []
    for node, _ in walk(app):
        s = states(node)
        role = node.getRoleName()
        if role in ("application", "list item"):
            continue
        wants_name = ("showing" in s and "focusable" in s) or role in PICTURE_ROLES
        if wants_name and not node.name.strip():
            unnamed.append(describe(node))
    if unnamed:
        fail("controls without a name:\n  " + "\n  ".join(unnamed))


def find(app, role, name):
    for node, _ in walk(app):
        if node.getRoleName() == role and node.name == name:
            return node
    fail("no %s named %r" % (role, name))


def saying(app, role, text):
    for node, _ in walk(app):
        if node.getRoleName() == role and text in node.name:
            return node
    fail("no %s whose name holds %r" % (role, text))


def press(app, role, name):
    node = find(app, role, name)
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            if not action.doAction(i):
                fail("Press on %s %r was refused" % (role, name))
            return
    fail("%s %r has no Press action, only %s" % (role, name, actions(node)))


def listen(app):
    """One line per event: type, detail, role, name; "ready" once listening."""
    pid = app.get_process_id()

    def on_event(event):
        try:
            source = event.source
            if source.get_process_id() != pid:
                return
            print("%s|%d|%s|%s" % (event.type, event.detail1, source.getRoleName(), source.name),
                  flush=True)
        except Exception as e:  # a source that went away must not end the listener
            print("event-error|0||%s" % e, flush=True)

    # Ends with the program, so nothing outlives the run and holds its bus.
    def program_alive():
        try:
            os.kill(pid, 0)
        except OSError:
            pyatspi.Registry.stop()
            return False
        return True

    pyatspi.Registry.registerEventListener(on_event, "focus:", "object:state-changed:focused",
                                           "object:state-changed:showing")
    GLib.timeout_add(200, program_alive)
    print("ready", flush=True)
    pyatspi.Registry.start()


def main(argv):
    if len(argv) < 3:
        fail(__doc__)
    app = application(int(argv[1]))
    command, args = argv[2], argv[3:]
    if command == "tree":
        tree(app)
    elif command == "names":
        names(app)
    elif command == "find" and len(args) == 2:
        print(find(app, *args).description)
    elif command == "saying" and len(args) == 2:
        print(saying(app, *args).name)
    elif command == "press" and len(args) == 2:
        press(app, *args)
    elif command == "state" and len(args) == 4:
        has = args[2] in states(find(app, args[0], args[1]))
        if has != (args[3] == "yes"):
            fail("%s %r is%s %s" % (args[0], args[1], "" if has else " not", args[2]))
    elif command == "listen":
        listen(app)
    else:
        fail(__doc__)


if __name__ == "__main__":
    main(sys.argv)
