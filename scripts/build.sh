#!/usr/bin/env bash
# Configures and builds one or both trees: scripts/build.sh [native|win|all] [TARGET...]
# With targets, only those are built (and what they need).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-all}
shift || true
jobs=${VAULTRIX_JOBS:-$(nproc)}
targets=()
for t in "$@"; do targets+=(--target "$t"); done
# A compiler cache, where the machine has one, makes rebuilds of other checkouts cheap.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$root")}
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

build_native() {
  cmake -S "$root" -B "$root/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
  cmake --build "$root/build/native" -j "$jobs" "${targets[@]}"
}

build_win() {
  cmake -S "$root" -B "$root/build/win" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" "${launcher[@]}" >/dev/null
  cmake --build "$root/build/win" -j "$jobs" "${targets[@]}"
}

case "$which" in
  native) build_native ;;
  win) build_win ;;
  all) build_native; build_win ;;
  *) echo "usage: scripts/build.sh [native|win|all] [TARGET...]" >&2; exit 2 ;;
esac
