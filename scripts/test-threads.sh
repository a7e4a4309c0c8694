#!/usr/bin/env bash
# Builds the test programs of the folders whose code runs threads (the logger reader, recording and sound
# threads, the UI-thread hand-over, the firmware link's receive thread) with ThreadSanitizer and runs them.
# Run it after changing threaded code; it is not part of scripts/test.sh, whose time it would nearly double.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DVANTIRO_TSAN=ON -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG="-gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only" >/dev/null
threaded='(acquisition|platform|firmware_download)'
mapfile -t targets < <(ninja -C build-tsan -t targets all | sed -nE "s/^(${threaded}_tests):.*/\\1/p" | sort -u)
cmake --build build-tsan -j"$(nproc)" --target "${targets[@]}"
ctest --test-dir build-tsan --output-on-failure -j"$(nproc)" -R "^${threaded}\\."
