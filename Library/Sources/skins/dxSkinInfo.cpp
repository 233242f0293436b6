#include "dxSkinInfo.h"

#include "dxSkinInfoOS.h"

#include <cmath>

std::function<void(const String&, const String&, const String&, const String&)> TdxSkinInfo::OnLookup;

namespace {

// The texture of a blank element: a red cross, two pixels wide, on
// transparent pixels.
const Byte BlankTexturePng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x20, 0x08, 0x06, 0x00, 0x00, 0x00, 0x73, 0x7A, 0x7A,
    0xF4, 0x00, 0x00, 0x00, 0x8A, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0xC5, 0x97, 0x49, 0x0A, 0x00,
    0x20, 0x0C, 0x03, 0xFB, 0xFF, 0x4F, 0x2B, 0x1E, 0x14, 0xC1, 0xDD, 0x2E, 0x23, 0x78, 0x4D, 0x82,
    0xB6, 0x4D, 0x2A, 0x49, 0x24, 0x95, 0x2B, 0xC0, 0x69, 0xBC, 0x84, 0x88, 0x81, 0x33, 0x52, 0xC4,
    0x92, 0x2B, 0x42, 0xC4, 0x91, 0xC3, 0x53, 0xC4, 0x35, 0xB6, 0x87, 0x88, 0x67, 0x4C, 0x4B, 0x11,
    0xDF, 0x58, 0x16, 0x22, 0xD4, 0x18, 0x1A, 0x00, 0xB3, 0x57, 0xFC, 0x01, 0x32, 0xAF, 0xA3, 0x17,
    0x40, 0xB7, 0x4E, 0xBA, 0x01, 0x76, 0x9F, 0x25, 0x3B, 0x82, 0xB0, 0x69, 0x3A, 0x23, 0x0A, 0xF7,
    0x93, 0x9E, 0x10, 0x73, 0xD4, 0x4A, 0x4C, 0xD9, 0x39, 0x2B, 0x00, 0xFD, 0x02, 0xB4, 0x08, 0xD1,
    0x36, 0x44, 0x07, 0x11, 0x3A, 0x8A, 0x51, 0x33, 0x42, 0xED, 0x18, 0x0D, 0x24, 0x68, 0x24, 0x43,
    0x43, 0x29, 0x1A, 0xCB, 0xD1, 0xC5, 0x04, 0x5D, 0xCD, 0xD0, 0xE5, 0x94, 0x5E, 0xCF, 0x33, 0x46,
    0x39, 0xF7, 0x09, 0x83, 0xCC, 0x31, 0xB2, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE,
    0x42, 0x60, 0x82,
};

String OwnerGroupName(TdxSkinPersistent* AObject) {
  if (auto* G = dynamic_cast<TdxSkinControlGroup*>(AObject)) return G->Name();
  if (auto* E = dynamic_cast<TdxSkinElement*>(AObject)) {
    auto* G = dynamic_cast<TdxSkinControlGroup*>(E->GetOwner());
    return G ? G->Name() : String();
  }
  return String();
}

String OwnerElementName(TdxSkinPersistent* AObject) {
  if (auto* E = dynamic_cast<TdxSkinElement*>(AObject)) return E->Name();
  return String();
}

}  // namespace

// ---------------------------------------------------------------------------
// TdxSkinScrollInfo
void TdxSkinScrollInfo::Create(TdxSkinElement* AElement, Integer AImageIndex, TcxScrollBarPart /*APart*/) {
  FElement = AElement;
  FImageIndex = AImageIndex;
}

#ifdef _WIN32
bool TdxSkinScrollInfo::Draw(HDC DC, const TRect& R, Integer AImageIndex, TdxSkinElementState AState) {
  if (!FElement) return false;
  FElement->Draw(DC, R, AImageIndex, AState);
  return true;
}
#endif

// ---------------------------------------------------------------------------
// Helpers
Single CalculateScaleFactor(TdxSkinElement* AElement) {
  const TSize S = AElement ? AElement->MinSize()->Size() : TSize();
  return S.cy > 0 ? Single(S.cx) / Single(S.cy) : 1.0f;
}

TSize TdxSkinElementHelper::CalculateCaptionButtonSize(Integer ACaptionHeight, TdxSkinElement* AElement) {
  TSize Result;
  Result.cy = ACaptionHeight;
  Result.cx = Integer(std::nearbyint(Double(ACaptionHeight) * Double(CalculateScaleFactor(AElement))));
  if (AElement && AElement->Image()->Stretch() == smNoResize) {
    const TSize Frame = AElement->Size();
    if ((Frame.cx + Result.cx) % 2 != 0) --Result.cx;
    if ((Frame.cy + Result.cy) % 2 != 0) --Result.cy;
  }
  return Result;
}

bool TdxSkinElementHelper::IsAlternateImageSetUsed(TdxSkinElement* AElement, Integer AImageIndex,
                                                   TdxSkinElementState AState) {
  TdxSkinAlternateImageAttributes* Attributes = nullptr;
  return AElement &&
         AElement->CanUseAlternateImageSet(AImageIndex, AState, dxskininfoos::ScreenNeedsLowColors(), Attributes);
}

// ---------------------------------------------------------------------------
// TdxSkinInfo
void TdxSkinInfo::Create(TdxSkin* ASkin) {
  Create();
  SetSkin(ASkin);
}

void TdxSkinInfo::Destroy() {
  TdxSkin* Skin = FSkin;
  SetSkin(nullptr);
  FreeObj(Skin);
  inherited::Destroy();
}

void TdxSkinInfo::SetSkin(TdxSkin* AValue) {
  if (AValue == FSkin) return;
  TdxSkin* Old = FSkin;
  if (Old) {
    FinalizeSkinInfo();
    Old->RemoveListener(static_cast<IdxSkinChangeListener*>(this));
  }
  FSkin = AValue;
  if (FSkin) FSkin->AddListener(static_cast<IdxSkinChangeListener*>(this));
  InitializeSkinInfo();
  // The index owns its skin, so the one replaced goes with it; Destroy
  // takes the skin out first and frees it itself.
  if (Old && AValue) Old->Free();
}

void TdxSkinInfo::SkinChanged(TdxSkin* /*ASkin*/) {
  if (FInitializing) return;
  FinalizeSkinInfo();
  InitializeSkinInfo();
}

void TdxSkinInfo::FinalizeSkinInfo() { FinalizeScrollBarElements(); }

void TdxSkinInfo::FinalizeScrollBarElements() {
  for (auto& Row : ScrollBar_Elements)
    for (TdxSkinScrollInfo*& Info : Row) FreeAndNil(Info);
}

void TdxSkinInfo::Notify(TdxSkinPersistent* AObject, const String& AName, const String& AClassName) {
  if (OnLookup) OnLookup(OwnerGroupName(AObject), OwnerElementName(AObject), AName, AClassName);
}

void TdxSkinInfo::MarkObjectUsed(TdxSkinCustomObject* AObject) {
  if (AObject) AObject->SetState(AObject->State() - TdxSkinObjectStates{sosUnused});
}

TdxSkinControlGroup* TdxSkinInfo::CreateBlankGroup(const String& AName) {
  TdxSkinControlGroup* Result = FSkin->AddGroup(AName);
  Result->SetState({sosUnassigned, sosUnused});
  return Result;
}

TdxSkinElement* TdxSkinInfo::CreateBlankElement(TdxSkinControlGroup* AGroup, const String& AName) {
  TdxSkinElement* Result = AGroup->AddElement(AName);
  Result->Image()->SetStates({esNormal});
  Result->Image()->SetStretch(smStretch);
  TMemoryStream* Stream = New<TMemoryStream>();
  try {
    Stream->WriteBuffer(BlankTexturePng, sizeof(BlankTexturePng));
    Stream->SetPosition(0);
    Result->Image()->Texture()->LoadFromStream(Stream);
  } catch (...) {
    Stream->Free();
    throw;
  }
  Stream->Free();
  Result->SetState({sosUnassigned, sosUnused});
  return Result;
}

TdxSkinControlGroup* TdxSkinInfo::GetGroupByName(const String& AName) {
  if (!FSkin) return nullptr;
  if (OnLookup) OnLookup(AName, String(), String(), String());
  TdxSkinControlGroup* Result = nullptr;
  for (Integer I = 0; I < FSkin->GroupCount() && !Result; ++I)
    if (FSkin->Groups(I)->Name() == AName) Result = FSkin->Groups(I);
  if (!Result) Result = CreateBlankGroup(AName);
  MarkObjectUsed(Result);
  return Result;
}

