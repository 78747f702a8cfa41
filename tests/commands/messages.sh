# The command line in the user's language: --help and the tasks' messages in
# Turkish under a Turkish locale (po/tr.po), in English otherwise.
#   bash messages.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: messages.sh BUILD_DIR}" && pwd)
gradebook="$build/gradebook"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/velkora-messages.XXXXXX")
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

tr --help >"$tmp/tr.txt"
en --help >"$tmp/en.txt"
head -1 "$tmp/tr.txt" | grep -qxF 'Kullanım: gradebook [SEÇENEK]...' || fail "--help: $(head -1 "$tmp/tr.txt")"
head -1 "$tmp/en.txt" | grep -qxF 'Usage: gradebook [OPTION]...' || fail "--help in C: $(head -1 "$tmp/en.txt")"
# Every line but the blank ones is said otherwise in Turkish: no English
# line of --help is left in the Turkish one.
[ "$(wc -l <"$tmp/tr.txt")" = "$(wc -l <"$tmp/en.txt")" ] || fail "the two helps have other lines"
left=$(paste -d '\n' "$tmp/en.txt" "$tmp/tr.txt" | awk 'NR % 2 { en = $0; next } $0 != "" && $0 == en')
[ -z "$left" ] || fail "left in English: $left"

# Table: status, the locale's runner, the line on stderr, the arguments.
while IFS='|' read -r want runner line args; do
  eval "set -- $args"
  status=0
  "$runner" "$@" >/dev/null 2>"$tmp/err.txt" || status=$?
  [ "$status" = "$want" ] || fail "$runner $args gave $status: $(cat "$tmp/err.txt")"
  grep -qxF -- "$line" "$tmp/err.txt" || fail "$runner $args said: $(cat "$tmp/err.txt")"
done <<'EOT'
2|tr|gradebook: --export, --import, --report ve --list birlikte olmaz|--export a --list
2|en|gradebook: --export, --import, --report and --list do not go together|--export a --list
2|tr|'gradebook --help' yazarak bakın.|--import x.csv
2|tr|gradebook: --import için --class SINIF ve --weights Y1,Y2,Y3 gerekir|--import x.csv
2|tr|gradebook: bilinmeyen seçenek '--nope'|--nope
2|tr|gradebook: 'nope' diye bir görev yok|--task nope
2|en|gradebook: no task 'nope'|--task nope
2|tr|gradebook: --task ve --restore birlikte olmaz|--task backup --restore x.zip
EOT
