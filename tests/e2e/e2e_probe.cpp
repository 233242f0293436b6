// The end-to-end driver's eyes inside Wine: what a person sees of setup.exe,
// read from the outside through the window system only.
//
//   e2e_probe start EXE REF.ppm TIMEOUT_MS [X,Y,W,H ...]
//       Starts EXE in its own folder and watches the screen every 10 ms until
//       its main window's pixels match REF (the masked rectangles, in client
//       coordinates, ignored): prints "first-paint MS" (or "first-paint none"
//       after TIMEOUT_MS), then waits for the program and prints "exit CODE";
//       exits with the program's code. What EXE writes to its standard
//       output and error (why it failed, when it does) is printed as it
//       comes, a line "stderr TEXT" for each of its lines.
//   e2e_probe hold
//       Keeps the display's desktop up until the prefix's server ends. Wine
//       makes the desktop for a program's first window and ends it a second
//       after its last program goes; a program started while it is being
//       made again gets no display at all when it is not ready within 10 s
//       (under a heavy load), and can then make no window. Prints "holding"
//       once a window of its own could be made, "held already" and exits
//       when another holder runs, or "no window: CODE" and exits 1.
//   e2e_probe windows
//       Every TForm1, TMessageForm and #32770 (the folder picker) window:
//       "window CLASS L T R B TOPMOST VISIBLE CLIENT_X CLIENT_Y CAPTION" (the
//       window's and its client origin's screen coordinates), then each
//       child window below it: "child DEPTH CLASS X Y W H VISIBLE TEXT" with
//       X, Y in the window's client coordinates. Fields are tab-separated.
//       The classes come in that order, each looked at after the one before:
//       a dialog listed as shown still showed once the main window was read.
//   e2e_probe wait CLASS TIMEOUT_MS [TEXT]
//       Waits until a visible top-level window of CLASS (with a child or
//       caption TEXT, when given) exists; exit 0 when it does, 1 on time-out.
//   e2e_probe sample OUT.tsv TIMEOUT_MS
//       Samples the copying page every 20 ms until the archive bar reaches
//       100: both bars' positions, a hash of the archive bar's screen pixels,
//       the item label, whether the archive bar is shown (asked before the
//       bars, so a hidden bar that then answers below 100 was hidden while
//       the step ran) and the system clock in ms since 1970 (to compare with
//       the host's); writes the samples and prints "live K L W N" (K
//       changes of the bar's pixels, L item names, W the longest wait in ms
//       between two answers of the archive bar before it is full, N samples)
//       and "extract-ms A" (see cases.sh).
//   e2e_probe shot-copying REF.ppm|- OUT.ppm TIMEOUT_MS [X,Y,W,H ...]
//       Prints "watching" once it looks, waits for the copying page (its
//       archive bar shown) and grabs the main window's client area from the
//       screen every 10 ms while the page shows, keeping the last grab that
//       matches REF (masked as for start; with "-", the last grab taken while
//       the page showed before and after it). The screen can lag the window,
//       so a grab counts only by what it shows. Sends the installer no
//       message: a step that holds its thread cannot slow the look. Writes
//       OUT.ppm and prints "caught N of M" (grabs counted of grabs taken);
//       prints "missed: REASON" and exits 1 when no grab counted before the
//       page went, TIMEOUT_MS passed or the installer's window went first.
//   e2e_probe type TEXT
//       Types TEXT into the focused window of the foreground thread, one
//       WM_CHAR per character: the virtual display's keyboard has no keys
//       for Turkish letters that Wine would take.
//   e2e_probe kill
//       Ends every process that owns a TForm1, TMessageForm or #32770
//       window: what a failed case left running.
//   e2e_probe link FILE.lnk
//       The link's raw path, arguments, working folder and the show command
//       stored at byte 0x3C.
//   e2e_probe resources EXE
//       EXE's resources, loaded as a data file: "resource TYPE NAME LANG
//       SIZE" for each (a number as #N), then "manifest NAME TEXT" (the text
//       on one line) for each manifest and "icon NAME W H BITS LOADS" for each
//       image of each icon group, LOADS 1 when the system makes an icon of it.
//
// Text is printed as UTF-8. Every message to the installer's windows goes
// with a time-out, so a hung window shows as a slow answer, never a hung probe.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string Utf8(const std::wstring& W) {
  if (W.empty()) return {};
  int N = WideCharToMultiByte(CP_UTF8, 0, W.data(), int(W.size()), nullptr, 0, nullptr, nullptr);
  std::string S(size_t(N), '\0');
  WideCharToMultiByte(CP_UTF8, 0, W.data(), int(W.size()), S.data(), N, nullptr, nullptr);
  return S;
}

