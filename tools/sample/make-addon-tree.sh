#!/usr/bin/env bash
# Writes the files of the sample add-on "QZ for OpenMP" below DIR: the tree
# that goes into the data archive. Top-level files, LIB\... (one of them
# replaces a file of the base product), nested example directories, two
# environment directories and the SYSTEM\ files; about three hundred files
# whose contents and dates are always the same.
#   tools/sample/make-addon-tree.sh DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
dir=$1
mkdir -p "$dir"
cd "$dir"

groups=(OMPBegin OMPFor OMPSect OMPTask OMPSync)
tasks=(24 20 16 20 20)

# The manifest: one line per file, "kind<TAB>path"; the kind decides the content.
manifest() {
  printf 'bin\t%s\n' QZ4OMP.exe QZ4OMPDemo.exe
  printf 'text\t%s\n' readme_omp.txt readme_omp_en.txt whatsnew.txt
  printf 'big\t%s\n' omptasks.dat
  printf 'bin\t%s\n' LIB/QZ4OMP.dll LIB/xQZ4OMP_ru.dll LIB/xQZ4OMP_en.dll
  printf 'text\t%s\n' LIB/QZ4OMP_.txt
  # The base product's list of task groups, updated with the new groups.
  printf 'text\t%s\n' LIB/QZ4_.txt
  printf 'json\t%s\n' CPPCODE1/c_cpp_properties_omp.json
  local i g n
  for i in "${!groups[@]}"; do
    g=${groups[$i]}
    for ((n = 1; n <= tasks[i]; n++)); do
      printf 'text\tLIB/OMP/%s%02d.dat\n' "$g" "$n"
    done
    for ((n = 1; n <= 8; n++)); do
      printf 'cpp\tCPPCODE1/OMP/%s/%s%02d.cpp\n' "$g" "$g" "$n"
    done
    for ((n = 1; n <= 6; n++)); do
      printf 'cpp\tSAMPLES/OMP/%s/%s%02d/main.cpp\n' "$g" "$g" "$n"
      printf 'make\tSAMPLES/OMP/%s/%s%02d/Makefile\n' "$g" "$g" "$n"
      printf 'text\tSAMPLES/OMP/%s/%s%02d/readme.txt\n' "$g" "$g" "$n"
    done
    printf 'html\tDOC/html/%s.html\n' "$g"
  done
  printf 'html\t%s\n' DOC/html/index.html "DOC/html/Getting started.html"
  for ((n = 1; n <= 20; n++)); do printf 'bin\tDOC/html/img/fig%02d.gif\n' "$n"; done
  printf 'text\t%s\n' DELPHI7/ompenv.pas VCNET7/ompenv.h VCNET7/ompenv.cpp
  printf 'bin\t%s\n' SYSTEM/qz4.dll SYSTEM/qz4omp.dll
}

manifest > .manifest
cut -f2 .manifest | sed -n 's|/[^/]*$||p' | sort -u | while read -r d; do mkdir -p "$d"; done

# One awk run writes every file; sizes vary with the position in the list.
LC_ALL=C awk -F '\t' '
function line(path, text) { printf "%s\r\n", text > path }
{
  kind = $1; path = $2; lines = 5 + (NR * 7) % 40
  if (kind == "bin") {
    printf "MZ" > path
    for (i = 0; i < lines * 8; i++) printf "%c", (i * 31 + NR * 17) % 251 + 1 > path
  } else if (kind == "big") {
    for (i = 1; i <= 6000; i++) line(path, sprintf("task %05d: parallel region, %d threads, schedule(static,%d)", i, i % 16 + 1, i % 7 + 1))
  } else if (kind == "cpp") {
    line(path, "// " path)
    line(path, "#include <omp.h>")
    line(path, "#include \"qz4.h\"")
    line(path, "")
    line(path, "void Solve()")
    line(path, "{")
    for (i = 1; i <= lines; i++) line(path, sprintf("    // step %d of the solution", i))
    line(path, "}")
  } else if (kind == "make") {
    line(path, "CXXFLAGS = -O2 -fopenmp")
    line(path, "main.exe: main.cpp")
    line(path, "\t$(CXX) $(CXXFLAGS) -o $@ $<")
  } else if (kind == "html") {
    line(path, "<html><head><title>" path "</title></head><body>")
    for (i = 1; i <= lines; i++) line(path, sprintf("<p>Section %d of %s.</p>", i, path))
    line(path, "</body></html>")
  } else if (kind == "json") {
    line(path, "{ \"configurations\": [ { \"name\": \"OpenMP\", \"compilerArgs\": [ \"-fopenmp\" ] } ] }")
  } else {
    for (i = 1; i <= lines; i++) line(path, sprintf("%s, line %d of %d", path, i, lines))
  }
  close(path)
}' .manifest

# A compiled help file: pseudo-random bytes that do not shrink, so zip stores
# them as they are.
LC_ALL=C awk 'BEGIN { x = 1; for (i = 0; i < 65536; i++) { x = (x * 16807) % 2147483647; printf "%c", int(x / 256) % 256 } }' > qz4omp.chm
rm .manifest
find . -type f -exec touch -d '2026-03-02 10:00:00' {} +
