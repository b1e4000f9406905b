# The end-to-end scenarios of the setup program, one function each
# (scenario_<name>). Each starts from a fresh sample product, runs qzsetup
# unattended and checks the transcript and the files on disk. Every dialog is
# answered by a step (the Windows build presses nothing by itself), and a
# refused Install ends with the main window closed and the exit confirmed.

MSG_INSTALLED_EN='The QZ for OpenMP system is installed successfully.'
MSG_SHORTCUTS_EN='\r\nShortcuts of the QZ for OpenMP system are placed in the "QZ for OpenMP" program group of the Start Menu.'
MSG_FINISH_EN='\r\nTo complete the installation, the QZ4Setup program will be launched, which can be closed immediately after its successful launch.'
MSG_INSTALLED_RU='Установка задачника QZ for OpenMP успешно завершена.'
MSG_SHORTCUTS_RU='\r\nЯрлыки задачника QZ for OpenMP помещены в группу "QZ for OpenMP" раздела "Программы" меню "Пуск".'
MSG_FINISH_RU='\r\nДля завершения установки будет запущена программа QZ4Setup, которую можно закрыть сразу после ее успешного запуска.'
MSG_BASE_MISSING_EN='You need previously install the basic variant of Korvath of version 4.23 or higher in the specified directory.'
MSG_BASE_MISSING_RU='Для успешной установки задачника QZ for OpenMP необходимо, чтобы в указанном каталоге уже был установлен базовый вариант задачника Korvath версии не ниже 4.23.\r\nВ каталоге "C:\Program Files\QZ4" базовый вариант задачника требуемой версии не найден.'
MSG_READ_ONLY_EN='The "C:\Program Files\QZ4" directory is read-only. Choose other directory.'
MSG_OLD_COMPONENTS_EN='The old versions of some Korvath components were found on your computer. It will be modified, but using Orvane version 2.4 or lower will lead to unproper work of Korvath in the Orvane environment (in the other environments Korvath will work correctly). To avoid this problem you should use Orvane version 2.5 or higher. Do you want to continue installation of Korvath with replacement of the old components by the new ones?'
RU=ru_RU.UTF-8
OK_EN="OK	$MSG_INSTALLED_EN"
OK_RU="OK	$MSG_INSTALLED_RU"
EXIT_EN=(close "Yes	If you exit now")
EXIT_RU=(close "Yes	Вы хотите выйти из программы")
LANGUAGE_RU=OK

# expect_complete_install LANG SWITCH: what every successful default install
# leaves: all files, no staging directory, both uninstall shortcuts, the log
# (header, files in archive order, shortcuts) and the finishing program.
expect_complete_install() {
  local lang=$1 switch=$2 group
  expect_installed
  expect_no_file "$INSTALL_DIR\\TEMP"
  group=$(programs_group)
  [ -n "$group" ] || fail "no program group \"QZ for OpenMP\" in the Start menu"
  expect_shortcut "$(host "$INSTALL_DIR\\UNINST")/QZforOpenMPUninstall.lnk"
  expect_shortcut "$group/QZ for OpenMP Uninstall.lnk"
  {
    log_header "$lang"
    expected_log_entries
    echo "$INSTALL_DIR\\UNINST\\QZforOpenMPUninstall.lnk"
    windows_path "$group/QZ for OpenMP Uninstall.lnk"; echo
  } > "$WORK/expected-log.txt"
  expect_log "$WORK/expected-log.txt"
  expect_finisher_started "$switch"
}

scenario_archive_missing() {
  new_machine --autorun
  rm "$SETUP_DIR/qzsetup.dat"
  answer "OK	The qzsetup.dat file is not found."
  run_setup
  expect_dialog Error 'The qzsetup.dat file is not found. Installation will be terminated.'
  expect_nothing_installed
}

scenario_clean_install_en() {
  new_machine --autorun
  answer "$OK_EN"
  run_setup
  expect_status 0
  expect_dialog Information "$MSG_INSTALLED_EN$MSG_SHORTCUTS_EN$MSG_FINISH_EN"
  expect_complete_install en -len
}

scenario_clean_install_ru() {
  new_machine --autorun
  answer $LANGUAGE_RU "$OK_RU"
  run_setup $RU
  expect_status 0
  awk -F '\t' '$1 == "window" && $2 == "Language" { found = 1 } END { exit !found }' "$TRANSCRIPT" ||
    fail "the language window was not shown on a Russian system"
  expect_dialog Информация "$MSG_INSTALLED_RU$MSG_SHORTCUTS_RU$MSG_FINISH_RU"
  expect_complete_install ru -lru
}

