#!/usr/bin/env bash
# Installs what is missing, builds the Windows target and runs the demo host under Wine.
#   demo.sh                the scripted tour on a virtual display (Xvfb): it drives the
#                          windows as a user would, prints what it does and writes PNG
#                          pictures under build/win32/demo/
#   demo.sh --interactive  the demo host on your own display, for you to use
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)" --target demo_host
state="$PWD/build/win32/wine"

if [ "${1:-}" = "--interactive" ]; then
  : "${DISPLAY:?--interactive needs a display (DISPLAY is not set)}"
  user_display=$DISPLAY
  # The prefix is made once, on the virtual display; the program then runs on yours.
  bash scripts/wine-env.sh start "$state" >/dev/null
  bash scripts/wine-env.sh stop "$state" >/dev/null
  DISPLAY=$user_display WINEPREFIX="$state/prefix" WINEARCH=win32 WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=" wine build/win32/bin/demo_host.exe --interactive
  exit 0
fi

trap 'bash scripts/wine-env.sh stop "$state"' EXIT
rc=0
bash scripts/wine-env.sh run "$state" build/win32/bin/demo_host.exe | tr -d '\r' || rc=$?
echo
echo "Pictures written by the tour:"
ls -1 "$PWD"/build/win32/demo/*.png
exit "$rc"
