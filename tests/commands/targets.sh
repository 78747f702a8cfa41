# The files gradebook is asked to write (--export --output, --report
# --output, --narration FILE) are never a file of the data folder, by
# whatever path they are reached: a bind mount of drive C, another case of
# the names, a link, a hard link. Each refused in one line, status 1, drive
# C as it was. Runs as any user (the bind mount in a namespace of its own).
#   bash targets.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../disks.sh"
build=$(cd "${1:?usage: targets.sh BUILD_DIR}" && pwd)
gradebook="$build/gradebook"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/velkora-targets.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in mount unshare; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-packages installs it)"
done
[ -x "$gradebook" ] || fail "$gradebook is not built"
disks_init "$tmp/bin" "$gradebook"

drive="$tmp/D"
{ echo "Ad,Soyad,Ogr No,Vize 1,Vize 2,Final"
  for i in 1 2 3 4 5; do echo "ali,kaya,$i,10,20,30"; done; } >"$tmp/aaa.csv"
"$gradebook" --drive-c "$drive" --import "$tmp/aaa.csv" --class aaa --weights 30,30,40
cp -a "$drive" "$tmp/before"
ln -s "$drive/zermin/AAA.dat" "$tmp/link.csv"
ln -s "$drive/zermin" "$tmp/folder"
ln "$drive/zermin/yuzde1.dat" "$tmp/hard.csv"
mkdir "$tmp/mnt"

# Runs gradebook with drive C's folder also bound at $tmp/mnt, in a mount
# namespace of its own (nothing stays mounted).
bound() {
  "${DISKS_NS[@]}" sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' sh "$drive" "$tmp/mnt" \
    "$gradebook" "$@"
}
plain() { "$gradebook" "$@"; }
bound --version >/dev/null 2>&1 || bound_said="not run: a bind mount: $(bound --version 2>&1 | head -1)"

# Each row: how gradebook is run, the file asked for.
checked=0
while read -r how target; do
  if [ "$how" = bound ] && [ -n "${bound_said:-}" ]; then continue; fi
  target=${target//@/$tmp}
  for task in "--export aaa --output" "--export aaa --excel --output" "--report aaa --output" \
    "--narration"; do
    status=0
    # shellcheck disable=SC2086
    "$how" --drive-c "$drive" $task "$target" >"$tmp/out" 2>"$tmp/err" </dev/null || status=$?
    [ "$status" = 1 ] || fail "$how $task $target: status $status: $(cat "$tmp/err")"
    [ "$(cat "$tmp/err")" = "gradebook: cannot write $target: it is a file of the data folder $drive/zermin, which holds the classes" ] ||
      fail "$how $task $target: $(cat "$tmp/err")"
    diff -r "$tmp/before" "$drive" >/dev/null || fail "$how $task $target: drive C changed"
    checked=$((checked + 1))
  done
done <<'ROWS'
bound @/mnt/zermin/AAA.dat
bound @/mnt/zermin/yuzde1.dat
bound @/mnt/ZERMIN/aaa.DAT
bound @/mnt/zermin/new.csv
plain @/D/ZERMIN/AAA.dat
plain @/D/Zermin/yuzde1.DAT
plain @/D/zermin/degisim.log
plain @/D/zermin/aaa.dat
plain @/link.csv
plain @/folder/new.csv
plain @/hard.csv
ROWS
[ "$checked" -gt 0 ] || fail "no row ran"
echo "targets that are files of the data folder: $checked refused, drive C as it was"
[ -z "${bound_said:-}" ] || echo "$bound_said"

# Beside the data folder is not in it.
"$gradebook" --drive-c "$drive" --export aaa --output "$tmp/D/aaa.csv" || fail "--output beside it"
grep -q '^ALI,KAYA,5,' "$tmp/D/aaa.csv" || fail "the export beside the data folder: $(cat "$tmp/D/aaa.csv")"
echo "a file beside the data folder is written"

# The standard output: the export's bytes whole through a pipe, and a
# standard output that cannot take them (a full disk) said, with status 1.
[ "$("$gradebook" --drive-c "$drive" --export aaa | cat | md5sum)" = "$(md5sum <"$tmp/D/aaa.csv")" ] ||
  fail "the export through a pipe differs from the file's"
if [ -w /dev/full ]; then
  status=0
  said=$("$gradebook" --drive-c "$drive" --export aaa 2>&1 >/dev/full) || status=$?
  [ "$status" = 1 ] || fail "an export to a full disk ended with $status"
  grep -q 'cannot write the standard output' <<<"$said" || fail "a full disk was not said: $said"
  echo "an export to a full standard output is refused"
fi
