#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build briefly over its fixture corpus, as many at once as there are
# processors; a crash prints its report.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=${VANTIRO_FUZZ_SECONDS:-20}
shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets"
  exit 0
fi
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# One target over a copy of its corpus; its report and its result go to files of their own.
run_one() {
  local target=$1 name corpus
  name=$(basename "$target")
  corpus=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
  if "$target" -max_total_time="$seconds" -print_final_stats=1 "$corpus" > "$results/$name.log" 2>&1; then
    echo "-- $name: $(grep -E '^stat::number_of_executed_units' "$results/$name.log" | awk '{print $2}') runs in ${seconds}s, no finding" > "$results/$name.out"
  else
    { echo "-- $name FAILED:"; tail -n 60 "$results/$name.log"; } > "$results/$name.out"
    touch "$results/$name.failed"
  fi
  rm -rf "$corpus"
}

slots=$(nproc)
for target in "${targets[@]}"; do
  [ -x "$target" ] && [ -f "$target" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$slots" ]; do wait -n || true; done
  run_one "$target" &
done
wait
cat "$results"/*.out
if compgen -G "$results/*.failed" > /dev/null; then exit 1; fi
exit 0
