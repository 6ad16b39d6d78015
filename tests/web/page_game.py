"""What the page's tests share above the DevTools client: the screen the
game shows (its grid, read from the page, with the canvas checked against
the native renderer and scaler), two ways of typing (the keyboard and the
touch keys), and the one walk through a whole game that every playing test
takes.

Invariants: a screen is taken in one step of the page's script, so its grid
and its canvas belong to the same moment; every screen a test waits for is
checked pixel for pixel against `web_reference scaled` of that grid at the
page's own picture area in device pixels.
"""

import asyncio
import hashlib
import json
import os
import subprocess
import time

from devtools import patient

# The canvas as RGB, its SHA-256, its size and place, the grid it shows, the
# picture's area and whether it is the area the page now gives it: all at
# one moment.
SCREEN_JS = """(async () => {
  const c = document.getElementById('screen');
  const page = window.amoriPage;
  const grid = page.gridText(), area = page.area, state = document.body.dataset.state;
  const stage = document.getElementById('stage');
  const fits = area && Math.abs(area[0] - stage.clientWidth * devicePixelRatio) <= 1 &&
               Math.abs(area[1] - stage.clientHeight * devicePixelRatio) <= 1;
  const r = c.getBoundingClientRect(), ratio = devicePixelRatio;
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const rgb = new Uint8Array(c.width * c.height * 3);
  for (let i = 0, j = 0; i < d.length; i += 4, j += 3) { rgb[j] = d[i]; rgb[j + 1] = d[i + 1]; rgb[j + 2] = d[i + 2]; }
  const digest = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', rgb)))
      .map(b => b.toString(16).padStart(2, '0')).join('');
  return {grid, area, fits, state, digest, ratio, width: c.width, height: c.height,
          box: [r.x * ratio, r.y * ratio, r.width * ratio, r.height * ratio]};
})()"""


class Screen:
    """The grid the page shows, as 25 rows of (code page 437 code, colour)."""

    def __init__(self, grid_text):
        lines = grid_text.split("\n")
        self.rows = [[(int(line[i:i + 2], 16), int(line[i + 2], 16)) for i in range(0, 240, 3)]
                     for line in lines[:25]]
        assert len(self.rows) == 25 and all(len(r) == 80 for r in self.rows), grid_text

    def text(self, row):
        """Row 1 to 25 as text."""
        return bytes(code if code >= 32 else 32 for code, _ in self.rows[row - 1]).decode("cp437")

    def find(self, text):
        """(row, column) of the first place showing text, or None."""
        for row in range(1, 26):
            column = self.text(row).find(text)
            if column >= 0:
                return row, column + 1
        return None

    def dump(self):
        return "\n".join("%2d|%s|" % (r, self.text(r)) for r in range(1, 26))


def read_ppm(path):
    """Width, height and the RGB bytes of a binary PPM."""
    data = open(path, "rb").read()
    magic, size, _, pixels = data.split(b"\n", 3)
    assert magic == b"P6", path
    width, height = map(int, size.split())
    return width, height, pixels


class Reference:
    """The native pictures: web_reference run in a folder of its own."""

    def __init__(self, tool, out):
        self.tool, self.out, self.count = tool, out, 0

    def after(self, keys):
        """The native game's screen after those keys (hex key texts)."""
        self.count += 1
        grid = os.path.join(self.out, "after-%d.txt" % self.count)
        subprocess.run([self.tool, "after", ",".join(keys), grid], check=True)
        return open(grid).read()

    def scaled(self, grid_text, area_width, area_height):
        """(width, height, rgb) of the native picture of a grid in an area."""
        self.count += 1
        grid = os.path.join(self.out, "screen-%d.txt" % self.count)
        picture = os.path.join(self.out, "screen-%d.ppm" % self.count)
        with open(grid, "w") as f:
            f.write(grid_text)
        subprocess.run([self.tool, "scaled", grid, str(area_width), str(area_height), picture], check=True)
        return read_ppm(picture)


