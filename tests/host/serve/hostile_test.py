#!/usr/bin/python3
"""`panelhost serve` against hostile clients, from the Linux side.

One server, under Wine, for every case. Each hostile request is sent over a
raw socket of its own and must be refused (an HTTP status, read by Python's
http.client, or the connection closed), never answered with a file of the
machine; afterwards the page is still served and a WebSocket client (Debian's
python3-websocket) still gets the panel. WebSocket clients that send what no
page of ours sends are closed, those of other sites and other paths refused,
and clients past the limits turned away while the others go on.

Then connections that stall -- requests half sent, some a byte at a time, and
WebSocket clients that never read -- must not hold up a healthy Chromium page
(tools/browser/panel_browser.py): while the page's pointer holds Corvane's
command bug raise area, which sends a new command speed before every update,
so that every update changes the panel, the page keeps getting updates at about the rate and
the status file keeps counting them; the stalled connections are dropped by
the server's timeouts and its memory does not grow meanwhile.

usage: hostile_test.py DIST_DIR BUILD_DIR [CASES...]
(TEST_RUN_ROOT from the environment names the folder the tests run in, else
BUILD_DIR; the Wine variables come from CTest; CASES as unittest takes them)
"""
import http.client
import os
import shutil
import socket
import struct
import sys
import threading
import time
import unittest
import warnings

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "browser"))
import panel_browser  # noqa: E402  (drops the proxy variables of the environment)
import websocket  # noqa: E402  Debian's python3-websocket

DIST = None
WORK = None
SERVER = None
STATUS = None

# What serve_limits.h allows.
CLIENT_MESSAGE_LIMIT = 256
CONNECTION_LIMIT = 128
PANEL_CLIENT_LIMIT = 64
REQUEST_TIMEOUT = 10
IDLE_TIMEOUT = 30
RATE = 18

# The panel: Corvane at the top-left corner at its bitmap size, the command
# speed low, so that holding the command bug's raise area (Corvane's pixels
# 15 to 29 across, 145 to 164 down) raises it a knot before every update for
# about 19 seconds, and the lower area (0 to 14 across) lowers it as long.
SCRIPT = """place Corvane.gau:Corvane at 0 0
place Brisolt.gau:Brisolt
set airspeed 250 max_speed 340 mach 0.45 command_speed 100
set n1 85 n2 90 fuel_flow 900 fuel 36000
"""
RAISE_POINT = (22, 155)
LOWER_POINT = (7, 155)
COMMAND_SPEED_RANGE = (100, 450)

CLOSED = "closed"
WHOLE = 2
UPDATE = 1

# Files of the machine a traversal would reach, by what they hold.
MACHINE_FILE_MARKS = (b"root:", b"daemon:", b"[fonts]", b"for 16-bit app support", b"[extensions]")


def setUpModule():
    global WORK, SERVER, STATUS
    # websocket-client leaves the socket of a refused handshake to the collector.
    warnings.filterwarnings("ignore", category=ResourceWarning)
    WORK = os.path.join(os.environ.get("TEST_RUN_ROOT") or sys.argv[2], "serve-hostile-test")
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    with open(os.path.join(WORK, "panel.flight"), "w") as script:
        script.write(SCRIPT)
    STATUS = os.path.join(WORK, "status.txt")
    SERVER = panel_browser.ServedPanel(
        DIST, ["panel.flight", "--status", "status.txt", "--close-after", "590"], cwd=WORK)


def tearDownModule():
    # After all of it the server still ends as it should, by Ctrl+C.
    SERVER.interrupt()
    rc, _, err = SERVER.wait()
    if rc != 0:
        raise AssertionError("panelhost serve ended with %s after the hostile clients: %s" % (rc, err.strip()))


def address():
    return ("127.0.0.1", SERVER.port)


def panel_url(path="/panel"):
    return "ws://127.0.0.1:%d%s" % (SERVER.port, path)


def status_number(*words):
    """A number of the status file, waited for while the file is being written anew."""
    value = panel_browser.wait_until("the status line %s" % " ".join(words),
                                     lambda: panel_browser.status_value(STATUS, *words), 10)
    return float(value)


