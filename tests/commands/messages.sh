# The command line in the user's language: --help and the tasks' messages in
# Turkish under a Turkish locale (po/tr.po), in English otherwise.
#   bash messages.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: messages.sh BUILD_DIR}" && pwd)
gradebook="$build/gradebook"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/velkora-messages.XXXXXX")
tmp=$(cd "$tmp" && pwd -P)  # as the program shows it, through any link
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[ -x "$gradebook" ] || fail "$gradebook is not built"
locale -a | grep -qix 'tr_TR.utf8' || fail "no tr_TR.UTF-8 locale (scripts/install-packages makes it)"
unset LC_ALL LC_MESSAGES LANGUAGE
export XDG_DATA_HOME=$tmp/data
tr() { LANG=tr_TR.UTF-8 "$gradebook" --drive-c "$tmp/c" "$@"; }
en() { LANG=C "$gradebook" --drive-c "$tmp/c" "$@"; }
# Without zenity and without a terminal to ask on (as the launcher starts it).
bare() { env PATH=/nonexistent LANG=tr_TR.UTF-8 "$gradebook" --drive-c "$tmp/c" "$@" </dev/null; }

tr --help >"$tmp/tr.txt"
en --help >"$tmp/en.txt"
head -1 "$tmp/tr.txt" | grep -qxF 'Kullanım: gradebook [SEÇENEK]...' || fail "--help: $(head -1 "$tmp/tr.txt")"
head -1 "$tmp/en.txt" | grep -qxF 'Usage: gradebook [OPTION]...' || fail "--help in C: $(head -1 "$tmp/en.txt")"
# Every line but the blank ones is said otherwise in Turkish: no English
# line of --help is left in the Turkish one.
[ "$(wc -l <"$tmp/tr.txt")" = "$(wc -l <"$tmp/en.txt")" ] || fail "the two helps have other lines"
left=$(paste -d '\n' "$tmp/en.txt" "$tmp/tr.txt" | awk 'NR % 2 { en = $0; next } $0 != "" && $0 == en')
[ -z "$left" ] || fail "left in English: $left"

# The import's problems, each in its language.
printf 'Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\nAli,Veli,12,abc,50,50\nAyse,Kaya,13,50\n' >"$tmp/bad.csv"
printf 'Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\nAli,Veli,12,50,50,50\n' >"$tmp/good.csv"
cd "$tmp"

# A table on stdin: status, the locale's runner, the line on stderr (@TMP@
# for the test's folder), the arguments.
check_table() {
  while IFS='|' read -r want runner line args; do
    eval "set -- $args"
    line=${line//@TMP@/$tmp}
    status=0
    "$runner" "$@" >/dev/null 2>"$tmp/err.txt" || status=$?
    [ "$status" = "$want" ] || fail "$runner $args gave $status: $(cat "$tmp/err.txt")"
    [ -z "$line" ] || grep -qxF -- "$line" "$tmp/err.txt" || fail "$runner $args said: $(cat "$tmp/err.txt")"
  done
}

check_table <<'EOT'
2|tr|gradebook: --export, --import, --report ve --list birlikte olmaz|--export a --list
2|en|gradebook: --export, --import, --report and --list do not go together|--export a --list
2|tr|'gradebook --help' yazarak bakın.|--import x.csv
2|tr|gradebook: --import için --class SINIF ve --weights Y1,Y2,Y3 gerekir|--import x.csv
2|tr|gradebook: bilinmeyen seçenek '--nope'|--nope
2|tr|gradebook: 'nope' diye bir görev yok|--task nope
2|en|gradebook: no task 'nope'|--task nope
2|tr|gradebook: --task ve --restore birlikte olmaz|--task backup --restore x.zip
1|tr|bad.csv:2: Vize 1 "abc" 0 ile 100 arasında bir not değil|--import bad.csv --class tarih --weights 30,30,40
1|tr|bad.csv:3: satırda 4 hücre var, başlık satırında 6|--import bad.csv --class tarih --weights 30,30,40
1|en|bad.csv:2: Vize 1 "abc" is not a grade from 0 to 100|--import bad.csv --class tarih --weights 30,30,40
1|tr|gradebook: "30,30,50" yüzdelerinin toplamı 110, 100 değil|--import good.csv --class tarih --weights 30,30,50
1|tr|gradebook: "a?" sınıf adı DOS'un yapabileceği bir dosya adı değil|--import good.csv --class a? --weights 30,30,40
0|tr||--import good.csv --class tarih --weights 30,30,40
1|tr|gradebook: TARIH sınıfı var; --replace onun yerine koyar|--import good.csv --class tarih --weights 30,30,40
1|bare|gradebook: pencere yok: zenity kurulu değil (zenity paketi)|--task backup
EOT

# The tasks that read drive C, with a class that has no weights record (a
# copy of TARIH's file under another name).
data=$tmp/c/zermin
cp "$data"/TARIH.* "$data/FIZIK.dat"
list_tr=$(printf 'FIZIK: 1 öğrenci, yüzde kaydı yok\nTARIH: 1 öğrenci, yüzdeler 30,30,40')
list_en=$(printf 'FIZIK: 1 student, no weights record\nTARIH: 1 student, weights 30,30,40')
[ "$(tr --list)" = "$list_tr" ] || fail "--list: $(tr --list)"
[ "$(en --list)" = "$list_en" ] || fail "--list in C: $(en --list)"
check_table <<'EOT'
1|tr|gradebook: YOK sınıfı yok (YOK.dat dosyası şurada yok: @TMP@/c/zermin)|--export yok
1|en|gradebook: no class YOK (no file YOK.dat in @TMP@/c/zermin)|--export yok
0|tr|gradebook: FIZIK sınıfının yüzde kaydı yok; Ortalama boş bırakıldı|--report fizik --output -
0|en|gradebook: class FIZIK has no weights record; Ortalama is left empty|--report fizik --output -
0|tr|gradebook: FIZIK sınıfının yüzde kaydı yok; Ortalama boş bırakıldı|--export fizik --xlsx --output fizik.xlsx
1|tr|gradebook: c/zermin/x.csv yazılamıyor: sınıfları tutan veri klasörünün (@TMP@/c/zermin) bir dosyası|--export tarih --output c/zermin/x.csv
1|en|gradebook: cannot write c/zermin/x.csv: it is a file of the data folder @TMP@/c/zermin, which holds the classes|--export tarih --output c/zermin/x.csv
EOT

# A record of an interrupted change that is no file (a pipe) is set aside
# by the next task, which says so.
mkfifo "$data/degisim.log"
check_table <<'EOT'
0|tr|gradebook: @TMP@/c/zermin/degisim.log sıradan bir dosya değil, bir değişikliğin kaydı değil: @TMP@/c/zermin/degisim.bad olarak bir yana kondu|--list
EOT
