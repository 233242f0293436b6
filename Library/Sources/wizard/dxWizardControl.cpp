/*
 * Binds the published property names of the wizard control and its page to their getters and
 * setters, and registers both classes at start-up so that forms can create them by name. The two
 * Published functions fill a property table with accessors, many of them inherited. The module
 * record at the end carries the start-up and shut-down routines, and dxWizardControlModules hands
 * out the module list.
 */
#include "dxWizardControl.h"

#include "dxWizardControlStrs.h"

void TdxWizardControlPage::Published(TPropertyTable& P) {
  using C = TdxWizardControlCustomPage;
  // The control places its pages.
  P.Property(u"Left", &TControl::Left, &TControl::SetLeft).Stored(false);
  P.Property(u"Top", &TControl::Top, &TControl::SetTop).Stored(false);
  P.Property(u"Width", &TControl::Width, &TControl::SetWidth).Stored(false);
  P.Property(u"Height", &TControl::Height, &TControl::SetHeight).Stored(false);
  // The colour follows the wizard's painter: derived, never the user's.
  P.Property(u"Color", &TControl::Color, &TControl::SetColor).SetIdents(ColorIdents()).Stored(false);
  P.Property(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Stored(false);
  P.Property(u"Header", &C::Header, &C::SetHeader);
  P.Property(u"OptionsSize", &C::OptionsSize, &C::SetOptionsSize);
  // Not stored, although it can be set through the table like the other properties.
  P.Property(u"PageIndex", &C::PageIndex, &C::SetPageIndex).Stored(false);
  P.Property(u"PageVisible", &C::PageVisible, &C::SetPageVisible).SetDefault(1);
  P.Property(u"Watermark", &C::Watermark, &C::SetWatermark);
}

void TdxWizardControl::Published(TPropertyTable& P) {
  using C = TdxCustomWizardControl;
  P.Property(u"ActivePage", &C::ActivePage, &C::SetActivePage).Stored(false);
  // With alClient the animation controller's GetAutoSize answers false, so a control left at this
  // default is not resized between pages.
  P.Property(u"Align", &TControl::Align, &TControl::SetAlign).SetDefault(alClient);
  P.Property(u"Buttons", &C::Buttons, &C::SetButtons);
  P.Property(u"Header", &C::Header, &C::SetHeader);
  P.Property(u"InfoPanel", &C::InfoPanel, &C::SetInfoPanel);
  P.Property(u"LookAndFeel", &TcxControl::LookAndFeel, &TcxControl::SetLookAndFeel);
  P.Property(u"OptionsAnimate", &C::OptionsAnimate, &C::SetOptionsAnimate);
  P.Property(u"OptionsViewStyleAero", &C::OptionsViewStyleAero, &C::SetOptionsViewStyleAero);
  P.Property(u"ViewStyle", &C::ViewStyle, &C::SetViewStyle).SetDefault(wcvsWizard97);
  P.Property(u"Watermark", &C::Watermark, &C::SetWatermark);
  P.Property(u"OnButtonClick", &C::OnButtonClick, &C::SetOnButtonClick);
  P.Property(u"OnInfoPanelClick", &C::OnInfoPanelClick, &C::SetOnInfoPanelClick);
  P.Property(u"OnPageChanged", &C::OnPageChanged, &C::SetOnPageChanged);
  P.Property(u"OnPageChanging", &C::OnPageChanging, &C::SetOnPageChanging);
}

namespace {
void dxWizardControlInitialization() { RegisterClasses({TdxWizardControl::StaticClass(), TdxWizardControlPage::StaticClass()}); }
void dxWizardControlFinalization() {}

// The order matters: the strings module comes before the control module, so its start-up can run
// first. The array is static, so the span returned below stays valid after the call.
const TdxModule* const Modules[] = {&dxWizardControlStrsModule, &dxWizardControlModule};
}  // namespace

const TdxModule dxWizardControlModule = {u"dxWizardControl", &dxWizardControlInitialization, &dxWizardControlFinalization};

std::span<const TdxModule* const> dxWizardControlModules() { return Modules; }
