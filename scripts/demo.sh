#!/usr/bin/env bash
# Installs what is missing, builds the Windows target and runs the demo host under Wine
# with a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)" --target demo_host
state="$PWD/build/win32/wine"
trap 'bash scripts/wine-env.sh stop "$state"' EXIT
bash scripts/wine-env.sh run "$state" build/win32/bin/demo_host.exe | tr -d '\r'
