# The end-to-end scenarios of unattended deployment: qzsetup started with
# switches as a deployment tool starts it, with no one at the screen. Each
# checks the exit code, that no window (or only the progress window) was
# shown, the setup log, and that the archive password is nowhere in what the
# run wrote or printed.

SETUP_LOG='C:\qzsetup.log'
UNATTENDED=(/VERYSILENT /SUPPRESSMSGBOXES "/LOG=$SETUP_LOG")

setup_log_file() { host "$SETUP_LOG"; }

# setup_log_text: the setup log without its byte-order mark, time stamps and
# CRs (one note per line); fails unless it is UTF-8 with a BOM, every line
# dated and ended by CR LF.
setup_log_text() {
  local log
  log=$(setup_log_file)
  [ -f "$log" ] || fail "no setup log $log"
  [ "$(head -c 3 "$log" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "the setup log has no UTF-8 byte-order mark"
  iconv -f UTF-8 -t UTF-8 "$log" > /dev/null || fail "the setup log is not UTF-8"
  tail -c +4 "$log" | tr -d '\r' | awk '
    !/^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]  / { bad = 1; print "undated line: " $0 > "/dev/stderr" }
    { print substr($0, 22) }
    END { exit bad }' || fail "the setup log has undated lines"
}

# expect_setup_log LINE...: each line is a whole note of the setup log.
expect_setup_log() {
  local text line
  text=$(setup_log_text)
  for line in "$@"; do
    grep -qxF -- "$line" <<< "$text" || { sed 's/^/    /' <<< "$text" >&2; fail "the setup log lacks: $line"; }
  done
}

# expect_setup_log_start CODE: the log's first notes and its last one.
expect_setup_log_frame() {
  local text
  text=$(setup_log_text)
  grep -q '^Setup program started: ' <<< "$text" || fail "the setup log does not name the program"
  grep -qxF "Command line: ${SETUP_ARGS[*]}" <<< "$text" || fail "the setup log does not list the switches"
  grep -q '^System language: ' <<< "$text" || fail "the setup log does not name the system language"
  [ "$(tail -n 1 <<< "$text")" = "$1" ] || fail "the setup log ends with \"$(tail -n 1 <<< "$text")\", not \"$1\""
}

# expect_setup_log_steps: a complete installation's notes: the checks, every
# member placed (system members placed or kept), both shortcuts, the uninstall
# log and the finishing program.
expect_setup_log_steps() {
  local text member
  text=$(setup_log_text)
  expect_setup_log "Destination: $INSTALL_DIR" \
    "Check passed: the base product's 13 files are present" \
    "Check passed: the destination directory can be written" \
    "Uninstall log written: $INSTALL_DIR\\UNINST\\$LOG_NAME"
  while IFS= read -r member; do
    case ${member^^} in
      SYSTEM/*) member="$SYSTEM_DIR\\${member#*/}"
                grep -qxE "(Placed|Replaced|Kept \(the system's copy is not older\)): ${member//\\/\\\\}" <<< "$text" ||
                  fail "the setup log does not note $member" ;;
      *) member="$INSTALL_DIR\\${member//\//\\}"
         grep -qxF -e "Placed: $member" -e "Replaced: $member" <<< "$text" || fail "the setup log does not note $member" ;;
    esac
  done < <(archive_members)
  grep -q "^Shortcut created: $(printf '%s' "$INSTALL_DIR" | sed 's/\\/\\\\/g')\\\\UNINST\\\\QZforOpenMPUninstall.lnk -> " <<< "$text" ||
    fail "the setup log does not note the uninstall shortcut"
  [ "$(grep -c '^Shortcut created: ' <<< "$text")" = 2 ] || fail "the setup log does not note both shortcuts"
  step "the setup log notes every step"
}

# expect_no_windows: the transcript lists no window and no dialog.
expect_no_windows() {
  [ ! -s "$TRANSCRIPT" ] || { show_transcript; fail "windows or dialogs were shown"; }
}

# expect_no_password: the archive password is in none of the run's files and output.
expect_no_password() {
  local password file
  password=$(archive_password)
  [ -n "$password" ] || fail "no archive password in the build's cache"
  for file in "$TRANSCRIPT" "$WORK/output.txt" "$(setup_log_file)" "$(LOG_FILE)"; do
    [ -f "$file" ] || continue
    ! grep -qaF -- "$password" "$file" || fail "the archive password is written in $file"
  done
  step "the archive password is in no log, transcript or output"
}

