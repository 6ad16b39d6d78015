"""The game's web page in a real headless Chromium, driven through the
DevTools protocol with real key events.

    page_test.py CASE --site DIR --reference TOOL --chromium BINARY --out DIR

Cases: title (the first picture equals the native renderer's), game (setup
keys, a name with an Italian letter, a whole 1 x 1 x 3 game to the results,
ESC and a new game), early (a key typed while the page loads), idle (a
waiting page does not busy-poll), file (the page opened as a file). Exits 77, which CTest counts as skipped,
only when Chromium, the built page or the DevTools client is missing.

The canvas is read back as text with the game's own 8 x 8 font (dumped by the
native reference tool), so a test waits for what a player would see.
"""

import argparse
import asyncio
import base64
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from testkit import skip  # noqa: E402

# The standard PC text palette, 0 to 15.
PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]
COLOUR_OF = {((c >> 16) & 255, (c >> 8) & 255, c & 255): i for i, c in enumerate(PALETTE)}

WIDTH, HEIGHT = 640, 200

PIXELS_JS = """(() => {
  const c = document.getElementById('screen');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const rgb = new Uint8Array(c.width * c.height * 3);
  for (let i = 0, j = 0; i < d.length; i += 4, j += 3) { rgb[j] = d[i]; rgb[j + 1] = d[i + 1]; rgb[j + 2] = d[i + 2]; }
  let s = '';
  for (let i = 0; i < rgb.length; i += 8192) s += String.fromCharCode.apply(null, rgb.subarray(i, i + 8192));
  return btoa(s);
})()"""

# Records, after the page's own handler, whether each key was kept from the browser.
RECORD_KEYS_JS = """(() => {
  window.keysSeen = [];
  window.addEventListener('keydown', e => window.keysSeen.push([e.key, e.defaultPrevented]));
  return true;
})()"""


class Screen:
    """The canvas read back as 25 rows of (code page 437 code, colour)."""

    def __init__(self, rgb, glyphs):
        self.rgb = rgb
        self.rows = []
        for r in range(25):
            cells = []
            for c in range(80):
                pattern, colour = [], 0
                for y in range(8):
                    bits = 0
                    base = ((r * 8 + y) * WIDTH + c * 8) * 3
                    for x in range(8):
                        p = rgb[base + x * 3: base + x * 3 + 3]
                        if p != b"\0\0\0":
                            bits |= 0x80 >> x
                            colour = COLOUR_OF.get(tuple(p), -1)
                    pattern.append(bits)
                cells.append((glyphs.get(tuple(pattern), -1), colour))
            self.rows.append(cells)

    def text(self, row):
        """Row 1 to 25 as text (unknown glyphs as '?')."""
        return "".join(bytes([code]).decode("cp437") if code >= 0 else "?" for code, _ in self.rows[row - 1])

    def colour_at(self, row, column):
        return self.rows[row - 1][column - 1][1]

    def find(self, text):
        """(row, column) of the first place showing text, or None."""
        for row in range(1, 26):
            column = self.text(row).find(text)
            if column >= 0:
                return row, column + 1
        return None

    def dump(self):
        return "\n".join("%2d|%s|" % (r, self.text(r)) for r in range(1, 26))


def read_font(tool, out):
    path = os.path.join(out, "web-font.txt")
    subprocess.run([tool, "font", path], check=True)
    glyphs = {}
    for line in open(path):
        fields = line.split()
        code, rows = int(fields[0]), tuple(int(f, 16) for f in fields[1:])
        if code in (0, 255):
            continue  # drawn blank, like the space
        glyphs.setdefault(rows, code)
    return glyphs


def read_ppm(path):
    data = open(path, "rb").read()
    header = data.split(b"\n", 3)
    assert header[0] == b"P6" and header[1] == b"%d %d" % (WIDTH, HEIGHT), "unexpected reference picture"
    return header[3]


# Keys as a PC keyboard with an Italian layout gives them to the browser.
KEY_CODES = {"ò": ("Semicolon", 0xC0), "è": ("BracketLeft", 0xBA), "à": ("Quote", 0xDE),
             "ù": ("Backslash", 0xBF), " ": ("Space", 0x20)}