TdxSkinElement* TdxSkinInfo::GetElementByName(TdxSkinControlGroup* AGroup, const String& AName, bool AAllowCreate) {
  if (!AGroup) return nullptr;
  if (OnLookup && !AName.empty()) OnLookup(AGroup->Name(), AName, String(), AAllowCreate ? u"blank" : u"");
  TdxSkinElement* Result = FindElement(AGroup, AName);
  if (!Result && AAllowCreate) {
    Result = CreateBlankElement(AGroup, AName);
    if (FInitializing) FElements[AGroup][AName] = Result;
  }
  MarkObjectUsed(Result);
  return Result;
}

TdxSkinElement* TdxSkinInfo::FindElement(TdxSkinControlGroup* AGroup, const String& AName) {
  if (!FInitializing) return AGroup->GetElementByName(AName);
  auto [It, Added] = FElements.try_emplace(AGroup);
  if (Added)
    for (Integer I = AGroup->Count() - 1; I >= 0; --I) It->second[AGroup->Elements(I)->Name()] = AGroup->Elements(I);
  auto Found = It->second.find(AName);
  return Found != It->second.end() ? Found->second : nullptr;
}

// The first property of that exact name; the lists are short, so a scan
// beats sorting them.
TdxSkinProperty* TdxSkinInfo::GetPropertyByName(TdxSkinPersistent* AObject, const String& AName) {
  if (!AObject) return nullptr;
  TdxSkinProperty* Result = nullptr;
  for (Integer I = 0; I < AObject->PropertyCount() && !Result; ++I)
    if (AObject->Properties(I)->Name() == AName) Result = AObject->Properties(I);
  MarkObjectUsed(Result);
  return Result;
}

namespace {
// A property of the expected name but another class counts as absent: the
// rebuild runs inside paints and must not raise.
template <class T>
T* TypedProperty(TdxSkinProperty* AProperty) {
  return AProperty && AProperty->Is<T>() ? static_cast<T*>(AProperty) : nullptr;
}
}  // namespace

TdxSkinColor* TdxSkinInfo::GetColorByName(TdxSkinPersistent* AObject, const String& AName) {
  if (!AObject) return nullptr;
  Notify(AObject, AName, u"TdxSkinColor");
  return TypedProperty<TdxSkinColor>(GetPropertyByName(AObject, AName));
}

TdxSkinColor* TdxSkinInfo::GetColorByName(const String& AName) {
  if (!FSkin) return nullptr;
  if (OnLookup) OnLookup(String(), String(), AName, u"TdxSkinColor");
  // The list may hold other property classes; those count as absent.
  for (Integer I = 0; I < FSkin->ColorCount(); ++I) {
    TdxSkinCustomObject* C = FSkin->ColorList()->TdxSkinCustomObjectList::Items(I);
    if (C->Name() == AName) return C->Is<TdxSkinColor>() ? static_cast<TdxSkinColor*>(C) : nullptr;
  }
  return nullptr;
}

TdxSkinBooleanProperty* TdxSkinInfo::GetBoolPropertyByName(TdxSkinPersistent* AObject, const String& AName) {
  if (!AObject) return nullptr;
  Notify(AObject, AName, u"TdxSkinBooleanProperty");
  return TypedProperty<TdxSkinBooleanProperty>(GetPropertyByName(AObject, AName));
}

TdxSkinIntegerProperty* TdxSkinInfo::GetIntegerPropertyByName(TdxSkinPersistent* AObject, const String& AName) {
  if (!AObject) return nullptr;
  Notify(AObject, AName, u"TdxSkinIntegerProperty");
  return TypedProperty<TdxSkinIntegerProperty>(GetPropertyByName(AObject, AName));
}

TdxSkinRectProperty* TdxSkinInfo::GetRectPropertyByName(TdxSkinPersistent* AObject, const String& AName) {
  if (!AObject) return nullptr;
  Notify(AObject, AName, u"TdxSkinRectProperty");
  return TypedProperty<TdxSkinRectProperty>(GetPropertyByName(AObject, AName));
}

TColor TdxSkinInfo::GetColorValueByName(TdxSkinPersistent* AObject, const String& AName) {
  TdxSkinColor* C = GetColorByName(AObject, AName);
  return C ? C->Value() : clDefault;
}

TdxAlphaColor TdxSkinInfo::GetAlphaColorValueByName(TdxSkinPersistent* AObject, const String& AName) {
  const TColor C = GetColorValueByName(AObject, AName);
  return dxColorToAlphaColor(C, Byte(GetIntegerPropertyValue(AObject, AName + u"Alpha", 255)));
}

Integer TdxSkinInfo::GetIntegerPropertyValue(TdxSkinPersistent* AObject, const String& APropertyName,
                                             Integer ADefaultValue) {
  TdxSkinIntegerProperty* P = GetIntegerPropertyByName(AObject, APropertyName);
  return P ? P->Value() : ADefaultValue;
}

TColor TdxSkinInfo::ElementTextColor(TdxSkinElement* AElement) {
  return AElement ? AElement->TextColor() : clDefault;
}

void TdxSkinInfo::InitializeSkinInfo() {
  FinalizeScrollBarElements();
  static_cast<TdxSkinInfoFields&>(*this) = TdxSkinInfoFields();
  if (!FSkin) return;
  FInitializing = true;
  FElements.clear();
  try {
    InitializeGroups();
    InitializeAlertWindowElements();
    InitializeBarElements();
    InitializeFormElements();
    InitializeDockControlElements();
    InitializeBreadcrumbEditElements();
    InitializeButtonElements();
    InitializeFooterElements();
    InitializeCalcEditColors();
    InitializeCalendarColors();
    InitializeCheckboxElements();
    InitializeClockElements();
    InitializeEditorsElements();
    InitializeGroupBoxElements();
    InitializeGridElements();
    InitializeGalleryElements();
    InitializeGaugeElements();
    InitializeIndicatorImages();
    InitializeNavBarElements();
    InitializeNavigatorElements();
    InitializeSchedulerElements();
    InitializeHeaderElements();
    InitializeFilterElements();
    InitializePageControlElements();
    InitializeProgressBarElements();
    InitializeRadioGroupElements();
    InitializeScrollBarElements();
    InitializeRibbonElements();
    InitializeSizeGripElements();
    InitializeSplitterElements();
    InitializeTrackBarElements();
    InitializeScreenTipElements();
    InitializeToggleSwitchElements();
    InitializeTileControlElements();
    InitializePrintingElements();
    InitializeMapControlElements();
    InitializeLayoutViewElements();
    InitializeColors();
  } catch (...) {
    FElements.clear();
    FInitializing = false;
    throw;
  }
  FElements.clear();
  FInitializing = false;
}

// ---------------------------------------------------------------------------
// The steps of a rebuild, in order.
void TdxSkinInfo::InitializeGroups() {
  GroupBars = GetGroupByName(u"Bars");
  GroupCommon = GetGroupByName(u"Common");
  GroupDocking = GetGroupByName(u"Docking");
  GroupEditors = GetGroupByName(u"Editors");
  GroupForm = GetGroupByName(u"Form");
  GroupGrid = GetGroupByName(u"Grid");
  GroupMapControl = GetGroupByName(u"MapControl");
  GroupNavBar = GetGroupByName(u"NavBar");
  GroupNavPane = GetGroupByName(u"NavPane");
  GroupPrintingSystem = GetGroupByName(u"PrintingSystem");
  GroupRibbon = GetGroupByName(u"Ribbon");
  GroupScheduler = GetGroupByName(u"Scheduler");
  GroupTabs = GetGroupByName(u"PageControl");
  GroupTileControl = GetGroupByName(u"TileControl");
  GroupVGrid = GetGroupByName(u"VerticalGrid");
}

