# The renderer fallback: on a 16-bit display the window's surface is not
# the 32-bit one the direct path writes, so the picture goes through SDL's
# renderer instead. It must still show the screen scaled, map the mouse and
# deliver keys, at a whole scale and filling a resized window. Colours are
# compared within the 16-bit display's rounding.
#   bash fallback.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: fallback.sh BUILD_DIR}" && pwd)
[ -x "$build/keyecho" ] || e2e_fail "$build/keyecho is not built"

# True when each channel of pixel (X, Y) is within 0x10 of RRGGBB.
#   near FILE X Y RRGGBB
near() {
  local got i d
  got=$(e2e_pixel "$1" "$2" "$3")
  E2E_SEEN="pixel ($2,$3) $got, not near $4"
  for i in 0 2 4; do
    d=$((16#${got:i:2} - 16#${4:i:2}))
    [ "$d" -le 16 ] && [ "$d" -ge -16 ] || return 1
  done
}
# A screenshot into SHOT whose pixels are all near their colours ("X Y RRGGBB"
# each).
#   shows_near WID SHOT "X Y RRGGBB"...
shows_near() {
  local wid=$1 shot=$2 x y colour
  shift 2
  e2e_shot "$wid" "$shot" || return 1
  for point; do
    read -r x y colour <<<"$point"
    near "$shot" "$x" "$y" "$colour" || return 1
  done
}

e2e_start_x 1600x1200x16
out="$E2E_TMP/keys.txt"
shot="$E2E_TMP/shot.png"
e2e_run "$build/keyecho" --scale 2 --wait mouse --out "$out" --drive-c "$E2E_TMP/c" \
  --screenshots "$E2E_TMP/shots"
pid=$E2E_LAST_PID
wid=$(e2e_wait_window keyecho)
[ "$(e2e_window_size "$wid")" = 1280x960 ] || e2e_fail "client area $(e2e_window_size "$wid")"
e2e_focus "$wid"
e2e_wait_for "the stripes at scale 2" shows_near "$wid" "$shot" \
  "1279 79 FFFFFF" "479 79 AA00AA" "480 79 AA5500" "480 80 000000"
xdotool mousemove --window "$wid" 201 101
e2e_wait_mouse "$out" "mouse 100 50 0"
# Resized: the renderer shows the 4:3 picture at 1.6 times, filling it.
xdotool windowsize "$wid" 1024 768
e2e_wait_size "$wid" 1024x768
e2e_wait_for "the stripes at 1.6 times" shows_near "$wid" "$shot" \
  "96 20 0000AA" "1000 20 FFFFFF" "1023 20 FFFFFF" "500 100 000000"
e2e_keys ctrl+c F10
e2e_wait_exit "$pid"
[ "$E2E_STATUS" = 0 ] || e2e_fail "keyecho ended with $E2E_STATUS"
got=$(e2e_echoed "$out")
[ "$got" = "3 0 68" ] || e2e_fail "keys: $got, expected 3 0 68"
echo "fallback.sh: the renderer shows the screen, mouse and keys arrive"
