#!/usr/bin/env bash
# The page with the Orca screen reader, as a blind teacher uses it: a private
# X server, a dbus session of its own (where the accessibility bus starts),
# speech-dispatcher with a capture module that writes each utterance with its
# language, Orca with settings of its own (its voice set to Turkish, as the
# school's IT person sets it) and a debug file, and Chromium with its
# accessibility on, given real key presses through XTEST so that Orca sees
# them before the page. tests/web/orca.test.mjs plays the walk (through
# run.sh, which builds and serves the pages).
#   bash tests/web/orca.sh BUILD_DIR [NAME]   (NAME: only the cases it names)
# Nothing of the user's is read or written: HOME, the XDG folders and Orca's
# settings are the test's own; every process it starts is stopped by its id.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: orca.sh BUILD_DIR [NAME]}" && pwd)
shift
source "$here/../e2e/lib.sh"
e2e_need orca dbus-launch speech-dispatcher xdotool /usr/bin/chromium

# Orca is a Python program over GObject introspection: where those modules
# cannot even be loaded, no screen reader can run on this machine at all.
if ! why=$(orca --version 2>&1); then
  echo "SKIP: Orca cannot start here: $why" >&2
  exit 77
fi

# Orca runs once per user: a second one quits at its start, and taking over
# (--replace) would stop someone's screen reader.
if others=$(pgrep -u "$(id -u)" -x orca); then
  echo "SKIP: Orca already runs for this user (process $others); the test does not stop it" >&2
  exit 77
fi

export HOME=$E2E_TMP/home XDG_CONFIG_HOME=$E2E_TMP/config XDG_CACHE_HOME=$E2E_TMP/cache \
  XDG_RUNTIME_DIR=$E2E_TMP/runtime GSETTINGS_BACKEND=memory
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# An English desktop: Orca's own words are English, its voice Turkish.
export LANG=C.UTF-8 LANGUAGE=
unset LC_ALL

# The processes the session bus starts by itself (the accessibility bus, its
# registry, the desktop portals Chromium asks) are not its children: every
# process whose environment holds the test's runtime folder is the test's,
# stopped by its id with the rest.
session_processes() {
  python3 - "$XDG_RUNTIME_DIR" "$$" <<'EOF'
import os, sys
mark = ('XDG_RUNTIME_DIR=' + sys.argv[1]).encode()
skip = {sys.argv[2], str(os.getpid()), str(os.getppid())}
for pid in os.listdir('/proc'):
    if pid.isdigit() and pid not in skip:
        try:
            with open(f'/proc/{pid}/environ', 'rb') as environ:
                if mark in environ.read().split(b'\0'):
                    print(pid)
        except OSError:
            pass
EOF
}
orca_cleanup() {
  mapfile -t -O "${#E2E_PIDS[@]}" E2E_PIDS < <(session_processes)
  e2e_cleanup
}
trap orca_cleanup EXIT

e2e_start_x 1600x1200x24
eval "$(dbus-launch --sh-syntax)"
E2E_PIDS+=("$DBUS_SESSION_BUS_PID")

# speech-dispatcher without sound: each utterance as LANGUAGE|TEXT.
sd=$E2E_TMP/speechd
mkdir -p "$sd/conf/modules" "$sd/log"
cat >"$sd/conf/speechd.conf" <<EOF
AudioOutputMethod "libao"
AddModule "capture" "sd_generic" "capture.conf"
DefaultModule capture
EOF
{
  echo "GenericExecuteSynth \"printf '%s|%s\\\\n' \\'\$LANGUAGE\\' \\'\$DATA\\' >> $sd/spoken.txt\""
  for language in tr en en-US; do
    echo "AddVoice \"$language\" \"MALE1\" \"$language\""
    echo "GenericLanguage \"$language\" \"$language\" \"utf-8\""
  done
} >"$sd/conf/modules/capture.conf"
: >"$sd/spoken.txt"
speech-dispatcher -s -t 300 -C "$sd/conf" -S "$sd/socket" -P "$sd/pid" -L "$sd/log" \
  >"$sd/out.txt" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_for "speech-dispatcher's socket" test -S "$sd/socket"
export SPEECHD_ADDRESS=unix_socket:$sd/socket

# Orca's settings as its Preferences (Voice, Person: Turkish) save them.
prefs=$E2E_TMP/orca
mkdir -p "$prefs"
cat >"$prefs/user-settings.conf" <<'EOF'
{"general": {}, "pronunciations": {}, "keybindings": {},
 "profiles": {"default": {
   "profile": ["Default", "default"], "pronunciations": {}, "keybindings": {},
   "voices": {"default": {
     "family": {"name": "tr", "lang": "tr", "dialect": "", "variant": null}}}}}}
EOF
debug=$E2E_TMP/orca-debug.txt
orca -u "$prefs" --debug-file="$debug" >"$E2E_TMP/orca-out.txt" 2>&1 &
E2E_PIDS+=($!)
orca_on() {
  E2E_SEEN=$(tail -n 3 "$E2E_TMP/orca-debug.txt" 2>/dev/null || true)
  grep -q 'Screen reader on' "$sd/spoken.txt"
}
e2e_wait_for "Orca to say it is on" orca_on

status=0
VELKORA_ORCA_SPOKEN=$sd/spoken.txt VELKORA_ORCA_DEBUG=$debug \
  bash "$here/run.sh" "$build" orca.test.mjs "$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "--- what Orca said (language|text):" >&2
  tail -n 60 "$sd/spoken.txt" >&2
fi
exit "$status"
