#include "shell/windows/all_run_form.h"

#include <algorithm>

#include "engine/run_problems.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "engine/tracks.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/series.h"
#include "model/text_utils.h"
#include "platform/input_controls.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "platform/timer.h"
#include "shell/windows/program_state.h"
#include "shell/windows/run_order.h"
#include "shell/windows/velt_main.h"
#include "texts/lang_text.h"

std::function<void(ModelDocument&, SolveContext&)>& IntermediateChamberForces() {
  static std::function<void(ModelDocument&, SolveContext&)> hook;
  return hook;
}

namespace {

// What a position of the intermediate model does, by mode and direction: refill the
// intermediate series at position 0, recompute the chamber forces with the refill, show the
// dependency graphs as lines during the loop.
struct IntermediateVariant {
  bool refill;
  bool chambers;
  bool lineView;
};

IntermediateVariant VariantOf(int mode, int direction) {
  if (mode == 1)
    return direction == 1 ? IntermediateVariant{true, true, true} : IntermediateVariant{false, false, true};
  if (mode == 2)
    return direction == 1 ? IntermediateVariant{true, true, false} : IntermediateVariant{true, false, true};
  return {true, true, false};
}

}  // namespace

TALL_RUN_form::TALL_RUN_form(QWidget* owner, ProgramState& state)
    : ToolWindow(owner, "Расчет пошагово"), state_(state) {
  state_.ALLRUNFormOpen = 1;
  setObjectName(QStringLiteral("TALL_RUN_form"));
  // A small dialog with a minimise box only: it closes through its stop.
  SetBorderIcons(false, true);
  SetCloseOnEscape(false);
  UseFormFont(this);
  PositionText = new Label(this);
  PositionText->setObjectName(QStringLiteral("PositionText"));
  PositionText->SetFont(false, 13, true);
  Button1 = new PushButton(this, "<= Назад");
  Button1->setObjectName(QStringLiteral("Button1"));
  RUN_VELT_btn = new PushButton(this, "Вперед =>");
  RUN_VELT_btn->setObjectName(QStringLiteral("RUN_VELT_btn"));
  Esc_arg = new PushButton(this, "Прекратить (Esc)");
  Esc_arg->setObjectName(QStringLiteral("Esc_arg"));
  FitToCaption();
  Timer1 = new IntervalTimer(this, 10, false);
  Timer1->OnTimer = [this] { Timer1Timer(); };
  Button1->OnClick = [this] { Button1Click(); };
  RUN_VELT_btn->OnClick = [this] { RUN_VELT_btnClick(); };
  Esc_arg->OnClick = [this] { Esc_argClick(); };
  OnKeyPress = [this](const KeyEvent& k) { return FormKeyPress(k); };
  // Closed only through the stop, which clears the flag first.
  OnCanClose = [this] { return state_.ALLRUNFormOpen == 0; };
}

TALL_RUN_form::~TALL_RUN_form() {
  Timer1->SetEnabled(false);
  state_.ALLRUNFormOpen = 0;
}

std::string TALL_RUN_form::Text(int id) const { return LangText(state_.LangEnglish, id); }

MODEL& TALL_RUN_form::Model() const { return request_.document->Model; }

void TALL_RUN_form::BindModel(const OpenRequest& request) {
  request_ = request;
  state_.PlayMode = request.mode;
  if (state_.PlayState == 0 && request.document) {
    state_.PlayState = 1;
    request.document->Model.CurrentPosition = 0;
    request.document->Model_dop.CurrentPosition = 0;
  }
  SetCaption(Text(state_.PlayMode == 1 ? 42 : state_.PlayMode == 2 ? 43 : 41));
  Button1->SetCaption(Text(45));
  RUN_VELT_btn->SetCaption(Text(46));
  Esc_arg->SetCaption(Text(47));
  FitToCaption();
}