class Game:
    def __init__(self, page, glyphs, out):
        self.page, self.glyphs, self.out = page, glyphs, out

    async def screen(self):
        return Screen(base64.b64decode(await self.page.evaluate(PIXELS_JS)), self.glyphs)

    async def wait_text(self, text, timeout=20):
        deadline = time.monotonic() + timeout
        while True:
            screen = await self.screen()
            where = screen.find(text)
            if where:
                return screen, where
            if time.monotonic() > deadline:
                raise AssertionError("%r never showed; the screen:\n%s" % (text, screen.dump()))
            await asyncio.sleep(0.1)

    async def type_char(self, ch):
        if ch.isalpha() and ch.isascii():
            code, key_code = "Key" + ch.upper(), ord(ch.upper())
        elif ch.isdigit():
            code, key_code = "Digit" + ch, ord(ch)
        else:
            code, key_code = KEY_CODES[ch]
        await self.page.key(ch, code, text=ch, key_code=key_code, modifiers=8 if ch.isupper() else 0)
        await asyncio.sleep(0.05)  # a short gap: the game discards type-ahead

    async def type_text(self, text):
        for ch in text:
            await self.type_char(ch)

    async def enter(self):
        await self.page.key("Enter", "Enter", text="\r", key_code=13)
        await asyncio.sleep(0.05)

    async def press(self, key, code, key_code, modifiers=0):
        await self.page.key(key, code, key_code=key_code, modifiers=modifiers)
        await asyncio.sleep(0.05)

    async def state(self):
        return await self.page.evaluate("document.body.dataset.state")


async def open_page(chromium, url):
    from devtools import Page
    page = await Page.connect(chromium.page_socket())
    await page.send("Page.enable")
    await page.send("Runtime.enable")
    await page.send("Page.navigate", url=url)
    return page


async def wait_playing(page, timeout=30):
    await page.wait_for("!!(document.body && window.amoriPage && "
                        "document.body.dataset.state === 'playing' && window.amoriPage.presents > 0)",
                        timeout, "the game's first picture")


async def case_title(args, chromium, server, glyphs):
    page = await open_page(chromium, server.url + "index.html")
    await wait_playing(page)
    game = Game(page, glyphs, args.out)
    screen, _ = await game.wait_text("Quanti uomini ? (1-9)")
    first_ms = await page.evaluate("window.amoriPage.firstPictureAt")
    print("first picture %.0f ms after the page started loading" % first_ms)

    ref = os.path.join(args.out, "web-title-expected.ppm")
    subprocess.run([args.reference, "title", ref], check=True)
    expected = read_ppm(ref)
    if screen.rgb != expected:
        actual = os.path.join(args.out, "web-title-actual.ppm")
        with open(actual, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (WIDTH, HEIGHT) + screen.rgb)
        wrong = sum(1 for i in range(0, len(expected), 3) if expected[i:i + 3] != screen.rgb[i:i + 3])
        raise AssertionError("%d of %d canvas pixels differ from the native picture (%s, %s)"
                             % (wrong, WIDTH * HEIGHT, ref, actual))
    # Read back as text, the picture is the setup screen around the title box.
    assert screen.find("AMORICOMPATIBILIMETRO") == (11, 30), screen.dump()
    assert screen.find(" Quanti uomini ? (1-9)") == (5, 30), screen.dump()
    assert screen.colour_at(5, 31) == 3 and screen.colour_at(11, 30) == 4

    # Shown in the 4:3 shape, crisp, as large as the page allows, black around.
    box = await page.evaluate("""(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      const s = getComputedStyle(document.getElementById('screen'));
      return [r.width, r.height, innerWidth, innerHeight, s.imageRendering,
              getComputedStyle(document.body).backgroundColor];
    })()""")
    width, height, page_width, page_height, rendering, background = box
    assert abs(width / height - 4 / 3) < 0.01, box
    assert abs(width - page_width) < 1 or page_height - height < 60, box
    assert rendering == "pixelated" and background == "rgb(0, 0, 0)", box
    await page.screenshot(os.path.join(args.out, "web-title.png"))

    # Full screen from the button under the picture, the picture still 4:3.
    button = await page.evaluate("""(() => {
      const r = document.getElementById('fullscreen').getBoundingClientRect();
      return [r.x + r.width / 2, r.y + r.height / 2];
    })()""")
    for kind in ("mousePressed", "mouseReleased"):
        await page.send("Input.dispatchMouseEvent", type=kind, x=button[0], y=button[1], button="left",
                        clickCount=1)
    await page.wait_for("document.fullscreenElement && document.fullscreenElement.id === 'stage'", 10,
                        "full screen")
    full = await page.evaluate("""(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return [r.width, r.height, innerWidth, innerHeight, document.activeElement === document.body];
    })()""")
    assert abs(full[0] / full[1] - 4 / 3) < 0.01 and (abs(full[0] - full[2]) < 1 or abs(full[1] - full[3]) < 1), full
    assert full[4], "the button kept the focus, so Enter and space would press it again"
    await page.screenshot(os.path.join(args.out, "web-fullscreen.png"))
    await page.evaluate("document.exitFullscreen().then(() => true)")
    # Nothing but the three files was asked for.
    paths = sorted(set(server.handler.requests))
    assert paths == ["/amoricompatibilimetro.js", "/amoricompatibilimetro.wasm", "/index.html"], paths
    await page.close()


