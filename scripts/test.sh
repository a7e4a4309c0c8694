#!/usr/bin/env bash
# Installs the packages, builds and runs every test: one clang build with ASan + UBSan runs all tests (GUI
# ones under Xvfb), then each fuzz target briefly, then the ThreadSanitizer build of the threaded
# window-free code runs its tests; beside the tests gcc builds the programs with warnings as errors.
# Prints the time of each step.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
test_jobs=${VANTIRO_TEST_JOBS:-$((2 * jobs))}
passed=0
failed=0

# Runs ctest on a build folder and adds its counts to the totals.
run_ctest() {
  local log
  log=$(mktemp)
  set +e
  ctest --test-dir "$1" --output-on-failure "${@:2}" 2>&1 | tee "$log"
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

# A compile that misses the cache takes the headers it read from the compiler's own dependency list
# rather than running the preprocessor a second time.
export CCACHE_DEPEND=${CCACHE_DEPEND:-true}
# The ASan settings the test programs set for themselves (see cmake/VantiroTargets.cmake), also for the
# programs that the other tests run.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=5:quarantine_size_mb=16}

status=0
all_start=$SECONDS
start_pass "packages"
scripts/install-deps.sh
end_step install

# The tree keeps the layout .clang-format gives it.
start_pass "layout check (clang-format 14)"
if scripts/check_format.sh; then
  passed=$((passed + 1))
else
  echo "scripts/check_format.sh --fix lays the files out"
  failed=$((failed + 1))
  status=1
fi
end_step check

# One clang build with AddressSanitizer and UBSan serves every test and the fuzz targets: each test runs
# once, instrumented, and the fuzz targets share its objects. The code is built at -O1, at which the fuzz
# targets run several times as many inputs as at -O0; the test programs' own code stays at -O0. Only line
# tables are kept, which is what backtraces and sanitizer reports read. The same build links each floor's
# objects once more as a shared library that must resolve against the floors below: a call upward fails here.
start_pass "build (clang, ASan + UBSan, tests, fuzz targets, benchmarks)"
CC=clang CXX=clang++ VANTIRO_BUILD_DIR=build-asan scripts/build.sh -DVANTIRO_WERROR=ON -DVANTIRO_SANITIZE=ON -DVANTIRO_FUZZ=ON \
  -DVANTIRO_FLOOR_LINK_CHECK=ON -DVANTIRO_BUILD_BENCH=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-gline-tables-only -O1" \
  -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only -O1"
end_step build

# gcc, the compiler a user's build gets, builds the programs optimised with warnings as errors: some of
# its warnings show only at -O3. It runs beside the sanitizer build's tests, which mostly wait for the
# toolkit, at a lower priority than they, so that their timings stay as they were.
gcc_log=$(mktemp)
gcc_took=$(mktemp)
(
  gcc_start=$SECONDS
  gcc_status=0
  CC=gcc CXX=g++ cmake -S . -B build-gcc -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTIRO_WERROR=ON \
    -DVANTIRO_BUILD_TESTS=OFF >/dev/null &&
    nice -n 10 cmake --build build-gcc -j"$jobs" --target vantiro burnpad carryall typebind vantiro-datafile ||
    gcc_status=1
  echo "$((SECONDS - gcc_start))" >"$gcc_took"
  exit "$gcc_status"
) >"$gcc_log" 2>&1 &
gcc_pid=$!

# The window tests spend much of their time waiting for the toolkit and their timers, so ctest runs more
# of them at once than there are processors.
run_ctest build-asan -j"$test_jobs" || status=1
end_step tests
if VANTIRO_FUZZ_SECONDS=${VANTIRO_FUZZ_SECONDS:-10} scripts/run-fuzzers.sh build-asan; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  status=1
fi
end_step fuzz

# Only the folders whose code runs threads: the logger reader, recording and sound threads, the UI-thread
# hand-over, the firmware link's receive thread.
start_pass "ThreadSanitizer build (the threaded window-free code)"
CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DVANTIRO_WERROR=ON -DVANTIRO_TSAN=ON -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG="-gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only" >/dev/null
threaded='(acquisition|platform|firmware_download)'
mapfile -t tsan_targets < <(ninja -C build-tsan -t targets all | sed -nE "s/^(${threaded}_tests):.*/\\1/p" | sort -u)
cmake --build build-tsan -j"$jobs" --target "${tsan_targets[@]}"
end_step build
run_ctest build-tsan -j"$jobs" -R "^${threaded}\\." || status=1
end_step tests

echo "== gcc build of the programs (Release, warnings as errors)"
if wait "$gcc_pid"; then
  tail -n 1 "$gcc_log"
  passed=$((passed + 1))
else
  cat "$gcc_log"
  failed=$((failed + 1))
  status=1
fi
times+=("$(printf '%-52s %-6s %5d s' "gcc build (programs, Release, -Werror)" build "$(cat "$gcc_took")")")
rm -f "$gcc_log" "$gcc_took"

echo "== times"
printf '%s\n' "${times[@]}"
echo "all passes: $((SECONDS - all_start)) s"
echo "tests: $passed passed, $failed failed"
exit "$status"
