# gradebook --import and --export against the disks teachers have: a kill
# at every file call of a replace, a disk that takes only part of a class, a
# read-only drive C, files the user may not write (another user's, its own),
# a link out of drive C, and the names the program keeps for itself. Runs as
# any user (tests/disks.sh); a case this user cannot have says so in a line.
#   bash store.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../disks.sh"
build=$(cd "${1:?usage: store.sh BUILD_DIR}" && pwd)
gradebook="$build/gradebook"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/velkora-store.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
# The program's own data (its daily backups of drive C) in the test's folder.
export XDG_DATA_HOME=$tmp/data
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in strace setpriv python3 mount unshare; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-packages installs it)"
done
[ -x "$gradebook" ] || fail "$gradebook is not built"
chmod 755 "$tmp"
disks_init "$tmp/bin" "$gradebook"

roster() {  # roster FILE FIRST_NAME COUNT
  { echo "Ad,Soyad,Ogr No,Vize 1,Vize 2,Final"
    for i in $(seq "$3"); do echo "$2,kaya,$i,10,20,30"; done; } >"$1"
}
roster "$tmp/old.csv" ali 3
roster "$tmp/new.csv" zeki 5
roster "$tmp/veli.csv" veli 2

# A drive C with the old TARIH and another class VELI, made by the program
# once and copied.
"$gradebook" --drive-c "$tmp/template" --import "$tmp/veli.csv" --class veli --weights 10,20,70
"$gradebook" --drive-c "$tmp/template" --import "$tmp/old.csv" --class tarih --weights 50,25,25
fresh_drive() {  # fresh_drive DIR
  rm -rf "$1"
  cp -a "$tmp/template" "$1"
}
# The weights records naming TARIH.dat, A-Z without regard to case.
tarih_records() {
  python3 - "$1" <<'PY'
import sys
data = open(sys.argv[1], "rb").read() if __import__("os").path.exists(sys.argv[1]) else b""
names = [data[i + 6:i + 18].split(b"\0")[0].upper() for i in range(0, len(data) - 17, 18)]
print(names.count(b"TARIH.DAT"))
PY
}
replace_new() {  # replace_new DRIVE [gradebook prefix...]
  local drive=$1
  shift
  "$@" "$gradebook" --drive-c "$drive" --import "$tmp/new.csv" --class tarih --weights 30,30,40 \
    --replace
}

old="$tmp/old" new="$tmp/new"
fresh_drive "$old"
fresh_drive "$new"
replace_new "$new"
cmp -s "$old/zermin/TARIH.dat" "$new/zermin/TARIH.dat" && fail "the new class is the old one"
[ "$(tarih_records "$new/zermin/yuzde1.dat")" = 1 ] || fail "the new weights file has not one TARIH record"

