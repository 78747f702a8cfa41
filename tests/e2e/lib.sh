# Helpers of the end-to-end tests, sourced by each test script: a private X
# server, the program's window, keys and mouse through XTEST, screenshots and
# their pixels. Everything started here is stopped by its process id when
# the script exits. A step waits for what it must show, never a fixed time;
# every wait is bounded by E2E_WAIT seconds, long enough for a loaded machine
# and a sanitizer build.
set -euo pipefail
E2E_WAIT=${E2E_WAIT:-30}

E2E_SCENARIOS=$(cd "$(dirname "${BASH_SOURCE[0]}")/../scenarios" && pwd)
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/velkora-e2e.XXXXXX")
E2E_PIDS=()
# The program's own data (its daily backups of drive C) in the test's folder.
export XDG_DATA_HOME=$E2E_TMP/data

# SIGTERM first (SDL makes it a window close), then SIGKILL after 2 s.
e2e_cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${E2E_PIDS[@]}"; do
    # Waits for the end itself, at most 2 s.
    timeout 2 tail --pid="$pid" -f /dev/null 2>/dev/null || true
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

# Runs COMMAND every 0.1 s until it succeeds, at most E2E_WAIT seconds, then
# fails saying what did not come and what COMMAND last saw (it may leave that
# in E2E_SEEN). COMMAND only looks: it never fails the test.
#   e2e_wait_for WHAT COMMAND...
e2e_wait_for() {
  local what=$1 end=$((SECONDS + E2E_WAIT))
  shift
  E2E_SEEN=""
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "waited $E2E_WAIT s for $what${E2E_SEEN:+; saw $E2E_SEEN}"
    sleep 0.1
  done
}

# CI installs these (scripts/packages.txt), so a missing one is a failure.
e2e_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/setup installs it)"
  done
}

# Starts a private X server on a free display and exports DISPLAY. It never
# resets: a server resets when its last client leaves, and refuses the
# connections that come meanwhile (a program starting while xdotool has just
# looked for its window).
#   e2e_start_x [WIDTHxHEIGHTxDEPTH]
e2e_start_x() {
  e2e_need Xvfb xdotool import convert xmodmap
  local number
  # A file of its own for each server a script starts, empty until it is up.
  number=$(mktemp "$E2E_TMP/display.XXXXXX")
  Xvfb -displayfd 3 -screen 0 "${1:-1600x1200x24}" -nolisten tcp -noreset 3>"$number" \
    2>"$E2E_TMP/xvfb.log" &
  E2E_PIDS+=($!)
  e2e_wait_for "Xvfb to start" e2e_display_written "$number"
  export DISPLAY=":$(tr -d '[:space:]' <"$number")"
  e2e_bind_letters
}
e2e_display_written() {
  E2E_SEEN=$(cat "$E2E_TMP/xvfb.log" 2>/dev/null || true)
  [ -s "$1" ]
}

# Puts the letters the tests type that the server's US keymap lacks on
# spare keys, before any program starts. Without them xdotool binds each
# letter to a key for one press and takes it back at once; a program that
# looks the key up late (a loaded machine) gets nothing.
e2e_bind_letters() {
  local spare pairs=("scedilla Scedilla" "idotless Iabovedot" "gbreve Gbreve"
    "udiaeresis Udiaeresis" "odiaeresis Odiaeresis" "ccedilla Ccedilla" "EuroSign") i
  mapfile -t spare < <(xmodmap -pke | awk 'NF == 3 && $2 > 8 { print $2 }')
  [ "${#spare[@]}" -ge "${#pairs[@]}" ] || e2e_fail "only ${#spare[@]} spare keys in the keymap"
  for i in "${!pairs[@]}"; do
    xmodmap -e "keycode ${spare[i]} = ${pairs[i]}"
  done
}

# Starts openbox (with these arguments) and waits until it manages the screen.
#   e2e_start_wm [ARGUMENT...]
e2e_start_wm() {
  e2e_need openbox xprop
  e2e_run sh -c 'exec openbox --sm-disable "$@" >/dev/null 2>&1' sh "$@"
  e2e_wait_for "openbox to manage the screen" e2e_wm_running
}
e2e_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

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

