#!/usr/bin/env python3
"""The Debian source package (debian/), built by dpkg-buildpackage from a
clean copy of the source tree, as a distribution builds it.

    source_package.py check BUILD_DIR SOURCE_DIR VERSION
        One build of the source and binary packages, then: every compile
        and link with the flags of dpkg-buildflags; lintian -I
        --pedantic on both with no error, no warning and no hardening tag;
        hardening-check on the program; the binary package's listing (owners,
        modes, every file and nothing else) the same as the CPack package's
        of BUILD_DIR; the package unpacked, every file passing the install
        checks; the autopkgtest smoke test run on the unpacked program.

    source_package.py reproducible BUILD_DIR SOURCE_DIR VERSION
        Two binary builds at once, in different folders, under different
        umasks (022, 077), time zones and numbers of jobs, the second with
        the clock a year ahead where faketime is installed: the two .deb
        files byte for byte the same (diffoscope's report where they are
        not), the one built under umask 077 with the modes Debian expects.

    Both modes build in a copy of the tree that git records first: after each
    build git shows nothing changed and nothing untracked (what debhelper
    leaves in debian/ is ignored), and after the check's build
    `debian/rules clean` leaves the tree as it was copied, ignored files too.

Exit status 77 (a skip) when a packaging tool or a build dependency is not
installed.
"""
import concurrent.futures
import hashlib
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import installed_tree as tree  # noqa: E402

mode, build, source, version = sys.argv[1:5]
failures = []
TOOLS = {"git": "git", "dpkg-buildpackage": "dpkg-dev", "dpkg-checkbuilddeps": "dpkg-dev", "dpkg-deb": "dpkg",
         "dh": "debhelper", "lintian": "lintian", "hardening-check": "devscripts", "cpack": "cmake"}


class Skip(Exception):
    pass


def quiet_environment(**extra):
    """The environment without what would change a package build from what
    the package says: the caller's compiler flags, build options, make
    settings and time stamp."""
    dropped = ("CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS", "DEB_BUILD_OPTIONS", "DEB_BUILD_PROFILES",
               "SOURCE_DATE_EPOCH", "MAKEFLAGS", "MFLAGS", "MAKELEVEL", "DESTDIR")
    env = {k: v for k, v in os.environ.items() if k not in dropped}
    env.update(extra)
    return env


def copy_source(destination):
    """The source tree as the repository holds it (tracked and not ignored),
    without build folders; a tree outside git without its build* folders."""
    listed = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            capture_output=True)
    if listed.returncode == 0:
        names = [n for n in listed.stdout.decode().split("\0") if n and os.path.lexists(os.path.join(source, n))]
    else:
        names = []
        for folder, subfolders, files in os.walk(source):
            if folder == source:
                subfolders[:] = [d for d in subfolders if not d.startswith("build") and d != ".git"]
            names += [os.path.relpath(os.path.join(folder, f), source) for f in files]
    for name in names:
        target = os.path.join(destination, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(os.path.join(source, name), target, follow_symlinks=False)


def git(tree_dir, *arguments):
    return output(["git", "-C", tree_dir, *arguments])


def record_tree(tree_dir):
    """A repository of the copy, its files in the index, to compare with."""
    git(tree_dir, "init", "-q")
    git(tree_dir, "add", "-A")


def tree_changes(tree_dir, ignored_too=False):
    """What git sees in the copy since record_tree: the files changed or
    removed, then the files added (those ignored too, if asked)."""
    changed = git(tree_dir, "diff", "--name-status").splitlines()
    others = ["--others"] if ignored_too else ["--others", "--exclude-standard"]
    return changed + [f"?? {name}" for name in git(tree_dir, "ls-files", "--directory", *others).splitlines()]


def check_tree_after(tree_dir, step, ignored_too=False):
    for change in tree_changes(tree_dir, ignored_too):
        failures.append(f"after {step}, git shows in the source tree: {change}")


def build_package(parent, options, umask=0o022, jobs=4, prefix=(), **extra):
    """dpkg-buildpackage OPTIONS in a fresh copy under parent, recorded by
    git; the seconds it took. Its output goes to parent/build.log."""
    tree_dir = os.path.join(parent, f"{tree.NAME}-{version}")
    copy_source(tree_dir)
    record_tree(tree_dir)
    command = [*prefix, "dpkg-buildpackage", "-us", "-uc", *options]
    env = quiet_environment(DEB_BUILD_OPTIONS=f"parallel={jobs}", **extra)
    start = time.monotonic()
    with open(os.path.join(parent, "build.log"), "wb") as log:
        result = subprocess.run(command, cwd=tree_dir, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                stderr=subprocess.STDOUT, timeout=600, preexec_fn=lambda: os.umask(umask))
    seconds = time.monotonic() - start
    if result.returncode != 0:
        tail = open(os.path.join(parent, "build.log"), errors="replace").read()[-4000:]
        sys.exit(f"{' '.join(command)} in {tree_dir} failed ({result.returncode}):\n{tail}")
    return seconds


def deb_in(parent):
    arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True).stdout.strip()
    return os.path.join(parent, f"{tree.NAME}_{version}_{arch}.deb")


