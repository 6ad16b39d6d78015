#!/usr/bin/env python3
"""The party for phones end to end: the built program plays in tmux (the
TV) with --phones on 127.0.0.1 and a port picked now; the phones are
WebSocket clients speaking the page's protocol, and in the game case one of
them is the real phone page in headless Chromium, in phone emulation.

Usage: party_game.py CASE --binary PROGRAM --reference PARTY_REFERENCE
                     [--chromium CHROMIUM] [--out FOLDER]

Cases:
  game     a 2 x 2 x 3 game played only from four phones: the TV's setup
           screen compared with the game's own grid after the same keys,
           each question page with what the phone whose turn it is shows,
           taps out of turn refused and changing nothing, a phone reloaded
           mid-game keeping its seat, every phone's result lines on the TV,
           ESC on the computer ending every phone; the tap-to-next-turn
           times, and a screenshot of the phone page at its turn
  alone    no phone seated (one watching): after the joining screen's key
           the game is the keyboard's, screen for screen
  quiet    a phone silent for 2 minutes is closed, one that pings stays
  hostile  the refusals: no code, wrong codes (and the sixth of a minute),
           another Origin, a stolen token, oversized, fragmented and invalid
           UTF-8 frames, markup in a name, 1,000 connections at once, slow
           headers, 10,000 messages in a burst, paths outside the table;
           then a game still starts and plays on
  nine     a 9 x 9 x 21 game from 18 phones with 10 more watching, ended by
           the first phone's "Fine"; the CPU while they wait and during the
           results, the memory per phone, the tap-to-next-turn times

Invariants: the server listens on 127.0.0.1 only; every wait polls for its
condition with a generous bound; every loop is bounded.
"""
import argparse
import asyncio
import json
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "web"))
import testkit  # noqa: E402

try:
    import websockets  # noqa: E402
except ImportError:
    testkit.skip("Python's websockets is not installed (Debian: python3-websockets)")

FAILURES = testkit.Failures()
REPORT = []


def note(text):
    REPORT.append(text)
    print(text, flush=True)


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class TV:
    """The program in a private tmux server, 80 x 25, as the TV."""

    def __init__(self, binary, port, out):
        self.socket = "amori-party-%d-%d" % (os.getpid(), port)
        self.port = port
        self.status_file = os.path.join(out, "status")
        if os.path.exists(self.status_file):
            os.remove(self.status_file)
        command = "%s --terminal --phones=127.0.0.1:%d; echo $? > %s; sleep 600" % (binary, port, self.status_file)
        env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        env.pop("TMUX", None)
        subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25",
                        command], check=True, env=env)
        self.pid = None

    def rows(self):
        r = subprocess.run(["tmux", "-L", self.socket, "capture-pane", "-p", "-t", "0"], capture_output=True,
                           text=True)
        lines = r.stdout.split("\n")[:25]
        return [line.ljust(80) for line in lines] + [" " * 80] * (25 - len(lines))

    def key(self, name):
        subprocess.run(["tmux", "-L", self.socket, "send-keys", "-t", "0", name], check=True)

    def game_pid(self):
        if self.pid:
            return self.pid
        r = subprocess.run(["tmux", "-L", self.socket, "list-panes", "-F", "#{pane_pid}"], capture_output=True,
                           text=True)
        shell = r.stdout.strip()
        for _ in range(100):
            kids = subprocess.run(["pgrep", "-P", shell], capture_output=True, text=True).stdout.split()
            for k in kids:
                try:
                    if "amoricompatibilimetro" in open("/proc/%s/cmdline" % k).read():
                        self.pid = int(k)
                        return self.pid
                except OSError:
                    pass
            time.sleep(0.05)
        return None

    def cpu_seconds(self):
        fields = open("/proc/%d/stat" % self.game_pid()).read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def rss_kib(self):
        for line in open("/proc/%d/status" % self.game_pid()):
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
        return 0

    def status(self):
        try:
            return open(self.status_file).read().strip()
        except OSError:
            return None

    def stop(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)


