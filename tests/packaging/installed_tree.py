"""What an installed AMORICOMPATIBILIMETRO looks like under its prefix, and
the checks of each file, shared by the install test and the package test.

Every check appends what it found wrong to a list of failures; a tool that is
missing raises Missing, which the tests turn into a skip with its name.
"""
import gzip
import os
import re
import shutil
import stat
import struct
import subprocess
import sys
import zlib
from xml.etree import ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from testkit import read_png, skip  # noqa: E402

NAME = "amoricompatibilimetro"
# The reverse-domain name of the menu entry and of the software centre's entry.
APP_ID = "invalid.amoricompatibilimetro.amoricompatibilimetro"
ICON_SIZES = (16, 32, 48, 64, 128)
DOC = f"share/doc/{NAME}"

# The files every install has, relative to the prefix.
COMMON_FILES = {
    f"games/{NAME}",
    f"share/man/man6/{NAME}.6.gz",
    f"share/man/it/man6/{NAME}.6.gz",
    f"share/applications/{APP_ID}.desktop",
    f"share/metainfo/{APP_ID}.metainfo.xml",
    f"{DOC}/README.md",
    *(f"share/icons/hicolor/{n}x{n}/apps/{NAME}.png" for n in ICON_SIZES),
}
# The files of a Debian package, CPack's or the source package's, under /usr.
PACKAGE_FILES = COMMON_FILES | {f"{DOC}/copyright", f"{DOC}/changelog.gz"}

# The manual pages: the sections of each language, and the names of the
# sections that list the options and the keys.
MAN_PAGES = {
    "man6": ("dist/amoricompatibilimetro.6",
             ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "EXIT STATUS", "ENVIRONMENT", "FILES"),
             "OPTIONS", "KEYS"),
    "it/man6": ("dist/it/amoricompatibilimetro.6",
                ("NOME", "SINOSSI", "DESCRIZIONE", "OPZIONI", "TASTI", '"STATO D\'USCITA"', "AMBIENTE", "FILE"),
                "OPZIONI", "TASTI"),
}

# The PC's heart, code page 437 code 3, as every 8 x 8 PC font draws it; its
# set pixels are the icon's red ones.
HEART_ROWS = (0x6C, 0xFE, 0xFE, 0xFE, 0x7C, 0x38, 0x10, 0x00)
RED = (0xAA, 0x00, 0x00)


class Missing(Exception):
    """A tool the check needs is not installed."""


# The Debian packages of the tools the install checks use.
CHECKERS = "appstream, groff-base, mandoc, desktop-file-utils"


def finish(failures, passed):
    """Ends a test: every failure listed and status 1, or the passing line."""
    if failures:
        print("\n".join(failures))
        sys.exit(f"{len(failures)} failed")
    print(passed)


def skip_missing(tool, packages=CHECKERS):
    skip(f"{tool} is not installed (Debian: {packages})")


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


def check_listing(listing):
    """The faults of a package's listing (dpkg-deb -c): root owns everything,
    directories are 0755, files 0644 and the program 0755, and the files are
    PACKAGE_FILES under /usr, no more and no fewer."""
    faults = []
    listed = set()
    for line in listing.splitlines():
        mode, owner, _, _, _, path = line.split(None, 5)
        path = path.removeprefix("./")
        if owner != "root/root":
            faults.append(f"{path} owned by {owner}")
        if mode.startswith("d"):
            wanted = "drwxr-xr-x"
        else:
            listed.add(path.removeprefix("usr/"))
            wanted = "-rwxr-xr-x" if path == f"usr/games/{NAME}" else "-rw-r--r--"
        if mode != wanted:
            faults.append(f"{path}: {mode}, wanted {wanted}")
        if path and not path.startswith("usr"):
            faults.append(f"{path} outside /usr")
    for path in sorted(PACKAGE_FILES - listed):
        faults.append(f"not in the package: {path}")
    for path in sorted(listed - PACKAGE_FILES):
        faults.append(f"in the package but not expected: {path}")
    return faults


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


