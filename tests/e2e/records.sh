# The Student menu through the real window, on classes laid down here: the
# class is made active with "Aktif Dosya", then one student is added, one
# found, one deleted and one edited, and the class file is compared with
# bytes written here. A second run works on a class file as the old program
# left it (a capital NAME.DAT, stale bytes after the terminators): delete
# and edit change only what they must.
#   bash records.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: records.sh BUILD_DIR}" && pwd)
[ -x "$build/gradebook" ] || e2e_fail "$build/gradebook is not built"

shot="$E2E_TMP/shot.png"
keep() { e2e_keep "$shot" "records-$1"; }
# A failure keeps the screen it saw last.
fail_after() {
  [ -f "$shot" ] && keep failed
  [ -n "${E2E_KEEP:-}" ] && od -c "$data"/* >&2
  echo "FAIL: $*" >&2
  exit 1
}
e2e_fail() { fail_after "$@"; }

# The program on a fresh drive C holding the data folder given, through the
# opening screens to the main menu loop.
start() {
  e2e_gradebook_to_menu "$build/gradebook" "$1" "$shot"
  pid=$E2E_LAST_PID wid=$E2E_WID
}

# The class made active; a key once the success message is shown.
make_active() {
  e2e_make_active "$wid" "$shot" "$1"
  e2e_keys x
  e2e_wait_shot "$wid" "$shot" 120 110 555555
}

# Types each field and Enter.
fields() {
  local field
  for field in "$@"; do
    [ -n "$field" ] && e2e_type "$field"
    e2e_keys Return
  done
}

# Delete: the form (hint bar red), the fields, a key, the display (the
# "Final" label red), Enter, the work area cleared.
delete_by() {
  e2e_keys F2 Down Down Return
  e2e_wait_shot "$wid" "$shot" 110 415 AA0000
  fields "$@"
  e2e_keys x
  e2e_wait_shot "$wid" "$shot" 55 360 AA0000
  keep "delete-$1$3"
  e2e_keys Return
  e2e_wait_shot "$wid" "$shot" 55 360 555555
}

# Edit by student number: the two columns (a new-side label red), a digit
# key and the value, Space, the question (yellow), h.
edit_number() {
  e2e_keys F2 Down Return
  e2e_wait_shot "$wid" "$shot" 110 415 AA0000
  fields "" "" "$1"
  e2e_keys x
  e2e_wait_shot "$wid" "$shot" 325 160 AA0000
  e2e_type "$2"
  fields "$3"
  e2e_keys space
  e2e_wait_shot "$wid" "$shot" 130 130 FFFF55
  keep "edit-$1"
  e2e_type h
  e2e_wait_shot "$wid" "$shot" 130 130 555555
}

finish() {
  e2e_keys Escape
  e2e_wait_exit "$pid"
  [ "$E2E_STATUS" = 0 ] || e2e_fail "gradebook ended with $E2E_STATUS"
}

expect_file() {
  cmp "$1" "$2" || e2e_fail "$1: $(od -An -c "$1")"
}

e2e_start_x

# ---- A class of two students, laid down here ------------------------------
drive="$E2E_TMP/c"
data="$drive/zermin"
mkdir -p "$data"
printf 'ALI\0\0\0\0\0\0\0VELI\0\0\0\0\0\0\x0a\0\x14\0\x1e\00012\0\0\0\0\0\0' >"$data/SINIF.dat"
printf 'AYSE\0\0\0\0\0\0KARA\0\0\0\0\0\0\x46\0\x50\0\x5a\000300\0\0\0\0\0' >>"$data/SINIF.dat"
printf '\x1e\0\x1e\0\x28\0SINIF.dat\0\0\0' >"$data/yuzde1.dat"
cp "$data/yuzde1.dat" "$E2E_TMP/weights.dat"

start "$drive"
make_active sinif

# Add: Student menu, Up to "Ekleme", the form, six fields, Enter.
e2e_keys F2 Up Return
e2e_wait_shot "$wid" "$shot" 55 160 AA0000
fields zeki demir 777 50 "" 100
e2e_wait_shot "$wid" "$shot" 335 255 555555
keep add
e2e_keys Return
e2e_wait_shot "$wid" "$shot" 55 160 555555

# Search by first name: the dialog, the key in small letters, the result.
e2e_keys F2 Right Return
e2e_wait_shot "$wid" "$shot" 300 180 000000
fields zeki
e2e_wait_shot "$wid" "$shot" 495 155 AA0000
keep search
[ "$(e2e_colour_count "$shot" 260 245 40 8 FFFF55)" -gt 20 ] || e2e_fail "the found record's number is not shown"
[ "$(e2e_colour_count "$shot" 500 205 8 8 FFFF55)" -gt 5 ] || e2e_fail "the number found is not shown"
e2e_keys Right
e2e_keys Escape
e2e_wait_shot "$wid" "$shot" 495 155 555555

delete_by ali "" ""
edit_number 300 4 99
finish

printf 'AYSE\0\0\0\0\0\0KARA\0\0\0\0\0\0\x63\0\x50\0\x5a\000300\0\0\0\0\0' >"$E2E_TMP/want.dat"
printf 'ZEKI\0\0\0\0\0\0DEMIR\0\0\0\0\0\x32\0\0\0\x64\000777\0\0\0\0\0' >>"$E2E_TMP/want.dat"
expect_file "$data/SINIF.dat" "$E2E_TMP/want.dat"
expect_file "$data/yuzde1.dat" "$E2E_TMP/weights.dat"
[ ! -e "$data/degisim.dat" ] || e2e_fail "the temporary file was left behind"

# ---- A class file as the old program left it ------------------------------
drive="$E2E_TMP/old"
data="$drive/zermin"
mkdir -p "$data"
veli='VELI\0CAN\0\0KAYA\0MAZ\0\0\x0a\0\x1a\0\x64\000123\000567\0'
ali='ALI\0ET\0\0\0\0UZUN\0\0\0\0\0\0\x01\0\x02\0\x03\0009\0\0\0\000444'
can='CAN\0\0\0\0\0\0\0TEK\0SAY\0\0\0\x05\0\x06\0\x07\0008\0A\0\0\0\0\0'
printf "$veli$ali$can" >"$data/NAME.DAT"
printf '\x1e\0\x1e\0\x28\0NAME.DAT\0\0\0\0' >"$data/YUZDE1.DAT"

start "$drive"
make_active name
delete_by ali "" ""
edit_number 123 5 77
finish

printf 'VELI\0CAN\0\0KAYA\0MAZ\0\0\x0a\0\x4d\0\x64\000123\000567\0' >"$E2E_TMP/want-old.dat"
printf "$can" >>"$E2E_TMP/want-old.dat"
[ -f "$data/NAME.DAT" ] || e2e_fail "NAME.DAT is gone: $(ls "$data")"
expect_file "$data/NAME.DAT" "$E2E_TMP/want-old.dat"
[ "$(ls "$data" | wc -l)" = 2 ] || e2e_fail "files left behind: $(ls "$data")"
echo "records: added, found, deleted and edited; an old class file changed only where it must"
