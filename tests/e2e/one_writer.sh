# One window writes a drive C at a time, through real windows on one drive
# C. A second window asks in a desktop dialog before its opening screen;
# opened read-only, its delete shows the write-failure box and says why (on
# stderr and in its narration), so the edit and delete of two windows that
# once left a student twice in the class no longer mix. Esc in the dialog
# quits with status 1; with no desktop and no terminal the second program
# says so in one line and quits; on a terminal (no desktop, or no zenity) it
# asks there, "h" quitting and "e" opening the window. A first window killed
# with SIGKILL lets go of drive C: the next opens at once, and writes.
#   bash one_writer.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: one_writer.sh BUILD_DIR}" && pwd)
gradebook="$build/gradebook"
[ -x "$gradebook" ] || e2e_fail "$gradebook is not built"
e2e_need zenity python3

shot="$E2E_TMP/shot.png"
# A failure keeps the screen it saw last.
e2e_fail() {
  [ -f "$shot" ] && e2e_keep "$shot" one-writer-failed
  echo "FAIL: $*" >&2
  exit 1
}
drive="$E2E_TMP/c"
elsewhere="gradebook bu C sürücüsünde başka bir pencerede açık"
{ echo "Ad,Soyad,Ogr No,Vize 1,Vize 2,Final"; printf '%s\n' "tuğçe,ak,2001,50,55,60" "ali,kaya,2002,10,20,30" \
  "can,uzun,2003,40,50,60" "ece,tan,2004,70,80,90" "ayşe,kara,2005,50,55,60"; } >"$E2E_TMP/roster.csv"
"$gradebook" --drive-c "$drive" --import "$E2E_TMP/roster.csv" --class sinif --weights 30,30,40

# The ids of the visible windows named gradebook.
gradebook_windows() {
  xdotool search --onlyvisible --name '^(.* \()?gradebook\)?$' 2>/dev/null | sort || true
}
# Waits for a gradebook window that is not one of the ids given; prints it.
new_window() {
  e2e_wait_for "a new gradebook window" new_window_seen "$@"
  echo "$E2E_SEEN"
}
new_window_seen() {
  E2E_SEEN=$(gradebook_windows | grep -vxF -e "${1:-none}" -e "${2:-none}" | head -n1 || true)
  [ -n "$E2E_SEEN" ]
}
# Waits for the second window's dialog and answers it with a key.
answer_dialog() {
  local dialog
  e2e_wait_for "the dialog of the second window" dialog_seen
  dialog=$E2E_SEEN
  e2e_focus "$dialog"
  e2e_keys "$1"
}
dialog_seen() {
  E2E_SEEN=$(xdotool search --onlyvisible --name '^Sınıf Not Defteri$' 2>/dev/null | head -n1 || true)
  [ -n "$E2E_SEEN" ]
}
to_menu() {  # to_menu WID
  e2e_focus "$1"
  e2e_scenario "$1" "$shot" to-main-menu
}
make_active() {  # make_active WID
  e2e_make_active "$1" "$shot" sinif
  e2e_keys x
  e2e_wait_shot "$1" "$shot" 120 110 555555
}
# Delete by student number up to the display of the record, then Enter.
delete_number() {  # delete_number WID NUMBER
  e2e_focus "$1"
  e2e_keys F2 Down Down Return
  e2e_wait_shot "$1" "$shot" 110 415 AA0000
  for field in "" "" "$2"; do
    [ -n "$field" ] && e2e_type "$field"
    e2e_keys Return
  done
  e2e_keys x
  e2e_wait_shot "$1" "$shot" 55 360 AA0000
  e2e_keys Return
}
# The class as --export gives it, without its header.
class_rows() { "$gradebook" --drive-c "$drive" --export sinif | tail -n +2; }
finish() {  # finish PID WID
  e2e_focus "$2"
  e2e_keys Escape
  e2e_wait_exit "$1"
  [ "$E2E_STATUS" = 0 ] || e2e_fail "gradebook ended with $E2E_STATUS"
}

e2e_start_x

# ---- Two windows: an edit in one, a delete in the other ------------------
e2e_gradebook_to_menu "$gradebook" "$drive" "$shot"
pid_a=$E2E_LAST_PID wid_a=$E2E_WID
make_active "$wid_a"

e2e_run "$gradebook" --scale 1 --drive-c "$drive" --narration "$E2E_TMP/b-spoken.txt" \
  2>"$E2E_TMP/b.err"
pid_b=$E2E_LAST_PID
answer_dialog Return  # "Salt okunur aç"
wid_b=$(new_window "$wid_a")
# Beside the first, so that a screenshot of either is its own picture.
xdotool windowmove --sync "$wid_b" 800 0
to_menu "$wid_b"
make_active "$wid_b"

# A: Düzeltme, number 2005, key 4, 99, Enter; not stored yet.
e2e_focus "$wid_a"
e2e_keys F2 Down Return
e2e_wait_shot "$wid_a" "$shot" 110 415 AA0000
for field in "" "" 2005; do
  [ -n "$field" ] && e2e_type "$field"
  e2e_keys Return
done
e2e_keys x
e2e_wait_shot "$wid_a" "$shot" 325 160 AA0000
e2e_type 4
e2e_type 99
e2e_keys Return

