"""The game's web page in a real headless Chromium, driven through the
DevTools protocol with real key, touch and text input events.

    page_test.py CASE --site DIR --reference TOOL --chromium BINARY --out DIR

Cases:
  title     the first screen equals the native one; the page's conventions,
            its accessibility tree and full screen
  game      a whole 1 x 1 x 3 game typed on the keyboard, to the results,
            ESC and a new game
  keys      the browser's own keys stay the browser's, the game's reach the
            game; leaving a game in progress asks first
  awake     the screen kept on from the setup's first key to the end page
  phone, landscape, tablet
            a whole game played with taps on the touch keys (landscape:
            names through the device's keyboard and an input method)
  screens   the touch keys, the bar and the picture on a table of phones and
            tablets, both ways up, with their safe-area insets
  sizes     the canvas at whole device pixels, equal to the native scaler's
            picture at several sizes and pixel ratios, on screen too
  offline   the service worker, installability, the manifest; a reload and
            a new game with no network, on one thread where the workers'
            script was never kept
  download  a first visit: each file served once, only the module the
            browser runs, at most a quarter more than it runs
  update    a new build at the same address announced on the setup screen
            and the end page, not during a game, and run by a reload and
            by "Nuova partita"
  strict    the page under a strict content security policy; JavaScript
            off, a missing file, a file that is no module and a refusing
            policy each explained
  early     a key typed while the page loads
  idle      a waiting page does not busy-poll; the beep's pitch and the
            CPU after it
  file      the page opened as a file
  plain     a browser without WebAssembly's vectors runs the plain module,
            and its service worker keeps that one alone
  faults    each way the module can come wrong told by its own message (cut
            short, a wrong version, another program's module, an error page,
            a dropped connection after a policy report, a policy refusing
            the request or WebAssembly); a bad module once asked afresh
  trusted   the page's own policy in force; under a policy requiring Trusted
            Types for scripts the page registers its service worker, hands
            over to the module with threads and its workers, plays offline,
            and nothing is refused or logged
  loader    the loader runs one script of the game and its module: on one
            thread on a first visit, with threads on the isolated reload,
            and on one thread where the script with threads is missing or
            another body is in its place
  layout    nothing a script does lays the page out before its first
            picture shows (a first visit, the isolated reload, a phone),
            as Chromium's trace records it
  workers   the page with threads starts no worker before the game's first
            key and ends them all once the game is over; its workers loaded
            and warmed before the game's draw, it plays the same game as on
            one thread from the same seed (a draw shared among four threads)
  integrity the service worker keeps no bad file: an error page or a file
            cut short served as the .wasm while it installs, a corrupted
            entry in its cache; each time a reload and "Nuova partita" play
            offline after
Exits 77, which CTest counts as skipped, only when Chromium, the built page
or the DevTools client is missing.

Every screen waited for is compared, pixel for pixel, with the native
renderer's and scaler's picture of the grid the game shows (page_game.py).
"""

import argparse
import asyncio
import base64
import functools
import hashlib
import json
import os
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from testkit import read_png, skip  # noqa: E402

# DevTools' modifier bits.
ALT, CTRL, META, SHIFT = 1, 2, 4, 8

STRICT_POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'"

# Records, after the page's own handler and across reloads, whether each
# key was kept from the browser.
RECORD_KEYS_JS = """window.addEventListener('keydown', e => {
  const seen = JSON.parse(sessionStorage.getItem('keysSeen') || '[]');
  seen.push([e.key, e.defaultPrevented]);
  sessionStorage.setItem('keysSeen', JSON.stringify(seen));
});"""

# A fake Screen Wake Lock that records what the page asks of it.
FAKE_WAKE_LOCK_JS = """(() => {
  window.lockLog = [];
  const lock = () => {
    const l = new EventTarget();
    l.released = false;
    l.release = () => { if (!l.released) { l.released = true; window.lockLog.push('release');
                                           l.dispatchEvent(new Event('release')); } return Promise.resolve(); };
    window.currentLock = l;
    return l;
  };
  Object.defineProperty(navigator, 'wakeLock', {value: {request: type => {
    window.lockLog.push('request ' + type); return Promise.resolve(lock()); }}});
})();"""


# Where the picture is on the page, in CSS pixels: x, y, width, height.
PICTURE_JS = """(() => {
  const p = window.amoriPage.picture, c = document.getElementById('screen').getBoundingClientRect();
  const r = devicePixelRatio;
  return [c.x + p[0] / r, c.y + p[1] / r, p[2] / r, p[3] / r];
})()"""


async def open_page(chromium, url, metrics=None, touch=False, before_load=(), scripts_off=False):
    from devtools import Page
    page = await Page.connect(chromium.page_socket())
    await page.send("Page.enable")
    await page.send("Runtime.enable")
    await page.send("Log.enable")
    if scripts_off:
        await page.send("Emulation.setScriptExecutionDisabled", value=True)
    if metrics:
        await page.send("Emulation.setDeviceMetricsOverride", **metrics)
    if touch:
        await page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    for script in before_load:
        await page.send("Page.addScriptToEvaluateOnNewDocument", source=script)
    await page.send("Page.navigate", url=url)
    return page


async def reload(page, how="Page.reload"):
    """Reloads the page (by a DevTools command, or a script run in it) and
    waits for the new one's first picture."""
    before = await page.evaluate("performance.timeOrigin")
    if how == "Page.reload":
        await page.send(how)
    else:
        await page.evaluate(how)
    await page.wait_for("performance.timeOrigin !== %r" % before, 20, "the new page")
    await wait_playing(page)


async def wait_playing(page, timeout=30):
    await page.wait_for("!!(document.body && window.amoriPage && "
                        "document.body.dataset.state === 'playing' && window.amoriPage.presents > 0)",
                        timeout, "the game's first picture")


def new_game(page, args):
    from page_game import Game, Reference
    return Game(page, Reference(args.reference, args.out))


async def case_title(args, chromium, server):
    from page_game import Screen
    page = await open_page(chromium, server.url + "index.html")
    await wait_playing(page)
    game = new_game(page, args)
    screen, _ = await game.wait_text("Quanti uomini ? (1-9)")
    print("first picture %.0f ms after the page started loading"
          % await page.evaluate("window.amoriPage.firstPictureAt"))
    # The game's first screen is the native game's, cell for cell; the
    # canvas was checked against the native picture of it.
    assert screen.rows == Screen(game.reference.after([])).rows, screen.dump()

    # A page as pages are expected to be.
    head = await page.evaluate("""[document.documentElement.lang,
        document.querySelector('meta[name=description]').content,
        document.querySelector('meta[name=theme-color]').content,
        document.querySelector('link[rel=icon]').href.split('/').pop(),
        document.getElementById('screen').getAttribute('aria-label'),
        getComputedStyle(document.getElementById('screen')).imageRendering,
        getComputedStyle(document.body).backgroundColor,
        document.querySelectorAll('script:not([src]), style, [style]:not(#screen)').length]""")
    assert head[0] == "it" and len(head[1]) > 40 and head[2] == "#000000" and head[3] == "favicon.png", head
    assert head[4] and head[5] == "pixelated" and head[6] == "rgb(0, 0, 0)" and head[7] == 0, head

    # A screen reader reads the screen as text; the question is announced.
    spoken = await page.evaluate("""[document.getElementById('screen-text').textContent,
        document.getElementById('announce').textContent,
        document.getElementById('announce').getAttribute('aria-live')]""")
    assert spoken[0].split("\n")[10].strip() == screen.text(11).strip(), spoken[0]
    assert spoken[1] == "Quanti uomini ? (1-9)\nAMORICOMPATIBILIMETRO" and spoken[2] == "polite", spoken
    tree = await page.send("Accessibility.getFullAXTree")
    named = []
    for node in tree["nodes"]:
        if node.get("ignored"):
            continue
        role, name = node.get("role", {}).get("value", ""), node.get("name", {}).get("value", "")
        if name and role != "InlineTextBox" and (role != "StaticText" or name.strip()):
            named.append("%s %r" % (role, name[:70]))
    print("accessibility tree on the setup screen:\n  " + "\n  ".join(named))
    assert "image 'Lo schermo del gioco'" in named and "button 'Schermo intero'" in named, named
    assert any(n.startswith("textbox 'Scrivete qui") for n in named), named

    # The picture in its 4:3 shape, as large as the page allows.
    box = await page.evaluate(PICTURE_JS + ".slice(2).concat([innerWidth, innerHeight])")
    assert abs(box[0] / box[1] - 4 / 3) < 0.01 and (abs(box[0] - box[2]) < 1 or box[3] - box[1] < 60), box
    await page.screenshot(os.path.join(args.out, "web-title.png"))

    # Full screen from the button, reached with Tab and pressed with Enter:
    # the picture fills the screen but for the bar, still 4:3 and checked.
    from page_game import Keyboard
    keyboard = Keyboard(page)
    for _ in range(5):
        if await page.evaluate("document.activeElement.id") == "fullscreen":
            break
        await keyboard.press("Tab", "Tab", 9)
    assert await page.evaluate("document.activeElement.id") == "fullscreen"
    await keyboard.enter()
    await page.wait_for("!!document.fullscreenElement", 10, "full screen")
    await page.wait_for("window.amoriPage.area[1] > %d" % (box[1] - 1), 5, "the larger area")
    await game.wait_text("Quanti uomini ? (1-9)")
    assert await page.evaluate("document.activeElement === document.body"), \
        "the button kept the focus, so Enter and space would press it again"
    await page.screenshot(os.path.join(args.out, "web-fullscreen.png"))
    await page.evaluate("document.exitFullscreen().then(() => true)")
    # Nothing but the page's own files was asked for.
    site = set(os.listdir(args.site)) - {"sw.js"}
    asked = {p.lstrip("/") for p in server.handler.requests}
    assert asked <= site | {"sw.js", ""} and {"index.html", "amoricompatibilimetro.wasm"} <= asked, asked
    await page.close()