scenario_refuse_base_missing_en() {
  new_machine --autorun
  rm "$(host "$INSTALL_DIR\\CPPCODE1\\c_cpp_properties.json")"
  answer "OK	You need previously install" "${EXIT_EN[@]}"
  run_setup
  expect_dialog Error "$MSG_BASE_MISSING_EN"
  expect_nothing_installed
}

scenario_refuse_base_missing_ru() {
  new_machine --autorun
  rm "$(host "$INSTALL_DIR\\results.dat")"
  answer $LANGUAGE_RU "OK	Для успешной установки" "${EXIT_RU[@]}"
  run_setup $RU
  expect_dialog Ошибка "$MSG_BASE_MISSING_RU"
  expect_nothing_installed
}

# A destination below a file can be neither found nor created: the base
# product is missing there, Install refuses and creates nothing.
scenario_refuse_uncreatable_destination() {
  new_machine --autorun --config-line 'InstallDir=C:\Program Files\QZ4\results.dat\QZ4'
  answer "OK	You need previously install" "${EXIT_EN[@]}"
  run_setup
  expect_dialog Error "$MSG_BASE_MISSING_EN"
  expect_no_file "$INSTALL_DIR\\results.dat\\QZ4"
  [ -f "$(host "$INSTALL_DIR\\results.dat")" ] || fail "the file in the destination's path was changed"
  expect_nothing_installed
}

scenario_refuse_read_only() {
  new_machine --autorun
  local dest
  dest=$(host "$INSTALL_DIR")
  if [ "$(id -u)" = 0 ]; then
    # root writes into any directory: the probe file's name is taken instead.
    mkdir "$dest/\$\$tfile\$.tmp"
  else
    chmod a-w "$dest"
  fi
  answer "OK	The \"C:" "${EXIT_EN[@]}"
  run_setup
  chmod u+w "$dest"
  expect_dialog Error "$MSG_READ_ONLY_EN"
  expect_nothing_installed
}

# old_qz4dll ANSWER: an old system qz4.dll (2005) brings the question.
old_qz4dll() {
  new_machine --autorun
  local dll
  dll="$(host "$SYSTEM_DIR")/qz4.dll"
  printf 'qz4.dll of 2005\r\n' > "$dll"
  touch -d '2005-12-31 12:00:00' "$dll"
  answer "$1	The old versions of some Korvath components" "${@:2}"
  run_setup
  expect_dialog Warning "$MSG_OLD_COMPONENTS_EN"
}

scenario_old_components_no() {
  old_qz4dll No "${EXIT_EN[@]}"
  expect_nothing_installed
  [ "$(cat "$(host "$SYSTEM_DIR")/qz4.dll")" = $'qz4.dll of 2005\r' ] || fail "the old qz4.dll was changed"
}

scenario_old_components_yes() {
  old_qz4dll Yes "$OK_EN"
  expect_status 0
  expect_dialog Information "$MSG_INSTALLED_EN$MSG_SHORTCUTS_EN$MSG_FINISH_EN"
  expect_complete_install en -len
}

# System files replace an existing copy only when newer, except the core
# libraries, which always do; they never reach the uninstall log.
scenario_system_file_rules() {
  new_machine --autorun
  local sys
  sys=$(host "$SYSTEM_DIR")
  printf 'newer qz4.dll\r\n' > "$sys/qz4.dll"
  touch -d '2027-01-01 00:00:00' "$sys/qz4.dll"
  printf 'same date qz4omp.dll\r\n' > "$sys/qz4omp.dll"
  touch -d '2026-03-02 10:00:00' "$sys/qz4omp.dll"
  answer "$OK_EN"
  run_setup
  expect_status 0
  expect_no_dialog_text 'The old versions'
  extract_reference "$WORK/reference"
  cmp -s "$WORK/reference/SYSTEM/qz4.dll" "$sys/qz4.dll" || fail "the newer qz4.dll was not replaced"
  [ "$(cat "$sys/qz4omp.dll")" = $'same date qz4omp.dll\r' ] || fail "qz4omp.dll of the same date was replaced"
  ! grep -qiF 'windows\system32' "$(LOG_FILE)" || fail "a system file is in the uninstall log"
  expect_finisher_started -len
}

