# The window at any size: it opens at the largest 4:3 size that fits the
# work area (the frame of a window manager included), can be resized, and
# the picture fills it in 4:3, centred on black, one-pixel lines still sharp;
# the mouse maps through the same scale (keyecho's report and pawnboard's
# drag). --scale N gives exactly N times the screen, --integer-scale whole
# blocks, --fullscreen starts in full screen.
#   bash window.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: window.sh BUILD_DIR}" && pwd)
[ -x "$build/keyecho" ] || e2e_fail "$build/keyecho is not built"
e2e_need openbox xprop

shot="$E2E_TMP/shot.png"
out="$E2E_TMP/keys.txt"

start_echo() {
  : >"$out"
  e2e_run "$build/keyecho" --wait mouse --out "$out" --drive-c "$E2E_TMP/c" \
    --screenshots "$E2E_TMP/shots" "$@"
  PID=$E2E_LAST_PID
  WID=$(e2e_wait_window keyecho)
}

stop_echo() {
  e2e_keys F10
  e2e_wait_exit "$PID"
  [ "$E2E_STATUS" = 0 ] || e2e_fail "keyecho ended with $E2E_STATUS"
}

# Prints "STRONG TOUCHED" for a box of a picture: how many pixels are nearer
# white than black (red channel above 127) and how many are not black.
#   widths FILE X Y W H
widths() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' |
    awk '/^#[89A-F]/ { s++ } !/^#000000/ { t++ } END { print s + 0, t + 0 }'
}

# keyecho's one-pixel lines (a column at x 300, y 100-200, and a row at
# y 300, x 100-200) in the picture at (X, Y) of size W x H: across each, one
# to STRONG pixels nearer white than black, and the blend beside them at most
# one pixel on each side.
#   expect_sharp FILE X Y W H STRONG
expect_sharp() {
  local file=$1 x=$2 y=$3 w=$4 h=$5 most=$6 across along got s p
  across=$((x + 601 * w / 1280))  # the column's window x
  along=$((y + 301 * h / 960))    # its middle row (screen y 150)
  got=$(widths "$file" $((across - 6)) "$along" 13 1)
  read -r s p <<<"$got"
  [ "$s" -ge 1 ] && [ "$s" -le "$most" ] && [ "$p" -le $((s + 2)) ] ||
    { e2e_keep "$file" window-failed; e2e_fail "the one-pixel column at ${w}x$h: $s pixels near white, $p not black (at most $most)"; }
  across=$((y + 601 * h / 960))  # the row's window y
  along=$((x + 301 * w / 1280))  # its middle column (screen x 150)
  got=$(widths "$file" "$along" $((across - 6)) 1 13)
  read -r s p <<<"$got"
  [ "$s" -ge 1 ] && [ "$s" -le "$most" ] && [ "$p" -le $((s + 2)) ] ||
    { e2e_keep "$file" window-failed; e2e_fail "the one-pixel row at ${w}x$h: $s pixels near white, $p not black (at most $most)"; }
}

# The stripes of the picture at (X, Y) of size W x H: blue (screen x 40-79)
# and white (600-639) inside, black on both sides of it.
#   expect_picture FILE X Y W H
expect_picture() {
  local file=$1 x=$2 y=$3 w=$4 h=$5 row=$(($3 + 20 * $5 / 480))
  e2e_expect_pixel "$file" $((x + 60 * w / 640)) "$row" 0000AA
  e2e_expect_pixel "$file" $((x + 620 * w / 640)) "$row" FFFFFF
  e2e_expect_pixel "$file" $((x + w - 1)) "$row" FFFFFF
  if [ "$x" -gt 0 ]; then
    e2e_expect_pixel "$file" $((x - 1)) "$row" 000000
    e2e_expect_pixel "$file" $((x + w)) "$row" 000000
  fi
}

# Moves the pointer to (X, Y) of the window and waits until keyecho's last
# mouse line is TEXT.
#   mouse_at X Y TEXT
mouse_at() {
  xdotool mousemove --window "$WID" "$1" "$2"
  e2e_wait_mouse "$out" "$3"
}

# --- 1366x768 without a window manager: the work area is the screen.
e2e_start_x 1366x768x24
start_echo
e2e_wait_size "$WID" 1024x768
e2e_focus "$WID"
e2e_wait_shot "$WID" "$shot" 1000 20 FFFFFF
e2e_keep "$shot" window-1024x768
expect_picture "$shot" 0 0 1024 768
expect_sharp "$shot" 0 0 1024 768 2
mouse_at 160 80 "mouse 100 50 0"

# Resized to the whole screen: 1024x768 in the middle, black beside it.
xdotool windowmove "$WID" 0 0 windowsize "$WID" 1366 768
e2e_wait_size "$WID" 1366x768
e2e_wait_shot "$WID" "$shot" 1180 20 FFFFFF
e2e_keep "$shot" window-1366x768
expect_picture "$shot" 171 0 1024 768
expect_sharp "$shot" 171 0 1024 768 2
mouse_at 5 700 "mouse 0 437 0"  # on the border first: a line the last was not
mouse_at 331 80 "mouse 100 50 0"
stop_echo