async def case_game(args, chromium, server, glyphs):
    page = await open_page(chromium, server.url + "index.html")
    await wait_playing(page)
    game = Game(page, glyphs, args.out)
    await game.wait_text("Quanti uomini ? (1-9)")

    # Keys the game takes are kept from the browser (no scrolling, no going
    # back, no focus moves); a combination the PC has no code for is not.
    await page.evaluate(RECORD_KEYS_JS)
    await game.press("Tab", "Tab", 9)
    await game.press("Backspace", "Backspace", 8)
    await game.type_char(" ")
    await game.press("ArrowDown", "ArrowDown", 40)
    await game.press("PageDown", "PageDown", 34)
    await game.press("ArrowLeft", "ArrowLeft", 37, modifiers=1)  # Alt+Left: back
    await game.press("1", "Digit1", 0x31, modifiers=2)  # Ctrl+1: the browser's first tab
    seen = await page.evaluate("window.keysSeen")
    assert seen == [["Tab", True], ["Backspace", True], [" ", True], ["ArrowDown", True],
                    ["PageDown", True], ["ArrowLeft", True], ["1", False]], seen
    focus = await page.evaluate("[document.activeElement === document.body, scrollX, scrollY]")
    assert focus == [True, 0, 0], focus

    # Setup: one man, one woman, three questions.
    screen = await game.screen()
    assert screen.find(" Quanti uomini ? (1-9)") == (5, 30), "ignored keys changed the setup:\n" + screen.dump()
    await game.type_char("1")
    await game.wait_text("Uomini: 1")
    await game.wait_text("Quante donne ? (1-9)")
    await game.type_char("1")
    await game.wait_text("Donne: 1")
    await game.wait_text("Risposta: 10")
    await game.type_char("3")
    await game.wait_text("Risposta:  3")
    await game.enter()

    # Names: the Italian letter stays as typed, Backspace corrects.
    await game.wait_text("INSERIMENTO NOMI UOMINI.")
    await game.wait_text("Nome n. 1 :")
    copied = await page.evaluate("window.amoriPage.rowsCopied")
    await game.type_char("N")
    await page.wait_for("window.amoriPage.rowsCopied > %d" % copied, 5, "the typed letter")
    screen = await game.screen()
    assert screen.text(3)[26:36] == "         N", screen.dump()
    # Only the rows that changed are copied to the canvas: here the name's.
    assert await page.evaluate("window.amoriPage.rowsCopied") == copied + 1
    await game.type_text("icolx")
    await game.wait_text("NICOLX")
    # Ctrl+G types code 7, which rings the bell as the field is shown.
    assert await page.evaluate("window.amoriPage.beeps") == 0
    await game.press("g", "KeyG", 0x47, modifiers=2)
    await page.wait_for("window.amoriPage.beeps === 1", 5, "the beep")
    assert await page.evaluate("window.amoriPage.audio.state") in ("running", "suspended")
    await game.press("Backspace", "Backspace", 8)
    await game.press("Backspace", "Backspace", 8)
    await game.type_char("ò")
    screen, where = await game.wait_text("NICOLò")
    assert where[0] == 3 and screen.colour_at(3, where[1]) == 3, screen.dump()
    await game.enter()
    await game.wait_text("INSERIMENTO NOMI DONNE.")
    # Keys without a character reach the game as code 0 and their scan code,
    # which name entry takes as two codes: up (0, 72 "H"), Alt+Q (0, 16 "►").
    await game.wait_text("Nome n. 1 :")
    await game.press("ArrowUp", "ArrowUp", 38)
    await game.press("q", "KeyQ", 0x51, modifiers=1)
    deadline = time.monotonic() + 5
    while (await game.screen()).text(3)[26:36] != "       H \x10":
        assert time.monotonic() < deadline, (await game.screen()).dump()
        await asyncio.sleep(0.1)
    for _ in range(4):
        await game.press("Backspace", "Backspace", 8)
    await game.type_text("Bea")
    await game.wait_text("BEA")
    await game.enter()

    # Both groups, in the order of the toss: an opening screen (one second),
    # any key, the player's call, any key, three answers.
    for _ in range(2):
        screen, _ = await game.wait_text("ORA FACCIO LE DOMANDE A")
        await asyncio.sleep(1.3)  # a key during the pause would be read by the pause
        await game.type_char(" ")
        await game.wait_text("DOMANDE PER ")
        await game.type_char(" ")
        for q in range(1, 4):
            await game.wait_text("Domanda n. %2d" % q)
            await game.type_char("1")
        await asyncio.sleep(0.2)

    await game.wait_text("ANALIZZO LE VOSTRE RISPOSTE")
    screen, _ = await game.wait_text("CLASSIFICA DELLE COPPIE:", timeout=20)
    screen, _ = await game.wait_text("NICOLò", timeout=10)
    assert any("NICOLò" in screen.text(r) and "BEA" in screen.text(r) and "%" in screen.text(r)
               for r in range(1, 25)), screen.dump()
    await page.screenshot(os.path.join(args.out, "web-results.png"))

    # The browser's CPU while the results show, one line a second.
    await page.send("Performance.enable")
    busy = await cpu_share(page, chromium, 5)
    print("while the results show: page main thread %.2f%%, page process %.2f%%, whole browser %.2f%% "
          "of a core" % busy)
    assert busy[0] < 5, busy

    # ESC ends the game: the page says so and offers a new one.
    await game.press("Escape", "Escape", 27)
    await page.wait_for("document.body.dataset.state === 'over'", 10, "the end of the game")
    over = await page.evaluate("""[!document.getElementById('over').hidden,
        document.getElementById('over-text').textContent,
        document.activeElement && document.activeElement.id]""")
    assert over == [True, "Partita finita.", "again"], over
    screen = await game.screen()
    assert all(b == 0 for b in screen.rgb), "the game's last screen is still shown"
    await page.screenshot(os.path.join(args.out, "web-over.png"))
    await page.evaluate("document.getElementById('again').click(), true")
    await wait_playing(page)
    await game.wait_text("Quanti uomini ? (1-9)")
    await page.close()


