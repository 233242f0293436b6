/*
 * Keeps one process-wide controller whose stored formats and masks are rebuilt from the platform's
 * settings. GetFormats does the rebuilding; Create, FormatChanged and the regional-settings branch
 * of WndProc reach it, and the latter two then call NotifyListeners. The setters store their value
 * or flag first and go through FormatChanged, so a single change rebuilds the whole set except the
 * values marked as assigned. The portable format routines call back into the controller through
 * the two cxFormatController... functions, so it must be reachable while it is still calculating.
 */
#include "cxFormatsWin.h"

#include "dxCalendarUtils.h"

#include <algorithm>

namespace {
// Set by GetFormats during the controller's own Create, cleared in Destroy, and freed by
// cxFormatsFinalization.
TcxFormatController* FController = nullptr;
}  // namespace

bool cxFormatControllerUseLumoraDateTimeFormats() { return cxFormatController()->UseLumoraDateTimeFormats(); }

bool cxFormatControllerLocalIsGregorianCalendar() { return cxFormatController()->LocalIsGregorianCalendar(); }

void cxFormatsFinalization() { FreeAndNil(FController); }

TcxFormatController* cxFormatController() {
  // New runs Create, and the GetFormats call in there has already stored the same pointer, so the
  // assignment below merely confirms it.
  if (!FController) {
    TcxFormatController* C = New<TcxFormatController>();
    FController = C;
  }
  return FController;
}

void TcxFormatController::Create() {
  inherited::Create();
  FDateFormatInfo = New<TcxDateTimeFormatInfo>();
  FTimeFormatInfo = New<TcxDateTimeFormatInfo>();
  FDateTimeFormatInfo = New<TcxDateTimeFormatInfo>();
  // The three infos must exist by now because the mask calculation parses into them. Listening to
  // the repository starts afterwards, so a translation change finds a complete controller.
  GetFormats();
  dxResourceStringsRepository()->AddListener(this);
}

void TcxFormatController::Destroy() {
  // Tests the repository pointer itself instead of calling its accessor, so nothing is done when
  // there is no repository left.
  if (FdxResourceStringsRepository) FdxResourceStringsRepository->RemoveListener(this);
  if (FController == this) FController = nullptr;
  FreeAndNil(FDateTimeFormatInfo);
  FreeAndNil(FTimeFormatInfo);
  FreeAndNil(FDateFormatInfo);
  FList.clear();
  inherited::Destroy();
}

void TcxFormatController::AddListener(IcxFormatControllerListener* AListener) {
  if (AListener && std::find(FList.begin(), FList.end(), AListener) == FList.end()) FList.push_back(AListener);
}

void TcxFormatController::RemoveListener(IcxFormatControllerListener* AListener) {
  std::erase(FList, AListener);
}

void TcxFormatController::NotifyListeners() {
  // A listener may leave the list while it is told.
  const std::vector<IcxFormatControllerListener*> Listeners = FList;
  // The loop runs over the copy and checks the live list before each call. If listener A removes
  // listener B, B is skipped; a listener added meanwhile waits for the next notification.
  for (IcxFormatControllerListener* L : Listeners)
    if (std::find(FList.begin(), FList.end(), L) != FList.end()) L->FormatChanged();
}

void TcxFormatController::EndUpdate() {
  // With two updates open, the first call lowers the count to 1 and stays silent and the second
  // reaches 0 and notifies. A surplus call at 0 is ignored.
  if (FLockCount > 0 && --FLockCount == 0) NotifyListeners();
}

void TcxFormatController::FormatChanged() {
  if (FLockCount != 0) return;
  GetFormats();
  NotifyListeners();
}

void TcxFormatController::GetFormats() {
  // The routines asked during this first calculation find the controller.
  if (!FController) FController = this;
  if (!FAssignedCurrencyFormat) FCurrencyFormat = cxGetCurrencyFormat();
  FDateEditFormat = GetDateEditFormat(false);
  // Refreshed before the masks are built, because the portable routines can ask for
  // LocalIsGregorianCalendar.
  UpdateLocalSettings();
  CalculateDateEditMasks(true);
}

void TcxFormatController::UpdateLocalSettings() {
  FLocalFormatSettings = cxGetLocalFormatSettings();
  FLocalIsGregorianCalendar = cxIsGregorianCalendar(cxGetLocalCalendar());
}

void TcxFormatController::CalculateDateEditMasks(bool AUseSmartInputWhenRegExpr) {
  // The date edit mask and the two masked formats have no Assigned flag, so they are replaced at
  // each calculation; the other four are replaced only while their flag is off.
  const TcxDateEditMasks M =
      cxCalculateDateEditMasks(FDateFormatInfo, FTimeFormatInfo, FDateTimeFormatInfo, AUseSmartInputWhenRegExpr);
  FDateEditMask = M.DateEditMask;
  if (!FAssignedStandardDateEditMask) FStandardDateEditMask = M.StandardDateEditMask;
  if (!FAssignedRegExprDateEditMask) FRegExprDateEditMask = M.RegExprDateEditMask;
  if (!FAssignedRegExprDateTimeEditMask) FRegExprDateTimeEditMask = M.RegExprDateTimeEditMask;
  if (!FAssignedStandardDateTimeEditMask) FStandardDateTimeEditMask = M.StandardDateTimeEditMask;
  FMaskedDateEditFormat = M.MaskedDateEditFormat;
  FMaskedDateTimeEditFormat = M.MaskedDateTimeEditFormat;
}

