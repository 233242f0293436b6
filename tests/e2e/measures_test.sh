#!/usr/bin/env bash
# e2e.measures' judging over made-up passes: how many passes a run takes,
# its verdict and the figures judged. Needs no Wine.
set -euo pipefail
. "$(dirname "$0")/measures.sh"

# PAINT SETUP BEFORE AFTER K L LK LL W LW: a pass that holds every bound.
good="1500 1200 1000 1100 18 12 100 138 150 200"

# name | passes taken | verdict | first paint | longest wait | ratio | the passes a run would give, by ";"
rows=(
  "a pass that holds is the only one|1|hold|1500|200|1.20|$good"
  "a long step not live enough is taken again, and the next pass holds|2|hold|1400|200|1.20|1500 1200 1000 1100 18 12 100 8 150 200;1400 1300 1000 1050 18 12 100 138 150 200"
  "each figure is its best pass's: the paint the last one's, the extraction the first one's|2|hold|2000|200|1.50|3500 1500 1000 1100 18 12 100 138 150 200;2000 2600 1000 1050 18 12 100 138 150 200"
  "the third pass counts|3|hold|2500|200|1.20|3500 1200 1000 1100 18 12 100 138 150 200;3200 1200 1000 1100 18 12 100 138 150 200;2500 1200 1000 1100 18 12 100 138 150 200"
  "a reference stalled through one pass lets no setup.exe three times slower through|3|fail|1500|200|3.00|1500 3600 1200 1350 18 12 100 138 150 200;1500 3900 13100 12800 18 12 100 138 150 200;1500 3700 1300 1250 18 12 100 138 150 200"
  "nor does one stalled before the step of a pass that would be the only one|3|fail|1500|200|3.00|1500 3600 13100 1200 18 12 100 138 150 200;1500 3900 1300 1250 18 12 100 138 150 200;1500 3700 1350 1300 18 12 100 138 150 200"
  "the longer wait of a pass's two steps is the pass's|3|fail|1500|600|1.20|1500 1200 1000 1100 18 12 100 138 800 200;1500 1200 1000 1100 18 12 100 138 150 800;1500 1200 1000 1100 18 12 100 138 600 150"
)

# A run's pass N: the row's, or its last again when the judging asks for
# more than the row gives (the count of passes taken then tells).
fake_pass() {
  taken=$1
  local n=$1 count
  count=$(awk -F';' '{ print NF }' <<<"$passes")
  ((n <= count)) || n=$count
  cut -d';' -f"$n" <<<"$passes" >>"$file"
}

file=$(mktemp)
out=$(mktemp)
trap 'rm -f "$file" "$out"' EXIT
bad=0
for row in "${rows[@]}"; do
  IFS='|' read -r name want_n want_verdict want_paint want_wait want_ratio passes <<<"$row"
  taken=0 verdict=fail
  if measures_passes fake_pass "$file"; then verdict=hold; fi
  printf '%s\n' "$measures_judged" >"$out"
  got="$taken passes, $verdict, first paint $(sed -n 's/^first paint \([0-9]*\) ms.*/\1/p' "$out")"
  got+=", wait $(sed -n 's/^longest wait \([0-9]*\) ms.*/\1/p' "$out"), ratio $(sed -n 's/.*: ratio \([0-9.]*\) .*/\1/p' "$out")"
  want="$want_n passes, $want_verdict, first paint $want_paint, wait $want_wait, ratio $want_ratio"
  if [ "$got" != "$want" ]; then
    echo "FAILED: $name: $got instead of $want"
    sed 's/^/  /' "$out"
    bad=1
  fi
done
# A bound missed after the last pass says which.
grep -qx 'miss: the window waited 600 ms for an answer' "$out" || {
  echo "FAILED: the last row's miss is not told:"
  cat "$out"
  bad=1
}
[ $bad = 0 ] && echo "measures judging: ${#rows[@]} rows hold"
exit $bad
