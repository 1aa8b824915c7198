/*
 * Carries the behaviour the plan windows share: the settings panel, its exchange with the model's
 * plan settings, the mouse tools and the calls that draw. A window starts unbound and draws
 * nothing until BindPanel has given it a document and filled the panel. Settings go to the model
 * through PanelToPlan and come back through ShowSharedSettings, with agreed_ holding the values
 * both sides last had in common. Callers steer a drawing by setting DrawnPosition, RefitPending
 * and KeepOrigin in state_ before RunPanelDraw, which hands them to PlanPanelDraw with the
 * pictures and the document's data. NoteDrawnNow then records what was drawn, so that
 * DrawWhatDiffers can later choose between no drawing, the current position and a full one.
 */
#include "plan/windows/plan_window.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/run_problems.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/pi.h"
#include "model/program_settings.h"
#include "model/text_utils.h"
#include "model/units.h"
#include "plan/calc/fit_plan_view.h"
#include "plan/calc/shared_plan_state.h"
#include "plan/calc/sprite.h"
#include "platform/dialogs.h"
#include "platform/image_box.h"
#include "platform/input_controls.h"
#include "platform/picture.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "shell/windows/report_picture.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

constexpr int kPanelWidth = 194;   // the settings panel
constexpr int kToggleHeight = 24;  // the panel's hide button above it
// The strip left at the window's edge while the panel is hidden, which gives the button that
// brings it back a place.
constexpr int kHiddenToggleWidth = 20;

// The model's fields of the plan settings the plan windows share, in the order of
// TPlanWindow::SharedSetting.
constexpr int32_t PLAN_POL::*kSharedFields[] = {
    &PLAN_POL::PositionsMode, &PLAN_POL::VectorsMode,      &PLAN_POL::OverlayMode, &PLAN_POL::NumberVectors,
    &PLAN_POL::GridAxes,      &PLAN_POL::ColourByPosition, &PLAN_POL::ScaleMode};

// A small label before an edit ("Xc=").
Label* Tag(QWidget* parent, const char* text, int left, int top) {
  auto* l = new Label(parent, text);
  l->SetBounds(left, top + 2, 24, 18);
  return l;
}

}  // namespace

// Builds the controls at fixed places inside Panel1 and connects their handlers; Layout alone
// follows the window's size. Captions are not set here: Local_Interface is virtual and a derived
// version may use controls of its own, so the derived constructor calls it once those exist.
TPlanWindow::TPlanWindow(MdiFrame* frame, ProgramState& state, PlanWindowKind kind)
    : MdiChildForm(frame), programState_(state), kind_(kind) {
  UseFormFont(this);
  // A full-width control takes 194 - 4 = 190 and each of two side by side 93. The right one starts
  // at 6 + 93 = 99 and ends at 192, the same edge as a full-width one starting at 2.
  const int w = kPanelWidth - 4, half = (kPanelWidth - 8) / 2;
  Button4 = Named(new PushButton(this), "Button4");
  Panel1 = Named(new Panel(this), "Panel1");
  QWidget* p = Panel1;
  Button_ReView = Named(new PushButton(p), "Button_ReView");
  Button_ReView->SetBounds(2, 0, w, 24);

  GroupBox2 = Named(new GroupBox(p), "GroupBox2");
  GroupBox2->SetBounds(2, 28, w, 66);
  RadioButton1 = Named(new RadioButton(GroupBox2), "RadioButton1");
  RadioButton1->SetBounds(8, 17, 60, 20);
  RadioButton2 = Named(new RadioButton(GroupBox2), "RadioButton2");
  RadioButton2->SetBounds(70, 17, w - 76, 20);
  List_pol = Named(new Edit(GroupBox2), "List_pol");
  List_pol->SetBounds(8, 40, w - 16, 20);

  GroupBox3 = Named(new GroupBox(p), "GroupBox3");
  GroupBox3->SetBounds(2, 98, w, 66);
  RadioButton3 = Named(new RadioButton(GroupBox3), "RadioButton3");
  RadioButton3->SetBounds(8, 17, 60, 20);
  RadioButton4 = Named(new RadioButton(GroupBox3), "RadioButton4");
  RadioButton4->SetBounds(70, 17, w - 76, 20);
  List_vec = Named(new Edit(GroupBox3), "List_vec");
  List_vec->SetBounds(8, 40, w - 16, 20);

  GroupBox1 = Named(new GroupBox(p), "GroupBox1");
  GroupBox1->SetBounds(2, 168, w, 42);
  RadioButton5 = Named(new RadioButton(GroupBox1), "RadioButton5");
  RadioButton5->SetBounds(8, 17, 96, 20);
  RadioButton6 = Named(new RadioButton(GroupBox1), "RadioButton6");
  RadioButton6->SetBounds(106, 17, w - 112, 20);

  CheckBox1 = Named(new CheckBox(p), "CheckBox1");
  CheckBox1->SetBounds(6, 214, w - 4, 20);
  Label5 = Named(new Label(p), "Label5");
  Label5->SetBounds(6, 236, w - 4, 16);
  CheckBox2 = Named(new CheckBox(p), "CheckBox2");
  CheckBox2->SetBounds(6, 252, 86, 20);
  CheckBox5 = Named(new CheckBox(p), "CheckBox5");
  CheckBox5->SetBounds(96, 252, 84, 20);
  CheckBox3 = Named(new CheckBox(p), "CheckBox3");
  CheckBox3->SetBounds(6, 274, w - 4, 20);

  Button2 = Named(new PushButton(p), "Button2");
  Button2->SetBounds(2, 298, half, 24);
  Button3 = Named(new PushButton(p), "Button3");
  Button3->SetBounds(6 + half, 298, half, 24);
  Label8 = Named(new Label(p), "Label8");
  Label8->SetBounds(6, 326, w - 4, 16);
  Tag(p, "Xc=", 6, 342);
  Edit1 = Named(new Edit(p), "Edit1");
  Edit1->SetBounds(30, 342, 62, 20);
  Tag(p, "Yc=", 96, 342);
  Edit4 = Named(new Edit(p), "Edit4");
  Edit4->SetBounds(120, 342, 62, 20);
  Tag(p, "Zc=", 6, 364);
  Edit3 = Named(new Edit(p), "Edit3");
  Edit3->SetBounds(30, 364, 62, 20);
  Label9 = Named(new Label(p), "Label9");
  Label9->SetBounds(6, 388, w - 4, 16);
  Tag(p, "α=", 6, 404);
  Edit5 = Named(new Edit(p), "Edit5");
  Edit5->SetBounds(30, 404, 62, 20);
  Tag(p, "β=", 96, 404);
  Edit6 = Named(new Edit(p), "Edit6");
  Edit6->SetBounds(120, 404, 62, 20);
  Button1 = Named(new PushButton(p), "Button1");
  Button1->SetBounds(2, 428, half, 24);
  Button6 = Named(new PushButton(p, "<- XY"), "Button6");
  Button6->SetBounds(6 + half, 428, half, 24);

  GroupBox5 = Named(new GroupBox(p), "GroupBox5");
  GroupBox5->SetBounds(2, 456, w, 92);
  RadioButton7 = Named(new RadioButton(GroupBox5), "RadioButton7");
  RadioButton7->SetBounds(8, 17, w - 14, 20);
  RadioButton9 = Named(new RadioButton(GroupBox5), "RadioButton9");
  RadioButton9->SetBounds(8, 38, w - 10, 20);
  Edit2 = Named(new Edit(GroupBox5), "Edit2");
  Edit2->SetBounds(8, 62, 62, 20);
  Label10 = Named(new Label(GroupBox5), "Label10");
  Label10->SetBounds(74, 64, 28, 18);
  Button7 = Named(new PushButton(GroupBox5), "Button7");
  Button7->SetBounds(102, 60, w - 108, 24);

  Del_arg = Named(new PushButton(p), "Del_arg");
  Del_arg->SetBounds(2, 552, w, 24);
  Label1 = Named(new Label(p), "Label1");
  Label1->SetWordWrap(true);
  Label1->SetBounds(6, 578, w - 4, 30);
  Edit7 = Named(new Edit(p), "Edit7");
  Edit7->SetBounds(6, 610, w - 8, 20);
  LegendButton_ = Named(new SpeedButton(p), "LegendButton");
  LegendButton_->setGeometry(2, 634, w, 24);
  PointsButton_ = Named(new SpeedButton(p), "PointsButton");
  PointsButton_->setGeometry(2, 660, w, 24);
  Button5 = Named(new PushButton(p), "Button5");
  Button5->SetBounds(2, 686, w, 24);

  aDrawBox = Named(new ImageBox(this), "aDrawBox");

  // A choice among these is taken into the shared plan settings at once, and every open plan
  // window follows it.
  for (CheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox5})
    box->OnClick = [this] {
      // TakePanel writes to the model, which is reached through the document and so exists only
      // once the window is bound.
      if (bound_) TakePanel();
    };
  for (RadioButton* button : {RadioButton5, RadioButton6})
    button->OnClick = [this] {
      if (bound_) TakePanel();
    };
  Button4->OnClick = [this] { Button4Click(); };
  Button_ReView->OnClick = [this] { Button_ReViewClick(); };
  RadioButton1->OnClick = [this] { RadioButton1Click(); };
  RadioButton2->OnClick = [this] { RadioButton2Click(); };
  RadioButton3->OnClick = [this] { RadioButton3Click(); };
  RadioButton4->OnClick = [this] { RadioButton4Click(); };
  RadioButton7->OnClick = [this] { RadioButton7Click(); };
  RadioButton9->OnClick = [this] { RadioButton9Click(); };
  List_pol->OnExit = [this] { List_polExit(); };
  List_vec->OnExit = [this] { List_vecExit(); };
  Edit7->OnExit = [this] { Edit7Exit(); };
  Button1->OnClick = [this] { Button1Click(); };
  Button6->OnClick = [this] { Button6Click(); };
  Button7->OnClick = [this] { Button7Click(); };
  // Tabbing onto the scale's accept button accepts the scale too (not in the structure window).
  if (kind != PlanWindowKind::Structure) Button7->OnEnter = [this] { Button7Click(); };
  Del_arg->OnClick = [this] { Del_argClick(); };
  Button2->OnClick = [this] { Button2Click(); };
  Button3->OnClick = [this] { Button3Click(); };
  Button5->OnClick = [this] { Button5Click(); };
  LegendButton_->OnClick = [this] { LegendButtonClick(); };
  PointsButton_->OnClick = [this] { PointsButtonClick(); };
  aDrawBox->OnMouseMove = [this](const MouseEvent& e) { aDrawBoxMouseMove(e); };
  aDrawBox->OnMouseDown = [this](const MouseEvent& e) { aDrawBoxMouseDown(e); };
  // Connected before SetClientSize below, so a resize caused by it already arrives at FormResize,
  // which stops after the layout while the window is unbound.
  OnResize = [this] { FormResize(); };
  OnClose = [this] {
    if (openFlag_) programState_.*openFlag_ = 0;
  };
  // A derived constructor points this at its own flag after this one has run; a value set any
  // earlier would be lost here.
  openFlag_ = nullptr;
  SetClientSize(kPanelWidth + 640, 740);
  Layout();
}

