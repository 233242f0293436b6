#!/usr/bin/env bash
# The e2e cases, one function each; ctest runs `cases.sh NAME` as e2e.NAME.
# A case that passes leaves its screenshots; a failed one also keeps its
# case folder (<tree>/e2e/cases/NAME/) with the probe's output.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/measures.sh"

demo=$e2e_state/demo
long=$e2e_state/long
small=$e2e_state/payloads
success="Başarıyla Tamamlandı"
failure="Kurulum esnasında bir hata oluştu. İşlem tamamlanamadı ! "

# Colour counts of the last screenshot: the green success disc, the red failure disc.
count_colour() {
  local expr
  case $1 in
    green) expr='g > 0.55 && r < 0.4 && b < 0.4' ;;
    red) expr='r > 0.55 && g < 0.35 && b < 0.35' ;;
  esac
  convert "$e2e_last_shot" -alpha off -fx "$expr ? 1 : 0" -format '%[fx:int(mean*w*h+0.5)]' info:
}

expect_picture() {
  local want=$1 g r
  g=$(count_colour green)
  r=$(count_colour red)
  if [ "$want" = green ]; then
    ((g >= 200 && r < 50)) || e2e_fail "success picture: $g green and $r red pixels"
  else
    ((r >= 200 && g < 50)) || e2e_fail "failure picture: $r red and $g green pixels"
  fi
}

expect_result() {
  local want=$1 got end=$((SECONDS + 5))
  while got=$(e2e_result_text); [ "$got" != "$want" ] && ((SECONDS < end)); do sleep 0.2; done
  [ "$got" = "$want" ] || e2e_fail "result text \"$got\" instead of \"$want\""
}

expect_no_link() {
  [ ! -e "$e2e_desktop/RavuzaZO.lnk" ] || e2e_fail "a desktop link was written"
}

folder_text() { e2e_text_of TcxButtonEdit; }

# The folder box holds the wanted text. Asked again for up to 5 s: on a loaded
# machine one WM_GETTEXT can go unanswered within the probe's time-out.
expect_folder_text() {
  local want=$1 what=${2:-} got end=$((SECONDS + 5))
  while got=$(folder_text); [ "$got" != "$want" ] && ((SECONDS < end)); do sleep 0.2; done
  [ "$got" = "$want" ] || e2e_fail "folder text \"$got\"$what"
}

# Next on the folder page, then the result page of a step that fails.
run_to_failure() {
  e2e_launch
  e2e_wait_page folder
  e2e_shot folder
  e2e_click next
  e2e_wait_page result 60
  e2e_shot failure
  e2e_compare failure
  expect_result "$failure"
  expect_picture red
  expect_no_link
}

finish() {
  e2e_click finish
  e2e_wait_exit 10 || e2e_fail "the installer still runs after Finish"
}

# --- the default road -----------------------------------------------------

