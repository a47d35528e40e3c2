#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz program for SECONDS each (default 15).
#   scripts/run-fuzz.sh [SECONDS]
# ZEV_FUZZ_BUILD_DIR picks the build folder (default build/fuzz). The corpus grows in the
# build folder, seeded from fuzz/corpus/<name>/; a crash leaves its input in
# <build>/fuzz-artifacts/ and makes the script fail.
set -euo pipefail

seconds=${1:-15}
case $seconds in
  '' | *[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEV_FUZZ_BUILD_DIR:-$root/build/fuzz}

cmake --preset fuzz -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target fuzzers

mkdir -p "$build/fuzz-artifacts"
status=0
while read -r name; do
  [ -n "$name" ] || continue
  corpus=$build/fuzz-corpus/$name
  mkdir -p "$corpus"
  seeds=()
  seed_dir=$root/fuzz/corpus/${name#fuzz_}
  [ -d "$seed_dir" ] && seeds=("$seed_dir")
  echo "== $name: $seconds s"
  if ! "$build/bin/$name" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/fuzz-artifacts/$name-" "$corpus" "${seeds[@]}" \
      2>"$build/fuzz-artifacts/$name.log"; then
    status=1
    tail -n 40 "$build/fuzz-artifacts/$name.log" >&2
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added)' \
    "$build/fuzz-artifacts/$name.log" || true
  echo "   corpus: $(find "$corpus" -type f | wc -l) inputs"
done <"$build/fuzzers.txt"
exit $status