// Tabs and line ends inside a text would break the line format.
std::string Field(const std::wstring& W) {
  std::string S = Utf8(W);
  for (char& C : S)
    if (C == '\t' || C == '\n' || C == '\r') C = ' ';
  return S;
}

std::wstring ClassOf(HWND W) {
  wchar_t Buf[256] = {};
  GetClassNameW(W, Buf, 256);
  return Buf;
}

// WM_GETTEXT with a time-out; an unanswered window gives "<no answer>".
std::wstring TextOf(HWND W, bool* Answered = nullptr) {
  DWORD_PTR Len = 0;
  if (!SendMessageTimeoutW(W, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &Len)) {
    if (Answered) *Answered = false;
    return L"<no answer>";
  }
  // The text may grow between the two questions (the item label names the
  // next entry): a full buffer is asked again, larger, so no text is cut.
  for (size_t Size = size_t(Len) + 1;; Size *= 2) {
    std::wstring Buf(Size, L'\0');
    DWORD_PTR Got = 0;
    if (!SendMessageTimeoutW(W, WM_GETTEXT, WPARAM(Buf.size()), LPARAM(Buf.data()), SMTO_ABORTIFHUNG, 1000, &Got)) {
      if (Answered) *Answered = false;
      return L"<no answer>";
    }
    if (Got + 1 < Size) {
      if (Answered) *Answered = true;
      Buf.resize(Got);
      return Buf;
    }
  }
}

std::vector<HWND> TopWindows(const std::wstring& Class) {
  struct Ctx {
    const std::wstring* Class;
    std::vector<HWND> Found;
  } C{&Class, {}};
  EnumWindows(
      [](HWND W, LPARAM P) -> BOOL {
        auto* C = reinterpret_cast<Ctx*>(P);
        if (ClassOf(W) == *C->Class) C->Found.push_back(W);
        return TRUE;
      },
      LPARAM(&C));
  return C.Found;
}

HWND MainForm() {
  for (HWND W : TopWindows(L"TForm1"))
    if (IsWindowVisible(W)) return W;
  return nullptr;
}

// A window's rectangle in another window's client coordinates.
RECT RectIn(HWND W, HWND Origin) {
  RECT R{};
  GetWindowRect(W, &R);
  MapWindowPoints(HWND_DESKTOP, Origin, reinterpret_cast<POINT*>(&R), 2);
  return R;
}

void ListChildren(HWND Form, HWND Parent, int Depth) {
  for (HWND C = GetWindow(Parent, GW_CHILD); C; C = GetWindow(C, GW_HWNDNEXT)) {
    RECT R = RectIn(C, Form);
    std::printf("child\t%d\t%s\t%ld\t%ld\t%ld\t%ld\t%d\t%s\n", Depth, Field(ClassOf(C)).c_str(), R.left, R.top,
                R.right - R.left, R.bottom - R.top, IsWindowVisible(C) ? 1 : 0, Field(TextOf(C)).c_str());
    ListChildren(Form, C, Depth + 1);
  }
}

