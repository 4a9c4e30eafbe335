#!/usr/bin/env bash
# Pictures of the program's dialogs and messages for the documentation: builds the window
# tests and runs them under a virtual display with VAULTRIX_SCREENSHOTS set, which makes them
# save each dialog they drive to docs/screenshots/*.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" win ui_tests
"$root/scripts/wine-prefix.sh" "$root/build/win/wineprefix"
out="$root/docs/screenshots"
mkdir -p "$out"
export WINEPREFIX="$root/build/win/wineprefix"
# A wine server left from an earlier display would keep its desktop there: start afresh.
wineserver -k 2>/dev/null || true
# Wine's drive Z: is the Unix root (asking winepath would start Wine without the display).
VAULTRIX_SCREENSHOTS="Z:${out//\//\\}"
export VAULTRIX_SCREENSHOTS
# Output goes to a file: Wine's background processes can hold a pipe open.
log="$root/build/win/screenshots.log"
xvfb-run -a -s "-screen 0 1024x768x24" "$root/scripts/wine-run.sh" "$root/build/win/tests/ui/ui_tests.exe" >"$log" 2>&1 \
  || { tail -n 30 "$log"; exit 1; }
wineserver -k 2>/dev/null || true
ls "$out"
