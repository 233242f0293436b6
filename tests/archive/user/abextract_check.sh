#!/usr/bin/env bash
# Runs abextract, the installer's extraction as a command, over every archive
# of the user_archives fixture and compares what it leaves with what the
# standard tools extract.
#   abextract_check.sh ABEXTRACT FIXTURE_DIR
set -uo pipefail
abextract=$1
fixture=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
check() {
  local archive=$1 expected=$2 dest=$work/$1
  if ! "$abextract" "$fixture/$archive" "$dest"; then
    echo "FAIL $archive: abextract failed"
    failed=$((failed + 1))
  elif ! diff -r "$fixture/expected/$expected" "$dest"; then
    echo "FAIL $archive: differs from expected/$expected"
    failed=$((failed + 1))
  else
    echo "ok $archive"
  fi
}
for fmt in v7 oldgnu gnu ustar posix; do check $fmt.tar $fmt; done
check notes.txt.gz notes.txt.gz
check multi.gz multi.gz
check data.bin.bz2 data.bin.bz2
# A compressed tar extracts as the tar inside, as the installer leaves it.
check tree.tbz tbz-raw
# A gzip member without a stored name is "unknown".
if "$abextract" "$fixture/tree.tgz" "$work/tgz" && cmp "$fixture/expected/tgz-raw/tree.tar" "$work/tgz/unknown"; then
  echo "ok tree.tgz"
else
  echo "FAIL tree.tgz"
  failed=$((failed + 1))
fi
[ "$failed" = 0 ]
