#!/usr/bin/env bash
# `gradebook --export` of a class of 32,767 records (Turkish names of full
# length, grades spread over 0-100, weights 30,30,40) to the standard output
# beside `cat` of the same CSV bytes, both into a file of the same folder,
# and with --output (a whole file, synced before it takes the name) beside
# `dd conv=fsync` of the same bytes: medians of RUNS runs, interleaved, and
# their ratios, with the load average of the machine.
# With valgrind present, the instructions a row by callgrind: the export of
# the whole class less the export of a class of one row (the start).
#   bash bench/export.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "${1:?usage: export.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-15}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/velkora-bench-export.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
rows=32767

# The wall time of a command in nanoseconds, its output thrown away.
wall_ns() {
  local start
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  echo $(($(date +%s%N) - start))
}

# The median of the numbers on the standard input, in milliseconds.
median_ms() { sort -n | awk '{t[NR]=$1} END {printf "%.2f", t[int((NR+1)/2)]/1e6}'; }

# A class file of N records and its weights record, in drive C at DIR.
make_class() {
  python3 - "$1" "$2" <<'PY'
import os, struct, sys
root, count = sys.argv[1], int(sys.argv[2])
os.makedirs(os.path.join(root, "zermin"), exist_ok=True)
seed, out = 12345, bytearray()
for i in range(count):
    grades = []
    for _ in range(3):
        seed = (seed * 1103515245 + 12345) & 0xFFFFFFFF
        grades.append((seed >> 16) % 101)
    out += (b"\x9fULE%05d" % (i % 100000)).ljust(10, b"\0")
    out += (b"\x87A\xa7LAR%03d" % (i % 1000)).ljust(10, b"\0")
    out += struct.pack("<hhh", *grades) + (b"%07d" % i).ljust(8, b"\0")
with open(os.path.join(root, "zermin", "BUYUK.dat"), "wb") as f:
    f.write(out)
with open(os.path.join(root, "zermin", "yuzde1.dat"), "wb") as f:
    f.write(struct.pack("<hhh", 30, 30, 40) + b"BUYUK.dat".ljust(12, b"\0"))
PY
}

make_class "$tmp/c" "$rows"
make_class "$tmp/one" 1
"$build/gradebook" --drive-c "$tmp/c" --export buyuk --output "$tmp/roster.csv"

# Each side started the same way (a shell that execs it, its output into a
# file of the same folder), the four interleaved run by run, so that a change
# of the machine's load falls on all of them alike.
: >"$tmp/cat.ns" >"$tmp/stdout.ns" >"$tmp/dd.ns" >"$tmp/output.ns"
for _ in $(seq "$runs"); do
  wall_ns sh -c 'exec cat "$0" >"$1"' "$tmp/roster.csv" "$tmp/copy.csv" >>"$tmp/cat.ns"
  wall_ns sh -c 'exec "$0" --drive-c "$1" --export buyuk >"$2"' "$build/gradebook" \
    "$tmp/c" "$tmp/stdout.csv" >>"$tmp/stdout.ns"
  wall_ns sh -c 'exec dd if="$0" of="$1" bs=1M conv=fsync' "$tmp/roster.csv" \
    "$tmp/copy.csv" >>"$tmp/dd.ns"
  wall_ns sh -c 'exec "$0" --drive-c "$1" --export buyuk --output "$2"' "$build/gradebook" \
    "$tmp/c" "$tmp/out.csv" >>"$tmp/output.ns"
done
for side in cat stdout dd output; do
  declare "${side}_ms=$(median_ms <"$tmp/$side.ns")"
done
for f in stdout out; do
  cmp -s "$tmp/roster.csv" "$tmp/$f.csv" || { echo "the exports differ" >&2; exit 1; }
done

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); medians of $runs runs"
printf '%-34s %10s %10s %8s %8s\n' "$rows rows ($(stat -c %s "$tmp/roster.csv") bytes)" "ms" \
  "baseline" "ratio" "target"
row() {  # row NAME MS BASELINE_MS TARGET_RATIO
  awk -v n="$1" -v t="$2" -v b="$3" -v r="$4" \
    'BEGIN {printf "%-34s %10.2f %10.2f %7.2fx %7sx\n", n, t, b, t / b, r}'
}
row "--export >file vs cat >file" "$stdout_ms" "$cat_ms" 2
row "--export --output vs dd fsync" "$output_ms" "$dd_ms" 2

command -v valgrind >/dev/null || exit 0
# The instructions callgrind counted for an export of the class at DIR.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$tmp/cg.out" "$build/gradebook" \
    --drive-c "$1" --export buyuk --output "$tmp/cg.csv" 2>&1 |
    awk '/Collected :/ {print $NF}'
}
whole=$(instructions "$tmp/c")
start=$(instructions "$tmp/one")
awk -v w="$whole" -v s="$start" -v n="$rows" \
  'BEGIN {printf "%-34s %10.0f %10s %8s %8s\n", "instructions a row (callgrind)", (w - s) / (n - 1), "", "", "<= 1500"}'
