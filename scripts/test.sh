#!/usr/bin/env bash
# Installs what is missing, builds every target and runs every test: the native core tests,
# the same under the address and undefined-behaviour sanitizers, the render-thread stress under
# the thread sanitizer, everything under 32-bit and under 64-bit Wine, and a short
# fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
bash scripts/install-deps.sh

step() { printf '\n== %s\n' "$*"; }

step "native build and tests"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"

step "sanitizer build and tests"
cmake --preset native-asan >/dev/null
cmake --build --preset native-asan -j "$jobs"
ctest --preset native-asan -j "$jobs"

step "thread-sanitizer build and the render-thread stress"
cmake --preset native-tsan >/dev/null
cmake --build --preset native-tsan -j "$jobs"
ctest --preset native-tsan -j "$jobs"

# The same suite for each edition: 32-bit Wine, then 64-bit Wine in a prefix of its own.
# Wine's fault at process exit accounts for a handful of cases in a run; more than that
# points at our own exit paths.
max_exit_crashes=5
for edition in win32 win64; do
  step "$edition build and tests under Wine"
  cmake --preset "$edition" >/dev/null
  cmake --build --preset "$edition" -j "$jobs"
  ctest --preset "$edition" -j "$jobs"
  # Cases that passed and then met Wine's own crash at process exit (tests/win32/wine_exit_crash).
  marked=$(awk '/^[0-9]+\/[0-9]+ Test: /{name=$3} /^WINE-EXIT-CRASH/{print "   " name}' \
    "build/$edition/Testing/Temporary/LastTest.log" | sort -u)
  if [ -n "$marked" ]; then
    printf 'WINE-EXIT-CRASH (known Wine fault at process exit, each case itself passed):\n%s\n' "$marked"
    count=$(printf '%s\n' "$marked" | wc -l)
    if [ "$count" -gt "$max_exit_crashes" ]; then
      echo "test.sh: $count cases crashed at process exit in $edition, more than the" \
        "$max_exit_crashes that Wine's own fault explains" >&2
      exit 1
    fi
  fi
done

step "fuzzing (bounded)"
if [ ! -f scripts/run-fuzz.sh ]; then
  echo "test.sh: scripts/run-fuzz.sh is missing, so nothing would be fuzzed" >&2
  exit 1
fi
bash scripts/run-fuzz.sh "${ZEV_FUZZ_SECONDS:-15}"
