// The process-wide format controller: keeps the currency format, the date
// edit formats and masks current as the regional settings or the
// translations change, and tells its listeners. GUI thread only.
#pragma once

#include "cxControlsHelpers.h"
#undef GetCurrencyFormat
#include "cxFormats.h"

// A message window, so that WndProc can receive the system's setting and time messages, and a
// localizer listener, so that a change of translations rebuilds the formats. Readers get stored
// results from the getters; calculation happens when something changes, not when a value is read.
class TcxFormatController : public TcxMessageWindow, public IdxLocalizerListener {
  NV_CLASS(TcxFormatController, TcxMessageWindow)
 public:
  void Create() override;
  void Destroy() override;

  // A listener already present is not added again; listeners are not owned.
  void AddListener(IcxFormatControllerListener* AListener);
  // A listener must call this before it is destroyed, since the list holds plain pointers. Calling
  // it during a notification is allowed.
  void RemoveListener(IcxFormatControllerListener* AListener);
  void NotifyListeners();
  // Calls nest, and each needs its own EndUpdate. While the count is above zero, FormatChanged
  // neither recalculates nor notifies.
  void BeginUpdate() { ++FLockCount; }
  // The outermost call notifies the listeners (without recalculating).
  void EndUpdate();
  // Recalculates and notifies unless an update is open.
  void FormatChanged();
  void TranslationChanged() override { FormatChanged(); }

  // Recalculates at once, without looking at the update count and without telling the listeners;
  // FormatChanged adds both.
  void GetFormats();
  void UpdateLocalSettings();
  // Reparses the three infos and refreshes the masks that are not assigned. GetFormats passes
  // True.
  void CalculateDateEditMasks(bool AUseSmartInputWhenRegExpr);
  // The leading :: selects the free routine; without it this method would call itself. The same
  // holds for the three methods that follow.
  String GetDateTimeDisplayFormat(TcxDateTimeEditMaskKind AType) { return ::GetDateTimeDisplayFormat(AType); }
  String RegExprCustomDateEditMask(const String& AFormatString) { return ::RegExprCustomDateEditMask(AFormatString); }
  bool GetDateTimeFormatItemStandardMaskInfo(TcxDateTimeFormatInfo* AFormatInfo, Integer APos,
                                             TcxDateTimeFormatItemInfo& AItemInfo) {
    return ::GetDateTimeFormatItemStandardMaskInfo(AFormatInfo, APos, AItemInfo);
  }
  Integer GetDateTimeStandardMaskStringLength(TcxDateTimeFormatInfo* AFormatInfo) {
    return ::GetDateTimeStandardMaskStringLength(AFormatInfo);
  }

  // Values the application sets survive recalculations (their Assigned flag).
  String CurrencyFormat() const { return FCurrencyFormat; }
  // Pins the text against recalculation even when it equals the current one. The four mask setters
  // work the same way.
  void SetCurrencyFormat(const String& AValue);
  String RegExprDateEditMask() const { return FRegExprDateEditMask; }
  void SetRegExprDateEditMask(const String& AValue);
  String RegExprDateTimeEditMask() const { return FRegExprDateTimeEditMask; }
  void SetRegExprDateTimeEditMask(const String& AValue);
  String StandardDateEditMask() const { return FStandardDateEditMask; }
  void SetStandardDateEditMask(const String& AValue);
  String StandardDateTimeEditMask() const { return FStandardDateTimeEditMask; }
  void SetStandardDateTimeEditMask(const String& AValue);
  bool AssignedCurrencyFormat() const { return FAssignedCurrencyFormat; }
  // False hands the value back to the calculation, which then overwrites the text that was set.
  void SetAssignedCurrencyFormat(bool AValue);
  bool AssignedRegExprDateEditMask() const { return FAssignedRegExprDateEditMask; }
  void SetAssignedRegExprDateEditMask(bool AValue);
  bool AssignedRegExprDateTimeEditMask() const { return FAssignedRegExprDateTimeEditMask; }
  void SetAssignedRegExprDateTimeEditMask(bool AValue);
  bool AssignedStandardDateEditMask() const { return FAssignedStandardDateEditMask; }
  void SetAssignedStandardDateEditMask(bool AValue);
  bool AssignedStandardDateTimeEditMask() const { return FAssignedStandardDateTimeEditMask; }
  void SetAssignedStandardDateTimeEditMask(bool AValue);
  TcxFirstWeekOfYear FirstWeekOfYear() const { return FFirstWeekOfYear; }
  void SetFirstWeekOfYear(TcxFirstWeekOfYear AValue);
  bool UseLumoraDateTimeFormats() const { return FUseLumoraDateTimeFormats; }
  void SetUseLumoraDateTimeFormats(bool AValue);
  // The first day of the week is kept by the dx calendar routines and not in a field here, so code
  // that uses those routines directly sees the same value.
  TDay StartOfWeek() const { return dxGetStartOfWeek(); }
  void SetStartOfWeek(TDay AValue);
  bool AssignedStartOfWeek() const { return dxGetAssignedStartOfWeek(); }
  void SetAssignedStartOfWeek(bool AValue);

