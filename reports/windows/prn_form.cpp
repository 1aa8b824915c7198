/*
 * Builds the report settings window, moves the settings between the model's records and the
 * controls, and runs the chosen outputs. BindModel keeps the request and has CfgToPanel fill the
 * controls; Save_prnClick takes the controls back into the records. Run_prnClick saves first,
 * because the outputs are switched by the stored options and not by the boxes, then makes the text
 * file, the RTF report, the DXF files and the screen report in that order. The outputs share the
 * model's CurrentPosition, so it is reset or set before each of them and given back afterwards.
 * The report mode in the program settings is on only while the RTF report is being made.
 */
#include "reports/windows/prn_form.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <utility>

#include "engine/run_problems.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "graphs/calc/graph_dxf.h"
#include "graphs/windows/graph_window.h"
#include "input/windows/value_table_window.h"
#include "model/clamp_count.h"
#include "model/cp1251.h"
#include "model/model_document.h"
#include "model/passport_texts.h"
#include "model/program_settings.h"
#include "model/text_utils.h"
#include "plan/calc/export_dxf.h"
#include "plan/windows/plan_window.h"
#include "platform/dialogs.h"
#include "platform/input_controls.h"
#include "platform/text_controls.h"
#include "reports/text/report_files.h"
#include "reports/text/text_report.h"
#include "reports/windows/data_txt.h"
#include "reports/windows/rtf_report_hooks.h"
#include "shell/windows/velt_main.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

// One section box: its name, its caption, the label that completes it, and the field it
// stands for (CheckBox12, 25, 26 and 18, 19 share coded fields; CheckBox28 belongs to the
// intermediate model).
struct SectionBox {
  // Serves both as the object name and as the key that Section and PlainField look up, so a
  // renamed box must be renamed in those calls too.
  const char* name;
  int text;
  int label;  // 0: none
  // x is in pixels inside GroupBox4, y is a row of 19 pixels counted from 98. A box with a label
  // takes two rows: CheckBox4 is in row 0, its label in row 1, so CheckBox5 starts at row 2.
  int x, y;
};

// In the order the "Всё", "Ничего" and "Наоборот" buttons walk them.
const SectionBox kBoxes[TPrn_form::kSectionCount] = {
    {"CheckBox4", 393206, 393207, 10, 0}, {"CheckBox5", 393208, 0, 10, 2},        {"CheckBox6", 393209, 393210, 10, 3},
    {"CheckBox7", 393211, 0, 10, 5},      {"CheckBox8", 393212, 0, 10, 6},        {"CheckBox9", 393213, 0, 10, 7},
    {"CheckBox10", 393214, 0, 10, 8},     {"CheckBox11", 393217, 0, 10, 9},       {"CheckBox12", 393219, 0, 10, 10},
    {"CheckBox25", 393220, 0, 10, 11},    {"CheckBox26", 393221, 0, 10, 12},      {"CheckBox13", 393215, 0, 10, 13},
    {"CheckBox14", 393218, 0, 344, 0},    {"CheckBox15", 393222, 0, 344, 1},      {"CheckBox16", 393223, 0, 344, 2},
    {"CheckBox17", 393224, 0, 344, 3},    {"CheckBox18", 393225, 393226, 344, 4}, {"CheckBox19", 393227, 0, 344, 6},
    {"CheckBox20", 393228, 0, 344, 7},    {"CheckBox21", 393229, 0, 344, 8},      {"CheckBox22", 393216, 0, 344, 9},
    {"CheckBox23", 393232, 0, 344, 10},   {"CheckBox24", 393230, 0, 344, 11},     {"CheckBox28", 393231, 0, 344, 12},
};

// The plain 0/1 section fields, by box name.
int32_t* PlainField(Prn_op& po, const std::string& name) {
  // The pointer leads into the record passed in, so one lookup serves for reading in CfgToPanel
  // and for writing in Save_prnClick. Boxes 12, 25, 26, 18, 19 and 28 get null here; the loops
  // pass over them and the coded fields are handled separately.
  if (name == "CheckBox4") return &po.SecModel;
  if (name == "CheckBox5") return &po.SecArguments;
  if (name == "CheckBox6") return &po.SecParamFormula;
  if (name == "CheckBox7") return &po.SecCalcFormula;
  if (name == "CheckBox8") return &po.SecVectorParams;
  if (name == "CheckBox9") return &po.SecVelocities;
  if (name == "CheckBox10") return &po.SecAccelerations;
  if (name == "CheckBox11") return &po.SecSums;
  if (name == "CheckBox13") return &po.SecDependencies;
  if (name == "CheckBox14") return &po.SecIncrements;
  if (name == "CheckBox15") return &po.SecMasses;
  if (name == "CheckBox16") return &po.SecForces;
  if (name == "CheckBox17") return &po.SecMoments;
  if (name == "CheckBox20") return &po.SecDynParams;
  if (name == "CheckBox21") return &po.SecReactions;
  if (name == "CheckBox22") return &po.SecAngleDiff;
  if (name == "CheckBox23") return &po.SecDxf;
  if (name == "CheckBox24") return &po.SecMassCentres;
  return nullptr;
}

}  // namespace

