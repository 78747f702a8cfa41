# The start that finishes an interrupted replace, and the calls that fail
# under a command: an error at every call of the finishing start, a write by
# a start that could not finish, a failed fstat or getdents64 at every call
# of a replace, a read-only drive C with a replace waiting, a record of a
# replace that is a pipe or a huge sparse file.
# Runs as any user (tests/disks.sh); a case this user cannot have says so.
#   bash recovery.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../disks.sh"
build=$(cd "${1:?usage: recovery.sh BUILD_DIR}" && pwd)
gradebook="$build/gradebook"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/velkora-recovery.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in strace python3 mount unshare timeout; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-packages installs it)"
done
[ -x "$gradebook" ] || fail "$gradebook is not built"
disks_init "$tmp/bin" "$gradebook"

roster() {  # roster FILE FIRST_NAME COUNT
  { echo "Ad,Soyad,Ogr No,Vize 1,Vize 2,Final"
    for i in $(seq "$3"); do echo "$2,kaya,$i,10,20,30"; done; } >"$1"
}
roster "$tmp/old.csv" ali 3
roster "$tmp/new.csv" zeki 5
roster "$tmp/veli.csv" veli 2
"$gradebook" --drive-c "$tmp/template" --import "$tmp/veli.csv" --class veli --weights 10,20,70
"$gradebook" --drive-c "$tmp/template" --import "$tmp/old.csv" --class tarih --weights 50,25,25
fresh_drive() {  # fresh_drive DIR
  rm -rf "$1"
  cp -a "$tmp/template" "$1"
}
replace_new() {  # replace_new DRIVE [gradebook prefix...]
  local drive=$1
  shift
  "$@" "$gradebook" --drive-c "$drive" --import "$tmp/new.csv" --class tarih --weights 30,30,40 \
    --replace
}
start_on() {  # start_on DRIVE [gradebook prefix...]: a start that only reads
  local drive=$1
  shift
  "$@" "$gradebook" --drive-c "$drive" --list
}
old="$tmp/old" new="$tmp/new"
fresh_drive "$old"
fresh_drive "$new"
replace_new "$new"
# The listing each whole pair gives.
start_on "$old" >"$tmp/list-old"
start_on "$new" >"$tmp/list-new"
grep -q '^VELI: 2 students, weights 10,20,70$' "$tmp/list-new" || fail "$(cat "$tmp/list-new")"

watch_of() {  # the -P options of strace for a drive's data files
  local f
  for f in "$1" "$1/zermin" "$1/zermin/"{TARIH.dat,VELI.dat,yuzde1.dat,yuzde2.dat,degisim.dat,degisim.log}; do
    printf '%s\n' -P "$f"
  done
}
# "old" or "new" when the drive holds that whole pair and no record of a
# replace; else what it holds.
pair_of() {  # pair_of DRIVE
  local drive=$1 class=other weights=other
  cmp -s "$drive/zermin/TARIH.dat" "$old/zermin/TARIH.dat" && class=old
  cmp -s "$drive/zermin/TARIH.dat" "$new/zermin/TARIH.dat" && class=new
  cmp -s "$drive/zermin/yuzde1.dat" "$old/zermin/yuzde1.dat" && weights=old
  cmp -s "$drive/zermin/yuzde1.dat" "$new/zermin/yuzde1.dat" && weights=new
  cmp -s "$drive/zermin/VELI.dat" "$old/zermin/VELI.dat" || class="$class, VELI changed"
  if [ "$class" != "$weights" ]; then
    echo "$weights weights, $class class"
  elif [ -e "$drive/zermin/degisim.log" ]; then
    echo "$class, the record left"
  else
    echo "$class"
  fi
}
# The calls of a command, one line per call ("rename 1", "rename 2").
points_of() {  # points_of DRIVE COMMAND [CALL]
  local drive=$1
  mapfile -t watch < <(watch_of "$drive")
  "$2" "$drive" strace -f -qq -o "$tmp/calls" "${watch[@]}" ${3:+-e trace="$3"} >/dev/null 2>&1 ||
    true
  sed -n 's/^[0-9]* *\([a-z0-9_]*\)(.*/\1/p' "$tmp/calls" | sort | uniq -c |
    while read -r total call; do seq "$total" | sed "s/^/$call /"; done
}
# The command with EIO at the Nth call of a kind on the drive's data files;
# its status, and its stderr in DRIVE.err.
failed_at() {  # failed_at DRIVE CALL N COMMAND
  local drive=$1 status=0
  mapfile -t watch < <(watch_of "$drive")
  "$4" "$drive" strace -f -qq -o /dev/null "${watch[@]}" -e inject="$2":error=EIO:when="$3" \
    >"$drive.out" 2>"$drive.err" || status=$?
  echo "$status"
}
export -f fresh_drive replace_new start_on watch_of pair_of failed_at
export tmp old new gradebook

