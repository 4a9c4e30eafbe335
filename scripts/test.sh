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
# The window tests need a display: a virtual one serves.
(cd "$root/build/win" && xvfb-run -a ctest --output-on-failure --no-tests=error)
