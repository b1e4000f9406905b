#!/usr/bin/env bash
# The install benchmark: the same payload installed under Wine by the setup
# program (qzsetup.exe /VERYSILENT /SUPPRESSMSGBOXES /NORUN), by an NSIS
# installer of the same files (two shortcuts, one association, an
# uninstaller; run with /S) and by an MSI package of them (wixl; msiexec /i
# /qn). Every run starts from the same pristine Wine prefix, restored outside
# the timing (hyperfine --prepare), with Wine's virtual desktop as a user's
# desktop has a window manager. Natively it also times the native qzsetup
# against unzip of the same data archive into an empty folder. Prints each
# median and the ratios to the peers.
#
#   tools/bench-install.sh [options]
#     --payload P     sample (the sample product, ~275 files), large (the
#                     sample and ~3,000 generated files of 160 MB), or both
#                     (default)
#     --runs N        timed runs of each command (default 3)
#     --scale F       size of the generated payload (default 1.0; 0.05 for a
#                     quick try)
#     --tools LIST    comma-separated subset of qzsetup,nsis,msi,native
#                     (default all four)
#     --baseline EXE  also time this other build of qzsetup.exe (e.g. one of
#                     the main branch) with the same data archive, as "base"
#     --no-desktop    Wine without its virtual desktop (an X server with no
#                     window manager), to see what that costs
#     --desktop-up    Wine's desktop already running when each timed run
#                     starts (a program holds it, as a logged-in user's
#                     session would), instead of started by the first
#                     program that needs it
#     --dry           make everything and run each command once, untimed,
#                     checking that each installs the payload
# Needs the Debian packages of tools/packages.d/bench.txt (installed when
# missing) and builds build/win and build/native when their programs are
# missing. Its files go to build/bench-install. The archive password is read
# from the build's cache into the environment, never printed or written.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$top/build/bench-install
payloads=(sample large) runs=3 scale=1.0 tools="qzsetup,nsis,msi,native" desktop=1 desktop_up=0 dry=0 baseline=""

die() { echo "bench-install: $*" >&2; exit 1; }
usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2; }
arguments=("$@")
while [ $# -gt 0 ]; do
  case $1 in
    --payload) case $2 in both) payloads=(sample large) ;; sample|large) payloads=("$2") ;; *) usage ;; esac; shift ;;
    --runs) runs=$2; shift ;;
    --scale) scale=$2; shift ;;
    --tools) tools=$2; shift ;;
    --baseline) baseline=$(realpath "$2"); shift ;;
    --no-desktop) desktop=0 ;;
    --desktop-up) desktop_up=1 ;;
    --dry) dry=1 ;;
    *) usage ;;
  esac
  shift
done
wants() { [[ ",$tools," == *",$1,"* ]]; }

# Under a virtual display unless there is one already (the whole run in one).
if [ -z "${DISPLAY:-}" ]; then
  bash "$top/tools/install-packages.sh" bench
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "${arguments[@]}"
fi

export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
bash "$top/tools/install-packages.sh" bench

build_if_missing() {  # build_if_missing PRESET PROGRAM
  [ -f "$top/build/$1/src/app/qzsetup/$2" ] && [ -n "$(find "$top/build/$1/src/app/cleanrun" -name "cleanrun*" -type f)" ] && return
  echo "building $1 (qzsetup, cleanrun)"
  (cd "$top" && cmake --preset "$1" >/dev/null && nice -n 10 cmake --build --preset "$1" -j2 --target qzsetup cleanrun >/dev/null)
}
if wants qzsetup || wants nsis || wants msi; then build_if_missing win qzsetup.exe; fi
if wants native; then build_if_missing native qzsetup; fi
password() {
  sed -n 's/^QZ_ARCHIVE_PASSWORD:[A-Z]*=//p' "$top/build/$1/CMakeCache.txt"
}
if [ -f "$top/build/win/CMakeCache.txt" ]; then QZ_BENCH_PASSWORD=$(password win); else QZ_BENCH_PASSWORD=$(password native); fi
export QZ_BENCH_PASSWORD
if wants native && [ -f "$top/build/win/CMakeCache.txt" ]; then
  [ "$QZ_BENCH_PASSWORD" = "$(password native)" ] || die "build/win and build/native have different archive passwords"
