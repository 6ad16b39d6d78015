#!/usr/bin/env python3
"""The Windows installer under wine: installed for the user alone, started
from where it put the program, listed among the installed programs, and
taken away again; and the portable zip's files.

Usage: installer_check.py MSI ZIP PREFIX

The install is silent (msiexec /qn). It must put the program, README.md
and LICENSE.txt in the user's own programs folder (AppData\\Local\\Programs,
where a user needs no administrator to write) and the Start menu entry in
the user's own Start menu, name the program in wine's list of installed
programs, and leave none of it after the uninstall. Wine has no
administrators, so that the install asks for none is seen only in where
it writes. Skipped, saying which, where wine or the built files are missing.
"""
import os
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
sys.path.insert(0, os.path.dirname(__file__))
import testkit  # noqa: E402
import wine_prefix  # noqa: E402


def wine(prefix, *args, timeout=120):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(wine_prefix.QUIET)
    env["WINEPREFIX"] = prefix
    return subprocess.run(["wine"] + list(args), env=env, stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=timeout)


def user_folder(prefix):
    users = os.path.join(prefix, "drive_c", "users")
    names = [n for n in os.listdir(users) if n.lower() != "public"]
    assert len(names) == 1, names
    return os.path.join(users, names[0])


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    msi, archive, prefix = (os.path.abspath(a) for a in sys.argv[1:])
    testkit.need("wine", "wine")
    for path in (msi, archive):
        if not os.path.exists(path):
            testkit.skip("%s is missing (wixl, Debian's wixl, builds the installer)" % path)
    failures = testkit.Failures()

    names = sorted(zipfile.ZipFile(archive).namelist())
    folder = names[0].split("/")[0]
    if [n.split("/", 1)[1] for n in names if not n.endswith("/")] != ["LICENSE.txt", "README.md",
                                                                       "amoricompatibilimetro.exe"]:
        failures.add("the zip holds %s" % names)

    wine_prefix.start(prefix)
    home = user_folder(prefix)
    programs = os.path.join(home, "AppData", "Local", "Programs", "AMORICOMPATIBILIMETRO")
    menu = os.path.join(home, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs",
                        "AMORICOMPATIBILIMETRO.lnk")
    windows_msi = "Z:" + msi.replace("/", "\\")

    done = wine(prefix, "msiexec", "/i", windows_msi, "/qn", timeout=300)
    if done.returncode != 0:
        failures.add("the install failed with status %d" % done.returncode)
    for name in ("amoricompatibilimetro.exe", "README.md", "LICENSE.txt"):
        if not os.path.isfile(os.path.join(programs, name)):
            failures.add("no %s in the user's programs folder %s" % (name, programs))
    if not os.path.isfile(menu):
        failures.add("no Start menu entry %s" % menu)
    listed = wine(prefix, "uninstaller", "--list").stdout.decode(errors="replace")
    if "AMORICOMPATIBILIMETRO" not in listed:
        failures.add("the program is not among the installed programs:\n" + listed)
    installed = os.path.join(programs, "amoricompatibilimetro.exe")
    if os.path.isfile(installed):
        version = wine(prefix, installed, "--version").stdout.decode(errors="replace")
        if not version.startswith("amoricompatibilimetro "):
            failures.add("the installed program says %r to --version" % version)
        # Its help in Windows's words: the console, and the README beside it.
        shown = wine(prefix, installed, "--help").stdout.decode(errors="replace")
        for words in ("play in this console", "See README.md beside the program"):
            if words not in shown:
                failures.add("the installed program's --help lacks %r:\n%s" % (words, shown))

    done = wine(prefix, "msiexec", "/x", windows_msi, "/qn", timeout=300)
    if done.returncode != 0:
        failures.add("the uninstall failed with status %d" % done.returncode)
    for path in (installed, menu):
        if os.path.exists(path):
            failures.add("%s is left after the uninstall" % path)
    if "AMORICOMPATIBILIMETRO" in wine(prefix, "uninstaller", "--list").stdout.decode(errors="replace"):
        failures.add("the program is still listed after the uninstall")
    failures.finish("the installer installs for the user, starts and goes away (zip folder %s)" % folder)


if __name__ == "__main__":
    main()
