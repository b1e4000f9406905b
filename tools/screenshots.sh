#!/usr/bin/env bash
# Pictures of the setup program's windows for the README: the Windows build
# under Wine, in English and in Russian, on a virtual display, in a Wine
# prefix with the fonts the windows ask for (tools/wine-prefix.sh) and Wine's
# virtual desktop (Wine draws the frames). The runs are scripted: a person's
# tour (the About text with F1, Browse, the licence, Install, the final
# message; on a Russian system first the language window, and no text
# viewer), and an
# English installation that finds a file in use (the retry question; a
# second file held open in the same script is not opened in time under Wine). The program
# photographs each window when it first waits (QZ_SCREENSHOTS); the chosen
# ones are written as PNG files into OUTDIR (default docs/screenshots):
#   en-main.png en-viewer.png en-browse.png en-license.png en-progress.png
#   en-final.png en-retry.png; ru-language.png ru-main.png ru-browse.png
#   ru-progress.png ru-final.png.
#   tools/screenshots.sh [OUTDIR]
# Needs the build in build/win (cmake --preset win; the script builds qzsetup
# and cleanrun) and ImageMagick's convert. Fails naming the pictures missing.
set -euo pipefail
TOP=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$TOP/docs/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)

if [ -z "${DISPLAY:-}" ]; then
  # One virtual display for every run; Wine ends before it does.
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '"$0" "$1"; status=$?; wineserver -w; exit $status' \
    "$0" "$out" 2> >(grep --line-buffered -v '^X connection to .* broken' >&2)
fi

BUILD=$TOP/build/win
[ -f "$BUILD/CMakeCache.txt" ] || (cd "$TOP" && cmake --preset win >/dev/null)
nice cmake --build "$BUILD" --target qzsetup cleanrun -j 2 >/dev/null ||
  { echo "screenshots: qzsetup or cleanrun could not be built in $BUILD" >&2; exit 1; }

shots=$BUILD/screenshots
export WINEPREFIX=$shots/prefix
"$TOP/tools/wine-prefix.sh" --desktop 1024x768 "$WINEPREFIX"
# One Wine server and desktop for all runs: a program started while the
# desktop of the run before is closing may wait for it.
wineserver -k 2>/dev/null || true
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
BACKEND=wine
PROGRAM=$(find "$BUILD/src/app/qzsetup" -name qzsetup.exe -type f -print -quit)
WORK=$shots/work
mkdir -p "$WORK"
# The sample product, the scripted runs and the file held open, as the
# end-to-end scenarios make them.
source "$TOP/tests/app/e2e/scenario-lib.sh"

# photographed RUN LANG [make-sample-product options...] -- ANSWER...: runs
# the setup program with the answers, its pictures in $shots/RUN.
photographed() {
  local run=$1 lang=$2 options=()
  shift 2
  while [ "$1" != -- ]; do options+=("$1"); shift; done
  shift
  new_machine "${options[@]}"
  rm -rf "${shots:?}/$run"
  mkdir -p "$shots/$run"
  export QZ_SCREENSHOTS
  QZ_SCREENSHOTS=$(unix_file_path "$shots/$run")
  answer "$@"
  rm -f "$WORK/stop"
  [ "$run" = "${run%retry}" ] || hold_open "$INSTALL_DIR\\LIB\\QZ4_.txt"
  run_setup "$lang"
  [ "$run" = "${run%retry}" ] || release_held
  unset QZ_SCREENSHOTS
  leave_machine
}

photographed en-tour en_US.UTF-8 -- "key F1" OK "press Browse" Cancel "press License agreement" OK \
  "press Install" OK
photographed en-retry en_US.UTF-8 --autorun -- Retry Ignore OK
photographed ru-tour ru_RU.UTF-8 -- "expect window Language" OK "press Обзор" Отмена "press Установка" OK

# keep RUN PATTERN NAME [N]: the run's first (or Nth) picture matching the
# pattern, as NAME.png.
missing=()
keep() {
  local picture
  picture=$(find "$shots/$1" -name "$2" -print 2>/dev/null | sort | sed -n "${4:-1}p")
  if [ -z "$picture" ]; then
    missing+=("$1/$2")
    return
  fi
  convert "$picture" "$out/$3.png" || missing+=("$1/$2 (convert failed)")
}
for lang in en ru; do
  keep $lang-tour '*-InstF1.bmp' $lang-main
  keep $lang-tour '*-SelectDir*.bmp' $lang-browse
  keep $lang-tour '*-InstF3.bmp' $lang-progress
  keep $lang-tour '*-InformationDialog.bmp' $lang-final
done
keep en-retry '*-WarningDialog.bmp' en-retry
keep en-tour '*-InstF2.bmp' en-viewer
keep en-tour '*-InstF2.bmp' en-license 2
keep ru-tour '*-SelLangForm.bmp' ru-language
if [ ${#missing[@]} -gt 0 ]; then
  echo "screenshots: no picture of: ${missing[*]} (the pictures taken: $(cd "$shots" && ls -- */*.bmp | tr '\n' ' '))" >&2
  exit 1
fi
echo "screenshots: $(ls "$out" | wc -l) pictures in $out"