void TdxSkinInfo::InitializeAlertWindowElements() {
  TdxSkinControlGroup* G = GroupCommon;
  AlertWindow = GetElementByName(G, u"AlertWindow");
  AlertWindowButton = GetElementByName(G, u"AlertWindowButton");
  AlertWindowButtonGlyphs = GetElementByName(G, u"AlertWindowButtonGlyphs");
  AlertWindowCaption = GetElementByName(G, u"AlertWindowCaption");
  AlertWindowCornerRadius = GetIntegerPropertyValue(AlertWindow, u"CornerRadius", 0);
  AlertWindowNavigationPanel = GetElementByName(G, u"AlertWindowNavigationPanel");
  AlertWindowNavigationPanelButton = GetElementByName(G, u"AlertWindowNavigationPanelButton");
}

void TdxSkinInfo::InitializeBarElements() {
  TdxSkinControlGroup* G = GroupBars;
  Bar = GetElementByName(G, u"Bar");
  BarCustomize = GetElementByName(G, u"BarCustomize");
  BarCustomizeVertical = GetElementByName(G, u"BarCustomizeVertical");
  BarDrag = GetElementByName(G, u"BarDragGrip");
  BarDragVertical = GetElementByName(G, u"BarDragGripVertical");
  BarMDIButtonClose = GetElementByName(G, u"MDIButtonClose");
  BarMDIButtonMinimize = GetElementByName(G, u"MDIButtonMinimize");
  BarMDIButtonRestore = GetElementByName(G, u"MDIButtonRestore");
  BarSeparator = GetElementByName(G, u"BarSeparator");
  BarVertical = GetElementByName(G, u"BarVertical");
  BarVerticalSeparator = GetElementByName(G, u"BarSeparatorVertical");
  Dock = GetElementByName(G, u"Dock");
  FloatingBar = GetElementByName(G, u"FloatBar");
  ItemSeparator = GetElementByName(G, u"ItemSeparator");
  LinkBorderPainter = GetElementByName(G, u"LinkStatic");
  LinkSelected = GetElementByName(G, u"LinkSelected");
  MainMenu = GetElementByName(G, u"MainMenu");
  MainMenuCustomize = GetElementByName(G, u"MainMenuCustomize", false);
  MainMenuDrag = GetElementByName(G, u"MainMenuDrag", false);
  MainMenuLinkSelected = GetElementByName(G, u"MainMenuLinkSelected");
  MainMenuVertical = GetElementByName(G, u"MainMenuVertical");
  PopupMenu = GetElementByName(G, u"PopupMenu");
  PopupMenuCheck = GetElementByName(G, u"PopupMenuCheck");
  PopupMenuExpandButton = GetElementByName(G, u"PopupMenuExpandButton");
  PopupMenuLinkSelected = GetElementByName(G, u"PopupMenuLinkSelected");
  PopupMenuSeparator = GetElementByName(G, u"PopupMenuSeparator");
  PopupMenuSideStrip = GetElementByName(G, u"PopupMenuSideStrip");
  PopupMenuSideStripNonRecent = GetElementByName(G, u"PopupMenuSideStripNonRecent");
  PopupMenuSplitButton = GetElementByName(G, u"PopupMenuDropDownButtonLabel");
  PopupMenuSplitButton2 = GetElementByName(G, u"PopupMenuDropDownButtonArrow");
}

void TdxSkinInfo::InitializeFormElements() {
  InitializeFormIcons();
  InitializeFormFrames();
  FormStatusBar = GetElementByName(GroupBars, u"StatusBar");
  FormContent = GetElementByName(GroupForm, u"FormContent");
  FormInactiveColor = GetColorByName(GroupForm, u"TextColorInactive");
  FormTextShadowColor = GetColorByName(GroupForm, u"TextShadowColor");
  FormCaptionDelta = std::max(1, GetIntegerPropertyValue(FormFrames[true][bTop], u"FontDelta", 0));
}

void TdxSkinInfo::InitializeFormIcons() {
  for (auto& Row : FormIcons) Row.fill(nullptr);
  FormIcons[false][sfiClose] = GetElementByName(GroupForm, u"SmallFormButtonClose");
  FormIcons[true][sfiClose] = GetElementByName(GroupForm, u"FormButtonClose");
  FormIcons[true][sfiHelp] = GetElementByName(GroupForm, u"FormButtonHelp");
  FormIcons[true][sfiMaximize] = GetElementByName(GroupForm, u"FormButtonMaximize");
  FormIcons[true][sfiMinimize] = GetElementByName(GroupForm, u"FormButtonMinimize");
  FormIcons[true][sfiRestore] = GetElementByName(GroupForm, u"FormButtonRestore");
}

void TdxSkinInfo::InitializeFormFrames() {
  static const char16_t* const Names[2][4] = {
      {u"FormFrameLeft", u"SmallFormCaption", u"FormFrameRight", u"FormFrameBottom"},
      {u"FormFrameLeft", u"FormCaption", u"FormFrameRight", u"FormFrameBottom"}};
  for (int B = 0; B < 2; ++B) {
    for (int Side = bLeft; Side <= bBottom; ++Side)
      FormFrames[size_t(B)][size_t(Side)] = GetElementByName(GroupForm, Names[B][Side]);
    TRect& W = FormBorderWidths[size_t(B)];
    W = TRect();
    if (TdxSkinElement* E = FormFrames[size_t(B)][bLeft]) W.Left = E->Size().cx;
    if (TdxSkinElement* E = FormFrames[size_t(B)][bRight]) W.Right = E->Size().cx;
    if (TdxSkinElement* E = FormFrames[size_t(B)][bBottom]) W.Bottom = E->Size().cy;
  }
}

void TdxSkinInfo::InitializeDockControlElements() {
  TdxSkinControlGroup* G = GroupDocking;
  DockControlHideBarButtons = GetElementByName(G, u"TabHeaderAutoHideBar");
  DockControlTabButtonHorz = GetElementByName(G, u"TabButtonHorz");
  DockControlTabButtonVert = GetElementByName(G, u"TabButtonVert");
  DockControlTabHeader = GetElementByName(G, u"TabHeader");
  DockControlTabHeaderBackground = GetElementByName(G, u"TabHeaderBackground");
  DockControlTabHeaderCloseButton = GetElementByName(G, u"TabHeaderCloseButton");
  DockControlTabHeaderLine = GetElementByName(G, u"TabHeaderLine");
  DockControlWindowButton = GetElementByName(G, u"DockWindowButton");
  DockControlWindowButtonGlyphs = GetElementByName(G, u"DockWindowButtonGlyphs");
  DockControlHideBar = GetElementByName(G, u"AutoHideBar");
  DockControlHideBarLeft = GetElementByName(G, u"AutoHideBarLeft");
  DockControlHideBarRight = GetElementByName(G, u"AutoHideBarRight");
  DockControlHideBarBottom = GetElementByName(G, u"AutoHideBarBottom");
  DockControlCaption = GetElementByName(G, u"DockWindowCaption");
  DockControlBorder = GetElementByName(G, u"DockWindowBorder");
  DockControlCaptionNonFocusedTextColor = GetColorValueByName(DockControlCaption, u"InactiveCaptionTextColor");
  DockControlIndents.fill(0);
  if (G) {
    DockControlIndents[0] = GetIntegerPropertyValue(G, u"ActiveTabHeaderDownGrow", 0);
    DockControlIndents[1] = GetIntegerPropertyValue(G, u"ActiveTabHeaderHGrow", 0);
    DockControlIndents[2] = GetIntegerPropertyValue(G, u"ActiveTabHeaderUpGrow", 0);
  }
}

