/*
 * Supplies the base painter's default answers, largely system colours, and keeps the registry of
 * painters that the rest of the library looks up by style or by name. Many default colours are
 * taken from another default, so changing one result also changes those that call it. The manager
 * holds its painters sorted by name; adding or removing one first refreshes the root look-and-feel
 * and then tells the listeners. The module's start routine creates the manager before the standard
 * painters register, and a start count lets only the last matching finalization tear everything
 * down.
 */
#include "cxLookAndFeelPainters.h"

#include "cxLibraryStrs.h"
#include "cxLookAndFeels.h"
#include "cxLookAndFeelPaintersStandard.h"
#include "cxLookAndFeelPaintersUtils.h"
#include "cxRadioButtonImageList.h"

// Null until the module's first start and again after its last finalization, so code that may run
// outside that span has to test it.
TcxLookAndFeelPaintersManager* cxLookAndFeelPaintersManager = nullptr;
// Stays zero in both dimensions until CalculateCheckButtonSize has measured the system bitmap.
TSize FCheckButtonSize;
TImageList* cxIndicatorImages = nullptr;

namespace {
// Indexed directly by TdxSkinIconSize, so the order here must follow the enumeration: sis16 first,
// then sis48. A new size needs an entry in the same position.
const char16_t* const IconSizeSuffixes[] = {u"16", u"48"};
TSystemPaletteChangedNotifier* FSystemPaletteChangedNotifier = nullptr;
// The number of starts not yet matched by a finalization; both module routines act only at the
// edge between 0 and 1.
Integer FPaintersModuleStarts = 0;
}  // namespace

// ---------------------------------------------------------------------------
// Identity and details
void TcxCustomLookAndFeelPainter::Destroy() {
  // The details are built on the first request, so this pointer may still be null here.
  FreeAndNil(FLookAndFeelPainterDetailsCache);
  FreeAndNil(FMapPushpin);
  FreeAndNil(FBackButton);
  FreeAndNil(FCommandLinkGlyphs);
  inherited::Destroy();
}

// The name of the PNG resource for one icon. For example, the name "Flat" with sis16 gives
// CX_LOOKANDFEELSTYLEICON_FLAT16.
String cxLookAndFeelStyleIconResourceName(const String& ALookAndFeelName, TdxSkinIconSize ASize) {
  // The ASCII upper case: a Turkish locale's would dot the I of the names.
  return u"CX_LOOKANDFEELSTYLEICON_" + UpperCase(ALookAndFeelName) + IconSizeSuffixes[ASize];
}

// Builds a fresh details object that belongs to the caller. The painter's name serves as both
// internal and display name, and each icon size is looked up on its own, so one may be present
// while the other is missing.
TdxSkinDetails* TcxCustomLookAndFeelPainter::CreateLookAndFeelPainterDetails() {
  TOwned<TdxSkinDetails> Result(New<TdxSkinDetails>());
  Result->SetName(LookAndFeelName());
  Result->SetDisplayName(LookAndFeelName());
  Result->SetGroupName(cxGetResourceString(scxBuiltInLookAndFeelStyles));
  // A null name yields the module of the running executable, not of a DLL that may contain this
  // code, so the icons have to be linked into the executable to be found.
  HMODULE Module = GetModuleHandleW(nullptr);
  for (TdxSkinIconSize Size : {sis16, sis48}) {
    String Name = cxLookAndFeelStyleIconResourceName(LookAndFeelName(), Size);
    // Looking for the resource first sends a size that has none to ResetIcon instead of into a
    // load that cannot succeed.
    if (FindResourceW(Module, reinterpret_cast<LPCWSTR>(Name.c_str()), L"PNG"))
      Result->Icons(Size)->LoadFromResource(NativeUInt(Module), Name, u"PNG");
    else
      Result->ResetIcon(Size);
  }
  // Until this point the holder frees the half-built object if loading an icon throws; release
  // passes it on to the caller.
  return Result.release();
}