# ---- An error at each call of the start that finishes a replace --------------
# The replace killed before its first move (renameat2) and between its two
# moves (rename); then a start with EIO at one of its calls. What it lists
# is the new pair whole, or it fails with a line; a start that did not finish
# says so and leaves the record; the next start finishes the replace.
recovery_point() {  # recovery_point KILL CALL N
  local drive="$tmp/r-$1-$2-$3" status pair at="kill at $1, EIO at $2 #$3"
  fresh_drive "$drive"
  mapfile -t watch < <(watch_of "$drive")
  replace_new "$drive" strace -f -qq -o /dev/null "${watch[@]}" \
    -e inject="$1":signal=KILL:when=1 >/dev/null 2>&1 && { echo "torn: not killed"; return; }
  status=$(failed_at "$drive" "$2" "$3" start_on)
  pair=$(pair_of "$drive")
  if [ "$status" -gt 1 ] || { [ "$status" = 1 ] && [ ! -s "$drive.err" ]; }; then
    echo "torn: $at: status $status: $(head -c 300 "$drive.err")"
  elif [ "$status" = 0 ] && ! cmp -s "$drive.out" "$tmp/list-new"; then
    echo "torn: $at: listed $(tr '\n' ' ' <"$drive.out")"
  elif [ "$status" = 0 ] && [ "$pair" != new ] && ! grep -q 'interrupted change' "$drive.err"; then
    echo "torn: $at: $pair without a word: $(head -c 300 "$drive.err")"
  elif ! start_on "$drive" >"$drive.out" 2>"$drive.err" || [ "$(pair_of "$drive")" != new ]; then
    echo "torn: $at: then $(pair_of "$drive")"
  elif ! cmp -s "$drive.out" "$tmp/list-new" || [ -s "$drive.err" ]; then
    echo "torn: $at: then listed $(cat "$drive.out" "$drive.err")"
  else
    echo "ok"
  fi
  rm -rf "$drive" "$drive.out" "$drive.err"
}
export -f recovery_point
for kill in renameat2 rename; do
  drive="$tmp/probe"
  fresh_drive "$drive"
  mapfile -t watch < <(watch_of "$drive")
  replace_new "$drive" strace -f -qq -o /dev/null "${watch[@]}" \
    -e inject="$kill":signal=KILL:when=1 >/dev/null 2>&1 && fail "the replace was not killed at $kill"
  points_of "$drive" start_on | sed "s/^/$kill /"
done >"$tmp/recovery-points"
xargs -P 4 -L 1 bash -c 'recovery_point "$0" "$1" "$2"' <"$tmp/recovery-points" >"$tmp/results"
if grep -v '^ok$' "$tmp/results"; then fail "a start that failed lost the replace"; fi
[ "$(wc -l <"$tmp/results")" -ge 20 ] || fail "only $(wc -l <"$tmp/results") calls"
echo "an error at each call of a finishing start: $(wc -l <"$tmp/results") calls, the new pair each time"

