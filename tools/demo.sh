#!/usr/bin/env bash
# The demonstration install. Installs missing packages, builds qzsetup, makes
# the sample product (a machine with the base product, a setup folder with the
# encrypted data archive) and runs the setup program unattended: the
# configuration file presses Install by itself and every dialog is answered by
# its default button. Then it prints the transcript of windows and dialogs, the
# installed tree, the shortcuts and the uninstall log. At the end the
# installed uninstaller (cleanrun.exe in the system directory, as the
# uninstall shortcut starts it) removes the add-on again, and the machine is
# compared with its snapshot from before the install.
#   tools/demo.sh            native backend (machine root under build/demo-native)
#   tools/demo.sh --wine     the Windows build under Wine (prefix under
#                            build/demo-wine): in a window when $DISPLAY is set
#                            (press the buttons yourself), else under xvfb-run
#   tools/demo.sh --russian  the same with a Russian system (LANG=ru_RU.UTF-8)
# Exit status: 0 when the installation completed (uninstall log written and
# finishing program started) and the uninstallation gave back the machine as
# it was, else 1, with the reason.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

wine=0 russian=0
for arg in "$@"; do
  case $arg in
    --wine) wine=1 ;;
    --russian) russian=1 ;;
    *) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done

say() { printf '\n== %s\n' "$*"; }
fail() { printf '\ndemo: %s\n' "$*" >&2; exit 1; }

say "packages"
tools/install-packages.sh

if [ $wine = 1 ]; then
  build=build/win demo="$top/build/demo-wine" program=qzsetup.exe
  cmake_args=(-DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake")
else
  build=build/native demo="$top/build/demo-native" program=qzsetup
  cmake_args=()
fi

say "building qzsetup and cleanrun in $build"
# The toolchain is given only when the build directory is configured first.
[ -f "$build/CMakeCache.txt" ] && cmake_args=()
cmake -S . -B "$build" "${cmake_args[@]}" >/dev/null
if ! cmake --build "$build" --target qzsetup cleanrun -j 2; then
  fail "qzsetup or cleanrun could not be built in $build (see above)"
fi

say "making the sample product"
root="$demo/machine"
setup_dir="$root/drive_c/QZSetup"
transcript="$demo/transcript.tsv"
[ -f "$root/system.reg" ] && WINEPREFIX="$root" wineserver -k 2>/dev/null || true
rm -rf "$root" "$transcript"
mkdir -p "$demo"
wine_flag=()
[ $wine = 1 ] && wine_flag=(--wine)
tools/make-sample-product.sh "$root" "$setup_dir" "${wine_flag[@]}" --build "$build" --autorun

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

say "running $program (unattended; dialogs answered by their default buttons)"
status=0
if [ $wine = 1 ]; then
  export WINEPREFIX="$root" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
  win_transcript=$(winepath -w "$transcript" 2>/dev/null)
  if [ -n "${DISPLAY:-}" ]; then
    echo "the setup window opens on $DISPLAY: answer its dialogs yourself"
    "${language[@]}" QZ_TRANSCRIPT="$win_transcript" wine "$setup_dir/$program" || status=$?
  else
    # No one to press buttons: the answer file presses the default buttons of
    # a complete run (the language window on a Russian system, the final message).
    answers="$demo/answers.txt"
    { [ $russian = 1 ] && echo OK; echo OK; } > "$answers"
    "${language[@]}" QZ_TRANSCRIPT="$win_transcript" QZ_ANSWERS="$(winepath -w "$answers" 2>/dev/null)" \
      xvfb-run -a -s "-screen 0 1280x1024x24" timeout 300 wine "$setup_dir/$program" || status=$?
  fi
  timeout 60 wineserver -w || true
else
  "${language[@]}" QZ_MACHINE_ROOT="$root" QZ_TRANSCRIPT="$transcript" \
    timeout 300 "$setup_dir/$program" || status=$?
fi
echo "$program ended with exit status $status$([ $status = 124 ] && echo ' (stopped after the time limit)')"

install_dir="$root/drive_c/Program Files/QZ4"
log="$install_dir/UNINST/qzforomp1_0.log"
finish_record="$install_dir/QZ4Setup-started.txt"
# The finishing program is started without waiting for it: give it a moment.
for _ in $(seq 50); do [ -f "$finish_record" ] && break; sleep 0.1; done

say "transcript (kind | caption | text | buttons | answer)"
if [ -s "$transcript" ]; then
  awk -F '\t' '{
    text = $3; gsub(/\\r\\n/, "\n      ", text)
    printf "%-6s | %s | %s | %s | %s\n", $1, $2, text, $4, $5
  }' "$transcript"
