#!/usr/bin/env bash
# Runs one end-to-end scenario of the setup program.
#   run-scenario.sh NAME
# Environment (set by CTest): QZ_E2E_PROGRAM (the built qzsetup), QZ_E2E_BUILD
# (its build directory, for the archive password), QZ_E2E_CLEANRUN (the built
# uninstaller, for the uninstall scenarios), QZ_E2E_WORK (a scratch
# directory; the scenario works in WORK/NAME), QZ_E2E_BACKEND ("native", the
# default, or "wine" for the Windows build).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
TOP=$(cd "$here/../../.." && pwd)
name=${1:?usage: run-scenario.sh NAME}
PROGRAM=${QZ_E2E_PROGRAM:?QZ_E2E_PROGRAM not set}
BUILD=${QZ_E2E_BUILD:?QZ_E2E_BUILD not set}
WORK="${QZ_E2E_WORK:?QZ_E2E_WORK not set}/$name"
BACKEND=${QZ_E2E_BACKEND:-native}
CLEANRUN=${QZ_E2E_CLEANRUN:-}

source "$here/scenario-lib.sh"
source "$here/scenarios.sh"
source "$here/deploy-scenarios.sh"
source "$here/uninstall-scenarios.sh"
source "$here/crash-scenarios.sh"
declare -F "scenario_$name" >/dev/null || fail "no scenario named $name"

rm -rf "$WORK"
mkdir -p "$WORK"
"scenario_$name"
leave_machine
echo "PASSED: $name"
