# pawnboard in a real window: the board is drawn, the pawn is dragged with a
# real mouse (XTEST) from the black square onto the red one, and a key ends
# the program with status 0.
#   bash pawnboard.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: pawnboard.sh BUILD_DIR}" && pwd)
[ -x "$build/pawnboard" ] || e2e_fail "$build/pawnboard is not built"

e2e_start_x
e2e_run "$build/pawnboard" --scale 1 --drive-c "$E2E_TMP/c" --screenshots "$E2E_TMP/shots"
pid=$E2E_LAST_PID
wid=$(e2e_wait_window pawnboard)
[ "$(e2e_window_size "$wid")" = 640x480 ] || e2e_fail "client area $(e2e_window_size "$wid")"
e2e_focus "$wid"

# The board: both squares with their grey outline, the pawn on the black one.
board="$E2E_TMP/board.png"
e2e_wait_shot "$wid" "$board" 505 85 FFFFFF
while read -r x y colour; do
  e2e_expect_pixel "$board" "$x" "$y" "$colour"
done <<'EOF'
480 70 555555
530 120 555555
484 74 000000
505 96 FFFFFF
505 105 FFFFFF
505 111 000000
60 70 555555
110 120 555555
64 74 AA0000
85 85 AA0000
85 105 AA0000
EOF

# A drag as a hand makes it: press on the pawn (the copy of its square that
# follows the pointer changes some hundred pixels, the program's own pointer
# twenty), move in steps, let go on the red square; once the pawn stands
# there (more white than the pointer alone), the pointer off it.
e2e_drag "$wid" "$E2E_TMP/drag.png" 150 "500 80" "420 83" "340 86" "260 89" "180 92" "110 94" "85 95"
e2e_wait_colour "$wid" "$E2E_TMP/drag.png" 64 74 43 43 FFFFFF 150
xdotool mousemove --window "$wid" 300 300

# A pawn on the red square, the source unchanged, the program's own pointer
# where the mouse is.
dropped="$E2E_TMP/dropped.png"
e2e_wait_shot "$wid" "$dropped" 300 300 FFFFFF
while read -r x y colour; do
  e2e_expect_pixel "$dropped" "$x" "$y" "$colour"
done <<'EOF'
85 85 FFFFFF
85 96 FFFFFF
85 105 FFFFFF
64 74 AA0000
85 111 AA0000
505 85 FFFFFF
505 111 000000
480 70 555555
EOF
if [ -n "${E2E_KEEP:-}" ]; then cp "$board" "$dropped" "$E2E_KEEP"/; fi

# Any key ends it.
e2e_keys a
e2e_wait_exit "$pid"
[ "$E2E_STATUS" = 0 ] || e2e_fail "pawnboard ended with $E2E_STATUS"

# Closing the window ends it as a key does. This xdotool cannot ask a window
# to close, and SDL delivers SIGTERM as the same quit event. The binary runs
# under another file name here: the window's class is still the program's
# name, as pawnboard.desktop's StartupWMClass says.
e2e_need xprop
cp "$build/pawnboard" "$E2E_TMP/renamed-board"
cp "$build/libvelkora_window.so" "$E2E_TMP/"  # the window's module goes with it
e2e_run "$E2E_TMP/renamed-board" --scale 1 --drive-c "$E2E_TMP/c" --screenshots "$E2E_TMP/shots"
pid=$E2E_LAST_PID
wid=$(e2e_wait_window pawnboard)
class=$(xprop -id "$wid" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "pawnboard", "pawnboard"' ] || e2e_fail "window class: $class"
e2e_wait_shot "$wid" "$board" 505 85 FFFFFF
kill -TERM "$pid"
e2e_wait_exit "$pid"
[ "$E2E_STATUS" = 0 ] || e2e_fail "pawnboard ended with $E2E_STATUS after a close"

# Ctrl+C is a key too (byte 3), so it ends the program as well.
e2e_run "$build/pawnboard" --scale 1 --drive-c "$E2E_TMP/c" --screenshots "$E2E_TMP/shots"
pid=$E2E_LAST_PID
wid=$(e2e_wait_window pawnboard)
e2e_focus "$wid"
e2e_wait_shot "$wid" "$board" 505 85 FFFFFF
e2e_keys ctrl+c
e2e_wait_exit "$pid"
[ "$E2E_STATUS" = 0 ] || e2e_fail "pawnboard ended with $E2E_STATUS after Ctrl+C"
echo "pawnboard: board drawn, pawn dropped, ended with 0 by a key, by Ctrl+C and by a close"
