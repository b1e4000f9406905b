#!/usr/bin/env bash
# Makes the component's Info-ZIP fixtures in OUTDIR from a small tree in
# OUTDIR/tree: text crossing the 32 KB window, pseudo-random bytes, an empty
# file and nested directories.
#   tree-L.zip     zip -r at level L (0-9), directory entries included
#   tree-enc.zip   zip -r -P fixture-pw
#   streamed.zip   zip -r written to a pipe: every member has a data descriptor
#   vol.zip, vol.001 ... vol.00N   zip -s 64k, the .z01.. volumes renamed to
#                  numbered volumes; vol.zip (the last) also as vol.00N
#   make-reader-fixtures.sh OUTDIR
set -euo pipefail
out=$1
rm -rf "$out/tree" "$out"/*.zip "$out"/vol.*
mkdir -p "$out/tree/docs/deep/deeper" "$out/tree/empty dir" "$out/tree/bin"
cd "$out/tree"
export LC_ALL=C
awk 'BEGIN { srand(5); for (i = 0; i < 9000; i++) printf "line %d of the text, %d\n", i, int(rand() * 100000) }' > docs/readme.txt
awk 'BEGIN { srand(7); for (i = 0; i < 150000; i++) printf "%c", int(rand() * 256) % 256 }' > bin/random.bin
printf 'short' > docs/deep/deeper/short.txt
: > docs/empty.txt
awk 'BEGIN { for (i = 0; i < 2000; i++) printf "%s", "repeat repeat " }' > "name with spaces.txt"
cd "$out/tree"
for level in 0 1 2 3 4 5 6 7 8 9; do zip -q -X -r -"$level" "../tree-$level.zip" .; done
zip -q -X -r -P fixture-pw ../tree-enc.zip .
zip -q -X -r - . | cat > ../streamed.zip
mkdir -p "$out/split" && cd "$out/split" && rm -f ./*
(cd "$out/tree" && zip -q -X -r -0 -s 64k "$out/split/vol.zip" .)
n=0
for part in vol.z[0-9][0-9]; do
  n=$((10#${part#vol.z}))
  cp "$part" "$out/$(printf 'vol.%03d' "$n")"
done
cp vol.zip "$out/vol.zip"
cp vol.zip "$out/$(printf 'vol.%03d' $((n + 1)))"
echo $((n + 1)) > "$out/vol.count"
touch "$out/stamp"