# Installs the demo payload into C:\Zelvor\ with the defaults and checks
# every page, the tree, the link and the exit code. $1: the seconds its step
# may take (default 120).
default_road() {
  local limit=${1:-120}
  e2e_launch
  e2e_wait_page folder
  e2e_shot folder
  e2e_compare folder
  expect_folder_text 'C:\Zelvor\'
  [ ! -e "$e2e_c/Zelvor" ] || e2e_fail "C:\\Zelvor exists before the step"
  # The click table's ellipsis lies on the folder box's button.
  local ex ey
  read -r ex ey <<<"${e2e_at[ellipsis]}"
  e2e_probe windows | awk -F'\t' -v x="$ex" -v y="$ey" '
    $1 == "window" { main = ($2 == "TForm1"); next }
    main && $3 == "TcxButtonEdit" && $8 == 1 { found = x >= $4 + $6 - 42 && x < $4 + $6 && y >= $5 && y < $5 + $7; exit }
    END { exit !found }' || e2e_fail "the ellipsis point $ex,$ey is not on the folder box's button"

  e2e_probe sample "$(e2e_winpath "$e2e_dir/samples.tsv")" "${limit}000" >"$e2e_dir/sample.out" 2>&1 &
  local sampler=$!
  e2e_watch_copying "$limit"
  e2e_click next
  e2e_shot_copying || e2e_fail "the copying page was never seen with its bars (see $e2e_dir/copying.out)"
  e2e_compare copying
  wait $sampler || e2e_fail "no copying page, or its archive bar did not reach 100 within $limit s (see $e2e_dir/samples.tsv)"
  e2e_wait_page result 30
  e2e_shot result
  e2e_compare success
  expect_result "$success"
  expect_picture green

  # Back is disabled for good: neither the click nor Alt+Left leaves the page.
  e2e_click back
  e2e_key alt+Left
  [ "$(e2e_page)" = result ] || e2e_fail "Back left the result page"

  diff -r "$demo/tree/RavuzaZO" "$e2e_c/Zelvor/RavuzaZO" >"$e2e_dir/diff.txt" ||
    e2e_fail "installed tree differs from the payload (see $e2e_dir/diff.txt)"
  e2e_probe link "$(e2e_winpath "$e2e_desktop/RavuzaZO.lnk")" >"$e2e_dir/link.txt" || e2e_fail "no desktop link"
  grep -qxF $'path\tC:\\Zelvor\\RavuzaZO\\RAVUZAZO.exe' "$e2e_dir/link.txt" || e2e_fail "link: $(cat "$e2e_dir/link.txt")"
  grep -qx $'args\t' "$e2e_dir/link.txt" && grep -qx $'workdir\t' "$e2e_dir/link.txt" ||
    e2e_fail "link has arguments or a folder: $(cat "$e2e_dir/link.txt")"
  grep -qx $'show\t2' "$e2e_dir/link.txt" || e2e_fail "link show command: $(cat "$e2e_dir/link.txt")"
  # Nothing of the payload anywhere else on C:.
  local stray
  stray=$(find "$e2e_c" -path "$e2e_c/Zelvor" -prune -o \( -name RAVUZAZO.exe -o -name 'kayıt-00.txt' -o -name RavuzaZO \) -print)
  [ -z "$stray" ] || e2e_fail "payload files outside C:\\Zelvor: $stray"

  finish
  [ "$e2e_exit" = 0 ] || e2e_fail "exit code $e2e_exit"
}

case_default() {
  e2e_case default "$demo/Program.zvr"
  default_road
}

# The default road again, with its first paint, extraction time and
# liveness held to their bounds: a separate case, so that a slow step does
# not hide the road's own checks. The bounds are times, so a pass that
# misses one is followed by another, up to three, and each figure judged by
# the best the passes gave it (measures.sh): a stall of the machine during a
# pass or two (a shared host taking its cores for seconds) should not decide
# them, on either side of the extraction's ratio.
#
# How live the window stays is counted where the count cannot be on the
# edge: Wine shows a window's new pixels at most every 50 ms and the label
# takes a new name at most every 100 ms, and the demo payload's step may be
# over in a few tenths of a second, so its bar and names are only asked to
# move. The long payload (12,000 small entries, seconds of writing on any
# machine, the longer the slower it is) is asked for ten painted bar steps
# and ten names, which its step gives many times over: its pumps come at
# their own pace in the step's own time, however long the step takes.
# Every name read on either step is an entry of its payload, read in the
# payload's order: the label follows the files as they are written.
#
# Each step is preceded by abextract's extraction of the same payload: the
# pace of the machine at that moment, from which the step's time limit
# follows, and on the demo payload the reference the ratio takes, timed
# again after the step.
measure_pass() {
  local pass=$1 paint extract mib k l w lk ll lw ratio ref after lref lextract
  e2e_case measures "$demo/Program.zvr"
  measure_reference "$demo/Program.zvr" "$pass"
  ref=$m_ref
  default_road "$(measures_step_limit "$ref")"
  paint=$(e2e_first_paint)
  [[ $paint =~ ^[0-9]+$ ]] || e2e_fail "first paint never matched the folder page's reference"
  e2e_measure "pass $pass: first paint $paint ms"
  read -r _ k l w _ < <(grep '^live' "$e2e_dir/sample.out")
  extract=$(awk '$1 == "extract-ms" { print $2 }' "$e2e_dir/sample.out")
  [[ $extract =~ ^[0-9]+$ ]] || e2e_fail "no extraction time (see $e2e_dir/samples.tsv)"
  names_in_order "$demo/Program.zvr"
  e2e_measure "pass $pass: live $k painted bar steps, $l names over $extract ms, longest wait $w ms, $m_entries entries"
  measure_reference "$demo/Program.zvr"
  after=$m_ref
  mib=$(du -sm --apparent-size "$demo/tree/RavuzaZO" | cut -f1)
  ratio=$(awk -v a="$extract" -v b="$ref" -v c="$after" 'BEGIN { printf "%.2f", a / (b < c ? b : c) }')
  e2e_measure "pass $pass: extract $m_entries entries $mib MiB: setup $(measure_s "$extract") s," \
    "abextract $(measure_s "$ref") s before and $(measure_s "$after") s after, ratio $ratio"

  measure_reference "$long/Program.zvr"
  lref=$m_ref
  long_road "$(measures_step_limit "$lref")"
  read -r _ lk ll lw _ < <(grep '^live' "$e2e_dir/sample.out")
  lextract=$(awk '$1 == "extract-ms" { print $2 }' "$e2e_dir/sample.out")
  names_in_order "$long/Program.zvr"
  e2e_measure "pass $pass: live on the long payload: $lk painted bar steps, $ll names over $lextract ms," \
    "longest wait $lw ms, $m_long_entries entries; abextract $(measure_s "$lref") s"
  echo "$paint $extract $ref $after $k $l $lk $ll $w $lw" >>"$m_passes"
}