fi

mkdir -p "$out"
generated=$out/generated-$scale
if wants qzsetup || wants nsis || wants msi || wants native; then
  if [[ " ${payloads[*]} " == *" large "* ]] && [ ! -d "$generated" ]; then
    echo "making the large payload (scale $scale)"
    python3 "$top/tools/make-bench-payload.py" "$generated.partial" --scale "$scale"
    mv "$generated.partial" "$generated"
  fi
fi

# --- the payload's setup folders, trees and peer installers -----------------

payload_args() {  # the extra arguments of make-sample-product.sh for a payload
  [ "$1" = large ] && echo "--payload $generated"
  return 0
}

# The Wine machine of a payload: the sample product's prefix (the project's
# Wine prefix, with the virtual desktop set or not), its setup folder, and a
# pristine copy to restore.
make_wine_machine() {  # make_wine_machine PAYLOAD
  local dir=$out/$1 prefix=$out/$1/prefix
  # shellcheck disable=SC2046
  bash "$top/tools/make-sample-product.sh" "$prefix" "$dir/setup" --wine $(payload_args "$1") >/dev/null
  # As a release ships it: without the debugging information (the program
  # copies itself into the product's folder).
  x86_64-w64-mingw32-strip "$dir/setup/qzsetup.exe"
  if [ -n "$baseline" ]; then
    rm -rf "$dir/setup-base" && cp -al "$dir/setup" "$dir/setup-base"
    rm "$dir/setup-base/qzsetup.exe"
    x86_64-w64-mingw32-strip -o "$dir/setup-base/qzsetup.exe" "$baseline"
  fi
  if [ $desktop = 1 ]; then
    "$top/tools/wine-prefix.sh" --desktop "$prefix"
  else
    "$top/tools/wine-prefix.sh" --no-desktop "$prefix"
  fi
  WINEPREFIX=$prefix wineserver -w
  rm -rf "$dir/pristine"
  cp -a "$prefix" "$dir/pristine"
}

# The archive's files, as the peers install them.
unpack_tree() {  # unpack_tree PAYLOAD
  local dir=$out/$1
  rm -rf "$dir/tree" && mkdir -p "$dir/tree"
  unzip -qq -P "$QZ_BENCH_PASSWORD" "$dir/setup/qzsetup.dat" -d "$dir/tree"
}

make_nsis() {  # make_nsis PAYLOAD
  local dir=$out/$1
  cat > "$dir/peer.nsi" <<EOF
Unicode true
Target amd64-unicode
SetCompressor zlib
RequestExecutionLevel admin
Name "QZ for OpenMP"
OutFile "$dir/nsis-setup.exe"
InstallDir "\$PROGRAMFILES64\\QZ4"
Section
  SetOutPath "\$INSTDIR"
  File /r "$dir/tree/*.*"
  CreateDirectory "\$INSTDIR\\UNINST"
  WriteUninstaller "\$INSTDIR\\UNINST\\uninstall.exe"
  CreateDirectory "\$SMPROGRAMS\\QZ for OpenMP"
  CreateShortCut "\$SMPROGRAMS\\QZ for OpenMP\\QZ for OpenMP.lnk" "\$INSTDIR\\QZ4OMP.exe"
  CreateShortCut "\$SMPROGRAMS\\QZ for OpenMP\\Uninstall.lnk" "\$INSTDIR\\UNINST\\uninstall.exe"
  WriteRegStr HKCR ".omp" "" "QZ.OMPTask"
  WriteRegStr HKCR "QZ.OMPTask\\shell\\open\\command" "" '"\$INSTDIR\\QZ4OMP.exe" "%1"'
  WriteRegStr HKLM "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QZ for OpenMP" "UninstallString" '"\$INSTDIR\\UNINST\\uninstall.exe"'
SectionEnd
Section "Uninstall"
  RMDir /r "\$INSTDIR"
SectionEnd
EOF
  makensis -V1 "$dir/peer.nsi" >/dev/null
}

