#!/usr/bin/env bash
# The installed and packaged forms of the programs, checked without root.
#   check.sh install BUILD_DIR   cmake --install into a temporary prefix: every
#                                file there, and the validators clean on them
#   check.sh deb BUILD_DIR       scripts/package, then lintian and the package's
#                                control fields, contents and hardening
set -euo pipefail
mode=$1
build=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "$build/package-check.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Every file an install holds, relative to the prefix.
files=(
  bin/gradebook
  bin/pawnboard
  share/applications/gradebook.desktop
  share/applications/pawnboard.desktop
  share/icons/hicolor/scalable/apps/gradebook.svg
  share/icons/hicolor/scalable/apps/pawnboard.svg
  share/metainfo/tr.com.velkora.gradebook.metainfo.xml
  share/man/man1/gradebook.1.gz
  share/man/man1/pawnboard.1.gz
  share/man/tr/man1/gradebook.1.gz
  share/man/tr/man1/pawnboard.1.gz
  share/doc/velkora/copyright
  share/doc/velkora/changelog.gz
)

# A key of a group of a desktop entry (default: the main one).
#   desktop_key FILE KEY [GROUP]
desktop_key() { sed -n "/^\[${3:-Desktop Entry}\]/,/^\[/ s/^$2=//p" "$1"; }