void TdxSkinInfo::InitializeBreadcrumbEditElements() {
  TdxSkinControlGroup* G = GroupEditors;
  BreadcrumbEditButton = GetElementByName(G, u"BreadcrumbEditButton");
  BreadcrumbEditButtonsAreaSeparator = GetElementByName(G, u"BreadcrumbEditButtonsAreaSeparator");
  BreadcrumbEditDropDownButton = GetElementByName(G, u"BreadcrumbEditDropDownButton");
  BreadcrumbEditNodeButton = GetElementByName(G, u"BreadcrumbEditNodeButton");
  BreadcrumbEditNodeSplitButtonLeft = GetElementByName(G, u"BreadcrumbEditNodeSplitButtonLeft");
  BreadcrumbEditNodeSplitButtonRight = GetElementByName(G, u"BreadcrumbEditNodeSplitButtonRight");
  BreadcrumbEditProgressChunk = GetElementByName(G, u"BreadcrumbEditProgressChunk");
  BreadcrumbEditProgressChunkOverlay = GetElementByName(G, u"BreadcrumbEditProgressChunkOverlay");
  BreadcrumbEditProgressChunkPadding = GetRectPropertyByName(G, u"BreadcrumbEditProgressChunkPadding");
  static const char16_t* const Backgrounds[] = {
      u"BreadcrumbEditBackgroundColor", u"BreadcrumbEditBackgroundFocusedColor",
      u"BreadcrumbEditBackgroundHotColor", u"BreadcrumbEditBackgroundDisabledColor"};
  static const char16_t* const Borders[] = {u"BreadcrumbEditBorderColor", u"BreadcrumbEditBorderFocusedColor",
                                            u"BreadcrumbEditBorderHotColor", u"BreadcrumbEditBorderDisabledColor"};
  for (size_t I = 0; I < BreadcrumbEditBackgroundColors.size(); ++I) {
    BreadcrumbEditBackgroundColors[I] = GetColorByName(G, Backgrounds[I]);
    BreadcrumbEditBordersColors[I] = GetColorByName(G, Borders[I]);
  }
  TdxSkinBooleanProperty* Merge = GetBoolPropertyByName(BreadcrumbEditButton, u"MergeBorders");
  BreadcrumbEditButtonMergeBorders = Merge && Merge->Value();
}

void TdxSkinInfo::InitializeButtonElements() {
  BackButton = GetElementByName(GroupCommon, u"BackButton");
  ButtonElements = GetElementByName(GroupCommon, u"Button");
  ExpandButton = GetElementByName(GroupGrid, u"PlusMinus");
  if (ButtonElements) ButtonDisabled = GetColorByName(ButtonElements, u"DisabledText");
  DropDownButtonLeft = GetElementByName(GroupCommon, u"DropDownButtonLeft");
  DropDownButtonRight = GetElementByName(GroupCommon, u"DropDownButtonRight");
}

void TdxSkinInfo::InitializeFooterElements() {
  FooterCell = GetElementByName(GroupGrid, u"FooterCell");
  FooterPanel = GetElementByName(GroupGrid, u"FooterPanel");
}

void TdxSkinInfo::InitializeCalcEditColors() {
  for (int K = cbBack; K <= cbNone; ++K) {
    const char16_t* Name;
    switch (TcxCalcButtonKind(K)) {
      case cbBack:
      case cbCancel:
      case cbClear:
        Name = u"CalcEditEditingOperationTextColor";
        break;
      case cbMC:
      case cbMR:
      case cbMS:
      case cbMP:
        Name = u"CalcEditMemoryOperationTextColor";
        break;
      case cbDiv:
      case cbMul:
      case cbSub:
      case cbAdd:
        Name = u"CalcEditArithmeticOperationTextColor";
        break;
      case cbSqrt:
      case cbPercent:
      case cbRev:
      case cbEqual:
      case cbNone:
        Name = u"CalcEditScientificOperationTextColor";
        break;
      default:
        Name = u"CalcEditDigitTextColor";
    }
    CalcEditButtonTextColors[size_t(K)] = GetColorByName(GroupEditors, Name);
  }
}

void TdxSkinInfo::InitializeCalendarColors() {
  TdxSkinControlGroup* G = GroupEditors;
  CalendarDayTextColor = GetColorByName(G, u"CalendarDayTextColor");
  CalendarHolidayTextColor = GetColorByName(G, u"CalendarHolidayTextColor");
  CalendarInactiveDayTextColor = GetColorByName(G, u"CalendarInactiveDayTextColor");
  CalendarSelectedDayTextColor = GetColorByName(G, u"CalendarSelectedDayTextColor");
  CalendarSelectedDayColor = GetColorByName(G, u"CalendarSelectedDayColor");
  CalendarSeparatorColor = GetColorByName(G, u"CalendarSeparatorColor");
  CalendarTodayFrameColor = GetColorByName(G, u"CalendarTodayFrameColor");
  CalendarTodayTextColor = GetColorByName(G, u"CalendarTodayTextColor");
}

void TdxSkinInfo::InitializeCheckboxElements() { CheckboxElement = GetElementByName(GroupEditors, u"Checkbox"); }

void TdxSkinInfo::InitializeClockElements() {
  ClockElements[false] = GetElementByName(GroupEditors, u"ClockFace");
  ClockElements[true] = GetElementByName(GroupEditors, u"ClockGlass");
}

void TdxSkinInfo::InitializeEditorsElements() {
  TdxSkinControlGroup* G = GroupEditors;
  LabelLine[false] = GetElementByName(G, u"LabelLine");
  LabelLine[true] = GetElementByName(G, u"LabelLineVert");
  BevelShapeColor1 = GetColorByName(G, u"BevelShapeColor1");
  BevelShapeColor2 = GetColorByName(G, u"BevelShapeColor2");
  ZoomInButton = GetElementByName(G, u"ZoomInButton");
  ZoomOutButton = GetElementByName(G, u"ZoomOutButton");
  EditButtonElements[false] = GetElementByName(G, u"EditorButton");
  EditButtonElements[true] = GetElementByName(G, u"CloseButton");
  static const char16_t* const Glyphs[] = {u"CloseButton",  u"ComboButtonGlyph", u"EditorButton",
                                           u"EditorButton", u"SpinUpGlyph",      u"SpinDownGlyph",
                                           u"SpinLeftGlyph", u"SpinRightGlyph"};
  for (size_t K = 0; K < EditButtonGlyphs.size(); ++K) EditButtonGlyphs[K] = GetElementByName(G, Glyphs[K]);
  TdxSkinBooleanProperty* Merge = GetBoolPropertyByName(EditButtonElements[false], u"MergeBorders");
  EditButtonMergeBorders = Merge && Merge->Value();
  static const char16_t* const Arrows[] = {u"SliderArrowTop", u"SliderArrowBottom", u"SliderArrowLeft",
                                           u"SliderArrowRight"};
  for (size_t D = 0; D < SliderArrow.size(); ++D) SliderArrow[D] = GetElementByName(G, Arrows[D]);
}

void TdxSkinInfo::InitializeGroupBoxElements() {
  TdxSkinControlGroup* G = GroupCommon;
  GroupBoxClient = GetElementByName(G, u"GroupPanelNoBorder");
  GroupExpandButton = GetElementByName(G, u"GroupExpandButton");
  static const char16_t* const Panels[] = {u"GroupPanelTop", u"GroupPanelBottom", u"GroupPanelLeft",
                                           u"GroupPanelRight", u"GroupPanel"};
  static const char16_t* const Captions[] = {u"GroupPanelCaptionTop", u"GroupPanelCaptionBottom",
                                             u"GroupPanelCaptionLeft", u"GroupPanelCaptionRight", u""};
  for (int P = cxgpTop; P <= cxgpCenter; ++P) {
    GroupBoxElements[size_t(P)] = GetElementByName(G, Panels[P]);
    GroupBoxCaptionElements[size_t(P)] = GetElementByName(G, Captions[P], P != cxgpCenter);
    GroupBoxCaptionTailSizes[size_t(P)] = GetIntegerPropertyByName(GroupBoxCaptionElements[size_t(P)], u"TailSize");
    GroupBoxCaptionTextPadding[size_t(P)] =
        GetIntegerPropertyByName(GroupBoxCaptionElements[size_t(P)], u"TextPadding");
  }
}

void TdxSkinInfo::InitializeGridElements() {
  GridFixedLine = GetElementByName(GroupGrid, u"GridFixedLine");
  CardViewSeparator = GetElementByName(GroupGrid, u"CardSeparator");
  GridGroupByBox = GetElementByName(GroupGrid, u"GridGroupPanel");
  GridGroupRow = GetElementByName(GroupGrid, u"GroupRow");
  GridLine = GetElementByName(GroupGrid, u"GridLine");
  VGridCategory = GetElementByName(GroupVGrid, u"Category");
  VGridLine[false] = GetElementByName(GroupVGrid, u"GridLine");
  VGridLine[true] = GetElementByName(GroupVGrid, u"BandBorder");
  VGridRowHeader = GetElementByName(GroupVGrid, u"RowHeader");
  GridGroupRowStyleOffice11ContentColor = GetColorByName(GridGroupRow, u"Office11ContentColor");
  GridGroupRowStyleOffice11SeparatorColor = GetColorByName(GridGroupRow, u"Office11SeparatorColor");
  GridGroupRowStyleOffice11TextColor = GetColorByName(GridGroupRow, u"Office11TextColor");
}

