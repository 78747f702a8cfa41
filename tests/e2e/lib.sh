# Helpers of the end-to-end tests, sourced by each test script: a private X
# server, the program's window, keys and mouse through XTEST, screenshots and
# their pixels. Everything started here is stopped by its process id when
# the script exits; every wait is bounded.
set -euo pipefail

E2E_SCENARIOS=$(cd "$(dirname "${BASH_SOURCE[0]}")/../scenarios" && pwd)
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/velkora-e2e.XXXXXX")
E2E_PIDS=()

# SIGTERM first (SDL makes it a window close), then SIGKILL after 2 s.
e2e_cleanup() {
  local pid i
  for pid in "${E2E_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${E2E_PIDS[@]}"; do
    for i in $(seq 20); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# CI installs these (scripts/packages.txt), so a missing one is a failure.
e2e_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/setup installs it)"
  done
}

# Starts a private X server on a free display and exports DISPLAY.
#   e2e_start_x [WIDTHxHEIGHTxDEPTH]
e2e_start_x() {
  e2e_need Xvfb xdotool import convert
  local number="$E2E_TMP/display" i
  Xvfb -displayfd 3 -screen 0 "${1:-1600x1200x24}" -nolisten tcp 3>"$number" \
    2>"$E2E_TMP/xvfb.log" &
  E2E_PIDS+=($!)
  for i in $(seq 100); do
    [ -s "$number" ] && break
    sleep 0.1
  done
  [ -s "$number" ] || e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
  export DISPLAY=":$(tr -d '[:space:]' <"$number")"
}

# Starts a program in the background; its process id is in E2E_LAST_PID.
e2e_run() {
  "$@" &
  E2E_LAST_PID=$!
  E2E_PIDS+=("$E2E_LAST_PID")
}

# Starts gradebook at scale 1 on the drive C folder DRIVE and takes it through
# the opening screens to the main menu loop, waiting on screenshots in SHOT:
# the process in E2E_LAST_PID, the window in E2E_WID.
#   e2e_gradebook_to_menu BINARY DRIVE SHOT
e2e_gradebook_to_menu() {
  local binary=$1 drive=$2 shot=$3
  e2e_run "$binary" --scale 1 --drive-c "$drive" --screenshots "$E2E_TMP/shots"
  E2E_WID=$(e2e_wait_window gradebook)
  e2e_focus "$E2E_WID"
  e2e_scenario "$E2E_WID" "$shot" to-main-menu
}

# Plays a scenario of tests/scenarios/gradebook.steps (the walks the browser
# tests play too; the file says what each step does) in the window WID,
# taking screenshots into SHOT.
#   e2e_scenario WID SHOT NAME [ARGUMENT...]
e2e_scenario() {
  local wid=$1 shot=$2 name=$3 line found=0 i
  shift 3
  local arguments=("$@") params=() lines
  # Read whole first: the steps' commands must not read the scenario file.
  mapfile -t lines <"$E2E_SCENARIOS/gradebook.steps"
  for line in "${lines[@]}"; do
    line=${line%%#*}
    [[ $line =~ [^[:space:]] ]] || continue
    if [[ $line =~ ^[[:space:]]*scenario[[:space:]]+([^[:space:]]+)(.*)$ ]]; then
      [ "$found" = 1 ] && break
      if [ "${BASH_REMATCH[1]}" = "$name" ]; then
        found=1
        read -ra params <<<"${BASH_REMATCH[2]}"
      fi
      continue
    fi
    [ "$found" = 1 ] || continue
    for i in "${!params[@]}"; do
      line=${line//\$${params[$i]}/${arguments[$i]}}
    done
    eval "set -- $line"
    e2e_step "$wid" "$shot" "$@"
  done
  [ "$found" = 1 ] || e2e_fail "no scenario $name"
}

# One step of a scenario: keys, field, wait, expect, colour, keep.
e2e_step() {
  local wid=$1 shot=$2 step=$3 f
  shift 3
  case $step in
    keys) e2e_keys "$@" ;;
    field) for f in "$@"; do
        [ -z "$f" ] || e2e_type "$f"
        e2e_keys Return
      done ;;
    wait) e2e_wait_shot "$wid" "$shot" "$@" ;;
    expect) e2e_shot "$wid" "$shot" && e2e_expect_pixel "$shot" "$@" ;;
    colour) e2e_wait_colour "$wid" "$shot" "$@" ;;
    keep) e2e_keep "$shot" "$1" ;;
    *) e2e_fail "unknown scenario step: $step" ;;
  esac
}

# Prints the id of the visible window with this name, within 10 s: a title
# that is the name, or ends in it in brackets ("Sınıf Not Defteri (gradebook)").
e2e_wait_window() {
  local name=$1 i wid
  for i in $(seq 100); do
    wid=$(xdotool search --onlyvisible --name "^(.* \\()?$name\\)?\$" 2>/dev/null | head -n1 || true)
    if [ -n "$wid" ]; then
      echo "$wid"
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "no window named $name"
}

