# --high-contrast in a real window, measured on its screenshots: the box of
# "no class" and the chart's explanation, each colour drawn on a face
# against that face by WCAG's formula (4.5:1 for text, 3:1 for a line),
# then the same screens without the option, where the explanation's blue
# axis on dark grey is 1.7:1.
#   bash high_contrast.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: high_contrast.sh BUILD_DIR}" && pwd)
[ -x "$build/gradebook" ] || e2e_fail "$build/gradebook is not built"
e2e_need python3

# The lowest ratio of a colour of the box (at least 4 pixels of it) against
# the box's most common colour, from the picture's pixels.
#   lowest_ratio SHOT X Y W H
lowest_ratio() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 txt:- | python3 -c '
import collections, re, sys
counts = collections.Counter(re.findall(r"#([0-9A-F]{6})", sys.stdin.read()))
def lum(hex):
    def ch(v):
        c = int(v, 16) / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (ch(hex[i:i + 2]) for i in (0, 2, 4))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b
face = counts.most_common(1)[0][0]
inks = [c for c, n in counts.items() if c != face and n >= 4]
if not inks:
    sys.exit("nothing drawn on " + face)
ratios = [(max(lum(c), lum(face)) + 0.05) / (min(lum(c), lum(face)) + 0.05) for c in inks]
print("%.2f" % min(ratios))'
}
# at_least SHOT X Y W H RATIO
at_least() {
  local got
  got=$(lowest_ratio "$1" "$2" "$3" "$4" "$5") || e2e_fail "the box at ($2,$3): $got"
  python3 -c "import sys; sys.exit(0 if $got >= $6 else 1)" ||
    e2e_fail "the ${4}x$5 box at ($2,$3): a colour at $got:1 against its face, under $6:1"
}

shot=$E2E_TMP/shot.png
e2e_start_x
for contrast in high usual; do
  drive=$E2E_TMP/c-$contrast
  mkdir -p "$drive"
  options=()
  [ "$contrast" = high ] && options=(--high-contrast)
  e2e_run "$build/gradebook" --scale 1 --drive-c "$drive" "${options[@]}"
  pid=$E2E_LAST_PID
  wid=$(e2e_wait_window gradebook)
  e2e_focus "$wid"
  e2e_scenario "$wid" "$shot" to-main-menu
  # The explanation: its vertical axis and arrow head, the green line.
  e2e_keys F4 Return
  e2e_wait_colour "$wid" "$shot" 255 160 200 10 FFFF55 100
  e2e_keep "$shot" "$contrast-contrast-explanation"
  if [ "$contrast" = high ]; then
    at_least "$shot" 95 110 12 150 3
    at_least "$shot" 94 97 12 12 4.5
    at_least "$shot" 120 195 50 10 3
  else
    axis=$(lowest_ratio "$shot" 95 110 12 150)
    python3 -c "import sys; sys.exit(0 if $axis < 3 else 1)" ||
      e2e_fail "the blue axis at $axis:1 without the option"
  fi
  # No class: the notice in yellow on its red box, which stands out either way.
  e2e_keys space
  e2e_wait_colour "$wid" "$shot" 110 115 480 25 AA0000 1000
  at_least "$shot" 110 118 480 18 4.5
  e2e_keys space
  e2e_wait_shot "$wid" "$shot" 300 300 555555
  e2e_keys Escape
  e2e_wait_exit "$pid"
  [ "$E2E_STATUS" = 0 ] || e2e_fail "gradebook ended with $E2E_STATUS"
done
echo "high contrast: the explanation and the notice measured on the window's screenshots"
