#!/usr/bin/env python3
"""The page's question draw in a headless Chromium, run by hand (not by ctest).

1. The game's page, played to the draw at the slowest seed: nine men, nine
   women, 21 questions, and the clock held at 00:04:37.21 while the last name
   is entered (that time of day seeds the generator with 4909 * 256, whose
   draw takes 559,744 attempts). The figure is the time from the last name's
   Enter to the next picture: the draw, and the opening screen drawn after
   it. Each row: both modules (the vector one, and the plain one that
   browsers without wasm SIMD load), on one thread (the page past its
   service worker, so not isolated) or on the module with threads (the page
   as its service worker serves it, the browser reporting --workers cores).
   "First" is the first draw in a fresh browser (nothing of the module
   compiled before), "warm" the draws after it in the same browser, each a
   new page. The browser runs on --cores processors (4 unless told).
   The page with threads first loads its workers and makes one short
   warm-up draw on all of them; its time is given too.
2. The draw's timing build (wasm_draw_check_*.js "time") in the same browser,
   in the page's four forms (those with threads on four threads, their page
   isolated): the first draw of a fresh engine (with threads, after the
   warm-up draw) beside the warm draws after it.

With --draw-bench (the native build/bench/draw_bench) the masked-once
chain of the generator at the same seed is measured in the same run, on the
same processors, and each median is also given as a ratio to it.

Last measured: Chromium 156 headless, on 4 of the 15 cores of a shared AMD
EPYC (KVM) with other work running, three runs of --fresh 3 --runs 3, the
median of the three runs' medians (the chain 644 to 668 ms in those runs):

  module  workers   first ms   warm ms   first/chain   warm/chain
  vector     none        366       366         0.57x        0.55x
  vector        2        189       171         0.29x        0.26x
  vector        4         95        97         0.15x        0.15x
  plain      none        420       399         0.63x        0.60x
  plain         2        223       201         0.33x        0.31x
  plain         4        117       115         0.18x        0.17x

The rows on one thread move most with the machine's load (single draws
from 200 to 480 ms in those runs); the workers' warm-up draw took 6 to 8 ms.

  bench/page_draw_bench.py --site build/web/site --checks build/web/checks \\
      --reference build/tests/web/web_reference [--draw-bench build/bench/draw_bench] \\
      [--runs 3] [--fresh 3] [--workers 2 4] [--cores 4] [--chromium PATH]
"""

import argparse
import asyncio
import os
import json
import shutil
import subprocess
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))

# Before the page's own scripts, after page_game's held clock (which also
# keeps the leave-page question away, as each run leaves its game in
# progress): the time of the first picture after an armed Enter.
BENCH_JS = r"""
(function() {
  window.bench = {armed: false, enterAt: 0, pictureAt: 0};
  window.addEventListener('keydown', e => {
    if (bench.armed && e.key === 'Enter') bench.enterAt = performance.now();
  }, true);
  const watch = setInterval(() => {
    if (!window.amoriPage) return;
    clearInterval(watch);
    let presents = amoriPage.presents;
    Object.defineProperty(amoriPage, 'presents', {
      get() { return presents; },
      set(v) {
        presents = v;
        if (bench.armed && bench.enterAt && !bench.pictureAt) bench.pictureAt = performance.now();
      },
    });
  }, 1);
})();
"""

PLAIN_JS = "WebAssembly.validate = function() { return false; };"



