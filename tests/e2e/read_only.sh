# A drive C that cannot be written, through the real window: a copy of a DOS
# disk on a read-only bind mount (a CD, a write-protected stick), then a
# writable folder whose files the user may not write (tests/disks.sh: as
# root, root's files and the program run as nobody; else the user's own
# read-only files). The class is made active with "Aktif Dosya" and listed
# with "Tüm Liste" (both only read); a delete shows the box a full disk
# shows; the files keep their bytes. Runs as any user; a case this user
# cannot have says so in a line.
#   bash read_only.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/../disks.sh"
build=$(cd "${1:?usage: read_only.sh BUILD_DIR}" && pwd)
[ -x "$build/gradebook" ] || e2e_fail "$build/gradebook is not built"
e2e_need mount unshare setpriv

shot="$E2E_TMP/shot.png"
keep() { e2e_keep "$shot" "read-only-$1"; }
chmod 755 "$E2E_TMP"  # nobody reaches the second drive through it
disks_init "$E2E_TMP/bin" "$build/gradebook"

# A class TARIH of three students and its weights, made by the program, with
# the upper-case names of a DOS disk.
disk="$E2E_TMP/disk"
printf 'Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\nali,kaya,1,10,20,30\nveli,uzun,2,40,50,60\ncan,ak,3,70,80,90\n' \
  >"$E2E_TMP/roster.csv"
"$build/gradebook" --drive-c "$disk" --import "$E2E_TMP/roster.csv" --class tarih --weights 30,30,40
mv "$disk/zermin" "$disk/ZERMIN"
mv "$disk/ZERMIN/TARIH.dat" "$disk/ZERMIN/TARIH.DAT"
mv "$disk/ZERMIN/yuzde1.dat" "$disk/ZERMIN/YUZDE1.DAT"
cp -a "$disk" "$E2E_TMP/before"

# Active, listed, and a delete refused with the write-failure box; then the
# program ends as usual.
#   session BINARY DRIVE TAG
session() {
  e2e_gradebook_to_menu "$1" "$2" "$shot"
  local pid=$E2E_LAST_PID wid=$E2E_WID
  e2e_make_active "$wid" "$shot" tarih
  keep "$3-active"
  e2e_keys x
  e2e_wait_shot "$wid" "$shot" 120 110 555555
  e2e_keys F3 Down Return  # Tüm Liste
  e2e_wait_shot "$wid" "$shot" 300 420 AA5500
  keep "$3-list"
  e2e_keys Escape
  e2e_wait_shot "$wid" "$shot" 300 200 555555
  e2e_keys F2 Down Down Return  # Silme
  e2e_wait_shot "$wid" "$shot" 110 415 AA0000
  e2e_keys Return Return
  e2e_type 2
  e2e_keys Return x
  e2e_wait_shot "$wid" "$shot" 55 360 AA0000  # the record on show
  e2e_keys Return
  e2e_wait_shot "$wid" "$shot" 100 100 AA0000  # the box
  keep "$3-refused"
  [ "$(e2e_colour_count "$shot" 100 100 250 60 FFFFFF)" -gt 300 ] ||
    e2e_fail "$3: no text in the write-failure box"
  e2e_keys x
  e2e_wait_shot "$wid" "$shot" 300 300 555555
  e2e_keys Escape
  e2e_wait_exit "$pid"
  [ "$E2E_STATUS" = 0 ] || e2e_fail "$3: gradebook ended with $E2E_STATUS"
}

e2e_start_x
if [ "$DISKS_RO" = yes ]; then
  ro="$E2E_TMP/ro"
  mkdir -p "$ro"
  disks_read_only_program "$E2E_TMP/on-ro" "$disk" "$ro" "$build/gradebook"
  session "$E2E_TMP/on-ro" "$ro" mount
  diff -r "$E2E_TMP/before" "$disk" >/dev/null || e2e_fail "the read-only drive changed"
else
  echo "not run: a read-only drive C: $DISKS_RO"
fi

# The same disk in a folder everyone may write, its files read-only to the
# user of the cases: it reads them and may not replace them.
whose=own what="the user's own read-only files"
if [ "$DISKS_OTHER" = yes ]; then whose=other what="another user's files"; fi
if [ "$DISKS_OWN" = yes ]; then
  chmod 777 "$disk" "$disk/ZERMIN"
  disks_give "$whose" 444 "$disk/ZERMIN/TARIH.DAT" "$disk/ZERMIN/YUZDE1.DAT"
  printf '#!/bin/sh\nexec %s %s "$@"\n' "${DISKS_AS[*]}" "$DISKS_BIN/gradebook" >"$E2E_TMP/as-user"
  chmod 755 "$E2E_TMP/as-user"
  session "$E2E_TMP/as-user" "$disk" "$whose"
  for f in TARIH.DAT YUZDE1.DAT; do
    cmp -s "$E2E_TMP/before/ZERMIN/$f" "$disk/ZERMIN/$f" || e2e_fail "$whose files: $f changed"
  done
  [ "$(ls "$disk/ZERMIN")" = "$(printf 'TARIH.DAT\nYUZDE1.DAT')" ] || e2e_fail "left: $(ls "$disk/ZERMIN")"
else
  echo "not run: files the user may not write: $DISKS_OWN"
fi
echo "read_only.sh: a read-only drive C and $what: read, not written"
