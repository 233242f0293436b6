// Look-and-feel objects: a control's Kind, NativeStyle and SkinName, each
// assigned here or taken from the master chain up to the one root, the
// painter those values pick, and the listeners told of changes. Also the
// controller component that sets the root, and the hidden window that fans
// system colour changes out to notifiers.
// GUI thread only.
#pragma once

#include "cxLookAndFeelPainters.h"

#include "dxThemeManager.h"

class TcxLookAndFeel;

struct TcxLookAndFeelData {
  TcxLookAndFeelKind Kind = cxDefaultLookAndFeelKind;
  bool NativeStyle = cxDefaultLookAndFeelNativeStyle;
  String SkinName;
  bool UseSkins = cxDefaultUseSkins;
};

using TcxLookAndFeelChangedEvent = TEvent<void(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues)>;

class IcxLookAndFeelNotificationListener : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{205538BF-F19E-4285-B11F-B182D9635881}");
  virtual TObject* GetObject() = 0;
  virtual void MasterLookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) = 0;
  virtual void MasterLookAndFeelDestroying(TcxLookAndFeel* Sender) = 0;
};

class IcxLookAndFeelNotificationListener2 : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{392FC2E2-3F2A-4885-B9E6-43982962F475}");
  virtual void MasterLookAndFeelBeginChange() = 0;
  virtual void MasterLookAndFeelEndChange() = 0;
};

// A control that answers the look and feel it paints with.
class IcxLookAndFeelContainer : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{8D1E4C1B-A03A-4981-AEE3-31ECEF17EE07}");
  virtual TcxLookAndFeel* GetLookAndFeelValue() = 0;
};

// Skinnable controls; the second form may refuse skinning.
class IdxSkinSupport : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{EF3FF483-9B69-46DF-95A4-D3A3810F63A5}");
};
class IdxSkinSupport2 : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{01C435BA-7DA1-44A4-BE8B-BCE9CE0562AB}");
  virtual bool IsSkinnable() = 0;
};

// ---------------------------------------------------------------------------
// System colour changes.

class TcxSystemPaletteChangedNotifier : public TObject {
  NV_CLASS(TcxSystemPaletteChangedNotifier, TObject)
 public:
  // Registers with the shared system-colour window, which it keeps alive.
  virtual void Create(bool AIsPrimary = false);
  void Destroy() override;
  virtual void DoChanged();
  bool IsPrimary() const { return FIsPrimary; }
  TNotifyEvent OnSystemPaletteChanged;

 private:
  bool FIsPrimary = false;
};

// The hidden window: on WM_SYSCOLORCHANGE it refreshes the Office 2003
// colours, then calls the primary notifiers, then the others, each list last
// to first.
class TcxSystemPaletteChangedListener : public TObject {
  NV_CLASS(TcxSystemPaletteChangedListener, TObject)
 public:
  virtual void Create();
  void Destroy() override;
  void AddNotifier(TcxSystemPaletteChangedNotifier* ANotifier, bool AIsPrimary);
  void RemoveNotifier(TcxSystemPaletteChangedNotifier* ANotifier, bool AIsPrimary);
  HWND WindowHandle() const { return FWindowHandle; }

 protected:
  virtual void DoChange();

 private:
  void WndProc(TMessage& Msg);
  HWND FWindowHandle = nullptr;
  TList* FNotifierList = nullptr;
  TList* FPrimaryNotifierList = nullptr;
  bool FOffice11ColorsCreated = false;
};

void AddRefSystemPaletteChangedListener();
void ReleaseRefSystemPaletteChangedListener();
// The shared listener while a notifier exists, else nil.
TcxSystemPaletteChangedListener* cxSystemPaletteChangedListener();

// ---------------------------------------------------------------------------
// Look and feel.

