"""The served panel driven from outside: `panelhost serve` under Wine, and
headless Chromium pages showing it, for the tests and the bench.

    host = ServedPanel(dist, ["--close-after", "60", "--status", "status.txt"], cwd=folder)
    page = PanelPage(host.url)
    page.wait_for_cycle(100)
    cycle, width, height, rgb = page.picture()
    page.click(x, y)          # at a panel pixel, through the page, with a real pointer
    page.press(x, y); ...; page.release()   # held meanwhile, the page free for other calls
    page.quit(); rc, out, err = host.wait()

More pages in the same Chromium, each in a window of its own (a second
Chromium costs far more than a window):

    pages = [page] + [PanelPage(host.url, window_of=page) for _ in range(3)]

Run with Debian's /usr/bin/python3 (Selenium is Debian's python3-selenium).
Proxies in the environment are ignored: everything here is on loopback.
"""
import base64
import os
import signal
import subprocess
import time

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder

for name in ("http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"):
    os.environ.pop(name, None)
os.environ["no_proxy"] = os.environ["NO_PROXY"] = "127.0.0.1,localhost"


class DriverError(Exception):
    pass


def program_folder(dist):
    """`dist`, or the short link to it that a deep build makes in the tests'
    folder ($TEST_RUN_ROOT/dist): Wine starts no program whose name is over
    260 characters long."""
    root = os.environ.get("TEST_RUN_ROOT")
    if root and os.path.isdir(os.path.join(root, "dist")):
        return os.path.join(root, "dist")
    return os.path.abspath(dist)


