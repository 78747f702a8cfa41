# The tasks without a terminal, as a teacher starts them: each through the
# desktop entry's action (its Exec line, run as the launcher runs it) and
# through the window's task list (F11), the dialogs answered by a stand-in
# zenity first on PATH, which keeps the arguments of every call and prints
# the answer the test gives for it (or, for "-", ends with status 1, as
# zenity does for Cancel and No). xdg-open is a stand-in too, which keeps the
# file it was given. Every result is checked on disk; the window's picture
# after the list closes is checked pixel for pixel.
#   bash tasks.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: tasks.sh BUILD_DIR}" && pwd)
gb="$build/gradebook"
desktop="$here/../../data/gradebook.desktop"
[ -x "$gb" ] || e2e_fail "$gb is not built"
e2e_need unzip python3 compare

locale -a | grep -qix 'tr_TR.utf8' || e2e_fail "no tr_TR.UTF-8 locale (scripts/install-packages makes it)"
# A Turkish teacher's desktop for the program (the tools of the test keep
# their own locale: ImageMagick misreads its formats under Turkish case
# rules); one task again in English at the end.
unset LC_ALL LANGUAGE LC_MESSAGES
teacher=tr_TR.UTF-8
export HOME=$E2E_TMP/home XDG_CONFIG_HOME= XDG_CACHE_HOME=
mkdir -p "$HOME" "$E2E_TMP/bin" "$E2E_TMP/zenity/calls"
export ZENITY_DIR=$E2E_TMP/zenity PATH="$E2E_TMP/bin:$PATH"
cat >"$E2E_TMP/bin/zenity" <<'ZENITY'
#!/bin/sh
n=$(($(ls "$ZENITY_DIR/calls" | wc -l) + 1))
printf '%s\n' "$@" >"$ZENITY_DIR/calls/$n"
answer=$(sed -n "${n}p" "$ZENITY_DIR/answers")
[ "$answer" = "-" ] && exit 1
printf '%s\n' "$answer"
ZENITY
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >"%s"\n' "$E2E_TMP/opened" >"$E2E_TMP/bin/xdg-open"
chmod +x "$E2E_TMP/bin/zenity" "$E2E_TMP/bin/xdg-open"

