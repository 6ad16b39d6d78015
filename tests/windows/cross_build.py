#!/usr/bin/env python3
"""The Windows game, cross-compiled and tested under wine, from the native
build's tests: configures BUILD (once) with the mingw-w64 toolchain and the
tests, builds it (and its installer and portable zip where wixl is
installed), then runs its tests (the game's rooms' tests, all under wine)
and reports their result as its own.

Usage: cross_build.py SOURCE BUILD [JOBS]

Skipped, saying which, where mingw-w64's compiler, wine or GoogleTest's
sources are missing.
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
import testkit  # noqa: E402


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    source, build = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    jobs = sys.argv[3] if len(sys.argv) == 4 else "4"
    testkit.need("x86_64-w64-mingw32-g++-posix", "g++-mingw-w64-x86-64-posix")
    testkit.need("wine", "wine, wine64")
    if not os.path.isfile("/usr/src/googletest/CMakeLists.txt"):
        testkit.skip("GoogleTest's sources are not installed (Debian: googletest)")
    cmake = testkit.need("cmake", "cmake")
    ctest = os.path.join(os.path.dirname(cmake), "ctest")
    steps = [
        [cmake, "-S", source, "-B", build, "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(source, "cmake", "mingw-w64.cmake"),
         "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=ON"],
        [cmake, "--build", build, "-j" + jobs],
    ]
    if shutil.which("wixl"):
        steps.append([cmake, "--build", build, "--target", "installer", "portable"])
    steps += [
        [ctest, "--test-dir", build, "--output-on-failure", "-j" + jobs],
    ]
    for step in steps:
        print("==", " ".join(step), flush=True)
        status = subprocess.run(step, stdin=subprocess.DEVNULL).returncode
        if status != 0:
            sys.exit(f"{' '.join(step)} failed with status {status}")


if __name__ == "__main__":
    main()