measure_s() { awk -v ms="$1" 'BEGIN { printf "%.2f", ms / 1000 }'; }

# abextract's extraction of payload $1 in the case's prefix into m_ref: the
# entries' time as it prints it (ms), so that neither Wine's start of the
# process nor the archive's opening is in it, as neither is in setup.exe's
# time. With $2, the pass whose reference NV_E2E_STALL_REFERENCE stalls.
# What earlier cases and steps wrote is written back first, and what it
# wrote is gone and written back after: neither slows the next extraction.
measure_reference() {
  rm -rf "$e2e_c/e2e-abextract"
  sync
  e2e_stall_reference "${2:-}" "$e2e_c/e2e-abextract"
  e2e_cli "$e2e_dir/abextract.out" "$e2e_abextract" --time "$(e2e_winpath "$1")" 'C:\e2e-abextract' '!!ro!!64' ||
    e2e_fail "abextract failed: $(tail -3 "$e2e_dir/abextract.out")"
  e2e_stall_end
  m_ref=$(awk '{ sub(/\r$/, "") } $1 == "extract-ms" { print $2 }' "$e2e_dir/abextract.out")
  [[ $m_ref =~ ^[0-9]+$ ]] || e2e_fail "abextract gave no time: $(tail -3 "$e2e_dir/abextract.out")"
  # A time below a millisecond is no reference a ratio can take.
  ((m_ref > 0)) || m_ref=1
  rm -rf "$e2e_c/e2e-abextract"
  sync
}

# The long payload installed from the folder page in the case's folder, its
# step sampled as the default road's is, within $1 seconds.
long_road() {
  local sampler limit=$1
  cp "$long/Program.zvr" "$e2e_dir/Program.zvr"
  e2e_clean_c
  e2e_launch
  e2e_wait_page folder
  e2e_probe sample "$(e2e_winpath "$e2e_dir/samples.tsv")" "${limit}000" >"$e2e_dir/sample.out" 2>&1 &
  sampler=$!
  e2e_click next
  wait $sampler || e2e_fail "no copying page, or its archive bar did not reach 100 within $limit s (see $e2e_dir/samples.tsv)"
  e2e_wait_page result 60
  e2e_shot long-result
  expect_result "$success"
  finish
  [ "$e2e_exit" = 0 ] || e2e_fail "exit code $e2e_exit"
}