void TcxFormatController::SetAssignedText(String& AField, bool& AAssigned, const String& AValue) {
  // The flag goes up before the comparison, so assigning the value already in place still pins it.
  // It must also be up before FormatChanged, or GetFormats would overwrite the new text with the
  // calculated one.
  AAssigned = true;
  if (AField == AValue) return;
  AField = AValue;
  FormatChanged();
}

void TcxFormatController::SetFlag(bool& AField, bool AValue) {
  if (AField == AValue) return;
  // Turning an Assigned flag off lets the recalculation replace the pinned value; turning it on
  // keeps the value that is current.
  AField = AValue;
  FormatChanged();
}

void TcxFormatController::SetCurrencyFormat(const String& AValue) {
  SetAssignedText(FCurrencyFormat, FAssignedCurrencyFormat, AValue);
}
void TcxFormatController::SetRegExprDateEditMask(const String& AValue) {
  SetAssignedText(FRegExprDateEditMask, FAssignedRegExprDateEditMask, AValue);
}
void TcxFormatController::SetRegExprDateTimeEditMask(const String& AValue) {
  SetAssignedText(FRegExprDateTimeEditMask, FAssignedRegExprDateTimeEditMask, AValue);
}
void TcxFormatController::SetStandardDateEditMask(const String& AValue) {
  SetAssignedText(FStandardDateEditMask, FAssignedStandardDateEditMask, AValue);
}
void TcxFormatController::SetStandardDateTimeEditMask(const String& AValue) {
  SetAssignedText(FStandardDateTimeEditMask, FAssignedStandardDateTimeEditMask, AValue);
}
void TcxFormatController::SetAssignedCurrencyFormat(bool AValue) { SetFlag(FAssignedCurrencyFormat, AValue); }
void TcxFormatController::SetAssignedRegExprDateEditMask(bool AValue) {
  SetFlag(FAssignedRegExprDateEditMask, AValue);
}
void TcxFormatController::SetAssignedRegExprDateTimeEditMask(bool AValue) {
  SetFlag(FAssignedRegExprDateTimeEditMask, AValue);
}
void TcxFormatController::SetAssignedStandardDateEditMask(bool AValue) {
  SetFlag(FAssignedStandardDateEditMask, AValue);
}
void TcxFormatController::SetAssignedStandardDateTimeEditMask(bool AValue) {
  SetFlag(FAssignedStandardDateTimeEditMask, AValue);
}
void TcxFormatController::SetUseLumoraDateTimeFormats(bool AValue) { SetFlag(FUseLumoraDateTimeFormats, AValue); }

void TcxFormatController::SetFirstWeekOfYear(TcxFirstWeekOfYear AValue) {
  if (FFirstWeekOfYear == AValue) return;
  FFirstWeekOfYear = AValue;
  FormatChanged();
}

void TcxFormatController::SetStartOfWeek(TDay AValue) {
  if (dxGetStartOfWeek() == AValue) return;
  dxSetStartOfWeek(AValue);
  FormatChanged();
}

void TcxFormatController::SetAssignedStartOfWeek(bool AValue) {
  // True pins the locale's own first day as if it had been assigned; False drops the assignment.
  if (AValue) dxSetStartOfWeek(dxGetLocalStartOfWeek());
  else dxResetAssignedStartOfWeek();
}

void TcxFormatController::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETTINGCHANGE:
      // Windows names the changed area in LParam, and "intl" stands for the regional settings.
      // Other setting changes go to the inherited handler.
      if (Message.WParam == 0 && Message.LParam != 0 &&
          std::wstring_view(reinterpret_cast<const wchar_t*>(Message.LParam)) == L"intl") {
        if (!Application || Application->GetUpdateFormatSettings()) {
          // The order matters: the thread takes the user's locale, the global settings are reread
          // from it, and the formats are then built from those settings. An open update does not
          // hold this path back.
          SetThreadLocale(LOCALE_USER_DEFAULT);
          GetFormatSettings();
          GetFormats();
          NotifyListeners();
        } else {
          // With updating switched off in the application, the formats and masks stay as they are
          // and the listeners are not told.
          UpdateLocalSettings();
        }
        Message.Result = 0;
        return;
      }
      break;
    case WM_TIMECHANGE: {
      const std::vector<IcxFormatControllerListener*> Listeners = FList;
      // Listeners that do not also implement the second interface are passed over. No format
      // depends on the clock, so nothing is recalculated.
      for (IcxFormatControllerListener* L : Listeners)
        if (auto* L2 = dynamic_cast<IcxFormatControllerListener2*>(L)) L2->TimeChanged();
      Message.Result = 0;
      return;
    }
    default: break;
  }
  inherited::WndProc(Message);
}
