#!/usr/bin/env bash
# The class report printed by the real browser: BUILD_DIR's gradebook writes
# it (--report), Debian's chromium prints it to A4 through playwright-core
# (installed from tests/web/package-lock.json, as run.sh does) and
# poppler-utils read the PDF back (tests/web/print.test.mjs); BUILD_DIR's
# screen_figures gives the statistics screens' figures to hold it against.
#   bash tests/web/print.sh BUILD_DIR
# Runs as root: one case mounts a read-only view of a drive C.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: print.sh BUILD_DIR}" && pwd)

for tool in node npm /usr/bin/chromium pdftotext pdfinfo mount umount "$build/gradebook" \
  "$build/screen_figures"; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/packages.txt)" >&2; exit 1; }
done

if [ "$(id -u)" != 0 ]; then
  echo "FAIL: run as root: one case mounts a read-only view of drive C" >&2
  exit 1
fi

modules="$here/node_modules"
[ -d "$modules/playwright-core" ] ||
  { echo "FAIL: playwright-core is not in $modules (scripts/install-packages installs it)" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/velkora-print.XXXXXX")
cleanup() {
  # A mount left by an interrupted run is undone before its folder goes.
  if mountpoint -q "$tmp/ro" 2>/dev/null; then umount "$tmp/ro" || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

VELKORA_WEB_MODULES="$modules" VELKORA_NATIVE_GRADEBOOK="$build/gradebook" \
  VELKORA_SCREEN_FIGURES="$build/screen_figures" \
  VELKORA_WEB_TMP="$tmp" timeout 240 node "$here/print.test.mjs"
