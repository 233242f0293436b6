// The host's own shell, natively and under Wine, where it does what no
// program of the system can: remove a folder a run holds, put a link in a
// folder's place.
#pragma once

#include <string>

#include "Framework.h"

namespace abtest {

// A library path as the host names it (under Wine its Unix path); empty
// where there is no host to ask.
std::string HostPath(const String& Path);
// Runs Script in the host's shell and waits for its end: True when it ran
// and succeeded.
bool HostShell(const std::string& Script);

}  // namespace abtest
