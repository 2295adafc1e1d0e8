#!/usr/bin/env bash
# Sets up, builds and runs every test. `tools/test.sh --sanitize` does the same
# in a separate build folder with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
flags=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG")
if [ "${1:-}" = "--sanitize" ]; then
  # Lightly optimised: quicker to build, and the sanitizers' reports keep their lines.
  build=build-asan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DVL_SANITIZE=ON -DVL_BUILD_BENCH=OFF)
fi

bash tools/setup.sh
cmake -S . -B "$build" -G Ninja "${flags[@]}" > /dev/null
cmake --build "$build"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
if [ -f tests/lsan.supp ]; then export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"; fi
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
