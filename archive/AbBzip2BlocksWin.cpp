// The bzip2 block decoder's count of processors: those the process may run
// on, which a pinned process has fewer of than the machine.
#include <windows.h>

#include <bit>

#include "AbBzip2Blocks.h"

Integer AbBzip2Processors() {
  DWORD_PTR Process = 0, System = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &Process, &System) && Process != 0)
    return Integer(std::popcount(UInt64(Process)));
  return CPUCount();
}