int Windows() {
  for (const wchar_t* Class : {L"TForm1", L"TMessageForm", L"#32770"}) {
    for (HWND W : TopWindows(Class)) {
      RECT R{};
      GetWindowRect(W, &R);
      bool Topmost = (GetWindowLongPtrW(W, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
      POINT Client{0, 0};
      ClientToScreen(W, &Client);
      std::printf("window\t%s\t%ld\t%ld\t%ld\t%ld\t%d\t%d\t%ld\t%ld\t%s\n", Field(Class).c_str(), R.left, R.top,
                  R.right, R.bottom, Topmost ? 1 : 0, IsWindowVisible(W) ? 1 : 0, Client.x, Client.y,
                  Field(TextOf(W)).c_str());
      ListChildren(W, W, 1);
    }
  }
  return 0;
}

bool HasText(HWND W, const std::wstring& Text) {
  if (TextOf(W) == Text) return true;
  for (HWND C = GetWindow(W, GW_CHILD); C; C = GetWindow(C, GW_HWNDNEXT))
    if (HasText(C, Text)) return true;
  return false;
}

int Wait(const std::wstring& Class, int TimeoutMs, const std::wstring* Text) {
  auto End = Clock::now() + std::chrono::milliseconds(TimeoutMs);
  do {
    for (HWND W : TopWindows(Class))
      if (IsWindowVisible(W) && (!Text || HasText(W, *Text))) return 0;
    Sleep(20);
  } while (Clock::now() < End);
  return 1;
}

// The screen's pixels of a rectangle, as 0x00RRGGBB rows top-down.
std::vector<uint32_t> Capture(const RECT& R) {
  int W = R.right - R.left, H = R.bottom - R.top;
  std::vector<uint32_t> Px;
  if (W <= 0 || H <= 0) return Px;
  HDC Screen = GetDC(nullptr);
  HDC Mem = CreateCompatibleDC(Screen);
  BITMAPINFO Bi{};
  Bi.bmiHeader.biSize = sizeof(Bi.bmiHeader);
  Bi.bmiHeader.biWidth = W;
  Bi.bmiHeader.biHeight = -H;
  Bi.bmiHeader.biPlanes = 1;
  Bi.bmiHeader.biBitCount = 32;
  void* Bits = nullptr;
  HBITMAP Bmp = CreateDIBSection(Mem, &Bi, DIB_RGB_COLORS, &Bits, nullptr, 0);
  HGDIOBJ Old = SelectObject(Mem, Bmp);
  BitBlt(Mem, 0, 0, W, H, Screen, R.left, R.top, SRCCOPY);
  GdiFlush();
  const auto* P = static_cast<const uint32_t*>(Bits);
  Px.assign(P, P + size_t(W) * H);
  for (uint32_t& V : Px) V &= 0xFFFFFF;
  SelectObject(Mem, Old);
  DeleteObject(Bmp);
  DeleteDC(Mem);
  ReleaseDC(nullptr, Screen);
  return Px;
}

struct TImage {
  int W = 0, H = 0;
  std::vector<uint32_t> Px;
};

// A binary PPM (P6, maxval 255), as ImageMagick writes it.
bool ReadPpm(const std::wstring& Path, TImage& Img) {
  std::ifstream F(Path.c_str(), std::ios::binary);
  std::string Magic;
  int Max = 0;
  if (!(F >> Magic >> Img.W >> Img.H >> Max) || Magic != "P6" || Max != 255) return false;
  F.get();
  std::vector<unsigned char> Raw(size_t(Img.W) * Img.H * 3);
  if (!F.read(reinterpret_cast<char*>(Raw.data()), std::streamsize(Raw.size()))) return false;
  Img.Px.resize(size_t(Img.W) * Img.H);
  for (size_t I = 0; I < Img.Px.size(); ++I)
    Img.Px[I] = uint32_t(Raw[3 * I]) << 16 | uint32_t(Raw[3 * I + 1]) << 8 | Raw[3 * I + 2];
  return true;
}

// Matches when at most 0.5% of the unmasked pixels differ by more than 40
// in a channel: the same Wine draws the same page, give or take a glyph edge.
bool Matches(const std::vector<uint32_t>& Got, const TImage& Ref, const std::vector<RECT>& Masks) {
  if (Got.size() != Ref.Px.size()) return false;
  size_t Bad = 0, Count = 0;
  for (int Y = 0; Y < Ref.H; ++Y)
    for (int X = 0; X < Ref.W; ++X) {
      bool Masked = false;
      for (const RECT& M : Masks)
        if (X >= M.left && X < M.right && Y >= M.top && Y < M.bottom) Masked = true;
      if (Masked) continue;
      ++Count;
      uint32_t A = Got[size_t(Y) * Ref.W + X], B = Ref.Px[size_t(Y) * Ref.W + X];
      for (int S = 0; S < 24; S += 8)
        if (std::abs(int((A >> S) & 0xFF) - int((B >> S) & 0xFF)) > 40) {
          ++Bad;
          break;
        }
    }
  return Count > 0 && Bad * 200 <= Count;
}

bool ParseRect(const std::wstring& S, RECT& R) {
  long X, Y, W, H;
  if (swscanf(S.c_str(), L"%ld,%ld,%ld,%ld", &X, &Y, &W, &H) != 4) return false;
  R = RECT{X, Y, X + W, Y + H};
  return true;
}

// A program's standard output and error, written to a file of the probe's
// and passed on line by line as "stderr TEXT". A file and not a pipe: the
// desktop process a program may start keeps its handles for as long as it
// runs.
class TProgramOutput {
 public:
  TProgramOutput() {
    wchar_t Dir[MAX_PATH] = {}, Name[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, Dir);
    if (!GetTempFileNameW(Dir, L"e2e", 0, Name)) return;
    const DWORD Share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    SECURITY_ATTRIBUTES Inherit{sizeof(Inherit), nullptr, TRUE};
    FWrite = CreateFileW(Name, GENERIC_WRITE, Share, &Inherit, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    FRead = CreateFileW(Name, GENERIC_READ, Share, nullptr, OPEN_EXISTING, 0, nullptr);
  }
  ~TProgramOutput() {
    if (FRead != INVALID_HANDLE_VALUE) CloseHandle(FRead);
    if (FWrite != INVALID_HANDLE_VALUE) CloseHandle(FWrite);
  }
  // The program's standard handles, when the file could be made.
  bool Give(STARTUPINFOW& Si) const {
    if (FWrite == INVALID_HANDLE_VALUE || FRead == INVALID_HANDLE_VALUE) return false;
    Si.dwFlags |= STARTF_USESTDHANDLES;
    Si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    Si.hStdOutput = FWrite;
    Si.hStdError = FWrite;
    return true;
  }
  // Prints the whole lines written since the last call (with AEnd, the rest).
  void PassOn(bool AEnd) {
    if (FRead == INVALID_HANDLE_VALUE) return;
    char Buf[4096];
    DWORD Got = 0;
    while (ReadFile(FRead, Buf, sizeof(Buf), &Got, nullptr) && Got > 0) FPending.append(Buf, Got);
    size_t Eol;
    while ((Eol = FPending.find('\n')) != std::string::npos) {
      Print(FPending.substr(0, Eol));
      FPending.erase(0, Eol + 1);
    }
    if (AEnd && !FPending.empty()) Print(FPending);
    if (AEnd) FPending.clear();
  }

 private:
  void Print(std::string Line) {
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    std::printf("stderr\t%s\n", Line.c_str());
    std::fflush(stdout);
  }
  HANDLE FWrite = INVALID_HANDLE_VALUE, FRead = INVALID_HANDLE_VALUE;
  std::string FPending;
};

int Start(const std::wstring& Exe, const std::wstring& RefPath, int TimeoutMs, const std::vector<RECT>& Masks) {
  TImage Ref;
  if (!ReadPpm(RefPath, Ref)) {
    std::fprintf(stderr, "e2e_probe: cannot read %s\n", Utf8(RefPath).c_str());
    return 2;
  }
  std::wstring Dir = Exe.substr(0, Exe.find_last_of(L"\\/") + 1);
  std::wstring Cmd = L"\"" + Exe + L"\"";
  STARTUPINFOW Si{};
  Si.cb = sizeof(Si);
  TProgramOutput Output;
  const bool Inherit = Output.Give(Si);
  PROCESS_INFORMATION Pi{};
  auto T0 = Clock::now();
  if (!CreateProcessW(Exe.c_str(), Cmd.data(), nullptr, nullptr, Inherit, 0, nullptr,
                      Dir.empty() ? nullptr : Dir.c_str(), &Si, &Pi)) {
    std::fprintf(stderr, "e2e_probe: cannot start %s (%lu)\n", Utf8(Exe).c_str(), GetLastError());
    return 2;
  }
  CloseHandle(Pi.hThread);
  long Ms = -1;
  while (WaitForSingleObject(Pi.hProcess, 10) == WAIT_TIMEOUT) {
    Output.PassOn(false);
    auto Elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - T0).count();
    if (Elapsed > TimeoutMs) break;
    HWND Form = MainForm();
    if (!Form) continue;
    RECT R{};
    GetClientRect(Form, &R);
    MapWindowPoints(Form, HWND_DESKTOP, reinterpret_cast<POINT*>(&R), 2);
    if (R.right - R.left != Ref.W || R.bottom - R.top != Ref.H) continue;
    if (Matches(Capture(R), Ref, Masks)) {
      Ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - T0).count());
      break;
    }
  }
  if (Ms >= 0)
    std::printf("first-paint %ld\n", Ms);
  else
    std::printf("first-paint none\n");
  std::fflush(stdout);
  while (WaitForSingleObject(Pi.hProcess, 100) == WAIT_TIMEOUT) Output.PassOn(false);
  Output.PassOn(true);
  DWORD Code = 1;
  GetExitCodeProcess(Pi.hProcess, &Code);
  CloseHandle(Pi.hProcess);
  std::printf("exit %lu\n", Code);
  return int(Code);
}