# ---- A kill at every file call of --import --replace ------------------------
# strace counts each call on the data folder's files (-P) and kills the
# program as it enters the Nth: every point from the first look at the folder
# to the last flush. At each, TARIH has exactly one weights record, each file
# is its old or its new self, and the pair is the old or the new one.
watch_of() {  # the -P options of strace for a drive's data files
  local f
  for f in "$1" "$1/zermin" "$1/zermin/"{TARIH.dat,yuzde1.dat,yuzde2.dat,degisim.dat,degisim.log}; do
    printf '%s\n' -P "$f"
  done
}
# The pair on a drive after the next start of the program has finished what
# a kill left: "ok", "mixed: ..." or "torn: ...".
pair_after_start() {  # pair_after_start DRIVE WHAT
  local drive=$1 at=$2 class=other weights=other
  start_on "$drive" >/dev/null 2>&1 || { echo "torn: $at: no start"; return; }
  cmp -s "$drive/zermin/TARIH.dat" "$old/zermin/TARIH.dat" && class=old
  cmp -s "$drive/zermin/TARIH.dat" "$new/zermin/TARIH.dat" && class=new
  cmp -s "$drive/zermin/yuzde1.dat" "$old/zermin/yuzde1.dat" && weights=old
  cmp -s "$drive/zermin/yuzde1.dat" "$new/zermin/yuzde1.dat" && weights=new
  if [ "$class" = other ] || [ "$weights" = other ]; then
    echo "torn: $at: $weights weights, $class class"
  elif [ "$(tarih_records "$drive/zermin/yuzde1.dat")" != 1 ]; then
    echo "torn: $at: not one weights record"
  elif [ "$class" != "$weights" ]; then
    echo "mixed: $at: $weights weights, $class class"
  elif [ -e "$drive/zermin/degisim.log" ]; then
    echo "torn: $at: the record of the put is left"
  else
    echo "ok $class"
  fi
}
start_on() {  # start_on DRIVE [gradebook prefix...]: a start that only reads
  local drive=$1
  shift
  "$@" "$gradebook" --drive-c "$drive" --list
}
# The Nth call of a kind by a command on the drive, killed (strace -P
# counts each call on the data folder's files and kills the program as it
# enters the Nth); false when the command was not killed. The command is a
# function taking the drive and a prefix (replace_new, start_on).
killed_at() {  # killed_at DRIVE CALL N COMMAND
  local drive=$1 call=$2 n=$3
  mapfile -t watch < <(watch_of "$drive")
  ! "$4" "$drive" strace -f -qq -o /dev/null "${watch[@]}" \
    -e inject="$call":signal=KILL:when="$n" >/dev/null 2>&1
}
# One kill point of the replace on a drive of its own.
kill_point() {  # kill_point CALL N
  local drive="$tmp/kill-$1-$2"
  fresh_drive "$drive"
  if killed_at "$drive" "$1" "$2" replace_new; then
    pair_after_start "$drive" "$1 #$2"
  else
    echo "torn: $1 #$2 was not killed"
  fi
  rm -rf "$drive"
}
# The calls of a command, one line per kill point ("rename 1", "rename 2").
points_of() {  # points_of DRIVE COMMAND
  local drive=$1
  mapfile -t watch < <(watch_of "$drive")
  "$2" "$drive" strace -f -qq -o "$tmp/calls" "${watch[@]}" >/dev/null 2>&1 || true
  sed -n 's/^[0-9]* *\([a-z0-9_]*\)(.*/\1/p' "$tmp/calls" | sort | uniq -c |
    while read -r total call; do seq "$total" | sed "s/^/$call /"; done
}
drive="$tmp/kill"
fresh_drive "$drive"
points_of "$drive" replace_new >"$tmp/points"
export -f kill_point killed_at start_on pair_after_start fresh_drive watch_of replace_new tarih_records
export tmp old new gradebook
xargs -P 6 -L 1 bash -c 'kill_point "$0" "$1"' <"$tmp/points" >"$tmp/results"
points=$(wc -l <"$tmp/results")
if grep -v '^ok' "$tmp/results"; then fail "kill points that break the class"; fi
[ "$points" -gt 100 ] || fail "only $points kill points"
[ "$points" = "$(wc -l <"$tmp/points")" ] || fail "$points results"
grep -q '^ok new' "$tmp/results" && grep -q '^ok old' "$tmp/results" ||
  fail "no kill point gave the old pair and another the new one"
echo "kill points: $points, each the old pair or the new one"

# ---- A kill while a start finishes a put -------------------------------------
# The put killed as it moves its files, then the start that finishes it
# killed at each of its own calls: the start after that still finishes it.
[ "$(grep -c '^rename ' "$tmp/points")" = 1 ] || fail "the put has not one plain rename"
finish_point() {  # finish_point CALL N
  local drive="$tmp/finish-$1-$2"
  fresh_drive "$drive"
  killed_at "$drive" rename 1 replace_new || { echo "torn: rename #1 was not killed"; return; }
  if killed_at "$drive" "$1" "$2" start_on; then
    pair_after_start "$drive" "start, $1 #$2"
  else
    echo "torn: the start was not killed at $1 #$2"
  fi
  rm -rf "$drive"
}
export -f finish_point
fresh_drive "$drive"
killed_at "$drive" rename 1 replace_new || fail "the put was not killed at its rename"
[ -e "$drive/zermin/degisim.log" ] || fail "no record of the put before its last move"
points_of "$drive" start_on >"$tmp/finish-points"
xargs -P 6 -L 1 bash -c 'finish_point "$0" "$1"' <"$tmp/finish-points" >"$tmp/finish-results"
if grep -v '^ok new' "$tmp/finish-results"; then fail "a killed start lost the put"; fi
[ "$(wc -l <"$tmp/finish-results")" -ge 3 ] || fail "the start made only $(wc -l <"$tmp/finish-results") calls"
echo "a start killed as it finishes a put: $(wc -l <"$tmp/finish-results") kill points, each the new pair"