async def case_early(args, chromium, server, glyphs):
    # The .wasm is held back, so the page runs its script but the game is not ready.
    page = await open_page(chromium, server.url + "index.html")
    await page.wait_for("window.amoriPage && document.body.dataset.state === 'loading'", 10, "the loading page")
    game = Game(page, glyphs, args.out)
    await game.type_char("2")
    await game.enter()
    assert await game.state() == "loading", "the game was ready before the early keys: nothing tested"
    await wait_playing(page)
    # The early 2 answered the first question as type-ahead; the setup goes on.
    await game.wait_text("Uomini: 2")
    await game.wait_text("Quante donne ? (1-9)")
    await game.type_char("3")
    await game.wait_text("Donne: 3")
    await game.wait_text("Risposta: 10")
    await page.close()


async def cpu_share(page, chromium, seconds):
    """Per cent of a core the page's main thread and the whole browser used
    over the next `seconds`."""
    def task_seconds(metrics):
        return next(m["value"] for m in metrics["metrics"] if m["name"] == "TaskDuration")
    before, t0 = task_seconds(await page.send("Performance.getMetrics")), time.monotonic()
    cpu_before, renderer_before = chromium.cpu_seconds(), chromium.cpu_seconds("renderer")
    await asyncio.sleep(seconds)
    after, t1 = task_seconds(await page.send("Performance.getMetrics")), time.monotonic()
    cpu_after, renderer_after = chromium.cpu_seconds(), chromium.cpu_seconds("renderer")
    return (100 * (after - before) / (t1 - t0), 100 * (renderer_after - renderer_before) / (t1 - t0),
            100 * (cpu_after - cpu_before) / (t1 - t0))


