# Shared by the window tests: an Xvfb of their own and the panel window
# found on it. Source it after defining fail(); the caller's EXIT trap calls
# stop_window_and_display.

xvfb_pid=""
window_pid=""

# Stops the window started as $window_pid (asked first, then forced), this
# prefix's Wine, and the Xvfb.
stop_window_and_display() {
  if [ -n "$window_pid" ] && kill -0 "$window_pid" 2>/dev/null; then
    kill "$window_pid" 2>/dev/null || true
    sleep 0.5
    kill -9 "$window_pid" 2>/dev/null || true
  fi
  wineserver -k 2>/dev/null || true   # this prefix's Wine only
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}

# Starts Xvfb on a display it chooses itself and exports DISPLAY.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>display.txt 2>xvfb.log &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
  [ -s display.txt ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 display.txt)"
}

# Waits until the window started as $window_pid shows and has written its
# status file; sets window_id.
wait_for_window() {
  window_id=""
  for _ in $(seq 600); do   # up to a minute: Wine may be slow to start on a busy machine
    window_id=$(xdotool search --name "^Panel host" 2>/dev/null | head -n1 || true)
    [ -n "$window_id" ] && [ -s status.txt ] && break
    kill -0 "$window_pid" 2>/dev/null || { cat window.log >&2; fail "the window program ended early"; }
    sleep 0.1
  done
  [ -n "$window_id" ] || fail "no window appeared"
}

# status KEY: the rest of the status file's line that starts with KEY.
status() { sed -n "s/^$1 //p" status.txt | head -n1; }
