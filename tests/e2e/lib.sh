# shellcheck shell=bash
# The end-to-end driver: runs setup.exe under Wine as a person would, with
# clicks and keys on its own virtual display, and looks at the result
# through e2e_probe.exe and screenshots. Sourced by ./run and the e2e cases.
#
# The programs (setup.exe, e2e_probe.exe, abextract.exe) come from the
# shipping tree NV_E2E_PROGRAMS (build/release). State: the tree NV_E2E_TREE
# (build/win64) has an e2e folder with its own Wine prefix and Xvfb
# (tools/wine start|stop <tree>/e2e with DISPLAY unset), so that no click
# reaches the user's desktop or the window tests running beside it. Each case
# works in <tree>/e2e/cases/<case>/ with its own copy of setup.exe and its
# Program.zvr, and saves every page it sees as
# <tree>/artefacts/e2e/<case>/NN-<page>.png.

e2e_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
e2e_tree=$(realpath -m "${NV_E2E_TREE:-$e2e_root/build/win64}")
e2e_programs=$(realpath -m "${NV_E2E_PROGRAMS:-$e2e_root/build/release}")
e2e_state=$e2e_tree/e2e
e2e_art=$e2e_tree/artefacts/e2e
e2e_refs=$e2e_root/tests/e2e/reference
e2e_probe=$e2e_programs/bin/e2e_probe.exe
e2e_setup=$e2e_programs/bin/setup.exe
e2e_abextract=$e2e_programs/bench/abextract.exe
# Wine takes its arguments' encoding from the locale.
export LC_ALL=C.UTF-8

# Where the installer's buttons are, in its window's client coordinates:
# the wizard lies at (3, 3) and its command area's buttons are 75 wide on
# one row; the ellipsis is the right end of the folder box.
declare -A e2e_at=(
  [back]="315 257"
  [next]="395 257"
  [finish]="395 257"
  [cancel]="481 257"
  [ellipsis]="391 98"
)
# The client area the driver grabs for a page drag: empty page space, and
# the strip right of the wizard that only the group box covers.
declare -A e2e_drag_from=([page]="260 150" [strip]="531 30")

e2e_say() { echo "e2e: $*" >&2; }
e2e_fail() {
  echo "e2e: FAILED: $*" >&2
  # Why the installer ended or failed, when it said so.
  local said
  said=$(e2e_setup_said)
  [ -z "$said" ] || echo "e2e: setup.exe wrote: $said" >&2
  exit 1
}

# The lines setup.exe wrote to its standard output and error in this case,
# as the probe passed them on, on one line.
e2e_setup_said() {
  [ -n "${e2e_dir:-}" ] && [ -f "$e2e_dir/start.out" ] || return 0
  awk -F'\t' '$1 == "stderr" { sub(/^stderr\t/, ""); printf "%s%s", sep, $0; sep = " | " }' "$e2e_dir/start.out"
}

# --- Wine ---------------------------------------------------------------

e2e_start() {
  local p
  for p in "$e2e_setup" "$e2e_probe" "$e2e_abextract"; do
    [ -f "$p" ] || e2e_fail "no $p: build the shipping tree (tools/configure release; cmake --build build/release)"
  done
  mkdir -p "$e2e_state"
  env -u DISPLAY "$e2e_root/tools/wine" start "$e2e_state" || e2e_fail "tools/wine start $e2e_state"
  e2e_hold_desktop
}

# Wine makes the display's desktop for a program's first window and ends it
# a second after its last program goes. A program that starts while it is
# made again gets no display when it is not ready within 10 s, as under a
# heavy load: setup.exe then can make no window and show no message, and
# ends with 1. A holder (e2e_probe hold) keeps the desktop from here until
# the prefix's server ends (e2e_stop); one that got no display itself is
# started again once the desktop it waited for is up.
e2e_hold_desktop() {
  local out=$e2e_state/holder.out try holder end
  for try in 1 2 3 4 5; do
    # A process of its own, its output in a file: nothing waits for it.
    holder=$(
      e2e_env
      "$WINELOADER" "$e2e_probe" hold >"$out" 2>&1 </dev/null 9>&- &
      echo $!
    )
    end=$((SECONDS + 120))
    until grep -qs '^\(holding\|held already\)$' "$out"; do
      kill -0 "$holder" 2>/dev/null || break
      ((SECONDS < end)) || break
      sleep 0.1
    done
    grep -qs '^\(holding\|held already\)$' "$out" && return 0
    kill "$holder" 2>/dev/null || true
    e2e_say "the desktop holder got no display (try $try of 5): $(tr '\n' ' ' <"$out")"
  done
  e2e_fail "no desktop for the installer: $(tr '\n' ' ' <"$out")"
}

