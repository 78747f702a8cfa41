#!/usr/bin/env bash
# The page's cost beside the desktop program's (bench/page_cpu.mjs) in a
# private X server of 1366x768, Chromium in a window as people use it.
#   bash bench/page_cpu.sh BUILD_DIR SITE_DIR NODE_MODULES_DIR [SECONDS]
# BUILD_DIR holds the desktop programs, SITE_DIR the pages (scripts/build-web),
# NODE_MODULES_DIR playwright-core (scripts/install-packages puts it in tests/web/node_modules).
# VELKORA_BENCH_ONLY=page skips the desktop programs; =floor runs only the page's
# opening and drag beside their floor (VELKORA_BENCH_RUNS times, default 3); =idle runs only
# the pages standing still (pawnboard, gradebook's main menu, each beside a copy of its
# elements without script), VELKORA_BENCH_RUNS times (default 1), with their medians,
# in Chromium as it starts here only (not again with --disable-gpu);
# VELKORA_BENCH_HEADLESS=1 runs Chromium headless (as the web tests do) instead of in a window.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/lib.sh"
build=$(cd "${1:?usage: page_cpu.sh BUILD_DIR SITE_DIR NODE_MODULES_DIR [SECONDS]}" && pwd)
site=$(cd "${2:?the site folder}" && pwd)
modules=$(cd "${3:?the node_modules folder}" && pwd)
e2e_need node /usr/bin/chromium /usr/bin/python3
for p in gradebook pawnboard; do
  [ -x "$build/$p" ] || e2e_fail "$build/$p is not built"
  [ -s "$site/$p.html" ] || e2e_fail "$site/$p.html is not built"
done
e2e_start_x 1366x768x24
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
e2e_run /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port" \
  >"$E2E_TMP/server.log" 2>&1
for _ in $(seq 50); do
  /usr/bin/python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null && break
  sleep 0.1
done
VELKORA_WEB_URL="http://127.0.0.1:$port/" VELKORA_WEB_MODULES="$modules" VELKORA_BUILD="$build" \
  VELKORA_BENCH_TMP="$E2E_TMP" VELKORA_BENCH_SECONDS="${4:-5}" VELKORA_BENCH_ONLY="${VELKORA_BENCH_ONLY:-}" VELKORA_BENCH_RUNS="${VELKORA_BENCH_RUNS:-}" \
  VELKORA_BENCH_HEADLESS="${VELKORA_BENCH_HEADLESS:-}" node "$here/page_cpu.mjs"