# B: Silme, number 2001: refused with the write-failure box, and said why.
delete_number "$wid_b" 2001
e2e_wait_shot "$wid_b" "$shot" 100 100 AA0000
e2e_keep "$shot" one-writer-refused
[ "$(e2e_colour_count "$shot" 100 100 250 60 FFFFFF)" -gt 300 ] || e2e_fail "no text in the box"
why="salt okunur: bu C sürücüsü başka bir pencerede açık, hiçbir şey yazılmadı"
e2e_wait_line "$E2E_TMP/b.err" "gradebook: $why"
e2e_wait_for "the narration to say why" grep -sqF -- "$why" "$E2E_TMP/b-spoken.txt"
e2e_keys x
e2e_wait_shot "$wid_b" "$shot" 300 300 555555

# A: Space stores the edit.
e2e_focus "$wid_a"
e2e_keys space
e2e_wait_shot "$wid_a" "$shot" 130 130 FFFF55
e2e_type h
e2e_wait_shot "$wid_a" "$shot" 130 130 555555
finish "$pid_b" "$wid_b"

rows=$(class_rows)
[ "$(wc -l <<<"$rows")" = 5 ] || e2e_fail "the class is not its five students: $rows"
[ "$(cut -d, -f3 <<<"$rows" | sort -u | wc -l)" = 5 ] || e2e_fail "a student twice: $rows"
grep -q '^AYŞE,KARA,2005,99,55,60,' <<<"$rows" || e2e_fail "the edit was not stored: $rows"
grep -q '^TUĞÇE,AK,2001,' <<<"$rows" || e2e_fail "the read-only window deleted: $rows"

# ---- Esc in the dialog quits; no desktop and no terminal quits ------------
e2e_run "$gradebook" --scale 1 --drive-c "$drive"
pid_d=$E2E_LAST_PID
answer_dialog Escape
e2e_wait_exit "$pid_d"
[ "$E2E_STATUS" = 1 ] || e2e_fail "Esc in the dialog ended with $E2E_STATUS"
[ "$(gradebook_windows)" = "$wid_a" ] || e2e_fail "a window opened after Esc in the dialog"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$gradebook" --drive-c "$drive" </dev/null 2>"$E2E_TMP/bare.err" ||
  status=$?
[ "$status" = 1 ] || e2e_fail "with no desktop and no terminal: status $status"
[ "$(cat "$E2E_TMP/bare.err")" = "gradebook: $elsewhere ($(cd "$drive" && pwd -P))" ] ||
  e2e_fail "with no desktop and no terminal it said: $(cat "$E2E_TMP/bare.err")"

# On a terminal it asks; "h" quits.
python3 - "$gradebook" "$drive" >"$E2E_TMP/tty.out" <<'PY' || e2e_fail "on a terminal: $(cat "$E2E_TMP/tty.out")"
import os, pty, sys
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
pid, fd = pty.fork()
if pid == 0:
    os.execve(sys.argv[1], [sys.argv[1], "--drive-c", sys.argv[2]], env)
seen = b""
while b"[e/h]" not in seen:
    chunk = os.read(fd, 1024)
    if not chunk:
        sys.exit("no question: " + seen.decode(errors="replace"))
    seen += chunk
os.write(fd, b"h\n")
_, status = os.waitpid(pid, 0)
print(seen.decode(errors="replace"))
sys.exit(0 if os.WEXITSTATUS(status) == 1 else f"status {os.WEXITSTATUS(status)}")
PY
grep -qF "$elsewhere" "$E2E_TMP/tty.out" || e2e_fail "the terminal was not told: $(cat "$E2E_TMP/tty.out")"

# A desktop without zenity asks on the terminal too; "e" opens the window.
# (A script of its own: a command started in the background reads no here-document.)
cat >"$E2E_TMP/tty-e.py" <<'PY'
import os, pty, sys
env = dict(os.environ, PATH="/nonexistent")
pid, fd = pty.fork()
if pid == 0:
    os.execve(sys.argv[1], [sys.argv[1], "--scale", "1", "--drive-c", sys.argv[2]], env)
seen = b""
while b"[e/h]" not in seen:
    chunk = os.read(fd, 1024)
    if not chunk:
        break
    seen += chunk
os.write(fd, b"e\n")
while True:
    try:
        if not os.read(fd, 1024):
            break
    except OSError:
        break
_, status = os.waitpid(pid, 0)
open(sys.argv[3], "w").write(str(os.WEXITSTATUS(status)) + "\n")
PY
e2e_run python3 "$E2E_TMP/tty-e.py" "$gradebook" "$drive" "$E2E_TMP/tty-e.status"
pid_t=$E2E_LAST_PID
wid_t=$(new_window "$wid_a")
xdotool windowmove --sync "$wid_t" 800 0
to_menu "$wid_t"
finish "$pid_t" "$wid_t"  # the script, once the program has ended
[ "$(cat "$E2E_TMP/tty-e.status")" = 0 ] || e2e_fail "the window opened from the terminal ended with $(cat "$E2E_TMP/tty-e.status")"

# ---- A window killed lets go -----------------------------------------------
kill -KILL "$pid_a"
e2e_wait_exit "$pid_a" 2>/dev/null  # without bash's "Killed"
e2e_gradebook_to_menu "$gradebook" "$drive" "$shot"
pid_c=$E2E_LAST_PID wid_c=$E2E_WID
dialog_seen && e2e_fail "the dialog came after the first window was killed"
make_active "$wid_c"
delete_number "$wid_c" 2001
e2e_wait_shot "$wid_c" "$shot" 55 360 555555
finish "$pid_c" "$wid_c"
[ "$(class_rows | wc -l)" = 4 ] || e2e_fail "the next window's delete: $(class_rows)"
grep -q '^TUĞÇE' <<<"$(class_rows)" && e2e_fail "2001 was not deleted: $(class_rows)"
echo "one_writer.sh: a second window asked, read-only, refused; Esc and no desktop quit; a killed window let go"
