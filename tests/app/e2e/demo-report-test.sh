#!/usr/bin/env bash
# The demo's report lists the windows and dialogs in the order they appeared,
# though the transcript writes a window when it goes away: cases of
# transcripts as the setup program writes them, and the order expected
# (captions, with the language window's choice).
set -euo pipefail
top=$(cd "$(dirname "$0")/../../.." && pwd)
work=${1:?usage: demo-report-test.sh WORK_DIR}
mkdir -p "$work"
failed=0

# check NAME EXPECTED TRANSCRIPT-LINES...: the captions and answers in the report's order.
check() {
  local name=$1 expected=$2
  shift 2
  printf '%s\n' "$@" > "$work/$name.tsv"
  local got
  got=$("$top/tools/demo-report.sh" --transcript "$work/$name.tsv" | awk -F ' \\| ' '{ printf "%s:%s;", $2, $5 }')
  if [ "$got" = "$expected" ]; then
    echo "ok: $name"
  else
    printf 'FAILED: %s\n  expected %s\n  got      %s\n' "$name" "$expected" "$got" >&2
    failed=1
  fi
}

tab=$'\t'
check english_install "Main:terminate;:hide;Information:OK;" \
  "window${tab}${tab}data reading...${tab}${tab}hide" \
  "dialog${tab}Information${tab}installed${tab}OK${tab}OK" \
  "window${tab}Main${tab}Korvath${tab}Install|Exit${tab}terminate"
check russian_install "Language:OK (Russian);Main:terminate;:hide;Information:OK;" \
  "window${tab}Language${tab}Выберите язык:${tab}OK${tab}OK" \
  "window${tab}${tab}Чтение данных...${tab}${tab}hide" \
  "dialog${tab}Information${tab}Установка завершена${tab}OK${tab}OK" \
  "window${tab}Main${tab}Korvath${tab}Установка|Выход${tab}terminate"
check exit_confirmed "Main:close;Confirm:Yes;" \
  "dialog${tab}Confirm${tab}Do you want to exit?${tab}Yes|No${tab}Yes" \
  "window${tab}Main${tab}Korvath${tab}Install|Exit${tab}close"
exit $failed