async def case_idle(args, chromium, server, glyphs):
    page = await open_page(chromium, server.url + "index.html")
    await wait_playing(page)
    game = Game(page, glyphs, args.out)
    await game.wait_text("Quanti uomini ? (1-9)")
    await page.send("Performance.enable")
    await asyncio.sleep(1)
    presents = await page.evaluate("window.amoriPage.presents")
    busy = await cpu_share(page, chromium, 5)
    print("waiting for a key: page main thread %.2f%%, page process %.2f%%, whole browser %.2f%% "
          "of a core" % busy)
    assert busy[0] < 1, "the waiting page keeps the browser busy: %.2f%% of a core" % busy[0]
    # Nothing changed, so nothing was drawn again.
    assert await page.evaluate("window.amoriPage.presents") == presents
    await page.close()


async def case_file(args, chromium, server, glyphs):
    # Opened as a file, the page plays where the browser lets it read the
    # .wasm beside it, and otherwise says how to serve it.
    url = "file://" + os.path.abspath(os.path.join(args.site, "index.html"))
    page = await open_page(chromium, url)
    state = await page.wait_for("document.body && document.body.dataset.state !== 'loading' && "
                                "document.body.dataset.state", 20, "the page to start or give up")
    if state == "playing":
        await Game(page, glyphs, args.out).wait_text("Quanti uomini ? (1-9)")
        print("from file://: the game plays")
    else:
        text = await page.evaluate("[!document.getElementById('over').hidden, "
                                   "document.getElementById('over-text').textContent]")
        assert text[0] and "python3 -m http.server" in text[1], text
        print("from file://: the browser refuses the .wasm; the page says how to serve it")
        await page.screenshot(os.path.join(args.out, "web-file.png"))
    await page.close()


async def case_plain(args, chromium, server, glyphs):
    # A browser without WebAssembly's vectors gets the plain module and plays.
    from devtools import Page
    page = await Page.connect(chromium.page_socket())
    await page.send("Page.enable")
    await page.send("Runtime.enable")
    await page.send("Page.addScriptToEvaluateOnNewDocument",
                    source="WebAssembly.validate = function() { return false; };")
    await page.send("Page.navigate", url=server.url + "index.html")
    await wait_playing(page)
    game = Game(page, glyphs, args.out)
    await game.wait_text("Quanti uomini ? (1-9)")
    paths = sorted(set(server.handler.requests))
    assert paths == ["/amoricompatibilimetro-plain.wasm", "/amoricompatibilimetro.js", "/index.html"], paths
    await page.close()


CASES = {"plain": case_plain, "title": case_title, "game": case_game, "early": case_early, "idle": case_idle, "file": case_file}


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
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from devtools import Chromium, StaticServer

    os.makedirs(args.out, exist_ok=True)
    glyphs = read_font(args.reference, args.out)
    delay = 2.0 if args.case == "early" else 0.0
    with StaticServer(args.site, delay_wasm=delay) as server:
        with Chromium(args.chromium) as browser:
            asyncio.run(asyncio.wait_for(CASES[args.case](args, browser, server, glyphs), 150))
    print("ok")


if __name__ == "__main__":
    main()