void TdxSkinInfo::InitializeGalleryElements() {
  GalleryBackground = GetElementByName(GroupEditors, u"GalleryBackground");
  GalleryGroup = GetElementByName(GroupEditors, u"GalleryGroup");
  GalleryItem = GetElementByName(GroupEditors, u"GalleryItem");
  GalleryItemGlyphFrame = GetElementByName(GroupEditors, u"GalleryItemGlyphFrame");
}

void TdxSkinInfo::InitializeGaugeElements() { GaugeBackground = GetElementByName(GroupCommon, u"GaugeBackground"); }

void TdxSkinInfo::InitializeIndicatorImages() { IndicatorImages = GetElementByName(GroupGrid, u"IndicatorImages"); }

void TdxSkinInfo::InitializeNavBarElements() {
  TdxSkinControlGroup* G = GroupNavBar;
  NavBarBackgroundColor = GetElementByName(G, u"Background");
  NavBarGroupClient = GetElementByName(G, u"GroupClient");
  NavBarItem = GetElementByName(G, u"Item");
  NavBarGroupHeader = GetElementByName(G, u"GroupHeader");
  NavBarGroupButtons[false] = GetElementByName(G, u"GroupOpenButton");
  NavBarGroupButtons[true] = GetElementByName(G, u"GroupCloseButton");
  G = GroupNavPane;
  NavPaneCollapseButton = GetElementByName(G, u"CollapseButton");
  NavPaneCollapsedGroupClient = GetElementByName(G, u"CollapsedGroupClient");
  NavPaneExpandButton = GetElementByName(G, u"ExpandButton");
  NavPaneFormBorder = GetElementByName(G, u"PopupBorder");
  NavPaneFormSizeGrip = GetElementByName(G, u"PopupSizeGrip");
  NavPaneGroupButton[false] = GetElementByName(G, u"GroupButton");
  NavPaneGroupButton[true] = GetElementByName(G, u"GroupButtonSelected");
  NavPaneGroupCaption = GetElementByName(G, u"Caption");
  NavPaneSplitter = GetElementByName(G, u"Splitter");
  NavPaneScrollButtons[false] = GetElementByName(G, u"ScrollUpButton");
  NavPaneScrollButtons[true] = GetElementByName(G, u"ScrollDownButton");
  NavPaneOverflowPanel = GetElementByName(G, u"OverflowPanel");
  NavPaneOverflowPanelItem = GetElementByName(G, u"OverflowPanelItem");
  NavPaneOverflowPanelExpandedItem = GetElementByName(G, u"OverflowPanelExpandItem");
  NavPaneGroupClient = GetElementByName(G, u"GroupClient");
  NavPaneItem = GetElementByName(G, u"Item");
  NavPaneSelectedItem = GetElementByName(G, u"ItemSelected");
  NavPaneCaptionHeight = GetIntegerPropertyByName(NavPaneGroupCaption, u"Height");
  NavPaneCaptionFontSize = GetIntegerPropertyByName(NavPaneGroupCaption, u"FontSize");
  NavPaneOffsetGroupBorders = GetBoolPropertyByName(G, u"OverlapGroupBorders");
}

void TdxSkinInfo::InitializeNavigatorElements() {
  NavigatorButton = GetElementByName(GroupEditors, u"NavigatorButton");
  NavigatorGlyphs = GetElementByName(GroupEditors, u"Navigator");
  NavigatorGlyphsVert = GetElementByName(GroupEditors, u"NavigatorVert");
}

void TdxSkinInfo::InitializeSchedulerElements() {
  TdxSkinControlGroup* G = GroupScheduler;
  for (Integer I = 0; I < dxSkinsSchedulerResourceColorsCount; ++I)
    SchedulerResourceColors[size_t(I)] = GetColorByName(G, String(u"ResourceColor") + (I < 9 ? u"0" : u"") + IntToStr(I + 1));
  SchedulerTimeGridHeader[false] = GetElementByName(G, u"TimeGridHeader");
  SchedulerTimeGridHeader[true] = GetElementByName(G, u"TimeGridHeaderSelected");
  SchedulerTimeLine = GetElementByName(G, u"DefaultTimeLine");
  SchedulerTimeRuler = GetElementByName(G, u"Ruler");
  SchedulerMoreButton = GetElementByName(G, u"MoreButton");
  SchedulerAppointment[false] = GetElementByName(G, u"AppointmentRightBorder");
  SchedulerAppointment[true] = GetElementByName(G, u"Appointment");
  SchedulerAllDayArea[false] = GetElementByName(G, u"AllDayArea");
  SchedulerAllDayArea[true] = GetElementByName(G, u"AllDayAreaSelected");
  SchedulerCurrentTimeIndicator = GetElementByName(G, u"CurrentTimeIndicator");
  SchedulerAppointmentShadow[false] = GetElementByName(G, u"AppointmentBottomShadow");
  SchedulerAppointmentShadow[true] = GetElementByName(G, u"AppointmentRightShadow");
  SchedulerAppointmentBorderSize = GetIntegerPropertyByName(SchedulerAppointment[true], u"BorderSize");
  SchedulerAppointmentMask = GetElementByName(G, u"AppointmentMask");
  SchedulerAppointmentBorder = GetColorByName(SchedulerAppointment[true], u"SeparatorColor");
  SchedulerGroup = GetElementByName(G, u"Group");
  SchedulerMilestone = GetElementByName(G, u"Milestone");
  SchedulerNavigationButtons[false] = GetElementByName(G, u"NavButtonPrev");
  SchedulerNavigationButtons[true] = GetElementByName(G, u"NavButtonNext");
  SchedulerNavigationButtonsArrow[false] = GetElementByName(G, u"NavButtonPrevArrow");
  SchedulerNavigationButtonsArrow[true] = GetElementByName(G, u"NavButtonNextArrow");
  SchedulerTimeGridCurrentTimeIndicator = GetElementByName(G, u"TimeGridCurrentTimeIndicator");
}

void TdxSkinInfo::InitializeHeaderElements() {
  Header = GetElementByName(GroupCommon, u"Header");
  HeaderSpecial = GetElementByName(GroupCommon, u"HeaderSpecial");
  SortGlyphs = GetElementByName(GroupCommon, u"SortShape");
}

void TdxSkinInfo::InitializeFilterElements() {
  FilterButtons[false] = GetElementByName(GroupGrid, u"FilterButton");
  FilterButtons[true] = GetElementByName(GroupGrid, u"FilterButtonActive");
  SmartFilterButton = GetElementByName(GroupGrid, u"SmartFilterButton");
  FilterPanel = GetElementByName(GroupGrid, u"GridFilterPanel");
}

void TdxSkinInfo::InitializePageControlElements() {
  TdxSkinControlGroup* G = GroupTabs;
  PageControlHeader = GetElementByName(G, u"TabHeader");
  PageControlButton = GetElementByName(G, u"TabButton");
  PageControlButtonHorz = GetElementByName(G, u"TabButtonHorz");
  PageControlButtonVert = GetElementByName(G, u"TabButtonVert");
  PageControlHeaderButton = GetElementByName(G, u"TabHeaderButton");
  PageControlCloseButton = GetElementByName(G, u"TabHeaderCloseButton");
  PageControlPane = GetElementByName(G, u"TabPane");
  PageControlIndents.fill(0);
  if (G) {
    static const char16_t* const Names[] = {u"RowIndentFar",           u"RowIndentNear",
                                            u"SelectedHeaderDownGrow", u"SelectedHeaderHGrow",
                                            u"SelectedHeaderUpGrow",   u"HeaderDownGrow",
                                            u"HeaderDownGrowBottomRight", u"SelectedHeaderDownGrowBottomRight"};
    for (size_t I = 0; I < PageControlIndents.size(); ++I)
      PageControlIndents[I] = GetIntegerPropertyValue(G, Names[I], 0);
  }
}

