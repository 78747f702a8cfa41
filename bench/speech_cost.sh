#!/usr/bin/env bash
# The cost of speech in instructions (callgrind counts them repeatably; the
# shared machines' clocks do not): one Down or Up key of gradebook's File
# menu on the test back end, from the key to the presented picture, with
# speech off, with the text model alone and with speech on; and, with speech
# on, the share of the model (drawn texts and bars recorded) and of the
# announcement, which runs after the picture is presented.
#   bash bench/speech_cost.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: speech_cost.sh BUILD_DIR}" && pwd)
command -v valgrind >/dev/null || { echo "valgrind is missing" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Instructions inside gb::kontrol1 (the menu's key loop: the key, the
# drawing, the present, the wait) per call, and of the functions named.
measure() {
  local arg=$1 out=$tmp/cg.$1
  valgrind --tool=callgrind --toggle-collect='gb::kontrol1()' --callgrind-out-file="$out" \
    "$build/bench_speech" --benchmark_filter="BM_FileMenuKey/$arg\$" --benchmark_min_time=1 \
    >/dev/null 2>&1
  python3 - "$out" <<'PY'
import re, subprocess, sys
out = sys.argv[1]
lines = open(out).read().splitlines()
names, calls = {}, 0
for i, l in enumerate(lines):
    m = re.match(r'(c?fn)=\((\d+)\)(?: (.*))?', l)
    if not m:
        continue
    if m.group(3):
        names[m.group(2)] = m.group(3)
    if m.group(1) == 'cfn' and names.get(m.group(2), '').startswith('gb::kontrol1'):
        c = re.match(r'calls=(\d+)', lines[i + 1])
        calls += int(c.group(1)) if c else 0
text = subprocess.run(['callgrind_annotate', '--inclusive=yes', '--auto=no', '--threshold=100', out],
                      capture_output=True, text=True).stdout
def inclusive(pattern):
    total = 0
    for l in text.splitlines():
        m = re.match(r'\s*([\d,]+) \(\s*[\d.]+%\)\s+(\S+):(.*)', l)
        if m and re.search(pattern, m.group(2) + ':' + m.group(3)) and '=>' not in l:
            total = max(total, int(m.group(1).replace(',', '')))
    return total
total = inclusive(r'PROGRAM TOTALS') or int(re.search(r'([\d,]+) \(100.0%\)\s+PROGRAM TOTALS', text).group(1).replace(',', ''))
model = sum(inclusive(r'text_model\.cpp:gfx::TextModel::%s\(' % f) for f in ('text', 'cover', 'cell', 'clear'))
print(calls, total // calls, inclusive(r'narrator\.cpp:speech::Narrator::wait\(\)') // calls, model // calls,
      inclusive(r'runtime\.cpp:platform::present\(\)') // calls)
PY
}

line0=$(measure 0); read -r n0 off _ _ _ <<<"$line0"
line2=$(measure 2); read -r n2 model_only _ _ _ <<<"$line2"
line1=$(measure 1); read -r n1 on announce model present1 <<<"$line1"
picture_on=$((on - announce))
echo "instructions per key (File menu, Down/Up), from the key to the presented picture:"
printf "  speech off              %8d   (%d keys)\n" "$off" "$n0"
printf "  text model only         %8d   %+.1f %%\n" "$model_only" "$(echo "($model_only - $off) * 100 / $off" | bc -l)"
printf "  speech on               %8d   %+.1f %%   (the announcement after the present left out)\n" \
  "$picture_on" "$(echo "($picture_on - $off) * 100 / $off" | bc -l)"
printf "  of which the model      %8d   %.1f %% of the present (%d)\n" "$model" \
  "$(echo "$model * 100 / $present1" | bc -l)" "$present1"
printf "  the announcement        %8d   after the present, while the program waits\n" "$announce"
