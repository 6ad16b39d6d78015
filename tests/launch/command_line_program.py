#!/usr/bin/env python3
"""The built program's command line as a table: for each argument list, the
exit status and what appears on standard output and standard error. Standard
input is /dev/null throughout, so nothing here may wait for or touch a
terminal; one case runs --help on a pseudo-terminal and checks that the
terminal's modes are left as they were and nothing but the text was written.

Usage: command_line_program.py BINARY VERSION [TERMINAL_BUILT (yes|no)]
"""
import os
import subprocess
import sys
import termios

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
import testkit  # noqa: E402

BINARY, VERSION = sys.argv[1], sys.argv[2]
# Whether the build has the terminal display, which decides how --terminal is refused.
TERMINAL_BUILT = sys.argv[3] == "yes" if len(sys.argv) > 3 else True
NAME = "amoricompatibilimetro"
HINT = f"Try '{NAME} --help' for more information.\n"
TIMEOUT = 10

failures = testkit.Failures()
check = failures.check


def run(arguments, env=None, stdout=subprocess.PIPE):
    """The program's result, in English unless env says otherwise; a program
    still running after TIMEOUT seconds is ended and reported with status
    None."""
    try:
        return subprocess.run([BINARY, *arguments], stdin=subprocess.DEVNULL, stdout=stdout,
                              stderr=subprocess.PIPE, env=env or ENGLISH, timeout=TIMEOUT)
    except subprocess.TimeoutExpired as e:
        return subprocess.CompletedProcess(e.cmd, None, e.stdout or b"", e.stderr or b"")


def refusal(message):
    return f"{NAME}: {message}\n" + HINT



def in_locale(lang, base=None, **others):
    """The environment with LANG set and the locale variables that outrank it
    (LC_ALL, LC_MESSAGES) removed unless given."""
    env = {k: v for k, v in (base or os.environ).items() if k not in ("LC_ALL", "LC_MESSAGES", "LANG")}
    env.update(LANG=lang, **others)
    return env


ENGLISH = in_locale("C.UTF-8")
# The environment without a window system to connect to.
NO_DISPLAY = {k: v for k, v in ENGLISH.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}

help_text = run(["--help"]).stdout.decode()
VERSION_TEXT = f"{NAME} {VERSION}\n"

# (arguments, status, stdout: exact text or a callable test, stderr: the same)
CASES = [
    (["--help"], 0, lambda out: out.startswith(f"Usage: {NAME} [--terminal | --window [--fullscreen]]\n"), ""),
    (["-h"], 0, help_text, ""),
    (["--he"], 0, help_text, ""),
    (["--help", "--bogus"], 0, help_text, ""),
    (["--version"], 0, lambda out: out.startswith(VERSION_TEXT), ""),
    (["--version", "--help"], 0, lambda out: out.startswith(VERSION_TEXT), ""),
    (["--bogus"], 2, "", refusal("unrecognized option '--bogus'")),
    (["-x"], 2, "", refusal("unrecognized option '-x'")),
    (["extra"], 2, "", refusal("unexpected argument 'extra'")),
    (["--", "--help"], 2, "", refusal("unexpected argument '--help'")),
    (["--bogus", "--help"], 2, "", refusal("unrecognized option '--bogus'")),
    (["--terminal", "--window"], 2, "", refusal("--terminal and --window exclude each other")),
    (["--terminal", "--fullscreen"], 2, "", refusal("--fullscreen is for the window, not the terminal")),
    (["--phones=here"], 2, "", refusal("--phones wants ADDRESS:PORT, not 'here'")),
    # Standard input is not a terminal: the terminal refuses, in one line.
    (["--terminal"], 1, "", lambda err: err.startswith(f"{NAME}: ") and err.count("\n") == 1),
]

for arguments, status, out_wanted, err_wanted in CASES:
    result = run(arguments)
    out, err = result.stdout.decode(), result.stderr.decode()
    label = " ".join(arguments) or "(none)"
    check(f"{label}: status", result.returncode == status, f"{result.returncode}, wanted {status}; stderr {err!r}")
    for stream, text, wanted in (("stdout", out, out_wanted), ("stderr", err, err_wanted)):
        ok = wanted(text) if callable(wanted) else text == wanted
        check(f"{label}: {stream}", ok, repr(text))

# The help lists every option with its explanation and the keys.
for word in ("--terminal", "--window", "--fullscreen", "--help", "--version", "ESC", "Backspace", "Enter", "Ctrl+C"):
    check("--help mentions " + word, word in help_text)

# Neither a terminal nor a window system: the game says so in one line.
result = run([], env=NO_DISPLAY)
err = result.stderr.decode()
check("no display: status", result.returncode == 1,
      f"{result.returncode} (None: still running after {TIMEOUT} s, a game nobody can see)")
check("no display: one line on stderr", err.startswith(f"{NAME}: ") and err.count("\n") == 1, repr(err))
check("no display: nothing on stdout", result.stdout == b"", repr(result.stdout))

# The players' language: Italian where the first of LC_ALL, LC_MESSAGES and
# LANG that is set starts with "it", for the help, the licence line and every
# message; English otherwise.
ITALIAN = in_locale("it_IT.UTF-8")
ITALIAN_HELP_START = (f"Uso: {NAME} [--terminal | --window [--fullscreen]]\n"
                      "        [--phones[=INDIRIZZO:PORTA]]\n"
                      f"  o: {NAME} --help | --version\n")