# A second install into the same destination merges the log: the header
# follows the new language, present lines (in any letter case) stay once.
scenario_second_install_merges_log() {
  new_machine --autorun
  answer "$OK_EN"
  run_setup
  expect_status 0
  local log
  log=$(LOG_FILE)
  {
    sed -n '1p' "$log"
    sed -n '2p' "$log" | tr '[:lower:]' '[:upper:]'
    sed -n '3,$p' "$log"
    printf '%s\r\n' 'C:\Program Files\QZ4\LIB\OLDTASKS.DAT'
  } > "$WORK/edited.log"
  cp "$WORK/edited.log" "$log"
  expect_finisher_started -len
  rm "$(host "$INSTALL_DIR")/QZ4Setup-started.txt"
  answer $LANGUAGE_RU "$OK_RU"
  run_setup $RU
  expect_status 0
  expect_dialog Информация "$MSG_INSTALLED_RU$MSG_SHORTCUTS_RU$MSG_FINISH_RU"
  { log_header ru; iconv -f CP1251 -t UTF-8 "$WORK/edited.log" | tr -d '\r' | sed 1d; } > "$WORK/expected-log.txt"
  expect_log "$WORK/expected-log.txt"
  expect_finisher_started -lru
}

scenario_no_start_menu_no_desktop() {
  new_machine --autorun --config-line '[Links]' --config-line StartMenu=0 --config-line Desktop=0
  answer "$OK_EN"
  run_setup
  expect_status 0
  expect_dialog Information "$MSG_INSTALLED_EN$MSG_FINISH_EN"
  expect_installed
  [ -z "$(programs_group)" ] || fail "the program group was created with StartMenu=0"
  expect_shortcut "$(host "$INSTALL_DIR\\UNINST")/QZforOpenMPUninstall.lnk"
  { log_header en; expected_log_entries; echo "$INSTALL_DIR\\UNINST\\QZforOpenMPUninstall.lnk"; } \
    > "$WORK/expected-log.txt"
  expect_log "$WORK/expected-log.txt"
  expect_finisher_started -len
}

# Without the uninstaller in the system directory its shortcuts are removed
# (also those of an earlier installation) and nothing is reported.
scenario_missing_uninstaller() {
  new_machine --autorun
  answer "$OK_EN"
  run_setup
  expect_status 0
  local group
  group=$(programs_group)
  [ -f "$group/QZ for OpenMP Uninstall.lnk" ] || fail "the first install made no Start-menu shortcut"
  expect_finisher_started -len
  # The uninstaller gone from the system directory and from the archive.
  rm "$(host "$INSTALL_DIR")/QZ4Setup-started.txt" "$(host "$SYSTEM_DIR")/cleanrun.exe"
  extract_reference "$WORK/tree"
  rm "$WORK/tree/SYSTEM/cleanrun.exe"
  repack_archive "$WORK/tree"
  answer "$OK_EN"
  run_setup
  expect_status 0
  expect_dialog Information "$MSG_INSTALLED_EN$MSG_SHORTCUTS_EN$MSG_FINISH_EN"
  expect_no_file "$INSTALL_DIR\\UNINST\\QZforOpenMPUninstall.lnk"
  [ ! -e "$group/QZ for OpenMP Uninstall.lnk" ] || fail "the Start-menu shortcut was left"
  expect_finisher_started -len
}

# Top-level archive directories named in [ExcludeDir] are not installed.
scenario_exclude_dir() {
  new_machine --autorun --config-line '[ExcludeDir]' --config-line 1=vcnet7
  answer "$OK_EN"
  run_setup
  expect_status 0
  expect_dialog Information "$MSG_INSTALLED_EN$MSG_SHORTCUTS_EN$MSG_FINISH_EN"
  expect_no_file "$INSTALL_DIR\\VCNET7"
  expect_file "$INSTALL_DIR\\DELPHI7\\ompenv.pas"
  ! grep -qi 'VCNET7' "$(LOG_FILE)" || fail "excluded files are in the uninstall log"
  expect_no_file "$INSTALL_DIR\\TEMP"
  expect_finisher_started -len
}

# A member that fails its check (stored data: CRC) or its decompression
# (deflated data) in the middle of the archive ends the run in the data-copy
# error, and the files placed so far are removed, the replaced base file
# LIB\QZ4_.txt restored.
scenario_abort_damaged_members() {
  local member
  for member in QZ4OMP.exe SAMPLES/OMP/OMPFor/OMPFor03/main.cpp; do
    step "damaged member $member"
    new_machine --autorun
    damage_member "$member"
    snapshot_destination
    answer "OK	Data-copy error."
    run_setup
    expect_aborted
  done
}

