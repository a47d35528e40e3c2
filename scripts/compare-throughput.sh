#!/usr/bin/env bash
# Throughput of this tree beside older revisions, in as few processes as possible: each
# revision's ZEVURAZ.dll is loaded by this tree's 32-bit frame_throughput under Wine, and
# each revision's native core (as a shared object exporting vxMerge2) by this tree's native
# frame_throughput, so that the figures that matter are ratios taken in one process.
# Everything is printed and saved under build/compare/.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: scripts/compare-throughput.sh [-r RUNS] [-s SECTION] [-p CPUS] BASELINE_REV [MORE_REVS...]

Builds each revision's win32 ZEVURAZ.dll and native core (and its native frame_throughput
where it has one) in throw-away source trees under build/compare/, kept for later calls.
Then, RUNS times (default 1), runs this tree's frame_throughput.exe under Wine with every
revision's DLL, this tree's native frame_throughput with every revision's core, each
revision's own native frame_throughput, and bench_merge (vxMerge2 and vxMergeAlwaysRGB at
3840x2160, with pixman). Prints everything and saves it under build/compare/.

-s broadcast, -s colorspace, -s hsv-merge or -s merge2: only that section of the 32-bit
   frame_throughput, and no native build or run.
-p CPUS: every timed run pinned to these processors (a taskset list, such as 1): a run
   that shares its core with other work on the machine loses time slices, and its ratios
   with them.
EOF
}

runs=1
section=
pin=()
while getopts "r:s:p:h" opt; do
  case "$opt" in
    r) runs=$OPTARG ;;
    s) section=$OPTARG ;;
    p) pin=(taskset -c "$OPTARG") ;;
    h) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ "$#" -lt 1 ] || ! [[ "$runs" =~ ^[1-9][0-9]*$ ]] ||
  ! [[ "$section" =~ ^(|broadcast|colorspace|hsv-merge|merge2)$ ]]; then
  usage >&2
  exit 2
fi

cd "$(dirname "$0")/.."
root=$PWD
jobs=8
out_dir=$root/build/compare
mkdir -p "$out_dir"
log=$out_dir/$(date -u +%Y%m%dT%H%M%SZ).txt

# Resolve every revision before building anything, so that a typo fails at once.
revs=()
for rev in "$@"; do
  if ! hash=$(git rev-parse --verify --quiet "$rev^{commit}"); then
    echo "compare-throughput: unknown revision '$rev'" >&2
    exit 2
  fi
  revs+=("$(git rev-parse --short "$hash")")
done

step() { printf '\n== %s\n' "$*"; }

step "this tree: builds"
if [ -z "$section" ]; then
  cmake --preset native >/dev/null
  cmake --build --preset native -j "$jobs" --target frame_throughput bench_merge
fi
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs" --target frame_throughput ZEVURAZ
bin32=$root/build/win32/bin

# A revision's ZEVURAZ.dll beside this tree's, with its own q32Base.dll under a name of the
# same length (q32B + 3 characters of the revision), which its import table is made to name:
# in one process each build then merges with its own i32Merge.
copy_dlls() {
  local rev=$1 own=q32B${1:0:3}.dll
  cp "$out_dir/src-$rev/build/win32/bin/q32Base.dll" "$bin32/$own"
  LC_ALL=C sed "s/q32Base\.dll/$own/" "$out_dir/src-$rev/build/win32/bin/ZEVURAZ.dll" \
    >"$bin32/ZEVURAZ-$rev.dll"
}

# One revision: its source from git (no worktree to clean up), its DLL beside this tree's
# frame_throughput.exe, its core linked into a shared object with merge2_export.cpp. A
# revision never changes, so a complete earlier build of it is used again.
build_revision() {
  local rev=$1 src=$out_dir/src-$1
  step "revision $rev: $(git log -1 --format=%s "$rev" | cut -c1-90)"
  # A section alone needs only the DLLs, from an earlier build of either kind.
  if [ -n "$section" ] && [ -f "$src/build/win32/bin/ZEVURAZ.dll" ] &&
    [ -f "$src/build/win32/bin/q32Base.dll" ]; then
    copy_dlls "$rev"
    echo "DLLs built before, in ${src#"$root"/}"
    return
  fi
  if [ -f "$src/.built" ] && [ -f "$out_dir/libzevuraz-$rev.so" ] &&
    [ "$out_dir/libzevuraz-$rev.so" -nt "$root/bench/merge2_export.cpp" ]; then
    [ -f "$src/build/win32/bin/q32Base.dll" ] ||
      (cd "$src" && cmake --build --preset win32 -j "$jobs" --target q32base)
    copy_dlls "$rev"
    echo "built before, in ${src#"$root"/}"
    return
  fi
  rm -rf "$src"
  mkdir -p "$src"
  git archive "$rev" | tar -x -C "$src"
  (cd "$src" && cmake --preset win32 >/dev/null && cmake --build --preset win32 -j "$jobs" --target ZEVURAZ q32base)
  copy_dlls "$rev"
  [ -z "$section" ] || return 0
  (cd "$src" && cmake --preset native -DCMAKE_POSITION_INDEPENDENT_CODE=ON >/dev/null &&
    cmake --build --preset native -j "$jobs" --target zevuraz_core)
  if (cd "$src" && cmake --build --preset native --target help | grep -q '^frame_throughput:'); then
    (cd "$src" && cmake --build --preset native -j "$jobs" --target frame_throughput)
  fi
  # Only vxMerge2 leaves the object; the core inside binds to itself.
  printf '{ global: vxMerge2; local: *; };\n' >"$out_dir/export.map"
  g++ -std=c++20 -O2 -fPIC -shared -I"$src/include" -I"$src/src" \
    "$root/bench/merge2_export.cpp" "$src/build/native/lib/libzevuraz_core.a" \
    -Wl,--version-script="$out_dir/export.map" -Wl,-Bsymbolic -Wl,--no-undefined \
    -o "$out_dir/libzevuraz-$rev.so"
  touch "$src/.built"
}

for rev in "${revs[@]}"; do
  build_revision "$rev"
done

# The percentages of memcpy of the rows lines, for a quick reading.
summarise_rows() {
  awk '/vxMerge2 rows/ {
         line = $0; sub(/^ *vxMerge2 rows */, "", line); k = split(line, f, " ")
         m = 0
         for (i = 1; i < k; i++) if (f[i] == "memcpy") m = f[i + 1]
         s = sprintf("    %-15s %-9s", f[1], f[2])
         for (i = 1; i < k; i++)
           if (f[i] ~ /^(core|dll[0-9]*|lib[0-9]+)$/ && m > 0)
             s = s sprintf("  %s %5.1f %%", f[i], 100 * f[i + 1] / m)
         print s
       }'
}

# The same for the lines that time against a floor (vxColorspaceConvert's frame rows).
summarise_floors() {
  awk '/ floor / && !/one row/ {
         line = $0; sub(/^ */, "", line); k = split(line, f, " "); m = 0; s = ""
         for (i = 1; i < k; i++) if (f[i] == "floor") { m = f[i + 1]; s = sprintf("    %s", substr(line, 1, index(line, " floor") - 1)) }
         for (i = 1; i < k; i++)
           if (f[i] ~ /^(core|dll[0-9]*)$/ && m > 0)
             s = s sprintf("  %s %5.1f %%", f[i], 100 * f[i + 1] / m)
         print s
       }'
}

{
  echo "compare-throughput $(date -u '+%Y-%m-%d %H:%M UTC'), this tree $(git rev-parse --short HEAD)$(git diff --quiet HEAD || echo ' (with local changes)')"
  echo "processor: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
  echo "vector extensions: $(grep -m1 '^flags' /proc/cpuinfo | tr ' ' '\n' |
    grep -E '^(sse2|sse4_2|avx2|fma|avx512.*)$' | tr '\n' ' ')"
  grep -qw avx512f /proc/cpuinfo || echo "  (no AVX-512 on this processor)"
  echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "labels: core = this tree's code built into the program; dll = this tree's ZEVURAZ.dll"
  i=1
  for rev in "${revs[@]}"; do
    echo "        dll$i = ZEVURAZ.dll of $rev (32-bit), lib$i = native core of $rev"
    i=$((i + 1))
  done
  dlls=() libs=()
  for rev in "${revs[@]}"; do
    dlls+=("ZEVURAZ-$rev.dll,q32B${rev:0:3}.dll")
    libs+=("$out_dir/libzevuraz-$rev.so")
  done
  [ ${#pin[@]} -eq 0 ] || echo "timed runs: ${pin[*]}"
  for run in $(seq 1 "$runs"); do
    step "run $run of $runs: 32-bit frame_throughput under Wine (load $(cut -d' ' -f1 /proc/loadavg))"
    # Run from the DLLs' folder: LoadLibrary finds the baselines and their siblings there.
    (cd "$bin32" && "${pin[@]}" bash "$root/scripts/wine-env.sh" run "$root/build/win32/wine" \
      ./frame_throughput.exe ${section:+"--$section"} "${dlls[@]}") | tr -d '\r' |
      tee "$out_dir/wine.tmp"
    echo "  % of memcpy or of the floor:"
    summarise_rows <"$out_dir/wine.tmp"
    summarise_floors <"$out_dir/wine.tmp"
    [ -z "$section" ] || continue
    step "run $run of $runs: native frame_throughput with each revision's core (load $(cut -d' ' -f1 /proc/loadavg))"
    "${pin[@]}" "$root/build/native/bin/frame_throughput" "${libs[@]}" | tee "$out_dir/native.tmp"
    echo "  % of memcpy:"
    summarise_rows <"$out_dir/native.tmp"
    for rev in "${revs[@]}"; do
      own=$out_dir/src-$rev/build/native/bin/frame_throughput
      if [ -x "$own" ]; then
        step "run $run of $runs: native frame_throughput of $rev"
        "${pin[@]}" "$own"
      fi
    done
    step "run $run of $runs: bench_merge at 3840x2160 (native, with pixman)"
    "${pin[@]}" "$root/build/native/bin/bench_merge" \
      --benchmark_filter='^vx(Merge2|MergeAlwaysRGB)/3840x2160/' --benchmark_counters_tabular=true
  done
  rm -f "$out_dir/wine.tmp" "$out_dir/native.tmp"
} 2>&1 | tee "$log"

echo
echo "saved in ${log#"$root"/}"