# answer A...: the answers of the next dialogs, one a call.
answer() {
  rm -f "$ZENITY_DIR"/calls/*
  printf '%s\n' "$@" >"$ZENITY_DIR/answers"
}
# asked N TEXT: the Nth call had an argument holding TEXT.
asked() { grep -qF -- "$2" "$ZENITY_DIR/calls/$1" || e2e_fail "dialog $1 lacks '$2': $(cat "$ZENITY_DIR/calls/$1" 2>/dev/null)"; }
calls() { ls "$ZENITY_DIR/calls" | wc -l; }

# The action's Exec line with the program under test in gradebook's place.
action() {
  local exec status=0
  exec=$(awk -v g="[Desktop Action $1]" '$0 == g {on = 1; next} /^\[/ {on = 0}
    on && /^Exec=/ {sub(/^Exec=/, ""); print}' "$desktop")
  [ "${exec%% *}" = gradebook ] || e2e_fail "no action $1 in $desktop"
  LANG=$teacher "$gb" ${exec#gradebook} >"$E2E_TMP/out.txt" 2>"$E2E_TMP/err.txt" || status=$?
  [ "$status" = "$2" ] || e2e_fail "action $1 ended with $status, not $2: $(cat "$E2E_TMP/err.txt")"
}

stick=$E2E_TMP/media/STICK
mkdir -p "$stick/ZERMIN"
class=$'T\xc3\xbcRK\xc3\xa7E'   # TüRKçE, as the name field stores it
shown=$'T\xc3\x9cRK\xc3\x87E'   # TÜRKÇE, as the lists show it
printf 'Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\r\n%s\r\n%s\r\n' \
  $'\xc5\x9eule,\xc3\x87a\xc4\x9flar,1234567,70,64,80' 'Ali,Veli,12,50,100,0' >"$E2E_TMP/roster.csv"

# ---- The launcher's actions ---------------------------------------------
# Drive C: the stick's ZERMIN chosen; remembered, status 3 (the window
# starts again).
answer "$stick/ZERMIN" OK
action drive 3
asked 1 --directory
[ "$(cat "$HOME/.config/gradebook/drive-c.conf")" = "$stick" ] || e2e_fail "drive C not remembered"
# A folder with classes at its top and no ZERMIN: used as it is, the
# dialog saying which folder holds the classes; the tasks find them there.
loose=$E2E_TMP/media/LOOSE
mkdir -p "$loose" && head -c 68 /dev/zero >"$loose/OLD.DAT"
answer "$loose" OK
action drive 3
asked 2 "Sınıfların klasörü: $loose"
[ "$(sed -n 2p "$HOME/.config/gradebook/drive-c.conf")" = zermin ] || e2e_fail "not remembered at the top"
"$gb" --list >"$E2E_TMP/list.txt"
grep -qF "OLD: 2 students" "$E2E_TMP/list.txt" || e2e_fail "--list: $(cat "$E2E_TMP/list.txt")"
[ ! -e "$loose/zermin" ] && [ -f "$loose/OLD.DAT" ] || e2e_fail "the folder was changed"
# An empty folder is asked about; No leaves the choice as it was.
mkdir -p "$E2E_TMP/media/EMPTY"
answer "$E2E_TMP/media/EMPTY" -
action drive 4
asked 2 "içinde sınıf yok"
[ "$(head -1 "$HOME/.config/gradebook/drive-c.conf")" = "$loose" ] || e2e_fail "No changed the choice"
answer "$stick" OK
action drive 3

# Import: the roster, the class name, the weights; a summary in Turkish.
answer "$E2E_TMP/roster.csv" "$class" 30,30,40 OK
action import 0
asked 4 $'2 \xc3\xb6\xc4\x9frenci'
[ -f "$stick/ZERMIN/$class.dat" ] || e2e_fail "no class file: $(ls "$stick/ZERMIN")"
[ "$(stat -c %s "$stick/ZERMIN/$class.dat")" = 68 ] || e2e_fail "not two students"

# Report: the class from the list (with its number of students), opened.
answer "$shown"
action report 0
asked 1 "$shown" && asked 1 2
[ -s "$E2E_TMP/opened" ] || e2e_fail "xdg-open was not called"
grep -qF "ALI" "$(cat "$E2E_TMP/opened")" || e2e_fail "the report lacks the students"

# Export for Excel: the class, the file.
answer "$shown" "$E2E_TMP/out.csv" OK
action export 0
grep -qF $'\xc5\x9eULE' "$E2E_TMP/out.csv" || e2e_fail "the export lacks ŞULE: $(head -3 "$E2E_TMP/out.csv")"
# The same to a workbook, the name the dialog offers; the sheets for the
# parents, headed as the reports are.
answer "$shown" "$E2E_TMP/out.xlsx" OK
action export 0
asked 2 ".xlsx"
[ "$(head -c 4 "$E2E_TMP/out.xlsx" | od -An -c | tr -d ' ')" = 'PK003004' ] ||
  e2e_fail "the export to out.xlsx is no workbook: $(head -c 16 "$E2E_TMP/out.xlsx" | od -An -c)"
answer "$shown"
action sheets 0
case "$(cat "$E2E_TMP/opened")" in
*-students.html) ;;
*) e2e_fail "the sheets opened $(cat "$E2E_TMP/opened")" ;;
esac
grep -qF "ALI" "$(cat "$E2E_TMP/opened")" || e2e_fail "the sheets lack the students"

# Backup, read by unzip 6.0 and Python's zipfile with the Turkish name.
answer "$E2E_TMP/backup.zip" OK
action backup 0
mkdir "$E2E_TMP/unzipped"
(cd "$E2E_TMP/unzipped" && LANG=C.UTF-8 unzip -q "$E2E_TMP/backup.zip")
cmp "$E2E_TMP/unzipped/ZERMIN/$class.dat" "$stick/ZERMIN/$class.dat" ||
  e2e_fail "unzip: $(cd "$E2E_TMP/unzipped" && find . -type f)"
python3 - "$E2E_TMP/backup.zip" "ZERMIN/$class.dat" <<'PY' || e2e_fail "zipfile read another name"
import sys, zipfile
names = zipfile.ZipFile(sys.argv[1]).namelist()
sys.exit(0 if sys.argv[2] in names else 1)
PY

# Restore: a lost class comes back byte for byte; the weights stay.
cp "$stick/ZERMIN/$class.dat" "$E2E_TMP/class.before"
rm "$stick/ZERMIN/$class.dat"
answer "$E2E_TMP/backup.zip" OK
action restore 0
cmp "$E2E_TMP/class.before" "$stick/ZERMIN/$class.dat" || e2e_fail "the restore did not give it back"
# A class that differs: asked, and kept on No.
printf 'x' >>"$stick/ZERMIN/$class.dat"
answer "$E2E_TMP/backup.zip" - OK
action restore 0
asked 2 "$class.dat"
[ "$(stat -c %s "$stick/ZERMIN/$class.dat")" = 69 ] || e2e_fail "No replaced the class"
truncate -s 68 "$stick/ZERMIN/$class.dat"

# The same dialogs in English outside a Turkish locale.
answer "$E2E_TMP/nothing.zip" OK
teacher=C action restore 1
asked 1 "The backup to restore (zip)"
asked 2 "cannot be read"

# ---- The window's task list ---------------------------------------------
e2e_start_x 1024x768x24
e2e_start_wm
shot=$E2E_TMP/shot.png before=$E2E_TMP/before.png said=$E2E_TMP/said.txt
e2e_run env LANG=$teacher "$gb" --scale 1 --screenshots "$E2E_TMP/shots" --narration "$said" \
  2>"$E2E_TMP/window.txt"
pid=$E2E_LAST_PID
wid=$(e2e_wait_window gradebook)
[ "$(xdotool getwindowname "$wid")" = "$stick – Sınıf Not Defteri (gradebook)" ] ||
  e2e_fail "the title does not show the stick: $(xdotool getwindowname "$wid")"
e2e_focus "$wid"
e2e_scenario "$wid" "$shot" to-main-menu
e2e_shot "$wid" "$before"

# F11 shows the list over the picture; Esc gives the screen back exactly.
# The narration says the list: its title, the row with its place and its
# keys, each arrow's row, the close.
same_as_before() { ! e2e_shot_changed "$wid" "$shot" "$before" 0; }
e2e_keys F11
e2e_wait_for "the task list" e2e_shot_changed "$wid" "$shot" "$before" 1000
e2e_wait_line "$said" "Görevler (F11). Sürücü C: klasör, USB bellek, 1/7. Enter: seç  Esc: kapat"
e2e_keys Down
e2e_wait_line "$said" "Sınıf raporu yazdır, 2/7"
e2e_keys Up Up
e2e_wait_line "$said" "Yedekten geri yükle, 7/7"
e2e_keys Escape
e2e_wait_for "the screen as it was" same_as_before
e2e_wait_line "$said" "Görev listesi kapandı"

# The backup from the list (its sixth row), with its dialogs.
answer "$E2E_TMP/window.zip" OK
e2e_keys F11
e2e_wait_for "the task list" e2e_shot_changed "$wid" "$shot" "$before" 1000
e2e_keys 6
# Done: the list says so in green on its last line (keys while a task runs
# are nobody's), and the narration that it ran and how it ended.
e2e_wait_colour "$wid" "$shot" 50 294 500 24 55ff55 20
e2e_wait_line "$said" "Yedekle (zip): çalışıyor"
e2e_wait_line "$said" "Yapıldı. Yedekle (zip), 6/7"
[ "$(calls)" = 2 ] || e2e_fail "the backup asked $(calls) times"
[ -s "$E2E_TMP/window.zip" ] || e2e_fail "no backup from the window"
LANG=C.UTF-8 unzip -l "$E2E_TMP/window.zip" >"$E2E_TMP/listed.txt"
grep -qF "ZERMIN/$class.dat" "$E2E_TMP/listed.txt" || e2e_fail "the backup lacks the class: $(cat "$E2E_TMP/listed.txt")"
e2e_keys Escape
e2e_wait_for "the screen as it was" same_as_before

# An import from the list (its fifth row) writes under the window's own lock
# of drive C, which the window hands to the task: done, not refused.
answer "$E2E_TMP/roster.csv" yeni 30,30,40 OK
e2e_keys F11
e2e_wait_for "the task list" e2e_shot_changed "$wid" "$shot" "$before" 1000
e2e_keys 5
e2e_wait_colour "$wid" "$shot" 50 294 500 24 55ff55 20
[ "$(stat -c %s "$stick/ZERMIN/YENI.dat" 2>/dev/null)" = 68 ] ||
  e2e_fail "the import from the window made no class: $(ls "$stick/ZERMIN")"
e2e_keys Escape
e2e_wait_for "the screen as it was" same_as_before

# Drive C from the list: the window starts again on the new folder.
other=$E2E_TMP/media/OTHER
mkdir -p "$other/zermin"
answer "$other" OK
e2e_keys F11
e2e_wait_for "the task list" e2e_shot_changed "$wid" "$shot" "$before" 1000
e2e_keys 1
window_on_other() {
  local w
  for w in $(xdotool search --onlyvisible --name gradebook 2>/dev/null); do
    E2E_SEEN=$(xdotool getwindowname "$w")
    [ "$E2E_SEEN" = "$other – Sınıf Not Defteri (gradebook)" ] && return 0
  done
  return 1
}
e2e_wait_for "the window on $other" window_on_other
# The same process, started again in place.
kill -0 "$pid" || e2e_fail "the program ended instead of starting again"
