#!/usr/bin/env bash
# Installs the packages, builds and runs every test: the main build (all tests, GUI ones under Xvfb),
# then the sanitizer build (ASan + UBSan), the ThreadSanitizer build of the window-free core, and the
# fuzz targets for a short run each.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

echo "== main build"
VANTIRO_BUILD_DIR=build scripts/build.sh -DVANTIRO_BUILD_BENCH=ON
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== sanitizer build (ASan + UBSan)"
VANTIRO_BUILD_DIR=build-asan scripts/build.sh -DVANTIRO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
ctest --test-dir build-asan --output-on-failure -j"$jobs"

echo "== ThreadSanitizer build (window-free core)"
VANTIRO_BUILD_DIR=build-tsan scripts/build.sh -DVANTIRO_TSAN=ON -DCMAKE_BUILD_TYPE=Debug
ctest --test-dir build-tsan --output-on-failure -j"$jobs"

echo "== fuzz targets"
CC=clang CXX=clang++ VANTIRO_BUILD_DIR=build-fuzz scripts/build.sh -DVANTIRO_FUZZ=ON -DVANTIRO_BUILD_GUI=OFF -DVANTIRO_BUILD_TESTS=OFF
scripts/run-fuzzers.sh build-fuzz