# ---- A write by the start that could not finish a replace ----------------------
# EIO at every move of the finishing start, then the command's own import of
# another class: refused with a line (the replace's files stay as they are),
# and the next start finishes the replace with nothing lost.
drive="$tmp/w"
fresh_drive "$drive"
mapfile -t watch < <(watch_of "$drive")
replace_new "$drive" strace -f -qq -o /dev/null "${watch[@]}" \
  -e inject=renameat2:signal=KILL:when=1 >/dev/null 2>&1 && fail "the replace was not killed"
status=0
strace -f -qq -o /dev/null -e inject=rename,renameat2:error=EIO "$gradebook" --drive-c "$drive" \
  --import "$tmp/veli.csv" --class yeni --weights 10,20,70 >/dev/null 2>"$tmp/err" || status=$?
[ "$status" = 1 ] || fail "an import beside a waiting replace: status $status: $(cat "$tmp/err")"
grep -q 'interrupted change of class TARIH could not be finished' "$tmp/err" &&
  grep -q 'cannot write .*YENI.dat' "$tmp/err" || fail "an import beside a waiting replace: $(cat "$tmp/err")"
[ ! -e "$drive/zermin/YENI.dat" ] || fail "an import beside a waiting replace wrote its class"
start_on "$drive" >"$tmp/got" 2>"$tmp/err"
[ "$(pair_of "$drive")" = new ] && cmp -s "$tmp/got" "$tmp/list-new" ||
  fail "after an import beside a waiting replace: $(pair_of "$drive"): $(cat "$tmp/got" "$tmp/err")"
echo "a write by a start that could not finish a replace: refused and said, the replace kept"

# ---- A failed fstat or getdents64 at each call of a replace ------------------
# A length that cannot be read is no length, a folder that cannot be read is
# no empty folder: the replace succeeds whole (VELI keeps its weights) or
# fails with one line and the old pair stays; it never aborts.
replace_point() {  # replace_point CALL N
  local drive="$tmp/f-$1-$2" status pair
  fresh_drive "$drive"
  status=$(failed_at "$drive" "$1" "$2" replace_new)
  start_on "$drive" >/dev/null 2>&1 || true
  pair=$(pair_of "$drive")
  case "$status:$pair" in
    0:new | 1:old)
      if [ "$status" = 1 ] && [ "$(wc -l <"$drive.err")" != 1 ]; then
        echo "torn: $1 #$2: $(cat "$drive.err")"
      else
        echo "ok $pair"
      fi ;;
    *) echo "torn: $1 #$2: status $status, $pair: $(head -c 300 "$drive.err")" ;;
  esac
  rm -rf "$drive" "$drive.out" "$drive.err"
}
export -f replace_point
drive="$tmp/probe"
for call in newfstatat getdents64; do
  fresh_drive "$drive"
  points_of "$drive" replace_new "$call"
done >"$tmp/replace-points"
grep -q '^getdents64 ' "$tmp/replace-points" || fail "the replace reads no folder"
xargs -P 4 -L 1 bash -c 'replace_point "$0" "$1"' <"$tmp/replace-points" >"$tmp/results"
if grep -v '^ok' "$tmp/results"; then fail "a failed call lost data"; fi
grep -q '^ok old' "$tmp/results" || fail "no failed call failed the replace"
echo "a failed fstat or getdents64 at each of $(wc -l <"$tmp/results") calls: the new pair or the old"

# The commands that read: a failed call is said (status 1), never a wrong
# answer with status 0, never an abort.
for command in "--list" "--export tarih" "--report tarih --output -"; do
  read_command() {  # read_command DRIVE [prefix...]
    local drive=$1
    shift
    # shellcheck disable=SC2086
    "$@" "$gradebook" --drive-c "$drive" $command
  }
  fresh_drive "$drive"
  read_command "$drive" >"$tmp/want"
  for call in newfstatat getdents64; do
    points_of "$drive" read_command "$call" >"$tmp/read-points"
    while read -r kind n; do
      mapfile -t watch < <(watch_of "$drive")
      status=0
      read_command "$drive" strace -f -qq -o /dev/null "${watch[@]}" \
        -e inject="$kind":error=EIO:when="$n" >"$tmp/got" 2>"$tmp/err" || status=$?
      case "$status" in
        0) cmp -s "$tmp/got" "$tmp/want" || fail "$command, EIO at $kind #$n: another answer" ;;
        1) [ -s "$tmp/err" ] || fail "$command, EIO at $kind #$n: status 1 without a word" ;;
        *) fail "$command, EIO at $kind #$n: status $status: $(head -c 300 "$tmp/err")" ;;
      esac
    done <"$tmp/read-points"
  done
