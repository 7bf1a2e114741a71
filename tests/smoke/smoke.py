#!/usr/bin/env python3
"""Starts the real program under Xvfb with a picture on its command line and
checks from screenshots that its window shows the picture.

Usage: smoke.py PROGRAM. Exits 77 (skipped) where Xvfb or ImageMagick's
import is missing."""

import os
import queue
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

MAGENTA = (255, 0, 255)
WIDTH, HEIGHT = 400, 300
SCREEN = (1280, 900)
# The width of the picture the window tests open.
PICTURE_WIDTH = 400
DEADLINE_SECONDS = 90
# What the program prints, before the steady clock's seconds, at its first paint showing a picture.
FIRST_PICTURE = "first picture painted at "


def write_png(path, width, height, rgb):
    row = b"\x00" + bytes(rgb) * width
    raw = row * height

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw)))
        f.write(chunk(b"IEND", b""))


def magenta_pixels():
    shot = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], capture_output=True).stdout
    return sum(1 for i in range(0, len(shot) - 2, 3) if shot[i] == 255 and shot[i + 1] == 0 and shot[i + 2] == 255)


def first_picture_seconds(program, picture, env=None):
    """Seconds from starting the program with the picture on its command line
    to its first paint showing the picture, as the program reports it on the
    steady clock (the one time.monotonic reads); None when no report came
    before the deadline. The program is ended then."""
    started = time.monotonic()
    app = subprocess.Popen([program, picture], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                           env=dict(env or os.environ, LUMAVISTA_REPORT_FIRST_PICTURE="1"), cwd=os.environ["HOME"])
    lines = queue.Queue()
    threading.Thread(target=lambda: [lines.put(line) for line in app.stderr], daemon=True).start()
    try:
        deadline = started + DEADLINE_SECONDS
        while time.monotonic() < deadline:
            try:
                line = lines.get(timeout=max(0.0, deadline - time.monotonic())).decode(errors="replace")
            except queue.Empty:
                break
            if line.startswith(FIRST_PICTURE):
                return float(line[len(FIRST_PICTURE):]) - started
        return None
    finally:
        app.kill()
        app.wait()


def inside(program, picture):
    app = subprocess.Popen([program, picture], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        # The picture shown scaled to fit still covers a good part of its pixels.
        wanted = WIDTH * HEIGHT // 4
        deadline = time.monotonic() + DEADLINE_SECONDS
        found = 0
        while time.monotonic() < deadline and app.poll() is None:
            found = magenta_pixels()
            if found >= wanted:
                print(f"the window shows the picture ({found} pixels)")
                return 0
            time.sleep(0.25)
        if app.poll() is not None:
            print(f"the program ended with status {app.returncode}: {app.stderr.read().decode(errors='replace')}")
        else:
            print(f"the picture did not appear: {found} of {wanted} pixels")
        return 1
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()


def run_inside_xvfb(script, program, width, height):
    """Runs `script PROGRAM --inside PICTURE` under Xvfb, in a home of its own
    with the agreement accepted and a magenta width x height PNG as PICTURE."""
    with tempfile.TemporaryDirectory() as home:
        config = os.path.join(home, "config", "qor")
        os.makedirs(config)
        # An agreed first run with the welcome window turned off.
        with open(os.path.join(config, "com.qor.lumavista.ini"), "w") as f:
            f.write("[General]\nauthor=written by qo/r\nfirstrun=false\nneverever=true\n")
        picture = os.path.join(home, "photo.png")
        write_png(picture, width, height, MAGENTA)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                   QT_QPA_PLATFORM="xcb")
        command = ["xvfb-run", "-a", "-s", f"-screen 0 {SCREEN[0]}x{SCREEN[1]}x24",
                   sys.executable, os.path.abspath(script), program, "--inside", picture]
        return subprocess.run(command, env=env).returncode


def test_main(script, inside, tools, width, height):
    """The main of a test in a real window: given --inside, it runs
    inside(program, picture) under the Xvfb it was started in; otherwise it
    starts itself so, or is skipped (77) where a tool it needs is missing."""
    program = os.path.abspath(sys.argv[1])
    if len(sys.argv) > 3 and sys.argv[2] == "--inside":
        return inside(program, sys.argv[3])
    missing = [tool for tool in tools if not shutil.which(tool)]
    if missing:
        print(f"{', '.join(missing)} missing: skipped")
        return 77
    return run_inside_xvfb(script, program, width, height)


if __name__ == "__main__":
    sys.exit(test_main(__file__, inside, ("xvfb-run", "import"), WIDTH, HEIGHT))
