"""`panelhost serve` seen and clicked in a real headless Chromium.

The program runs under Wine; Chromium shows its page through Selenium
(tools/browser/panel_browser.py). The canvas is checked pixel for pixel
against `panelhost run`'s PNG of the same panel flown as many updates, the
clicks and hovers against the status file, and the ends of the program
against its exit code, its output and the bugs Corvane saves.

usage: browser_test.py DIST_DIR BUILD_DIR [--live FGFS_RUN_DIR] [unittest arguments]
    Without --live: the served panel on its own. With --live: the panel
    served on the FlightGear that tools/fgfs-live runs in FGFS_RUN_DIR.
Run with Debian's /usr/bin/python3 (python3-selenium, python3-pil), the Wine
environment set; TEST_RUN_ROOT (from CMake) is the short folder the tests
run in.
"""
import os
import re
import shutil
import socket
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tools", "browser"))

import panel_browser as pb  # noqa: E402 (found through the path above)
from PIL import Image  # noqa: E402

# Set from the command line in main().
DIST = None     # where panelhost.exe and the gauges are, as Wine is given it
BUILD = None    # the build folder: the screenshot is saved there
WORK = None     # this program's own folder under TEST_RUN_ROOT
FGFS = None     # the FlightGear run folder of the live case

# The default panel as `panelhost serve` shows it without a script, as a
# script for `panelhost run` at a zoom and with a command speed.
HOST_PICTURE_SCRIPT = """\
place Corvane.gau:Corvane at 0 0 zoom {zoom}
place Brisolt.gau:Brisolt at {brisolt_x} 0 zoom {zoom}
set airspeed 250 max_speed 340 mach 0.45 command_speed {command_speed}
set n1 85 n2 90 fuel_flow 900 fuel 36000
update {updates}
png {png}
"""
BRISOLT_X = 191  # Brisolt's place at zoom 1, beside Corvane

# Corvane's click areas at zoom 1 (Corvane at the panel's corner): the
# command bug's pair at the lower left, reference bug 1's raise half at the
# top right. All repeat while held.
COMMAND_BUG_RAISE = (20, 150)
COMMAND_BUG_LOWER = (5, 150)
BUG_1_RAISE = (178, 8)