async def until(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        await asyncio.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


class Phone:
    """One phone speaking the page's protocol."""

    def __init__(self, port, code, origin=None):
        self.port, self.code = port, code
        self.origin = origin or "http://127.0.0.1:%d" % port
        self.view = None
        self.views = 0
        self.token = None
        self.refusals = []
        self.closed = False
        self.close_code = None
        self.ws = None
        self.reader = None
        self.view_times = []  # (time, view)

    async def connect(self):
        self.ws = await websockets.connect("ws://127.0.0.1:%d/ws?c=%s" % (self.port, self.code),
                                           origin=self.origin, ping_interval=None, max_size=None)
        self.closed = False
        self.reader = asyncio.ensure_future(self._read())
        return self

    async def _read(self):
        try:
            async for message in self.ws:
                m = json.loads(message)
                if m["t"] == "view":
                    self.view = m
                    self.views += 1
                    self.view_times.append((time.monotonic(), m))
                elif m["t"] == "seat":
                    self.token = m["token"]
                elif m["t"] == "no":
                    self.refusals.append(m["why"])
        except websockets.ConnectionClosed:
            pass
        self.closed = True
        self.close_code = self.ws.close_code

    async def send(self, text):
        await self.ws.send(text)

    async def close(self):
        await self.ws.close()
        await self.reader

    def mine(self):
        return self.view and self.view["turn"]["mine"] and self.view["turn"]


def link_code(tv):
    for row in tv.rows():
        if "http://127.0.0.1:" in row and "/#" in row:
            return row.strip().split("/#")[1]
    return None


def reference(args, keys):
    out = testkit.run([args.reference] + keys).stdout
    return [line.ljust(80) for line in out.split("\n")[:25]]


def compare(what, shown, expected):
    diffs = [r + 1 for r in range(25) if shown[r].rstrip() != expected[r].rstrip()]
    FAILURES.check(what + ": the TV shows the game's own grid", not diffs,
                   "rows %s differ:\n%s\n---\n%s" % (diffs, "\n".join(shown), "\n".join(expected)))


async def start_tv(args, tag):
    port = free_port()
    os.makedirs(args.out, exist_ok=True)
    tv = TV(args.binary, port, args.out)
    code = await until(lambda: link_code(tv), 30, "the joining screen's link")
    return tv, port, code


# ---------------------------------------------------------------- the game


class ChromiumPhone:
    """The phone page in headless Chromium, in phone emulation."""

    def __init__(self, page):
        self.page = page

    async def tap(self, selector):
        rect = await self.page.evaluate(
            "(() => { const r = document.querySelector(%s).getBoundingClientRect();"
            " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % json.dumps(selector))
        for kind in ("mousePressed", "mouseReleased"):
            await self.page.send("Input.dispatchMouseEvent", type=kind, x=rect[0], y=rect[1], button="left",
                                 clickCount=1)


async def on_tv(args, case, play):
    """`play(args, tv, port, code)` against a TV game of its own, which is
    stopped however the case ends."""
    tv, port, code = await start_tv(args, case)
    try:
        await play(args, tv, port, code)
    finally:
        tv.stop()


async def play_game(args):
    await on_tv(args, "game", game_on)


async def game_on(args, tv, port, code):
    import devtools
    chromium_binary = args.chromium or None
    phones = []
    # Three protocol phones: a man (the first phone), a woman, a man.
    for text in ("join M aldo", "join F bea", "join M carlo"):
        p = await Phone(port, code).connect()
        await until(lambda: p.view, 10, "a first view")
        await p.send(text)
        await until(lambda: p.token, 10, "a seat for " + text)
        phones.append(p)
    # The fourth, a woman, is the real page where Chromium is at hand.
    browser = page = None
    if chromium_binary:
        browser = devtools.Chromium(chromium_binary).__enter__()
        page = await devtools.Page.connect(browser.page_socket())
        await page.send("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=2,
                        mobile=True)
        await page.send("Page.enable")
        await page.send("Page.navigate", url="http://127.0.0.1:%d/#%s" % (port, code))
        await page.wait_for("document.body.dataset.state === 'join'", 30, "the join form")
        cp = ChromiumPhone(page)
        await page.screenshot(os.path.join(args.out, "phone-join.png"))
        await cp.tap("#woman")
        await page.evaluate("document.getElementById('name').value = 'dora'")
        await cp.tap("#enter")
        await page.wait_for("document.getElementById('you').textContent === 'Sei DORA'", 20, "the page's seat")
        await page.screenshot(os.path.join(args.out, "phone-seated.png"))
        fourth = None
    else:
        note("SKIP part: Chromium is not installed (Debian: chromium); the fourth phone is a protocol client")
        fourth = await Phone(port, code).connect()
        await until(lambda: fourth.view, 10, "a first view")
        await fourth.send("join F dora")
        await until(lambda: fourth.token, 10, "a seat")
        phones.append(fourth)

    # The joining screen lists them all, by side.
    rows = await until(lambda: (lambda r: r if sum(n in "".join(r) for n in ("ALDO", "BEA", "CARLO", "DORA")) == 4
                                else None)(tv.rows()), 20, "the four names on the joining screen")
    with open(os.path.join(args.out, "joining.txt"), "w") as f:
        f.write("\n".join(rows) + "\n")
    FAILURES.check("the joining screen's link stands alone on row 23",
                   rows[22].strip() == "http://127.0.0.1:%d/#%s" % (port, code), rows[22])

    # A tap before the game, and a start from a phone that is not the first.
    await phones[1].send("start")
    await until(lambda: phones[1].refusals, 10, "the refusal of a second phone's start")
    await phones[0].send("start")
    # The first phone chooses the number of questions; the counts were typed.
    await until(lambda: phones[0].mine() and phones[0].view["turn"]["asked"] == "number", 20, "the number turn")
    await until(lambda: "Risposta: 10" in "".join(tv.rows()), 20, "the setup screen")
    compare("the setup screen after the counts the phones made", tv.rows(), reference(args, ["2", "2"]))
    await phones[0].send("count 3")

    everyone = list(phones)
    seen_turns = {}
    latencies = []
    out_of_turn = 0
    reloaded = False
    announcements = 0
    questions_checked = 0
    token_of_reloaded = None
    deadline = time.monotonic() + 300
    while time.monotonic() < deadline:
        results = all(p.view and p.view["lines"] for p in everyone) and (
            page is None or await page.evaluate("document.querySelectorAll('#lines li').length > 0"))
        if results:
            break
        acted = False
        for p in everyone:
            t = p.mine()
            if not t or t["asked"] not in ("anykey", "option"):
                continue
            key = (p.view["you"]["name"], t["asked"], t.get("number"), p.views)
            if key in seen_turns:
                continue
            seen_turns[key] = True
            rows = tv.rows()
            if t["asked"] == "option":
                # The TV's question page: the player's name in the header,
                # the options in the order the phone shows them.
                await until(lambda: t["question"] in tv.rows()[7], 10, "the question on the TV")
                rows = tv.rows()
                FAILURES.check("the header names the player whose phone has the turn",
                               rows[2][41:51].rstrip() == p.view["you"]["name"], rows[2])
                for i, option in enumerate(t["options"]):
                    shown = rows[11 + 2 * i][23:].rstrip()
                    FAILURES.check("option %d as on the TV" % (i + 1), shown == option, "%r vs %r" % (shown, option))
                questions_checked += 1
                # Somebody else taps: refused, nothing changes on the TV.
                other = next(o for o in everyone if o is not p)
                before = tv.rows()
                refusals = len(other.refusals)
                await other.send("key 1")
                await until(lambda: len(other.refusals) > refusals, 10, "the refusal of a tap out of turn")
                await asyncio.sleep(0.2)
                FAILURES.check("a tap out of turn changes nothing on the TV", tv.rows() == before)
                out_of_turn += 1
                # Mid-game, one phone goes away and comes back with its token.
                if not reloaded and t["number"] == 2:
                    reloaded = True
                    token_of_reloaded = p.token
                    name = p.view["you"]["name"]
                    await p.close()
                    q = Phone(port, code)
                    await q.connect()
                    await q.send("back " + token_of_reloaded)
                    await until(lambda: q.view and q.view["you"] and q.view["turn"]["mine"], 10,
                                "the seat taken back")
                    FAILURES.check("a phone back with its token keeps its seat",
                                   q.view["you"]["name"] == name and q.view["turn"]["number"] == 2)
                    q.token = token_of_reloaded
                    everyone[everyone.index(p)] = q
                    p = q
                choice = next(i + 1 for i, o in enumerate(t["options"]) if o)
                message = "key %d" % choice
            else:
                if rows[11].strip().startswith("DOMANDE PER "):
                    FAILURES.check("the announcement names the phone's player",
                                   rows[11].strip() == "DOMANDE PER " + p.view["you"]["name"], rows[11])
                    announcements += 1
                message = "go"
            # From the tap to the phone's first view of the turn the game
            # told next: the key went through the game's buffer, the game
            # took it, drew and told its next wait.
            sent = time.monotonic()
            count = len(p.view_times)
            await p.send(message)
            await until(lambda: any(v["turn"]["id"] > t["id"] for _, v in p.view_times[count:]), 10,
                        "the game taking the tap")
            arrived, after = next((when, v) for when, v in p.view_times[count:] if v["turn"]["id"] > t["id"])
            # A side's last answer leads to the game's own one-second pause
            # (the other side's opening) or the analysis: not the tap's time.
            if after["turn"]["side"] == t["side"] and after["turn"]["asked"] != "nothing":
                latencies.append(arrived - sent)
            acted = True
        # The real page: it answers its own turns by tapping.
        if page is not None:
            state = await page.evaluate("document.body.dataset.turn || ''")
            if state == "option":
                if not os.path.exists(os.path.join(args.out, "phone-turn.png")):
                    await page.screenshot(os.path.join(args.out, "phone-turn.png"))
                await ChromiumPhone(page).tap("#options button")
                await page.wait_for("document.body.dataset.turn !== 'option'", 10, "the page's tap taken")
                acted = True
            elif state == "anykey":
                await ChromiumPhone(page).tap("#go")
                await page.wait_for("document.body.dataset.turn !== 'anykey'", 10, "the page's tap taken")
                acted = True
        if not acted:
            await asyncio.sleep(0.05)
    else:
        raise AssertionError("the game did not reach the results")

    FAILURES.check("every announcement taken from a phone", announcements >= 3, str(announcements))
    protocol_players = 3 if page is not None else 4
    FAILURES.check("the protocol phones' questions checked against the TV",
                   questions_checked == 3 * protocol_players, str(questions_checked))
    FAILURES.check("a phone was reloaded mid-game", reloaded)

    # The page itself, reloaded in the results, keeps its seat.
    if page is not None:
        await page.send("Page.reload")
        await page.wait_for("document.getElementById('you').textContent === 'Sei DORA'", 20,
                            "the page's seat after a reload")
        await page.wait_for("document.querySelectorAll('#lines li').length === 3", 20, "the page's results")
        await page.screenshot(os.path.join(args.out, "phone-results.png"))

    # Each phone's lines scroll on the TV: watched for a while.
    seen = set()
    wanted = set()
    for p in everyone:
        for line in p.view["lines"]:
            wanted.add(line.strip())
    watch_until = time.monotonic() + 40
    while time.monotonic() < watch_until and not wanted <= seen:
        for row in tv.rows():
            seen.add(row.strip())
        await asyncio.sleep(0.2)
    FAILURES.check("every phone's result lines scroll on the TV", wanted <= seen, str(wanted - seen))

    # ESC on the computer ends every phone.
    tv.key("Escape")
    await until(lambda: all(p.closed for p in everyone), 15, "every phone closed")
    FAILURES.check("every phone was told the end", all(p.view["phase"] == "over" for p in everyone))
    if page is not None:
        await page.wait_for("document.body.dataset.phase === 'over'", 15, "the page's end")
        text = await page.evaluate("document.getElementById('msg').textContent")
        FAILURES.check("the page says the game is over", text == "Fine del gioco.", text)
        await page.close()
        browser.__exit__(None, None, None)
    status = await until(lambda: tv.status(), 15, "the game's exit")
    FAILURES.check("the game ended with status 0", status == "0", status)
    report_latencies(latencies)


def report_latencies(latencies):
    latencies = sorted(latencies)
    FAILURES.check("taps were timed", latencies)
    if not latencies:
        return
    note("tap to the game's next turn on the phone, over loopback, %d taps: median %.1f ms, "
         "99th percentile %.1f ms, most %.1f ms" % (
             len(latencies), 1000 * statistics.median(latencies),
             1000 * latencies[min(len(latencies) - 1, int(0.99 * len(latencies)))], 1000 * latencies[-1]))


# ---------------------------------------------------------------- alone


async def alone(args):
    tv, port, code = await start_tv(args, "alone")
    try:
        # A watcher sees the game but takes no seat: the game is the keyboard's.
        w = await Phone(port, code).connect()
        await until(lambda: w.view, 10, "a view")
        tv.key("Enter")  # the key that starts is not the game's
        rows = await until(lambda: (lambda r: r if "Quanti uomini" in "".join(r) else None)(tv.rows()), 20,
                           "the setup screen")
        compare("the setup screen, nobody seated", rows, reference(args, []))
        for key, keys in (("1", ["1"]), ("2", ["1", "2"]), ("0", ["1", "2", "0"])):
            tv.key(key)
            await asyncio.sleep(0.5)
            compare("after the keyboard's %s" % key, tv.rows(), reference(args, keys))
        # A second game on the same port: refused before it takes a display.
        second = testkit.run([args.binary, "--terminal", "--phones=127.0.0.1:%d" % port], check=False,
                             stdin=subprocess.DEVNULL, env=dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8"))
        FAILURES.check("a port already taken: status 1 and why", second.returncode == 1 and
                       second.stderr.startswith("amoricompatibilimetro: cannot listen for the phones on 127.0.0.1 "
                                                "port %d (" % port), second.stderr)
        await w.send("join M late")
        await until(lambda: w.refusals, 10, "the refusal of a late seat")
        FAILURES.check("no seat once the game started", w.view["you"] is None and "cominciata" in w.refusals[-1])
        tv.key("Escape")
        status = await until(lambda: tv.status(), 15, "the game's exit")
        FAILURES.check("ESC in the question count: status 0", status == "0", status)
        await until(lambda: w.closed, 10, "the watcher closed")
    finally:
        tv.stop()


# ---------------------------------------------------------------- quiet


async def quiet(args):
    tv, port, code = await start_tv(args, "quiet")
    try:
        talker = await Phone(port, code).connect()
        silent = await Phone(port, code).connect()
        await until(lambda: talker.view and silent.view, 10, "the views")
        started = time.monotonic()
        while not silent.closed and time.monotonic() - started < 140:
            await talker.send("ping")  # as the page does, if every 30 s
            await asyncio.sleep(5)
        took = time.monotonic() - started
        FAILURES.check("a phone silent for 2 minutes is closed", silent.closed and 118 <= took <= 130, "%.1f s" % took)
        FAILURES.check("a phone that pings stays", not talker.closed)
        note("a silent phone: closed after %.1f s; one that pinged every 5 s: still open" % took)
        tv.key("Enter")
        await until(lambda: "Quanti uomini" in "".join(tv.rows()), 20, "the setup screen")
        tv.key("Escape")  # ignored here: the game waits for the count of men
        compare("the setup screen after the quiet", tv.rows(), reference(args, []))
    finally:
        tv.stop()


# ---------------------------------------------------------------- hostile


async def raw_http(port, data, wait=2.0):
    reader, writer = await asyncio.open_connection("127.0.0.1", port)
    writer.write(data)
    await writer.drain()
    try:
        reply = await asyncio.wait_for(reader.read(4096), wait)
    except asyncio.TimeoutError:
        reply = b"(no answer)"
    except ConnectionError:
        reply = b"(reset)"
    writer.close()
    return reply


async def refused(port, path, origin=None):
    try:
        ws = await websockets.connect("ws://127.0.0.1:%d%s" % (port, path),
                                      origin=origin or "http://127.0.0.1:%d" % port, ping_interval=None)
        await ws.close()
        return None
    except websockets.InvalidStatusCode as e:
        return e.status_code


async def hostile(args):
    await on_tv(args, "hostile", hostile_on)


async def hostile_on(args, tv, port, code):
    screen = tv.rows()
    # Without the code: the join page only, no WebSocket.
    for path in ("/", "/page.js", "/page.css"):
        reply = await raw_http(port, b"GET %s HTTP/1.1\r\nHost: x\r\n\r\n" % path.encode())
        FAILURES.check("%s is served without the code" % path, reply.startswith(b"HTTP/1.1 200"), reply[:40])
    for path in ("/../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/page.js/../../../etc/passwd", "//etc/passwd",
                 "/index.html", "/ws", "/%00", "/page.js%00.html", "/PAGE.JS"):
        reply = await raw_http(port, b"GET %s HTTP/1.1\r\nHost: x\r\n\r\n" % path.encode())
        FAILURES.check("%s outside the table: 404" % path, reply.startswith(b"HTTP/1.1 404"), reply[:40])
    reply = await raw_http(port, b"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc")
    FAILURES.check("a POST: 405", reply.startswith(b"HTTP/1.1 405"), reply[:40])
    reply = await raw_http(port, b"GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + b"a" * 8000 + b"\r\n\r\n")
    FAILURES.check("8 KB of headers: 400", reply.startswith(b"HTTP/1.1 400"), reply[:40])
    reply = await raw_http(port, b"NONSENSE\r\n\r\n")
    FAILURES.check("a line that is no request: 400", reply.startswith(b"HTTP/1.1 400"), reply[:40])
    note("paths outside the table, a POST, 8 KB of headers, garbage: 404, 405, 400, 400")

    status = await refused(port, "/ws")
    FAILURES.check("a WebSocket without the code: refused", status == 403, str(status))
    origin = await refused(port, "/ws?c=" + code, origin="http://evil.example")
    FAILURES.check("another Origin: refused", origin == 403, str(origin))
    host = await refused(port, "/ws?c=" + code, origin="http://localhost.evil:%d" % port)
    FAILURES.check("an Origin that is not this address: refused", host == 403, str(host))
    wrong = [await refused(port, "/ws?c=WRONG%d" % i) for i in range(4)]
    FAILURES.check("wrong codes: refused", wrong == [403] * 4, str(wrong))
    # Five wrong ones in the minute (the one without a code counted): then
    # even the right code is refused for the rest of the minute.
    blocked = await refused(port, "/ws?c=" + code)
    FAILURES.check("the sixth try of a minute: 429", blocked == 429, str(blocked))
    note("no code 403, another Origin 403, wrong codes 403 x4, then the right code 429 for a minute")

    # While the minute of wrong codes runs, the checks that need no WebSocket.
    # Slow headers: closed after about 10 s.
    reader, writer = await asyncio.open_connection("127.0.0.1", port)
    writer.write(b"GET / HTTP/1.1\r\nHost: x\r\n")
    await writer.drain()
    started = time.monotonic()
    try:
        data = await asyncio.wait_for(reader.read(100), 20)
    except asyncio.TimeoutError:
        data = None
    took = time.monotonic() - started
    FAILURES.check("slow headers closed in about 10 s", data == b"" and 9 <= took <= 13, "%r after %.1f s" % (
        data, took))
    note("slow headers: closed after %.1f s" % took)

    # 1,000 connections at once: the game plays on.
    conns = []
    for _ in range(1000):
        try:
            conns.append(await asyncio.wait_for(asyncio.open_connection("127.0.0.1", port), 5))
        except (OSError, asyncio.TimeoutError):
            break
    # Those past the allowed are closed as they come: counted for up to 5 s
    # (the held ones close only after their 10 s for headers).
    shut = set()
    for _ in range(10):
        await asyncio.sleep(0.5)
        for i, (reader, writer) in enumerate(conns):
            if i in shut:
                continue
            try:
                if await asyncio.wait_for(reader.read(1), 0.001) == b"":
                    shut.add(i)
            except asyncio.TimeoutError:
                pass
            except ConnectionError:
                shut.add(i)
        if len(shut) >= len(conns) - 40:
            break
    closed = len(shut)
    note("1,000 connections at once: %d opened, %d closed by the server at once" % (len(conns), closed))
    FAILURES.check("all but the 40 allowed from one address closed at once", closed >= len(conns) - 40, str(closed))
    FAILURES.check("the TV unchanged while flooded", tv.rows() == screen)
    for reader, writer in conns:
        writer.close()
    # Once they are gone, the server answers again.
    served = None
    for _ in range(50):
        try:
            served = await raw_http(port, b"GET / HTTP/1.1\r\nHost: x\r\n\r\n", wait=3)
        except ConnectionError:
            served = None
        if served and served.startswith(b"HTTP/1.1 200"):
            break
        await asyncio.sleep(0.2)
    FAILURES.check("the server answers once the flood has gone", served and served.startswith(b"HTTP/1.1 200"))

    # Wait out the minute of wrong codes.
    await until_async(lambda: right_code_works(port, code), 75, "the right code again")

    p = await Phone(port, code).connect()
    await until(lambda: p.view, 10, "a view")
    # Markup and invalid names.
    await p.send("join M <img src=x onerror=alert(1)>")
    await until(lambda: p.token, 10, "a seat")
    FAILURES.check("markup in a name is the name, upper-cased, kept to ten",
                   p.view["you"]["name"] == "ERROR=ALERT(1)>"[-10:], p.view["you"]["name"])
    w = await Phone(port, code).connect()
    await until(lambda: w.view, 10, "a view")
    await w.send("join F caf\u20ac")
    await until(lambda: w.refusals, 10, "a refusal")
    FAILURES.check("a character the game lacks: refused", "carattere" in w.refusals[-1], w.refusals[-1])
    await w.send("join M " + "<IMG SRC=X ONERROR=ALERT(1)>")
    await until(lambda: len(w.refusals) >= 2, 10, "a refusal")
    FAILURES.check("the same name on the same side: Rifai!", w.refusals[-1] == "Rifai!", w.refusals[-1])
    note("markup in a name: seated as %r (sent as JSON text, shown with textContent); "
         "a euro sign: refused; the same name again: Rifai!" % p.view["you"]["name"])

    # A stolen token: one digit changed.
    thief = await Phone(port, code).connect()
    await until(lambda: thief.view, 10, "a view")
    stolen = p.token[:-1] + ("0" if p.token[-1] != "0" else "1")
    await thief.send("back " + stolen)
    await until(lambda: thief.refusals, 10, "a refusal")
    FAILURES.check("a stolen token: refused", thief.view["you"] is None and "posto" in thief.refusals[-1])
    note("a changed seat token: refused with %r" % thief.refusals[-1])

    # Oversized, fragmented, invalid UTF-8 frames.
    big = await Phone(port, code).connect()
    await until(lambda: big.view, 10, "a view")
    await big.send("join F " + "a" * 2000)
    await until(lambda: big.closed, 10, "the oversized frame's close")
    FAILURES.check("a frame over 1 KB: closed with 1009", big.close_code == 1009, str(big.close_code))
    frag = await Phone(port, code).connect()
    await until(lambda: frag.view, 10, "a view")
    await frag.ws.send(iter(["join F ", "fra", "mmenti"]))
    await until(lambda: frag.token, 10, "a seat from fragments")
    FAILURES.check("a message in fragments is one message", frag.view["you"]["name"] == "FRAMMENTI")
    frag2 = await Phone(port, code).connect()
    await until(lambda: frag2.view, 10, "a view")
    await frag2.ws.send(iter(["join F "] + ["a" * 200] * 6))
    await until(lambda: frag2.closed, 10, "the oversized fragments' close")
    FAILURES.check("fragments over 1 KB in all: closed with 1009", frag2.close_code == 1009, str(frag2.close_code))
    bad = await Phone(port, code).connect()
    await until(lambda: bad.view, 10, "a view")
    await raw_frame(bad.ws, b"join F \xc3\x28")
    await until(lambda: bad.closed, 10, "the invalid UTF-8's close")
    FAILURES.check("invalid UTF-8 in a text frame: closed with 1007", bad.close_code == 1007, str(bad.close_code))
    binary = await Phone(port, code).connect()
    await until(lambda: binary.view, 10, "a view")
    await binary.ws.send(b"join F bin")
    await until(lambda: binary.refusals, 10, "a refusal")
    FAILURES.check("a binary frame: refused", binary.refusals[-1] == "Messaggio non valido.")
    note("2,000-byte frame: closed 1009; fragments of 1,207 bytes: closed 1009; fragments of 16: one message; "
         "invalid UTF-8: closed 1007; a binary frame: refused")

    # 10,000 messages in a burst.
    flood = await Phone(port, code).connect()
    await until(lambda: flood.view, 10, "a view")
    started = time.monotonic()
    sent = 0
    try:
        for i in range(10000):
            await flood.ws.send("key 1")
            sent += 1
    except websockets.ConnectionClosed:
        pass
    await until(lambda: flood.closed, 20, "the flood's close")
    note("10,000 messages in a burst: %d sent before the server closed it (%s), %d refusals, in %.2f s" % (
        sent, flood.close_code, len(flood.refusals), time.monotonic() - started))
    FAILURES.check("a flood: closed with 1008 after its refusals", flood.close_code == 1008 and flood.refusals,
                   str(flood.close_code))

    # The game still starts and plays on: the seated phone starts it.
    await until(lambda: not p.closed, 1, "the seated phone")
    await p.send("start")
    await until(lambda: p.mine() and p.view["turn"]["asked"] == "number", 20, "the number turn")
    rows = await until(lambda: (lambda r: r if "Risposta: 10" in "".join(r) else None)(tv.rows()), 10, "setup")
    # Seated: the markup man and the woman of the fragments.
    compare("the setup screen after the flood", rows, reference(args, ["1", "1"]))
    tv.key("Escape")
    status = await until(lambda: tv.status(), 15, "the game's exit")
    FAILURES.check("ESC in the question count ends the game, status 0", status == "0", status)


async def until_async(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if await condition():
            return True
        await asyncio.sleep(1)
    raise AssertionError("timed out waiting for " + what)


async def right_code_works(port, code):
    return await refused(port, "/ws?c=" + code) is None


async def raw_frame(ws, payload):
    """A text frame whose bytes are not checked on the way out."""
    from websockets.frames import Frame, OP_TEXT
    await ws.write_frame(True, OP_TEXT, payload)


# ---------------------------------------------------------------- nine


async def nine(args):
    await on_tv(args, "nine", nine_on)


async def nine_on(args, tv, port, code):
    await asyncio.sleep(1)
    rss_before = tv.rss_kib()
    players = []
    for side in "MF":
        for i in range(9):
            p = await Phone(port, code).connect()
            await until(lambda: p.view, 10, "a view")
            await p.send("join %s %s%d" % (side, "UOMO" if side == "M" else "DONNA", i + 1))
            await until(lambda: p.token, 10, "a seat")
            players.append(p)
    full = await Phone(port, code).connect()
    await until(lambda: full.view, 10, "a view")
    await full.send("join F decima")
    await until(lambda: full.refusals, 10, "the refusal")
    FAILURES.check("a tenth woman is told the group is full", full.refusals[-1] == "Le donne sono già nove.",
                   full.refusals[-1])
    await full.close()
    watchers = []
    for _ in range(10):
        w = await Phone(port, code).connect()
        await until(lambda: w.view, 10, "a view")
        watchers.append(w)
    await asyncio.sleep(2)
    rss_after = tv.rss_kib()
    note("memory: %d KiB before the phones, %d KiB with 28 connected: %.1f KiB a phone" % (
        rss_before, rss_after, (rss_after - rss_before) / 28))
    # Four more make 32 phones, the most at once: a 33rd is refused.
    extra = []
    for _ in range(4):
        e = await Phone(port, code).connect()
        await until(lambda: e.view, 10, "a view")
        extra.append(e)
    status = await refused(port, "/ws?c=" + code)
    FAILURES.check("a 33rd phone at once: 503", status == 503, str(status))
    note("32 phones connected at once; the 33rd refused with %s" % status)
    for e in extra:
        await e.close()
    cpu0, t0 = tv.cpu_seconds(), time.monotonic()
    await asyncio.sleep(10)
    note("CPU while 18 phones and 10 watchers wait on the joining screen: %.2f %% of a core" % (
        100 * (tv.cpu_seconds() - cpu0) / (time.monotonic() - t0)))
    await players[0].send("start")
    await until(lambda: players[0].mine() and players[0].view["turn"]["asked"] == "number", 20, "the number turn")
    cpu0, t0 = tv.cpu_seconds(), time.monotonic()
    await asyncio.sleep(10)
    note("CPU while the game waits for the first phone's number, 28 phones connected: %.2f %% of a core" % (
        100 * (tv.cpu_seconds() - cpu0) / (time.monotonic() - t0)))
    await players[0].send("count 21")
    answered = 0
    latencies = []
    deadline = time.monotonic() + 480
    while time.monotonic() < deadline and not all(p.view["lines"] for p in players):
        acted = False
        for p in players:
            t = p.mine()
            if not t:
                continue
            count = len(p.view_times)
            sent = time.monotonic()
            await p.send("go" if t["asked"] == "anykey" else "key %d" % (1 + answered % 4))
            answered += t["asked"] == "option"
            await until(lambda: any(v["turn"]["id"] > t["id"] for _, v in p.view_times[count:]), 15,
                        "the game taking the tap")
            arrived, after = next((when, v) for when, v in p.view_times[count:] if v["turn"]["id"] > t["id"])
            if after["turn"]["side"] == t["side"] and after["turn"]["asked"] != "nothing":
                latencies.append(arrived - sent)
            acted = True
        if not acted:
            await asyncio.sleep(0.02)
    FAILURES.check("18 players answered 21 questions each from their phones", answered == 18 * 21, str(answered))
    report_latencies(latencies)
    FAILURES.check("every player got their result lines", all(len(p.view["lines"]) == 10 for p in players))
    # Each watcher hears of the results over its own connection, maybe a
    # moment after the last player has: waited for, then checked.
    try:
        await until(lambda: all(w.view["turn"]["asked"] == "results" for w in watchers), 10, "the watchers' results")
    except AssertionError:
        pass  # the check below says what they saw
    FAILURES.check("the watchers saw the results phase and no player's lines",
                   all(w.view["lines"] == [] and w.view["turn"]["asked"] == "results" for w in watchers))
    cpu0, t0 = tv.cpu_seconds(), time.monotonic()
    await asyncio.sleep(10)
    note("CPU during the results show with 28 phones connected: %.2f %% of a core" % (
        100 * (tv.cpu_seconds() - cpu0) / (time.monotonic() - t0)))
    # "Fine" on a phone that is not the first: refused; on the first: the end.
    await players[1].send("end")
    await until(lambda: players[1].refusals, 10, "the refusal of a second phone's Fine")
    await players[0].send("end")
    everyone = players + watchers
    await until(lambda: all(p.closed for p in everyone), 15, "every phone closed")
    FAILURES.check("the first phone's Fine ended every phone and watcher",
                   all(p.view["phase"] == "over" for p in everyone))
    status = await until(lambda: tv.status(), 15, "the game's exit")
    FAILURES.check("the game ended with status 0", status == "0", status)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=["game", "alone", "quiet", "hostile", "nine"])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--reference", required=True)
    parser.add_argument("--chromium", default="")
    parser.add_argument("--out", default=tempfile.mkdtemp(prefix="amori-party-"))
    args = parser.parse_args()
    testkit.need("tmux", "tmux")
    os.makedirs(args.out, exist_ok=True)
    run = {"game": play_game, "alone": alone, "quiet": quiet, "hostile": hostile, "nine": nine}[args.case]
    asyncio.run(asyncio.wait_for(run(args), 540))
    with open(os.path.join(args.out, "report.txt"), "w") as f:
        f.write("\n".join(REPORT) + "\n")
    FAILURES.finish("party %s: played as the phones would play it" % args.case)


if __name__ == "__main__":
    main()
