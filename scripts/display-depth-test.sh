#!/usr/bin/env bash
# Runs the display-depth test of a Wine test program on an Xvfb of its own at another depth,
# within the build folder's Wine environment.
#   display-depth-test.sh STATE EXE BITS
set -euo pipefail

state=$1
exe=$2
bits=$3
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

setsid Xvfb -displayfd 7 -screen 0 640x480x"$bits" -nolisten tcp \
  7>"$tmp/display" </dev/null >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$tmp/display" ] && break
  sleep 0.1
done
[ -s "$tmp/display" ] || { echo "Xvfb at $bits bits did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }

ZEV_DISPLAY=":$(head -n1 "$tmp/display")" ZEV_EXPECT_DISPLAY_BITS="$bits" \
  bash "$here/wine-env.sh" run "$state" "$exe" --gtest_filter=DisplayDepth.AsTheDisplayRuns