int Hold() {
  // One holder per prefix: the mutex lives as long as its process.
  HANDLE Held = CreateMutexW(nullptr, FALSE, L"NvE2EDesktopHolder");
  if (Held && GetLastError() == ERROR_ALREADY_EXISTS) {
    std::printf("held already\n");
    return 0;
  }
  // A process that got no display cannot make this window: the desktop was
  // not ready in time for it.
  HWND W = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
  if (!W) {
    std::printf("no window: %lu\n", GetLastError());
    return 1;
  }
  DestroyWindow(W);
  std::printf("holding\n");
  std::fflush(stdout);
  // Its thread stays on the desktop, so the desktop stays.
  for (;;) Sleep(INFINITE);
}

bool WritePpm(const std::wstring& Path, int W, int H, const std::vector<uint32_t>& Px) {
  FILE* F = _wfopen(Path.c_str(), L"wb");
  if (!F) return false;
  std::fprintf(F, "P6\n%d %d\n255\n", W, H);
  std::vector<unsigned char> Raw(Px.size() * 3);
  for (size_t I = 0; I < Px.size(); ++I) {
    Raw[3 * I] = (Px[I] >> 16) & 0xFF;
    Raw[3 * I + 1] = (Px[I] >> 8) & 0xFF;
    Raw[3 * I + 2] = Px[I] & 0xFF;
  }
  const bool Ok = std::fwrite(Raw.data(), 1, Raw.size(), F) == Raw.size();
  return std::fclose(F) == 0 && Ok;
}