// Clears the open flag also for a window destroyed without being closed; clearing it twice changes
// nothing. The program state is held by reference and must outlive the window.
TPlanWindow::~TPlanWindow() {
  if (openFlag_) programState_.*openFlag_ = 0;
}

// The language is read at every call and not kept, so running Local_Interface again relabels the
// window after a change of language.
std::string TPlanWindow::Text(int id) const { return LangText(programState_.LangEnglish, id); }

// Needs a bound window, since the document pointer is followed without a check. The model returned
// can be changed even from a const method, because the window only points to the document.
MODEL& TPlanWindow::Model() const { return request_.document->Model; }

// Sets the captions the plan windows have in common. A derived version calls this first and then
// replaces those that differ, such as Button5's, so the order of the two matters.
void TPlanWindow::Local_Interface() {
  // The same choice as in TogglePanel, so that relabelling while the panel is hidden keeps the
  // arrow.
  Button4->SetCaption(state_.PanelHidden ? "=>" : Text(3200));
  Button_ReView->SetCaption(Text(3201));
  GroupBox2->SetCaption(Text(3202));
  RadioButton1->SetCaption(Text(3203));
  RadioButton2->SetCaption(Text(3204));
  GroupBox3->SetCaption(Text(3205));
  RadioButton3->SetCaption(Text(3203));
  RadioButton4->SetCaption(Text(3204));
  GroupBox1->SetCaption(Text(3206));
  RadioButton5->SetCaption(Text(3207));
  RadioButton6->SetCaption(Text(3208));
  CheckBox1->SetCaption(Text(3209));
  Label5->SetCaption(Text(3210));
  CheckBox2->SetCaption(Text(3211));
  CheckBox5->SetCaption(Text(3212));
  CheckBox3->SetCaption(Text(3213));
  Button2->SetCaption(Text(3214));
  Button2->setToolTip(QStringLiteral("начало ГСК"));
  Button3->SetCaption(Text(3215));
  Label8->SetCaption(Text(3216));
  Label9->SetCaption(Text(3217));
  Button1->SetCaption(Text(3218));
  GroupBox5->SetCaption(Text(3219));
  RadioButton7->SetCaption(Text(3220));
  RadioButton9->SetCaption(Text(3221));
  Button7->SetCaption(Text(3218));
  Del_arg->SetCaption(Text(3222));
  Label1->SetCaption(Text(3223));
  LegendButton_->SetCaption(Text(631011));
  LegendButton_->SetHint(Text(631010));
  PointsButton_->SetCaption(Text(631012));
  PointsButton_->SetHint(Text(631009));
}

