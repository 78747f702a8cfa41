# One writer per drive C, with real programs on one drive: two --import
# commands started together, round after round, leave every class whole
# (its own roster and its own weights, or not made at all with the refusal
# line); --import beside another program holding the lock waits, then
# refuses with one line and status 1, while --list, --export and --report go
# on and leave an interrupted put to the holder; a holder killed with
# SIGKILL lets go by itself.
#   bash one_writer.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: one_writer.sh BUILD_DIR}" && pwd)
gradebook="$build/gradebook"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/velkora-one-writer.XXXXXX")
holder=""
cleanup() {
  if [ -n "$holder" ]; then kill -KILL "$holder" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
command -v python3 >/dev/null || fail "python3 is missing (scripts/install-packages installs it)"
[ -x "$gradebook" ] || fail "$gradebook is not built"

# The size of the rosters that mixed two classes in about one round of three.
students=29000
roster() {  # roster FILE FIRST_NAME COUNT
  python3 - "$@" <<'PY'
import sys
path, name, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
with open(path, "w") as out:
    out.write("Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\n")
    for i in range(1, count + 1):
        out.write(f"{name},kaya,{i},10,20,30\n")
PY
}
roster "$tmp/aaa.csv" aaa "$students"
roster "$tmp/bbb.csv" bbb "$students"
roster "$tmp/old.csv" eski 3
refusal_of() {  # the one line a refused --import gives on DRIVE
  echo "gradebook: drive C $1 is open in another gradebook (a window or an import); waited 5 seconds, nothing was written"
}

# The class NAME on DRIVE after an import that ended with STATUS and said
# ERR: made whole from its own roster (FIRST NAME in capitals on every row)
# with its weights, or, refused, as it was before (BEFORE: its --list line or
# "none").
#   check_class DRIVE NAME FIRST WEIGHTS STATUS ERR BEFORE
check_class() {
  local drive=$1 name=$2 first=$3 weights=$4 status=$5 err=$6 before=$7 line rows names
  line=$("$gradebook" --drive-c "$drive" --list | grep "^$name:" || echo none)
  if [ "$status" = 1 ] && [ "$(cat "$err")" = "$(refusal_of "$drive")" ]; then
    [ "$line" = "$before" ] || fail "$name refused, yet changed: $line"
    return
  fi
  [ "$status" = 0 ] || fail "$name: status $status: $(cat "$err")"
  [ "$line" = "$name: $students students, weights $weights" ] || fail "$name: $line"
  rows=$("$gradebook" --drive-c "$drive" --export "$name" | tail -n +2)
  names=$(cut -d, -f1 <<<"$rows" | sort -u)
  [ "$names" = "$first" ] || fail "$name holds students of another class: $(tr '\n' ' ' <<<"$names")"
  [ "$(wc -l <<<"$rows")" = "$students" ] || fail "$name: $(wc -l <<<"$rows") rows"
}

# Two imports at once on DRIVE, then both classes checked and no temporary
# file left. BEFORE_A and BEFORE_B are the classes' --list lines before.
#   two_at_once DRIVE BEFORE_A BEFORE_B [--replace]
two_at_once() {
  local drive=$1 before_a=$2 before_b=$3 pa pb sa=0 sb=0
  shift 3
  "$gradebook" --drive-c "$drive" --import "$tmp/aaa.csv" --class aaa --weights 41,40,19 "$@" \
    2>"$tmp/a.err" &
  pa=$!
  "$gradebook" --drive-c "$drive" --import "$tmp/bbb.csv" --class bbb --weights 30,30,40 "$@" \
    2>"$tmp/b.err" &
  pb=$!
  wait "$pa" || sa=$?
  wait "$pb" || sb=$?
  check_class "$drive" AAA AAA 41,40,19 "$sa" "$tmp/a.err" "$before_a"
  check_class "$drive" BBB BBB 30,30,40 "$sb" "$tmp/b.err" "$before_b"
  local left
  left=$(ls "$drive/zermin" | grep -iv '^\(AAA\|BBB\|yuzde1\)\.dat$' || true)
  [ -z "$left" ] || fail "left behind: $left"
}

# ---- Two new classes at once, 60 rounds ------------------------------------
for round in $(seq 60); do
  two_at_once "$tmp/new-$round" none none
  rm -rf "$tmp/new-$round"
done

# ---- Two replaces at once, 30 rounds ---------------------------------------
old_line() { echo "$1: 3 students, weights 50,25,25"; }
for round in $(seq 30); do
  drive="$tmp/replace-$round"
  for class in aaa bbb; do
    "$gradebook" --drive-c "$drive" --import "$tmp/old.csv" --class "$class" --weights 50,25,25
  done
  two_at_once "$drive" "$(old_line AAA)" "$(old_line BBB)" --replace
  rm -rf "$drive"
done

# ---- Another program holds the lock ----------------------------------------
# A program of another kind (or another machine's) holding the lock file:
# a POSIX lock meets the open-file-description lock gradebook takes.
drive="$tmp/held"
"$gradebook" --drive-c "$drive" --import "$tmp/old.csv" --class eski --weights 50,25,25
# A put whose journal was cut short, waiting for the writer.
printf 'cut' >"$drive/zermin/degisim.log"
python3 - "$drive/.gradebook.lock" >"$tmp/holder.out" <<'PY' &
import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDWR)
fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
print("held", flush=True)
time.sleep(300)
PY
holder=$!
for _ in $(seq 300); do
  [ -s "$tmp/holder.out" ] && break
  kill -0 "$holder" 2>/dev/null || fail "the holder ended: $(cat "$tmp/holder.out")"
  sleep 0.1