// Builds the controls and ties their handlers; no model is known yet, which is why the handlers
// test request_.document. rtfHooks is declared before state_ in the class and is therefore
// initialised earlier, so the initialisers take the parameter state; T reads state_ and can be
// used only from the body on.
TPrn_form::TPrn_form(MdiFrame* frame, ProgramState& state)
    : ToolWindow(frame, LangText(state.LangEnglish, 393)),
      rtfHooks(PlatformReportHooks(LangText(state.LangEnglish, 393), state)),
      state_(state),
      frame_(frame) {
  setObjectName("TPrn_form");
  resize(700, 706);
  GroupBox1 = new GroupBox(this, T(393100));
  GroupBox1->SetBounds(8, 4, 684, 150);
  Label4 = new Label(GroupBox1, T(393101));
  Label4->SetBounds(10, 20, 230, 20);
  Edit2 = new Edit(GroupBox1);
  Edit2->SetBounds(245, 18, 300, 22);
  Edit2->OnExit = [this] { StoreTitle(); };
  CheckBox3 = new CheckBox(GroupBox1, T(393102));
  CheckBox3->SetBounds(10, 46, 90, 22);
  Edit1 = new Edit(GroupBox1, "ВЛТ.txt");
  Edit1->SetBounds(100, 46, 250, 22);
  CheckBox27 = new CheckBox(GroupBox1, T(393103));
  CheckBox27->SetBounds(360, 46, 230, 22);
  CheckBox27->SetChecked(true);
  Button7 = new PushButton(GroupBox1, T(393111));
  Button7->SetBounds(10, 72, 200, 24);
  Button7->OnClick = [this] {
    auto path = PickSaveFile("Сохранить файл", "Текстовый файл (*.txt);;Все файлы (*)",
                             Edit1->Text().empty() ? "Vlt.txt" : Edit1->Text());
    // Without a chosen path the name stays as it was. A picked absolute path is later used as it
    // is, while a bare name goes into the model's folder, see PathInFolder.
    if (path) Edit1->SetText(*path);
  };
  CheckBox2 = new CheckBox(GroupBox1, T(393104));
  CheckBox2->SetBounds(220, 72, 110, 22);
  CheckBox2->SetChecked(true);
  Label1 = new Label(GroupBox1, T(393105));
  Label1->SetBounds(330, 74, 90, 20);
  RadioGroup1 = new RadioGroup(GroupBox1, T(393106));
  RadioGroup1->SetHorizontal(true);
  RadioGroup1->SetBounds(10, 98, 560, 44);
  RadioGroup1->SetItems({T(393107), T(393108), T(393109)});
  RadioGroup1->SetItemIndex(0);
  Edit3 = new Edit(GroupBox1, ":");
  Edit3->setMaxLength(1);
  Edit3->SetBounds(580, 112, 30, 22);
  CheckBox29 = new CheckBox(this, T(393110));
  CheckBox29->SetBounds(16, 158, 430, 22);
  Edit4 = new Edit(this, "P1_rep");
  Edit4->SetBounds(450, 158, 120, 22);
  Edit4->OnExit = [this] { StoreTitle(); };

  GroupBox4 = new GroupBox(this, T(393200));
  GroupBox4->SetBounds(8, 184, 684, 392);
  GroupBox2 = new GroupBox(GroupBox4, T(3202));
  GroupBox2->SetBounds(10, 18, 330, 48);
  RadioButton1 = new RadioButton(GroupBox2, T(3203));
  RadioButton1->SetBounds(8, 20, 60, 22);
  RadioButton2 = new RadioButton(GroupBox2, T(3204));
  RadioButton2->SetBounds(70, 20, 110, 22);
  List_pol = new Edit(GroupBox2);
  List_pol->SetBounds(180, 20, 140, 22);
  GroupBox3 = new GroupBox(GroupBox4, T(3205));
  GroupBox3->SetBounds(344, 18, 330, 48);
  RadioButton3 = new RadioButton(GroupBox3, T(3203));
  RadioButton3->SetBounds(8, 20, 60, 22);
  RadioButton4 = new RadioButton(GroupBox3, T(3204));
  RadioButton4->SetBounds(70, 20, 110, 22);
  List_vec = new Edit(GroupBox3);
  List_vec->SetBounds(180, 20, 140, 22);
  // The two mode switches write to the model at once instead of waiting for Save_prnClick, which
  // does not store them. Closing the window without saving therefore does not take them back.
  auto positions = [this](bool selected) {
    if (!request_.document) return;
    request_.document->Model.PrintOptions.PositionsMode = selected ? 1 : 0;
    List_pol->setEnabled(selected);
  };
  auto vectors = [this](bool selected) {
    if (!request_.document) return;
    request_.document->Model.PrintOptions.VectorsMode = selected ? 1 : 0;
    List_vec->setEnabled(selected);
  };
  // The lambdas are captured by value because positions and vectors are locals of the constructor
  // and are gone when a click comes. The first button of each pair means "not selected", hence the
  // negation: checking RadioButton1 passes false and stores mode 0.
  RadioButton1->OnClick = [=, this] { positions(!RadioButton1->isChecked()); };
  RadioButton2->OnClick = [=, this] { positions(RadioButton2->isChecked()); };
  RadioButton3->OnClick = [=, this] { vectors(!RadioButton3->isChecked()); };
  RadioButton4->OnClick = [=, this] { vectors(RadioButton4->isChecked()); };
  // The typed list is parsed into a local array first. If the parser throws, its message is shown
  // and the model keeps its old vectors and count; if not, the list is stored at once, without
  // Save_prnClick.
  List_vec->OnExit = [this] {
    if (!request_.document) return;
    ModelDocument& doc = *request_.document;
    int32_t list[kActiveVectorsSize] = {};
    int32_t count = 0;
    try {
      ParseIntList(List_vec->Text(), list, count, kActiveVectorsSize, 1, 500, state_.LangEnglish);
    } catch (const std::exception& e) {
      Message(e.what());
      return;
    }
    // Only the first count entries are replaced. Older numbers may remain behind them, so
    // ActiveVectorCount decides how much of the array is valid.
    for (int i = 0; i < count; ++i) doc.ActiveVectors[i] = list[i];
    doc.Model.ActiveVectorCount = count;
    // Written back from the parsed numbers, so the edit shows what was stored and not what was
    // typed.
    List_vec->SetText(FormatIntList(list, 0, count));
  };

  Label10 = new Label(GroupBox4, T(393201));
  Label10->SetBounds(10, 72, 200, 20);
  Button8 = new PushButton(GroupBox4, T(393203));
  Button8->SetBounds(220, 70, 80, 24);
  Button9 = new PushButton(GroupBox4, T(393204));
  Button9->SetBounds(304, 70, 80, 24);
  Button10 = new PushButton(GroupBox4, T(393205));
  Button10->SetBounds(388, 70, 90, 24);
  Button8->OnClick = [this] { SetAll(1); };
  Button9->OnClick = [this] { SetAll(0); };
  Button10->OnClick = [this] { SetAll(-1); };
  CheckBox30 = new CheckBox(GroupBox4, T(3932012));
  CheckBox30->SetBounds(490, 70, 90, 22);
  CheckBox30->SetChecked(true);
  CheckBox31 = new CheckBox(GroupBox4, T(3932011));
  CheckBox31->SetBounds(585, 70, 90, 22);
  CheckBox31->SetChecked(true);
  // sections[i] belongs to kBoxes[i]; Section and the loops that load and save the fields rely on
  // the two sharing an index. For CheckBox18 (x 344, row 4) the box stands at y = 98 + 19 * 4 =
  // 174 and its label at x 364, y 193.
  for (int i = 0; i < kSectionCount; ++i) {
    const SectionBox& b = kBoxes[i];
    sections[i] = new CheckBox(GroupBox4, T(b.text));
    sections[i]->setObjectName(b.name);
    sections[i]->SetBounds(b.x, 98 + 19 * b.y, 330, 19);
    // The label that completes the box's caption, on the line below it.
    if (b.label) (new Label(GroupBox4, T(b.label)))->SetBounds(b.x + 20, 98 + 19 * (b.y + 1), 310, 19);
  }
  // Not part of kBoxes, so SetAll does not touch it. It stands for a program-wide choice and takes
  // row 13, below the last box of the right column.
  CB_Point = new CheckBox(GroupBox4, T(393237));
  CB_Point->setObjectName("CB_Point");
  CB_Point->SetBounds(344, 98 + 19 * 13, 330, 19);
  (new Label(GroupBox4, T(393238)))->SetBounds(364, 98 + 19 * 14, 310, 19);
  // Sections that get a button beside their box, with the window this button opens.
  const struct {
    const char* box;
    ChildWindowId id;
  } choose[] = {{"CheckBox11", ChildWindowId::ModSum},  {"CheckBox13", ChildWindowId::ModZavPar},
                {"CheckBox14", ChildWindowId::ModZV},   {"CheckBox18", ChildWindowId::ModEng},
                {"CheckBox20", ChildWindowId::ModDin2}, {"CheckBox22", ChildWindowId::ModAngle}};
  for (const auto& c : choose) {
    CheckBox* beside = Section(c.box);
    auto* b = new PushButton(GroupBox4, T(393202));
    // The box was made 330 wide and would lie under the button. Cut to 258 it ends 4 pixels before
    // the button, which covers 262 to 328, so neither takes the other's clicks.
    b->SetBounds(beside->x() + 262, beside->y(), 66, 19);
    beside->resize(258, beside->height());
    b->setEnabled(IsWindowAvailable(c.id));
    // Copied for the lambda: c refers to an element of the local array, which does not outlive the
    // constructor.
    const ChildWindowId id = c.id;
    b->OnClick = [this, id] {
      // Opening goes through the main window's own routine; under another kind of frame the click
      // does nothing.
      if (auto* main = dynamic_cast<TVELT_main*>(frame_)) main->OpenClick(id);
    };
  }

  Label3 = new Label(this, T(1301));
  Label3->SetBounds(16, 582, 60, 20);
  Edit5 = new Edit(this);
  Edit5->SetBounds(80, 580, 260, 22);
  Label12 = new Label(this, T(1302));
  Label12->SetBounds(350, 582, 80, 20);
  Edit6 = new Edit(this);
  Edit6->SetBounds(432, 580, 260, 22);
  CheckBox32 = new CheckBox(this, T(98));
  CheckBox32->SetBounds(16, 606, 120, 20);
  CheckBox32->SetChecked(true);
  // The explanations and conclusions are the user's to write: "Сохранить" writes them back.
  Memo1 = new Memo(this);
  Memo1->SetReadOnly(false);
  Memo1->SetBounds(16, 626, 330, 40);
  CheckBox33 = new CheckBox(this, T(99));
  CheckBox33->SetBounds(350, 606, 120, 20);
  CheckBox33->SetChecked(true);
  Memo2 = new Memo(this);
  Memo2->SetReadOnly(false);
  Memo2->SetBounds(350, 626, 342, 40);
  Label5 = new Label(this);
  Label6 = new Label(this);
  Label7 = new Label(this);
  Label8 = new Label(this);
  // These three stay hidden; CfgToPanel still puts the program's report paths into their captions.
  Label5->hide();
  Label6->hide();
  Label7->hide();
  Label8->SetBounds(16, 674, 330, 20);
  // The model's folder: a long path keeps its start and its end, whole in the tooltip.
  Label8->SetElideMode(Qt::ElideMiddle);
  Run_prn = new PushButton(this, T(393233));
  Run_prn->SetBounds(350, 674, 150, 26);
  Save_prn = new PushButton(this, T(991));
  Save_prn->SetBounds(504, 674, 90, 26);
  Esc_arg = new PushButton(this, T(9922));
  Esc_arg->SetBounds(598, 674, 94, 26);
  Run_prn->setObjectName("Run_prn");
  Save_prn->setObjectName("Save_prn");
  Esc_arg->setObjectName("Esc_arg");
  Edit1->setObjectName("Edit1");
  Edit2->setObjectName("Edit2");
  Run_prn->OnClick = [this] { Run_prnClick(); };
  Save_prn->OnClick = [this] { Save_prnClick(); };
  Esc_arg->OnClick = [this] { Esc_argClick(); };
}