e2e_stop() { env -u DISPLAY "$e2e_root/tools/wine" stop "$e2e_state" >/dev/null 2>&1 || true; }

# The case's environment: the e2e prefix and display, never the user's.
e2e_env() {
  unset DISPLAY
  eval "$(env -u DISPLAY "$e2e_root/tools/wine" env "$e2e_state")"
  [ -n "${DISPLAY:-}" ] || e2e_fail "no e2e display: run tools/wine start $e2e_state first"
  e2e_c=$WINEPREFIX/drive_c
  e2e_desktop=$(find "$e2e_c/users" -mindepth 2 -maxdepth 2 -name Desktop ! -path '*/Public/*' | head -1)
}

e2e_wine() { "$WINELOADER" "$@"; }
# e2e_cli OUT PROGRAM [ARGS]: a console program of ours, all its output in
# OUT, its exit code returned. It prints whenever it fails, so a Wine process
# that fails without a line never got it to run: as for the test shards
# (tools/wine test), it runs once more, noted in the tree's reruns.log that
# ./test lists. The code is in OUT either way, for a failure to show.
e2e_cli() {
  local out=$1 rc try
  shift
  for try in 1 2; do
    rc=0
    "$WINELOADER" "$@" >"$out" 2>&1 </dev/null || rc=$?
    if [ $rc = 0 ] || [ -s "$out" ] || [ $try = 2 ]; then break; fi
    e2e_say "${1##*/} ended with exit $rc before printing anything; running it once more"
    mkdir -p "$e2e_tree/wine"
    echo "${1##*/} (e2e.$e2e_name): exit $rc before printing anything" >>"$e2e_tree/wine/reruns.log"
  done
  [ $rc = 0 ] || echo "(exit $rc)" >>"$out"
  return $rc
}
e2e_winpath() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }
e2e_probe() { e2e_wine "$e2e_probe" "$@"; }

# --- cases --------------------------------------------------------------

# e2e_case NAME PAYLOAD: a fresh case folder with setup.exe and the payload
# as Program.zvr, a fresh artefact folder, and a C: drive without what an
# earlier case installed.
e2e_case() {
  e2e_name=$1
  local payload=$2
  e2e_dir=$e2e_state/cases/$e2e_name
  e2e_shots=$e2e_art/$e2e_name
  e2e_env
  rm -rf "$e2e_dir" "$e2e_shots"
  mkdir -p "$e2e_dir" "$e2e_shots"
  e2e_probe kill
  # A hard link where it can: the program is large and only read.
  ln "$e2e_setup" "$e2e_dir/setup.exe" 2>/dev/null || cp "$e2e_setup" "$e2e_dir/setup.exe"
  [ -z "$payload" ] || cp "$payload" "$e2e_dir/Program.zvr"
  e2e_clean_c
  e2e_shot_n=0
}

# The read-only file system a root run mounts for the unwritable folder.
e2e_unmount_locked() {
  if mountpoint -q "$e2e_c/e2e-kilitli" 2>/dev/null; then umount "$e2e_c/e2e-kilitli" || true; fi
}

# What cases leave on C: and the desktop goes before the next one.
e2e_clean_c() {
  e2e_unmount_locked
  chmod -R u+w "$e2e_c"/Zelvor "$e2e_c"/Kurulum* "$e2e_c"/e2e-* 2>/dev/null || true
  rm -rf "$e2e_c"/Zelvor "$e2e_c"/Kurulum* "$e2e_c"/e2e-* "$e2e_c"/0-* "$e2e_c"/disari*.txt "$e2e_c"/kok*.txt \
    "$e2e_desktop"/RavuzaZO.lnk
}