class TcxLookAndFeel : public TcxInterfacedPersistent,
                       public IcxLookAndFeelNotificationListener,
                       public IcxLookAndFeelNotificationListener2 {
  NV_CLASS(TcxLookAndFeel, TcxInterfacedPersistent)
 public:
  void Create(TPersistent* AOwner) override;
  void Destroy() override;

  // Another look and feel: its assigned values and its master.
  void Assign(TPersistent* Source) override;
  void BeginUpdate();
  void EndUpdate();
  // Re-resolves and tells of all three values.
  void Refresh();
  // Forgets the assigned values; the root also returns the global switches
  // to their defaults.
  void Reset();
  void SetStyle(TcxLookAndFeelStyle Value);

  void AddChangeListener(TObject* AListener);
  void RemoveChangeListener(TObject* AListener);

  // The painter for a part that needs those visual-style classes.
  TcxCustomLookAndFeelPainter* GetAvailablePainter(TdxThemedObjectType ANeededThemedObjectType);
  virtual TcxCustomLookAndFeelPainter* GetAvailablePainter(TdxThemedObjectTypes ANeededThemedObjectTypes = {});

  // IcxLookAndFeelNotificationListener, IcxLookAndFeelNotificationListener2
  TObject* GetObject() override { return this; }
  void MasterLookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) override;
  void MasterLookAndFeelDestroying(TcxLookAndFeel* Sender) override;
  void MasterLookAndFeelBeginChange() override;
  void MasterLookAndFeelEndChange() override;

  // A painter was registered or removed: every look and feel of the tree
  // re-resolves whatever it has assigned, and tells its listeners when its
  // painter changed.
  void PaintersChanged();

  TcxLookAndFeelStyle ActiveStyle() { return GetActiveStyle(); }
  TcxLookAndFeelValues AssignedValues() const { return FAssignedValues; }
  void SetAssignedValues(TcxLookAndFeelValues Value);
  TcxLookAndFeelKind Kind() const { return GetKind(); }
  void SetKind(TcxLookAndFeelKind Value);
  bool NativeStyle() const { return GetNativeStyle(); }
  void SetNativeStyle(bool Value);
  const String& SkinName() const { return GetSkinName(); }
  void SetSkinName(const String& Value);
  TcxLookAndFeel* MasterLookAndFeel() const { return GetMasterLookAndFeel(); }
  void SetMasterLookAndFeel(TcxLookAndFeel* Value);
  TcxCustomLookAndFeelPainter* Painter() const { return FPainter; }
  TcxCustomLookAndFeelPainter* SkinPainter() const { return FSkinPainter; }
  bool IsRootLookAndFeel() const { return FIsRootLookAndFeel; }
  Integer ChangeListenerCount() const { return Integer(FChangeListenerList.size()); }
  TObject* ChangeListeners(Integer AIndex) const { return FChangeListenerList[size_t(AIndex)]; }

  bool IsKindStored() const { return FAssignedValues.Contains(lfvKind); }
  bool IsNativeStyleStored() const { return FAssignedValues.Contains(lfvNativeStyle); }
  bool IsSkinNameStored() const { return FAssignedValues.Contains(lfvSkinName); }

  TcxLookAndFeelChangedEvent OnChanged;
  TNotifyEvent OnMasterBeginChange;
  TNotifyEvent OnMasterEndChange;

  static void Published(TPropertyTable& P);
  void DefineProperties(TFiler* Filer) override;

 protected:
  virtual TcxCustomLookAndFeelPainter* GetSkinPainter(const String& ASkinName);
  virtual void InitializeCurrentState();
  virtual void InitializePainter();
  virtual TcxLookAndFeelKind InternalGetKind();
  virtual bool InternalGetNativeStyle();
  virtual String InternalGetSkinName();
  virtual TcxCustomLookAndFeelPainter* InternalGetSkinPainter();
  virtual void SystemPaletteChanged();

  void Changed(TcxLookAndFeelValues AChangedValues);
  void DoMasterLookAndFeelChanged(TcxLookAndFeelValues AChangedValues);
  void DoMasterLookAndFeelDestroying();
  TcxLookAndFeelStyle GetActiveStyle();
  TcxLookAndFeelKind GetDefaultKind();
  bool GetDefaultNativeStyle();
  String GetDefaultSkinName();
  TcxCustomLookAndFeelPainter* GetDefaultSkinPainter();
  TcxLookAndFeelKind GetKind() const { return FCurrentState.Kind; }
  bool GetNativeStyle() const { return FCurrentState.NativeStyle; }
  const String& GetSkinName() const { return FCurrentState.SkinName; }
  TcxLookAndFeel* GetMasterLookAndFeel() const;
  void SaveState();
  void CheckStateChanges();

 private:
  friend void LookAndFeelsInitialization();
  void SystemPaletteChangedHandler(TObject* Sender);
  void ReadSkinName(TReader* Reader);
  void WriteSkinName(TWriter* Writer);
  // Steps 5 and 6 of a change: gather while locked, else tell.
  void NotifyChanged(TcxLookAndFeelValues AChangedValues);
  bool IsListening(TObject* AListener) const;

  TcxLookAndFeelValues FAssignedValues;
  TcxLookAndFeelValues FChangedValues;
  std::vector<TObject*> FChangeListenerList;
  TcxLookAndFeelData FCurrentState;
  TcxLookAndFeelData FData;
  bool FIsDestruction = false;
  bool FIsRootLookAndFeel = false;
  TcxLookAndFeel* FMasterLookAndFeel = nullptr;
  TcxCustomLookAndFeelPainter* FPainter = nullptr;
  TcxCustomLookAndFeelPainter* FSkinPainter = nullptr;
  TcxLookAndFeelData FPrevState;
  TcxSystemPaletteChangedNotifier* FSystemPaletteChangedNotifier = nullptr;
  Integer FUpdateLockCount = 0;
};

// ---------------------------------------------------------------------------
// The component a form places to set the root look and feel. When the last
// controller goes, the root returns to its defaults.
class TcxLookAndFeelController : public TcxCustomComponent, public IcxLookAndFeelNotificationListener {
  NV_CLASS(TcxLookAndFeelController, TcxCustomComponent)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  void BeginUpdate();
  void EndUpdate();
  virtual void Reset();

  TcxLookAndFeelKind Kind() const;
  void SetKind(TcxLookAndFeelKind Value);
  bool NativeStyle() const;
  void SetNativeStyle(bool Value);
  String SkinName() const;
  void SetSkinName(const String& Value);
  bool TouchMode() const { return GetTouchMode(); }
  void SetTouchMode(bool Value);
  bool IsSkinNameStored() const { return !SkinName().empty(); }

  TObject* GetObject() override { return this; }
  void MasterLookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) override;
  void MasterLookAndFeelDestroying(TcxLookAndFeel* Sender) override;

  static void Published(TPropertyTable& P);

 private:
  bool GetTouchMode() const;
};

// ---------------------------------------------------------------------------
// Globals.
extern bool cxUseSkins;
extern bool cxIsTouchModeEnabled;
inline const String cxDefaultLookAndFeelSkinName;
// Number of controllers listening to the root.
extern Integer FLookAndFeelControllerCount;

// nil before the look-and-feel module starts and after it stops.
TcxLookAndFeel* RootLookAndFeel();

using TcxClassSupportsSkinProc = bool (*)(TPersistent* AObject);
extern TcxClassSupportsSkinProc ClassSupportsSkinProc;
bool ClassSupportsSkinHandler(TPersistent* AObject);

extern const TdxModule cxLookAndFeelsModule;
