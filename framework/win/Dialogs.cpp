// Message dialogs and file dialogs.
#include "Dialogs.h"

#include <commdlg.h>
#include <shobjidl.h>

#include <algorithm>

namespace {
// One row for each dialog button: the component name, the caption with its access key, and the
// modal result it gives.
struct TButtonKind {
  const char16_t* Name;
  const char16_t* Caption;
  TModalResult Result;
};
// Indexed by TMsgDlgBtn, so the rows must keep the order of that enumeration from mbYes to
// mbClose. Help carries mrNone and so has no answer of its own.
constexpr TButtonKind ButtonKinds[] = {
    {u"Yes", u"&Yes", mrYes},           {u"No", u"&No", mrNo},
    {u"OK", u"OK", mrOk},               {u"Cancel", u"Cancel", mrCancel},
    {u"Abort", u"&Abort", mrAbort},     {u"Retry", u"&Retry", mrRetry},
    {u"Ignore", u"&Ignore", mrIgnore},  {u"All", u"&All", mrAll},
    {u"NoToAll", u"N&o to All", mrNoToAll}, {u"YesToAll", u"Yes to &All", mrYesToAll},
    {u"Help", u"&Help", mrNone},        {u"Close", u"&Close", mrClose},
};
// This table and the icon table below are indexed by TMsgDlgType. A null entry means no fixed
// title, so the application's title is used, and no icon.
constexpr const char16_t* Captions[] = {u"Warning", u"Error", u"Information", u"Confirmation", nullptr};
const wchar_t* const IconIds[] = {IDI_EXCLAMATION, IDI_HAND, IDI_ASTERISK, IDI_QUESTION, nullptr};

// Measures text in the form's font (DT_CALCRECT).
TSize MeasureText(TFont* Font, const String& Text, Integer MaxWidth, UINT Flags) {
  // A screen DC is enough for measuring, so the form needs no window yet.
  HDC DC = GetDC(nullptr);
  HGDIOBJ Old = SelectObject(DC, Font->Handle());
  RECT R{0, 0, MaxWidth, 0};
  std::wstring T = StringToWide(Text);
  DrawTextW(DC, T.c_str(), -1, &R, DT_CALCRECT | Flags);
  // The old font must be back before the DC is released, because a font can't be deleted while it
  // is selected into a DC.
  SelectObject(DC, Old);
  ReleaseDC(nullptr, DC);
  return TSize{R.right, R.bottom};
}

// Allocation and construction are separate steps here, so a failure in CreateNew or
// AfterConstruction must hand the half-built object to AbandonConstruction before the exception
// goes on. The finished form has Application as its owner.
template <class T>
T* NewForm() {
  TObject* Obj = T::StaticClass()->NewInstance();
  auto* F = static_cast<T*>(Obj);
  try {
    F->CreateNew(Application);
    F->AfterConstruction();
  } catch (...) {
    nv::detail::AbandonConstruction(Obj);
    throw;
  }
  return F;
}
}  // namespace

// Takes the font that Windows uses for message boxes. Without a Screen, or when the query fails,
// the inherited font stays. CreateMessageDialog measures with this font, so it must be in place
// before the layout.
void TMessageForm::CreateNew(TComponent* AOwner, Integer Dummy) {
  inherited::CreateNew(AOwner, Dummy);
  if (Screen) {
    NONCLIENTMETRICSW NCM{};
    NCM.cbSize = sizeof NCM;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof NCM, &NCM, 0))
      Font()->SetHandle(CreateFontIndirectW(&NCM.lfMessageFont));
  }
}

TForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
  // The first of OK, Yes and Retry is taken: {mbYes, mbNo} gives Yes. For a set with none of them,
  // such as {mbClose}, the choice is a button that isn't shown, so no button becomes the default.
  TMsgDlgBtn Default = Buttons.Contains(mbOK) ? mbOK : Buttons.Contains(mbYes) ? mbYes : mbRetry;
  return CreateMessageDialog(Msg, DlgType, Buttons, Default);
}

