# The crash scenarios: the real native qzsetup is ended abruptly during its
# run, and the next start must leave the machine root exactly as it was
# before the run, or as a complete installation when the end came after the
# commit. Natively only: the program stops itself at a crash point of its
# change journal (QZ_CRASH_AT=N, the test build's hook: a point before and
# after every record, so every change is cut off both before and once it is
# made), and real SIGKILLs from outside come at random moments of the run.

CRASH_SWITCHES=(/VERYSILENT /SUPPRESSMSGBOXES /NORUN)
CRASH_EXIT=86
TRANSCRIPT="$WORK/transcript.tsv"
MSG_RECOVERED_EN='The previous installation into C:\Program Files\QZ4 was interrupted; the files it changed have been restored.'

# root_state FILE [--no-dates]: every entry below the machine root with its
# type, permissions, size, contents' checksum and (unless --no-dates) its
# last-write time; directories by name and permissions only (their times
# follow the entries made and removed in them). Without dates a shortcut's
# checksum leaves out the three times of its target that its header holds.
root_state() {
  local format='%y %m %s %TY-%Tm-%Td+%TT %P\n' file
  [ "${2:-}" != --no-dates ] || format='%y %m %s %P\n'
  (
    cd "$ROOT"
    find . -mindepth 1 ! -type d -printf "$format" | LC_ALL=C sort
    find . -mindepth 1 -type d -printf '%y %m %P\n' | LC_ALL=C sort
    find . -type f ! -name '*.lnk' -print0 | LC_ALL=C sort -z | xargs -0 -r md5sum
    find . -type f -name '*.lnk' -print0 | LC_ALL=C sort -z | while IFS= read -r -d '' file; do
      if [ "${2:-}" = --no-dates ]; then
        printf '%s  %s\n' "$({ head -c 28 "$file"; head -c 24 /dev/zero; tail -c +53 "$file"; } | md5sum | cut -d' ' -f1)" "$file"
      else
        md5sum "$file"
      fi
    done
  ) > "$1"
}

# put_machine COPY: the machine root made the copy again (times and modes kept).
put_machine() {
  chmod -R u+w "$ROOT" 2>/dev/null || true
  rm -rf "$ROOT"
  cp -a "$1" "$ROOT"
}

# crash_run [N]: one unattended run, stopped at crash point N when given.
crash_run() {
  switches "${CRASH_SWITCHES[@]}"
  scripted_command C "$SETUP_DIR/$SETUP_NAME" "${SETUP_ARGS[@]}"
  STATUS=0
  if [ -n "${1:-}" ]; then
    QZ_CRASH_AT=$1 "${RUN[@]}" > "$WORK/output.txt" 2>&1 || STATUS=$?
  else
    "${RUN[@]}" > "$WORK/output.txt" 2>&1 || STATUS=$?
  fi
}

# recovering_start: the next start of the program, attended: the recovery's
# message when there is one to show, then Exit in the main window. Sets STATUS,
# and INTERRUPTED to 1 when an unfinished journal was there to roll back (a run
# killed before its first change leaves none).
recovering_start() {
  local journal
  journal="$(host "$INSTALL_DIR\\UNINST")/qzsetup.jnl"
  INTERRUPTED=0
  if [ -f "$journal" ] && ! grep -q $'^C\t' "$journal"; then
    INTERRUPTED=1
    answer "OK	The previous installation into" "${EXIT_EN[@]}"
  else
    answer "${EXIT_EN[@]}"
  fi
  scripted_command C "$SETUP_DIR/$SETUP_NAME"
  STATUS=0
  "${RUN[@]}" > "$WORK/output.txt" 2>&1 || STATUS=$?
}

