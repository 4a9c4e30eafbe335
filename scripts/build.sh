#!/usr/bin/env bash
# Configures and builds one or both trees: scripts/build.sh [native|win|all]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-all}
jobs=${VAULTRIX_JOBS:-$(nproc)}

build_native() {
  cmake -S "$root" -B "$root/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build/native" -j "$jobs"
}

build_win() {
  cmake -S "$root" -B "$root/build/win" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" >/dev/null
  cmake --build "$root/build/win" -j "$jobs"
}

case "$which" in
  native) build_native ;;
  win) build_win ;;
  all) build_native; build_win ;;
  *) echo "usage: scripts/build.sh [native|win|all]" >&2; exit 2 ;;
esac