make_msi() {  # make_msi PAYLOAD
  local dir=$out/$1
  (cd "$dir" && find tree -type f | LC_ALL=C sort |
     wixl-heat -p tree/ --win64 --directory-ref INSTALLDIR --component-group Payload --var var.SourceDir \
     > "$dir/files.wxs")
  cat > "$dir/product.wxs" <<'EOF'
<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="*" Name="QZ for OpenMP" Language="1033" Version="1.0.0" Manufacturer="Korvath"
           UpgradeCode="6a1c7a3e-2f0b-4f36-9d0c-24b2c4e5a100">
    <Package InstallerVersion="200" Compressed="yes" InstallScope="perMachine"/>
    <Media Id="1" Cabinet="payload.cab" EmbedCab="yes"/>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="ProgramFiles64Folder">
        <Directory Id="INSTALLDIR" Name="QZ4"/>
      </Directory>
      <Directory Id="ProgramMenuFolder">
        <Directory Id="MenuDir" Name="QZ for OpenMP"/>
      </Directory>
    </Directory>
    <DirectoryRef Id="MenuDir">
      <Component Id="Shell" Guid="6a1c7a3e-2f0b-4f36-9d0c-24b2c4e5a101" Win64="yes">
        <Shortcut Id="ProgramLink" Name="QZ for OpenMP" Target="[INSTALLDIR]QZ4OMP.exe" WorkingDirectory="INSTALLDIR"/>
        <Shortcut Id="UninstallLink" Name="Uninstall" Target="[System64Folder]msiexec.exe"
                  Arguments="/x [ProductCode]"/>
        <RemoveFolder Id="MenuDir" On="uninstall"/>
        <RegistryValue Root="HKCR" Key=".omp" Type="string" Value="QZ.OMPTask" KeyPath="yes"/>
        <RegistryValue Root="HKCR" Key="QZ.OMPTask\shell\open\command" Type="string"
                       Value="&quot;[INSTALLDIR]QZ4OMP.exe&quot; &quot;%1&quot;"/>
      </Component>
    </DirectoryRef>
    <Feature Id="Main" Level="1">
      <ComponentGroupRef Id="Payload"/>
      <ComponentRef Id="Shell"/>
    </Feature>
  </Product>
</Wix>
EOF
  (cd "$dir" && wixl -a x64 -D SourceDir=tree -D Win64=yes -o peer.msi product.wxs files.wxs)
}

make_native_machine() {  # make_native_machine PAYLOAD
  local dir=$out/$1/native
  # shellcheck disable=SC2046
  bash "$top/tools/make-sample-product.sh" "$dir/machine" "$dir/setup" $(payload_args "$1") >/dev/null
  rm -rf "$dir/pristine"
  cp -a "$dir/machine" "$dir/pristine"
}

# --- the runs ------------------------------------------------------------------

# hyperfine's --prepare for a Wine run: the Wine server of the last run ended,
# the prefix restored, and the server started again, as on a machine where the
# user is logged in. The restored copy (some 800 MB) is written to the disk
# before that (the server ends 3 s after its last program): left pending, it
# would be written during the timed run, by the first program that has a file
# reach the disk. The console program that starts the server does not start
# the desktop; with --desktop-up Notepad is started to hold it up (until the
# next prepare ends the server), and the timed run waits until its window is
# there.
wine_prepare() {  # wine_prepare PAYLOAD
  local dir=$out/$1 holder=""
  if [ $desktop_up = 1 ]; then
    holder=" && (setsid wine notepad >/dev/null 2>&1 </dev/null &) && for i in \$(seq 100); do"
    holder+=" xwininfo -root -tree 2>/dev/null | grep -q 'Notepad' && break; sleep 0.1; done"
  fi
  echo "export WINEPREFIX='$dir/prefix'; wineserver -k 2>/dev/null; wineserver -w;" \
       "rm -rf '$dir/prefix' && cp -a '$dir/pristine' '$dir/prefix' && sync && wine cmd /c exit >/dev/null 2>&1$holder"
}

