#!/usr/bin/env bash
# Runs scripts/install.sh into a fresh temporary prefix (with a blank in its path) and checks
# that the installed tool runs and is the one this tree built, and that nothing else was
# installed. Without root it also checks the default prefix, ~/.local, with HOME moved.
# Usage: install_test.sh INSTALL_SCRIPT BUILD_TREE
set -euo pipefail
script=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Installs with the given arguments and checks the tool that lands in $1/bin.
check_install() {
  local prefix=$1
  shift
  if ! VAULTRIX_BUILD_DIR=$build "$script" "$@" >"$work/log" 2>&1; then
    cat "$work/log"
    echo "FAIL: install.sh $* failed"
    exit 1
  fi
  local installed="$prefix/bin/vaultrix" built="$build/cli/vaultrix"
  if [ ! -x "$installed" ]; then
    echo "FAIL: no program at $installed"
    exit 1
  fi
  local version expected
  version=$("$installed" --version)
  expected=$("$built" --version)
  if [ "$version" != "$expected" ]; then
    echo "FAIL: installed tool says '$version', the built one '$expected'"
    exit 1
  fi
  local others
  others=$(cd "$prefix" && find . -type f ! -path ./bin/vaultrix)
  if [ -n "$others" ]; then
    echo "FAIL: installed besides the tool: $others"
    exit 1
  fi
}

check_install "$work/with blank" "$work/with blank"
if [ "$(id -u)" -ne 0 ]; then
  HOME="$work/home" check_install "$work/home/.local"
fi
echo "installed and ran vaultrix"