def wait_for_browsers(count, timeout=10):
    panel_browser.wait_until("the status to count %d browsers" % count,
                             lambda: status_number("browsers") == count, timeout)


def exchange(raw, timeout=8.0):
    """`raw` sent on a connection of its own; (status, body) of the answer, or
    (CLOSED, b"") when the server closed the connection instead. A server that
    neither answers nor closes within `timeout` fails the test (socket.timeout)."""
    with socket.create_connection(address(), timeout=timeout) as sock:
        try:
            sock.sendall(raw)
        except (BrokenPipeError, ConnectionResetError):
            pass  # refused before all of it was sent: the answer, if any, is still there to read
        response = http.client.HTTPResponse(sock)
        try:
            response.begin()
            return response.status, response.read()
        except (http.client.RemoteDisconnected, http.client.IncompleteRead, ConnectionResetError,
                BrokenPipeError):
            return CLOSED, b""


def picture_heading(message):
    """(kind, cycle) of a picture message (panel_messages.h)."""
    kind, _, _, cycle = struct.unpack_from("<BBHI", message)
    return kind, cycle


def first_picture(ws, timeout=10):
    """(kind, cycle) of the next picture message on the WebSocket."""
    ws.settimeout(timeout)
    while True:
        opcode, data = ws.recv_data()
        if opcode == websocket.ABNF.OPCODE_BINARY and data[0] in (UPDATE, WHOLE):
            return picture_heading(data)


def closed_by_server(ws, timeout=5):
    """Reads until the server closes the WebSocket: its close code (None when
    the connection was just closed); fails when it is still open after `timeout`."""
    ws.settimeout(timeout)
    end = time.monotonic() + timeout
    try:
        while time.monotonic() < end:
            opcode, data = ws.recv_data(control_frame=True)
            if opcode == websocket.ABNF.OPCODE_CLOSE:
                return struct.unpack("!H", data[:2])[0] if len(data) >= 2 else None
    except websocket.WebSocketTimeoutException:
        pass
    except (websocket.WebSocketConnectionClosedException, ConnectionResetError, BrokenPipeError):
        return None
    raise AssertionError("the server kept the WebSocket open")


def socket_closed(sock, timeout):
    """Whether the peer closed `sock` within `timeout` (anything it sends is read past)."""
    sock.settimeout(timeout)
    end = time.monotonic() + timeout
    try:
        while time.monotonic() < end:
            if sock.recv(65536) == b"":
                return True
    except socket.timeout:
        return False
    except (ConnectionResetError, BrokenPipeError):
        return True
    return False


def close_all(things):
    for thing in things:
        try:
            thing.close()
        except Exception:
            pass


class ServedTest(unittest.TestCase):
    last_cycle = -1

    def assert_still_served(self, after):
        """The page at / and the panel on its WebSocket, a later cycle than at the last check."""
        connection = http.client.HTTPConnection(*address(), timeout=10)
        try:
            connection.request("GET", "/")
            response = connection.getresponse()
            body = response.read()
        finally:
            connection.close()
        self.assertEqual(response.status, 200, "after %s: the page is no longer served" % after)
        self.assertIn(b"panel.js", body, "after %s" % after)
        ws = websocket.create_connection(panel_url(), timeout=10)
        try:
            kind, cycle = first_picture(ws)
            self.assertEqual(kind, WHOLE, "after %s: a new browser's first picture" % after)
            # Asked for again until it is of a later cycle than at the last check.
            end = time.monotonic() + 5
            while cycle <= ServedTest.last_cycle and time.monotonic() < end:
                time.sleep(0.1)
                ws.send("resync")
                kind, cycle = first_picture(ws)
        finally:
            ws.close()
        self.assertGreater(cycle, ServedTest.last_cycle, "after %s: the panel no longer updates" % after)
        ServedTest.last_cycle = cycle


def get(target, version=b"HTTP/1.1"):
    return b"GET " + target + b" " + version + b"\r\nHost: 127.0.0.1\r\n\r\n"


def handshake(path=b"/panel", version=b"13", key=True, more=b""):
    """A WebSocket's opening request, sent raw; `more` header lines added."""
    return (b"GET " + path + b" HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            b"Sec-WebSocket-Version: " + version + b"\r\n" +
            (b"Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n" if key else b"") + more + b"\r\n")


