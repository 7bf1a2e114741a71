#!/usr/bin/env python3
"""Starts the real program under Xvfb in conditions that once kept its first
window from ever appearing, or the programs it starts from the user's own
session bus, and checks that they no longer do:

- a session bus that takes connections and never answers, named in
  DBUS_SESSION_BUS_ADDRESS or, with that unset, at $XDG_RUNTIME_DIR/bus where
  the D-Bus library looks next: the picture on the command line is painted.
  The time from the start to that first paint is printed for rounds with
  such buses, with a working one and with none, taken in turns (figures to
  watch, not checked);
- with such a bus, Help > Web Site starts xdg-open (a stand-in here) with the
  environment the program was started with;
- a pipe as the settings file: the program says it cannot keep its settings
  and goes on with the defaults, whose first run shows the licence agreement;
  the pipe is left as it was.

Usage: start_conditions.py PROGRAM. Exits 77 (skipped) where Xvfb, xdotool,
ImageMagick's import or dbus-daemon is missing."""

import os
import queue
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


def painted(program, picture, env):
    """The program started with the picture, once it has painted it; None
    when it did not by the deadline."""
    app = subprocess.Popen([program, picture], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                           env=dict(env, LUMAVISTA_REPORT_FIRST_PICTURE="1"), cwd=os.environ["HOME"])
    lines = queue.Queue()
    threading.Thread(target=lambda: [lines.put(line) for line in app.stderr], daemon=True).start()
    deadline = time.monotonic() + smoke.DEADLINE_SECONDS
    while time.monotonic() < deadline:
        try:
            if lines.get(timeout=max(0.0, deadline - time.monotonic())).startswith(smoke.FIRST_PICTURE.encode()):
                return app
        except queue.Empty:
            break
    app.kill()
    app.wait()
    return None


def handed_environment(program, picture, buses):
    """Whether xdg-open, started from Help > Web Site with a silent bus, sees
    the session bus address the program was started with."""
    home = os.environ["HOME"]
    tools = os.path.join(home, "tools")
    os.makedirs(tools, exist_ok=True)
    log = os.path.join(home, "xdg-open.log")
    with open(os.path.join(tools, "xdg-open"), "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "${{DBUS_SESSION_BUS_ADDRESS-unset}}" > "{log}"\n')
    os.chmod(os.path.join(tools, "xdg-open"), 0o755)
    ok = True
    for name in ("a silent bus named", "a silent bus at $XDG_RUNTIME_DIR/bus"):
        if os.path.exists(log):
            os.remove(log)
        app = painted(program, picture,
                      environment(buses[name], PATH=tools + os.pathsep + os.environ.get("PATH", "")))
        if app is None:
            print(f"with {name} the picture was not painted")
            return False
        try:
            if not wait_for(app, lambda: keyboard_in(app)):
                print(f"with {name} the window did not take the keyboard")
                return False
            shown = len(window_names(app))
            subprocess.run(["xdotool", "key", "alt+h"])
            if not wait_for(app, lambda: len(window_names(app)) > shown):
                print(f"with {name} the Help menu did not open")
                return False
            subprocess.run(["xdotool", "key", "w"])
            # The stand-in writes one line; a file without its end is still being written.
            wait_for(app, lambda: os.path.exists(log) and open(log).read().endswith("\n"))
            seen = open(log).read().strip() if os.path.exists(log) else "nothing: xdg-open was not started"
        finally:
            app.kill()
            app.wait()
        wanted = buses[name][0] or "unset"
        print(f"with {name}, xdg-open saw DBUS_SESSION_BUS_ADDRESS {seen}")
        ok = ok and seen == wanted
    return ok


def window_names(app):
    """The titles of the program's windows on screen."""
    found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(app.pid), "--name", "",
                            "getwindowname", "%@"],
                           capture_output=True)
    return found.stdout.decode(errors="replace").splitlines()


def keyboard_in(app):
    """Whether a window of the program has the keyboard: keys sent before
    one has go elsewhere or nowhere."""
    focused = subprocess.run(["xdotool", "getwindowfocus", "getwindowpid"], capture_output=True)
    return focused.returncode == 0 and focused.stdout.strip() == str(app.pid).encode()


def wait_for(app, ready):
    """Whether ready() came true, looked at every quarter second while the
    program runs, before the deadline."""
    deadline = time.monotonic() + smoke.DEADLINE_SECONDS
    while time.monotonic() < deadline and app.poll() is None:
        if ready():
            return True
        time.sleep(0.25)
    return False


def wait_for_window(app, shown):
    return wait_for(app, lambda: shown(window_names(app)))


def pipe_settings_start(program):
    settings = os.path.join(os.environ["XDG_CONFIG_HOME"], "qor", "com.qor.lumavista.ini")
    os.remove(settings)
    os.mkfifo(settings)
    app = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=os.environ["HOME"])
    try:
        # The alert comes first and holds the start until it is answered.
        if not wait_for(app, lambda: window_names(app) and keyboard_in(app)):
            print("the alert about the settings file did not take the keyboard")
            return False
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
    with open(os.path.join(os.environ["XDG_CONFIG_HOME"], "qor", "com.qor.lumavista.ini"), "a") as f:
        f.write("[application]\nwebSite=https://example.org/\n")
    home = os.environ["HOME"]
    daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        buses = session_buses(home, daemon.stdout.readline().strip())
        started = silent_bus_start(program, picture, buses)
        if not started:
            print("with a silent session bus the picture was not painted")
        handed = handed_environment(program, picture, buses)
    finally:
        daemon.kill()
        daemon.wait()
    return 0 if pipe_settings_start(program) and started and handed else 1


if __name__ == "__main__":
    sys.exit(smoke.test_main(__file__, inside, ("xvfb-run", "xdotool", "import", "dbus-daemon"), smoke.PICTURE_WIDTH, 300))
