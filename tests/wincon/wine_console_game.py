#!/usr/bin/env python3
"""The Windows game in a console under wine: wine's console on a terminal
(tmux), played through the keys a player types.

Usage: wine_console_game.py CASE EXE WEB_REFERENCE PREFIX OUT
  CASE   whole_game   title to results, every screen the native game shows
                      for the same keys compared cell for cell (glyph and
                      colour), then ESC in the results
         esc_setup    ESC in the question-count field
         ctrl_c       Ctrl+C, which wine delivers as the console's Ctrl+C
                      event: the game ends as a signal ends it on Linux
         too_small    a console of 70 x 20, refused in one plain line
         centred      a console of 100 x 30: the grid in its middle
  EXE            the cross-built amoricompatibilimetro.exe
  WEB_REFERENCE  the native build's reference tool (tests/web/web_reference)
  PREFIX         the wine prefix, with wine's server started in it
  OUT            a folder for this test's files

After every way out the console is checked to be given back as found: the
line printed before the game is on the first row again, the rest of the
window blank but for the shell's own line, the cursor shown.

Wine shows the console on the terminal with the terminal's own 16 colours
(the attribute's colour number, turned into the terminal's order), so the
colours are compared as colour numbers, not as the PC's exact shades.
Skipped, saying which, where tmux, wine or the built files are missing.
"""
import os
import re
import shlex
import subprocess
import sys
import time
import uuid

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "windows"))
import testkit  # noqa: E402
import wine_prefix  # noqa: E402

BEFORE = "before the game"
SGR = re.compile(r"\x1b\[([0-9;]*)m")
# The terminal's colour order (red 1, green 2, blue 4) against the console
# attribute's (blue 1, green 2, red 4).
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]


class Console:
    """wine running the game in a private tmux server's one pane."""

    def __init__(self, exe, prefix, out, width=80, height=25, arguments=(), shell=True):
        self.socket = "amori-wine-" + uuid.uuid4().hex[:10]
        self.width, self.height = width, height
        script = os.path.join(out, "play-%s.sh" % self.socket)
        # The line is the console's own, written by its shell (cmd) into
        # the buffer the game then finds, as a player's prompt would be.
        # Without it (shell False) the game is the console's first program,
        # as cmd itself would take the Ctrl+C event too.
        windows_exe = "Z:" + exe.replace("/", "\\")
        command = "echo %s& %s %s" % (BEFORE, windows_exe, " ".join(arguments))
        run = ("cmd /c " + shlex.quote(command)) if shell else " ".join(shlex.quote(a) for a in (exe,) + tuple(arguments))
        self.shell = shell
        with open(script, "w") as f:
            f.write("#!/bin/sh\n")
            # The shell outlives a Ctrl+C that reaches it as SIGINT too.
            f.write("trap : INT\n")
            f.write("WINEPREFIX=%s WINEDEBUG=-all wine %s\n" % (shlex.quote(prefix), run))
            f.write("echo EXIT=$?\nexec sleep 600\n")
        os.chmod(script, 0o755)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "TMUX")}
        env.update({"LANG": "C.UTF-8", "TERM": "xterm-256color"})
        self.env = env
        self.tmux("new-session", "-d", "-x", str(width), "-y", str(height), script)

    def tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket] + list(args), env=self.env, capture_output=True,
                              text=True, timeout=30, check=check)

    def close(self):
        self.tmux("kill-server", check=False)

    def key(self, *keys):
        for k in keys:
            self.tmux("send-keys", "-t", "0", k)
            time.sleep(0.15)

    def text(self, text):
        self.tmux("send-keys", "-t", "0", "-l", text)
        time.sleep(0.15)

    def capture(self):
        """The pane as rows of (character, colour number or None for the default)."""
        raw = self.tmux("capture-pane", "-e", "-p", "-t", "0").stdout.split("\n")
        rows = []
        for line in raw[:self.height]:
            cells, colour, bright = [], None, False
            pos = 0
            for m in SGR.finditer(line + "\x1b[m"):
                for ch in line[pos:m.start()]:
                    cells.append((ch, None if colour is None else colour + (8 if bright and colour < 8 else 0)))
                pos = m.end()
                codes = [int(c) for c in m.group(1).split(";") if c] or [0]
                for c in codes:
                    if c == 0:
                        colour, bright = None, False
                    elif c == 1:
                        bright = True
                    elif c == 22:
                        bright = False
                    elif 30 <= c <= 37:
                        colour = ANSI_TO_PC[c - 30]
                    elif 90 <= c <= 97:
                        colour = ANSI_TO_PC[c - 90] + 8
                    elif c == 39:
                        colour = None
            cells += [(" ", None)] * (self.width - len(cells))
            rows.append(cells[:self.width])
        rows += [[(" ", None)] * self.width for _ in range(self.height - len(rows))]
        return rows

    def lines(self):
        return ["".join(ch for ch, _ in row) for row in self.capture()]

    def wait(self, condition, timeout=30):
        deadline = time.time() + timeout
        while True:
            lines = self.lines()
            if condition(lines):
                return lines
            if time.time() > deadline:
                sys.exit("timed out; the console shows:\n" + "\n".join("%2d|%s|" % (i + 1, l)
                                                                      for i, l in enumerate(lines)))
            time.sleep(0.2)

    def wait_text(self, text, timeout=30):
        return self.wait(lambda lines: any(text in line for line in lines), timeout)

    def cursor_shown(self):
        return self.tmux("display", "-p", "-t", "0", "#{cursor_flag}").stdout.strip() == "1"


