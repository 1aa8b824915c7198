/*
 * Edits the calculation and display settings of the open document. The constructor lays out the
 * controls; BindModel then takes the document and CfgToPanel shows its values. On accept,
 * CheckPanel tests the typed number, PanelToCfg copies the controls into the configuration, the
 * model and the program state, and Config_ini_wt stores the configuration before the window
 * closes. The background mode, colour and picked picture take a shorter way: their handlers write
 * to the configuration at once.
 */
#include "shell/windows/cfg_form.h"

#include <cstdlib>

#include "model/model_document.h"
#include "model/text_utils.h"
#include "platform/dialogs.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "shell/windows/program_state.h"
#include "shell/windows/velt_main.h"
#include "texts/lang_text.h"

std::string TCFG_form::Text(int id) const { return LangText(state_.LangEnglish, id); }

TCFG_form::TCFG_form(MdiFrame* frame, ProgramState& state) : MdiChildForm(frame), state_(state) {
  state_.CFGFormOpen = 1;
  setObjectName(QStringLiteral("TCFG_form"));
  UseFormFont(this);
  SetBorderIcons(false, true, false);  // a minimise box only
  // Two columns of width w start at 8 and col2. The right one ends at 310 + 294 = 604, which
  // leaves the same margin of 8 in the client width of 612 as on the left. Full-width rows are 596
  // wide for the same reason.
  const int col2 = 310, w = 294;
  Label1 = Named(new Label(this), "Label1");
  Label1->SetBounds(8, 6, w, 16);
  RadioGroup1 = Named(new RadioGroup(this), "RadioGroup1");
  RadioGroup1->SetBounds(8, 22, w, 54);
  Label2 = Named(new Label(this), "Label2");
  Label2->SetBounds(col2, 6, w, 16);
  RadioGroup2 = Named(new RadioGroup(this), "RadioGroup2");
  RadioGroup2->SetBounds(col2, 22, w, 54);
  Label3 = Named(new Label(this), "Label3");
  Label3->SetBounds(8, 84, w, 16);
  RadioGroup3 = Named(new RadioGroup(this), "RadioGroup3");
  RadioGroup3->SetColumns(3);
  RadioGroup3->SetBounds(8, 100, w, 38);
  CheckBox2 = Named(new CheckBox(this), "CheckBox2");
  CheckBox2->SetBounds(8, 142, w, 20);
  Label5 = Named(new Label(this), "Label5");
  Label5->SetWordWrap(true);
  Label5->SetBounds(col2, 80, w, 30);
  RadioGroup5 = Named(new RadioGroup(this), "RadioGroup5");
  RadioGroup5->SetBounds(col2, 110, w, 54);
  CheckBox1 = Named(new CheckBox(this), "CheckBox1");
  CheckBox1->SetBounds(8, 170, 596, 20);
  RadioGroup4 = Named(new RadioGroup(this), "RadioGroup4");
  RadioGroup4->SetBounds(8, 192, w, 54);
  CheckBox4 = Named(new CheckBox(this), "CheckBox4");
  CheckBox4->SetBounds(col2, 208, w, 20);
  CheckBox3 = Named(new CheckBox(this), "CheckBox3");
  CheckBox3->SetBounds(8, 252, 596, 20);
  Label4 = Named(new Label(this), "Label4");
  Label4->SetBounds(26, 272, 578, 16);
  Label6 = Named(new Label(this), "Label6");
  Label6->SetBounds(8, 298, w, 16);
  Edit1 = Named(new Edit(this), "Edit1");
  Edit1->SetBounds(col2, 295, 80, 22);
  Label9 = Named(new Label(this), "Label9");
  Label9->SetFont(false, 11, true);
  Label9->SetBounds(8, 326, w, 16);
  Label7 = Named(new Label(this), "Label7");
  Label7->SetBounds(8, 346, w, 16);
  RadioGroup6 = Named(new RadioGroup(this), "RadioGroup6");
  RadioGroup6->SetBounds(8, 362, w, 54);
  Panel2 = Named(new ColorPanel(this), "Panel2");
  Panel2->SetBounds(col2, 366, 60, 22);
  Edit2 = Named(new Edit(this), "Edit2");
  Edit2->SetBounds(col2, 392, 256, 22);
  Button8 = Named(new PushButton(this, "..."), "Button8");
  // The edit, a gap of 4 and this button fill the right column: 256 + 4 + 34 = 294.
  Button8->SetBounds(col2 + 260, 392, 34, 22);
  Fix_In = Named(new CheckBox(this), "Fix_In");
  Fix_In->SetBounds(8, 424, w, 20);
  Fix_Out = Named(new CheckBox(this), "Fix_Out");
  Fix_Out->SetBounds(8, 446, w, 20);
  Fix_Under = Named(new CheckBox(this), "Fix_Under");
  Fix_Under->SetBounds(8, 468, w, 20);
  In_Left_Right = Named(new RadioGroup(this), "In_Left_Right");
  In_Left_Right->SetColumns(2);
  In_Left_Right->SetBounds(col2, 422, 149, 42);
  Out_Left_Right = Named(new RadioGroup(this), "Out_Left_Right");
  Out_Left_Right->SetColumns(2);
  Out_Left_Right->SetBounds(col2 + 151, 422, 149, 42);
  Label8 = Named(new Label(this), "Label8");
  Label8->SetBounds(8, 500, w, 16);
  CB_Local_Intterface = Named(new ComboBox(this), "CB_Local_Intterface");
  CB_Local_Intterface->SetBounds(col2, 496, 130, 24);
  CB_Local_Intterface->SetItems({"Русский ", "English"});
  // The three tool buttons share their size and row; only name, left edge and group differ. With a
  // width of 196 and steps of 200 they stand 4 apart and end at 408 + 196 = 604, the right edge of
  // the columns.
  auto speed = [this](const char* name, int left, int group) {
    auto* b = Named(new SpeedButton(this), name);
    b->setGeometry(left, 530, 196, 28);
    b->SetGroupIndex(group);
    return b;
  };
  LegendButton_ = speed("LegendButton", 8, 1);
  PointsButton_ = speed("PointsButton", 208, 2);
  ForceToolsButton_ = speed("ForceToolsButton", 408, 3);
  CFG_VELT = Named(new PushButton(this), "CFG_VELT");
  CFG_VELT->SetBounds(180, 570, 116, 28);
  Esc_arg = Named(new PushButton(this), "Esc_arg");
  Esc_arg->SetBounds(312, 570, 116, 28);
  SetClientSize(612, 608);

  CFG_VELT->OnClick = [this] { CFG_VELTClick(); };
  Esc_arg->OnClick = [this] { Esc_argClick(); };
  CheckBox1->OnClick = [this] { CheckBox1Click(); };
  // Shares the handler of CheckBox1, which reads only CheckBox1: a click here just applies the
  // enabled states again.
  CheckBox4->OnClick = [this] { CheckBox1Click(); };
  RadioGroup6->OnClick = [this] { RadioGroup6Click(); };
  Panel2->OnClick = [this] { Panel2Click(); };
  Button8->OnClick = [this] { Button8Click(); };
  LegendButton_->OnClick = [this] { LegendButtonClick(); };
  PointsButton_->OnClick = [this] { PointsButtonClick(); };
  ForceToolsButton_->OnClick = [this] { ForceToolsButtonClick(); };
  // Only the window's own buttons close it: they clear the flag first. Close-all closes it as
  // its cancel does; the program's quit never waits for it.
  SetClosedOnlyByItself(true);
  OnDismiss = [this] { Esc_argClick(); };
  // Needs every control made above. It also fills the lists from which CfgToPanel later selects by
  // index.
  Local_Interface_01();
}