# Starts setup.exe through the probe, which times the first paint against
# the folder page's reference; waits for the window and reads its place.
e2e_launch() {
  local ref=$e2e_dir/folder.ppm
  # Without the reference (while one is being made) the time stays unknown.
  if [ -f "$e2e_refs/folder.png" ]; then
    convert "$e2e_refs/folder.png" -background black -alpha remove "ppm:$ref"
  else
    printf 'P6\n1 1\n255\n\0\0\0' >"$ref"
  fi
  e2e_probe start "$(e2e_winpath "$e2e_dir/setup.exe")" "$(e2e_winpath "$ref")" 10000 \
    $(e2e_masks folder) >"$e2e_dir/start.out" 2>&1 & # one argument per mask
  e2e_pid=$!
  # A loaded machine may take many seconds to start it: waited for while it
  # runs, up to a bound that only a hung start reaches.
  local end=$((SECONDS + 120))
  until e2e_probe wait TForm1 5000; do
    kill -0 "$e2e_pid" 2>/dev/null || e2e_fail "the installer ended without a window: $(grep -v '^stderr' "$e2e_dir/start.out" | tr '\n' ' ')"
    # It writes only when it fails, then shows why in a box that waits.
    [ -z "$(e2e_setup_said)" ] || e2e_fail "the installer failed to start"
    ((SECONDS < end)) || e2e_fail "no installer window 120 s after its start"
  done
  e2e_place
}

# The window's screen place, read again after a drag.
e2e_place() {
  local line
  line=$(e2e_probe windows | awk -F'\t' '$1 == "window" && $2 == "TForm1" && $8 == 1 { print $9, $10; exit }')
  [ -n "$line" ] || e2e_fail "installer window not found"
  read -r e2e_x e2e_y <<<"$line"
}

# Waits for the installer to end (at most $1 seconds); sets e2e_exit.
e2e_wait_exit() {
  local limit=${1:-10} i
  for ((i = 0; i < limit * 20; i++)); do
    kill -0 "$e2e_pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$e2e_pid" 2>/dev/null; then
    e2e_exit=running
    return 1
  fi
  wait "$e2e_pid" 2>/dev/null || true
  e2e_exit=$(awk '$1 == "exit" { print $2 }' "$e2e_dir/start.out")
  [ -n "$e2e_exit" ] || e2e_exit=unknown
}

e2e_first_paint() { awk '$1 == "first-paint" { print $2; exit }' "$e2e_dir/start.out"; }

# --- input --------------------------------------------------------------

e2e_xdo() { xdotool "$@"; }

# Puts the pointer on screen point X Y. `mousemove --sync` waits for the
# pointer to leave where it is, so to the point it is already on it would
# wait some 15 s and the click after it would come long after it was meant.
e2e_pointer_to() {
  local at
  at=$(e2e_xdo getmouselocation | awk '{ sub("x:", "", $1); sub("y:", "", $2); print $1, $2 }')
  [ "$at" = "$1 $2" ] || e2e_xdo mousemove --sync "$1" "$2"
}

# Clicks a client point of the installer window (named in e2e_at or "X Y").
e2e_click() {
  local at=${e2e_at[$1]:-$1} x y
  read -r x y <<<"$at"
  e2e_pointer_to $((e2e_x + x)) $((e2e_y + y))
  e2e_xdo click 1
  sleep 0.3
}

# Keys to the installer window; no window manager, so windowfocus.
e2e_key() {
  local win
  win=$(e2e_xdo search --name '^NORVEL PM - Setup$' | head -1)
  [ -n "$win" ] && e2e_xdo windowfocus --sync "$win" 2>/dev/null || true
  e2e_xdo key --delay 60 "$@"
  sleep 0.3
}

