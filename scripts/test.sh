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
# The window tests need a display: a virtual one serves, and they fail rather than skip
# when they cannot create windows on it.
(cd "$root/build/win" && VAULTRIX_REQUIRE_DISPLAY=1 xvfb-run -a ctest --output-on-failure --no-tests=error)
