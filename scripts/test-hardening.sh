#!/usr/bin/env bash
# The slower hardening checks, kept out of scripts/test.sh so the everyday test run stays
# short: the unit tests built with AddressSanitizer and UndefinedBehaviorSanitizer, then
# every checked-in fuzzing input once through its libFuzzer harness. (The everyday run
# already replays the same inputs through both engines in hostile_tests.)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/asan" -G Ninja -DVAULTRIX_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/asan" -j "${VAULTRIX_JOBS:-$(nproc)}"
(cd "$root/build/asan" && ctest --output-on-failure --no-tests=error)
"$root/scripts/fuzz.sh" --replay