void TdxSkinInfo::InitializeProgressBarElements() {
  ProgressBarElements[false][false] = GetElementByName(GroupEditors, u"ProgressBorder");
  ProgressBarElements[false][true] = GetElementByName(GroupEditors, u"ProgressBorderVert");
  ProgressBarElements[true][false] = GetElementByName(GroupEditors, u"ProgressChunk");
  ProgressBarElements[true][true] = GetElementByName(GroupEditors, u"ProgressChunkVert");
  ProgressBarTextColors[false] = GetColorByName(GroupEditors, u"ProgressBarEmptyTextColor");
  ProgressBarTextColors[true] = GetColorByName(GroupEditors, u"ProgressBarFilledTextColor");
}

void TdxSkinInfo::InitializeRadioGroupElements() { RadioGroupButton = GetElementByName(GroupEditors, u"RadioButton"); }

void TdxSkinInfo::InitializeScrollBarElements() {
  FinalizeScrollBarElements();
  if (!FSkin) return;
  struct TEntry {
    bool Horizontal;
    TcxScrollBarPart Part;
    const char16_t* Name;
    Integer ImageIndex;
  };
  static const TEntry Entries[] = {
      {false, sbpLineUp, u"ScrollButton", 0},       {false, sbpLineDown, u"ScrollButton", 1},
      {true, sbpLineUp, u"ScrollButton", 2},        {true, sbpLineDown, u"ScrollButton", 3},
      {false, sbpThumbnail, u"ScrollThumbVert", 0}, {true, sbpThumbnail, u"ScrollThumbHorz", 0},
      {false, sbpPageUp, u"ScrollContentVert", 0},  {false, sbpPageDown, u"ScrollContentVert", 0},
      {true, sbpPageUp, u"ScrollContentHorz", 0},   {true, sbpPageDown, u"ScrollContentHorz", 0}};
  for (const TEntry& E : Entries)
    ScrollBar_Elements[E.Horizontal][E.Part] =
        New<TdxSkinScrollInfo>(GetElementByName(GroupCommon, E.Name), E.ImageIndex, E.Part);
}

void TdxSkinInfo::InitializeRibbonElements() {
  TdxSkinControlGroup* G = GroupRibbon;
  RadialMenuBackgroundColor = GetColorByName(G, u"RadialMenuBackgroundColor");
  RadialMenuBaseColor = GetColorByName(G, u"RadialMenuBaseColor");
  RibbonApplicationBackground = GetElementByName(G, u"AppMenuBackground");
  RibbonApplicationButton = GetElementByName(G, u"FormAppButton");
  RibbonApplicationButton2010 = GetElementByName(G, u"FormAppButton2010");
  RibbonApplicationFooterBackground = GetElementByName(G, u"AppMenuBackgroundBottom");
  RibbonApplicationHeaderBackground = GetElementByName(G, u"AppMenuBackgroundTop");
  RibbonExtraPanePinButtonGlyph = GetElementByName(G, u"AppMenuExtraPanePinButtonGlyph", false);
  RibbonExtraPaneButton = GetElementByName(G, u"AppMenuExtraPaneButton");
  RibbonBackstageView = GetElementByName(G, u"BackstageViewBackground");
  RibbonBackstageViewBackButton = GetElementByName(G, u"BackstageViewBackButton");
  RibbonBackstageViewImage = GetElementByName(G, u"BackstageViewImage");
  RibbonBackstageViewMenu = GetElementByName(G, u"BackstageViewMenuBackground");
  RibbonBackstageViewMenuHeader = GetElementByName(G, u"BackstageViewMenuHeader");
  RibbonBackstageViewMenuButton = GetElementByName(G, u"BackstageViewMenuButton");
  RibbonBackstageViewMenuSeparator = GetElementByName(G, u"BackstageViewMenuSeparator");
  RibbonBackstageViewTab = GetElementByName(G, u"BackstageViewTabHeader");
  RibbonBackstageViewTabArrow = GetElementByName(G, u"BackstageViewTabHeaderArrow", false);
  RibbonCollapsedToolBarBackground = GetElementByName(G, u"TabGroupCollapsed");
  RibbonCollapsedToolBarGlyphBackground = GetElementByName(G, u"TabGroupCollapsedBox");
  RibbonFormButtonAutoHideModeShowUI = GetElementByName(G, u"FormButtonAutoHideModeShowUI");
  RibbonFormButtonDisplayOptions = GetElementByName(G, u"FormButtonDisplayOptions");
  RibbonFormCaption = GetElementByName(G, u"FormCaption");
  RibbonFormCaptionRibbonHidden = GetElementByName(G, u"FormCaptionRibbonHidden", false);
  RibbonFormContent = GetElementByName(G, u"FormContent");
  RibbonFormBottom[false] = GetElementByName(G, u"FormFrameBottom");
  RibbonFormBottom[true] = GetElementByName(G, u"DialogFrameBottom");
  RibbonFormLeft[false] = GetElementByName(G, u"FormFrameLeft");
  RibbonFormLeft[true] = GetElementByName(G, u"DialogFrameLeft");
  RibbonFormRight[false] = GetElementByName(G, u"FormFrameRight");
  RibbonFormRight[true] = GetElementByName(G, u"DialogFrameRight");
  RibbonUseRoundedWindowCorners = GetBoolPropertyByName(G, u"UseRoundedWindowCorners");
  RibbonMinimizeButtonGlyph = GetElementByName(G, u"MinimizeButtonGlyph");
  RibbonTab = GetElementByName(G, u"Tab");
  RibbonTabPanel = GetElementByName(G, u"TabPanel");
  RibbonTabPanelBottomIndent = GetIntegerPropertyByName(RibbonTabPanel, u"BottomIndent");
  RibbonTabPanelGroupButton = GetElementByName(G, u"TabGroupButton");
  RibbonTabSeparatorLine = GetElementByName(G, u"TabSeparatorLine");
  RibbonTabGroup = GetElementByName(G, u"TabGroup");
  RibbonTabGroupHeader = GetElementByName(G, u"TabGroupCaption");
  RibbonTabGroupItemsSeparator = GetElementByName(G, u"TabGroupItemsSeparator");
  RibbonGalleryBackground = GetElementByName(G, u"DropDownGalleryBackground");
  RibbonGalleryButtonDown = GetElementByName(G, u"InRibbonGalleryButtonDown");
  RibbonGalleryButtonDropDown = GetElementByName(G, u"InRibbonGalleryButtonDropDown");
  RibbonGalleryButtonUp = GetElementByName(G, u"InRibbonGalleryButtonUp");
  RibbonGalleryGroupCaption = GetElementByName(G, u"DropDownGalleryGroupHeader");
  RibbonGalleryPane = GetElementByName(G, u"InRibbonGalleryPane");
  RibbonGallerySizingPanel = GetElementByName(G, u"DropDownGallerySizePanel");
  RibbonGallerySizeGrips = GetElementByName(G, u"DropDownGallerySizeGrip");
  RibbonHeaderBackground = GetElementByName(G, u"TabBackground");
  RibbonHeaderBackgroundOnGlass = GetElementByName(G, u"TabBackgroundOnGlass");
  RibbonSmallButton = GetElementByName(G, u"Button");
  RibbonSplitButtonLeft = GetElementByName(G, u"SplitButtonLeft");
  RibbonSplitButtonRight = GetElementByName(G, u"SplitButtonRight");
  RibbonKeyTip = GetElementByName(G, u"KeyTip");
  RibbonLargeButton = GetElementByName(G, u"LargeButton");
  RibbonLargeSplitButtonTop = GetElementByName(G, u"LargeSplitButtonTop");
  RibbonLargeSplitButtonBottom = GetElementByName(G, u"LargeSplitButtonBottom");
  RibbonButtonArrow = GetElementByName(G, u"ButtonArrow");
  RibbonButtonGroup = GetElementByName(G, u"ButtonGroup");
  RibbonStatusBarBackground = GetElementByName(G, u"StatusBarBackground");
  RibbonStatusBarButton = GetElementByName(G, u"StatusBarButton");
  RibbonStatusBarSeparator = GetElementByName(G, u"StatusBarSeparator");
  RibbonQuickToolbar[false] = GetElementByName(G, u"QATAboveBackground");
  RibbonQuickToolbar[true] = GetElementByName(G, u"QATInRibbonBackground");
  RibbonQuickToolbarBelow = GetElementByName(G, u"QATBelowBackground");
  RibbonQuickToolbarButtonGlyph = GetElementByName(G, u"QATButtonGlyph");
  RibbonQuickToolbarDropDown = GetElementByName(G, u"QATOverflow");
  RibbonQuickToolbarGlyph = GetElementByName(G, u"QATCustomizeButton");
  RibbonButtonGroupButton = GetElementByName(G, u"ButtonGroupButton");
  RibbonButtonGroupSeparator = GetElementByName(G, u"ButtonGroupSeparator");
  RibbonButtonGroupSplitButtonLeft = GetElementByName(G, u"ButtonGroupSplitButtonLeft");
  RibbonButtonGroupSplitButtonRight = GetElementByName(G, u"ButtonGroupSplitButtonRight");
  RibbonGroupScroll[false] = GetElementByName(G, u"TabGroupRightScrollButton");
  RibbonGroupScroll[true] = GetElementByName(G, u"TabGroupLeftScrollButton");
  RibbonContextualTabLabel = GetElementByName(G, u"ContextualTabLabel");
  RibbonContextualTabLabelShadowColor = GetColorByName(RibbonContextualTabLabel, u"TextShadowColor");
  RibbonContextualTabLabelOnGlass = GetElementByName(G, u"ContextualTabLabelOnGlass");
  RibbonContextualTabLabelOnGlassShadowColor = GetColorByName(RibbonContextualTabLabelOnGlass, u"TextShadowColor");
  RibbonContextualTabSeparator = GetElementByName(G, u"ContextualTabSeparator");
  RibbonContextualTabHeader = GetElementByName(G, u"ContextualTabHeader");
  RibbonContextualTabPanel = GetElementByName(G, u"ContextualTabPanel");
  // Properties.
  for (int B = 0; B < 2; ++B) {
    RibbonQATCustomizeButtonOutsizeQAT[size_t(B)] =
        GetBoolPropertyByName(RibbonQuickToolbar[size_t(B)], u"DisplayCustomizeButtonOutsideQAT");
    RibbonQATIndentBeforeCustomizeButton[size_t(B)] =
        GetIntegerPropertyByName(RibbonQuickToolbar[size_t(B)], u"IndentBeforeCustomizeButton");
  }
  RibbonCaptionFontDelta = GetIntegerPropertyByName(RibbonFormCaption, u"FontDelta");
  RibbonSpaceBetweenTabGroups = GetIntegerPropertyByName(G, u"SpaceBetweenTabGroups");
  RibbonTabHeaderDownGrowIndent = GetIntegerPropertyByName(G, u"TabHeaderDownGrow");
  RibbonTabAeroSupport = GetBoolPropertyByName(G, u"TabAeroSupport");
  // Colours.
  RibbonEditorBackground = GetColorByName(G, u"EditorBackground");
  RibbonExtraPaneColor = GetColorByName(G, u"AppMenuExtraPaneColor");
  RibbonExtraPaneHeaderSeparator = GetColorByName(G, u"AppMenuExtraPaneHeaderSeparator");
  RibbonCaptionText[false] = GetColorValueByName(RibbonFormCaption, u"TextColorInactive");
  RibbonCaptionText[true] = ElementTextColor(RibbonFormCaption);
  RibbonTabTextHot = GetColorValueByName(RibbonTab, u"TextColorHot");
  RibbonTabText[true] = GetColorValueByName(RibbonTab, u"TextColorSelected");
  RibbonTabText[false] = ElementTextColor(RibbonTab);
  RibbonContextualTabHeaderText[true] = GetColorValueByName(RibbonContextualTabHeader, u"TextColorSelected");
  RibbonContextualTabHeaderText[false] = ElementTextColor(RibbonContextualTabHeader);
  RibbonContextualTabHeaderTextHot = GetColorValueByName(RibbonContextualTabHeader, u"TextColorHot");
  RibbonDocumentNameTextColor[true] = GetColorValueByName(RibbonFormCaption, u"DocumentNameTextColor");
  RibbonDocumentNameTextColor[false] = RibbonCaptionText[false];
  RibbonStatusBarTextSelected = GetColorValueByName(RibbonStatusBarButton, u"TextColorSelected");
  RibbonButtonText[false] = ElementTextColor(RibbonSmallButton);
  RibbonButtonText[true] = GetColorValueByName(G, u"ButtonDisabled");
}

