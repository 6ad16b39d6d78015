#!/usr/bin/env python3
"""The page's first picture against a minimal page's, side by side in one
headless Chromium run, by hand (not by ctest).

The minimal page is the least a game page can be: a canvas, a script, and a
one-frame WebAssembly module (written here, byte by byte) whose one call
fills a 640 x 200 picture that the script puts on the canvas. The minimal
isolated page is the same page with the least service worker an isolated
page can have: it keeps the page's three files and answers from that cache,
adding only the headers that isolate the page across origins; its reload is
the floor any page pays for going through a worker. All pages are
timed alike: from the start of the navigation to the frame that first shows a
picture put on the canvas: the frame under way where the picture was put
while it rendered (in a resize observer's callback, as the game's page does
where its area comes with the page's first layout), the next one otherwise. Each
is timed on a first visit (a fresh browser profile: nothing cached, no
service worker), on a reload after it (the game page then comes from its
service worker, isolated, and asks for the module with threads, which it
never ran before), on a later reload (which finds that module kept too)
and on "Nuova partita" after a game that started the draw's workers (the
minimal pages reload once more by their own script, as the button does),
the pages alternately, so the machine's load falls on all alike.

  bench/first_picture_bench.py --site build/web/site [--runs 7] [--chromium PATH]
"""

import argparse
import asyncio
import os
import shutil
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))

# Before the page's own scripts: the time of the frame that first shows a
# picture put on a canvas. Put while a frame renders (in its animation-frame
# callbacks or its resize observers' callbacks, which run after its layout
# and before its paint), the picture shows in that very frame, whose time the
# document's timeline gives; put anywhere else, in the next frame.
WATCH_JS = r"""
(function() {
  window.firstFrameAt = 0;
  let rendering = 0;
  const during = callback => function(...args) {
    ++rendering;
    try { return callback.apply(this, args); } finally { --rendering; }
  };
  const frame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = callback => frame(during(callback));
  const Observer = window.ResizeObserver;
  window.ResizeObserver = class extends Observer { constructor(callback) { super(during(callback)); } };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    const done = put.apply(this, args);
    if (!window.firstFrameAt && !window.firstFrameAsked) {
      window.firstFrameAsked = true;
      if (rendering) window.firstFrameAt = document.timeline.currentTime;
      else frame(time => { window.firstFrameAt = time; });
    }
    return done;
  };
})();
"""


def leb(value, signed=False):
    """A number as WebAssembly writes it (LEB128)."""
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if signed:
            last = (value == 0 and not byte & 0x40) or (value == -1 and byte & 0x40)
        else:
            last = value == 0
        out.append(byte if last else byte | 0x80)
        if last:
            return bytes(out)


def section(kind, body):
    return bytes([kind]) + leb(len(body)) + body


def vector(items):
    return leb(len(items)) + b"".join(items)


def one_frame_module():
    """A module with 8 pages of memory and frame(), which fills the first
    640 * 200 * 4 bytes with opaque red pixels and returns where they are."""
    size = 640 * 200 * 4
    code = (b"\x01\x01\x7f"                      # one local i32 (the offset)
            b"\x03\x40"                           # loop
            b"\x20\x00" + b"\x41" + leb(0xFF0000AA - (1 << 32), True) +  # offset, colour
            b"\x36\x02\x00"                       # i32.store
            b"\x20\x00\x41\x04\x6a\x22\x00"       # offset += 4 (kept)
            b"\x41" + leb(size, True) + b"\x49"   # offset < size
            b"\x0d\x00\x0b"                       # br_if loop; end
            b"\x41\x00\x0b")                      # return 0; end
    return (b"\0asm\1\0\0\0" +
            section(1, vector([b"\x60\x00\x01\x7f"])) +                       # () -> i32
            section(3, vector([b"\x00"])) +
            section(5, vector([b"\x00\x08"])) +                               # 8 pages
            section(7, vector([b"\x06memory\x02\x00", b"\x05frame\x00\x00"])) +
            section(10, vector([leb(len(code)) + code])))


MINIMAL_HTML = """<!doctype html>
<html lang="it"><head><meta charset="utf-8"><title>minimal</title></head>
<body style="margin:0;background:#000"><canvas id="screen" width="640" height="200"></canvas>
<script src="minimal.js"></script></body></html>
"""

MINIMAL_JS = """WebAssembly.instantiateStreaming(fetch('frame.wasm'), {}).then(function(result) {
  var at = result.instance.exports.frame();
  var pixels = new Uint8ClampedArray(result.instance.exports.memory.buffer, at, 640 * 200 * 4);
  document.getElementById('screen').getContext('2d').putImageData(new ImageData(pixels, 640, 200), 0, 0);
});
"""

# The minimal page once more, which registers its service worker once its
# picture is up, as the game's page does.
MINIMAL_ISOLATED_HTML = MINIMAL_HTML.replace("minimal.js", "minimal-isolated.js")

MINIMAL_ISOLATED_JS = MINIMAL_JS.replace("});\n", """  window.minimalWorker = true;
  navigator.serviceWorker.register('sw.js');
});
""")

