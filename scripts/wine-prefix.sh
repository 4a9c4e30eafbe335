#!/usr/bin/env bash
# Creates the Wine prefix of a Windows build tree under the Japanese locale
# (its code pages are fixed when the prefix is made). Does nothing if it exists.
set -euo pipefail
prefix=$1
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  WINEPREFIX="$prefix" LC_ALL=ja_JP.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    wineboot -i >/dev/null 2>&1
  WINEPREFIX="$prefix" wineserver -w
fi