std::string TPrn_form::T(int id) const { return LangText(state_.LangEnglish, id); }

TPrn_form::~TPrn_form() {
  // The edits lose the focus while the window goes; nothing is stored then.
  Edit2->OnExit = nullptr;
  Edit4->OnExit = nullptr;
  List_vec->OnExit = nullptr;
}

// Returns null for a name that is not in kBoxes. The callers use the result without a test, so
// each name they pass must stand in the table.
CheckBox* TPrn_form::Section(const char* name) const {
  for (int i = 0; i < kSectionCount; ++i)
    if (std::string(kBoxes[i].name) == name) return sections[i];
  return nullptr;
}

// isEnabledTo(this) looks at the box and its parents below the window but not at the window
// itself, so a window that is disabled for a moment does not make its sections count as greyed.
void TPrn_form::SetAll(int how) {
  // A section that cannot be chosen (greyed) stays out.
  for (CheckBox* b : sections)
    if (b->isEnabledTo(this)) b->SetChecked(how < 0 ? !b->Checked() : how == 1);
}

// Without a host the text is dropped, and the same holds for Status; callers need no test of their
// own.
void TPrn_form::Message(const std::string& text) const {
  if (request_.host) request_.host->Message(text);
}
void TPrn_form::Status(int panel, const std::string& text) const {
  if (request_.host) request_.host->Status(panel, text);
}

