// The limit an extractor can reach under this system: creates the folders
// and files of an archive's list with nothing but the calls any extractor
// must make (a folder: CreateDirectoryW; a file: CreateFileW, WriteFile,
// SetFileTime, CloseHandle), no decoding, no checks.
//   plain_writer [--replace] LIST DESTDIR
// LIST holds one entry a line, UTF-8: "D NAME" for a folder, "F SIZE NAME"
// for a file of SIZE bytes; names use '/'. Prints "plain-writer-ms MS" for
// the writing alone. With --replace, over a tree it made before, each file
// is replaced the least a replace that never loses the old file can do: a
// new file of a free name in the same folder, written, then renamed over
// the old one by its handle relative to its folder's handle (the system's
// cheapest rename), then closed.
#include <windows.h>
#include <winternl.h>

#include <chrono>
#include <cstring>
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

// Renames the open file H to NAME in the folder FOLDER, over what is there.
bool RenameOver(HANDLE H, HANDLE Folder, const std::wstring& Name) {
  std::vector<BYTE> Buf(sizeof(FILE_RENAME_INFO) + Name.size() * sizeof(WCHAR));
  auto* R = reinterpret_cast<FILE_RENAME_INFO*>(Buf.data());
  R->ReplaceIfExists = TRUE;
  R->RootDirectory = Folder;
  R->FileNameLength = DWORD(Name.size() * sizeof(WCHAR));
  std::memcpy(R->FileName, Name.data(), R->FileNameLength);
  IO_STATUS_BLOCK Io;
  return NtSetInformationFile(H, &Io, R, ULONG(Buf.size()), FILE_INFORMATION_CLASS(10)) >= 0;  // FileRenameInformation
}
}  // namespace

int main(int argc, char** argv) {
  const bool Replace = argc == 4 && std::string(argv[1]) == "--replace";
  if (argc != 3 && !Replace) {
    std::fputs("usage: plain_writer [--replace] LIST DESTDIR\n", stderr);
    return 2;
  }
  if (Replace) ++argv;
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
  // The folder of the latest file replaced, held while its files are.
  std::wstring FolderPath;
  HANDLE Folder = INVALID_HANDLE_VALUE;
  unsigned long Temp = 0;
  for (const TEntry& E : Entries) {
    std::wstring Path = Dest + E.Name;
    if (E.Folder) {
      if (Path.back() == L'\\') Path.pop_back();
      if (!CreateDirectoryW(Path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) ++Failed;
      continue;
    }
    if (Replace) {
      const size_t Slash = Path.rfind(L'\\');
      if (Path.compare(0, Slash, FolderPath) != 0) {  // another folder than the held one
        if (Folder != INVALID_HANDLE_VALUE) CloseHandle(Folder);
        FolderPath = Path.substr(0, Slash);
        Folder = CreateFileW(FolderPath.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
      }
      const std::wstring TempPath = FolderPath + L"\\~pw" + std::to_wstring(++Temp) + L".tmp";
      HANDLE H = CreateFileW(TempPath.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
      if (H == INVALID_HANDLE_VALUE || Folder == INVALID_HANDLE_VALUE) {
        ++Failed;
        if (H != INVALID_HANDLE_VALUE) CloseHandle(H);
        continue;
      }
      DWORD Written = 0;
      if (E.Size) WriteFile(H, Data.data(), DWORD(E.Size), &Written, nullptr);
      SetFileTime(H, nullptr, nullptr, &Time);
      if (!RenameOver(H, Folder, Path.substr(Slash + 1))) ++Failed;
      CloseHandle(H);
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
  if (Folder != INVALID_HANDLE_VALUE) CloseHandle(Folder);
  const auto Ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - T0).count();
  std::printf("plain-writer-ms %lld\n", static_cast<long long>(Ms));
  if (Failed) std::fprintf(stderr, "plain_writer: %d entries failed\n", Failed);
  return Failed ? 1 : 0;
}
