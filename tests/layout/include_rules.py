#!/usr/bin/env python3
"""The rooms of src/ and what each may include, checked over every #include
line: the game's rooms reach no display and none of the pieces the displays
share, the console reaches nothing above it, the shared pieces reach no
display, and no display reaches another. A display library's own headers
(curses, SDL, Emscripten) appear only in that display's room.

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

GAME = {"console", "bank", "game", "players", "results"}
SHARED = {"pc", "pixels", "posix", "host"}
DISPLAYS = {"terminal", "window", "web", "wincon", "wingdi"}
LAUNCH = {"launch"}
EVERY = GAME | SHARED | DISPLAYS | LAUNCH

# The rooms each room may include, its own among them.
MAY_INCLUDE = {
    "console": {"console"},
    "bank": {"console", "bank"},
    "game": GAME,
    "players": GAME,
    "results": GAME,
    "pc": {"console", "pc"},
    "pixels": {"console", "pc", "pixels"},
    "posix": {"console", "posix"},
    "host": {"host"},
    "launch": {"launch"},
    # The program's entry point chooses among the native displays by their
    # start functions; the page has its own entry point in its room.
    "main.cpp": {"game", "launch", "posix", "terminal", "window"},
}
for display in DISPLAYS:
    MAY_INCLUDE[display] = GAME | SHARED | {display}

# A display library's headers, by the display that alone may use them.
LIBRARY_HEADERS = [
    (re.compile(r"^n?curses(w)?(\.h|/)|^term\.h$|^ncursesw/"), "terminal"),
    (re.compile(r"^SDL2?(\.h|/|_)"), "window"),
    (re.compile(r"^emscripten(\.h|/)"), "web"),
    (re.compile(r"^(windows|mmsystem)\.h$"), "wincon wingdi"),
]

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
                for pattern, owner in LIBRARY_HEADERS:
                    if pattern.search(header) and room not in owner.split():
                        failures.add(f"{where}: the {owner} display's library outside its room")
    return failures


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    check(root).finish("include rules: every include of src/ keeps to its room's rules")
