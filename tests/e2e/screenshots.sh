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

# name folder: PrintScreen twice, then the window is closed.
check() {
  local program=$1 folder=$2 err="$E2E_TMP/$1.err" pid wid lines
  : >"$err"
  e2e_run "$build/$program" --scale 1 --drive-c "$E2E_TMP/c" --screenshots "$folder" 2>"$err"
  pid=$E2E_LAST_PID
  wid=$(e2e_wait_window "$program")
  e2e_focus "$wid"
  e2e_keys Print
  e2e_wait_lines "$err" 1
  e2e_keys Print
  e2e_wait_lines "$err" 2
  sleep 0.3
  kill -0 "$pid" 2>/dev/null || e2e_fail "$program ended after PrintScreen into $folder: $(cat "$err")"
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
