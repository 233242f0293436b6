// Small archives written byte by byte from a list of entries, for tests
// whose point is the names, the order and the attributes of the entries: a
// stored zip and a ustar tar (or with Gnu, the GNU tar header, whose long
// names take headers of their own). A name ending in '/' is a folder; an
// entry with a link target is a hard link in the tar and a file of its data
// in the zip.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AbUtils.h"

namespace abtest {

struct TEntry {
  std::string Name;
  std::string Data;
  bool ReadOnly = false;
  std::string LinkTo = {};  // the stored name a hard link names
};

inline void PutLe(std::string& D, Cardinal V, int Bytes) {
  for (int I = 0; I < Bytes; ++I) D.push_back(char(V >> (8 * I)));
}

// Stored, no password; every entry dated 2024-12-01 12:00:00.
inline std::string StoredZip(const std::vector<TEntry>& Entries) {
  std::string Zip, Central;
  for (const TEntry& E : Entries) {
    const Cardinal Crc = AbCRC32Of(TBytes(E.Data.begin(), E.Data.end()));
    const Cardinal Offset = Cardinal(Zip.size());
    const Cardinal Size = Cardinal(E.Data.size());
    PutLe(Zip, 0x04034b50, 4);
    for (Cardinal V : {10u, 0u, 0u, 0x6000u, 0x5981u}) PutLe(Zip, V, 2);  // version, flags, method, time, date
    PutLe(Zip, Crc, 4);
    PutLe(Zip, Size, 4);
    PutLe(Zip, Size, 4);
    PutLe(Zip, Cardinal(E.Name.size()), 2);
    PutLe(Zip, 0, 2);
    Zip += E.Name + E.Data;
    PutLe(Central, 0x02014b50, 4);
    for (Cardinal V : {20u, 10u, 0u, 0u, 0x6000u, 0x5981u}) PutLe(Central, V, 2);
    PutLe(Central, Crc, 4);
    PutLe(Central, Size, 4);
    PutLe(Central, Size, 4);
    PutLe(Central, Cardinal(E.Name.size()), 2);
    for (int I = 0; I < 4; ++I) PutLe(Central, 0, 2);  // extra, comment, disk, internal attributes
    PutLe(Central, (E.Name.back() == '/' ? 0x10 : 0x20) | (E.ReadOnly ? 1 : 0), 4);
    PutLe(Central, Offset, 4);
    Central += E.Name;
  }
  const Cardinal At = Cardinal(Zip.size());
  Zip += Central;
  PutLe(Zip, 0x06054b50, 4);
  PutLe(Zip, 0, 2);
  PutLe(Zip, 0, 2);
  PutLe(Zip, Cardinal(Entries.size()), 2);
  PutLe(Zip, Cardinal(Entries.size()), 2);
  PutLe(Zip, Cardinal(Central.size()), 4);
  PutLe(Zip, At, 4);
  PutLe(Zip, 0, 2);
  return Zip;
}

// POSIX ustar; a read-only entry has mode 0444.
inline std::string UstarTar(const std::vector<TEntry>& Entries, bool Gnu = false) {
  std::string Tar;
  for (const TEntry& E : Entries) {
    char H[512] = {};
    const bool Dir = E.Name.back() == '/';
    const bool Link = !E.LinkTo.empty();
    const std::string Data = Link ? std::string() : E.Data;
    std::memcpy(H, E.Name.data(), std::min<size_t>(E.Name.size(), 100));
    std::snprintf(H + 100, 8, "%07o", Dir ? 0755u : E.ReadOnly ? 0444u : 0644u);
    std::snprintf(H + 108, 8, "%07o", 0u);
    std::snprintf(H + 116, 8, "%07o", 0u);
    std::snprintf(H + 124, 12, "%011o", unsigned(Data.size()));
    std::snprintf(H + 136, 12, "%011o", 1733054400u);  // 2024-12-01 12:00:00 UTC
    std::memset(H + 148, ' ', 8);
    H[156] = Link ? '1' : Dir ? '5' : '0';
    std::memcpy(H + 157, E.LinkTo.data(), std::min<size_t>(E.LinkTo.size(), 100));
    std::memcpy(H + 257, Gnu ? "ustar  " : "ustar\0" "00", 8);
    unsigned Sum = 0;
    for (unsigned char C : H) Sum += C;
    std::snprintf(H + 148, 8, "%06o", Sum);
    Tar.append(H, 512);
    Tar += Data;
    Tar.append((512 - Data.size() % 512) % 512, '\0');
  }
  Tar.append(1024, '\0');
  return Tar;
}

}  // namespace abtest
