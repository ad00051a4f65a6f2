#!/usr/bin/env bash
# The window flown on the real FlightGear: starts `panelhost window --live`
# under Xvfb on the fgfs the live tests share, and checks that
# - the gauges show FlightGear's values, 18 updates a second;
# - a target speed set in FlightGear moves the command bug, and clicks on
#   the bug's raise half (xdotool) set FlightGear's target speed;
# - FlightGear stopped in flight (tools/fgfs-live halt) leaves the window
#   updating at its rate, its status saying "feed lost" and every value and
#   needle holding, and a FlightGear started again on the same port
#   (tools/fgfs-live restart) is picked up within seconds, its values shown
#   again;
# - Esc closes the window, the error stream having told of the loss and the
#   resumption, and the flight recorded meanwhile flies again with `run`.
#
# usage: window_live_test.sh DIST_DIR BUILD_DIR FGFS_RUN_DIR
# Runs natively (bash, Xvfb, xdotool); the window runs under Wine in the
# window tests' own prefix (see window_test.sh). It stops and restarts fgfs,
# so it runs after the other live tests; fgfs is running again when it ends,
# whatever happened.
set -euo pipefail

dist=$1
# Under the folder the tests run in (short, however deep the build lies).
work=${TEST_RUN_ROOT:-$2}/window-live-test
fgfs_dir=$3
here=$(cd "$(dirname "$0")" && pwd)
fgfs_live="$here/../../../tools/fgfs-live"

export WINEPREFIX=$2/window-wineprefix
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  DISPLAY= "$here/../../../tools/make-wineprefix"
fi

rm -rf "$work"
mkdir -p "$work"
cd "$work"

fail() { echo "window live test: $*" >&2; exit 1; }
source "$here/window_driver.sh"
[ -s "$fgfs_dir/port" ] || fail "FlightGear is not running for the live tests: no port in $fgfs_dir/port (the live_fgfs_start test starts it; see its output and fgfs.log)"
port=$(cat "$fgfs_dir/port")
endpoint=127.0.0.1:$port
fg_get() { bash "$fgfs_live" get "$fgfs_dir" "$@"; }
fg_set() { bash "$fgfs_live" set "$fgfs_dir" "$@"; }

cleanup() {
  stop_window_and_display
  # fgfs flying again for whatever comes after.
  [ -s "$fgfs_dir/port" ] || bash "$fgfs_live" restart "$fgfs_dir" >/dev/null || true
}
trap cleanup EXIT

start_xvfb

fg_set /autopilot/settings/target-speed-kt 250
wine "$dist/panelhost.exe" window --live "$endpoint" --status status.txt --record-flight window.flight \
  --close-after 240 >window.log 2>&1 &
window_pid=$!

wait_for_window

wait_status() {  # until the status line KEY reads VALUE (within S seconds, default 10)
  for _ in $(seq $(( ${3:-10} * 20 ))); do
    [ "$(status "$1")" = "$2" ] && return 0
    sleep 0.05
  done
  fail "status $1 is \"$(status "$1")\", expected \"$2\""
}
# The values and needles as the status file shows them.
shown() { grep -E '^(value|needle|text) ' status.txt; }
# updates_in S: the updates the window ran in S seconds.
updates_in() {
  local before after
  before=$(status updates)
  sleep "$1"
  after=$(status updates)
  echo $((after - before))
}
# rate_ok N S: N updates in S seconds is the window's 18 a second (within 10 %).
rate_ok() { [ $(( $1 * 10 )) -ge $(( 18 * 9 * $2 )) ] && [ $(( $1 * 10 )) -le $(( 18 * 11 * $2 )) ]; }

wait_status feed "connected: $endpoint"
[ "$(status 'needle Corvane 9')" = 250 ] || wait_status "needle Corvane 9" 250
# The airspeed is FlightGear's (read a moment apart: within a knot).
airspeed=$(status "value airspeed")
fg_airspeed=$(fg_get /velocities/airspeed-kt)
awk -v a="$airspeed" -v b="$fg_airspeed" 'BEGIN { d = a - b; exit !(d < 1 && d > -1) }' ||
  fail "the window shows $airspeed knots, FlightGear flies $fg_airspeed"
n=$(updates_in 5)
rate_ok "$n" 5 || fail "$n updates in 5 s while connected, not 18 a second"
echo "window live test: $n updates in 5 s while connected"

# A target speed set in FlightGear moves the bug ...
fg_set /autopilot/settings/target-speed-kt 262
wait_status "needle Corvane 9" 262
# ... and two clicks on its raise half set FlightGear's.
read -r client_x client_y <<<"$(status client)"
read -r panel_x panel_y <<<"$(status panel)"
read -r corvane_x corvane_y _ <<<"$(status 'gauge Corvane')"
xdotool mousemove $((client_x + panel_x + corvane_x + 20)) $((client_y + panel_y + corvane_y + 150))
sleep 0.3
xdotool click 1
sleep 0.2
xdotool click 1
wait_status "needle Corvane 9" 264
target=""
for _ in $(seq 50); do
  target=$(fg_get /autopilot/settings/target-speed-kt)
  [ "$target" = 264 ] && break
  sleep 0.1
done
[ "$target" = 264 ] || fail "FlightGear's target speed is \"$target\" after two clicks raising the bug from 262"

# FlightGear stops in flight: the window goes on, says so, and holds.
bash "$fgfs_live" halt "$fgfs_dir"
wait_status feed "lost: $endpoint: FlightGear closed the connection"
held=$(shown)
n=$(updates_in 3)
rate_ok "$n" 3 || fail "$n updates in 3 s with the feed lost, not 18 a second"
[ "$(shown)" = "$held" ] || fail "values or needles changed with the feed lost: $(diff <(echo "$held") <(shown) | head -n 4)"
grep -q "^message feed lost: $endpoint: FlightGear closed the connection$" status.txt ||
  fail "the status file does not tell of the loss"

# Started again on the same port: picked up within seconds.
began=$SECONDS
before=$(status updates)
bash "$fgfs_live" restart "$fgfs_dir" >/dev/null
wait_status feed "connected: $endpoint" 10
elapsed=$((SECONDS - began))
n=$(( $(status updates) - before ))
rate_ok "$n" "$elapsed" || [ $((n * 10)) -ge $((18 * 9 * (elapsed - 1))) ] ||
  fail "$n updates in the $elapsed s of the restart, not 18 a second"
moved=""
for _ in $(seq 100); do
  [ "$(status 'value airspeed')" != "$(sed -n 's/^value airspeed //p' <<<"$held")" ] && { moved=yes; break; }
  sleep 0.1
done
[ -n "$moved" ] || fail "the airspeed did not move after FlightGear came back"
echo "window live test: FlightGear restarted and picked up again within $elapsed s"

xdotool key Escape
for _ in $(seq 100); do kill -0 "$window_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$window_pid" 2>/dev/null; then fail "the window did not close on Esc"; fi
wait "$window_pid" || { cat window.log >&2; fail "the window program failed"; }
window_pid=""
grep -qx "panelhost: feed lost: $endpoint: FlightGear closed the connection" window.log ||
  { cat window.log >&2; fail "the error stream does not tell of the loss"; }
grep -qx "panelhost: feed resumed: $endpoint" window.log ||
  { cat window.log >&2; fail "the error stream does not tell of the resumption"; }
wine "$dist/panelhost.exe" run window.flight --quiet >replay.log 2>&1 || { cat replay.log >&2; fail "the recorded flight does not fly again"; }
echo "window live test: 1 passed, 0 failed"