# Member names that would leave the destination (a ".." component, a drive)
# or carry a control character are a damaged archive: nothing is written for
# them anywhere, and the run is undone.
scenario_abort_unsafe_member_names() {
  local case from to
  for case in 'LIB/QQ/QQ/evil.txt LIB/../../evil.txt' 'QQ/evil.txt C:/evil.txt' $'QQ/evil.txt QQ/e\001il.txt'; do
    read -r from to <<< "$case"
    step "member named ${to//$'\001'/^A}"
    new_machine --autorun
    extract_reference "$WORK/tree"
    mkdir -p "$WORK/tree/${from%/*}"
    echo "placed by a crafted archive" > "$WORK/tree/$from"
    repack_archive "$WORK/tree"
    rename_member "$from" "$to"
    snapshot_destination
    answer "OK	Data-copy error."
    run_setup
    expect_aborted
    [ -z "$(find "$ROOT" -name 'e*il.txt' -print -quit)" ] || fail "the crafted member was written: $(find "$ROOT" -name 'e*il.txt')"
  done
}

# Read-only files and the rollback. Three members are stored read-only: the
# new DELPHI7/ompenv.pas, LIB/QZ4_.txt (which replaces the base product's
# file) and a later one. A complete run places them read-only. Then, on a
# machine whose base LIB\QZ4_.txt is read-only, the later member is damaged:
# the abort removes the placed read-only file with its directory and the
# damaged member's read-only output, and puts the base file back with its
# contents, date and read-only attribute; nothing of the run is left.
scenario_abort_read_only_members() {
  local tree="$WORK/tree" member
  local read_only=(DELPHI7/ompenv.pas LIB/QZ4_.txt SAMPLES/OMP/OMPFor/OMPFor03/main.cpp)
  step "complete run with read-only members"
  new_machine --autorun
  extract_reference "$tree"
  for member in "${read_only[@]}"; do chmod a-w "$tree/$member"; done
  repack_archive "$tree"
  expect_member_read_only "${read_only[@]}"
  answer "$OK_EN"
  run_setup
  expect_status 0
  expect_dialog Information "$MSG_INSTALLED_EN$MSG_SHORTCUTS_EN$MSG_FINISH_EN"
  for member in "${read_only[@]}"; do
    (( (8#$(stat -c %a "$(host "$INSTALL_DIR")/$member") & 8#222) == 0 )) ||
      fail "$member was not placed read-only: $(stat -c %A "$(host "$INSTALL_DIR")/$member")"
  done
  expect_finisher_started -len

  step "aborted run with read-only members over a read-only base file"
  new_machine --autorun
  repack_archive "$tree"
  damage_member SAMPLES/OMP/OMPFor/OMPFor03/main.cpp
  chmod a-w "$(host "$INSTALL_DIR")/LIB/QZ4_.txt"
  touch -d '2025-11-05 14:30:12' "$(host "$INSTALL_DIR")/LIB/QZ4_.txt"
  snapshot_destination
  answer "OK	Data-copy error."
  run_setup
  expect_status 4
  expect_aborted
  expect_no_file "$INSTALL_DIR\\DELPHI7"
  grep -q $'^LIB/QZ4_.txt\t.*\t2025-11-05 14:30:12[.0-9]*\tread-only\t' "$WORK/after-states.txt" ||
    fail "LIB/QZ4_.txt did not come back read-only with its date: $(grep '^LIB/QZ4_.txt' "$WORK/after-states.txt")"
  chmod u+w "$(host "$INSTALL_DIR")/LIB/QZ4_.txt"
}

# A file in use (held open by another program; under Wine only): Retry shows
# the question again while it is held, Ignore keeps the old file, and the
# final message lists it among the problems; the finishing program is not run.
scenario_locked_file_retry_ignore() {
  [ "$BACKEND" = wine ] || fail "this scenario needs the Windows build under Wine"
  local held="$INSTALL_DIR\\LIB\\QZ4_.txt"
  new_machine --autorun
  hold_open "$held"
  local retry="Could not update the \"$held\" file. It seems likely that the file is used by one of the executing applications. Close all applications, except the install program, and press the \"Repeat\" button. If file updating fails again, press the \"Next\" button."
  answer "Retry	Could not update the \"$held\"" "Ignore	Could not update the \"$held\"" \
         "OK	The QZ for OpenMP system is installed."
  run_setup
  release_held
  [ "$(TEXT=$retry awk -F '\t' '$1 == "dialog" && $3 == ENVIRON["TEXT"]' "$TRANSCRIPT" | wc -l)" = 2 ] ||
    { show_transcript; fail "the retry question was not shown twice with the text: $retry"; }
  expect_dialog Warning "$retry"
  expect_dialog Information "The QZ for OpenMP system is installed.\\r\\nShortcuts of the QZ for OpenMP system are placed in the \"QZ for OpenMP\" program group of the Start Menu.\\r\\nCould not update the following files: \\r\\n\"$held\".\\r\\nThese problems may lead to an unproper work of QZ for OpenMP.\\r\\nWe recommend to you to reload your computer and repeat the installation of the QZ for OpenMP system."
  cmp -s "$WORK/held-before" "$(host "$held")" || fail "the file in use was changed"
  expect_file "$INSTALL_DIR\\omptasks.dat"
  ! grep -qiF 'LIB\QZ4_.txt' "$(LOG_FILE)" || fail "the file not updated is in the uninstall log"
  expect_finisher_not_started
}

# A file in use that the user leaves with Ignore, then a damaged member ends
# the run (under Wine only): the held file is untouched, every other file of
# the destination is as before the run, and nothing of the run is left.
scenario_locked_file_ignore_then_abort() {
  [ "$BACKEND" = wine ] || fail "this scenario needs the Windows build under Wine"
  local held="$INSTALL_DIR\\LIB\\QZ4_.txt"
  new_machine --autorun
  damage_member SAMPLES/OMP/OMPFor/OMPFor03/main.cpp  # after LIB/QZ4_.txt in the archive
  snapshot_destination
  hold_open "$held"
  answer "Ignore	Could not update the \"$held\"" "OK	Data-copy error."
  run_setup
  release_held
  expect_status 4
  expect_dialog Warning "Could not update the \"$held\" file. It seems likely that the file is used by one of the executing applications. Close all applications, except the install program, and press the \"Repeat\" button. If file updating fails again, press the \"Next\" button."
  cmp -s "$WORK/held-before" "$(host "$held")" || fail "the file in use was changed"
  expect_aborted
}

# A definition with one file association (the test program
# qzsetup_with_association): the extension's key names the file class, whose
# keys give the description, the icon and the Open command.
scenario_file_association() {
  PROGRAM=${QZ_E2E_ASSOCIATION_PROGRAM:?QZ_E2E_ASSOCIATION_PROGRAM not set}
  new_machine --autorun
  delete_registry_key 'HKEY_CLASSES_ROOT\.qzt'
  delete_registry_key 'HKEY_CLASSES_ROOT\qzt'
  answer "$OK_EN"
  run_setup
  expect_status 0
  expect_dialog Information "$MSG_INSTALLED_EN$MSG_SHORTCUTS_EN$MSG_FINISH_EN"
  expect_complete_install en -len
  local demo="$INSTALL_DIR\\QZ4Demo.exe" root='HKEY_CLASSES_ROOT'
  {
    registry_defaults "$root\\.qzt"
    registry_defaults "$root\\qzt"
  } > "$WORK/registry.txt"
  cat > "$WORK/expected-registry.txt" <<EOT
$root\\.qzt	qzt
$root\\qzt	QZ task
$root\\qzt\\DefaultIcon	$demo,1
$root\\qzt\\Shell	Open
$root\\qzt\\Shell\\Open	Open
$root\\qzt\\Shell\\Open\\command	"$demo" "%1"
EOT
  diff -u "$WORK/expected-registry.txt" "$WORK/registry.txt" >&2 ||
    fail "the association's registry entries differ (- expected, + read back)"
  step "association registered"
  delete_registry_key "$root\\.qzt"
  delete_registry_key "$root\\qzt"
}

# The text viewer with the sample product's Russian texts (About with F1, then
# the licence) on a Russian system: long Cyrillic paragraphs in a multi-line
# edit, laid out under Wine with the prefix's fonts; then the exit.
scenario_viewer_texts_ru() {
  new_machine
  answer $LANGUAGE_RU "key F1" OK "press Лицензионное соглашение" OK "${EXIT_RU[@]}"
  run_setup $RU
  expect_status 2  # the user's exit
  local caption
  for caption in 'Описание задачника [файл readme.txt]' 'Лицензионное соглашение [файл license.txt]'; do
    awk -F '\t' -v c="$caption" '$1 == "window" && $2 == c { found = 1 } END { exit !found }' "$TRANSCRIPT" ||
      { show_transcript; fail "the text viewer \"$caption\" was not shown"; }
  done
  expect_nothing_installed
}