// An absolute path is returned unchanged, and so is any name while no document is bound; otherwise
// the name is placed by the document's PathOf.
std::string TPrn_form::PathInFolder(const std::string& name) const {
  const std::filesystem::path p(name);
  if (p.is_absolute() || !request_.document) return name;
  return request_.document->PathOf(name).string();
}

// The request is copied but its pointers are not followed, so the document, program and host must
// stay alive while the window uses them. CheckBox20 is enabled or greyed before CfgToPanel runs,
// because CfgToPanel checks only boxes that are enabled. Without program settings it is greyed as
// well.
void TPrn_form::BindModel(const OpenRequest& request) {
  request_ = request;
  const bool dynOff = !request.program || request.program->DynParamsOff == 1;
  Section("CheckBox20")->setEnabled(!dynOff);
  Section("CheckBox21")->setEnabled(true);
  if (!request.document) return;
  Edit1->SetText(request.document->Config.CfgTextReportName);
  // The title is filled here and not in CfgToPanel, so refreshing the panel leaves a title being
  // typed alone.
  Edit2->SetText(GetFixedText(request.document->Model.PrintOptions.Title));
  CfgToPanel();
}

void TPrn_form::CfgToPanel() {
  if (!request_.document) return;
  ModelDocument& doc = *request_.document;
  const Prn_op& po = doc.Model.PrintOptions;
  // Any mode other than 0 or 1 leaves the buttons and the list's enabled state as they are; the
  // vectors below follow the same rule.
  if (po.PositionsMode == 0 || po.PositionsMode == 1) {
    RadioButton1->SetChecked(po.PositionsMode == 0);
    RadioButton2->SetChecked(po.PositionsMode == 1);
    List_pol->setEnabled(po.PositionsMode == 1);
  }
  if (po.VectorsMode == 0 || po.VectorsMode == 1) {
    RadioButton3->SetChecked(po.VectorsMode == 0);
    RadioButton4->SetChecked(po.VectorsMode == 1);
    List_vec->setEnabled(po.VectorsMode == 1);
  }
  int positions[kPositionListSize];
  int count = 0;
  // The positions shown are worked out from the model on each fill; the buffer is local and only
  // its first count entries are formatted.
  FillPositionList(doc.Model, positions, count);
  List_pol->SetText(FormatIntList(std::span<const int32_t>(positions, count), 0, count));
  // The list of vectors in use lies in no file: a model just opened has the record's count
  // alone, and its list is made from the contours.
  const int listed = ClampCount(doc.Model.ActiveVectorCount, kActiveVectorsSize);
  bool whole = true;
  for (int i = 0; i < listed; ++i) whole = whole && IsModelVector(doc.ActiveVectors[i]);
  if (!whole) FillActiveVectors(doc.Model, doc.ActiveVectors);
  // The count is read and clamped again instead of reusing listed, since FillActiveVectors is
  // given the model and can change it.
  List_vec->SetText(FormatIntList(std::span<const int32_t>(doc.ActiveVectors, kActiveVectorsSize), 0,
                                  ClampCount(doc.Model.ActiveVectorCount, kActiveVectorsSize)));
  CheckBox2->SetChecked(po.ToScreen == 1);
  // OutputMode holds two switches: 0 is neither, 1 the text file, 2 the RTF report, 3 both. A
  // value above 3 shows as both, and the next save turns it into 3.
  CheckBox3->SetChecked(po.OutputMode == 1 || po.OutputMode >= 3);
  CheckBox29->SetChecked(po.OutputMode >= 2);
  // A second, writable reference, needed only because PlainField takes one; the loop below just
  // reads through it.
  Prn_op& w = doc.Model.PrintOptions;
  // A greyed section is never chosen: the report leaves it out whatever the model held.
  for (int i = 0; i < kSectionCount; ++i)
    if (int32_t* f = PlainField(w, kBoxes[i].name)) sections[i]->SetChecked(*f == 1 && sections[i]->isEnabledTo(this));
  // The three coordinate boxes are the decimal digits of one number: CheckBox12 adds 1, CheckBox25
  // adds 10, CheckBox26 adds 100. For 110 the first test fails, the second passes as 110 > 101 and
  // the third as 110 > 99. The bound is 101 because 100 and 101 have no tens digit.
  const int c = po.SecCoordinates;
  Section("CheckBox12")->SetChecked(c == 1 || c == 11 || c == 101 || c == 111);
  Section("CheckBox25")->SetChecked((c >= 10 && c <= 99) || c > 101);
  Section("CheckBox26")->SetChecked(c > 99);
  // Two switches in one field again: CheckBox18 counts 1 and CheckBox19 counts 2, so 3 checks
  // both.
  Section("CheckBox18")->SetChecked(po.SecReducedLoads == 1 || po.SecReducedLoads == 3);
  Section("CheckBox19")->SetChecked(po.SecReducedLoads >= 2);
  // The same field as CheckBox5 uses, but in the record of the second model, Model_dop.
  Section("CheckBox28")->SetChecked(doc.Model_dop.PrintOptions.SecArguments == 1);
  // Without program settings these controls keep the state they had, at first the constructor's.
  if (request_.program) {
    CheckBox30->SetChecked(request_.program->ReportWithGraphs == 1);
    CheckBox31->SetChecked(request_.program->ReportWithTables == 1);
    CB_Point->SetChecked(request_.program->ReportWithPoints == 1);
    CheckBox27->SetChecked(request_.program->ReportAppend == 1);
    // An empty stored name does not clear the edit; at first it then shows "P1_rep", and the next
    // save stores that.
    if (!request_.program->RtfReportName.empty()) Edit4->SetText(request_.program->RtfReportName);
    Label5->SetCaption(request_.program->PrintDataDir);
    Label6->SetCaption(request_.program->PrintTemplate);
    Label7->SetCaption(request_.program->ReportDir);
  }
  Edit1->SetText(doc.Config.CfgTextReportName);
  Label8->SetCaption(doc.Folder().string());
  Edit5->SetText(doc.Config.CfgModelAuthor);
  Edit6->SetText(doc.Config.CfgModelTitle);
  // Both texts are read anew on each fill, so anything typed into the memos since the last save is
  // replaced.
  Memo1->SetText(ReadPassportText(doc.Series(), kExplanationsFile));
  Memo2->SetText(ReadPassportText(doc.Series(), kConclusionsFile));
}