def fresh_folder(name):
    folder = os.path.join(WORK, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def wine_program():
    return ["wine", os.path.join(DIST, "panelhost.exe")]


def host_picture(zoom, updates, command_speed):
    """(width, height, RGB bytes) of `panelhost run`'s PNG of the default
    panel at `zoom`, at `command_speed`, after `updates` updates."""
    folder = os.path.join(WORK, "host-pictures")
    os.makedirs(os.path.join(folder, "settings"), exist_ok=True)
    name = "zoom%d-speed%s-updates%d" % (zoom, command_speed, updates)
    with open(os.path.join(folder, name + ".flight"), "w") as f:
        f.write(HOST_PICTURE_SCRIPT.format(zoom=zoom, brisolt_x=BRISOLT_X * zoom, command_speed=command_speed,
                                           updates=updates, png=name + ".png"))
    # Its own settings folder, which no click ever changes: default bugs.
    done = subprocess.run(wine_program() + ["run", name + ".flight", "--quiet", "--settings-folder", "settings"],
                          cwd=folder, capture_output=True, timeout=120)
    if done.returncode != 0:
        raise AssertionError("panelhost run %s.flight failed (%d): %s"
                             % (name, done.returncode, done.stderr.decode("utf-8", "replace")))
    return pb.png_pixels(os.path.join(folder, name + ".png"))


def wait_status(path, expected, *words, timeout=20):
    """Until the status line `words` reads `expected`."""
    pb.wait_until('status "%s" to read %s (it reads %s)' % (" ".join(words), expected, pb.status_value(path, *words)),
                  lambda: pb.status_value(path, *words) == str(expected), timeout)


def command_speed(status):
    return int(pb.status_value(status, "value", "command_speed"))


def settled_picture(page, status, quiet_updates=36, timeout=60):
    """(cycle, width, height, RGB bytes) of the canvas once the host has run
    `quiet_updates` updates (two seconds) without sending a new picture."""
    def settled():
        cycle = page.cycle()
        updates = pb.status_value(status, "updates")
        if cycle < 0 or updates is None or int(updates) - cycle < quiet_updates:
            return None
        picture = page.picture()
        return picture if picture[0] == cycle else None
    return pb.wait_until("the served panel to settle", settled, timeout, step=0.1)


class ServedPanelCase(unittest.TestCase):
    def assert_same_pixels(self, expected, actual, what):
        """Two (width, height, RGB bytes) pictures the same; the actual one
        is kept as WHAT.png in the work folder when they differ."""
        self.assertEqual(actual[:2], expected[:2], what + ": the picture's size")
        if actual[2] != expected[2]:
            path = os.path.join(WORK, re.sub(r"[^A-Za-z0-9]+", "-", what) + ".png")
            Image.frombytes("RGB", actual[:2], actual[2]).save(path)
            count, first = pb.differing_pixels(expected[2], actual[2], expected[0])
            self.fail("%s: %d pixels differ, the first at %s (the canvas is in %s)" % (what, count, first, path))

    def assert_canvas_is_host_picture(self, page, status, zoom):
        """Once settled, the page shows, pixel for pixel, what `panelhost run`
        draws of the same panel at the same command speed, as many updates on.
        Returns the picture."""
        cycle, width, height, rgb = settled_picture(page, status)
        speed = command_speed(status)
        self.assert_same_pixels(host_picture(zoom, cycle, speed), (width, height, rgb),
                                "canvas at zoom %d, command speed %d, update %d" % (zoom, speed, cycle))
        return width, height, rgb


class BrowserTest(ServedPanelCase):
    """One served default panel at zoom 1 for the cases that only look and
    click; each case reads the command speed it starts from."""

    @classmethod
    def setUpClass(cls):
        cls.folder = fresh_folder("shared")
        cls.status = os.path.join(cls.folder, "status.txt")
        cls.server = pb.ServedPanel(DIST, ["--status", "status.txt", "--settings-folder", ".",
                                           "--close-after", "600"], cwd=cls.folder)
        cls.pages = []
        try:
            cls.page = cls.open_page()
            # The page as it opens, for the README.
            settled_picture(cls.page, cls.status)
            cls.page.screenshot(os.path.join(BUILD, "browser-panel.png"))
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        for page in cls.pages:
            page.quit()
        cls.server.kill()

    @classmethod
    def open_page(cls, width=1200, height=800):
        page = pb.PanelPage(cls.server.url, width, height)
        cls.pages.append(page)
        return page

    def close_page(self, page):
        page.quit()
        self.pages.remove(page)

    def wait_browsers(self, count):
        wait_status(self.status, count, "browsers")

    def test_canvas_is_the_hosts_picture(self):
        self.assert_canvas_is_host_picture(self.page, self.status, 1)

    def test_a_click_from_one_of_two_browsers_applies_once(self):
        other = self.open_page()
        try:
            self.wait_browsers(2)
            speed = command_speed(self.status)
            before = settled_picture(self.page, self.status)
            self.assert_same_pixels(before[1:], settled_picture(other, self.status)[1:], "the second browser")

            self.page.click(*COMMAND_BUG_RAISE)
            wait_status(self.status, speed + 1, "value", "command_speed")
            after = self.assert_canvas_is_host_picture(self.page, self.status, 1)
            self.assertEqual(command_speed(self.status), speed + 1, "one click raised the command speed by one knot")
            self.assertNotEqual(after[2], before[3], "the command bug did not move on the canvas")
            self.assert_same_pixels(after, settled_picture(other, self.status)[1:], "the second browser after the click")
        finally:
            self.close_page(other)
        self.wait_browsers(1)

    def test_a_held_button_repeats_after_half_a_second(self):
        # (seconds held, fewest and most knots gained): one click at the
        # press, then one at every update (18 a second) from half a second
        # on; the most leaves room for a release that reaches a busy host
        # late, not for a click at every tick (36 a second).
        for seconds, fewest, most in ((0.1, 1, 1), (1.5, 10, 30)):
            with self.subTest(held=seconds):
                speed = command_speed(self.status)
                self.page.click(*COMMAND_BUG_RAISE, hold_seconds=seconds)
                settled_picture(self.page, self.status)
                gained = command_speed(self.status) - speed
                self.assertTrue(fewest <= gained <= most, "held %.1f s, the command bug gained %d knots, "
                                "expected %d to %d" % (seconds, gained, fewest, most))
        self.assert_canvas_is_host_picture(self.page, self.status, 1)

    def test_pointing_at_an_area_shows_its_help_and_cursor(self):
        b = BRISOLT_X
        # (panel pixel, help text, cursor number, CSS cursor)
        cases = [
            (COMMAND_BUG_RAISE, "", 1, "n-resize"),
            (COMMAND_BUG_LOWER, "", 2, "s-resize"),
            (BUG_1_RAISE, "", 1, "n-resize"),
            ((b + 30, 30), "N1: fan speed of each engine, percent", -1, "auto"),
            ((b + 150, 100), "Fuel flow of each engine, pounds per hour", -1, "auto"),
            ((b + 30, 170), "N2: core speed of each engine, percent", -1, "auto"),
            ((b + 10, 200), "Total fuel (thousands of pounds) and endurance (hours)", -1, "auto"),
            ((b + 5, 5), "", -1, "auto"),     # Brisolt, out of its help rows
            ((90, 90), "", -1, "auto"),       # Corvane's dial, no area
        ]
        for (x, y), help_text, cursor, css_cursor in cases:
            with self.subTest(at=(x, y)):
                self.page.move_to(x, y)
                wanted = "Help: " + (help_text or "-")
                pb.wait_until("the help line to read %r (it reads %r)" % (wanted, self.page.help_text()),
                              lambda: self.page.help_text() == wanted and self.page.stats()["cursor"] == cursor, 10)
                self.assertEqual(self.page.stats()["help"], help_text)
                shown = self.page.canvas_cursor()
                if css_cursor == "auto":
                    self.assertEqual(shown, "auto")
                else:
                    self.assertTrue(shown.endswith(", " + css_cursor), "the canvas's cursor is %s" % shown)

    def test_the_page_fits_the_window_it_opens_in(self):
        # (window size, the values under the panel): beside it on a wide
        # window, under it on a tall one; the panel keeps its shape, and
        # nothing lies beyond the window's edges.
        for (width, height), stacked in (((1200, 800), False), ((600, 1000), True)):
            with self.subTest(window=(width, height)):
                page = self.open_page(width, height)
                try:
                    settled_picture(page, self.status)
                    shown = page.driver.execute_script(
                        "const c = document.getElementById('panel'); const box = c.getBoundingClientRect();"
                        "const page = document.documentElement;"
                        "return {stacked: document.getElementById('view').classList.contains('stacked'),"
                        " ratio: (box.width / box.height) / (c.width / c.height),"
                        " over: [page.scrollWidth - innerWidth, page.scrollHeight - innerHeight]}")
                    self.assertEqual(shown["stacked"], stacked, "the values under the panel")
                    self.assertAlmostEqual(shown["ratio"], 1, places=2, msg="the panel's shape")
                    self.assertEqual(shown["over"], [0, 0], "the page's overflow of its window (x, y)")
                finally:
                    self.close_page(page)

    def test_a_reload_and_a_closed_tab_leave_no_browser_behind(self):
        self.wait_browsers(1)
        driver = self.page.driver
        driver.refresh()
        pb.wait_until("the reloaded page to show the panel", lambda: self.page.stats().get("ready"), 30)
        self.wait_browsers(1)
        self.assertEqual(self.page.stats()["wholes"], 1)
        self.assert_canvas_is_host_picture(self.page, self.status, 1)

        first = driver.current_window_handle
        driver.switch_to.new_window("tab")
        driver.get(self.server.url)
        pb.wait_until("the new tab to show the panel", lambda: self.page.stats().get("ready"), 30)
        self.wait_browsers(2)
        driver.close()
        driver.switch_to.window(first)
        self.wait_browsers(1)


class EndsTest(ServedPanelCase):
    """How the program ends: each case a program of its own."""

    def test_close_after_ends_it_with_the_bugs_saved(self):
        folder = fresh_folder("close-after")
        # Reference bug 1 raised by two clicks of the script, then served.
        with open(os.path.join(folder, "clicked.flight"), "w") as f:
            f.write("place Corvane.gau:Corvane at 0 0\nclick Corvane %d %d times 2\n" % BUG_1_RAISE)
        server = pb.ServedPanel(DIST, ["clicked.flight", "--close-after", "2", "--settings-folder", "."], cwd=folder)
        code, out, err = server.wait()
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out, "serving http://127.0.0.1:%d/\n" % server.port)
        self.assertGreater(server.port, 0)
        with open(os.path.join(folder, "737aspdbugs.txt")) as f:
            self.assertEqual(f.read().split()[:5], ["155", "158", "164", "200", "240"])

    def test_ctrl_c_ends_it_with_the_bugs_saved_and_zoom_2_is_drawn_as_the_host_draws(self):
        folder = fresh_folder("zoom-2")
        status = os.path.join(folder, "status.txt")
        with pb.ServedPanel(DIST, ["--zoom", "2", "--status", "status.txt", "--settings-folder", ".",
                                   "--close-after", "600"], cwd=folder) as server, pb.PanelPage(server.url) as page:
            self.assertEqual(pb.status_value(status, "gauge", "Corvane"), "0 0 362 362")
            self.assert_canvas_is_host_picture(page, status, 2)
            # Three clicks on reference bug 1's raise half, at zoom 2.
            for _ in range(3):
                page.click(2 * BUG_1_RAISE[0] + 1, 2 * BUG_1_RAISE[1] + 1)
            wait_status(status, 156, "needle", "Corvane", "10")
            server.interrupt()
            code, out, err = server.wait()
        self.assertEqual((code, err), (0, ""))
        with open(os.path.join(folder, "737aspdbugs.txt")) as f:
            self.assertEqual(f.read().split()[0], "156")

    def test_a_port_in_use_ends_it_with_a_message(self):
        folder = fresh_folder("port-in-use")
        with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            port = taken.getsockname()[1]
            done = subprocess.run(wine_program() + ["serve", "--http", "127.0.0.1:%d" % port, "--close-after", "5"],
                                  cwd=folder, capture_output=True, timeout=120)
        err = done.stderr.decode("utf-8", "replace")
        self.assertEqual(done.returncode, 1, err)
        self.assertEqual(done.stdout, b"")
        self.assertEqual(err, "panelhost: --http 127.0.0.1:%d: cannot listen: port %d is already in use by another "
                              "program\n" % (port, port))