// Builds the form in code: icon, text, then a centred row of buttons. Everything is measured first
// because the width of the form depends on both the text and the buttons. The caller frees the
// returned form; if a step fails, it is freed here.
TForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, TMsgDlgBtn DefaultButton) {
  Integer PPI = Screen ? Screen->PixelsPerInch() : 96;
  // Sizes are written for 96 pixels per inch and scaled with rounding: at 144, S(8) is 12 and
  // S(25) is 38.
  auto S = [PPI](Integer V) { return MulDiv(V, PPI, 96); };
  const Integer Margin = S(8), Spacing = S(10), ButtonGap = S(6), ButtonHeight = S(25), MinButtonWidth = S(75);
  // The button that answers Escape: Cancel before No before OK. {mbYes, mbNo} gives No; if none of
  // the three is shown, no button gets the role.
  TMsgDlgBtn CancelButton = Buttons.Contains(mbCancel) ? mbCancel
                            : Buttons.Contains(mbNo)   ? mbNo
                                                       : mbOK;
  auto* F = NewForm<TMessageForm>();
  try {
    F->SetBorderStyle(bsDialog);
    F->SetPosition(poScreenCenter);
    F->SetBiDiMode(Application && Application->MainForm() ? Application->MainForm()->BiDiMode() : bdLeftToRight);
    const char16_t* Title = Captions[DlgType];
    F->SetCaption(Title ? String(Title) : (Application ? Application->Title() : String()));

    Integer TextLeft = Margin;
    TImage* Image = nullptr;
    if (IconIds[DlgType]) {
      Image = New<TImage>(F);
      Image->SetName(u"Image");
      Image->SetParent(F);
      // LoadIconW returns a shared system icon that must not be destroyed, so the picture gets a
      // copy.
      if (HICON H = LoadIconW(nullptr, IconIds[DlgType])) Image->Picture()->Icon()->SetHandle(CopyIcon(H));
      Image->SetBounds(Margin, Margin, S(32), S(32));
      Image->SetStretch(true);
      TextLeft = Margin + S(32) + Spacing;
    }
    auto* Label = New<TLabel>(F);
    Label->SetName(u"Message");
    Label->SetParent(F);
    Label->SetWordWrap(true);
    Label->SetCaption(Msg);
    // An empty message is measured as one space to keep the height of a line. Text wraps at half
    // the screen, 960 on a screen 1920 wide, but never below 200 scaled pixels.
    TSize Text = MeasureText(F->Font(), Msg.empty() ? String(u" ") : Msg,
                             std::max<Integer>(S(200), (Screen ? Screen->Width() : 1024) / 2),
                             DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    // An ampersand in the message is shown as it is, in line with DT_NOPREFIX in the measurement
    // above.
    Label->SetShowAccelChar(false);
    Label->SetBounds(TextLeft, Margin, Text.cx, Text.cy);
    F->FMessage = Label;

    // Buttons share one width: the widest caption, at least the standard one.
    Integer ButtonWidth = MinButtonWidth, Count = 0;
    for (Integer B = mbYes; B <= mbClose; ++B)
      if (Buttons.Contains(TMsgDlgBtn(B))) {
        ++Count;
        // DT_NOPREFIX is left out here, so the ampersand of an access key adds no width. The 16
        // scaled pixels are the space around the caption.
        ButtonWidth = std::max(ButtonWidth, MeasureText(F->Font(), ButtonKinds[B].Caption, 1000, DT_SINGLELINE).cx + S(16));
      }
    // Three buttons of 75 with gaps of 6 take 3 * 75 + 2 * 6 = 237. The max keeps an empty button
    // set from giving a negative gap.
    Integer ButtonsWidth = Count * ButtonWidth + std::max(0, Count - 1) * ButtonGap;
    // Text shorter than the icon must not pull the buttons up into it, so the taller of the two
    // counts.
    Integer ContentBottom = Margin + std::max(Text.cy, Image ? S(32) : 0);
    // The wider of text and button row decides. At 96 per inch, text 100 wide beside an icon needs
    // 50 + 100 + 8 = 158, but three buttons of 75 need 237 + 16 = 253. The form is then 253 wide
    // and the row starts at 8.
    Integer ClientW = std::max(TextLeft + Text.cx + Margin, ButtonsWidth + 2 * Margin);
    Integer ButtonTop = ContentBottom + Spacing;
    Integer X = (ClientW - ButtonsWidth) / 2;
    for (Integer B = mbYes; B <= mbClose; ++B) {
      if (!Buttons.Contains(TMsgDlgBtn(B))) continue;
      auto* Btn = New<TButton>(F);
      Btn->SetName(ButtonKinds[B].Name);
      Btn->SetParent(F);
      Btn->SetCaption(ButtonKinds[B].Caption);
      Btn->SetModalResult(ButtonKinds[B].Result);
      if (TMsgDlgBtn(B) == DefaultButton) {
        Btn->SetDefault(true);
        // The default button also gets the focus when the form opens.
        F->SetActiveControl(Btn);
      }
      if (TMsgDlgBtn(B) == CancelButton) Btn->SetCancel(true);
      Btn->SetBounds(X, ButtonTop, ButtonWidth, ButtonHeight);
      X += ButtonWidth + ButtonGap;
    }
    F->SetClientSize(ClientW, ButtonTop + ButtonHeight + Margin);
  } catch (...) {
    F->Free();
    throw;
  }
  return F;
}

// The answer is the modal result of the button pressed, taken from the button table. TOwned frees
// the form on return, and also when ShowModal throws.
Integer MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx) {
  TOwned<TForm> F(CreateMessageDialog(Msg, DlgType, Buttons));
  F->SetHelpContext(HelpCtx);
  return F->ShowModal();
}

