"""A screen reader's view of the program, as pyatspi gives it: run under the system's Python
(which has pyatspi) in a session with an accessibility bus. It waits for the application named
by its argument, prints its tree once the warning screen shows, then every event of it a screen
reader hears, and the notice's tree when it shows; with --press it then presses the notice's
default button through its action. One JSON object a line. Ends when the application goes, or
after --timeout seconds."""

import argparse
import json
import sys

import pyatspi
from gi.repository import GLib


def node(acc):
    """An object and what is under it."""
    out = {"role": acc.getRoleName(), "name": acc.name,
           "states": sorted(pyatspi.stateToString(s) for s in acc.getState().getStates())}
    try:
        text = acc.queryText()
        out["text"] = text.getText(0, -1)
    except NotImplementedError:
        pass
    try:
        action = acc.queryAction()
        out["actions"] = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        pass
    try:
        extents = acc.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        out["extents"] = [extents.x, extents.y, extents.width, extents.height]
    except NotImplementedError:
        pass
    out["children"] = [node(acc.getChildAtIndex(i)) for i in range(acc.childCount)]
    return out


def emit(**fields):
    print(json.dumps(fields, ensure_ascii=False), flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("application")
    parser.add_argument("--press", action="store_true")
    parser.add_argument("--timeout", type=float, default=60)
    args = parser.parse_args()
    state = {"app": None, "dialog": False}

    def find_app():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == args.application:
                return app
        return None

    def windows(app, role):
        return [w for w in app if w is not None and w.getRole() == role]

    def ours(event):
        try:
            return event.source.getApplication().name == args.application
        except Exception:  # noqa: BLE001 - an object that went meanwhile
            return False

    def on_event(event):
        if not ours(event):
            return
        try:
            role, name = event.source.getRoleName(), event.source.name
        except Exception:  # noqa: BLE001
            role = name = None
        any_data = event.any_data if isinstance(event.any_data, (str, int)) else None
        emit(event=event.type, role=role, name=name, detail1=event.detail1, any_data=any_data)
        if event.type.startswith("window:activate") and role in ("alert", "dialog") and not state["dialog"]:
            state["dialog"] = True
            GLib.timeout_add(500, read_dialog, event.source)

    def read_dialog(dialog):
        """What the notice is, once its focus has settled; and the press, if asked for."""
        emit(dialog=node(dialog))
        if not args.press:
            return False
        for i in range(dialog.childCount):
            child = dialog.getChildAtIndex(i)
            if child.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                child.queryAction().doAction(0)
                emit(pressed=child.name)
        return False

    def poll():
        app = find_app()
        if state["app"] is None and app is not None:
            frames = windows(app, pyatspi.ROLE_FRAME)
            if frames and frames[0].getState().contains(pyatspi.STATE_SHOWING):
                state["app"] = app
                emit(tree=node(app))
        elif state["app"] is not None and app is None:
            emit(gone=True)
            pyatspi.Registry.stop()
            return False
        return True

    def give_up():
        emit(timeout=True)
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(on_event, "object:text-changed", "object:state-changed:focused",
                                           "window:create", "window:activate", "window:deactivate",
                                           "object:children-changed")
    GLib.timeout_add(100, poll)
    GLib.timeout_add(int(args.timeout * 1000), give_up)
    pyatspi.Registry.start()


if __name__ == "__main__":
    sys.exit(main())
