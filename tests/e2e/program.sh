#!/usr/bin/env bash
# The shipped setup.exe as a file, before anyone runs it:
#   program.sh file        at most 20 MB, stripped (no debug sections, no
#                          symbols), imports system DLLs only (nothing of the
#                          compiler's run-time), and its manifest asks for
#                          common controls 6 and runs as invoker; its icon
#                          group has the 32 and 16 pixel images, which load
#   program.sh resources   the same resources, byte counts included, as the
#                          Debug build's setup.exe of the win64 tree
set -euo pipefail
. "$(dirname "$0")/lib.sh"

objdump=x86_64-w64-mingw32-objdump
out=$e2e_state/program
mkdir -p "$out"

# The probe's listing of a program's resources, through the e2e prefix.
resources_of() {
  e2e_probe resources "$(e2e_winpath "$1")" >"$2" || e2e_fail "the probe cannot read $1's resources"
}

file_checks() {
  local size sections dlls d bad=
  size=$(stat -c %s "$e2e_setup")
  e2e_say "$e2e_setup: $size bytes"
  ((size <= 20000000)) || e2e_fail "setup.exe has $size bytes, above 20 MB"

  sections=$("$objdump" -h "$e2e_setup" | awk '$1 ~ /^[0-9]+$/ { print $2 }')
  if grep -E '^\.(z)?debug' <<<"$sections"; then e2e_fail "setup.exe has debug sections"; fi
  "$objdump" -f "$e2e_setup" | grep -q HAS_SYMS && e2e_fail "setup.exe keeps its symbol table"

  dlls=$("$objdump" -p "$e2e_setup" | awk '/DLL Name:/ { print tolower($3) }')
  [ -n "$dlls" ] || e2e_fail "setup.exe imports nothing"
  for d in $dlls; do
    case $d in
      kernel32.dll | ntdll.dll | user32.dll | gdi32.dll | comctl32.dll | comdlg32.dll | shell32.dll | ole32.dll | \
        oleaut32.dll | uxtheme.dll | msimg32.dll | winmm.dll | advapi32.dll | msvcrt.dll | shlwapi.dll | \
        version.dll | imm32.dll | api-ms-win-*) ;;
      *) bad="$bad $d" ;;
    esac
  done
  [ -z "$bad" ] || e2e_fail "setup.exe imports DLLs that are not the system's:$bad"

  e2e_env
  resources_of "$e2e_setup" "$out/shipped.txt"
  local manifest
  manifest=$(awk -F'\t' '$1 == "manifest" && $2 == "#1" { print $3 }' "$out/shipped.txt")
  [ -n "$manifest" ] || e2e_fail "setup.exe has no manifest #1 (see $out/shipped.txt)"
  grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' <<<"$manifest" ||
    e2e_fail "the manifest asks for no common controls 6: $manifest"
  grep -q 'requestedExecutionLevel level="asInvoker"' <<<"$manifest" ||
    e2e_fail "the manifest does not run as invoker: $manifest"
  for size in 32 16; do
    grep -qxP "icon\tMAINICON\t$size\t$size\t8\t1" "$out/shipped.txt" ||
      e2e_fail "no loading $size x $size icon in MAINICON (see $out/shipped.txt)"
  done
  grep -qP '^resource\t#10\tTFORM1\t' "$out/shipped.txt" || e2e_fail "no form description TFORM1"
}

resources_checks() {
  local debug=$e2e_tree/bin/setup.exe
  [ -f "$debug" ] || e2e_fail "no Debug $debug to compare with: build the win64 tree's setup"
  e2e_env
  resources_of "$e2e_setup" "$out/shipped.txt"
  resources_of "$debug" "$out/debug.txt"
  diff <(sort "$out/debug.txt") <(sort "$out/shipped.txt") >"$out/resources.diff" ||
    e2e_fail "the shipped setup.exe's resources differ from the Debug build's: $(head -20 "$out/resources.diff")"
  e2e_say "$(grep -c '^resource' "$out/shipped.txt") resources, as in the Debug build"
}

case ${1:-} in
  file) file_checks ;;
  resources) resources_checks ;;
  *)
    echo "usage: program.sh file|resources" >&2
    exit 2
    ;;
esac
