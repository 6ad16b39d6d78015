"""What an installed AMORICOMPATIBILIMETRO looks like under its prefix, and
the checks of each file, shared by the install test and the package test.

Every check appends what it found wrong to a list of failures; a tool that is
missing raises Missing, which the tests turn into a skip with its name.
"""
import gzip
import os
import shutil
import stat
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from testkit import read_png  # noqa: E402

NAME = "amoricompatibilimetro"
ICON_SIZES = (16, 32, 48, 64, 128)
DOC = f"share/doc/{NAME}"

# The files every install has, relative to the prefix.
COMMON_FILES = {
    f"games/{NAME}",
    f"share/man/man6/{NAME}.6.gz",
    f"share/applications/{NAME}.desktop",
    f"{DOC}/README.md",
    *(f"share/icons/hicolor/{n}x{n}/apps/{NAME}.png" for n in ICON_SIZES),
}

# The PC's heart, code page 437 code 3, as every 8 x 8 PC font draws it; its
# set pixels are the icon's red ones.
HEART_ROWS = (0x6C, 0xFE, 0xFE, 0xFE, 0x7C, 0x38, 0x10, 0x00)
RED = (0xAA, 0x00, 0x00)


class Missing(Exception):
    """A tool the check needs is not installed."""


def tool(name):
    path = shutil.which(name)
    if not path:
        raise Missing(name)
    return path


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def check_files(prefix, wanted, failures):
    found = files_under(prefix)
    for path in sorted(wanted - found):
        failures.append(f"missing: {path}")
    for path in sorted(found - wanted):
        failures.append(f"not expected: {path}")


def check_program(prefix, version, failures):
    program = os.path.join(prefix, "games", NAME)
    if not os.access(program, os.X_OK):
        failures.append(f"{program} is not executable")
        return
    result = subprocess.run([program, "--version"], stdin=subprocess.DEVNULL, capture_output=True, timeout=10)
    first = result.stdout.decode().split("\n")[0]
    if result.returncode != 0 or first != f"{NAME} {version}":
        failures.append(f"{program} --version: status {result.returncode}, first line {first!r}")


def check_compressed(path, failures):
    """gzip -9n: no file name and no time stamp in the header."""
    with open(path, "rb") as f:
        header = f.read(10)
    if header[:2] != b"\x1f\x8b":
        failures.append(f"{path} is not gzip")
        return
    flags, mtime = header[3], struct.unpack("<I", header[4:8])[0]
    if flags & 0x08 or mtime != 0:
        failures.append(f"{path} keeps a name or time stamp (flags {flags}, time {mtime})")


def check_man_page(prefix, source, failures):
    page = os.path.join(prefix, "share/man/man6", f"{NAME}.6.gz")
    check_compressed(page, failures)
    text = gzip.decompress(open(page, "rb").read())
    if text != open(source, "rb").read():
        failures.append(f"{page} is not the compressed {source}")
    runs = ((tool("groff"), "-man", "-ww", "-z"), (tool("mandoc"), "-T", "lint", "-W", "style"))
    for command in runs:
        result = subprocess.run(command, input=text, capture_output=True, timeout=30)
        said = (result.stdout + result.stderr).decode().strip()
        if result.returncode != 0 or said:
            failures.append(f"{' '.join(command)}: status {result.returncode}: {said}")
    for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "EXIT STATUS", "ENVIRONMENT", "FILES"):
        if f"\n.SH {section}\n".encode() not in text:
            failures.append(f"manual page without the section {section}")
    # Each option heads an entry (.TP, then its name in bold) of OPTIONS.
    options = text.split(b"\n.SH OPTIONS\n")[-1].split(b"\n.SH ")[0].decode()
    headings = [line for line in options.split("\n") if line.startswith(".B")]
    for option in ("terminal", "window", "fullscreen", "help", "version"):
        if not any(f"\\-\\-{option}" in line.split() for line in headings):
            failures.append(f"manual page without an entry for --{option}")
    for variable in ("TERM", "DISPLAY"):
        if f"\n.B {variable}\n".encode() not in text and f"\n.BR {variable} ".encode() not in text:
            failures.append(f"manual page without the variable {variable}")