void TPrn_form::StoreTitle() {
  if (request_.document) SetReportTitle(request_.document->Model.PrintOptions, Edit2->Text());
}

// Stores the panel into the model's records and the program settings in memory; only the two
// comment texts are written out here. The position and vector modes and the vector list are
// missing on purpose, as their own handlers have already stored them.
void TPrn_form::Save_prnClick() {
  if (!request_.document) return;
  ModelDocument& doc = *request_.document;
  Prn_op& po = doc.Model.PrintOptions;
  // Repeated here because the focus may still be in the title edit, and its exit handler has then
  // not run.
  StoreTitle();
  po.ToScreen = CheckBox2->Checked() ? 1 : 0;
  po.OutputMode = CheckBox3->Checked() ? 1 : 0;
  if (CheckBox29->Checked()) po.OutputMode = CheckBox3->Checked() ? 3 : 2;
  // The test binds before the choice: checked and enabled gives 1, anything else 0. A greyed box
  // thus clears its field; with CheckBox20 greyed, SecDynParams becomes 0 and the run opens no
  // window for it.
  for (int i = 0; i < kSectionCount; ++i)
    if (int32_t* f = PlainField(po, kBoxes[i].name))
      *f = sections[i]->Checked() && sections[i]->isEnabledTo(this) ? 1 : 0;
  // The reverse of the digit tests in CfgToPanel: CheckBox12 and CheckBox26 without CheckBox25
  // give 1 + 0 + 100 = 101.
  po.SecCoordinates = (Section("CheckBox12")->Checked() ? 1 : 0) + (Section("CheckBox25")->Checked() ? 10 : 0) +
                      (Section("CheckBox26")->Checked() ? 100 : 0);
  po.SecReducedLoads = (Section("CheckBox18")->Checked() ? 1 : 0) + (Section("CheckBox19")->Checked() ? 2 : 0);
  doc.Model_dop.PrintOptions.SecArguments = Section("CheckBox28")->Checked() ? 1 : 0;
  if (request_.program) {
    request_.program->ReportWithGraphs = CheckBox30->Checked() ? 1 : 0;
    request_.program->ReportWithTables = CheckBox31->Checked() ? 1 : 0;
    request_.program->ReportWithPoints = CB_Point->Checked() ? 1 : 0;
    request_.program->ReportAppend = CheckBox27->Checked() ? 1 : 0;
    request_.program->RtfReportName = Edit4->Text();
  }
  doc.Config.CfgTextReportName = Edit1->Text();
  // The comment boxes are the passport's texts: written as the passport window writes them,
  // each file replaced whole or left as it was, a failure named in its own message.
  std::string error;
  if (!WritePassportText(doc.Series(), kExplanationsFile, Memo1->Text(), state_.LangEnglish, &error)) Message(error);
  if (!WritePassportText(doc.Series(), kConclusionsFile, Memo2->Text(), state_.LangEnglish, &error)) Message(error);
  doc.Config.CfgModelAuthor = Edit5->Text();
  doc.Config.CfgModelTitle = Edit6->Text();
}

