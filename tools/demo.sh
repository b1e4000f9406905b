#!/usr/bin/env bash
# The demonstration install. Installs the packages the demo needs, builds
# qzsetup, makes the sample product (a machine with the base product, a setup
# folder with the encrypted data archive) and runs the setup program
# unattended: the configuration file presses Install by itself and every
# dialog is answered by its default button. Then the installed uninstaller
# (cleanrun.exe in the system directory, as the uninstall shortcut starts it)
# removes the add-on again, and the machine is compared with its snapshot
# from before the install. Last a summary: the windows and dialogs in the
# order they appeared, the installed tree, the shortcuts, the uninstall log's
# first and last lines, and each check with its result.
#   tools/demo.sh            native backend (machine root under build/demo-native)
#   tools/demo.sh --wine     the Windows build under Wine (prefix build/demo-wine/machine,
#                            kept between runs), on a virtual display (Xvfb)
#   tools/demo.sh --russian  the same with a Russian system (LANG=ru_RU.UTF-8)
#   tools/demo.sh --fresh    make the Wine prefix anew
#   tools/demo.sh --by-hand  the setup program for a person: no automatic
#                            Install, no answers; with --wine on $DISPLAY in
#                            Wine's virtual desktop (frames, focus and keys
#                            work without a window manager)
# Exit status: 0 when the installation completed (uninstall log written and
# finishing program started) and the uninstallation gave back the machine as
# it was, else 1, with the reason.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

wine=0 russian=0 fresh=0 by_hand=0
for arg in "$@"; do
  case $arg in
    --wine) wine=1 ;;
    --russian) russian=1 ;;
    --fresh) fresh=1 ;;
    --by-hand) by_hand=1 ;;
    *) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done

say() { printf '\n== %s\n' "$*"; }
fail() { printf '\ndemo: %s\n' "$*" >&2; exit 1; }

if [ $by_hand = 1 ] && [ $wine = 0 ]; then
  fail "--by-hand needs the Windows build under Wine (tools/demo.sh --wine --by-hand): the native backend's dialogs answer from a script file, not from a person"
fi
if [ $by_hand = 1 ] && [ -z "${DISPLAY:-}" ]; then
  fail "--by-hand shows the setup's windows on \$DISPLAY, which is not set: run it on a desktop (or with ssh -X)"
fi

say "packages"
lists=(demo)
[ $wine = 0 ] || lists+=(demo-wine wine-prefix)
tools/install-packages.sh "${lists[@]}"
# Russian runs of the programs need the locale generated.
if [ $russian = 1 ] && ! locale -a 2>/dev/null | grep -qi '^ru_RU.utf8$'; then
  echo "generating the locale ru_RU.UTF-8"
  sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  locale-gen >/dev/null
fi