struct TCopyingPage {
  HWND ItemBar = nullptr, ArchiveBar = nullptr, ItemLabel = nullptr;
};

// The two bars by their order from the top; the item label is the visible
// label highest on their page.
TCopyingPage FindCopyingPage(HWND Form) {
  TCopyingPage P;
  std::vector<HWND> Bars;
  struct Ctx {
    std::vector<HWND>* Bars;
  } C{&Bars};
  EnumChildWindows(
      Form,
      [](HWND W, LPARAM L) -> BOOL {
        if (ClassOf(W) == L"TAbProgressBar") reinterpret_cast<Ctx*>(L)->Bars->push_back(W);
        return TRUE;
      },
      LPARAM(&C));
  if (Bars.size() != 2) return P;
  RECT A = RectIn(Bars[0], Form), B = RectIn(Bars[1], Form);
  P.ItemBar = A.top < B.top ? Bars[0] : Bars[1];
  P.ArchiveBar = A.top < B.top ? Bars[1] : Bars[0];
  HWND Page = GetParent(P.ItemBar);
  long Top = LONG_MAX;
  for (HWND W = GetWindow(Page, GW_CHILD); W; W = GetWindow(W, GW_HWNDNEXT)) {
    if (ClassOf(W) != L"TcxLabel") continue;
    RECT R = RectIn(W, Page);
    if (R.top < Top) {
      Top = R.top;
      P.ItemLabel = W;
    }
  }
  return P;
}

long BarPos(HWND Bar, bool& Answered, UINT TimeoutMs = 1000) {
  DWORD_PTR Pos = 0;
  Answered = SendMessageTimeoutW(Bar, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, TimeoutMs, &Pos) != 0;
  return Answered ? long(Pos) : -1;
}

uint64_t Hash(const std::vector<uint32_t>& Px) {
  uint64_t H = 1469598103934665603ull;
  for (uint32_t V : Px) H = (H ^ V) * 1099511628211ull;
  return H;
}

int Sample(const std::wstring& OutPath, int TimeoutMs) {
  auto T0 = Clock::now();
  auto End = T0 + std::chrono::milliseconds(TimeoutMs);
  HWND Form = nullptr;
  TCopyingPage P;
  while (Clock::now() < End) {
    Form = MainForm();
    if (Form) P = FindCopyingPage(Form);
    if (P.ArchiveBar && IsWindowVisible(P.ArchiveBar)) break;
    Sleep(5);
  }
  if (!P.ArchiveBar) {
    std::fprintf(stderr, "e2e_probe: no copying page\n");
    return 1;
  }
  FILE* Out = _wfopen(OutPath.c_str(), L"wb");
  if (!Out) return 2;
  std::fprintf(Out, "ms\titem\tarchive\tpixels\tlabel\tshown\tclock\n");
  std::set<std::wstring> Names;
  uint64_t LastHash = 0;
  long Steps = 0, LongestWait = 0, FirstName = -1, Full = -1, FullSeen = -1, Last = 0, Samples = 0;
  bool First = true;
  auto Next = Clock::now();
  while (Clock::now() < End) {
    bool A1 = false, A2 = false, A3 = false;
    // Asked before the bars: the bar only grows, so a page hidden here and
    // a bar below 100 read after it mean the page went before the step's end.
    const bool Shown = IsWindowVisible(P.ArchiveBar) != FALSE;
    FILETIME Ft;
    GetSystemTimeAsFileTime(&Ft);
    const unsigned long long Clock1970 =
        ((static_cast<unsigned long long>(Ft.dwHighDateTime) << 32 | Ft.dwLowDateTime) - 116444736000000000ull) /
        10000;
    // The archive bar is asked first, and its full position dated when it
    // was asked: after the step the window sleeps before it answers, and
    // that pause is no part of the extraction's time. So the question
    // outwaits the pause (a second's sleep and the link): one given up
    // during it would be asked again only after it, and dated so.
    const long Asked = long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - T0).count());
    long Archive = BarPos(P.ArchiveBar, A2, 10000);
    const long Answered = long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - T0).count());
    long Item = BarPos(P.ItemBar, A1);
    std::wstring Label = P.ItemLabel ? TextOf(P.ItemLabel, &A3) : L"";
    RECT R{};
    GetWindowRect(P.ArchiveBar, &R);
    uint64_t H = Hash(Capture(R));
    long Ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - T0).count());
    ++Samples;
    if (!First && H != LastHash) ++Steps;
    // The waits are the gaps between the archive bar's answers: the other
    // questions of the sample asked in the window's last pump before the
    // step's end are answered only after its pause, which is no wait of the
    // extraction's, and so is the gap that ends with the full bar.
    if (!First && Archive < 100 && Full < 0) LongestWait = std::max(LongestWait, Answered - Last);
    First = false;
    LastHash = H;
    Last = Answered;
    if (A3 && !Label.empty()) {
      Names.insert(Label);
      if (FirstName < 0) FirstName = Ms;
    }
    std::fprintf(Out, "%ld\t%ld\t%ld\t%016llx\t%s\t%d\t%llu\n", Ms, Item, Archive,
                 static_cast<unsigned long long>(H), Field(Label).c_str(), Shown ? 1 : 0, Clock1970);
    if (Archive >= 100 && Full < 0) {
      Full = Asked;
      FullSeen = Ms;
    }
    // One more sample after the bar is full, so its last paint is counted.
    if (FullSeen >= 0 && Ms - FullSeen >= 40) break;
    if (!IsWindow(P.ArchiveBar)) break;
    Next += std::chrono::milliseconds(20);
    auto Now = Clock::now();
    if (Next > Now) Sleep(DWORD(std::chrono::duration_cast<std::chrono::milliseconds>(Next - Now).count()));
    else Next = Now;
  }
  std::fclose(Out);
  std::printf("live %ld %zu %ld %ld\n", Steps, Names.size(), LongestWait, Samples);
  if (FirstName >= 0 && Full >= 0)
    std::printf("extract-ms %ld\n", Full - FirstName);
  else
    std::printf("extract-ms none\n");
  return Full >= 0 ? 0 : 1;
}