check_install() {
  local prefix=$work/prefix
  cmake --install "$build" --prefix "$prefix" >/dev/null
  for f in "${files[@]}"; do
    [ -f "$prefix/$f" ] || fail "the install lacks $f"
  done
  # The modules, which the programs load from <libdir>/velkora.
  for module in window workbooks; do
    compgen -G "$prefix/lib*/velkora/libvelkora_$module.so" >/dev/null ||
      fail "the install lacks lib/velkora/libvelkora_$module.so"
  done
  local gradebook_page=""
  for program in gradebook pawnboard; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
    "$prefix/bin/$program" --version | grep -qx "$program [0-9.]*" ||
      fail "bin/$program --version does not name it"

    local desktop=$prefix/share/applications/$program.desktop
    desktop-file-validate "$desktop" || fail "desktop-file-validate on $program.desktop"
    # The window's class is the program's name (set in the SDL back end).
    [ "$(desktop_key "$desktop" StartupWMClass)" = "$program" ] ||
      fail "$program.desktop: StartupWMClass is not $program"
    [ "$(desktop_key "$desktop" Exec)" = "$program" ] || fail "$program.desktop: Exec"
    if [ "$program" = gradebook ]; then
      [ "$(desktop_key "$desktop" Exec "Desktop Action speech")" = "gradebook --speech" ] ||
        fail "gradebook.desktop: no action that starts it with speech"
    fi
    [ -f "$prefix/share/icons/hicolor/scalable/apps/$(desktop_key "$desktop" Icon).svg" ] ||
      fail "$program.desktop: its Icon is not installed"

    local page=$prefix/share/man/man1/$program.1.gz warnings
    warnings=$(man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || fail "man on $program.1"
    [ -z "$warnings" ] || fail "man --warnings on $program.1: $warnings"
    # Every option of --help is in the manual page.
    local text option
    text=$(MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null | col -b)
    for option in $("$prefix/bin/$program" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p'); do
      grep -q -- "$option" <<<"$text" || fail "$program.1 does not tell of $option"
    done
    local section
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS" EXAMPLES; do
      grep -qx "$section" <<<"$text" || fail "$program.1 has no section $section"
    done
    [ "$program" != gradebook ] || gradebook_page=$(tr -s ' \n' '  ' <<<"$text")

    # The Turkish page: clean, found by man -L tr, every option and section.
    local tr_page=$prefix/share/man/tr/man1/$program.1.gz tr_text
    warnings=$(man --warnings -E UTF-8 -l "$tr_page" 2>&1 >/dev/null) || fail "man on tr/$program.1"
    [ -z "$warnings" ] || fail "man --warnings on tr/$program.1: $warnings"
    tr_text=$(MANPATH=$prefix/share/man MANWIDTH=200 man -E UTF-8 -L tr "$program" 2>/dev/null | col -b)
    grep -qx "ADI" <<<"$tr_text" || fail "man -L tr $program does not give the Turkish page"
    for option in $("$prefix/bin/$program" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p'); do
      grep -q -- "$option" <<<"$tr_text" || fail "tr/$program.1 does not tell of $option"
    done
    for section in ADI KULLANIM AÇIKLAMA SEÇENEKLER TUŞLAR DOSYALAR ORTAM "ÇIKIŞ DURUMU" ÖRNEKLER; do
      grep -qx "$section" <<<"$tr_text" || fail "tr/$program.1 has no section $section"
    done
  done
  # The Turkish name is the one teachers look for, not the desktop's Notepad
  # (the window's title holds it beside the program's name: tests/e2e/f12.sh).
  local name_tr
  name_tr=$(desktop_key "$prefix/share/applications/gradebook.desktop" 'Name\[tr\]')
  [ "$name_tr" = "Sınıf Not Defteri" ] || fail "gradebook.desktop: Name[tr] is '$name_tr'"
  grep -q '^GenericName=Grade Book$' "$prefix/share/applications/gradebook.desktop" ||
    fail "gradebook.desktop lost its GenericName"
  # The limit of --contact that --help names is in the manual page and the
  # README too, with the status that refuses a longer line.
  local limit
  limit=$("$prefix/bin/gradebook" --help | sed -n 's/.*--contact.* at most \([0-9]*\) pixels.*/\1/p')
  [ -n "$limit" ] || fail "gradebook --help names no limit of --contact"
  grep -q "at most $limit pixels" <<<"$gradebook_page" || fail "gradebook.1 lacks the --contact limit"
  grep -q "contact line too long" <<<"$gradebook_page" || fail "gradebook.1: no status 2 for --contact"
  tr -s ' \n' '  ' <"$here/README.md" | grep -q "at most $limit pixels long" ||
    fail "README.md lacks the --contact limit"

  # The CSV tasks of the installed program open no window: they work with
  # no display at all.
  local drive=$work/drive roster=$work/roster.csv exported
  printf 'Ad;Soyad;Ogr No;Vize 1;Vize 2;Final\r\n\xc5\x9fule;Veli;123;50;60;70\r\n' >"$roster"
  env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/gradebook" --drive-c "$drive" \
    --import "$roster" --class deneme --weights 30,30,40 || fail "gradebook --import"
  exported=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/gradebook" --drive-c "$drive" \
    --export Deneme | od -An -c | tr -s ' \n' ' ')
  [ "$exported" = "$(printf 'Ad,Soyad,Ogr No,Vize 1,Vize 2,Final,Ortalama\r\n\xc5\x9eULE,VELI,123,50,60,70,61.00\r\n' |
    od -An -c | tr -s ' \n' ' ')" ] || fail "gradebook --export gave: $exported"
  # The workbooks' libraries are the module's, loaded by the tasks that
  # read or write a workbook (here from the install's <libdir>/velkora), not
  # by every start of the program.
  local needed
  needed=$(readelf -d "$prefix/bin/gradebook" | grep NEEDED)
  if grep -Eq 'orcus|freexl|xlsxwriter' <<<"$needed"; then
    fail "bin/gradebook links a workbook library itself: $needed"
  fi
  env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/gradebook" --drive-c "$drive" \
    --export Deneme --xlsx --output "$work/deneme.xlsx" || fail "gradebook --export --xlsx"
  [ "$(head -c 2 "$work/deneme.xlsx" 2>/dev/null)" = PK ] || fail "the installed --xlsx wrote no zip"
  grep -q '^Categories=Education;$' "$prefix/share/applications/gradebook.desktop" ||
    fail "gradebook.desktop is not in Education"
  appstreamcli validate --no-net --pedantic \
    "$prefix/share/metainfo/tr.com.velkora.gradebook.metainfo.xml" >"$work/appstream" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream")"
  grep -q '<launchable type="desktop-id">gradebook.desktop</launchable>' \
    "$prefix/share/metainfo/tr.com.velkora.gradebook.metainfo.xml" ||
    fail "the metainfo does not launch gradebook.desktop"
}

check_deb() {
  local deb
  deb=$(VELKORA_PACKAGE_BUILD=$work/build "$here/scripts/package" "$work" 2>/dev/null | tail -1)
  [ -f "$deb" ] || { fail "scripts/package made no .deb"; return; }

  # lintian: nothing above information but the tag of a first upload.
  lintian --pedantic -I "$deb" >"$work/lintian" 2>/dev/null || true
  cat "$work/lintian"
  if grep -E '^(E|W): ' "$work/lintian" | grep -vq ' initial-upload-closes-no-bugs'; then
    fail "lintian reports errors or warnings"
  fi

  local depends section
  depends=$(dpkg-deb -f "$deb" Depends)
  section=$(dpkg-deb -f "$deb" Section)
  for wanted in console-data hershey-fonts-data libsdl2-2.0-0 libpng16-16 libc6 liborcus-0.17-0 \
    libfreexl1 libxlsxwriter4; do
    grep -qw -- "$wanted" <<<"$depends" || fail "Depends lacks $wanted: $depends"
  done
  [ "$section" = education ] || fail "Section is '$section', not education"

  dpkg-deb -c "$deb" | awk '{print $6}' | sed 's#^\./usr/##' >"$work/contents"
  for f in "${files[@]}"; do
    grep -qx "$f" "$work/contents" || fail "the package lacks usr/$f"
  done
  for module in window workbooks; do
    grep -qx "lib/.*velkora/libvelkora_$module.so" "$work/contents" ||
      fail "the package lacks the module libvelkora_$module.so"
  done

  # Debian's hardening flags reached the binaries.
  dpkg-deb -x "$deb" "$work/root"
  for program in gradebook pawnboard; do
    local binary=$work/root/usr/bin/$program
    # Read whole first: grep -q stops early, and with pipefail the writer's
    # SIGPIPE would fail the check at random.
    local dynamic segments symbols
    dynamic=$(readelf -d "$binary")
    segments=$(readelf -l "$binary")
    symbols=$(nm -D "$binary")
    grep -q 'FLAGS_1.*NOW.*PIE' <<<"$dynamic" || fail "$program: not PIE with BIND_NOW"
    grep -q GNU_RELRO <<<"$segments" || fail "$program: no RELRO"
    grep -q __stack_chk_fail <<<"$symbols" || fail "$program: no stack protector"
    grep -q '_chk@' <<<"$symbols" || fail "$program: no fortified calls"
    "$binary" --version | grep -qx "$program [0-9.]*" || fail "the packaged $program does not run"
  done
  grep -q '^License: Expat' "$work/root/usr/share/doc/velkora/copyright" ||
    fail "the copyright file gives no Expat licence"
}

case $mode in
  install) check_install ;;
  deb) check_deb ;;
  *) echo "usage: check.sh install|deb BUILD_DIR" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all $mode checks passed"
