# The full class list in a real window, read off its pixels: a class of 12
# students and its weights are laid down byte for byte in drive C, made
# active through the File menu's "Aktif Dosya", and listed with "Tüm Liste":
# every text of the eleven rows, the weights and the count stand at their
# places in yellow; Down shows records 2 to 12; Esc leaves for the main menu.
#   bash listing.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: listing.sh BUILD_DIR}" && pwd)
[ -x "$build/gradebook" ] || e2e_fail "$build/gradebook is not built"

drive="$E2E_TMP/c"
shot="$E2E_TMP/shot.png"
font8x8=/usr/share/consolefonts/cp857-8x8.psf.gz
[ -r "$font8x8" ] || e2e_fail "$font8x8 is missing (console-data)"
mkdir -p "$drive/zermin"

# ---- the class, byte for byte -------------------------------------------

# A byte as a printf escape.
byte() { printf '\\%03o' $(($1 & 255)); }
# A text field of N bytes: the text, then zeros.
field() { printf '%s' "$2"; head -c $(($1 - ${#2})) /dev/zero; }
# A 16-bit little-endian number.
word() { printf "$(byte "$1")$(byte $(($1 >> 8)))"; }

# Student i: the texts and grades the rows must show (TEXTS holds them as
# "x|text" for the row's columns).
student_ad() { if [ "$1" = 7 ]; then printf '\236\201kr\201'; else printf 'Ad%d' "$1"; fi; }
student() {
  local i=$1
  field 10 "$(student_ad "$i")"
  field 10 "Soyad$i"
  word "$i"
  word $((100 - i))
  word $((2 * i))
  field 8 "$((1000000 + i))"
}
LC_ALL=C
for i in $(seq 12); do student "$i"; done >"$drive/zermin/ali.dat"
{ word 25; word 25; word 50; field 12 "ALI.DAT"; } >"$drive/zermin/yuzde1.dat"
[ "$(stat -c %s "$drive/zermin/ali.dat")" = 408 ] || e2e_fail "class file is not 12 records"
[ "$(stat -c %s "$drive/zermin/yuzde1.dat")" = 18 ] || e2e_fail "weights file is not one record"

# ---- reading text off the window -----------------------------------------

# The lit pixels of each 8x8 glyph, from the font file (PSF1: 4-byte header).
glyphs=$(zcat "$font8x8" | od -An -tu1 -v -j4 -N2048 | tr -s ' \n' '  ')
ink() {
  local text=$1
  awk -v g="$glyphs" -v t="$text" 'BEGIN {
    n = split(g, b, " "); for (i = 0; i < 256; i++) ord[sprintf("%c", i)] = i
    total = 0
    for (k = 1; k <= length(t); k++) {
      c = ord[substr(t, k, 1)]
      for (r = 0; r < 8; r++) { v = b[c * 8 + r + 1]; while (v > 0) { total += v % 2; v = int(v / 2) } }
    }
    print total }'
}
# A text at (x, y) of the shot: exactly its glyphs' pixels are yellow in its
# cells (text_shown says what it saw in E2E_SEEN).
#   text_shown FILE X Y TEXT
text_shown() {
  local want got
  want=$(LC_ALL=C ink "$4")
  got=$(e2e_colour_count "$1" "$2" "$3" $((8 * ${#4})) 8 FFFF55)
  E2E_SEEN="($2,$3) shows $got yellow pixels, not the $want of \"$4\""
  [ "$got" = "$want" ]
}
expect_text() { text_shown "$@" || e2e_fail "$E2E_SEEN"; }
# Row SLOT of the shot shows record I.
#   row_shown FILE SLOT I
row_shown() {
  local shot=$1 i=$3 y=$((90 + 30 * $2))
  text_shown "$shot" 30 "$y" "$i" && text_shown "$shot" 80 "$y" "$((1000000 + i))" &&
    text_shown "$shot" 150 "$y" "$(student_ad "$i")" && text_shown "$shot" 270 "$y" "Soyad$i" &&
    text_shown "$shot" 420 "$y" "$i" && text_shown "$shot" 490 "$y" "$((100 - i))" &&
    text_shown "$shot" 550 "$y" "$((2 * i))"
}
expect_row() { row_shown "$@" || e2e_fail "$E2E_SEEN"; }
# A screenshot whose last row shows record I and whose foot shows the count:
# the list is drawn whole.
list_drawn() { e2e_shot "$wid" "$shot" && row_shown "$shot" 10 "$1" && text_shown "$shot" 350 435 12; }


# ---- the run --------------------------------------------------------------

e2e_start_x
e2e_gradebook_to_menu "$build/gradebook" "$drive" "$shot"
pid=$E2E_LAST_PID wid=$E2E_WID

# The class made active; a key after the confirmation.
e2e_make_active "$wid" "$shot" ali
e2e_keys space
e2e_wait_shot "$wid" "$shot" 105 245 555555

# Listing, "Tüm Liste": the long list's first window.
e2e_keys F3 Down Return
e2e_wait_shot "$wid" "$shot" 300 420 AA5500
e2e_wait_for "the list drawn to record 11" list_drawn 11
e2e_keep "$shot" listing-first-window
for slot in $(seq 0 10); do expect_row "$shot" "$slot" $((slot + 1)); done
expect_text "$shot" 440 430 25
expect_text "$shot" 510 430 25
expect_text "$shot" 570 430 50
expect_text "$shot" 340 415 Mevcut
expect_text "$shot" 350 435 12
[ "$(e2e_colour_count "$shot" 180 420 120 8 FFFF55)" = 0 ] || e2e_fail "a long list shows \"Listeleme Bitti\""
[ "$(e2e_colour_count "$shot" 70 425 8 8 FFFFFF)" = "$(ink $'\x1f')" ] || e2e_fail "the down triangle is not white"
e2e_expect_pixel "$shot" 30 70 555555   # header face
e2e_expect_pixel "$shot" 30 100 000000  # row 1 face
e2e_expect_pixel "$shot" 60 130 AA0000  # row 2 face

# Down: records 2 to 12, the down-arrow button highlighted.
e2e_keys Down
e2e_wait_shot "$wid" "$shot" 90 420 0000AA
e2e_wait_for "the list drawn to record 12" list_drawn 12
e2e_keep "$shot" listing-after-down
for slot in $(seq 0 10); do expect_row "$shot" "$slot" $((slot + 2)); done
[ "$(e2e_colour_count "$shot" 70 425 8 8 FFFF55)" = "$(ink $'\x1f')" ] || e2e_fail "the down triangle is not yellow"

# Esc: the work area repainted, the main menu loop with Listing current.
e2e_keys Escape
e2e_wait_shot "$wid" "$shot" 300 200 555555
e2e_expect_pixel "$shot" 300 420 555555
e2e_keys Return
e2e_wait_shot "$wid" "$shot" 420 60 0000AA
echo "listing: a class made here listed in a real window, its rows read off the pixels, Down and Esc"