def output(command, **options):
    result = subprocess.run(command, capture_output=True, timeout=300, **options)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed:\n{result.stdout.decode()}{result.stderr.decode()}")
    return result.stdout.decode()


def check_lintian(changes):
    """lintian on the source and binary packages the .changes lists."""
    result = subprocess.run(["lintian", "-I", "--pedantic", "--no-tag-display-limit", changes],
                            capture_output=True, timeout=600)
    said = [line for line in result.stdout.decode().splitlines() if line.strip()]
    print("lintian -I --pedantic:", "\n".join(said) if said else "(nothing to report)")
    for line in said:
        if line.startswith(("E:", "W:")) or "hardening" in line:
            failures.append(f"lintian: {line}")
    if result.returncode != 0:
        failures.append(f"lintian: status {result.returncode}: {result.stderr.decode()}")


def distribution_flags(name):
    """A flag variable of dpkg-buildflags with every hardening feature, each
    path-mapping option cut to its name, as the path is the build's own."""
    env = quiet_environment(DEB_BUILD_MAINT_OPTIONS="hardening=+all")
    flags = output(["dpkg-buildflags", "--get", name], env=env).split()
    return [flag.split("=")[0] + "=" if flag.startswith(("-ffile-prefix-map=", "-fdebug-prefix-map=")) else flag
            for flag in flags]


def check_build_flags(log):
    """Every compile of the package build has dpkg-buildflags' CXXFLAGS and
    CPPFLAGS, every link its CXXFLAGS and LDFLAGS."""
    compile_flags = distribution_flags("CXXFLAGS") + distribution_flags("CPPFLAGS")
    link_flags = distribution_flags("CXXFLAGS") + distribution_flags("LDFLAGS")
    compiles = links = 0
    for line in open(log, errors="replace"):
        command = line.split("&& ")[-1].split()
        if not command or not command[0].endswith(("c++", "g++")) or "-o" not in command:
            continue
        is_compile = "-c" in command
        compiles, links = compiles + is_compile, links + (not is_compile)
        for flag in compile_flags if is_compile else link_flags:
            if not any(word == flag or (flag.endswith("=") and word.startswith(flag)) for word in command):
                failures.append(f"without {flag}: {' '.join(command)[:300]}")
    print(f"build flags: {compiles} compiles and {links} links, each with the distribution's flags")
    if not compiles or not links:
        failures.append(f"the build log shows {compiles} compiles and {links} links")


def check_hardening(program):
    """hardening-check: PIE, stack protector, fortified functions, full RELRO
    and immediate binding. Control-flow protection is not asked for: this
    release's C start files carry no CET marking, so no program linked here
    can have it, whatever its own flags."""
    result = subprocess.run(["hardening-check", "--nocfprotection", program], capture_output=True, timeout=60)
    print(result.stdout.decode().strip())
    if result.returncode != 0:
        failures.append(f"hardening-check: status {result.returncode}: {result.stderr.decode()}")


def listing_entries(deb):
    """(mode, owner, path) of every entry of a package but its top folder."""
    entries = set()
    for line in output(["dpkg-deb", "-c", deb]).splitlines():
        fields = line.split(None, 5)
        if fields[5] != "./":
            entries.add((fields[0], fields[1], fields[5]))
    return entries


