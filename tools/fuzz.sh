#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (build folder build-fuzz) and runs each on its
# corpus: the game's own files of its kind, every crash found before, and
# whatever earlier runs here added. docs/fuzzing.md says more.
#
#   tools/fuzz.sh [--seconds N] [--keep-going] [TARGET...]
#
# Each target runs N seconds (default 20). A crash (or leak, timeout, out of
# memory) is copied to fuzz/regressions/<target>/, where the ordinary tests
# replay it, and the script fails; libFuzzer stopping for another reason fails
# it too, with the end of the target's log and nothing copied. --keep-going runs each target in libFuzzer's fork mode and
# collects every crash instead of stopping at the first.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=20
keep_going=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --keep-going) keep_going=1; shift ;;
    -*) echo "tools/fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done

build_failed() { echo "tools/fuzz.sh: the fuzz build failed (see above); nothing was fuzzed" >&2; exit 2; }
bash tools/setup.sh --fuzz
build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DCMAKE_C_FLAGS_DEBUG="-g1 -O1" \
  -DVL_FUZZ=ON -DVL_BUILD_TESTS=OFF -DVL_BUILD_BENCH=OFF > /dev/null || build_failed
cmake --build "$build" --target fuzz_tool || build_failed
tool="$build/fuzz/fuzz_tool"
if [ ${#targets[@]} -eq 0 ]; then mapfile -t targets < <("$tool" list | cut -f1); fi
for t in "${targets[@]}"; do
  "$tool" list | cut -f1 | grep -qx "$t" ||
    { echo "tools/fuzz.sh: there is no fuzz target $t; the targets are: $("$tool" list | cut -f1 | xargs)" >&2; exit 2; }
done
cmake --build "$build" --target "${targets[@]/#/fuzz_}" || build_failed

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

crashed=() broken=()
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  crashes="$build/crashes/$t"
  mkdir -p "$corpus" "$crashes"
  "$tool" seeds "$t" "$corpus"
  if [ -d "fuzz/regressions/$t" ]; then cp fuzz/regressions/"$t"/* "$corpus"/ 2> /dev/null || true; fi
  "$tool" dict "$t" "$build/corpus/$t.dict"
  flags=(-max_total_time="$seconds" -dict="$build/corpus/$t.dict" -artifact_prefix="$crashes/"
         -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1)
  if [ "$keep_going" = 1 ]; then flags+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1); fi
  log="$build/fuzz-$t.log"
  echo "fuzz_$t: $seconds s (log: $log)"
  before=$(find "$crashes" -type f | sort)
  rc=0
  "$build/fuzz/fuzz_$t" "${flags[@]}" "$corpus" > "$log" 2>&1 || rc=$?
  grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$log" | tail -2 || true
  # What this run left: crash-, leak-, timeout-, oom- or slow-unit- inputs.
  mapfile -t found < <(comm -13 <(printf '%s\n' "$before") <(find "$crashes" -type f | sort) | grep . || true)
  if [ ${#found[@]} -gt 0 ]; then
    mkdir -p "fuzz/regressions/$t"
    kinds=()
    for f in "${found[@]}"; do
      name="$(sha1sum "$f" | cut -c1-16)"
      [ -e "fuzz/regressions/$t/$name" ] || cp "$f" "fuzz/regressions/$t/$name"
      kinds+=("$(basename "$f" | cut -d- -f1)")
    done
    echo "fuzz_$t FAILED: ${#found[@]} input(s) ($(printf '%s\n' "${kinds[@]}" | sort | uniq -c | awk '{print $1, $2}' | paste -sd ',' | sed 's/,/, /g')) copied to fuzz/regressions/$t/ (see $log)" >&2
    crashed+=("$t")
  elif [ "$rc" -ne 0 ]; then
    # libFuzzer stopped without an input to blame: a bad flag, a corpus it
    # could not read, a target that failed to start. Nothing is copied.
    echo "fuzz_$t FAILED: libFuzzer stopped with exit code $rc and left no crash input; the end of $log:" >&2
    tail -5 "$log" | sed 's/^/  /' >&2
    broken+=("$t")
  fi
done
if [ ${#crashed[@]} -gt 0 ]; then echo "tools/fuzz.sh: crashes in ${crashed[*]}" >&2; fi
if [ ${#broken[@]} -gt 0 ]; then echo "tools/fuzz.sh: libFuzzer did not run through in ${broken[*]}" >&2; fi
if [ ${#crashed[@]} -gt 0 ] || [ ${#broken[@]} -gt 0 ]; then exit 1; fi
echo "tools/fuzz.sh: no crashes in ${targets[*]}"