// Clears the flag once more for a window destroyed without its own buttons, as when the program
// quits.
TCFG_form::~TCFG_form() { state_.CFGFormOpen = 0; }

void TCFG_form::Local_Interface_01() {
  SetCaption(Text(63));
  Label1->SetCaption(Text(6301));
  RadioGroup1->SetItems({Text(63011), Text(63012)});
  Label2->SetCaption(Text(6302));
  RadioGroup2->SetItems({Text(63021), Text(63022)});
  Label3->SetCaption(Text(6303));
  RadioGroup3->SetItems({Text(63031), Text(63032), Text(63033)});
  CheckBox2->SetCaption(Text(63034));
  Label5->SetCaption(Text(6304));
  RadioGroup5->SetItems({Text(63041), Text(63042)});
  CheckBox1->SetCaption(Text(6305));
  RadioGroup4->SetCaption(Text(6306));
  RadioGroup4->SetItems({Text(63061), Text(63062)});
  CheckBox4->SetCaption(Text(63063));
  CheckBox3->SetCaption(Text(6307));
  Label4->SetCaption(Text(6308));
  Label6->SetCaption(Text(6309));
  Label9->SetCaption(Text(6310));
  Label7->SetCaption(Text(6311));
  RadioGroup6->SetItems({Text(63110), Text(63111)});
  Button8->setToolTip(QString::fromStdString(Text(63112)));
  Fix_In->SetCaption(Text(6312));
  Fix_Out->SetCaption(Text(6313));
  Fix_Under->SetCaption(Text(6314));
  In_Left_Right->SetCaption(Text(6315));
  In_Left_Right->SetItems({Text(63150), Text(63151)});
  Out_Left_Right->SetCaption(Text(6316));
  Out_Left_Right->SetItems({Text(63150), Text(63151)});
  Label8->SetCaption(Text(6317));
  LegendButton_->SetCaption(Text(631011));
  LegendButton_->SetHint(Text(631010));
  PointsButton_->SetCaption(Text(631012));
  PointsButton_->SetHint(Text(631009));
  ForceToolsButton_->SetCaption(Text(631014));
  ForceToolsButton_->SetHint(Text(631013));
  CFG_VELT->SetCaption(Text(991));
  Esc_arg->SetCaption(Text(992));
}