void TPrn_form::Run_prnClick() {
  if (!request_.document) return;
  ModelDocument& doc = *request_.document;
  // Has to come before the switches below are read: po and the program settings then hold what the
  // panel shows, with greyed sections cleared.
  Save_prnClick();
  const int item = RadioGroup1->ItemIndex();
  // Items 0 and 1 are fixed separators; any other index takes the first character of Edit3, or ":"
  // when it is empty. The choice is kept in the shared program state and not in the model, and
  // both the text file and the screen report use it.
  state_.TableSeparator = item == 0   ? "|"
                          : item == 1 ? ";"
                                      : (Edit3->Text().empty() ? ":" : Edit3->Text().substr(0, 1));
  const Prn_op& po = doc.Model.PrintOptions;
  {
    // Each output runs under its own switch; a failed one is shown and the next still runs.
    KeepCurrentPositions guard(doc);
    // Each output begins from position 0. The one before may leave CurrentPosition elsewhere, so
    // it is reset after each; the guard above brings back the user's position when the block ends.
    doc.Model.CurrentPosition = 0;
    if (po.OutputMode == 1 || po.OutputMode == 3) {
      try {
        SolveContext ctx(doc);
        std::string error;
        if (WriteTextReportFile(doc, ctx, PathInFolder(Edit1->Text()), CheckBox27->Checked(), state_.TableSeparator,
                                &error)) {
          Status(0, T(704));
          Status(1, Edit1->Text());
          Status(2, "   " + doc.Folder().string());
        } else {
          Message(LangText(state_.LangEnglish, ProgramMessage::TextFileNotWritten, {error}));
        }
      } catch (const std::exception& e) {
        Message(e.what());
      }
      doc.Model.CurrentPosition = 0;
    }
    if (po.OutputMode >= 2) {
      RunRtfReport();
      doc.Model.CurrentPosition = 0;
    }
    if (po.SecDxf != 0) RunDxfExport();
  }
  if (po.ToScreen != 0) {
    // Declared outside the try so that the viewer is opened only after the guard and the solve
    // context are gone and the position is restored.
    bool written = false;
    try {
      KeepCurrentPositions guard(doc);
      SolveContext ctx(doc);
      std::string error;
      written = WriteScreenReportFile(doc, ctx, state_.TableSeparator, &error);
      if (!written) Message(error);
    } catch (const std::exception& e) {
      Message(e.what());
    }
    if (written) {
      // Only a new viewer is bound here, and binding builds its text. One that is already open
      // keeps its text and is just brought to the front.
      TData_txt* viewer = TData_txt::Open(state_);
      if (!viewer) {
        viewer = new TData_txt(frame_, state_);
        viewer->BindModel(&doc, request_.host);
        viewer->Show();
      }
      viewer->BringToFront();
    }
  }
  // Reached after failed outputs too, since their errors have been shown by then.
  close();
}

