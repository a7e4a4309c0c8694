#!/usr/bin/env bash
# Installs the packages, builds and runs every test: the main build (all tests, GUI ones under Xvfb),
# then the sanitizer build (ASan + UBSan) with the fuzz targets for a short run each, and the
# ThreadSanitizer build of the threaded window-free code. Prints the time of each pass's steps.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
passed=0
failed=0

# Runs ctest on a build folder and adds its counts to the totals.
run_ctest() {
  local log
  log=$(mktemp)
  set +e
  ctest --test-dir "$1" --output-on-failure -j"$jobs" "${@:2}" 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  set -e
  local line
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  rm -f "$log"
  if [ -n "$line" ]; then
    local total fails
    fails=$(echo "$line" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/')
    total=$(echo "$line" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/')
    passed=$((passed + total - fails))
    failed=$((failed + fails))
  fi
  return "$status"
}

# Each pass's build and test times, printed again at the end.
times=()
pass_start=0
start_pass() {
  echo "== $1"
  pass_name=$1
  pass_start=$SECONDS
}
# Records the time since the pass (or its last step) started under the given step name.
end_step() {
  local took=$((SECONDS - pass_start))
  times+=("$(printf '%-52s %-6s %5d s' "$pass_name" "$1" "$took")")
  echo "-- $pass_name: $1 took ${took} s"
  pass_start=$SECONDS
}

status=0
all_start=$SECONDS
start_pass "packages"
scripts/install-deps.sh
end_step install

start_pass "main build"
VANTIRO_BUILD_DIR=build scripts/build.sh -DVANTIRO_BUILD_BENCH=ON
end_step build
run_ctest build || status=1
end_step tests

# One clang build serves the ASan + UBSan tests and the fuzz targets. The code is built at -O1, at which
# the fuzz targets run several times as many inputs as at -O0; the test programs' own code stays at -O0.
start_pass "sanitizer build (ASan + UBSan, fuzz targets)"
CC=clang CXX=clang++ VANTIRO_BUILD_DIR=build-asan scripts/build.sh -DVANTIRO_SANITIZE=ON -DVANTIRO_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DCMAKE_CXX_FLAGS_DEBUG="-g -O1"
end_step build
run_ctest build-asan || status=1
end_step tests
if scripts/run-fuzzers.sh build-asan; then passed=$((passed + 1)); else failed=$((failed + 1)); status=1; fi
end_step fuzz

# Only the folders whose code runs threads: the logger reader, recording and sound threads, the UI-thread
# hand-over, the firmware link's receive thread.
start_pass "ThreadSanitizer build (the threaded window-free code)"
CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DVANTIRO_TSAN=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
threaded='(acquisition|platform|firmware_download)'
mapfile -t tsan_targets < <(ninja -C build-tsan -t targets all | sed -nE "s/^(${threaded}_tests):.*/\\1/p" | sort -u)
cmake --build build-tsan -j"$jobs" --target "${tsan_targets[@]}"
end_step build
run_ctest build-tsan -R "^${threaded}\\." || status=1
end_step tests

echo "== times"
printf '%s\n' "${times[@]}"
echo "all passes: $((SECONDS - all_start)) s"
echo "tests: $passed passed, $failed failed"
exit "$status"
