#!/usr/bin/env bash
# Whole-process extraction times of qzunzip beside unzip, 7z and bsdtar on a
# fixed corpus of about 200 MB (text, binaries, random and repetitive data,
# many small files, one 100 MB file), zipped by Info-ZIP zip: deflate -6,
# stored, encrypted (-P) and the single large member. Prints hyperfine's
# median times, each tool's median per-round ratio to unzip's time on the
# same archive, and peak RSS (/usr/bin/time -v).
#   tools/bench-extract.sh [RUNS]      (QZUNZIP=path overrides the build's tool)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
data=$top/build/bench-data
qzunzip=${QZUNZIP:-$top/build/native/src/app/qzunzip/qzunzip}
password=bench-password
for tool in zip unzip 7z bsdtar hyperfine jq /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (tools/packages.d/decode.txt)" >&2; exit 1; }
done

make_corpus() {  # deterministic, so that every run measures the same bytes
  local src=$data/src
  rm -rf "$data" && mkdir -p "$src/text" "$src/bin" "$src/big"
  set +o pipefail  # the generators below end by SIGPIPE when head has enough
  export LC_ALL=C
  # 2,000 text files of 2-38 KB from a seeded word generator (~40 MB).
  awk -v dir="$src/text" 'BEGIN { srand(1);
      for (w = 0; w < 4000; w++) { s = ""; n = 2 + int(rand() * 9); for (k = 0; k < n; k++) s = s sprintf("%c", 97 + int(rand() * 26)); word[w] = s }
      for (f = 0; f < 2000; f++) { name = sprintf("%s/doc%04d.txt", dir, f); size = 2000 + int(rand() * 36000); out = 0
        while (out < size) { r = rand(); i = int(r * r * r * 4000); line = line word[i] " "; out += length(word[i]) + 1
          if (length(line) > 70) { print line > name; line = "" } }
        close(name) } }'
  # Binaries: the first 30 MB of this machine's shared libraries, by name.
  local total=0
  while read -r lib; do
    cp "$lib" "$src/bin/" 2>/dev/null || continue
    total=$((total + $(stat -c %s "$lib")))
    [ "$total" -lt 31457280 ] || break
  done < <(find /usr/lib/x86_64-linux-gnu -maxdepth 1 -name '*.so*' -type f -size +100k | sort)
  # Random (seeded keystream) and repetitive data.
  head -c 20971520 < <(openssl enc -aes-128-ctr -nosalt -K 000102030405060708090a0b0c0d0e0f -iv 0 < /dev/zero 2>/dev/null) > "$src/random.bin"
  yes "repetitive line of a log file, with a counter that never changes: 0000042" | head -c 10485760 > "$src/repeat.log"
  # One 100 MB file: text, binaries and random data in turn.
  { for i in 1 2; do cat "$src"/text/doc0*.txt; cat "$src"/bin/*; head -c 5242880 "$src/random.bin"; done; } | head -c 104857600 > "$src/big/large.bin"
  (cd "$src" && zip -q -r -6 "$data/deflate6.zip" text bin random.bin repeat.log \
             && zip -q -r -0 "$data/stored.zip" text bin random.bin repeat.log \
             && zip -q -r -6 -P "$password" "$data/encrypted.zip" text bin random.bin repeat.log \
             && cd big && zip -q -6 "$data/large.zip" large.bin)
  set -o pipefail
}
[ -f "$data/large.zip" ] || make_corpus

archives=(deflate6 stored encrypted large)
out=$data/out
declare -A cmd
commands() {  # commands ARCHIVE
  local zip=$data/$1.zip
  cmd[unzip]="unzip -o -q -P $password $zip -d $out"
  cmd[7z]="7z x -y -p$password -o$out $zip"
  cmd[bsdtar]="bsdtar -x -f $zip -C $out --passphrase $password"
  [ -x "$qzunzip" ] && cmd[qzunzip]="$qzunzip -o -d $out -P $password $zip"
  return 0
}
tools=(unzip 7z bsdtar)
[ -x "$qzunzip" ] && tools=(qzunzip "${tools[@]}") || echo "qzunzip not built ($qzunzip): measuring the others only"

# Each round runs every tool once on the archive, in one hyperfine call (after
# one warm-up round), so that each tool's time pairs with unzip's of the same
# round; the ratio quoted is the median of those per-round ratios, which holds
# when the machine's speed drifts between rounds.
header() { printf '%-10s' "$1"; for t in "${tools[@]}"; do printf '%12s' "$t"; done; echo; }
header archive > "$data/ratios.txt"
header archive > "$data/medians.txt"
for a in "${archives[@]}"; do
  commands "$a"
  args=()
  for t in "${tools[@]}"; do args+=(-n "$t" "${cmd[$t]} >/dev/null"); done
  echo "== $a.zip ($(du -m "$data/$a.zip" | cut -f1) MB)"
  for round in $(seq 0 "$runs"); do
    hyperfine --style none --runs 1 --prepare "rm -rf $out && mkdir -p $out" \
              --export-json "$data/$a.$round.json" "${args[@]}" >/dev/null
  done
  # Round 0 was the warm-up; per round, each tool's time and its ratio to unzip's.
  jq -s --argjson first 1 '[.[$first:][] | [.results[] | {(.command): .mean}] | add]' \
     $(for round in $(seq 0 "$runs"); do echo "$data/$a.$round.json"; done) > "$data/$a.rounds.json"
  ratios=$(printf '%-10s' "$a"); medians=$(printf '%-10s' "$a")
  for t in "${tools[@]}"; do
    ratios+=$(jq -r --arg t "$t" '[.[] | .[$t] / .unzip] | sort | .[length / 2 | floor]' "$data/$a.rounds.json" | awk '{ printf "%12.2f", $1 }')
    medians+=$(jq -r --arg t "$t" '[.[] | .[$t]] | sort | .[length / 2 | floor]' "$data/$a.rounds.json" | awk '{ printf "%12.2f", $1 }')
  done
  echo "$ratios" >> "$data/ratios.txt"
  echo "$medians" >> "$data/medians.txt"
  echo "$medians"
done

echo; echo "== peak RSS (MB)"
printf '%-10s' archive; for t in "${tools[@]}"; do printf '%12s' "$t"; done; echo
for a in "${archives[@]}"; do
  commands "$a"
  line=$(printf '%-10s' "$a")
  for t in "${tools[@]}"; do
    rm -rf "$out" && mkdir -p "$out"
    kb=$(/usr/bin/time -v bash -c "${cmd[$t]} >/dev/null" 2>&1 | awk -F: '/Maximum resident set size/ { print $2 }')
    line+=$(awk -v k="$kb" 'BEGIN { printf "%12.1f", k / 1024 }')
  done
  echo "$line"
done
rm -rf "$out"
echo; echo "== median seconds ($runs rounds)"; cat "$data/medians.txt"
echo; echo "== time ratios to unzip (median of the $runs per-round ratios)"; cat "$data/ratios.txt"
