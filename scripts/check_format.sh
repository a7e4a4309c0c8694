#!/usr/bin/env bash
# Fails when a C or C++ file of the tree differs from what .clang-format makes of it, naming each spot.
# Debian's clang-format 14 is the one that decides (scripts/install-deps.sh installs it): another version
# lays some lines out differently. `scripts/check_format.sh --fix` formats the files in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format-14}
mode=(--dry-run --Werror)
if [ "${1:-}" = "--fix" ]; then
  mode=(-i)
fi
git ls-files -z '*.h' '*.hpp' '*.c' '*.cc' '*.cpp' | xargs -0 -r "$format" --style=file "${mode[@]}"
