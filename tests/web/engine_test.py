"""The page in each engine players use: Chromium, Firefox and WebKitGTK, each
driven by its own driver (engines.py) through the one walk of page_game.py.

    engine_test.py ENGINE CASE --site DIR --reference TOOL [--chromium BINARY] --out DIR

ENGINE is chromium, firefox or webkit. Cases:
  game     a 1 x 2 x 3 game typed on the keyboard to the results, every
           screen waited for compared pixel for pixel with the native
           picture of its grid; ESC, the end page, "Nuova partita"
  touch    the same game by taps on the page's touch keys (skipped where the
           engine's driver sends no touches)
  offline  once the service worker holds the page and a second visit has
           started a game (and so its draw's workers): the server stopped,
           a reload (isolated, with the module with threads where the
           engine isolates such a page), a whole game and "Nuova partita"
  update   a rebuilt site at the same address: the next "Nuova partita"
           after the game ends opens the new build
Every case ends with the console free of errors. Exits 77 (skipped) when the
engine, its driver or the built page is missing, saying which.
"""

import argparse
import asyncio
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
from testkit import skip  # noqa: E402

PLAYING = ("!!(document.body && window.amoriPage && document.body.dataset.state === 'playing' && "
           "window.amoriPage.presents > 0)")
OVER = "!!(document.body && document.body.dataset.state === 'over')"
CONTROLLED = "navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)"
CACHES = "caches.keys().then(k => k.filter(n => n.startsWith('amoricompatibilimetro-')).join())"


async def no_errors(engine, what):
    errors = await engine.errors()
    assert not errors, "%s: the console has errors:\n  %s" % (what, "\n  ".join(errors))


async def start(engine, url):
    await engine.goto(url)
    await engine.wait_for(PLAYING, 60, "the game's first picture")


async def end_and_again(engine, game, keys, tap=False):
    """ESC, the end page with "Nuova partita" focused, a click on it (or a
    tap), and the new game's first screen. (Enter on the focused button is
    page_test.py's; Firefox's WebDriver keys press no button.)"""
    from page_game import Screen
    await keys.escape()
    await engine.wait_for(OVER, 25, "the end of the game")
    over = await engine.evaluate("""[!document.getElementById('over').hidden,
        document.getElementById('over-text').textContent,
        document.activeElement && document.activeElement.id]""")
    assert over == [True, "Partita finita.", "again"], over
    before = await engine.evaluate("performance.timeOrigin")
    where = await engine.evaluate("""(() => { const r = document.getElementById('again')
        .getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()""")
    await (engine.tap if tap else engine.click)(*where)
    await engine.wait_for("performance.timeOrigin !== %r" % before, 30, "the new page")
    await engine.wait_for(PLAYING, 60, "the new game's first picture")
    screen, _ = await game.wait_text("Quanti uomini ? (1-9)")
    assert screen.rows == Screen(game.reference.after([])).rows, screen.dump()


async def case_game(args, engine, server, touch=False):
    from page_game import Game, Keyboard, Reference, TouchKeys, walk_game
    await start(engine, server.url + "index.html")
    game = Game(engine, Reference(args.reference, args.out))
    if touch:  # the keys shown, as "Tasti" shows them
        await engine.evaluate("window.amoriPage.showKeys(true), true")
    typist = TouchKeys(engine) if touch else Keyboard(engine)
    await walk_game(game, typist, ["Nicò"], ["Bea", "Ada"])
    await engine.screenshot(os.path.join(args.out, "%s-%s-results.png" % (engine.name, args.case)))
    await end_and_again(engine, game, typist, tap=touch)
    print("%s: a 1 x 2 x 3 game %s, %d screens equal to the native picture"
          % (engine.name, "by taps" if touch else "by the keyboard", game.checked))


async def case_touch(args, engine, server):
    await case_game(args, engine, server, touch=True)


async def controlled(engine):
    """Waits until the service worker holds the page and its cache is full."""
    await engine.wait_for(CONTROLLED, 30, "the service worker to control the page")
    return await engine.wait_for(CACHES, 30, "the page's cache")