else
  echo "(no transcript written)"
fi

say "installed tree: C:\\Program Files\\QZ4"
if [ -d "$install_dir" ]; then
  (cd "$install_dir" && for entry in *; do
     if [ -d "$entry" ]; then
       printf '  %-28s %4d files in %d directories\n' "$entry\\" "$(find "$entry" -type f | wc -l)" \
         "$(find "$entry" -type d | wc -l)"
     else
       printf '  %-28s %8d bytes\n' "$entry" "$(stat -c %s "$entry")"
     fi
   done)
else
  echo "(no such directory)"
fi

say "system directory: qz4*.dll and cleanrun.exe"
system_files=$(find "$root/drive_c/windows/system32" -maxdepth 1 -type f \( -iname 'qz4*.dll' -o -iname cleanrun.exe \) \
  -printf '  %-16f %6s bytes  %TY-%Tm-%Td %TH:%TM\n' | sort)
echo "${system_files:-(none)}"

say "shortcuts"
found_links=0
while IFS= read -r -d '' link; do
  found_links=1
  echo "${link#"$root"/}"
  if command -v lnkinfo >/dev/null; then
    lnkinfo "$link" 2>/dev/null | grep -E 'Local path|Working directory|Command line arguments' | sed 's/^\s*/    /' || true
  fi
done < <(find "$root/drive_c" -iname '*.lnk' -path '*QZ*' -print0 2>/dev/null)
[ $found_links = 1 ] || echo "(none)"

say "uninstall log ${log#"$root"/}"
if [ -f "$log" ]; then
  iconv -f CP1251 -t UTF-8 "$log" | tr -d '\r'
else
  echo "(not written)"
fi

say "finishing program QZ4Setup.exe"
if [ -f "$finish_record" ]; then cat "$finish_record"; else echo "(not started)"; fi

if [ ! -f "$log" ]; then
  fail "the installation did not complete: no uninstall log ($program ended with status $status)"
fi
if [ ! -f "$finish_record" ]; then
  fail "the installation completed but the finishing program was not started ($program ended with status $status)"
fi
[ $status = 0 ] || fail "$program ended with status $status"
printf '\ndemo: installation complete\n'

say "uninstalling: cleanrun.exe \"C:\\Program Files\\QZ4\\UNINST\\qzforomp1_0.log\" (Yes, then OK)"
cleanrun="$root/drive_c/windows/system32/cleanrun.exe"
[ -f "$cleanrun" ] || fail "the installation did not place cleanrun.exe in the system directory"
uninstall_transcript="$demo/uninstall-transcript.tsv" uninstall_answers="$demo/uninstall-answers.txt"
rm -f "$uninstall_transcript"
printf 'Yes\nOK\n' > "$uninstall_answers"
uninstall_status=0
if [ $wine = 1 ]; then
  run_window=(xvfb-run -a -s "-screen 0 1280x1024x24")
  [ -z "${DISPLAY:-}" ] || run_window=()
  (cd "$root/drive_c/windows/system32" &&
    "${language[@]}" QZ_TRANSCRIPT="$(winepath -w "$uninstall_transcript" 2>/dev/null)" \
      QZ_ANSWERS="$(winepath -w "$uninstall_answers" 2>/dev/null)" \
      "${run_window[@]}" timeout 120 wine cleanrun.exe 'C:\Program Files\QZ4\UNINST\qzforomp1_0.log') || uninstall_status=$?
  timeout 60 wineserver -w || true
else
  # The native machine has no notion of Windows' executable files.
  chmod +x "$cleanrun"
  (cd "$root/drive_c/windows/system32" &&
    "${language[@]}" QZ_MACHINE_ROOT="$root" QZ_TRANSCRIPT="$uninstall_transcript" QZ_ANSWERS="$uninstall_answers" \
      timeout 60 ./cleanrun.exe 'C:\Program Files\QZ4\UNINST\qzforomp1_0.log') || uninstall_status=$?
fi
echo "cleanrun.exe ended with exit status $uninstall_status"
[ -s "$uninstall_transcript" ] && awk -F '\t' '{ printf "%-6s | %s | %s | %s | %s\n", $1, $2, $3, $4, $5 }' "$uninstall_transcript"
[ $uninstall_status = 0 ] || fail "cleanrun.exe ended with status $uninstall_status"
machine_state > "$demo/state.txt"
if ! diff -u "$demo/snapshot.txt" "$demo/state.txt"; then
  fail "after the uninstallation the machine differs from its snapshot (- before the install, + now)"
fi
printf '\ndemo: uninstalled; the machine matches its snapshot (%d files and folders)\n' "$(wc -l < "$demo/snapshot.txt")"