def wait_until(what, check, timeout, step=0.05):
    """check() until it returns something true; DriverError naming `what` when time is up."""
    end = time.monotonic() + timeout
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > end:
            raise DriverError("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(step)


class ServedPanel:
    """`wine DIST/panelhost.exe serve --http ADDR ARGS...` in `cwd`, started and
    waited for until it prints its "serving" line."""

    def __init__(self, dist, args, cwd, http="127.0.0.1:0", timeout=60):
        self.cwd = cwd
        self.out_path = os.path.join(cwd, "serve.out")
        self.err_path = os.path.join(cwd, "serve.err")
        self._out = open(self.out_path, "wb")
        self._err = open(self.err_path, "wb")
        command = ["wine", os.path.join(dist, "panelhost.exe"), "serve"]
        if http is not None:
            command += ["--http", http]
        self.process = subprocess.Popen(command + list(args), cwd=cwd, stdout=self._out, stderr=self._err,
                                        start_new_session=True)
        self.url = None

        def listening():
            text = self.output()
            for line in text.splitlines():
                if line.startswith("serving "):
                    return line[len("serving "):]
            if self.process.poll() is not None:
                raise DriverError("panelhost serve ended with %s before it listened: %s"
                                  % (self.process.returncode, self.errors().strip()))
            return None

        try:
            self.url = wait_until("panelhost serve to listen", listening, timeout)
        except BaseException:
            # Not left running behind a caller that never got the object.
            self.kill()
            self._out.close()
            self._err.close()
            raise
        self.port = int(self.url.rstrip("/").rsplit(":", 1)[1])

    def output(self):
        with open(self.out_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def errors(self):
        with open(self.err_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def interrupt(self):
        """Ctrl+C, as Wine hands SIGINT to the program."""
        self.process.send_signal(signal.SIGINT)

    def wait(self, timeout=60):
        """Waits for the end; (exit code, standard output, standard error)."""
        try:
            self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise DriverError("panelhost serve did not end within %d s" % timeout)
        finally:
            self._out.close()
            self._err.close()
        return self.process.returncode, self.output(), self.errors()

    # `with ServedPanel(...) as server:` kills it at the end if it still runs.
    def __enter__(self):
        return self

    def __exit__(self, *failure):
        self.kill()

    def kill(self):
        if self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.process.wait()


def status_lines(path):
    """The status file's lines as (first word, rest) pairs; [] while it is not there yet."""
    try:
        with open(path, "rb") as f:
            text = f.read().decode("utf-8", "replace")
    except FileNotFoundError:
        return []
    return [tuple(line.split(" ", 1)) if " " in line else (line, "") for line in text.splitlines()]


def status_value(path, *words):
    """The rest of the status line that starts with `words` ("value", "command_speed"), or None."""
    prefix = " ".join(words) + " "
    try:
        with open(path, "rb") as f:
            for line in f.read().decode("utf-8", "replace").splitlines():
                if line.startswith(prefix):
                    return line[len(prefix):]
    except FileNotFoundError:
        pass
    return None


def png_pixels(path):
    """(width, height, RGB bytes) of a PNG file."""
    with Image.open(path) as image:
        rgb = image.convert("RGB")
        return rgb.width, rgb.height, rgb.tobytes()


def differing_pixels(a, b, width):
    """How many pixels of two RGB byte strings of the same picture differ, and the first one (x, y)."""
    count = 0
    first = None
    for i in range(0, min(len(a), len(b)), 3):
        if a[i:i + 3] != b[i:i + 3]:
            count += 1
            if first is None:
                first = ((i // 3) % width, (i // 3) // width)
    return count, first


_PICTURE = """
const canvas = document.getElementById('panel');
const page = window.panelPage;
const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
const rgb = new Uint8Array(canvas.width * canvas.height * 3);
for (let i = 0, j = 0; i < data.length; i += 4, j += 3) { rgb[j] = data[i]; rgb[j + 1] = data[i + 1]; rgb[j + 2] = data[i + 2]; }
let text = '';
for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
return [page.cycle, canvas.width, canvas.height, btoa(text)];
"""

_COUNTERS = """
const p = window.panelPage || {};
return {connected: p.connected, ready: p.ready, cycle: p.cycle, rate: p.rate, messages: p.messages, bytes: p.bytes,
        wholes: p.wholes, dropped: p.dropped};
"""


class PanelPage:
    """A headless Chromium showing the served page; or, with `window_of`, another
    window of that page's Chromium showing it. Every call acts on the page's own
    window. quit() of the first page ends its Chromium with all its windows;
    that of a window closes the window alone."""

    def __init__(self, url, width=1200, height=800, window_of=None):
        if window_of is None:
            options = webdriver.ChromeOptions()
            options.binary_location = "/usr/bin/chromium"
            for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--no-proxy-server",
                             "--window-size=%d,%d" % (width, height)):
                options.add_argument(argument)
            self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
            self._browser = {"window": self.driver.current_window_handle}
            self._owner = True
        else:
            self.driver = window_of.driver
            self._browser = window_of._browser
            self._owner = False
            self.driver.switch_to.new_window("window")
            self.driver.set_window_size(width, height)
            self._browser["window"] = self.driver.current_window_handle
        self.window = self._browser["window"]
        try:
            self.driver.get(url)
            wait_until("the page to show the whole panel", lambda: self.stats().get("ready"), 30)
        except BaseException:
            self.quit()  # no Chromium left behind a caller that never got the object
            raise

    def _focus(self):
        """Makes the page's window the one the driver acts on."""
        if self._browser["window"] != self.window:
            self.driver.switch_to.window(self.window)
            self._browser["window"] = self.window

    def _script(self, script, *args):
        self._focus()
        return self.driver.execute_script(script, *args)

    def stats(self):
        """The page's own account (window.panelPage): cycle, rate, messages, bytes, wholes, dropped, shown, help, cursor."""
        return self._script("return window.panelPage || {}")

    def counters(self):
        """The page's counters alone, without the times of the pictures shown: connected, ready, cycle, rate,
        messages, bytes, wholes, dropped."""
        return self._script(_COUNTERS)

    def shown_times(self, since_ms=0.0):
        """[cycle, made_ms, shown_ms] of each picture the page drew (its newest few thousand) that the host made at
        `since_ms` (ms since 1970) or later."""
        return self._script("return (window.panelPage.shown || []).filter(t => t[1] >= arguments[0])", since_ms)

    def cycle(self):
        return self.stats().get("cycle", -1)

    def wait_for_cycle(self, cycle, timeout=60):
        return wait_until("the page to show update %d" % cycle, lambda: self.cycle() >= cycle, timeout)

    def picture(self):
        """(cycle, width, height, RGB bytes) of the canvas, the cycle the picture is of."""
        cycle, width, height, data = self._script(_PICTURE)
        return cycle, width, height, base64.b64decode(data)

    def values_text(self):
        return self._script("return document.getElementById('values').textContent")

    def help_text(self):
        return self._script("return document.getElementById('help').textContent")

    def canvas_cursor(self):
        return self._script("return getComputedStyle(document.getElementById('panel')).cursor")

    def _page_point(self, x, y):
        """The page coordinates of the middle of panel pixel (x, y)."""
        return self._script(
            "const c = document.getElementById('panel'); const r = c.getBoundingClientRect();"
            "return [r.left + (arguments[0] + 0.5) * r.width / c.width, r.top + (arguments[1] + 0.5) * r.height / c.height];",
            x, y)

    def move_to(self, x, y):
        px, py = self._page_point(x, y)
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(int(px), int(py))
        actions.perform()

    def click(self, x, y, hold_seconds=0.0):
        """A real pointer press at panel pixel (x, y), released after `hold_seconds`."""
        px, py = self._page_point(x, y)
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(int(px), int(py)).pointer_down()
        if hold_seconds > 0:
            actions.pointer_action.pause(hold_seconds)
        actions.pointer_action.pointer_up()
        actions.perform()

    def press(self, x, y):
        """A real pointer pressed at panel pixel (x, y) and held, the page free for
        other calls meanwhile, until release()."""
        px, py = self._page_point(x, y)
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(int(px), int(py)).pointer_down()
        actions.perform()

    def release(self):
        """The pointer pressed by press() released where it is."""
        actions = ActionBuilder(self.driver)
        actions.pointer_action.pointer_up()
        actions.perform()

    def clock_ms(self):
        """The page's clock, as in its shown times: milliseconds since 1970."""
        return self.driver.execute_script("return performance.timeOrigin + performance.now()")

    def screenshot(self, path):
        self._focus()
        self.driver.save_screenshot(path)

    # `with PanelPage(...) as page:` quits it at the end.
    def __enter__(self):
        return self

    def __exit__(self, *failure):
        self.quit()

    def quit(self):
        try:
            if self._owner:
                self.driver.quit()
            else:
                self._focus()
                self.driver.close()
                self._browser["window"] = None
        except Exception:
            pass