  String DateEditFormat() const { return FDateEditFormat; }
  String DateEditMask() const { return FDateEditMask; }
  String MaskedDateEditFormat() const { return FMaskedDateEditFormat; }
  String MaskedDateTimeEditFormat() const { return FMaskedDateTimeEditFormat; }
  // The infos belong to the controller and are refilled in place, so the pointer survives a
  // recalculation while the items behind it may not.
  TcxDateTimeFormatInfo* DateFormatInfo() const { return FDateFormatInfo; }
  TcxDateTimeFormatInfo* TimeFormatInfo() const { return FTimeFormatInfo; }
  TcxDateTimeFormatInfo* DateTimeFormatInfo() const { return FDateTimeFormatInfo; }
  // A reference to the live member; take a copy to compare the settings before and after a change.
  const TFormatSettings& LocalFormatSettings() const { return FLocalFormatSettings; }
  bool LocalIsGregorianCalendar() const { return FLocalIsGregorianCalendar; }

 protected:
  void WndProc(TMessage& Message) override;

 private:
  // Stores a changed flag and recalculates.
  void SetFlag(bool& AField, bool AValue);
  // Marks the value as assigned, then stores it and recalculates if the text differs.
  void SetAssignedText(String& AField, bool& AAssigned, const String& AValue);

  // Told in the order in which they were added.
  std::vector<IcxFormatControllerListener*> FList;
  TcxFirstWeekOfYear FFirstWeekOfYear = fwySystem;
  bool FUseLumoraDateTimeFormats = false;
  // The number of open BeginUpdate calls; EndUpdate does not let it fall below zero.
  Integer FLockCount = 0;
  // Holds the calculated format or the one the application set; FAssignedCurrencyFormat tells
  // which.
  String FCurrencyFormat;
  String FDateEditFormat;
  String FDateEditMask;
  String FMaskedDateEditFormat;
  String FMaskedDateTimeEditFormat;
  String FRegExprDateEditMask;
  String FRegExprDateTimeEditMask;
  String FStandardDateEditMask;
  String FStandardDateTimeEditMask;
  // These five flags are what GetFormats and CalculateDateEditMasks test before they overwrite the
  // matching text.
  bool FAssignedCurrencyFormat = false;
  bool FAssignedRegExprDateEditMask = false;
  bool FAssignedRegExprDateTimeEditMask = false;
  bool FAssignedStandardDateEditMask = false;
  bool FAssignedStandardDateTimeEditMask = false;
  // Created in Create before the first calculation and freed in Destroy.
  TcxDateTimeFormatInfo* FDateFormatInfo = nullptr;
  TcxDateTimeFormatInfo* FTimeFormatInfo = nullptr;
  TcxDateTimeFormatInfo* FDateTimeFormatInfo = nullptr;
  // Refreshed together with the calendar flag, even when the application has switched off updating
  // of its global settings.
  TFormatSettings FLocalFormatSettings;
  bool FLocalIsGregorianCalendar = false;
};

// The process-wide controller, made on first use; freed when the formats
// module stops.
TcxFormatController* cxFormatController();
