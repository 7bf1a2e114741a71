#!/usr/bin/env python3
"""Starts the real program under Xvfb with the welcome window turned on and
presses the keys people press while it shows: Escape and Ctrl+W close it as
its Start button does, leaving the untitled document window and the program
running, and Ctrl+Q quits the program.

Usage: welcome_keys.py PROGRAM. Exits 77 (skipped) where Xvfb or xdotool is
missing."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "smoke"))
import smoke  # noqa: E402
from crop_drag import focus_on  # noqa: E402
from start_conditions import wait_for, window_names  # noqa: E402

WELCOME = "Welcome"


def welcome_shown(program):
    """The program started, once its welcome window has the keyboard; None
    when it did not get it by the deadline."""
    app = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=os.environ["HOME"])
    if wait_for(app, lambda: focus_on(WELCOME)):
        return app
    print(f"the welcome window did not take the keyboard; windows: {window_names(app)}")
    app.kill()
    app.wait()
    return None


def closes_welcome(program, key):
    app = welcome_shown(program)
    if app is None:
        return False
    try:
        subprocess.run(["xdotool", "key", key], check=True)
        closed = wait_for(app, lambda: (names := window_names(app))
                          and not any(name.startswith(WELCOME) for name in names))
        names = window_names(app)
        running = app.poll() is None
        ok = closed and running and any(name.startswith("Untitled") for name in names)
        print(f"{key} with the welcome window up: " + ("it closed, the document window stays" if ok else
              f"windows {names}, the program {'runs' if running else 'ended'}"))
        return ok
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()


def quits(program):
    app = welcome_shown(program)
    if app is None:
        return False
    try:
        subprocess.run(["xdotool", "key", "ctrl+q"], check=True)
        try:
            status = app.wait(timeout=smoke.DEADLINE_SECONDS)
        except subprocess.TimeoutExpired:
            print(f"ctrl+q with the welcome window up: the program still runs, windows {window_names(app)}")
            return False
        print(f"ctrl+q with the welcome window up: the program ended with status {status}")
        return status == 0
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()


def inside(program, _picture):
    settings = os.path.join(os.environ["XDG_CONFIG_HOME"], "qor", "com.qor.lumavista.ini")
    with open(settings) as f:
        text = f.read()
    with open(settings, "w") as f:
        f.write(text.replace("neverever=true", "neverever=false"))
    results = [closes_welcome(program, key) for key in ("Escape", "ctrl+w")] + [quits(program)]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(smoke.test_main(__file__, inside, ("xvfb-run", "xdotool"), smoke.PICTURE_WIDTH, 300))