class LiveTest(ServedPanelCase):
    """The panel served on the FlightGear the live tests share."""

    def fg(self, *words):
        done = subprocess.run(["bash", os.path.join(SOURCE, "tools", "fgfs-live")] + [words[0], FGFS] + list(words[1:]),
                              capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr.decode("utf-8", "replace"))
        return done.stdout.decode().strip()

    def test_a_click_sets_flightgears_target_speed(self):
        with open(os.path.join(FGFS, "port")) as f:
            endpoint = "127.0.0.1:" + f.read().strip()
        folder = fresh_folder("live")
        status = os.path.join(folder, "status.txt")
        self.fg("set", "/autopilot/settings/target-speed-kt", "262")
        with pb.ServedPanel(DIST, ["--live", endpoint, "--status", "status.txt", "--settings-folder", ".",
                                   "--close-after", "600"], cwd=folder) as server:
            wait_status(status, "connected: " + endpoint, "feed")
            wait_status(status, 262, "value", "command_speed")
            with pb.PanelPage(server.url) as page:
                pb.wait_until("the page to show FlightGear's values",
                              lambda: "From FlightGear" in page.values_text(), 10)
                page.click(*COMMAND_BUG_RAISE)
                page.click(*COMMAND_BUG_RAISE)
                wait_status(status, 264, "value", "command_speed")
                pb.wait_until("FlightGear's target speed to be 264",
                              lambda: self.fg("get", "/autopilot/settings/target-speed-kt") == "264", 10)
                server.interrupt()
                code, out, err = server.wait()
        self.assertEqual(code, 0, err)


def main():
    global DIST, BUILD, WORK, FGFS
    arguments = sys.argv[1:]
    if len(arguments) < 2:
        sys.exit(__doc__)
    dist, BUILD = arguments[:2]
    arguments = arguments[2:]
    if arguments[:1] == ["--live"]:
        FGFS = arguments[1]
        arguments = arguments[2:]
    root = os.environ.get("TEST_RUN_ROOT", BUILD)
    DIST = pb.program_folder(dist)
    WORK = os.path.join(root, "browser-live-test" if FGFS else "browser-test")
    shutil.rmtree(WORK, ignore_errors=True)  # no canvas of an earlier failure left to mislead
    os.makedirs(WORK)
    tests = ["LiveTest"] if FGFS else ["BrowserTest", "EndsTest"]
    unittest.main(argv=[sys.argv[0]] + (arguments or tests), verbosity=2)


if __name__ == "__main__":
    main()
