# The file paths of a class of 32,767 records (1.1 MB) beside their
# baselines, on one disk in one run: the delete's rewrite against a copy of
# the class file with `dd conv=fsync`, `gradebook --import` of a 32,767-row
# roster against `cat` of that roster into the same folder, the delete
# form's search to the last record against 3 ms; and, in process, what
# --import reads and checks before it writes (beside the same cat) and what
# it writes once the roster is read (beside the same dd). Medians of RUNS
# runs.
#   bash bench/files.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "${1:?usage: files.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-15}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/velkora-bench-files.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# Median wall time of a command, in milliseconds.
median_ms() {
  local i start times=()
  for i in $(seq "$runs"); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    times+=($(( $(date +%s%N) - start )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{t[NR]=$1} END {printf "%.2f", t[int((NR+1)/2)]/1e6}'
}

python3 - "$tmp/roster.csv" <<'PY'
import sys
with open(sys.argv[1], "w") as out:
    out.write("Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\n")
    def letters(n):  # names take letters only
        text = ""
        while True:
            text, n = chr(97 + n % 26) + text, n // 26
            if n == 0:
                return text
    for i in range(32767):
        out.write("ad%s,soyad%s,%d,%d,50,75\n" % (letters(i), letters(i % 100), 1000000 + i, i % 101))
PY
drive="$tmp/c"
"$build/gradebook" --drive-c "$drive" --import "$tmp/roster.csv" --class buyuk --weights 30,30,40
class="$drive/zermin/BUYUK.dat"

dd_ms=$(median_ms dd if="$class" of="$drive/copy.dat" bs=1M conv=fsync)
cat_ms=$(median_ms sh -c 'exec cat "$0" >"$1"' "$tmp/roster.csv" "$drive/copy.csv")
import_ms=$(median_ms "$build/gradebook" --drive-c "$drive" --import "$tmp/roster.csv" \
  --class buyuk --weights 30,30,40 --replace)
BENCH_FILES_DIR="$tmp" "$build/bench_files" --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null >"$tmp/in.csv"
in_process() {  # the median of a benchmark, in ms
  awk -F, -v name="\"$1_median\"" '$1 == name {printf "%.2f", $3}' "$tmp/in.csv"
}
rewrite_ms=$(in_process BM_DeleteRewrite)
search_ms=$(in_process BM_DeleteSearch)
write_ms=$(in_process BM_ImportWrite)
read_ms=$(in_process BM_ImportRead)

printf '%-34s %10s %10s %8s %8s\n' "32,767 records ($(stat -c %s "$class") bytes)" "ms" \
  "baseline" "ratio" "target"
row() {  # row NAME MS BASELINE_MS TARGET_RATIO
  awk -v n="$1" -v t="$2" -v b="$3" -v r="$4" \
    'BEGIN {printf "%-34s %10.2f %10.2f %7.2fx %7sx\n", n, t, b, t / b, r}'
}
row "delete's rewrite vs dd conv=fsync" "$rewrite_ms" "$dd_ms" 3
row "--import vs cat" "$import_ms" "$cat_ms" 3
row "  its read and checks vs cat" "$read_ms" "$cat_ms" 3
row "  its write vs dd conv=fsync" "$write_ms" "$dd_ms" 3
row "delete's search vs 3 ms" "$search_ms" 3 1
