#!/usr/bin/env bash
# Makes a sample product for the setup program:
#  (a) a machine with the base Korvath product installed in
#      C:\Program Files\QZ4 (its 13 required files; QZ4Setup.exe records how it
#      is started). Natively MACHINE_ROOT is a machine root of the native backend
#      (C: is MACHINE_ROOT/drive_c); with --wine it is a Wine prefix made by
#      tools/wine-prefix.sh, and QZ4Setup.exe is a small MinGW-built program.
#  (b) the setup folder SETUP_DIR: the setup program, its data archive
#      (<name>.dat, encrypted with the build's archive password; it carries the
#      build's uninstaller as SYSTEM\cleanrun.exe), the About and
#      License texts in English and Russian (Windows-1251), and with --autorun
#      the configuration file <name>.ini that presses Install by itself.
# An existing machine is reset to the sample state: the product's folder, its
# system files, its Start-menu group and cleanrun.exe are removed first.
#
#   tools/make-sample-product.sh MACHINE_ROOT SETUP_DIR [options]
#     --wine            make a Wine prefix and Windows programs
#     --build DIR       build whose CMakeCache.txt holds the archive password,
#                       whose qzsetup is copied and whose cleanrun goes into the
#                       archive (default build/native, with --wine build/win)
#     --setup FILE      the setup program to copy instead; "none" copies none
#     --name NAME       file name of the setup program in SETUP_DIR (default:
#                       qzsetup, with --wine qzsetup.exe); the archive and the
#                       configuration file take its base name
#     --autorun         write the configuration file with AutoRun=1
#     --config-line L   add the line L to the configuration file (repeatable,
#                       "[Section]" lines allowed; implies the file)
#     --payload DIR     also put the files below DIR into the data archive
#                       (the install benchmark's large payload)
#     --clean           only remove the product's traces from MACHINE_ROOT
#                       (SETUP_DIR is left alone)
# The archive password is read from the build's cache and never printed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
sample="$top/tools/sample"

die() { echo "make-sample-product: $*" >&2; exit 1; }
usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2; }

[ $# -ge 2 ] || usage
root=$1 setup_dir=$2
shift 2
wine=0 build="" setup="" name="" autorun=0 clean=0 config_lines=() payload=""
while [ $# -gt 0 ]; do
  case $1 in
    --wine) wine=1 ;;
    --build) build=$2; shift ;;
    --setup) setup=$2; shift ;;
    --name) name=$2; shift ;;
    --autorun) autorun=1 ;;
    --config-line) config_lines+=("$2"); shift ;;
    --payload) payload=$2; shift ;;
    --clean) clean=1 ;;
    *) usage ;;
  esac
  shift
