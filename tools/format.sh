#!/usr/bin/env bash
# Formats every C++ file of the tree with the committed .clang-format;
# `tools/format.sh --check` changes nothing and fails when a file is off.
set -euo pipefail
cd "$(dirname "$0")/.."
# New files count before they are added, so a check before a commit sees them.
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.hpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run --Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi
