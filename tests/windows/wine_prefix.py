#!/usr/bin/env python3
"""The wine prefix a cross build's tests run in, and wine's server in it.

Usage: wine_prefix.py start PREFIX   the prefix made if missing, then wine's
                                     server and services started in it
                                     (nothing ended that runs there already)
       wine_prefix.py stop PREFIX    the server and everything in it ended

A test script may call start(PREFIX) itself before it runs wine, so that it
holds when run alone; tests running at once share the one server.

Invariants: a prefix's console programs and its windows do not mix: the
server's desktop is made with the display (or none) of its first program,
so the window tests have a prefix of their own, with its server started
on their X display and ended after each test. A fresh prefix takes wine some ten seconds and 700 MB to make,
so it is made once per user and wine version, as a template under the
user's cache folder (made under a lock, whole or not at all), and each
build copies it. start leaves one server running (wineserver -p, until
stop) and wine's services up, started here with their output going
nowhere: a service started by a test would hold that test's output pipe
open and the test would never seem to end. Nothing here needs a desktop:
DISPLAY is left out while wine starts.
"""
import fcntl
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
import testkit  # noqa: E402

QUIET = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="}


def environment(prefix, display=None):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(QUIET)
    env["WINEPREFIX"] = prefix
    if display:
        env["DISPLAY"] = display
    return env


def wine_version(wine):
    return testkit.run([wine, "--version"], timeout=60).stdout.strip().replace(" ", "_").replace("/", "_")


def quiet(command, env, timeout):
    """Runs a wine command with every stream on /dev/null, in a session of
    its own, so nothing it leaves running holds the caller's pipes."""
    subprocess.run(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, start_new_session=True, timeout=timeout, check=False)


def template(wine, wineserver):
    cache = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    folder = os.path.join(cache, "amoricompatibilimetro")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "wine-prefix-" + wine_version(wine))
    with open(path + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if os.path.isfile(os.path.join(path, "system.reg")) and os.path.isfile(os.path.join(path, ".made")):
            return path
        shutil.rmtree(path, ignore_errors=True)
        env = environment(path)
        quiet([wine, "wineboot", "--init"], env, 300)
        quiet([wineserver, "-w"], env, 300)
        if not os.path.isfile(os.path.join(path, "system.reg")):
            sys.exit(f"wine made no prefix in {path}")
        open(os.path.join(path, ".made"), "w").close()
    return path


def start(prefix, display=None):
    """Wine's server up in the prefix. Its desktop takes the X display of
    the first program that needs one, for as long as the server runs: a
    prefix for windows gets its display here (display, ":N"), and one
    server a display."""
    wine = testkit.need("wine", "wine")
    wineserver = shutil.which("wineserver") or "/usr/lib/wine/wineserver64"
    if not os.path.exists(wineserver):
        testkit.skip("wineserver is not installed (Debian: wine64)")
    os.makedirs(os.path.dirname(prefix), exist_ok=True)
    with open(prefix + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not os.path.isfile(os.path.join(prefix, ".made")):
            source = template(wine, wineserver)
            shutil.rmtree(prefix, ignore_errors=True)
            shutil.copytree(source, prefix, symlinks=True)
        env = environment(prefix, display)
        # A server already running there keeps running; this one then exits.
        quiet([wineserver, "-p"], env, 60)
        quiet([wine, "cmd", "/c", "exit"], env, 300)
    print(f"wine is up in {prefix}")


def stop(prefix):
    wineserver = shutil.which("wineserver") or "/usr/lib/wine/wineserver64"
    if os.path.exists(wineserver) and os.path.isdir(prefix):
        env = environment(prefix)
        quiet([wineserver, "-k"], env, 60)
        quiet([wineserver, "-w"], env, 60)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("start", "stop"):
        sys.exit(__doc__)
    prefix = os.path.abspath(sys.argv[2])
    start(prefix) if sys.argv[1] == "start" else stop(prefix)


if __name__ == "__main__":
    main()