// Runs after the constructor, and the handlers that work on the document return early until it has
// supplied one. The group numbers set here are the ones that count, as they come after those of
// the constructor.
void TCFG_form::BindModel(const OpenRequest& request) {
  request_ = request;
  LegendButton_->SetGroupIndex(1);
  PointsButton_->SetGroupIndex(2);
  ForceToolsButton_->SetGroupIndex(3);
  CfgToPanel();
}

// The reverse of PanelToCfg: a change to how a value is coded in one has to be made in the other.
// Without a document the controls stay as they are.
void TCFG_form::CfgToPanel() {
  if (!request_.document) return;
  const ModelDocument& doc = *request_.document;
  const ModelConfig& c = doc.Config;
  // A value other than 0 or 1 selects nothing. PanelToCfg copies only an index of 0 or more, so a
  // DerivMethod of 2 survives an accept unless the user picks an item.
  auto pick = [](RadioGroup* g, int value) { g->SetItemIndex(value == 0 || value == 1 ? value : -1); };
  pick(RadioGroup1, doc.Model.DerivMethod);
  pick(RadioGroup2, doc.Model.WithoutZeroPosition);
  CheckBox1->SetChecked(c.CfgUseIntermediateArgs == 1);
  // The axis is stored from 1 with its direction as the sign, and the panel splits the two. A
  // value of -2 gives item 1 and a ticked CheckBox2; PanelToCfg turns them back into 1 + 1 = 2 and
  // then -2.
  RadioGroup3->SetItemIndex(std::abs(c.CfgGravityAxis) - 1);
  CheckBox2->SetChecked(c.CfgGravityAxis < 0);
  RadioGroup4->SetItemIndex(c.CfgIntermediateLayout);
  // Only the sign matters here: a value above 0 shows the first item, 0 or less the second.
  RadioGroup5->SetItemIndex(c.CfgLoadOrientation > 0 ? 0 : 1);
  RadioGroup4->setEnabled(CheckBox1->Checked());
  if (CheckBox1->Checked()) CheckBox1Click();
  CheckBox4->SetChecked(c.CfgIntermediateOverMain == 1);
  CheckBox3->SetChecked(c.CfgEngineForIntermediate != 0);
  Edit1->SetText(std::to_string(c.CfgPlayDelayMs));
  RadioGroup6->SetItemIndex(c.CfgBackgroundMode != 0 ? 1 : 0);
  // The colour belongs to mode 0 and the picture to the other mode, so just one set of controls is
  // usable. RadioGroup6Click keeps the same rule when the user switches.
  Panel2->setEnabled(c.CfgBackgroundMode == 0);
  Edit2->setEnabled(c.CfgBackgroundMode != 0);
  Button8->setEnabled(c.CfgBackgroundMode != 0);
  Panel2->SetColor(static_cast<Color>(c.CfgBackgroundColor));
  Edit2->SetText(c.CfgBackgroundPicture);
  Fix_In->SetChecked(c.CfgFixInputPanel == 1);
  Fix_Out->SetChecked(c.CfgFixOutputPanel == 1);
  Fix_Under->SetChecked(c.CfgFixInnerPanels == 1);
  In_Left_Right->SetItemIndex(c.CfgInputPanelSide);
  Out_Left_Right->SetItemIndex(c.CfgOutputPanelSide);
  CB_Local_Intterface->SetItemIndex(state_.LangEnglish != 0 ? 1 : 0);
}

