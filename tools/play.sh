#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to the game, e.g.
#   tools/play.sh --scene lvl001test1
#   tools/play.sh --headless --scene lvl001test1 --frames 600 --dump out.json
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" > /dev/null
cmake --build build --target vaultline
exec ./build/src/app/vaultline "$@"