Integer MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx,
                   TMsgDlgBtn DefaultButton) {
  TOwned<TForm> F(CreateMessageDialog(Msg, DlgType, Buttons, DefaultButton));
  F->SetHelpContext(HelpCtx);
  return F->ShowModal();
}

// mtCustom selects the null table entries: the application's title and no icon.
void ShowMessage(const String& Msg) { MessageDlg(Msg, mtCustom, {mbOK}, 0); }

// ---------------------------------------------------------------------------
HWND DialogOwnerWindow() {
  // Tries the active form, then the main form, then the application's window. HandleAllocated is
  // asked first, so a form without a window is passed over instead of being chosen as owner.
  if (Screen && Screen->ActiveCustomForm() && Screen->ActiveCustomForm()->HandleAllocated())
    return Screen->ActiveCustomForm()->WindowHandle();
  if (Application && Application->MainForm() && Application->MainForm()->HandleAllocated())
    return Application->MainForm()->WindowHandle();
  return Application ? Application->Handle() : nullptr;
}

// Copies only from another file type item; a null source or one of another class goes to the
// inherited method.
void TFileTypeItem::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TFileTypeItem*>(Source)) {
    FDisplayName = S->FDisplayName;
    FFileMask = S->FFileMask;
    return;
  }
  inherited::Assign(Source);
}

void TFileTypeItem::Published(TPropertyTable& P) {
  P.Property(u"DisplayName", &TFileTypeItem::DisplayName, &TFileTypeItem::SetDisplayName);
  P.Property(u"FileMask", &TFileTypeItem::FileMask, &TFileTypeItem::SetFileMask);
}

void TFavoriteLinkItem::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TFavoriteLinkItem*>(Source)) {
    FLocation = S->FLocation;
    return;
  }
  inherited::Assign(Source);
}

void TFavoriteLinkItem::Published(TPropertyTable& P) {
  P.Property(u"Location", &TFavoriteLinkItem::Location, &TFavoriteLinkItem::SetLocation);
}

void TCustomFileDialog::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  // The item class given here is what lets Execute cast the collection's items to TFileTypeItem
  // without a check.
  FFileTypes = New<TOwnedCollection>(static_cast<TPersistent*>(this), ClassOf<TFileTypeItem>());
  FFavoriteLinks = New<TOwnedCollection>(static_cast<TPersistent*>(this), ClassOf<TFavoriteLinkItem>());
  FFiles = New<TStringList>();
}

void TCustomFileDialog::Destroy() {
  FreeAndNil(FFileTypes);
  FreeAndNil(FFavoriteLinks);
  FreeAndNil(FFiles);
  inherited::Destroy();
}

bool TCustomFileDialog::Execute() { return Execute(DialogOwnerWindow()); }

