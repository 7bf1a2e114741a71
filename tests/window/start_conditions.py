#!/usr/bin/env python3
"""Starts the real program under Xvfb in two conditions that once kept its
first window from ever appearing, and checks that it appears:

- a session bus that takes connections and never answers: the picture on the
  command line is painted. The time from the start to that first paint is
  printed for rounds with such a bus and with a working one, taken in turns
  (a figure to watch, not checked);
- a pipe as the settings file: the program says it cannot keep its settings
  and goes on with the defaults, whose first run shows the licence agreement;
  the pipe is left as it was.

Usage: start_conditions.py PROGRAM. Exits 77 (skipped) where Xvfb, xdotool,
ImageMagick's import or dbus-daemon is missing."""

import os
import shutil
import socket
import stat
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "smoke"))
import smoke  # noqa: E402

ROUNDS = 3


def silent_bus(path):
    """A socket that takes every connection and never says a word."""
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(64)

    def take_and_hold():
        held = []
        while True:
            held.append(server.accept())

    threading.Thread(target=take_and_hold, daemon=True).start()
    return server


def silent_bus_start(program, picture):
    home = os.environ["HOME"]
    silent_path = os.path.join(home, "silent-bus")
    silent_bus(silent_path)
    daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        buses = {"a working bus": daemon.stdout.readline().strip(), "a silent bus": "unix:path=" + silent_path}
        times = {name: [] for name in buses}
        for turn in range(ROUNDS):
            order = list(buses) if turn % 2 == 0 else list(reversed(buses))
            for name in order:
                env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=buses[name])
                times[name].append(smoke.first_picture_seconds(program, picture, env))
            if None in times["a silent bus"]:
                break
    finally:
        daemon.kill()
        daemon.wait()
    for name, seconds in times.items():
        shown = ", ".join("none" if s is None else f"{1000 * s:.0f}" for s in seconds)
        print(f"first paint with {name}: {shown} ms after the start")
    return all(s is not None for s in times["a silent bus"])


def window_names(app):
    """The titles of the program's windows on screen."""
    found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(app.pid), "--name", "",
                            "getwindowname", "%@"],
                           capture_output=True)
    return found.stdout.decode(errors="replace").splitlines()


def wait_for_window(app, shown):
    deadline = time.monotonic() + smoke.DEADLINE_SECONDS
    while time.monotonic() < deadline and app.poll() is None:
        if shown(window_names(app)):
            return True
        time.sleep(0.25)
    return False


def pipe_settings_start(program):
    settings = os.path.join(os.environ["XDG_CONFIG_HOME"], "qor", "com.qor.lumavista.ini")
    os.remove(settings)
    os.mkfifo(settings)
    app = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=os.environ["HOME"])
    try:
        # The alert comes first and holds the start until it is answered.
        wait_for_window(app, lambda names: len(names) > 0)
        subprocess.run(["xdotool", "key", "Return"])
        shown = wait_for_window(app, lambda names: any("Licence Agreement" in name for name in names))
        print("the licence agreement of the defaults' first run " + ("appeared" if shown else "did not appear"))
        still_pipe = stat.S_ISFIFO(os.lstat(settings).st_mode)
        if not still_pipe:
            print("the pipe named like the settings file was replaced")
        return shown and still_pipe
    finally:
        app.kill()
        app.wait()


def inside(program, picture):
    painted = silent_bus_start(program, picture)
    if not painted:
        print("with a silent session bus the picture was not painted")
    return 0 if pipe_settings_start(program) and painted else 1


def main():
    program = os.path.abspath(sys.argv[1])
    if len(sys.argv) > 3 and sys.argv[2] == "--inside":
        return inside(program, sys.argv[3])
    if not all(shutil.which(tool) for tool in ("xvfb-run", "xdotool", "import", "dbus-daemon")):
        print("xvfb-run, xdotool, ImageMagick's import or dbus-daemon is missing: skipped")
        return 77
    return smoke.run_inside_xvfb(__file__, program, smoke.PICTURE_WIDTH, 300)


if __name__ == "__main__":
    sys.exit(main())
