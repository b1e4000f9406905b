#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, quietly, in the prefix of
# $WINEPREFIX (else a throw-away one), which tools/wine-prefix.sh makes on
# first use. Used by CTest as the cross-compiling emulator.
set -euo pipefail
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winemenubuilder.exe=d;mscoree,mshtml=}
export WINEPREFIX=${WINEPREFIX:-${TMPDIR:-/tmp}/qz-wine-$(id -u)}
"$(dirname "$0")/wine-prefix.sh" "$WINEPREFIX"
exec wine "$@"
