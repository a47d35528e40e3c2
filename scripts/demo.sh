#!/usr/bin/env bash
# Installs what is missing, builds the Windows target and runs the demo host under Wine.
#   demo.sh                the scripted tour on a virtual display (Xvfb): it drives the
#                          windows as a user would, prints what it does and writes PNG
#                          pictures under build/win32/demo/
#   demo.sh --interactive  the demo host on your own display, for you to use
#   demo.sh --x64 [...]    the same as a 64-bit host (the win64 build, 64-bit Wine), with
#                          its pictures under build/win64/demo/
set -euo pipefail
cd "$(dirname "$0")/.."

edition=win32
interactive=
for arg in "$@"; do
  case "$arg" in
    --x64) edition=win64 ;;
    --interactive) interactive=1 ;;
    *) echo "usage: demo.sh [--x64] [--interactive]" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh
cmake --preset "$edition" >/dev/null
cmake --build --preset "$edition" -j "$(nproc)" --target demo_host
state="$PWD/build/$edition/wine"
export ZEV_WINEARCH=$edition

if [ -n "$interactive" ]; then
  : "${DISPLAY:?--interactive needs a display (DISPLAY is not set)}"
  # The prefix is made once, on the virtual display; the program then runs on yours.
  exec bash scripts/wine-env.sh show "$state" "build/$edition/bin/demo_host.exe" --interactive
fi

trap 'bash scripts/wine-env.sh stop "$state"' EXIT
rc=0
bash scripts/wine-env.sh run "$state" "build/$edition/bin/demo_host.exe" | tr -d '\r' || rc=$?
echo
echo "Pictures written by the tour:"
ls -1 "$PWD/build/$edition/demo/"*.png
exit "$rc"
