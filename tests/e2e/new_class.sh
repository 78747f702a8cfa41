# A class created through the real window: F1, "Yeni Kayit", the name, the
# weights, two students on the form (the second with a Turkish letter),
# Tamam; then "Aktif Dosya" makes it active, and a third student typed with
# Turkish capitals is added. The class file and the weights file are
# compared with bytes written here.
#   bash new_class.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: new_class.sh BUILD_DIR}" && pwd)
[ -x "$build/gradebook" ] || e2e_fail "$build/gradebook is not built"

drive="$E2E_TMP/c"
shot="$E2E_TMP/shot.png"
keep() { e2e_keep "$shot" "new-class-$1"; }

e2e_start_x
e2e_gradebook_to_menu "$build/gradebook" "$drive" "$shot"
pid=$E2E_LAST_PID wid=$E2E_WID

# The name screen, the confirmation, the weights, the question, the
# reminder, the form; two students, then Tamam.
e2e_scenario "$wid" "$shot" new-class-ali

# The files, byte for byte.
data="$drive/zermin"
printf 'ALI\0\0\0\0\0\0\0VELI\0\0\0\0\0\0\x32\0\x3c\0\x46\0001234567\0' >"$E2E_TMP/want.dat"
printf 'AY\x9fE\0\0\0\0\0\0KAYA\0\0\0\0\0\0\x64\0\0\0\0\0004\x32\0\0\0\0\0\0' >>"$E2E_TMP/want.dat"
printf '\x1e\0\x1e\0\x28\0ALI.dat\0\0\0\0\0' >"$E2E_TMP/want-weights.dat"
[ -f "$data/ALI.dat" ] || e2e_fail "no class file: $(ls "$data")"
cmp "$data/ALI.dat" "$E2E_TMP/want.dat" ||
  e2e_fail "class file: $(od -An -tx1 "$data/ALI.dat")"
cmp "$data/yuzde1.dat" "$E2E_TMP/want-weights.dat" ||
  e2e_fail "weights file: $(od -An -tx1 "$data/yuzde1.dat")"

# "Aktif Dosya": the new class typed in lower case.
e2e_make_active "$wid" "$shot" ali
keep active-done
e2e_keys x
e2e_wait_shot "$wid" "$shot" 120 110 555555

# Ekleme: a student whose names are typed with Shift on a Turkish layout
# (Ş, Ç, İ as real key presses) is stored as the name field stores the
# small letters, ş ç and the I of i.
e2e_keys F2 Up Return
e2e_wait_shot "$wid" "$shot" 55 160 AA0000
for field in Şeyma ÇİÇEK 777 50 "" 100; do
  [ -n "$field" ] && e2e_type "$field"
  e2e_keys Return
done
e2e_wait_shot "$wid" "$shot" 335 255 555555
keep capitals
e2e_keys Return
e2e_wait_shot "$wid" "$shot" 55 160 555555
printf '\x9f''EYMA\0\0\0\0\0\x87I\x87''EK\0\0\0\0\0\x32\0\0\0\x64\000777\0\0\0\0\0' >>"$E2E_TMP/want.dat"

# Esc ends the program with 0; the files are as they were.
e2e_keys Escape
e2e_wait_exit "$pid"
[ "$E2E_STATUS" = 0 ] || e2e_fail "gradebook ended with $E2E_STATUS"
cmp "$data/ALI.dat" "$E2E_TMP/want.dat" || e2e_fail "class file: $(od -An -tx1 "$data/ALI.dat")"
echo "new_class: class with two students and its weights created, made active; Turkish capitals typed"