done
echo "the commands that read: a failed call is an answer or a line, never an abort"

# ---- A record of a replace that is not a small regular file --------------------
# A pipe (no writer: an open for reading would wait for ever) and a sparse
# file of 64 GB (read whole it would not fit): set aside with a line.
for kind in pipe sparse; do
  fresh_drive "$drive"
  case $kind in
    pipe) mkfifo "$drive/zermin/degisim.log" ;;
    sparse) truncate -s 64G "$drive/zermin/degisim.log" ;;
  esac
  status=0
  timeout 20 "$gradebook" --drive-c "$drive" --list >"$tmp/got" 2>"$tmp/err" || status=$?
  [ "$status" = 0 ] || fail "a $kind record: status $status: $(cat "$tmp/err")"
  cmp -s "$tmp/got" "$tmp/list-old" || fail "a $kind record: $(cat "$tmp/got")"
  grep -qF "$drive/zermin/degisim.log is " "$tmp/err" && grep -qF "set aside as" "$tmp/err" ||
    fail "a $kind record: $(cat "$tmp/err")"
  [ ! -e "$drive/zermin/degisim.log" ] || fail "a $kind record stays"
  "$gradebook" --drive-c "$drive" --list 2>"$tmp/err" >/dev/null
  [ ! -s "$tmp/err" ] || fail "a $kind record, the next start: $(cat "$tmp/err")"
done
echo "a record of a replace that is a pipe or a sparse file: set aside"

# ---- A read-only drive C with a replace waiting ----------------------------------
# Killed before the first move and between the two: the commands that read
# give the new pair whole and say that the change waits.
read_only_waiting() {
  local kill ro="$tmp/ro" src="$tmp/src"
  mkdir -p "$ro"
  for kill in renameat2 rename; do
    fresh_drive "$src"
    mapfile -t watch < <(watch_of "$src")
    replace_new "$src" strace -f -qq -o /dev/null "${watch[@]}" \
      -e inject="$kill":signal=KILL:when=1 >/dev/null 2>&1 && fail "not killed at $kill"
    disks_on_read_only "$src" "$ro" "$gradebook" --drive-c "$ro" --list >"$tmp/got" 2>"$tmp/err" ||
      fail "--list on a read-only drive, killed at $kill: $(cat "$tmp/err")"
    cmp -s "$tmp/got" "$tmp/list-new" || fail "killed at $kill, read-only: $(cat "$tmp/got")"
    grep -q 'interrupted change of class TARIH waits for a writable drive C' "$tmp/err" ||
      fail "killed at $kill, read-only: $(cat "$tmp/err")"
    disks_on_read_only "$src" "$ro" "$gradebook" --drive-c "$ro" --export tarih >"$tmp/got" \
      2>/dev/null || fail "--export on a read-only drive, killed at $kill"
    grep -q $'^ZEKI,KAYA,5,10,20,30,21.00\r$' "$tmp/got" || fail "killed at $kill: $(cat "$tmp/got")"
    [ -e "$src/zermin/degisim.log" ] || fail "killed at $kill: the record went"
    start_on "$src" >/dev/null 2>&1
    [ "$(pair_of "$src")" = new ] || fail "killed at $kill, writable again: $(pair_of "$src")"
  done
  echo "a read-only drive C with a replace waiting: read as the new pair, and said"
}
if [ "$DISKS_RO" = yes ]; then read_only_waiting; else echo "not run: a read-only drive C: $DISKS_RO"; fi