// Places the toggle button, the panel and the drawing for the present size and PanelHidden, and
// leaves any redrawing to the caller. Sizes are held at 1 or more because a narrow window would
// give a negative one: at width 150 with the panel shown, 150 - 194 = -44 becomes 1.
void TPlanWindow::Layout() {
  const int W = width(), H = height();
  if (state_.PanelHidden) {
    Button4->SetBounds(0, 0, kHiddenToggleWidth, kToggleHeight);
    Panel1->hide();
    aDrawBox->setGeometry(kHiddenToggleWidth, 0, std::max(1, W - kHiddenToggleWidth), std::max(1, H));
  } else {
    Button4->SetBounds(2, 0, kPanelWidth - 4, kToggleHeight);
    Panel1->show();
    Panel1->SetBounds(0, kToggleHeight + 2, kPanelWidth, std::max(1, H - kToggleHeight - 2));
    aDrawBox->setGeometry(kPanelWidth, 0, std::max(1, W - kPanelWidth), std::max(1, H));
  }
}

// Gathers the canvases of one drawing pass with the callbacks for emptying, loading and
// repainting. The canvases belong to the window and two callbacks hold this, so the result must
// not outlive it. The size is copied too, so after a resize the set has to be built again, as
// RunPanelDraw does for each drawing.
PlanPictures TPlanWindow::Pictures() {
  PlanPictures p;
  p.visible = &aDrawBox->Picture();
  p.mask = &MaskP;
  p.figure = &FigP;
  p.trackMask = &MaskP_Tr;
  p.trackFigure = &FigP_Tr;
  p.scratch = &Fig_TMP;
  p.background = &Fig0;
  p.width = aDrawBox->width();
  p.height = aDrawBox->height();
  const int w = p.width, h = p.height;
  ImageCanvas* visible = &aDrawBox->Picture();
  p.empty = [w, h](Canvas& c) {
    // The cast holds because the canvases handed out here are all of type ImageCanvas; another
    // kind of Canvas must not be given to this callback.
    auto& image = static_cast<ImageCanvas&>(c);
    if (image.Width() != w || image.Height() != h) image.SetSize(w, h, kColorWhite);
    image.Clear(kColorWhite);
  };
  // The pictures start at the drawing's size even before their first emptying.
  for (ImageCanvas* c : {visible, &MaskP, &FigP, &MaskP_Tr, &FigP_Tr, &Fig_TMP, &Fig0})
    if (c->Width() != w || c->Height() != h) c->SetSize(w, h, kColorWhite);
  p.load = [this](const std::string& file, Canvas& picture) {
    return LoadPicture(file, picture, programState_.LangEnglish);
  };
  p.repaint = [this] { aDrawBox->Repaint(); };
  return p;
}

void TPlanWindow::ShowProblems(const RunProblems& problems) {
  // A cycle that keeps failing the same way is reported once, not at every frame.
  const std::string summary = problems.Summary(programState_.LangEnglish);
  // A repeated summary is dropped until a different one comes. Button_ReViewClick empties
  // lastProblems_, so an explicit refresh reports the same trouble again.
  if (summary == lastProblems_) return;
  lastProblems_ = summary;
  ShowRunProblems(problems, request_.document->Host(), programState_.LangEnglish);
}

// Writes the model's view into the five edits in the user's units and keeps the very texts in
// shownView_. TakeViewEdits tells a typed edit by its difference from these texts, so the edits
// and shownView_ must change together.
void TPlanWindow::ShowViewEdits() {
  const MODEL& m = Model();
  const PLAN_POL& plan = m.PlanOptions;
  const double lf = LengthUnitFactor(m.Units), af = AngleUnitFactor(m.Units);
  // The order has to match ViewEdits and the arrays in TakeViewEdits: centre X, Y, Z, then alpha
  // and beta. Another order would put one edit's number into another's field.
  shownView_ = {FormatByQuantity(m.Units, 0, lf * plan.ViewCentre[0]),
                FormatByQuantity(m.Units, 0, lf * plan.ViewCentre[1]),
                FormatByQuantity(m.Units, 0, lf * plan.ViewCentre[2]),
                FormatByQuantity(m.Units, 1, af * plan.ViewAlpha), FormatByQuantity(m.Units, 1, af * plan.ViewBeta)};
  const std::array<Edit*, 5> edits = ViewEdits();
  for (std::size_t i = 0; i < edits.size(); ++i) edits[i]->SetText(shownView_[i]);
}

// Collects what a drawing reads from the document and the program. The vector and point lists are
// passed as pointers into their owners' storage, so the input is meant for one drawing: a later
// resize of TrackVectorList, as in Edit7Exit, may leave its pointer dangling.
PlanPassInput TPlanWindow::PassInput() {
  ModelDocument& doc = *request_.document;
  PlanPassInput input;
  input.doc = &doc;
  input.state = &SharedPlanState(doc);
  input.sources = PlanSourcesFrom(doc);
  input.sources.activeVectors = doc.ActiveVectors;
  input.sources.activeVectorCount = ClampCount(doc.Model.ActiveVectorCount, kActiveVectorsSize);
  if (ProgramSettings* program = request_.program) {
    input.sources.trackVectors = program->TrackVectorList.data();
    // The count is stored apart from the list, so it is held to the list's size: a count of 12
    // over 10 entries gives 10 and nothing is read past the end.
    input.sources.trackVectorCount =
        std::min<int>(program->TrackVectorCount, static_cast<int>(program->TrackVectorList.size()));
    input.sources.pointSelection = program->PointSelection.data();
    input.sources.pointSelectionCount =
        std::min<int>(program->PointSelectionCount, static_cast<int>(program->PointSelection.size()));
  }
  input.kind = kind_;
  input.showProblems = [this](const RunProblems& problems) { ShowProblems(problems); };
  return input;
}

// Runs one drawing pass and then brings the panel into line with it, rewriting the scale text from
// state_ and the view edits from the model. A number typed there and not yet taken is replaced, so
// a caller that wants it must take it before drawing.
void TPlanWindow::RunPanelDraw(int mode) {
  if (!bound_ || !request_.document) return;
  // A photo of chosen positions shows them at every step of the run window, whatever position
  // the step stands at.
  if (mode == 1 && programState_.ALLRUNFormOpen && !movieDrawn_ && Model().PlanOptions.PositionsMode == 1) return;
  PlanPictures pictures = Pictures();
  PlanPanelDraw(state_, pictures, PassInput(), mode);
  // Mode 1 gets no repaint from here; the pass itself has the repaint callback set in Pictures.
  if (mode != 1) aDrawBox->Repaint();
  ShowScaleText(state_.ScaleEditText);
  ShowViewEdits();
  NoteDrawnNow();
}

// Records the look the picture has now. movieDrawn_ keeps the overlay at the time of drawing,
// which the model's setting may leave before the next one; StateNow and RunPanelDraw go by what is
// on the picture, not by the setting.
void TPlanWindow::NoteDrawnNow() {
  movieDrawn_ = bound_ && Model().PlanOptions.OverlayMode == 1;
  drawnLook_ = SettingsKey(true);
  NoteDrawn();
}

// Describes what the picture depends on, to be compared with the description of an earlier
// drawing. Outside movie mode the position is given as 0, so a mere step of the run does not count
// as a difference for a picture of overlaid positions.
DrawnFrom TPlanWindow::StateNow() const {
  if (!bound_ || !request_.document) return {};
  const ModelDocument& doc = *request_.document;
  const MODEL& m = Model();
  DrawnFrom now{doc.Generation(), m.PositionCount, movieDrawn_ ? m.CurrentPosition : 0};
  // The flags count only while chosen positions are shown; switching that mode itself already
  // shows in the settings key.
  if (m.PlanOptions.PositionsMode == 1) now.selection = StateKeyOf(m.PlanOptions.PositionSelected);
  now.settings = SettingsKey(false);
  return now;
}