async def case_game(args, chromium, server):
    from page_game import Keyboard, walk_names, walk_questions, walk_setup
    page = await open_page(chromium, server.url + "index.html")
    await wait_playing(page)
    game, keys = new_game(page, args), Keyboard(page)
    await walk_setup(game, keys)

    # Names, each screen the native game's after the same keys (as PC key
    # texts in hex): the Italian letter stays as typed, Ctrl+G types code 7
    # (which rings the bell as the field is shown), Backspace corrects.
    typed = ["31", "31", "33", "0d"]
    await game.wait_text("Nome n. 1 :")
    presents = await page.evaluate("window.amoriPage.presents")
    await keys.char("N")
    await page.wait_for("window.amoriPage.presents > %d" % presents, 5, "the typed letter")
    await game.wait_native(typed + ["4e"])
    # Only the name's row was copied to the canvas.
    bands = await page.evaluate("window.amoriPage.lastBands")
    height = await page.evaluate("document.getElementById('screen').height")
    assert len(bands) == 1 and abs((bands[0][1] - bands[0][0]) - height / 25) <= 1, bands
    await keys.text("icolx")
    assert await page.evaluate("window.amoriPage.beeps") == 0
    await keys.press("g", "KeyG", 0x47, modifiers=CTRL)
    await page.wait_for("window.amoriPage.beeps === 1", 5, "the beep")
    await keys.press("Backspace", "Backspace", 8)
    await keys.press("Backspace", "Backspace", 8)
    await keys.char("ò")
    typed += ["4e", "69", "63", "6f", "6c", "78", "07", "08", "08", "95"]
    await game.wait_native(typed)
    await keys.enter()
    # Keys without a character reach the game as code 0 and their scan
    # code: up (0, 72), F1 (0, 59).
    await game.wait_text("Nome n. 1 :")
    await keys.press("ArrowUp", "ArrowUp", 38)
    await keys.press("F1", "F1", 112)
    await game.wait_native(typed + ["0d", "0048", "003b"])
    for _ in range(4):
        await keys.press("Backspace", "Backspace", 8)
    await walk_names(game, keys, [], ["Bea"])
    await walk_questions(game, keys)
    await game.wait_text("CLASSIFICA DELLE COPPIE:", timeout=25)
    screen, _ = await game.wait_text("NICOLò", timeout=10)
    assert any("NICOLò" in screen.text(r) and "BEA" in screen.text(r) for r in range(1, 25)), screen.dump()
    await page.screenshot(os.path.join(args.out, "web-results.png"))
    # The results show is not read out line by line.
    said = await page.evaluate("document.getElementById('announce').textContent")
    assert "CLASSIFICA" not in said and "Domanda n." in said, said

    # The browser's CPU while the results show, one line a second.
    await page.send("Performance.enable")
    busy = await cpu_share(page, chromium, 5)
    print("while the results show: page main thread %.2f%%, page process %.2f%%, whole browser %.2f%% "
          "of a core" % busy)
    assert busy[0] < 5, busy

    # ESC ends the game, even typed behind a burst that fills the 15-key
    # buffer: it takes the newest waiting key's place, and each line of the
    # show takes one waiting key, so the show ends within about 15 seconds.
    # The page then says so and offers a new one.
    await keys.text("qwertyuiopasdfghjkl")
    await keys.escape()
    escaped = time.monotonic()
    await page.wait_for("document.body.dataset.state === 'over'", 25, "the end of the game")
    waited = time.monotonic() - escaped
    print("ESC behind a burst of 19 keys ended the show after %.1f s" % waited)
    assert waited > 5, "the burst did not fill the buffer, so nothing was tested"
    over = await page.evaluate("""[!document.getElementById('over').hidden,
        document.getElementById('over-text').textContent,
        document.activeElement && document.activeElement.id]""")
    assert over == [True, "Partita finita.", "again"], over
    await page.screenshot(os.path.join(args.out, "web-over.png"))
    await keys.enter()  # the focused "Nuova partita"
    await wait_playing(page)
    await game.wait_text("Quanti uomini ? (1-9)")
    print("%d screens checked against the native picture" % game.checked)
    await page.close()


# (key, code, virtual key code, modifiers): the browser's own keys...
BROWSER_KEYS = [
    ("F5", "F5", 116, 0), ("r", "KeyR", 82, CTRL), ("ArrowLeft", "ArrowLeft", 37, ALT),
    ("ArrowRight", "ArrowRight", 39, ALT), ("F11", "F11", 122, 0), ("l", "KeyL", 76, CTRL),
    ("d", "KeyD", 68, ALT), ("F6", "F6", 117, 0), ("F12", "F12", 123, 0), ("I", "KeyI", 73, CTRL | SHIFT),
    ("Tab", "Tab", 9, 0), ("Tab", "Tab", 9, SHIFT), ("1", "Digit1", 49, CTRL), ("=", "Equal", 187, CTRL),
    ("-", "Minus", 189, CTRL), ("PageDown", "PageDown", 34, CTRL),
    ("f", "KeyF", 70, META),
]
# ...and keys the game takes, which the setup's first question ignores.
GAME_KEYS = [
    ("Backspace", "Backspace", 8, 0), (" ", "Space", 32, 0), ("ArrowDown", "ArrowDown", 40, 0),
    ("PageDown", "PageDown", 34, 0), ("Home", "Home", 36, 0), ("F1", "F1", 112, 0), ("F10", "F10", 121, 0),
    ("a", "KeyA", 65, CTRL), ("ArrowUp", "ArrowUp", 38, CTRL), ("Enter", "Enter", 13, 0),
]


async def case_keys(args, chromium, server):
    from page_game import Keyboard
    page = await open_page(chromium, server.url + "index.html", before_load=[RECORD_KEYS_JS])
    await wait_playing(page)
    game, keys = new_game(page, args), Keyboard(page)
    await game.wait_text("Quanti uomini ? (1-9)")
    navigated = []
    for key, code, key_code, modifiers in BROWSER_KEYS + GAME_KEYS:
        if (key, code, key_code, modifiers) == GAME_KEYS[0]:
            # The browser's keys neither start a game nor guard the page.
            assert await page.evaluate("window.amoriPage.inGame") is False, "a game began before its first key"
        text = key if len(key) == 1 and not modifiers & (CTRL | ALT | META) else None
        await page.key(key, code, text=text, key_code=key_code, modifiers=modifiers)
        await asyncio.sleep(0.1)
        where = await page.wait_for("document.readyState === 'complete' && location.href", 10)
        if where != server.url + "index.html":
            navigated.append((key, modifiers, where))  # back or forward: come back
            await page.send("Page.navigate", url=server.url + "index.html")
        if await page.evaluate("document.fullscreenElement !== null"):
            await page.evaluate("document.exitFullscreen().then(() => true)")
        await page.wait_for("!!(window.amoriPage && document.body.dataset.state === 'playing')", 20,
                            "the page after " + key)
    await page.evaluate("document.activeElement.blur(), true")
    seen = json.loads(await page.evaluate("sessionStorage.getItem('keysSeen')"))
    expected = [[k, False] for k, _, _, _ in BROWSER_KEYS] + [[k, True] for k, _, _, _ in GAME_KEYS]
    assert seen == expected, "kept from the browser (True) or not:\n%s" % "\n".join(
        "%-10s %-6s want %s" % (s[0], s[1], e[1]) for s, e in zip(seen, expected))
    print("the browser took them all; navigated away by " + ", ".join("%s (%d) to %s" % n for n in navigated))
    await game.wait_native([])  # the keys the setup ignores changed nothing

    # A game is in progress, and a reload asks first.
    await keys.char("2")
    await game.wait_text("Uomini: 2")
    await page.send("Runtime.evaluate", expression="setTimeout(() => location.reload(), 0)", userGesture=True)
    dialog = await page.wait_event("Page.javascriptDialogOpening", 10)
    assert dialog["params"]["type"] == "beforeunload", dialog
    await page.send("Page.handleJavaScriptDialog", accept=False)
    await asyncio.sleep(0.3)
    await game.wait_text("Uomini: 2")  # the same game, not a new page
    assert await page.evaluate("window.amoriPage.inGame") is True
    await page.close()


async def case_awake(args, chromium, server):
    from page_game import Keyboard
    page = await open_page(chromium, server.url + "index.html", before_load=[FAKE_WAKE_LOCK_JS])
    await wait_playing(page)
    game, keys = new_game(page, args), Keyboard(page)
    await game.wait_text("Quanti uomini ? (1-9)")
    assert await page.evaluate("window.lockLog") == [], "the screen was kept on before the game began"
    # The setup's first key: the screen stays on.
    await keys.char("1")
    await game.wait_text("Uomini: 1")
    await page.wait_for("window.lockLog.length === 1", 5, "the wake lock")
    # Hidden, the browser drops the lock; shown again, the page takes it again.
    await page.evaluate("""(() => {
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
      window.currentLock.release();
      document.dispatchEvent(new Event('visibilitychange'));
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'visible'});
      document.dispatchEvent(new Event('visibilitychange'));
      return true;
    })()""")
    await page.wait_for("window.lockLog.length === 3", 5, "the wake lock taken again")
    # The end page lets the screen sleep, and leaving asks nothing.
    await keys.char("1")
    await game.wait_text("Risposta: 10")
    await keys.escape()
    await page.wait_for("document.body.dataset.state === 'over'", 10, "the end of the game")
    await page.wait_for("window.lockLog.length === 4", 5, "the wake lock released")
    log = await page.evaluate("window.lockLog")
    assert log == ["request screen", "release", "request screen", "release"], log
    await reload(page, "document.getElementById('again').click(), true")
    assert not [e for e in page.events if e["method"] == "Page.javascriptDialogOpening"]
    await page.close()