# Presses the push button with text $2 of the visible top-level window of
# class $1 (TMessageForm for the installer's dialogs, #32770 for the picker).
e2e_window_button() {
  local class=$1 text=$2 at x y
  at=$(e2e_probe windows | awk -F'\t' -v c="$class" -v t="$text" '
    $1 == "window" { dlg = ($2 == c && $8 == 1); x = $9; y = $10; next }
    dlg && $1 == "child" && $9 == t && $8 == 1 { print x + $4 + int($6 / 2), y + $5 + int($7 / 2); exit }')
  [ -n "$at" ] || e2e_fail "no button \"$text\" in a $class window"
  read -r x y <<<"$at"
  e2e_pointer_to "$x" "$y"
  e2e_xdo click 1
  sleep 0.3
}
e2e_dialog_button() { e2e_window_button TMessageForm "$1"; }

# Double-clicks (or with $4 = 1, clicks) a point of the picker's window.
e2e_picker_click() {
  local at x y
  at=$(e2e_probe windows | awk -F'\t' '$1 == "window" && $2 == "#32770" && $8 == 1 { print $3, $4; exit }')
  [ -n "$at" ] || e2e_fail "no folder picker"
  read -r x y <<<"$at"
  e2e_pointer_to $((x + $1)) $((y + $2))
  e2e_xdo click --repeat "${3:-2}" --delay 80 1
  sleep 1
}

# Types into the focused control: ASCII through the keyboard, the rest as
# characters (the virtual keyboard has no keys Wine takes for them).
e2e_type() {
  if LC_ALL=C grep -q '^[ -~]*$' <<<"$1"; then
    e2e_xdo type --delay 30 "$1"
  else
    e2e_probe type "$1" || e2e_fail "cannot type \"$1\""
  fi
  sleep 0.3
}

# Presses at a client point, moves by (DX, DY) and releases.
e2e_drag() {
  local x y
  read -r x y <<<"${e2e_drag_from[$1]:-$1}"
  local sx=$((e2e_x + x)) sy=$((e2e_y + y))
  e2e_pointer_to $sx $sy
  e2e_xdo mousedown 1
  sleep 0.2
  e2e_xdo mousemove $((sx + $2 / 2)) $((sy + $3 / 2))
  sleep 0.1
  e2e_xdo mousemove $((sx + $2)) $((sy + $3))
  sleep 0.2
  e2e_xdo mouseup 1
  sleep 0.3
}

# --- what is shown ------------------------------------------------------

# The page the wizard shows: folder, copying, result or none.
e2e_page() { e2e_probe windows | e2e_page_in; }

# The page shown in a listing of `e2e_probe windows` on stdin.
e2e_page_in() {
  awk -F'\t' '
    $1 == "window" { main = ($2 == "TForm1"); next }
    !main || $1 != "child" || $8 != 1 { next }
    $3 == "TcxButtonEdit" { p = "folder" }
    $3 == "TAbProgressBar" { p = "copying" }
    $3 == "TcxImage" || $9 == "Başarıyla Tamamlandı" || $9 ~ /^Kurulum (esnas|Başar)/ { if (p == "") p = "result" }
    END { print (p == "" ? "none" : p) }'
}

# Waits up to $2 seconds for page $1 (or one of "a|b").
e2e_wait_page() {
  local want=$1 limit=${2:-10} got end
  end=$((SECONDS + limit))
  while :; do
    got=$(e2e_page)
    [[ "|$want|" == *"|$got|"* ]] && return 0
    ((SECONDS < end)) || break
    sleep 0.1
  done
  e2e_fail "page \"$got\" instead of \"$want\" after $limit s"
}

# The text of the visible result label (the one that starts with the result).
e2e_result_text() {
  e2e_probe windows | awk -F'\t' '
    $1 == "window" { main = ($2 == "TForm1"); next }
    main && $1 == "child" && $3 == "TcxLabel" && $8 == 1 && ($9 == "Başarıyla Tamamlandı" || $9 ~ /^Kurulum (esnas|Başar)/) { print $9; exit }'
}

# The text of the first visible child window of class $1, or, when it has
# none, of the first of its own children that has one (an inner edit).
e2e_text_of() {
  e2e_probe windows | awk -F'\t' -v c="$1" '
    $1 == "window" { main = ($2 == "TForm1"); depth = 0; next }
    !main || $1 != "child" { next }
    depth && $2 <= depth { exit }
    depth && $9 != "" { print $9; exit }
    !depth && $3 == c && $8 == 1 { if ($9 != "") { print $9; exit } depth = $2 }'
}

# The next screenshot of the case, NN-<name>.png, becomes e2e_last_shot.
e2e_next_shot() {
  e2e_shot_n=$((e2e_shot_n + 1))
  e2e_last_shot=$e2e_shots/$(printf '%02d' $e2e_shot_n)-$1.png
}

# Saves the installer window as NN-<page>.png in the case's artefacts.
e2e_shot() {
  e2e_next_shot "$1"
  e2e_grab
}

# Grabs the installer window into the last screenshot's file again.
e2e_grab() {
  import -window root -crop "533x284+$e2e_x+$e2e_y" +repage "$e2e_last_shot" 2>/dev/null ||
    e2e_fail "screenshot $e2e_last_shot"
}

# e2e_shot, once the screen shows reference $2: the page the window reports
# may not have reached the screen yet. Grabs again for up to $3 seconds
# (default 10); then keeps the last grab and returns 1, the difference in
# e2e_mismatch.
e2e_shot_settled() {
  local end=$((SECONDS + ${3:-10}))
  e2e_shot "$1"
  [ -z "${NV_E2E_RENEW:-}" ] || return 0
  until e2e_matches "$2"; do
    ((SECONDS < end)) || return 1
    sleep 0.1
    e2e_grab
  done
}

# Saves a top-level window of class $1 (a message dialog, the picker) by
# its rectangle.
e2e_shot_window() {
  local r
  r=$(e2e_probe windows | awk -F'\t' -v c="$1" '$1 == "window" && $2 == c && $8 == 1 { print $5 - $3 "x" $6 - $4 "+" $3 "+" $4; exit }')
  [ -n "$r" ] || e2e_fail "no $1 window to save"
  e2e_next_shot "$2"
  import -window root -crop "$r" +repage "$e2e_last_shot" 2>/dev/null || e2e_fail "screenshot $e2e_last_shot"
}

# The copying page of a quick step can come and go between two looks at the
# window's children, and while the step holds the window those looks wait
# for answers. So the probe watches for the page from before the click that
# starts the step, with window look-ups only, and grabs the screen while the
# page shows (e2e_probe shot-copying). Call before that click; waits until
# the probe looks. $1: seconds the step may take (default 600).
e2e_watch_copying() {
  local ref=- end=$((SECONDS + 60))
  # Without the reference, or while it is being renewed, any grab taken
  # while the page showed counts.
  if [ -f "$e2e_refs/copying.png" ] && [ -z "${NV_E2E_RENEW:-}" ]; then
    convert "$e2e_refs/copying.png" -background black -alpha remove "ppm:$e2e_dir/copying-ref.ppm"
    ref=$(e2e_winpath "$e2e_dir/copying-ref.ppm")
  fi
  rm -f "$e2e_dir/copying.ppm"
  e2e_probe shot-copying "$ref" "$(e2e_winpath "$e2e_dir/copying.ppm")" "${1:-600}000" \
    $(e2e_masks copying) >"$e2e_dir/copying.out" 2>&1 &
  e2e_watcher=$!
  until grep -qs '^watching' "$e2e_dir/copying.out"; do
    kill -0 "$e2e_watcher" 2>/dev/null || e2e_fail "the copying page's watcher ended: $(cat "$e2e_dir/copying.out")"
    ((SECONDS < end)) || e2e_fail "the copying page's watcher did not start in 60 s"
    sleep 0.05
  done
}

# After the step: saves the watcher's grab as NN-copying.png, or says in
# one line why there is none and returns 1.
e2e_shot_copying() {
  local rc=0
  wait "$e2e_watcher" || rc=$?
  if [ $rc != 0 ]; then
    e2e_say "no picture of the copying page: $(sed -n 's/^missed: //p' "$e2e_dir/copying.out" | grep . ||
      echo "the watcher ended with $rc")"
    return 1
  fi
  e2e_next_shot copying
  convert "$e2e_dir/copying.ppm" "$e2e_last_shot" || e2e_fail "screenshot $e2e_last_shot"
}