def desktop_fields(path):
    fields = {}
    for line in open(path, encoding="utf-8"):
        if "=" in line and not line.startswith("#"):
            key, value = line.rstrip("\n").split("=", 1)
            fields[key] = value
    return fields


def check_desktop_entry(prefix, failures):
    entry = os.path.join(prefix, "share/applications", f"{NAME}.desktop")
    result = subprocess.run([tool("desktop-file-validate"), entry], capture_output=True, timeout=30)
    said = (result.stdout + result.stderr).decode().strip()
    if result.returncode != 0 or said:
        failures.append(f"desktop-file-validate: status {result.returncode}: {said}")
    fields = desktop_fields(entry)
    if fields.get("Exec", "").split() != [NAME, "--window"]:
        failures.append(f"desktop entry Exec={fields.get('Exec')!r}, wanted the program with --window")
    if fields.get("Icon") != NAME:
        failures.append(f"desktop entry Icon={fields.get('Icon')!r}, wanted {NAME}")
    if "Game" not in fields.get("Categories", "").split(";"):
        failures.append(f"desktop entry Categories={fields.get('Categories')!r}, wanted Game")


def check_icons(prefix, failures):
    for size in ICON_SIZES:
        path = os.path.join(prefix, f"share/icons/hicolor/{size}x{size}/apps/{NAME}.png")
        try:
            width, height, rows = read_png(path)
        except (OSError, ValueError, KeyError, zlib.error) as e:
            failures.append(f"{path}: {e}")
            continue
        if (width, height) != (size, size):
            failures.append(f"{path}: {width} x {height}, wanted {size} x {size}")
            continue
        scale = size // 8
        wrong = 0
        for y in range(size):
            for x in range(size):
                lit = (HEART_ROWS[y // scale] >> (7 - x // scale)) & 1
                r, g, b, a = rows[y][x]
                if (lit and ((r, g, b) != RED or a != 255)) or (not lit and a != 0):
                    wrong += 1
        if wrong:
            failures.append(f"{path}: {wrong} pixels differ from the red heart on a transparent ground")


def check_modes(root, failures):
    """Directories 0755, files 0644, the program 0755, whatever the umask."""
    for folder, names, files in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            if stat.S_IMODE(os.lstat(path).st_mode) != 0o755:
                failures.append(f"{os.path.relpath(path, root)}/: mode {oct(os.lstat(path).st_mode & 0o7777)}")
        for name in files:
            path = os.path.join(folder, name)
            wanted = 0o755 if name == NAME and os.path.basename(folder) in ("games", "bin") else 0o644
            if stat.S_IMODE(os.lstat(path).st_mode) != wanted:
                failures.append(f"{os.path.relpath(path, root)}: mode {oct(os.lstat(path).st_mode & 0o7777)}, "
                                f"wanted {oct(wanted)}")


def check_icons(prefix, failures):
    for size in ICON_SIZES:
        path = os.path.join(prefix, f"share/icons/hicolor/{size}x{size}/apps/{NAME}.png")
        try:
            width, height, rows = read_png(path)
        except (OSError, ValueError, KeyError, zlib.error) as e:
            failures.append(f"{path}: {e}")
            continue
        if (width, height) != (size, size):
            failures.append(f"{path}: {width} x {height}, wanted {size} x {size}")
            continue
        scale = size // 8
        wrong = 0
        for y in range(size):
            for x in range(size):
                lit = (HEART_ROWS[y // scale] >> (7 - x // scale)) & 1
                r, g, b, a = rows[y][x]
                if (lit and ((r, g, b) != RED or a != 255)) or (not lit and a != 0):
                    wrong += 1
        if wrong:
            failures.append(f"{path}: {wrong} pixels differ from the red heart on a transparent ground")


def check_installed(prefix, source, version, failures):
    """What every install under prefix must give: the program answering
    --version, the manual page, the desktop entry and the icons."""
    check_program(prefix, version, failures)
    check_man_page(prefix, os.path.join(source, "dist", f"{NAME}.6"), failures)
    check_desktop_entry(prefix, failures)
    check_icons(prefix, failures)