if [ $wine = 1 ]; then
  build=build/win demo="$top/build/demo-wine" program=qzsetup.exe
  cmake_args=(-DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake")
else
  build=build/native demo="$top/build/demo-native" program=qzsetup
  cmake_args=()
fi

say "building qzsetup and cleanrun in $build (a first build takes a few minutes)"
# The toolchain is given only when the build directory is configured first.
[ -f "$build/CMakeCache.txt" ] && cmake_args=()
cmake -S . -B "$build" "${cmake_args[@]}" >/dev/null
if ! nice cmake --build "$build" --target qzsetup cleanrun -j 2; then
  fail "qzsetup or cleanrun could not be built in $build (see above)"
fi

say "making the sample product"
root="$demo/machine"
setup_dir="$root/drive_c/QZSetup"
transcript="$demo/transcript.tsv"
mkdir -p "$demo"
rm -f "$transcript"
sample_options=(--build "$build")
[ $by_hand = 1 ] || sample_options+=(--autorun)
if [ $wine = 1 ]; then
  # The prefix stays between runs; the sample product resets the product's traces in it.
  desktop=--no-desktop
  [ $by_hand = 0 ] || desktop=--desktop
  fresh_option=()
  [ $fresh = 0 ] || fresh_option=(--fresh)
  tools/wine-prefix.sh "${fresh_option[@]}" "$desktop" "$root"
  sample_options+=(--wine)
else
  rm -rf "$root"
fi
tools/make-sample-product.sh "$root" "$setup_dir" "${sample_options[@]}"

# machine_state: every file of the machine (size, date, permissions,
# checksum) and folder, sorted. Left out: the profile folders made on first
# use of drive C:, the system directory's files of the archive's SYSTEM
# members (shared files stay by design, the uninstaller among them), and the
# record the base product's finishing program writes. Under Wine: the
# destination and the Start menu.
machine_state() {
  local places=("$root") shared
  [ $wine = 0 ] || places=("$root/drive_c/Program Files/QZ4")
  shared=$(unzip -Z1 "$setup_dir/${program%.*}.dat" | sed -n 's|^SYSTEM/||Ip' | tr '[:upper:]' '[:lower:]')
  find "${places[@]}" -mindepth 1 \( -type f -printf 'f %p %s %T@ %m\n' -o -type d -printf 'd %p %m\n' \) 2>/dev/null |
    grep -v -e "^d $root/drive_c/users" -e '/QZ4Setup-started.txt ' |
    while IFS= read -r line; do
      case ${line,,} in "f $root/drive_c/windows/system32/"*)
        local name=${line#"f $root/drive_c/windows/system32/"}
        grep -qxF "${name%% *}" <<< "$shared" && continue ;;
      esac
      if [ "${line:0:1}" = f ]; then
        local path=${line#f }
        printf '%s %s\n' "$line" "$(sha1sum < "${path% * * *}" | cut -c1-40)"
      else
        printf '%s\n' "$line"
      fi
    done | LC_ALL=C sort
}
machine_state > "$demo/snapshot.txt"

language=(env -u QZ_ANSWERS LC_ALL=C LANG=C LC_MESSAGES=C)
[ $russian = 1 ] && language=(env -u QZ_ANSWERS LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 LC_MESSAGES=ru_RU.UTF-8)

# headless COMMAND...: under Wine, runs the command on a virtual display of
# its own and waits for Wine to end there; the X server's note that its
# clients lost their connection when it stops is no error and is not shown.
headless() {
  xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '"$@"; status=$?; timeout 60 wineserver -w; exit $status' sh "$@" \
    2> >(grep --line-buffered -v '^X connection to .* broken' >&2)
}

# checks: one line per check, "✓ text" or "✗ text", for the summary.
checks=()
check() { # check CONDITION-STATUS TEXT
  if [ "$1" = 0 ]; then checks+=("✓ $2"); else checks+=("✗ $2"); fi
}

status=0
if [ $by_hand = 1 ]; then
  say "running $program for you on $DISPLAY, in Wine's virtual desktop: choose the destination, read the texts, press Install"
else
  say "running $program (unattended: Install pressed by the configuration file, dialogs answered by their default buttons)"
fi
if [ $wine = 1 ]; then
  export WINEPREFIX="$root" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
  win_transcript=$(winepath -w "$transcript" 2>/dev/null)
  if [ $by_hand = 1 ]; then
    "${language[@]}" QZ_TRANSCRIPT="$win_transcript" wine "$setup_dir/$program" || status=$?
    timeout 60 wineserver -w || true
  else
    # The answer file presses the default buttons of a complete run (the
    # language window on a Russian system, the final message).
    answers="$demo/answers.txt"
    { [ $russian = 1 ] && echo OK; echo OK; } > "$answers"
    headless "${language[@]}" QZ_TRANSCRIPT="$win_transcript" QZ_ANSWERS="$(winepath -w "$answers" 2>/dev/null)" \
      timeout 300 wine "$setup_dir/$program" || status=$?
  fi
else
  "${language[@]}" QZ_MACHINE_ROOT="$root" QZ_TRANSCRIPT="$transcript" \
    timeout 300 "$setup_dir/$program" || status=$?
fi
echo "$program ended with exit status $status$([ $status = 124 ] && echo ' (stopped after the time limit)')"
check "$status" "$program ended with exit status $status"

install_dir="$root/drive_c/Program Files/QZ4"
log="$install_dir/UNINST/qzforomp1_0.log"
finish_record="$install_dir/QZ4Setup-started.txt"
# The finishing program is started without waiting for it: give it a moment.
for _ in $(seq 50); do [ -f "$finish_record" ] && break; sleep 0.1; done
check "$([ -f "$log" ]; echo $?)" "the uninstall log C:\\Program Files\\QZ4\\UNINST\\qzforomp1_0.log was written"
check "$([ -f "$finish_record" ]; echo $?)" "the finishing program QZ4Setup.exe was started"
installed=0
[ -f "$log" ] && [ -f "$finish_record" ] && [ $status = 0 ] || installed=1

# The uninstallation, after a completed installation.
uninstall_transcript="$demo/uninstall-transcript.tsv" uninstall_answers="$demo/uninstall-answers.txt"
rm -f "$uninstall_transcript"
uninstall() {
  say "uninstalling: cleanrun.exe \"C:\\Program Files\\QZ4\\UNINST\\qzforomp1_0.log\" (Yes, then OK)"
  local cleanrun="$root/drive_c/windows/system32/cleanrun.exe" uninstall_status=0
  check "$([ -f "$cleanrun" ]; echo $?)" "the installation placed cleanrun.exe in the system directory"
  [ -f "$cleanrun" ] || return 0
  printf 'Yes\nOK\n' > "$uninstall_answers"
  if [ $wine = 1 ]; then
    local run_window=(headless)
    [ $by_hand = 0 ] || run_window=()
    (cd "$root/drive_c/windows/system32" &&
      "${run_window[@]}" "${language[@]}" QZ_TRANSCRIPT="$(winepath -w "$uninstall_transcript" 2>/dev/null)" \
        QZ_ANSWERS="$(winepath -w "$uninstall_answers" 2>/dev/null)" \
        timeout 120 wine cleanrun.exe 'C:\Program Files\QZ4\UNINST\qzforomp1_0.log') || uninstall_status=$?
    timeout 60 wineserver -w || true
  else
    # The native machine has no notion of Windows' executable files.
    chmod +x "$cleanrun"
    (cd "$root/drive_c/windows/system32" &&
      "${language[@]}" QZ_MACHINE_ROOT="$root" QZ_TRANSCRIPT="$uninstall_transcript" QZ_ANSWERS="$uninstall_answers" \
        timeout 60 ./cleanrun.exe 'C:\Program Files\QZ4\UNINST\qzforomp1_0.log') || uninstall_status=$?
  fi
  echo "cleanrun.exe ended with exit status $uninstall_status"
  check "$uninstall_status" "cleanrun.exe ended with exit status $uninstall_status"
  machine_state > "$demo/state.txt"
  local differs=0
  diff -u "$demo/snapshot.txt" "$demo/state.txt" > "$demo/state.diff" || differs=1
  check $differs "after the uninstallation the machine matches its snapshot ($(wc -l < "$demo/snapshot.txt") files and folders$([ $differs = 0 ] || echo "; differences in ${demo#"$top"/}/state.diff"))"
}

# The report is made before the uninstallation takes the files away.
report="$demo/report.txt"
tools/demo-report.sh "$root" "$transcript" "$([ $wine = 1 ] && echo windows || echo native)" > "$report"
[ $installed != 0 ] || uninstall

say "summary"
cat "$report"
if [ -s "$uninstall_transcript" ]; then
  echo "uninstaller's dialogs:"
  tools/demo-report.sh --transcript "$uninstall_transcript"
fi
echo "checks:"
printf '  %s\n' "${checks[@]}"
for line in "${checks[@]}"; do
  [[ $line != ✗* ]] || fail "failed: ${line#✗ }"
done
printf '\ndemo: installed and uninstalled; the machine is as it was\n'