# Every name the last sampling read on the item label is an entry of the
# payload $1, and each one comes later in it than the one before.
names_in_order() {
  unzip -Z1 "$1" >"$e2e_dir/entries.txt"
  awk -F'\t' '
    NR == FNR { at[$0] = NR; next }
    FNR == 1 || $5 == "" || $5 == "<no answer>" || $5 == last { next }
    !($5 in at) { print "not an entry of the payload: " $5; exit 1 }
    at[$5] < at[last] { print $5 " after " last; exit 1 }
    { last = $5 }' "$e2e_dir/entries.txt" "$e2e_dir/samples.tsv" >"$e2e_dir/names.txt" ||
    e2e_fail "the item label: $(cat "$e2e_dir/names.txt") (see $e2e_dir/samples.tsv)"
}

case_measures() {
  local line rc=0
  m_entries=$(unzip -Z1 "$demo/Program.zvr" | wc -l)
  m_long_entries=$(unzip -Z1 "$long/Program.zvr" | wc -l)
  # Kept beside the measures: the figures each pass gave.
  mkdir -p "$e2e_art"
  m_passes=$e2e_art/measures-passes.txt
  measures_passes measure_pass "$m_passes" || rc=$?
  while IFS= read -r line; do
    [[ $line == miss:* ]] || e2e_measure "$line"
  done <<<"$measures_judged"
  [ $rc = 0 ] || e2e_fail "$(sed -n 's/^miss: //p' <<<"$measures_judged" | paste -sd ';' | sed 's/;/; /g')"
}

# --- ./run ------------------------------------------------------------------