# --integer-scale: whole blocks only, so 1366x768 shows the screen once.
start_echo --integer-scale
e2e_wait_size "$WID" 640x480
xdotool windowmove "$WID" 0 0 windowsize "$WID" 1366 768
e2e_wait_size "$WID" 1366x768
e2e_wait_shot "$WID" "$shot" 1000 160 FFFFFF
expect_picture "$shot" 363 144 640 480
expect_sharp "$shot" 363 144 640 480 1
stop_echo

# pawnboard's drag through the 1.6 scale of its 1024x768 window: pressed on
# the pawn (screen 500, 80), let go on the red square (85, 95), a pawn
# appears there (white in the square's box, screen 64-110 x 74-120).
e2e_run "$build/pawnboard" --drive-c "$E2E_TMP/c" --screenshots "$E2E_TMP/shots"
pid=$E2E_LAST_PID
WID=$(e2e_wait_window pawnboard)
e2e_wait_size "$WID" 1024x768
e2e_focus "$WID"
e2e_wait_shot "$WID" "$shot" 808 138 FFFFFF  # the pawn on the black square
[ "$(e2e_colour_count "$shot" 103 119 73 73 FFFFFF)" = 0 ] || e2e_fail "white on the red square"
# (The drag shows and the pawn drops as in pawnboard.sh, in 2.56 times the
# pixels.)
e2e_drag "$WID" "$shot" 400 "800 128" "672 133" "544 138" "416 142" "288 147" "176 150" "136 152"
e2e_wait_colour "$WID" "$shot" 103 119 73 73 FFFFFF 400
xdotool mousemove --window "$WID" 480 480
e2e_wait_colour "$WID" "$shot" 103 119 73 73 FFFFFF 20
e2e_keep "$shot" window-pawnboard
e2e_keys a
e2e_wait_exit "$pid"
[ "$E2E_STATUS" = 0 ] || e2e_fail "pawnboard ended with $E2E_STATUS"

# --- 1920x1080: the window opens at 1440x1080, a full screen the same.
e2e_start_x 1920x1080x24
start_echo
e2e_wait_size "$WID" 1440x1080
e2e_focus "$WID"
e2e_wait_shot "$WID" "$shot" 1400 20 FFFFFF
e2e_keep "$shot" window-1440x1080
expect_picture "$shot" 0 0 1440 1080
# 2.25 window pixels a screen pixel: a line may be nearer white on three.
expect_sharp "$shot" 0 0 1440 1080 3
mouse_at 226 113 "mouse 100 50 0"
stop_echo

# --scale 2 is exactly twice the screen.
start_echo --scale 2
e2e_wait_size "$WID" 1280x960
e2e_wait_shot "$WID" "$shot" 1250 20 FFFFFF
expect_picture "$shot" 0 0 1280 960
expect_sharp "$shot" 0 0 1280 960 2
stop_echo

# --- Under a window manager: the frame fits the work area as well.
e2e_start_x 1366x768x24
e2e_start_wm
start_echo
frame_extents() {
  E2E_SEEN=$(xprop -id "$WID" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
  [ -n "$E2E_SEEN" ]
}
e2e_wait_for "openbox to frame the window" frame_extents
IFS=, read -r left right top bottom <<<"$E2E_SEEN"
room_w=$((1366 - left - right)) room_h=$((768 - top - bottom))
# The largest 4:3 in the room: here the height decides.
want_h=$room_h want_w=$((room_h * 4 / 3))
[ "$want_w" -le "$room_w" ] || e2e_fail "this test expects the height to decide"
e2e_wait_size "$WID" "${want_w}x$((want_w * 3 / 4 + ((want_w * 3) % 4 > 1)))"
e2e_focus "$WID"
e2e_wait_shot "$WID" "$shot" $((want_w - 20)) 20 FFFFFF
e2e_keep "$shot" window-openbox
expect_picture "$shot" 0 0 "$want_w" "$want_h"
stop_echo

# --fullscreen starts in full screen; Alt+Enter gives the window back.
start_echo --fullscreen
e2e_wait_size "$WID" 1366x768
e2e_focus "$WID"
e2e_wait_shot "$WID" "$shot" 1180 20 FFFFFF
e2e_keep "$shot" window-fullscreen
expect_picture "$shot" 171 0 1024 768
expect_sharp "$shot" 171 0 1024 768 2
mouse_at 331 80 "mouse 100 50 0"
e2e_keys alt+Return
windowed() { ! e2e_size_is "$WID" 1366x768; }
e2e_wait_for "Alt+Enter to leave full screen" windowed
stop_echo
echo "window.sh: 4:3 at 1366x768 and 1920x1080, resized, sharp, mouse through it, flags"