def section(text, name):
    """The lines of a manual page's section."""
    return text.split(f"\n.SH {name}\n")[-1].split("\n.SH ")[0].split("\n")


def entries(lines):
    """The heading line of every .TP entry of a section."""
    return [lines[i + 1] for i, line in enumerate(lines[:-1]) if line == ".TP"]


def check_man_page(prefix, source, folder, failures):
    source_name, sections, options_section, keys_section = MAN_PAGES[folder]
    page = os.path.join(prefix, "share/man", folder, f"{NAME}.6.gz")
    check_compressed(page, failures)
    text = gzip.decompress(open(page, "rb").read())
    if text != open(os.path.join(source, source_name), "rb").read():
        failures.append(f"{page} is not the compressed {source_name}")
    runs = ((tool("groff"), "-man", "-ww", "-z"), (tool("mandoc"), "-T", "lint", "-W", "style"))
    for command in runs:
        result = subprocess.run(command, input=text, capture_output=True, timeout=30)
        said = (result.stdout + result.stderr).decode().strip()
        if result.returncode != 0 or said:
            failures.append(f"{folder}: {' '.join(command)}: status {result.returncode}: {said}")
    text = text.decode()
    for name in sections:
        if f"\n.SH {name}\n" not in text:
            failures.append(f"{folder}: manual page without the section {name}")
    # Each option heads an entry (.TP, then its name in bold) of the options.
    headings = [line for line in section(text, options_section) if line.startswith(".B")]
    for option in ("terminal", "window", "fullscreen", "help", "version"):
        if not any(f"\\-\\-{option}" in line.split() for line in headings):
            failures.append(f"{folder}: manual page without an entry for --{option}")
    for variable in ("TERM", "DISPLAY", "LC_MESSAGES"):
        if f"\n.B {variable}\n" not in text and not re.search(rf"\n\.BR .*\b{variable}\b", text):
            failures.append(f"{folder}: manual page without the variable {variable}")
    return entries(section(text, options_section)), entries(section(text, keys_section))


def check_man_pages(prefix, source, failures):
    """Both manual pages, and the Italian one with the same options and keys
    as the English one: the same option headings, the same number of keys,
    each key the English page sets in bold also in bold in the Italian one."""
    english_options, english_keys = check_man_page(prefix, source, "man6", failures)
    italian_options, italian_keys = check_man_page(prefix, source, "it/man6", failures)
    if italian_options != english_options:
        failures.append(f"the Italian manual page's options {italian_options} differ from {english_options}")
    if len(italian_keys) != len(english_keys):
        failures.append(f"the Italian manual page has {len(italian_keys)} keys, the English one {len(english_keys)}")
    for english, italian in zip(english_keys, italian_keys):
        # "Enter" is "Invio" on an Italian keyboard; the other keys keep their names.
        wanted = [key.replace("Enter", "Invio") for key in bold_words(english)]
        if bold_words(italian) != wanted:
            failures.append(f"the Italian manual page's key {italian!r} is not {wanted}")


def bold_words(heading):
    return re.findall(r"\\fB(\w+)\\fP", heading) + re.findall(r"^\.B (\S+)$", heading)


def desktop_fields(path):
    fields = {}
    for line in open(path, encoding="utf-8"):
        if "=" in line and not line.startswith("#"):
            key, value = line.rstrip("\n").split("=", 1)
            fields[key] = value
    return fields


