/*
 * Makes the built-in skins and the user skin available as look and feel painters, and lists their
 * modules for whoever starts the program's units. Each skin has a painter class and a module with
 * a start and a stop procedure. Starting a module does not register anything itself: it hands a
 * register and unregister pair to the units loader, and the register procedure builds the painter
 * from a resource and gives it to the painters manager. Stopping takes the pair back by its
 * unregister procedure. A change in the user skin refreshes the root look and feel.
 */
#include "dxSkinsModules.h"

#include "cxLookAndFeels.h"
#include "dxGDIPlusAPI.h"
#include "dxSkinWinEngine.h"

// An optional replacement for the GDI+ test. While it is empty, CheckGdiPlus is asked. It is read
// each time a painter is about to be registered, so it has to be set before that to have an
// effect.
std::function<bool()> dxSkinsCheckGdiPlus;

namespace {

bool GdiPlusAvailable() { return dxSkinsCheckGdiPlus ? dxSkinsCheckGdiPlus() : CheckGdiPlus(false); }

// A null name makes GetModuleHandleW return the handle of the program's executable, even when the
// call comes from a DLL. The skin resources must therefore be linked into the executable itself.
NativeUInt ProgramInstance() { return NativeUInt(GetModuleHandleW(nullptr)); }

void RegisterSkinPainter(TdxSkinLookAndFeelPainterClass APainterClass, const String& AResName) {
  // Without GDI+ the painter is not even created, so the skin's name stays unknown to the manager.
  if (!GdiPlusAvailable()) return;
  // The manager takes the painter in every case (a name taken frees it).
  cxLookAndFeelPaintersManager->Register(APainterClass.Create(AResName, ProgramInstance()));
}

// Tested directly: stopping must never make the manager.
void UnregisterSkinPainter(const String& AName) {
  if (cxLookAndFeelPaintersManager) cxLookAndFeelPaintersManager->Unregister(AName);
}

}  // namespace

// One skin module: its painter class answering the constant name, and the
// start and stop procedures handed to the units loader.
#define NV_SKIN_MODULE(ModuleName, ClassName, SkinName)                                            \
  class ClassName : public TdxSkinLookAndFeelPainter {                                             \
    NV_CLASS(ClassName, TdxSkinLookAndFeelPainter)                                                 \
   public:                                                                                         \
    String LookAndFeelName() override { return SkinName; }                                         \
  };                                                                                               \
  namespace ModuleName##Unit {                                                                     \
  void RegisterPainters() { RegisterSkinPainter(ClassOf<ClassName>(), SkinName); }                 \
  void UnregisterPainters() { UnregisterSkinPainter(SkinName); }                                   \
  void Initialization() { dxUnitsLoader()->AddUnit(&RegisterPainters, &UnregisterPainters); }      \
  void Finalization() { dxUnitsLoader()->RemoveUnit(&UnregisterPainters); }                        \
  }                                                                                                \
  const TdxModule ModuleName##Module = {u## #ModuleName, &ModuleName##Unit::Initialization,        \
                                        &ModuleName##Unit::Finalization};