unattended_install() { # unattended_install LANG SWITCH [LANG-LOCALE]
  new_machine
  switches "${UNATTENDED[@]}" '/DIR=%PROGRAMFILESDIR%\QZ4'
  run_setup "${3:-C}"
  expect_status 0
  expect_no_windows
  expect_complete_install "$1" "$2"
  expect_setup_log_steps
  expect_setup_log "Interface language: $1" "Finishing program started: $INSTALL_DIR\\qz4setup.exe $2"
  expect_setup_log_frame "Outcome: installed with no problem; exit code 0"
  expect_no_password
}

scenario_deploy_very_silent_en() { unattended_install en -len; }

# A Russian system: no language window; the interface language is the one the
# language window would have preselected.
scenario_deploy_very_silent_ru() { unattended_install ru -lru $RU; }

# /LANG decides on a Russian system without the window.
scenario_deploy_lang_switch() {
  new_machine
  switches "${UNATTENDED[@]}" /LANG=en
  run_setup $RU
  expect_status 0
  expect_no_windows
  expect_complete_install en -len
  expect_no_password
}

# /SILENT: only the progress window; with /SUPPRESSMSGBOXES the final message
# is answered unseen; /NORUN keeps the finishing program from starting.
scenario_deploy_silent_progress_only() {
  new_machine
  switches /SILENT /SUPPRESSMSGBOXES /NORUN "/LOG=$SETUP_LOG"
  run_setup
  expect_status 0
  [ "$(wc -l < "$TRANSCRIPT")" = 1 ] && awk -F '\t' '$1 == "window" && index($3, "QZ for OpenMP Install") == 1 { ok = 1 }
    END { exit !ok }' "$TRANSCRIPT" || { show_transcript; fail "not the progress window alone"; }
  expect_installed
  expect_finisher_not_started
  expect_setup_log "Finishing program not started"
  expect_setup_log_frame "Outcome: installed with no problem; exit code 0"
  expect_no_password
}

# Exit code 1: a bad switch (message unseen when very silent, shown otherwise)
# and a missing data archive; /? shows the switches and gives 0.
scenario_deploy_exit_cannot_start() {
  new_machine
  switches /VERYSILENT /BOGUS
  run_setup
  expect_status 1
  expect_no_windows
  grep -qF 'The switch "/BOGUS" is unknown.' "$WORK/output.txt" || fail "the bad switch is not named"
  switches /bogus
  answer "OK	The switch \"/bogus\" is unknown."
  run_setup
  expect_status 1
  switches /?
  answer "OK	Switches of the setup program"
  run_setup
  expect_status 0
  expect_nothing_installed
  rm "$SETUP_DIR/qzsetup.dat"
  switches "${UNATTENDED[@]}"
  run_setup
  expect_status 1
  expect_no_windows
  grep -q '^Data archive missing: .*\\qzsetup\.dat$' <<< "$(setup_log_text)" ||
    fail "the missing data archive is not named in the setup log"
  expect_setup_log_frame "Outcome: could not start; exit code 1"
  expect_nothing_installed
}

# Exit code 2: the user leaves the main window, or answers No to the
# old-components question of a silent run.
scenario_deploy_exit_cancelled() {
  new_machine
  answer "${EXIT_EN[@]}"
  run_setup
  expect_status 2
  local dll
  dll="$(host "$SYSTEM_DIR")/qz4.dll"
  printf 'qz4.dll of 2005\r\n' > "$dll"
  touch -d '2005-12-31 12:00:00' "$dll"
  switches /SILENT "/LOG=$SETUP_LOG"
  answer "No	The old versions of some Korvath components"
  run_setup
  expect_status 2
  expect_setup_log "The replacement of the old system components was declined"
  expect_setup_log_frame "Outcome: cancelled before the installation; exit code 2"
  expect_nothing_installed
}

# Exit code 3: a destination without the base product; the refusal is in the log.
scenario_deploy_exit_destination_refused() {
  new_machine
  switches "${UNATTENDED[@]}" '/DIR=C:\Elsewhere'
  run_setup
  expect_status 3
  expect_no_windows
  expect_setup_log "Destination: C:\\Elsewhere"
  grep -q '^Destination refused: You need previously install' <<< "$(setup_log_text)" ||
    fail "the refusal is not in the setup log"
  expect_setup_log_frame "Outcome: the destination was refused; exit code 3"
  expect_nothing_installed
}