done
[ -n "$build" ] || { [ $wine = 1 ] && build="$top/build/win" || build="$top/build/native"; }
[ -n "$name" ] || { [ $wine = 1 ] && name=qzsetup.exe || name=qzsetup; }
base=${name%.*}
mkdir -p "$root" "$setup_dir"
root=$(cd "$root" && pwd)
setup_dir=$(cd "$setup_dir" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

archive_password() {
  local cache="$build/CMakeCache.txt"
  [ -f "$cache" ] || die "$cache not found: configure the build first (cmake -S . -B $build)"
  local value
  value=$(sed -n 's/^QZ_ARCHIVE_PASSWORD:[A-Z]*=//p' "$cache")
  [ -n "$value" ] || die "$cache holds no QZ_ARCHIVE_PASSWORD"
  printf '%s' "$value"
}

# Text files are Windows texts: CR LF line ends; the Russian ones in Windows-1251.
windows_text() { # windows_text SOURCE TARGET [CHARSET]
  iconv -f UTF-8 -t "${3:-ASCII}" "$1" | sed 's/$/\r/' > "$2"
}

# The recorder stand-in: a MinGW program (kept in the build directory and made
# again when its source changes) or a shell script.
make_recorder() {
  if [ $wine = 1 ]; then
    local program="$build/sample-product/recorder.exe"
    if [ ! "$program" -nt "$sample/recorder.cpp" ]; then
      mkdir -p "$build/sample-product"
      x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -s -static -Wall -Wextra \
        -o "$program" "$sample/recorder.cpp" || die "cannot build the recorder program"
    fi
    cp "$program" "$work/recorder.exe"
  else
    cat > "$work/recorder.exe" <<'EOF'
#!/bin/sh
# Stand-in program of the sample product: records its working directory and
# arguments in <name>-started.txt beside itself (written whole: under another
# name first), then ends.
name=$(basename -- "$0")
out="$(dirname -- "$0")/${name%.*}-started.txt"
{ printf 'cwd: %s\n' "$(pwd -P)"; for a in "$@"; do printf 'arg: %s\n' "$a"; done; } > "$out.partial"
mv -f -- "$out.partial" "$out"
EOF
    chmod +x "$work/recorder.exe"
  fi
}

make_machine() {
  if [ $wine = 1 ]; then
    "$top/tools/wine-prefix.sh" "$root" || die "cannot make the Wine prefix $root"
  fi
  remove_traces
  mkdir -p "$root/drive_c/windows/system32" "$root/drive_c/Program Files"
}

# The product's folder, its system files, its Start-menu group, cleanrun.exe.
remove_traces() {
  local system32="$root/drive_c/windows/system32"
  rm -rf "$root/drive_c/Program Files/QZ4" "$system32/qz4.dll" "$system32/qz4omp.dll" "$system32/cleanrun.exe"
  [ -d "$root/drive_c/users" ] && find "$root/drive_c/users" -maxdepth 8 -type d -path '*/Start Menu/Programs/QZ for OpenMP' -prune \
    -exec rm -rf {} + 2>/dev/null || true
}

# The base product: the 13 files the setup program requires, and a few more.
make_base_product() {
  local qz4="$root/drive_c/Program Files/QZ4"
  mkdir -p "$qz4/LIB" "$qz4/CPPCODE1"
  local f
  for f in results.dat demo.dat LIB/QZ4_.txt LIB/QZ4__.txt qz.ini; do
    printf 'Korvath 4.23 base product: %s\r\n' "$f" > "$qz4/$f"
  done
  for f in QZ4Demo.exe QZ4Load.exe QZ4Res.exe QZ4Ext20.exe QZ4Ext22.exe LIB/xQZ4ZMinmax_ru.dll; do
    printf 'MZ stand-in for %s of Korvath 4.23\r\n' "$f" > "$qz4/$f"
  done
  printf 'Korvath 4.23\r\n\r\nThe base product of the sample machine.\r\n' > "$qz4/readme_en.txt"
  printf '{ "configurations": [ { "name": "Win32" } ] }\r\n' > "$qz4/CPPCODE1/c_cpp_properties.json"
  cp "$work/recorder.exe" "$qz4/QZ4Setup.exe"
  find "$qz4" -type f -exec touch -d '2024-05-20 09:00:00' {} +
}

# The uninstaller built by this project, as the archive carries it.
add_uninstaller() {
  local file=cleanrun program
  [ $wine = 1 ] && file=cleanrun.exe
  program=$(find "$build/src/app/cleanrun" -name "$file" -type f -print -quit 2>/dev/null || true)
  [ -n "$program" ] || die "no $file in $build: build it first (cmake --build $build --target cleanrun)"
  # Natively without its debugging information (the program alone is a tenth).
  if [ $wine = 0 ] && command -v strip >/dev/null; then
    strip -o "$1/SYSTEM/cleanrun.exe" "$program"
  else
    cp "$program" "$1/SYSTEM/cleanrun.exe"
  fi
  touch -d '2026-03-02 10:00:00' "$1/SYSTEM/cleanrun.exe"
}

make_archive() {
  local tree="$work/addon" password
  bash "$sample/make-addon-tree.sh" "$tree"
  add_uninstaller "$tree"
  if [ -n "$payload" ]; then
    [ -d "$payload" ] || die "payload directory $payload not found"
    cp -a "$payload/." "$tree/"
  fi
  password=$(archive_password)
  rm -f "$setup_dir/$base.dat"
  # Files only (no directory entries), in a fixed order.
  (cd "$tree" && find . -type f | sed 's|^\./||' | LC_ALL=C sort |
     zip -q -D -P "$password" -@ "$setup_dir/$base.dat") || die "zip failed for $setup_dir/$base.dat"
  touch -d '2026-03-02 10:00:00' "$setup_dir/$base.dat"
}

make_setup_folder() {
  if [ "$setup" != none ]; then
    if [ -z "$setup" ]; then
      local file=qzsetup
      [ $wine = 1 ] && file=qzsetup.exe
      setup=$(find "$build/src/app/qzsetup" "$build/src" -name "$file" -type f -print -quit 2>/dev/null || true)
      [ -n "$setup" ] || die "no $file in $build: build it first (cmake --build $build --target qzsetup)"
    fi
    [ -f "$setup" ] || die "setup program $setup not found"
    # A copy, not a link: the program finds its data beside its own file.
    cp "$setup" "$setup_dir/$name"
  fi
  windows_text "$sample/texts/readme_en.txt" "$setup_dir/readme_en.txt"
  windows_text "$sample/texts/license_en.txt" "$setup_dir/license_en.txt"
  windows_text "$sample/texts/readme_ru.txt" "$setup_dir/readme.txt" CP1251
  windows_text "$sample/texts/license_ru.txt" "$setup_dir/license.txt" CP1251
  rm -f "$setup_dir/$base.ini"
  if [ $autorun = 1 ] || [ ${#config_lines[@]} -gt 0 ]; then
    {
      echo "[Main]"
      [ $autorun = 1 ] && echo "AutoRun=1"
      for line in "${config_lines[@]}"; do echo "$line"; done
    } | sed 's/$/\r/' > "$setup_dir/$base.ini"
  fi
}

if [ $clean = 1 ]; then
  remove_traces
  exit 0
fi
make_recorder
make_machine
make_base_product
make_archive
make_setup_folder
echo "sample product: machine $root, setup folder $setup_dir ($(unzip -Z1 "$setup_dir/$base.dat" | wc -l) files in $base.dat)"