void TALL_RUN_form::FitToCaption() {
  // The design's 273 x 77, wider when the title bar needs more for the caption or a button
  // for its text; the three buttons share the width.
  const int gap = 4;
  int widest = 0;
  for (PushButton* b : {Button1, RUN_VELT_btn, Esc_arg}) widest = std::max(widest, WidthForText(b, b->text()));
  const int W = std::max({273, WidthForTitle(this, windowTitle()), 6 + 2 * gap + 3 * widest});
  setFixedSize(W, 77);
  PositionText->SetBounds(60, 5, W - 63, 22);
  const int button = (W - 6 - 2 * gap) / 3;
  Button1->SetBounds(3, 44, button, 28);
  RUN_VELT_btn->SetBounds(3 + button + gap, 44, button, 28);
  Esc_arg->SetBounds(3 + 2 * (button + gap), 44, W - 3 - (3 + 2 * (button + gap)), 28);
}

std::string TALL_RUN_form::PositionTextOf(int position) const { return Text(44) + std::to_string(position) + "     "; }

void TALL_RUN_form::ShowPositionText() {
  PositionText->SetCaption(state_.PlayStatusText);
  request_.document->Host().Status(0, state_.PlayStatusText);
}

SolveContext& TALL_RUN_form::Run() {
  if (!run_) run_ = std::make_unique<SolveContext>(*request_.document);
  return *run_;
}

void TALL_RUN_form::FinishRun() {
  if (!run_) return;
  std::unique_ptr<SolveContext> done = std::move(run_);
  if (!done->Problems.Empty()) ShowRunProblems(done->Problems, request_.document->Host(), state_.LangEnglish);
}

void TALL_RUN_form::Run_all(int /*direction*/) { RunAllWindows(state_, Model().CurrentPosition); }

void TALL_RUN_form::SolveAndDraw(int direction) {
  ModelDocument& doc = *request_.document;
  MODEL& M = doc.Model;
  SolveContext& run = Run();
  // The settings as they stand at this step: a change of the calculation parameters, or an
  // open, is seen at the next step.
  run.Settings = SolveSettings::From(doc.Config, doc.Host().Language());
  if (doc.Config.CfgUseIntermediateArgs == 0) {
    (void)SolvePosition(run, M, doc.VectorTable());
    Run_all(direction);
    return;
  }
  MODEL& intermediateModel = doc.Model_dop;
  const IntermediateVariant variant = VariantOf(state_.PlayMode, direction);
  for (int j = 0; j < intermediateModel.PositionCount; ++j) {
    intermediateModel.CurrentPosition = j;
    if (j == 0 && M.CurrentPosition == 0 && variant.refill) {
      const int args = ClampCount(intermediateModel.ArgCount, kModelArgCount);
      for (int a = 0; a < args; ++a)
        if (!ArgRecFill(doc.Series(), intermediateModel.Args[a], intermediateModel.PositionCount))
          run.Problems.SeriesNotWritten(intermediateModel.Args[a].FileName, -1);
      if (!ArgRecFill(doc.Series(), intermediateModel.TimeArg, intermediateModel.PositionCount))
        run.Problems.SeriesNotWritten(intermediateModel.TimeArg.FileName, -1);
      if (doc.Config.CfgEngineForIntermediate == 1 && variant.chambers && IntermediateChamberForces())
        IntermediateChamberForces()(doc, run);
    }
    if (variant.lineView) M.DependencySet.ViewMode = 1;
    (void)SolvePosition(run, M, doc.VectorTable());
    Run_all(direction);
  }
  if (variant.lineView) M.DependencySet.ViewMode = 0;
}

bool TALL_RUN_form::Playing() const { return Timer1->Enabled(); }

void TALL_RUN_form::RUN_VELT_btnClick() { Run_VELT1(1); }
void TALL_RUN_form::Button1Click() { Run_VELT1(0); }

void TALL_RUN_form::Run_VELT1(int direction) {
  if (!request_.document || stopped_) return;
  MODEL& M = Model();
  const int last = std::max(0, M.PositionCount - 1);
  state_.PlayDirection = direction;
  if (state_.PlayMode == 0) {
    StepFrame(direction);
    return;
  }
  // A period or continuous play: a new command starts afresh in its direction.
  Timer1->SetEnabled(false);
  FinishRun();
  // The pause after each position; with none the next position still waits for the events
  // that came meanwhile (a stop, Esc), so the timer never runs at 0.
  Timer1->SetInterval(std::max(1, request_.document->Config.CfgPlayDelayMs));
  if (state_.PlayMode == 2) {
    ContinuousPlayActive(*request_.document) = 0;
    M.CurrentPosition = 0;
  }
  next_ = direction == 1 ? 0 : last;
  Timer1->SetEnabled(true);
  Timer1Timer();
}

