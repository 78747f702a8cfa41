#!/usr/bin/env bash
# The class report printed by the real browser: BUILD_DIR's gradebook writes
# it (--report), Debian's chromium prints it to A4 through playwright-core
# (installed from tests/web/package-lock.json, as run.sh does) and
# poppler-utils read the PDF back (tests/web/print.test.mjs); BUILD_DIR's
# screen_figures gives the statistics screens' figures to hold it against.
#   bash tests/web/print.sh BUILD_DIR
# One case mounts a read-only view of a drive C: the test runs in a mount
# namespace of its own (in a user namespace when not run as root), so it
# needs no root and never leaves a mount behind.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: print.sh BUILD_DIR}" && pwd)

for tool in node npm /usr/bin/chromium pdftotext pdfinfo mount umount unshare "$build/gradebook" \
  "$build/screen_figures"; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/packages.txt)" >&2; exit 1; }
done

namespace=(unshare -m)
[ "$(id -u)" = 0 ] || namespace=(unshare -r -m)

modules="$here/node_modules"
[ -d "$modules/playwright-core" ] ||
  { echo "FAIL: playwright-core is not in $modules (scripts/install-packages installs it)" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/velkora-print.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

VELKORA_WEB_MODULES="$modules" VELKORA_NATIVE_GRADEBOOK="$build/gradebook" \
  VELKORA_SCREEN_FIGURES="$build/screen_figures" \
  VELKORA_WEB_TMP="$tmp" timeout 240 "${namespace[@]}" node "$here/print.test.mjs"
