#!/usr/bin/env bash
# Builds each floor's libraries as shared libraries linked with -Wl,--no-undefined against the floors
# below (VANTIRO_LAYER_CHECK), and the programs over them: a reference from a floor to one above it, or
# from a floor's window-free library to its window code, fails to link here, which the static libraries
# of the other builds would let pass. Tests are left out; the code is built at -O0, which keeps every
# call that an optimiser could have dropped.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VANTIRO_LAYER_BUILD_DIR:-build-layers}
cmake -S . -B "$build" -G Ninja -DVANTIRO_LAYER_CHECK=ON -DVANTIRO_WERROR=ON -DVANTIRO_BUILD_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-O0 -DCMAKE_CXX_FLAGS_DEBUG=-O0 >/dev/null
cmake --build "$build" -j"${VANTIRO_JOBS:-$(nproc)}"
