#!/usr/bin/env bash
# Runs a command with HOME and the XDG folders in a fresh temporary folder, so tests never touch a real profile.
set -u
top=$(mktemp -d "${TMPDIR:-/tmp}/vantiro-test.XXXXXX")
trap 'rm -rf "$top"' EXIT
export HOME="$top/home" XDG_CONFIG_HOME="$top/config" XDG_DATA_HOME="$top/data" XDG_CACHE_HOME="$top/cache"
export XDG_RUNTIME_DIR="$top/runtime"
mkdir -p "$HOME/Documents" "$XDG_CONFIG_HOME/gtk-3.0" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[Settings]\ngtk-print-backends = file\n' > "$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
# No test reaches a real sound card: ALSA's default device is the null device, and its default mixer
# is a card that is not there. Tests that want a mixer define their own in this file.
printf 'pcm.!default { type null }\nctl.!default { type hw card "NoSoundCardInTests" }\n' > "$HOME/.asoundrc"
export NO_AT_BRIDGE=1
"$@"
