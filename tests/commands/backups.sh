# The daily backups through the real binary: a day's first change of drive C
# keeps one zip of the drive as it was, in the data folder and never in
# drive C; later changes that day and tasks that only read keep none; a
# read-only drive C gets none; --backups lists them and --restore brings a
# lost day back byte for byte. VELKORA_TODAY stands for the clock.
#   bash backups.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../disks.sh"
build=$(cd "${1:?usage: backups.sh BUILD_DIR}" && pwd)
gradebook="$build/gradebook"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/velkora-backups.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[ -x "$gradebook" ] || fail "$gradebook is not built"
export XDG_DATA_HOME=$tmp/data LANG=C
unset LC_ALL LC_MESSAGES LANGUAGE
drive=$tmp/c
gb() { "$gradebook" --drive-c "$drive" "$@"; }
backups() { gb --backups; }
count() { backups | wc -l; }

printf 'Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\nAli,Veli,1,50,60,70\n' >"$tmp/one.csv"
printf 'Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\nAyse,Kaya,2,90,80,70\n' >"$tmp/two.csv"

# The first class on an empty drive: nothing to keep yet.
VELKORA_TODAY=2027-01-04 gb --import "$tmp/one.csv" --class tarih --weights 30,30,40
[ "$(count)" = 0 ] || fail "an empty drive C was backed up"
cp "$drive/zermin/TARIH.dat" "$tmp/tarih.day1"
# The next day's first change keeps drive C as it was; the second keeps none.
VELKORA_TODAY=2027-01-05 gb --import "$tmp/two.csv" --class fizik --weights 30,30,40
VELKORA_TODAY=2027-01-05 gb --import "$tmp/two.csv" --class tarih --weights 30,30,40 --replace
[ "$(count)" = 1 ] || fail "$(count) backups after two changes on one day"
first=$(backups)
[ "$(basename "$first")" = gradebook-drive-c-20270105.zip ] || fail "backup named $first"
case "$first" in "$tmp/data/gradebook/backups/"*) ;; *) fail "backup outside the data folder: $first" ;; esac
find "$drive" -name '*.zip' | grep -q . && fail "a zip in drive C"
# Tasks that only read keep none, another day too.
VELKORA_TODAY=2027-01-06 gb --list >/dev/null
VELKORA_TODAY=2027-01-06 gb --export tarih >/dev/null
[ "$(count)" = 1 ] || fail "a task that only reads kept a backup"

# The lost day back: the backup holds TARIH as it was before the replace.
VELKORA_TODAY=2027-01-06 gb --restore "$first" >"$tmp/restore.txt" || true
cmp -s "$tmp/tarih.day1" "$drive/zermin/TARIH.dat" && fail "--restore replaced a class that differs"
grep -qF "TARIH.dat: the old one kept" "$tmp/restore.txt" || fail "restore said: $(cat "$tmp/restore.txt")"
rm "$drive/zermin/TARIH.dat"
VELKORA_TODAY=2027-01-06 gb --restore "$first" >/dev/null
cmp "$tmp/tarih.day1" "$drive/zermin/TARIH.dat" || fail "the restore did not give the bytes back"
[ "$(count)" = 2 ] || fail "the restore's day kept no backup first"

# A read-only drive C: the change is refused, and no backup is kept.
disks_init "$tmp/bin" "$gradebook"
if [ "$DISKS_RO" = yes ]; then
  mkdir -p "$tmp/ro"
  status=0
  export VELKORA_TODAY=2027-01-07
  disks_on_read_only "$drive" "$tmp/ro" \
    "$gradebook" --drive-c "$tmp/ro" --import "$tmp/one.csv" --class kimya --weights 30,30,40 \
    2>"$tmp/err.txt" || status=$?
  [ "$status" = 1 ] || fail "an import on a read-only drive gave $status"
  grep -qF "cannot" "$tmp/err.txt" || fail "the refusal said: $(cat "$tmp/err.txt")"
  [ "$("$gradebook" --drive-c "$tmp/ro" --backups | wc -l)" = 0 ] || fail "a read-only drive C was backed up"
  [ ! -e "$tmp/data/gradebook/backups/ro-"* ] || fail "a folder for the read-only drive's backups"
else
  echo "no read-only drive C here: $DISKS_RO"
fi
