#!/usr/bin/env bash
# Installs what is missing, builds the native tree and runs the vaultrix tool with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" >&2
"$root/scripts/build.sh" native vaultrix >&2
exec "$root/build/native/cli/vaultrix" "$@"