namespace {
// Holds one COM reference and releases it at the end of the scope, on early returns and exceptions
// too. The & operator hands out the raw slot without releasing what it holds, so use it only while
// empty. Don't copy one: both copies would release the same reference.
template <class I>
struct TComPtr {
  I* P = nullptr;
  ~TComPtr() {
    if (P) P->Release();
  }
  I** operator&() { return &P; }
  I* operator->() const { return P; }
  explicit operator bool() const { return P != nullptr; }
};

// The position in the table is the value of the option, so the table must follow the order of
// TFileDialogOption. Options 0 and 3, for instance, give FOS_OVERWRITEPROMPT and FOS_PICKFOLDERS.
DWORD ToFos(TFileDialogOptions O) {
  static const DWORD Map[] = {FOS_OVERWRITEPROMPT,  FOS_STRICTFILETYPES,  FOS_NOCHANGEDIR,
                              FOS_PICKFOLDERS,      FOS_FORCEFILESYSTEM,  FOS_ALLNONSTORAGEITEMS,
                              FOS_NOVALIDATE,       FOS_ALLOWMULTISELECT, FOS_PATHMUSTEXIST,
                              FOS_FILEMUSTEXIST,    FOS_CREATEPROMPT,     FOS_SHAREAWARE,
                              FOS_NOREADONLYRETURN, FOS_NOTESTFILECREATE, FOS_HIDEMRUPLACES,
                              FOS_HIDEPINNEDPLACES, FOS_NODEREFERENCELINKS, FOS_DONTADDTORECENT,
                              FOS_FORCESHOWHIDDEN,  FOS_DEFAULTNOMINIMODE, FOS_FORCEPREVIEWPANEON};
  DWORD R = 0;
  for (Integer I = 0; I <= Integer(fdoForcePreviewPaneOn); ++I)
    if (O.Contains(TFileDialogOption(I))) R |= Map[I];
  return R;
}

// Items without a file system path, such as virtual folders, give an empty string. The shell
// allocates the path, so it is copied and then freed with CoTaskMemFree.
String ItemPath(IShellItem* Item) {
  PWSTR Path = nullptr;
  if (FAILED(Item->GetDisplayName(SIGDN_FILESYSPATH, &Path)) || !Path) return String();
  String R(Path, Path + wcslen(Path));
  CoTaskMemFree(Path);
  return R;
}
}  // namespace

// Returns false when the user cancels, the dialog can't be made or an exception occurs. The
// calling thread must have COM initialised, or CoCreateInstance fails. The file name and list stay
// as they were until Show has succeeded.
bool TCustomFileDialog::Execute(HWND ParentWnd) {
  try {
    // Called before the properties are read, so a handler can still change the title, filters or
    // options of this run.
    if (OnExecute) OnExecute(this);
    TComPtr<IFileDialog> D;
    HRESULT Hr = SaveDialog() ? CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                                                 IID_IFileSaveDialog, reinterpret_cast<void**>(&D))
                              : CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                                 IID_IFileOpenDialog, reinterpret_cast<void**>(&D));
    if (FAILED(Hr) || !D) return false;
    DWORD Opts = 0;
    D->GetOptions(&Opts);
    // Added to the options the system starts with, so leaving one out of FOptions does not switch
    // off a system default.
    D->SetOptions(Opts | ToFos(FOptions));
    // An empty text leaves the system's own in place. The temporary wide string lives until the
    // end of the statement, long enough for the call.
    if (!FTitle.empty()) D->SetTitle(StringToWide(FTitle).c_str());
    if (!FOkButtonLabel.empty()) D->SetOkButtonLabel(StringToWide(FOkButtonLabel).c_str());
    // These own the text the filter entries point to. Both are complete before a pointer is taken,
    // because a growing vector can move its strings and leave the pointers dangling.
    std::vector<std::wstring> Names, Masks;
    for (Integer I = 0; I < FFileTypes->Count(); ++I) {
      auto* T = static_cast<TFileTypeItem*>(FFileTypes->Items(I));
      Names.push_back(StringToWide(T->DisplayName()));
      Masks.push_back(StringToWide(T->FileMask()));
    }
    if (!Names.empty()) {
      std::vector<COMDLG_FILTERSPEC> Filters;
      for (size_t I = 0; I < Names.size(); ++I) Filters.push_back({Names[I].c_str(), Masks[I].c_str()});
      D->SetFileTypes(UINT(Filters.size()), Filters.data());
      // Type indexes start at 1 here, so 0 or a negative value is raised to 1.
      D->SetFileTypeIndex(UINT(std::max(FFileTypeIndex, 1)));
    }
    if (!FDefaultExtension.empty()) D->SetDefaultExtension(StringToWide(FDefaultExtension).c_str());
    if (!FDefaultFolder.empty()) {
      TComPtr<IShellItem> Folder;
      // A folder that can't be resolved is skipped, and the dialog opens where it would have
      // without it.
      if (SUCCEEDED(SHCreateItemFromParsingName(StringToWide(FDefaultFolder).c_str(), nullptr, IID_IShellItem,
                                                reinterpret_cast<void**>(&Folder))))
        D->SetFolder(Folder.P);
    }
    // Only the name part goes into the edit box; a path in FFileName does not choose the folder.
    if (!FFileName.empty()) D->SetFileName(StringToWide(ExtractFileName(FFileName)).c_str());
    // Cancelling comes back as an error code rather than S_OK, so it ends here with the earlier
    // results kept.
    if (D->Show(ParentWnd) != S_OK) return false;
    FFiles->Clear();
    if (!SaveDialog() && FOptions.Contains(fdoAllowMultiSelect)) {
      TComPtr<IShellItemArray> Items;
      // The downcast holds because a dialog that isn't for saving was created through the
      // IFileOpenDialog interface.
      if (SUCCEEDED(static_cast<IFileOpenDialog*>(D.P)->GetResults(&Items))) {
        DWORD N = 0;
        Items->GetCount(&N);
        for (DWORD I = 0; I < N; ++I) {
          TComPtr<IShellItem> Item;
          if (SUCCEEDED(Items->GetItemAt(I, &Item))) FFiles->Add(ItemPath(Item.P));
        }
      }
    }
    TComPtr<IShellItem> Result;
    // When no single result is available, the first entry of the list stands in. With a single
    // result the list is filled from it if still empty, so both ways leave at least one entry in
    // FFiles.
    if (FAILED(D->GetResult(&Result)) || !Result) {
      if (FFiles->Count() == 0) return false;
      FFileName = FFiles->Strings(0);
    } else {
      FFileName = ItemPath(Result.P);
      if (FFiles->Count() == 0) FFiles->Add(FFileName);
    }
    UINT TypeIndex = 0;
    if (SUCCEEDED(D->GetFileTypeIndex(&TypeIndex))) FFileTypeIndex = Integer(TypeIndex);
    // A chosen item without a file system path leaves the name empty and counts as no choice.
    return !FFileName.empty();
  } catch (...) {
    // Exceptions from OnExecute end here too: they are reported and the caller just sees false.
    HandleCallbackException(this);
    return false;
  }
}

