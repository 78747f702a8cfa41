# Messages a person understands when a start fails: a --drive-c that names a
# file gives one line "... is not a folder"; an X server that refuses the
# connection is said to have refused it; a display where nothing listens is
# said to have no X server.
#   bash messages.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: messages.sh BUILD_DIR}" && pwd)
e2e_need Xvfb xauth mcookie
err=$E2E_TMP/err

# Runs a program with no terminal to wait on; what it prints (pawnboard
# prints its graphics error on stdout) in $err, its status in E2E_STATUS.
run() {
  E2E_STATUS=0
  "$@" </dev/null >"$err" 2>&1 || E2E_STATUS=$?
}

echo "a regular file" >"$E2E_TMP/file"
for program in gradebook pawnboard; do
  for drive in "$E2E_TMP/file" "$E2E_TMP/file/sub"; do
    run env -u DISPLAY "$build/$program" --drive-c "$drive"
    [ "$E2E_STATUS" = 1 ] || e2e_fail "$program --drive-c $drive: status $E2E_STATUS"
    [ "$(wc -l <"$err")" = 1 ] || e2e_fail "$program --drive-c $drive: $(cat "$err")"
    grep -qx "$program: $E2E_TMP/file is not a folder (--drive-c $drive)" "$err" ||
      e2e_fail "$program --drive-c $drive: $(cat "$err")"
  done
done
# The CSV commands check it the same way.
run "$build/gradebook" --drive-c "$E2E_TMP/file" --export tarih
[ "$E2E_STATUS" = 1 ] && grep -q "is not a folder" "$err" || e2e_fail "--export: $(cat "$err")"

# An X server that lets in only the holders of its cookie.
auth=$E2E_TMP/xauth number=$E2E_TMP/display
xauth -f "$auth" add :0 MIT-MAGIC-COOKIE-1 "$(mcookie)" 2>/dev/null
Xvfb -displayfd 3 -auth "$auth" -screen 0 800x600x24 -nolisten tcp -noreset 3>"$number" \
  2>"$E2E_TMP/xvfb.log" &
E2E_PIDS+=($!)
e2e_wait_for "Xvfb to start" e2e_display_written "$number"
display=":$(tr -d '[:space:]' <"$number")"
for program in gradebook pawnboard; do
  run env DISPLAY="$display" XAUTHORITY="$E2E_TMP/none" "$build/$program" --drive-c "$E2E_TMP/c"
  [ "$E2E_STATUS" = 1 ] || e2e_fail "$program refused: status $E2E_STATUS"
  grep -q "the X server at DISPLAY=$display refused the connection" "$err" ||
    e2e_fail "$program refused: $(cat "$err")"
done

# A display number with nothing behind it.
free=700
while [ -e "/tmp/.X11-unix/X$free" ]; do free=$((free + 1)); done
run env DISPLAY=":$free" "$build/gradebook" --drive-c "$E2E_TMP/c"
[ "$E2E_STATUS" = 1 ] || e2e_fail "no server: status $E2E_STATUS"
grep -q "no X server answers at DISPLAY=:$free" "$err" || e2e_fail "no server: $(cat "$err")"
echo "messages.sh: a file as drive C, a refused and a missing X server, each said plainly"
