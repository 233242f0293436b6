/*
 * Builds a bad-stream exception that carries another exception's text, and reduces a caught
 * exception to an error class and code.
 */
#include "AbExcept.h"

EAbBadStream EAbBadStream::CreateInner(const Exception& Inner) {
  EAbBadStream E;
  E.SetMessage(E.Message() + u"\r\n" + Inner.Message());
  // Inner must outlive every use of this pointer.
  E.FInnerException = &Inner;
  return E;
}

void AbConvertException(const Exception& E, TAbErrorClass& eClass, Integer& eErrorCode) {
  // These stand when no branch matches; the last three branches leave the code at 0.
  eClass = ecOther;
  eErrorCode = 0;
  if (auto* Ab = dynamic_cast<const EAbException*>(&E)) {
    eClass = ecZozazeze;
    eErrorCode = Ab->ErrorCode;
  } else if (auto* InOut = dynamic_cast<const EInOutError*>(&E)) {
    eClass = ecInOutError;
    eErrorCode = InOut->ErrorCode;
  } else if (dynamic_cast<const EFilerError*>(&E)) {
    eClass = ecFilerError;
  } else if (dynamic_cast<const EFOpenError*>(&E)) {
    eClass = ecFileOpenError;
  } else if (dynamic_cast<const EFCreateError*>(&E)) {
    eClass = ecFileCreateError;
  }
}
