#!/usr/bin/env bash
# Runs the display benchmarks (bench_platform) in a private X server, so
# that they time the real path: the window surface in X11 shared memory.
# The whole-number scales in a 2048x1536 screen; the default 4:3 window
# (BM_PresentFill*) in screens of 1024x768 (a 1024x768 picture) and
# 1920x1080 (1440x1080).
#   bash bench/present.sh BUILD_DIR [benchmark arguments...]
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/lib.sh"
build=$(cd "${1:?usage: present.sh BUILD_DIR [benchmark arguments...]}" && pwd)
shift
[ -x "$build/bench_platform" ] || e2e_fail "$build/bench_platform is not built"
e2e_start_x 2048x1536x24
"$build/bench_platform" --benchmark_filter='IndicesToArgb|Convert|PresentFull|PresentPanel|KeyToPicture' "$@"
for screen in 1024x768 1920x1080; do
  e2e_start_x "${screen}x24"
  "$build/bench_platform" --benchmark_filter='PresentFill' "$@"
done
