#!/usr/bin/env bash
# Writes that fail: panelhost must exit non-zero naming the file and the
# reason, and leave no half-written file under the final name.
#
#   /dev/full       a device that refuses every byte: the PNG of draw and of
#                   a script's png step, and standard output
#   a full disk     a file system of 128 KiB (tmpfs): a flight's frames fill
#                   it part way through a frame, and a picture that does not
#                   fit leaves the older file of its name as it was
#
# usage: write_failure_test.sh DIST_DIR BUILD_DIR SOURCE_DIR
# Mounting the small file system needs root (as CI runs); where it cannot be
# mounted, the /dev/full cases still run and the test reports itself skipped
# with the reason, never passed.
set -euo pipefail

dist=$1
# Under the folder the tests run in (short, however deep the build lies).
work=${TEST_RUN_ROOT:-$2}/write-failure-test
source=$3
host="$dist/panelhost.exe"

fail() { echo "write failure test: $*" >&2; exit 1; }

full=""
cleanup() {
  if [ -n "$full" ] && mountpoint -q "$full"; then umount "$full" 2>/dev/null || umount -l "$full" || true; fi
}
trap cleanup EXIT

rm -rf "$work"
mkdir -p "$work"
cd "$work"

# expect_failure OUTPUT_FILE EXPECTED_MESSAGE COMMAND...: the command exits 1
# and prints exactly the message.
expect_failure() {
  local expected=$1
  shift
  local status=0
  "$@" >output.txt 2>&1 || status=$?
  [ "$status" = 1 ] || fail "$* exited $status, not 1: $(cat output.txt)"
  [ "$(cat output.txt)" = "$expected" ] || fail "$*: said \"$(cat output.txt)\", expected \"$expected\""
}

# --- /dev/full ---------------------------------------------------------------
expect_failure "panelhost: --png /dev/full: Z:\\dev\\full: cannot write the file (the disk is full)" \
  wine "$host" Corvane.gau --updates 2 --png /dev/full
printf 'place Corvane.gau:Corvane\nupdate 2\npng /dev/full\n' >to-device.flight
expect_failure "panelhost: to-device.flight:3: Z:\\dev\\full: cannot write the file (the disk is full)" \
  wine "$host" run to-device.flight --quiet
status=0
wine "$host" --help >/dev/full 2>errors.txt || status=$?
[ "$status" = 1 ] || fail "--help onto /dev/full exited $status"
[ "$(cat errors.txt)" = "panelhost: cannot write the standard output" ] || fail "--help onto /dev/full: $(cat errors.txt)"
echo "write failure test: /dev/full refused for pictures and standard output"

# --- A full file system --------------------------------------------------------
mkdir full
if ! mount -t tmpfs -o size=128k panelhost-full-disk "$PWD/full" 2>mount.txt; then
  echo "write failure test: SKIPPED the full-disk cases: cannot mount a small tmpfs ($(cat mount.txt)); needs root" >&2
  exit 77
fi
full=$PWD/full

# A flight's frames: the disk fills part way through a frame.
status=0
wine "$host" run "$source/examples/takeoff-climb.flight" --frames full/frames --quiet >output.txt 2>&1 || status=$?
[ "$status" = 1 ] || fail "the flight onto a full disk exited $status: $(cat output.txt)"
message=$(cat output.txt)
failed=$(sed -n 's/.*\\\(frame-[0-9]*\.png\): cannot write the file (the disk is full)$/\1/p' output.txt)
[ -n "$failed" ] || fail "the flight's message names no frame and the full disk: $message"
[ ! -e "full/frames/$failed" ] || fail "$failed, which failed, is there under its name"
ls full/frames | grep -q '\.partial$' && fail "a partial file was left: $(ls full/frames)"
written=0
for frame in full/frames/frame-*.png; do
  # Every frame there is whole: a PNG ends with its IEND chunk.
  [ "$(tail -c 8 "$frame" | od -An -tx1 | tr -d ' \n')" = "49454e44ae426082" ] || fail "$frame is cut off"
  written=$((written + 1))
done
[ "$written" -ge 1 ] || fail "no frame fitted on the disk"
echo "write failure test: $written whole frames, then \"$message\""

# A picture that does not fit leaves the older file of its name whole.
rm -rf full/frames
wine "$host" Corvane.gau --updates 2 --png full/panel.png >/dev/null
cp full/panel.png old-panel.png
head -c 200000 /dev/zero >full/filler 2>/dev/null || true   # fills the rest of the disk
expect_failure "panelhost: --png full/panel.png: $(wine cmd /c cd | tr -d '\r')\\full\\panel.png: cannot write the file (the disk is full)" \
  wine "$host" Corvane.gau --zoom 4 --updates 2 --png full/panel.png
cmp -s full/panel.png old-panel.png || fail "the older panel.png was changed by the failed write"
[ ! -e full/panel.png.partial ] || fail "panel.png.partial was left beside"
echo "write failure test: 1 passed, 0 failed"