done
[ "$(cat "$tmp/holder.out")" = held ] || fail "the holder did not take the lock"

status=0
"$gradebook" --drive-c "$drive" --import "$tmp/aaa.csv" --class aaa --weights 41,40,19 \
  2>"$tmp/held.err" || status=$?
[ "$status" = 1 ] || fail "--import beside the holder: status $status"
[ "$(cat "$tmp/held.err")" = "$(refusal_of "$drive")" ] || fail "--import said: $(cat "$tmp/held.err")"
[ ! -e "$drive/zermin/AAA.dat" ] || fail "the refused import made its class"
[ "$(LC_ALL=C ls "$drive/zermin")" = "$(printf 'ESKI.dat\ndegisim.log\nyuzde1.dat')" ] ||
  fail "the refused import left: $(ls "$drive/zermin")"
# The readers go on, and leave the journal to the writer.
[ "$("$gradebook" --drive-c "$drive" --list)" = "ESKI: 3 students, weights 50,25,25" ] ||
  fail "--list beside the holder"
"$gradebook" --drive-c "$drive" --export eski >"$tmp/eski.csv" || fail "--export beside the holder"
[ "$(wc -l <"$tmp/eski.csv")" = 4 ] || fail "--export: $(cat "$tmp/eski.csv")"
"$gradebook" --drive-c "$drive" --report eski --output "$tmp/eski.html" ||
  fail "--report beside the holder"
[ -e "$drive/zermin/degisim.log" ] || fail "a reader finished the holder's put"

# Killed, the holder lets go: the next writer gets the lock.
kill -KILL "$holder"
wait "$holder" 2>/dev/null || true
holder=""
"$gradebook" --drive-c "$drive" --import "$tmp/aaa.csv" --class aaa --weights 41,40,19 ||
  fail "--import after the holder was killed"
[ ! -e "$drive/zermin/degisim.log" ] || fail "the writer left the cut journal"
"$gradebook" --drive-c "$drive" --list | grep -qx "AAA: $students students, weights 41,40,19" ||
  fail "AAA after the holder: $("$gradebook" --drive-c "$drive" --list)"
echo "one_writer.sh: 90 rounds of two imports at once kept every class whole; a held drive C refused the writer, not the readers"