async def case_offline(args, engine, server):
    from page_game import Game, Keyboard, Reference, quit_at_question_count, walk_game
    await start(engine, server.url + "index.html")
    await controlled(engine)
    # A second visit online: the page from the service worker, which keeps
    # the module with threads as the page fetches it, and the workers'
    # script once a game has started them; that game ends at once (ESC in
    # the question-count field).
    before = await engine.evaluate("performance.timeOrigin")
    await engine.reload()
    await engine.wait_for("performance.timeOrigin !== %r" % before, 30, "the second visit")
    await engine.wait_for(PLAYING, 60, "the second visit's first picture")
    game, keys = Game(engine, Reference(args.reference, args.out)), Keyboard(engine)
    await quit_at_question_count(game, keys, check=False, before_escape=lambda: engine.wait_for(
        "!window.amoriPage.threads || caches.keys().then(k => caches.open(k[0]))"
        ".then(c => c.keys()).then(r => r.filter(q => /-threads/.test(q.url)).length === 3)",
        30, "the module with threads and its workers' script kept"))
    await no_errors(engine, "online")
    server.stop()
    before = await engine.evaluate("performance.timeOrigin")
    await engine.reload()
    await engine.wait_for("performance.timeOrigin !== %r" % before, 30, "the reloaded page")
    await engine.wait_for(PLAYING, 60, "the offline page's first picture")
    # Served by its service worker, the page is isolated across origins and,
    # where the engine then gives shared memory, runs the module with threads.
    isolated, shared, threads, fetched = await engine.evaluate(
        "[crossOriginIsolated, typeof SharedArrayBuffer === 'function', window.amoriPage.threads, "
        "performance.getEntriesByType('resource').some(e => /-threads/.test(e.name))]")
    print("%s: from the service worker, isolated %s, shared memory %s, the module with threads %s"
          % (engine.name, isolated, shared, threads))
    assert isolated, "the service worker's answers did not isolate the page"
    assert threads == fetched == shared, (shared, threads, fetched)
    if engine.name in ("chromium", "firefox"):
        assert threads, "the page from the service worker ran on one thread"
    # A whole game there (with the draw's workers where the module has them).
    await walk_game(game, keys, ["Nicò"], ["Bea", "Ada"])
    await end_and_again(engine, game, keys)
    print("%s: with the server stopped, a reload, a whole game and \"Nuova partita\"" % engine.name)


async def case_update(args, engine, server):
    from page_game import Game, Keyboard, Reference
    await start(engine, server.url + "index.html")
    first = await controlled(engine)
    # The site rebuilt in place: a new worker (its cache's name) and a page
    # that says which build it is.
    site = server.folder
    worker = open(os.path.join(site, "sw.js")).read()
    version = worker.split("amoricompatibilimetro-", 1)[1].split("'", 1)[0]
    with open(os.path.join(site, "sw.js"), "w") as f:
        f.write(worker.replace(version, "new" + version))
    page_file = os.path.join(site, "index.html")
    html = open(page_file).read()
    with open(page_file, "w") as f:
        f.write(html.replace("</body>", "<!-- the new build --></body>"))
    from devtools import reseal_site
    reseal_site(site)
    game, keys = Game(engine, Reference(args.reference, args.out)), Keyboard(engine)
    await game.wait_text("Quanti uomini ? (1-9)")
    await keys.char("1")
    await game.wait_text("Uomini: 1")
    await keys.char("1")
    await game.wait_text("Risposta: 10")  # ESC in the last field ends the game
    await end_and_again(engine, game, keys)
    assert "the new build" in await engine.evaluate("document.documentElement.outerHTML"), \
        "\"Nuova partita\" opened the old build"
    await engine.wait_for("%s.then(k => k === 'amoricompatibilimetro-new%s')" % (CACHES, version), 20,
                          "the new build's cache alone")
    print("%s: the next \"Nuova partita\" opened the new build; its cache replaced %s" % (engine.name, first))


CASES = {"game": case_game, "touch": case_touch, "offline": case_offline, "update": case_update}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("engine", choices=["chromium", "firefox", "webkit"])
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--site", required=True)
    parser.add_argument("--reference", required=True)
    parser.add_argument("--chromium", default="")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    import engines
    why = engines.missing(args.engine, args.chromium)
    if why:
        skip(why)
    if not os.path.exists(os.path.join(args.site, "amoricompatibilimetro.wasm")):
        skip("the web page was not built (install emscripten and node-acorn, then rebuild)")
    from devtools import StaticServer
    engine = engines.open_engine(args.engine, args.chromium)
    if args.case == "touch" and not engine.can_tap:
        skip(engine.no_tap_reason)

    os.makedirs(args.out, exist_ok=True)
    # A copy of the site, which the update case rebuilds in place.
    copy = tempfile.mkdtemp(prefix="amori-site-")
    site = os.path.join(copy, "site")
    shutil.copytree(args.site, site)

    async def run():
        with StaticServer(site, **engine.server_options) as server:
            server.folder = site
            async with engine:
                print("engine: %s" % engine.version)
                await CASES[args.case](args, engine, server)
                await no_errors(engine, args.case)
    try:
        asyncio.run(asyncio.wait_for(run(), 240))
    finally:
        shutil.rmtree(copy, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