// The first line, traced: it makes the class TdxSkinBlackPainter, the namespace dxSkinBlackUnit
// and the constant dxSkinBlackModule, whose name is "dxSkinBlack". The text "Black" has three
// uses: the resource to load, the answer of LookAndFeelName and the name to unregister, so one
// spelling has to fit all of them. It may differ from the module's name, as in dxSkinDarkRoom with
// "Darkroom" or dxSkinSpringTime with "Springtime". A new skin needs a line here and an entry in
// the Modules table.
NV_SKIN_MODULE(dxSkinBlack, TdxSkinBlackPainter, u"Black")
NV_SKIN_MODULE(dxSkinBlue, TdxSkinBluePainter, u"Blue")
NV_SKIN_MODULE(dxSkinBlueprint, TdxSkinBlueprintPainter, u"Blueprint")
NV_SKIN_MODULE(dxSkinCaramel, TdxSkinCaramelPainter, u"Caramel")
NV_SKIN_MODULE(dxSkinCoffee, TdxSkinCoffeePainter, u"Coffee")
NV_SKIN_MODULE(dxSkinDarkRoom, TdxSkinDarkroomPainter, u"Darkroom")
NV_SKIN_MODULE(dxSkinDarkSide, TdxSkinDarkSidePainter, u"DarkSide")
NV_SKIN_MODULE(dxSkinStudioDarkStyle, TdxSkinStudioDarkStylePainter, u"StudioDarkStyle")
NV_SKIN_MODULE(dxSkinStudioStyle, TdxSkinStudioStylePainter, u"StudioStyle")
NV_SKIN_MODULE(dxSkinFoggy, TdxSkinFoggyPainter, u"Foggy")
NV_SKIN_MODULE(dxSkinGlassOceans, TdxSkinGlassOceansPainter, u"GlassOceans")
NV_SKIN_MODULE(dxSkinHighContrast, TdxSkinHighContrastPainter, u"HighContrast")
NV_SKIN_MODULE(dxSkiniMaginary, TdxSkiniMaginaryPainter, u"iMaginary")
NV_SKIN_MODULE(dxSkinLilian, TdxSkinLilianPainter, u"Lilian")
NV_SKIN_MODULE(dxSkinLiquidSky, TdxSkinLiquidSkyPainter, u"LiquidSky")
NV_SKIN_MODULE(dxSkinLondonLiquidSky, TdxSkinLondonLiquidSkyPainter, u"LondonLiquidSky")
NV_SKIN_MODULE(dxSkinMcSkin, TdxSkinMcSkinPainter, u"McSkin")
NV_SKIN_MODULE(dxSkinMetropolis, TdxSkinMetropolisPainter, u"Metropolis")
NV_SKIN_MODULE(dxSkinMetropolisDark, TdxSkinMetropolisDarkPainter, u"MetropolisDark")
NV_SKIN_MODULE(dxSkinMoneyTwins, TdxSkinMoneyTwinsPainter, u"MoneyTwins")
NV_SKIN_MODULE(dxSkinOffice2007Black, TdxSkinOffice2007BlackPainter, u"Office2007Black")
NV_SKIN_MODULE(dxSkinOffice2007Blue, TdxSkinOffice2007BluePainter, u"Office2007Blue")
NV_SKIN_MODULE(dxSkinOffice2007Green, TdxSkinOffice2007GreenPainter, u"Office2007Green")
NV_SKIN_MODULE(dxSkinOffice2007Pink, TdxSkinOffice2007PinkPainter, u"Office2007Pink")
NV_SKIN_MODULE(dxSkinOffice2007Silver, TdxSkinOffice2007SilverPainter, u"Office2007Silver")
NV_SKIN_MODULE(dxSkinOffice2010Black, TdxSkinOffice2010BlackPainter, u"Office2010Black")
NV_SKIN_MODULE(dxSkinOffice2010Blue, TdxSkinOffice2010BluePainter, u"Office2010Blue")
NV_SKIN_MODULE(dxSkinOffice2010Silver, TdxSkinOffice2010SilverPainter, u"Office2010Silver")
NV_SKIN_MODULE(dxSkinOffice2013DarkGray, TdxSkinOffice2013DarkGrayPainter, u"Office2013DarkGray")
NV_SKIN_MODULE(dxSkinOffice2013LightGray, TdxSkinOffice2013LightGrayPainter, u"Office2013LightGray")
NV_SKIN_MODULE(dxSkinOffice2013White, TdxSkinOffice2013WhitePainter, u"Office2013White")
NV_SKIN_MODULE(dxSkinPumpkin, TdxSkinPumpkinPainter, u"Pumpkin")
NV_SKIN_MODULE(dxSkinSeven, TdxSkinSevenPainter, u"Seven")
NV_SKIN_MODULE(dxSkinSevenClassic, TdxSkinSevenClassicPainter, u"SevenClassic")
NV_SKIN_MODULE(dxSkinSharp, TdxSkinSharpPainter, u"Sharp")
NV_SKIN_MODULE(dxSkinSharpPlus, TdxSkinSharpPlusPainter, u"SharpPlus")
NV_SKIN_MODULE(dxSkinSilver, TdxSkinSilverPainter, u"Silver")
NV_SKIN_MODULE(dxSkinSpringTime, TdxSkinSpringtimePainter, u"Springtime")
NV_SKIN_MODULE(dxSkinStardust, TdxSkinStardustPainter, u"Stardust")
NV_SKIN_MODULE(dxSkinSummer2008, TdxSkinSummer2008Painter, u"Summer2008")
NV_SKIN_MODULE(dxSkinTheAsphaltWorld, TdxSkinTheAsphaltWorldPainter, u"TheAsphaltWorld")
NV_SKIN_MODULE(dxSkinValentine, TdxSkinValentinePainter, u"Valentine")
NV_SKIN_MODULE(dxSkinVS2010, TdxSkinVS2010Painter, u"VS2010")
NV_SKIN_MODULE(dxSkinWhiteprint, TdxSkinWhiteprintPainter, u"Whiteprint")
NV_SKIN_MODULE(dxSkinXmas2008Blue, TdxSkinXmas2008BluePainter, u"Xmas2008Blue")