// Condenses settings into one number for comparison. With drawnOnly it covers the overlay,
// numbering, grid, axes, colours and trajectories, a change of which makes DrawWhatDiffers draw at
// once. Without it the other shared settings and the vectors in use are added; a change in those
// alone updates the panel and waits for a refresh.
uint64_t TPlanWindow::SettingsKey(bool drawnOnly) const {
  if (!bound_ || !request_.document) return 0;
  const SharedSettings shared = ModelShared();
  std::vector<int32_t> ticked;
  if (drawnOnly)
    ticked = {shared[kOverlay], shared[kNumbering], shared[kGridAxes], shared[kColours]};
  else
    ticked.assign(shared.begin(), shared.end());
  // The vectors in use, which the panel lists and the next "Обновить" draws.
  if (!drawnOnly) {
    const ModelDocument& doc = *request_.document;
    const int count = ClampCount(doc.Model.ActiveVectorCount, kActiveVectorsSize);
    // Each list is preceded by its count, so that entries cannot pass from one list to the other
    // unnoticed. Vectors 1 2 with trajectory 3 give 2 1 2 1 3, vector 1 with trajectories 2 3
    // gives 1 1 2 2 3; without the counts both would end in 1 2 3.
    ticked.push_back(count);
    ticked.insert(ticked.end(), doc.ActiveVectors, doc.ActiveVectors + count);
  }
  // The trajectories asked for, taken from the panel into the program's settings.
  if (const ProgramSettings* program = request_.program) {
    const int count = std::clamp<int>(program->TrackVectorCount, 0, static_cast<int>(program->TrackVectorList.size()));
    ticked.push_back(count);
    ticked.insert(ticked.end(), program->TrackVectorList.begin(), program->TrackVectorList.begin() + count);
  }
  return StateKeyOf(ticked);
}

// Chooses the smallest drawing that brings the picture up to date. The panel is brought up to date
// first, since it has to follow the model even when no drawing is needed.
void TPlanWindow::DrawWhatDiffers(const DrawnFrom& was, const DrawnFrom& now) {
  // A choice made in another plan window shows in this panel too.
  ShowSharedSettings();
  if (SettingsKey(true) != drawnLook_) {
    DrawAfterEdit();
    return;
  }
  // The old state takes over the new values step by step. If it equals the new one after the
  // settings, there is nothing to draw; if it does after the position too, as in a movie stepping
  // from 3 to 4, mode 1 is enough. What still differs, such as the document's generation or the
  // number of positions, needs the full drawing.
  DrawnFrom other = was;
  other.settings = now.settings;
  if (other == now) return;  // only a choice the picture does not show by itself
  other.position = now.position;
  if (other == now)
    RunPanelDraw(1);
  else
    DrawAfterEdit();
}

// Attaches the window to the request's document and fills the panel without drawing; false means
// there is no document and the window stays unbound. request_ and bound_ are set first, because
// the filling methods reach the model through them.
bool TPlanWindow::BindPanel(const OpenRequest& request) {
  request_ = request;
  bound_ = request.document != nullptr;
  if (!bound_) return false;
  ModelDocument& doc = *request.document;
  MODEL& m = doc.Model;
  // The scale is 100 / MetresPerBar throughout the window, so the bar starts out standing for one
  // metre at a scale of 100.
  state_.ScaleBarLength = 100;
  state_.MetresPerBar = 1.0;
  state_.DrawnPosition = 0;
  PlanToPanel();
  ListPositions();
  // Must come before ListVectors, which shows the list filled here; the other order would show the
  // previous one.
  FillActiveVectors(m, doc.ActiveVectors);
  ListVectors();
  if (request.program) {
    ProgramSettings& program = *request.program;
    Edit7->SetText(FormatIntList(program.TrackVectorList, 0, program.TrackVectorCount));
  }
  Label10->SetCaption(LengthUnitName(m.Units, programState_.LangEnglish));
  return true;
}

void TPlanWindow::BindModel(const OpenRequest& request) {
  if (!BindPanel(request)) return;
  // The pass draws from position 0 and leaves the model at its own position, solved there: a
  // look does not move the model.
  state_.DrawnPosition = -1;
  state_.RefitPending = 1;
  state_.KeepOrigin = false;
  RunPanelDraw(4);
  LegendButton_->SetGroupIndex(1);
  PointsButton_->SetGroupIndex(2);
}

// Takes the panel before drawing, since the pass reads the model and not the controls.
// RefitPending is 0 after the user has set the view by hand, and mode 1 then draws without asking
// for a new fit; otherwise DrawnPosition is reset and the full drawing of mode 4 is made.
void TPlanWindow::Button_ReViewClick() {
  if (!bound_) return;
  TakePanel();
  lastProblems_.clear();
  if (state_.RefitPending == 0) {
    RunPanelDraw(1);
  } else {
    state_.DrawnPosition = -1;
    RunPanelDraw(4);
  }
}

void TPlanWindow::DrawAfterEdit() {
  if (!bound_) return;
  // The tracks of the cycle are computed again (the contours' breaks are drawn from them); the
  // fit is left out while the view is the user's (RefitPending 0: a view centre and angles
  // accepted, an origin moved).
  const bool keepOrigin = state_.KeepOrigin;
  if (state_.RefitPending == 0) state_.KeepOrigin = true;
  state_.DrawnPosition = -1;
  RunPanelDraw(4);
  // KeepOrigin was changed for this one drawing; left set, it would hold back the fit in later
  // ones too.
  state_.KeepOrigin = keepOrigin;
}

// Reduces the model's settings to codes the panel can show, so that comparing two sets tells
// whether the panel would look different. A code of -1 stands for a radio pair with neither button
// checked.
TPlanWindow::SharedSettings TPlanWindow::ModelShared() const {
  const PLAN_POL& plan = Model().PlanOptions;
  SharedSettings s{};
  for (int i = 0; i < kShared; ++i) s[i] = plan.*kSharedFields[i];
  // A pair of radio buttons shows 0 and 1, neither for another value; a check box its 1.
  for (const int pair : {kPositionsMode, kVectorsMode, kOverlay})
    if (s[pair] != 0 && s[pair] != 1) s[pair] = -1;
  s[kNumbering] = s[kNumbering] == 1 ? 1 : 0;
  s[kColours] = s[kColours] == 1 ? 1 : 0;
  // GridAxes packs two ticks into one number: 2 neither, 3 the grid, 4 the axes, 5 both. Another
  // value, such as 0, reads as neither and becomes 2.
  const bool grid = s[kGridAxes] == 3 || s[kGridAxes] == 5, axes = s[kGridAxes] == 4 || s[kGridAxes] == 5;
  s[kGridAxes] = (grid ? 1 : 0) + (axes ? 4 : 2);
  s[kScaleMode] = s[kScaleMode] == 1 ? 1 : 0;
  return s;
}