# Exit code 4: a damaged member ends the run, which is rolled back.
scenario_deploy_exit_rolled_back() {
  new_machine
  damage_member QZ4OMP.exe
  snapshot_destination
  switches "${UNATTENDED[@]}"
  run_setup
  expect_status 4
  expect_no_windows
  grep -q '^Run aborted: Archive member [0-9]* of .* is not installed: .*Its stored name is "QZ4OMP.exe"' \
    <<< "$(setup_log_text)" || { setup_log_text >&2; fail "the abort and its member are not in the setup log"; }
  expect_setup_log "Every change of the run was rolled back"
  expect_setup_log_frame "Outcome: the installation failed and was rolled back; exit code 4"
  expect_no_file "$INSTALL_DIR\\UNINST\\$LOG_NAME"
  expect_no_file "$INSTALL_DIR\\TEMP"
  expect_finisher_not_started
  expect_no_password
}

# Exit code 5: a file in use (natively a file that cannot be moved: immutable
# for root, in a write-protected folder otherwise) is retried five times a
# second apart, then left; the log names it.
scenario_deploy_exit_file_in_use() {
  [ "$BACKEND" = native ] || fail "natively only; under Wine see deploy_file_held_open"
  local held="$INSTALL_DIR\\LIB\\QZ4_.txt" locked
  new_machine
  cp "$(host "$held")" "$WORK/held-before"
  if [ "$(id -u)" = 0 ]; then
    locked=$(host "$held")
    chattr +i "$locked" || fail "cannot make $locked immutable"
    trap 'chattr -i "'"$locked"'"' EXIT
  else
    locked=$(dirname "$(host "$held")")
    chmod a-w "$locked"
    trap 'chmod u+w "'"$locked"'"' EXIT
  fi
  switches "${UNATTENDED[@]}"
  run_setup
  expect_status 5
  expect_no_windows
  expect_file_in_use_logged "$held"
}

# expect_file_in_use_logged FILE: five retries, then the file is reported
# and kept as it was; the finishing program is not started.
expect_file_in_use_logged() {
  local text
  text=$(setup_log_text)
  [ "$(grep -c '^Answer: try again$' <<< "$text")" -ge 5 ] || fail "fewer than five retries in the setup log"
  expect_setup_log "Not updated (the file could not be replaced): $1" "Finishing program not started"
  grep -qF "Could not update the following files:  / \"$1\"" <<< "$text" ||
    fail "the final message in the setup log does not list $1"
  expect_setup_log_frame "Outcome: installed with problems; exit code 5"
  cmp -s "$WORK/held-before" "$(host "$1")" || fail "the file in use was changed"
  expect_finisher_not_started
  expect_no_password
}

# Under Wine: the same with a file held open by another program.
scenario_deploy_file_held_open() {
  [ "$BACKEND" = wine ] || fail "this scenario needs the Windows build under Wine"
  local held="$INSTALL_DIR\\LIB\\QZ4_.txt"
  new_machine
  hold_open "$held"
  switches "${UNATTENDED[@]}"
  run_setup
  release_held
  expect_status 5
  expect_no_windows
  expect_file_in_use_logged "$held"
}

# Under Wine, the display itself is watched while qzsetup runs: the top-level
# windows that are mapped and viewable (Wine keeps hidden windows of its own,
# which are never mapped). Such a scenario runs again inside a virtual display
# of its own, so that the watch sees the program's windows alone (the tests
# beside it may show theirs on the display the test run has).

# viewable_windows: one line per viewable top-level window: its id and title.
viewable_windows() {
  local id
  xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | while read -r id; do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
    xwininfo -id "$id" 2>/dev/null | sed -n 's/^xwininfo: Window id: //p'
  done
}

# watched_setup [SHOT]: runs qzsetup with the switches given before on the
# display, looking at its windows every tenth of a second until it ends; each
# window seen is in $WORK/windows.txt (once), the number of looks in LOOKS.
# With SHOT, the screen is photographed into that PNG file when the first
# window is seen. Sets STATUS and TRANSCRIPT as run_setup does.
watched_setup() {
  local shot=${1:-} pid seen
  TRANSCRIPT="$WORK/transcript.tsv"
  STATUS=0 LOOKS=0
  step "switches: ${SETUP_ARGS[*]} (the display watched)"
  # The program's Wine session starts on this display.
  WINEPREFIX="$ROOT" timeout 60 wineserver -w || WINEPREFIX="$ROOT" wineserver -k || true
  scripted_command C "$SETUP_DIR/$SETUP_NAME" "${SETUP_ARGS[@]}"
  : > "$WORK/windows.txt"
  "${RUN[@]}" > "$WORK/output.txt" 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    seen=$(viewable_windows)
    LOOKS=$((LOOKS + 1))
    if [ -n "$seen" ]; then
      if [ -n "$shot" ] && [ ! -f "$shot" ]; then import -window root "$shot" 2>/dev/null || true; fi
      printf '%s\n' "$seen" >> "$WORK/windows.txt"
    fi
    sleep 0.1
  done
  wait "$pid" || STATUS=$?
  sort -u -o "$WORK/windows.txt" "$WORK/windows.txt"
  [ $STATUS != 124 ] || { WINEPREFIX="$ROOT" wineserver -k 2>/dev/null || true; fail "qzsetup did not end in time"; }
  step "qzsetup ended with status $STATUS; $LOOKS looks at the display saw $(wc -l < "$WORK/windows.txt") window(s)"
}

