"""A small DevTools protocol client for the page's tests: a local static web
server, a headless Chromium with a fresh profile, and one page driven with
real key events (Input.dispatchKeyEvent).

Everything listens on 127.0.0.1 only, on ports the system picks, and is torn
down on leaving the `with` blocks. Nothing is downloaded: the browser is the
system's Chromium. Every wait polls, its limit what a quiet machine needs
times the tests' patience (testkit.patient).
"""

import asyncio
import base64
import functools
import hashlib
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websockets

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from testkit import patient  # noqa: E402

CHROMIUM_FLAGS = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
]


def reseal(worker, bodies):
    """The service worker's text with the sizes and hashes of the files
    given (name: body) as a build writes them, so that a site changed by a
    test is still a whole build to its worker."""
    for name, body in bodies.items():
        entry = '"%s": [%d, "%s"]' % (name, len(body), hashlib.sha256(body).hexdigest())
        worker, count = re.subn(r'"%s": \[\d+, "[0-9a-f]+"\]' % re.escape(name), lambda _: entry, worker)
        assert count == 1, "%s is not in the service worker's list" % name
    return worker


def reseal_site(folder, names=("index.html",)):
    """Rewrites the site's sw.js for the files named, changed in place."""
    path = os.path.join(folder, "sw.js")
    bodies = {}
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            bodies[name] = f.read()
    with open(path) as f:
        worker = f.read()
    with open(path, "w") as f:
        f.write(reseal(worker, bodies))