// Reads the panel in the codes of ModelShared, so the two can be compared item by item. A pair
// with nothing checked gives -1, which PanelToPlan does not write. The scale mode has no such
// code: with RadioButton7 unchecked it counts as 1.
TPlanWindow::SharedSettings TPlanWindow::PanelShared() const {
  auto pair = [](const RadioButton* a, const RadioButton* b) { return b->Checked() ? 1 : a->Checked() ? 0 : -1; };
  SharedSettings s{};
  s[kPositionsMode] = pair(RadioButton1, RadioButton2);
  s[kVectorsMode] = pair(RadioButton3, RadioButton4);
  s[kOverlay] = pair(RadioButton5, RadioButton6);
  s[kNumbering] = CheckBox1->Checked() ? 1 : 0;
  s[kGridAxes] = (CheckBox2->Checked() ? 1 : 0) + (CheckBox5->Checked() ? 4 : 2);
  s[kColours] = CheckBox3->Checked() ? 1 : 0;
  s[kScaleMode] = RadioButton7->Checked() ? 0 : 1;
  return s;
}

// Shows one setting on its controls, given a code from ModelShared; a radio pair with code -1 ends
// up with both buttons unchecked. The edit belonging to a choice is enabled with it, so a list can
// be typed only while code 1 is chosen.
void TPlanWindow::ShowShared(SharedSetting which, int32_t code) {
  auto pair = [code](RadioButton* a, RadioButton* b) {
    a->SetChecked(code == 0);
    b->SetChecked(code == 1);
  };
  switch (which) {
    case kPositionsMode:
      pair(RadioButton1, RadioButton2);
      List_pol->setEnabled(code == 1);
      break;
    case kVectorsMode:
      pair(RadioButton3, RadioButton4);
      List_vec->setEnabled(code == 1);
      break;
    case kOverlay:
      pair(RadioButton5, RadioButton6);
      break;
    case kNumbering:
      CheckBox1->SetChecked(code == 1);
      break;
    case kGridAxes:
      CheckBox2->SetChecked(code == 3 || code == 5);
      CheckBox5->SetChecked(code == 4 || code == 5);
      break;
    case kColours:
      CheckBox3->SetChecked(code == 1);
      break;
    case kScaleMode:
      RadioButton9->SetChecked(code == 1);
      RadioButton7->SetChecked(code != 1);
      // In the structure window Edit2 does not follow the scale mode and keeps its state.
      if (kind_ != PlanWindowKind::Structure) Edit2->setEnabled(code == 1);
      break;
    case kShared:
      break;
  }
}

// Shows each setting without comparing, because at binding the panel may still hold anything, and
// starts agreed_ from the model.
void TPlanWindow::PlanToPanel() {
  agreed_ = ModelShared();
  for (int i = 0; i < kShared; ++i) ShowShared(static_cast<SharedSetting>(i), agreed_[i]);
}

// Writes a setting to the model only where the panel has moved away from agreed_, that is, where
// the user changed it here. Suppose the overlay was agreed at 0 and another window has set the
// model to 1: this panel still shows 0, nothing is written, and ShowSharedSettings turns the panel
// to 1. Comparing the panel with the model directly would undo the other window's choice.
void TPlanWindow::PanelToPlan() {
  PLAN_POL& plan = Model().PlanOptions;
  const SharedSettings panel = PanelShared();
  for (int i = 0; i < kShared; ++i)
    if (panel[i] >= 0 && panel[i] != agreed_[i]) plan.*kSharedFields[i] = panel[i];
  ShowSharedSettings();
}

// Brings to the panel the settings the model has changed since agreed_. A control whose setting
// the model has not changed is left alone, so a choice made here and not yet taken survives.
void TPlanWindow::ShowSharedSettings() {
  if (!bound_ || !request_.document) return;
  const SharedSettings model = ModelShared();
  for (int i = 0; i < kShared; ++i)
    if (model[i] != agreed_[i]) ShowShared(static_cast<SharedSetting>(i), model[i]);
  agreed_ = model;
  if (StateKeyOf(Model().PlanOptions.PositionSelected) != listedSelection_) ListPositions();
  // The vectors in use typed in another window; a text typed here and not yet taken stays.
  if (VectorListText() != listedVectors_) ListVectors();
  if (const ProgramSettings* program = request_.program) {
    const std::string tracks = FormatIntList(program->TrackVectorList, 0, program->TrackVectorCount);
    // This edit is compared by its own text, unlike the two lists above, so a text typed here and
    // not yet taken gives way to the program's list.
    if (Edit7->Text() != tracks) Edit7->SetText(tracks);
  }
}

std::string TPlanWindow::VectorListText() const {
  const ModelDocument& doc = *request_.document;
  return FormatIntList(doc.ActiveVectors, 0, ClampCount(doc.Model.ActiveVectorCount, kActiveVectorsSize));
}

void TPlanWindow::ListVectors() {
  listedVectors_ = VectorListText();
  List_vec->SetText(listedVectors_);
}

// Rewrites the position list from the model and keeps the key of the flags behind it.
// ShowSharedSettings compares that key, not the text, to see whether the choice was changed
// elsewhere.
void TPlanWindow::ListPositions() {
  MODEL& m = Model();
  int count = 0;
  FillPositionList(m, positionList_, count);
  state_.PositionListCount = count;
  List_pol->SetText(FormatIntList(std::span<const int32_t>(positionList_, kPositionListSize), 0, count));
  listedSelection_ = StateKeyOf(m.PlanOptions.PositionSelected);
}

// This handler and the three after it write the mode to the model at once and draw nothing; the
// choice shows at the next drawing. agreed_ is left as it was and catches up at the next
// PanelToPlan or ShowSharedSettings.
void TPlanWindow::RadioButton1Click() {
  Model().PlanOptions.PositionsMode = 0;
  List_pol->setEnabled(false);
}
void TPlanWindow::RadioButton2Click() {
  Model().PlanOptions.PositionsMode = 1;
  List_pol->setEnabled(true);
}
void TPlanWindow::RadioButton3Click() {
  Model().PlanOptions.VectorsMode = 0;
  List_vec->setEnabled(false);
}
void TPlanWindow::RadioButton4Click() {
  Model().PlanOptions.VectorsMode = 1;
  List_vec->setEnabled(true);
}

void TPlanWindow::List_polExit() {
  if (!bound_) return;
  MODEL& m = Model();
  int32_t count = 0;
  // An empty text is not parsed and leaves the count at 0, so it clears the choice. A text that
  // cannot be read returns before the flags are touched, and the earlier choice holds.
  try {
    if (!List_pol->Text().empty())
      ParseIntList(List_pol->Text(), std::span<int32_t>(positionList_, kPositionListSize), count, kPositionListSize, 0,
                   kMaxPositionCount - 1, programState_.LangEnglish);
  } catch (const ConversionError& e) {
    ShowError(Caption(), e.what());
    return;
  }
  state_.PositionListCount = count;
  // Only positions 0-199 have a flag in the plan settings; later ones cannot be chosen. Every
  // flag is cleared, also those past the cycle's end, so a longer cycle later lists only what
  // was typed.
  for (int32_t& flag : m.PlanOptions.PositionSelected) flag = 0;
  // The bounds test keeps the write inside the flag array: with 200 flags, position 199 is marked
  // and 200 is passed over.
  for (int i = 0; i < count; ++i) {
    const int pos = positionList_[i];
    if (pos >= 0 && pos < kPlanPositionFlagCount) m.PlanOptions.PositionSelected[pos] = 1;
  }
  // The list as typed stands for these flags.
  listedSelection_ = StateKeyOf(m.PlanOptions.PositionSelected);
}

