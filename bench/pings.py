"""What the bench scripts that drive the real program under Xvfb share: a
pinger that asks a window for _NET_WM_PING as a window manager does and
keeps how long each answer took, the xdotool and waiting helpers, and the
temporary home with an agreed first run in which the program is started.
Desktops offer to end a program that leaves a ping unanswered for 5 s."""

import ctypes
import ctypes.util
import os
import select
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.environ.get("LUMAVISTA_BUILD_DIR", os.path.join(ROOT, "build"))
PROGRAM = os.path.join(BUILD, "Source", "lumavista")
PING_EVERY = 0.01
SCREEN = "1280x900x24"


# ---- X11 through libX11, which every X desktop has -------------------------------

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


CLIENT_MESSAGE = 33
# Answers go to the root window, for the window manager, which redirects its
# children, and for whoever watches its own structure, as the pinger does.
STRUCTURE_NOTIFY = 1 << 17
# Xlib's own handler ends the process, for a ping to a window that has just gone too.
IGNORE_ERRORS = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, error: 0)


def xlib():
    lib = ctypes.CDLL(ctypes.util.find_library("X11"))
    lib.XSetErrorHandler(IGNORE_ERRORS)
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XDefaultRootWindow.restype = ctypes.c_ulong
    lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    lib.XInternAtom.restype = ctypes.c_ulong
    lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    lib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
    lib.XFlush.argtypes = [ctypes.c_void_p]
    lib.XPending.argtypes = [ctypes.c_void_p]
    lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
    lib.XConnectionNumber.argtypes = [ctypes.c_void_p]
    lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return lib


class Pinger:
    """Pings the window on a connection of its own, as the window manager
    does, and keeps when each ping went out and when its answer came back."""

    def __init__(self, window):
        self.x = xlib()
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("no X display")
        self.window = window
        self.root = self.x.XDefaultRootWindow(self.display)
        self.protocols = self.x.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        self.ping = self.x.XInternAtom(self.display, b"_NET_WM_PING", 0)
        self.x.XSelectInput(self.display, self.root, STRUCTURE_NOTIFY)
        self.sent, self.answered = {}, {}
        self.lock = threading.Lock()
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)

    def send(self, number):
        event = Event()
        message = event.xclient
        message.type = CLIENT_MESSAGE
        message.window = self.window
        message.message_type = self.protocols
        message.format = 32
        message.data[0], message.data[1], message.data[2] = self.ping, number, self.window
        with self.lock:
            self.sent[number] = time.monotonic()
        self.x.XSendEvent(self.display, self.window, 0, 0, ctypes.byref(event))
        self.x.XFlush(self.display)

    def take_answers(self):
        event = Event()
        while self.x.XPending(self.display):
            self.x.XNextEvent(self.display, ctypes.byref(event))
            message = event.xclient
            if event.type == CLIENT_MESSAGE and message.message_type == self.protocols \
                    and message.data[0] == self.ping:
                with self.lock:
                    if message.data[1] in self.sent:
                        self.answered.setdefault(message.data[1], time.monotonic())

    def run(self):
        number, connection = 1, self.x.XConnectionNumber(self.display)
        next_ping = time.monotonic()
        while not self.stopping.is_set():
            now = time.monotonic()
            if now >= next_ping:
                self.send(number)
                number += 1
                next_ping = now + PING_EVERY
            select.select([connection], [], [], max(0.0, next_ping - time.monotonic()))
            self.take_answers()

    def start(self):
        self.thread.start()
        return self

    def stop(self):
        self.stopping.set()
        self.thread.join()
        self.x.XCloseDisplay(self.display)

    def answered_since(self, start):
        with self.lock:
            return any(self.sent[n] >= start for n in self.answered)

    def longest_wait(self, start, end):
        """The longest any ping sent in [start, end] waited for its answer
        (until end when none came)."""
        with self.lock:
            waits = [self.answered.get(n, end) - sent for n, sent in self.sent.items() if start <= sent <= end]
        return max(waits, default=0.0)


# ---- Driving the program -------------------------------------------------------

def xdotool(*arguments):
    return subprocess.run(["xdotool", *map(str, arguments)], capture_output=True, text=True)


def focused_name():
    found = xdotool("getwindowfocus", "getwindowname")
    return found.stdout.strip() if found.returncode == 0 else ""


def wait_until(app, ready, what, deadline):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        if app.poll() is not None:
            raise RuntimeError(f"the program ended ({app.returncode}) while waiting: {what}")
        found = ready()
        if found:
            return found
        time.sleep(0.05)
    raise RuntimeError(what)


def windows_named(app, name):
    """The program's windows on screen whose title is the name, a pattern."""
    found = xdotool("search", "--onlyvisible", "--pid", app.pid, "--name", name)
    return [int(window) for window in found.stdout.split()] if found.returncode == 0 else []


def document_window(app, name, deadline):
    return wait_until(app, lambda: next(iter(windows_named(app, f"^{name}$")), None),
                      "the document window did not appear", deadline)


def rotated(items, turn):
    return items[turn % len(items):] + items[:turn % len(items)]


def run_inside_xvfb(script, arguments):
    """Runs `script --inside ARGUMENTS` under Xvfb, in a temporary home whose
    settings have the licence agreed and the welcome window turned off; the
    script's exit status."""
    with tempfile.TemporaryDirectory() as home:
        config = os.path.join(home, "config", "qor")
        os.makedirs(config)
        with open(os.path.join(config, "com.qor.lumavista.ini"), "w") as f:
            f.write("[General]\nauthor=written by qo/r\nfirstrun=false\nneverever=true\n")
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                   QT_QPA_PLATFORM="xcb")
        command = ["xvfb-run", "-a", "-s", f"-screen 0 {SCREEN}", sys.executable, os.path.abspath(script),
                   "--inside", *arguments]
        return subprocess.run(command, env=env).returncode
