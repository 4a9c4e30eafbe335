#!/usr/bin/env bash
# Builds the fuzzing harnesses (clang with libFuzzer, AddressSanitizer and UBSan; tree
# build/fuzz from fuzz/CMakeLists.txt) and runs them on the checked-in seed corpus.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]  fuzz each target for SECONDS (default 600) in turn
#   scripts/fuzz.sh --replay [TARGET...]   run every checked-in input once; fails on any crash
#
# Targets are the folder names under tests/fuzz_corpus (all of them by default). Inputs that
# find new coverage go to build/fuzz/corpus/<target>, crashing inputs to
# build/fuzz/artifacts/<target>/, the fuzzer's output to build/fuzz/logs/<target>.log. Keep a
# crashing input as a regression: copy it into tests/fuzz_corpus/<target>/ and add a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
seeds="$root/tests/fuzz_corpus"

mode=fuzz
seconds=600
if [ "${1:-}" = "--replay" ]; then
  mode=replay
  shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(find "$seeds" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)
fi

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j2 --target "${targets[@]/%/_fuzzer}"

# The harnesses write their containers and restored files below a folder of their own.
export TMPDIR="$build/tmp"
mkdir -p "$TMPDIR" "$build/logs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

max_len() {
  case "$1" in
    *_container|*_plain|current_directory) echo 16384 ;;
    *) echo 4096 ;;
  esac
}

status=0
for target in "${targets[@]}"; do
  fuzzer="$build/${target}_fuzzer"
  log="$build/logs/$target.log"
  if [ "$mode" = replay ]; then
    mapfile -t inputs < <(find "$seeds/$target" -type f | sort)
    if "$fuzzer" -rss_limit_mb=2048 -timeout=60 "${inputs[@]}" >"$log" 2>&1; then
      echo "fuzz: $target: ${#inputs[@]} inputs replayed"
    else
      echo "fuzz: $target: FAILED (see $log)"
      tail -n 40 "$log"
      status=1
    fi
  else
    mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
    if "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$(max_len "$target")" \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$target/" \
        "$build/corpus/$target" "$seeds/$target" >"$log" 2>&1; then
      summary=$(grep -E '^#[0-9]+ +DONE' "$log" | tail -n 1 || true)
      echo "fuzz: $target: ${summary:-done}"
    else
      echo "fuzz: $target: FAILED (see $log; inputs in $build/artifacts/$target/)"
      tail -n 60 "$log"
      status=1
    fi
  fi
done
exit $status