// The typed list becomes the program's list of vectors in use, which the other windows and
// the screen report follow until a window rebuilds it from the contours.
bool TPlanWindow::TakeVectorList() {
  if (!request_.document) return false;
  ModelDocument& doc = *request_.document;
  // Parsed into a copy, so a text that cannot be taken leaves the list as it was (an empty
  // text changes nothing either).
  int32_t list[kActiveVectorsSize];
  std::copy(doc.ActiveVectors, doc.ActiveVectors + kActiveVectorsSize, list);
  int32_t count = ClampCount(doc.Model.ActiveVectorCount, kActiveVectorsSize);
  try {
    ParseIntList(List_vec->Text(), list, count, kActiveVectorsSize, 1, kMaxVectorNumber, programState_.LangEnglish);
  } catch (const ConversionError& e) {
    ShowError(Caption(), e.what());
    return false;
  }
  std::copy(list, list + kActiveVectorsSize, doc.ActiveVectors);
  doc.Model.ActiveVectorCount = count;
  // The text as typed stands for the list taken.
  listedVectors_ = VectorListText();
  return true;
}

// Rewrites the edit in the form the list was understood, but only if it was taken; a refused text
// stays for correction. The loads window overrides this to leave the typed text alone.
void TPlanWindow::List_vecExit() {
  if (TakeVectorList()) ListVectors();
}

void TPlanWindow::Edit7Exit() {
  if (!request_.program) return;
  ProgramSettings& program = *request_.program;
  // ParseIntList is told that it may fill kPlanTrackListSize entries, so the vector must have that
  // many before the call. A longer one is not cut.
  if (program.TrackVectorList.size() < kPlanTrackListSize) program.TrackVectorList.resize(kPlanTrackListSize, 0);
  try {
    // Vector numbers: 0 (no trajectory) and the vectors 1-500.
    ParseIntList(Edit7->Text(), program.TrackVectorList, program.TrackVectorCount, kPlanTrackListSize, 0,
                 kMaxVectorNumber, programState_.LangEnglish);
  } catch (const ConversionError& e) {
    ShowError(Caption(), e.what());
    return;
  }
  Edit7->SetText(FormatIntList(program.TrackVectorList, 0, program.TrackVectorCount));
}

// On a text that is no number it shows the message, returns the focus to the edit and gives false.
// The value is then not assigned, so the caller must stop there.
bool TPlanWindow::ReadNumber(Edit* edit, double& value) {
  try {
    value = ParseNumber(edit->Text(), programState_.LangEnglish);
    return true;
  } catch (const ConversionError& e) {
    ShowError(Caption(), e.what());
    edit->setFocus();
    return false;
  }
}

// Sets the view angles and what follows from them; the angles come in the model's own unit,
// without the user's factor. After ProjectViewCentre, ViewOrigin is read as an offset from the fit
// centre and turned into a point of the picture, whose y grows downwards. With the fit centre at
// (400, 300) and an offset of (50, 20) the origin becomes (350, 320).
void TPlanWindow::ApplyView(double alpha, double beta) {
  MODEL& m = Model();
  PLAN_POL& plan = m.PlanOptions;
  plan.ViewAlpha = alpha;
  plan.ViewBeta = beta;
  ViewRotationMatrix(alpha, beta, plan.ViewRotation);
  ProjectViewCentre(plan, m.Tip_Mod);
  const double offsetX = plan.ViewOrigin[0], offsetY = plan.ViewOrigin[1];
  plan.ViewOrigin[0] = plan.FitCentreX - offsetX;
  plan.ViewOrigin[1] = plan.FitCentreY + offsetY;
}

// Takes the view as a whole or not at all: the numbers are gathered in a local array and reach the
// model after the last edit has been read. A refused edit therefore leaves the earlier view
// complete.
bool TPlanWindow::TakeViewEdits() {
  MODEL& m = Model();
  PLAN_POL& plan = m.PlanOptions;
  const double lf = LengthUnitFactor(m.Units), af = AngleUnitFactor(m.Units);
  // An edit the user typed into gives its number; the others keep the view as the model holds
  // it now, which another plan window may have changed since this one showed it (and which the
  // edit shows rounded).
  double view[5] = {plan.ViewCentre[0], plan.ViewCentre[1], plan.ViewCentre[2], plan.ViewAlpha, plan.ViewBeta};
  const double factors[5] = {lf, lf, lf, af, af};
  const std::array<Edit*, 5> edits = ViewEdits();
  for (std::size_t i = 0; i < edits.size(); ++i) {
    if (edits[i]->Text() == shownView_[i]) continue;
    double typed = 0;
    if (!ReadNumber(edits[i], typed)) return false;
    // Undoes the multiplication of ShowViewEdits: with a length factor of 1000, a typed 250
    // becomes 0.25.
    view[i] = typed / factors[i];
  }
  plan.ViewCentre[0] = view[0];
  plan.ViewCentre[1] = view[1];
  plan.ViewCentre[2] = view[2];
  ApplyView(view[3], view[4]);
  return true;
}

void TPlanWindow::Button1Click() {
  if (!bound_ || !TakeViewEdits()) return;
  RunPanelDraw(1);
  // From here on the view is the user's: Button_ReViewClick and DrawAfterEdit no longer ask for a
  // fit until something sets this back to 1.
  state_.RefitPending = 0;
}

// Sets the angles to 0 and a quarter turn and leaves the view centre where it is. Numbers typed
// into the view edits and not accepted are not read, and the drawing overwrites them.
void TPlanWindow::Button6Click() {
  if (!bound_) return;
  ApplyView(0, kPi / 2);
  RunPanelDraw(1);
  state_.RefitPending = 0;
}

// Texts the window itself puts into Edit2 have to pass through here. ScaleSegmentTyped compares
// the edit with shownScaleText_, so a text set directly would be mistaken for one typed by the
// user.
void TPlanWindow::ShowScaleText(const std::string& text) {
  shownScaleText_ = text;
  Edit2->SetText(text);
}

void TPlanWindow::ShowScaleSegment() {
  ShowScaleText(FormatByQuantity(Model().Units, 0, LengthUnitFactor(Model().Units) * state_.MetresPerBar));
}

bool TPlanWindow::ScaleSegmentTyped() const { return Edit2->Text() != shownScaleText_; }

