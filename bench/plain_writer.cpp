// The limit an extractor can reach under this system: creates the folders
// and files of an archive's list with nothing but the calls any extractor
// must make (a folder: CreateDirectoryW; a file: CreateFileW, WriteFile,
// SetFileTime, CloseHandle), no decoding, no checks.
//   plain_writer LIST DESTDIR
// LIST holds one entry a line, UTF-8: "D NAME" for a folder, "F SIZE NAME"
// for a file of SIZE bytes; names use '/'. Prints "plain-writer-ms MS" for
// the writing alone.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {
std::wstring Wide(const std::string& S) {
  const int N = MultiByteToWideChar(CP_UTF8, 0, S.data(), int(S.size()), nullptr, 0);
  std::wstring W(size_t(N), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, S.data(), int(S.size()), W.data(), N);
  for (wchar_t& C : W)
    if (C == L'/') C = L'\\';
  return W;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: plain_writer LIST DESTDIR\n", stderr);
    return 2;
  }
  struct TEntry {
    bool Folder;
    unsigned long Size;
    std::wstring Name;
  };
  std::vector<TEntry> Entries;
  std::ifstream In(argv[1]);
  std::string Line;
  unsigned long Largest = 0;
  while (std::getline(In, Line)) {
    if (Line.size() < 3) continue;
    if (Line[0] == 'D') {
      Entries.push_back({true, 0, Wide(Line.substr(2))});
    } else {
      const size_t Blank = Line.find(' ', 2);
      const unsigned long Size = std::stoul(Line.substr(2, Blank - 2));
      Largest = std::max(Largest, Size);
      Entries.push_back({false, Size, Wide(Line.substr(Blank + 1))});
    }
  }
  std::wstring Dest = Wide(argv[2]);
  CreateDirectoryW(Dest.c_str(), nullptr);
  if (Dest.back() != L'\\') Dest += L'\\';
  const std::vector<char> Data(Largest + 1, 'x');
  FILETIME Time;
  SYSTEMTIME St{2024, 5, 0, 17, 12, 0, 0, 0};
  SystemTimeToFileTime(&St, &Time);
  const auto T0 = std::chrono::steady_clock::now();
  int Failed = 0;
  for (const TEntry& E : Entries) {
    std::wstring Path = Dest + E.Name;
    if (E.Folder) {
      if (Path.back() == L'\\') Path.pop_back();
      if (!CreateDirectoryW(Path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) ++Failed;
      continue;
    }
    HANDLE H = CreateFileW(Path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (H == INVALID_HANDLE_VALUE) {
      ++Failed;
      continue;
    }
    DWORD Written = 0;
    if (E.Size) WriteFile(H, Data.data(), DWORD(E.Size), &Written, nullptr);
    SetFileTime(H, nullptr, nullptr, &Time);
    CloseHandle(H);
  }
  const auto Ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - T0).count();
  std::printf("plain-writer-ms %lld\n", static_cast<long long>(Ms));
  if (Failed) std::fprintf(stderr, "plain_writer: %d entries failed\n", Failed);
  return Failed ? 1 : 0;
}