def check_desktop_entry(prefix, install_prefix, failures):
    entry = os.path.join(prefix, "share/applications", f"{APP_ID}.desktop")
    result = subprocess.run([tool("desktop-file-validate"), entry], capture_output=True, timeout=30)
    said = (result.stdout + result.stderr).decode().strip()
    if result.returncode != 0 or said:
        failures.append(f"desktop-file-validate: status {result.returncode}: {said}")
    fields = desktop_fields(entry)
    # The program by its full path, so no search path need hold the games folder.
    program = f"{install_prefix}/games/{NAME}"
    # The window's class (X11) and app id (Wayland) are the entry's own name,
    # so a dock ties the window to it; launchers show that it is starting.
    for key, wanted in (("Exec", f"{program} --window"), ("TryExec", program), ("Icon", NAME),
                        ("StartupWMClass", APP_ID), ("StartupNotify", "true")):
        if fields.get(key) != wanted:
            failures.append(f"desktop entry {key}={fields.get(key)!r}, wanted {wanted!r}")
    if "Game" not in fields.get("Categories", "").split(";"):
        failures.append(f"desktop entry Categories={fields.get('Categories')!r}, wanted Game")
    for key in ("GenericName", "Keywords", "Name[it]", "GenericName[it]", "Comment[it]", "Keywords[it]"):
        if not fields.get(key):
            failures.append(f"desktop entry without {key}")
    for key in ("GenericName", "Comment", "Keywords"):
        if fields.get(key) and fields.get(key) == fields.get(f"{key}[it]"):
            failures.append(f"desktop entry {key}[it] is the English {key}")


def check_metainfo(prefix, source, version, failures):
    """The software centre's entry: valid for appstreamcli without network
    (no error, no warning), tied to the desktop entry, in both languages,
    with the README's screenshots and this version's release."""
    path = os.path.join(prefix, "share/metainfo", f"{APP_ID}.metainfo.xml")
    result = subprocess.run([tool("appstreamcli"), "validate", "--no-net", "--no-color", path],
                            capture_output=True, timeout=60)
    said = (result.stdout + result.stderr).decode()
    faults = [line for line in said.splitlines() if line.startswith(("E:", "W:"))]
    if result.returncode != 0 or faults:
        failures.append(f"appstreamcli validate: status {result.returncode}: {said.strip()}")
    root = ElementTree.parse(path).getroot()
    lang = "{http://www.w3.org/XML/1998/namespace}lang"
    wanted = {"id": APP_ID, "launchable": f"{APP_ID}.desktop", "metadata_license": "FSFAP",
              "project_license": "MIT", "name": "AMORICOMPATIBILIMETRO"}
    for tag, text in wanted.items():
        found = root.findtext(tag)
        if found != text:
            failures.append(f"metainfo {tag}: {found!r}, wanted {text!r}")
    if not os.path.exists(os.path.join(prefix, "share/applications", root.findtext("launchable") or "-")):
        failures.append("metainfo: its launchable is not the installed desktop entry")
    for tag in ("summary", "description/p"):
        languages = {element.get(lang) for element in root.findall(tag)}
        if languages != {None, "it"}:
            failures.append(f"metainfo {tag} in the languages {languages}, wanted English and Italian")
    shots = [os.path.basename(image.text) for image in root.findall("screenshots/screenshot/image")]
    readme = sorted(re.findall(r"\(docs/screenshots/([\w-]+\.png)\)", open(os.path.join(source, "README.md")).read()))
    if sorted(shots) != readme or not shots:
        failures.append(f"metainfo screenshots {shots}, wanted the README's {readme}")
    if root.find("content_rating[@type='oars-1.1']") is None:
        failures.append("metainfo without an OARS content rating")
    if "Game" not in [c.text for c in root.findall("categories/category")]:
        failures.append("metainfo without the category Game")
    releases = [release.get("version") for release in root.findall("releases/release")]
    if not releases or releases[0] != version:
        failures.append(f"metainfo releases {releases}, the latest not {version}")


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


def check_installed(prefix, source, version, failures, install_prefix="/usr"):
    """What every install under prefix (which stands for install_prefix)
    must give: the program answering --version, the manual pages, the
    desktop entry, the software centre's entry and the icons."""
    check_program(prefix, version, failures)
    check_man_pages(prefix, source, failures)
    check_desktop_entry(prefix, install_prefix, failures)
    check_metainfo(prefix, source, version, failures)
    check_icons(prefix, failures)