bool TPlanWindow::ReadScaleSegment(double& metres) {
  // A refused text gives way to the segment last accepted, so that no later exit or accept
  // meets it again; the scale stays.
  auto refuse = [this](const std::string& message) {
    ShowError(Caption(), message);
    ShowScaleSegment();
    Edit2->setFocus();
    return false;
  };
  double length = 0;
  try {
    length = ParseNumber(Edit2->Text(), programState_.LangEnglish);
  } catch (const ConversionError& e) {
    return refuse(e.what());
  }
  // Assigned before it is checked, so a caller may use metres only when the result is true. The
  // test is written as not greater than 0 so that a value that is no number is refused as well.
  metres = length / LengthUnitFactor(Model().Units);
  // A length of 0 or less gives no scale.
  if (!(metres > 0) || !std::isfinite(metres))
    return refuse(LangText(programState_.LangEnglish, ProgramMessage::ScaleSegmentNotPositive, {Edit2->Text()}));
  return true;
}

bool TPlanWindow::TakeScaleSegment() {
  // What the window itself shows is the segment already chosen (or the one a fixed scale
  // starts from), not a new one: taking it again would take a zoomed scale as chosen.
  if (!ScaleSegmentTyped()) return true;
  double metres = 0;
  if (!ReadScaleSegment(metres)) return false;
  state_.MetresPerBar = metres;
  // The bar is 100 long, so a segment of 0.5 metres gives a scale of 200.
  ChooseScale(SharedPlanState(*request_.document), Model().PlanOptions, 100 / metres);
  // Makes the accepted segment the text shown, so that entering the accept button and then
  // clicking it does not take the same segment twice.
  ShowScaleSegment();
  return true;
}

// Accepts the scale and draws in full. The refit is asked for and KeepOrigin dropped even if
// nothing new was typed, so a view set by hand gives way here.
void TPlanWindow::Button7Click() {
  if (!bound_ || !TakeScaleSegment()) return;
  state_.RefitPending = 1;
  state_.KeepOrigin = false;
  state_.DrawnPosition = -1;
  RunPanelDraw(4);
}

void TPlanWindow::RadioButton7Click() {
  if (!bound_) return;
  PLAN_POL& plan = Model().PlanOptions;
  // The fragment tool sets this to 1 when it ends; going back to scale mode 0 drops the fragment
  // with it.
  plan.MouseMode = 0;
  plan.ScaleMode = 0;
  state_.DrawnPosition = -1;
  Edit2->setEnabled(false);
  // Has to be set before Button_ReViewClick, which after a view set by hand would otherwise take
  // its short way without a refit.
  state_.RefitPending = 1;
  state_.KeepOrigin = false;
  Button_ReViewClick();
}

void TPlanWindow::RadioButton9Click() {
  if (!bound_) return;
  PLAN_POL& plan = Model().PlanOptions;
  plan.ScaleMode = 1;
  Edit2->setEnabled(true);
  // The edit offers the scale the view was fitted at, before a fragment zoomed in.
  const double start = FixedScaleStart(SharedPlanState(*request_.document), plan);
  // The length offered is the inverse of the scale: a start of 200 gives 0.5 metres. It goes in as
  // the window's own text, so accepting it unchanged chooses no new scale. A start of 0 or less
  // leaves the edit as it is.
  if (start > 0) ShowScaleText(FormatByQuantity(Model().Units, 0, LengthUnitFactor(Model().Units) * 100 / start));
}

// Switches the fragment tool on, or off again if it is the active one. While another tool is
// active the click does not start this one, since the tools share ClickCount and the drag fields;
// Button2Click and Button3Click keep the same rule.
void TPlanWindow::Del_argClick() {
  if (!bound_) return;
  if (FragmentDisablesScaleEdit()) Edit2->setEnabled(false);
  if (state_.MouseTool == 1) {
    state_.MouseTool = 0;
    return;
  }
  if (state_.MouseTool != 0) return;
  PLAN_POL& plan = Model().PlanOptions;
  state_.MouseTool = 1;
  state_.ClickCount = 0;
  const int cx = static_cast<int>(plan.FitCentreX), cy = static_cast<int>(plan.FitCentreY);
  // Both corners start at the fit centre, so the frame has no size until the mouse moves.
  plan.ZoomFrame[0] = plan.ZoomFrame[2] = cx;
  plan.ZoomFrame[1] = plan.ZoomFrame[3] = cy;
}

void TPlanWindow::Button2Click() {
  if (!bound_) return;
  if (state_.MouseTool == 2) {
    state_.MouseTool = 0;
    return;
  }
  if (state_.MouseTool != 0) return;
  MODEL& m = Model();
  state_.MouseTool = 2;
  state_.ClickCount = 0;
  // The drag goes on from the present origin. DragStarted at 0 makes the first mouse move set its
  // reference point from these values.
  state_.DragValueX = m.PlanOptions.ViewOrigin[0];
  state_.DragValueY = m.PlanOptions.ViewOrigin[1];
  state_.DragStarted = 0;
  // The tool shows one position about a third of the way through the cycle: of 12 positions, 0.3 *
  // 12 = 3.6 is cut to 3. It becomes the model's current position, and this class does not put the
  // former one back.
  m.CurrentPosition = static_cast<int>(0.3 * m.PositionCount);
  DrawToolStart(2);
}

void TPlanWindow::Button3Click() {
  if (!bound_) return;
  if (state_.MouseTool == 3) {
    state_.MouseTool = 0;
    return;
  }
  if (state_.MouseTool != 0) return;
  MODEL& m = Model();
  const double af = AngleUnitFactor(m.Units);
  state_.MouseTool = 3;
  state_.ClickCount = 0;
  // Alpha goes into the Y value and beta into the X value, so moving the mouse down or up changes
  // alpha and moving it sideways beta. Both are kept in the user's unit, one unit to a pixel, and
  // the mouse handlers divide by the factor and swap them back for ApplyView.
  state_.DragValueY = af * m.PlanOptions.ViewAlpha;
  state_.DragValueX = af * m.PlanOptions.ViewBeta;
  state_.DragStarted = 0;
  m.CurrentPosition = static_cast<int>(0.3 * m.PositionCount);
  DrawToolStart(3);
}

void TPlanWindow::DrawToolStart(int tool) {
  // The view point tool turns the view in movie mode; the panel's radio buttons stay as they
  // are, and the next Refresh writes their choice back (the panel agrees with the model's movie,
  // so its own choice differs from it).
  if (tool == 3) {
    Model().PlanOptions.OverlayMode = 1;
    agreed_[kOverlay] = 1;
  }
  RunPanelDraw(1);
}

// Runs after the mouse has written a new ViewOrigin. KeepOrigin leaves out the fit, which would
// put the origin somewhere else and undo the drag.
void TPlanWindow::DrawOriginMoved() {
  state_.DrawnPosition = -1;
  state_.KeepOrigin = true;
  RunPanelDraw(0);
}

void TPlanWindow::DrawOriginToolEnd() {
  state_.DrawnPosition = -1;
  // The moved origin stays: the next Refresh keeps the view.
  state_.RefitPending = 0;
  RunPanelDraw(0);
}

// Follows TakeZoomFrame, which has just taken the chosen frame. KeepOrigin is dropped, because an
// origin held from an earlier drag belongs to the view before the zoom.
void TPlanWindow::EndFragmentTool() {
  state_.DrawnPosition = -1;
  state_.KeepOrigin = false;
  RunPanelDraw(1);
}

