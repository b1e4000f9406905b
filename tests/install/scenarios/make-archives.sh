#!/usr/bin/env bash
# Makes the data archives of the installation scenarios with Info-ZIP zip,
# encrypted with the archive password of the build (QZ_ARCHIVE_PASSWORD in the
# environment), into the folder given as the only argument:
#   product.dat        a small product: top-level files, nested folders, SYSTEM\ files
#   badpassword.dat    a member after two good ones encrypted with another password
#   badcrc.dat         its first member's data damaged (stored, encrypted)
#   badcrc-plain.dat   the same without encryption
#   baddeflate.dat     its first member's deflate stream damaged (not encrypted)
#   dotdot.dat, drive.dat, rooted.dat, control.dat
#                      a member whose name climbs out, names a drive, begins
#                      at the root, or holds a control character
set -euo pipefail
out=$1
: "${QZ_ARCHIVE_PASSWORD:?the archive password of the build}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
cd "$work"

file() { # file PATH TOUCH-TIME CONTENT
  mkdir -p "$(dirname "$1")"
  printf '%s\n' "$3" > "$1"
  touch -t "$2" "$1"
}
file readme_en.txt 202403011200 "QZ for OpenMP add-on readme"
file LIB/qzomp.txt 202403011200 "library notes"
file LIB/SUB/DEEP/deep.txt 202403011200 "deep file"
file NEWDIR/A/B/nested.txt 202403011200 "nested file"
file SYSTEM/qz4.dll 201506011200 "core library of the add-on"
file SYSTEM/qzsame.dll 201506011200 "system file, same date"
file SYSTEM/qznewer.dll 201506011200 "system file, newer"
file SYSTEM/qzfresh.dll 201506011200 "system file, not there before"
file zz_last.txt 202403011200 "the last member"
members=(readme_en.txt LIB/qzomp.txt LIB/SUB/DEEP/deep.txt NEWDIR/A/B/nested.txt SYSTEM/qz4.dll
         SYSTEM/qzsame.dll SYSTEM/qznewer.dll SYSTEM/qzfresh.dll zz_last.txt)

zipq() { zip -q -X "$@"; }
rm -f "$out"/*.dat

zipq -P "$QZ_ARCHIVE_PASSWORD" "$out/product.dat" "${members[@]}"

zipq -P "$QZ_ARCHIVE_PASSWORD" "$out/badpassword.dat" readme_en.txt NEWDIR/A/B/nested.txt
zipq -P wrong-password "$out/badpassword.dat" LIB/qzomp.txt
zipq -P "$QZ_ARCHIVE_PASSWORD" "$out/badpassword.dat" zz_last.txt

# A byte of the first member's data changed: it sits after the 30-byte local
# header, the name and (when encrypted) the 12-byte encryption header.
damage() { # damage ARCHIVE OFFSET
  printf 'X' | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
zipq -0 -P "$QZ_ARCHIVE_PASSWORD" "$out/badcrc.dat" readme_en.txt zz_last.txt
damage "$out/badcrc.dat" $((30 + ${#members[0]} + 12 + 3))
zipq -0 "$out/badcrc-plain.dat" readme_en.txt zz_last.txt
damage "$out/badcrc-plain.dat" $((30 + ${#members[0]} + 3))
file notes.txt 202403011200 "$(printf 'notes on the add-on, line %s\n' $(seq 40))"
name=notes.txt
zipq -9 "$out/baddeflate.dat" "$name" zz_last.txt
damage "$out/baddeflate.dat" $((30 + ${#name}))  # the first byte of its deflate data

# Names that Info-ZIP would not store are made by patching a marker name in
# place (the same length in the local and the central header).
file QQ/evil.txt 202403011200 "must not leave the destination"
unsafe() { # unsafe ARCHIVE REPLACEMENT-OF-QQ/
  zipq -P "$QZ_ARCHIVE_PASSWORD" "$out/$1" readme_en.txt QQ/evil.txt zz_last.txt
  LC_ALL=C sed -i "s#QQ/evil#$2evil#g" "$out/$1"
}
unsafe dotdot.dat "../"
unsafe drive.dat "C:/"
unsafe rooted.dat "/Q/"
unsafe control.dat "Q$(printf '\007')/"
