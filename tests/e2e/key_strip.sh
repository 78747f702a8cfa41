# The window's key strip (--key-strip): the window grows by the strip under
# the picture, which keeps its place and scale (at --scale 1 the screen is
# the window's top 640x480, pixel for pixel, as the reviewed screen has
# it); a class of three is made with every key clicked on the strip, only
# the names and numbers typed (as a board's on-screen keyboard types them),
# and its files are compared with bytes written here.
#   bash key_strip.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: key_strip.sh BUILD_DIR}" && pwd)
[ -x "$build/gradebook" ] || e2e_fail "$build/gradebook is not built"
e2e_need compare

drive="$E2E_TMP/c"
shot="$E2E_TMP/shot.png"
screens="$here/../screens/gradebook"

# The strip's cells at --scale 1: 8 columns of 80 x 40 under the picture,
# F1-F5 Esc Enter Backspace, then Up Down Left Right Space e h.
strip_keys=(F1 F2 F3 F4 F5 Escape Return BackSpace Up Down Left Right space e h)
click_keys() {
  local key i found
  for key in "$@"; do
    found=""
    for i in "${!strip_keys[@]}"; do
      [ "${strip_keys[$i]}" = "$key" ] && found=$i
    done
    if [ -z "$found" ]; then  # not a key of the strip: typed, as a letter is
      e2e_type "$key"
      continue
    fi
    xdotool mousemove --window "$wid" $((found % 8 * 80 + 40)) $((480 + found / 8 * 40 + 20)) click 1
  done
}
# The window's top 640x480 against a reviewed screen: no pixel differs.
same_as_screen() {
  e2e_shot "$wid" "$shot"
  convert "$shot" -crop 640x480+0+0 +repage "$E2E_TMP/picture.png"
  E2E_SEEN=$(compare -metric AE "$E2E_TMP/picture.png" "$screens/$1.png" null: 2>&1 || true)
  [ "$E2E_SEEN" = 0 ]
}

e2e_start_x
e2e_run "$build/gradebook" --scale 1 --key-strip --drive-c "$drive" --screenshots "$E2E_TMP/shots"
pid=$E2E_LAST_PID
wid=$(e2e_wait_window gradebook)
e2e_focus "$wid"
e2e_wait_size "$wid" 640x560
E2E_PRESS=click_keys
e2e_scenario "$wid" "$shot" to-main-menu
e2e_wait_for "the main menu as its reviewed screen (pixels differing: \$E2E_SEEN)" \
  same_as_screen menu-bar-1
e2e_scenario "$wid" "$shot" new-class-dokuz
e2e_keep "$shot" key-strip-class

data="$drive/zermin"
student() {  # name, surname (10 bytes each), three grades (16 bits), number (8 bytes)
  local name=$1 surname=$2 number=$6 g
  printf '%s' "$name"; head -c $((10 - ${#name})) /dev/zero
  printf '%s' "$surname"; head -c $((10 - ${#surname})) /dev/zero
  for g in "$3" "$4" "$5"; do printf "\\x$(printf %02x $((g & 255)))\\x$(printf %02x $((g >> 8)))"; done
  printf '%s' "$number"; head -c $((8 - ${#number})) /dev/zero
}
{
  student $'I\x9f\x8dL' $'\x94ZT\x81RK' 90 80 70 101
  student $'TU\xa7' $'\x87ELIK' 55 0 65 102
  student $'AY\x9fE' KAYA 100 100 100 103
} >"$E2E_TMP/want.dat"
printf '\x1e\0\x1e\0\x28\0DOKUZ.dat\0\0\0' >"$E2E_TMP/want-weights.dat"
[ -f "$data/DOKUZ.dat" ] || e2e_fail "no class file: $(ls "$data")"
cmp "$data/DOKUZ.dat" "$E2E_TMP/want.dat" || e2e_fail "class file: $(od -An -tx1 "$data/DOKUZ.dat")"
cmp "$data/yuzde1.dat" "$E2E_TMP/want-weights.dat" ||
  e2e_fail "weights file: $(od -An -tx1 "$data/yuzde1.dat")"

# Esc on the strip ends the program with 0.
click_keys Escape
e2e_wait_exit "$pid"
[ "$E2E_STATUS" = 0 ] || e2e_fail "gradebook ended with $E2E_STATUS"
echo "key_strip: the picture as without the strip, a class of three made by clicks on the strip"
