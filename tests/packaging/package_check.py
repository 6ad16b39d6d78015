#!/usr/bin/env python3
"""The Debian package built by CPack from this build under a strict umask
(077): its name, its control fields and dependencies, its listing (owners,
permissions, every file and nothing else), lintian (an error or a warning
fails), and the package unpacked into a scratch folder, where the program
answers --version and every file passes the install checks.

Usage: package_check.py BUILD_DIR SOURCE_DIR VERSION WINDOW_BUILT TERMINAL_BUILT (yes|no each)
Exit status 77 (a skip) when a packaging or checking tool is not installed.
"""
import gzip
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import installed_tree as tree  # noqa: E402

build, source, version, window, terminal = sys.argv[1:6]
failures = []


def run(command, **options):
    result = subprocess.run(command, capture_output=True, timeout=240, **options)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed:\n{result.stdout.decode()}{result.stderr.decode()}")
    return result.stdout.decode()


def check_fields(deb, arch):
    fields = {}
    for name in ("Package", "Version", "Architecture", "Section", "Priority", "Maintainer", "Depends",
                 "Description"):
        fields[name] = run(["dpkg-deb", "-f", deb, name]).strip()
    for name, wanted in (("Package", tree.NAME), ("Version", version), ("Architecture", arch),
                         ("Section", "games"), ("Priority", "optional")):
        if fields[name] != wanted:
            failures.append(f"{name}: {fields[name]!r}, wanted {wanted!r}")
    description = fields["Description"].splitlines()
    if len(description) < 3 or not description[0]:
        failures.append(f"Description has no summary or no long text: {fields['Description']!r}")
    # Found by dpkg-shlibdeps from the program's libraries, never listed by hand.
    depends = [d.split()[0] for d in fields["Depends"].split(", ")]
    wanted = ([r"libc6", r"libstdc\+\+6"] + ([r"libncursesw\d+"] if terminal == "yes" else []) +
              ([r"libsdl2-2\.0-\d+"] if window == "yes" else []))
    for pattern in wanted:
        if not any(re.fullmatch(pattern, d) for d in depends):
            failures.append(f"Depends {fields['Depends']!r} lacks {pattern}")


def check_lintian(deb):
    result = subprocess.run([tree.tool("lintian"), "--display-level", ">=warning", deb],
                            capture_output=True, timeout=240)
    said = [line for line in result.stdout.decode().splitlines() if line.strip()]
    print("lintian:", "\n".join(said) if said else "(nothing to report)")
    faults = [line for line in said if line.startswith(("E:", "W:"))]
    if faults or result.returncode != 0:
        failures.append(f"lintian: status {result.returncode}, {len(faults)} errors or warnings; "
                        f"{result.stderr.decode()}")


def check_debian_documents(prefix):
    doc = os.path.join(prefix, tree.DOC)
    if open(os.path.join(doc, "copyright"), "rb").read() != \
            open(os.path.join(source, "debian/copyright"), "rb").read():
        failures.append("the copyright file is not debian/copyright")
    changelog = os.path.join(doc, "changelog.gz")
    tree.check_compressed(changelog, failures)
    top = gzip.decompress(open(changelog, "rb").read()).decode().split("\n")[0]
    if not top.startswith(f"{tree.NAME} ({version}) "):
        failures.append(f"the changelog's latest entry {top!r} is not version {version}")


try:
    for name in ("cpack", "dpkg-deb", "dpkg-shlibdeps", "lintian", "dpkg"):
        tree.tool(name)
    arch = run(["dpkg", "--print-architecture"]).strip()
    with tempfile.TemporaryDirectory(prefix="package-", dir=build) as scratch:
        run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", scratch],
            preexec_fn=lambda: os.umask(0o077))
        deb = os.path.join(scratch, f"{tree.NAME}_{version}_{arch}.deb")
        if not os.path.exists(deb):
            sys.exit(f"no {os.path.basename(deb)}; cpack wrote {os.listdir(scratch)}")
        print(f"package: {os.path.basename(deb)}, {os.path.getsize(deb)} bytes")
        failures.extend(tree.check_listing(run(["dpkg-deb", "-c", deb])))
        check_fields(deb, arch)
        check_lintian(deb)
        unpacked = os.path.join(scratch, "unpacked")
        run(["dpkg-deb", "-x", deb, unpacked])
        prefix = os.path.join(unpacked, "usr")
        tree.check_installed(prefix, source, version, failures)
        check_debian_documents(prefix)
except tree.Missing as tool:
    tree.skip_missing(tool, f"cmake, dpkg-dev, lintian, {tree.CHECKERS}")

tree.finish(failures, "package: built, listed, lintian-clean, unpacked and run")
