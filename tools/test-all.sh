#!/usr/bin/env bash
# Installs what is missing, builds the project three times and runs every test:
# native, native with AddressSanitizer + UndefinedBehaviorSanitizer, and the
# Windows build (MinGW-w64) under Wine with a virtual display.
#   tools/test-all.sh [--skip native|asan|win|fuzz]...
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
skip=" $* "
jobs=$(nproc)

"$top/tools/install-packages.sh"

# Russian runs of the programs need the locale generated.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU.utf8$'; then
  sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/; s/^# *\(en_US.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  locale-gen >/dev/null
fi

build() { # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}
run_tests() { # run_tests DIR [ctest options...]
  local dir=$1; shift
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@"
}

if [[ $skip != *" native "* ]]; then
  echo "== native build and tests"
  build build/native
  run_tests build/native
  # A read-only file refuses writing to an unprivileged user only, while on
  # Windows it refuses everyone: run as root, the tests about read-only files
  # run once more as nobody (when nobody can reach the build).
  archive_tests=$top/build/native/tests/archive/archive_tests
  if [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1 && (cd / && runuser -u nobody -- test -x "$archive_tests"); then
    echo "== read-only files, as an unprivileged user"
    (cd /tmp && runuser -u nobody -- "$archive_tests" --gtest_filter='*ReadOnly*' --gtest_brief=1)
  fi
fi

if [[ $skip != *" asan "* ]]; then
  echo "== sanitized build and tests (ASan + UBSan)"
  build build/asan -DQZ_SANITIZE=ON
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_tests build/asan
fi

if [[ $skip != *" win "* ]]; then
  echo "== Windows build (MinGW-w64) and tests under Wine"
  build build/win -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake"
  export WINEPREFIX="$top/build/wineprefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"; wineboot -i >/dev/null 2>&1 || true; wineserver -w || true
  fi
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir build/win --output-on-failure -j 1
  wineserver -k 2>/dev/null || true
fi

if [[ $skip != *" fuzz "* ]] && [ -f "$top/fuzz/CMakeLists.txt" ]; then
  echo "== fuzz targets, briefly"
  build build/fuzz -DQZ_BUILD_FUZZ=ON -DQZ_BUILD_TESTS=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  "$top/fuzz/run-all.sh" "$top/build/fuzz" 20
fi
echo "== all tests passed"