# ./run's road without a display, as a user's first command takes it, on the
# shipping tree as built and this suite's prefix and display, which ./run
# uses and leaves running. Its shipping folder and pictures go to a folder
# of the case's, with the suite's demo payload: making another costs a minute.
case_run() {
  local out=$e2e_state/run log shot ref
  rm -rf "$out" && mkdir -p "$out/NorvelSetup"
  cp -p "$demo/Program.zvr" "$out/NorvelSetup/Program.zvr"
  log=$out/run.txt
  env -u DISPLAY NV_E2E_TREE="$e2e_tree" NV_E2E_PROGRAMS="$e2e_programs" NV_RUN_DIR="$out" \
    "$e2e_root/run" --built >"$log" 2>&1 || e2e_fail "./run exited with $? (see $log)"
  grep -qxF "result: $success" "$log" || e2e_fail "./run printed no success (see $log)"
  # ./run's own case folder and screenshots are this case's.
  e2e_env
  e2e_dir=$e2e_state/cases/run
  for shot in 1-folder:folder 2-copying:copying 3-result:success; do
    ref=${shot#*:} e2e_last_shot=$out/run/${shot%:*}.png
    [ -f "$e2e_last_shot" ] || e2e_fail "./run left no $e2e_last_shot: $(grep -m1 '^e2e:' "$log" || true)"
    e2e_compare "$ref"
  done
  expect_picture green
  rm -rf "$out"
}

# --- the folder picker ----------------------------------------------------

# Opens the picker with the ellipsis and waits for it.
open_picker() {
  e2e_click ellipsis
  e2e_probe wait '#32770' 10000 || e2e_fail "no folder picker"
  e2e_picker=$(e2e_xdo search --sync --name '^Select Folder$' | head -1)
  [ -n "$e2e_picker" ] || e2e_fail "no \"Select Folder\" window"
  e2e_xdo windowfocus --sync "$e2e_picker" 2>/dev/null || true
  sleep 0.5
}

install_small_and_check() {
  local folder=$1
  e2e_click next
  e2e_wait_page result 30
  e2e_shot result
  expect_result "$success"
  diff -r "$small/tree/RavuzaZO" "$folder/RavuzaZO" >"$e2e_dir/diff.txt" || e2e_fail "installed tree differs"
  finish
}

case_typed_folder() {
  e2e_case typed_folder "$small/good/Program.zvr"
  mkdir -p "$e2e_c/Kurulum Ğüş"
  e2e_launch
  e2e_wait_page folder
  open_picker
  e2e_shot_window "#32770" picker
  e2e_type 'C:\Kurulum Ğüş'
  e2e_xdo key Return
  sleep 1
  e2e_place
  e2e_shot folder-typed
  expect_folder_text 'C:\Kurulum Ğüş\'
  install_small_and_check "$e2e_c/Kurulum Ğüş"
}

# Browsing: My Computer, (C:), then the folder that sorts first in C:\.
case_browsed_folder() {
  e2e_case browsed_folder "$small/good/Program.zvr"
  mkdir -p "$e2e_c/0-ilk"
  e2e_launch
  e2e_wait_page folder
  open_picker
  e2e_picker_click 206 88
  e2e_picker_click 187 88
  e2e_shot_window "#32770" picker-c
  e2e_picker_click 190 71 1
  e2e_window_button "#32770" "&Open"
  sleep 1
  e2e_shot folder-browsed
  expect_folder_text 'C:\0-ilk\'
  install_small_and_check "$e2e_c/0-ilk"
}

case_picker_cancelled() {
  e2e_case picker_cancelled "$small/good/Program.zvr"
  e2e_launch
  e2e_wait_page folder
  open_picker
  e2e_xdo key Escape
  sleep 1
  e2e_shot folder-kept
  expect_folder_text 'C:\Zelvor\' ' after a cancelled pick'
  e2e_click cancel
  e2e_probe wait TMessageForm 5000 || e2e_fail "no confirmation"
  e2e_dialog_button Tamam
  e2e_wait_exit 10 || e2e_fail "still running"
}

# --- failures -------------------------------------------------------------

case_wrong_password() {
  e2e_case wrong_password "$small/wrongpass/Program.zvr"
  run_to_failure
  finish
}

# The names leave the folder upwards, name the drive or the root; the
# root of the case's current drive is the host's / under Z:.
case_unsafe_names() {
  e2e_case unsafe_names "$small/unsafe/Program.zvr"
  run_to_failure
  local out
  out=$(find "$e2e_state/cases" "$e2e_c" -maxdepth 3 \( -name 'disari*.txt' -o -name 'kok*.txt' \) 2>/dev/null || true)
  [ -z "$out" ] && [ ! -e /kok2.txt ] || e2e_fail "files written outside the folder: $out"
  diff -r "$small/tree/RavuzaZO" "$e2e_c/Zelvor/RavuzaZO" >"$e2e_dir/diff.txt" ||
    e2e_fail "the good entries differ (see $e2e_dir/diff.txt)"
  finish
}

# One folder and one file by two spellings (Windows names ignore case): a
# fresh install succeeds with one folder and the later entry's file.
case_name_aliases() {
  e2e_case name_aliases "$small/aliases/Program.zvr"
  e2e_launch
  e2e_wait_page folder
  install_small_and_check "$e2e_c/Zelvor"
  local got
  got=$(cd "$e2e_c/Zelvor" && find . -path ./RavuzaZO -prune -o -type f -print | sort | tr '\n' ' ')
  [ "$got" = "./Veri/x.txt ./Veri/y.txt " ] || e2e_fail "the aliased entries came out as: $got"
  [ "$(cat "$e2e_c/Zelvor/Veri/y.txt")" = $'son\r' ] || e2e_fail "Veri/y.txt is not the later entry's"
}

# The executable's data is damaged: it is not left half written, and
# everything else is there as it should be.
case_corrupt_entry() {
  e2e_case corrupt_entry "$small/corrupt/Program.zvr"
  run_to_failure
  [ ! -e "$e2e_c/Zelvor/RavuzaZO/RAVUZAZO.exe" ] || e2e_fail "the corrupt entry's file was left"
  diff -r -x RAVUZAZO.exe "$small/tree/RavuzaZO" "$e2e_c/Zelvor/RavuzaZO" >"$e2e_dir/diff.txt" ||
    e2e_fail "the good entries differ (see $e2e_dir/diff.txt)"
  finish
}

case_folder_taken_by_file() {
  e2e_case folder_taken_by_file "$small/good/Program.zvr"
  echo dosya >"$e2e_c/Zelvor"
  run_to_failure
  [ -f "$e2e_c/Zelvor" ] && [ "$(cat "$e2e_c/Zelvor")" = dosya ] || e2e_fail "the file C:\\Zelvor was changed"
  finish
}

# A picked folder the user may not write to. Root writes through any
# permission, so there the folder is a read-only file system mounted on it;
# without the right to mount, the case is skipped.
case_unwritable_picked_folder() {
  e2e_case unwritable_picked_folder "$small/good/Program.zvr"
  mkdir -p "$e2e_c/e2e-kilitli"
  if [ "$(id -u)" = 0 ]; then
    mount -t tmpfs -o ro,size=1m e2e-kilitli "$e2e_c/e2e-kilitli" 2>/dev/null || {
      e2e_say "skipped: root may write to any folder and cannot mount a read-only one"
      exit 77
    }
  else
    chmod 555 "$e2e_c/e2e-kilitli"
  fi
  e2e_launch
  e2e_wait_page folder
  open_picker
  e2e_type 'C:\e2e-kilitli'
  e2e_xdo key Return
  sleep 1
  expect_folder_text 'C:\e2e-kilitli\'
  e2e_click next
  e2e_wait_page result 60
  e2e_shot failure
  expect_result "$failure"
  expect_picture red
  expect_no_link
  [ -z "$(ls -A "$e2e_c/e2e-kilitli")" ] || e2e_fail "files were written into the locked folder"
  finish
}

case_target_is_folder() {
  e2e_case target_is_folder "$small/good/Program.zvr"
  mkdir -p "$e2e_c/Zelvor/RavuzaZO/Beni Oku.txt"
  run_to_failure
  [ -d "$e2e_c/Zelvor/RavuzaZO/Beni Oku.txt" ] || e2e_fail "the folder in the entry's place went"
  finish
}

# --- a start that fails ------------------------------------------------------

# setup.exe given no display, as Wine leaves a program whose desktop was not
# ready in time (a heavy load): it can make no window and show no message
# box. It ends with 1 and writes why, and the driver's failure says it.
case_start_failure() {
  e2e_case start_failure "$small/good/Program.zvr"
  local out=$e2e_dir/launch.txt rc=0
  # Wine's display driver refused to the launch alone.
  (
    export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winex11.drv=d"
    e2e_launch
  ) 2>"$out" || rc=$?
  [ $rc != 0 ] || e2e_fail "the installer showed a window without a display"
  grep -q '^e2e: FAILED: the installer ended without a window: first-paint none exit 1 $' "$out" ||
    e2e_fail "the driver did not say the installer ended: $(cat "$out")"
  grep -qx 'e2e: setup.exe wrote: setup: the modules could not start: EOSError: System Error. *Code: [0-9]*\. .*' "$out" ||
    e2e_fail "the driver did not say why: $(cat "$out")"
  # The probe passed on nothing else it wrote.
  grep -c '^stderr' "$e2e_dir/start.out" | grep -qx 1 || e2e_fail "setup.exe wrote more: $(cat "$e2e_dir/start.out")"
}

# --- cancelling -----------------------------------------------------------

case_cancel() {
  e2e_case cancel "$small/good/Program.zvr"
  e2e_launch
  e2e_wait_page folder
  e2e_click cancel
  e2e_probe wait TMessageForm 5000 || e2e_fail "no confirmation"
  e2e_probe windows >"$e2e_dir/dialog.txt"
  awk -F'\t' '$1 == "window" && $2 == "TMessageForm" && $7 == 1 && $8 == 1 && $11 == "NORVEL PM - Setup"' \
    "$e2e_dir/dialog.txt" | grep -q . || e2e_fail "no topmost \"NORVEL PM - Setup\" dialog (see $e2e_dir/dialog.txt)"
  # The question is painted, not a window: the reference shows it. The
  # buttons are windows: "Tamam" left of "İptal".
  awk -F'\t' '$1 == "window" { dlg = ($2 == "TMessageForm"); next }
    dlg && $3 == "TButton" && $9 == "Tamam" { t = $4 } dlg && $3 == "TButton" && $9 == "İptal" { i = $4 }
    END { exit !(t != "" && i != "" && t < i) }' "$e2e_dir/dialog.txt" ||
    e2e_fail "no \"Tamam\" and \"İptal\" buttons in that order (see $e2e_dir/dialog.txt)"
  e2e_shot_window TMessageForm cancel-dialog
  e2e_compare cancel
  e2e_dialog_button İptal
  sleep 0.5
  [ "$(e2e_page)" = folder ] || e2e_fail "İptal left the folder page"
  e2e_click cancel
  e2e_probe wait TMessageForm 5000 || e2e_fail "no confirmation"
  e2e_dialog_button Tamam
  e2e_wait_exit 5 || e2e_fail "Tamam did not end the installer"
  [ ! -e "$e2e_c/Zelvor" ] || e2e_fail "something was installed"
  expect_no_link
}

# What the installation folder holds, one relative path a line.
installed_entries() {
  [ ! -d "$e2e_c/Zelvor" ] || find "$e2e_c/Zelvor" -mindepth 1 -printf '%P\n' | LC_ALL=C sort
}

# A Cancel confirmed during the step ends it at the next entry and writes
# no link. The step asks for the confirmation from within one of its looks
# at the window's messages and waits there for the answer, so the page
# behind a shown confirmation is the page of that moment. A click taken only
# after the step's last look (in the pause after the link) shows it over the
# result page, if at all: the step had ended, and the case is skipped.
case_cancel_during_extraction() {
  local listing page dialog end seen
  e2e_case cancel_during_extraction "$long/Program.zvr"
  listing=$e2e_dir/confirmation.txt
  e2e_launch
  e2e_wait_page folder
  e2e_click next
  e2e_wait_page 'copying|result' 60
  e2e_click cancel
  # Each listing reads the main window before the dialogs, so the page read
  # between two sightings of the one confirmation is the page it showed over.
  end=$((SECONDS + 120)) seen=
  while :; do
    e2e_probe windows >"$listing"
    page=$(e2e_page_in <"$listing")
    dialog=$(awk -F'\t' '$1 == "window" && $2 == "TMessageForm" && $8 == 1 { print 1; exit }' "$listing")
    if [ -n "$dialog" ]; then
      [ -z "$seen" ] || break
      seen=1
      continue
    fi
    [ -z "$seen" ] || e2e_fail "the confirmation went before it was answered (see $listing)"
    [ "$page" != result ] || break
    ((SECONDS < end)) || e2e_fail "neither a confirmation nor the result page 120 s after Cancel (page $page)"
  done
  if [ "$page" = result ]; then
    e2e_say "skipped: the step had ended when the click was taken: $([ -n "$dialog" ] &&
      echo "the confirmation showed over the result page" || echo "the result page showed without a confirmation")"
    exit 77
  fi
  [ -n "$dialog" ] && [ "$page" = copying ] || e2e_fail "the confirmation showed over the $page page (see $listing)"
  e2e_shot copying
  installed_entries >"$e2e_dir/confirmed.txt"
  # Tamam's button is looked up in a confirmation still shown: the step was
  # still waiting when the folder was listed.
  e2e_dialog_button Tamam
  e2e_wait_exit 120 || e2e_fail "the installer still runs 120 s after Tamam"
  expect_no_link
  # The extraction stops at the next entry: that one may still be made.
  installed_entries | LC_ALL=C comm -13 "$e2e_dir/confirmed.txt" - >"$e2e_dir/made-after.txt"
  (($(wc -l <"$e2e_dir/made-after.txt") <= 1)) ||
    e2e_fail "$(wc -l <"$e2e_dir/made-after.txt") entries were made after Tamam (see $e2e_dir/made-after.txt)"
}

