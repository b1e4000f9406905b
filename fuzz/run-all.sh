#!/usr/bin/env bash
# Runs every fuzz target of BUILD_DIR for SECONDS each, seeded from the ZIP
# corpus. Inputs that crash, leak or time out are kept in
# BUILD_DIR/fuzz/findings/<target>/ and fail the run.
#   fuzz/run-all.sh BUILD_DIR SECONDS [TARGET...]
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
shift 2
top=$(cd "$(dirname "$0")/.." && pwd)
# The ZIP corpus: QZ_CORPUS_DIR (environment, else the build's cache), else
# beside the checkout. Without it the targets start from no seeds.
corpus=${QZ_CORPUS_DIR:-}
if [ -z "$corpus" ] && [ -f "$build/CMakeCache.txt" ]; then
  corpus=$(sed -n 's/^QZ_CORPUS_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
fi
corpus=${corpus:-$top/../shared/corpus/external}
work=$build/fuzz
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
if [ ! -f "$corpus/expected.tsv" ]; then
  echo "corpus not found at $corpus: fuzzing without seeds"
elif [ -x "$work/fuzz_seeds" ]; then
  "$work/fuzz_seeds" "$corpus" "$seeds" >/dev/null
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for binary in "$work"/*_fuzz; do [ -x "$binary" ] && targets+=("$(basename "$binary")"); done
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $work" >&2; exit 1; }

failed=0
for target in "${targets[@]}"; do
  live=$work/live/$target
  findings=$work/findings/$target
  mkdir -p "$live" "$findings"
  dirs=("$live")
  [ -d "$seeds/$target" ] && dirs+=("$seeds/$target")
  echo "== $target: $seconds s"
  if ! "$work/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=262144 \
       -print_final_stats=1 -artifact_prefix="$findings/" "${dirs[@]}" >"$work/$target.log" 2>&1; then
    echo "FAILED: $target (log: $work/$target.log, inputs: $findings)"
    tail -n 30 "$work/$target.log"
    failed=1
  else
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$work/$target.log" | tr '\n' ' '
    echo
  fi
done
exit $failed