void TALL_RUN_form::StepFrame(int direction) {
  MODEL& M = Model();
  const int last = std::max(0, M.PositionCount - 1);
  // The step goes from where the model stands (a window may have moved it since).
  int p = std::clamp(M.CurrentPosition, 0, last);
  if (showing_) p = direction == 1 ? (p >= last ? 0 : p + 1) : (p <= 0 ? last : p - 1);
  M.CurrentPosition = p;
  if (p == 0) {
    state_.PlayState = 2;
    std::vector<std::string> failed;
    SolveContext& run = Run();
    if (run.FillSeries && !run.FillSeries(M, failed))
      for (const std::string& f : failed) run.Problems.SeriesNotWritten(f, -1);
  }
  state_.PlayStatusText = PositionTextOf(p);
  ShowPositionText();
  SolveAndDraw(direction);
  showing_ = true;
  // The last position shown going forward ends the cycle: its problems are told once.
  if (direction == 1 && p >= last) {
    state_.PlayState = 0;
    FinishRun();
  }
}

void TALL_RUN_form::Timer1Timer() {
  // A message shown while a position is drawn lets timer events through: they wait.
  if (!request_.document || stopped_ || busy_) return;
  busy_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{busy_};
  ModelDocument& doc = *request_.document;
  MODEL& M = doc.Model;
  const int last = std::max(0, M.PositionCount - 1);
  const int direction = state_.PlayDirection;
  const int p = std::clamp(next_, 0, last);
  M.CurrentPosition = p;
  if (state_.PlayMode == 1) {
    if (direction == 1)
      state_.PlayStatusText = PositionTextOf(p);
    else
      doc.Host().Status(0, state_.PlayStatusText);
    SolveAndDraw(direction);
    state_.PlayStatusText = PositionTextOf(p);
    PositionText->SetCaption(state_.PlayStatusText);
    if (direction == 1) doc.Host().Status(0, state_.PlayStatusText);
    doc.Host().Status(1, JoinWords({Text(48), std::to_string(doc.Config.CfgPlayDelayMs), Text(49)}));
    const bool end = direction == 1 ? p >= last : p <= 0;
    if (end) {
      // The model stays at the position the window shows last.
      Timer1->SetEnabled(false);
      FinishRun();
      return;
    }
    next_ = direction == 1 ? p + 1 : p - 1;
    return;
  }
  // Continuous play: the positions of one period after the other.
  if (direction == 1 && p == 0) ContinuousPlayActive(doc) = 1;
  SolveAndDraw(direction);
  state_.PlayStatusText = PositionTextOf(p);
  ShowPositionText();
  if (direction == 1)
    next_ = p >= last ? 0 : p + 1;
  else
    next_ = p <= 0 ? last : p - 1;
}

void TALL_RUN_form::Esc_argClick() {
  // The window is freed only once its handler has returned.
  if (auto* main = dynamic_cast<TVELT_main*>(request_.frame)) main->RaiseRunButtons();
  Stop();
}

void TALL_RUN_form::Stop() {
  if (stopped_) return;
  stopped_ = true;
  Timer1->SetEnabled(false);
  if (request_.document) {
    FinishRun();
    Model().CurrentPosition = 0;
    ContinuousPlayActive(*request_.document) = 0;
    // The model no longer stands at the position the status bar names: a window opened now
    // shows position 0, so the run's position text goes with the run.
    request_.document->Host().Status(0, std::string());
  }
  state_.PlayState = 0;
  state_.ALLRUNFormOpen = 0;
  close();
}

bool TALL_RUN_form::FormKeyPress(const KeyEvent& key) {
  if (key.key == kKeyEscape) {
    Timer1->SetEnabled(false);
    Esc_argClick();
    return true;
  }
  if (!key.text.empty()) {
    RUN_VELT_btnClick();
    return true;
  }
  return false;
}
