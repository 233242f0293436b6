// The portable framework core in one include. Headers by theme:
//   System.h    types, TSet, TObject, class references, New/Free, TEvent, interfaces
//   TypInfo.h   NV_ENUM, published-property tables
//   SysUtils.h  exceptions and their texts, Format, string/number/date helpers, files
//   Classes.h   TList, TStrings, streams, TPersistent, TComponent, collections,
//               class registry, form-description reader/writer
//   Variants.h  Variant
//   Bcd.h, SQLTimeStamp.h  decimal numbers and SQL time stamps, and their variant kinds
//
// HOW TO WRITE A FRAMEWORK CLASS
//
//   class TMyControl : public TComponent {
//     NV_CLASS(TMyControl, TComponent)     // first line: metaclass, ClassType, `inherited`
//    public:
//     // No C++ constructor or destructor bodies: members get default
//     // initialisers only. The factory calls the initialisation chain:
//     void Create(TComponent* AOwner) override {
//       inherited::Create(AOwner);         // parent first
//       FItems = New<TList>();             // virtual calls are safe here
//     }
//     void Destroy() override {            // finalisation chain
//       FreeAndNil(FItems);                 // (must tolerate a half-made object)
//       inherited::Destroy();              // parent last
//     }
//     Integer Width() const { return FWidth; }       // properties: accessor pairs
//     void SetWidth(Integer V);
//     TNotifyEvent OnChange;               // events: public members, documented names
//     static void Published(TPropertyTable& P) {     // what form descriptions may set
//       P.Property(u"Width", &TMyControl::Width, &TMyControl::SetWidth).SetDefault(0);
//       P.Property(u"OnChange", &TMyControl::OnChange, &TMyControl::OnChange);
//     }
//    private:
//     TList* FItems = nullptr;
//     Integer FWidth = 0;
//   };
//
//   auto* C = New<TMyControl>(Owner);      // or a class reference: Ref.Create(Owner)
//   C->OnChange = TNotifyEvent(this, &TForm1::Changed);
//   C->Free();                             // or let the owner free it
//   RegisterClass(TMyControl::StaticClass());  // at start-up, for form descriptions
//
// Rules. Objects are made only by New<T>(...) or a class reference's Create,
// and freed only by Free()/FreeAndNil/FreeObj or their owner; `new`, `delete`
// and stack instances abort with a message. New<T>(args...) calls T's
// Create(args...). TObject::Create() is not virtual: a family of classes made
// through class references declares its virtual Create once at its root
// (TComponent::Create(AOwner), TCollectionItem::Create(Collection); a ()
// family such as graphics declares `virtual void Create()`), descendants
// override it. Other constructors (TFileStream: Create(FileName, Mode)) are
// plain members. Hiding a parent's virtual Create with a new overload needs
// `using inherited::Create;`. Class-side virtual functions (called through a
// class reference without an instance) go in a nested metaclass:
//     struct TMeta : inherited::TMeta {
//       using inherited::TMeta::TMeta;
//       virtual TClass GetPropertiesClass() const;   // override in descendants' TMeta
//     };
// called as Ref->GetPropertiesClass() (Ref a TClassRef<T>) or ClassMeta()->...
// Published enumerations are declared with NV_ENUM(TAlign, alNone, alTop, ...);
// sets are TSet<TEnum>. Exceptions: one line NV_EXCEPTION(EMyError, Exception);
// raise with `throw EMyError(u"text")` or `throw EMyError(u"fmt %d", {N})`.
// Published methods for event binding: P.Method(u"FormCreate", &TForm1::FormCreate).
// try/finally around BeginUpdate/EndUpdate: WithUpdate(List, [&] { ... }).
// Windows code includes these headers, then <windows.h>, then #undefs the A/W
// macros that collide with framework names it calls (RegisterClass,
// GetObject, ...); the Windows part's headers do exactly that. The geometry
// records TPoint/TSize/TRect live in System.h.
#pragma once

#include "System.h"
#include "TypInfo.h"
#include "SysUtils.h"
#include "Classes.h"
#include "Variants.h"
#include "Bcd.h"
#include "SQLTimeStamp.h"