class Reference:
    """The native game's grid after the same keys (web_reference after)."""

    def __init__(self, tool, out):
        self.tool, self.out, self.count = tool, out, 0

    def after(self, keys):
        self.count += 1
        path = os.path.join(self.out, "after-%d.txt" % self.count)
        testkit.run([self.tool, "after", ",".join(k.encode("cp437").hex() for k in keys), path])
        lines = open(path).read().split("\n")[:25]
        return [[(int(line[i:i + 2], 16), int(line[i + 2], 16)) for i in range(0, 240, 3)] for line in lines]


# The PC's glyphs of codes 1 to 31, which Python's code page 437 decodes as controls.
CONTROL_GLYPHS = ("\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c"
                  "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc")


def glyph(code):
    """The character a code page 437 code shows, as the console writes it."""
    if code in (0, 32, 255):
        return " "
    if code < 32:
        return CONTROL_GLYPHS[code - 1]
    return "\u2302" if code == 127 else bytes([code]).decode("cp437")


def differences(console, grid, left=0, top=0):
    """The cells where the console does not show the grid, as text."""
    shown = console.capture()
    found = []
    for r in range(25):
        for c in range(80):
            code, colour = grid[r][c]
            ch, col = shown[top + r][left + c]
            want = glyph(code)
            if ch != want:
                found.append("row %d column %d: %r shown, %r wanted" % (r + 1, c + 1, ch, want))
            elif want != " " and (col if col is not None else 7) != colour:
                found.append("row %d column %d (%r): colour %s shown, %d wanted" % (r + 1, c + 1, ch, col, colour))
    return found


def same_screen(console, grid, what, left=0, top=0):
    """Waits (a while) for the console to show the grid, else fails listing the cells."""
    deadline = time.time() + 20
    while True:
        found = differences(console, grid, left, top)
        if not found:
            return
        if time.time() > deadline:
            sys.exit("%s: the console differs from the native game's grid in %d cells:\n%s\n%s" % (
                what, len(found), "\n".join(found[:20]),
                "\n".join("%2d|%s|" % (i + 1, l) for i, l in enumerate(console.lines()))))
        time.sleep(0.3)


def given_back(console, status):
    """The game has ended with `status` and the console is as before it."""
    lines = console.wait_text("EXIT=", timeout=30)
    if console.shell:
        assert lines[0].rstrip() == BEFORE, "the line before the game is gone:\n" + "\n".join(lines)
        lines = lines[1:]
    exit_lines = [l for l in lines if l.startswith("EXIT=")]
    assert exit_lines == ["EXIT=%d" % status] or exit_lines[0].rstrip() == "EXIT=%d" % status, lines
    others = [l for l in lines if l.strip() and not l.startswith("EXIT=")]
    assert not others, "the game's screen was left behind:\n" + "\n".join(lines)
    assert console.cursor_shown(), "the cursor stays hidden"