// Creates the details once and then returns the same object until the painter is destroyed. The
// cache keeps ownership, so callers must not free the result, and a name that changes after the
// first call is not picked up.
TdxSkinDetails* TcxCustomLookAndFeelPainter::GetLookAndFeelPainterDetails() {
  if (!FLookAndFeelPainterDetailsCache) FLookAndFeelPainterDetailsCache = CreateLookAndFeelPainterDetails();
  return FLookAndFeelPainterDetailsCache;
}

// Reports that there is no data and leaves AData as it was, so callers must look at the result
// before using it.
bool TcxCustomLookAndFeelPainter::GetPainterData(TObject*& /*AData*/) { return false; }

// ADetails is written only on success; after false it still holds whatever the caller put there.
bool TcxCustomLookAndFeelPainter::GetPainterDetails(TdxSkinDetails*& ADetails) {
  TdxSkinDetails* Details = GetLookAndFeelPainterDetails();
  if (Details) ADetails = Details;
  return Details != nullptr;
}

bool TcxCustomLookAndFeelPainter::IsInternalPainter() { return false; }
// The manager uses this name as its key, ignoring case, and the details and icon resources are
// built from it as well. Each painter to be registered therefore needs a name of its own.
String TcxCustomLookAndFeelPainter::LookAndFeelName() { return String(); }
TcxLookAndFeelStyle TcxCustomLookAndFeelPainter::LookAndFeelStyle() { return lfsStandard; }
bool TcxCustomLookAndFeelPainter::NeedRedrawOnResize() { return false; }

// Measured once at module start, not on each call; it is zero if the system bitmap could not be
// read.
TSize TcxCustomLookAndFeelPainter::CheckButtonSize() { return FCheckButtonSize; }

// ---------------------------------------------------------------------------
// Default colours
TColor TcxCustomLookAndFeelPainter::DefaultDateNavigatorHeaderHighlightTextColor() {
  // TColor holds its bytes as blue, green, red, so 0xCC6600 is blue 204, green 102, red 0: a mid
  // blue, not the orange an RGB reading would suggest.
  return IsWinVistaOrLater ? TColor(0xCC6600) : clHighlightText;
}

TColor TcxCustomLookAndFeelPainter::DefaultContentColor() { return clWindow; }
// Even and odd rows both take the plain content colour, so by default there is no striping.
TColor TcxCustomLookAndFeelPainter::DefaultContentEvenColor() { return DefaultContentColor(); }
TColor TcxCustomLookAndFeelPainter::DefaultContentOddColor() { return DefaultContentColor(); }
TColor TcxCustomLookAndFeelPainter::DefaultContentTextColor() { return clWindowText; }

// The map is indexed by "enabled", hence the negation: a disabled editor reads entry 0 and an
// enabled one entry 1.
TColor TcxCustomLookAndFeelPainter::DefaultEditorBackgroundColor(bool AIsDisabled) {
  return DefaultEditorBackgroundColorEx(cxEditStateColorKindMap[!AIsDisabled]);
}

// clDefault tells the caller that the painter has no colour of its own here. It is not a colour to
// paint with; DefaultDateNavigatorContentColor shows the expected test and fallback.
TColor TcxCustomLookAndFeelPainter::DefaultEditorBackgroundColorEx(TcxEditStateColorKind /*AKind*/) {
  return clDefault;
}

TColor TcxCustomLookAndFeelPainter::DefaultEditorTextColor(bool AIsDisabled) {
  return DefaultEditorTextColorEx(cxEditStateColorKindMap[!AIsDisabled]);
}

