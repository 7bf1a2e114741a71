#!/usr/bin/env python3
"""Starts the real program under Xvfb with a picture on its command line,
drags the crop's lower right handle with xdotool, checks from screenshots
that the crop follows the mouse, exports the crop to a PNG file through
the export sheet and the save panel by keyboard, and checks the file's size
against the crop on screen. First it prints how long the program takes from
its start to the first paint that shows the picture, with a camera's
24-megapixel JPEG on its command line and with a small PNG, whose time is
mostly the program's start (figures to watch, not checked; where vips and
exiftool are there to make the JPEG).

Usage: crop_drag.py PROGRAM. Exits 77 (skipped) where Xvfb, xdotool or
ImageMagick's import is missing."""

import os
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "smoke"))
import smoke  # noqa: E402

DRAG = (-80, -60)
TOLERANCE = 3
DEADLINE_SECONDS = 90
# Launches with each picture whose first paints are timed.
ROUNDS = 3


def screen_rows():
    """The screen's rows of RGB bytes, top to bottom."""
    shot = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], capture_output=True).stdout
    stride = 3 * smoke.SCREEN[0]
    return [shot[y * stride:(y + 1) * stride] for y in range(len(shot) // stride)]


def columns(row, matches):
    return [x for x in range(len(row) // 3) if matches(row[3 * x], row[3 * x + 1], row[3 * x + 2])]


def crop_on_screen():
    """The box (left, top, right, bottom) of the fully lit picture pixels: the
    crop, as the parts outside it are shown darkened; None before it shows."""
    box = None
    for y, row in enumerate(screen_rows()):
        xs = columns(row, lambda r, g, b: r == 255 and g == 0 and b == 255)
        if len(xs) < 20:
            continue
        left, right = xs[0], xs[-1]
        box = (left, y, right, y) if box is None else (min(box[0], left), box[1], max(box[2], right), y)
    return box


def picture_width_on_screen():
    """The width of the picture shown, lit or shaded: magenta of any brightness."""
    widest = 0
    for row in screen_rows():
        xs = columns(row, lambda r, g, b: r > 40 and g == 0 and r == b)
        if xs:
            widest = max(widest, xs[-1] - xs[0] + 1)
    return widest


def focus_on(prefix):
    """Whether the window that has the keyboard is titled with the prefix: keys
    sent before a new window takes the focus would go to the old one."""
    focused = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], capture_output=True)
    return focused.returncode == 0 and focused.stdout.decode(errors="replace").startswith(prefix)


def wait_until(app, ready, what):
    deadline = time.monotonic() + DEADLINE_SECONDS
    while time.monotonic() < deadline and app.poll() is None:
        if ready():
            return
        time.sleep(0.25)
    raise RuntimeError(what)


def png_size(path):
    """(width, height) from a PNG's header chunk; None for anything else."""
    data = open(path, "rb").read(24)
    if len(data) < 24 or data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


def export_and_check(app, crop, picture_pixels):
    """Exports as PNG, chosen in the sheet's format popup (which has the
    keyboard first; JPEG, JPEG 2000, then PNG), under the proposed name, and
    compares the file's size with the crop on screen, scaled to the picture."""
    scale = picture_pixels / picture_width_on_screen()
    wait_until(app, lambda: focus_on("photo.png"), "the window did not take the keyboard")
    xdotool("key", "ctrl+e")
    wait_until(app, lambda: focus_on("Export"), "the export sheet did not take the keyboard")
    xdotool("key", "Down", "Down", "Return")
    wait_until(app, lambda: focus_on("Save to file"), "the save panel did not take the keyboard")
    xdotool("key", "Return")
    # A file appears whole: it is written aside and renamed into place.
    written = os.path.join(os.environ["HOME"], "photo-crop.png")
    other = os.path.join(os.environ["HOME"], "photo-crop.jpg")
    wait_until(app, lambda: os.path.exists(written) or os.path.exists(other), "no exported file")
    if not os.path.exists(written):
        raise RuntimeError("exported as JPEG: the format popup did not get the keys")
    size = png_size(written)
    if size is None:
        raise RuntimeError(f"{written} is not a PNG file")
    wanted = ((crop[2] - crop[0] + 1) * scale, (crop[3] - crop[1] + 1) * scale)
    if any(abs(size[i] - wanted[i]) > TOLERANCE * scale + 1 for i in range(2)):
        raise RuntimeError(f"the exported file is {size}, the crop on screen {wanted}")
    print(f"exported {size} for a crop of {wanted} picture pixels")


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


def make_photo(path):
    """A 6000 x 4000 JPEG of fine grain, about as costly to decode as a photo
    of that size, stored on its side with a thumbnail and camera tags as a
    camera writes a portrait shot; False where vips or exiftool is missing or
    fails."""
    if not shutil.which("vips") or not shutil.which("exiftool"):
        return False
    folder = os.path.dirname(path)
    noise, grey = os.path.join(folder, "noise.v"), os.path.join(folder, "grey.v")
    thumbnail = os.path.join(folder, "thumbnail.jpg")
    steps = [["vips", "gaussnoise", noise, "6000", "4000", "--mean", "128", "--sigma", "12"],
             ["vips", "cast", noise, grey, "uchar"],
             ["vips", "bandjoin", f"{grey} {grey} {grey}", path + ".v"],
             ["vips", "jpegsave", path + ".v", path, "--Q", "90", "--strip"],
             ["vips", "thumbnail", path, thumbnail, "160"],
             ["exiftool", "-q", "-overwrite_original", "-n", "-Orientation=6", "-Make=Test Camera",
              "-Model=TC-24", "-DateTimeOriginal=2026:05:01 10:20:30", "-FNumber=5.6", "-ISO=200",
              f"-ThumbnailImage<={thumbnail}", path]]
    made = all(subprocess.run(step, capture_output=True).returncode == 0 for step in steps)
    for scratch in (noise, grey, path + ".v", thumbnail):
        if os.path.exists(scratch):
            os.remove(scratch)
    return made


def time_first_pictures(program, photo, small):
    """Prints the times to the first paint with the camera's JPEG and with the
    small PNG, in alternating rounds so that both see the same load, and what
    the JPEG takes beyond the PNG: the start of the program taken out."""
    times = {photo: [], small: []}
    for _ in range(ROUNDS):
        for picture in times:
            seconds = smoke.first_picture_seconds(program, picture)
            if seconds is not None:
                times[picture].append(1000 * seconds)
    if not all(times.values()):
        print("the first paint with a picture was not reported")
        return
    median = {picture: statistics.median(found) for picture, found in times.items()}
    for picture, what in ((photo, "the camera's 24-megapixel JPEG"), (small, "a 400 x 300 PNG")):
        print(f"first paint with {what}: {median[picture]:.0f} ms after the start (median of "
              + ", ".join(f"{t:.0f}" for t in times[picture]) + ")")
    print(f"the JPEG's first paint comes {median[photo] - median[small]:.0f} ms after the PNG's"
          f" (load average {os.getloadavg()[0]:.1f})")


def inside(program, picture):
    photo = os.path.join(os.path.dirname(picture), "camera24.jpg")
    if make_photo(photo):
        time_first_pictures(program, photo, picture)
    else:
        print("no camera JPEG could be made (vips, exiftool): the first paint is not timed")
    # The save panel opens in the working folder.
    app = subprocess.Popen([program, picture], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                           cwd=os.environ["HOME"])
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
        export_and_check(app, after, smoke.PICTURE_WIDTH)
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


if __name__ == "__main__":
    sys.exit(smoke.test_main(__file__, inside, ("xvfb-run", "xdotool", "import"), smoke.PICTURE_WIDTH, 300))
