#!/usr/bin/env bash
# Runs a command with HOME and the XDG folders in a fresh temporary folder, so tests never touch a real profile.
# ctest starts it once per test case: it starts as few programs as it can (one mkdir, one rm).
set -u
base=${TMPDIR:-/tmp}
for try in 1 2 3 4 5; do
  top="$base/vantiro-test.$$.$RANDOM$RANDOM"
  # mkdir without -p refuses a folder that exists, so nobody else's folder or link is used.
  mkdir -m 700 "$top" "$top/home" "$top/home/Documents" "$top/config" "$top/config/gtk-3.0" "$top/data" \
    "$top/cache" "$top/runtime" 2>/dev/null && break
  [ "$try" -lt 5 ] || { echo "with-test-home: cannot make a test home in $base" >&2; exit 1; }
done
trap 'rm -rf "$top"' EXIT
export HOME="$top/home" XDG_CONFIG_HOME="$top/config" XDG_DATA_HOME="$top/data" XDG_CACHE_HOME="$top/cache"
export XDG_RUNTIME_DIR="$top/runtime"
printf '[Settings]\ngtk-print-backends = file\n' > "$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
# No test reaches a real sound card: ALSA's default device is the null device.
printf 'pcm.!default { type null }\n' > "$HOME/.asoundrc"
export NO_AT_BRIDGE=1
"$@"
