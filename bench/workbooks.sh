# Workbooks at the size of the largest class (32,767 records): `gradebook
# --export --xlsx` against 300 ms, and `gradebook --import` of a 32,767-row
# xlsx (the program's own, and LibreOffice's when soffice is there) against
# the import of the same roster as CSV (3x at most). Medians of RUNS runs;
# the imports are timed in turn, one of each a round, every file made
# beforehand, so that what else the machine does weighs on each alike.
#   bash bench/workbooks.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "${1:?usage: workbooks.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-9}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/velkora-bench-workbooks.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
gb="$build/gradebook"

# The wall time of a command, in nanoseconds.
wall_ns() {
  local start
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  echo $(( $(date +%s%N) - start ))
}

# The median of numbers given one a line, in milliseconds.
median_ms() {
  sort -n | awk '{t[NR]=$1} END {printf "%.2f", t[int((NR+1)/2)]/1e6}'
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
        out.write("ad%s,soyad%s,%07d,%d,50,75\n" % (letters(i), letters(i % 100), i, i % 101))
PY
drive="$tmp/c"
"$gb" --drive-c "$drive" --import "$tmp/roster.csv" --class buyuk --weights 30,30,40
"$gb" --drive-c "$drive" --export buyuk --xlsx --output "$tmp/own.xlsx"
import_ns() {
  wall_ns "$gb" --drive-c "$drive" --import "$1" --class buyuk --weights 30,30,40 --replace
}
rosters=("$tmp/roster.csv" "$tmp/own.xlsx")
if command -v soffice >/dev/null; then
  soffice -env:UserInstallation="file://$tmp/profile" --headless --convert-to xlsx \
    --outdir "$tmp/lo" "$tmp/roster.csv" >/dev/null 2>&1
  rosters+=("$tmp/lo/roster.xlsx")
fi
for i in $(seq "$runs"); do
  wall_ns "$gb" --drive-c "$drive" --export buyuk --xlsx --output "$tmp/out.xlsx" >>"$tmp/export.ns"
done
for i in $(seq "$runs"); do
  for r in "${!rosters[@]}"; do import_ns "${rosters[$r]}" >>"$tmp/import$r.ns"; done
done
export_ms=$(median_ms <"$tmp/export.ns")
csv_ms=$(median_ms <"$tmp/import0.ns")

printf '%-40s %10s %10s %8s %8s\n' "32,767 records" "ms" "baseline" "ratio" "target"
row() {  # row NAME MS BASELINE_MS TARGET_RATIO
  awk -v n="$1" -v t="$2" -v b="$3" -v r="$4" \
    'BEGIN {printf "%-40s %10.2f %10.2f %7.2fx %7sx\n", n, t, b, t / b, r}'
}
row "--export --xlsx vs 300 ms" "$export_ms" 300 1
row "--import of its xlsx vs of its CSV" "$(median_ms <"$tmp/import1.ns")" "$csv_ms" 3
if [[ ${#rosters[@]} -gt 2 ]]; then
  row "--import of LibreOffice's xlsx vs CSV" "$(median_ms <"$tmp/import2.ns")" "$csv_ms" 3
fi