async def check_touch_layout(page, width, height, name):
    """The touch keys come up by themselves on a touch screen, at least 44 x
    44 CSS pixels each, every one a button saying what it is, under the
    picture in portrait and beside it in landscape; nothing scrolls."""
    layout = await page.evaluate("""(() => {
      const keys = [...document.querySelectorAll('#keys button[data-key]')];
      const rect = e => { const r = e.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; };
      return {on: document.body.dataset.keys, keys: keys.map(b => [b.dataset.key, b.getAttribute('aria-label') || b.textContent]),
              small: keys.filter(b => b.checkVisibility()).filter(b => { const r = b.getBoundingClientRect();
                                                                    return r.width < 44 || r.height < 44; }).length,
              picture: %s, pad: rect(document.getElementById('keys')), stage: rect(document.getElementById('stage')),
              scroll: [document.scrollingElement.scrollHeight, innerHeight, document.scrollingElement.scrollWidth, innerWidth],
              action: getComputedStyle(document.body).touchAction, select: getComputedStyle(document.body).userSelect};
    })()""" % PICTURE_JS)
    wanted = set("0123456789abcdefghijklmnopqrstuvwxyzàèéìòù ") | {"Enter", "Backspace", "Escape"}
    assert layout["on"] == "on" and {k for k, _ in layout["keys"]} == wanted, layout["keys"]
    assert all(label.strip() for _, label in layout["keys"]) and layout["small"] == 0, layout
    assert layout["scroll"][0] <= layout["scroll"][1] and layout["scroll"][2] <= layout["scroll"][3], layout
    assert layout["action"] == "manipulation" and layout["select"] == "none", layout
    picture, pad, stage = layout["picture"], layout["pad"], layout["stage"]
    assert pad[1] >= 0 and pad[1] + pad[3] <= height, ("keys off the screen", layout)
    if width < height:
        assert pad[1] >= picture[1] + picture[3] - 1, ("keys under the picture", layout)
    else:
        assert pad[0] >= picture[0] + picture[2] - 1, ("keys beside the picture", layout)
    # As large as the rest allows: the whole width or height of its area.
    assert stage[2] - picture[2] < 1 or stage[3] - picture[3] < 1, ("a smaller picture than fits", layout)
    print("%s %dx%d: picture %.0f x %.0f CSS pixels, keys %.0f x %.0f at (%.0f, %.0f)"
          % (name, width, height, picture[2], picture[3], pad[2], pad[3], pad[0], pad[1]))


def touch_metrics(width, height):
    return {"width": width, "height": height, "deviceScaleFactor": 3 if width < 600 or height < 600 else 2,
            "mobile": True, "screenWidth": width, "screenHeight": height}


async def play_by_touch(args, chromium, server, width, height, name, typed_names=False, smaller=()):
    from page_game import TouchKeys, walk_game
    page = await open_page(chromium, server.url + "index.html", touch_metrics(width, height), touch=True)
    await wait_playing(page)
    game, taps = new_game(page, args), TouchKeys(page)
    await game.wait_text("Quanti uomini ? (1-9)")
    for small_width, small_height in smaller:  # the smallest phones, both ways up
        await page.send("Emulation.setDeviceMetricsOverride", **touch_metrics(small_width, small_height))
        await page.wait_for("innerWidth === %d" % small_width, 5)
        await game.wait_text("Quanti uomini ? (1-9)")
        await check_touch_layout(page, small_width, small_height, "small phone")
        await page.screenshot(os.path.join(args.out, "web-small-%dx%d.png" % (small_width, small_height)))
    if smaller:
        await page.send("Emulation.setDeviceMetricsOverride", **touch_metrics(width, height))
        await page.wait_for("innerWidth === %d" % width, 5)
        await game.wait_text("Quanti uomini ? (1-9)")
    await check_touch_layout(page, width, height, name)
    await page.screenshot(os.path.join(args.out, "web-%s-setup.png" % name))

    if typed_names:
        # The names through the device's keyboard: text inserted, then an
        # input method's composition committed; both through the filter.
        await page.evaluate("document.getElementById('typing').focus(), true")
        typist = DeviceKeyboard(page, taps)
    else:
        typist = taps
    await walk_game(game, typist, ["Nicò"], ["Bea"])
    await page.screenshot(os.path.join(args.out, "web-%s-results.png" % name))
    await taps.escape()
    await page.wait_for("document.body.dataset.state === 'over'", 10, "the end of the game")
    print("%d screens checked against the native picture" % game.checked)
    await page.close()


class DeviceKeyboard:
    """Names through the device's own keyboard (Input.insertText) and an
    input method (a composition committed); taps for everything else."""

    def __init__(self, page, taps):
        self.page, self.taps, self.names = page, taps, 0

    async def text(self, text):
        if not text.isalpha():
            return await self.taps.text(text)
        self.names += 1
        if self.names == 1:
            await self.page.send("Input.insertText", text=text)
        else:
            await self.page.send("Input.imeSetComposition", text=text[:-1], selectionStart=len(text) - 1,
                                 selectionEnd=len(text) - 1)
            await asyncio.sleep(0.1)
            await self.page.send("Input.imeSetComposition", text=text, selectionStart=len(text),
                                 selectionEnd=len(text))
            await asyncio.sleep(0.1)
            await self.page.send("Input.insertText", text=text)
        await asyncio.sleep(0.1)

    async def char(self, ch):
        await self.taps.char(ch)

    async def enter(self):
        await self.taps.enter()

    async def escape(self):
        await self.taps.escape()


async def case_phone(args, chromium, server):
    await play_by_touch(args, chromium, server, 390, 844, "phone", smaller=[(360, 640), (640, 360)])


async def case_landscape(args, chromium, server):
    await play_by_touch(args, chromium, server, 844, 390, "landscape", typed_names=True)


async def case_tablet(args, chromium, server):
    await play_by_touch(args, chromium, server, 820, 1180, "tablet")


# Every box the touch layout is made of, in CSS pixels: the keys shown (on
# the page of keys shown), the switches, the bar's buttons and the picture.
LAYOUT_BOXES_JS = """(() => {
  const rect = e => { const r = e.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; };
  const shown = b => b.checkVisibility({visibilityProperty: true});
  const buttons = [...document.querySelectorAll('#keys button')].filter(shown);
  return {keys: buttons.filter(b => b.dataset.key !== undefined).map(b => [b.dataset.key, rect(b)]),
          switches: buttons.filter(b => b.dataset.keyPage).map(b => [b.dataset.keyPage, rect(b)]),
          bar: ['keys-toggle', 'fullscreen'].map(id => rect(document.getElementById(id))),
          picture: %s, pages: document.body.dataset.pages,
          page: document.getElementById('keys').dataset.page,
          scroll: [document.scrollingElement.scrollHeight, innerHeight, document.scrollingElement.scrollWidth, innerWidth]};
})()""" % PICTURE_JS

# The game has drawn its picture for the area the layout leaves it: the
# area is the stage's, and the picture fills its width or its height.
PICTURE_SETTLED_JS = """(() => {
  const s = document.getElementById('stage'), a = window.amoriPage.area, p = window.amoriPage.picture;
  const r = devicePixelRatio;
  return !!a && Math.abs(s.clientWidth * r - a[0]) < 1.5 && Math.abs(s.clientHeight * r - a[1]) < 1.5 &&
         (Math.abs(p[2] - a[0]) < 2 || Math.abs(p[3] - a[1]) < 2) && p[0] + p[2] <= a[0] && p[1] + p[3] <= a[1];
})()"""

FIRST_PAGE_KEYS = set("0123456789") | {"Enter", "Backspace", "Escape"}
ALL_KEYS = set("0123456789abcdefghijklmnopqrstuvwxyzàèéìòù ") | {"Enter", "Backspace", "Escape"}

# Screens in CSS pixels and their safe-area insets (top, right, bottom,
# left): a notched phone both ways up, a small phone, an Android phone, the
# two landscape sizes with the browser's bars shown (and those phones
# upright), a tablet both ways up.
SCREENS = [
    ("notched", 844, 390, (0, 47, 21, 47)), ("notched", 390, 844, (47, 0, 34, 0)),
    ("small", 667, 375, (0, 0, 0, 0)), ("small", 375, 667, (0, 0, 0, 0)),
    ("android", 640, 360, (0, 0, 0, 0)), ("android", 360, 640, (0, 0, 0, 0)),
    ("bars", 640, 290, (0, 0, 0, 0)), ("bars", 290, 640, (0, 0, 0, 0)),
    ("bars", 568, 270, (0, 0, 0, 0)), ("bars", 270, 568, (0, 0, 0, 0)),
    ("tablet", 1180, 820, (0, 0, 20, 0)), ("tablet", 820, 1180, (24, 0, 20, 0)),
]


def inside(box, area, slack=0.5):
    return (box[0] >= area[0] - slack and box[1] >= area[1] - slack and
            box[0] + box[2] <= area[0] + area[2] + slack and box[1] + box[3] <= area[1] + area[3] + slack)


def overlap(a, b, slack=0.5):
    return (a[0] + a[2] > b[0] + slack and b[0] + b[2] > a[0] + slack and
            a[1] + a[3] > b[1] + slack and b[1] + b[3] > a[1] + slack)


async def screen_layout(page, width, height, insets, taps, shot):
    """The layout of one screen, every page of keys seen (and shot, as
    shot % the page's name), checked; returns (picture width, picture
    height, pages, smallest key, problems)."""
    await page.send("Emulation.setDeviceMetricsOverride", **touch_metrics(width, height))
    top, right, bottom, left = insets
    try:
        await page.send("Emulation.setSafeAreaInsetsOverride",
                        insets={"top": top, "right": right, "bottom": bottom, "left": left})
    except RuntimeError as e:
        skip("this Chromium cannot emulate safe-area insets (%s)" % e)
    await page.wait_for("innerWidth === %d && innerHeight === %d" % (width, height), 5, "the screen's size")
    await page.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))")
    await page.wait_for(PICTURE_SETTLED_JS, 15, "the picture drawn for the new layout")
    problems, seen, smallest = [], set(), [1e9, 1e9]
    layouts = [await page.evaluate(LAYOUT_BOXES_JS)]
    grid = await page.evaluate("window.amoriPage.gridText()")
    # The other page, through its switch: a tap that sends nothing.
    for name, box in layouts[0]["switches"]:
        await taps.tap_at(box[0] + box[2] / 2, box[1] + box[3] / 2)
        layouts.append(await page.evaluate(LAYOUT_BOXES_JS))
        if shot:
            await page.screenshot(shot % name)
        if layouts[-1]["page"] != name:
            problems.append("the switch to %s did not show it" % name)
    for name, box in layouts[-1]["switches"][:1] if len(layouts) > 1 else []:
        await taps.tap_at(box[0] + box[2] / 2, box[1] + box[3] / 2)  # back to the first page
    if await page.evaluate("window.amoriPage.gridText()") != grid:
        problems.append("a key-page switch sent a key to the game")
    first = {k for k, _ in layouts[0]["keys"]}
    if not FIRST_PAGE_KEYS <= first:
        problems.append("not on the first page: %s" % sorted(FIRST_PAGE_KEYS - first))
    safe = [left, top, width - left - right, height - top - bottom]  # the screen's, not the page's idea of it
    for layout in layouts:
        seen |= {k for k, _ in layout["keys"]}
        picture = layout["picture"]
        if not inside(picture, safe):
            problems.append("the picture %s outside the safe area %s" % (picture, safe))
        for i, box in enumerate(layout["bar"]):
            if not inside(box, safe) or overlap(box, picture):
                problems.append("the bar's button %d at %s (safe area %s, picture %s)" % (i, box, safe, picture))
        boxes = layout["keys"] + layout["switches"]
        for key, box in boxes:
            smallest = min(smallest, [box[2], box[3]])
            if box[2] < 44 or box[3] < 44:
                problems.append("key %r is %.1f x %.1f" % (key, box[2], box[3]))
            if not inside(box, safe):
                problems.append("key %r at %s outside the safe area %s" % (key, box, safe))
            if overlap(box, picture):
                problems.append("key %r at %s over the picture %s" % (key, box, picture))
        for i in range(len(boxes)):
            for j in range(i):
                if overlap(boxes[i][1], boxes[j][1]):
                    problems.append("keys %r and %r overlap" % (boxes[i][0], boxes[j][0]))
        if layout["scroll"][0] > layout["scroll"][1] or layout["scroll"][2] > layout["scroll"][3]:
            problems.append("the page scrolls: %s" % layout["scroll"])
    if seen != ALL_KEYS:
        problems.append("keys out of reach: %s" % sorted(ALL_KEYS - seen))
    picture = layouts[0]["picture"]
    pages = 1 if layouts[0]["pages"] == "one" else len(layouts)
    return picture[2], picture[3], pages, smallest, problems


