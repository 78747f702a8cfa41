# Speech never holds the window up: with --speech and a speech-dispatcher
# that stops answering (SIGSTOP) the window answers every key as at once and
# the program says in one line that speech is off; a socket that accepts and
# never answers lets the window open, with one line.
#   bash silent_speech.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: silent_speech.sh BUILD_DIR}" && pwd)
[ -x "$build/gradebook" ] || e2e_fail "$build/gradebook is not built"
e2e_need speech-dispatcher python3

shot="$E2E_TMP/shot.png"
stderr="$E2E_TMP/stderr.txt"
# The milliseconds from a key to the screen it must bring; the bound is
# generous for a loaded machine and the screenshots' own time: a window that
# waits on speech does not answer at all.
most_ms=1500
timed_key() {  # timed_key KEY X Y COLOUR: the key, then the pixel it must bring
  local start=$EPOCHREALTIME took
  e2e_keys "$1"
  e2e_wait_shot "$E2E_WID" "$shot" "$2" "$3" "$4"
  took=$(( ($(date +%s%6N) - ${start/./}) / 1000 ))
  echo "$1: ${took} ms" >>"$E2E_TMP/times.txt"
  [ "$took" -le "$most_ms" ] || e2e_fail "$1 took $took ms with speech-dispatcher stopped"
}
start_gradebook() {  # start_gradebook DRIVE OPTION...
  local drive=$1
  shift
  mkdir -p "$drive"
  e2e_run "$build/gradebook" --scale 1 --drive-c "$drive" "$@" 2>>"$stderr"
  E2E_WID=$(e2e_wait_window gradebook)
  e2e_focus "$E2E_WID"
  e2e_wait_shot "$E2E_WID" "$shot" 630 460 555555
  e2e_keys a
  e2e_wait_shot "$E2E_WID" "$shot" 630 460 000000
  e2e_keys Up
  e2e_wait_shot "$E2E_WID" "$shot" 300 300 555555
}

e2e_start_x

# A speech-dispatcher of the test's own that writes what it is given to a file.
sd="$E2E_TMP/speechd"
e2e_start_speechd "$sd" 120
sd_pid=$(cat "$sd/pid")

: >"$stderr"
SPEECHD_ADDRESS="unix_socket:$sd/socket" start_gradebook "$E2E_TMP/c1" --speech
e2e_keys F2
e2e_wait_line "$sd/spoken.txt" "Öğrenci menüsü, Arama >>, menü öğesi, 1/4"
e2e_keys Escape
e2e_wait_shot "$E2E_WID" "$shot" 300 300 555555

# Stopped: its socket takes the bytes and nothing answers.
kill -STOP "$sd_pid"
trap 'kill -CONT "$sd_pid" 2>/dev/null; e2e_cleanup' EXIT
for round in 1 2 3; do
  timed_key F1 60 70 0000AA   # the File menu, its first entry highlighted
  timed_key Escape 60 70 555555
done
# Once a call has waited past its time, the next announcement drops the
# service with one line; the keys go on being answered.
said_off() {
  e2e_keys F1 Escape
  grep -q "speech-dispatcher stopped answering" "$stderr"
}
e2e_wait_for "the line that speech is off" said_off
e2e_wait_shot "$E2E_WID" "$shot" 60 70 555555
timed_key F1 60 70 0000AA
[ "$(wc -l <"$stderr")" = 1 ] || e2e_fail "not one line: $(cat "$stderr")"
grep -qx "gradebook: speech-dispatcher stopped answering: speech is off" "$stderr" ||
  e2e_fail "stderr: $(cat "$stderr")"
e2e_keys Escape Escape Escape
e2e_wait_exit "$E2E_LAST_PID"
[ "$E2E_STATUS" = 0 ] || e2e_fail "gradebook ended with status $E2E_STATUS"
kill -CONT "$sd_pid"
echo "keys with speech-dispatcher stopped: $(tr '\n' ' ' <"$E2E_TMP/times.txt")"

# A socket that accepts and never answers: the window opens all the same.
python3 - "$E2E_TMP/mute" <<'PY' &
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(8)
held = []
while True:
    held.append(s.accept()[0])
PY
E2E_PIDS+=($!)
e2e_wait_for "the mute socket" test -S "$E2E_TMP/mute"
: >"$stderr"
SPEECHD_ADDRESS="unix_socket:$E2E_TMP/mute" start_gradebook "$E2E_TMP/c2" --speech
timed_key F1 60 70 0000AA
[ "$(wc -l <"$stderr")" = 1 ] || e2e_fail "not one line: $(cat "$stderr")"
grep -q "^gradebook: no speech: speech-dispatcher does not answer (no answer within 2 s)$" \
  "$stderr" || e2e_fail "stderr: $(cat "$stderr")"
e2e_keys Escape Escape Escape
e2e_wait_exit "$E2E_LAST_PID"
[ "$E2E_STATUS" = 0 ] || e2e_fail "gradebook ended with status $E2E_STATUS"
echo "silent speech: OK"