class Game:
    """The game on one page, read through its grid, its canvas checked."""

    def __init__(self, page, reference):
        self.page, self.reference = page, reference
        self.checked = 0

    async def shot(self):
        return await self.page.evaluate(SCREEN_JS)

    async def check_canvas(self, shot):
        """The canvas equals the native picture of the grid it shows, at the
        page's area, as the window shows it in a window of that size, and
        covers the area at whole device pixels."""
        width, height, rgb = self.reference.scaled(shot["grid"], *shot["area"])
        assert (shot["width"], shot["height"]) == (width, height), (shot["width"], shot["height"], width, height)
        assert shot["digest"] == hashlib.sha256(rgb).hexdigest(), \
            "the canvas differs from the native picture of its grid:\n" + Screen(shot["grid"]).dump()
        # Layout counts in 64ths of a CSS pixel, and the browser rounds that
        # to the device pixel the canvas is meant to start at.
        x, y, w, h = shot["box"]
        slack = shot["ratio"] / 64 + 1e-6
        assert all(abs(v - round(v)) <= slack for v in shot["box"]) and (round(w), round(h)) == (width, height) \
            and (round(x), round(y)) == (0, 0), \
            ("the canvas is not at whole device pixels", shot["box"], width, height)
        self.checked += 1

    async def wait_text(self, text, timeout=20, check=True):
        """Waits until the screen shows text; returns the screen and where."""
        deadline = time.monotonic() + patient(timeout)
        while True:
            shot = await self.shot()
            if shot["grid"] and shot["fits"]:  # the page has caught up with a new size
                screen = Screen(shot["grid"])
                where = screen.find(text)
                if where:
                    if check:
                        await self.check_canvas(shot)
                    return screen, where
            if time.monotonic() > deadline:
                raise AssertionError("%r never showed; the screen:\n%s"
                                     % (text, Screen(shot["grid"]).dump() if shot["grid"] else "(none)"))
            await asyncio.sleep(0.1)

    async def wait_native(self, keys, timeout=10):
        """Waits until the page shows what the native game shows after the
        same keys, cell for cell and colour for colour; checks the canvas."""
        expected = self.reference.after(keys)
        deadline = time.monotonic() + patient(timeout)
        while True:
            shot = await self.shot()
            if shot["fits"] and shot["grid"] == expected:
                await self.check_canvas(shot)
                return Screen(expected)
            if time.monotonic() > deadline:
                raise AssertionError("the page never showed the native screen after %s:\n%s\nthe page:\n%s"
                                     % (keys, Screen(expected).dump(), Screen(shot["grid"]).dump()))
            await asyncio.sleep(0.1)

    async def screen(self):
        return Screen((await self.shot())["grid"])

    async def state(self):
        return await self.page.evaluate("document.body.dataset.state")


# Keys as a PC keyboard with an Italian layout gives them to the browser.
KEY_CODES = {"ò": ("Semicolon", 0xC0), "è": ("BracketLeft", 0xBA), "à": ("Quote", 0xDE),
             "ù": ("Backslash", 0xBF), " ": ("Space", 0x20)}


class Keyboard:
    """Typing with real key events."""

    def __init__(self, page):
        self.page = page

    async def char(self, ch):
        if ch.isalpha() and ch.isascii():
            code, key_code = "Key" + ch.upper(), ord(ch.upper())
        elif ch.isdigit():
            code, key_code = "Digit" + ch, ord(ch)
        else:
            code, key_code = KEY_CODES[ch]
        await self.page.key(ch, code, text=ch, key_code=key_code, modifiers=8 if ch.isupper() else 0)
        await asyncio.sleep(0.05)  # a short gap: the game discards type-ahead

    async def text(self, text):
        for ch in text:
            await self.char(ch)

    async def enter(self):
        await self.page.key("Enter", "Enter", text="\r", key_code=13)
        await asyncio.sleep(0.05)

    async def escape(self):
        await self.press("Escape", "Escape", 27)

    async def press(self, key, code, key_code, modifiers=0):
        await self.page.key(key, code, key_code=key_code, modifiers=modifiers)
        await asyncio.sleep(0.05)