async def case_screens(args, chromium, server):
    # Every screen of the table, both ways up: every key at hand at once or
    # after one tap on a key-page switch, the digits, Enter, Backspace and
    # ESC on the first page; each key at least 44 x 44, nothing outside the
    # screen less its insets, no key over the picture; and turned to
    # landscape, a picture at least as wide as upright.
    from page_game import TouchKeys
    page = await open_page(chromium, server.url + "index.html", touch_metrics(390, 844), touch=True)
    await wait_playing(page)
    game, taps = new_game(page, args), TouchKeys(page)
    await game.wait_text("Quanti uomini ? (1-9)")
    failures, widths, table = [], {}, []
    for name, width, height, insets in SCREENS:
        shot = os.path.join(args.out, "web-screen-%s-%dx%d%%s.png" % (name, width, height))
        picture_width, picture_height, pages, smallest, problems = await screen_layout(
            page, width, height, insets, taps, shot.replace("%s", "-%s"))
        shot = shot % ""
        await page.screenshot(shot)
        widths[(name, width, height)] = picture_width
        table.append("%-8s %4d x %-4d insets %-16s picture %5.1f x %5.1f  pages %d  smallest key %.1f x %.1f  %s"
                     % (name, width, height, "/".join(map(str, insets)), picture_width, picture_height, pages,
                        smallest[0], smallest[1], os.path.basename(shot)))
        failures += ["%s %dx%d: %s" % (name, width, height, p) for p in problems]
    # And screens in between, without insets or pictures. Turned to
    # landscape, a screen of 16:10 or wider keeps the upright picture's
    # width (the letters' page, 30 keys of 44 x 44, fits beside it); a
    # squarer one has not the room, and only the other rules hold for it.
    for width in (568, 640, 700, 780, 844, 932):
        for height in (270, 320, 360, 414):
            for w, h in ((width, height), (height, width)):
                picture_width, _, _, _, problems = await screen_layout(page, w, h, (0, 0, 0, 0), taps, None)
                if max(w, h) >= 1.6 * min(w, h):
                    widths[("sweep", w, h)] = picture_width
                failures += ["%dx%d: %s" % (w, h, p) for p in problems]
    for (name, width, height), picture_width in widths.items():
        upright = widths.get((name, height, width))
        if width > height and upright is not None and picture_width < upright - 0.5:
            failures.append("%s %dx%d: the picture %.1f wide, upright %.1f" % (name, width, height, picture_width, upright))
    print("\n".join(table))
    assert not failures, "\n".join(failures)
    await page.close()


# A part of a screenshot (in device pixels) decoded by the page itself, as
# the SHA-256 of its RGB.
SCREENSHOT_DIGEST_JS = """(async (png, x, y, width, height) => {
  const bytes = Uint8Array.from(atob(png), c => c.charCodeAt(0));
  const picture = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
  const canvas = new OffscreenCanvas(picture.width, picture.height);
  const context = canvas.getContext('2d');
  context.drawImage(picture, 0, 0);
  const d = context.getImageData(x, y, width, height).data;
  const rgb = new Uint8Array(width * height * 3);
  for (let i = 0, j = 0; i < d.length; i += 4, j += 3) { rgb[j] = d[i]; rgb[j + 1] = d[i + 1]; rgb[j + 2] = d[i + 2]; }
  const digest = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', rgb)))
      .map(b => b.toString(16).padStart(2, '0')).join('');
  return [picture.width, picture.height, digest];
})"""


async def case_sizes(args, chromium, server):
    page = await open_page(chromium, server.url + "index.html",
                           {"width": 1366, "height": 768, "deviceScaleFactor": 1, "mobile": False})
    await wait_playing(page)
    game = new_game(page, args)
    for width, height, ratio in ((1366, 768, 1), (800, 600, 1), (1366, 768, 1.5), (1280, 720, 2),
                                 (1000, 700, 3), (413, 311, 1.5)):
        await page.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                        deviceScaleFactor=ratio, mobile=False)
        area = await page.wait_for("""(() => {
          const s = document.getElementById('stage'), a = window.amoriPage.area;
          return Math.abs(s.clientWidth * devicePixelRatio - a[0]) < 1.5 && devicePixelRatio === %s && a;
        })()""" % ratio, 10, "the new size")
        await asyncio.sleep(0.2)
        await game.wait_text("Quanti uomini ? (1-9)")  # the canvas checked against the native scaler
        # On screen too: the browser shows the canvas's pixels unresampled.
        canvas = await game.shot()
        x, y, w, h = (round(v) for v in canvas["box"])
        shot = await page.send("Page.captureScreenshot", format="png")
        seen = await page.evaluate("(%s)(%s, %d, %d, %d, %d)"
                                   % (SCREENSHOT_DIGEST_JS, json.dumps(shot["data"]), x, y, w, h))
        print("%d x %d at %s: area %d x %d device pixels, canvas %d x %d at (%d, %d), screenshot %d x %d, %s"
              % (width, height, ratio, area[0], area[1], w, h, x, y, seen[0], seen[1],
                 "the same pixels" if seen[2] == canvas["digest"] else "DIFFERENT"))
        if seen[2] != canvas["digest"]:
            path = os.path.join(args.out, "web-size-%dx%d-%s.png" % (width, height, ratio))
            with open(path, "wb") as f:
                f.write(base64.b64decode(shot["data"]))
            raise AssertionError("on screen the picture is not the canvas's: %s" % path)
    await page.close()


async def case_offline(args, chromium, server):
    from page_game import Keyboard, quit_at_question_count
    from devtools import StaticServer, reseal_site
    # A new build's worker takes over and leaves only its own cache.
    copy = os.path.join(args.out, "site")
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(args.site, copy)
    with StaticServer(copy) as old_build:
        page = await open_page(chromium, old_build.url + "index.html")
        await wait_playing(page)
        caches_js = "navigator.serviceWorker.ready.then(() => caches.keys()).then(k => k.join(' '))"
        first = await page.wait_for(caches_js, 20, "the first build's cache")
        worker = open(os.path.join(copy, "sw.js")).read()
        version = worker.split("amoricompatibilimetro-", 1)[1].split("'", 1)[0]
        with open(os.path.join(copy, "sw.js"), "w") as f:
            f.write(worker.replace(version, "new" + version))
        page_file = os.path.join(copy, "index.html")
        html = open(page_file).read()
        with open(page_file, "w") as f:
            f.write(html.replace("</body>", "<!-- the new build --></body>"))
        reseal_site(copy)
        await page.evaluate("navigator.serviceWorker.getRegistration().then(r => r.update()).then(() => true)")
        await page.wait_for("%s.then(k => k === 'amoricompatibilimetro-new%s')" % (caches_js, version), 20,
                            "the new build's cache alone")
        await reload(page)
        assert "the new build" in await page.evaluate("document.documentElement.outerHTML")
        print("a new build replaced the cache %s" % first)
        await page.close()

    page = await open_page(chromium, server.url + "index.html")
    await wait_playing(page)
    await page.wait_for("navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)", 20,
                        "the service worker to control the page")
    errors = await page.send("Page.getInstallabilityErrors")
    assert errors.get("installabilityErrors") == [], errors
    manifest = json.load(open(os.path.join(args.site, "manifest.webmanifest")))
    expected = {"name": "AMORICOMPATIBILIMETRO", "lang": "it", "display": "fullscreen",
                "background_color": "#000000", "theme_color": "#000000"}
    assert {k: manifest.get(k) for k in expected} == expected and manifest.get("short_name"), manifest
    assert "standalone" in manifest.get("display_override", []), manifest
    icons = {(i["sizes"], i["purpose"]): i["src"] for i in manifest["icons"]}
    assert set(icons) == {("192x192", "any"), ("512x512", "any"), ("192x192", "maskable"),
                          ("512x512", "maskable")}, icons
    for (sizes, purpose), src in icons.items():
        width, height, rows = read_png(os.path.join(args.site, src))
        assert "%dx%d" % (width, height) == sizes, (src, width, height)
        colours = {p for row in rows for p in row}
        # The heart in the game's red; around it nothing (any) or black (maskable).
        assert colours == ({(170, 0, 0, 255), (0, 0, 0, 0)} if purpose == "any"
                           else {(170, 0, 0, 255), (0, 0, 0, 255)}), (src, colours)
        if purpose == "maskable":  # inside the circle of 80% every mask keeps
            red = [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row) if p[0]]
            assert max(((x + .5 - width / 2) ** 2 + (y + .5 - height / 2) ** 2) ** .5 for x, y in red) < .4 * width
    print("installable; manifest and icons as listed")

    # Once isolated, the page keeps the script and module with threads as
    # it runs them; the workers' script only comes once a game starts.
    await reload(page)
    kept_js = ("caches.keys().then(k => caches.open(k[0])).then(c => c.keys())"
               ".then(r => r.map(q => q.url.split('/').pop()).filter(n => /-threads/.test(n)).sort().join(' '))")
    both_kept = "%s.then(n => /threads\\.js\\b/.test(n) && /threads\\.wasm\\b/.test(n))" % kept_js
    await page.wait_for("window.amoriPage.threads && " + both_kept, 20, "the module with threads kept")
    kept = await page.evaluate(kept_js)
    assert "worker" not in kept, kept

    # With no network at all, a reload and a new game start a game: on one
    # thread, as the workers' script was never kept.
    server.stop()
    await page.send("Network.enable")
    # Only the service worker's cache: the HTTP cache may be long gone.
    await page.send("Network.clearBrowserCache")
    await page.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                    uploadThroughput=-1)
    started = time.monotonic()
    page.events.clear()
    await reload(page)
    print("offline: first picture %.0f ms after the reload started loading (%.0f ms by the test's clock)"
          % (await page.evaluate("window.amoriPage.firstPictureAt"), 1000 * (time.monotonic() - started)))
    assert not await page.evaluate("window.amoriPage.threads"), "offline with threads, its workers' script not kept"
    game = new_game(page, args)
    await quit_at_question_count(game, Keyboard(page))
    await reload(page, "document.getElementById('again').click(), true")
    await game.wait_text("Quanti uomini ? (1-9)")
    # Nothing was missed: no failed request, no manifest icon unfetched,
    # no message of any kind.
    await page.send("Page.getAppManifest")
    await asyncio.sleep(1)
    # (But for the browser's hint on the test's own reading of the canvas.)
    logged = [e for e in page.events if e["method"] in ("Runtime.consoleAPICalled", "Runtime.exceptionThrown",
                                                         "Log.entryAdded", "Network.loadingFailed")
              and "willReadFrequently" not in json.dumps(e["params"])]
    assert not logged, "offline, the browser logged:\n" + "\n".join(json.dumps(e["params"])[:300] for e in logged)
    print("offline: a reload and \"Nuova partita\" start a game, and nothing is logged")
    await page.close()


