#!/usr/bin/env bash
# Archives a user program meets, made by the standard tools from one small
# tree, each beside what the same tools extract from it:
#   <fmt>.tar for every GNU tar --format, expected/<fmt>/
#   dot.tar, made with -C tree . (entries "./", "./text.txt", ...), expected/dot/
#   tree.tgz and tree.tbz, expected/tgz/ and expected/tbz/ (the tree), and
#     expected/tgz-raw/ and expected/tbz-raw/ (the tar inside)
#   notes.txt.gz (a stored name), multi.gz (two members), data.bin.bz2,
#     expected/<archive>/ as gzip -dN and bzip2 -d leave them
#   gnu-long.tgz and gnu-long.tbz, whose first entry has a 150-character
#     name (a long-name header first), from meta/; posix.tgz and posix.tbz,
#     whose entries each begin with a PAX header, from tree/ without its
#     long names (expected/tree-short/); each beside expected/<archive>-raw/,
#     the tar inside
set -euo pipefail
out=$1
rm -rf "$out"
mkdir -p "$out/tree" "$out/expected"
cd "$out"
python3 - <<'PY'
import os, random
rng = random.Random(21)
words = [b"archive ", b"member ", b"block ", b"the ", b"user ", b"\n", b"program "]
def put(path, data):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    open(path, "wb").write(data)
put("tree/text.txt", b"".join(rng.choice(words) for _ in range(20000)))
put("tree/data.bin", rng.randbytes(90001))
put("tree/empty.txt", b"")
put("tree/exact.bin", rng.randbytes(1024))
put("tree/sub/deeper/note.txt", b"a note\n")
# Over 100 characters, split at a '/' for the formats that can hold it.
put("tree/long/" + "d" * 60 + "/" + "n" * 70 + ".txt", b"a long name\n")
put("notes.txt", b"".join(rng.choice(words) for _ in range(30000)))
put("second.bin", rng.randbytes(50000))
put("data.bin", rng.randbytes(120000))
put("meta/" + "m" * 146 + ".txt", b"".join(rng.choice(words) for _ in range(3000)))
put("meta/sub/data.bin", rng.randbytes(40000))
PY
find tree meta -exec touch -h -d @1614834367 {} +
common=(--owner=0 --group=0 --numeric-owner --sort=name)
for fmt in v7 oldgnu gnu ustar posix; do
  skip=()
  # A v7 header has no room for the long name, and the library refuses to
  # extract an entry whose long name only a PAX header holds.
  case $fmt in v7 | posix) skip=(--exclude=long) ;; esac
  (cd tree && tar "${common[@]}" "${skip[@]}" --format=$fmt -cf ../$fmt.tar $(ls -A))
  mkdir -p expected/$fmt
  tar -xf $fmt.tar -C expected/$fmt
done
# The common way to tar a folder, whose first entry "./" is the folder itself.
tar "${common[@]}" -cf dot.tar -C tree .
mkdir -p expected/dot
if command -v bsdtar >/dev/null; then bsdtar -xf dot.tar -C expected/dot; else tar -xf dot.tar -C expected/dot; fi
(cd tree && tar "${common[@]}" -czf ../tree.tgz $(ls -A))
(cd tree && tar "${common[@]}" -cjf ../tree.tbz $(ls -A))
mkdir -p expected/tgz expected/tbz expected/tgz-raw expected/tbz-raw
tar -xzf tree.tgz -C expected/tgz
tar -xjf tree.tbz -C expected/tbz
gzip -dc tree.tgz > expected/tgz-raw/tree.tar
bzip2 -dc tree.tbz > expected/tbz-raw/tree.tar

gzip -c notes.txt > notes.txt.gz
gzip -c notes.txt > part1.gz
gzip -n -c second.bin > part2.gz
cat part1.gz part2.gz > multi.gz
bzip2 -c data.bin > data.bin.bz2
for a in notes.txt.gz multi.gz data.bin.bz2; do
  mkdir -p expected/$a
  cp $a expected/$a/
  case $a in
    *.gz) (cd expected/$a && gzip -dN $a) ;;
    *.bz2) (cd expected/$a && bzip2 -d $a) ;;
  esac
done
rm part1.gz part2.gz

