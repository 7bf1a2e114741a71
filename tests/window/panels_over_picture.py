#!/usr/bin/env python3
"""Starts the real program under Xvfb with a small picture on its command
line, which the window shows at its own size in the middle of the view, and
opens each panel that comes up over the document window by its key: Save As,
Open, Import, the export sheet and Print. Once the panel has painted itself,
checks from a screenshot that the view still shows every picture pixel that
the panel does not cover, and that the panel covers less than half of the
picture: a panel laid over the middle of the window would hide all of it.

Usage: panels_over_picture.py PROGRAM. Exits 77 (skipped) where Xvfb,
xdotool or ImageMagick's import is missing."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "smoke"))
import smoke  # noqa: E402

PANELS = [("ctrl+s", "Save As"), ("ctrl+o", "Open"), ("ctrl+i", "Import"), ("ctrl+e", "Export"),
          ("ctrl+p", "Print")]


def screenshot():
    """The screen's pixels, RGB bytes row by row."""
    return subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], capture_output=True).stdout


def picture_pixels(shot):
    """The positions of the picture's pixels in a screenshot, lit or shaded:
    magenta of any brightness."""
    width = smoke.SCREEN[0]
    return {((i // 3) % width, (i // 3) // width) for i in range(0, len(shot) - 2, 3)
            if shot[i] > 40 and shot[i + 1] == 0 and shot[i] == shot[i + 2]}


def windows(app):
    """The program's windows on screen by id."""
    found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(app.pid), "--name", ""],
                           capture_output=True)
    return found.stdout.decode().split()


def geometry(window):
    """(left, top, right, bottom) of the window on screen, right and bottom excluded."""
    shown = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True, text=True)
    values = dict(line.split("=", 1) for line in shown.stdout.splitlines() if "=" in line)
    x, y, w, h = (int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
    return x, y, x + w, y + h


def keyboard_in(app):
    focused = subprocess.run(["xdotool", "getwindowfocus", "getwindowpid"], capture_output=True)
    return focused.returncode == 0 and focused.stdout.strip() == str(app.pid).encode()


def wait_for(app, ready, what):
    """What ready() answers once it is something, looked at every quarter
    second while the program runs, before the deadline."""
    deadline = time.monotonic() + smoke.DEADLINE_SECONDS
    while time.monotonic() < deadline and app.poll() is None:
        found = ready()
        if found:
            return found
        time.sleep(0.25)
    raise RuntimeError(what)


def within(box, pixel):
    return box[0] <= pixel[0] < box[2] and box[1] <= pixel[1] < box[3]


def shown_picture():
    shot = screenshot()
    return shot if len(picture_pixels(shot)) >= smoke.WIDTH * smoke.HEIGHT // 4 else None


def painted_over(box, before):
    """A screenshot once the screen within the box differs from before: the
    panel there has painted itself (a window just mapped shows what was under
    it until then)."""
    shot = screenshot()
    stride = 3 * smoke.SCREEN[0]
    rows = [slice(y * stride + 3 * box[0], y * stride + 3 * box[2]) for y in range(box[1], box[3])]
    return shot if any(shot[r] != before[r] for r in rows) else None


def check_panel(program, picture, key, name):
    """Whether the picture stays in sight while the panel that the key brings up is shown."""
    app = subprocess.Popen([program, picture], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           cwd=os.environ["HOME"])
    try:
        wait_for(app, shown_picture, "the picture did not appear")
        wait_for(app, lambda: keyboard_in(app), "the window did not take the keyboard")
        shot = screenshot()
        before = picture_pixels(shot)
        document = windows(app)
        subprocess.run(["xdotool", "key", key], check=True)
        panel = wait_for(app, lambda: [w for w in windows(app) if w not in document], f"no {name} panel came up")
        box = geometry(panel[0])
        painted = wait_for(app, lambda: painted_over(box, shot), f"the {name} panel did not paint itself")
        during = picture_pixels(painted)
        beside = {p for p in before if not within(box, p)}
        hidden = len(before) - len(beside)
        print(f"{name}: the panel at {box} hides {hidden} of {len(before)} picture pixels;"
              f" {len(beside & during)} of the {len(beside)} beside it are shown")
        return beside <= during and 2 * hidden < len(before)
    except RuntimeError as error:
        print(error)
        return False
    finally:
        app.kill()
        app.wait()


def inside(program, picture):
    results = [check_panel(program, picture, key, name) for key, name in PANELS]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(smoke.test_main(__file__, inside, ("xvfb-run", "xdotool", "import"), smoke.WIDTH, smoke.HEIGHT))
