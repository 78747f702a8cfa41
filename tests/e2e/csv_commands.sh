# The CSV commands through the real binary, where the exit status and the
# two streams are what a script or the web page's hidden frame sees: every
# outcome is status 0 or 1, every message one line, nothing written on a
# refusal. No window is opened.
#   bash csv_commands.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: csv_commands.sh BUILD_DIR}" && pwd)
gb="$build/gradebook"
[ -x "$gb" ] || e2e_fail "$gb is not built"
cd "$E2E_TMP"
drive="$E2E_TMP/c"
data="$drive/zermin"

# run WANT_STATUS WANT_STDERR_LINES STDERR_PART ARGS...: runs gradebook on
# the test's drive C and checks the status, the number of stderr lines and
# a part of stderr.
run() {
  local want=$1 lines=$2 part=$3 status=0
  shift 3
  "$gb" --drive-c "$drive" "$@" >out.txt 2>err.txt || status=$?
  [ "$status" = "$want" ] || e2e_fail "$* gave status $status, not $want: $(head -3 err.txt)"
  [ "$(wc -l <err.txt)" = "$lines" ] ||
    e2e_fail "$* wrote $(wc -l <err.txt) lines on stderr, not $lines: $(head -3 err.txt)"
  [ -z "$part" ] || grep -qF -- "$part" err.txt || e2e_fail "$* did not say '$part': $(head -3 err.txt)"
}

crlf() { printf '%s\r\n' "$@"; }
crlf 'Ad,Soyad,Ogr No,Vize 1,Vize 2,Final' $'\xc5\x9fule,\xc3\x87a\xc4\x9flar,1234567,70,64,80' \
  '@Ali,Veli,12,,100,0' >roster.csv
run 0 0 "" --import roster.csv --class tarih --weights 30,30,40
cp "$data/TARIH.dat" tarih.before

# A million bad rows: a hundred problems, their count, status 1.
awk 'BEGIN { print "Ad,Soyad,Ogr No,Vize 1,Vize 2,Final"; for (i = 0; i < 1000000; i++) print "A,B,x,0,0,0" }' >bad.csv
run 1 101 "bad.csv: 32768 problems in all; the first 100 are listed" \
  --import bad.csv --class kimya --weights 30,30,40
# Windows-1254 with Turkish headers and CR line ends; a short row refused.
printf 'Ad\xfd;Soyad\xfd;\xd6\xf0r No;1. Vize;2. Vize;Final\r\xd6mer;\xdeen;58\r' >win.csv
run 1 2 "win.csv:2: the row has 3 cells and the header row 6" \
  --import win.csv --class kimya --weights 30,30,40
grep -qF 'win.csv is not UTF-8: read as Windows-1254' err.txt || e2e_fail "no note: $(cat err.txt)"

# Table: status, stderr lines, a part of stderr, the arguments.
while IFS='|' read -r status lines part args; do
  eval "set -- $args"
  run "$status" "$lines" "$part" "$@"
  if [ "$status" = 1 ] && [ -s out.txt ]; then e2e_fail "$args wrote on stdout"; fi
done <<EOT
1|1|/dev/zero: it is larger than 33554432 bytes|--import /dev/zero --class kimya --weights 30,30,40
1|1|it is a file of the data folder|--export tarih --output "$data/TARIH.dat"
1|1|it is a file of the data folder|--export tarih --excel --output "$drive/zermin/../zermin/yuzde1.dat"
1|1|the drive C folder $E2E_TMP/none is missing|--export tarih --drive-c "$E2E_TMP/none"
1|1|the drive C folder $E2E_TMP/none is missing|--list --drive-c "$E2E_TMP/none"
1|1|class name "a\\nb" holds "\\n"|--export \$'a\\nb'
0|0||--list
0|0||--export tarih --excel --output "$E2E_TMP/tarih.csv"
EOT
[ ! -e "$E2E_TMP/none" ] || e2e_fail "a command that only reads made drive C"
cmp -s tarih.before "$data/TARIH.dat" || e2e_fail "the class file changed"
[ ! -e "$data/KIMYA.dat" ] || e2e_fail "a refused import made a class"

"$gb" --drive-c "$drive" --list >list.txt
[ "$(cat list.txt)" = "TARIH: 2 students, weights 30,30,40" ] || e2e_fail "--list: $(cat list.txt)"
printf '\xef\xbb\xbfAd;Soyad;Ogr No;Vize 1;Vize 2;Final;Ortalama\r\n' >want.csv
printf '\xc5\x9eULE;\xc3\x87A\xc4\x9eLAR;1234567;70;64;80;72,20\r\n' >>want.csv
printf "'@ALI;VELI;12;0;100;0;30,00\r\n" >>want.csv
cmp -s want.csv tarih.csv || e2e_fail "--excel wrote $(od -c tarih.csv | head)"
echo "csv commands: ok"
