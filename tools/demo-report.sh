#!/usr/bin/env bash
# The demo's report of an installation: the windows and dialogs in the order
# they appeared, the installed tree, the system files, the shortcuts, the
# uninstall log's first and last lines with their count, and what the
# finishing program recorded.
#   tools/demo-report.sh MACHINE_ROOT TRANSCRIPT native|windows
#   tools/demo-report.sh --transcript TRANSCRIPT   the transcript's lines only
# The transcript writes a window's line when the window goes away, so a
# window open through the run (the main window) comes last in the file; the
# report puts each such window back where it appeared: the windows that
# closed before the first dialog (the language window) stay first, then the
# windows still open at the end, outermost first, then the rest in order. The
# language window's line names the language chosen, as the windows after it
# show it.
set -euo pipefail

# show_transcript FILE: one line per window and dialog, in order of appearance.
show_transcript() {
  [ -s "$1" ] || { echo "  (no transcript written)"; return; }
  LC_ALL=C awk -F '\t' '
    { kind[NR] = $1; caption[NR] = $2; text[NR] = $3; buttons[NR] = $4; answer[NR] = $5
      if ($1 == "dialog" && !firstDialog) firstDialog = NR
      if ($0 ~ /[\200-\377]/) cyrillic = 1 }
    function show(i,    t, a, n) {
      t = text[i]; gsub(/\\r\\n|\\n/, " / ", t)
      if (length(t) > 90) {
        # Cut between characters, not inside a UTF-8 sequence.
        n = 87; while (n > 0 && substr(t, n + 1, 1) ~ /[\200-\277]/) n--
        t = substr(t, 1, n) "..."
      }
      a = answer[i]
      if (caption[i] == "Language") a = a " (" (cyrillic ? "Russian" : "English") ")"
      printf "  %-6s | %s | %s | %s | %s\n", kind[i], caption[i], t, buttons[i], a
      done[i] = 1
    }
    END {
      if (!firstDialog) firstDialog = NR + 1
      for (i = 1; i < firstDialog; i++) if (kind[i] == "window" && caption[i] == "Language") show(i)
      # The windows written after the last dialog were open while it showed.
      last = NR; while (last > 0 && kind[last] == "window" && last > firstDialog) last--
      for (i = NR; i > last; i--) show(i)
      for (i = 1; i <= NR; i++) if (!done[i]) show(i)
    }' "$1"
}

if [ "${1:-}" = --transcript ]; then
  show_transcript "$2"
  exit 0
fi
[ $# = 3 ] || { sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2; }
root=$1 transcript=$2
install_dir="$root/drive_c/Program Files/QZ4"
log="$install_dir/UNINST/qzforomp1_0.log"

echo "windows and dialogs as they appeared (kind | caption | text | buttons | answer):"
show_transcript "$transcript"

echo "installed tree: C:\\Program Files\\QZ4"
if [ -d "$install_dir" ]; then
  (cd "$install_dir" && for entry in *; do
     if [ -d "$entry" ]; then
       printf '  %-28s %4d files in %d folders\n' "$entry\\" "$(find "$entry" -type f | wc -l)" \
         "$(find "$entry" -type d | wc -l)"
     else
       printf '  %-28s %8d bytes\n' "$entry" "$(stat -c %s "$entry")"
     fi
   done)
else
  echo "  (no such folder)"
fi

echo "system directory: qz4*.dll and cleanrun.exe"
system_files=$(find "$root/drive_c/windows/system32" -maxdepth 1 -type f \( -iname 'qz4*.dll' -o -iname cleanrun.exe \) \
  -printf '  %-16f %6s bytes  %TY-%Tm-%Td %TH:%TM\n' 2>/dev/null | sort)
echo "${system_files:-  (none)}"

echo "shortcuts:"
found_links=0
while IFS= read -r -d '' link; do
  found_links=1
  target=""
  if command -v lnkinfo >/dev/null; then
    target=$(lnkinfo "$link" 2>/dev/null | sed -n 's/^\s*Local path\s*:\s*//p' | head -n 1 || true)
  fi
  printf '  %s%s\n' "${link#"$root"/drive_c/}" "${target:+ -> $target}"
done < <(find "$root/drive_c" -iname '*.lnk' -path '*QZ*' -print0 2>/dev/null | sort -z)
[ $found_links = 1 ] || echo "  (none)"

echo "uninstall log: C:\\Program Files\\QZ4\\UNINST\\qzforomp1_0.log"
if [ -f "$log" ]; then
  lines=$(iconv -f CP1251 -t UTF-8 "$log" | tr -d '\r')
  count=$(printf '%s\n' "$lines" | wc -l)
  if [ "$count" -le 8 ]; then
    printf '%s\n' "$lines" | sed 's/^/  /'
  else
    printf '%s\n' "$lines" | head -n 4 | sed 's/^/  /'
    printf '  ... (%d lines in all)\n' "$count"
    printf '%s\n' "$lines" | tail -n 3 | sed 's/^/  /'
  fi
else
  echo "  (not written)"
fi

echo "finishing program QZ4Setup.exe:"
record="$install_dir/QZ4Setup-started.txt"
if [ -f "$record" ]; then sed 's/^/  /' "$record"; else echo "  (not started)"; fi
