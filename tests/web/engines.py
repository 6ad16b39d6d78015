"""The page's browsers behind one small interface, so one walk through the
game drives all three: Chromium through its DevTools protocol (devtools.py),
Firefox through its own WebDriver BiDi remote agent (a client of a few
commands over python3-websockets; Debian has no geckodriver), and WebKitGTK
through WebKitWebDriver and its MiniBrowser, spoken to by Debian's
python3-selenium, under an Xvfb of its own.

Every driver gives: goto(url), reload(), evaluate(expression) (promises
awaited, the value as JSON gives it), wait_for(), key() in the DevTools
terms page_game.Keyboard uses, click(x, y) with the mouse and tap(x, y) with
a finger in CSS pixels, the latter where the engine's driver can send touches
(`can_tap`; `no_tap_reason` otherwise),
screenshot(path), version, errors(): the console's errors and uncaught
exceptions since the driver started, and server_options: what the test's
server adds to the site for the driver.

Invariants: every browser runs with a fresh profile in a temporary folder,
listens on 127.0.0.1 on a port the system picks, and is stopped, with its
Xvfb, on leaving its `with` block; a missing engine is reported by
`missing()` with the package to install, never by a failure.
"""

import asyncio
import glob
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

# DevTools' modifier bits, as page_game.Keyboard gives them.
ALT, CTRL, META, SHIFT = 1, 2, 4, 8

# WebDriver's code points for keys without a character (Enter as the main
# keyboard's, "Return": WebDriver's own "Enter" is the keypad's).
WEBDRIVER_KEYS = {"Enter": "\ue006", "Escape": "\ue00c", "Backspace": "\ue003", "Tab": "\ue004",
                  "ArrowLeft": "\ue012", "ArrowUp": "\ue013", "ArrowRight": "\ue014", "ArrowDown": "\ue015",
                  "F1": "\ue031"}
WEBDRIVER_MODIFIERS = ((SHIFT, "\ue008"), (CTRL, "\ue009"), (ALT, "\ue00a"), (META, "\ue03d"))