# The files a browser with WebAssembly's vectors runs for the page.
RUN_FILES = ["index.html", "page.css", "loader.js", "amoricompatibilimetro.js", "amoricompatibilimetro.wasm", "sw.js",
             "manifest.webmanifest", "favicon.png"]


async def quiet_server(server, seconds=1.5, timeout=30):
    """Waits until the server has answered nothing for a while."""
    deadline = time.monotonic() + timeout
    count, since = len(server.handler.served), time.monotonic()
    while time.monotonic() - since < seconds and time.monotonic() < deadline:
        await asyncio.sleep(0.1)
        if len(server.handler.served) != count:
            count, since = len(server.handler.served), time.monotonic()


async def case_download(args, chromium, server):
    # A first visit, until the service worker keeps the page for offline
    # use: each file comes once, the plain module not at all, and all that
    # is served stays within a quarter more than what the browser runs.
    page = await open_page(chromium, server.url)
    await wait_playing(page)
    await page.wait_for("navigator.serviceWorker.ready.then(r => !!r.active && r.active.state === 'activated')",
                        30, "the service worker")
    await quiet_server(server)
    served = list(server.handler.served)
    print("served on a first visit:\n  " + "\n  ".join("%-32s %d %7d" % s for s in served))
    bodies = {}
    for path, status, sent in served:
        name = path.split("?")[0].lstrip("/") or "index.html"
        if status == 200:
            bodies[name] = bodies.get(name, 0) + 1
    total = sum(sent for _, _, sent in served)
    runs = sum(os.path.getsize(os.path.join(args.site, name)) for name in RUN_FILES)
    pngs = sum(os.path.getsize(os.path.join(args.site, n)) for n in os.listdir(args.site) if n.endswith(".png"))
    print("first visit: %d bytes served for %d bytes the browser runs (%.2fx); the site's PNG files %d bytes"
          % (total, runs, total / runs, pngs))
    assert not [n for n, times in bodies.items() if times > 1], ("files sent twice", bodies)
    assert "amoricompatibilimetro-plain.wasm" not in bodies, "the plain module, which this browser never runs"
    assert total <= 1.25 * runs, "%d bytes served for %d run" % (total, runs)
    assert pngs < 16 * 1024, "the site's PNG files weigh %d bytes" % pngs
    await page.close()


def rebuild(site, name):
    from devtools import reseal_site
    """The site as a new build of it: another version, and a page marked
    with the build's name."""
    worker_file, page_file = os.path.join(site, "sw.js"), os.path.join(site, "index.html")
    worker = open(worker_file).read()
    version = worker.split("amoricompatibilimetro-", 1)[1].split("'", 1)[0]
    with open(worker_file, "w") as f:
        f.write(worker.replace(version, name + version))
    with open(page_file) as f:
        html = f.read()
    with open(page_file, "w") as f:
        f.write(html.replace("</body>", "<!-- build %s --></body>" % name))
    reseal_site(site)
    return "amoricompatibilimetro-" + name + version


UPDATE_LINE_JS = """(() => { const u = document.getElementById('update');
  return u.checkVisibility() ? u.textContent : ''; })()"""


async def check_update_line(page, width, height):
    """The line is wholly on the screen and outside the picture (the end
    page's message and button, once the game is over), once the page has
    made room for it."""
    box_js = """(() => { const r = document.getElementById('update').getBoundingClientRect();
      return [r.x, r.y, r.width, r.height]; })()"""
    over_js = """(() => { const r = document.getElementById('over').getBoundingClientRect();
      return [r.x, r.y, r.width, r.height]; })()"""
    deadline = time.monotonic() + 5
    while True:
        box = await page.evaluate(box_js)
        over = await page.evaluate("document.body.dataset.state === 'over'")
        picture = await page.evaluate(over_js if over else PICTURE_JS)
        if not overlap(box, picture) or time.monotonic() > deadline:
            break
        await asyncio.sleep(0.1)
    assert box[0] >= 0 and box[1] >= 0 and box[0] + box[2] <= width and box[1] + box[3] <= height, box
    assert not overlap(box, picture), ("the update line over the picture", box, picture)
    # One line, even on the smallest screen.
    assert box[3] < 25, ("the update line wraps", box)


async def case_update(args, chromium, server):
    # A new build at the same address: the page says so on the setup screen
    # and on the end page, never during a game, and a reload or "Nuova
    # partita" runs it.
    from page_game import Keyboard
    from devtools import StaticServer
    copy = os.path.join(args.out, "site")
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(args.site, copy)
    caches_js = "caches.keys().then(k => k.join(' '))"
    with StaticServer(copy) as site:
        # The smallest phone, in landscape with the browser's bars, its
        # touch keys shown: the line must find room too.
        from page_game import TouchKeys
        page = await open_page(chromium, site.url, touch_metrics(568, 270), touch=True)
        await wait_playing(page)
        await page.wait_for("navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)", 20,
                            "the service worker to control the page")
        await asyncio.sleep(1)
        assert await page.evaluate(UPDATE_LINE_JS) == "", "a first visit announced as a new version"

        # On the setup screen: one reload finds the new build and says so;
        # the next runs it.
        rebuild(copy, "first")
        await reload(page)
        said = await page.wait_for(UPDATE_LINE_JS, 20, "the new version announced")
        print("on the setup screen: %r" % said)
        assert said == "Nuova versione: ricaricate la pagina.", said
        await check_update_line(page, 568, 270)
        problems = (await screen_layout(page, 568, 270, (0, 0, 0, 0), TouchKeys(page), None))[4]
        assert not problems, problems
        await page.screenshot(os.path.join(args.out, "web-update-setup.png"))
        assert "build first" not in await page.evaluate("document.documentElement.outerHTML")
        await reload(page)
        assert "build first" in await page.evaluate("document.documentElement.outerHTML")
        await asyncio.sleep(1)
        assert await page.evaluate(UPDATE_LINE_JS) == "", "the new version announced once it runs"

        # During a game: the new build is not announced until the end page,
        # where "Nuova partita" runs it.
        game, keys = new_game(page, args), Keyboard(page)
        await game.wait_text("Quanti uomini ? (1-9)")
        await keys.char("1")
        await game.wait_text("Uomini: 1")
        cache = rebuild(copy, "second")
        await page.evaluate("navigator.serviceWorker.getRegistration().then(r => r.update()).then(() => true)")
        await page.wait_for("%s.then(k => k === %r)" % (caches_js, cache), 20, "the second build's cache alone")
        await asyncio.sleep(1)
        assert await page.evaluate(UPDATE_LINE_JS) == "", "a new version announced during a game"
        await keys.char("1")
        await game.wait_text("Risposta: 10")
        await keys.escape()
        await page.wait_for("document.body.dataset.state === 'over'", 10, "the end of the game")
        said = await page.wait_for(UPDATE_LINE_JS, 10, "the new version announced on the end page")
        print("on the end page: %r" % said)
        assert said == "Nuova versione: premete «Nuova partita».", said
        await check_update_line(page, 568, 270)
        await page.screenshot(os.path.join(args.out, "web-update-over.png"))
        await reload(page, "document.getElementById('again').click(), true")
        assert "build second" in await page.evaluate("document.documentElement.outerHTML")
        await page.close()