void TCustomFileDialog::Published(TPropertyTable& P) {
  P.Property(u"Options", &TCustomFileDialog::Options, &TCustomFileDialog::SetOptions)
      .SetDefault(Int64(TFileDialogOptions{fdoPathMustExist, fdoFileMustExist}.Bits()));
  P.Property(u"FileTypes", &TCustomFileDialog::FileTypes, &TCustomFileDialog::SetFileTypes);
  P.Property(u"FavoriteLinks", &TCustomFileDialog::FavoriteLinks, &TCustomFileDialog::SetFavoriteLinks);
  P.Property(u"FileTypeIndex", &TCustomFileDialog::FileTypeIndex, &TCustomFileDialog::SetFileTypeIndex).SetDefault(1);
  P.Property(u"FileName", &TCustomFileDialog::FileName, &TCustomFileDialog::SetFileName);
  P.Property(u"DefaultFolder", &TCustomFileDialog::DefaultFolder, &TCustomFileDialog::SetDefaultFolder);
  P.Property(u"DefaultExtension", &TCustomFileDialog::DefaultExtension, &TCustomFileDialog::SetDefaultExtension);
  P.Property(u"Title", &TCustomFileDialog::Title, &TCustomFileDialog::SetTitle);
  P.Property(u"OkButtonLabel", &TCustomFileDialog::OkButtonLabel, &TCustomFileDialog::SetOkButtonLabel);
  P.Property(u"OnExecute", &TCustomFileDialog::OnExecute, &TCustomFileDialog::OnExecute);
}

// ---------------------------------------------------------------------------
void TOpenDialog::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FFiles = New<TStringList>();
}

void TOpenDialog::Destroy() {
  FreeAndNil(FFiles);
  inherited::Destroy();
}

