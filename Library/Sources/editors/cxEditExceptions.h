// The edit framework's exception classes. Every editor error is an
// EcxEditError; a failed validation raises its descendant.
#pragma once

#include "cxClasses.h"

NV_EXCEPTION(EcxEditError, EdxException);
NV_EXCEPTION(EcxEditValidationError, EcxEditError);
