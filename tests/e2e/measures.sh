# shellcheck shell=bash
# How e2e.measures judges its passes: apart from the driving, so that a table
# of made-up passes holds it (measures_test.sh). Sourced by cases.sh.
#
# A pass is one line of the passes file, its figures separated by spaces:
#   PAINT SETUP BEFORE AFTER K L LK LL W LW
# the first paint, setup.exe's extraction of the demo payload and
# abextract's of the same payload right before and right after it (all in
# ms), the painted bar steps and names of the demo step and of the long
# step, and the longest wait of each step (ms).
#
# Each figure is judged by the best the passes gave it, whichever pass that
# was: the first paint and the longest wait (the longer of a pass's two
# steps) by the lowest, the extraction by setup.exe's best time over
# abextract's best time. Never by the best ratio of one pass: a reference
# stalled in a pass (seconds of a busy host, 3.9 s in one pass and 13.1 s in
# the next) would let a setup.exe three times slower through. And since a
# pass that holds is the last, each pass times the reference twice, so that
# one stall cannot decide even a single pass. The window is live enough
# when one pass shows both steps moving as asked. While a bound is missed
# another pass is taken, three at most.

measures_max_passes=3

# measures_judge FILE: the judged figures, one line each, then "miss: ..."
# for each bound missed and "verdict hold", "verdict again" (another pass
# may change it) or "verdict fail".
measures_judge() {
  awk -v max_passes="$measures_max_passes" '
    {
      n++
      if (n == 1 || $1 < paint) paint = $1
      if (n == 1 || $2 < setup) setup = $2
      if (n == 1 || $3 < ref) ref = $3
      if ($4 < ref) ref = $4
      w = $9 > $10 ? $9 : $10
      if (n == 1 || w < wait) wait = w
      if (!live) { k = $5; l = $6; lk = $7; ll = $8; live_pass = n }
      if ($5 >= 2 && $6 >= 2 && $7 >= 10 && $8 >= 10) live = 1
    }
    END {
      if (!n) { print "miss: no pass"; print "verdict fail"; exit }
      ratio = sprintf("%.2f", ref > 0 ? setup / ref : 999)
      print "first paint " paint " ms (the best of " n " passes; at most 3000)"
      printf "live %d painted bar steps and %d names on the demo step (at least 2 of each), %d and %d on the long one (at least 10 of each): pass %d%s\n", k, l, lk, ll, live_pass, live ? "" : ", the last"
      print "longest wait " wait " ms (the best pass; at most 500)"
      printf "extract: setup %.2f s, abextract %.2f s, the best of %d passes each: ratio %s (at most 2.0)\n", setup / 1000, ref / 1000, n, ratio
      if (paint > 3000) { print "miss: first paint " paint " ms is above 3000"; missed = 1 }
      if (!live) { print "miss: in no pass did both steps move as asked"; missed = 1 }
      if (wait > 500) { print "miss: the window waited " wait " ms for an answer"; missed = 1 }
      if (ratio + 0 > 2.0) { print "miss: extraction ratio " ratio " is above 2.0"; missed = 1 }
      print "verdict " (!missed ? "hold" : n < max_passes ? "again" : "fail")
    }' "$1"
}

# measures_passes RUN FILE: runs `RUN N` for pass N, which adds its line to
# FILE, until the verdict is not "again"; leaves the judged lines in
# measures_judged and returns 0 when they hold.
measures_passes() {
  local run=$1 file=$2 n=0 judged
  : >"$file"
  while ((n < measures_max_passes)); do
    n=$((n + 1))
    "$run" "$n"
    if [ "$(wc -l <"$file")" != $n ]; then
      measures_judged="miss: pass $n gave no figures"
      return 1
    fi
    judged=$(measures_judge "$file")
    [ "${judged##*$'\n'}" = "verdict again" ] || break
  done
  measures_judged=${judged%$'\n'*}
  [ "${judged##*$'\n'}" = "verdict hold" ]
}

# The longest a step may take, in seconds, where abextract took REF_MS on
# the same payload right before it: a minute for the page to show, and
# thirty times the reference, where the steps have taken up to about twice
# it, idle or on two loaded cores. Only a hang or a program many times
# slower reaches it, and a loaded machine's pace lengthens it as it
# lengthens the step.
measures_step_limit() { echo $((60 + $1 * 30 / 1000)); }