# expect_state_after_recovery BEFORE AFTER WHAT: after the recovering start the
# machine is BEFORE (with dates) or, when the run was committed, AFTER (dates
# of files written at run time aside). Sets LANDED to before or after.
expect_state_after_recovery() {
  local before=$1 after=$2 what=$3
  recovering_start
  root_state "$WORK/now.txt"
  if cmp -s "$before" "$WORK/now.txt"; then
    LANDED=before
    if [ $INTERRUPTED = 0 ]; then
      # Killed before the journal was begun: nothing to recover, a plain Exit.
      [ "$STATUS" = 2 ] || { show_transcript; fail "$what: nothing to recover, yet exit code $STATUS, not 2"; }
      return
    fi
    [ "$STATUS" = 6 ] || { show_transcript; cat "$WORK/output.txt" >&2; fail "$what: recovered with exit code $STATUS, not 6"; }
    expect_dialog Information "$MSG_RECOVERED_EN"
    return
  fi
  root_state "$WORK/now-undated.txt" --no-dates
  if cmp -s "$after" "$WORK/now-undated.txt"; then
    LANDED=after
    [ "$STATUS" = 2 ] || fail "$what: a completed installation gave exit code $STATUS at the next start, not 2"
    return
  fi
  diff "$before" "$WORK/now.txt" | head -20 >&2
  fail "$what: the machine is neither as before the run nor completely installed"
}

# count_points COPY: sets TOTAL to the number of crash points of a run from
# the machine COPY: the smallest N at which the run is no longer stopped, less one.
count_points() {
  local lo=1 hi=64 mid
  while put_machine "$1" && crash_run $hi && [ "$STATUS" = $CRASH_EXIT ]; do lo=$hi hi=$((hi * 2)); done
  while [ $((hi - lo)) -gt 1 ]; do
    mid=$(((lo + hi) / 2))
    put_machine "$1"
    crash_run $mid
    if [ "$STATUS" = $CRASH_EXIT ]; then lo=$mid; else hi=$mid; fi
  done
  TOTAL=$lo
}

# crash_points_of COPY WHAT: from the machine COPY, the run stopped at crash
# points spread over the whole run: the first five, every point of the last
# thirty (the shortcuts, the log, the backup of replaced files, the registry
# entries, the commit), and between them 30 points at an even spacing (odd and even ones, so that
# changes are cut off both before and after they are made). Each stop is
# recovered; the states reached must go from "as before" to "installed"
# exactly once.
crash_points_of() {
  local copy=$1 what=$2 n committed=0 tested=0 last=0 stride
  put_machine "$copy"
  root_state "$WORK/before.txt"
  crash_run
  [ "$STATUS" = 0 ] || { cat "$WORK/output.txt" >&2; fail "$what: the run without a crash ended with $STATUS"; }
  root_state "$WORK/after.txt" --no-dates
  count_points "$copy"
  stride=$(( (TOTAL - 35) / 30 ))
  [ $stride -ge 1 ] || stride=1
  for n in $(seq 1 5) $(seq 6 $stride $((TOTAL - 30))) $(seq $((TOTAL - 29)) $TOTAL); do
    [ $n -gt $last ] || continue
    last=$n
    put_machine "$copy"
    crash_run $n
    [ "$STATUS" = $CRASH_EXIT ] || { cat "$WORK/output.txt" >&2; fail "$what: point $n ended with $STATUS"; }
    expect_state_after_recovery "$WORK/before.txt" "$WORK/after.txt" "$what, point $n of $TOTAL"
    tested=$((tested + 1))
    if [ $LANDED = after ]; then committed=$((committed + 1)); fi
    [ $LANDED = after ] || [ $committed = 0 ] || fail "$what: point $n rolled back after a committed point"
  done
  [ $committed -gt 0 ] || fail "$what: no crash point came after the commit"
  step "$what: $tested of $TOTAL crash points recovered ($committed after the commit)"
  POINTS=$((POINTS + tested))
}

