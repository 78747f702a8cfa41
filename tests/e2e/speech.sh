# gradebook speaking in a real window: with --narration every announcement
# is a line of the file (the menus, a typed Turkish letter echoed, the whole
# screen on Ctrl+F11), a whole working day (tests/scenarios/working_day.said)
# checked as in process, and pawnboard's board and a drag onto its target;
# with --speech a real speech-dispatcher, started here
# with a module that writes what it is given to a file, receives the
# Turkish words; without a speech-dispatcher the program says so in one line
# and goes on.
#   bash speech.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: speech.sh BUILD_DIR}" && pwd)
[ -x "$build/gradebook" ] || e2e_fail "$build/gradebook is not built"
e2e_need speech-dispatcher

shot="$E2E_TMP/shot.png"

# gradebook with extra options, through the opening screens to the menu bar.
#   start_gradebook DRIVE OPTION...
start_gradebook() {
  local drive=$1
  shift
  mkdir -p "$drive"
  e2e_run "$build/gradebook" --scale 1 --drive-c "$drive" --screenshots "$E2E_TMP/shots" "$@" \
    2>>"$E2E_TMP/stderr.txt"
  E2E_WID=$(e2e_wait_window gradebook)
  e2e_focus "$E2E_WID"
  e2e_wait_shot "$E2E_WID" "$shot" 630 460 555555
  e2e_keys a
  e2e_wait_shot "$E2E_WID" "$shot" 630 460 000000
  e2e_keys Up
  e2e_wait_shot "$E2E_WID" "$shot" 300 300 555555
}

e2e_start_x

# --narration: the lines a braille display would get.
said="$E2E_TMP/said.txt"
start_gradebook "$E2E_TMP/c1" --narration "$said"
menu_bar="Dosya, menü öğesi, 1/5. F1 Dosya. F2 Arama. F3 Listeleme. F4 Genel Bilgi. F5 Hakkında"
e2e_wait_line "$said" "$menu_bar"
e2e_keys F1
e2e_wait_line "$said" "Dosya menüsü, Yeni Kayıt, menü öğesi, 1/3"
e2e_keys Down
e2e_wait_line "$said" "Dosya menüsü, Aktif Dosya, menü öğesi, 2/3"
e2e_keys Up Return
e2e_wait_line "$said" "Sınıf Adını Giriniz, düzenleme alanı, en çok 8 harf. Yeni Kayıt"
e2e_type 'ş'
e2e_wait_line "$said" "ş"
e2e_keys 1
e2e_wait_line "$said" "geçersiz tuş"
e2e_keys ctrl+F11
e2e_wait_line "$said" "Sınıf Adını Giriniz, düzenleme alanı, ş, en çok 8 harf. Dosya. Öğrenci. Listeleme. Genel Bilgi. Hakkında. Yeni Kayıt. F1 Dosya. F2 Arama. F3 Listeleme. F4 Genel Bilgi. F5 Hakkında"
e2e_keys shift+F11
e2e_wait_line "$said" "ş"
# The listener's keys never reached the field: it holds the one letter.
[ "$(grep -cxF 'ş' "$said")" = 2 ] || e2e_fail "the letter was not said twice: $(cat "$said")"
e2e_keys Escape Escape
e2e_wait_exit "$E2E_LAST_PID"
[ "$E2E_STATUS" = 0 ] || e2e_fail "gradebook --narration ended with status $E2E_STATUS"

# A working day by keys alone through the real window: the steps of
# tests/scenarios/working_day.said, which the in-process
# SpeechTest.AWorkingDayIsToldFieldByFieldAndResultByResult plays too. Each
# announcement is waited for in order before the keys after it; at the end
# said_check holds the whole narration to the same check as the in-process
# walk (every line in order, each table's screen one thing at a time).
day="$E2E_TMP/day.txt"
heard=0
said_after() { tail -n +"$((heard + 1))" "$day" 2>/dev/null | grep -qxF -- "$1"; }
# Waits for LINE among the announcements after the last one checked.
said_next() {
  e2e_wait_for "a line '$1' after line $heard of $day" said_after "$1"
  heard=$((heard + $(tail -n +"$((heard + 1))" "$day" | grep -nxF -m1 -- "$1" | cut -d: -f1)))
}
steps="$E2E_SCENARIOS/working_day.said"
start_gradebook "$E2E_TMP/c6" --narration "$day"
mapfile -t day_lines <"$steps"
for line in "${day_lines[@]}"; do
  [[ $line =~ ^[[:space:]]*(keys|type|said)[[:space:]](.*)$ ]] || continue
  case ${BASH_REMATCH[1]} in
    keys) read -ra names <<<"${BASH_REMATCH[2]}" && e2e_keys "${names[@]}" ;;
    type) e2e_type "${BASH_REMATCH[2]}" ;;
    said) said_next "${BASH_REMATCH[2]}" ;;
  esac
done
e2e_wait_exit "$E2E_LAST_PID"
[ "$E2E_STATUS" = 0 ] || e2e_fail "the working day ended with status $E2E_STATUS"
"$build/said_check" "$steps" "$day" >"$E2E_TMP/day-check.txt" ||
  e2e_fail "the working day as heard: $(cat "$E2E_TMP/day-check.txt")"