class TouchKeys:
    """Typing with taps on the page's touch keys, found by data-key."""

    def __init__(self, page):
        self.page = page

    async def tap_at(self, x, y):
        await self.page.tap(x, y)
        await asyncio.sleep(0.08)

    async def tap_key(self, key):
        # The key where it shows; on the other page of keys, that page's
        # switch first.
        for _ in range(2):
            where = await self.page.evaluate("""(() => {
              const buttons = [...document.querySelectorAll('#keys button')];
              const shown = b => b.checkVisibility({visibilityProperty: true});
              const centre = b => { const r = b.getBoundingClientRect();
                                    return [r.x + r.width / 2, r.y + r.height / 2]; };
              const key = buttons.find(b => b.dataset.key === %s && shown(b));
              if (key) return ['key'].concat(centre(key));
              const page = buttons.find(b => b.dataset.key === %s);
              const name = page && page.closest('.key-page').dataset.page;
              const to = buttons.find(b => b.dataset.keyPage === name && shown(b));
              return to ? ['switch'].concat(centre(to)) : null;
            })()""" % (json.dumps(key), json.dumps(key)))
            assert where, "no touch key for %r" % key
            await self.tap_at(where[1], where[2])
            if where[0] == "key":
                return
        raise AssertionError("the touch key %r does not show after its page's switch" % key)

    async def char(self, ch):
        await self.tap_key(ch.lower())

    async def text(self, text):
        for ch in text:
            await self.char(ch)

    async def enter(self):
        await self.tap_key("Enter")

    async def escape(self):
        await self.tap_key("Escape")


def shown_name(typed):
    """A name as the game shows it: a to z in capitals, the rest as typed."""
    return "".join(c.upper() if c.isascii() else c for c in typed)


async def walk_setup(game, typist, men=1, women=1, questions=3):
    """The setup screen answered: men, women, questions and Enter."""
    await game.wait_text("Quanti uomini ? (1-9)")
    await typist.char(str(men))
    await game.wait_text("Uomini: %d" % men)
    await game.wait_text("Quante donne ? (1-9)")
    await typist.char(str(women))
    await game.wait_text("Donne: %d" % women)
    await game.wait_text("Risposta: 10")
    await typist.text(str(questions))
    await game.wait_text("Risposta: %2d" % questions)
    await typist.enter()


async def quit_at_question_count(game, typist, check=True, before_escape=None):
    """A game ended at once: one man, one woman, then ESC in the
    question-count field, the setup screen's one field where ESC ends the
    game; `before_escape` is awaited just before the ESC. Returns once the
    page shows its end."""
    await game.wait_text("Quanti uomini ? (1-9)", check=check)
    await typist.char("1")
    await game.wait_text("Uomini: 1", check=check)
    await typist.char("1")
    await game.wait_text("Risposta: 10", check=check)
    if before_escape:
        await before_escape()
    await typist.escape()
    await game.page.wait_for("document.body.dataset.state === 'over'", 10, "the end of the game")


async def walk_names(game, typist, men, women):
    """Every name typed, men then women, each followed by Enter."""
    for heading, names in (("INSERIMENTO NOMI UOMINI.", men), ("INSERIMENTO NOMI DONNE.", women)):
        if not names:
            continue  # typed already
        await game.wait_text(heading)
        for n, name in enumerate(names, 1):
            await game.wait_text("Nome n. %d :" % n)
            await typist.text(name)
            await game.wait_text(shown_name(name))
            await typist.enter()


# A clock that can be held still at a time of day, then run on from there;
# installed before the page's own scripts, with no leave-page question (the
# page is left with its game in progress).
HELD_CLOCK_JS = """(() => {
  const listen = window.addEventListener;
  window.addEventListener = function(type, ...rest) {
    if (type !== 'beforeunload') return listen.call(this, type, ...rest);
  };
  const RealDate = Date;
  let offset = 0, held = null;
  const now = () => held !== null ? held : RealDate.now() + offset;
  class HeldDate extends RealDate {
    constructor(...args) { if (args.length) super(...args); else super(now()); }
    static now() { return now(); }
  }
  window.Date = HeldDate;
  window.heldClock = {
    hold(msOfDay) { const d = new RealDate(); d.setHours(0, 0, 0, 0); held = d.getTime() + msOfDay; },
    run() { offset = held - RealDate.now(); held = null; },
  };
})();"""