# Compressed tars whose first block is a meta header.
long=$(cd meta && ls -d m*)
(cd meta && tar "${common[@]}" --format=gnu -czf ../gnu-long.tgz "$long" sub)
(cd meta && tar "${common[@]}" --format=gnu -cjf ../gnu-long.tbz "$long" sub)
(cd tree && tar "${common[@]}" --exclude=long --format=posix -czf ../posix.tgz $(ls -A))
(cd tree && tar "${common[@]}" --exclude=long --format=posix -cjf ../posix.tbz $(ls -A))
cp -r tree expected/tree-short
rm -r expected/tree-short/long
for a in gnu-long.tgz gnu-long.tbz posix.tgz posix.tbz; do
  mkdir -p expected/$a-raw
  case $a in
    *.tgz) gzip -dc $a > expected/$a-raw/unknown ;;
    *.tbz) bzip2 -dc $a > expected/$a-raw/${a%.tbz}.tar ;;
  esac
done

# Damaged and cut tars, as the standard tar extracts what they hold: an
# entry claiming more than the archive holds (base-256 size, PAX size), one
# cut 300 bytes into a header, a junk block and a size that is no number
# between two entries, hard links spelled otherwise than their files, a
# gzipped tar whose first header is damaged, and a gzip holding no tar.
mkdir -p damage
python3 - damage <<'PY'
import gzip, os, random, sys
out = sys.argv[1]
def hdr(name, size=0, flag=b"0", link=b"", sizefield=None):
    h = bytearray(512)
    h[0:len(name)] = name
    h[100:108] = b"0000644\0"
    h[108:124] = b"0000000\0" * 2
    h[124:136] = sizefield if sizefield is not None else b"%011o\0" % size
    h[136:148] = b"14000000000\0"
    h[156:157] = flag
    h[157:157 + len(link)] = link
    h[257:265] = b"ustar\x0000"
    h[148:156] = b" " * 8
    h[148:156] = b"%06o\0 " % sum(h)
    return bytes(h)
def pad(d): return d + b"\0" * (-len(d) % 512)
def entry(name, data): return hdr(name, len(data)) + pad(data)
def write(name, data): open(os.path.join(out, name), "wb").write(data)
end = b"\0" * 1024
first, last = entry(b"first.txt", b"first\n"), entry(b"last.txt", b"last\n")
rec = b"25 size=1000000000000000\n"
write("huge256.tar", first + hdr(b"huge.bin", sizefield=b"\x80" + (2**50).to_bytes(11, "big")) + b"x" * 512 + last + end)
write("hugepax.tar", first + hdr(b"PaxHeaders/x", len(rec), b"x") + pad(rec) + hdr(b"huge.bin") + b"y" * 1024 + last + end)
write("cut300.tar", (first + entry(b"second.txt", b"second\n") + last)[:2 * 1024 + 300])
random.seed(7)
write("junk.tar", first + random.randbytes(512) + last + end)
write("nosize.tar", first + hdr(b"nosize.txt", sizefield=b"XXXXXXXXXXX\0") + pad(b"payload\n") + last + end)
write("links.tar", entry(b"a.txt", b"alpha\n") + entry(b"d/a.txt", b"delta\n") + entry(b"./b.txt", b"beta\n")
      + hdr(b"l1", flag=b"1", link=b"./a.txt") + hdr(b"l2", flag=b"1", link=b"d//a.txt")
      + hdr(b"l3", flag=b"1", link=b"b.txt") + end)
bad = bytearray(hdr(b"bad.txt", 5))
bad[0] ^= 1
write("badfirst.tar.gz", gzip.compress(bytes(bad) + pad(b"hello") + first + last + end, mtime=0))
write("notar.gz", gzip.compress(b"no tar in here\n" * 100, mtime=0))
PY

# bzip2 files bzip2 -dc reads whole: of nothing, an empty stream before
# data and after it, data followed by zeros or by other bytes.
bzip2 -c </dev/null >damage/empty.bz2
bzip2 -c notes.txt >damage/notes.bz2
cat damage/empty.bz2 damage/notes.bz2 >damage/emptyfirst.bz2
cat damage/notes.bz2 damage/empty.bz2 >damage/emptylast.bz2
{ cat damage/notes.bz2; head -c 1000 /dev/zero; } >damage/zeros.bz2
{ cat damage/notes.bz2; echo "not a stream"; } >damage/junk.bz2
rm damage/notes.bz2
