#!/usr/bin/env bash
# Creates the Wine prefix of a Windows build tree under the Japanese locale (its code pages
# are fixed when the prefix is made) and gives it a virtual desktop, under which windows
# close at once and activation is stable. Both steps are skipped when already done.
set -euo pipefail
prefix=$(realpath -m "$1")  # Wine wants an absolute prefix
export WINEPREFIX="$prefix" LC_ALL=ja_JP.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
if ! grep -q '^"Desktop"="Default"' "$prefix/user.reg" 2>/dev/null; then
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
  wineserver -w
fi
# Wine draws caption buttons with its Marlett font; the Debian package puts it where this
# Wine does not look, so the prefix gets its own copy.
if [ -f /usr/share/wine/fonts/marlett.ttf ] && [ ! -f "$prefix/drive_c/windows/Fonts/marlett.ttf" ]; then
  cp /usr/share/wine/fonts/marlett.ttf "$prefix/drive_c/windows/Fonts/"
fi