// Fills the system structure from the properties, runs the open or save dialog and splits the
// returned buffer into file names. Properties are written only after the dialog succeeds.
bool TOpenDialog::Execute() {
  // "Name|mask|Name|mask" becomes the system's double-zero list.
  std::wstring Filter = StringToWide(FFilter);
  for (wchar_t& C : Filter)
    if (C == L'|') C = L'\0';
  // Together these end the last mask and the whole list: "Text|*.txt" becomes Text, zero, *.txt,
  // zero, zero.
  Filter.push_back(L'\0');
  Filter.push_back(L'\0');
  // The buffer carries the initial name in and every selected name out, so it is large. A
  // selection that doesn't fit makes the call fail and returns false.
  std::vector<wchar_t> Buf(32768, L'\0');
  // The structure stores only pointers, so these strings need names and must live until the dialog
  // returns.
  std::wstring Initial = StringToWide(FFileName), Dir = StringToWide(FInitialDir);
  std::wstring Ext = StringToWide(FDefaultExt), Title = StringToWide(FTitle);
  // Copies at most one character less than the buffer holds, so the name stays terminated.
  std::copy_n(Initial.begin(), std::min(Initial.size(), Buf.size() - 1), Buf.begin());
  OPENFILENAMEW Ofn{};
  Ofn.lStructSize = sizeof Ofn;
  Ofn.hwndOwner = DialogOwnerWindow();
  Ofn.lpstrFilter = FFilter.empty() ? nullptr : Filter.c_str();
  Ofn.nFilterIndex = DWORD(FFilterIndex);
  Ofn.lpstrFile = Buf.data();
  Ofn.nMaxFile = DWORD(Buf.size());
  Ofn.lpstrInitialDir = Dir.empty() ? nullptr : Dir.c_str();
  Ofn.lpstrTitle = Title.empty() ? nullptr : Title.c_str();
  Ofn.lpstrDefExt = Ext.empty() ? nullptr : Ext.c_str();
  // Indexed by TOpenOption, so the order must match that enumeration. The 0 keeps the later
  // entries in place and adds no flag.
  static const DWORD Map[] = {OFN_READONLY,        OFN_OVERWRITEPROMPT,   OFN_HIDEREADONLY,    OFN_NOCHANGEDIR,
                              OFN_SHOWHELP,        OFN_NOVALIDATE,        OFN_ALLOWMULTISELECT, OFN_EXTENSIONDIFFERENT,
                              OFN_PATHMUSTEXIST,   OFN_FILEMUSTEXIST,     OFN_CREATEPROMPT,    OFN_SHAREAWARE,
                              OFN_NOREADONLYRETURN, OFN_NOTESTFILECREATE, OFN_NONETWORKBUTTON, OFN_NOLONGNAMES,
                              0,                   OFN_NODEREFERENCELINKS, OFN_ENABLEINCLUDENOTIFY, OFN_ENABLESIZING,
                              OFN_DONTADDTORECENT, OFN_FORCESHOWHIDDEN};
  for (Integer I = 0; I <= Integer(ofForceShowHidden); ++I)
    if (FOptions.Contains(TOpenOption(I))) Ofn.Flags |= Map[I];
  // The parsing below needs this: with multiple selection, Explorer-style dialogs separate names
  // by zeros, the old style by spaces.
  Ofn.Flags |= OFN_EXPLORER;
  BOOL Ok = SaveDialog() ? GetSaveFileNameW(&Ofn) : GetOpenFileNameW(&Ofn);
  if (!Ok) return false;
  FFilterIndex = Integer(Ofn.nFilterIndex);
  FFiles->Clear();
  const wchar_t* P = Buf.data();
  String First(P, P + wcslen(P));
  P += wcslen(P) + 1;
  // Several files come back as the folder followed by bare names: C:\Dir, a.txt, b.txt. One file
  // comes back as a full path with an empty string after it, even when multiple selection is
  // allowed, and takes the other branch.
  if ((Ofn.Flags & OFN_ALLOWMULTISELECT) && *P) {
    while (*P) {
      FFiles->Add(IncludeTrailingPathDelimiter(First) + String(P, P + wcslen(P)));
      P += wcslen(P) + 1;
    }
    FFileName = FFiles->Strings(0);
  } else {
    FFileName = First;
    FFiles->Add(First);
  }
  return true;
}

void TOpenDialog::Published(TPropertyTable& P) {
  P.Property(u"FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName);
  P.Property(u"Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter);
  P.Property(u"FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex).SetDefault(1);
  P.Property(u"InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir);
  P.Property(u"DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt);
  P.Property(u"Title", &TOpenDialog::Title, &TOpenDialog::SetTitle);
  P.Property(u"Options", &TOpenDialog::Options, &TOpenDialog::SetOptions)
      .SetDefault(Int64(TOpenOptions{ofHideReadOnly, ofEnableSizing}.Bits()));
}

void TOpenPictureDialog::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  // Set after the inherited Create as a starting value; a later SetFilter replaces it.
  SetFilter(GraphicFilter(ClassOf<TGraphic>()));
}

void TSavePictureDialog::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  SetFilter(GraphicFilter(ClassOf<TGraphic>()));
}