ITALIAN_KEYS = ("Tasti:\n"
                "  da 1 a 9       il numero degli uomini, poi delle donne\n"
                "  cifre, Invio   il numero di domande per ciascuno (Invio da solo vale 10)\n")
ITALIAN_HINT = f"Usare '{NAME} --help' per maggiori informazioni.\n"
LICENCE = {"en": "License MIT: free to use, copy, change and share; there is NO WARRANTY.\n",
           "it": "Licenza MIT: si può usare, copiare, modificare e condividere; NESSUNA GARANZIA.\n"}
# (environment, language of the texts)
LOCALES = [
    (ITALIAN, "it"),
    (in_locale("it_CH.UTF-8"), "it"),
    (ENGLISH, "en"),
    (in_locale("it_IT.UTF-8", LC_ALL="C.UTF-8"), "en"),
    (in_locale("C.UTF-8", LC_MESSAGES="it_IT.UTF-8"), "it"),
    (in_locale("it_IT.UTF-8", LC_MESSAGES="en_GB.UTF-8"), "en"),
]
for env, language in LOCALES:
    label = " ".join(f"{k}={env[k]}" for k in ("LC_ALL", "LC_MESSAGES", "LANG") if k in env)
    italian = language == "it"
    out = run(["--help"], env=env).stdout.decode()
    check(f"{label} --help", out.startswith(ITALIAN_HELP_START) and ITALIAN_KEYS in out if italian
          else out == help_text, repr(out[:120]))
    out = run(["--version"], env=env).stdout.decode()
    check(f"{label} --version", out.startswith(VERSION_TEXT) and out.endswith(LICENCE[language]), repr(out))
    result = run(["--bogus"], env=env)
    wanted = (f"{NAME}: opzione '--bogus' non riconosciuta\n" + ITALIAN_HINT if italian
              else refusal("unrecognized option '--bogus'"))
    check(f"{label} --bogus", result.returncode == 2 and result.stderr.decode() == wanted, repr(result.stderr))
    result = run(["--terminal"], env=env)
    if TERMINAL_BUILT:
        wanted = (f"{NAME}: lo standard input non è un terminale\n" if italian
                  else f"{NAME}: standard input is not a terminal\n")
    else:
        wanted = (f"{NAME}: questa versione non ha il terminale come schermo (è compilata senza ncursesw)\n"
                  if italian else f"{NAME}: this build has no terminal display (it was built without ncursesw)\n")
    check(f"{label} --terminal refused", result.returncode == 1 and result.stderr.decode() == wanted,
          repr(result.stderr))
result = run([], env=in_locale("it_IT.UTF-8", base=NO_DISPLAY))
check("no display in Italian", result.stderr.decode() ==
      f"{NAME}: nessun terminale né finestra in cui giocare (provare --terminal o --window)\n", repr(result.stderr))

# A full disk: the text could not be written, so the status says so.
with open("/dev/full", "wb") as full:
    for option in ("--help", "--version"):
        result = run([option], stdout=full)
        check(f"{option} > /dev/full: status", result.returncode == 1, str(result.returncode))
        check(f"{option} > /dev/full: stderr", b"write error" in result.stderr, repr(result.stderr))

# A closed pipe (as `--help | true`): the program ends by SIGPIPE, as GNU
# tools do, saying nothing; where SIGPIPE is ignored, the write fails and
# the status and the message say so.
import signal  # noqa: E402
for option in ("--help", "--version"):
    for ignored in (False, True):
        reader, writer = os.pipe()
        os.close(reader)  # nobody will read: the first write fails
        preexec = (lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN)) if ignored else None
        process = subprocess.Popen([BINARY, option], stdin=subprocess.DEVNULL, stdout=writer,
                                   stderr=subprocess.PIPE, env=ENGLISH, preexec_fn=preexec)
        os.close(writer)
        err = process.stderr.read()
        status = process.wait(timeout=TIMEOUT)
        label = f"{option} into a closed pipe" + (" with SIGPIPE ignored" if ignored else "")
        if ignored:
            check(f"{label}: status", status == 1, str(status))
            check(f"{label}: stderr", err == f"{NAME}: write error on standard output\n".encode(), repr(err))
        else:
            check(f"{label}: ended by SIGPIPE", status == -signal.SIGPIPE, str(status))
            check(f"{label}: stderr", err == b"", repr(err))

# --help on a terminal: the same text, the terminal's modes untouched, and no
# control sequence sent (no alternate screen, no cursor hiding).
leader, follower = os.openpty()
before = termios.tcgetattr(follower)
process = subprocess.Popen([BINARY, "--help"], stdin=follower, stdout=follower, stderr=subprocess.PIPE, env=ENGLISH)
status = process.wait(timeout=TIMEOUT)  # the text is far smaller than the terminal's buffer
after = termios.tcgetattr(follower)
os.close(follower)
shown = b""
while True:
    try:
        chunk = os.read(leader, 4096)
    except OSError:  # nothing left once the last writer is gone
        break
    if not chunk:
        break
    shown += chunk
os.close(leader)
err = process.stderr.read()
check("--help on a terminal: status", status == 0, str(status))
check("--help on a terminal: text", shown.replace(b"\r\n", b"\n").decode() == help_text, repr(shown[:200]))
check("--help on a terminal: no control sequence", b"\x1b" not in shown, repr(shown[:200]))
check("--help on a terminal: modes kept", before == after, f"{before} became {after}")
check("--help on a terminal: stderr", err == b"", repr(err))

failures.finish("command line program: all cases passed")
