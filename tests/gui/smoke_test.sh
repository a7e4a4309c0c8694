#!/usr/bin/env bash
# Starts the real program on the X display, checks its window, takes a screenshot and closes it as a
# desktop would; then starts it with a driver library that does not exist and expects string 129's box.
set -u
program=$1
artifacts=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$artifacts"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Waits until a window whose name matches the pattern exists; prints its id.
wait_window() {
  local pattern=$1 seconds=$2 id
  for _ in $(seq $((seconds * 5))); do
    id=$(xdotool search --name "$pattern" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.2
  done
  return 1
}

# Waits for the process to end and sets `status` to its exit status (or "running").
wait_exit() {
  local pid=$1 seconds=$2
  for _ in $(seq $((seconds * 5))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      status=$?
      return
    fi
    sleep 0.2
  done
  kill -9 "$pid" 2>/dev/null
  status=running
}

echo "-- normal start"
"$program" > "$artifacts/normal.log" 2>&1 &
pid=$!
if wid=$(wait_window 'Vantiro version 6\.0' 60); then
  title=$(xdotool getwindowname "$wid")
  [ "$title" = "Untitled - Vantiro version 6.0" ] || fail "window title is '$title'"
  sleep 1
  import -window root "$artifacts/smoke.png" || fail "no screenshot"
  xdotool windowfocus "$wid" 2>/dev/null
  python3 "$here/send_close_request.py" "$wid" || fail "close request not sent"
  wait_exit "$pid" 60
  [ "$status" = 0 ] || { fail "exit status after the close request: $status"; cat "$artifacts/normal.log"; }
else
  fail "no main window appeared"
  kill -9 "$pid" 2>/dev/null
  cat "$artifacts/normal.log"
fi

registry="$XDG_CONFIG_HOME/vantiro/registry"
grep -q '^\[HKEY_CLASSES_ROOT\\.vq6\]' "$registry" || fail "extension not registered"
grep -q "/p \\\\\"%1\\\\\"" "$registry" || fail "print command not registered"
grep -q '^\[HKEY_CLASSES_ROOT\\NRQ\\Dir6.0\]' "$registry" || fail "NRQ\\Dir6.0 not written"
grep -q '^\[HKEY_CLASSES_ROOT\\NRQ\\Dir2.2\]' "$registry" || fail "NRQ\\Dir2.2 not written"
[ -f "$XDG_DATA_HOME/vantiro/Vantiro_v60/jw.ini" ] || fail "program folder not filled from the shipped data"
[ -d "$HOME/Documents/Kelvary/Vantiro_v60" ] || fail "data folder not made"

echo "-- driver library missing"
rm -f "$registry"
VANTIRO_USB_DRIVER_LIBRARY=libdoesnotexist.so.0 "$program" > "$artifacts/driver.log" 2>&1 &
pid=$!
if wid=$(wait_window '^Vantiro$' 60); then
  sleep 0.5
  import -window root "$artifacts/driver-missing.png" || fail "no screenshot"
  [ -z "$(xdotool search --name 'Vantiro version 6\.0' 2>/dev/null)" ] || fail "a main window was shown"
  # Without a window manager the keyboard follows the pointer: point at the box and press its button.
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  sleep 0.3
  xdotool key Return
  wait_exit "$pid" 60
  [ "$status" != 0 ] && [ "$status" != running ] || fail "exit status with the driver missing: $status"
else
  fail "no driver message appeared"
  kill -9 "$pid" 2>/dev/null
  cat "$artifacts/driver.log"
fi
grep -q '^\[HKEY_CLASSES_ROOT\\.vq6\]' "$registry" 2>/dev/null || fail "registration must come before the driver check"

if [ "$failures" -gt 0 ]; then
  echo "0 passed, $failures failed"
  exit 1
fi
echo "smoke test passed"
