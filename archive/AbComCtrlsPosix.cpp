#include "AbComCtrls.h"

#include "AbUnzper.h"

void AbRegisterComponents() { RegisterClass(TAbUnZipper::StaticClass()); }
