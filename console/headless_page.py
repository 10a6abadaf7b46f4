"""Debian's headless Chromium driven over the DevTools protocol, for tests.

The browser speaks the protocol on a pipe (--remote-debugging-pipe: commands
in on descriptor 3, answers and events out on descriptor 4, each a JSON
message ended by a NUL byte), so nothing beyond the browser and the standard
library is needed and no port is opened. A page is opened in a viewport of
exact CSS pixels at a device pixel ratio of 1, so that a screenshot's pixel is
a CSS pixel; a test then waits for what it needs by polling an expression
against a deadline, never by sleeping a fixed time.
"""
import base64
import fcntl
import json
import os
import shutil
import subprocess
import tempfile
import time

BROWSER = shutil.which("chromium")
# Generous: a loaded machine may take long to start the browser and decode tiles.
DEADLINE_SECONDS = 240
POLL_SECONDS = 0.05


def at_descriptors_3_and_4(commands, answers):
    """In the child: the pipe's ends where the browser looks for them (moved
    out of the way first, as either may already sit at 3 or 4); dup2 leaves
    them open across exec, as Python opens every other descriptor to close."""
    commands, answers = fcntl.fcntl(commands, fcntl.F_DUPFD, 10), fcntl.fcntl(answers, fcntl.F_DUPFD, 10)
    os.dup2(commands, 3)
    os.dup2(answers, 4)


class HeadlessPage:
    """One page in a headless Chromium of its own; use with `with`."""

    def __init__(self, width, height):
        self.profile = tempfile.mkdtemp(prefix="ombrith_chromium_")
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()
        self.process = subprocess.Popen(
            [BROWSER, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--mute-audio",
             "--no-first-run", "--force-color-profile=srgb", "--force-device-scale-factor=1",
             "--allow-file-access-from-files", "--remote-debugging-pipe", "--user-data-dir=" + self.profile,
             "--window-size=%d,%d" % (width, height), "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=self.profile,
            close_fds=False, preexec_fn=lambda: at_descriptors_3_and_4(to_browser_read, from_browser_write))
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.pending = b""
        self.next_id = 0
        self.session = None
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                  mobile=False)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        try:
            self.session = None
            self.call("Browser.close")
            self.process.wait(timeout=60)
        except Exception:
            self.process.kill()
            self.process.wait()
        finally:
            os.close(self.to_browser)
            os.close(self.from_browser)
            shutil.rmtree(self.profile, ignore_errors=True)

    def call(self, method, **params):
        """Sends one command (to the page's session once there is one) and
        returns its result; events in between are passed over."""
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if self.session is not None:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            answer = self.read_message()
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError("%s: %s" % (method, answer["error"]))
                return answer["result"]

    def read_message(self):
        while b"\0" not in self.pending:
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self.pending += chunk
        message, self.pending = self.pending.split(b"\0", 1)
        return json.loads(message)

    def open(self, url):
        self.call("Page.navigate", url=url)

    def evaluate(self, expression):
        return self.call("Runtime.evaluate", expression=expression, returnByValue=True)["result"].get("value")

    def wait_for(self, expression):
        """The expression's value once it is truthy; None when the deadline passes first."""
        deadline = time.monotonic() + DEADLINE_SECONDS
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(POLL_SECONDS)
        return None

    def screenshot(self):
        """The viewport as PNG bytes."""
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
