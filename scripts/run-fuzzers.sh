#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build briefly, over its fixture corpus; a crash prints its report.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=${VANTIRO_FUZZ_SECONDS:-30}
shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets"
  exit 0
fi
status=0
for target in "${targets[@]}"; do
  [ -x "$target" ] && [ -f "$target" ] || continue
  name=$(basename "$target")
  corpus=$(mktemp -d)
  log=$(mktemp)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
  if "$target" -max_total_time="$seconds" -print_final_stats=1 "$corpus" > "$log" 2>&1; then
    echo "-- $name: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') runs in ${seconds}s, no finding"
  else
    echo "-- $name FAILED:"
    tail -n 60 "$log"
    status=1
  fi
  rm -rf "$corpus" "$log"
done
exit $status