def whole_game(console, reference):
    typed = []

    def step(keys, what):
        for k in keys:
            typed.append(k)
            if k == "\r":
                console.key("Enter")
            else:
                console.text(k)
        same_screen(console, reference.after(typed), what)

    console.wait_text("Quanti uomini ? (1-9)")
    same_screen(console, reference.after([]), "the setup screen")
    step(["1"], "one man")
    step(["1"], "one woman")
    step(["3"], "three questions typed")
    step(["\r"], "the men's names")
    step(list("nico"), "a man's name typed")
    step(["\r"], "the women's names")
    step(list("bea"), "a woman's name typed")
    console.key("Enter")
    for _ in range(2):
        console.wait_text("ORA FACCIO LE DOMANDE A", timeout=30)
        time.sleep(1.3)  # a key during the one-second pause would be taken by it
        console.key("Space")
        console.wait_text("DOMANDE PER ")
        console.key("Space")
        for q in range(1, 4):
            console.wait_text("Domanda n. %2d" % q)
            console.text("1")
        time.sleep(0.3)
    console.wait_text("ANALIZZO LE VOSTRE RISPOSTE", timeout=30)
    lines = console.wait_text("CLASSIFICA DELLE COPPIE:", timeout=30)
    lines = console.wait(lambda ls: any("NICO" in l and "BEA" in l and "%" in l for l in ls), timeout=30)
    console.key("Escape")
    given_back(console, 0)


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    case, exe, tool, prefix, out = sys.argv[1:]
    testkit.need("tmux", "tmux")
    testkit.need("wine", "wine")
    for path, what in ((exe, "the cross-built program"), (tool, "the native reference tool")):
        if not os.path.exists(path):
            testkit.skip("%s is missing (%s)" % (what, path))
    os.makedirs(out, exist_ok=True)
    wine_prefix.start(os.path.abspath(prefix))
    size = {"too_small": (70, 20), "centred": (100, 30)}.get(case, (80, 25))
    console = Console(os.path.abspath(exe), os.path.abspath(prefix), out, *size, shell=case != "ctrl_c")
    try:
        reference = Reference(tool, out)
        if case == "whole_game":
            whole_game(console, reference)
        elif case == "esc_setup":
            console.wait_text("Quanti uomini ? (1-9)")
            console.text("2")
            console.wait_text("Quante donne ? (1-9)")
            console.text("3")
            console.wait_text("Risposta: 10")
            same_screen(console, reference.after(["2", "3"]), "the question-count field")
            console.key("Escape")
            given_back(console, 0)
        elif case == "ctrl_c":
            console.wait_text("Quanti uomini ? (1-9)")
            console.key("C-c")
            # The console's Ctrl+C event ends a Windows program with
            # STATUS_CONTROL_C_EXIT, which wine hands the shell as its low byte.
            given_back(console, 0xC000013A & 0xFF)
        elif case == "too_small":
            lines = console.wait_text("EXIT=")
            said = " ".join(l.strip() for l in lines[1:] if l.strip() and not l.startswith("EXIT="))
            assert said == ("amoricompatibilimetro: the console is 70 x 20; the game needs at least 80 x 25"), lines
            given_back_lines = [l for l in lines if l.startswith("EXIT=")]
            assert given_back_lines[0].rstrip() == "EXIT=1", lines
            assert lines[0].rstrip() == BEFORE
        elif case == "centred":
            console.wait_text("Quanti uomini ? (1-9)")
            same_screen(console, reference.after([]), "the setup screen in a larger console", left=10, top=2)
            console.text("1")
            console.wait_text("Quante donne ? (1-9)")
            console.text("1")
            console.wait_text("Risposta: 10")
            console.key("Escape")
            given_back(console, 0)
        else:
            sys.exit("unknown case " + case)
    finally:
        console.close()
    print("%s: passed" % case)


if __name__ == "__main__":
    main()
