#!/usr/bin/env bash
# Records a level's committed replay from an input script that plays it to
# the finish: tools/record-replay.sh LEVEL SCRIPT [DT] [FRAMES] [MODE]
# writes assets/input/LEVEL.replay (the run as the game records it), which the
# tests play back and whose time is the level's "developer" mark.
#   bash tools/record-replay.sh lvl001test1 assets/input/lvl001test1-finish.input 0.02 720
# A run played in the window is committed the same way: copy its
# <data dir>/replays/LEVEL-MODE-best.replay to assets/input/LEVEL.replay.
set -euo pipefail
cd "$(dirname "$0")/.."
level=$1 script=$2 dt=${3:-0.02} frames=${4:-3000} mode=${5:-}
game=build/src/app/vaultline
[ -x "$game" ] || cmake --build build --target vaultline
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
args=(--headless --scene "$level" --input "$script" --dt "$dt" --frames "$frames" --data-dir "$data")
"$game" "${args[@]}" > /dev/null 2>&1
run="$data/replays/$level-${mode:-time}-best.replay"
if [ ! -f "$run" ]; then
  echo "record-replay: the script did not bring $level to the finish in $frames frames" >&2
  exit 1
fi
cp "$run" "assets/input/$level.replay"
"$game" --headless --replay "assets/input/$level.replay" 2> /dev/null | tail -n 1
