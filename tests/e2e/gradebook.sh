# gradebook in a real window: the two opening screens end by keys, the menu
# bar is drawn, F1 opens the File menu, Esc closes it, Esc ends the program
# (after F1 with Shift, Ctrl and Alt, which open nothing) with status 0 and the data directory made. A second run ends by closing
# the window, also with status 0.
#   bash gradebook.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: gradebook.sh BUILD_DIR}" && pwd)
[ -x "$build/gradebook" ] || e2e_fail "$build/gradebook is not built"

drive="$E2E_TMP/c"
shot="$E2E_TMP/shot.png"
e2e_start_x
e2e_run "$build/gradebook" --scale 1 --drive-c "$drive" --screenshots "$E2E_TMP/shots"
pid=$E2E_LAST_PID
wid=$(e2e_wait_window gradebook)
[ "$(e2e_window_size "$wid")" = 640x480 ] || e2e_fail "client area $(e2e_window_size "$wid")"
e2e_focus "$wid"

# The title screen with the first opening screen's blocks on it.
e2e_wait_shot "$wid" "$shot" 630 460 555555
e2e_expect_pixel "$shot" 630 475 000000

# A key ends it; the second screen runs on a black panel.
e2e_keys a
e2e_wait_shot "$wid" "$shot" 630 460 000000

# Its key is the main loop's first key: Up, which the loop ignores.
e2e_keys Up
e2e_wait_shot "$wid" "$shot" 300 300 555555
while read -r x y colour; do
  e2e_expect_pixel "$shot" "$x" "$y" "$colour"
done <<'PIXELS'
109 15 0000AA
204 15 AA0000
8 200 AA0000
100 465 0000AA
76 70 555555
PIXELS

# F1: the File menu with its first entry highlighted.
e2e_keys F1
e2e_wait_shot "$wid" "$shot" 119 60 0000AA
e2e_expect_pixel "$shot" 119 90 AA0000
e2e_expect_pixel "$shot" 119 120 AA0000
e2e_keep "$shot" gradebook-file-menu

# Esc closes it, the work area repainted.
e2e_keys Escape
e2e_wait_shot "$wid" "$shot" 119 60 555555

# Shift, Ctrl and Alt with F1 are other keys (0 84, 0 94, 0 104), none of
# which opens the File menu: Esc after them is the main loop's, the shutdown
# sequence, then status 0 (in a menu it would close the menu).
e2e_keys shift+F1 ctrl+F1 alt+F1 Escape
e2e_wait_exit "$pid"
[ "$E2E_STATUS" = 0 ] || e2e_fail "gradebook ended with $E2E_STATUS"
[ -d "$drive/zermin" ] || e2e_fail "no data directory $drive/zermin"

# Closing the window (SDL delivers SIGTERM as the same quit event) in the
# main loop ends it with status 0.
e2e_gradebook_to_menu "$build/gradebook" "$drive" "$shot"
pid=$E2E_LAST_PID wid=$E2E_WID
kill -TERM "$pid"
e2e_wait_exit "$pid"
[ "$E2E_STATUS" = 0 ] || e2e_fail "gradebook ended with $E2E_STATUS after a close"

# Scale 2: the same screens, each pixel a 2x2 block.
e2e_run "$build/gradebook" --scale 2 --drive-c "$drive" --screenshots "$E2E_TMP/shots"
pid=$E2E_LAST_PID
wid=$(e2e_wait_window gradebook)
[ "$(e2e_window_size "$wid")" = 1280x960 ] || e2e_fail "client area $(e2e_window_size "$wid")"
e2e_focus "$wid"
e2e_wait_shot "$wid" "$shot" 1261 921 555555
e2e_keys a
e2e_wait_shot "$wid" "$shot" 1261 921 000000
e2e_keys Up
e2e_wait_shot "$wid" "$shot" 601 601 555555
while read -r x y colour; do
  e2e_expect_pixel "$shot" $((2 * x)) $((2 * y)) "$colour"
  e2e_expect_pixel "$shot" $((2 * x + 1)) $((2 * y + 1)) "$colour"
done <<'PIXELS'
109 15 0000AA
204 15 AA0000
8 200 AA0000
100 465 0000AA
76 70 555555
PIXELS
e2e_keys F1
e2e_wait_shot "$wid" "$shot" 239 121 0000AA
e2e_expect_pixel "$shot" 238 180 AA0000
e2e_keys Escape Escape
e2e_wait_exit "$pid"
[ "$E2E_STATUS" = 0 ] || e2e_fail "gradebook ended with $E2E_STATUS at scale 2"
echo "gradebook: opening screens, menu bar, File menu, ended with 0 by Esc and by a close; scale 2"
