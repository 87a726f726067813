"""Prints "X Y", the centre of the showing accessible of process PID with role ROLE and name NAME,
as the accessibility bus (AT-SPI) has them, in the coordinates of its window; exits 1 when there
is none. ROLE is the role's constant in words ("push button" for ROLE_PUSH_BUTTON): the role's
own name changed between releases (at-spi2-core 2.56 says "button"). Both rectangles are taken on the screen and subtracted: the difference stays right while
the program has not yet heard that a window manager moved its window, and AT-SPI's own window
coordinates are not the window's.
  control_centre.py PID ROLE NAME"""
import sys

import pyatspi


def main():
    pid, name = int(sys.argv[1]), sys.argv[3]
    role = getattr(pyatspi, "ROLE_" + sys.argv[2].upper().replace(" ", "_"))

    def wanted(accessible):
        return (accessible.getRole() == role and accessible.name == name
                and accessible.getState().contains(pyatspi.STATE_SHOWING))

    for application in pyatspi.Registry.getDesktop(0):
        if application is None or application.get_process_id() != pid:
            continue
        found = pyatspi.findDescendant(application, wanted)
        if found is not None:
            window = found
            while window.parent is not None and window.parent != application:
                window = window.parent
            box = found.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            origin = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            print(box.x - origin.x + box.width // 2, box.y - origin.y + box.height // 2)
            return 0
    return 1


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Exception:  # noqa: BLE001 # the program or the bus not there yet: not found
        sys.exit(1)