// Called from Run_prnClick, which has checked the document and just stored the report name from
// Edit4; the document is used here without another test.
void TPrn_form::RunRtfReport() {
  if (!request_.program) return;
  ModelDocument& doc = *request_.document;
  ProgramSettings& program = *request_.program;
  // The report goes into the report folder under a plain file name only.
  if (!IsPlainReportName(program.RtfReportName)) {
    Message(LangText(state_.LangEnglish, ProgramMessage::ReportNameRefused, {program.RtfReportName}));
    return;
  }
  // Missing folders are said once, before any window saves its pictures into them.
  if (!CheckReportFolders(doc.Host(), program, state_.LangEnglish, rtfHooks)) return;
  // Whatever happens, the report mode and the positions are given back (nothing changes the
  // working folder).
  struct RunState {
    ModelDocument& doc;
    ProgramSettings& program;
    // Must stay declared after doc: members are initialised in their order of declaration, and
    // this one is built from doc.
    KeepCurrentPositions positions{doc};
    RunState(ModelDocument& d, ProgramSettings& p) : doc(d), program(p) {}
    // Runs on the normal way out and on an exception alike. The body comes before the members are
    // destroyed, so the mode is switched off before the positions are given back.
    ~RunState() { program.ReportImagesMode = 0; }
  } state(doc, program);
  // Switched on only once state exists, so no exit can leave it on. It covers the pictures and the
  // data file that follows them.
  program.ReportImagesMode = 1;
  try {
    RenderReportPictures();
    ReportDataInputs inputs;
    inputs.language = state_.LangEnglish;
    // The texts and their switches come straight from the controls. If saving a comment file
    // failed a moment ago, the report still gets what the memos show.
    inputs.comments = CheckBox32->Checked();
    inputs.commentLines = Memo1->Lines();
    inputs.conclusions = CheckBox33->Checked();
    inputs.conclusionLines = Memo2->Lines();
    // The status bar names the report just written, not the text report of the run before it.
    if (WriteReportData(doc, program, inputs, rtfHooks) == ReportRunEnd::ReportWritten) {
      Status(0, T(704));
      Status(1, ReportFilePath(program).filename().string());
      Status(2, "   " + program.ReportDir);
    }
  } catch (const std::exception& e) {
    Message(LangText(state_.LangEnglish, ProgramMessage::ReportNotMade, {e.what()}));
  }
}

