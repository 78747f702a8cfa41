#!/usr/bin/env bash
# The web build in headless Chromium: builds the pages (with keyecho.html)
# into BUILD_DIR/web, serves them on a free port of 127.0.0.1 and runs
# tests/web/web.test.mjs (or the named test file of tests/web) against them.
# It installs nothing: scripts/install-packages installs the Debian packages
# and the npm packages (tests/web/node_modules, as tests/web/package-lock.json
# locks them); a missing tool is a failure.
#   bash tests/web/run.sh BUILD_DIR [TEST.mjs] [NAME]   (the pages go to
#                                 BUILD_DIR/web; NAME: only the cases it names)
# BUILD_DIR's desktop gradebook writes the CSV the page's export must match.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR [TEST.mjs] [NAME]}" && pwd)
shift
tests="$here/web.test.mjs"
if [[ ${1:-} == *.mjs ]]; then
  tests="$here/$1"
  shift
fi

for tool in emcc node /usr/bin/chromium /usr/bin/python3 "$build/gradebook"; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup)" >&2; exit 1; }
done
modules="$here/node_modules"
[ -d "$modules/playwright-core" ] ||
  { echo "FAIL: playwright-core is not in $modules (scripts/install-packages installs it)" >&2; exit 1; }

site="$build/web"
"$root/scripts/build-web" "$site" -DVELKORA_WEB_TEST_TOOLS=ON >"$build/web-build.log" 2>&1 ||
  { tail -n 40 "$build/web-build.log" >&2; echo "FAIL: the web build" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/velkora-web.XXXXXX")
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
/usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port" >"$tmp/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do
  /usr/bin/python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null && break
  sleep 0.1
done

VELKORA_WEB_URL="http://127.0.0.1:$port/" VELKORA_WEB_MODULES="$modules" \
  VELKORA_NATIVE_GRADEBOOK="$build/gradebook" \
  VELKORA_WEB_TMP="$tmp" VELKORA_WEB_SITE="$site" VELKORA_WEB_ROOT="$root" \
  timeout 280 node "$tests" "$@"
