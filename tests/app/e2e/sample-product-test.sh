#!/usr/bin/env bash
# Checks the sample product that the demo and the scenarios install: the base
# product's 13 required files, the stand-in finishing program, the build's
# uninstaller in the archive, an archive that only the
# build's password opens, holding files only (no directory entries, a file
# last), SYSTEM\ members, nested directories and both compression methods, and
# the About and License texts in their code pages with CR LF line ends.
#   sample-product-test.sh BUILD_DIR WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
build=${1:?usage: sample-product-test.sh BUILD_DIR WORK_DIR}
work=${2:?usage: sample-product-test.sh BUILD_DIR WORK_DIR}
fail() { printf 'FAILED: %s\n' "$*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work"
root="$work/machine" setup="$work/setup"
"$top/tools/make-sample-product.sh" "$root" "$setup" --build "$build" --setup none --autorun \
  --config-line '[Links]' --config-line Desktop=0 > "$work/output.txt"
grep -q "$(sed -n 's/^QZ_ARCHIVE_PASSWORD:[A-Z]*=//p' "$build/CMakeCache.txt")" "$work/output.txt" &&
  fail "the password was printed"

qz4="$root/drive_c/Program Files/QZ4"
for f in results.dat QZ4Setup.exe QZ4Demo.exe QZ4Load.exe QZ4Res.exe readme_en.txt LIB/QZ4_.txt \
         LIB/QZ4__.txt demo.dat QZ4Ext20.exe LIB/xQZ4ZMinmax_ru.dll QZ4Ext22.exe CPPCODE1/c_cpp_properties.json; do
  [ -s "$qz4/$f" ] || fail "base product file $f missing or empty"
done
[ ! -e "$root/drive_c/windows/system32/cleanrun.exe" ] || fail "the machine has an uninstaller before the install"

# The stand-in records its working directory and arguments beside itself.
(cd "$work" && "$qz4/QZ4Setup.exe" -len "two words")
printf 'cwd: %s\narg: -len\narg: two words\n' "$(cd "$work" && pwd -P)" | diff -u - "$qz4/QZ4Setup-started.txt" ||
  fail "QZ4Setup.exe recorded its start otherwise"

archive="$setup/qzsetup.dat"
password=$(sed -n 's/^QZ_ARCHIVE_PASSWORD:[A-Z]*=//p' "$build/CMakeCache.txt")
unzip -tqq -P "$password" "$archive" || fail "the archive does not open with the build's password"
unzip -tqq -P "wrong$password" "$archive" >/dev/null 2>&1 && fail "the archive opens with a wrong password"
members=$(unzip -Z1 "$archive")
count=$(printf '%s\n' "$members" | wc -l)
[ "$count" -ge 200 ] || fail "only $count members"
! printf '%s\n' "$members" | grep -q '/$' || fail "the archive holds directory entries"
for m in SYSTEM/qz4.dll SYSTEM/qz4omp.dll SYSTEM/cleanrun.exe LIB/QZ4OMP.dll SAMPLES/OMP/OMPFor/OMPFor01/main.cpp VCNET7/ompenv.h; do
  printf '%s\n' "$members" | grep -qxF "$m" || fail "member $m missing"
done
# The uninstaller in the archive is the one this build made (without its debugging information).
unzip -p -P "$password" "$archive" SYSTEM/cleanrun.exe > "$work/cleanrun.exe"
strip -o "$work/cleanrun.stripped" "$build/src/app/cleanrun/cleanrun"
cmp -s "$work/cleanrun.exe" "$work/cleanrun.stripped" || fail "SYSTEM/cleanrun.exe is not the build's cleanrun"
listing=$(unzip -Zv "$archive")
for method in '(stored)' deflated; do
  grep -qF -- "$method" <<< "$(grep 'compression method:' <<< "$listing")" || fail "no $method member"
done
[ "$(grep -c 'file security status: *encrypted' <<< "$listing")" = "$count" ] || fail "not every member is encrypted"

# Texts: CR LF everywhere; the Russian ones in Windows-1251, the English ASCII.
for f in readme.txt license.txt readme_en.txt license_en.txt qzsetup.ini; do
  [ "$(grep -c $'\r$' "$setup/$f")" = "$(wc -l < "$setup/$f")" ] || fail "$f has lines without CR LF"
done
iconv -f CP1251 -t UTF-8 "$setup/readme.txt" | grep -q 'Электронный задачник' || fail "readme.txt is not Windows-1251"
iconv -f ASCII -t ASCII "$setup/readme_en.txt" > /dev/null || fail "readme_en.txt is not ASCII"
printf '[Main]\r\nAutoRun=1\r\n[Links]\r\nDesktop=0\r\n' | cmp -s - "$setup/qzsetup.ini" || fail "unexpected qzsetup.ini"

# Made again on the same machine, an installation's traces are gone.
mkdir -p "$qz4/UNINST" && touch "$root/drive_c/windows/system32/qz4omp.dll"
"$top/tools/make-sample-product.sh" "$root" "$setup" --build "$build" --setup none > /dev/null
[ ! -e "$qz4/UNINST" ] && [ ! -e "$root/drive_c/windows/system32/qz4omp.dll" ] || fail "the machine was not reset"
[ ! -e "$setup/qzsetup.ini" ] || fail "the configuration file of the earlier run was left"
echo "PASSED: sample product"