// Works in passes that must keep their order: note which windows the user has open, open the
// wanted ones that are closed, render them all, then restore the user's windows. The caller must
// have switched the report mode on.
void TPrn_form::RenderReportPictures() {
  ModelDocument& doc = *request_.document;
  const Prn_op& po = doc.Model.PrintOptions;
  // The plans and the structure window, when open, save the pictures the model sections name.
  const struct {
    bool wanted;
    ChildWindowId id;
  } plans[] = {{po.SecModel == 1, ChildWindowId::ModPLanPol}, {po.SecParamFormula == 1, ChildWindowId::StrVM}};
  // These windows are not opened for the report: if one is closed, the cast yields null and its
  // picture is passed over.
  for (const auto& p : plans)
    if (auto* w = p.wanted ? dynamic_cast<TPlanWindow*>(OpenWindow(state_, p.id)) : nullptr) w->Button5Click();

  // The output windows, opened when needed, in this order; then each renders its pictures.
  const struct {
    bool wanted;
    ChildWindowId id;
  } outputs[] = {{po.SecArguments == 1, ChildWindowId::ArgumentMod},
                 {po.SecDependencies == 1, ChildWindowId::ModZavPar},
                 {po.SecForces == 1, ChildWindowId::ForceMod},
                 {po.SecMoments == 1, ChildWindowId::MomentsMod},
                 {po.SecSums == 1, ChildWindowId::ModSum},
                 {po.SecAngleDiff == 1, ChildWindowId::ModAngle},
                 {po.SecIncrements == 1, ChildWindowId::ModZV},
                 {po.SecReducedLoads == 1 || po.SecReducedLoads == 3, ChildWindowId::ModEng},
                 {po.SecDynParams == 1, ChildWindowId::ModDin2}};
  // The windows the user has open stay open after their pictures, in their own size; those
  // opened here close.
  std::map<ChildWindowId, std::pair<QPointer<MdiChildForm>, WindowState>> usersOwn;
  // flag is a pointer to a member of ProgramState that tells whether the window is open. This pass
  // must finish before the next one opens windows, or those would be taken for the user's own and
  // left open.
  for (const auto& o : outputs)
    if (o.wanted && state_.*WindowInfo(o.id).flag)
      if (auto* w = dynamic_cast<MdiChildForm*>(OpenWindow(state_, o.id))) usersOwn[o.id] = {w, w->State()};
  for (const auto& o : outputs) {
    // Skips what is not wanted, already open or not available; an unavailable window is then
    // simply null in the rendering pass.
    if (!o.wanted || state_.*WindowInfo(o.id).flag || !IsWindowAvailable(o.id)) continue;
    if (auto* main = dynamic_cast<TVELT_main*>(frame_)) {
      main->OpenClick(o.id);
      continue;
    }
    // The way for a frame that is not the main window. The request is copied so that clearing the
    // button and the mode does not change the one this window keeps.
    OpenRequest r = request_;
    r.button = nullptr;
    r.mode = 0;
    if (QWidget* w = MakeWindow(*FindWindowFactory(o.id), r)) {
      // The window has to be recorded in the state, because the rendering pass finds windows only
      // through OpenWindow.
      SetOpenWindow(state_, o.id, w);
      w->show();
    }
  }
  for (const auto& o : outputs) {
    if (!o.wanted) continue;
    // May be null when the window could not be opened; both casts then give null and nothing is
    // rendered.
    QWidget* w = OpenWindow(state_, o.id);
    const bool stayOpen = usersOwn.count(o.id) > 0;
    if (auto* graph = dynamic_cast<GraphWindow*>(w))
      graph->PRN_RTF_Image(stayOpen);
    else if (auto* table = dynamic_cast<ValueTableWindow*>(w))
      table->PRN_RTF_Image(stayOpen);
  }
  // The QPointer turns null if a window was destroyed meanwhile, so only those still alive get
  // their earlier state back.
  for (const auto& [id, kept] : usersOwn)
    if (kept.first) kept.first->SetState(kept.second);
}

void TPrn_form::RunDxfExport() {
  ModelDocument& doc = *request_.document;
  // One context serves all the steps and the curves, so its Problems are shown once, at the end.
  SolveContext ctx(doc);
  std::string error;
  std::vector<std::string> written;
  const int n = ClampCount(doc.Model.PositionCount, kMaxPositionCount);
  // Starts false for a model without positions, so the contour file is not reported as written
  // when no step was exported.
  bool contours = n > 0;
  // Steps outside an uninterrupted walk (model/solved_table.h): a refusal's box may come
  // between two steps, so each step checks the table and the inputs in full.
  for (int p = 0; p < n && contours; ++p) {
    // The position is set, solved and then exported, as the export works on the current state of
    // the document. With 3 positions and a failure at p = 1, the message is shown, p = 2 is not
    // tried, and the curves below are still exported.
    doc.Model.CurrentPosition = p;
    (void)SolvePosition(ctx, doc.Model, doc.VectorTable());
    if (!ExportDxf(doc, error)) {
      contours = false;
      Message(error);
    }
  }
  // Named only if no step failed, even when earlier steps were exported.
  if (contours) written.push_back(kContourDxfFileName);
  if (ExportGraphDxf(doc, ctx, doc.PathOf(kGraphDxfFileName), error))
    written.push_back(kGraphDxfFileName);
  else
    Message(error);
  // The status names only the files that were written.
  if (!written.empty()) {
    std::string names;
    // The comma goes before each name but the first, so a single file is shown without one.
    for (const std::string& name : written) names += (names.empty() ? "" : ", ") + name;
    Status(0, T(703));
    Status(2, names + " ");
  }
  if (request_.host) ShowRunProblems(ctx.Problems, *request_.host, state_.LangEnglish);
}

// Nothing is saved here, yet a title, mode or vector list that its own handler has already stored
// stays in the model.
void TPrn_form::Esc_argClick() { close(); }

void RegisterReportWindows() { RegisterWindowClass<TPrn_form>(ChildWindowId::PrnForm); }