# kill_at_random COPY WHAT COUNT: the run killed from outside (SIGKILL, the
# program's own process) at COUNT random moments within the time a whole run
# takes; each is recovered.
kill_at_random() {
  local copy=$1 what=$2 count=$3 i start took delay pid
  put_machine "$copy"
  root_state "$WORK/before.txt"
  start=$(date +%s%N)
  crash_run
  took=$(( ($(date +%s%N) - start) / 1000 ))  # microseconds
  root_state "$WORK/after.txt" --no-dates
  for ((i = 0; i < count; i++)); do
    put_machine "$copy"
    delay=$(( (RANDOM * 32768 + RANDOM) % (took + 1) ))
    env QZ_MACHINE_ROOT="$ROOT" "$SETUP_DIR/$SETUP_NAME" "${CRASH_SWITCHES[@]}" > "$WORK/output.txt" 2>&1 &
    pid=$!
    sleep "$(awk -v us="$delay" 'BEGIN { printf "%.6f", us / 1000000 }')"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    expect_state_after_recovery "$WORK/before.txt" "$WORK/after.txt" "$what, kill after ${delay}us"
  done
  step "$what: $count random kills within ${took}us recovered"
}

scenario_crash_points() {
  [ "$BACKEND" = native ] || fail "natively only; under Wine see killed_run_recovers"
  new_machine
  # A kill does not depend on the disk's flush: the machine is kept in memory
  # where the system has a memory file system, so that the flush of every
  # record costs little.
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    MEMORY_DIR=$(mktemp -d /dev/shm/qz-crash.XXXXXX)
    trap 'chmod -R u+w "$MEMORY_DIR"; rm -rf "$MEMORY_DIR"' EXIT
    cp -a "$ROOT" "$MEMORY_DIR/machine"
    rm -rf "$ROOT"
    ROOT="$MEMORY_DIR/machine"
  fi
  POINTS=0
  # A first start lays out the user's folders of the native machine.
  recovering_start
  expect_status 2
  cp -a "$ROOT" "$WORK/pristine"
  crash_points_of "$WORK/pristine" "first install"
  # A second installation over the first replaces every file it placed.
  put_machine "$WORK/pristine"
  crash_run
  cp -a "$ROOT" "$WORK/installed"
  crash_points_of "$WORK/installed" "second install"
  kill_at_random "$WORK/pristine" "first install" 8
  kill_at_random "$WORK/installed" "second install" 8
  step "$POINTS crash points and 16 kills from outside recovered"
}

# A full disk: the run may write files of a few kilobytes only (a file-size
# limit stands for a disk that fills up, as a small file system is not
# allowed in every build machine). Whether the journal or a staged member
# hits it first, the run ends through the data-copy error with exit code 4
# and the machine as it was, earlier installation and dates included.
scenario_full_disk_rolls_back() {
  [ "$BACKEND" = native ] || fail "natively only: the file-size limit is the host's"
  new_machine
  recovering_start
  expect_status 2
  local limit
  for limit in 4 24; do
    root_state "$WORK/before.txt"
    switches "${CRASH_SWITCHES[@]}"
    scripted_command C "$SETUP_DIR/$SETUP_NAME" "${SETUP_ARGS[@]}"
    STATUS=0
    (trap '' XFSZ; ulimit -f $limit; exec "${RUN[@]}") > "$WORK/output.txt" 2>&1 || STATUS=$?
    [ "$STATUS" = 4 ] || { cat "$WORK/output.txt" >&2; fail "limit ${limit} KB: exit code $STATUS, not 4"; }
    grep -q '^Installation aborted: ' "$WORK/output.txt" || { cat "$WORK/output.txt" >&2; fail "the abort's reason is not on standard error"; }
    root_state "$WORK/now.txt"
    cmp -s "$WORK/before.txt" "$WORK/now.txt" || { diff "$WORK/before.txt" "$WORK/now.txt" | head >&2; fail "limit ${limit} KB: the machine changed"; }
    step "limit ${limit} KB: $(grep -m1 '^Installation aborted' "$WORK/output.txt" | cut -c1-160)"
    # Next round: over a complete installation, whose files must all stay.
    crash_run
    expect_status 0
  done
}

# descendant_running PID NAME: the process below PID (itself included) named
# NAME, for the program that runs below the commands that start it (Wine's
# among them).
descendant_running() {
  local pid=$1 name=$2 child found
  if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$name" ]; then
    echo "$pid"
    return 0
  fi
  for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do
    found=$(descendant_running "$child" "$name") && { echo "$found"; return 0; }
  done
  return 1
}