# One step of a scenario: keys, field, wait, expect, colour, keep. Keys go
# by E2E_PRESS (a function given the key names; the keyboard's by default).
e2e_step() {
  local wid=$1 shot=$2 step=$3 f
  shift 3
  case $step in
    keys) "${E2E_PRESS:-e2e_keys}" "$@" ;;
    field) for f in "$@"; do
        [ -z "$f" ] || e2e_type "$f"
        "${E2E_PRESS:-e2e_keys}" Return
      done ;;
    wait) e2e_wait_shot "$wid" "$shot" "$@" ;;
    expect) e2e_shot "$wid" "$shot" && e2e_expect_pixel "$shot" "$@" ;;
    colour) e2e_wait_colour "$wid" "$shot" "$@" ;;
    keep) e2e_keep "$shot" "$1" ;;
    *) e2e_fail "unknown scenario step: $step" ;;
  esac
}

# Prints the id of the visible window with this name, once there is one: a
# title that is the name, or ends in it in brackets ("Sınıf Not Defteri
# (gradebook)").
e2e_wait_window() {
  e2e_wait_for "a window named $1" e2e_window_named "$1"
  echo "$E2E_SEEN"
}
e2e_window_named() {
  E2E_SEEN=$(xdotool search --onlyvisible --name "^(.* \\()?$1\\)?\$" 2>/dev/null | head -n1 || true)
  [ -n "$E2E_SEEN" ]
}

e2e_focus() { xdotool windowfocus --sync "$1"; }

# Waits until the window's client area is WIDTHxHEIGHT.
#   e2e_wait_size WID WIDTHxHEIGHT
e2e_wait_size() { e2e_wait_for "a client area of $2" e2e_size_is "$1" "$2"; }
e2e_size_is() {
  E2E_SEEN=$(e2e_window_size "$1")
  [ "$E2E_SEEN" = "$2" ]
}

# Prints "WIDTHxHEIGHT" of the window's client area.
e2e_window_size() {
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  echo "${WIDTH}x${HEIGHT}"
}

e2e_keys() { xdotool key --delay 30 "$@"; }

