#!/usr/bin/env python3
"""The rooms that must build for Windows as they are: every file of the
game's rooms, the shared pieces that know no system (pc, pixels, the
Windows displays' keys), the command line and the host's Windows half
compiles with mingw-w64's g++ (the POSIX thread model, for std::barrier)
and says nothing: no error, no
warning under the project's own warning flags. A POSIX header, a `long`
taken for 64 bits or a missing include there shows up here, on any
machine with the cross compiler.

Usage: windows_compile.py SOURCE_ROOT [WARNING FLAG...]

Invariants: each .cpp is compiled on its own and each header through a
one-line file that includes it, so a header that leans on what its users
included first fails too. Skipped, saying so, where the cross compiler is
missing.
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
import testkit  # noqa: E402

COMPILER = "x86_64-w64-mingw32-g++-posix"
ROOMS = ["console", "bank", "game", "players", "results", "play", "pc", "pixels", "winkeys", "start", "launch",
         "host/win32"]
HEADERS = ["host/host.h"]  # the host's neutral header, above its two halves
# The PNG writer serves the native tools and tests through libpng, which no
# Windows build here has; the program itself writes no file.
LEFT_OUT = {"pixels/png.cpp"}


def files(src):
    found = list(HEADERS)
    for room in ROOMS:
        for name in sorted(os.listdir(os.path.join(src, room))):
            if name.endswith((".cpp", ".h")) and f"{room}/{name}" not in LEFT_OUT:
                found.append(f"{room}/{name}")
    return found


def compile_one(compiler, src, flags, name):
    command = [compiler, "-std=c++20", "-fsyntax-only", "-I", src, *flags, '-DAMORI_VERSION="0"']
    if name.endswith(".h"):
        result = subprocess.run(command + ["-x", "c++", "-"], input=f'#include "{name}"\n',
                                capture_output=True, text=True, timeout=300)
    else:
        result = subprocess.run(command + [os.path.join(src, name)], capture_output=True, text=True, timeout=300)
    return name, result.returncode, result.stdout + result.stderr


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    flags = sys.argv[2:]
    compiler = shutil.which(COMPILER)
    if not compiler:
        testkit.skip(f"{COMPILER} is not installed (Debian: g++-mingw-w64-x86-64-posix)")
    src = os.path.join(root, "src")
    failures = testkit.Failures()
    names = files(src)
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for name, status, said in pool.map(lambda n: compile_one(compiler, src, flags, n), names):
            if status != 0:
                failures.add(f"src/{name}: does not compile for Windows (status {status}):\n{said}")
            elif said.strip():
                failures.add(f"src/{name}: compiles for Windows with warnings:\n{said}")
    failures.finish(f"windows compile: {len(names)} files of {', '.join(ROOMS)} compile for Windows, no warning")


if __name__ == "__main__":
    main()