# What a comparison leaves out, per reference, as client rectangles
# "X,Y,W,H": the item label's row and the bars' insides change while a page
# is shown; the bars' frames stay, so a page without its bars differs.
e2e_masks() {
  case $1 in
    folder | success | failure | cancel) ;;
    copying) echo "16,110,478,18 95,141,376,15 95,164,376,15" ;;
  esac
}

# Compares the last screenshot with reference $1: at most 0.5% of the
# unmasked pixels may differ by more than 15% in a channel.
e2e_compare() {
  # NV_E2E_RENEW=1: the screenshot becomes the reference (look at it first).
  if [ -n "${NV_E2E_RENEW:-}" ]; then
    mkdir -p "$e2e_refs"
    cp "$e2e_last_shot" "$e2e_refs/$1.png"
    e2e_say "renewed $e2e_refs/$1.png"
    return
  fi
  e2e_matches "$1" || e2e_fail "$e2e_mismatch"
}

# e2e_compare's test: returns 1 with the difference in e2e_mismatch.
e2e_matches() {
  local ref=$e2e_refs/$1.png draw=() m x y w h bad total
  [ -f "$ref" ] || e2e_fail "no reference $ref"
  for m in $(e2e_masks "$1"); do
    IFS=, read -r x y w h <<<"$m"
    draw+=(-draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))")
  done
  convert "$e2e_last_shot" -alpha off -fill black "${draw[@]}" "$e2e_dir/got.png"
  convert "$ref" -alpha off -fill black "${draw[@]}" "$e2e_dir/want.png"
  bad=$(compare -metric AE -fuzz 15% "$e2e_dir/got.png" "$e2e_dir/want.png" "$e2e_dir/diff-$1.png" 2>&1 >/dev/null) || true
  total=$(identify -format '%[fx:w*h]' "$e2e_dir/want.png")
  if ! [[ $bad =~ ^[0-9]+$ ]]; then
    e2e_mismatch="$1: screenshot and reference differ in size ($bad)"
    return 1
  fi
  e2e_mismatch="$1: $bad of $total pixels differ from the reference (see $e2e_dir/diff-$1.png)"
  ((bad * 200 <= total))
}

