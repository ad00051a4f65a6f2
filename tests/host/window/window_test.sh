#!/usr/bin/env bash
# The panel window for real: starts `panelhost window` under Xvfb, clicks the
# raise area of Corvane's reference bug 1, presses keys, takes screenshots and
# checks that the bug moved on the dial, that a held button repeats, that the
# keys changed the airspeed, and that a failed airspeed indicator holds its
# pointer; then opens the panel at zoom 2 from a script with a Unicode name,
# checks the name in the title bar, clicks the panel there and checks that
# the window painted piece by piece shows what it shows painted whole, and
# closes it by Ctrl+C.
#
# usage: window_test.sh DIST_DIR BUILD_DIR
# Runs natively (bash, Xvfb, xdotool, ImageMagick's import, python3 with PIL);
# the window itself runs under Wine in a Wine prefix of its own: the Wine
# desktop of a prefix takes the display of the prefix's first program, and
# the other test programs, which may run at the same time, have none.
set -euo pipefail

dist=$1
# Under the folder the tests run in (short, however deep the build lies).
work=${TEST_RUN_ROOT:-$2}/window-test
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3   # Debian's, with python3-pil

export WINEPREFIX=$2/window-wineprefix
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  DISPLAY= "$here/../../../tools/make-wineprefix"
fi

rm -rf "$work"
mkdir -p "$work"
cd "$work"   # Corvane's settings file lands here, fresh: default bugs

fail() { echo "window test: $*" >&2; exit 1; }
source "$here/window_driver.sh"
trap stop_window_and_display EXIT

start_xvfb

wine "$dist/panelhost.exe" window "$here/panel.flight" --status status.txt \
  --close-after 120 >window.log 2>&1 &
window_pid=$!

wait_for_window

wait_updates() {  # until N more updates have run
  local target=$(( $(status updates) + $1 ))
  for _ in $(seq 600); do
    [ "$(status updates)" -ge "$target" ] && return 0
    sleep 0.05
  done
  fail "the window stopped updating"
}
wait_status() {  # until the status line KEY reads VALUE
  for _ in $(seq 200); do
    [ "$(status "$1")" = "$2" ] && return 0
    sleep 0.05
  done
  fail "status $1 is \"$(status "$1")\", expected \"$2\""
}

read -r client_x client_y <<<"$(status client)"
read -r panel_x panel_y <<<"$(status panel)"
read -r corvane_x corvane_y corvane_w corvane_h <<<"$(status 'gauge Corvane')"
[ "$corvane_w" = 181 ] || fail "Corvane is $corvane_w pixels wide, expected 181"
origin_x=$((client_x + panel_x + corvane_x))
origin_y=$((client_y + panel_y + corvane_y))

# Let every pointer and bug turn to its value, then photograph the dial.
wait_updates 90
import -window root before.png

# Ten clicks on the raise half of reference bug 1's pair of areas.
xdotool mousemove $((origin_x + 178)) $((origin_y + 8))
sleep 0.3
for _ in $(seq 10); do xdotool click 1; sleep 0.1; done
wait_status "needle Corvane 10" 163   # bug 1: 153 + 10 knots
wait_updates 40
import -window root after.png

# The bug moved: pixels changed on the dial's rim, where the bugs ride
# (78 to 97 pixels from the centre at (92, 88)), around bug 1's old and new
# places (153 and 163 knots: bearings of about 145 to 160 degrees), and
# nowhere else on the dial.
"$python" - "$origin_x" "$origin_y" <<'PY'
import math, sys
from PIL import Image
ox, oy = int(sys.argv[1]), int(sys.argv[2])
before = Image.open("before.png").convert("RGB")
after = Image.open("after.png").convert("RGB")
changed = off_rim = 0
bearings = []
for y in range(181):
    for x in range(181):
        if before.getpixel((ox + x, oy + y)) == after.getpixel((ox + x, oy + y)):
            continue
        changed += 1
        dx, dy = x - 92, y - 88
        radius = math.hypot(dx, dy)
        if not 70 <= radius <= 100:
            off_rim += 1
        bearings.append(math.degrees(math.atan2(dx, -dy)) % 360)
if changed < 20:
    sys.exit(f"only {changed} pixels of the dial changed after the clicks")
if off_rim:
    sys.exit(f"{off_rim} of {changed} changed pixels lie off the rim")
if not all(125 <= b <= 175 for b in bearings):
    sys.exit(f"changed pixels at bearings {min(bearings):.0f} to {max(bearings):.0f}, not around bug 1")
print(f"bug moved: {changed} pixels changed on the rim")
PY

# Held on bug 5's raise area, a click repeats at every update after half a
# second: bug 5 climbs well past the one knot of a single click.
xdotool mousemove $((origin_x + 178)) $((origin_y + 168))
sleep 0.2
xdotool mousedown 1
sleep 1.5
xdotool mouseup 1
wait_updates 5
bug5=$(status "needle Corvane 14")
[ "${bug5%.*}" -ge 250 ] || fail "bug 5 reads $bug5 after the button was held on its raise area"