async def page_draw(chromium, url, reference, out, plain, workers=0):
    """Milliseconds from the last name's Enter to the next picture. With
    workers, the page as its service worker serves it (isolated, the module
    with threads), the browser reporting that many cores; without, past the
    service worker (one thread)."""
    from devtools import Page
    from page_game import HELD_CLOCK_JS, SLOW_SEED_MS_OF_DAY, Game, Keyboard, Reference, walk_to_last_enter
    from page_test import wait_playing
    page = await Page.connect(chromium.page_socket())
    await page.send("Page.enable")
    await page.send("Runtime.enable")
    await page.send("Network.enable")
    await page.send("Network.setBypassServiceWorker", bypass=not workers)
    if workers:
        await page.send("Emulation.setHardwareConcurrencyOverride", hardwareConcurrency=workers)
    await page.send("Page.addScriptToEvaluateOnNewDocument", source=HELD_CLOCK_JS + BENCH_JS + (PLAIN_JS if plain else ""))
    before = await page.evaluate("performance.timeOrigin")
    await page.send("Page.navigate", url=url)
    await page.wait_for("performance.timeOrigin !== %r" % before, 20, "the new page")
    await wait_playing(page)
    threads = await page.evaluate("window.amoriPage.threads")
    assert threads == bool(workers), "the page ran %s threads" % ("with" if threads else "without")
    # The screens are read as text only: no picture checks inside the timing.
    game, keys = Game(page, Reference(reference, out)), Keyboard(page)

    async def seeded():
        if workers:  # started at the game's first key, warmed while the names are typed
            await page.wait_for("window.amoriPage.warmDrawMs >= 0", 30, "the workers' warm-up draw")
        await page.evaluate("heldClock.hold(%d), bench.armed = true" % SLOW_SEED_MS_OF_DAY)
    await walk_to_last_enter(game, keys, seeded)
    await page.wait_for("bench.pictureAt > 0", 30, "the picture after the draw")
    ms = await page.evaluate("bench.pictureAt - bench.enterAt")
    warm_up = await page.evaluate("window.amoriPage.warmDrawMs")
    await page.evaluate("heldClock.run(), true")
    await game.wait_text("ORA FACCIO LE DOMANDE A", check=False)
    await page.close()
    return ms, warm_up


async def timing_build(chromium, server_url, form):
    from devtools import Page
    page = await Page.connect(chromium.page_socket())
    await page.send("Runtime.enable")
    await page.send("Page.enable")
    await page.send("Page.navigate", url=server_url + "time_%s.html" % form)
    await page.wait_for("window.benchDone === true", 120, "the timing build")
    lines = await page.evaluate("window.benchLines")
    await page.close()
    return lines


