#!/usr/bin/env bash
# Processor, wake-ups and memory of the real programs in a private X server:
# gradebook's two opening screens at scales 1, 2 and 3 and in full screen on
# a 1920x1080 screen (the 4:3 picture 1440x1080, blended), its idle main
# menu, and pawnboard waiting for the mouse. Each state is held for SECONDS while
# /proc/PID/stat (user + system time of all threads) and the context
# switches of every thread (/proc/PID/task/*/status) are read before and
# after; peak and current resident size come from /proc/PID/status.
# WHICH (gradebook, pawnboard or all, the default) picks the program.
#   bash bench/idle_cpu.sh BUILD_DIR [SECONDS] [WHICH]
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/lib.sh"
build=$(cd "${1:?usage: idle_cpu.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-5}
which=${3:-all}
wanted() { [ "$which" = all ] || [ "$which" = "$1" ]; }
for p in gradebook pawnboard; do
  [ -x "$build/$p" ] || e2e_fail "$build/$p is not built"
done

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
status_mb() { awk -v k="$2:" '$1 == k { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
threads() { awk '$1 == "Threads:" { print $2 }' "/proc/$1/status"; }

# Prints one row of the table for the process in its current state.
measure() {
  local name=$1 scale=$2 pid=$3 tick t0 t1 c0 c1
  tick=$(getconf CLK_TCK)
  t0=$(ticks "$pid")
  c0=$(switches "$pid")
  sleep "$seconds"
  t1=$(ticks "$pid")
  c1=$(switches "$pid")
  printf "%-26s %12s %8s %10s %8s %9s %9s\n" "$name" "$scale" \
    "$(awk -v a="$t1" -v b="$t0" -v t="$tick" -v s="$seconds" 'BEGIN { printf "%.2f", (a - b) * 100 / (t * s) }')" \
    "$(awk -v a="$c1" -v b="$c0" -v s="$seconds" 'BEGIN { printf "%.0f", (a - b) / s }')" \
    "$(threads "$pid")" "$(status_mb "$pid" VmHWM)" "$(status_mb "$pid" VmRSS)"
}

stop() {
  kill -TERM "$1" 2>/dev/null || true
  e2e_wait_exit "$1"
}

e2e_start_x 2048x1536x24
printf "%-26s %12s %8s %10s %8s %9s %9s\n" "state" "scale" "CPU %" "wakeups/s" "threads" \
  "peak MB" "RSS MB"
for scale in 1 2 3; do
  wanted gradebook || break
  e2e_run "$build/gradebook" --scale "$scale" --drive-c "$E2E_TMP/c" --screenshots "$E2E_TMP/s"
  pid=$E2E_LAST_PID
  wid=$(e2e_wait_window gradebook)
  e2e_focus "$wid"
  sleep 1
  measure "gradebook opening 1" "$scale" "$pid"
  e2e_keys a
  sleep 1
  measure "gradebook opening 2" "$scale" "$pid"
  e2e_keys Up
  sleep 1
  measure "gradebook main menu" "$scale" "$pid"
  stop "$pid"
done
for scale in 1 3; do
  wanted pawnboard || break
  e2e_run "$build/pawnboard" --scale "$scale" --drive-c "$E2E_TMP/c" --screenshots "$E2E_TMP/s"
  pid=$E2E_LAST_PID
  wid=$(e2e_wait_window pawnboard)
  sleep 1
  measure "pawnboard idle" "$scale" "$pid"
  stop "$pid"
done

# Full screen on a laptop-sized and a full HD screen: the blended 4:3 picture.
for screen in 1366x768 1920x1080; do
  wanted gradebook || break
  e2e_start_x "${screen}x24"
  e2e_run "$build/gradebook" --fullscreen --drive-c "$E2E_TMP/c" --screenshots "$E2E_TMP/s"
  pid=$E2E_LAST_PID
  wid=$(e2e_wait_window gradebook)
  e2e_focus "$wid"
  sleep 1
  measure "gradebook opening 1" "fs $screen" "$pid"
  e2e_keys a
  sleep 1
  measure "gradebook opening 2" "fs $screen" "$pid"
  e2e_keys Up
  sleep 1
  measure "gradebook main menu" "fs $screen" "$pid"
  stop "$pid"
done
