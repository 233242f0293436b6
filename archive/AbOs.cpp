#include "AbOs.h"

#include <atomic>

namespace {
std::atomic<Cardinal> PinnedAnsi{0}, PinnedOem{0};
}  // namespace

void AbSetCodePages(Cardinal AnsiCodePage, Cardinal OemCodePage) {
  PinnedAnsi = AnsiCodePage;
  PinnedOem = OemCodePage;
}

Cardinal AbAnsiCodePage() {
  Cardinal CP = PinnedAnsi;
  return CP ? CP : Locale().ACP();
}

Cardinal AbOemCodePage() {
  Cardinal CP = PinnedOem;
  return CP ? CP : Locale().OEMCP();
}

Cardinal AbActualCodePage(Cardinal CodePage) {
  if (CodePage == 0) return AbAnsiCodePage();
  if (CodePage == 1) return AbOemCodePage();
  return CodePage;
}
