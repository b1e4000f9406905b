#!/usr/bin/env bash
# Installs the Debian packages listed in tools/packages.d/*.txt that are
# missing; with list names (e.g. demo wine-prefix), those lists only. Says for
# each list what it installs and roughly how long that takes, and shows apt's
# progress, one line per package set up.
#   tools/install-packages.sh [LIST...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
lists=()
if [ $# = 0 ]; then
  lists=("$top"/tools/packages.d/*.txt)
else
  for name in "$@"; do
    [ -f "$top/tools/packages.d/$name.txt" ] || { echo "install-packages: no list tools/packages.d/$name.txt" >&2; exit 2; }
    lists+=("$top/tools/packages.d/$name.txt")
  done
fi

# missing_of LIST: the packages of the list that are not installed.
missing_of() {
  local pkg
  for pkg in $(sed 's/#.*//' "$1"); do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || echo "$pkg"
  done
}

sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
updated=0
for list in "${lists[@]}"; do
  mapfile -t missing < <(missing_of "$list" | sort -u)
  [ ${#missing[@]} -gt 0 ] || continue
  if [ $updated = 0 ]; then
    echo "packages: reading the package lists (apt-get update)"
    $sudo apt-get update -qq
    updated=1
  fi
  # With their dependencies; a fresh 2-core machine sets up about one a second.
  count=$(apt-get -s install --no-install-recommends "${missing[@]}" 2>/dev/null | grep -c '^Inst ' || true)
  echo "packages from $(basename "$list"): ${missing[*]} ($count with dependencies, about $(( (count + 59) / 60 )) min)"
  if ! DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" |
      sed -un 's/^Setting up \([^ ]*\).*/  set up \1/p'; then
    echo "install-packages: apt-get could not install ${missing[*]}" >&2
    exit 1
  fi
done