# --speech to a speech-dispatcher of the test's own: its configuration copied
# from nothing, a module that appends every text to spoken.txt, no sound.
sd="$E2E_TMP/speechd"
e2e_start_speechd "$sd" 60

: >"$E2E_TMP/stderr.txt"
SPEECHD_ADDRESS="unix_socket:$sd/socket" start_gradebook "$E2E_TMP/c2" --speech
e2e_keys F2
# The module is handed one sentence at a time.
e2e_wait_line "$sd/spoken.txt" "Öğrenci menüsü, Arama >>, menü öğesi, 1/4"
e2e_keys Down
e2e_wait_line "$sd/spoken.txt" "Öğrenci menüsü, Düzeltme, menü öğesi, 2/4"
[ ! -s "$E2E_TMP/stderr.txt" ] || e2e_fail "stderr with speech: $(cat "$E2E_TMP/stderr.txt")"
e2e_keys Escape Escape
e2e_wait_exit "$E2E_LAST_PID"

# pawnboard's English line goes out in English, the Turkish around it in
# Turkish: the language is set for each part, then set back.
: >"$E2E_TMP/stderr.txt"
SPEECHD_ADDRESS="unix_socket:$sd/socket" e2e_run "$build/pawnboard" --scale 1 \
  --drive-c "$E2E_TMP/c7" --speech 2>>"$E2E_TMP/stderr.txt"
wid=$(e2e_wait_window pawnboard)
e2e_focus "$wid"
e2e_wait_line "$sd/languages.txt" "en Press Any Key To EXIT"
e2e_wait_line "$sd/languages.txt" "tr Piyon sağdaki siyah karede."
e2e_keys Left
e2e_wait_line "$sd/languages.txt" "tr Piyon hedefin 6 adım sağında"
e2e_keys Return
e2e_wait_line "$sd/languages.txt" "tr Piyon hedefe ulaşmadı, siyah karede duruyor"
[ ! -s "$E2E_TMP/stderr.txt" ] || e2e_fail "stderr with speech: $(cat "$E2E_TMP/stderr.txt")"
e2e_keys a
e2e_wait_exit "$E2E_LAST_PID"

# No speech-dispatcher at the address: one line, and the program works on.
: >"$E2E_TMP/stderr.txt"
SPEECHD_ADDRESS="unix_socket:$E2E_TMP/nobody" start_gradebook "$E2E_TMP/c3" --speech
e2e_keys F1
e2e_wait_shot "$E2E_WID" "$shot" 60 70 0000AA  # the File menu's first entry, highlighted
[ "$(wc -l <"$E2E_TMP/stderr.txt")" = 1 ] || e2e_fail "not one line: $(cat "$E2E_TMP/stderr.txt")"
grep -q "^gradebook: no speech: speech-dispatcher does not answer" "$E2E_TMP/stderr.txt" ||
  e2e_fail "stderr: $(cat "$E2E_TMP/stderr.txt")"
e2e_keys Escape Escape
e2e_wait_exit "$E2E_LAST_PID"
[ "$E2E_STATUS" = 0 ] || e2e_fail "gradebook without speech-dispatcher ended with $E2E_STATUS"
# pawnboard says its board, that a real drag reached the target, and where
# the arrows carry the pawn.
board_said="$E2E_TMP/board.txt"
e2e_run "$build/pawnboard" --scale 1 --drive-c "$E2E_TMP/c5" --narration "$board_said"
wid=$(e2e_wait_window pawnboard)
e2e_focus "$wid"
e2e_wait_line "$board_said" "Press Any Key To EXIT. Piyon sağdaki siyah karede. Hedef soldaki kırmızı kare. Piyonu sol düğmeyle hedefe sürükleyin ya da oklarla taşıyıp Enter ile bırakın"
e2e_drag "$wid" "$shot" 150 "500 80" "420 83" "340 86" "260 89" "180 92" "110 94" "85 95"
e2e_wait_line "$board_said" "Piyon kırmızı karede: hedefe ulaşıldı"
# By keys: an arrow carries the pawn a step and says where it is, Enter drops it.
e2e_keys Left
e2e_wait_line "$board_said" "Piyon hedefin 6 adım sağında"
e2e_keys Return
e2e_wait_line "$board_said" "Piyon hedefe ulaşmadı, siyah karede duruyor"
e2e_keys a
e2e_wait_exit "$E2E_LAST_PID"

# A narration file that cannot be written stops the start with a message.
status=0
"$build/gradebook" --drive-c "$E2E_TMP/c4" --narration "$E2E_TMP/no/such/folder/said.txt" \
  2>"$E2E_TMP/stderr.txt" || status=$?
[ "$status" = 1 ] || e2e_fail "an unwritable narration file gave status $status"
grep -q "cannot write the narration file" "$E2E_TMP/stderr.txt" ||
  e2e_fail "stderr: $(cat "$E2E_TMP/stderr.txt")"
echo "speech: OK"
