# The keyboard and mouse of a real window: keyecho under a private X server
# gets real key events (XTEST) and must deliver the getch bytes of a PC.
#   bash keys.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: keys.sh BUILD_DIR}" && pwd)
[ -x "$build/keyecho" ] || e2e_fail "$build/keyecho is not built"

e2e_start_x
shots="$E2E_TMP/shots"
common=(--drive-c "$E2E_TMP/c" --screenshots "$shots")

# Scale 1: the client area is the screen, pixel for pixel, in the palette.
out="$E2E_TMP/keys.txt"
e2e_run "$build/keyecho" --scale 1 --out "$out" "${common[@]}"
pid=$E2E_LAST_PID
wid=$(e2e_wait_window keyecho)
[ "$(e2e_window_size "$wid")" = 640x480 ] || e2e_fail "client area $(e2e_window_size "$wid")"
e2e_focus "$wid"
e2e_wait_shot "$wid" "$E2E_TMP/shot.png" 639 39 FFFFFF
palette=(000000 0000AA 00AA00 00AAAA AA0000 AA00AA AA5500 AAAAAA
  555555 5555FF 55FF55 55FFFF FF5555 FF55FF FFFF55 FFFFFF)
for c in $(seq 0 15); do
  e2e_expect_pixel "$E2E_TMP/shot.png" $((c * 40)) 0 "${palette[c]}"
  e2e_expect_pixel "$E2E_TMP/shot.png" $((c * 40 + 39)) 39 "${palette[c]}"
done
e2e_expect_pixel "$E2E_TMP/shot.png" 0 40 000000

cpu=$(e2e_cpu_percent "$pid" 1)
echo "idle CPU of a blocking key read: $cpu%"
awk -v c="$cpu" 'BEGIN { exit !(c < 30) }' || e2e_fail "a blocking key read uses $cpu% CPU"

# Text arrives as text input, in code page 857; a character the code page
# lacks (the euro sign) is dropped; space comes once. Alt+Enter (either
# Enter) switches full screen and back, and is no Enter of the program's.
e2e_keys F1 Return Escape Left BackSpace
e2e_type 'ş'
e2e_type 'a'
e2e_keys space Tab KP_Enter Up Down Home End Prior Next Insert Delete F2 F5 F9
e2e_type 'ıİğüöçŞ€Z'
e2e_keys alt+Return alt+KP_Enter Print
# Modified keys as the BIOS gave them, none of them also typed as text.
e2e_keys ctrl+c ctrl+shift+z ctrl+bracketleft ctrl+Return ctrl+BackSpace alt+e alt+1 alt+equal \
  shift+F1 ctrl+F1 alt+F1 F11 shift+F12 ctrl+F12 alt+F11 shift+Tab ctrl+Left ctrl+Right \
  ctrl+Home ctrl+End ctrl+Prior ctrl+Next shift+Up ctrl+Up ctrl+1 shift+a F10
e2e_wait_exit "$pid"
[ "$E2E_STATUS" = 0 ] || e2e_fail "keyecho ended with $E2E_STATUS"
expected="0 59 13 27 0 75 8 159 97 32 9 13 0 72 0 80 0 71 0 79 0 73 0 81 0 82 0 83 \
0 60 0 63 0 67 141 152 167 129 148 135 158 90 \
3 26 27 10 127 0 18 0 120 0 131 \
0 84 0 94 0 104 0 133 0 136 0 138 0 139 0 15 0 115 0 116 \
0 119 0 117 0 132 0 118 0 72 65 0 68"
got=$(tr '\n' ' ' <"$out" | sed 's/ $//')
[ "$got" = "$expected" ] || e2e_fail "bytes: $got
expected: $expected"

# PrintScreen saved the screen as it is shown, and the program never saw it.
shot=$(ls "$shots"/keyecho-*.png 2>/dev/null | head -n1)
[ -n "$shot" ] || e2e_fail "no screenshot in $shots"
[ "$(identify -format %wx%h "$shot")" = 640x480 ] || e2e_fail "screenshot size"
e2e_expect_pixel "$shot" 100 10 00AA00

# Scale 2 with the polling loop of pawnboard: each screen pixel a 2x2 block,
# the mouse in screen pixels, only left and right buttons, the pointer hidden.
out="$E2E_TMP/mouse.txt"
e2e_run "$build/keyecho" --scale 2 --wait mouse --out "$out" "${common[@]}"
pid=$E2E_LAST_PID
wid=$(e2e_wait_window keyecho)
[ "$(e2e_window_size "$wid")" = 1280x960 ] || e2e_fail "client area $(e2e_window_size "$wid")"
e2e_focus "$wid"
e2e_wait_shot "$wid" "$E2E_TMP/shot2.png" 1279 79 FFFFFF
e2e_expect_pixel "$E2E_TMP/shot2.png" 479 79 AA00AA
e2e_expect_pixel "$E2E_TMP/shot2.png" 480 79 AA5500
e2e_expect_pixel "$E2E_TMP/shot2.png" 480 80 000000
# An idle polling loop must leave the processor alone: a spinning one takes
# a whole core, this one a few percent.
cpu=$(e2e_cpu_percent "$pid" 2)
echo "idle CPU of the mouse and key polling loop: $cpu%"
awk -v c="$cpu" 'BEGIN { exit !(c < 30) }' || e2e_fail "an idle polling loop uses $cpu% CPU"
# Each change as the program sees it, before the next. The middle button is
# not seen: held down while the left one is let go, it is not in the state
# the program shows.
while read -r x y buttons action; do
  eval "xdotool $action"
  e2e_wait_mouse "$out" "mouse $x $y $buttons"
done <<'MOUSE'
100 50 0 mousemove --window "$wid" 201 101
100 50 1 mousedown 1
100 50 3 mousedown 3
100 50 2 mousedown 2 mouseup 1
100 50 0 mouseup 2 mouseup 3
MOUSE
e2e_keys F10
e2e_wait_exit "$pid"
got=$(grep '^mouse' "$out" | tail -n 5 | tr '\n' ',')
expected="mouse 100 50 0,mouse 100 50 1,mouse 100 50 3,mouse 100 50 2,mouse 100 50 0,"
[ "$got" = "$expected" ] || e2e_fail "mouse: $got
expected: $expected"
echo "keys.sh: all good"
