#!/usr/bin/env bash
# Formats every C++ file of the tree with the committed .clang-format;
# `tools/format.sh --check` changes nothing and fails when a file is off.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run --Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi
