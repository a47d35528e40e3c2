#!/usr/bin/env bash
# Regenerates the README's pictures under docs/images/: the screen as the X server shows it,
# read by the demo host's tour, the throughput chart drawn from the native benchmarks' JSON
# output, and the render-threads chart from frame_threads through the 32-bit DLL under Wine (on
# every processor the script may use: take it on a quiet machine, or name quiet processors in
# ZEV_CORES_CPUS as taskset takes them, 5-12 say).
#   readme-images.sh [pictures|chart|cores]   the first two when none is named
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-all}
bash scripts/install-deps.sh >/dev/null
mkdir -p docs/images
if [ "$what" = all ] || [ "$what" = pictures ]; then
  bash scripts/demo.sh >/dev/null
  for picture in main_window colour_table settings_dialog timecode_dialog colour_notice_ntsc \
    floating_tool_bar; do
    cp build/win32/demo/$picture.png docs/images/
  done
fi
if [ "$what" = pictures ]; then
  ls -1 docs/images/*.png
  exit 0
fi
if [ "$what" = cores ]; then
  cmake --preset win32 >/dev/null
  cmake --build --preset win32 -j "$(nproc)" --target frame_threads ZEVURAZ
  # The server and display started first, so that they are not kept to the measured processors.
  bash scripts/wine-env.sh start "$PWD/build/win32/wine"
  run=(bash scripts/wine-env.sh run "$PWD/build/win32/wine" build/win32/bin/frame_threads.exe
    --csv build/win32/frame_threads.csv)
  if [ -n "${ZEV_CORES_CPUS:-}" ]; then
    run=(taskset -c "$ZEV_CORES_CPUS" "${run[@]}")
  fi
  "${run[@]}" | tr -d '\r'
  /usr/bin/python3 scripts/plot_cores.py docs/images/cores.png build/win32/frame_threads.csv \
    "Render threads, ZEVURAZ.dll (32-bit) under Wine"
  ls -1 docs/images/cores.png
  exit 0
fi

cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)" --target bench_merge bench_hsv bench_broadcast_legal
results=build/native/bench-json
mkdir -p "$results"
build/native/bin/bench_merge --benchmark_filter='^vxMerge2/3840x2160/realistic/' \
  --benchmark_out="$results/merge.json" --benchmark_out_format=json >/dev/null
build/native/bin/bench_hsv --benchmark_filter='^RgbToHsvRow/3840x2160/photo/' \
  --benchmark_out="$results/hsv.json" --benchmark_out_format=json >/dev/null
build/native/bin/bench_broadcast_legal --benchmark_filter='^ConvertToNTSC/photo/' \
  --benchmark_out="$results/legal.json" --benchmark_out_format=json >/dev/null
# Debian's interpreter, which has matplotlib from install-deps.sh.
/usr/bin/python3 scripts/plot_throughput.py docs/images/throughput.png "$results"/*.json
ls -1 docs/images/*.png
