#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build briefly, over its fixture corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=${VANTIRO_FUZZ_SECONDS:-30}
shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets yet"
  exit 0
fi
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
  echo "-- $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -print_final_stats=0 "$corpus"
  rm -rf "$corpus"
done
