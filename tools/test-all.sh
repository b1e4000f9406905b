#!/usr/bin/env bash
# Installs what is missing, builds the project through its CMake presets and
# runs every test: native (with the layering checks), native with
# AddressSanitizer + UndefinedBehaviorSanitizer, the Windows build (MinGW-w64)
# under Wine with a virtual display, and a short run of the fuzz targets.
# Warnings are errors in these builds. Prints each stage's wall time and, at
# the end, a summary; exits non-zero when a stage failed (the later stages
# still run). Compilers run through ccache when it is installed.
#   tools/test-all.sh [--skip native|asan|win|fuzz]...
#   tools/test-all.sh --quick    the native build and its tests only: for
#                                everyday work, a few minutes after a first build
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
skip=" $* "
if [[ $skip == *" --quick "* ]]; then
  skip=" asan win fuzz "
fi
jobs=$(nproc)

"$top/tools/install-packages.sh"

# Russian runs of the programs need the locale generated.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU.utf8$'; then
  sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/; s/^# *\(en_US.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  locale-gen >/dev/null
fi

build() { # build PRESET: configure and build with the preset of that name
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake --preset "$1" "${launcher[@]}" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
}

stage_native() {
  build native
  local status=0
  ctest --preset native -j "$jobs" || status=$?
  # A read-only file refuses writing to an unprivileged user only, while on
  # Windows it refuses everyone: run as root, the tests about read-only files
  # run once more as nobody (when nobody can reach the build).
  local archive_tests=$top/build/native/tests/archive/archive_tests
  if [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1 && (cd / && runuser -u nobody -- test -x "$archive_tests"); then
    echo "== read-only files, as an unprivileged user"
    (cd /tmp && runuser -u nobody -- "$archive_tests" --gtest_filter='*ReadOnly*' --gtest_brief=1) || status=$?
  fi
  return $status
}

stage_asan() {
  build asan
  ctest --preset asan -j "$jobs"
}

stage_win() {
  build win
  export WINEPREFIX="$top/build/wineprefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
  "$top/tools/wine-prefix.sh" "$WINEPREFIX"
  local status=0
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset win || status=$?
  wineserver -k 2>/dev/null || true
  # The README's pictures can still be made (into the build, not docs/).
  echo "== the README's pictures: tools/screenshots.sh"
  (unset WINEPREFIX; "$top/tools/screenshots.sh" "$top/build/win/screenshots/check") || status=$?
  return $status
}

stage_fuzz() {
  build fuzz
  "$top/fuzz/run-all.sh" "$top/build/fuzz" 20
}

summary=()
failed=0
# run_stage NAME DESCRIPTION: runs stage_NAME unless skipped, timed.
run_stage() {
  local name=$1 description=$2
  if [[ $skip == *" $name "* ]]; then
    summary+=("$(printf '%-7s skipped' "$name")")
    return
  fi
  echo "== $name: $description"
  local start=$SECONDS status
  # In a subshell that stops at the first failing command (set -e would not
  # hold inside it if its status were tested with || or if).
  set +e
  (set -e; "stage_$name")
  status=$?
  set -e
  local took=$((SECONDS - start))
  local time
  time=$(printf '%dm%02ds' $((took / 60)) $((took % 60)))
  echo "== $name: $time"
  if [ $status = 0 ]; then
    summary+=("$(printf '%-7s %8s  passed' "$name" "$time")")
  else
    summary+=("$(printf '%-7s %8s  FAILED (status %d)' "$name" "$time" "$status")")
    failed=1
  fi
}

started=$SECONDS
run_stage native "build and tests, the layering checks included"
run_stage asan "sanitized build and tests (ASan + UBSan)"
run_stage win "Windows build (MinGW-w64) and tests under Wine"
if [ -f "$top/fuzz/CMakeLists.txt" ]; then
  run_stage fuzz "fuzz targets, briefly"
fi
total=$((SECONDS - started))

echo "== summary"
printf '   %s\n' "${summary[@]}"
printf '   %-7s %8s\n' total "$(printf '%dm%02ds' $((total / 60)) $((total % 60)))"
if [ $failed = 0 ]; then
  echo "== all tests passed"
else
  echo "== some stages FAILED"
fi
exit $failed
