# F12 saves the screen where the desktop takes PrintScreen: under openbox
# with Debian's own configuration (which binds Print to scrot) PrintScreen
# never reaches the program, F12 does and saves a PNG; the program never
# sees F12 itself, while Shift+F12 still arrives. Without --screenshots the
# files go to the pictures folder of user-dirs.dirs, else ~/Pictures, in a
# folder of the program's name.
#   bash f12.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: f12.sh BUILD_DIR}" && pwd)
[ -x "$build/keyecho" ] || e2e_fail "$build/keyecho is not built"
config=/etc/xdg/openbox/rc.xml
grep -q '<keybind key="Print">' "$config" || e2e_fail "$config does not bind Print"

e2e_start_x 1366x768x24
e2e_start_wm --config-file "$config"
shot=$E2E_TMP/shot.png

# A home of its own: its user-dirs.dirs names the pictures folder.
export HOME=$E2E_TMP/home XDG_CONFIG_HOME=
mkdir -p "$HOME/.config"
pngs() { find "$1" -name '*.png' 2>/dev/null | wc -l; }

# keyecho: Print is the desktop's, F12 saves, Shift+F12 and F10 arrive.
printf 'XDG_DESKTOP_DIR="$HOME/Masaüstü"\nXDG_PICTURES_DIR="$HOME/Resimler"\n' \
  >"$HOME/.config/user-dirs.dirs"
out=$E2E_TMP/keys.txt err=$E2E_TMP/err.txt
e2e_run "$build/keyecho" --out "$out" --drive-c "$E2E_TMP/c" 2>"$err"
pid=$E2E_LAST_PID
wid=$(e2e_wait_window keyecho)
e2e_focus "$wid"
e2e_wait_drawn "$wid" "$shot"
# The program takes its keys in order and ends at F10: a PrintScreen that
# reached it would have saved a second PNG by then.
e2e_keys Print F12
e2e_wait_lines "$err" 1
e2e_keys shift+F12 F10
e2e_wait_exit "$pid"
[ "$E2E_STATUS" = 0 ] || e2e_fail "keyecho ended with $E2E_STATUS: $(cat "$err")"
[ "$(pngs "$HOME")" = 1 ] || e2e_fail "PrintScreen reached the program under openbox: $(cat "$err")"
[ "$(pngs "$HOME/Resimler/keyecho")" = 1 ] ||
  e2e_fail "no PNG in ~/Resimler/keyecho: $(cat "$err"); $(find "$HOME" -type f)"
grep -q "^keyecho: screenshot $HOME/Resimler/keyecho/keyecho-" "$err" ||
  e2e_fail "stderr: $(cat "$err")"
got=$(tr '\n' ' ' <"$out" | sed 's/ $//')
[ "$got" = "0 136 0 68" ] || e2e_fail "keys: $got, expected 0 136 0 68 (F12 swallowed)"

# gradebook and pawnboard without user-dirs.dirs: ~/Pictures/<program>.
rm "$HOME/.config/user-dirs.dirs"
for program in gradebook pawnboard; do
  : >"$err"
  e2e_run "$build/$program" --drive-c "$E2E_TMP/c" 2>"$err"
  pid=$E2E_LAST_PID
  wid=$(e2e_wait_window "$program")
  # The title: the desktop entry's Turkish name, then the program's.
  title="$(sed -n 's/^Name\[tr\]=//p' "$here/../../data/$program.desktop" | head -n1) ($program)"
  [ "$(xdotool getwindowname "$wid")" = "$title" ] ||
    e2e_fail "$program's title is '$(xdotool getwindowname "$wid")', not '$title'"
  e2e_focus "$wid"
  e2e_wait_drawn "$wid" "$shot"
  e2e_keys F12
  e2e_wait_lines "$err" 1
  kill "$pid"
  e2e_wait_exit "$pid"
  [ "$(pngs "$HOME/Pictures/$program")" = 1 ] ||
    e2e_fail "$program: no PNG in ~/Pictures/$program: $(cat "$err")"
  e2e_keep "$(find "$HOME/Pictures/$program" -name '*.png')" "f12-$program"
done
echo "f12.sh: Print taken by openbox, F12 saved into the pictures folders, F12 swallowed"
