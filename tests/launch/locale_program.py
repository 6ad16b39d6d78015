#!/usr/bin/env python3
"""The built program's texts in the players' locale, end to end: the language
chosen as gettext chooses it (LANGUAGE first unless the locale is C), and the
bytes written in the locale's own character set: Latin-1 for
it_IT.ISO-8859-1, transliterated for a plain ASCII locale, UTF-8 as they
stand for the C locale or none. The test locales are made with localedef
into a folder of their own (LOCPATH), so nothing is installed on the system.
Skipped, saying why, where localedef or the locale sources are missing.

Usage: locale_program.py BINARY
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
import testkit  # noqa: E402

BINARY = sys.argv[1]
NAME = "amoricompatibilimetro"
TIMEOUT = 10
SOURCES = "/usr/share/i18n"

if shutil.which("localedef") is None:
    testkit.skip("localedef is not installed (Debian: libc-bin)")
for needed in ("locales/it_IT", "locales/en_US", "charmaps/ISO-8859-1.gz", "charmaps/ANSI_X3.4-1968.gz"):
    if not os.path.exists(os.path.join(SOURCES, needed)):
        testkit.skip(f"{SOURCES}/{needed} is missing (Debian: locales)")

failures = testkit.Failures()
check = failures.check
folder = tempfile.mkdtemp(prefix="amori-locales-")
# (source, character set, the name it is made under)
LOCALES = [("it_IT", "ISO-8859-1", "it_IT.ISO-8859-1"), ("en_US", "ANSI_X3.4-1968", "en_US.ASCII")]
for source, charset, name in LOCALES:
    made = subprocess.run(["localedef", "-i", source, "-f", charset, os.path.join(folder, name)],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    if not os.path.isdir(os.path.join(folder, name)):
        shutil.rmtree(folder, ignore_errors=True)
        testkit.skip(f"localedef could not make {name}: {made.stdout.decode(errors='replace')}")

BASE = {k: v for k, v in os.environ.items()
        if k not in ("LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANG", "LANGUAGE", "DISPLAY", "WAYLAND_DISPLAY")}
BASE["LOCPATH"] = folder


def run(arguments, **variables):
    env = dict(BASE, **variables)
    return subprocess.run([BINARY, *arguments], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, env=env, timeout=TIMEOUT)


BOGUS_IT = f"{NAME}: opzione '--bogus' non riconosciuta\n"
BOGUS_EN = f"{NAME}: unrecognized option '--bogus'\n"
FULLSCREEN_IT = f"{NAME}: --fullscreen è per la finestra, non per il terminale\n"

# The environment, then the first line the program says for --bogus, as text.
LANGUAGES = [
    ({"LANG": "it_IT.UTF-8", "LANGUAGE": "en"}, BOGUS_EN),
    ({"LANG": "en_US.UTF-8", "LANGUAGE": "it"}, BOGUS_IT),
    ({"LANG": "en_US.UTF-8", "LANGUAGE": "fr:it:en"}, BOGUS_IT),
    ({"LANG": "it_IT.UTF-8", "LANGUAGE": "fr"}, BOGUS_EN),
    ({"LANG": "it_IT.UTF-8", "LANGUAGE": ""}, BOGUS_IT),
    ({"LANG": "C", "LANGUAGE": "it"}, BOGUS_EN),
    ({"LANGUAGE": "it"}, BOGUS_EN),
    ({"LC_ALL": "POSIX", "LANG": "it_IT.UTF-8", "LANGUAGE": "it"}, BOGUS_EN),
    ({"LC_MESSAGES": "it_IT.UTF-8", "LANG": "C"}, BOGUS_IT),
]
for variables, wanted in LANGUAGES:
    result = run(["--bogus"], **variables)
    first = result.stderr.decode("utf-8", errors="replace").split("\n")[0] + "\n"
    check(f"--bogus with {variables}: status", result.returncode == 2, str(result.returncode))
    check(f"--bogus with {variables}: language", first == wanted, repr(result.stderr))

# The bytes: the same texts in the locale's character set.
LATIN1 = {"LANG": "it_IT.ISO-8859-1"}
result = run(["--terminal", "--fullscreen"], **LATIN1)
check("Latin-1 error: bytes", result.stderr.split(b"\n")[0] + b"\n" == FULLSCREEN_IT.encode("latin-1"),
      repr(result.stderr))
result = run(["--help"], **LATIN1)
check("Latin-1 help: status", result.returncode == 0, str(result.returncode))
check("Latin-1 help: società", "società".encode("latin-1") in result.stdout, repr(result.stdout[:300]))
check("Latin-1 help: no UTF-8", "à".encode("utf-8") not in result.stdout, repr(result.stdout[:300]))
check("Latin-1 help: the whole text", result.stdout.decode("latin-1") ==
      run(["--help"], LANG="it_IT.UTF-8").stdout.decode("utf-8"), repr(result.stdout[:300]))
# LC_CTYPE decides the bytes, LC_MESSAGES the language.
result = run(["--bogus"], LC_CTYPE="it_IT.ISO-8859-1", LC_MESSAGES="en_US.UTF-8", LANG="C")
check("English words in Latin-1", result.stderr.startswith(BOGUS_EN.encode()), repr(result.stderr))
result = run(["--terminal", "--fullscreen"], LC_CTYPE="it_IT.ISO-8859-1", LANG="it_IT.UTF-8")
check("LC_CTYPE Latin-1 under LANG UTF-8", result.stderr.startswith(FULLSCREEN_IT.encode("latin-1")),
      repr(result.stderr))
# A set without the letter: transliterated as the locale does it.
result = run(["--terminal", "--fullscreen"], LANG="en_US.ASCII", LANGUAGE="it")
check("ASCII: transliterated", result.stderr.startswith(
    f"{NAME}: --fullscreen e per la finestra, non per il terminale\n".encode()), repr(result.stderr))
# No locale chosen, or C: UTF-8 as it stands.
for variables in ({}, {"LANG": "C"}, {"LC_ALL": "POSIX", "LANG": "it_IT.ISO-8859-1"}):
    result = run(["--help"], **variables)
    check(f"help with {variables}: as it stands", result.stdout.decode("utf-8").startswith("Usage: "),
          repr(result.stdout[:100]))
result = run(["--terminal", "--fullscreen"], LC_ALL="C", LC_MESSAGES="it_IT.ISO-8859-1")
check("C character type: English", result.stderr.startswith(
    f"{NAME}: --fullscreen is for the window, not the terminal\n".encode()), repr(result.stderr))
# A locale that this system lacks: the bytes as they stand.
result = run(["--terminal", "--fullscreen"], LANG="it_IT.UTF-8")
check("missing UTF-8 locale: UTF-8", result.stderr.startswith(FULLSCREEN_IT.encode()), repr(result.stderr))

shutil.rmtree(folder, ignore_errors=True)
failures.finish("locale program: all cases passed")