# ---- A disk that takes only part of the new files (a file-size limit) --------
# SIGXFSZ ignored, as a full disk raises none: status 1, one line naming the
# file and the reason, the old pair as it was, no temporary file left.
for case in "TARIH.dat:big" "yuzde1.dat:small"; do
  file=${case%%:*} size=${case##*:}
  fresh_drive "$drive"
  if [ "$size" = small ]; then  # a weights file past the limit: 60 classes
    for i in $(seq 60); do printf '\036\000\036\000(\000K%07d.dat' "$i"; done >>"$drive/zermin/yuzde1.dat"
    roster "$tmp/import.csv" can 2
  else
    roster "$tmp/import.csv" can 40  # 1,360 bytes
  fi
  cp -a "$drive" "$tmp/before"
  status=0
  (trap '' XFSZ; ulimit -f 1
   "$gradebook" --drive-c "$drive" --import "$tmp/import.csv" --class tarih --weights 30,30,40 \
     --replace) 2>"$tmp/err" || status=$?
  [ "$status" = 1 ] || fail "limit on $file: status $status"
  [ "$(cat "$tmp/err")" = "gradebook: cannot write $drive/zermin/$file: File too large" ] ||
    fail "limit on $file: $(cat "$tmp/err")"
  diff -r "$tmp/before" "$drive" >/dev/null || fail "limit on $file: drive C changed"
  rm -rf "$tmp/before"
done
echo "a failed write: the old pair stays"

# ---- The names the program keeps for itself -----------------------------------
fresh_drive "$drive"
printf 'keep' >"$drive/zermin/DEGISIM.dat"
cp -a "$drive" "$tmp/before"
for name in degisim DEGISIM; do
  status=0
  "$gradebook" --drive-c "$drive" --import "$tmp/new.csv" --class "$name" --weights 30,30,40 \
    --replace 2>"$tmp/err" || status=$?
  [ "$status" = 1 ] || fail "--class $name: status $status"
  [ "$(wc -l <"$tmp/err")" = 1 ] || fail "--class $name: $(cat "$tmp/err")"
  diff -r "$tmp/before" "$drive" >/dev/null || fail "--class $name: drive C changed"
done
rm -rf "$tmp/before"
echo "kept names refused"

# ---- A link in drive C to a file outside it -------------------------------------
fresh_drive "$drive"
printf 'outside' >"$tmp/outside.txt"
ln -s "$tmp/outside.txt" "$drive/zermin/LINK.DAT"
status=0
"$gradebook" --drive-c "$drive" --export link >/dev/null 2>&1 || status=$?
[ "$status" = 1 ] || fail "--export through a link: status $status"
"$gradebook" --drive-c "$drive" --import "$tmp/new.csv" --class link --weights 30,30,40 \
  --replace 2>/dev/null || true
[ "$(cat "$tmp/outside.txt")" = outside ] || fail "the file outside drive C was written"
echo "links not followed"

# ---- A read-only drive C (a CD, a write-protected stick) ------------------------
# Copied from a DOS disk: upper-case names. What only reads works; what
# writes says why in one line, status 1, and nothing changes.
read_only_drive() {
  local src="$tmp/disk" ro="$tmp/ro" class status
  fresh_drive "$src"
  mv "$src/zermin" "$src/ZERMIN"
  mv "$src/ZERMIN/TARIH.dat" "$src/ZERMIN/TARIH.DAT"
  mv "$src/ZERMIN/yuzde1.dat" "$src/ZERMIN/YUZDE1.DAT"
  mkdir -p "$ro"
  disks_on_read_only "$src" "$ro" "$gradebook" --drive-c "$ro" --export tarih \
    >"$tmp/out.csv" 2>"$tmp/err" || fail "--export on a read-only drive: $(cat "$tmp/err")"
  grep -q $'^ALI,KAYA,1,10,20,30,17.50\r$' "$tmp/out.csv" || fail "--export: $(cat "$tmp/out.csv")"
  [ ! -s "$tmp/err" ] || fail "--export on a read-only drive said: $(cat "$tmp/err")"
  for class in tarih yeni; do
    status=0
    disks_on_read_only "$src" "$ro" "$gradebook" --drive-c "$ro" --import "$tmp/new.csv" \
      --class "$class" --weights 30,30,40 --replace 2>"$tmp/err" || status=$?
    [ "$status" = 1 ] || fail "--import $class on a read-only drive: status $status"
    case "$(cat "$tmp/err")" in
      "gradebook: cannot write $ro/ZERMIN/"*": Read-only file system") ;;
      *) fail "--import $class on a read-only drive: $(cat "$tmp/err")" ;;
    esac
  done
  cmp -s "$src/ZERMIN/TARIH.DAT" "$old/zermin/TARIH.dat" || fail "the read-only class changed"
  cmp -s "$src/ZERMIN/YUZDE1.DAT" "$old/zermin/yuzde1.dat" || fail "the read-only weights changed"
  echo "read-only drive C: read, and writes refused"
}
if [ "$DISKS_RO" = yes ]; then read_only_drive; else echo "not run: a read-only drive C: $DISKS_RO"; fi

