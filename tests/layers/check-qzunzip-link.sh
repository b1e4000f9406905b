#!/usr/bin/env bash
# qzunzip is the archive reader with a command line: it must not link the user
# interface. Fails, naming them, when the program holds symbols of the forms
# machinery (qz::TForm and its kin).
#   tests/layers/check-qzunzip-link.sh PATH_TO_QZUNZIP
set -euo pipefail
program=$1
symbols=$("${NM:-nm}" -C "$program") || { echo "nm cannot read $program" >&2; exit 2; }
found=$(printf '%s\n' "$symbols" | grep -E 'qz::TForm\b' | sed 's/^[0-9a-fA-F ]* [A-Za-z] //' | sort -u || true)
if [ -n "$found" ]; then
  echo "qzunzip links the forms machinery ($(printf '%s\n' "$found" | wc -l) symbols), e.g.:"
  printf '%s\n' "$found" | head -n 20
  exit 1
fi
echo "qzunzip holds no symbol of the forms machinery"
