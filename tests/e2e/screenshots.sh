# PrintScreen into a folder that cannot be searched or made: both programs
# say so in one line on stderr and go on; a folder that works gets its PNG.
# Each case fails for root as well (the CI runs as root), so none relies on
# permissions.
#   bash screenshots.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: screenshots.sh BUILD_DIR}" && pwd)

e2e_start_x
echo "a regular file" >"$E2E_TMP/file"
ln -s "$E2E_TMP/loop" "$E2E_TMP/loop"

# What each program shows first, and a step it takes after the PrintScreens
# with what that step shows: gradebook's title screen and the second opening
# screen after a key, pawnboard's board and its pointer where the mouse moves.
#   drawn_PROGRAM WID SHOT / go_on_PROGRAM WID SHOT
drawn_gradebook() { e2e_wait_shot "$1" "$2" 630 460 555555; }
go_on_gradebook() {
  e2e_keys a
  e2e_wait_shot "$1" "$2" 630 460 000000
}
drawn_pawnboard() { e2e_wait_shot "$1" "$2" 505 85 FFFFFF; }
go_on_pawnboard() {
  xdotool mousemove --window "$1" 300 300
  e2e_wait_shot "$1" "$2" 300 300 FFFFFF
}

# name folder: PrintScreen twice, the program goes on, then the window is
# closed.
check() {
  local program=$1 folder=$2 err="$E2E_TMP/$1.err" shot="$E2E_TMP/shot.png" pid wid lines
  : >"$err"
  e2e_run "$build/$program" --scale 1 --drive-c "$E2E_TMP/c" --screenshots "$folder" 2>"$err"
  pid=$E2E_LAST_PID
  wid=$(e2e_wait_window "$program")
  e2e_focus "$wid"
  "drawn_$program" "$wid" "$shot"
  e2e_keys Print
  e2e_wait_lines "$err" 1
  e2e_keys Print
  e2e_wait_lines "$err" 2
  "go_on_$program" "$wid" "$shot"
  lines=$(grep -c "^$program: screenshot" "$err" || true)
  [ "$lines" = 2 ] || e2e_fail "$program: $lines screenshot lines for two PrintScreens: $(cat "$err")"
  kill "$pid"
  e2e_wait_exit "$pid"
  [ "$E2E_STATUS" != 134 ] || e2e_fail "$program aborted: $(cat "$err")"
  cat "$err"
}

for program in gradebook pawnboard; do
  for folder in "$E2E_TMP/file/shots" "$E2E_TMP/loop/shots"; do
    check "$program" "$folder"
    grep -q "screenshot not saved: cannot write $folder/$program-" "$E2E_TMP/$program.err" ||
      e2e_fail "$program: no failure named for $folder"
  done
  check "$program" "$E2E_TMP/shots"
  [ "$(ls "$E2E_TMP/shots"/"$program"-*.png | wc -l)" = 2 ] || e2e_fail "$program: not two PNGs"
done
[ -z "$(ls "$E2E_TMP/shots" | grep -v '\.png$' || true)" ] || e2e_fail "temporary files left"
echo "PASS"
