/*
 * Edits a parametric synthesis task, reads and writes it as a .sin file, runs it on a background
 * thread and shows the values found. The task and the last run's state live in the program state,
 * so control handlers and whole-panel reads write there, while SinToPanel goes the other way. A
 * run starts from a freshly read, prepared and checked panel and works on copies; its end handler
 * brings the results back on the GUI thread. The constructor must build the controls, then caption
 * them, then lay them out, because the layout measures the captions.
 */
#include "analysis/windows/par_sintez.h"

#include <QApplication>
#include <QFont>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <future>

#include "analysis/calc/analyz_par.h"
#include "engine/run_problems.h"
#include "engine/solve_context.h"
#include "graphs/windows/text_need.h"
#include "model/document_host.h"
#include "model/folder_copy.h"
#include "model/model_document.h"
#include "model/text_utils.h"
#include "platform/app_hooks.h"
#include "platform/background_job.h"
#include "platform/dialogs.h"
#include "platform/input_controls.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "shell/windows/program_state.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

// The kind lists keep their designed Russian entries in both languages.
const std::vector<std::string>& ParamKindItems() {
  // The index of an entry is the kind number stored in the task, so entries may not be reordered
  // or inserted in the middle. Entry 0, the row of dashes, means that the parameter row is unused;
  // ShowResults skips such rows.
  static const std::vector<std::string> items = {std::string(72, '-'),
                                                 "Длина   (L)",
                                                 "Угол    (A)",
                                                 "Угол    (B)",
                                                 "Масса i-го элемента вектора (mi)",
                                                 "Длина радиус-вектора i-го ц.м.вектора (rsmi)",
                                                 "Угол наклона радиус-вектора i-го ц.м.вектора (asmi)",
                                                 "Момент инерции (js)",
                                                 "Сила           (Fi)",
                                                 "Момент         (Mi)",
                                                 "Связь вектора по L",
                                                 "Связь вектора по A",
                                                 "Связь вектора по B"};
  return items;
}

// The index is again the stored kind, but the numbering parts from the parameter list after 9:
// kind 10 is a link by L for a parameter and the reduced loads for a criterion. The two lists
// can't be swapped or merged.
const std::vector<std::string>& CriterionKindItems() {
  static const std::vector<std::string> items = {std::string(72, '-'),
                                                 "Длина   (L)",
                                                 "Угол    (A)",
                                                 "Угол    (B)",
                                                 "Не раб.Масса i-го элемента вектора (mi)",
                                                 "Не раб.Длина радиус-вектора i-го ц.м.вектора (rsmi)",
                                                 "Не раб.Угол наклона радиус-вектора i-го ц.м.вектора (asmi)",
                                                 "Не раб.Момент инерции (js)",
                                                 "Не раб.Сила           (Fi)",
                                                 "Не раб.Момент         (Mi)",
                                                 "Приведенные нагрузки (PNi)",
                                                 "Реакция в шарнире    (Rvi)",
                                                 "X oбщего центр масс  (Xosm)",
                                                 "Y oбщего центр масс  (Yosm)"};
  return items;
}

// A real typed into a field: 0 when the text is none (as an empty field reads).
double RealOf(const std::string& text, bool* ok = nullptr) {
  try {
    const double v = ParseNumber(text, 0);  // the reason is not shown
    if (ok) *ok = true;
    return v;
  } catch (const ConversionError&) {
    // Without `ok` a caller can't tell a typed 0 from text that is no number, since both return 0.
    if (ok) *ok = false;
    return 0;
  }
}

// A real as the fields show it: the shortest text that reads back as the same value.
std::string RealText(double v) { return DisplayGeneralText(v); }

// Strict whole number: optional sign and digits only.
bool StrictInt(const std::string& text, int& out) {
  // Only blanks at the ends are dropped, so " 7 " reads as 7 while "1 2" fails because the parse
  // stops before the end of the text.
  std::string t = text;
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  while (!t.empty() && t.back() == ' ') t.pop_back();
  if (t.empty()) return false;
  // from_chars takes a leading minus but no plus, so a plus is stepped over here. A lone "+"
  // leaves an empty range and fails.
  const char* b = t.data() + (t[0] == '+' ? 1 : 0);
  const char* e = t.data() + t.size();
  int v = 0;
  auto r = std::from_chars(b, e, v);
  // Both tests are needed: the error code catches text without digits and values too large for an
  // int, and the end pointer catches a tail, as in "12a", where 12 alone would parse. `out` is
  // untouched on failure, which ReadInt relies on to restore the field.
  if (r.ec != std::errc() || r.ptr != e) return false;
  out = v;
  return true;
}

Edit* MakeEdit(QWidget* parent, const std::string& name, const std::string& text) {
  Edit* e = new Edit(parent, text);
  e->setObjectName(QString::fromStdString(name));
  return e;
}

}  // namespace

std::string TPar_Sintez::Text(int id) const { return LangText(state_.LangEnglish, id); }
std::string TPar_Sintez::Text(ProgramMessage id, std::initializer_list<std::string_view> args) const {
  return LangText(state_.LangEnglish, id, args);
}

// The context is attached to the program state, not owned by the window, so a task entered here is
// still there when the window is opened again. BindModel must follow before files or runs work,
// because those handlers return at once while there is no document.
TPar_Sintez::TPar_Sintez(MdiFrame* frame, ProgramState& state)
    : MdiChildForm(frame), state_(state), context_(state.Attached<SynthesisContext>()) {
  setObjectName(QStringLiteral("TPar_Sintez"));
  QFont f(QStringLiteral("sans"));
  f.setPixelSize(11);
  f.setStyleHint(QFont::SansSerif);
  setFont(f);
  state_.ParSintezOpen = 1;
  BuildControls();
  job_ = new BackgroundJob(this);
  Local_Interface_PS();
  SetClientSize(769, 641);
  Layout();
  OnKeyDown = [this](const KeyEvent& k) { return StopKey(k); };
  // Closing ends a running job before the window is marked as closed. During destruction the
  // handler does nothing, as the destructor does this work itself and the controls StopRun would
  // write to may be going away.
  OnClose = [this] {
    if (destroying_) return;
    StopRun();
    state_.ParSintezOpen = 0;
  };
}

// The job has to be stopped while the members are still alive: its work reads stopAsked_ and
// reports through job_ and the labels. destroying_ is set first so that a close arriving now
// doesn't enter StopRun.
TPar_Sintez::~TPar_Sintez() {
  destroying_ = true;
  if (job_) job_->Stop();
  OnKeyDown = nullptr;
  state_.ParSintezOpen = 0;
}

