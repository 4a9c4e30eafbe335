#!/usr/bin/env bash
# Installs what is missing, builds both trees and runs every test:
# the native tests first, then the Windows tests under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" native
(cd "$root/build/native" && ctest --output-on-failure --no-tests=error)
"$root/scripts/build.sh" win
"$root/scripts/wine-prefix.sh" "$root/build/win/wineprefix"
# The window tests need a display: a virtual one serves. A wine server still running from an
# earlier display (or none) would keep the tests' windows there, so it is ended first; the
# window tests fail, not skip, when no display is reachable.
export WINEPREFIX="$root/build/win/wineprefix"
wineserver -k 2>/dev/null || true
status=0
(cd "$root/build/win" && VAULTRIX_REQUIRE_DISPLAY=1 xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure --no-tests=error) || status=$?
wineserver -k 2>/dev/null || true
exit $status
