#!/usr/bin/env bash
# Runs a Windows executable of build/win under Wine with the test environment:
# the build tree's own prefix, a Japanese locale (code page 932), no debug chatter.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
prefix=${VAULTRIX_WINEPREFIX:-$here/build/win/wineprefix}
"$here/scripts/wine-prefix.sh" "$prefix"
export WINEPREFIX="$prefix" LC_ALL=ja_JP.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