// Changes the flag, the caption and the layout together and draws nothing. The drawing has a new
// size afterwards, so the caller must draw; the loads window does so in its own mode.
void TPlanWindow::TogglePanel() {
  state_.PanelHidden = state_.PanelHidden ? 0 : 1;
  Button4->SetCaption(state_.PanelHidden ? "=>" : Text(3200));
  Layout();
}

void TPlanWindow::Button4Click() {
  if (!bound_) return;
  TogglePanel();
  // Hiding the panel widens the drawing by 194 - 20 = 174, so the pass starts afresh.
  state_.DrawnPosition = -1;
  state_.KeepOrigin = false;
  RunPanelDraw(4);
}

void TPlanWindow::Button5Click() {
  if (!bound_) return;
  DocumentHost& host = request_.document->Host();
  const std::string path =
      SaveReportPicture(aDrawBox->Picture(), request_.program, PictureFileName(), programState_.LangEnglish, host);
  // Without a path there is no saved picture to report, and the status line keeps its text.
  if (path.empty()) return;
  // What happened in panel 0, the picture's path in the wider panel 1, where its file name and
  // folder stay in view.
  host.Status(0, LangText(programState_.LangEnglish, ProgramMessage::PlanPictureSaved));
  host.StatusPath(1, path);
}

// Carries the active tool along with the mouse: the fragment tool moves a corner of its frame, the
// other two change the view and draw it at each move.
void TPlanWindow::aDrawBoxMouseMove(const MouseEvent& e) {
  if (!bound_ || state_.MouseTool == 0) return;
  MODEL& m = Model();
  PLAN_POL& plan = m.PlanOptions;
  ImageCanvas& picture = aDrawBox->Picture();
  picture.SetPenStyle(PenStyle::Dash);
  picture.SetPenWidth(ZoomFramePenWidth());
  // On the first move the reference is the starting value, not the mouse, so the origin jumps to
  // the pointer: from 300 with the mouse at 420 it becomes 300 + (420 - 300) = 420. Later moves
  // add only the step since the last one.
  auto start = [&] {
    if (state_.DragStarted) return;
    state_.LastMouseX = static_cast<int>(state_.DragValueX);
    state_.LastMouseY = static_cast<int>(state_.DragValueY);
    state_.DragStarted = 1;
  };
  switch (state_.MouseTool) {
    case 1: {
      // The old frame is painted over in white before its corner changes, because DrawZoomFrame
      // takes the place from ZoomFrame; once the corner has moved, the old lines could no longer
      // be found.
      picture.SetPenColor(kColorWhite);
      DrawZoomFrame(state_.ClickCount, plan.ZoomFrame, picture);
      // DrawRect holds the x limits in its first two entries and the y limits in the last two.
      // Holding the corner between them keeps the frame inside the drawing when the mouse leaves
      // it.
      const int x = std::clamp(e.x, plan.DrawRect[0], plan.DrawRect[1]);
      const int y = std::clamp(e.y, plan.DrawRect[2], plan.DrawRect[3]);
      // ZoomFrame holds x, y of one corner and then of the other. Before the first click the mouse
      // carries the corner at 0, after it the one at 2.
      const int corner = state_.ClickCount == 0 ? 0 : 2;
      plan.ZoomFrame[corner] = x;
      plan.ZoomFrame[corner + 1] = y;
      picture.SetPenColor(kColorBlack);
      DrawZoomFrame(state_.ClickCount, plan.ZoomFrame, picture);
      picture.SetPenStyle(PenStyle::Solid);
      aDrawBox->Repaint();
      break;
    }
    case 2:
      start();
      state_.DragValueX += e.x - state_.LastMouseX;
      state_.DragValueY += e.y - state_.LastMouseY;
      plan.ViewOrigin[0] = state_.DragValueX;
      plan.ViewOrigin[1] = state_.DragValueY;
      DrawOriginMoved();
      state_.LastMouseX = e.x;
      state_.LastMouseY = e.y;
      break;
    case 3: {
      // Turning the view applies to models with Tip_Mod 1; for others the tool stays active until
      // its click, but moves change nothing.
      if (m.Tip_Mod != 1) return;
      start();
      state_.DragValueX += e.x - state_.LastMouseX;
      state_.DragValueY += e.y - state_.LastMouseY;
      // A value beyond 360 in either direction starts again from 0 and does not keep its
      // remainder: 365 becomes 0, not 5.
      if (std::fabs(state_.DragValueX) > 360) state_.DragValueX = 0;
      if (std::fabs(state_.DragValueY) > 360) state_.DragValueY = 0;
      const double af = AngleUnitFactor(m.Units);
      ApplyView(state_.DragValueY / af, state_.DragValueX / af);
      RunPanelDraw(1);
      state_.LastMouseX = e.x;
      state_.LastMouseY = e.y;
      break;
    }
    default:
      break;
  }
}

// Ends the active tool on a left click and makes its closing drawing. The fragment tool needs two
// clicks, one for each corner, the others a single one.
void TPlanWindow::aDrawBoxMouseDown(const MouseEvent& e) {
  if (!bound_ || e.button != MouseButton::Left || state_.MouseTool == 0) return;
  MODEL& m = Model();
  switch (state_.MouseTool) {
    case 1:
      if (++state_.ClickCount < 2) return;
      state_.ClickCount = 0;
      m.PlanOptions.MouseMode = 1;
      // The tool is switched off before the closing drawing, so a mouse move arriving meanwhile no
      // longer draws a frame.
      state_.MouseTool = 0;
      TakeZoomFrame(state_, m.PlanOptions);
      EndFragmentTool();
      break;
    case 2:
      state_.ClickCount = 0;
      state_.DragStarted = 0;
      state_.MouseTool = 0;
      DrawOriginToolEnd();
      break;
    case 3: {
      state_.ClickCount = 0;
      state_.DragStarted = 0;
      const double af = AngleUnitFactor(m.Units);
      // Applied once more from the drag values, so a click without any move ends at the angles the
      // tool started from.
      ApplyView(state_.DragValueY / af, state_.DragValueX / af);
      RunPanelDraw(2);
      state_.MouseTool = 0;
      break;
    }
    default:
      break;
  }
}

void TPlanWindow::FormResize() {
  Layout();
  if (!bound_) return;
  // Only a change of the drawing's size calls for a new drawing.
  if (aDrawBox->width() == aDrawBox->Picture().Width() && aDrawBox->height() == aDrawBox->Picture().Height()) return;
  state_.DrawnPosition = -1;
  // The old fit was made for another size, so even a view set by hand is fitted again: with
  // RefitPending at 1, Button_ReViewClick takes its full way.
  state_.RefitPending = 1;
  state_.KeepOrigin = false;
  Button_ReViewClick();
}

// The leading :: calls the free function of the same name; without it the name would find this
// method. CallerCode tells that function which window asks. PointsButtonClick works the same way.
void TPlanWindow::LegendButtonClick() {
  ::LegendButtonClick(LegendButton_, {CallerCode(), request_.document, request_.program, this, &programState_});
}

void TPlanWindow::PointsButtonClick() {
  ::PointsButtonClick(PointsButton_, {CallerCode(), request_.document, request_.program, this, &programState_});
}
