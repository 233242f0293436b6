#!/bin/bash
# check_imports.sh OBJDUMP EXE: fails when the program imports a library or a
# function it must only look up at run time (optional system functions, and
# the libraries loaded on demand, the shell and the common dialogs included:
# nothing before the first paint calls them).
set -u
objdump=$1 exe=$2
imports=$("$objdump" -p "$exe") || { echo "cannot read $exe"; exit 1; }
dlls=$(printf '%s\n' "$imports" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
# The function names of the import tables ("<vma> <hint> <name>" lines).
functions=$(printf '%s\n' "$imports" | sed -n '/^\s*DLL Name: /,/^$/p' | awk 'NF == 3 && $2 ~ /^[0-9]+$/ {print $3}')
status=0
for dll in msimg32.dll gdiplus.dll uxtheme.dll dwmapi.dll cabinet.dll shell32.dll comdlg32.dll; do
  if printf '%s\n' "$dlls" | grep -qx "$dll"; then
    echo "imports $dll"
    status=1
  fi
done
for f in AlphaBlend GradientFill TransparentBlt \
    GetGestureInfo SetGestureConfig CloseGestureInfoHandle GetGestureExtraArgs \
    RegisterTouchWindow UnregisterTouchWindow IsTouchWindow GetTouchInputInfo CloseTouchInputHandle \
    LogicalToPhysicalPoint PhysicalToLogicalPoint LogicalToPhysicalPointForPerMonitorDPI \
    PhysicalToLogicalPointForPerMonitorDPI GetDpiForWindow GetDpiForSystem GetDpiForMonitor \
    GetSystemMetricsForDpi SetProcessDPIAware IsProcessDPIAware SetProcessDpiAwarenessContext \
    GetScrollBarInfo WindowFromDC IsWow64Process GetCalendarInfoW \
    QueueUserWorkItem; do
  if printf '%s\n' "$functions" | grep -qx "$f"; then
    echo "imports $f"
    status=1
  fi
done
[ "$(printf '%s\n' "$functions" | grep -c .)" -gt 0 ] || { echo "no imports read from $exe"; exit 1; }
[ $status = 0 ] && echo "no optional function imported by $(basename "$exe")"
exit $status