int ShotCopying(const std::wstring& RefPath, const std::wstring& OutPath, int TimeoutMs,
                const std::vector<RECT>& Masks) {
  TImage Ref;
  const bool AnyGrab = RefPath == L"-";
  if (!AnyGrab && !ReadPpm(RefPath, Ref)) {
    std::fprintf(stderr, "e2e_probe: cannot read %s\n", Utf8(RefPath).c_str());
    return 2;
  }
  std::printf("watching\n");
  std::fflush(stdout);
  const auto End = Clock::now() + std::chrono::milliseconds(TimeoutMs);
  // Window look-ups only, no messages: the page is the archive bar shown.
  auto Shown = [](const TCopyingPage& P) { return P.ArchiveBar && IsWindowVisible(P.ArchiveBar); };
  HWND Form = nullptr, Seen = nullptr;
  TCopyingPage P;
  while (!Shown(P)) {
    if (Clock::now() >= End) {
      std::printf("missed: no copying page within %d ms\n", TimeoutMs);
      return 1;
    }
    Sleep(2);
    Form = MainForm();
    // A watcher left behind by a driver that gave up ends with the installer.
    if (Seen && !IsWindow(Seen)) {
      std::printf("missed: the installer's window went before the copying page showed\n");
      return 1;
    }
    if (Form) Seen = Form;
    P = Form ? FindCopyingPage(Form) : TCopyingPage{};
  }
  std::vector<uint32_t> Kept;
  int W = 0, H = 0;
  long Caught = 0, Grabs = 0;
  while (Shown(P) && Clock::now() < End) {
    RECT R{};
    GetClientRect(Form, &R);
    MapWindowPoints(Form, HWND_DESKTOP, reinterpret_cast<POINT*>(&R), 2);
    std::vector<uint32_t> Px = Capture(R);
    ++Grabs;
    const bool Counts = AnyGrab ? Shown(P) : Matches(Px, Ref, Masks);
    if (Counts) {
      Kept = std::move(Px);
      W = R.right - R.left;
      H = R.bottom - R.top;
      ++Caught;
    }
    Sleep(10);
  }
  if (!Caught) {
    std::printf("missed: none of %ld grabs showed the copying page\n", Grabs);
    return 1;
  }
  if (!WritePpm(OutPath, W, H, Kept)) {
    std::fprintf(stderr, "e2e_probe: cannot write %s\n", Utf8(OutPath).c_str());
    return 2;
  }
  std::printf("caught %ld of %ld\n", Caught, Grabs);
  return 0;
}