def chain_milliseconds(draw_bench):
    """The median of the native masked-once chain at the slowest seed."""
    result = subprocess.run([draw_bench, "--benchmark_filter=bareLoopMaskedOnceBench/seed:4909",
                             "--benchmark_format=json"], check=True, capture_output=True, text=True)
    for row in json.loads(result.stdout)["benchmarks"]:
        if row.get("aggregate_name") == "median":
            return row["real_time"]
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--checks", default="", help="where the timing build is (left out when not given)")
    parser.add_argument("--reference", required=True)
    parser.add_argument("--chromium", default=shutil.which("chromium") or "")
    parser.add_argument("--runs", type=int, default=3, help="draws in each fresh browser")
    parser.add_argument("--fresh", type=int, default=3, help="fresh browsers for each row")
    parser.add_argument("--workers", type=int, nargs="*", default=[2, 4],
                        help="cores the browser reports to the page with threads (rows without threads too)")
    parser.add_argument("--cores", type=int, default=4,
                        help="the processors the browser and the native chain may run on (0: all)")
    parser.add_argument("--draw-bench", default="")
    args = parser.parse_args()
    from devtools import Chromium, StaticServer

    if args.cores:
        os.sched_setaffinity(0, set(sorted(os.sched_getaffinity(0))[:args.cores]))  # the browser's too
    out = tempfile.mkdtemp(prefix="amori-page-bench-")
    for name in sorted(n for n in os.listdir(args.site) if n.startswith("amoricompatibilimetro")):
        path = os.path.join(args.site, name)
        if os.path.exists(path):
            print("%-34s %7d bytes" % (name, os.path.getsize(path)))

    chain = chain_milliseconds(args.draw_bench) if args.draw_bench else 0
    if chain:
        print("masked-once chain at the same seed (native): %.0f ms" % chain)

    def ratio(ms):
        return " (%.2fx the chain)" % (ms / chain) if chain else ""

    def prime(browser, url):
        """A first visit, so that the service worker holds the site."""
        async def visit():
            from devtools import Page
            page = await Page.connect(browser.page_socket())
            await page.send("Page.navigate", url=url)
            await page.wait_for("navigator.serviceWorker.ready.then(() => caches.keys())"
                                ".then(k => k.length > 0 && !!navigator.serviceWorker.controller)", 30,
                                "the service worker")
            await page.close()
        asyncio.run(visit())

    rows = []
    with StaticServer(args.site) as server:
        for plain in (False, True):
            for workers in [0] + args.workers:
                first, warm, warm_ups = [], [], []
                for _ in range(args.fresh):  # a fresh browser: the module's first draw
                    with Chromium(args.chromium) as browser:
                        if workers:
                            prime(browser, server.url + "index.html")
                        for run in range(args.runs):
                            ms, warm_up = asyncio.run(page_draw(browser, server.url + "index.html",
                                                                args.reference, out, plain, workers))
                            (warm if run else first).append(ms)
                            if warm_up is not None and warm_up >= 0:  # pages with threads only
                                warm_ups.append(warm_up)
                            time.sleep(0.2)
                rows.append(("plain" if plain else "vector", workers, statistics.median(first),
                             statistics.median(warm) if warm else 0, first, warm, warm_ups))
    print("last name's Enter to the next picture, slowest seed, medians (first draw of a fresh browser; "
          "the draws after it in the same browser):")
    print("  module  workers   first ms   warm ms%s" % ("   first/chain   warm/chain" if chain else ""))
    for module, workers, cold, hot, first, warm, warm_ups in rows:
        print("  %-7s %7s   %8.0f   %7.0f%s   (first %s; warm %s%s)"
              % (module, workers or "none", cold, hot,
                 "   %10.2fx   %9.2fx" % (cold / chain, hot / chain) if chain else "",
                 ", ".join("%.0f" % t for t in first), ", ".join("%.0f" % t for t in warm),
                 "; the workers' warm-up draw, median %.0f ms" % statistics.median(warm_ups) if warm_ups else ""))

    if not args.checks:
        shutil.rmtree(out, ignore_errors=True)
        return
    forms = ("vector", "plain", "threads-vector", "threads-plain")
    for form in forms:
        with open(os.path.join(args.checks, "time_%s.html" % form), "w") as f:
            f.write("<!doctype html><script>window.benchLines = []; var Module = {arguments: ['time'], "
                    "print: function(t) { benchLines.push(t); }, onExit: function() { window.benchDone = true; }};"
                    "</script><script src='wasm_draw_check_%s.js'></script>" % form)
    # Isolated, so that the forms with threads have shared memory.
    isolated = {"Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp"}
    with StaticServer(args.checks, headers=isolated) as server, Chromium(args.chromium) as browser:
        for form in forms:
            first, warm, warm_ups = {}, {}, []
            for _ in range(args.runs):  # a fresh page, so a fresh engine, each time
                for line in asyncio.run(timing_build(browser, server.url, form)):
                    words = line.split()  # kernel NAME: first|warm draw MS ms, or the warm-up draw's
                    if words[0] != "kernel":
                        warm_ups.append(float(words[-2]))
                        continue
                    (first if words[2] == "first" else warm).setdefault(words[1].rstrip(":"), []).append(
                        float(words[-2]))
            if warm_ups:
                print("timing build, %s module: the warm-up draw, median %.0f ms" % (form, statistics.median(warm_ups)))
            for kernel in sorted(set(first) | set(warm)):
                cold = statistics.median(first[kernel]) if kernel in first else 0
                hot = statistics.median(warm[kernel])
                fresh = ("first draw of a fresh engine, median %.0f ms%s; " % (cold, ratio(cold))) if cold else ""
                print("timing build, %s module, kernel %s: %swarm draws, median %.0f ms%s%s"
                      % (form, kernel, fresh, hot, ratio(hot), "; first / warm %.2f" % (cold / hot) if cold else ""))
    shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    main()