case_next_during_extraction() {
  e2e_case next_during_extraction "$long/Program.zvr"
  e2e_launch
  e2e_wait_page folder
  # The copying page must stay until the step's result, whatever the
  # window's pace. Each sample asks whether the page shows before it reads
  # the archive bar, which only grows: a hidden page with a bar still below
  # 100 read after it is a page left during the step, and a page that goes
  # only after the step never shows so, whether or not a sample caught the
  # full bar before the result page came (the step pauses before it). The
  # sampler waits for the copying page itself, so Next comes as early in the
  # step as the driver can press it.
  e2e_probe sample "$(e2e_winpath "$e2e_dir/samples.tsv")" 120000 >"$e2e_dir/sample.out" 2>&1 &
  local sampler=$! clicked ran=1
  e2e_click next
  e2e_wait_page copying 10
  e2e_click next
  clicked=$(date +%s%3N)
  e2e_shot copying-after-next
  wait $sampler || e2e_fail "the archive bar did not reach 100 (see $e2e_dir/samples.tsv)"
  awk -F'\t' 'NR > 1 && $3 >= 100 { full = 1 } NR > 1 && !full && $6 != 1 && $3 >= 0 { bad = 1 } END { exit bad }' "$e2e_dir/samples.tsv" ||
    e2e_fail "Next left the copying page before the step's result (see $e2e_dir/samples.tsv)"
  # The click showed something only if the step still ran after it: the
  # page shown with the bar below 100 at a sample taken after the click.
  awk -F'\t' -v t="$clicked" 'NR > 1 && $7 > t && $6 == 1 && $3 >= 0 && $3 < 100 { ran = 1 } END { exit !ran }' "$e2e_dir/samples.tsv" ||
    ran=0
  e2e_wait_page result 60
  e2e_shot result
  expect_result "$success"
  finish
  if [ $ran = 0 ]; then
    e2e_say "skipped: the step ended before Next was clicked (see $e2e_dir/samples.tsv)"
    exit 77
  fi
}

