#!/usr/bin/env bash
# Starts the real program in hostile accounts: a symbolic-link loop in the program folder, a sub-folder
# it may not search, a data home longer than a path may be, a home under a non-ASCII folder, and a
# settings store naming a program folder that is gone. Each start must reach its main window, answer
# every box, end cleanly when closed, and say what it could not do.
set -u
program=$1
artifacts=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$artifacts"
failures=0
fail() { echo "FAIL [$case]: $*"; failures=$((failures + 1)); }

# A fresh account below $top/$1: HOME and the XDG folders, with ALSA's null device.
make_account() {
  root="$top/$1"
  mkdir -p "$root/home/Documents" "$root/config/gtk-3.0" "$root/data" "$root/cache" "$root/runtime"
  chmod 700 "$root/runtime"
  printf '[Settings]\ngtk-print-backends = file\n' > "$root/config/gtk-3.0/settings.ini"
  printf 'pcm.!default { type null }\nctl.!default { type hw card "NoSoundCardInTests" }\n' > "$root/home/.asoundrc"
  export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" XDG_CACHE_HOME="$root/cache"
  export XDG_RUNTIME_DIR="$root/runtime"
}

# Answers every window but the main one that is shown (a box), recording new titles in $boxes; sets
# $main to the main window and $others to whether a box was seen.
answer_boxes() {
  others=0
  # Some boxes have no title: windows are found by their class as well.
  for wid in $({ xdotool search --onlyvisible --name '.'; xdotool search --onlyvisible --classname '.'; } 2>/dev/null |
    sort -u); do
    local name
    name=$(xdotool getwindowname "$wid" 2>/dev/null) || continue
    [ -n "$name" ] || name="(no title)"
    if [[ "$name" == *"Vantiro version 6.0" ]]; then
      main=$wid
      continue
    fi
    others=1
    case "$seen" in *" $wid "*) ;; *)
      seen="$seen$wid "
      boxes+=("$name")
      sleep 0.5
      [ ${#boxes[@]} -eq 1 ] && import -window root "$artifacts/$shot-box.png"
      ;;
    esac
    # Without a window manager the keyboard follows the pointer: point at the box and press Return.
    eval "$(xdotool getwindowgeometry --shell "$wid" 2>/dev/null)"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key Return 2>/dev/null
  done
}

# Runs the program (after the given prefix, e.g. a user switch), answers each box, closes the main
# window as a desktop would once no box has come for two seconds, and sets $status. $1 names the
# screenshots.
run_program() {
  shot=$1
  shift
  boxes=()
  main=""
  seen=" "
  "$@" "$program" > "$artifacts/$case.log" 2>&1 &
  local pid=$! quiet=0
  for _ in $(seq 400); do
    kill -0 "$pid" 2>/dev/null || break
    answer_boxes
    if [ -n "$main" ] && [ "$others" -eq 0 ]; then
      quiet=$((quiet + 1))
      [ "$quiet" -ge 10 ] && break
    else
      quiet=0
    fi
    sleep 0.2
  done
  if [ -z "$main" ]; then
    fail "no main window appeared"
    kill -9 "$pid" 2>/dev/null
    status=none
    cat "$artifacts/$case.log"
    return
  fi
  import -window root "$artifacts/$shot.png"
  python3 "$here/send_close_request.py" "$main" || fail "close request not sent"
  status=running
  for _ in $(seq 300); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      status=$?
      break
    fi
    answer_boxes
    sleep 0.2
  done
  [ "$status" = running ] && kill -9 "$pid" 2>/dev/null
  [ "$status" = 0 ] || { fail "exit status after the close request: $status"; cat "$artifacts/$case.log"; }
}

said() { grep -qF -- "$1" "$artifacts/$case.log" || { fail "the start did not say: $1"; cat "$artifacts/$case.log"; }; }

top=$(mktemp -d "${TMPDIR:-/tmp}/vantiro-hostile.XXXXXX")
chmod 755 "$top"
trap 'chmod -R u+rwx "$top" 2>/dev/null; rm -rf "$top"' EXIT
export NO_AT_BRIDGE=1

case=symlink-loop
echo "-- $case"
make_account "$case"
folder="$XDG_DATA_HOME/vantiro/Vantiro_v60"
mkdir -p "$folder"
ln -s KPX50 "$folder/KPX50"
run_program "$case"
said "$folder/KPX50: cannot make the folder: Too many levels of symbolic links"
[ -f "$folder/jw.ini" ] || fail "the rest of the program folder was not filled"

case=long-data-home
echo "-- $case"
make_account "$case"
long="$XDG_DATA_HOME"
while [ ${#long} -le 4200 ]; do long="$long/folder-of-a-network-home"; done
export XDG_DATA_HOME="$long"
run_program "$case"
said "cannot make the folder: File name too long"

case=non-ascii-home
echo "-- $case"
make_account "$case/jos$(printf '\xc3\xa9')"
run_program "$case"
[ ${#boxes[@]} -eq 0 ] || fail "boxes at start: ${boxes[*]}"
grep -q . "$XDG_CONFIG_HOME/vantiro/profile" 2>/dev/null || fail "no profile written at exit"

case=stale-registry
echo "-- $case"
make_account "$case"
mkdir -p "$XDG_CONFIG_HOME/vantiro"
printf '[HKEY_CLASSES_ROOT\\NRQ\\Dir6.0]\n@="/home/someone-else/.local/share/vantiro/Vantiro_v60/"\n\n[HKEY_CLASSES_ROOT\\NRQ\\Dir2.2]\n@="/home/someone-else/.local/share/vantiro/Vantiro_v60/"\n' \
  > "$XDG_CONFIG_HOME/vantiro/registry"
run_program "$case"
[ ${#boxes[@]} -eq 1 ] || fail "expected the one note, got ${#boxes[@]} boxes: ${boxes[*]}"
said "The settings named the program folder /home/someone-else/.local/share/vantiro/Vantiro_v60/, which does not exist."
grep -qF "@=\"$XDG_DATA_HOME/vantiro/Vantiro_v60/\"" "$XDG_CONFIG_HOME/vantiro/registry" ||
  fail "the program folder made was not recorded"
run_program "$case-again"
[ ${#boxes[@]} -eq 0 ] || fail "the next start still shows boxes: ${boxes[*]}"

# Root passes every permission check: this case needs a user it can become.
case=unsearchable-sub-folder
echo "-- $case"
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv > /dev/null; then
  as_user=()
  [ "$(id -u)" -ne 0 ] || { echo "SKIP: cannot give up root here"; as_user=(skip); }
else
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
if [ "${as_user[*]:-}" != skip ]; then
  make_account "$case"
  folder="$XDG_DATA_HOME/vantiro/Vantiro_v60"
  mkdir -p "$folder/KPX50"
  if [ ${#as_user[@]} -gt 0 ]; then
    # The display's key must be readable by that user too.
    if [ -n "${XAUTHORITY:-}" ]; then cp "$XAUTHORITY" "$root/xauth"; export XAUTHORITY="$root/xauth"; fi
    chown -R 65534:65534 "$top/$case"
    chmod 755 "$top"
  fi
  chmod 000 "$folder/KPX50"
  run_program "$case" "${as_user[@]}"
  said "$folder/KPX50: cannot look into the folder: Permission denied"
  chmod 755 "$folder/KPX50"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "hostile start test passed"