# --- measures -----------------------------------------------------------

# Prints a measure and appends it to the measures file.
e2e_measure() {
  mkdir -p "$e2e_art"
  echo "e2e: $*"
  echo "e2e: $*" >>"$e2e_art/measures.txt"
}

# --- a stalled reference, by hand ---------------------------------------------
# How the measures meet a host that stalls during the reference's run:
# NV_E2E_STALL_REFERENCE=P:S holds abextract stopped (SIGSTOP) for S seconds
# in e2e.measures' pass P, in its run on the demo payload before the step,
# once its entries are under way. (A slow installer is a test build's:
# bench/e2e.md.)

# The Linux process whose first argument is $1: Wine names a program it
# starts by the path it was given.
e2e_pid_named() {
  local f arg0
  for f in /proc/[0-9]*/cmdline; do
    IFS= read -r -d '' arg0 <"$f" 2>/dev/null || continue
    [ "$arg0" = "$1" ] || continue
    f=${f%/cmdline}
    echo "${f#/proc/}"
    return 0
  done
  return 1
}

# With NV_E2E_STALL_REFERENCE=P:S and $1 = P, holds the next abextract
# stopped for S seconds once its extraction into host folder $2 is under
# way: call before it starts, then e2e_stall_end once it ended.
e2e_stall_reference() {
  e2e_staller=
  [ "${NV_E2E_STALL_REFERENCE:-}" ] && [ "${NV_E2E_STALL_REFERENCE%%:*}" = "$1" ] || return 0
  local seconds=${NV_E2E_STALL_REFERENCE#*:} into=$2
  rm -f "$e2e_dir/stalled"
  (
    pid=
    until pid=$(e2e_pid_named "$e2e_abextract") && [ -n "$(ls -A "$into" 2>/dev/null)" ]; do sleep 0.01; done
    kill -STOP "$pid" && touch "$e2e_dir/stalled" && sleep "$seconds"
    kill -CONT "$pid"
  ) &
  e2e_staller=$!
}
e2e_stall_end() {
  [ -n "${e2e_staller:-}" ] || return 0
  kill "$e2e_staller" 2>/dev/null || true
  wait "$e2e_staller" 2>/dev/null || true
  e2e_staller=
  [ -f "$e2e_dir/stalled" ] || e2e_say "the reference ended before it could be stalled"
}