async def case_strict(args, chromium, server):
    from devtools import StaticServer
    # Under the strict policy the page plays, and breaks no rule of it.
    page = await open_page(chromium, server.url + "index.html")
    await wait_playing(page)
    await new_game(page, args).wait_text("Quanti uomini ? (1-9)")
    # The touch keys' sizes come from the script's own style sheet, which
    # the policy lets through.
    await page.evaluate("document.getElementById('keys-toggle').click(), true")
    columns = await page.wait_for("getComputedStyle(document.documentElement).getPropertyValue('--columns').trim()",
                                  5, "the keys' columns")
    assert int(columns) >= 1 and await page.evaluate("document.querySelectorAll('[style]:not(#screen)').length") == 0
    violations = [e for e in page.events if e["method"] in ("Runtime.consoleAPICalled", "Runtime.exceptionThrown",
                                                             "Log.entryAdded")]
    assert not violations and not await page.evaluate("window.amoriPage.policyRefused"), violations
    await page.close()

    # Each failure says what is wrong and what to do.
    async def message(srv, expression, script=True):
        page = await open_page(chromium, srv.url + "index.html", scripts_off=not script)
        text = await page.wait_for(expression, 15, "the page's explanation")
        await page.close()
        return text
    over = ("document.body && document.body.dataset.state === 'over' && "
            "document.getElementById('over-text').textContent")
    with StaticServer(args.site, missing=["amoricompatibilimetro.wasm"]) as srv:
        said = await message(srv, over)
        assert "manca un file .wasm del gioco" in said, said
    # A server that answers for the module with a page of its own: the
    # wrong files, not a security policy.
    with StaticServer(args.site, replaced={"amoricompatibilimetro.wasm": b"<html>Not here</html>"}) as srv:
        said = await message(srv, over)
        assert "manda un'altra cosa" in said, said
    with StaticServer(args.site, headers={"Content-Security-Policy": "default-src 'self'"}) as srv:
        said = await message(srv, over)
        assert "wasm-unsafe-eval" in said, said
    stuck = ("(() => { const s = document.getElementById('stuck'); return s && s.checkVisibility() && "
             "getComputedStyle(s).visibility === 'visible' && s.textContent; })()")
    # With no script, the page waits a while for a slow network first.
    for missing, headers in ((["loader.js"], {}), (["amoricompatibilimetro.js"], {}),
                             ([], {"Content-Security-Policy": "script-src 'none'"})):
        with StaticServer(args.site, missing=missing, headers=headers) as srv:
            started = time.monotonic()
            said = await message(srv, stuck)
            assert all(name in said for name in ["loader.js", "amoricompatibilimetro.js", "regole di sicurezza"]), said
            assert time.monotonic() - started > 5, "said at once, while a slow network may still bring the script"
    with StaticServer(args.site) as srv:
        # Without JavaScript, <noscript> says so, and later nothing claims a
        # file is missing.
        page = await open_page(chromium, srv.url + "index.html", scripts_off=True)
        said = await page.wait_for("(() => { const p = document.getElementById('no-script'); "
                                   "return p && p.checkVisibility() && p.textContent; })()", 15, "<noscript>")
        assert "JavaScript" in said, said
        await asyncio.sleep(7)
        shown = await page.evaluate("[document.getElementById('stuck').checkVisibility(), "
                                    "document.getElementById('loading').checkVisibility()]")
        assert shown == [False, False], shown
        await page.close()
    print("explained: no JavaScript, a missing loader or script, a missing .wasm, a policy refusing the "
          "scripts or WebAssembly")


async def case_early(args, chromium, server):
    from page_game import Keyboard
    # The .wasm is held back, so the page runs its script but the game is not ready.
    page = await open_page(chromium, server.url + "index.html")
    await page.wait_for("window.amoriPage && document.body.dataset.state === 'loading'", 10, "the loading page")
    game, keys = new_game(page, args), Keyboard(page)
    await keys.char("2")
    await keys.enter()
    assert await game.state() == "loading", "the game was ready before the early keys: nothing tested"
    await wait_playing(page)
    # The early 2 answered the first question as type-ahead; the setup goes on.
    await game.wait_text("Uomini: 2")
    await game.wait_text("Quante donne ? (1-9)")
    await keys.char("3")
    await game.wait_text("Donne: 3")
    await game.wait_text("Risposta: 10")
    await page.close()


async def cpu_share(page, chromium, seconds):
    """Per cent of a core the page's main thread, its renderer process and
    the whole browser used over the next `seconds`."""
    def task_seconds(metrics):
        return next(m["value"] for m in metrics["metrics"] if m["name"] == "TaskDuration")
    before, t0 = task_seconds(await page.send("Performance.getMetrics")), time.monotonic()
    cpu_before, renderer_before = chromium.cpu_seconds(), chromium.cpu_seconds("renderer")
    await asyncio.sleep(seconds)
    after, t1 = task_seconds(await page.send("Performance.getMetrics")), time.monotonic()
    cpu_after, renderer_after = chromium.cpu_seconds(), chromium.cpu_seconds("renderer")
    return (100 * (after - before) / (t1 - t0), 100 * (renderer_after - renderer_before) / (t1 - t0),
            100 * (cpu_after - cpu_before) / (t1 - t0))


# The beep rendered offline and its pitch counted: rising edges a second.
BEEP_PITCH_JS = """(async () => {
  const rate = 48000, audio = new OfflineAudioContext(1, rate / 2, rate);
  window.amoriPage.beepGraph(audio, 0);
  const samples = (await audio.startRendering()).getChannelData(0);
  let rises = 0, last = -1, sounding = 0;
  for (let i = 1; i < samples.length; ++i) {
    if (samples[i - 1] <= 0 && samples[i] > 0) ++rises;
    if (samples[i] !== 0) { last = i; ++sounding; }
  }
  return [rises / ((last + 1) / rate), (last + 1) / rate];
})()"""


async def case_idle(args, chromium, server):
    from page_game import Keyboard
    page = await open_page(chromium, server.url + "index.html")
    await wait_playing(page)
    game = new_game(page, args)
    await game.wait_text("Quanti uomini ? (1-9)")
    await page.send("Performance.enable")
    await asyncio.sleep(1)
    presents = await page.evaluate("window.amoriPage.presents")
    # A page that keeps the browser busy does so in every window; other work
    # on a loaded machine stretches the page's few tasks in some: the
    # quietest of up to three windows counts.
    idle = await cpu_share(page, chromium, 4)
    for _ in range(2):
        if idle[0] < 1:
            break
        idle = min(idle, await cpu_share(page, chromium, 4))
    print("waiting for a key: page main thread %.2f%%, page process %.2f%%, whole browser %.2f%% "
          "of a core" % idle)
    assert idle[0] < 1, "the waiting page keeps the browser busy: %.2f%% of a core" % idle[0]
    # Nothing changed, so nothing was drawn again.
    assert await page.evaluate("window.amoriPage.presents") == presents

    # A key (which the first question ignores) lets sound start; a beep;
    # then the sound sleeps again and the browser is back to idle.
    await Keyboard(page).char("x")
    await page.evaluate("window.amoriPage.beep(), true")
    await page.wait_for("window.amoriPage.audio.state === 'running'", 5, "the sound to start")
    await page.wait_for("window.amoriPage.audio.state === 'suspended'", 5, "the sound to sleep again")
    settling = await cpu_share(page, chromium, 3)
    print("the 3 s after a beep: page main thread %.2f%%, page process %.2f%%, whole browser %.2f%% of a core"
          % settling)
    after = await cpu_share(page, chromium, 4)
    print("then: page main thread %.2f%%, page process %.2f%%, whole browser %.2f%% of a core" % after)
    assert after[2] < idle[2] + 3, (idle, after)
    pitch, length = await page.evaluate(BEEP_PITCH_JS)
    print("the beep: %.1f Hz for %.3f s" % (pitch, length))
    assert abs(pitch - 800) < 5 and abs(length - 0.25) < 0.01, (pitch, length)
    await page.close()


async def case_file(args, chromium, server):
    # Opened as a file, the page plays where the browser lets it read the
    # .wasm beside it, and otherwise says how to serve it.
    url = "file://" + os.path.abspath(os.path.join(args.site, "index.html"))
    page = await open_page(chromium, url)
    state = await page.wait_for("document.body && document.body.dataset.state !== 'loading' && "
                                "document.body.dataset.state", 20, "the page to start or give up")
    if state == "playing":
        await new_game(page, args).wait_text("Quanti uomini ? (1-9)")
        print("from file://: the game plays")
    else:
        text = await page.evaluate("[!document.getElementById('over').hidden, "
                                   "document.getElementById('over-text').textContent]")
        assert text[0] and "python3 -m http.server" in text[1], text
        print("from file://: the browser refuses the .wasm; the page says how to serve it")
        await page.screenshot(os.path.join(args.out, "web-file.png"))
    await page.close()


async def case_plain(args, chromium, server):
    # A browser without WebAssembly's vectors gets the plain module and plays.
    # The page's own requests tell which module it ran; its service worker
    # (a copy of the site's, in a browser without vectors too) keeps that
    # module alone, and the other is never served.
    from devtools import StaticServer
    copy = os.path.join(args.out, "site")
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(args.site, copy)
    no_vectors = "WebAssembly.validate = function() { return false; };"
    worker = open(os.path.join(copy, "sw.js")).read()
    with open(os.path.join(copy, "sw.js"), "w") as f:
        f.write(no_vectors + "\n" + worker)
    with StaticServer(copy) as site:
        page = await open_page(chromium, site.url + "index.html", before_load=[no_vectors])
        await wait_playing(page)
        game = new_game(page, args)
        await game.wait_text("Quanti uomini ? (1-9)")
        modules = await page.evaluate("""performance.getEntriesByType('resource')
            .map(e => new URL(e.name).pathname).filter(p => p.endsWith('.wasm'))""")
        assert modules == ["/amoricompatibilimetro-plain.wasm"], modules
        kept = await page.wait_for("""navigator.serviceWorker.ready.then(r => r.active.state === 'activated' &&
            caches.keys().then(k => caches.open(k[0])).then(c => c.keys())
                  .then(r => r.map(q => new URL(q.url).pathname).filter(p => p.endsWith('.wasm'))))""",
                                   30, "the service worker's cache")
        assert kept == ["/amoricompatibilimetro-plain.wasm"], kept
        await quiet_server(site)
        served = [(path, status) for path, status, _ in site.handler.served if path.endswith(".wasm")]
        assert served == [("/amoricompatibilimetro-plain.wasm", 200), ("/amoricompatibilimetro-plain.wasm", 304)], served
        await page.close()


# The service worker's kept copy of a file, as the SHA-256 of its body.
KEPT_DIGEST_JS = """caches.keys().then(k => caches.open(k[0])).then(c => c.match(%r))
  .then(r => r ? r.arrayBuffer().then(b => crypto.subtle.digest('SHA-256', b))
                 .then(d => Array.from(new Uint8Array(d)).map(x => x.toString(16).padStart(2, '0')).join(''))
               : 'none')"""

# A wrong body written over a kept file, as a damaged disk or a broken
# browser would leave it.
CORRUPT_ENTRY_JS = """caches.keys().then(k => caches.open(k[0])).then(c => c.match(%r).then(r =>
  c.put(%r, new Response(new Uint8Array(r.headers.get('Content-Length') | 0 || 1000).fill(0x61),
                         {headers: r.headers})))).then(() => true)"""