int Link(const std::wstring& Path) {
  std::ifstream F(Path.c_str(), std::ios::binary);
  unsigned char Head[0x40] = {};
  if (!F.read(reinterpret_cast<char*>(Head), sizeof(Head))) {
    std::fprintf(stderr, "e2e_probe: cannot read %s\n", Utf8(Path).c_str());
    return 1;
  }
  unsigned Show = Head[0x3C] | Head[0x3D] << 8 | Head[0x3E] << 16 | unsigned(Head[0x3F]) << 24;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkW* L = nullptr;
  IPersistFile* Pf = nullptr;
  int Rc = 1;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&L))) &&
      SUCCEEDED(L->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&Pf))) &&
      SUCCEEDED(Pf->Load(Path.c_str(), STGM_READ))) {
    wchar_t Target[MAX_PATH] = {}, Args[1024] = {}, Dir[MAX_PATH] = {};
    L->GetPath(Target, MAX_PATH, nullptr, SLGP_RAWPATH);
    L->GetArguments(Args, 1024);
    L->GetWorkingDirectory(Dir, MAX_PATH);
    std::printf("path\t%s\nargs\t%s\nworkdir\t%s\nshow\t%u\n", Field(Target).c_str(), Field(Args).c_str(),
                Field(Dir).c_str(), Show);
    Rc = 0;
  } else {
    std::fprintf(stderr, "e2e_probe: %s is no shell link\n", Utf8(Path).c_str());
  }
  if (Pf) Pf->Release();
  if (L) L->Release();
  CoUninitialize();
  return Rc;
}

int Type(const std::wstring& Text) {
  GUITHREADINFO Gi{};
  Gi.cbSize = sizeof(Gi);
  if (!GetGUIThreadInfo(0, &Gi) || !Gi.hwndFocus) {
    std::fprintf(stderr, "e2e_probe: no focused window to type into\n");
    return 1;
  }
  for (wchar_t C : Text) {
    DWORD_PTR R = 0;
    SendMessageTimeoutW(Gi.hwndFocus, WM_CHAR, WPARAM(C), 1, SMTO_ABORTIFHUNG, 1000, &R);
  }
  return 0;
}

int Kill() {
  std::set<DWORD> Pids;
  // A program that failed to start shows only an error box.
  for (const wchar_t* Class : {L"TForm1", L"TMessageForm", L"#32770"})
    for (HWND W : TopWindows(Class)) {
      DWORD Pid = 0;
      GetWindowThreadProcessId(W, &Pid);
      if (Pid && Pid != GetCurrentProcessId()) Pids.insert(Pid);
    }
  for (DWORD Pid : Pids) {
    if (HANDLE P = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, Pid)) {
      TerminateProcess(P, 1);
      WaitForSingleObject(P, 5000);
      CloseHandle(P);
    }
  }
  return 0;
}

std::string ResName(LPCWSTR Name) {
  if (IS_INTRESOURCE(Name)) return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(Name));
  return Utf8(Name);
}

struct ResourceEntry {
  std::string Type, Name;
  WORD Lang;
  DWORD Size;
};

BOOL CALLBACK ListLanguage(HMODULE M, LPCWSTR Type, LPCWSTR Name, WORD Lang, LONG_PTR P) {
  HRSRC R = FindResourceExW(M, Type, Name, Lang);
  reinterpret_cast<std::vector<ResourceEntry>*>(P)->push_back(
      {ResName(Type), ResName(Name), Lang, R ? SizeofResource(M, R) : 0});
  return TRUE;
}

BOOL CALLBACK ListName(HMODULE M, LPCWSTR Type, LPWSTR Name, LONG_PTR P) {
  return EnumResourceLanguagesW(M, Type, Name, ListLanguage, P);
}

BOOL CALLBACK ListType(HMODULE M, LPWSTR Type, LONG_PTR P) { return EnumResourceNamesW(M, Type, ListName, P); }

// A name as the look-up takes it again: #N or the text.
BOOL CALLBACK KeepName(HMODULE, LPCWSTR, LPWSTR Name, LONG_PTR P) {
  reinterpret_cast<std::vector<std::wstring>*>(P)->push_back(
      IS_INTRESOURCE(Name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(Name)) : std::wstring(Name));
  return TRUE;
}

