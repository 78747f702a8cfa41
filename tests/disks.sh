# Disks a user cannot write, for the tests of drive C on real disks, without
# root: a read-only drive C is a bind mount in a mount namespace of the
# command's own (in a user namespace when the tests do not run as root), so
# nothing is ever left mounted; files the user may not write are files of
# another user (as root: root's files, the program run as nobody) or the
# user's own read-only files. Sourced by the scripts; they call disks_init
# first.

# disks_init FOLDER PROGRAM...: learns what this user can do and, as root,
# copies the programs (and the modules beside them) into FOLDER:
# nobody cannot reach a build folder in a private folder. Sets
#   DISKS_RO     "yes" when a read-only drive C can be had, else why not
#   DISKS_AS     the prefix that runs a program as the user of the cases:
#                nobody as root, else empty (the user itself)
#   DISKS_BIN    the folder of the programs that prefix runs
#   DISKS_OWN    "yes" when that user can run them on files of its own
#   DISKS_OTHER  "yes" when it can run them on another user's files
disks_init() {
  local folder=$1 program probe
  shift
  DISKS_NS=(unshare -m)
  [ "$(id -u)" = 0 ] || DISKS_NS=(unshare -r -m)
  probe=$(mktemp -d "${TMPDIR:-/tmp}/velkora-probe.XXXXXX")
  mkdir "$probe/src" "$probe/ro"
  DISKS_RO=$(disks_on_read_only "$probe/src" "$probe/ro" sh -c \
    'if touch "$1/probe" 2>/dev/null; then echo "the bind mount is writable"; else echo yes; fi' \
    sh "$probe/ro" 2>&1) || DISKS_RO="${DISKS_NS[*]} cannot mount: $DISKS_RO"
  rm -rf "$probe"
  DISKS_AS=() DISKS_BIN=$(dirname "$1") DISKS_OWN=yes
  DISKS_OTHER="a user who is not root has no files of another user"
  [ "$(id -u)" = 0 ] || return 0
  mkdir -p "$folder"
  for program in "$@" "$DISKS_BIN"/libvelkora_*.so; do cp "$program" "$folder/"; done
  chmod -R a+rX "$folder"
  DISKS_AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  DISKS_BIN=$folder DISKS_OTHER=yes
  "${DISKS_AS[@]}" test -x "$folder/$(basename "$1")" ||
    DISKS_OWN="nobody cannot reach $folder" DISKS_OTHER="nobody cannot reach $folder"
}

# Runs a command with the folder SRC bind-mounted read-only at RO, in a mount
# namespace of its own; the command is exec'ed, so its process id is the one
# started here.
#   disks_on_read_only SRC RO COMMAND...
DISKS_MOUNT='mount --bind "$1" "$2" && mount -o remount,bind,ro "$2" && shift 2 && exec "$@"'
disks_on_read_only() {
  local src=$1 ro=$2
  shift 2
  "${DISKS_NS[@]}" sh -c "$DISKS_MOUNT" sh "$src" "$ro" "$@"
}

# Writes an executable FILE that runs PROGRAM, with its arguments, on the
# folder SRC bind-mounted read-only at RO (as disks_on_read_only).
#   disks_read_only_program FILE SRC RO PROGRAM
disks_read_only_program() {
  printf '#!/bin/bash\nexec %s sh -c %q sh %q %q %q "$@"\n' "${DISKS_NS[*]}" "$DISKS_MOUNT" \
    "$2" "$3" "$4" >"$1"
  chmod 755 "$1"
}

# Gives files the user of the cases may not write, as WHOSE says:
#   own    the user's own files, read-only (as root: nobody's)
#   other  another user's (root's), writable by their owner only
#   disks_give WHOSE MODE FILE...
disks_give() {
  local whose=$1 mode=$2
  shift 2
  chmod "$mode" "$@"
  if [ "$whose" = own ] && [ "$(id -u)" = 0 ]; then chown nobody:nogroup "$@"; fi
}
