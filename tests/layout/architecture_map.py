#!/usr/bin/env python3
"""The map for newcomers stays true: every folder of src/ is named in
docs/ARCHITECTURE.md (as `src/folder/`), and every src/ folder the map names
exists.

Usage: architecture_map.py [SOURCE_ROOT]   (the project's top folder)
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
import testkit  # noqa: E402


def check(root):
    failures = testkit.Failures()
    src = os.path.join(root, "src")
    folders = {name for name in os.listdir(src) if os.path.isdir(os.path.join(src, name))}
    text = open(os.path.join(root, "docs", "ARCHITECTURE.md"), encoding="utf-8").read()
    named = set(re.findall(r"`src/([A-Za-z0-9_]+)/`", text))
    for folder in sorted(folders - named):
        failures.add(f"src/{folder}/ is not in docs/ARCHITECTURE.md")
    for folder in sorted(named - folders):
        failures.add(f"docs/ARCHITECTURE.md names src/{folder}/, which does not exist")
    return failures


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    check(root).finish("architecture map: every folder of src/ is on it")
