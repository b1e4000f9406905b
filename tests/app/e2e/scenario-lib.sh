# Helpers of the end-to-end scenarios: a fresh sample product per scenario,
# an unattended run of the built qzsetup, and checks of the transcript and of
# the files on disk. Sourced by run-scenario.sh.
#
# BACKEND "native": the native program on a machine root of its own per
# scenario. BACKEND "wine": the Windows program under Wine, in one prefix that
# the scenarios share (made once; make-sample-product.sh resets the product's
# traces in it). Windows paths in the checks ("C:\Program Files\QZ4\...") are
# mapped below the root as both map them (C: is ROOT/drive_c).

PRODUCT="QZ for OpenMP"
INSTALL_DIR='C:\Program Files\QZ4'
SYSTEM_DIR='C:\windows\system32'
LOG_NAME=qzforomp1_0.log

fail() { printf 'FAILED: %s\n' "$*" >&2; exit 1; }
step() { printf -- '-- %s\n' "$*"; }

# host PATH: the host path of a Windows path of the machine.
host() {
  local path=${1//\\//}
  local drive=${path%%:*}
  printf '%s/drive_%s%s' "$ROOT" "${drive,,}" "${path#*:}"
}

# new_machine [make-sample-product options...]: a fresh machine and setup folder.
new_machine() {
  local backend_options=()
  SETUP_DIR="$WORK/setup"
  if [ "$BACKEND" = wine ]; then
    # The prefix of the run's environment (CI boots one for the whole Windows
    # build), else one of the scenarios' own.
    ROOT=${WINEPREFIX:-$WORK/../wineprefix} SETUP_NAME=qzsetup.exe
    backend_options=(--wine --name "$SETUP_NAME")
  else
    ROOT="$WORK/machine" SETUP_NAME=qzsetup
    rm -rf "$ROOT"
  fi
  rm -rf "$SETUP_DIR"
  mkdir -p "$ROOT"
  ROOT=$(cd "$ROOT" && pwd -P)
  "$TOP/tools/make-sample-product.sh" "$ROOT" "$SETUP_DIR" "${backend_options[@]}" \
    --build "$BUILD" --setup "$PROGRAM" "$@" >/dev/null || fail "could not make the sample product"
}

# leave_machine: after a passed scenario the shared Wine prefix is left
# without the product's traces, for the tests that run in it next (a failed
# scenario leaves them to be looked at; the next one resets them anyway).
leave_machine() {
  [ "$BACKEND" = wine ] || return 0
  # A program the run started (the finishing program writing its record) may
  # still be writing in the product's folder for a moment after the run ended.
  local try
  for try in 1 2 3 4 5; do
    "$TOP/tools/make-sample-product.sh" "$ROOT" "$SETUP_DIR" --clean 2>/dev/null && return 0
    sleep 1
  done
  "$TOP/tools/make-sample-product.sh" "$ROOT" "$SETUP_DIR" --clean || fail "could not clean the prefix $ROOT"
}

# answer STEP...: the steps of the answer file for the next run (one per line;
# "Button<TAB>beginning of the text" checks the dialog's text as well).
ANSWERS=()
answer() { ANSWERS=("$@"); }

# switches ARG...: the command-line arguments of the next run.
SETUP_ARGS=()
switches() { SETUP_ARGS=("$@"); }

# scripted_command LANG PROGRAM [ARGS...]: sets RUN to the command that starts
# PROGRAM (the Windows build under Wine, or the native one) in LANG with the
# answers given before (ANSWERS, emptied) and its transcript in $TRANSCRIPT.
# Under Wine, SCENARIO_WINEDEBUG (default -all) is the run's WINEDEBUG, whose
# traces go where the program's output goes.
scripted_command() {
  local lang=$1 program=$2
  shift 2
  rm -f "$TRANSCRIPT" "$WORK/answers.txt"
  touch "$TRANSCRIPT" "$WORK/answers.txt"
  local a
  for a in "${ANSWERS[@]}"; do printf '%s\n' "$a" >> "$WORK/answers.txt"; done
  ANSWERS=()
  RUN=(env LC_ALL="$lang" LANG="$lang" LC_MESSAGES="$lang")
  if [ "$BACKEND" = wine ]; then
    RUN+=(WINEPREFIX="$ROOT" WINEDEBUG="${SCENARIO_WINEDEBUG:--all}" WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
          QZ_ANSWERS="$(unix_file_path "$WORK/answers.txt")" QZ_TRANSCRIPT="$(unix_file_path "$TRANSCRIPT")")
    [ -n "${DISPLAY:-}" ] || RUN=(xvfb-run -a "${RUN[@]}")
    RUN+=(timeout 120 wine "$program" "$@")
  else
    RUN+=(QZ_MACHINE_ROOT="$ROOT" QZ_ANSWERS="$WORK/answers.txt" QZ_TRANSCRIPT="$TRANSCRIPT"
          timeout 60 "$program" "$@")
  fi
}

# run_setup [LANG]: runs qzsetup unattended; sets STATUS and TRANSCRIPT.
run_setup() {
  local lang=${1:-C}
  TRANSCRIPT="$WORK/transcript.tsv"
  STATUS=0
  [ ${#SETUP_ARGS[@]} = 0 ] || step "switches: ${SETUP_ARGS[*]}"
  scripted_command "$lang" "$SETUP_DIR/$SETUP_NAME" "${SETUP_ARGS[@]}"
  if [ "$BACKEND" = wine ]; then
    "${RUN[@]}" > "$WORK/output.txt" 2>&1 || STATUS=$?
  else
    # Programs it starts inherit its output: reading that to its end waits
    # for them as well.
    set +e
    "${RUN[@]}" 2>&1 | cat > "$WORK/output.txt"
    STATUS=${PIPESTATUS[0]}
    set -e
  fi
  # A Windows program left hanging would keep the shared prefix busy.
  [ "$BACKEND" != wine ] || [ $STATUS != 124 ] || WINEPREFIX="$ROOT" wineserver -k 2>/dev/null || true
  [ $STATUS != 124 ] || fail "qzsetup did not end in time; transcript: $(cat "$TRANSCRIPT" 2>/dev/null)"
  step "qzsetup ended with status $STATUS"
  # 3 is also the exit code of a refused destination: the script's failure
  # is the one that names the answer file.
  [ $STATUS != 3 ] || ! grep -q 'answers\.txt:[0-9]*:' "$WORK/output.txt" ||
    { cat "$WORK/output.txt" >&2; fail "the answer script failed"; }
}

# unix_file_path HOST_PATH: the path under Wine of a host file outside the
# prefix (drive Z: is the host's root), without starting Wine for it.
unix_file_path() {
  local path
  path=$(realpath -m "$1")
  printf 'Z:%s' "${path//\//\\}"
}

# wine_run PROGRAM [ARGS...]: a Windows program in the scenarios' prefix.
wine_run() {
  WINEPREFIX="$ROOT" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml=" wine "$@"
}

# registry_defaults KEY: "KEY<TAB>default value" for the key and every key
# below it, sorted by key; read back by Wine's reg, natively from the machine
# root's registry file.
registry_defaults() {
  if [ "$BACKEND" = wine ]; then
    # The server of the run may be ending just now, saving the registry:
    # a reg started meanwhile would start a server of its own on the file
    # not yet written. Once it has ended, reg reads what it saved.
    WINEPREFIX="$ROOT" timeout 60 wineserver -w || fail "programs under Wine did not end in time"
    local listing
    listing=$(wine_run reg query "$1" /s 2>&1) || fail "reg query $1 failed: $listing"
    printf '%s\n' "$listing" | tr -d '\r' | awk '
      /^HKEY_/ { key = $0 }
      sub(/^    \(Default\)    REG_SZ    /, "") { print key "\t" $0 }'
  else
    [ ! -f "$ROOT/registry.reg" ] || tr -d '\r' < "$ROOT/registry.reg" | KEY=$1 awk '
      /^\[/ { key = substr($0, 2, length($0) - 2); next }
      /^@="/ && (key == ENVIRON["KEY"] || index(key, ENVIRON["KEY"] "\\") == 1) {
        value = substr($0, 4, length($0) - 4)
        gsub(/\\\\/, "\001", value); gsub(/\\"/, "\"", value); gsub(/\001/, "\\", value)
        print key "\t" value
      }'
  fi | LC_ALL=C sort
}

# delete_registry_key KEY: the key and all below it gone (a trace of an
# earlier scenario in the shared Wine prefix; a native machine starts empty).
delete_registry_key() {
  [ "$BACKEND" != wine ] || wine_run reg delete "$1" /f >/dev/null 2>&1 || true
}

show_transcript() { sed 's/^/    /' "$TRANSCRIPT" >&2; }

# expect_dialog CAPTION TEXT: the run showed a dialog with exactly this caption
# and text (CR LF written as \r\n, as in the transcript).
expect_dialog() {
  CAPTION=$1 TEXT=$2 awk -F '\t' '$1 == "dialog" && $2 == ENVIRON["CAPTION"] && $3 == ENVIRON["TEXT"] { found = 1 }
    END { exit !found }' "$TRANSCRIPT" || {
    show_transcript
    fail "no dialog \"$1\" with the text: $2"
  }
}

# expect_no_dialog_text TEXT: no dialog's text begins with TEXT.
expect_no_dialog_text() {
  TEXT=$1 awk -F '\t' '$1 == "dialog" && index($3, ENVIRON["TEXT"]) == 1 { found = 1 } END { exit found }' \
    "$TRANSCRIPT" || { show_transcript; fail "unexpected dialog: $1"; }
}

# expect_status N
expect_status() { [ "$STATUS" = "$1" ] || { show_transcript; fail "exit status $STATUS, expected $1"; }; }

expect_file() { [ -f "$(host "$1")" ] || fail "missing file $1"; }
expect_no_file() { [ ! -e "$(host "$1")" ] || fail "unexpected $1"; }
expect_dir() { [ -d "$(host "$1")" ] || fail "missing directory $1"; }

# The members of the data archive, as stored (directories joined with "/").
archive_members() { unzip -Z1 "$SETUP_DIR/qzsetup.dat"; }

# extract_reference DIR: the archive unpacked by Info-ZIP, to compare with.
extract_reference() {
  local password
  password=$(sed -n 's/^QZ_ARCHIVE_PASSWORD:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
  rm -rf "$1" && mkdir -p "$1"
  unzip -q -P "$password" "$SETUP_DIR/qzsetup.dat" -d "$1" || fail "unzip could not unpack the data archive"
}

# expect_installed: every member is in its place with the archive's contents:
# SYSTEM\ members in the system directory, all others in the destination.
expect_installed() {
  local reference="$WORK/reference" member target
  extract_reference "$reference"
  while IFS= read -r member; do
    case ${member^^} in
      SYSTEM/*) target="$(host "$SYSTEM_DIR")/${member#*/}" ;;
      *) target="$(host "$INSTALL_DIR")/$member" ;;
    esac
    cmp -s "$reference/$member" "$target" || fail "$member not installed as $target (missing or different)"
  done < <(archive_members)
  step "all $(archive_members | wc -l) members installed"
}

# expected_log_entries: the destination's members in archive order, as log lines.
expected_log_entries() {
  archive_members | grep -vi '^SYSTEM/' | sed 's|/|\\|g; s|^|'"${INSTALL_DIR//\\/\\\\}"'\\|'
}

# log_header LANG: the first line of the uninstall log, UTF-8.
log_header() {
  if [ "$1" = ru ]; then
    echo 'Удаление QZ for OpenMP|Удалить задачник QZ for OpenMP и связанные с ним компоненты?|Задачник QZ for OpenMP полностью удален.|Задачник QZ for OpenMP удален, за исключением следующих файлов:|'
  else
    echo 'Uninstall QZ for OpenMP|Do you want to uninstall QZ for OpenMP?|QZ for OpenMP is completely uninstalled.|QZ for OpenMP is uninstalled but the following files are not deleted:|'
  fi
}

LOG_FILE() { host "$INSTALL_DIR\\UNINST\\$LOG_NAME"; }

# expect_log EXPECTED_FILE: the uninstall log equals the file (UTF-8 lines),
# written in Windows-1251 with CR LF after every line.
expect_log() {
  local log
  log=$(LOG_FILE)
  [ -f "$log" ] || fail "no uninstall log $log"
  local lines crlf
  lines=$(wc -l < "$log")
  crlf=$(grep -c $'\r$' "$log" || true)
  [ "$lines" = "$crlf" ] && [ "$(tail -c 2 "$log" | od -An -c | tr -d ' ')" = '\r\n' ] ||
    fail "uninstall log lines do not all end with CR LF"
  iconv -f CP1251 -t UTF-8 "$log" | tr -d '\r' > "$WORK/log.txt" || fail "uninstall log is not Windows-1251 text"
  diff -u "$1" "$WORK/log.txt" >&2 || fail "uninstall log differs from the expected one (- expected, + written)"
  step "uninstall log as expected ($lines lines)"
}

# windows_path HOST_PATH: the Windows path of a host path below the root.
windows_path() {
  local rest=${1#"$ROOT"/drive_}
  local drive=${rest%%/*}
  rest=${rest#*/}
  printf '%s:\\%s' "${drive^^}" "${rest//\//\\}"
}

# The program group's folder: ProgramsDir\QZ for OpenMP, as the backend lays out
# the Start menu (found on disk, since the user's folder name is the backend's).
programs_group() {
  find "$ROOT/drive_c/users" -type d -path '*/Start Menu/Programs/QZ for OpenMP' -print -quit 2>/dev/null || true
}

# expect_shortcut LNK_HOST_PATH: a shortcut that starts the uninstaller with the log.
expect_shortcut() {
  local lnk=$1 info
  [ -f "$lnk" ] || fail "missing shortcut $lnk"
  info=$(lnkinfo "$lnk" 2>&1) || fail "lnkinfo cannot read $lnk: $info"
  field() { printf '%s\n' "$info" | sed -n "s/^[[:space:]]*$1[[:space:]]*: //p" | head -1; }
  [ "$(field 'Local path')" = "$SYSTEM_DIR\\cleanrun.exe" ] || fail "$lnk: target $(field 'Local path')"
  [ "$(field 'Working directory')" = "$SYSTEM_DIR" ] || fail "$lnk: working directory $(field 'Working directory')"
  [ "$(field 'Command line arguments')" = "\"$INSTALL_DIR\\UNINST\\$LOG_NAME\"" ] ||
    fail "$lnk: arguments $(field 'Command line arguments')"
}

# expect_finisher_started SWITCH: QZ4Setup.exe was started with exactly SWITCH
# in the destination directory (natively the host path of it).
expect_finisher_started() {
  local record cwd=$INSTALL_DIR
  record="$(host "$INSTALL_DIR")/QZ4Setup-started.txt"
  [ "$BACKEND" = wine ] || cwd=$(host "$INSTALL_DIR")
  # Under Wine the program may still be starting when qzsetup has ended.
  for _ in $(seq 300); do [ -f "$record" ] && break; sleep 0.1; done
  [ -f "$record" ] || fail "the finishing program was not started"
  printf 'cwd: %s\narg: %s\n' "$cwd" "$1" | diff -u - "$record" >&2 ||
    fail "finishing program started otherwise (- expected, + recorded)"
}

# expect_finisher_not_started: once every program the run started has ended
# (natively run_setup waited for them; under Wine the prefix's server ends
# with its last program), there is no record of the finishing program.
expect_finisher_not_started() {
  if [ "$BACKEND" = wine ]; then
    WINEPREFIX="$ROOT" timeout 60 wineserver -w || fail "programs under Wine did not end in time"
  fi
  [ ! -f "$(host "$INSTALL_DIR")/QZ4Setup-started.txt" ] || fail "the finishing program was started"
}

# expect_nothing_installed: a refused Install leaves the base product as it was.
expect_nothing_installed() {
  expect_no_file "$INSTALL_DIR\\UNINST"
  expect_no_file "$INSTALL_DIR\\TEMP"
  expect_no_file "$INSTALL_DIR\\omptasks.dat"
  expect_no_file "$SYSTEM_DIR\\qz4omp.dll"
  expect_finisher_not_started
}

archive_password() { sed -n 's/^QZ_ARCHIVE_PASSWORD:[A-Z]*=//p' "$BUILD/CMakeCache.txt"; }

# repack_archive DIR: the data archive made again from the files below DIR,
# as the sample product makes it (files only, sorted, encrypted).
repack_archive() {
  local password
  password=$(archive_password)
  rm -f "$SETUP_DIR/qzsetup.dat"
  (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort |
     zip -q -D -P "$password" -@ "$SETUP_DIR/qzsetup.dat") || fail "zip could not repack the archive"
}

# rename_member OLD NEW: renames a member in its local and central headers
# (names of equal length), as a crafted archive would carry it.
rename_member() {
  [ ${#1} = ${#2} ] || fail "rename_member needs names of equal length"
  OLD=$1 NEW=$2 perl -0777 -pi -e 's/\Q$ENV{OLD}\E/$ENV{NEW}/g' "$SETUP_DIR/qzsetup.dat"
}

# damage_member NAME: flips one byte in the middle of the member's encrypted
# data, so that it fails its check (or its decompression) when extracted.
damage_member() {
  local info offset size
  info=$(unzip -Zv "$SETUP_DIR/qzsetup.dat" | awk -v name="$1" '
    $0 == "  " name { found = 1 }
    found && /offset of local header/ { offset = $NF }
    found && /compressed size:/ && !/uncompressed/ { print offset, $(NF - 1); found = 0 }')
  read -r offset size <<< "$info"
  [ -n "$size" ] || fail "no member $1 to damage"
  OFFSET=$offset SIZE=$size perl -e '
    open(my $f, "+<:raw", $ARGV[0]) or die "$ARGV[0]: $!";
    seek($f, $ENV{OFFSET} + 26, 0); read($f, my $lengths, 4);
    my ($name, $extra) = unpack("v v", $lengths);
    my $at = $ENV{OFFSET} + 30 + $name + $extra + 12 + int(($ENV{SIZE} - 12) / 2);
    seek($f, $at, 0); read($f, my $byte, 1);
    seek($f, $at, 0); print $f chr(ord($byte) ^ 0x55); close($f);' "$SETUP_DIR/qzsetup.dat"
}

# expect_member_read_only NAME...: the data archive stores each member with
# the DOS read-only attribute (as Info-ZIP's zip stores a file without write
# permission).
expect_member_read_only() {
  local name attributes
  for name in "$@"; do
    attributes=$(unzip -Zv "$SETUP_DIR/qzsetup.dat" | awk -v name="$name" '
      $0 == "  " name { found = 1 }
      found && /MS-DOS file attributes/ { print; found = 0 }')
    [[ $attributes == *read-only* ]] || fail "the member $name is not stored read-only: ${attributes:-not found}"
  done
}

# file_states DIR: one line a file below DIR: its path, size, last-write
# time, read-only attribute (no write permission at all, as both backends map
# it) and contents' checksum, sorted by path.
file_states() {
  (
    cd "$1"
    find . -type f -printf '%P\t%s\t%TY-%Tm-%Td %TT\t%m\n' | LC_ALL=C sort | while IFS=$'\t' read -r path size date mode; do
      local attribute=read-only
      (( (8#$mode & 8#222) == 0 )) || attribute=writable
      printf '%s\t%s\t%s\t%s\t%s\n' "$path" "$size" "$date" "$attribute" "$(md5sum < "$path" | cut -d' ' -f1)"
    done
  )
}

# snapshot_destination: remembers the destination's files (a copy, and their
# states) before a run that is to be undone.
snapshot_destination() {
  rm -rf "$WORK/before"
  cp -a "$(host "$INSTALL_DIR")" "$WORK/before"
  file_states "$WORK/before" > "$WORK/before-states.txt"
}

# expect_no_set_aside_copies: no file set aside by a run (name.qz~N) is left
# in the destination or the system directory.
expect_no_set_aside_copies() {
  local left
  left=$( { find "$(host "$INSTALL_DIR")" -name '*.qz~*'; find "$(host "$SYSTEM_DIR")" -maxdepth 1 -name '*.qz~*'; } 2>/dev/null)
  [ -z "$left" ] || fail "set-aside copies were left: $left"
}

# expect_aborted: the run ended in the data-copy error and undid itself: every
# file of the destination as before (replaced ones restored with their
# contents, dates and read-only attributes, placed ones gone), the directories
# it made for members gone, the staging directory, the change journal and
# every set-aside copy gone, the uninstall directory gone unless it was there
# before (and then without a log of this run), nothing started.
expect_aborted() {
  local dest dir
  dest=$(host "$INSTALL_DIR")
  expect_dialog Error 'Data-copy error. It seems likely that the install application is not in the administrator mode or the qzsetup.dat file is corrupted. Installation will be terminated.'
  file_states "$dest" > "$WORK/after-states.txt"
  diff -u "$WORK/before-states.txt" "$WORK/after-states.txt" >&2 ||
    fail "the destination's files differ from those before the run (path, size, date, attribute, checksum; - before, + after)"
  archive_members | grep -vi '^SYSTEM/' | sed -n 's|/[^/]*$||p' | sort -u | while IFS= read -r dir; do
    [ -d "$WORK/before/$dir" ] || [ ! -e "$dest/$dir" ] || fail "directory $dir made by the run was left"
  done
  expect_no_file "$INSTALL_DIR\\TEMP"
  expect_no_file "$INSTALL_DIR\\UNINST\\qzsetup.jnl"
  expect_no_set_aside_copies
  [ -d "$WORK/before/UNINST" ] || [ ! -e "$dest/UNINST" ] || fail "the uninstall directory made by the run was left"
  expect_no_file "$INSTALL_DIR\\UNINST\\$LOG_NAME"
  [ -z "$(programs_group)" ] || fail "a program group was made"
  expect_finisher_not_started
}

# hold_open PATH: under Wine, a helper program holds the machine's file PATH
# open until release_held (or the end of the scenario); the file's content
# before is kept in $WORK/held-before.
hold_open() {
  local held=$1 holder="$BUILD/sample-product/holder.exe"
  HOLDER_STOP="$WORK/stop"
  if [ ! "$holder" -nt "$TOP/tools/sample/holder.cpp" ]; then
    x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -s -static -Wall -Wextra -o "$holder" \
      "$TOP/tools/sample/holder.cpp" || fail "cannot build the holder program"
  fi
  cp "$(host "$held")" "$WORK/held-before"
  : > "$WORK/holder.out"
  wine_run "$holder" "$held" "$(unix_file_path "$HOLDER_STOP")" > "$WORK/holder.out" 2>&1 &
  HOLDER_PID=$!
  # The holder ends with the scenario, also when a check fails.
  trap 'touch "'"$HOLDER_STOP"'"' EXIT
  for _ in $(seq 300); do grep -q holding "$WORK/holder.out" && break; sleep 0.1; done
  grep -q holding "$WORK/holder.out" || fail "the holder program did not open $held: $(cat "$WORK/holder.out")"
}

# release_held: ends the helper program of hold_open.
release_held() {
  touch "$HOLDER_STOP"
  wait "$HOLDER_PID" || true
}
