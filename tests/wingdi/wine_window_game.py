#!/usr/bin/env python3
"""The Windows game in its GDI window under wine, on a private Xvfb.

Usage: wine_window_game.py CASE EXE WEB_REFERENCE PREFIX OUT
  CASE   whole_game   title to results with the keys a player types, the
                      setup and name screens compared pixel for pixel with
                      the native renderer's and scaler's picture of the
                      native game's grid after the same keys, at the
                      window's own size; ESC in the results ends it, 0
         fullscreen   F11: the picture fills the screen, pixel for pixel
                      the native picture at that size; F11 again, back
         close        Alt+F4, the system's close, ends the game as ESC: 0
  EXE            the cross-built amoricompatibilimetro.exe
  WEB_REFERENCE  the native build's reference tool (tests/web/web_reference)
  PREFIX         a wine prefix for windows alone (its server is ended and
                 started again on this test's display)
  OUT            a folder for this test's files (the captures, AMORI_SHOTS
                 names a folder to copy the screens into)

No window manager runs: wine draws the window's inside as the X window,
which is what is captured. The screens the game draws at random (the
questions, the results) have no native twin to compare with; the walk
through them goes by the clock, and the show is seen to move.
Skipped, saying which, where Xvfb, xdotool, ImageMagick's import or wine
is missing.
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "windows"))
import testkit  # noqa: E402
import wine_prefix  # noqa: E402


def free_display():
    for n in range(200, 400):
        if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
            return n
    testkit.skip("no free X display number")


def read_ppm(path):
    data = open(path, "rb").read()
    parts = data.split(maxsplit=4)
    assert parts[0] == b"P6" and parts[3] == b"255", path
    width, height = int(parts[1]), int(parts[2])
    return width, height, data[len(data) - width * height * 3:]


class Window:
    def __init__(self, exe, prefix, out, arguments=()):
        self.out, self.count = out, 0
        self.number = free_display()
        self.xvfb = subprocess.Popen(["Xvfb", ":%d" % self.number, "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env = dict(os.environ, DISPLAY=":%d" % self.number, WINEPREFIX=prefix, WINEDEBUG="-all")
        deadline = time.time() + 30
        while subprocess.run(["xdpyinfo"], env=self.env, capture_output=True).returncode != 0:
            if time.time() > deadline:
                sys.exit("Xvfb did not start")
            time.sleep(0.2)
        # The prefix's server and desktop on this display, for this test.
        self.prefix = prefix
        wine_prefix.stop(prefix)
        wine_prefix.start(prefix, ":%d" % self.number)
        self.game = subprocess.Popen(["wine", exe] + list(arguments), env=self.env, stdin=subprocess.DEVNULL,
                                     stdout=open(os.path.join(out, "stdout.txt"), "w"),
                                     stderr=open(os.path.join(out, "stderr.txt"), "w"))
        self.id = None
        deadline = time.time() + 60
        while self.id is None:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^AMORICOMPATIBILIMETRO$"],
                                   env=self.env, capture_output=True, text=True).stdout.split()
            if found:
                self.id = found[0]
            elif time.time() > deadline or self.game.poll() is not None:
                sys.exit("the window never showed")
            else:
                time.sleep(0.3)

    def close(self):
        if self.game.poll() is None:
            self.game.kill()
        wine_prefix.stop(self.prefix)
        self.xvfb.kill()
        self.xvfb.wait()

    def key(self, *keys):
        for k in keys:
            subprocess.run(["xdotool", "key", "--window", self.id, k], env=self.env, check=True)
            time.sleep(0.25)

    def shot(self):
        """(width, height, rgb) of the window as shown."""
        self.count += 1
        path = os.path.join(self.out, "shot-%d.ppm" % self.count)
        subprocess.run(["import", "-silent", "-window", self.id, "-depth", "8", path], env=self.env, check=True,
                       capture_output=True)
        return path, read_ppm(path)

    def ended(self, timeout=30):
        try:
            return self.game.wait(timeout)
        except subprocess.TimeoutExpired:
            sys.exit("the game did not end")


class Reference:
    def __init__(self, tool, out):
        self.tool, self.out, self.count = tool, out, 0

    def after(self, keys):
        self.count += 1
        path = os.path.join(self.out, "after-%d.txt" % self.count)
        testkit.run([self.tool, "after", ",".join(k.encode("cp437").hex() for k in keys), path])
        return path

    def scaled(self, grid, width, height):
        self.count += 1
        path = os.path.join(self.out, "scaled-%d.ppm" % self.count)
        testkit.run([self.tool, "scaled", grid, str(width), str(height), path])
        return read_ppm(path)


def same_picture(window, reference, keys, what):
    """Waits (a while) for the window to show the native picture of the
    native game's grid after keys, at the window's size."""
    grid = reference.after(keys)
    deadline = time.time() + 20
    while True:
        path, (width, height, shown) = window.shot()
        _, _, wanted = reference.scaled(grid, width, height)
        if shown == wanted:
            shots = os.environ.get("AMORI_SHOTS")
            if shots:
                os.makedirs(shots, exist_ok=True)
                shutil.copy(path, os.path.join(shots, "window-%s.ppm" % what.replace(" ", "-")))
            return width, height
        if time.time() > deadline:
            differ = sum(1 for i in range(0, len(shown), 3) if shown[i:i + 3] != wanted[i:i + 3])
            sys.exit("%s: %d of %d pixels differ from the native picture (%s)" % (what, differ, width * height, path))
        time.sleep(0.3)


def whole_game(window, reference):
    typed = []

    def step(keys, names, what):
        for k, name in zip(keys, names):
            typed.append(k)
            window.key(name)
            same_picture(window, reference, typed, what)

    same_picture(window, reference, [], "setup")
    step(["1"], ["1"], "one man")
    step(["1"], ["1"], "one woman")
    step(["3"], ["3"], "three questions")
    step(["\r"], ["Return"], "men's names")
    step(list("nico"), list("nico"), "a man's name")
    step(["\r"], ["Return"], "women's names")
    step(list("bea"), list("bea"), "a woman's name")
    window.key("Return")
    for _ in range(2):
        time.sleep(3)  # the group's opening screen, with its one-second pause
        window.key("space")
        time.sleep(1)
        window.key("space")
        for _ in range(3):
            time.sleep(0.8)
            window.key("1")
        time.sleep(1)
    time.sleep(9)  # the analysis: five one-second pauses
    _, (_, _, first) = window.shot()
    time.sleep(2.5)
    _, (_, _, later) = window.shot()
    assert first != later, "the results show does not move"
    assert window.game.poll() is None, "the game ended before ESC"
    window.key("Escape")
    status = window.ended()
    assert status == 0, "status %d after ESC" % status


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    case, exe, tool, prefix, out = sys.argv[1:]
    for name, package in (("Xvfb", "xvfb"), ("xdotool", "xdotool"), ("xdpyinfo", "x11-utils"),
                          ("import", "imagemagick"), ("wine", "wine")):
        testkit.need(name, package)
    for path, what in ((exe, "the cross-built program"), (tool, "the native reference tool")):
        if not os.path.exists(path):
            testkit.skip("%s is missing (%s)" % (what, path))
    os.makedirs(out, exist_ok=True)
    reference = Reference(tool, out)
    window = Window(os.path.abspath(exe), os.path.abspath(prefix), out, ["--window"])
    try:
        if case == "whole_game":
            whole_game(window, reference)
        elif case == "fullscreen":
            width, height = same_picture(window, reference, [], "setup")
            window.key("F11")
            deadline = time.time() + 20
            while window.shot()[1][:2] == (width, height):
                if time.time() > deadline:
                    sys.exit("F11 did not change the window's size")
                time.sleep(0.3)
            full = same_picture(window, reference, [], "full screen")
            # Wine on Xvfb takes the monitor to be 1024 x 768 whatever the
            # server's size: the window fills what wine calls the monitor.
            assert full[0] > width and full[1] > height, "full screen is %d x %d, the window was %d x %d" % (
                full + (width, height))
            window.key("F11")
            back = same_picture(window, reference, [], "back from full screen")
            assert back == (width, height), "back to %d x %d, not %d x %d" % (back + (width, height))
            window.key("1")
            same_picture(window, reference, ["1"], "a key after full screen")
            window.key("Escape")  # not the question field: the game goes on
            window.key("1")
            time.sleep(1)
            window.key("Escape")
            assert window.ended() == 0
        elif case == "close":
            same_picture(window, reference, [], "setup")
            window.key("alt+F4")
            status = window.ended()
            assert status == 0, "status %d after the close" % status
        else:
            sys.exit("unknown case " + case)
    finally:
        window.close()
    print("%s: passed" % case)


if __name__ == "__main__":
    main()