# ---- Files the user may not write -------------------------------------------------
# The folder is writable; what decides is whether the user of the cases (as
# root: nobody) may write the class file and the weights file: files of
# another user (root's) by their modes for others, the user's own read-only
# files by their modes for the owner. Each row: whose the files are, the
# class file's mode, the weights file's, and the file refused (or ok).
replace_as_user() {  # replace_as_user WHOSE CLASS_MODE WEIGHTS_MODE WANT
  local status=0
  fresh_drive "$drive"
  chmod 777 "$drive" "$drive/zermin"
  disks_give "$1" "$2" "$drive/zermin/TARIH.dat"
  disks_give "$1" "$3" "$drive/zermin/yuzde1.dat"
  cp -a "$drive" "$tmp/before"
  "${DISKS_AS[@]}" "$DISKS_BIN/gradebook" --drive-c "$drive" --import "$tmp/new.csv" \
    --class tarih --weights 30,30,40 --replace 2>"$tmp/err" || status=$?
  case "$4" in
    ok)
      [ "$status" = 0 ] || fail "$1 $2/$3: $(cat "$tmp/err")"
      cmp -s "$drive/zermin/TARIH.dat" "$new/zermin/TARIH.dat" || fail "$1 $2/$3: not replaced" ;;
    *)
      [ "$status" = 1 ] || fail "$1 $2/$3: status $status"
      [ "$(cat "$tmp/err")" = "gradebook: cannot write $drive/zermin/$4: Permission denied" ] ||
        fail "$1 $2/$3: $(cat "$tmp/err")"
      diff -r "$tmp/before" "$drive" >/dev/null || fail "$1 $2/$3: drive C changed"
      [ "$(stat -c %a "$drive/zermin/TARIH.dat")" = "$2" ] || fail "$1 $2/$3: the mode changed" ;;
  esac
  rm -rf "$tmp/before"
}
declare -A said=()
while read -r whose class_mode weights_mode want; do
  can=DISKS_${whose^^}
  if [ "${!can}" = yes ]; then
    replace_as_user "$whose" "$class_mode" "$weights_mode" "$want"
  elif [ -z "${said[$whose]:-}" ]; then
    echo "not run: the $whose cases: ${!can}"
    said[$whose]=1
  fi
done <<'CASES'
other 444 666 TARIH.dat
other 644 666 TARIH.dat
other 666 644 yuzde1.dat
other 666 666 ok
own 444 644 TARIH.dat
own 644 444 yuzde1.dat
own 466 644 TARIH.dat
own 644 644 ok
CASES
# Reading files the user may not write needs no more than reading them.
if [ "$DISKS_OWN" = yes ]; then
  fresh_drive "$drive"
  chmod 444 "$drive/zermin/TARIH.dat" "$drive/zermin/yuzde1.dat"
  "${DISKS_AS[@]}" "$DISKS_BIN/gradebook" --drive-c "$drive" --export tarih >"$tmp/out.csv" \
    2>"$tmp/err" || fail "--export of read-only files: $(cat "$tmp/err")"
  grep -q '17.50' "$tmp/out.csv" || fail "--export of read-only files found no weights"
  echo "files the user may not write: read, and not replaced"
else
  echo "not run: the --export of read-only files: $DISKS_OWN"
fi