# --- dragging the borderless window ----------------------------------------

case_drag() {
  e2e_case drag "$small/good/Program.zvr"
  e2e_launch
  e2e_wait_page folder
  local x0=$e2e_x y0=$e2e_y
  e2e_drag page 60 40
  e2e_place
  [ "$e2e_x $e2e_y" = "$((x0 + 60)) $((y0 + 40))" ] || e2e_fail "page drag: window at $e2e_x,$e2e_y from $x0,$y0"
  e2e_shot dragged-page
  x0=$e2e_x y0=$e2e_y
  e2e_drag strip 60 40
  e2e_place
  [ "$e2e_x $e2e_y" = "$((x0 + 60)) $((y0 + 40))" ] || e2e_fail "strip drag: window at $e2e_x,$e2e_y from $x0,$y0"
  e2e_shot dragged-strip
  e2e_click cancel
  e2e_probe wait TMessageForm 5000 || e2e_fail "no confirmation"
  e2e_dialog_button Tamam
  e2e_wait_exit 10 || true
}

# abextract as the measures run it, on an archive and into a folder of
# Turkish names, passed on by Wine as the system's wide strings, whose
# entries have Turkish names too.
case_abextract_names() {
  e2e_case abextract_names ""
  local src=$e2e_dir/kaynak out=$e2e_dir/çıktı
  mkdir -p "$src/şarkı"
  printf 'türkü\n' >"$src/şarkı/ılık söz.txt"
  printf 'öğün\n' >"$src/Ğüzel.txt"
  tar -C "$src" -cf "$e2e_dir/şarkı.tar" şarkı Ğüzel.txt
  e2e_cli "$e2e_dir/abextract.out" "$e2e_abextract" "$(e2e_winpath "$e2e_dir/şarkı.tar")" "$(e2e_winpath "$out")" ||
    e2e_fail "abextract failed: $(tail -3 "$e2e_dir/abextract.out")"
  diff -r "$src" "$out" >"$e2e_dir/diff.txt" 2>&1 ||
    e2e_fail "the extracted tree differs: $(head -3 "$e2e_dir/diff.txt")"
}

if [ $# = 1 ] && declare -F "case_$1" >/dev/null; then
  # Whatever happens, no installer of this case outlives it.
  trap '[ -z "${e2e_dir:-}" ] || { e2e_probe kill; e2e_unmount_locked; }' EXIT
  "case_$1"
  # A passed case keeps only its screenshots; a failed one keeps its folder.
  rm -rf "$e2e_dir"
  e2e_say "$1 passed"
else
  echo "usage: cases.sh CASE (one of: $(declare -F | awk '/ case_/ { sub("case_", "", $3); printf "%s ", $3 }'))" >&2
  exit 2
fi
