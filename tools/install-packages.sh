#!/usr/bin/env bash
# Installs the Debian packages listed in tools/packages.d/*.txt that are missing;
# with list names (e.g. bench), those lists only.
#   tools/install-packages.sh [LIST ...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
lists=("$top"/tools/packages.d/*.txt)
if [ $# -gt 0 ]; then
  lists=()
  for name in "$@"; do
    [ -f "$top/tools/packages.d/$name.txt" ] || { echo "install-packages: no list $name in tools/packages.d" >&2; exit 2; }
    lists+=("$top/tools/packages.d/$name.txt")
  done
fi
mapfile -t wanted < <(cat "${lists[@]}" | sed 's/#.*//' | tr -s ' \t' '\n' | grep -v '^$' | sort -u)
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