// Returns the control to correct, or null when the panel can be taken. The delay is the one entry
// tested; the picture path is not. The message may be null if the caller wants only the control.
QWidget* TCFG_form::CheckPanel(std::string* message) const {
  try {
    (void)ParseStrictInt(Edit1->Text(), state_.LangEnglish);
  } catch (const ConversionError& e) {
    // The label's caption goes in front so that the user sees which field the parser's text is
    // about.
    if (message) *message = Label6->Caption() + "\n" + e.what();
    return Edit1;
  }
  return nullptr;
}

// Expects CheckPanel to have passed: the delay is parsed again halfway through, and an exception
// there would leave the settings above it already changed and those below it not.
void TCFG_form::PanelToCfg() {
  if (!request_.document) return;
  ModelDocument& doc = *request_.document;
  ModelConfig& c = doc.Config;
  // These two settings live in the model, not in the configuration.
  if (RadioGroup1->ItemIndex() >= 0) doc.Model.DerivMethod = RadioGroup1->ItemIndex();
  if (RadioGroup2->ItemIndex() >= 0) doc.Model.WithoutZeroPosition = RadioGroup2->ItemIndex();
  c.CfgUseIntermediateArgs = CheckBox1->Checked() ? 1 : 0;
  c.CfgIntermediateOverMain = CheckBox4->Checked() ? 1 : 0;
  // The index counts from 0 and the axis from 1. The sign is applied in the next step, so a third
  // item with CheckBox2 ticked is stored as -3.
  if (RadioGroup3->ItemIndex() >= 0) c.CfgGravityAxis = RadioGroup3->ItemIndex() + 1;
  if (CheckBox2->Checked()) c.CfgGravityAxis = -c.CfgGravityAxis;
  c.CfgIntermediateLayout = RadioGroup4->ItemIndex();
  // Stores exactly 1 or -1, whatever size the value had before: a 5 comes back as 1, and a 0,
  // shown as the second item, as -1.
  c.CfgLoadOrientation = RadioGroup5->ItemIndex() == 0 ? 1 : -1;
  c.CfgEngineForIntermediate = CheckBox3->Checked() ? 1 : 0;
  // Zero needs no special case here, since the run window raises any delay below 1 to 1 ms when it
  // sets its timer.
  c.CfgPlayDelayMs = ParseStrictInt(Edit1->Text(), state_.LangEnglish);
  // Called for its effect on the configuration: it stores the background mode. The colour is not
  // copied in this method, because Panel2Click has already stored it.
  RadioGroup6Click();
  // The picture path as typed counts, with or without the "..." button.
  c.CfgBackgroundPicture = Edit2->Text();
  c.CfgFixInputPanel = Fix_In->Checked() ? 1 : 0;
  c.CfgFixOutputPanel = Fix_Out->Checked() ? 1 : 0;
  c.CfgFixInnerPanels = Fix_Under->Checked() ? 1 : 0;
  c.CfgInputPanelSide = In_Left_Right->ItemIndex() != 0 ? 1 : 0;
  c.CfgOutputPanelSide = Out_Left_Right->ItemIndex() != 0 ? 1 : 0;
  // Called only after the panel settings above are stored, so the host can place the panels by the
  // new values.
  doc.Host().PlaceToolPanels();
  // The language is switched last, after the delay has been parsed in the old one. What the accept
  // shows from here on, including an error in saving, uses the new language. The configuration
  // gets its own copy for storing.
  state_.LangEnglish = CB_Local_Intterface->ItemIndex() == 1 ? 1 : 0;
  c.LangEnglish = state_.LangEnglish;
}

