// Another program's handle on a file, sharing everything, as a virus
// scanner or the running product holds one; or sharing all but deletion
// and renames, as most programs that read a file hold it.
#pragma once

#include <cstdint>
#include <string>

#include "Framework.h"

namespace abtest {

class THolder {
 public:
  explicit THolder(const String& Path, bool ShareDelete = true);
  ~THolder();
  THolder(const THolder&) = delete;
  THolder& operator=(const THolder&) = delete;
  bool Ok() const;
  // What the held file holds now (its first 64 bytes).
  std::string Read() const;

 private:
  intptr_t FHandle = -1;  // a Windows handle or a file descriptor
};

}  // namespace abtest
