#!/usr/bin/env python3
"""The page's question draw in a headless Chromium, run by hand (not by ctest).

1. The game's page, played to the draw at the slowest seed: nine men, nine
   women, 21 questions, and the clock held at 00:04:37.21 while the last name
   is entered (that time of day seeds the generator with 4909 * 256, whose
   draw takes 559,744 attempts). The figure is the time from the last name's
   Enter to the next picture: the draw, and the opening screen drawn after
   it. Every run is a fresh page, so every draw is a cold engine's first.
   Both modules: the vector one, and the plain one that browsers without
   wasm SIMD load.
2. The draw's timing build (wasm_draw_check_*.js "time") in the same browser:
   the first draw of a fresh engine beside the warm draws after it.

With --draw-bench (the native build/bench/draw_bench) the masked-once
chain of the generator at the same seed is measured in the same run, and
each median is also given as a ratio to it.

  bench/page_draw_bench.py --site build/web/site --checks build/web/checks \\
      --reference build/tests/web/web_reference [--draw-bench build/bench/draw_bench] \\
      [--runs 5] [--chromium PATH]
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

# Before the page's own scripts: no leave-page question, a clock that can be held still and then run
# on from where it was held, and the time of the first picture after an
# armed Enter.
BENCH_JS = r"""
(function() {
  // Each run leaves its game in progress and the next navigates away: no
  // leave-page question for the bench.
  const listen = window.addEventListener;
  window.addEventListener = function(type, ...rest) {
    if (type !== 'beforeunload') return listen.call(this, type, ...rest);
  };
  const RealDate = Date;
  let offset = 0, held = null;
  const now = () => held !== null ? held : RealDate.now() + offset;
  class BenchDate extends RealDate {
    constructor(...args) { if (args.length) super(...args); else super(now()); }
    static now() { return now(); }
  }
  window.Date = BenchDate;
  window.benchClock = {
    hold(msOfDay) { const d = new RealDate(); d.setHours(0, 0, 0, 0); held = d.getTime() + msOfDay; },
    run() { offset = held - RealDate.now(); held = null; },
  };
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

SLOWEST_SEED_MS_OF_DAY = 277210  # 00:04:37.21


async def page_draw(chromium, url, reference, out, plain):
    from devtools import Page
    from page_game import Game, Keyboard, Reference
    from page_test import wait_playing
    page = await Page.connect(chromium.page_socket())
    await page.send("Page.enable")
    await page.send("Runtime.enable")
    await page.send("Page.addScriptToEvaluateOnNewDocument", source=BENCH_JS + (PLAIN_JS if plain else ""))
    await page.send("Page.navigate", url=url)
    await wait_playing(page)
    # The screens are read as text only: no picture checks inside the timing.
    game, keys = Game(page, Reference(reference, out)), Keyboard(page)
    await game.wait_text("Quanti uomini ? (1-9)", check=False)
    await keys.char("9")
    await game.wait_text("Quante donne ? (1-9)", check=False)
    await keys.char("9")
    await game.wait_text("Risposta: 10", check=False)
    await keys.char("2")
    await keys.char("1")
    await game.wait_text("Risposta: 21", check=False)
    await keys.enter()
    for group, heading in (("U", "INSERIMENTO NOMI UOMINI."), ("D", "INSERIMENTO NOMI DONNE.")):
        await game.wait_text(heading, check=False)
        for n in range(1, 10):
            await game.wait_text("Nome n. %d :" % n, check=False)
            await keys.text(group + str(n))
            if group == "D" and n == 9:
                await page.evaluate("benchClock.hold(%d), bench.armed = true" % SLOWEST_SEED_MS_OF_DAY)
            await keys.enter()
    await page.wait_for("bench.pictureAt > 0", 30, "the picture after the draw")
    ms = await page.evaluate("bench.pictureAt - bench.enterAt")
    await page.evaluate("benchClock.run(), true")
    await game.wait_text("ORA FACCIO LE DOMANDE A", check=False)
    await page.close()
    return ms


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
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--draw-bench", default="")
    args = parser.parse_args()
    from devtools import Chromium, StaticServer

    out = tempfile.mkdtemp(prefix="amori-page-bench-")
    for name in ("amoricompatibilimetro.js", "amoricompatibilimetro.wasm", "amoricompatibilimetro-plain.wasm"):
        path = os.path.join(args.site, name)
        if os.path.exists(path):
            print("%-34s %7d bytes" % (name, os.path.getsize(path)))

    chain = chain_milliseconds(args.draw_bench) if args.draw_bench else 0
    if chain:
        print("masked-once chain at the same seed (native): %.0f ms" % chain)

    def ratio(ms):
        return " (%.2fx the chain)" % (ms / chain) if chain else ""

    with StaticServer(args.site) as server, Chromium(args.chromium) as browser:
        for plain in (False, True):
            times = []
            for _ in range(args.runs):
                times.append(asyncio.run(page_draw(browser, server.url + "index.html", args.reference, out, plain)))
                time.sleep(0.2)
            median = statistics.median(times)
            print("page, %s module: last name to the next picture, median %.0f ms%s (%s)"
                  % ("plain" if plain else "vector", median, ratio(median), ", ".join("%.0f" % t for t in times)))

    if not args.checks:
        shutil.rmtree(out, ignore_errors=True)
        return
    for form in ("vector", "plain"):
        with open(os.path.join(args.checks, "time_%s.html" % form), "w") as f:
            f.write("<!doctype html><script>window.benchLines = []; var Module = {arguments: ['time'], "
                    "print: function(t) { benchLines.push(t); }, onExit: function() { window.benchDone = true; }};"
                    "</script><script src='wasm_draw_check_%s.js'></script>" % form)
    with StaticServer(args.checks) as server, Chromium(args.chromium) as browser:
        for form in ("vector", "plain"):
            first, warm = {}, {}
            for _ in range(args.runs):  # a fresh page, so a fresh engine, each time
                for line in asyncio.run(timing_build(browser, server.url, form)):
                    words = line.split()  # kernel NAME: first|warm draw MS ms
                    (first if words[2] == "first" else warm).setdefault(words[1].rstrip(":"), []).append(
                        float(words[-2]))
            for kernel in sorted(set(first) | set(warm)):
                cold = statistics.median(first[kernel]) if kernel in first else 0
                hot = statistics.median(warm[kernel])
                fresh = ("first draw of a fresh engine, median %.0f ms%s; " % (cold, ratio(cold))) if cold else ""
                print("timing build, %s module, kernel %s: %swarm draws, median %.0f ms%s%s"
                      % (form, kernel, fresh, hot, ratio(hot), "; first / warm %.2f" % (cold / hot) if cold else ""))
    shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    main()
