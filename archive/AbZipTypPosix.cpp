// The zip archive type's default disk prompts without a desktop: there is no
// one to ask, so a request counts as declined.
#include "AbZipTyp.h"

bool AbZipDiskPrompt(const String&) { return false; }