# A drag as a hand makes it: the pointer to the first point of the window,
# the left button pressed, held until the program shows the drag (more than
# MIN pixels of the window changed, in screenshots into SHOT), moved through
# the other points, let go. The caller waits for what the drop shows.
#   e2e_drag WID SHOT MIN "X Y" "X Y"...
e2e_drag() {
  local wid=$1 shot=$2 min=$3 x y step
  shift 3
  read -r x y <<<"$1"
  shift
  xdotool mousemove --window "$wid" "$x" "$y"
  e2e_shot "$wid" "$shot.before.png"
  xdotool mousedown 1
  e2e_wait_for "the drag to show" e2e_shot_changed "$wid" "$shot" "$shot.before.png" "$min"
  for step in "$@"; do
    read -r x y <<<"$step"
    xdotool mousemove --window "$wid" "$x" "$y"
  done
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
# colour RRGGBB: a program draws a moment after its window appears.
#   e2e_wait_shot WID FILE X Y RRGGBB
e2e_wait_shot() { e2e_wait_for "pixel ($3,$4) of window $1 to be $5" e2e_shot_pixel_is "$@"; }
e2e_shot_pixel_is() {
  e2e_shot "$1" "$2" && E2E_SEEN=$(e2e_pixel "$2" "$3" "$4") && [ "$E2E_SEEN" = "$5" ]
}

# Takes screenshots of the window into FILE until it shows at least N
# colours (default 4): the program has drawn its first screen.
#   e2e_wait_drawn WID FILE [N]
e2e_wait_drawn() { e2e_wait_for "window $1 to be drawn" e2e_shot_colours_reach "$1" "$2" "${3:-4}"; }
e2e_shot_colours_reach() {
  e2e_shot "$1" "$2" && E2E_SEEN="$(convert "$2" -format %k info:) colours" &&
    [ "${E2E_SEEN% *}" -ge "$3" ]
}

# Takes a screenshot of the window into FILE; true when more than MIN of its
# pixels differ from the picture BEFORE.
#   e2e_shot_changed WID FILE BEFORE MIN
e2e_shot_changed() {
  e2e_shot "$1" "$2" && E2E_SEEN="$(compare -metric AE "$3" "$2" null: 2>&1 || true) changed pixels" &&
    [ "${E2E_SEEN%% *}" -gt "$4" ]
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
# pixels of the box show the colour.
#   e2e_wait_colour WID FILE X Y W H RRGGBB [MIN]
e2e_wait_colour() {
  e2e_wait_for "more than ${8:-0} pixels of $7 in the ${5}x$6 box at ($3,$4) of window $1" \
    e2e_shot_colour_over "$1" "$2" "$3" "$4" "$5" "$6" "$7" "${8:-0}"
}
e2e_shot_colour_over() {
  e2e_shot "$1" "$2" && E2E_SEEN=$(e2e_colour_count "$2" "$3" "$4" "$5" "$6" "$7") &&
    [ "$E2E_SEEN" -gt "$8" ]
}

# A copy of the picture as NAME.png in $E2E_KEEP, when that is set.
#   e2e_keep FILE NAME
e2e_keep() { if [ -n "${E2E_KEEP:-}" ]; then cp "$1" "$E2E_KEEP/$2.png"; fi; }

# gradebook's File menu, "Aktif Dosya", Space, the class NAME, Enter; waits
# until the success message stands in yellow at (140, 360) and the active path
# is shown. A key then leaves the screen.
#   e2e_make_active WID SHOT NAME
e2e_make_active() { e2e_scenario "$1" "$2" make-active "$3"; }

# Waits until the file has at least N lines.
e2e_wait_lines() { e2e_wait_for "$2 lines in $1" e2e_lines_reach "$1" "$2"; }
e2e_lines_reach() {
  E2E_SEEN="$(cat "$1" 2>/dev/null | wc -l) lines"
  [ "${E2E_SEEN% *}" -ge "$2" ]
}

# Waits until the file has a line that is exactly TEXT.
#   e2e_wait_line FILE TEXT
e2e_wait_line() { e2e_wait_for "a line '$2' in $1" grep -sqxF -- "$2" "$1"; }

# keyecho's output FILE: waits until its last mouse line is TEXT ("mouse X Y
# BUTTONS"), or until its key bytes, on one line, are TEXT ("0 59 0 18").
#   e2e_wait_mouse FILE TEXT
#   e2e_wait_echoed FILE TEXT
e2e_wait_mouse() { e2e_wait_for "'$2' last in $1" e2e_last_mouse_is "$1" "$2"; }
e2e_last_mouse_is() {
  E2E_SEEN=$(grep '^mouse' "$1" 2>/dev/null | tail -n 1 || true)
  [ "$E2E_SEEN" = "$2" ]
}
e2e_wait_echoed() { e2e_wait_for "the keys '$2' in $1" e2e_echoed_are "$1" "$2"; }
e2e_echoed_are() {
  E2E_SEEN=$(e2e_echoed "$1")
  [ "$E2E_SEEN" = "$2" ]
}
# Prints the key bytes keyecho wrote to FILE on one line.
e2e_echoed() { grep -v '^mouse' "$1" 2>/dev/null | tr '\n' ' ' | sed 's/ $//'; }

# Waits for a process to end; its status in E2E_STATUS.
e2e_wait_exit() {
  e2e_wait_for "process $1 to end" e2e_ended "$1"
  E2E_STATUS=0
  wait "$1" || E2E_STATUS=$?
}
e2e_ended() { ! kill -0 "$1" 2>/dev/null; }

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

# A speech-dispatcher of the test's own in the folder DIR, its configuration
# made from nothing: a module that appends every text it is given to
# DIR/spoken.txt and, after the language it was given in ("tr", "en") and a
# blank, to DIR/languages.txt, no sound; the socket DIR/socket, the process
# id in DIR/pid.
# It ends by itself after IDLE seconds without a client.
#   e2e_start_speechd DIR IDLE
e2e_start_speechd() {
  local sd=$1
  mkdir -p "$sd/conf/modules" "$sd/log"
  cat >"$sd/conf/speechd.conf" <<EOF
AudioOutputMethod "libao"
AddModule "capture" "sd_generic" "capture.conf"
DefaultModule capture
DefaultLanguage "tr"
EOF
  cat >"$sd/conf/modules/capture.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' | tee -a $sd/spoken.txt | sed 's/^/\$LANGUAGE /' >> $sd/languages.txt"
AddVoice "tr" "MALE1" "tr"
AddVoice "en" "MALE1" "en"
GenericLanguage "tr" "tr" "utf-8"
GenericLanguage "en" "en" "utf-8"
EOF
  speech-dispatcher -s -t "$2" -C "$sd/conf" -S "$sd/socket" -P "$sd/pid" -L "$sd/log" \
    >"$sd/out.txt" 2>&1 &
  E2E_PIDS+=($!)
  e2e_wait_for "speech-dispatcher's socket" test -S "$sd/socket"
  e2e_wait_for "speech-dispatcher's process id" test -s "$sd/pid"
}
