// The native build has no message windows and so no format controller: the
// portable routines see its switches off.
#include "cxFormats.h"

bool cxFormatControllerUseLumoraDateTimeFormats() { return false; }
bool cxFormatControllerLocalIsGregorianCalendar() { return false; }
void cxFormatsFinalization() {}