# on_a_display SCENARIO: goes on inside the scenario's own display; else runs
# the scenario again inside a virtual display of its own and ends with what
# that gave (the run inside has left the machine as run-scenario.sh leaves it).
on_a_display() {
  [ -z "${QZ_E2E_OWN_DISPLAY:-}" ] || return 0
  QZ_E2E_OWN_DISPLAY=1 xvfb-run -a -s '-screen 0 1024x768x24' bash "$TOP/tests/app/e2e/run-scenario.sh" "$1" ||
    fail "the scenario failed inside its virtual display"
  exit 0
}

# /VERYSILENT /SUPPRESSMSGBOXES: no window at any moment of the run.
scenario_deploy_wine_very_silent_no_window() {
  [ "$BACKEND" = wine ] || fail "this scenario needs the Windows build under Wine"
  on_a_display deploy_wine_very_silent_no_window
  new_machine
  switches "${UNATTENDED[@]}"
  watched_setup
  expect_status 0
  [ "$LOOKS" -gt 0 ] || fail "the display was not looked at while qzsetup ran"
  [ ! -s "$WORK/windows.txt" ] || fail "windows appeared: $(cat "$WORK/windows.txt")"
  expect_no_windows
  expect_installed
}

# /VERYSILENT: the run does not even start the window system. Under Wine that
# would bring up the desktop process (explorer.exe /desktop, some 0.4 s),
# which Wine's process trace shows being created. /NORUN: the finishing
# program may start it for itself.
scenario_deploy_wine_very_silent_starts_no_desktop() {
  [ "$BACKEND" = wine ] || fail "this scenario needs the Windows build under Wine"
  new_machine
  switches "${UNATTENDED[@]}" /NORUN
  WINEPREFIX="$ROOT" timeout 60 wineserver -w || WINEPREFIX="$ROOT" wineserver -k || true
  SCENARIO_WINEDEBUG=+process run_setup
  expect_status 0
  expect_installed
  grep -q 'trace:process' "$WORK/output.txt" || fail "no process trace in $WORK/output.txt"
  ! grep 'NtCreateUserProcess.*explorer\.exe.*/desktop' "$WORK/output.txt" ||
    fail "the run started the window system (Wine's desktop process)"
}

# /SILENT: the progress window is the only window that appears; a picture of
# the screen while it shows is kept beside the scenario's files.
scenario_deploy_wine_silent_progress_window() {
  [ "$BACKEND" = wine ] || fail "this scenario needs the Windows build under Wine"
  on_a_display deploy_wine_silent_progress_window
  new_machine
  switches /SILENT /SUPPRESSMSGBOXES /NORUN "/LOG=$SETUP_LOG"
  watched_setup "$WORK/silent-progress.png"
  expect_status 0
  # The progress window has no caption (Wine gives its X window no name): it
  # is the one window seen, the transcript's only window and the picture's.
  [ -s "$WORK/windows.txt" ] || fail "no window was seen in $LOOKS looks: the progress window should show"
  [ "$(wc -l < "$WORK/windows.txt")" = 1 ] || fail "more than one window appeared: $(cat "$WORK/windows.txt")"
  [ -s "$WORK/silent-progress.png" ] || fail "no picture of the progress window"
  step "the screen with the progress window: $WORK/silent-progress.png"
  [ "$(wc -l < "$TRANSCRIPT")" = 1 ] && awk -F '\t' '$1 == "window" && index($3, "QZ for OpenMP Install") == 1 { ok = 1 }
    END { exit !ok }' "$TRANSCRIPT" || { show_transcript; fail "the transcript lists more than the progress window"; }
  expect_installed
}