// The order matters: check, copy, save, then refresh the rest of the program. Each failure returns
// before the window closes, so the user can correct the entry or try again.
void TCFG_form::CFG_VELTClick() {
  if (!request_.document) return;
  std::string message;
  if (QWidget* bad = CheckPanel(&message)) {
    ShowError(Caption(), message);
    // Puts the cursor into the rejected field once the message has been dismissed.
    bad->setFocus();
    return;
  }
  PanelToCfg();
  ModelDocument& doc = *request_.document;
  std::string error;
  // When saving fails, the new values already stand in the document; only the refresh and the
  // closing are left out.
  if (!Config_ini_wt(doc.Config, doc.Series(), state_.LangEnglish, &error)) {
    doc.Host().Message(error);
    return;
  }
  // The main window takes over the language chosen in PanelToCfg. A frame of another type is
  // passed over.
  if (auto* main = dynamic_cast<TVELT_main*>(Frame())) main->Konf_Local_Interface();
  DocumentHost& host = doc.Host();
  host.Status(0, Text(201));
  host.Status(1, Text(63));
  // The third status field names the derivative method now in force: text 202 for a nonzero
  // DerivMethod, 203 for zero.
  host.Status(2, Text(doc.Model.DerivMethod != 0 ? 202 : 203));
  // The settings taken change what the windows draw (the intermediate positions, the
  // background, the derivatives).
  doc.NoteEdited();
  state_.CFGFormOpen = 0;
  CloseSelf();
}

// Closes without PanelToCfg, so whatever stands only in the controls is dropped. Close-all arrives
// here too, through OnDismiss.
void TCFG_form::Esc_argClick() {
  state_.CFGFormOpen = 0;
  CloseSelf();
}

// The layout group and CheckBox4 refine the use of intermediate positions, so they can be used
// only while CheckBox1 is ticked. CfgToPanel calls this as well when it loads a ticked box.
void TCFG_form::CheckBox1Click() {
  const bool on = CheckBox1->Checked();
  RadioGroup4->setEnabled(on);
  CheckBox4->setEnabled(on);
}

// Serves both the user's click and PanelToCfg. Any index but 0 counts as picture mode.
void TCFG_form::RadioGroup6Click() {
  if (!request_.document) return;
  ModelConfig& c = request_.document->Config;
  const bool picture = RadioGroup6->ItemIndex() != 0;
  c.CfgBackgroundMode = picture ? 1 : 0;
  Panel2->setEnabled(!picture);
  Edit2->setEnabled(picture);
  Button8->setEnabled(picture);
}

// The one place where the colour reaches the configuration: removing the assignment at the end
// would leave a new colour on the panel only.
void TCFG_form::Panel2Click() {
  if (!request_.document) return;
  const auto picked = PickColor(Panel2->GetColor());
  // No colour was picked, so the panel and the configuration keep the present one.
  if (!picked) return;
  Panel2->SetColor(*picked);
  request_.document->Config.CfgBackgroundColor = static_cast<int32_t>(*picked);
}

void TCFG_form::Button8Click() {
  if (!request_.document) return;
  ModelConfig& c = request_.document->Config;
  // The typed path is stored first because it is also what the file dialog is given to start from.
  // If no file is picked, it stays in force.
  c.CfgBackgroundPicture = Edit2->Text();
  const auto file = PickOpenFile("Каталог шаблонов печати", {}, c.CfgBackgroundPicture);
  if (!file) return;
  c.CfgBackgroundPicture = *file;
  // The field has to follow the pick: PanelToCfg copies Edit2 into the configuration, and an old
  // text there would overwrite the chosen file.
  Edit2->SetText(*file);
}

// Gathers what the shared tool-button functions need to act for this window; the code tells them
// which caller it is.
DisplayToolsBinding TCFG_form::DialogBinding(int code) {
  return {code, request_.document, request_.program, this, &state_};
}

// The leading :: selects the free function. Without it the name would find this member, which
// takes no arguments, and the call would not compile.
void TCFG_form::LegendButtonClick() { ::LegendButtonClick(LegendButton_, DialogBinding(kCallerCFGForm)); }
void TCFG_form::PointsButtonClick() { ::PointsButtonClick(PointsButton_, DialogBinding(kCallerCFGForm)); }
// Passes a caller code of its own, kForceCallerCFGForm, not the one the two handlers above share.
void TCFG_form::ForceToolsButtonClick() {
  ::ForceToolsButtonClick(ForceToolsButton_, DialogBinding(kForceCallerCFGForm));
}
