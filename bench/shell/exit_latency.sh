#!/usr/bin/env bash
# The time from the window manager's close request to the end of the process, for a fresh start with an
# empty document switched to the soundcard input (Sensor > Sound Sensor), no logger attached. (A fresh
# start itself is in the logger input, whose shut-down waits 1 s for the box by design.) Runs the program RUNS times on one core,
# each in a fresh test home under its own Xvfb, and prints each time and the median.
# Usage: bench/shell/exit_latency.sh PROGRAM [RUNS] [CORE]
set -u
program=$(realpath "$1")
runs=${2:-3}
core=${3:-0}
here=$(cd "$(dirname "$0")/../.." && pwd)
times=()
for run in $(seq "$runs"); do
  took=$("$here/scripts/with-test-home.sh" xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    taskset -c "$2" "$1" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 300); do
      wid=$(xdotool search --name "Vantiro version 6\.0" 2>/dev/null | head -n 1)
      [ -n "$wid" ] && break
      sleep 0.2
    done
    [ -n "$wid" ] || { kill -9 $pid; echo none; exit; }
    sleep 3
    xdotool windowfocus "$wid" 2>/dev/null
    xdotool key alt+e Return
    sleep 3
    start=$(date +%s.%N)
    python3 "$3/tests/gui/send_close_request.py" "$wid"
    while kill -0 $pid 2>/dev/null; do sleep 0.005; done
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" "BEGIN { printf \"%.3f\\n\", b - a }"' _ "$program" "$core" "$here")
  echo "run $run: $took s"
  times+=("$took")
done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print "median: " a[int((NR+1)/2)] " s"}'
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