TColor TcxCustomLookAndFeelPainter::DefaultEditorTextColorEx(TcxEditStateColorKind /*AKind*/) { return clDefault; }
TColor TcxCustomLookAndFeelPainter::DefaultFilterBoxColor() { return clBtnShadow; }
TColor TcxCustomLookAndFeelPainter::DefaultFilterBoxTextColor() { return clBtnHighlight; }
TColor TcxCustomLookAndFeelPainter::DefaultFixedSeparatorColor() { return clBtnText; }
TColor TcxCustomLookAndFeelPainter::DefaultFooterColor() { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::DefaultFooterTextColor() { return clBtnText; }
TColor TcxCustomLookAndFeelPainter::DefaultGridDetailsSiteColor() { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::DefaultGridLineColor() { return clBtnShadow; }
TColor TcxCustomLookAndFeelPainter::DefaultGroupByBoxColor() { return clBtnShadow; }
TColor TcxCustomLookAndFeelPainter::DefaultGroupByBoxTextColor() { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::DefaultGroupColor() { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::DefaultGroupTextColor() { return clBtnText; }
TColor TcxCustomLookAndFeelPainter::DefaultHeaderBackgroundColor() { return clBtnShadow; }
TColor TcxCustomLookAndFeelPainter::DefaultHeaderBackgroundTextColor() { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::DefaultHeaderColor() { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::DefaultHeaderTextColor() { return clBtnText; }
TColor TcxCustomLookAndFeelPainter::DefaultHyperlinkTextColor() { return clBlue; }
TColor TcxCustomLookAndFeelPainter::DefaultInactiveColor() { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::DefaultInactiveTextColor() { return clBtnText; }
TColor TcxCustomLookAndFeelPainter::DefaultPreviewTextColor() { return clBlue; }
// Record separators and the tree list's lines below follow the grid line colour, so a change there
// reaches them too.
TColor TcxCustomLookAndFeelPainter::DefaultRecordSeparatorColor() { return DefaultGridLineColor(); }
TColor TcxCustomLookAndFeelPainter::DefaultSizeGripAreaColor() { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::DefaultTreeListGridLineColor() { return DefaultGridLineColor(); }
TColor TcxCustomLookAndFeelPainter::DefaultTreeListTreeLineColor() { return DefaultGridLineColor(); }
TColor TcxCustomLookAndFeelPainter::DefaultVGridBandLineColor() { return DefaultVGridLineColor(); }
TColor TcxCustomLookAndFeelPainter::DefaultVGridCategoryColor() { return DefaultHeaderColor(); }
TColor TcxCustomLookAndFeelPainter::DefaultVGridCategoryTextColor() { return clDefault; }
TColor TcxCustomLookAndFeelPainter::DefaultVGridHeaderColor() { return DefaultHeaderColor(); }
TColor TcxCustomLookAndFeelPainter::DefaultVGridHeaderTextColor() { return DefaultHeaderTextColor(); }
// The vertical grid does not follow DefaultGridLineColor: its lines are black, and its band lines
// take this value.
TColor TcxCustomLookAndFeelPainter::DefaultVGridLineColor() { return clBlack; }

TColor TcxCustomLookAndFeelPainter::DefaultDateNavigatorContentColor() {
  // With the defaults above, the enabled editor background is clDefault, so the test below falls
  // through to DefaultContentColor and the result is clWindow. An editor colour that is really set
  // wins over the content colour.
  TColor Result = DefaultEditorBackgroundColor(false);
  return Result == clDefault ? DefaultContentColor() : Result;
}

TColor TcxCustomLookAndFeelPainter::DefaultDateNavigatorHeaderColor() { return clBtnFace; }

TColor TcxCustomLookAndFeelPainter::DefaultDateNavigatorHeaderTextColor(bool AIsHighlight) {
  return AIsHighlight ? DefaultDateNavigatorHeaderHighlightTextColor() : DefaultHeaderTextColor();
}

TColor TcxCustomLookAndFeelPainter::DefaultDateNavigatorHolydayTextColor() { return clRed; }
TColor TcxCustomLookAndFeelPainter::DefaultDateNavigatorInactiveTextColor() { return clGrayText; }
TColor TcxCustomLookAndFeelPainter::DefaultDateNavigatorSelectionColor() { return clHighlight; }
TColor TcxCustomLookAndFeelPainter::DefaultDateNavigatorSelectionTextColor() { return clHighlightText; }
TColor TcxCustomLookAndFeelPainter::DefaultDateNavigatorSeparator1Color() { return clBtnShadow; }
TColor TcxCustomLookAndFeelPainter::DefaultDateNavigatorSeparator2Color() { return clWindow; }
TColor TcxCustomLookAndFeelPainter::DefaultDateNavigatorTextColor() { return clWindowText; }
TColor TcxCustomLookAndFeelPainter::DefaultDateNavigatorTodayFrameColor() { return clMaroon; }
TColor TcxCustomLookAndFeelPainter::DefaultDateNavigatorTodayTextColor() { return clNavy; }
TColor TcxCustomLookAndFeelPainter::DefaultSchedulerBackgroundColor() { return clWindow; }
TColor TcxCustomLookAndFeelPainter::DefaultSchedulerBorderColor() { return TColor(0x9D9DA1); }
TColor TcxCustomLookAndFeelPainter::DefaultSchedulerContentColor(Integer /*AResourceIndex*/) { return clDefault; }
TColor TcxCustomLookAndFeelPainter::DefaultSchedulerControlColor() { return clBtnFace; }

TColor TcxCustomLookAndFeelPainter::DefaultSchedulerEventColor(bool AIsAllDayEvent) {
  // clWhite is a fixed colour while clWindow follows the user's system scheme, so the two differ
  // only where the scheme's window colour is not white.
  return AIsAllDayEvent ? clWhite : clWindow;
}

TColor TcxCustomLookAndFeelPainter::DefaultSchedulerNavigatorColor() { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::DefaultSchedulerTextColor() { return clWindowText; }
TColor TcxCustomLookAndFeelPainter::DefaultSchedulerTimeRulerColor() { return DefaultHeaderColor(); }
TColor TcxCustomLookAndFeelPainter::DefaultSchedulerTimeRulerTextColor() { return DefaultHeaderTextColor(); }
// In blue, green, red order this is 213, 255, 255: a pale yellow.
TColor TcxCustomLookAndFeelPainter::DefaultSchedulerViewContentColor() { return TColor(0xD5FFFF); }
TColor TcxCustomLookAndFeelPainter::DefaultSchedulerViewSelectedTextColor() { return DefaultSelectionTextColor(); }
TColor TcxCustomLookAndFeelPainter::DefaultSchedulerViewTextColor() { return clWindowText; }

TColor TcxCustomLookAndFeelPainter::DefaultSchedulerYearViewUnusedContentColor(bool /*AIsWorkTime*/) {
  return clDefault;
}

TColor TcxCustomLookAndFeelPainter::DefaultSelectionColor() { return clHighlight; }
TColor TcxCustomLookAndFeelPainter::DefaultSelectionTextColor() { return clHighlightText; }
TColor TcxCustomLookAndFeelPainter::DefaultSeparatorColor() { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::DefaultTabColor() { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::DefaultTabTextColor() { return clBtnText; }
TColor TcxCustomLookAndFeelPainter::DefaultTabsBackgroundColor() { return clWindow; }
TColor TcxCustomLookAndFeelPainter::DefaultRootTabsBackgroundColor() { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::DefaultTimeGridMajorScaleColor() { return clWhite; }
TColor TcxCustomLookAndFeelPainter::DefaultTimeGridMajorScaleTextColor() { return clBlack; }
TColor TcxCustomLookAndFeelPainter::DefaultTimeGridMinorScaleColor() { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::DefaultTimeGridMinorScaleTextColor() { return clBtnText; }
TColor TcxCustomLookAndFeelPainter::DefaultTimeGridSelectionBarColor() { return clWhite; }
TColor TcxCustomLookAndFeelPainter::DefaultChartDiagramValueBorderColor() { return clBlack; }
TColor TcxCustomLookAndFeelPainter::DefaultChartDiagramValueCaptionTextColor() { return clBlack; }
TColor TcxCustomLookAndFeelPainter::DefaultChartHistogramAxisColor() { return clBlack; }
TColor TcxCustomLookAndFeelPainter::DefaultChartHistogramGridLineColor() { return TColor(0xCFCFCF); }
TColor TcxCustomLookAndFeelPainter::DefaultChartHistogramPlotColor() { return clWhite; }
TColor TcxCustomLookAndFeelPainter::DefaultChartPieDiagramSeriesSiteBorderColor() { return clBtnShadow; }
// Blue 240, green 202, red 166, which gives a light blue.
TColor TcxCustomLookAndFeelPainter::DefaultChartPieDiagramSeriesSiteCaptionColor() { return TColor(0xF0CAA6); }
TColor TcxCustomLookAndFeelPainter::DefaultChartPieDiagramSeriesSiteCaptionTextColor() { return clNavy; }
TColor TcxCustomLookAndFeelPainter::DefaultChartToolBoxDataLevelInfoBorderColor() { return clBtnShadow; }
TColor TcxCustomLookAndFeelPainter::DefaultChartToolBoxItemSeparatorColor() { return clBtnShadow; }

TColor TcxCustomLookAndFeelPainter::DefaultLayoutViewCaptionTextColor(TcxGroupBoxCaptionPosition /*ACaptionPosition*/,
                                                                      TcxButtonState AState) {
  // The caption takes the content's text colour for the same state; its position has no influence.
  return DefaultLayoutViewContentTextColor(AState);
}

TColor TcxCustomLookAndFeelPainter::DefaultLayoutViewContentColor() { return DefaultContentColor(); }

TColor TcxCustomLookAndFeelPainter::DefaultLayoutViewContentTextColor(TcxButtonState AState) {
  // Pressed text uses the selection text colour, so it has to be painted over a selection
  // background to stay readable. States not named here share the ordinary content text colour.
  switch (AState) {
    case cxbsPressed:
      return DefaultSelectionTextColor();
    case cxbsDisabled:
      return clInactiveCaptionText;
    default:
      return DefaultContentTextColor();
  }
}

TColor TcxCustomLookAndFeelPainter::DefaultGridOptionsTreeViewCategoryColor(bool ASelected) {
  // Goes together with the text colour below: both must be asked with the same ASelected, or
  // highlight text may land on the unselected background.
  return ASelected ? clHighlight : clBtnShadow;
}

TColor TcxCustomLookAndFeelPainter::DefaultGridOptionsTreeViewCategoryTextColor(bool ASelected) {
  return ASelected ? clHighlightText : clBtnText;
}

// ---------------------------------------------------------------------------
// Painters manager
void TcxLookAndFeelPaintersManager::Create() {
  inherited::Create();
  // Passing true makes the list the owner, so painters still registered when the manager goes are
  // freed with it.
  FPainters = New<TcxObjectList>(true);
  FListeners = New<TInterfaceList>();
}

void TcxLookAndFeelPaintersManager::Destroy() {
  // Painters freed through their list below do not pass through Unregister, so listeners get no
  // removal notice for them.
  FreeAndNil(FListeners);
  FreeAndNil(FPainters);
  inherited::Destroy();
}

Integer TcxLookAndFeelPaintersManager::GetCount() const { return FPainters->Count(); }

// AIndex runs from 0 to GetCount() - 1. Registering sorts the list again, so an index kept from
// before may name another painter afterwards.
TcxCustomLookAndFeelPainter* TcxLookAndFeelPaintersManager::GetItem(Integer AIndex) const {
  return static_cast<TcxCustomLookAndFeelPainter*>(FPainters->Items(AIndex));
}

// Takes ownership of APainter whatever the result. If the name is already taken, the new painter
// is deleted and false returned, so the caller must not use the pointer again unless the result is
// true. Null is refused.
bool TcxLookAndFeelPaintersManager::Register(TcxCustomLookAndFeelPainter* APainter) {
  if (!APainter) return false;
  TOwned<TcxCustomLookAndFeelPainter> Owned(APainter);
  if (GetPainter(APainter->LookAndFeelName())) return false;
  // From here the list owns the painter. The raw APainter pointer stays usable for the
  // notification below, since release does not delete the object.
  FPainters->Add(Owned.release());
  // Sorting before the notification lets the root look-and-feel and the listeners see the list in
  // its final order.
  SortPainters();
  DoPainterAdded(APainter);
  return true;
}

// Removes the painter with that name and deletes it; false means no such painter was registered.
// Pointers to it held elsewhere become invalid when this returns.
bool TcxLookAndFeelPaintersManager::Unregister(const String& AName) {
  TcxCustomLookAndFeelPainter* Painter = GetPainter(AName);
  if (!Painter) return false;
  // The holder deletes the painter on leaving the method, after the notification below, so a
  // listener may use it during the callback but must not keep it.
  TOwned<TcxCustomLookAndFeelPainter> Owned(Painter);
  // The painter has to leave the list before the notification, or a lookup made during the root
  // refresh could choose it again.
  FPainters->Remove(Painter);
  DoPainterRemoved(Painter);
  return true;
}

// Several painters can report the same style, because the base class answers lfsStandard for those
// that do not say otherwise. The first in name order wins. APainter is left untouched when nothing
// matches.
bool TcxLookAndFeelPaintersManager::GetPainter(TcxLookAndFeelStyle AStyle, TcxCustomLookAndFeelPainter*& APainter) {
  for (Integer I = 0; I < GetCount(); ++I)
    if (GetItem(I)->LookAndFeelStyle() == AStyle) {
      APainter = GetItem(I);
      return true;
    }
  return false;
}

// The comparison ignores case, so "flat" finds a painter named "Flat", and for the same reason
// Register refuses the second of two such names.
bool TcxLookAndFeelPaintersManager::GetPainter(const String& AName, TcxCustomLookAndFeelPainter*& APainter) {
  for (Integer I = 0; I < GetCount(); ++I)
    if (SameText(GetItem(I)->LookAndFeelName(), AName)) {
      APainter = GetItem(I);
      return true;
    }
  return false;
}

TcxCustomLookAndFeelPainter* TcxLookAndFeelPaintersManager::GetPainter(TcxLookAndFeelStyle AStyle) {
  // A failed lookup does not write to its output argument, so this null is what the caller
  // receives for an unknown style.
  TcxCustomLookAndFeelPainter* Result = nullptr;
  GetPainter(AStyle, Result);
  return Result;
}

TcxCustomLookAndFeelPainter* TcxLookAndFeelPaintersManager::GetPainter(const String& AName) {
  TcxCustomLookAndFeelPainter* Result = nullptr;
  GetPainter(AName, Result);
  return Result;
}

void TcxLookAndFeelPaintersManager::AddListener(IcxLookAndFeelPainterListener* AListener) {
  // Null is ignored, and a listener added twice is stored once, so it gets each notice once and a
  // single RemoveListener is enough.
  if (AListener && FListeners->IndexOf(AListener) < 0) FListeners->Add(AListener);
}

void TcxLookAndFeelPaintersManager::RemoveListener(IcxLookAndFeelPainterListener* AListener) {
  FListeners->Remove(AListener);
}

namespace {
// Orders by name with a comparison that respects case, unlike the name lookup. The lookups walk
// the whole list and do not rely on this order; it decides the sequence by index and which painter
// wins a shared style.
Integer cxLookAndFeelPaintersManagerSortProc(void* AItem1, void* AItem2) {
  return AnsiCompareStr(static_cast<TcxCustomLookAndFeelPainter*>(AItem1)->LookAndFeelName(),
                        static_cast<TcxCustomLookAndFeelPainter*>(AItem2)->LookAndFeelName());
}
}  // namespace

void TcxLookAndFeelPaintersManager::SortPainters() { FPainters->Sort(&cxLookAndFeelPaintersManagerSortProc); }

void TcxLookAndFeelPaintersManager::DoRootLookAndFeelChanged() {
  TcxLookAndFeel* Root = RootLookAndFeel();
  // Without a root there is nothing to refresh, but the callers still go on to notify their
  // listeners.
  if (!Root) return;
  Root->Refresh();
  // Objects with all three values assigned ignore a refresh of their master,
  // yet may hold the painter that is going away.
  Root->PaintersChanged();
}

void TcxLookAndFeelPaintersManager::DoPainterAdded(TcxCustomLookAndFeelPainter* APainter) {
  // The root comes first, so a listener that reads the look-and-feel in its callback already sees
  // the refreshed state.
  DoRootLookAndFeelChanged();
  NotifyListeners(&IcxLookAndFeelPainterListener::PainterAdded, APainter);
}

void TcxLookAndFeelPaintersManager::DoPainterRemoved(TcxCustomLookAndFeelPainter* APainter) {
  // For a removal this step also moves look-and-feel objects off the old painter while it still
  // exists; Unregister deletes it only after this method returns.
  DoRootLookAndFeelChanged();
  NotifyListeners(&IcxLookAndFeelPainterListener::PainterRemoved, APainter);
}

void TcxLookAndFeelPaintersManager::NotifyListeners(
    void (IcxLookAndFeelPainterListener::*ANotification)(TcxCustomLookAndFeelPainter*),
    TcxCustomLookAndFeelPainter* APainter) {
  // Runs backwards and checks the count again because a callback may remove listeners. With three
  // listeners, if the call at index 2 removes two of them, the count falls to 1, index 1 is
  // skipped and index 0 is still called. A listener appended during the round waits for the next
  // notification.
  for (Integer I = FListeners->Count() - 1; I >= 0; --I)
    if (I < FListeners->Count())
      if (auto* L = dynamic_cast<IcxLookAndFeelPainterListener*>(FListeners->Items(I))) (L->*ANotification)(APainter);
}

// ---------------------------------------------------------------------------
// Unit routines
TSize cxCheckButtonSizeFromBitmap(const TSize& ABitmapSize) { return TSize{ABitmapSize.cx / 4, ABitmapSize.cy / 3}; }

// Derives the size of one check box from the system's bitmap of all of them, laid out as 4 columns
// by 3 rows: a bitmap of 52 by 39 gives 13 by 13. If the bitmap cannot be loaded or measured, the
// earlier size stays.
void CalculateCheckButtonSize() {
  // The Windows headers define OBM_CHECKBOXES only when OEMRESOURCE is set before they are
  // included; the local constant needs no such setting.
  constexpr WORD OBM_CHECKBOXES_ID = 32759;
  // A null instance asks Windows for one of its predefined bitmaps instead of a resource of this
  // program.
  HBITMAP Bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(OBM_CHECKBOXES_ID));
  if (!Bitmap) return;
  BITMAP Data{};
  if (GetObjectW(Bitmap, sizeof(Data), &Data) == sizeof(Data))
    FCheckButtonSize = cxCheckButtonSizeFromBitmap(TSize{Data.bmWidth, Data.bmHeight});
  // LoadBitmapW hands the bitmap to the caller, so it has to be deleted even when reading its
  // dimensions failed.
  DeleteObject(Bitmap);
}

void DestroyIndicatorImages() { FreeAndNil(cxIndicatorImages); }

// ---------------------------------------------------------------------------
// The module: the manager first, the painters' colour notifier and the
// check-box size; the built-in painters register after these.
namespace {
void cxLookAndFeelPaintersInitialization() {
  // Later starts only raise the count. After two starts, the first finalization lowers it to 1 and
  // leaves everything in place; the second reaches 0 and frees it.
  if (FPaintersModuleStarts++ != 0) return;
  cxLookAndFeelPaintersManager = New<TcxLookAndFeelPaintersManager>();
  FSystemPaletteChangedNotifier = New<TSystemPaletteChangedNotifier>(true);
  CreateIndicatorImages();
  CreateStdScrollBarBitmaps();
  CalculateCheckButtonSize();
  RegisterStandardLookAndFeelPainters();
}

void cxLookAndFeelPaintersFinalization() {
  // The test for zero comes before the decrement, so a finalization without a matching start
  // cannot push the count below zero and spoil the next start.
  if (FPaintersModuleStarts == 0 || --FPaintersModuleStarts != 0) return;
  FreeAndNil(FSystemPaletteChangedNotifier);
  DestroyStdScrollBarBitmaps();
  DestroyIndicatorImages();
  // This also frees the painters still registered and leaves the global pointer null, so code that
  // finalizes later has to test it before unregistering a painter.
  FreeAndNil(cxLookAndFeelPaintersManager);
  DestroyRadioButtonImageList();
}
}  // namespace

// Both routines are local to this source, so outside code starts and stops the module through the
// pointers in this record.
const TdxModule cxLookAndFeelPaintersModule = {u"cxLookAndFeelPainters", &cxLookAndFeelPaintersInitialization, &cxLookAndFeelPaintersFinalization};