# 00:04:37.21, the slowest seed: its draw at 21 questions takes 559,744
# attempts, long enough to be shared among all the workers in many stretches.
SLOW_SEED_MS_OF_DAY = 277210


async def walk_to_last_enter(game, typist, before_last_enter):
    """The largest game typed in, its screens read as text only (no picture
    checks, so that timings hold): nine men, nine women, 21 questions, the
    names U1 to U9 and D1 to D9. `before_last_enter` is awaited just before
    the last name's Enter, the moment the time of day seeds the draw."""
    await game.wait_text("Quanti uomini ? (1-9)", check=False)
    await typist.char("9")
    await game.wait_text("Quante donne ? (1-9)", check=False)
    await typist.char("9")
    await game.wait_text("Risposta: 10", check=False)
    await typist.char("2")
    await typist.char("1")
    await game.wait_text("Risposta: 21", check=False)
    await typist.enter()
    for group, heading in (("U", "INSERIMENTO NOMI UOMINI."), ("D", "INSERIMENTO NOMI DONNE.")):
        await game.wait_text(heading, check=False)
        for n in range(1, 10):
            await game.wait_text("Nome n. %d :" % n, check=False)
            await typist.text(group + str(n))
            if group == "D" and n == 9:
                await before_last_enter()
            await typist.enter()


async def walk_questions(game, typist, groups=2, questions=3, answer="1", men=1, women=1):
    """Both groups, in the order of the toss: an opening screen (one
    second), any key, then for each player of the group the call, any key,
    every answer."""
    for _ in range(groups):
        screen, _ = await game.wait_text("ORA FACCIO LE DOMANDE A")
        players = men if screen.find("AGLI UOMINI") else women
        await asyncio.sleep(1.3)  # a key during the pause would be read by the pause
        await typist.char(" ")
        # A pause that wakes late, on a loaded machine, takes the key and
        # drops it: it goes again while the screen still waits a few seconds on.
        for sent in range(1, 4):
            try:
                await game.wait_text("DOMANDE PER ", timeout=3, check=False)
                break
            except AssertionError:
                if sent == 3 or not (await game.screen()).find("ORA FACCIO LE DOMANDE"):
                    raise
                await typist.char(" ")
        for _ in range(players):
            await game.wait_text("DOMANDE PER ")
            await typist.char(" ")
            for q in range(1, questions + 1):
                await game.wait_text("Domanda n. %2d" % q)
                await typist.char(answer)
            await asyncio.sleep(0.2)


async def walk_game(game, typist, men=("NICO",), women=("BEA",)):
    """A whole game of three questions to the results, every couple shown
    in its ranking row; returns the results screen."""
    await walk_setup(game, typist, len(men), len(women))
    await walk_names(game, typist, list(men), list(women))
    await walk_questions(game, typist, men=len(men), women=len(women))
    await game.wait_text("ANALIZZO LE VOSTRE RISPOSTE")
    await game.wait_text("CLASSIFICA DELLE COPPIE:", timeout=20)
    # The show brings its lines one a second: wait for each couple's.
    for man in map(shown_name, men):
        for woman in map(shown_name, women):
            deadline = time.monotonic() + 20
            while True:
                screen = await game.screen()
                if any(man in screen.text(r) and woman in screen.text(r) and "%" in screen.text(r)
                       for r in range(1, 25)):
                    break
                assert time.monotonic() < deadline, "no row for %s and %s:\n%s" % (man, woman, screen.dump())
                await asyncio.sleep(0.2)
    screen, _ = await game.wait_text(shown_name(men[0]), timeout=10)
    return screen
