#!/usr/bin/env bash
# Installs the vaultrix tool: scripts/install.sh [PREFIX]
# The tool goes to PREFIX/bin; PREFIX is /usr/local for root and ~/.local for other users.
# It is built first when needed (in build/native, or in the tree VAULTRIX_BUILD_DIR names).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -gt 1 ]; then
  echo "usage: scripts/install.sh [PREFIX]" >&2
  exit 2
fi
if [ $# -eq 1 ]; then
  prefix=$1
elif [ "$(id -u)" -eq 0 ]; then
  prefix=/usr/local
else
  prefix=$HOME/.local
fi

build=${VAULTRIX_BUILD_DIR:-$root/build/native}
if [ -f "$build/CMakeCache.txt" ]; then
  # An existing tree: bring the tool up to date (nothing happens when it is).
  cmake --build "$build" --target vaultrix
elif [ -z "${VAULTRIX_BUILD_DIR:-}" ]; then
  "$root/scripts/setup.sh"
  "$root/scripts/build.sh" native vaultrix
else
  echo "install.sh: $build is not a build tree" >&2
  exit 1
fi
cmake --install "$build" --component vaultrix --prefix "$prefix"
echo "installed $prefix/bin/vaultrix"