# Paths outside the page: each must be a 404, never a file of the machine.
TRAVERSALS = [
    get(b"/../../etc/passwd"),
    get(b"/%2e%2e/%2e%2e/etc/passwd"),
    get(b"/..%2f..%2fetc%2fpasswd"),
    get(b"/..\\..\\windows\\win.ini"),
    get(b"/..%5c..%5cwindows%5cwin.ini"),
    get(b"/C:/windows/win.ini"),
    get(b"/C:%5Cwindows%5Cwin.ini"),
    get(b"/Z:/etc/passwd"),  # Wine's drive Z: is the machine's /
    get(b"//etc/passwd"),
    get(b"/\\\\?\\C:\\windows\\win.ini"),
    b"GET http://127.0.0.1/../../etc/passwd HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
    get(b"/panel.js/../../x"),
    get(b"/panel.js%00.html"),
    get(b"/./panel.js/../../../../etc/passwd"),
]

# (what, bytes sent, the answers allowed)
HOSTILE = [
    ("a request line of 9000 bytes",
     b"GET /" + b"a" * 9000 + b" HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", {414, 431}),
    ("a header of 1 MB",
     b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Big: " + b"a" * (1 << 20) + b"\r\n\r\n", {431, CLOSED}),
    ("2000 small headers",
     b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n" + b"".join(b"X-%d: v\r\n" % i for i in range(2000)) + b"\r\n",
     {431, CLOSED}),
    ("a TLS hello", b"\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03" + bytes(range(32)) + b"\r\n\r\n", {400}),
    ("every byte value", bytes(range(256)) * 4 + b"\r\n\r\n", {400}),
    ("a NUL in the target", get(b"/\x00../../etc/passwd"), {400}),
    ("a NUL in a header",
     b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Name: a\x00b\r\n\r\n", {400}),
    ("20000 NUL bytes", b"\x00" * 20000, {400, 431, CLOSED}),
    ("a flood of lone LFs", b"\n" * 100000, {400, 431, CLOSED}),
    ("version HTTP/9.9", get(b"/", b"HTTP/9.9"), {400, 505}),
    ("version HTTP/2.0", get(b"/", b"HTTP/2.0"), {400, 505}),
    ("version HTTP/1.x", get(b"/", b"HTTP/1.x"), {400}),
    ("no version", b"GET /\r\nHost: 127.0.0.1\r\n\r\n", {400}),
    ("a header without a colon",
     b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nNo colon here\r\n\r\n", {400}),
    ("a space in a header's name",
     b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX Name: v\r\n\r\n", {400}),
    ("a GET with a body",
     b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 5\r\n\r\nhello", {413}),
    ("a GET with a chunked body",
     b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", {413}),
    ("a length past 64 bits",
     b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", {400}),
    ("two lengths that differ",
     b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\nContent-Length: 5\r\n\r\nhello", {400}),
    ("an unknown method", b"FOO / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", {405}),
    ("DELETE", b"DELETE / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", {405}),
    ("POST with no body", b"POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n", {405}),
    ("CONNECT", b"CONNECT 127.0.0.1:22 HTTP/1.1\r\nHost: 127.0.0.1:22\r\n\r\n", {400, 405}),
    ("HTTP/1.1 without Host", b"GET / HTTP/1.1\r\n\r\n", {400}),
    ("two Hosts", b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: example.com\r\n\r\n", {400}),
    ("a WebSocket handshake of another version", handshake(version=b"8"), {400, 426}),
    ("a WebSocket handshake without its key", handshake(key=False), {400}),
    ("a WebSocket handshake on another path", handshake(path=b"/"), {404}),
    ("a WebSocket handshake with two Hosts",
     handshake(more=b"Host: example.com\r\n"), {400}),
]


class HostileRequests(ServedTest):
    def test_paths_outside_the_page_are_not_found(self):
        for raw in TRAVERSALS:
            what = raw.split(b"\r\n")[0].decode("latin-1")
            with self.subTest(what):
                status, body = exchange(raw)
                self.assertEqual(status, 404)
                self.assertTrue(body.startswith(b"404 not found"), body[:200])
                for mark in MACHINE_FILE_MARKS:
                    self.assertNotIn(mark, body)
                self.assert_still_served(what)

    def test_hostile_requests_are_refused(self):
        for what, raw, allowed in HOSTILE:
            with self.subTest(what):
                status, body = exchange(raw)
                self.assertIn(status, allowed, body[:200])
                self.assert_still_served(what)


class HostileWebSocketClients(ServedTest):
    def tearDown(self):
        wait_for_browsers(0)

    def test_messages_no_page_sends_close_the_connection(self):
        def fragments(ws):
            ws.send_frame(websocket.ABNF(0, 0, 0, 0, websocket.ABNF.OPCODE_TEXT, 1, b"down "))
            for _ in range(3):
                ws.send_frame(websocket.ABNF(0, 0, 0, 0, websocket.ABNF.OPCODE_CONT, 1, b"1" * 100))
            ws.send_frame(websocket.ABNF(1, 0, 0, 0, websocket.ABNF.OPCODE_CONT, 1, b" 2"))

        cases = [
            ("a message over the limit", lambda ws: ws.send("down " + "1" * CLIENT_MESSAGE_LIMIT + " 2")),
            ("a message over the limit in fragments", fragments),
            ("a binary message", lambda ws: ws.send_binary(b"up")),
            ("a garbage command", lambda ws: ws.send("hello")),
            ("an empty message", lambda ws: ws.send("")),
            ("a command with a NUL", lambda ws: ws.send("up\0")),
            ("a command of a wrong form after good ones",
             lambda ws: [ws.send(text) for text in ("move 30 30", "up", "move 30")]),
            ("text that is not UTF-8",
             lambda ws: ws.send_frame(websocket.ABNF(1, 0, 0, 0, websocket.ABNF.OPCODE_TEXT, 1, b"up\xff\xfe"))),
        ]
        for what, send in cases:
            with self.subTest(what):
                ws = websocket.create_connection(panel_url(), timeout=10)
                try:
                    self.assertEqual(first_picture(ws)[0], WHOLE)
                    send(ws)
                    closed_by_server(ws)
                finally:
                    ws.close()
                self.assert_still_served(what)

    def test_the_pages_own_messages_keep_it_open(self):
        ws = websocket.create_connection(panel_url(), timeout=10)
        try:
            self.assertEqual(first_picture(ws)[0], WHOLE)
            for text in ("move 30 30", "move -1 -1", "down 900 900", "up", "resync"):
                ws.send(text)
            ws.ping(b"still there?")
            # The whole panel asked for by resync, and the pong, in either order.
            ws.settimeout(10)
            whole = pong = False
            while not (whole and pong):
                opcode, data = ws.recv_data(control_frame=True)
                if opcode == websocket.ABNF.OPCODE_PONG:
                    self.assertEqual(data, b"still there?")
                    pong = True
                elif opcode == websocket.ABNF.OPCODE_BINARY:
                    whole = whole or picture_heading(data)[0] == WHOLE
        finally:
            ws.close()

    def test_handshakes_of_other_sites_and_paths_are_refused(self):
        own = "http://127.0.0.1:%d" % SERVER.port
        cases = [
            ("an Origin of another site", "/panel", "http://evil.example", 403),
            ("the Origin null", "/panel", "null", 403),
            ("an Origin of another scheme", "/panel", "https://127.0.0.1:%d" % SERVER.port, 403),
            ("an Origin of another port", "/panel", "http://127.0.0.1:%d" % (SERVER.port + 1), 403),
            ("an Origin whose name goes on", "/panel", own + ".evil.example", 403),
            ("the page's path", "/", own, 404),
            ("the script's path", "/panel.js", own, 404),
            ("a path under the panel's", "/panel/x", own, 404),
            ("a path through the panel's", "/panel/../panel", own, 404),
            ("another path", "/other", own, 404),
        ]
        for what, path, origin, status in cases:
            with self.subTest(what):
                with self.assertRaises(websocket.WebSocketBadStatusException) as refused:
                    websocket.create_connection(panel_url(path), origin=origin, timeout=10).close()
                self.assertEqual(refused.exception.status_code, status)
        # The page's own Origin is let in.
        ws = websocket.create_connection(panel_url(), origin=own, timeout=10)
        try:
            self.assertEqual(first_picture(ws)[0], WHOLE)
        finally:
            ws.close()
        self.assert_still_served("the refused handshakes")


class ClientsPastTheLimits(ServedTest):
    def test_browsers_past_the_limit_are_turned_away(self):
        clients = []
        try:
            for _ in range(PANEL_CLIENT_LIMIT):
                clients.append(websocket.create_connection(panel_url(), timeout=10))
            wait_for_browsers(PANEL_CLIENT_LIMIT)
            with self.assertRaises(websocket.WebSocketBadStatusException) as refused:
                websocket.create_connection(panel_url(), timeout=10).close()
            self.assertEqual(refused.exception.status_code, 503)
            # Those let in are served on.
            self.assertEqual(first_picture(clients[-1])[0], WHOLE)
        finally:
            close_all(clients)
        wait_for_browsers(0)
        self.assert_still_served("%d browsers" % (PANEL_CLIENT_LIMIT + 1))

    def test_connections_past_the_limit_are_closed(self):
        time.sleep(0.5)  # the connections of the cases before are gone
        sockets = []
        try:
            opened = time.monotonic()
            for _ in range(CONNECTION_LIMIT + 8):
                sockets.append(socket.create_connection(address(), timeout=10))
            # The server takes them in order: once the last ones are closed,
            # it has taken all those before them.
            for n, sock in enumerate(sockets[CONNECTION_LIMIT:]):
                self.assertTrue(socket_closed(sock, 5), "connection %d was not closed" % (CONNECTION_LIMIT + n + 1))
            # The others are kept until their request's time is up.
            taken = time.monotonic() - opened
            self.assertLess(taken, REQUEST_TIMEOUT - 2, "the server took %.1f s to take the connections" % taken)
            for n, sock in enumerate(sockets[:CONNECTION_LIMIT]):
                self.assertFalse(socket_closed(sock, 0.01), "connection %d was closed" % (n + 1))
            # And the last one let in is answered as any other.
            sockets[CONNECTION_LIMIT - 1].sendall(get(b"/"))
            response = http.client.HTTPResponse(sockets[CONNECTION_LIMIT - 1])
            response.begin()
            self.assertEqual(response.status, 200)
        finally:
            close_all(sockets)
        self.assert_still_served("%d connections" % (CONNECTION_LIMIT + 8))


def server_memory_kib():
    """The resident memory of the server's process (Wine's loader became the
    program itself), in KiB."""
    with open("/proc/%d/status" % SERVER.process.pid) as f:
        fields = dict(line.split(":", 1) for line in f if ":" in line)
    if fields["Name"].strip() != "panelhost.exe":
        raise AssertionError("process %d is %s, not the server" % (SERVER.process.pid, fields["Name"].strip()))
    return int(fields["VmRSS"].split()[0])


class StalledConnections(ServedTest):
    STALLED_REQUESTS = 12
    TRICKLED_REQUESTS = 4  # of them, sent a byte every half second
    STALLED_BROWSERS = 13
    MEASURED_SECONDS = 5

    def setUp(self):
        self.page = panel_browser.PanelPage(SERVER.url)
        self.addCleanup(self.page.quit)
        self.held = None

    def hold(self, point):
        if self.held:
            self.page.release()
        self.page.press(*point)
        self.held = point

    def keep_changing(self):
        """Holds the raise area, or the lower one at the top of the range, so
        that the command speed changes before every update."""
        speed = status_number("value", "command_speed")
        if self.held == RAISE_POINT and speed >= COMMAND_SPEED_RANGE[1] - 5:
            self.hold(LOWER_POINT)
        elif self.held == LOWER_POINT and speed <= COMMAND_SPEED_RANGE[0] + 5:
            self.hold(RAISE_POINT)

    def rates(self, seconds):
        """(updates the page showed, updates the status counted) a second over `seconds`."""
        page_start = self.page.clock_ms()
        status_start = status_number("updates")
        start = time.monotonic()
        while time.monotonic() - start < seconds:
            self.keep_changing()
            time.sleep(0.25)
        status_rate = (status_number("updates") - status_start) / (time.monotonic() - start)
        page_end = self.page.clock_ms()
        shown = [entry for entry in self.page.stats()["shown"] if page_start <= entry[2] <= page_end]
        return len(shown) * 1000.0 / (page_end - page_start), status_rate

    def assert_at_the_rate(self, when):
        page_rate, status_rate = self.rates(self.MEASURED_SECONDS)
        # A loose bound: a page held up by the stalled ones would get next to
        # nothing (a whole panel now and then), not a little less.
        self.assertGreater(page_rate, RATE / 2, "%s: the page showed %.1f updates a second, %s"
                           % (when, page_rate, self.page.stats()))
        self.assertGreater(status_rate, RATE / 2, "%s: the status counted %.1f updates a second"
                           % (when, status_rate))
        sys.stderr.write("\n  %s: the page showed %.1f updates a second, the status counted %.1f "
                         % (when, page_rate, status_rate))

    def test_stalled_connections_do_not_hold_up_the_updates(self):
        self.assertEqual(status_number("value", "command_speed"), COMMAND_SPEED_RANGE[0])
        self.hold(RAISE_POINT)
        self.addCleanup(lambda: self.page.release() if self.held else None)
        panel_browser.wait_until("the held raise area to raise the command speed",
                                 lambda: status_number("value", "command_speed") > COMMAND_SPEED_RANGE[0] + 5, 10)
        self.assert_at_the_rate("before any connection stalled")

        memory_before = server_memory_kib()
        stalled = []
        self.addCleanup(close_all, stalled)
        for _ in range(self.STALLED_REQUESTS):
            sock = socket.create_connection(address(), timeout=10)
            sock.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ")
            stalled.append(sock)
        requests = list(stalled)
        trickling = threading.Event()
        self.addCleanup(trickling.set)

        def trickle():
            while not trickling.wait(0.5):
                for sock in requests[:self.TRICKLED_REQUESTS]:
                    try:
                        sock.send(b"a")
                    except OSError:
                        pass

        threading.Thread(target=trickle, daemon=True).start()
        for _ in range(self.STALLED_BROWSERS):
            # A small receive window: the server's sends to it soon block.
            stalled.append(websocket.create_connection(
                panel_url(), timeout=10, sockopt=((socket.SOL_SOCKET, socket.SO_RCVBUF, 4096),)))
        opened = time.monotonic()
        wait_for_browsers(1 + self.STALLED_BROWSERS)

        self.assert_at_the_rate("with %d connections stalled" % len(stalled))
        memory_stalled = server_memory_kib()

        # The requests are dropped when their time is up, the trickled ones
        # too; the browsers that never read once the pings go unanswered.
        for n, sock in enumerate(requests):
            left = max(0.1, opened + REQUEST_TIMEOUT + 10 - time.monotonic())
            self.assertTrue(socket_closed(sock, left), "stalled request %d was never dropped" % (n + 1))
        end = opened + IDLE_TIMEOUT * 2
        while status_number("browsers") != 1:
            self.assertLess(time.monotonic(), end, "the browsers that never read were never dropped: %s left"
                            % (status_number("browsers") - 1))
            self.keep_changing()
            memory_stalled = max(memory_stalled, server_memory_kib())
            time.sleep(0.25)
        memory_after = server_memory_kib()
        self.assert_at_the_rate("after the stalled connections were dropped")

        sys.stderr.write("\n  memory: %d KiB before, at most %d KiB stalled, %d KiB after "
                         % (memory_before, memory_stalled, memory_after))
        # Nothing piled up for them meanwhile: the updates of the half minute
        # they were kept, a copy for each (an update is about 1 KiB here),
        # would come to some 7 MiB.
        growth_kib = max(memory_stalled, memory_after) - memory_before
        self.assertLess(growth_kib, 4 * 1024, "memory before %d KiB, at most %d KiB stalled, %d KiB after"
                        % (memory_before, memory_stalled, memory_after))
        self.assert_still_served("the stalled connections")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: hostile_test.py DIST_DIR BUILD_DIR [unittest's arguments: the cases to run...]")
    DIST = panel_browser.program_folder(sys.argv[1])
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[3:])