e2e_focus() { xdotool windowfocus --sync "$1"; }

# Waits (at most 5 s) until the window's client area is WIDTHxHEIGHT.
#   e2e_wait_size WID WIDTHxHEIGHT
e2e_wait_size() {
  local i
  for i in $(seq 50); do
    [ "$(e2e_window_size "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  e2e_fail "client area $(e2e_window_size "$1"), not $2"
}

# Prints "WIDTHxHEIGHT" of the window's client area.
e2e_window_size() {
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  echo "${WIDTH}x${HEIGHT}"
}

e2e_keys() { xdotool key --delay 30 "$@"; }

# A drag as a hand makes it: the pointer to the first point of the window,
# the left button pressed, moved through the other points, let go.
#   e2e_drag WID "X Y" "X Y"...
e2e_drag() {
  local wid=$1 x y step
  shift
  read -r x y <<<"$1"
  shift
  xdotool mousemove --window "$wid" "$x" "$y"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  for step in "$@"; do
    read -r x y <<<"$step"
    xdotool mousemove --window "$wid" "$x" "$y"
    sleep 0.1
  done
  sleep 0.2
  xdotool mouseup 1
}
e2e_type() { xdotool type --delay 30 "$1"; }

e2e_shot() { import -window "$1" "$2"; }

# Prints the colour of one pixel of a picture as RRGGBB.
e2e_pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }

e2e_expect_pixel() {
  local got
  got=$(e2e_pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || e2e_fail "pixel ($2,$3) of $1 is $got, not $4"
}

# Takes screenshots of the window into FILE until pixel (X, Y) shows the
# colour RRGGBB (at most 5 s): a program draws a moment after its window
# appears.
#   e2e_wait_shot WID FILE X Y RRGGBB
e2e_wait_shot() {
  local i
  for i in $(seq 50); do
    e2e_shot "$1" "$2"
    [ "$(e2e_pixel "$2" "$3" "$4")" = "$5" ] && return 0
    sleep 0.1
  done
  e2e_fail "pixel ($3,$4) of window $1 is $(e2e_pixel "$2" "$3" "$4"), not $5"
}

# Prints how many pixels of the box W x H at (X, Y) of a picture are RRGGBB.
#   e2e_colour_count FILE X Y W H RRGGBB
e2e_colour_count() {
  convert "$1" -crop "$4x$5+$2+$3" +repage txt:- | grep -ci "#$6" || true
}

# Fails unless the box W x H at (X, Y) of a picture holds the colour.
#   e2e_box_has FILE X Y W H RRGGBB
e2e_box_has() {
  [ "$(e2e_colour_count "$@")" != 0 ] || e2e_fail "no $6 in the ${4}x$5 box at ($2,$3) of $1"
}

# Takes screenshots of the window into FILE until more than MIN (default 0)
# pixels of the box show the colour (at most 5 s).
#   e2e_wait_colour WID FILE X Y W H RRGGBB [MIN]
e2e_wait_colour() {
  local i n=0
  for i in $(seq 50); do
    e2e_shot "$1" "$2"
    n=$(e2e_colour_count "$2" "$3" "$4" "$5" "$6" "$7")
    [ "$n" -gt "${8:-0}" ] && return 0
    sleep 0.1
  done
  e2e_fail "$n pixels of $7 in the ${5}x$6 box at ($3,$4) of window $1"
}

# A copy of the picture as NAME.png in $E2E_KEEP, when that is set.
#   e2e_keep FILE NAME
e2e_keep() { if [ -n "${E2E_KEEP:-}" ]; then cp "$1" "$E2E_KEEP/$2.png"; fi; }

# gradebook's File menu, "Aktif Dosya", Space, the class NAME, Enter; waits
# until the success message stands in yellow at (140, 360) and the active path
# is shown. A key then leaves the screen.
#   e2e_make_active WID SHOT NAME
e2e_make_active() { e2e_scenario "$1" "$2" make-active "$3"; }

# Waits (at most 10 s) until the file has at least N lines.
e2e_wait_lines() {
  local file=$1 n=$2 i
  for i in $(seq 100); do
    [ -f "$file" ] && [ "$(wc -l <"$file")" -ge "$n" ] && return 0
    sleep 0.1
  done
  e2e_fail "$file has $(wc -l <"$file" 2>/dev/null || echo 0) lines, not $n"
}

# Waits (at most 10 s) for a process to end; its status in E2E_STATUS.
e2e_wait_exit() {
  local pid=$1 i
  for i in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      E2E_STATUS=0
      wait "$pid" || E2E_STATUS=$?
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "process $pid did not end"
}

# Prints the processor use of a process over some seconds, in percent of one
# core: user and system time from /proc/PID/stat (fields 14 and 15).
e2e_cpu_percent() {
  local pid=$1 seconds=$2 tick before after
  tick=$(getconf CLK_TCK)
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$seconds"
  after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  awk -v a="$after" -v b="$before" -v t="$tick" -v s="$seconds" \
    'BEGIN { printf "%.1f\n", (a - b) * 100 / (t * s) }'
}
