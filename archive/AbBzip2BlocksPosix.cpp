// The bzip2 block decoder's count of processors: those the process may run
// on, which a pinned process has fewer of than the machine.
#include <sched.h>

#include <algorithm>

#include "AbBzip2Blocks.h"

Integer AbBzip2Processors() {
  cpu_set_t Set;
  if (sched_getaffinity(0, sizeof Set, &Set) == 0) return std::max(1, CPU_COUNT(&Set));
  return CPUCount();
}