class CountingWriter:
    """The answer's stream, counting the bytes sent through it."""

    def __init__(self, stream):
        self.stream, self.sent = stream, 0

    def write(self, data):
        self.sent += len(data)
        return self.stream.write(data)

    def __getattr__(self, name):
        return getattr(self.stream, name)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the site folder; `delay_wasm` holds the .wasm back that many
    seconds, so a test can type while the page is still loading; `missing`
    names files answered with 404; `replaced` maps names to other bodies sent
    in their place; `headers` go with every answer; `extra` maps names to
    (type, body) served beside the folder's files, and `inject` is markup
    put at the start of the page's head, as the file is now (and the service
    worker's list of files told of it). `faults` maps names to a list of
    answers for their first requests, one each, in order: None for the file,
    bytes for another body (sent as the file's type), or "drop" for half the
    file sent under the whole file's length and the connection closed.
    `served` records each answer as (path, status, bytes sent)."""
    delay_wasm = 0.0
    requests = []
    served = []
    missing = ()
    replaced = {}
    headers_to_send = {}
    extra = {}
    inject = b""
    faults = {}

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def do_GET(self):
        type(self).requests.append(self.path)
        self.wfile = CountingWriter(self.wfile)
        try:
            self.answer()
        finally:
            type(self).served.append((self.path, getattr(self, "status", 0), self.wfile.sent))
            self.wfile = self.wfile.stream  # the next request on this connection counts afresh

    def send_response(self, code, message=None):
        self.status = code
        super().send_response(code, message)

    def answer(self):
        if self.path.endswith(".wasm") and self.delay_wasm:
            time.sleep(self.delay_wasm)
        name = self.path.split("?")[0].lstrip("/")
        faults = self.faults.get(name)
        fault = faults.pop(0) if faults else None
        if fault is not None:
            self.send_fault(name, fault)
            return
        if name in self.missing:
            self.send_error(404)
            return
        if name in self.replaced:  # another body under the file's name, as a broken server sends
            body = self.replaced[name]
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        if name in self.extra:
            self.send_body(*self.extra[name])
            return
        if self.inject and name in ("", "index.html"):
            self.send_body("text/html", self.injected_page())
            return
        if self.inject and name == "sw.js":
            with open(os.path.join(self.directory, "sw.js")) as f:
                worker = reseal(f.read(), {"index.html": self.injected_page()})
            self.send_body("text/javascript", worker.encode())
            return
        super().do_GET()

    def injected_page(self):
        with open(os.path.join(self.directory, "index.html"), "rb") as f:
            return f.read().replace(b"<head>", b"<head>" + self.inject, 1)

    def send_fault(self, name, fault):
        content_type = self.guess_type(name)
        if fault == "drop":
            with open(os.path.join(self.directory, name), "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-store")
            self.end_headers()
            self.wfile.write(body[:len(body) // 2])
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(2)
            return
        self.send_body(content_type, fault)

    def send_body(self, content_type, body):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def end_headers(self):
        for name, value in self.headers_to_send.items():
            self.send_header(name, value)
        super().end_headers()

    def log_message(self, *args):
        pass


class StaticServer:
    def __init__(self, folder, delay_wasm=0.0, missing=(), headers=None, replaced=None, extra=None,
                 inject=b"", faults=None):
        handler = type("Handler", (QuietHandler,), {"delay_wasm": delay_wasm, "requests": [], "served": [],
                                                     "missing": tuple(missing),
                                                     "replaced": dict(replaced or {}),
                                                     "headers_to_send": dict(headers or {}),
                                                     "extra": dict(extra or {}), "inject": inject,
                                                     "faults": {k: list(v) for k, v in (faults or {}).items()}})
        self.handler = handler
        self.httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(handler, directory=folder))
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    @property
    def url(self):
        return "http://127.0.0.1:%d/" % self.port

    def __enter__(self):
        self.thread.start()
        return self

    def stop(self):
        """No more answers: the network is gone."""
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None

    def __exit__(self, *exc):
        self.stop()


class Chromium:
    """A headless Chromium with a fresh profile, stopped on exit."""

    def __init__(self, binary):
        self.binary = binary
        self.profile = tempfile.mkdtemp(prefix="amori-chromium-")
        self.process = None

    def __enter__(self):
        flags = CHROMIUM_FLAGS + ["--user-data-dir=" + self.profile]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium refuses to run as root with its sandbox
        self.process = subprocess.Popen([self.binary] + flags + ["about:blank"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + patient(30)
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("chromium exited at once (status %d)" % self.process.returncode)
            if os.path.exists(port_file):
                lines = open(port_file).read().split("\n")
                if len(lines) >= 2 and lines[0].strip():
                    self.port = int(lines[0])
                    return self
            time.sleep(0.05)
        raise RuntimeError("chromium did not open its DevTools port")

    def page_socket(self):
        with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port, timeout=patient(10)) as reply:
            targets = json.load(reply)
        for target in targets:
            if target.get("type") == "page":
                return target["webSocketDebuggerUrl"]
        raise RuntimeError("chromium has no page")

    def process_ids(self):
        """The browser and all its child processes."""
        ids, todo = [], [self.process.pid]
        while todo:
            pid = todo.pop()
            ids.append(pid)
            try:
                with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
                    todo.extend(int(c) for c in f.read().split())
            except OSError:
                pass
        return ids

    def cpu_seconds(self, kind=None):
        """User and system CPU so far of the browser and its children, or
        only of its processes of one --type (such as "renderer")."""
        total, tick = 0.0, os.sysconf("SC_CLK_TCK")
        for pid in self.process_ids():
            try:
                # Chromium rewrites its command lines as one text.
                if kind and ("--type=" + kind).encode() not in open("/proc/%d/cmdline" % pid, "rb").read():
                    continue
                fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
                total += (int(fields[11]) + int(fields[12])) / tick
            except OSError:
                pass
        return total

    def __exit__(self, *exc):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One DevTools session on a page."""

    def __init__(self, socket):
        self.socket = socket
        self.next_id = 0
        self.pending = {}
        self.events = []
        self.reader = asyncio.ensure_future(self._read())

    @classmethod
    async def connect(cls, url):
        socket = await websockets.connect(url, max_size=None, ping_interval=None)
        return cls(socket)

    async def _read(self):
        async for message in self.socket:
            data = json.loads(message)
            if "id" in data and data["id"] in self.pending:
                self.pending.pop(data["id"]).set_result(data)
            elif "method" in data:
                self.events.append(data)

    async def send(self, method, **params):
        self.next_id += 1
        future = asyncio.get_running_loop().create_future()
        self.pending[self.next_id] = future
        await self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        reply = await asyncio.wait_for(future, patient(30))
        if "error" in reply:
            raise RuntimeError("%s: %s" % (method, reply["error"]))
        return reply.get("result", {})

    async def evaluate(self, expression):
        result = await self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                                 awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError("page script failed: %s" % result["exceptionDetails"])
        return result["result"].get("value")

    async def wait_event(self, method, timeout=10):
        """The first event of that kind not yet taken."""
        deadline = time.monotonic() + patient(timeout)
        while True:
            for i, event in enumerate(self.events):
                if event["method"] == method:
                    return self.events.pop(i)
            if time.monotonic() > deadline:
                raise AssertionError("no %s event" % method)
            await asyncio.sleep(0.05)

    async def wait_for(self, expression, timeout=20, what=None):
        deadline = time.monotonic() + patient(timeout)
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

    async def key(self, key, code=None, text=None, key_code=0, modifiers=0):
        """One key press and release, as the keyboard would give them."""
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code or "",
                "windowsVirtualKeyCode": key_code, "nativeVirtualKeyCode": key_code,
                "modifiers": modifiers}
        if text:
            down["text"] = text
            down["unmodifiedText"] = text
        await self.send("Input.dispatchKeyEvent", **down)
        await self.send("Input.dispatchKeyEvent", type="keyUp", key=key, code=code or "",
                        windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code,
                        modifiers=modifiers)

    async def tap(self, x, y):
        """A finger's tap at (x, y) in CSS pixels (touch emulation on)."""
        await self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        await self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    async def screenshot(self, path):
        shot = await self.send("Page.captureScreenshot", format="png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    async def close(self):
        self.reader.cancel()
        await self.socket.close()