# WebKitGTK's MiniBrowser, in the library folder of the machine's architecture.
MINIBROWSER = next(iter(sorted(glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser"))), "")

# An expression's value through JSON, so every driver returns the same
# plain values (undefined as None).
def as_json(expression):
    return ("Promise.resolve((%s)).then(v => JSON.stringify(v === undefined ? null : v))" % expression)


class Waiting:
    """wait_for over evaluate, as the DevTools page has it."""

    async def wait_for(self, expression, timeout=20, what=None):
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = await self.evaluate(expression)
            except RuntimeError:
                value = None  # the page is being replaced: ask again
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for " + (what or expression))
            await asyncio.sleep(0.05)


def webdriver_key_actions(key, modifiers):
    value = WEBDRIVER_KEYS.get(key, key)
    held = [code for bit, code in WEBDRIVER_MODIFIERS
            if modifiers & bit and not (bit == SHIFT and len(key) == 1)]
    return ([{"type": "keyDown", "value": m} for m in held] +
            [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}] +
            [{"type": "keyUp", "value": m} for m in reversed(held)])


def pointer_actions(x, y, kind="touch"):
    return {"type": "pointer", "id": kind, "parameters": {"pointerType": kind},
            "actions": [{"type": "pointerMove", "x": int(round(x)), "y": int(round(y)), "origin": "viewport"},
                        {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": 50},
                        {"type": "pointerUp", "button": 0}]}


def missing(engine, chromium=""):
    """Why the engine cannot run here, or None."""
    if engine == "chromium":
        if not chromium or not os.access(chromium, os.X_OK):
            return "Chromium not found (install chromium)"
        try:
            import websockets  # noqa: F401
        except ImportError:
            return "no DevTools client for this Python (install python3-websockets)"
    elif engine == "firefox":
        if not shutil.which("firefox-esr") and not shutil.which("firefox"):
            return "Firefox not found (install firefox-esr)"
        try:
            import websockets  # noqa: F401
        except ImportError:
            return "no WebDriver BiDi client for this Python (install python3-websockets)"
    elif engine == "webkit":
        if not shutil.which("WebKitWebDriver"):
            return "WebKitWebDriver not found (install webkit2gtk-driver)"
        if not MINIBROWSER or not os.access(MINIBROWSER, os.X_OK):
            return "WebKitGTK's MiniBrowser not found (install webkit2gtk-driver)"
        if not shutil.which("Xvfb"):
            return "Xvfb not found (install xvfb)"
        try:
            import selenium  # noqa: F401
        except ImportError:
            return "no WebDriver client for this Python (install python3-selenium)"
    return None


# Chromium: the DevTools page the other page tests use, with what the
# walk needs besides.
class ChromiumEngine:
    name = "chromium"
    can_tap = True
    server_options = {}

    def __init__(self, binary):
        from devtools import Chromium
        self.browser = Chromium(binary)
        self.page = None

    async def __aenter__(self):
        from devtools import Page
        self.browser.__enter__()
        self.version = subprocess.run([self.browser.binary, "--version"], capture_output=True,
                                      text=True).stdout.strip()
        self.page = await Page.connect(self.browser.page_socket())
        for domain in ("Page", "Runtime", "Log"):
            await self.page.send(domain + ".enable")
        await self.page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        return self

    async def __aexit__(self, *exc):
        await self.page.close()
        self.browser.__exit__(*exc)

    async def goto(self, url):
        await self.page.send("Page.navigate", url=url)

    async def reload(self):
        await self.page.send("Page.reload")

    async def evaluate(self, expression):
        return json.loads(await self.page.evaluate(as_json(expression)))

    async def wait_for(self, expression, timeout=20, what=None):
        return await Waiting.wait_for(self, expression, timeout, what)

    async def key(self, key, code=None, text=None, key_code=0, modifiers=0):
        await self.page.key(key, code, text=text, key_code=key_code, modifiers=modifiers)

    async def tap(self, x, y):
        await self.page.tap(x, y)

    async def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            await self.page.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    async def screenshot(self, path):
        await self.page.screenshot(path)

    async def errors(self):
        found = []
        for event in self.page.events:
            method, params = event["method"], event.get("params", {})
            if method == "Runtime.exceptionThrown":
                found.append(json.dumps(params.get("exceptionDetails", {}))[:300])
            elif method == "Runtime.consoleAPICalled" and params.get("type") == "error":
                found.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params["args"]))
            elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
                found.append(params["entry"].get("text", ""))
        return found


# Firefox: its WebDriver BiDi remote agent, a session of a few commands.
class FirefoxEngine(Waiting):
    name = "firefox"
    can_tap = True
    server_options = {}

    def __init__(self):
        self.binary = shutil.which("firefox-esr") or shutil.which("firefox")
        self.profile = tempfile.mkdtemp(prefix="amori-firefox-")
        self.process = None
        self.socket = None
        self.next_id = 0
        self.pending = {}
        self.log = []

    async def __aenter__(self):
        import websockets
        self.version = subprocess.run([self.binary, "--version"], capture_output=True, text=True).stdout.strip()
        with open(os.path.join(self.profile, "user.js"), "w") as prefs:
            # No first-run pages, updates or telemetry talking to the network.
            for name, value in (("browser.shell.checkDefaultBrowser", "false"),
                                ("app.update.disabledForTesting", "true"),
                                ("datareporting.policy.dataSubmissionEnabled", "false"),
                                ("toolkit.telemetry.reportingpolicy.firstRun", "false"),
                                ("browser.startup.homepage_override.mstone", '"ignore"')):
                prefs.write("user_pref(%s, %s);\n" % (json.dumps(name), value))
        self.stderr = open(os.path.join(self.profile, "stderr.txt"), "w+")
        self.process = subprocess.Popen(
            [self.binary, "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port=0", "--remote-allow-hosts=127.0.0.1", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=self.stderr, env=dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1"))
        deadline = time.monotonic() + 60
        address = None
        while address is None:
            if self.process.poll() is not None:
                raise RuntimeError("firefox exited at once (status %d)" % self.process.returncode)
            if time.monotonic() > deadline:
                raise RuntimeError("firefox did not open its WebDriver BiDi port")
            self.stderr.seek(0)
            found = re.search(r"WebDriver BiDi listening on (ws://\S+)", self.stderr.read())
            address = found and found.group(1)
            await asyncio.sleep(0.1)
        self.socket = await websockets.connect(address + "/session", max_size=None, ping_interval=None)
        self.reader = asyncio.ensure_future(self._read())
        await self.send("session.new", capabilities={"alwaysMatch": {"acceptInsecureCerts": False}})
        await self.send("session.subscribe", events=["log.entryAdded"])
        tree = await self.send("browsingContext.getTree", maxDepth=0)
        self.context = tree["contexts"][0]["context"]
        await self.send("browsingContext.setViewport", context=self.context,
                        viewport={"width": 1280, "height": 800})
        return self

    async def __aexit__(self, *exc):
        try:
            await asyncio.wait_for(self.send("session.end"), 5)
        except Exception:
            pass
        self.reader.cancel()
        await self.socket.close()
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.stderr.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    async def _read(self):
        async for message in self.socket:
            data = json.loads(message)
            if data.get("id") in self.pending:
                self.pending.pop(data["id"]).set_result(data)
            elif data.get("method") == "log.entryAdded":
                self.log.append(data["params"])

    async def send(self, method, timeout=60, **params):
        self.next_id += 1
        future = asyncio.get_running_loop().create_future()
        self.pending[self.next_id] = future
        await self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        reply = await asyncio.wait_for(future, timeout)
        if reply.get("type") == "error":
            raise RuntimeError("%s: %s %s" % (method, reply.get("error"), reply.get("message")))
        return reply.get("result", {})

    async def goto(self, url):
        await self.send("browsingContext.navigate", context=self.context, url=url, wait="none")

    async def reload(self):
        await self.send("browsingContext.reload", context=self.context, wait="none")

    async def evaluate(self, expression):
        reply = await self.send("script.evaluate", expression=as_json(expression),
                                target={"context": self.context}, awaitPromise=True, resultOwnership="none")
        if reply.get("type") != "success":
            raise RuntimeError("page script failed: %s" % reply.get("exceptionDetails", reply))
        return json.loads(reply["result"]["value"])

    async def key(self, key, code=None, text=None, key_code=0, modifiers=0):
        await self.send("input.performActions", context=self.context,
                        actions=[{"type": "key", "id": "keyboard", "actions": webdriver_key_actions(key, modifiers)}])

    async def tap(self, x, y, kind="touch"):
        await self.send("input.performActions", context=self.context, actions=[pointer_actions(x, y, kind)])
        await self.send("input.releaseActions", context=self.context)

    async def click(self, x, y):
        await self.tap(x, y, "mouse")

    async def screenshot(self, path):
        import base64
        shot = await self.send("browsingContext.captureScreenshot", context=self.context)
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    async def errors(self):
        return ["%s: %s" % (entry.get("type"), entry.get("text")) for entry in self.log
                if entry.get("level") == "error"]


# Errors a page's scripts meet, kept by the page itself where the driver
# cannot read the console (WebKitGTK's WebDriver has no log): a script the
# test's server puts first in the page's head.
CONSOLE_WATCH_JS = b"""(function() {
  var seen = window.amoriConsoleErrors = [];
  window.addEventListener('error', function(e) {
    seen.push('error: ' + (e.message || (e.target && (e.target.src || e.target.href)) || 'a resource'));
  }, true);
  window.addEventListener('unhandledrejection', function(e) { seen.push('unhandled rejection: ' + e.reason); });
  document.addEventListener('securitypolicyviolation', function(e) {
    seen.push('policy: ' + e.violatedDirective + ' ' + e.blockedURI);
  });
  var error = console.error;
  console.error = function() {
    seen.push('console.error: ' + Array.prototype.join.call(arguments, ' '));
    return error.apply(console, arguments);
  };
})();
"""


def free_port():
    import socket
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


# WebKitGTK: WebKitWebDriver, on an Xvfb of this driver's own, starts its
# MiniBrowser for the session.
class WebKitEngine(Waiting):
    name = "webkit"
    # WebKitGTK's WebDriver takes touch actions but sends them as the mouse
    # (pointerType "mouse", no touch events): no finger to test with.
    can_tap = False
    no_tap_reason = "WebKitWebDriver on GTK sends touch actions as mouse input, no touch events"
    # The page's console is read through CONSOLE_WATCH_JS.
    server_options = {"inject": b'<script src="console-watch.js"></script>',
                      "extra": {"console-watch.js": ("text/javascript", CONSOLE_WATCH_JS)}}

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="amori-webkit-")
        self.xvfb = None
        self.service = None
        self.driver = None
        self.seen = []

    async def __aenter__(self):
        from selenium import webdriver
        from selenium.webdriver.webkitgtk.options import Options
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24",
                                      "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            display = pipe.readline().strip()
        if not display:
            raise RuntimeError("Xvfb gave no display")
        environment = dict(os.environ, DISPLAY=":" + display)
        environment.pop("WAYLAND_DISPLAY", None)
        self.log = open(os.path.join(self.folder, "webdriver.log"), "w")
        port = free_port()
        self.service = subprocess.Popen(["WebKitWebDriver", "--host=127.0.0.1", "--port=%d" % port],
                                        env=environment, stdout=self.log, stderr=subprocess.STDOUT)
        options = Options()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        deadline = time.monotonic() + 30
        while True:
            try:
                self.driver = await asyncio.to_thread(webdriver.Remote, "http://127.0.0.1:%d" % port,
                                                      options=options)
                break
            except Exception:
                if self.service.poll() is not None or time.monotonic() > deadline:
                    raise
                await asyncio.sleep(0.2)
        self.driver.set_script_timeout(60)
        self.driver.set_window_rect(0, 0, 1280, 800)
        self.version = "WebKitGTK %s (MiniBrowser)" % self.driver.capabilities.get("browserVersion", "?")
        return self

    async def __aexit__(self, *exc):
        if self.driver:
            try:
                await asyncio.to_thread(self.driver.quit)
            except Exception:
                pass
        for process in (self.service, self.xvfb):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    async def keep_errors(self):
        """The leaving page's errors, kept before the page goes."""
        try:
            self.seen += await self.evaluate("window.amoriConsoleErrors || []")
        except RuntimeError:
            pass

    async def goto(self, url):
        await self.keep_errors()
        # Classic WebDriver waits for the load; the page's own waits follow.
        await asyncio.to_thread(self.driver.get, url)

    async def reload(self):
        await self.keep_errors()
        await asyncio.to_thread(self.driver.refresh)

    async def evaluate(self, expression):
        from selenium.common.exceptions import WebDriverException
        try:
            text = await asyncio.to_thread(self.driver.execute_script, "return " + as_json(expression))
        except WebDriverException as error:
            raise RuntimeError("page script failed: %s" % error.msg)
        return json.loads(text) if text is not None else None

    async def key(self, key, code=None, text=None, key_code=0, modifiers=0):
        actions = [{"type": "key", "id": "keyboard", "actions": webdriver_key_actions(key, modifiers)}]
        await asyncio.to_thread(self.driver.execute, "actions", {"actions": actions})
        await asyncio.to_thread(self.driver.execute, "clearActionState")

    async def tap(self, x, y):
        raise NotImplementedError(self.no_tap_reason)

    async def click(self, x, y):
        actions = [pointer_actions(x, y, "mouse")]
        await asyncio.to_thread(self.driver.execute, "actions", {"actions": actions})
        await asyncio.to_thread(self.driver.execute, "clearActionState")

    async def screenshot(self, path):
        await asyncio.to_thread(self.driver.save_screenshot, path)

    async def errors(self):
        """The errors of the pages left so far and of this one."""
        try:
            now = await self.evaluate("window.amoriConsoleErrors || []")
        except RuntimeError:
            now = []
        return self.seen + now


def open_engine(engine, chromium=""):
    if engine == "chromium":
        return ChromiumEngine(chromium)
    if engine == "firefox":
        return FirefoxEngine()
    return WebKitEngine()