void TdxSkinInfo::InitializeSizeGripElements() { SizeGrip = GetElementByName(GroupCommon, u"SizeGrip"); }

void TdxSkinInfo::InitializeSplitterElements() {
  Splitter[false] = GetElementByName(GroupCommon, u"Splitter");
  Splitter[true] = GetElementByName(GroupCommon, u"SplitterHorz");
}

void TdxSkinInfo::InitializeTrackBarElements() {
  TdxSkinControlGroup* G = GroupEditors;
  TrackBarTickColor = GetColorByName(G, u"TrackBarTickColor");
  TrackBarTrack[false] = GetElementByName(G, u"TrackBarTrackVert");
  TrackBarTrack[true] = GetElementByName(G, u"TrackBarTrack");
  static const char16_t* const Thumbs[2][3] = {
      {u"TrackBarThumbVertUp", u"TrackBarThumbVert", u"TrackBarThumbVertBoth"},
      {u"TrackBarThumbUp", u"TrackBarThumb", u"TrackBarThumbBoth"}};
  for (int B = 0; B < 2; ++B)
    for (int A = tbtaUp; A <= tbtaBoth; ++A) TrackBarThumb[size_t(B)][size_t(A)] = GetElementByName(G, Thumbs[B][A]);
}

void TdxSkinInfo::InitializeScreenTipElements() {
  ScreenTipWindow = GetElementByName(GroupBars, u"ScreenTipWindow");
  ScreenTipItem = GetColorByName(ScreenTipWindow, u"ScreenTipItem");
  ScreenTipTitleItem = GetColorByName(ScreenTipWindow, u"ScreenTipTitleItem");
  ScreenTipSeparator = GetElementByName(GroupBars, u"ScreenTipSeparator");
}

void TdxSkinInfo::InitializeToggleSwitchElements() {
  ToggleSwitch = GetElementByName(GroupEditors, u"ToggleSwitch");
  ToggleSwitchThumb = GetElementByName(GroupEditors, u"ToggleSwitchThumb");
  ToggleSwitchTextMargin = GetIntegerPropertyByName(ToggleSwitch, u"TextMargin");
}

void TdxSkinInfo::InitializeTileControlElements() {
  TdxSkinControlGroup* G = GroupTileControl;
  TileControlActionBar = GetElementByName(G, u"ActionBar");
  TileControlBackground = GetElementByName(G, u"Background");
  TileControlItem = GetElementByName(G, u"Item");
  TileControlItemCheck = GetElementByName(G, u"ItemCheck");
  TileControlGroupCaption = GetElementByName(G, u"GroupCaption");
  TileControlGroupCaptionFontDelta = GetIntegerPropertyValue(TileControlGroupCaption, u"FontDelta", 0);
  TileControlVirtualGroup = GetElementByName(G, u"VirtualGroup");
  TileControlTitle = GetElementByName(G, u"Title");
  TileControlTitleFontDelta = GetIntegerPropertyValue(TileControlTitle, u"FontDelta", 0);
  TileControlTabHeader = GetElementByName(G, u"TabHeader");
  TileControlTabHeaderFontDelta = GetIntegerPropertyValue(TileControlTabHeader, u"FontDelta", 0);
  TileControlSelectionFocusedColor = GetColorValueByName(G, u"SelectionFocusedColor");
  TileControlSelectionHotColor = GetColorValueByName(G, u"SelectionHotColor");
}

void TdxSkinInfo::InitializePrintingElements() {
  PrintingPageBorder = GetElementByName(GroupPrintingSystem, u"PageBorder");
  PrintingPreviewBackground = GetElementByName(GroupPrintingSystem, u"PreviewBackground");
}