def check_same_as_cpack(deb, scratch):
    """The CPack package of BUILD_DIR: the same files, folders and modes."""
    cpack_dir = os.path.join(scratch, "cpack")
    output(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", cpack_dir])
    ours, theirs = listing_entries(deb), listing_entries(deb_in(cpack_dir))
    for entry in sorted(ours - theirs):
        failures.append(f"only in the source package's .deb: {' '.join(entry)}")
    for entry in sorted(theirs - ours):
        failures.append(f"only in CPack's .deb: {' '.join(entry)}")


def check_smoke_test(unpacked):
    """debian/tests/control's commands, run on the unpacked program."""
    control = open(os.path.join(source, "debian/tests/control")).read()
    commands = [line.split(":", 1)[1].strip() for line in control.splitlines() if line.startswith("Test-Command:")]
    if not commands:
        failures.append("debian/tests/control has no Test-Command")
    for command in commands:
        local = command.replace("/usr/games/", os.path.join(unpacked, "usr/games") + "/")
        result = subprocess.run(["sh", "-c", local], stdin=subprocess.DEVNULL, capture_output=True, timeout=30,
                                env=quiet_environment(LANG="C.UTF-8"))
        if result.returncode != 0 or not result.stdout:
            failures.append(f"autopkgtest {command!r}: status {result.returncode}, {result.stderr.decode()!r}")


def check_documents(prefix):
    doc = os.path.join(prefix, tree.DOC)
    if open(os.path.join(doc, "copyright"), "rb").read() != open(os.path.join(source, "debian/copyright"), "rb").read():
        failures.append("the installed copyright file is not debian/copyright")
    tree.check_compressed(os.path.join(doc, "changelog.gz"), failures)


def check(scratch):
    seconds = build_package(scratch, [])
    print(f"dpkg-buildpackage -us -uc (source and binary): {seconds:.1f} s")
    deb = deb_in(scratch)
    check_build_flags(os.path.join(scratch, "build.log"))
    check_lintian(os.path.join(scratch, os.path.basename(deb).removesuffix(".deb") + ".changes"))
    failures.extend(tree.check_listing(output(["dpkg-deb", "-c", deb])))
    check_same_as_cpack(deb, scratch)
    unpacked = os.path.join(scratch, "unpacked")
    output(["dpkg-deb", "-x", deb, unpacked])
    prefix = os.path.join(unpacked, "usr")
    check_hardening(os.path.join(prefix, "games", tree.NAME))
    tree.check_installed(prefix, source, version, failures)
    check_documents(prefix)
    check_smoke_test(unpacked)
    tree_dir = os.path.join(scratch, f"{tree.NAME}-{version}")
    check_tree_after(tree_dir, "dpkg-buildpackage")
    output(["debian/rules", "clean"], cwd=tree_dir, env=quiet_environment())
    check_tree_after(tree_dir, "debian/rules clean", ignored_too=True)


def reproducible(scratch):
    first, second = os.path.join(scratch, "a"), os.path.join(scratch, "second", "build", "here")
    os.makedirs(first)
    os.makedirs(second)
    later = ("faketime", "-f", "+400d") if shutil.which("faketime") else ()
    if not later:
        print("faketime is not installed (Debian: faketime): both builds run on today's clock")
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        runs = [pool.submit(build_package, first, ["-b"], 0o022, 2, (), TZ="UTC", LC_ALL="C.UTF-8"),
                pool.submit(build_package, second, ["-b"], 0o077, 3, later, TZ="Pacific/Kiritimati",
                            LC_ALL="C")]
        seconds = [run.result() for run in runs]
    for parent in first, second:
        check_tree_after(os.path.join(parent, f"{tree.NAME}-{version}"), "dpkg-buildpackage -b")
    print(f"two dpkg-buildpackage -b at once: {seconds[0]:.1f} s and {seconds[1]:.1f} s")
    debs = [deb_in(first), deb_in(second)]
    for deb in debs:
        print(f"sha256 {hashlib.sha256(open(deb, 'rb').read()).hexdigest()}  {os.path.relpath(deb, scratch)}")
    if open(debs[0], "rb").read() != open(debs[1], "rb").read():
        failures.append("the two builds' .deb files differ")
        if shutil.which("diffoscope"):
            report = subprocess.run(["diffoscope", "--no-progress", *debs], capture_output=True, timeout=600)
            print(report.stdout.decode(errors="replace")[:20000])
        else:
            print("diffoscope is not installed (Debian: diffoscope-minimal): no report of the difference")
    # The build under umask 077 gives the modes every user can read.
    failures.extend(f"umask 077 build: {fault}" for fault in tree.check_listing(output(["dpkg-deb", "-c", debs[1]])))


try:
    for name, package in TOOLS.items():
        if not shutil.which(name):
            raise Skip(f"{name} is not installed (Debian: {package})")
    unmet = subprocess.run(["dpkg-checkbuilddeps", os.path.join(source, "debian/control")],
                           capture_output=True, text=True)
    if unmet.returncode != 0:
        raise Skip(unmet.stderr.strip())
    with tempfile.TemporaryDirectory(prefix=f"source-package-{mode}-", dir=build) as scratch:
        {"check": check, "reproducible": reproducible}[mode](scratch)
except Skip as why:
    tree.skip(str(why))
except tree.Missing as missing:
    tree.skip_missing(missing)

tree.finish(failures, f"source package: {mode}: all checks passed")
