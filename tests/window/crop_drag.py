#!/usr/bin/env python3
"""Starts the real program under Xvfb with a picture on its command line,
drags the crop's lower right handle with xdotool and checks from screenshots
that the crop follows the mouse.

Usage: crop_drag.py PROGRAM. Exits 77 (skipped) where Xvfb, xdotool or
ImageMagick's import is missing."""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "smoke"))
import smoke  # noqa: E402

DRAG = (-80, -60)
TOLERANCE = 3
DEADLINE_SECONDS = 90


def crop_on_screen():
    """The box (left, top, right, bottom) of the fully lit picture pixels: the
    crop, as the parts outside it are shown darkened; None before it shows."""
    shot = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], capture_output=True).stdout
    width = smoke.SCREEN[0]
    box = None
    for y in range(len(shot) // (3 * width)):
        row = shot[y * 3 * width:(y + 1) * 3 * width]
        xs = [x for x in range(width) if row[3 * x] == 255 and row[3 * x + 1] == 0 and row[3 * x + 2] == 255]
        if len(xs) < 20:
            continue
        left, right = xs[0], xs[-1]
        box = (left, y, right, y) if box is None else (min(box[0], left), box[1], max(box[2], right), y)
    return box


def wait_for(app, wanted, what):
    deadline = time.monotonic() + DEADLINE_SECONDS
    box = None
    while time.monotonic() < deadline and app.poll() is None:
        box = crop_on_screen()
        if box and wanted(box):
            return box
        time.sleep(0.25)
    raise RuntimeError(f"{what}: last seen {box}")


def xdotool(*arguments):
    subprocess.run(["xdotool", *map(str, arguments)], check=True)


def inside(program, picture):
    app = subprocess.Popen([program, picture], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        before = wait_for(app, lambda b: b[2] - b[0] > 100 and b[3] - b[1] > 100, "the crop did not appear")
        right, bottom = before[2], before[3]
        xdotool("mousemove", right, bottom)
        xdotool("mousedown", 1)
        for step in range(1, 11):
            xdotool("mousemove", right + DRAG[0] * step // 10, bottom + DRAG[1] * step // 10)
        xdotool("mouseup", 1)
        wanted = (before[0], before[1], right + DRAG[0], bottom + DRAG[1])
        after = wait_for(app, lambda b: all(abs(b[i] - wanted[i]) <= TOLERANCE for i in range(4)),
                         f"the crop did not follow the handle from {before} to {wanted}")
        print(f"the crop followed the handle: {before} -> {after}")
        return 0
    except RuntimeError as error:
        if app.poll() is not None:
            print(f"the program ended with status {app.returncode}: {app.stderr.read().decode(errors='replace')}")
        print(error)
        return 1
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()


def main():
    program = os.path.abspath(sys.argv[1])
    if len(sys.argv) > 3 and sys.argv[2] == "--inside":
        return inside(program, sys.argv[3])
    if not all(shutil.which(tool) for tool in ("xvfb-run", "xdotool", "import")):
        print("xvfb-run, xdotool or ImageMagick's import is missing: skipped")
        return 77
    return smoke.run_inside_xvfb(__file__, program, 400, 300)


if __name__ == "__main__":
    sys.exit(main())