MINIMAL_SW_JS = """var CACHE = 'minimal';
self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    return cache.addAll(['index.html', 'minimal-isolated.js', 'frame.wasm']);
  }).then(function() { return self.skipWaiting(); }));
});
self.addEventListener('activate', function(event) { event.waitUntil(self.clients.claim()); });
self.addEventListener('fetch', function(event) {
  event.respondWith(caches.match(event.request, {ignoreSearch: true}).then(function(hit) {
    if (!hit) return fetch(event.request);
    var headers = new Headers(hit.headers);
    headers.set('Cross-Origin-Opener-Policy', 'same-origin');
    headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
    return new Response(hit.body, {status: hit.status, statusText: hit.statusText, headers: headers});
  }));
});
"""


async def timed(chromium, url):
    """Milliseconds to the first shown picture: a first visit, a reload,
    and a later reload."""
    from devtools import Page
    page = await Page.connect(chromium.page_socket())
    await page.send("Page.enable")
    await page.send("Runtime.enable")
    await page.send("Page.addScriptToEvaluateOnNewDocument", source=WATCH_JS)
    await page.send("Page.navigate", url=url)
    first = await page.wait_for("window.firstFrameAt", 30, "the first picture")
    # The game page's reload, and the minimal isolated page's, comes from
    # its service worker, once it holds the page.
    await page.wait_for("!(window.amoriPage || window.minimalWorker) || "
                        "navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)",
                        30, "the service worker")
    times = [first]
    for _ in range(2):
        before = await page.evaluate("performance.timeOrigin")
        await page.send("Page.reload")
        await page.wait_for("performance.timeOrigin !== %r && window.firstFrameAt" % before, 30, "the reload")
        times.append(await page.evaluate("window.firstFrameAt"))
        # The first reload isolates the page, which then asks for the
        # module with threads and its scripts: the next one finds them kept.
        await page.wait_for("!window.amoriPage || !amoriPage.threads || caches.keys().then(k => caches.open(k[0]))"
                            ".then(c => c.keys()).then(r => r.filter(q => /-threads[^.]*\\.(js|wasm)$/.test(q.url)).length === 2)",
                            30, "the module with threads kept")
    # "Nuova partita" after a game that started the draw's workers and ended
    # at once (ESC in the question-count field); the minimal pages have no
    # game, and reload once more as the button does, by their own script.
    from page_game import Keyboard
    before = await page.evaluate("performance.timeOrigin")
    if await page.evaluate("!!window.amoriPage"):
        keys = Keyboard(page)
        for _ in range(2):
            await keys.char("1")
            await asyncio.sleep(0.3)
        await page.wait_for("!amoriPage.threads || amoriPage.warmDrawMs >= 0", 30, "the workers' warm-up")
        await keys.escape()
        await page.wait_for("document.body.dataset.state === 'over'", 10, "the end page")
        await asyncio.sleep(1)  # read, as a player would, before the button is pressed
        await page.evaluate("document.getElementById('again').click(), true")
    else:
        await page.evaluate("location.reload(), true")
    await page.wait_for("performance.timeOrigin !== %r && window.firstFrameAt" % before, 30, "the new game")
    times.append(await page.evaluate("window.firstFrameAt"))
    await page.close()
    return times


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--chromium", default=shutil.which("chromium") or "")
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    from devtools import Chromium, StaticServer

    minimal = tempfile.mkdtemp(prefix="amori-minimal-")
    isolated = tempfile.mkdtemp(prefix="amori-minimal-isolated-")
    for folder, files in ((minimal, {"index.html": MINIMAL_HTML, "minimal.js": MINIMAL_JS}),
                          (isolated, {"index.html": MINIMAL_ISOLATED_HTML, "minimal-isolated.js": MINIMAL_ISOLATED_JS,
                                      "sw.js": MINIMAL_SW_JS})):
        for name, text in files.items():
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
        with open(os.path.join(folder, "frame.wasm"), "wb") as f:
            f.write(one_frame_module())

    first_files = [n for n in ("index.html", "page.css", "loader.js", "amoricompatibilimetro.js",
                               "amoricompatibilimetro.wasm") if os.path.exists(os.path.join(args.site, n))]
    weight = sum(os.path.getsize(os.path.join(args.site, n)) for n in first_files)
    print("the page's first visit loads %d bytes (%s)" % (weight, ", ".join(first_files)))

    visits = ("first visit", "reload", "next reload", "new game")
    names = ("minimal", "isolated", "game")
    times = {(name, visit): [] for name in names for visit in visits}
    with StaticServer(minimal) as small, StaticServer(isolated) as small_isolated, StaticServer(args.site) as site:
        for _ in range(args.runs):
            for name, server in zip(names, (small, small_isolated, site)):
                with Chromium(args.chromium) as browser:  # a fresh profile: a first visit
                    for visit, ms in zip(visits, asyncio.run(timed(browser, server.url + "index.html"))):
                        times[(name, visit)].append(ms)
    shutil.rmtree(minimal, ignore_errors=True)
    shutil.rmtree(isolated, ignore_errors=True)

    print("medians of %d rounds, the three pages alternately" % args.runs)
    for visit in visits:
        small, small_isolated, game = (statistics.median(times[(n, visit)]) for n in names)
        print("%-12s minimal page %5.0f ms, the game's page %5.0f ms: %.2fx  (game: %s)"
              % (visit, small, game, game / small,
                 ", ".join("%.0f" % t for t in times[("game", visit)])))
        print("%-12s minimal isolated page %5.0f ms, the game's page %.2fx of it  (isolated: %s)"
              % ("", small_isolated, game / small_isolated,
                 ", ".join("%.0f" % t for t in times[("isolated", visit)])))


if __name__ == "__main__":
    main()
