#!/usr/bin/env python3
"""`cmake --install` into a scratch folder (DESTDIR, prefix /usr) under a
strict umask (077): every file where it belongs and nothing else, with the
modes every user can read, the program answering --version, the manual pages
compressed and rendered without a warning, the desktop entry valid and
opening the window, the software centre's entry valid, the icons at their
sizes showing the heart.

Usage: install_check.py BUILD_DIR SOURCE_DIR VERSION
Exit status 77 (a skip) when a checking tool is not installed.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import installed_tree as tree  # noqa: E402

build, source, version = sys.argv[1:4]
failures = []
with tempfile.TemporaryDirectory(prefix="install-", dir=build) as scratch:
    environment = dict(os.environ, DESTDIR=scratch)
    result = subprocess.run(["cmake", "--install", build, "--prefix", "/usr"], env=environment,
                            capture_output=True, timeout=120, preexec_fn=lambda: os.umask(0o077))
    if result.returncode != 0:
        sys.exit(f"cmake --install failed:\n{result.stdout.decode()}{result.stderr.decode()}")
    prefix = os.path.join(scratch, "usr")
    try:
        tree.check_files(prefix, tree.COMMON_FILES | {f"{tree.DOC}/LICENSE"}, failures)
        tree.check_modes(scratch, failures)
        if not failures:
            tree.check_installed(prefix, source, version, failures)
    except tree.Missing as tool:
        tree.skip_missing(tool)

tree.finish(failures, "install: every file where it belongs")