#undef NV_SKIN_MODULE

// ---------------------------------------------------------------------------
// The user skin
void TdxSkinUserLookAndFeelPainterInfo::SkinChanged(TdxSkin* ASkin) {
  // The inherited method runs first so that the painter info has dealt with the new skin before
  // the refresh makes controls ask for it. The root look and feel can be absent, and then there is
  // nothing to refresh.
  inherited::SkinChanged(ASkin);
  if (TcxLookAndFeel* Root = RootLookAndFeel()) Root->Refresh();
}

TdxSkinLookAndFeelPainterInfoClass TdxSkinsUserSkinPainter::GetSkinInfoClass() {
  // This override is what links the painter to the info class above. Without it the painter would
  // use the default info, and a change of the user skin would not refresh the root look and feel.
  return ClassOf<TdxSkinUserLookAndFeelPainterInfo>();
}

namespace dxSkinsDefaultPaintersUnit {
// The text given here is the name of the resource that holds the skin's data. The built-in skins
// use one name for loading and removal, but the user skin uses two: it loads "DefaultUserSkinData"
// and is removed as "UserSkin".
void RegisterPainters() { RegisterSkinPainter(ClassOf<TdxSkinsUserSkinPainter>(), u"DefaultUserSkinData"); }
void UnregisterPainters() { UnregisterSkinPainter(u"UserSkin"); }
// Same arrangement as in the macro: the loader gets both procedures, and Finalization names only
// the second one to take the pair out again. The two calls must therefore pass the same unregister
// procedure.
void Initialization() { dxUnitsLoader()->AddUnit(&RegisterPainters, &UnregisterPainters); }
void Finalization() { dxUnitsLoader()->RemoveUnit(&UnregisterPainters); }
}  // namespace dxSkinsDefaultPaintersUnit
// Written out by hand because the macro cannot be used: this painter needs its own info class and
// has different names for loading and removal.
const TdxModule dxSkinsDefaultPaintersModule = {u"dxSkinsDefaultPainters",
                                                &dxSkinsDefaultPaintersUnit::Initialization,
                                                &dxSkinsDefaultPaintersUnit::Finalization};

namespace {
// The table holds addresses of the module constants, so each constant must be defined above it or
// declared in a header. A skin defined by the macro but left out here would compile and yet not be
// in the list that callers get. The user skin's module and the window engine's module stand after
// all the built-in skins.
const TdxModule* const Modules[] = {
    &dxSkinBlackModule,          &dxSkinBlueModule,          &dxSkinBlueprintModule,
    &dxSkinCaramelModule,        &dxSkinCoffeeModule,        &dxSkinDarkRoomModule,
    &dxSkinDarkSideModule,       &dxSkinStudioDarkStyleModule, &dxSkinStudioStyleModule,
    &dxSkinFoggyModule,          &dxSkinGlassOceansModule,   &dxSkinHighContrastModule,
    &dxSkiniMaginaryModule,      &dxSkinLilianModule,        &dxSkinLiquidSkyModule,
    &dxSkinLondonLiquidSkyModule, &dxSkinMcSkinModule,       &dxSkinMetropolisModule,
    &dxSkinMetropolisDarkModule, &dxSkinMoneyTwinsModule,    &dxSkinOffice2007BlackModule,
    &dxSkinOffice2007BlueModule, &dxSkinOffice2007GreenModule, &dxSkinOffice2007PinkModule,
    &dxSkinOffice2007SilverModule, &dxSkinOffice2010BlackModule, &dxSkinOffice2010BlueModule,
    &dxSkinOffice2010SilverModule, &dxSkinOffice2013DarkGrayModule, &dxSkinOffice2013LightGrayModule,
    &dxSkinOffice2013WhiteModule, &dxSkinPumpkinModule,      &dxSkinSevenModule,
    &dxSkinSevenClassicModule,   &dxSkinSharpModule,         &dxSkinSharpPlusModule,
    &dxSkinSilverModule,         &dxSkinSpringTimeModule,    &dxSkinStardustModule,
    &dxSkinSummer2008Module,     &dxSkinTheAsphaltWorldModule, &dxSkinValentineModule,
    &dxSkinVS2010Module,         &dxSkinWhiteprintModule,    &dxSkinXmas2008BlueModule,
    &dxSkinsDefaultPaintersModule,
    &dxSkinsWinEngineModule,
};
}  // namespace

// The span refers to the static table and copies nothing, so it stays valid while the program runs
// and callers have nothing to free.
std::span<const TdxModule* const> dxSkinsModules() { return Modules; }