async def play_offline(page, args, server):
    """With the server gone and the HTTP cache emptied, a reload and "Nuova
    partita" each start a game."""
    from page_game import Keyboard, quit_at_question_count
    server.stop()
    await page.send("Network.enable")
    await page.send("Network.clearBrowserCache")
    await page.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                    uploadThroughput=-1)
    await reload(page)
    game = new_game(page, args)
    await quit_at_question_count(game, Keyboard(page))
    await reload(page, "document.getElementById('again').click(), true")
    await game.wait_text("Quanti uomini ? (1-9)")
    await page.send("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                    uploadThroughput=-1)


async def case_integrity(args, chromium, server):
    from devtools import StaticServer
    module = "amoricompatibilimetro.wasm"
    with open(os.path.join(args.site, module), "rb") as f:
        body = f.read()
    good = hashlib.sha256(body).hexdigest()
    controlled = "navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)"
    # The page's own request for the module is answered well, the service
    # worker's first one while it installs badly: each origin (a server of
    # its own) a worker and caches of its own.
    for name, bad in (("an error page", b"<html><body>502 Bad Gateway</body></html>"),
                      ("the module cut short", body[:len(body) // 2])):
        with StaticServer(args.site, faults={module: [None, bad]}) as site:
            page = await open_page(chromium, site.url)
            await wait_playing(page)
            await page.wait_for(controlled, 30, "the service worker to control the page")
            kept = await page.wait_for(KEPT_DIGEST_JS % module, 10, "the kept module")
            asked = [s for s in site.handler.served if s[0] == "/" + module]
            assert kept == good, "%s was kept as the module (%s)" % (name, asked)
            assert len(asked) == 3, ("the bad answer not asked for again", asked)
            await play_offline(page, args, site)
            print("%s served as the module while the worker installed: asked again, the right one "
                  "kept, offline play" % name)
            await page.close()
    # Kept entries corrupted: each dropped and fetched again as it is next
    # asked for (the page and its loader by a reload, the one-thread script
    # and module, which an isolated page no longer runs, by requests of the
    # page's own), and the page plays, then offline too.
    with StaticServer(args.site) as site:
        page = await open_page(chromium, site.url)
        await wait_playing(page)
        await page.wait_for(controlled, 30, "the service worker to control the page")
        await page.wait_for(KEPT_DIGEST_JS % module + ".then(d => d !== 'none')", 10, "the kept module")
        files = {"./": "index.html", "loader.js": "loader.js", "amoricompatibilimetro.js": "amoricompatibilimetro.js",
                 module: module}
        for key in files:
            await page.evaluate(CORRUPT_ENTRY_JS % (key, key))
            assert await page.evaluate(KEPT_DIGEST_JS % key) != "none", key
        await reload(page)
        await new_game(page, args).wait_text("Quanti uomini ? (1-9)")
        for name in ("amoricompatibilimetro.js", module):
            with open(os.path.join(args.site, name), "rb") as f:
                want = hashlib.sha256(f.read()).hexdigest()
            served = await page.evaluate("""fetch(%r).then(r => r.arrayBuffer()).then(b => crypto.subtle.digest('SHA-256', b))
                .then(d => Array.from(new Uint8Array(d)).map(x => x.toString(16).padStart(2, '0')).join(''))""" % name)
            assert served == want, "the corrupted %s served" % name
        for key, name in files.items():
            with open(os.path.join(args.site, name), "rb") as f:
                want = hashlib.sha256(f.read()).hexdigest()
            await page.wait_for(KEPT_DIGEST_JS % key + ".then(d => d === %r)" % want, 10, key + " kept again")
        await play_offline(page, args, site)
        print("corrupted entries in the cache (the page, its loader, the one-thread script, the module): "
              "dropped, fetched again, offline play")
        await page.close()


# A report of the policy, from a picture the policy refuses, as an earlier
# and unrelated refusal: once the page's loader runs, which notes refusals
# from then on.
REFUSED_PICTURE_JS = """(() => { const refuse = () => {
  if (!window.amoriStart) return setTimeout(refuse, 1);
  new Image().src = 'data:image/gif;base64,R0lGODlhAQABAAAAACw='; };
  refuse(); })();"""


async def case_faults(args, chromium, server):
    from devtools import StaticServer
    module = "amoricompatibilimetro.wasm"
    with open(os.path.join(args.site, module), "rb") as f:
        body = f.read()
    policy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'"
    always = 8  # more answers than the page asks for
    # (what, the module's answers, headers, script before the page, the
    # message's words, the module's requests: the first and the one asked
    # afresh, or one for a refusal)
    table = [
        ("cut short", [body[:len(body) // 2]] * always, {}, None, "arriva rovinato", 3),
        ("a wrong version field", [body[:4] + b"\x02\0\0\0" + body[8:]] * always, {}, None, "arriva rovinato", 3),
        ("another program's module", [b"\0asm\x01\0\0\0"] * always, {}, None, "non è quello di questo gioco", 3),
        ("an error page", [b"<html><body>Bad Gateway</body></html>"] * always, {}, None, "manda un'altra cosa", 3),
        ("a dropped connection after a policy report", ["drop"] * always, {"Content-Security-Policy": policy},
         REFUSED_PICTURE_JS, "la rete non risponde", 1),
        ("a policy refusing the module's request", [], {"Content-Security-Policy": policy + "; connect-src 'none'"},
         None, "connect-src", 0),
        ("a policy refusing WebAssembly", [], {"Content-Security-Policy": "default-src 'self'"}, None,
         "wasm-unsafe-eval", 1),
    ]
    over = ("document.body && document.body.dataset.state === 'over' && "
            "document.getElementById('over-text').textContent")
    problems = []
    for what, answers, headers, before, words, asked in table:
        with StaticServer(args.site, faults={module: answers}, headers=headers) as srv:
            page = await open_page(chromium, srv.url + "index.html", before_load=[before] if before else [])
            said = await page.wait_for(over, 20, "the page's explanation of " + what)
            refused = await page.evaluate("window.amoriPage.policyRefused")
            await page.close()
            requests = [p for p in srv.handler.requests if p == "/" + module]
        print("%-44s %d requests for the module: %s" % (what, len(requests), said))
        if words not in said:
            problems.append("%s: said %r" % (what, said))
        if len(requests) != asked:
            problems.append("%s: the module asked for %d times, not %d" % (what, len(requests), asked))
        if before and not refused:
            problems.append("%s: no policy report came first, so nothing was tested" % what)
    assert not problems, "\n".join(problems)
    # Cut short once: asked afresh, the game plays, and nothing is said.
    with StaticServer(args.site, faults={module: [body[:len(body) // 2]]}) as srv:
        page = await open_page(chromium, srv.url + "index.html")
        await wait_playing(page)
        await new_game(page, args).wait_text("Quanti uomini ? (1-9)")
        await page.close()
    print("a module cut short once: asked afresh, the game plays")


async def case_trusted(args, chromium, server):
    from devtools import StaticServer
    from page_game import Keyboard, quit_at_question_count
    # The page brings its own policy, as strict as the strict case's.
    with open(os.path.join(args.site, "index.html")) as f:
        html = f.read()
    shipped = html.split('http-equiv="Content-Security-Policy" content="', 1)[1].split('"', 1)[0]
    for rule in STRICT_POLICY.split("; "):
        assert rule in shipped, (rule, shipped)
    logged_js = ("Runtime.consoleAPICalled", "Runtime.exceptionThrown", "Log.entryAdded")

    def logged(page):
        return [json.dumps(e["params"])[:300] for e in page.events if e["method"] in logged_js
                and "willReadFrequently" not in json.dumps(e["params"])]
    with StaticServer(args.site, headers={"Content-Security-Policy": "require-trusted-types-for 'script'"}) as site:
        page = await open_page(chromium, site.url)
        await wait_playing(page)
        await page.wait_for("navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)", 30,
                            "the service worker to control the page")
        assert await page.evaluate("!!window.trustedTypes && !!trustedTypes.defaultPolicy"), "no policy"
        # Isolated by its worker's answers, the page hands over to the
        # module with threads, whose workers load their module's script.
        await reload(page)
        # The game's first key starts its workers; the game then ends at
        # once, so that nothing asks before the page is left.
        await quit_at_question_count(new_game(page, args), Keyboard(page), check=False,
                                     before_escape=lambda: page.wait_for(
                                         "window.amoriPage.threads && window.amoriPage.loadedWorkers > 0",
                                         30, "the draw's workers"))
        assert not logged(page) and not await page.evaluate("window.amoriPage.policyRefused"), logged(page)
        # Nothing else goes through: a script's URL of another origin.
        refused = await page.evaluate("""(() => { const s = document.createElement('script');
            try { s.src = 'https://example.invalid/x.js'; return false; } catch (e) { return e instanceof TypeError; } })()""")
        assert refused, "the page's policy let another origin's script through"
        page.events.clear()
        await play_offline(page, args, site)
        assert not logged(page) and not await page.evaluate("window.amoriPage.policyRefused"), logged(page)
        print("under Trusted Types: the service worker, the workers of threads, offline play; nothing logged")
        await page.close()


# The game's scripts and modules the page asked for, in the order it asked,
# by their names (the workers' scripts aside).
ASKED_JS = """performance.getEntriesByType('resource').map(e => new URL(e.name).pathname.slice(1))
    .filter(n => /\\.(js|wasm)$/.test(n) && !/worker\\.js$/.test(n) && n !== 'sw.js')"""

ONE_THREAD = ["loader.js", "amoricompatibilimetro.wasm", "amoricompatibilimetro.js"]
THREADS = ["loader.js", "amoricompatibilimetro-threads.wasm", "amoricompatibilimetro-threads.js"]


async def case_loader(args, chromium, server):
    from devtools import StaticServer
    controlled = "navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)"
    # The loader runs one script of the game and its module, asked for first:
    # on one thread on a first visit, with threads once the service worker
    # isolates the page, and on one thread again where the script with
    # threads cannot be had. Each origin (a server of its own) a worker of
    # its own. (what, the server's faults, what the isolated page asks for,
    # whether it runs with threads)
    broken = b"<html><body>502 Bad Gateway</body></html>"
    table = [
        ("the script with threads there", {}, THREADS, True),
        ("the script with threads missing", {"missing": ["amoricompatibilimetro-threads.js"]},
         THREADS + ONE_THREAD[1:], False),
        ("an error page in its place", {"replaced": {"amoricompatibilimetro-threads.js": broken}},
         THREADS + ONE_THREAD[1:], False),
    ]
    problems = []
    for what, faults, isolated, threads in table:
        with StaticServer(args.site, **faults) as site:
            page = await open_page(chromium, site.url)
            await wait_playing(page)
            first = [await page.evaluate(ASKED_JS), await page.evaluate("window.amoriPage.threads")]
            await page.wait_for(controlled, 30, "the service worker to control the page")
            await reload(page)
            await new_game(page, args).wait_text("Quanti uomini ? (1-9)")
            again = [await page.evaluate(ASKED_JS), await page.evaluate("window.amoriPage.threads")]
            await page.close()
        print("%-34s first visit %s; isolated %s" % (what, first, again))
        if first != [ONE_THREAD, False]:
            problems.append("%s: a first visit asked for %s, threads %s" % (what, first[0], first[1]))
        if again != [isolated, threads]:
            problems.append("%s: the isolated page asked for %s, threads %s" % (what, again[0], again[1]))
    assert not problems, "\n".join(problems)


# What the browser records of a page's layouts and of its frames.
LAYOUT_TRACE = ["devtools.timeline", "disabled-by-default-devtools.timeline",
                "disabled-by-default-devtools.timeline.stack", "blink.user_timing"]


async def forced_layouts(page, load):
    """The layouts and style updates a script forced (the browser records
    the script's stack with them) from the start of the navigation `load`
    makes to the end of the frame that shows the first picture."""
    before = await page.evaluate("performance.timeOrigin")
    await page.send("Tracing.start", traceConfig={"includedCategories": LAYOUT_TRACE}, transferMode="ReportEvents")
    page.events.clear()
    await load()
    await page.wait_for("performance.timeOrigin !== %r" % before, 20, "the new page")
    await wait_playing(page)
    shown = await page.evaluate("window.amoriPage.firstPictureAt")
    await asyncio.sleep(0.5)  # that frame's end
    await page.send("Tracing.end")
    await page.wait_event("Tracing.tracingComplete", 30)
    events = [e for m in page.events if m["method"] == "Tracing.dataCollected" for e in m["params"]["value"]]
    start = [e for e in events if e["name"] == "navigationStart" and e.get("args", {}).get("data", {}).get(
        "documentLoaderURL", "").startswith("http")][-1]
    main = (start["pid"], start["tid"])
    mine = sorted((e for e in events if (e["pid"], e["tid"]) == main and "ts" in e), key=lambda e: e["ts"])
    put = start["ts"] + 1000 * shown
    end = next(e["ts"] + e.get("dur", 0) for e in mine if e["name"] == "Commit" and e["ts"] + e.get("dur", 0) > put)
    forced = []
    for e in mine:
        data = e.get("args", {}).get("beginData") or {}
        if start["ts"] <= e["ts"] <= end and e["name"] in ("Layout", "UpdateLayoutTree") and data.get("stackTrace"):
            where = data["stackTrace"][0]
            forced.append("%s at %.1f ms by %s (%s:%s)" % (e["name"], (e["ts"] - start["ts"]) / 1000,
                                                           where.get("functionName") or "?",
                                                           where.get("url", "").rsplit("/", 1)[-1],
                                                           where.get("columnNumber")))
    return forced, (end - start["ts"]) / 1000


async def case_layout(args, chromium, server):
    # Nothing a script does lays the page out before its first picture
    # shows: on a first visit, on the reload its service worker serves
    # (isolated, with threads), and on a phone, whose keys are laid out too.
    problems = []
    for what, metrics, again in (("a first visit", None, False), ("a reload", None, True),
                                 ("a phone's first visit", touch_metrics(390, 844), False)):
        from devtools import StaticServer
        with StaticServer(args.site) as site:
            page = await open_page(chromium, "about:blank", metrics, touch=bool(metrics))
            if again:
                await page.send("Page.navigate", url=site.url)
                await wait_playing(page)
                await page.wait_for("navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)",
                                    30, "the service worker to control the page")
                load = functools.partial(page.send, "Page.reload")
            else:
                load = functools.partial(page.send, "Page.navigate", url=site.url)
            forced, shown = await forced_layouts(page, load)
            threads = await page.evaluate("window.amoriPage.threads")
            await page.close()
        print("%s (threads %s): first picture shown by %.0f ms, %d layouts forced before it%s"
              % (what, threads, shown, len(forced), "".join("\n  " + f for f in forced)))
        if again != threads:
            problems.append("%s: threads %s, so the path was not the one meant" % (what, threads))
        problems.extend("%s: %s" % (what, f) for f in forced)
    assert not problems, "\n".join(problems)


async def drawn_game(page, game, keys, before_draw=None):
    """Nine men, nine women, 21 questions, the draw seeded at the slow seed;
    then what the draw decides: the group questioned first, its first
    player's call, every question put to that player with its options in
    their order, and the second player's call. The screens as grid text.
    `before_draw` is awaited just before the last name's Enter."""
    from page_game import SLOW_SEED_MS_OF_DAY, walk_to_last_enter

    async def seeded():
        if before_draw:
            await before_draw()
        await page.evaluate("heldClock.hold(%d), true" % SLOW_SEED_MS_OF_DAY)
    await walk_to_last_enter(game, keys, seeded)
    screen, _ = await game.wait_text("ORA FACCIO LE DOMANDE A", timeout=30, check=False)
    await page.evaluate("heldClock.run(), true")
    screens = [screen.dump()]
    await asyncio.sleep(1.3)  # a key during the pause would be read by the pause
    await keys.char(" ")
    for sent in range(1, 4):  # a pause that woke late drops the key: it goes again
        try:
            screen, _ = await game.wait_text("DOMANDE PER ", timeout=3, check=False)
            break
        except AssertionError:
            if sent == 3 or not (await game.screen()).find("ORA FACCIO LE DOMANDE"):
                raise
            await keys.char(" ")
    screens.append(screen.dump())
    await keys.char(" ")
    for q in range(1, 22):
        screen, _ = await game.wait_text("Domanda n. %2d" % q, check=False)
        screens.append(screen.dump())
        await keys.char("1")
    screen, _ = await game.wait_text("DOMANDE PER ", check=False)
    screens.append(screen.dump())
    return screens


class DedicatedWorkers:
    """The page's dedicated workers as the browser reports them (DevTools
    attaches to each as it starts and hears when it ends), not as the
    page's script counts them."""

    def __init__(self, page):
        self.page = page

    async def watch(self):
        await self.page.send("Target.setAutoAttach", autoAttach=True, waitForDebuggerOnStart=False, flatten=True)

    def running(self):
        attached, detached = set(), set()
        for event in self.page.events:
            if event["method"] == "Target.attachedToTarget" and event["params"]["targetInfo"]["type"] == "worker":
                attached.add(event["params"]["sessionId"])
            elif event["method"] == "Target.detachedFromTarget":
                detached.add(event["params"]["sessionId"])
        return len(attached - detached)

    async def wait(self, count, what):
        from testkit import patient
        deadline = time.monotonic() + patient(20)
        while self.running() != count:
            assert time.monotonic() < deadline, "%s: %d workers running, not %d" % (what, self.running(), count)
            await asyncio.sleep(0.05)


async def case_workers(args, chromium, server):
    from page_game import HELD_CLOCK_JS, Keyboard, quit_at_question_count
    # Once on one thread (past the service worker, so not isolated), once
    # isolated on the module with threads, the browser reporting four cores:
    # no worker until the game takes its first key; then its three workers
    # loaded and their warm-up draw made before the game's draw, which is
    # shared among them all; none once the game is over.
    played = {}
    for threads in (False, True):
        page = await open_page(chromium, server.url + "index.html", before_load=[HELD_CLOCK_JS])
        await page.send("Network.enable")
        await page.send("Network.setBypassServiceWorker", bypass=not threads)
        workers = DedicatedWorkers(page)
        ready = None
        if threads:
            await page.send("Emulation.setHardwareConcurrencyOverride", hardwareConcurrency=4)
            await wait_playing(page)
            await page.wait_for("navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)",
                                20, "the service worker to control the page")
            await reload(page)
            await workers.watch()
            game = new_game(page, args)
            await game.wait_text("Quanti uomini ? (1-9)")
            await asyncio.sleep(1)
            await workers.wait(0, "the setup screen before any key")

            async def started():
                await workers.wait(3, "the game's first keys")
                await page.wait_for("window.amoriPage.warmDrawMs >= 0", 30, "the workers' warm-up draw")
            await quit_at_question_count(game, Keyboard(page), check=False, before_escape=started)
            await workers.wait(0, "the game over")
            await reload(page, "document.getElementById('again').click(), true")
            await workers.watch()

            async def ready():
                await page.wait_for("window.amoriPage.warmDrawMs >= 0", 30, "the workers' warm-up draw")
                assert await page.evaluate("window.amoriPage.threads && window.amoriPage.loadedWorkers") == 3
                await workers.wait(3, "the game's names typed")
                print("threads: three workers, their warm-up draw %.0f ms"
                      % await page.evaluate("window.amoriPage.warmDrawMs"))
        else:
            await wait_playing(page)
            assert not await page.evaluate("window.amoriPage.threads")
        keys = Keyboard(page)
        played[threads] = await drawn_game(page, new_game(page, args), keys, ready)
        await page.close()
    for one, shared in zip(played[False], played[True]):
        assert one == shared, "with workers the game differs:\n%s\non one thread:\n%s" % (shared, one)


CASES = {"loader": case_loader, "layout": case_layout, "workers": case_workers, "trusted": case_trusted, "faults": case_faults, "integrity": case_integrity, "title": case_title, "game": case_game, "keys": case_keys, "awake": case_awake, "phone": case_phone,
         "landscape": case_landscape, "tablet": case_tablet, "screens": case_screens, "sizes": case_sizes, "offline": case_offline,
         "strict": case_strict, "download": case_download, "update": case_update, "early": case_early, "idle": case_idle, "file": case_file, "plain": case_plain}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--site", required=True)
    parser.add_argument("--reference", required=True)
    parser.add_argument("--chromium", default="")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    if not args.chromium or not os.access(args.chromium, os.X_OK):
        skip("Chromium not found (install chromium)")
    if not os.path.exists(os.path.join(args.site, "amoricompatibilimetro.wasm")):
        skip("the web page was not built (install emscripten and node-acorn, then rebuild)")
    try:
        import websockets  # noqa: F401
    except ImportError:
        skip("no DevTools client for this Python (install python3-websockets)")
    sys.path.insert(0, HERE)
    from devtools import Chromium, StaticServer

    os.makedirs(args.out, exist_ok=True)
    delay = 2.0 if args.case == "early" else 0.0
    headers = {"Content-Security-Policy": STRICT_POLICY} if args.case == "strict" else {}
    with StaticServer(args.site, delay_wasm=delay, headers=headers) as server:
        with Chromium(args.chromium) as browser:
            asyncio.run(asyncio.wait_for(CASES[args.case](args, browser, server), 150))
    print("ok")


if __name__ == "__main__":
    main()
