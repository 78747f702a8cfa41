# Full screen under a window manager with --integer-scale: Alt+Enter fills
# the screen, the picture is scaled by the largest whole number that fits and
# centred on black, the mouse maps through the same offset and scale, keys still
# arrive, and Alt+Enter again gives back the window, repainted.
#   bash fullscreen.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: fullscreen.sh BUILD_DIR}" && pwd)
[ -x "$build/keyecho" ] || e2e_fail "$build/keyecho is not built"

e2e_start_x 1600x1200x24
e2e_start_wm

out="$E2E_TMP/keys.txt"
shot="$E2E_TMP/shot.png"
e2e_run "$build/keyecho" --scale 1 --integer-scale --wait mouse --out "$out" \
  --drive-c "$E2E_TMP/c" --screenshots "$E2E_TMP/shots"
pid=$E2E_LAST_PID
wid=$(e2e_wait_window keyecho)
e2e_wait_size "$wid" 640x480
e2e_focus "$wid"
e2e_wait_shot "$wid" "$shot" 639 39 FFFFFF

# 1600x1200 holds the screen twice over: 1280x960 at (160, 120).
e2e_keys alt+Return
e2e_wait_size "$wid" 1600x1200
e2e_wait_shot "$wid" "$shot" 1439 199 FFFFFF
e2e_keep "$shot" fullscreen
while read -r x y colour; do
  e2e_expect_pixel "$shot" "$x" "$y" "$colour"
done <<'PIXELS'
240 120 0000AA
319 199 0000AA
320 120 00AA00
1360 120 FFFFFF
159 150 000000
1440 150 000000
800 119 000000
5 5 000000
1599 1199 000000
PIXELS
# Each pointer position as the program maps it, before the next.
while read -r x y seen; do
  xdotool mousemove --window "$wid" "$x" "$y"
  e2e_wait_mouse "$out" "$seen"
done <<'MOUSE'
361 221 mouse 100 50 0
5 5 mouse 0 0 0
1599 1199 mouse 639 479 0
MOUSE
# One line for each, nothing between (leaving full screen later moves the
# pointer again, to where the window has it).
got=$(grep '^mouse' "$out" | tail -n 3 | tr '\n' ',')
expected="mouse 100 50 0,mouse 0 0 0,mouse 639 479 0,"
[ "$got" = "$expected" ] || e2e_fail "mouse: $got
expected: $expected"
e2e_keys F1 alt+e
e2e_wait_echoed "$out" "0 59 0 18"

# Back to the window at scale 1, the picture whole again.
e2e_keys alt+Return
e2e_wait_size "$wid" 640x480
e2e_wait_shot "$wid" "$shot" 639 39 FFFFFF
e2e_expect_pixel "$shot" 40 0 0000AA
e2e_expect_pixel "$shot" 0 40 000000
e2e_keys F10
e2e_wait_exit "$pid"
[ "$E2E_STATUS" = 0 ] || e2e_fail "keyecho ended with $E2E_STATUS"
got=$(e2e_echoed "$out")
[ "$got" = "0 59 0 18 0 68" ] || e2e_fail "keys: $got, expected 0 59 0 18 0 68"
echo "fullscreen.sh: scaled and centred, mouse and keys through it, window again"
