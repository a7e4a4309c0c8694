#!/usr/bin/env bash
# Installs the packages, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/vantiro "$@"
