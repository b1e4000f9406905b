#!/usr/bin/env bash
# Makes the Wine prefix that the project's Windows programs run in; every
# script and test that needs a prefix asks this one. A prefix is made when
# missing and kept between runs. It gets fonts metric-compatible with the
# ones the windows ask for (Liberation Sans for Arial, Liberation Serif for
# Times New Roman, Liberation Mono for Courier New), copied into its
# windows\Fonts and named in FontSubstitutes and in Wine's font replacements,
# beside Wine's own Tahoma, MS Sans Serif and Marlett (the symbols of the
# caption buttons Wine draws).
#   tools/wine-prefix.sh [--fresh] [--desktop [WxH] | --no-desktop] PREFIX
#     --fresh       remove the prefix first and make it anew
#     --desktop     run its programs in Wine's virtual desktop (default
#                   1280x1024): one X window holding every window, with
#                   frames, focus and keys even without a window manager
#     --no-desktop  each window an X window of its own (the default)
# A prefix that is ready is left alone (a quick check of a stamp file), so
# this may run before every program. Makes prefixes one at a time.
set -euo pipefail

die() { echo "wine-prefix: $*" >&2; exit 1; }
usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2; }

fresh=0 desktop=""
prefix=""
while [ $# -gt 0 ]; do
  case $1 in
    --fresh) fresh=1 ;;
    --desktop)
      desktop=1280x1024
      if [[ ${2:-} =~ ^[0-9]+x[0-9]+$ ]]; then desktop=$2; shift; fi ;;
    --no-desktop) desktop=off ;;
    -*) usage ;;
    *) [ -z "$prefix" ] || usage; prefix=$1 ;;
  esac
  shift
done
[ -n "$prefix" ] || usage

export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winemenubuilder.exe=d;mscoree,mshtml=}
# What the stamp records: the fonts' version of this script and the desktop.
fonts_version=2
stamp="$prefix/qz-prefix.stamp"

stamp_says() { [ -f "$stamp" ] && grep -qxF "$1" "$stamp"; }
ready() {
  [ -f "$prefix/system.reg" ] && stamp_says "fonts $fonts_version" &&
    { [ -z "$desktop" ] || stamp_says "desktop $desktop"; }
}

if [ $fresh = 0 ] && ready; then exit 0; fi

mkdir -p "$(dirname "$prefix")"
exec 9> "$prefix.setup-lock"
flock 9
if [ $fresh = 1 ]; then
  [ -f "$prefix/system.reg" ] && { wineserver -k 2>/dev/null || true; }
  rm -rf "$prefix"
elif ready; then
  exit 0  # made by another process while this one waited
fi

# first_font NAME: the first of the system's copies of a font file.
first_font() {
  local dir
  for dir in /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation /usr/share/wine/fonts; do
    [ -f "$dir/$1" ] && { printf '%s\n' "$dir/$1"; return 0; }
  done
  return 1
}

install_fonts() {
  local fonts="$prefix/drive_c/windows/Fonts" style file
  mkdir -p "$fonts"
  for style in Regular Bold Italic BoldItalic; do
    for family in Sans Serif Mono; do
      file=$(first_font "Liberation$family-$style.ttf") ||
        die "Liberation$family-$style.ttf not found: install fonts-liberation2 (tools/packages.d)"
      cp -f "$file" "$fonts/"
    done
  done
  for file in marlett.ttf tahoma.ttf tahomabd.ttf; do
    file=$(first_font "$file") || die "$file not found: install fonts-wine (tools/packages.d)"
    cp -f "$file" "$fonts/"
  done
}

# registry_file: the font mapping and the desktop setting, for regedit.
registry_file() {
  local pair
  printf 'REGEDIT4\r\n\r\n'
  printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n'
  for pair in "Arial=Liberation Sans" "Times New Roman=Liberation Serif" "Courier New=Liberation Mono"; do
    printf '"%s"="%s"\r\n' "${pair%%=*}" "${pair#*=}"
  done
  # Wine's MS Sans Serif has no Cyrillic letters, so a Cyrillic request for it
  # would fall to an outline font of the host, and Wine's layout of a long
  # Russian text in Liberation Sans ends the program. A Russian Windows has
  # a Cyrillic MS Sans Serif; Tahoma, of Wine's own fonts, stands in for it.
  printf '"MS Sans Serif,204"="Tahoma,204"\r\n'
  printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
  for pair in "Arial=Liberation Sans" "Times New Roman=Liberation Serif" "Courier New=Liberation Mono"; do
    printf '"%s"="%s"\r\n' "${pair%%=*}" "${pair#*=}"
  done
  if [ -n "$desktop" ] && [ "$desktop" != off ]; then
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\r\n"Desktop"="Default"\r\n'
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\r\n"Default"="%s"\r\n' "$desktop"
  elif [ "$desktop" = off ]; then
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\r\n"Desktop"=-\r\n'
  fi
}

started=$SECONDS
if [ ! -f "$prefix/system.reg" ]; then
  echo "wine-prefix: making $prefix (wineboot, about 20 s)" >&2
  mkdir -p "$prefix"
  wineboot -i >/dev/null 2>&1 || true
  [ -f "$prefix/system.reg" ] || { wineserver -w || true; }
  [ -f "$prefix/system.reg" ] || die "wineboot made no prefix in $prefix"
fi
install_fonts
# regedit reads the file from drive C: (the prefix's drive_c); the server
# writes the registry files when it ends.
registry_file > "$prefix/drive_c/qz-prefix.reg"
wine regedit /S 'C:\qz-prefix.reg' >/dev/null 2>&1 || die "regedit could not import the fonts' settings into $prefix"
wineserver -w || true
rm -f "$prefix/drive_c/qz-prefix.reg"
[ -n "$desktop" ] || desktop=$(sed -n 's/^desktop //p' "$stamp" 2>/dev/null || true)
{
  echo "fonts $fonts_version"
  [ -z "$desktop" ] || echo "desktop $desktop"
} > "$stamp"
echo "wine-prefix: $prefix ready ($((SECONDS - started)) s)" >&2
