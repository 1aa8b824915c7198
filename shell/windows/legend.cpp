/*
 * Edits how vectors, symbols and cylinders are drawn, working on the Config of the bound document.
 * BindModel attaches the document and fills the controls through CfgToPanel; PanelToCfg copies
 * them back for both the refresh and the save button. Refresh leaves the dialog open and may
 * redraw the caller, while save closes it. As the input is only ticks and radio buttons, nothing
 * has to be parsed and taking the settings cannot be refused.
 */
#include "shell/windows/legend.h"

#include "model/model_document.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "shell/windows/program_state.h"
#include "texts/lang_text.h"

TLegend* LegendForm(const ProgramState& state) { return dynamic_cast<TLegend*>(state.LegendOpen.Window()); }

TLegend::TLegend(QWidget* owner, ProgramState& state) : DisplayToolsDialog(owner, state, &ProgramState::LegendOpen) {
  setObjectName(QStringLiteral("TLegend"));
  UseFormFont(this);
  setFixedSize(356, 318);
  // Rows are 22 apart, from 8 to 162. The last ends at 182, just above the cylinder frame at 186.
  auto check = [this](const char* name, int top) {
    auto* c = new CheckBox(this);
    c->setObjectName(QString::fromLatin1(name));
    c->SetBounds(10, top, 336, 20);
    return c;
  };
  PrimTextVectors = check("PrimTextVectors", 8);
  Arg_CB = check("Arg_CB", 30);
  Fun_CB = check("Fun_CB", 52);
  Sv_CB = check("Sv_CB", 74);
  Svi_CB = check("Svi_CB", 96);
  Str_Sh_SB = check("Str_Sh_SB", 118);
  Cyl_Col_On = check("Cyl_Col_On", 140);
  Cyl_view_joint = check("Cyl_view_joint", 162);
  CylinderFrame = new GroupBox(this);
  CylinderFrame->SetBounds(10, 186, 336, 86);
  // The three style buttons are children of the frame, so they form one group of their own and
  // their positions count from the frame's corner.
  RB_Cylinder = new RadioButton(CylinderFrame, "RB_Cylinder");
  RB_Cylinder->setObjectName(QStringLiteral("RB_Cylinder"));
  RB_Cylinder->SetBounds(10, 12, 316, 20);
  RB_ICE = new RadioButton(CylinderFrame, "RB_ICE");
  RB_ICE->setObjectName(QStringLiteral("RB_ICE"));
  RB_ICE->SetBounds(10, 36, 316, 20);
  RB_Spring = new RadioButton(CylinderFrame, "RB_Spring");
  RB_Spring->setObjectName(QStringLiteral("RB_Spring"));
  RB_Spring->SetBounds(10, 60, 316, 20);
  // Lefts of 10, 125 and 240 with a width of 106 leave gaps of 9 and end at 346, a margin of 10 in
  // the width of 356.
  auto button = [this](const char* name, int left) {
    auto* b = new PushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->SetBounds(left, 282, 106, 26);
    return b;
  };
  Button1 = button("Button1", 10);
  CFG_VELT = button("CFG_VELT", 125);
  Esc_arg = button("Esc_arg", 240);
  Button1->OnClick = [this] { Button1Click(); };
  CFG_VELT->OnClick = [this] { CFG_VELTClick(); };
  Esc_arg->OnClick = [this] { Esc_argClick(); };
  Local_Interface_001();
}

void TLegend::Local_Interface_001() {
  SetCaption(Text(631010));
  PrimTextVectors->SetCaption(Text(631000));
  Arg_CB->SetCaption(Text(631001));
  Fun_CB->SetCaption(Text(631002));
  Sv_CB->SetCaption(Text(631003));
  Svi_CB->SetCaption(Text(631004));
  Str_Sh_SB->SetCaption(Text(631015));
  Cyl_Col_On->SetCaption(Text(631016));
  Cyl_view_joint->SetCaption(Text(631017));
  RB_Cylinder->SetCaption(Text(631018));
  RB_ICE->SetCaption(Text(631019));
  RB_Spring->SetCaption(Text(631020));
  Button1->SetCaption(Text(3201));
  CFG_VELT->SetCaption(Text(991));
  Esc_arg->SetCaption(Text(992));
}

void TLegend::BindModel(const DisplayToolsBinding& binding) {
  // Comes before CfgToPanel, which needs the document. Button1 is handed over as the refresh
  // button of this dialog.
  BindWithRefresh(binding, Button1);
  CfgToPanel();
}

WindowFlag TLegend::CallerFlag(int code) const { return LegendCallerFlag(code); }
SpeedButton* TLegend::CallerButton(DisplayToolsCaller& caller) const { return caller.LegendButton(); }

void TLegend::CfgToPanel() {
  if (!Binding().document) return;
  const ModelConfig& c = Binding().document->Config;
  // Any value but 0 shows as ticked, and PanelToCfg writes it back as 1: a stored 3 becomes 1
  // after a save.
  PrimTextVectors->SetChecked(c.CfgSimpleVectorLabels != 0);
  Arg_CB->SetChecked(c.CfgShowArguments != 0);
  Fun_CB->SetChecked(c.CfgShowContourFunctions != 0);
  Sv_CB->SetChecked(c.CfgShowVectorLinks != 0);
  Svi_CB->SetChecked(c.CfgShowGears != 0);
  Str_Sh_SB->SetChecked(c.CfgStructuralScheme != 0);
  Cyl_Col_On->SetChecked(c.CfgCylinderHighlight != 0);
  Cyl_view_joint->SetChecked(c.CfgCylinderFrame != 0);
  // Styles 0, 1 and 2 each match one button; another value matches none.
  RB_Cylinder->SetChecked(c.CfgCylinderStyle == 0);
  RB_ICE->SetChecked(c.CfgCylinderStyle == 1);
  RB_Spring->SetChecked(c.CfgCylinderStyle == 2);
}

void TLegend::PanelToCfg() {
  if (!Binding().document) return;
  ModelConfig& c = Binding().document->Config;
  c.CfgSimpleVectorLabels = PrimTextVectors->Checked() ? 1 : 0;
  c.CfgShowArguments = Arg_CB->Checked() ? 1 : 0;
  c.CfgShowContourFunctions = Fun_CB->Checked() ? 1 : 0;
  c.CfgShowVectorLinks = Sv_CB->Checked() ? 1 : 0;
  c.CfgShowGears = Svi_CB->Checked() ? 1 : 0;
  c.CfgStructuralScheme = Str_Sh_SB->Checked() ? 1 : 0;
  c.CfgCylinderHighlight = Cyl_Col_On->Checked() ? 1 : 0;
  c.CfgCylinderFrame = Cyl_view_joint->Checked() ? 1 : 0;
  // Separate tests without a default: if no button is checked, the stored style stays as it was.
  if (RB_Cylinder->Checked()) c.CfgCylinderStyle = 0;
  if (RB_ICE->Checked()) c.CfgCylinderStyle = 1;
  if (RB_Spring->Checked()) c.CfgCylinderStyle = 2;
}

void TLegend::CFG_VELTClick() {
  PanelToCfg();
  CloseDialog();
}

void TLegend::Button1Click() {
  // The settings are taken first so that the redraw already uses them. The calculation parameters
  // window skips the redraw, but its settings are still stored.
  PanelToCfg();
  if (CallerCode() != kCallerCFGForm) RefreshCaller();
}

// Drops only what was changed since the last refresh; settings taken by Button1Click stay in the
// config.
void TLegend::Esc_argClick() { CloseDialog(); }
