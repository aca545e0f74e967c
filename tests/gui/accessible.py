"""A GUI's widgets through the accessibility tree (AT-SPI), for the GUI
tests that read and press them. The caller has set DISPLAY and the session
bus (DBUS_SESSION_BUS_ADDRESS) of the GUI before the first call."""

import os
import sys

try:
    import pyatspi
except ImportError:
    # Debian's, for the system's python3: a script started by another runs again there.
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    sys.exit("%s: needs python3-pyatspi" % os.path.basename(sys.argv[0]))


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