# The keyboard: choose the airspeed (1) and raise it four steps of 5 knots.
xdotool key 1 Up Up Up Up
wait_status "value airspeed" 140
wait_status "needle Corvane 8" 140
# Fail the airspeed indicator (F): the pointer holds while the airspeed rises.
xdotool key f
wait_status failed 6
xdotool key Page_Up
wait_status "value airspeed" 190
wait_updates 20
[ "$(status 'needle Corvane 8')" = 140 ] || fail "the failed airspeed pointer followed the airspeed"
import -window root failed.png
xdotool key f
wait_updates 20
[ -z "$(status failed)" ] || fail "the failure was not cleared"
wait_status "needle Corvane 8" 190

# Esc closes the window and the program ends by itself.
xdotool key Escape
for _ in $(seq 100); do kill -0 "$window_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$window_pid" 2>/dev/null; then fail "the window did not close on Esc"; fi
wait "$window_pid" || { cat window.log >&2; fail "the window program failed"; }
window_pid=""
grep -q "^163 165 167 200 ${bug5%.*} " 737aspdbugs.txt || fail "the bugs were not saved at kill: $(cat 737aspdbugs.txt)"

# The same panel at zoom 2: every place and size twice as large, a click
# reaching the gauge pixel under the pointer, and only what changed
# repainted at each update. A window painted piece by piece must look the
# same as when painted whole: once the bug moved, the window is moved off
# the screen and back, which makes it paint everything again. The script
# has a name beyond Latin-1 here, which the title bar shows as written.
rm -f status.txt
unicode_flight="Küste-полёт-飛行.flight"
cp "$here/panel.flight" "$unicode_flight"
LC_ALL=C.UTF-8 wine "$dist/panelhost.exe" window "$unicode_flight" --zoom 2 --status status.txt \
  --close-after 120 >window.log 2>&1 &
window_pid=$!
wait_for_window
title=$(xdotool getwindowname "$window_id")
[ "$title" = "Panel host - $unicode_flight" ] || fail "the window's title reads \"$title\", not \"Panel host - $unicode_flight\""
read -r client_x client_y <<<"$(status client)"
read -r panel_x panel_y <<<"$(status panel)"
[ "$(status 'gauge Corvane')" = "0 0 362 362" ] || fail "Corvane at zoom 2 stands at $(status 'gauge Corvane')"
[ "$(status 'gauge Brisolt')" = "382 0 356 472" ] || fail "Brisolt at zoom 2 stands at $(status 'gauge Brisolt')"
origin_x=$((client_x + panel_x))
origin_y=$((client_y + panel_y))
wait_updates 90
import -window root zoomed-before.png
xdotool mousemove $((origin_x + 2 * 178 + 1)) $((origin_y + 2 * 8 + 1))
sleep 0.3
for _ in $(seq 3); do xdotool click 1; sleep 0.1; done
wait_status "needle Corvane 10" 166   # bug 1, saved at 163, three knots up
wait_updates 40
import -window root zoomed-pieces.png
read -r window_x window_y <<<"$(xdotool getwindowgeometry "$window_id" | sed -n 's/ *Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')"
xdotool windowmove "$window_id" 3000 "$window_y"
sleep 1
xdotool windowmove "$window_id" "$window_x" "$window_y"
sleep 1
wait_updates 5
import -window root zoomed-whole.png
"$python" - "$origin_x" "$origin_y" <<'PY'
import sys
from PIL import Image, ImageChops
ox, oy = int(sys.argv[1]), int(sys.argv[2])
box = (ox, oy, ox + 738, oy + 472)
before, pieces, whole = (Image.open(n).convert("RGB").crop(box) for n in
                         ("zoomed-before.png", "zoomed-pieces.png", "zoomed-whole.png"))
moved = ImageChops.difference(before, pieces).getbbox()
if not moved:
    sys.exit("nothing changed on the zoomed panel after the clicks")
stale = ImageChops.difference(pieces, whole).getbbox()
if stale:
    sys.exit(f"painted piece by piece, the panel differs from the panel painted whole in {stale}")
print(f"zoomed panel: the bug moved within {moved}; painted piece by piece as painted whole")
PY
# Ctrl+C on the window's console (Wine hands the program's SIGINT to it as
# CTRL_C_EVENT): the window closes as by Esc, the gauges are killed, so the
# bug moved here is saved, and the program says so and exits 130.
kill -INT "$window_pid"
for _ in $(seq 100); do kill -0 "$window_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$window_pid" 2>/dev/null; then fail "the zoomed window did not close on Ctrl+C"; fi
code=0
wait "$window_pid" || code=$?
window_pid=""
[ "$code" = 130 ] || { cat window.log >&2; fail "the window ended by Ctrl+C exited $code, expected 130"; }
[ "$(cat window.log)" = "panelhost: interrupted" ] || fail "the window ended by Ctrl+C said: $(cat window.log)"
grep -q "^166 " 737aspdbugs.txt || fail "the bugs were not saved at Ctrl+C: $(cat 737aspdbugs.txt)"
echo "window test: 1 passed, 0 failed"
