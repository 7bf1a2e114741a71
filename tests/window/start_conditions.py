#!/usr/bin/env python3
"""Starts the real program under Xvfb in conditions that once kept its first
window from ever appearing, and checks that it appears:

- a session bus that takes connections and never answers, named in
  DBUS_SESSION_BUS_ADDRESS or, with that unset, at $XDG_RUNTIME_DIR/bus where
  the D-Bus library looks next: the picture on the command line is painted.
  The time from the start to that first paint is printed for rounds with
  such buses, with a working one and with none, taken in turns (figures to
  watch, not checked);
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


def session_buses(home, working):
    """The environments of each condition of the session bus: what
    DBUS_SESSION_BUS_ADDRESS holds (None: unset) and XDG_RUNTIME_DIR."""
    def folder(name):
        path = os.path.join(home, name)
        os.makedirs(path, mode=0o700, exist_ok=True)
        return path

    named = os.path.join(home, "silent-bus")
    silent_bus(named)
    silent_runtime = folder("runtime-silent")
    silent_bus(os.path.join(silent_runtime, "bus"))
    runtime = folder("runtime")
    return {
        "no bus": ("unix:path=" + os.path.join(home, "nobody"), runtime),
        "a working bus": (working, runtime),
        "a silent bus named": ("unix:path=" + named, runtime),
        "a silent bus at $XDG_RUNTIME_DIR/bus": (None, silent_runtime),
    }


def environment(bus, **more):
    address, runtime = bus
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, **more)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    if address is not None:
        env["DBUS_SESSION_BUS_ADDRESS"] = address
    return env


def silent_bus_start(program, picture, buses):
    times = {name: [] for name in buses}
    for turn in range(ROUNDS):
        names = list(buses)
        for name in names[turn % len(names):] + names[:turn % len(names)]:
            times[name].append(smoke.first_picture_seconds(program, picture, environment(buses[name])))
        if any(None in found for found in times.values()):
            break
    for name, seconds in times.items():
        shown = ", ".join("none" if s is None else f"{1000 * s:.0f}" for s in seconds)
        print(f"first paint with {name}: {shown} ms after the start")
    print(f"(load average {os.getloadavg()[0]:.1f})")
    return all(None not in seconds for seconds in times.values())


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
    home = os.environ["HOME"]
    daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        buses = session_buses(home, daemon.stdout.readline().strip())
        started = silent_bus_start(program, picture, buses)
        if not started:
            print("with a silent session bus the picture was not painted")
    finally:
        daemon.kill()
        daemon.wait()
    return 0 if pipe_settings_start(program) and started else 1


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
