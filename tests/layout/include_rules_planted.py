#!/usr/bin/env python3
"""The include rules caught in the act: each row plants one include in a
copy of src/ and the rules must report that line, and only it, for the
reason the row names; the copy as it is must pass. A rule that stopped
matching (a pattern's typo, a place list too wide) fails here.

Usage: include_rules_planted.py [SOURCE_ROOT]
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
import include_rules  # noqa: E402
import testkit  # noqa: E402

# The file planted in, the line planted, what the report must say.
PLANTS = [
    ("game/game.cpp", "#include <unistd.h>", "a POSIX header outside"),
    ("pixels/picture_view.cpp", "#include <sys/stat.h>", "a POSIX header outside"),
    ("window/window_beep.cpp", "#include <pthread.h>", "a POSIX header outside"),
    ("window/window_x11.cpp", "#include <signal.h>", "a POSIX header outside"),
    ("host/win32/local_clock.cpp", "#include <termios.h>", "a POSIX header outside"),
    ("main.cpp", "#include <dlfcn.h>", "a POSIX header outside"),
    ("pixels/picture_view.cpp", "#include <windows.h>", "a Win32 header outside"),
    ("host/posix/local_clock.cpp", "#include <Windows.h>", "a Win32 header outside"),
    ("terminal/terminal_start.cpp", "#include <mmsystem.h>", "a Win32 header outside"),
    ("host/host.h", '#include "console/grid.h"', "host may not include console"),
    ("game/game.cpp", '#include "host/host.h"', "game may not include host"),
    ("game/waiting.cpp", '#include "players/players.h"', "game may not include players"),
    ("results/rankings.cpp", '#include "players/players.h"', "results may not include players"),
    ("players/name_entry.cpp", '#include "play/driver.h"', "players may not include play"),
    ("console/grid.cpp", '#include "bank/question_bank.h"', "console may not include bank"),
    ("start/start.h", '#include "console/grid.h"', "start may not include console"),
    ("game/game.cpp", '#include "start/start.h"', "game may not include start"),
    ("main.cpp", "#include <X11/Xlib.h>", "the window room's library outside its room"),
    ("party/party_table.cpp", '#include "game/game.h"', "party may not include game"),
    ("party/party_start.cpp", '#include "terminal/terminal.h"', "party may not include terminal"),
    ("main.cpp", "#include <boost/asio.hpp>", "the party room's library outside its room"),
    ("console/text.cpp", "#include <qrencode.h>", "the party room's library outside its room"),
    ("game/game.cpp", "#include <ifaddrs.h>", "a POSIX header outside"),
    ("pc/utf8.cpp", "#include <net/if.h>", "a POSIX header outside"),
    ("window/window_keys.cpp", '#include "winkeys/virtual_keys.h"', "window may not include winkeys"),
    ("pc/pc_keys.cpp", '#include "winkeys/virtual_keys.h"', "pc may not include winkeys"),
    ("winkeys/virtual_keys.cpp", '#include "wincon/wincon_keys.h"', "winkeys may not include wincon"),
    ("winkeys/virtual_keys.cpp", "#include <windows.h>", "a Win32 header outside"),
]


def failures_of(root):
    return include_rules.check(root).found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    failures = testkit.Failures()
    with tempfile.TemporaryDirectory() as scratch:
        shutil.copytree(os.path.join(root, "src"), os.path.join(scratch, "src"))
        failures.check("the copy as it is", failures_of(scratch) == [], "\n".join(failures_of(scratch)))
        for name, line, reason in PLANTS:
            path = os.path.join(scratch, "src", name)
            with open(path, encoding="utf-8") as f:
                original = f.read()
            with open(path, "a", encoding="utf-8") as f:
                f.write(line + "\n")
            found = failures_of(scratch)
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)
            wanted = len(found) == 1 and f"src/{name}:" in found[0] and line in found[0] and reason in found[0]
            failures.check(f"{line} planted in src/{name}", wanted,
                           f"wanted one report saying '{reason}', got: {found}")
    failures.finish("include rules: every planted include is reported, for its reason")


if __name__ == "__main__":
    main()
