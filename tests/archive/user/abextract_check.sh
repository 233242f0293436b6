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
# check ARCHIVE EXPECTED [OPTION]: EXPECTED is a folder of the fixture.
check() {
  local archive=$1 expected=$2 dest=$work/$1${3:-}
  if ! "$abextract" ${3:+"$3"} "$fixture/$archive" "$dest"; then
    echo "FAIL $archive: abextract failed"
    failed=$((failed + 1))
  elif ! diff -r "$fixture/$expected" "$dest"; then
    echo "FAIL $archive ${3:-}: differs from $expected"
    failed=$((failed + 1))
  else
    echo "ok $archive ${3:-}"
  fi
}
for fmt in v7 oldgnu gnu ustar posix; do check $fmt.tar expected/$fmt; done
check dot.tar expected/dot
check notes.txt.gz expected/notes.txt.gz
check multi.gz expected/multi.gz
check data.bin.bz2 expected/data.bin.bz2
# A compressed tar extracts as the tar inside, as the installer leaves it,
# and with --tar as the tree it was made from, also when meta headers (a
# long name, PAX records) come first.
check tree.tbz expected/tbz-raw
check tree.tgz tree --tar
check tree.tbz tree --tar
for a in gnu-long.tgz gnu-long.tbz; do check $a meta --tar; done
for a in posix.tgz posix.tbz; do check $a expected/tree-short --tar; done
for a in gnu-long.tgz gnu-long.tbz posix.tgz posix.tbz; do check $a expected/$a-raw; done
if "$abextract" --help | grep -q -- --tar && ! "$abextract" --bogus a b 2>/dev/null; then
  echo "ok --help"
else
  echo "FAIL --help lists --tar, an unknown option is refused"
  failed=$((failed + 1))
fi
# A gzip member without a stored name is "unknown".
if "$abextract" "$fixture/tree.tgz" "$work/tgz" && cmp "$fixture/expected/tgz-raw/tree.tar" "$work/tgz/unknown"; then
  echo "ok tree.tgz"
else
  echo "FAIL tree.tgz"
  failed=$((failed + 1))
fi
[ "$failed" = 0 ]
