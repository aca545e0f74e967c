"""A GUI's widgets through the accessibility tree (AT-SPI), for the GUI
tests that read and press them. The caller has set DISPLAY and the session
bus (DBUS_SESSION_BUS_ADDRESS) of the GUI before the first call."""

import pyatspi


def Accessibles(root, name=None, role=None):
    """Every node under `root` (a node, or the name of a running
    application) with that name and role, in tree order."""
    found = []

    def Walk(node, depth):
        try:
            if ((name is None or node.name == name) and
                    (role is None or node.getRoleName() == role)):
                found.append(node)
            if depth < 40:
                for i in range(node.childCount):
                    Walk(node.getChildAtIndex(i), depth + 1)
        except Exception:  # a node that went away while walking
            pass
    if isinstance(root, str):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == root:
                Walk(app, 0)
    else:
        Walk(root, 0)
    return found