void TdxSkinInfo::InitializeMapControlElements() {
  TdxSkinControlGroup* G = GroupMapControl;
  MapControlBackColor = GetColorValueByName(G, u"MapBackColor");
  MapControlCustomElement = GetElementByName(G, u"CustomElement");
  MapControlCustomElementTextGlowColor = GetAlphaColorValueByName(MapControlCustomElement, u"TextGlowColor");
  MapControlCallout = GetElementByName(G, u"Callout");
  MapControlCalloutTextGlowColor = GetAlphaColorValueByName(MapControlCallout, u"TextGlowColor");
  MapControlCalloutPointerHeight = GetIntegerPropertyValue(MapControlCallout, u"PointerHeight", 0);
  MapControlCalloutPointer = TPoint{GetIntegerPropertyValue(MapControlCallout, u"PointerX", 0),
                                    GetIntegerPropertyValue(MapControlCallout, u"PointerY", 0)};
  MapControlPushpin = GetElementByName(G, u"Pushpin");
  MapControlPushpinTextOrigin = TPoint{GetIntegerPropertyValue(MapControlPushpin, u"TextOriginX", 0),
                                       GetIntegerPropertyValue(MapControlPushpin, u"TextOriginY", 0)};
  MapControlPushpinTextGlowColor = GetAlphaColorValueByName(MapControlPushpin, u"TextGlowColor");
  TdxSkinElement* Region = GetElementByName(G, u"SelectedRegion");
  MapControlSelectedRegionBackgroundColor = GetAlphaColorValueByName(Region, u"BackColor");
  MapControlSelectedRegionBorderColor = GetAlphaColorValueByName(Region, u"BorderColor");
  MapControlPanelBackColor = GetAlphaColorValueByName(G, u"PanelBackColor");
  MapControlPanelHotTrackedTextColor = GetAlphaColorValueByName(G, u"PanelHotTrackedTextColor");
  MapControlPanelPressedTextColor = GetAlphaColorValueByName(G, u"PanelPressedTextColor");
  MapControlPanelTextColor = GetAlphaColorValueByName(G, u"PanelTextColor");
  TdxSkinElement* Shape = GetElementByName(G, u"Shape");
  static const char16_t* const Prefixes[] = {u"", u"", u"Highlighted", u"Selected", u""};
  for (size_t S = 0; S < MapControlShapeColor.size(); ++S) {
    const String Prefix = Prefixes[S];
    MapControlShapeBorderColor[S] = GetAlphaColorValueByName(Shape, Prefix + u"BorderColor");
    MapControlShapeBorderWidth[S] = GetIntegerPropertyValue(Shape, Prefix + u"BorderWidth", 0);
    MapControlShapeColor[S] = GetAlphaColorValueByName(Shape, (Prefix.empty() ? String(u"Back") : Prefix) + u"Color");
  }
}

void TdxSkinInfo::InitializeLayoutViewElements() {
  TdxSkinControlGroup* G = GroupGrid;
  LayoutViewItem = GetElementByName(G, u"LayoutViewItem");
  static const char16_t* const Kinds[] = {u"LayoutViewGroup",     u"LayoutViewGroupWithoutBorders",
                                          u"LayoutViewTabbedGroup", u"LayoutViewRootGroup",
                                          u"LayoutViewRootGroupWithoutBorders", u"LayoutViewItem"};
  for (size_t T = 0; T < LayoutViewElementPadding.size(); ++T) {
    LayoutViewElementPadding[T] = GetRectPropertyByName(G, String(Kinds[T]) + u"Padding");
    LayoutViewElementSpacing[T] = GetRectPropertyByName(G, String(Kinds[T]) + u"Spacing");
  }
  LayoutViewRecordExpandButton = GetElementByName(G, u"LayoutViewRecordExpandButton");
  static const char16_t* const Records[] = {u"LayoutViewRecordTop", u"LayoutViewRecordBottom",
                                            u"LayoutViewRecordLeft", u"LayoutViewRecordRight", u"LayoutViewRecord"};
  static const char16_t* const Captions[] = {u"LayoutViewRecordCaptionTop", u"LayoutViewRecordCaptionBottom",
                                             u"LayoutViewRecordCaptionLeft", u"LayoutViewRecordCaptionRight", u""};
  for (int P = cxgpTop; P <= cxgpCenter; ++P) {
    LayoutViewRecordElements[size_t(P)] = GetElementByName(G, Records[P]);
    TdxSkinElement* Caption = GetElementByName(G, Captions[P], P != cxgpCenter);
    LayoutViewRecordCaptionElements[size_t(P)] = Caption;
    LayoutViewRecordCaptionTailSizes[size_t(P)] = GetIntegerPropertyByName(Caption, u"TailSize");
    LayoutViewRecordCaptionTextPadding[size_t(P)] = GetIntegerPropertyByName(Caption, u"TextPadding");
  }
}

// Last: reads the page control's header.
void TdxSkinInfo::InitializeColors() {
  BarDisabledTextColor = GetColorByName(GroupBars, u"DisabledTextColor");
  DockControlTabTextColor[false] = GetColorByName(GroupDocking, u"TabHeaderTextColor");
  DockControlTabTextColor[true] = GetColorByName(GroupDocking, u"TabHeaderTextColorActive");
  SchedulerNavigatorColor = GetColorByName(GroupScheduler, u"NavigatorColor");
  TabTextColor = GetColorByName(PageControlHeader, u"TextColor");
  TabTextColorActive = GetColorByName(PageControlHeader, u"TextColorSelected");
  TabTextColorDisabled = GetColorByName(PageControlHeader, u"TextColorDisabled");
  TabTextColorHot = GetColorByName(PageControlHeader, u"TextColorHot");
  HyperLinkTextColor = GetColorByName(GroupEditors, u"HyperLinkTextColor");
  static const char16_t* const Texts[] = {u"TextColor", u"TextDisabledColor", u"TextInactiveColor",
                                          u"TextReadOnlyColor"};
  static const char16_t* const Backgrounds[] = {u"BackgroundColor", u"BackgroundDisabledColor",
                                                u"BackgroundInactiveColor", u"BackgroundReadOnlyColor"};
  for (size_t K = 0; K < EditorTextColors.size(); ++K) {
    EditorTextColors[K] = GetColorByName(GroupEditors, Texts[K]);
    EditorBackgroundColors[K] = GetColorByName(GroupEditors, Backgrounds[K]);
  }
  // The skin's own colour list, each under its field's name.
  static const std::pair<TdxSkinColor* TdxSkinInfoFields::*, const char16_t*> SkinColors[] = {
      {&TdxSkinInfoFields::ContainerBorderColor, u"ContainerBorderColor"},
      {&TdxSkinInfoFields::ContainerHighlightBorderColor, u"ContainerHighlightBorderColor"},
      {&TdxSkinInfoFields::ContentColor, u"ContentColor"},
      {&TdxSkinInfoFields::ContentEvenColor, u"ContentEvenColor"},
      {&TdxSkinInfoFields::ContentOddColor, u"ContentOddColor"},
      {&TdxSkinInfoFields::ContentTextColor, u"ContentTextColor"},
      {&TdxSkinInfoFields::HeaderBackgroundColor, u"HeaderBackgroundColor"},
      {&TdxSkinInfoFields::HeaderBackgroundTextColor, u"HeaderBackgroundTextColor"},
      {&TdxSkinInfoFields::InactiveColor, u"InactiveColor"},
      {&TdxSkinInfoFields::InactiveTextColor, u"InactiveTextColor"},
      {&TdxSkinInfoFields::LayoutControlColor, u"LayoutControlColor"},
      {&TdxSkinInfoFields::SelectionColor, u"SelectionColor"},
      {&TdxSkinInfoFields::SelectionTextColor, u"SelectionTextColor"},
      {&TdxSkinInfoFields::TreeListGridLineColor, u"TreeListGridLineColor"},
      {&TdxSkinInfoFields::TreeListTreeLineColor, u"TreeListTreeLineColor"},
      {&TdxSkinInfoFields::SpreadSheetContentColor, u"SpreadSheetContentColor"},
      {&TdxSkinInfoFields::SpreadSheetContentTextColor, u"SpreadSheetContentTextColor"},
      {&TdxSkinInfoFields::SpreadSheetFrozenPaneSeparatorColor, u"SpreadSheetFrozenPaneSeparatorColor"},
      {&TdxSkinInfoFields::SpreadSheetSelectionColor, u"SpreadSheetSelectionColor"},
  };
  for (const auto& [Field, Name] : SkinColors) this->*Field = GetColorByName(Name);
  DockControlHideBarTextColor[false] = GetColorByName(u"DockControlHiddenBarTextColor");
  DockControlHideBarTextColor[true] = GetColorByName(u"DockControlHiddenBarTextHotColor");
}
