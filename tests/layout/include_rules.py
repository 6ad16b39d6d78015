#!/usr/bin/env python3
"""The rooms of src/ and what each may include, checked over every #include
line: the game's rooms reach no display and none of the pieces the displays
share, and stand in a strict order of floors (console, bank, the game state
and helpers, the phases, the driver), none including a floor above it, the
console reaches nothing above it, the shared pieces reach no
display, no display reaches another, and only the two Windows displays
reach the keys they share (winkeys, which knows no Windows header). A display library's own headers
(curses, SDL, X11, Wayland, Emscripten) appear only in that display's room;
the network's and the QR code's (Boost, libqrencode) only in the party's,
which stands in front of any display and reaches none of them, nor the
game's rooms above the console. A system's own headers appear only where
that system is known: Win32's (windows.h and the rest) in host/win32/ and
the Windows display rooms, POSIX's (unistd.h, signal.h, sys/..., termios.h,
pthread.h, dlfcn.h, netinet/...) in host/posix/, the terminal (a POSIX
display), the party (POSIX only) and the few files named in
SYSTEM_EXCEPTIONS, each with its reason.

Usage: include_rules.py [SOURCE_ROOT]   (the project's top folder)

Invariants: every project include names its room ("console/grid.h"), and
every room of src/ is one this script knows, so that a new folder has to be
given its rules here (and its place in docs/ARCHITECTURE.md) before it
passes.
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
import testkit  # noqa: E402

# The game's rooms, floor by floor: each floor may include the floors below
# it and itself, never a floor above, nor a room beside it on its own floor.
# The phases (players, results) share the game state and helpers of game/,
# and the driver in play/ conducts them; so game/ includes no phase.
GAME_FLOORS = [{"console"}, {"bank"}, {"game"}, {"players", "results"}, {"play"}]
GAME = set().union(*GAME_FLOORS)
SHARED = {"pc", "pixels", "host"}
# What the two Windows displays alone share: the virtual keys of the PC's
# keys, system-free numbers that no other display reads.
WINDOWS_SHARED = {"winkeys"}
# Where the program's entry point and the native displays' start functions meet.
START = {"start"}
DISPLAYS = {"terminal", "window", "web", "wincon", "wingdi"}
LAUNCH = {"launch"}
PARTY = {"party"}
EVERY = GAME | SHARED | WINDOWS_SHARED | START | DISPLAYS | LAUNCH | PARTY

# The rooms each room may include, its own among them.
MAY_INCLUDE = {
    "pc": {"console", "pc"},
    "pixels": {"console", "pc", "pixels"},
    "winkeys": {"console", "pc", "winkeys"},
    "host": {"host"},
    "start": {"start"},
    # The one table of the program's texts words the displays' complaints too.
    "launch": {"launch", "host", "start"},
    # The party only sees the seam: what the game tells it comes as turns;
    # its refusals are complaints, as a display's are.
    "party": {"console", "pc", "start", "party"},
    # The program's entry point chooses among the native displays by their
    # start functions, and puts the party in front of one; the page has its
    # own entry point in its room.
    "main.cpp": {"play", "game", "launch", "host", "start", "party", "terminal", "window", "wincon", "wingdi"},
}
for floor, rooms in enumerate(GAME_FLOORS):
    below = set().union(*GAME_FLOORS[:floor])
    for room in rooms:
        MAY_INCLUDE[room] = below | {room}
# The Windows display rooms: beside host/win32/, where Win32's headers may
# appear, and the only readers of the Windows displays' shared room.
WINDOWS_DISPLAYS = {"wincon", "wingdi"}
for display in DISPLAYS:
    MAY_INCLUDE[display] = GAME | SHARED | START | {display}
    if display in WINDOWS_DISPLAYS:
        MAY_INCLUDE[display] |= WINDOWS_SHARED

# A library's headers, by the room that alone may use them: each display's
# library, and libpng, which only the pixels' PNG writer uses (the page,
# which builds the pixels' other files, has no libpng).
LIBRARY_HEADERS = [
    (re.compile(r"^n?curses(w)?(\.h|/)|^term\.h$|^ncursesw/"), "terminal"),
    (re.compile(r"^SDL2?(\.h|/|_)"), "window"),
    (re.compile(r"^X11/"), "window"),
    (re.compile(r"^wayland-"), "window"),
    (re.compile(r"^emscripten(\.h|/)"), "web"),
    (re.compile(r"^(png|pngconf|zlib)\.h$|^libpng"), "pixels"),
    (re.compile(r"^boost/|^qrencode\.h$"), "party"),
]

# A system's own headers, by the places (src/ paths, a folder ending in /)
# that alone may use them.
WIN32_HEADERS = re.compile(
    r"^(windows|winbase|windef|wincon|winuser|wingdi|winnls|winreg|winerror|mmsystem|mmeapi|"
    r"shellapi|shlobj|shellscalingapi|objbase|commctrl|dwmapi|io|direct|process|conio)\.h$",
    re.IGNORECASE)
POSIX_HEADERS = re.compile(
    r"^(unistd|signal|fcntl|pthread|dlfcn|termios|poll|langinfo|sched|spawn|semaphore|pwd|grp|dirent|"
    r"syslog|netdb|libgen|glob|wordexp|iconv|ucontext|strings|utmp|utmpx|ifaddrs)\.h$|^(sys|netinet|arpa|net)/")
WIN32_PLACES = ["host/win32/"] + [f"{room}/" for room in sorted(WINDOWS_DISPLAYS)]
# The party is built on POSIX systems only (its absent stub elsewhere).
POSIX_PLACES = ["host/posix/", "terminal/", "party/"]
# Files outside those places that may use one POSIX header, and why.
SYSTEM_EXCEPTIONS = {
    # Under a __linux__ guard: the processors this process may run on
    # (sched_getaffinity), which std::thread counts only machine-wide.
    ("game/question_draw.cpp", "sched.h"),
    # The Windows C runtime's own fcntl.h (the _O_ flags of _open), which
    # shares the POSIX header's name.
    ("host/win32/quiet_standard_error.cpp", "fcntl.h"),
    ("host/win32/utf8_output.cpp", "fcntl.h"),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def room_of(path, src):
    relative = os.path.relpath(path, src)
    return relative.split(os.sep)[0] if os.sep in relative else relative


def check(root):
    src = os.path.join(root, "src")
    failures = testkit.Failures()
    for folder in sorted(os.listdir(src)):
        if os.path.isdir(os.path.join(src, folder)) and folder not in MAY_INCLUDE:
            failures.add(f"src/{folder}/: a room without include rules")
    for directory, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(directory, name)
            room = room_of(path, src)
            allowed = MAY_INCLUDE.get(room)
            if allowed is None:
                continue  # reported above
            for number, line in enumerate(open(path, encoding="utf-8"), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quote, header = match.groups()
                where = f"{os.path.relpath(path, root)}:{number}: {line.strip()}"
                if quote == '"':
                    target = header.split("/")[0] if "/" in header else None
                    if target is None:
                        failures.add(f"{where}: a project include without its room")
                    elif target not in EVERY:
                        failures.add(f"{where}: no such room")
                    elif target not in allowed:
                        failures.add(f"{where}: {room} may not include {target}")
                inside = os.path.relpath(path, src).replace(os.sep, "/")
                if quote == "<":
                    for pattern, places, system in ((WIN32_HEADERS, WIN32_PLACES, "Win32"),
                                                    (POSIX_HEADERS, POSIX_PLACES, "POSIX")):
                        if (pattern.search(header) and not any(inside.startswith(p) for p in places)
                                and (inside, header) not in SYSTEM_EXCEPTIONS):
                            failures.add(f"{where}: a {system} header outside {', '.join(places)}")
                for pattern, owner in LIBRARY_HEADERS:
                    if pattern.search(header) and room != owner:
                        failures.add(f"{where}: the {owner} room's library outside its room")
    return failures


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    check(root).finish("include rules: every include of src/ keeps to its room's rules")