# kill_mid_run JOURNAL: the unattended run started and its process killed
# from outside once the journal holds 40 lines (the first group of placed
# files is written). False when the kill came after the run's commit or end.
# The sample installs natively in some 50 ms: the program is found first, and
# once its journal is there, the lines are counted without a pause and
# without starting a process.
kill_mid_run() {
  local journal=$1 pid victim="" killed=1 lines
  switches /VERYSILENT /SUPPRESSMSGBOXES /NORUN
  scripted_command C "$SETUP_DIR/$SETUP_NAME" "${SETUP_ARGS[@]}"
  "${RUN[@]}" > "$WORK/output.txt" 2>&1 &
  pid=$!
  for _ in $(seq 3000); do
    victim=$(descendant_running "$pid" "$SETUP_NAME") && break
    victim=""
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.005
  done
  while [ -n "$victim" ] && kill -0 "$victim" 2>/dev/null; do
    if [ ! -f "$journal" ]; then sleep 0.002; continue; fi
    lines=()
    mapfile -t lines < "$journal" 2>/dev/null || true
    [ "${#lines[@]}" -lt 40 ] || break
  done
  if [ -n "$victim" ]; then
    kill -KILL "$victim" 2>/dev/null && killed=0
  fi
  wait "$pid" 2>/dev/null || true
  # Wine's server ends the killed program's Windows process too.
  [ "$BACKEND" != wine ] || WINEPREFIX="$ROOT" wineserver -w 2>/dev/null || true
  [ $killed = 0 ] && [ -f "$journal" ] && ! grep -q $'^C\t' "$journal"
}

# The installation's process is killed from outside in the middle of placing
# files; the next run rolls that back (its note in the setup log, nothing
# taken for a file in use) and then installs normally, exit code 0. A run that
# is committed before the kill reaches it (placing files is fast natively) is
# tried again on a new machine.
scenario_killed_run_recovers() {
  local journal attempt
  for attempt in 1 2 3 4 5; do
    new_machine
    journal="$(host "$INSTALL_DIR\\UNINST")/qzsetup.jnl"
    kill_mid_run "$journal" && break
    [ $attempt -lt 5 ] || fail "in five runs the kill never came before the run's commit"
    step "the run was committed before the kill; once more"
  done
  step "killed after $(grep -c . "$journal") journal records"
  switches "${UNATTENDED[@]}" /NORUN
  run_setup
  expect_status 0
  expect_setup_log "An interrupted installation was rolled back: The previous installation into $INSTALL_DIR was interrupted; the files it changed have been restored."
  ! grep -q "File in use" <<< "$(setup_log_text)" || fail "something of the killed run was taken for a file in use"
  expect_installed
  expect_no_file "$INSTALL_DIR\\UNINST\\qzsetup.jnl"
  expect_no_file "$INSTALL_DIR\\TEMP"
}

# An abort after a read-only file of the base product was replaced puts it
# back as it was: contents, date and read-only attribute (write permissions).
scenario_abort_restores_read_only() {
  new_machine --autorun
  damage_member SAMPLES/OMP/OMPFor/OMPFor03/main.cpp  # after LIB/QZ4_.txt in the archive
  local file
  file="$(host "$INSTALL_DIR")/LIB/QZ4_.txt"
  chmod a-w "$file"
  snapshot_destination
  answer "OK	Data-copy error."
  run_setup
  expect_status 4
  expect_aborted
  [ "$(stat -c '%a %Y %s' "$file")" = "$(stat -c '%a %Y %s' "$WORK/before/LIB/QZ4_.txt")" ] ||
    fail "LIB/QZ4_.txt came back as $(stat -c '%a %Y %s' "$file"), not as before"
  cmp -s "$file" "$WORK/before/LIB/QZ4_.txt" || fail "LIB/QZ4_.txt was not restored"
  chmod u+w "$file"
}
