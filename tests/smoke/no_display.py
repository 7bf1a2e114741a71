#!/usr/bin/env python3
"""Starts the real program where no display can be reached: with no display
named, and with one named that nothing serves. Each time it must say in one
line that it needs a desktop session and end with status 1, not abort.

Usage: no_display.py PROGRAM."""

import os
import subprocess
import sys
import tempfile


def run(program, display):
    with tempfile.TemporaryDirectory() as home:
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_RUNTIME_DIR=home)
        if display:
            env["DISPLAY"] = display
        done = subprocess.run([program], env=env, capture_output=True, timeout=60)
    ours = [line for line in done.stderr.decode(errors="replace").splitlines() if "desktop session" in line]
    if done.returncode != 1 or len(ours) != 1:
        print(f"display {display!r}: status {done.returncode}, stderr:\n{done.stderr.decode(errors='replace')}")
        return False
    print(f"display {display!r}: {ours[0]}")
    return True


def main():
    program = os.path.abspath(sys.argv[1])
    # A display number no X server listens on.
    results = [run(program, None), run(program, ":1957")]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
