# The end-to-end scenarios of the uninstaller (scenario_uninstall_<name>): the
# sample product installed by the built qzsetup, then removed by the built
# cleanrun started as the uninstall shortcuts start it (the log's full path
# in double quotes, in the system directory), its dialogs answered by a
# script. The machine is compared with a snapshot taken before the install.

MSG_UNINSTALL_QUESTION_EN='Do you want to uninstall QZ for OpenMP?'
MSG_UNINSTALLED_EN='QZ for OpenMP is completely uninstalled.'
MSG_NOT_REMOVED_EN='QZ for OpenMP is uninstalled but the following files are not deleted:'
MSG_UNINSTALL_QUESTION_RU='Удалить задачник QZ for OpenMP и связанные с ним компоненты?'
MSG_UNINSTALLED_RU='Задачник QZ for OpenMP полностью удален.'

# run_cleanrun LANG [ARGS...]: the uninstaller with ARGS (default: the log's
# path) and the answers given before; sets STATUS and TRANSCRIPT.
run_cleanrun() {
  local lang=$1
  shift
  local args=("$@")
  [ ${#args[@]} -gt 0 ] || args=("$INSTALL_DIR\\UNINST\\$LOG_NAME")
  TRANSCRIPT="$WORK/cleanrun-transcript.tsv"
  STATUS=0
  scripted_command "$lang" "$CLEANRUN" "${args[@]}"
  (cd "$(host "$SYSTEM_DIR")" && "${RUN[@]}") > "$WORK/cleanrun-output.txt" 2>&1 || STATUS=$?
  [ $STATUS != 124 ] || fail "cleanrun did not end in time; transcript: $(cat "$TRANSCRIPT")"
  step "cleanrun ended with status $STATUS"
}

# machine_state: one line per file of the machine (path, size, modification
# time to the nanosecond, permissions, checksum) and per folder, sorted. Left
# out: the folders the backend makes on first use of drive C: (the users'
# profile skeleton), and the system directory's files of SYSTEM members, which
# are shared and stay by design. Under Wine: the destination and the Start menu.
machine_state() {
  local places=("$ROOT") place
  [ "$BACKEND" != wine ] || places=("$(host "$INSTALL_DIR")" "$(dirname "$(programs_group_parent)")")
  for place in "${places[@]}"; do place_state "$place"; done | LC_ALL=C sort
}

# place_state DIR: the lines of machine_state for the files and folders below DIR.
place_state() {
  local place=$1 shared
  shared=$(archive_members | sed -n 's|^SYSTEM/||Ip' | tr '[:upper:]' '[:lower:]')
  find "$place" -mindepth 1 \( -type f -printf 'f %P %s %T@ %m\n' -o -type d -printf 'd %P %m\n' \) 2>/dev/null |
    grep -v '^d drive_c/users' | while IFS= read -r line; do
      case $line in
        "f drive_c/windows/system32/"*)
          local name=${line#f drive_c/windows/system32/}
          name=${name%% *}
          grep -qxF "${name,,}" <<< "$shared" && continue ;;
      esac
      if [ "${line:0:1}" = f ]; then
        local path=${line#f }
        path=${path% * * *}
        printf '%s %s\n' "$line" "$(sha1sum < "$place/$path" | cut -c1-40)"
      else
        printf '%s\n' "$line"
      fi
    done
}

programs_group_parent() {
  find "$ROOT/drive_c/users" -type d -path '*/Start Menu/Programs' -print -quit 2>/dev/null
}

snapshot_machine() { machine_state > "$WORK/snapshot.txt"; }

# expect_machine_as_snapshot: every file and folder as before the install.
expect_machine_as_snapshot() {
  machine_state > "$WORK/state.txt"
  diff -u "$WORK/snapshot.txt" "$WORK/state.txt" >&2 ||
    fail "the machine differs from its snapshot (- before the install, + after the uninstall)"
  [ -z "$(programs_group)" ] || fail "the program group was left"
  step "the machine matches its snapshot ($(wc -l < "$WORK/snapshot.txt") files and folders)"
}

# The finishing program of the base product is not started (Run=0 in the
# configuration file): what it writes is its own business, not the add-on's.

# install_sample LANG: the sample product installed unattended in LANG (C or ru_RU.UTF-8).
install_sample() {
  if [ "$1" = "$RU" ]; then answer $LANGUAGE_RU "$OK_RU"; else answer "$OK_EN"; fi
  run_setup "$1"
  expect_status 0
  expect_file "$INSTALL_DIR\\UNINST\\$LOG_NAME"
}

# expect_apps_entry: the Apps & Features key with the shortcuts' command
# (natively in the registry file, as REGEDIT4 writes the values).
expect_apps_entry() {
  [ "$BACKEND" != wine ] || return 0
  local reg="$ROOT/registry.reg"
  [ -f "$reg" ] || fail "no registry file after the install"
  local expected=(
    '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\QZ for OpenMP]'
    '"DisplayName"="QZ for OpenMP"'
    '"Publisher"="QZ for OpenMP team"'
    '"InstallLocation"="C:\\Program Files\\QZ4"'
    '"NoModify"=dword:00000001'
    '"NoRepair"=dword:00000001'
  )
  local line
  for line in "${expected[@]}"; do
    tr -d '\r' < "$reg" | grep -qxF -- "$line" || { cat "$reg" >&2; fail "the registry lacks the line $line"; }
  done
  tr -d '\r' < "$reg" | grep -qx '"EstimatedSize"=dword:0000[0-9a-f]*[1-9a-f][0-9a-f]*' || fail "no EstimatedSize"
  tr -d '\r' < "$reg" | grep -qxF '"UninstallString"="\"C:\\windows\\system32\\cleanrun.exe\" \"C:\\Program Files\\QZ4\\UNINST\\qzforomp1_0.log\""' ||
    { cat "$reg" >&2; fail "UninstallString is not the shortcuts' command"; }
  tr -d '\r' < "$reg" | grep -qxF '"QuietUninstallString"="\"C:\\windows\\system32\\cleanrun.exe\" \"C:\\Program Files\\QZ4\\UNINST\\qzforomp1_0.log\" /S"' ||
    fail "QuietUninstallString is not the command with /S"
  step "the Apps & Features entry is registered"
}

# round_trip LANG QUESTION DONE INSTALLS: snapshot, INSTALLS installations,
# uninstall with Yes, compare.
round_trip() {
  local lang=$1 question=$2 done_message=$3 installs=$4 caption
  new_machine --autorun --config-line '[Setup]' --config-line Run=0
  snapshot_machine
  cp "$(host "$INSTALL_DIR\\LIB\\QZ4_.txt")" "$WORK/QZ4_.txt.base"
  for _ in $(seq "$installs"); do install_sample "$lang"; done
  expect_apps_entry
  cmp -s "$WORK/QZ4_.txt.base" "$(host "$INSTALL_DIR\\UNINST\\BACKUP")/1" ||
    fail "UNINST\\BACKUP\\1 is not the base product's LIB\\QZ4_.txt"
  caption=$(iconv -f CP1251 -t UTF-8 "$(LOG_FILE)" | sed -n '1s/|.*//p')
  answer "Yes	$question" "OK	$done_message"
  run_cleanrun "$lang"
  expect_status 0
  expect_dialog "$caption" "$question"
  expect_dialog "$caption" "$done_message"
  expect_machine_as_snapshot
}

scenario_uninstall_round_trip_en() {
  round_trip C "$MSG_UNINSTALL_QUESTION_EN" "$MSG_UNINSTALLED_EN" 1
}

scenario_uninstall_round_trip_ru() {
  round_trip $RU "$MSG_UNINSTALL_QUESTION_RU" "$MSG_UNINSTALLED_RU" 1
}

scenario_uninstall_after_two_installs() {
  round_trip C "$MSG_UNINSTALL_QUESTION_EN" "$MSG_UNINSTALLED_EN" 2
}

# No: nothing changes, exit 2.
scenario_uninstall_no() {
  new_machine --autorun --config-line '[Setup]' --config-line Run=0
  install_sample C
  snapshot_machine
  answer "No	$MSG_UNINSTALL_QUESTION_EN"
  run_cleanrun C
  expect_status 2
  expect_machine_as_snapshot_with_group
}

expect_machine_as_snapshot_with_group() {
  machine_state > "$WORK/state.txt"
  diff -u "$WORK/snapshot.txt" "$WORK/state.txt" >&2 || fail "the machine changed (- before, + after)"
}

# Lines that point elsewhere are refused and listed; the rest is removed.
scenario_uninstall_tampered_log() {
  new_machine --autorun --config-line '[Setup]' --config-line Run=0
  install_sample C
  local log outside="$ROOT/drive_c/precious.txt" system="$(host "$SYSTEM_DIR")/qz4.dll" list
  log=$(LOG_FILE)
  printf 'precious\r\n' > "$outside"
  cp "$system" "$WORK/qz4.dll.before"
  local tampered=('C:\precious.txt' "$INSTALL_DIR\\LIB\\..\\..\\..\\precious.txt" "$INSTALL_DIR\\LIB"
                  "$SYSTEM_DIR\\qz4.dll" 'LIB\QZ4_.txt')
  printf '%s\r\n' "${tampered[@]}" >> "$log"
  list=$(printf '\\r\\n%s' "${tampered[@]}")
  answer "Yes	$MSG_UNINSTALL_QUESTION_EN" "OK	$MSG_NOT_REMOVED_EN"
  run_cleanrun C
  expect_status 1
  expect_dialog "Uninstall QZ for OpenMP" "$MSG_NOT_REMOVED_EN$list"
  [ "$(cat "$outside")" = $'precious\r' ] || fail "the file outside the destination was touched"
  cmp -s "$WORK/qz4.dll.before" "$system" || fail "the system file was touched"
  expect_dir "$INSTALL_DIR\\LIB"
  expect_no_file "$INSTALL_DIR\\omptasks.dat"
  expect_no_file "$INSTALL_DIR\\UNINST"
}

# A missing log, a log without its header, no argument: exit 3 with a message.
scenario_uninstall_unusable_log() {
  new_machine --autorun --config-line '[Setup]' --config-line Run=0
  local missing="$INSTALL_DIR\\UNINST\\missing.log" bare="$INSTALL_DIR\\UNINST\\bare.log"
  mkdir -p "$(host "$INSTALL_DIR\\UNINST")"
  printf '%s\r\n' "$INSTALL_DIR\\results.dat" > "$(host "$bare")"
  answer "OK	The uninstall log cannot be read."
  run_cleanrun C "$missing"
  expect_status 3
  expect_dialog Error "The uninstall log cannot be read.\\r\\nThe uninstall log \"$missing\" does not exist."
  answer "OK	The file"
  run_cleanrun C "$bare"
  expect_status 3
  expect_dialog Error "The file \"$bare\" is not an uninstall log: it has no header line. Nothing can be uninstalled."
  answer "OK	Не удается прочитать журнал удаления."
  run_cleanrun $RU "$missing"
  expect_status 3
  expect_dialog Ошибка "Не удается прочитать журнал удаления.\\r\\nThe uninstall log \"$missing\" does not exist."
  run_cleanrun C "$missing" /S
  expect_status 3
  [ ! -s "$TRANSCRIPT" ] || fail "the silent run showed a dialog: $(cat "$TRANSCRIPT")"
  [ -f "$(host "$INSTALL_DIR\\results.dat")" ] || fail "a file of the base product went"
}

# A file that cannot be deleted is listed, the rest goes, exit 1.
scenario_uninstall_file_in_use() {
  new_machine --autorun --config-line '[Setup]' --config-line Run=0
  install_sample C
  local held="$INSTALL_DIR\\DELPHI7\\ompenv.pas" dir
  dir=$(dirname "$(host "$held")")
  lock_dir "$dir" || { echo "skipped: no folder can be locked here"; return 0; }
  answer "Yes	$MSG_UNINSTALL_QUESTION_EN" "OK	$MSG_NOT_REMOVED_EN"
  run_cleanrun C
  unlock_dir "$dir"
  expect_status 1
  expect_dialog "Uninstall QZ for OpenMP" "$MSG_NOT_REMOVED_EN\\r\\n$held"
  expect_file "$held"
  expect_no_file "$INSTALL_DIR\\omptasks.dat"
  expect_no_file "$INSTALL_DIR\\UNINST\\$LOG_NAME"
}

# /S: nothing shown, everything removed, the activity log written in UTF-8.
scenario_uninstall_silent() {
  new_machine --autorun --config-line '[Setup]' --config-line Run=0
  snapshot_machine
  install_sample $RU
  local record="$WORK/cleanrun.log" record_arg
  record_arg=$(windows_path_of_host "$record")
  run_cleanrun $RU "$INSTALL_DIR\\UNINST\\$LOG_NAME" /S "/LOG=$record_arg"
  expect_status 0
  [ ! -s "$TRANSCRIPT" ] || fail "the silent run showed a dialog: $(cat "$TRANSCRIPT")"
  expect_machine_as_snapshot
  head -c 3 "$record" | od -An -tx1 | grep -q 'ef bb bf' || fail "the activity log has no byte-order mark"
  iconv -f UTF-8 -t UTF-8 "$record" > /dev/null || fail "the activity log is not UTF-8"
  grep -qF "removed: $INSTALL_DIR\\omptasks.dat" "$record" || fail "the activity log does not list the removed files"
  grep -q 'exit code 0' "$record" || fail "the activity log does not give the exit code"
  ! grep -qF "$(archive_password)" "$record" || fail "the activity log holds the password"
}

# A host path as the program sees it: natively below the root C:\..., else Z:\...
windows_path_of_host() {
  case $1 in
    "$ROOT"/drive_*) windows_path "$1" ;;
    *) unix_file_path "$1" ;;
  esac
}

# lock_dir HOST_DIR: no file in it can be deleted (permissions, or for root the
# immutable flag); false when neither works here.
lock_dir() {
  if [ "$(id -u)" = 0 ]; then chattr +i "$1" 2>/dev/null; else chmod a-w "$1"; fi
}
unlock_dir() {
  if [ "$(id -u)" = 0 ]; then chattr -i "$1" 2>/dev/null || true; else chmod u+w "$1"; fi
}

# An installation that ends in the data-copy error leaves no backup and no
# Apps & Features entry (a member after LIB\QZ4_.txt is damaged, so the base
# file was replaced before the run stopped).
scenario_uninstall_abort_leaves_nothing() {
  new_machine --autorun
  damage_member VCNET7/ompenv.h
  snapshot_destination
  answer "OK	Data-copy error."
  run_setup
  expect_aborted
  expect_no_file "$INSTALL_DIR\\UNINST\\BACKUP"
  expect_no_file "$INSTALL_DIR\\UNINST\\REGISTRY.TXT"
  [ "$BACKEND" = wine ] || [ ! -e "$ROOT/registry.reg" ] || fail "the aborted run wrote the registry: $(cat "$ROOT/registry.reg")"
}

# The uninstaller that the archive carries, placed into the system directory
# by the installation, removes it again (natively given the executable bit
# that Windows does not need and the archive does not carry).
scenario_uninstall_packaged() {
  new_machine --autorun --config-line '[Setup]' --config-line Run=0
  CLEANRUN="$(host "$SYSTEM_DIR")/cleanrun.exe"
  snapshot_machine
  install_sample C
  expect_file "$SYSTEM_DIR\\cleanrun.exe"
  [ "$BACKEND" = wine ] || chmod +x "$CLEANRUN"
  answer "Yes	$MSG_UNINSTALL_QUESTION_EN" "OK	$MSG_UNINSTALLED_EN"
  run_cleanrun C
  expect_status 0
  expect_machine_as_snapshot
  expect_file "$SYSTEM_DIR\\cleanrun.exe"
}

# Under Wine: the entry appears in Wine's list of installed programs after the
# install, with the values Windows reads; the command of its UninstallString
# (the installed cleanrun.exe with the log) uninstalls; afterwards the entry
# is gone and the destination is as before.
scenario_uninstall_wine_apps_features() {
  [ "$BACKEND" = wine ] || fail "this scenario needs the Windows build under Wine"
  local key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\QZ for OpenMP' values
  new_machine --autorun --config-line '[Setup]' --config-line Run=0
  delete_registry_key "$key"
  snapshot_machine
  install_sample C
  wine_run uninstaller --list 2>/dev/null | tr -d '\r' | grep -q 'QZ for OpenMP' ||
    fail "wine uninstaller --list does not show QZ for OpenMP: $(wine_run uninstaller --list 2>&1 | tr -d '\r')"
  values=$(wine_run reg query "$key" 2>/dev/null | tr -d '\r')
  local expected
  for expected in 'DisplayName    REG_SZ    QZ for OpenMP' 'NoModify    REG_DWORD    0x1' 'NoRepair    REG_DWORD    0x1' \
                  "InstallLocation    REG_SZ    $INSTALL_DIR" \
                  "UninstallString    REG_SZ    \"$SYSTEM_DIR\\cleanrun.exe\" \"$INSTALL_DIR\\UNINST\\$LOG_NAME\""; do
    grep -qF -- "$expected" <<< "$values" || fail "the key lacks $expected: $values"
  done
  # The queries above ran without a display; the uninstaller's window needs
  # a Wine session that starts with one.
  WINEPREFIX="$ROOT" timeout 60 wineserver -w || WINEPREFIX="$ROOT" wineserver -k || true
  # The key's UninstallString: the installed uninstaller with the log.
  CLEANRUN="$SYSTEM_DIR\\cleanrun.exe"
  answer "Yes	$MSG_UNINSTALL_QUESTION_EN" "OK	$MSG_UNINSTALLED_EN"
  run_cleanrun C
  expect_status 0
  expect_dialog "Uninstall QZ for OpenMP" "$MSG_UNINSTALL_QUESTION_EN"
  expect_dialog "Uninstall QZ for OpenMP" "$MSG_UNINSTALLED_EN"
  expect_machine_as_snapshot
  ! wine_run uninstaller --list 2>/dev/null | grep -q 'QZ for OpenMP' || fail "the entry is still listed after the uninstall"
}

# Under Wine: the uninstall shortcut of the program group started through the
# shell, as a double click starts it (Wine's start resolves the .lnk): the
# uninstaller runs in the system directory with the log, asks the log's own
# question and, answered Yes, leaves the machine as it was.
scenario_uninstall_shortcut_through_shell() {
  [ "$BACKEND" = wine ] || fail "this scenario needs the Windows build under Wine"
  local lnk
  new_machine --autorun --config-line '[Setup]' --config-line Run=0
  delete_registry_key 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\QZ for OpenMP'
  snapshot_machine
  install_sample C
  lnk="$(programs_group)/QZ for OpenMP Uninstall.lnk"
  expect_shortcut "$lnk"
  # The uninstaller's window needs a Wine session that starts with a display.
  WINEPREFIX="$ROOT" timeout 60 wineserver -w || WINEPREFIX="$ROOT" wineserver -k || true
  answer "Yes	$MSG_UNINSTALL_QUESTION_EN" "OK	$MSG_UNINSTALLED_EN"
  TRANSCRIPT="$WORK/cleanrun-transcript.tsv"
  STATUS=0
  # Wine's start gets no process of a shortcut to wait for (start /wait ends
  # at once): the session's end is the end of the program the shortcut
  # started, whose exit code the shell does not pass on.
  scripted_command C start /unix "$lnk"
  "${RUN[@]}" > "$WORK/cleanrun-output.txt" 2>&1 || STATUS=$?
  [ $STATUS = 0 ] || fail "wine start could not start the shortcut (status $STATUS): $(cat "$WORK/cleanrun-output.txt")"
  WINEPREFIX="$ROOT" timeout 120 wineserver -w ||
    { WINEPREFIX="$ROOT" wineserver -k; fail "the shortcut's program did not end in time; transcript: $(cat "$TRANSCRIPT")"; }
  step "the program started through the shortcut has ended"
  expect_dialog "Uninstall QZ for OpenMP" "$MSG_UNINSTALL_QUESTION_EN"
  expect_dialog "Uninstall QZ for OpenMP" "$MSG_UNINSTALLED_EN"
  expect_machine_as_snapshot
}