declare -A command
commands() {  # commands PAYLOAD
  local dir=$out/$1
  command[qzsetup]="WINEPREFIX='$dir/prefix' wine '$dir/setup/qzsetup.exe' /VERYSILENT /SUPPRESSMSGBOXES /NORUN"
  command[base]="WINEPREFIX='$dir/prefix' wine '$dir/setup-base/qzsetup.exe' /VERYSILENT /SUPPRESSMSGBOXES /NORUN"
  command[nsis]="WINEPREFIX='$dir/prefix' wine '$dir/nsis-setup.exe' /S"
  command[msi]="WINEPREFIX='$dir/prefix' wine msiexec /i '$dir/peer.msi' /qn"
  command[native]="QZ_MACHINE_ROOT='$dir/native/machine' '$dir/native/setup/qzsetup' /VERYSILENT /SUPPRESSMSGBOXES /NORUN"
  # unzip reads the password from the environment of this script.
  command[unzip]="unzip -qq -o -P \"\$QZ_BENCH_PASSWORD\" '$dir/native/setup/qzsetup.dat' -d '$dir/native/unzipped'"
}

installed_count() {  # files below the product's folder after a Wine run
  find "$out/$1/prefix/drive_c/Program Files/QZ4" -type f | wc -l
}

# Median of a hyperfine JSON export.
median() { python3 -c 'import json,sys; print("%.3f" % json.load(open(sys.argv[1]))["results"][0]["median"])' "$1"; }

bench_one() {  # bench_one PAYLOAD NAME PREPARE
  local json=$out/$1/$2.json
  if [ $dry = 1 ]; then
    bash -c "$3" && bash -c "${command[$2]}" >/dev/null
    echo "  $2: ran once (exit 0)"
    return
  fi
  hyperfine --style basic --runs "$runs" --prepare "$3" -n "$2" --export-json "$json" "${command[$2]}" >&2
}

results=()
for payload in "${payloads[@]}"; do
  echo "== payload: $payload"
  commands "$payload"
  if wants qzsetup || wants nsis || wants msi; then
    make_wine_machine "$payload"
    if wants nsis || wants msi; then unpack_tree "$payload"; fi
    if wants nsis; then make_nsis "$payload"; fi
    if wants msi; then make_msi "$payload"; fi
    prepare=$(wine_prepare "$payload")
    # One command after the other, in the same rounds of one run of this script.
    for tool in base qzsetup nsis msi; do
      if [ $tool = base ]; then [ -n "$baseline" ] || continue; else wants "$tool" || continue; fi
      bench_one "$payload" "$tool" "$prepare"
      echo "  $tool: $(installed_count "$payload") files in C:\\Program Files\\QZ4 after the last run"
    done
    WINEPREFIX="$out/$payload/prefix" wineserver -k 2>/dev/null || true
  fi
  if wants native; then
    make_native_machine "$payload"
    dir=$out/$payload/native
    bench_one "$payload" native "rm -rf '$dir/machine' && cp -a '$dir/pristine' '$dir/machine' && sync"
    bench_one "$payload" unzip "rm -rf '$dir/unzipped' && mkdir -p '$dir/unzipped' && sync"
  fi
  [ $dry = 1 ] && continue
  line="$payload"
  for tool in base qzsetup nsis msi native unzip; do
    json=$out/$payload/$tool.json
    if [ -f "$json" ] && { wants "$tool" || { [ $tool = unzip ] && wants native; } || { [ $tool = base ] && [ -n "$baseline" ]; }; }; then
      declare "m_$tool=$(median "$json")"
      line+=" $tool=$(median "$json")s"
    fi
  done
  ratio() { [ -n "${!1:-}" ] && [ -n "${!2:-}" ] && python3 -c "import sys; print('%.2f' % (float(sys.argv[1]) / float(sys.argv[2])))" "${!1}" "${!2}"; }
  r1=$(ratio m_qzsetup m_nsis || true) r2=$(ratio m_qzsetup m_msi || true) r3=$(ratio m_native m_unzip || true)
  r4=$(ratio m_base m_nsis || true)
  results+=("$line; qzsetup/nsis=${r1:--} qzsetup/msi=${r2:--} native/unzip=${r3:--}${r4:+ base/nsis=$r4}")
  unset m_base m_qzsetup m_nsis m_msi m_native m_unzip
done

if [ $dry = 0 ]; then
  echo "== medians of $runs runs (seconds) and ratios$([ $desktop = 0 ] && echo ', without the virtual desktop')$([ $desktop_up = 1 ] && echo ', the desktop up before each run')"
  printf '%s\n' "${results[@]}"
fi
