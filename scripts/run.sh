#!/usr/bin/env bash
# Installs the packages, builds the programs (optimised, without the tests) into build-run/ and starts
# vantiro. scripts/test.sh builds and runs the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${VANTIRO_RUN_BUILD_DIR:-build-run}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTIRO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target vantiro burnpad carryall typebind vantiro-datafile
exec "$build/vantiro" "$@"