int Resources(const std::wstring& Exe) {
  HMODULE M = LoadLibraryExW(Exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!M) {
    std::fprintf(stderr, "e2e_probe: cannot load %s (%lu)\n", Utf8(Exe).c_str(), GetLastError());
    return 1;
  }
  std::vector<ResourceEntry> All;
  EnumResourceTypesW(M, ListType, reinterpret_cast<LONG_PTR>(&All));
  for (const ResourceEntry& E : All)
    std::printf("resource\t%s\t%s\t%u\t%lu\n", E.Type.c_str(), E.Name.c_str(), E.Lang, E.Size);

  auto Data = [&](LPCWSTR Type, LPCWSTR Name, DWORD& Size) -> const BYTE* {
    HRSRC R = FindResourceW(M, Name, Type);
    Size = R ? SizeofResource(M, R) : 0;
    return R ? static_cast<const BYTE*>(LockResource(LoadResource(M, R))) : nullptr;
  };
  // Each manifest and icon group again, now by name through the system's look-up.
  auto Named = [](const std::wstring& N) {
    return N[0] == L'#' ? MAKEINTRESOURCEW(_wtoi(N.c_str() + 1)) : N.c_str();
  };
  std::vector<std::wstring> Manifests, Groups;
  EnumResourceNamesW(M, RT_MANIFEST, KeepName, reinterpret_cast<LONG_PTR>(&Manifests));
  EnumResourceNamesW(M, RT_GROUP_ICON, KeepName, reinterpret_cast<LONG_PTR>(&Groups));
  for (const std::wstring& N : Manifests) {
    DWORD Size = 0;
    const BYTE* P = Data(RT_MANIFEST, Named(N), Size);
    std::string Text(reinterpret_cast<const char*>(P), P ? Size : 0);
    for (char& C : Text)
      if (C == '\n' || C == '\r' || C == '\t') C = ' ';
    std::printf("manifest\t%s\t%s\n", Utf8(N).c_str(), Text.c_str());
  }
  for (const std::wstring& N : Groups) {
    DWORD Size = 0;
    const BYTE* G = Data(RT_GROUP_ICON, Named(N), Size);
    const int Count = G && Size >= 6 ? G[4] | G[5] << 8 : 0;
    for (int I = 0; I < Count && 6 + 14 * (I + 1) <= int(Size); ++I) {
      const BYTE* E = G + 6 + 14 * I;
      const int W = E[0] ? E[0] : 256, H = E[1] ? E[1] : 256, Bits = E[6] | E[7] << 8;
      const WORD Id = WORD(E[12] | E[13] << 8);
      DWORD IconSize = 0;
      const BYTE* Icon = Data(RT_ICON, MAKEINTRESOURCEW(Id), IconSize);
      HICON Made =
          Icon ? CreateIconFromResourceEx(const_cast<BYTE*>(Icon), IconSize, TRUE, 0x00030000, W, H, 0) : nullptr;
      std::printf("icon\t%s\t%d\t%d\t%d\t%d\n", Utf8(N).c_str(), W, H, Bits, Made ? 1 : 0);
      if (Made) DestroyIcon(Made);
    }
  }
  FreeLibrary(M);
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: e2e_probe start EXE REF.ppm TIMEOUT_MS [X,Y,W,H...] | windows | wait CLASS TIMEOUT_MS [TEXT]"
               " | sample OUT.tsv TIMEOUT_MS | shot-copying REF.ppm|- OUT.ppm TIMEOUT_MS [X,Y,W,H...] | type TEXT | kill | hold"
               " | link FILE.lnk | resources EXE\n");
  return 2;
}

}  // namespace

int main() {
  // Lines end in \n only: the driver reads them with awk.
  _setmode(_fileno(stdout), _O_BINARY);
  int Argc = 0;
  LPWSTR* Argv = CommandLineToArgvW(GetCommandLineW(), &Argc);
  std::vector<std::wstring> A(Argv, Argv + Argc);
  LocalFree(Argv);
  if (A.size() < 2) return Usage();
  const std::wstring& Cmd = A[1];
  // Both take a reference, a file, a time-out and the reference's masks.
  if ((Cmd == L"start" || Cmd == L"shot-copying") && A.size() >= 5) {
    std::vector<RECT> Masks;
    for (size_t I = 5; I < A.size(); ++I) {
      RECT R;
      if (!ParseRect(A[I], R)) return Usage();
      Masks.push_back(R);
    }
    const int TimeoutMs = _wtoi(A[4].c_str());
    return Cmd == L"start" ? Start(A[2], A[3], TimeoutMs, Masks) : ShotCopying(A[2], A[3], TimeoutMs, Masks);
  }
  if (Cmd == L"windows" && A.size() == 2) return Windows();
  if (Cmd == L"wait" && (A.size() == 4 || A.size() == 5))
    return Wait(A[2], _wtoi(A[3].c_str()), A.size() == 5 ? &A[4] : nullptr);
  if (Cmd == L"sample" && A.size() == 4) return Sample(A[2], _wtoi(A[3].c_str()));
  if (Cmd == L"type" && A.size() == 3) return Type(A[2]);
  if (Cmd == L"kill" && A.size() == 2) return Kill();
  if (Cmd == L"hold" && A.size() == 2) return Hold();
  if (Cmd == L"link" && A.size() == 3) return Link(A[2]);
  if (Cmd == L"resources" && A.size() == 3) return Resources(A[2]);
  return Usage();
}
