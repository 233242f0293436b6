#!/usr/bin/env bash
# Runs abextract, the installer's extraction as a command, over every archive
# of the user_archives fixture and compares what it leaves with what the
# standard tools extract; over the same archives named x.zip; and over the
# later-* gzip files of the gzip_headers fixture.
#   abextract_check.sh ABEXTRACT FIXTURE_DIR GZIP_HEADERS_DIR
set -uo pipefail
abextract=$1
fixture=$2
gzip_headers=$3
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
# The type comes from the content whatever the name says: a gzip, a tar,
# a bzip2 and a gzipped tar, each named x.zip, extract as what they are.
named_zip() {
  local archive=$1 expected=$2 option=${3:-} dest=$work/as-zip-$1
  mkdir -p "$work/as-zip/$archive"
  cp "$fixture/$archive" "$work/as-zip/$archive/x.zip"
  if "$abextract" ${option:+"$option"} "$work/as-zip/$archive/x.zip" "$dest" && diff -r "$expected" "$dest"; then
    echo "ok $archive as x.zip ${option}"
  else
    echo "FAIL $archive as x.zip ${option}"
    failed=$((failed + 1))
  fi
}
named_zip notes.txt.gz "$fixture/expected/notes.txt.gz"
named_zip ustar.tar "$fixture/expected/ustar"
named_zip tree.tgz "$fixture/tree" --tar
mkdir -p "$work/bz-expected"
cp "$fixture/expected/data.bin.bz2/data.bin" "$work/bz-expected/x"
named_zip data.bin.bz2 "$work/bz-expected"
if "$abextract" --help | grep -q -- --tar && ! "$abextract" --bogus a b 2>/dev/null; then
  echo "ok --help"
else
  echo "FAIL --help lists --tar, an unknown option is refused"
  failed=$((failed + 1))
fi
# --time adds one line, the entries' time, to the same extraction.
if "$abextract" --time --tar "$fixture/tree.tgz" "$work/timed" >"$work/out" && grep -qx 'extract-ms [0-9]*' "$work/out" &&
  [ "$(wc -l <"$work/out")" = 1 ] && diff -r "$fixture/tree" "$work/timed"; then
  echo "ok --time"
else
  echo "FAIL --time: $(cat "$work/out")"
  failed=$((failed + 1))
fi
# A gzip member without a stored name is "unknown".
if "$abextract" "$fixture/tree.tgz" "$work/tgz" && cmp "$fixture/expected/tgz-raw/tree.tar" "$work/tgz/unknown"; then
  echo "ok tree.tgz"
else
  echo "FAIL tree.tgz"
  failed=$((failed + 1))
fi
# Damage costs the entries it touches and fails the run (exit 1): the
# entries the standard tar extracts are there, byte for byte, and nothing
# else; a run over an archive that claims 2^50 bytes ends at once.
# damaged ARCHIVE OPTION FILE=CONTENT...
damaged() {
  local archive=$1 option=$2 dest=$work/damage-$1 rc want got
  shift 2
  "$abextract" ${option:+"$option"} "$fixture/damage/$archive" "$dest" >"$work/out" 2>&1
  rc=$?
  want=$(printf '%s\n' "$@" | sort)
  got=$(cd "$dest" 2>/dev/null && find . -type f | sed 's|^\./||' | sort | while read -r f; do printf '%s=%s\n' "$f" "$(cat "$f")"; done)
  if [ "$rc" = 1 ] && [ "$want" = "$got" ]; then
    echo "ok damage/$archive"
  else
    echo "FAIL damage/$archive: exit $rc, files:"
    echo "$got"
    cat "$work/out"
    failed=$((failed + 1))
  fi
}
for a in huge256.tar hugepax.tar; do damaged $a "" first.txt=first; done
damaged cut300.tar "" first.txt=first second.txt=second
for a in junk.tar nosize.tar; do damaged $a "" first.txt=first last.txt=last; done
damaged badfirst.tar.gz --tar first.txt=first last.txt=last
if ! "$abextract" --tar "$fixture/damage/notar.gz" "$work/notar" >"$work/out" 2>&1 && grep -q "Invalid Tar" "$work/out"; then
  echo "ok damage/notar.gz"
else
  echo "FAIL damage/notar.gz: content without a tar header is no tar"
  failed=$((failed + 1))
fi
if "$abextract" "$fixture/damage/links.tar" "$work/links" && [ "$(cat "$work"/links/{l1,l2,l3})" = "$(printf 'alpha\ndelta\nbeta')" ]; then
  echo "ok damage/links.tar"
else
  echo "FAIL damage/links.tar: links spelled otherwise than their files"
  failed=$((failed + 1))
fi
for a in empty emptyfirst emptylast zeros junk; do
  dest=$work/bz-$a
  if "$abextract" "$fixture/damage/$a.bz2" "$dest" && bzip2 -dc "$fixture/damage/$a.bz2" | cmp - "$dest/$a"; then
    echo "ok damage/$a.bz2"
  else
    echo "FAIL damage/$a.bz2: not what bzip2 -dc gives"
    failed=$((failed + 1))
  fi
done
# A later gzip member that fails, at its start or further in or by its
# trailer, fails the run with its reason and leaves nothing (around a tar,
# the tar is never read); whole members, zero padding and other bytes after
# the last extract as gzip reads them.
# later_fails MESSAGE ARCHIVE...
later_fails() {
  local message=$1 a dest option rc
  shift
  for a in "$@"; do
    dest=$work/members-$a
    option=
    case $a in *.tgz) option=--tar ;; esac
    "$abextract" $option "$gzip_headers/$a" "$dest" >"$work/out" 2>&1
    rc=$?
    if [ "$rc" = 1 ] && grep -q "$message" "$work/out" && [ -z "$(ls -A "$dest")" ]; then
      echo "ok members/$a"
    else
      echo "FAIL members/$a: exit $rc, files: $(ls -A "$dest")"
      cat "$work/out"
      failed=$((failed + 1))
    fi
  done
}
later_fails "Invalid Gzip" later-{cut{1..9},method,magic,badblock,incomplete,cutdata}.gz later-{cut3,incomplete}.tgz
later_fails "Bad CRC" later-crc.gz later-crc.tgz
later_fails "Bad File Size" later-size.gz
for a in later-two.gz later-zeros.gz later-junk.gz later-near.gz; do
  if "$abextract" "$gzip_headers/$a" "$work/members-$a" && cmp "$gzip_headers/$a.dc" "$work/members-$a/text.txt"; then
    echo "ok members/$a"
  else
    echo "FAIL members/$a: not what gzip -dc gives"
    failed=$((failed + 1))
  fi
done
if "$abextract" --tar "$gzip_headers/later-zeros.tgz" "$work/members-tgz" && diff -r "$gzip_headers/tree" "$work/members-tgz"; then
  echo "ok members/later-zeros.tgz"
else
  echo "FAIL members/later-zeros.tgz"
  failed=$((failed + 1))
fi
[ "$failed" = 0 ]
