# gradebook's statistics in a real window: a class laid down by the test is
# made active on the active file screen, then the first midterm's chart is
# read off the window (its bars and counts), the report after it (its
# values), and the program ends with status 0.
#   bash stats.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: stats.sh BUILD_DIR}" && pwd)
[ -x "$build/gradebook" ] || e2e_fail "$build/gradebook is not built"

# One 34-byte record: first name, surname (10 bytes each), three 16-bit
# little-endian grades, student number (8 bytes).
record() {
  python3 -c 'import struct, sys
a = sys.argv
sys.stdout.buffer.write(struct.pack("<10s10s3h8s", a[1].encode(), a[2].encode(),
                                    int(a[3]), int(a[4]), int(a[5]), a[6].encode()))' "$@"
}

drive="$E2E_TMP/c"
shot="$E2E_TMP/shot.png"
mkdir -p "$drive/zermin"
# Two students with 73 and one with 40 in the first midterm: 360 / 3 = 120
# pixels a student.
{
  record ALI VELI 73 10 90 1001
  record AYSE KAYA 73 20 80 1002
  record CAN DEMIR 40 30 70 1003
} >"$drive/zermin/sinif.dat"
[ "$(stat -c %s "$drive/zermin/sinif.dat")" = 102 ] || e2e_fail "class file not 3 records"

e2e_start_x
e2e_gradebook_to_menu "$build/gradebook" "$drive" "$shot"
pid=$E2E_LAST_PID wid=$E2E_WID

# The class made active.
e2e_make_active "$wid" "$shot" sinif
e2e_keys x
e2e_wait_shot "$wid" "$shot" 320 120 555555

# General information, first entry: the explanation, then the chart.
e2e_keys F4 Return
e2e_wait_shot "$wid" "$shot" 100 150 0000AA
e2e_expect_pixel "$shot" 150 200 00AA00
e2e_expect_pixel "$shot" 180 250 FFFF55
e2e_keep "$shot" stats-explanation
e2e_keys space
e2e_wait_shot "$wid" "$shot" 300 300 000000
e2e_keep "$shot" stats-chart
while read -r x y colour; do
  e2e_expect_pixel "$shot" "$x" "$y" "$colour"
done <<'PIXELS'
10 100 0000AA
300 420 0000AA
448 180 FFFF55
454 419 FFFF55
447 300 000000
455 300 000000
448 178 000000
250 300 FFFF55
256 419 FFFF55
250 298 000000
5 200 000000
PIXELS
# The counts beside the vertical axis: "2" at (1,178), "1" at (1,298).
e2e_box_has "$shot" 1 178 8 8 AA0000
e2e_box_has "$shot" 1 298 8 8 AA0000
# No bar at grades 72 and 74, nor anywhere else but 40 and 73.
for g in 0 20 39 41 72 74 100; do
  e2e_expect_pixel "$shot" $((6 * g + 12)) 420 0000AA
done

# A key, then the question; e: the report.
e2e_keys space
e2e_wait_shot "$wid" "$shot" 110 110 555555
e2e_keys e
e2e_wait_shot "$wid" "$shot" 40 75 AA0000
e2e_keep "$shot" stats-report
e2e_expect_pixel "$shot" 5 200 AA0000
# Values in yellow in the first column's panels: highest, count, lowest,
# count, mean (73, 2 Kisi, 40, 1 Kisi, 62).
for y in 150 180 225 255 305; do
  e2e_box_has "$shot" 150 "$y" 16 8 FFFF55
done

# A key: the main menu loop; Esc ends the program with 0.
e2e_keys space
e2e_wait_shot "$wid" "$shot" 300 300 555555
e2e_keys Escape
e2e_wait_exit "$pid"
[ "$E2E_STATUS" = 0 ] || e2e_fail "gradebook ended with $E2E_STATUS"
echo "stats: the chart and the report of a class made active in the window"