// Creates the controls and ties each one to its task field; captions come later from
// Local_Interface_PS and positions from Layout. The rows are parallel arrays, where index i picks
// the same parameter in the input controls, the result controls and task.Params.
void TPar_Sintez::BuildControls() {
  GroupBox1 = Named(new GroupBox(this), "GroupBox1");
  {
    QFont b = GroupBox1->font();
    b.setBold(true);
    GroupBox1->setFont(b);
  }
  QFont plain = font();
  Button1 = Named(new PushButton(GroupBox1), "Button1");
  Button1->setFont(plain);
  Button1->OnClick = [this] { Button1Click(); };
  Label29 = Named(new Label(GroupBox1, "."), "Label29");
  {
    QFont b = plain;
    b.setBold(true);
    b.setUnderline(true);
    Label29->setFont(b);
  }
  Label15 = Named(new Label(GroupBox1), "Label15");
  Label15->setFont(plain);
  ComboBox6 = Named(new ComboBox(GroupBox1), "ComboBox6");
  ComboBox6->setFont(plain);
  ComboBox6->OnChange = [this] { ComboBox6Change(); };
  Label4 = Named(new Label(GroupBox1), "Label4");
  Label4->setFont(plain);
  Edit2 = Named(new Edit(GroupBox1), "Edit2");
  Edit2->setFont(plain);
  Button2 = Named(new PushButton(GroupBox1), "Button2");
  Button2->setFont(plain);
  Button2->OnClick = [this] { Button2Click(); };

  GroupBox2 = Named(new GroupBox(GroupBox1), "GroupBox2");
  GroupBox2->setFont(plain);
  const char* paramHeadNames[5] = {"Label9", "Label10", "Label30", "Label8", "Label14"};
  for (int i = 0; i < 5; ++i) ParamHeads[i] = Named(new Label(GroupBox2), paramHeadNames[i]);
  static const char* const kindNames[] = {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5"};
  static const char* const vectorNames[] = {"Edit1", "Edit3", "Edit8", "Edit12", "Edit15"};
  static const char* const elementNames[] = {"Edit35", "Edit37", "Edit39", "Edit43", "Edit46"};
  static const char* const fromNames[] = {"Edit7", "Edit6", "Edit11", "Edit13", "Edit16"};
  static const char* const toNames[] = {"Edit9", "Edit5", "Edit10", "Edit14", "Edit17"};
  static const char* const stepNames[] = {"RadioGroup1", "RadioGroup2", "RadioGroup3", "RadioGroup4", "RadioGroup5"};
  static const char* const discNames[] = {"Edit4", "Edit18", "Edit19", "Edit20", "Edit21"};
  static const char* const rKindNames[] = {"ComboBox10", "ComboBox11", "ComboBox12", "ComboBox13", "ComboBox14"};
  static const char* const rVectorNames[] = {"Edit31", "Edit32", "Edit33", "Edit41", "Edit44"};
  static const char* const rElementNames[] = {"Edit54", "Edit55", "Edit56", "Edit57", "Edit58"};
  static const char* const rValueNames[] = {"Edit34", "Edit38", "Edit40", "Edit42", "Edit45"};
  static const char* const rPositionNames[] = {"Edit36", "Edit47", "Edit48", "Edit49", "Edit50"};
  // The handlers keep this reference for the life of the window. It stays valid because the task
  // is only ever assigned to in place, as when a run ends or the panel is read, and never replaced
  // by another object.
  SynthesisTask& task = context_.Task;
  for (int i = 0; i < kSynParamCount; ++i) {
    ParamKind[i] = Named(new ComboBox(GroupBox2), kindNames[i]);
    ParamKind[i]->SetItems(ParamKindItems());
    ParamKind[i]->SetItemIndex(0);
    ParamKind[i]->setMaxVisibleItems(14);
    ParamVector[i] = MakeEdit(GroupBox2, vectorNames[i], "0");
    ParamElement[i] = MakeEdit(GroupBox2, elementNames[i], "0");
    ParamFrom[i] = MakeEdit(GroupBox2, fromNames[i], "0");
    ParamTo[i] = MakeEdit(GroupBox2, toNames[i], "0");
    ParamStepMode[i] = Named(new RadioGroup(GroupBox2), stepNames[i]);
    ParamStepMode[i]->SetHorizontal(true);
    ParamDiscreteness[i] = MakeEdit(GroupBox2, discNames[i], "1");
    // The result row repeats the kind, vector and element of its parameter row. ResultKind is
    // created further down, which is fine because the handler can only run once the user closes
    // the list. No selection, index -1, is stored as kind 0.
    ParamKind[i]->OnCloseUp = [this, i, &task] {
      task.Params[i].Kind = std::max(0, ParamKind[i]->ItemIndex());
      ResultKind[i]->SetItemIndex(ParamKind[i]->ItemIndex());
    };
    // The result row follows only when the text was a whole number; otherwise ReadInt has already
    // put the old number back and both rows still agree.
    ParamVector[i]->OnExit = [this, i, &task] {
      if (ReadInt(ParamVector[i], task.Params[i].VectorNo)) ResultVector[i]->SetText(ParamVector[i]->Text());
    };
    ParamElement[i]->OnExit = [this, i, &task] {
      if (ReadInt(ParamElement[i], task.Params[i].ElementNo)) ResultElement[i]->SetText(ParamElement[i]->Text());
    };
    // Real fields are more lenient than the whole-number ones: text that is no number is stored as
    // 0 without a message, and the field keeps what was typed.
    ParamFrom[i]->OnExit = [this, i, &task] { task.Params[i].From = RealOf(ParamFrom[i]->Text()); };
    ParamTo[i]->OnExit = [this, i, &task] { task.Params[i].To = RealOf(ParamTo[i]->Text()); };
    ParamStepMode[i]->OnExit = [this, i, &task] { task.Params[i].StepMode = ParamStepMode[i]->ItemIndex(); };
    ParamDiscreteness[i]->OnExit = [this, i, &task] {
      task.Params[i].Discreteness = RealOf(ParamDiscreteness[i]->Text());
    };
  }

  GroupBox3 = Named(new GroupBox(GroupBox1), "GroupBox3");
  GroupBox3->setFont(plain);
  const char* critHeadNames[3] = {"Label2", "Label3", "Label31"};
  for (int i = 0; i < 3; ++i) CriterionHeads[i] = Named(new Label(GroupBox3), critHeadNames[i]);
  PageControl1 = Named(new PageControl(GroupBox3), "PageControl1");
  TabSheet1 = PageControl1->AddSheet("TabSheet1", "");
  TabSheet2 = PageControl1->AddSheet("TabSheet2", "");
  static const char* const cKindNames[] = {"ComboBox7", "ComboBox8", "ComboBox9"};
  static const char* const cVectorNames[] = {"Edit22", "Edit25", "Edit28"};
  static const char* const cElementNames[] = {"Edit51", "Edit52", "Edit53"};
  static const char* const cFromNames[] = {"Edit23", "Edit26", "Edit29"};
  static const char* const cToNames[] = {"Edit24", "Edit27", "Edit30"};
  static const char* const cValueNames[] = {"Edit60", "Edit61", "Edit62"};
  for (int j = 0; j < kSynCriterionCount; ++j) {
    CriterionKind[j] = Named(new ComboBox(GroupBox3), cKindNames[j]);
    std::vector<std::string> items = CriterionKindItems();
    // The second and third criteria get one more, blank entry after the last kind. Its index lies
    // past the known kinds, and ReadPanel turns it into 0, an unused criterion.
    if (j > 0) items.emplace_back();
    CriterionKind[j]->SetItems(items);
    CriterionKind[j]->SetItemIndex(0);
    CriterionVector[j] = MakeEdit(GroupBox3, cVectorNames[j], "0");
    CriterionElement[j] = MakeEdit(GroupBox3, cElementNames[j], "0");
    // The range fields sit on the first sheet, while kind, vector and element sit on the group box
    // outside the pages. Switching the page therefore hides the ranges but leaves the criterion's
    // identity in view.
    CriterionFrom[j] = MakeEdit(TabSheet1, cFromNames[j], "0");
    CriterionTo[j] = MakeEdit(TabSheet1, cToNames[j], "0");
    CriterionKind[j]->OnCloseUp = [this, j, &task] {
      task.Criteria[j].Kind = std::max(0, CriterionKind[j]->ItemIndex());
    };
    CriterionVector[j]->OnExit = [this, j, &task] { (void)ReadInt(CriterionVector[j], task.Criteria[j].VectorNo); };
    CriterionElement[j]->OnExit = [this, j, &task] { (void)ReadInt(CriterionElement[j], task.Criteria[j].ElementNo); };
    CriterionFrom[j]->OnExit = [this, j, &task] { task.Criteria[j].From = RealOf(CriterionFrom[j]->Text()); };
    CriterionTo[j]->OnExit = [this, j, &task] { task.Criteria[j].To = RealOf(CriterionTo[j]->Text()); };
  }
  Label33 = Named(new Label(TabSheet2), "Label33");
  RadioGroup6 = Named(new RadioGroup(TabSheet2), "RadioGroup6");
  RadioGroup6->OnExit = [this, &task] { task.SeekMaximum = RadioGroup6->ItemIndex() == 1 ? 1 : 0; };
  CheckBox1 = Named(new CheckBox(TabSheet2), "CheckBox1");
  CheckBox1->OnClick = [this, &task] { task.ByModulus = CheckBox1->Checked() ? 1 : 0; };
  CheckBox2 = Named(new CheckBox(TabSheet2), "CheckBox2");
  CheckBox2->OnClick = [this] { CheckBox2Click(); };
  RadioGroup7 = Named(new RadioGroup(TabSheet2), "RadioGroup7");
  RadioGroup7->OnExit = [this, &task] { task.ExtremeOfMaximum = RadioGroup7->ItemIndex() == 1 ? 1 : 0; };
  Label35 = Named(new Label(TabSheet2), "Label35");
  // This text is the tolerance a new task starts with: BindModel reads the panel into a blank
  // task, so the designed value becomes the stored one.
  Edit59 = MakeEdit(TabSheet2, "Edit59", DisplayGeneralText(0.0001));
  Edit59->OnExit = [this, &task] { task.GoldenTolerance = RealOf(Edit59->Text()); };
  PageControl1->SetActivePageIndex(1);

  GroupBox4 = Named(new GroupBox(this), "GroupBox4");
  Label1 = Named(new Label(GroupBox4), "Label1");
  Label34 = Named(new Label(GroupBox4, "_"), "Label34");
  const char* resultHeadNames[7] = {"Label19", "Label20", "Label32", "Label21", "Label27", "Label28", "Label5"};
  for (int i = 0; i < 7; ++i) ResultHeads[i] = Named(new Label(GroupBox4), resultHeadNames[i]);
  // Layout gives this heading a box two lines high, unlike the other result headings, so it has to
  // be able to wrap.
  ResultHeads[6]->SetWordWrap(true);
  for (int i = 0; i < kSynParamCount; ++i) {
    ResultKind[i] = Named(new ComboBox(GroupBox4), rKindNames[i]);
    ResultKind[i]->SetItems(ParamKindItems());
    ResultKind[i]->SetItemIndex(0);
    // The result kinds are for display only; their index is set from the parameter rows, never
    // chosen by the user.
    ResultKind[i]->setEnabled(false);
    ResultVector[i] = MakeEdit(GroupBox4, rVectorNames[i], "0");
    ResultVector[i]->setReadOnly(true);
    ResultElement[i] = MakeEdit(GroupBox4, rElementNames[i], "0");
    ResultValue[i] = MakeEdit(GroupBox4, rValueNames[i], "");
    ResultPosition[i] = MakeEdit(GroupBox4, rPositionNames[i], "");
  }
  for (int j = 0; j < kSynCriterionCount; ++j) ResultCriterion[j] = MakeEdit(GroupBox4, cValueNames[j], "");

  CheckBox3 = Named(new CheckBox(this), "CheckBox3");
  // ReadPanel takes FastMode from this box, so a run uses the fast mode unless the user clears it.
  CheckBox3->SetChecked(true);
  Save_arg = Named(new PushButton(this), "Save_arg");
  Esc_arg = Named(new PushButton(this), "Esc_arg");
  for (PushButton* b : {Save_arg, Esc_arg}) {
    QFont bold = b->font();
    bold.setBold(true);
    b->setFont(bold);
  }
  Save_arg->OnClick = [this] { Save_argClick(); };
  Esc_arg->OnClick = [this] { Esc_argClick(); };
}

// Sets every text that depends on the language. Lists whose items are translated are filled anew,
// so their selection is saved before and put back after.
void TPar_Sintez::Local_Interface_PS() {
  SetCaption(Text(392));
  GroupBox1->SetCaption(Text(39200));
  Button1->SetCaption(Text(39201));
  Button2->SetCaption(Text(39202));
  Label15->SetCaption(Text(39203));
  // On the first call the list is still empty and gives no selection, which becomes the first
  // method. On later calls the chosen method is kept.
  const int method = ComboBox6->ItemIndex();
  ComboBox6->SetItems({Text(392030), Text(392031), Text(392032), Text(392033), Text(392034)});
  ComboBox6->SetItemIndex(method < 0 ? 0 : method);
  Label4->SetCaption(Text(39205));
  GroupBox2->SetCaption(Text(39206));
  ParamHeads[0]->SetCaption(Text(3920600));
  ParamHeads[1]->SetCaption(Text(3920601));
  ParamHeads[2]->SetCaption(Text(3920602));
  ParamHeads[3]->SetCaption(Text(3920603));
  ParamHeads[4]->SetCaption(Text(3920604));
  for (RadioGroup* g : ParamStepMode) {
    const int index = g->ItemIndex();
    g->SetItems({Text(3920605), Text(3920606)});
    g->SetItemIndex(index);
  }
  GroupBox3->SetCaption(Text(39207));
  CriterionHeads[0]->SetCaption(Text(3920600));
  CriterionHeads[1]->SetCaption(Text(3920601));
  CriterionHeads[2]->SetCaption(Text(3920602));
  PageControl1->SetSheetCaption(0, Text(3920603));
  PageControl1->SetSheetCaption(1, Text(3920700));
  Label33->SetCaption(Text(39207000));
  int index = RadioGroup6->ItemIndex();
  RadioGroup6->SetItems({Text(39207001), Text(39207002)});
  RadioGroup6->SetItemIndex(index);
  CheckBox1->SetCaption(Text(39207003));
  CheckBox2->SetCaption(Text(39207004));
  index = RadioGroup7->ItemIndex();
  RadioGroup7->SetItems({Text(39207005), Text(39207006)});
  RadioGroup7->SetItemIndex(index);
  Label35->SetCaption(Text(39207007));
  GroupBox4->SetCaption(Text(39208));
  Label1->SetCaption(Text(3920800));
  ResultHeads[0]->SetCaption(Text(3920600));
  ResultHeads[1]->SetCaption(Text(3920601));
  ResultHeads[2]->SetCaption(Text(3920602));
  ResultHeads[3]->SetCaption(Text(3920801));
  ResultHeads[4]->SetCaption(Text(3920802));
  ResultHeads[5]->SetCaption(Text(3920803));
  ResultHeads[6]->SetCaption(Text(3920804));
  Save_arg->SetCaption(Text(9911));
  Esc_arg->SetCaption(Text(9922));
  CheckBox3->SetCaption(Text(39218));
  Label34->SetCaption(" ");
}

// The controls stand where the form was designed; a column widens where its heading needs it.
void TPar_Sintez::Layout() {
  // Horizontal positions are worked out from the client width set in the constructor, and vertical
  // ones are fixed. The two must agree: a change of the window size there needs the same change
  // here.
  const int W = 769;
  GroupBox1->SetBounds(4, 2, W - 8, 392);
  const int b1 = Need(Button1, Button1->Caption()) + 8;
  Button1->SetBounds(8, 18, b1, 24);
  Label29->SetBounds(b1 + 16, 22, W - b1 - 40, 18);
  const int l15 = Need(Label15, Label15->Caption());
  Label15->SetBounds(8, 50, l15, 18);
  // The method list as wide as its longest method (at most as designed), so that the title
  // beside it shows whole.
  int wMethod = 120;
  for (int k = 0; k < ComboBox6->ItemCount(); ++k)
    wMethod = std::max(wMethod, Need(ComboBox6, ComboBox6->Item(k)) + 36);
  // With the 120 set above this keeps the list between 120 and 210 wide; the 36 added to each
  // entry is room beyond the text itself.
  wMethod = std::min(wMethod, 210);
  ComboBox6->SetBounds(14 + l15, 48, wMethod, 22);
  const int l4 = Need(Label4, Label4->Caption());
  const int b2 = Need(Button2, Button2->Caption()) + 8;
  const int xTitle = 14 + l15 + wMethod + 8;
  // The title's heading goes on two lines where on one it would leave the title too little room.
  const int titleNeed = Need(Edit2, Text(392)) + 12;
  // Room left for the title's heading and field together. With the method label 60 wide, the list
  // 150 and the button 100, xTitle is 14 + 60 + 150 + 8 = 232 and room is 769 - 40 - 100 - 238 =
  // 391. A heading of 220 then leaves 171, so a title that needs 200 makes the heading wrap.
  const int room = W - 40 - b2 - (xTitle + 6);
  const bool wrap = room - l4 < titleNeed;
  int twoLines = l4;  // the wider line of the caption broken at its best blank
  // Each blank is tried as the break, and the one whose wider half is narrowest wins. A caption
  // without a blank never enters the loop and keeps its one-line width.
  const std::string caption = Label4->Caption();
  for (std::size_t at = caption.find(' '); at != std::string::npos; at = caption.find(' ', at + 1))
    twoLines =
        std::min(twoLines, std::max(Need(Label4, caption.substr(0, at)), Need(Label4, caption.substr(at + 1))) + 4);
  // A wrapped heading takes what the title doesn't need, but no less than its wider line. With
  // room 391 and a title need of 200 it gets 191, or more if its wider line asks for it, and the
  // title field takes the rest.
  const int l4Shown = wrap ? std::max(twoLines, room - titleNeed) : l4;
  Label4->SetWordWrap(wrap);
  if (wrap)
    Label4->SetBounds(xTitle, 44, l4Shown, 30);
  else
    Label4->SetBounds(xTitle, 50, l4, 18);
  Edit2->SetBounds(xTitle + l4Shown + 6, 48, std::max(80, room - l4Shown), 22);
  Button2->SetBounds(W - 16 - b2, 46, b2, 24);

  // Columns of the parameter rows.
  const int wVec = std::max(56, Need(ParamHeads[1], ParamHeads[1]->Caption()));
  const int wEl = std::max(44, Need(ParamHeads[2], ParamHeads[2]->Caption()));
  // A row of two radio buttons shares its width evenly.
  int widest = 0;
  for (int k = 0; k < 2; ++k)
    if (const QAbstractButton* item = ParamStepMode[0]->Item(k))
      widest = std::max(widest, WidthForText(item, item->text()));
  // Both buttons get the width of the wider text plus 16, and the group 12 more: a widest text of
  // 60 gives 2 * 76 + 12 = 164. The first row is measured for all, since the rows share their
  // captions.
  const int wStep = 2 * (widest + 16) + 12;
  const int wDisc = std::max(60, Need(ParamHeads[4], ParamHeads[4]->Caption()));
  // The columns are placed from both sides: discreteness and step from the right edge, kind,
  // vector and element from the left. The two range fields share what remains between them.
  const int xDisc = W - 24 - wDisc;
  const int xStep = xDisc - 6 - wStep;
  // The kind lists give up width where the headings and the step buttons take more than
  // designed, so that the two range fields keep their room beside each other.
  const int rangeRoom = 2 * 56 + 12 + 6;
  // With xStep 495, wVec 56 and wEl 44, the space left for the kind is 495 - 130 - 6 - 44 - 6 - 56
  // - 6 - 8 = 239, which is cut to 210. Wider headings or step buttons can push it down to 150 but
  // no further; after that the range fields shrink.
  const int xKind = 8, wKind = std::clamp(xStep - rangeRoom - 6 - wEl - 6 - wVec - 6 - xKind, 150, 210);
  const int xVec = xKind + wKind + 6;
  const int xEl = xVec + wVec + 6;
  const int xFrom = xEl + wEl + 6;
  // Continuing those numbers, xFrom is 336 and each field gets (495 - 6 - 336 - 12) / 2 = 70, so
  // the second runs from 418 to 488, just short of the step buttons at 495.
  const int wRange = std::max(40, (xStep - 6 - xFrom - 12) / 2);
  const int xTo = xFrom + wRange + 12;
  GroupBox2->SetBounds(4, 76, W - 16, 172);
  ParamHeads[0]->SetBounds(xKind, 16, wKind, 16);
  ParamHeads[1]->SetBounds(xVec, 16, wVec, 16);
  ParamHeads[2]->SetBounds(xEl, 16, wEl, 16);
  ParamHeads[3]->SetBounds(xFrom, 16, std::max(2 * wRange + 12, Need(ParamHeads[3], ParamHeads[3]->Caption())), 16);
  ParamHeads[4]->SetBounds(xDisc, 16, wDisc, 16);
  for (int i = 0; i < kSynParamCount; ++i) {
    // The last of five rows starts at 34 + 27 * 4 = 142 and ends at 164, inside the box height of
    // 172. Another row or a larger step needs a taller box, and everything below has to move with
    // it.
    const int y = 34 + 27 * i;
    ParamKind[i]->SetBounds(xKind, y, wKind, 22);
    ParamVector[i]->SetBounds(xVec, y, wVec, 22);
    ParamElement[i]->SetBounds(xEl, y, wEl, 22);
    ParamFrom[i]->SetBounds(xFrom, y, wRange, 22);
    ParamTo[i]->SetBounds(xTo, y, wRange, 22);
    ParamStepMode[i]->SetBounds(xStep, y - 4, wStep, 28);
    ParamDiscreteness[i]->SetBounds(xDisc, y, wDisc, 22);
  }

  GroupBox3->SetBounds(4, 252, W - 16, 134);
  CriterionHeads[0]->SetBounds(xKind, 16, wKind, 16);
  CriterionHeads[1]->SetBounds(xVec, 16, wVec, 16);
  CriterionHeads[2]->SetBounds(xEl, 16, wEl, 16);
  for (int j = 0; j < kSynCriterionCount; ++j) {
    const int y = 34 + 27 * j;
    CriterionKind[j]->SetBounds(xKind, y, wKind, 22);
    CriterionVector[j]->SetBounds(xVec, y, wVec, 22);
    CriterionElement[j]->SetBounds(xEl, y, wEl, 22);
  }
  // The pages begin where the range columns of the parameter rows begin, so that the criterion
  // columns to their left line up with the parameter columns above.
  const int pcLeft = xFrom, pcWidth = W - 24 - xFrom;
  PageControl1->SetBounds(pcLeft, 8, pcWidth, 124);
  for (int j = 0; j < kSynCriterionCount; ++j) {
    CriterionFrom[j]->SetBounds(6, 4 + 27 * j, 90, 22);
    CriterionTo[j]->SetBounds(104, 4 + 27 * j, 90, 22);
  }
  const int l33 = Need(Label33, Label33->Caption());
  Label33->SetBounds(4, 6, l33, 16);
  int widest6 = 0;
  for (int k = 0; k < 2; ++k)
    if (const QAbstractButton* item = RadioGroup6->Item(k))
      widest6 = std::max(widest6, WidthForText(item, item->text()));
  RadioGroup6->SetHorizontal(true);
  RadioGroup6->SetBounds(8 + l33, 0, 2 * (widest6 + 16) + 12, 28);
  const int cb1 = Need(CheckBox1, CheckBox1->Caption()), cb2 = Need(CheckBox2, CheckBox2->Caption());
  CheckBox1->SetBounds(4, 30, cb1, 18);
  CheckBox2->SetBounds(4, 50, cb2, 18);
  int rg7 = 0;
  for (int k = 0; k < 2; ++k)
    if (const QAbstractButton* item = RadioGroup7->Item(k)) rg7 = std::max(rg7, WidthForText(item, item->text()) + 20);
  RadioGroup7->SetBounds(std::max(cb1, cb2) + 14, 26, rg7, 46);
  const int l35 = Need(Label35, Label35->Caption());
  Label35->SetBounds(4, 74, l35, 16);
  Edit59->SetBounds(10 + l35, 72, 80, 22);

  GroupBox4->SetBounds(4, 398, W - 8, 204);
  const int l1 = Need(Label1, Label1->Caption());
  Label1->SetBounds(8, 16, std::max(l1, 300), 16);
  Label34->SetBounds(320, 16, 20, 16);
  // The result rows reuse the kind, vector and element columns of the parameter rows, so a result
  // stands right under the parameter it belongs to. The criterion values take the width left over
  // on the right.
  const int xVal = xEl + wEl + 6, wVal = 120;
  const int wPos = std::max(60, Need(ResultHeads[5], ResultHeads[5]->Caption()));
  const int xPos = xVal + wVal + 6;
  const int xCrit = xPos + wPos + 16, wCrit = W - 24 - xCrit;
  ResultHeads[0]->SetBounds(xKind, 36, wKind, 16);
  ResultHeads[1]->SetBounds(xVec, 36, wVec, 16);
  ResultHeads[2]->SetBounds(xEl, 36, wEl, 16);
  ResultHeads[3]->SetBounds(xVal, 36, wVal, 16);
  ResultHeads[4]->setVisible(false);  // the discreteness column shows nothing
  ResultHeads[5]->SetBounds(xPos, 36, wPos, 16);
  ResultHeads[6]->SetBounds(xCrit, 20, wCrit, 32);
  for (int i = 0; i < kSynParamCount; ++i) {
    const int y = 54 + 27 * i;
    ResultKind[i]->SetBounds(xKind, y, wKind, 22);
    ResultVector[i]->SetBounds(xVec, y, wVec, 22);
    ResultElement[i]->SetBounds(xEl, y, wEl, 22);
    ResultValue[i]->SetBounds(xVal, y, wVal, 22);
    ResultPosition[i]->SetBounds(xPos, y, wPos, 22);
  }
  for (int j = 0; j < kSynCriterionCount; ++j) ResultCriterion[j]->SetBounds(xCrit, 54 + 27 * j, wCrit, 22);

  const int bw = std::max(130, std::max(Need(Save_arg, Save_arg->Caption()), Need(Esc_arg, Esc_arg->Caption())) + 8);
  // The check box is cut short rather than run under the buttons. With bw 130 it may be 769 - 260
  // - 30 = 479 wide and ends at 487, before the first button at 495.
  CheckBox3->SetBounds(8, 612, std::min(Need(CheckBox3, CheckBox3->Caption()), W - 2 * bw - 30), 18);
  Save_arg->SetBounds(W - 2 * bw - 14, 606, bw, 28);
  Esc_arg->SetBounds(W - bw - 8, 606, bw, 28);
}

// ---- task <-> controls -----------------------------------------------------------------------

void TPar_Sintez::BindModel(const OpenRequest& request) {
  doc_ = request.document;
  host_ = request.host;
  SynthesisTask& task = context_.Task;
  // The default title goes in before the task is looked at: a blank task then stores it through
  // ReadPanel, and SinToPanel replaces it only when the kept task has a title of its own.
  Edit2->SetText(Text(392));
  task.SeekMaximum = 0;
  task.FastMode = true;
  // The window shows the task the program state keeps (it outlives the window); a task nobody has
  // entered yet takes the window's designed values, so that what is shown is what a run uses.
  bool blank = context_.FileStem.empty();
  // A task counts as entered as soon as it has a file name, one used parameter or one used
  // criterion. Only when all of these are absent may the panel overwrite it.
  for (const SynParam& p : task.Params) blank = blank && p.Kind == 0;
  for (const SynCriterion& c : task.Criteria) blank = blank && c.Kind == 0;
  if (blank) {
    RadioGroup6->SetItemIndex(0);
    RadioGroup7->SetItemIndex(0);
    (void)ReadPanel();
  } else {
    SinToPanel();
  }
}

void TPar_Sintez::SinToPanel() {
  SynthesisTask& task = context_.Task;
  if (!task.Title.empty()) Edit2->SetText(task.Title);
  // The list has entries 0 to 4, and -1 stands for no selection. A stored 7 shows as 4, and
  // ComboBox6Change, called at the end, writes that 4 back, so the task matches what is shown.
  ComboBox6->SetItemIndex(std::clamp(task.Method, -1, 4));
  for (int i = 0; i < kSynParamCount; ++i) {
    const SynParam& p = task.Params[i];
    // A kind outside the list shows as no selection rather than as some other kind; the next
    // ReadPanel stores it as 0.
    ParamKind[i]->SetItemIndex(p.Kind >= 0 && p.Kind < kSynParamKindCount ? p.Kind : -1);
    ParamVector[i]->SetText(std::to_string(p.VectorNo));
    ParamElement[i]->SetText(std::to_string(p.ElementNo));
    ParamFrom[i]->SetText(RealText(p.From));
    ParamTo[i]->SetText(RealText(p.To));
    ParamStepMode[i]->SetItemIndex(p.StepMode == 0 || p.StepMode == 1 ? p.StepMode : -1);
    ParamDiscreteness[i]->SetText(RealText(p.Discreteness));
  }
  for (int j = 0; j < kSynCriterionCount; ++j) {
    const SynCriterion& c = task.Criteria[j];
    CriterionKind[j]->SetItemIndex(c.Kind >= 0 && c.Kind < kSynCriterionKindCount ? c.Kind : -1);
    CriterionVector[j]->SetText(std::to_string(c.VectorNo));
    CriterionElement[j]->SetText(std::to_string(c.ElementNo));
    CriterionFrom[j]->SetText(RealText(c.From));
    CriterionTo[j]->SetText(RealText(c.To));
  }
  RadioGroup6->SetItemIndex(task.SeekMaximum ? 1 : 0);
  CheckBox1->SetChecked(task.ByModulus != 0);
  CheckBox2->SetChecked(task.Absolute != 0);
  RadioGroup7->SetItemIndex(task.ExtremeOfMaximum ? 1 : 0);
  Edit59->SetText(RealText(task.GoldenTolerance));
  ResultKind[0]->SetItemIndex(ParamKind[0]->ItemIndex());
  ResultVector[0]->SetText(ParamVector[0]->Text());
  ResultElement[0]->SetText(ParamElement[0]->Text());
  task.CountedCriteria = 0;
  task.DynamicCriteria = 0;
  // Setting the controls from code is followed by explicit calls of the two handlers, so that what
  // depends on them, the enabled state of RadioGroup7, the visible page and the criterion rows,
  // fits the loaded task.
  CheckBox2Click();
  ComboBox6Change();
}

// Reads a whole number into `field` or refuses it: on failure the user gets a message and the text
// returns to the number still in `field`. Callers can rely on the text and the field agreeing
// afterwards in either case.
bool TPar_Sintez::ReadInt(Edit* e, int& field) {
  int v = 0;
  if (StrictInt(e->Text(), v)) {
    field = v;
    return true;
  }
  Say(Text(ProgramMessage::OutOfIntegerRange, {e->Text()}));
  e->SetText(std::to_string(field));
  return false;
}

// Collects the whole panel into a copy and stores it in one assignment at the end, so a bad whole
// number leaves the task untouched. The first such field ends the read, hence one message at a
// time. It is needed besides the exit handlers because a button may be used before a field has
// reported its change, and the title is stored nowhere else from the panel.
bool TPar_Sintez::ReadPanel() {
  SynthesisTask& task = context_.Task;
  // Whole numbers first: a field that holds none changes nothing.
  SynthesisTask t = task;
  for (int i = 0; i < kSynParamCount; ++i)
    if (!ReadInt(ParamVector[i], t.Params[i].VectorNo) || !ReadInt(ParamElement[i], t.Params[i].ElementNo))
      return false;
  for (int j = 0; j < kSynCriterionCount; ++j)
    if (!ReadInt(CriterionVector[j], t.Criteria[j].VectorNo) || !ReadInt(CriterionElement[j], t.Criteria[j].ElementNo))
      return false;
  t.Title = Edit2->Text();
  t.Method = ComboBox6->ItemIndex();
  for (int i = 0; i < kSynParamCount; ++i) {
    SynParam& p = t.Params[i];
    p.Kind = std::max(0, ParamKind[i]->ItemIndex());
    p.From = RealOf(ParamFrom[i]->Text());
    p.To = RealOf(ParamTo[i]->Text());
    p.StepMode = ParamStepMode[i]->ItemIndex();
    p.Discreteness = RealOf(ParamDiscreteness[i]->Text());
  }
  for (int j = 0; j < kSynCriterionCount; ++j) {
    SynCriterion& c = t.Criteria[j];
    c.Kind = std::max(0, CriterionKind[j]->ItemIndex());
    // The blank entry's index must not reach the calculation as a kind, so any index past the
    // known kinds becomes an unused criterion.
    if (c.Kind >= kSynCriterionKindCount) c.Kind = 0;  // the empty item
    c.From = RealOf(CriterionFrom[j]->Text());
    c.To = RealOf(CriterionTo[j]->Text());
  }
  t.SeekMaximum = RadioGroup6->ItemIndex() == 1 ? 1 : 0;
  t.ByModulus = CheckBox1->Checked() ? 1 : 0;
  t.Absolute = CheckBox2->Checked() ? 1 : 0;
  t.ExtremeOfMaximum = RadioGroup7->ItemIndex() == 1 ? 1 : 0;
  t.GoldenTolerance = RealOf(Edit59->Text());
  t.FastMode = CheckBox3->Checked();
  task = t;
  return true;
}

// Makes the task ready for saving or running: the panel is read first, then PrepareSynthesisTask
// works on it with the model's units. A refusal there comes after the read, so the task already
// holds the new input although the result is false.
bool TPar_Sintez::PanelToSin() {
  if (!ReadPanel() || !doc_) return false;
  SynthesisTask& task = context_.Task;
  std::string error;
  if (!PrepareSynthesisTask(task, doc_->Model.Units, state_.LangEnglish, &error)) {
    Say(error);
    return false;
  }
  return true;
}

// The choice in RadioGroup7 can't be made while CheckBox2 is on. Its stored value is left alone
// and is available again when the box is cleared.
void TPar_Sintez::CheckBox2Click() {
  context_.Task.Absolute = CheckBox2->Checked() ? 1 : 0;
  RadioGroup7->setEnabled(!CheckBox2->Checked());
}

// Fits the criteria to the method. The first method, or none, shows only the range page; the
// others open the second page, and the method with index 1 also hides the second and third
// criterion rows, so one criterion is left to fill in. Hidden rows keep their contents.
void TPar_Sintez::ComboBox6Change() {
  const int index = ComboBox6->ItemIndex();
  context_.Task.Method = index;
  const bool rangePage = index <= 0;
  // The second tab is enabled and shown before it is selected, so the switch never goes to a page
  // that is unavailable.
  PageControl1->setTabEnabled(1, !rangePage);
  PageControl1->setTabVisible(1, !rangePage);
  PageControl1->SetActivePageIndex(rangePage ? 0 : 1);
  const bool rows23 = index != 1;
  for (int j = 1; j < kSynCriterionCount; ++j)
    for (QWidget* w : std::initializer_list<QWidget*>{CriterionKind[j], CriterionVector[j], CriterionElement[j]}) {
      w->setEnabled(rows23);
      w->setVisible(rows23);
    }
  context_.Task.SeekMaximum = RadioGroup6->ItemIndex() == 1 ? 1 : 0;
}

// ---- files -------------------------------------------------------------------------------------

std::filesystem::path TPar_Sintez::TaskFilePath() const {
  // A folder picked in the open dialog wins over the model's folder, and without a document the
  // bare name is used. With the stem "task1" the name is "task1.sin" in each case.
  const std::string name = context_.FileStem + ".sin";
  if (!state_.SynthesisFileFolder.empty()) return state_.SynthesisFileFolder / name;
  return doc_ ? std::filesystem::path(doc_->PathOf(name)) : std::filesystem::path(name);
}

void TPar_Sintez::Button1Click() {
  if (!doc_ || Running()) return;
  const std::optional<std::string> chosen =
      PickOpenFile("ВЕЛТ. Открыть файл параметр.синтеза", "Параметрический синтез (*.sin)|*.sin|Все файлы (*.*)|*.*",
                   doc_->Folder().string());
  if (!chosen) return;
  // The file lies in the chosen file's folder, whatever the working folder is.
  std::filesystem::path folder = std::filesystem::path(*chosen).parent_path();
  // A relative choice is resolved against the model's folder: "sub/a.sin" gives the folder "sub"
  // below it, and a bare "a.sin" gives the model's folder itself.
  if (folder.is_relative()) folder = std::filesystem::path(doc_->Folder()) / folder;
  // The folder and the stem must be stored before TaskFilePath is called, as it builds the path
  // from them. They stay set even when the read fails, so a later save goes to the chosen place.
  state_.SynthesisFileFolder = folder;
  context_.FileStem = SynthesisStemOf(std::filesystem::path(*chosen).filename().string());
  const std::filesystem::path file = TaskFilePath();
  const std::string name = file.filename().string();
  SynthesisTask& task = context_.Task;
  if (ReadSynthesisFile(doc_->Series(), file.string(), task)) {
    Status(0, "Считан файл: ");
    Status(1, name);
  } else {
    Status(0, "Не найден файл:");
    Status(1, name);
    // On yes the new file gets the values now in the panel, which is why the panel is read before
    // writing.
    if (AskYesNo(Text(392), "Не найден файл, создать новый?")) {
      (void)ReadPanel();
      std::string error;
      if (WriteSynthesisFile(doc_->Series(), file.string(), task, state_.LangEnglish, &error)) {
        Status(0, "Создан файл:");
        Status(1, name);
      } else {
        Say(error);
      }
    }
  }
  Label29->SetCaption("Открыт файл: " + name);
  // The panel is filled again whether the file was read, created or declined, so it shows the task
  // as it now stands.
  SinToPanel();
}

void TPar_Sintez::Button2Click() {
  // PanelToSin stands last because it changes the task and may show messages; neither should
  // happen without a document or during a run.
  if (!doc_ || Running() || !PanelToSin()) return;
  const std::filesystem::path file = TaskFilePath();
  std::string error;
  if (!WriteSynthesisFile(doc_->Series(), file.string(), context_.Task, state_.LangEnglish, &error)) {
    Say(error);
    return;
  }
  Status(0, "Записан файл: ");
  Status(1, context_.FileStem);
  Label29->SetCaption("Записан файл: " + context_.FileStem + ".sin");
}

// ---- the run -----------------------------------------------------------------------------------

bool TPar_Sintez::Running() const { return job_ && job_->Running(); }

bool TPar_Sintez::StopKey(const KeyEvent& key) {
  // Esc is taken only while a run is going on; otherwise false leaves the key to its usual
  // handling.
  if (key.key != kKeyEscape || !Running()) return false;
  StopRun();
  return true;
}

void TPar_Sintez::Status(int panel, const std::string& text) {
  // Panels 0 and 2 are remembered and panel 1 is not, so LastStatus isn't overwritten by the
  // detail that follows a heading. Without a host the document's own host is used, and without
  // either the text goes no further than this field.
  if (panel == 0 || panel == 2) lastStatus_ = text;
  if (host_)
    host_->Status(panel, text);
  else if (doc_)
    doc_->Host().Status(panel, text);
}

void TPar_Sintez::Say(const std::string& text) {
  if (host_)
    host_->Message(text);
  else if (doc_)
    doc_->Host().Message(text);
}

// Starts a run in fixed steps: read and prepare the panel, check the task, check that the model
// computes the chosen criteria, lock the controls, copy the data, start the job. Every refusal
// comes before the controls are locked, so nothing has to be undone after it.
void TPar_Sintez::Save_argClick() {
  if (!doc_ || Running()) return;
  SynthesisTask& task = context_.Task;
  if (!PanelToSin()) return;
  // The model is asked about its criteria only when the task itself has passed, so the user sees
  // the first reason alone.
  std::string refused = CheckSynthesisTask(task, state_.LangEnglish);
  if (refused.empty()) {
    SolveContext ctx(*doc_);
    refused = SynthesisCriteriaNotComputed(ctx, doc_->Model, doc_->VectorTable(), task, state_.LangEnglish);
  }
  if (!refused.empty()) {
    Say(refused);
    return;
  }
  MODEL& m = doc_->Model;
  m.PrintOptions.PositionsMode = 1;
  m.PrintOptions.VectorsMode = 0;
  Label34->SetCaption("  ");
  Save_arg->SetCaption(Text(39209));
  Status(0, Text(39209) + ": ");
  Status(1, Text(39210));
  Status(2, "   ");
  // RunEnded reads the outcome for its status text. Clearing it here keeps a previous stopped run
  // from being reported again when this run ends before computing anything.
  outcome_ = SynthesisOutcome{};
  if (task.Method != SynEnumeration && task.Method != SynScanning && task.Method != SynGolden) {
    RunEnded();
    return;
  }
  // Locks what could change the task or start a second run. The stop button is left out, so the
  // run can still be ended, and RunEnded has to enable again exactly what is disabled here.
  GroupBox1->setEnabled(false);
  GroupBox4->setEnabled(false);
  CheckBox3->setEnabled(false);
  Save_arg->setEnabled(false);
  setFocus();  // Esc reaches the window
  // StopRun leaves this flag set, so it must be cleared before each start; otherwise the new run
  // would see a stop request at its first check.
  stopAsked_ = false;
  // The run computes on a copy of the model made here, on the GUI thread, and on copies of the
  // task and of the run's state: the windows go on with the model (a graph window or the run
  // window solves it meanwhile) and never see a trial value. Only the values the user keeps go
  // into the model, here again, when the run has ended; a run stopped leaves it as it was.
  std::shared_ptr<ModelDocument> doc = CopyModelDocument(*doc_);
  // Shared ownership lets the work fill these objects on its thread and the end handler read them
  // afterwards on the GUI thread. Nothing else holds them, so no lock is needed as long as the
  // window keeps away from them during the run.
  auto runTask = std::make_shared<SynthesisTask>(task);
  auto runState = std::make_shared<SynthesisRunState>(context_.Run);
  auto outcome = std::make_shared<SynthesisOutcome>();
  // The run speaks the language of its start; the program state stays on the GUI thread.
  const int language = state_.LangEnglish;
  auto work = [this, doc, runTask, runState, outcome, language](std::stop_token token) {
    SolveContext ctx(*doc);
    ctx.Host = nullptr;  // the solver's status texts are not for this thread
    SynthesisHooks hooks;
    hooks.Language = language;
    // A stop may come from the job's token, as when the window is destroyed, or from the flag
    // StopRun sets; either one is enough. Capturing the token by reference works because the hooks
    // are used only while this function is running.
    hooks.StopRequested = [&token, this] { return token.stop_requested() || stopAsked_.load(); };
    // A run stopped shows no more progress: the status and the window say it stopped.
    hooks.Progress = [this, language](int64_t done, int64_t total) {
      // The count shown starts at 1 and is held at the total: of 10, done 0 shows as 1, done 9 as
      // 10, and done 10 still as 10.
      const std::string text = LangText(language, ProgramMessage::SynCombinationProgress,
                                        {std::to_string(done + 1 > total ? total : done + 1), std::to_string(total)});
      job_->Report([this, text] { Status(2, text); });
    };
    // Labels may only be touched on the GUI thread, so the text is handed over through the job
    // instead of being set here.
    hooks.Draw = [this](int, const std::string& text) { job_->Report([this, text] { Label34->SetCaption(text); }); };
    // The question whether to keep the values is asked on the GUI thread; the run waits for
    // the answer but still hears a stop (then the values go back).
    hooks.AskKeep = [&token, this, language] {
      // The promise and the flag are shared with the queued question, because this function may
      // return after a stop while the question is still waiting or open. They live until both
      // sides have let go of them.
      auto answer = std::make_shared<std::promise<bool>>();
      std::future<bool> future = answer->get_future();
      auto abandoned = std::make_shared<std::atomic<bool>>(false);
      QMetaObject::invokeMethod(
          qApp,
          [answer, abandoned, language] {
            // If the run gave up before the question came up, it isn't shown at all. If it gives
            // up while the question is open, the answer is still stored in the promise but nobody
            // reads it.
            if (!*abandoned) answer->set_value(AskYesNo(LangText(language, 392), LangText(language, 39213)));
          },
          Qt::QueuedConnection);
      // The wait is cut into pieces of 10 ms so that a stop is noticed. An endless wait would
      // deadlock: StopRun blocks the GUI thread until the job ends, and that same thread would
      // have to deliver the answer.
      while (future.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        if (token.stop_requested() || stopAsked_.load()) {
          *abandoned = true;
          return false;
        }
      }
      return future.get();
    };
    *outcome = RunSynthesis(*doc, ctx, *runTask, *runState, hooks);
  };
  auto done = [this, doc, runTask, runState, outcome] {
    // The results are taken over first, because KeepSynthesisValues and ShowResults both read them
    // from the context.
    context_.Task = *runTask;
    context_.Run = *runState;
    outcome_ = *outcome;
    if (outcome_.Kept && doc_) {
      // The run's solver context belongs to the copy; the open model needs one of its own to
      // receive the kept values.
      SolveContext ctx(*doc_);
      const std::string refused = KeepSynthesisValues(*doc_, ctx, *doc, context_.Task);
      if (!refused.empty()) Say(refused);
    }
    ShowResults();
    RunEnded();
  };
  // When the job can't start, no end handler will come, so the controls locked above are released
  // here.
  if (!job_->Start(work, done)) RunEnded();
}

// Fills the result fields from the finished run. Values for the parameters in use appear when a
// solution was accepted or found; the loop positions belong only to the accepted case and the
// criterion values only to the found one. For any other end just the label changes.
void TPar_Sintez::ShowResults() {
  const SynthesisTask& task = context_.Task;
  const SynthesisRunState& st = context_.Run;
  Label1->SetCaption(outcome_.Label);
  if (outcome_.End == SynthesisEnd::Accepted || outcome_.End == SynthesisEnd::Found) {
    for (int i = 0; i < kSynParamCount; ++i) {
      if (task.Params[i].Kind == 0) continue;
      // The factor turns the calculation's value into the one shown: with a factor of 1000, a best
      // value of 0.25 appears as 250.
      ResultValue[i]->SetText(DisplayGeneralText(st.Best[i] * task.Params[i].Factor));
      if (outcome_.End == SynthesisEnd::Accepted) ResultPosition[i]->SetText(std::to_string(st.LoopIndex[i]));
    }
    if (outcome_.End == SynthesisEnd::Found)
      for (int j = 0; j < kSynCriterionCount; ++j)
        ResultCriterion[j]->SetText(DisplayGeneralText(task.Criteria[j].Low * task.Criteria[j].Factor));
  }
}

// The common end of all runs, whether finished, stopped, never started or of a method not computed
// here. It releases the controls and resets the status, so outcome_ must already be set when it is
// called.
void TPar_Sintez::RunEnded() {
  GroupBox1->setEnabled(true);
  GroupBox4->setEnabled(true);
  CheckBox3->setEnabled(true);
  Save_arg->setEnabled(true);
  Save_arg->SetCaption(Text(9911));
  Status(0, Text(39209) + ": ");
  Status(1, Text(39210));
  Status(2, outcome_.End == SynthesisEnd::Stopped ? Text(ProgramMessage::SynRunStopped) : std::string("   "));
  for (int i = 0; i < kSynParamCount; ++i) {
    ResultKind[i]->setEnabled(true);
    // The rows are copied again from the input controls, so the identity beside each result is
    // that of the panel as it stood during the run, including changes made by loading a file,
    // which SinToPanel mirrors only for the first row.
    ResultKind[i]->SetItemIndex(ParamKind[i]->ItemIndex());
    ResultKind[i]->setEnabled(false);
    ResultVector[i]->SetText(ParamVector[i]->Text());
    ResultElement[i]->SetText(ParamElement[i]->Text());
  }
}

void TPar_Sintez::StopRun() {
  if (!Running()) return;
  // The flag goes up before the blocking stop, so a run waiting for the keep question or solving
  // positions can see it at its next check.
  stopAsked_ = true;
  // The run looks at the request before every position it solves; the job waits for it. Its
  // done handler does not run after a stop, so the model, which the run never touched, keeps
  // its values, and the task and the last run's state stay as they were before it.
  job_->Stop();
  // The end handler is skipped after a stop, so the outcome is set by hand here, before RunEnded
  // reads it for the status.
  outcome_ = SynthesisOutcome{};
  outcome_.End = SynthesisEnd::Stopped;
  Label1->SetCaption(Text(ProgramMessage::SynRunStopped));
  RunEnded();
}

void TPar_Sintez::WaitRun() {
  // Events must be processed while waiting, because progress, the keep question and the end
  // handler all reach the GUI thread through its queue. A plain blocking wait would hold up a run
  // that is asking its question. The short sleep keeps the loop from using a whole core.
  while (Running()) {
    ProcessPendingEvents();
    QThread::msleep(2);
  }
  // One more pass delivers what was still queued when the job stopped running.
  ProcessPendingEvents();
}

void TPar_Sintez::Esc_argClick() {
  // Stopping first means the window closes with the run already ended; the close handler's own
  // StopRun then finds nothing to do.
  StopRun();
  Close();
}
