#!/usr/bin/env bash
# The small payloads of the e2e cases, in OUT:
#   small.zvr           a good product tree of a few entries
#   wrong-password.zvr  the same entries under another password
#   unsafe.zvr          good entries beside names that climb out of the folder
#   corrupt.zvr         good entries and one whose stored CRC is wrong
#   small/              the tree of small.zvr, for comparing
# small.zvr comes from zip; the others need names and CRCs zip refuses to
# write, so a few lines of Python write them, encryption included.
set -euo pipefail
out=${1:?usage: payloads.sh OUT}
rm -rf "$out" && mkdir -p "$out/small/RavuzaZO/Ayarlar" "$out/small/RavuzaZO/Belgeler/Boş"
cd "$out"
printf 'MZ small program\n' >small/RavuzaZO/RAVUZAZO.exe
printf '[genel]\ndil=tr\n' >small/RavuzaZO/Ayarlar/ayar.ini
for i in $(seq 1 200); do echo "satır $i: kurulum belgesi"; done >"small/RavuzaZO/Belgeler/Okubeni ğüşıöç.txt"
(cd small && LC_ALL=C.UTF-8 zip -q -r -X -P '!!ro!!64' ../small.zvr RavuzaZO)

python3 - <<'PY'
import os, struct, zlib

def crc_table():
    t = []
    for n in range(256):
        c = n
        for _ in range(8):
            c = (c >> 1) ^ 0xEDB88320 if c & 1 else c >> 1
        t.append(c)
    return t
T = crc_table()

class Keys:
    def __init__(self, password):
        self.k = [0x12345678, 0x23456789, 0x34567890]
        for b in password.encode():
            self.update(b)
    def update(self, b):
        k0, k1, k2 = self.k
        k0 = T[(k0 ^ b) & 0xFF] ^ (k0 >> 8)
        k1 = ((k1 + (k0 & 0xFF)) * 134775813 + 1) & 0xFFFFFFFF
        k2 = T[(k2 ^ (k1 >> 24)) & 0xFF] ^ (k2 >> 8)
        self.k = [k0, k1, k2]
    def byte(self):
        t = (self.k[2] | 2) & 0xFFFF
        return ((t * (t ^ 1)) >> 8) & 0xFF
    def encrypt(self, data):
        out = bytearray()
        for b in data:
            out.append(b ^ self.byte())
            self.update(b)
        return bytes(out)

def write_zip(path, entries, password):
    """entries: (name, data or None for a folder, bad_crc)."""
    body, central = bytearray(), bytearray()
    for i, (name, data, bad_crc) in enumerate(entries):
        raw = name.encode("utf-8")
        flags = 0x800
        if data is None:
            payload, method, crc, size = b"", 0, 0, 0
        else:
            crc = zlib.crc32(data)
            c = zlib.compressobj(9, zlib.DEFLATED, -15)
            payload = c.compress(data) + c.flush()
            method, size = 8, len(data)
            if password:
                flags |= 1
                k = Keys(password)
                head = bytes((i * 37 + j * 11) & 0xFF for j in range(11)) + bytes([crc >> 24])
                payload = k.encrypt(head + payload)
            if bad_crc:
                crc ^= 0x00005A5A  # the check byte of the encryption header stays right
        offset = len(body)
        body += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, flags, method, 0x6000, 0x5C22, crc,
                            len(payload), size, len(raw), 0) + raw + payload
        attr = 0x10 if data is None else 0x20
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, flags, method, 0x6000, 0x5C22, crc,
                               len(payload), size, len(raw), 0, 0, 0, 0, attr, offset) + raw
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central), len(body), 0)
    with open(path, "wb") as f:
        f.write(body + central + end)

good = [("RavuzaZO/", None, False),
        ("RavuzaZO/RAVUZAZO.exe", b"MZ small program\n", False),
        ("RavuzaZO/Ayarlar/", None, False),
        ("RavuzaZO/Ayarlar/ayar.ini", b"[genel]\ndil=tr\n", False)]
write_zip("wrong-password.zvr", good, "yanlış!!")
write_zip("unsafe.zvr", good[:2] + [("../e2e-dışarı.txt", b"out\n", False),
                                    ("RavuzaZO/../../e2e-kaçak.txt", b"out\n", False),
                                    ("..\\e2e-ters.txt", b"out\n", False)] + good[2:], "!!ro!!64")
write_zip("corrupt.zvr", good[:2] + [("RavuzaZO/bozuk.txt", b"bozuk veri\n" * 50, True)] + good[2:], "!!ro!!64")
PY
