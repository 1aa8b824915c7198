#pragma once
// The run window: replays the working cycle of the open model on the open windows. At each
// position it solves the model and asks every open window of the run order to draw that
// position (shell/windows/run_order.h). Mode 0 goes one position per forward or back command; mode
// 1 runs one period and mode 2 plays continuously, both driven by a timer, one position per
// event with the pause of config.ini line 10 in milliseconds between them, so that stop and
// Esc act within one position. The model's current position is always the one the window
// shows: a frame-by-frame command moves, then shows (the first shows where the model stands),
// a period leaves the model at its last position, and between two events of play it stands at
// the one solved last; so every window opened or refreshed meanwhile draws the position the
// window names. The stop puts it back to 0. A run collects the problems of its solving and
// shows them once: at the end of the period, of the frame-by-frame cycle, or when play stops.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms.h"
#include "shell/windows/program_state.h"
#include "shell/windows/window_registry.h"

class IntervalTimer;
class Label;
class ModelDocument;
class PushButton;
class SolveContext;
struct MODEL;

// Recomputes the gas forces of the engine chambers in use within the run when the
// intermediate series are refilled (config.ini line 7). The calculation modules install it
// when their windows are registered; the shell does not link them.
std::function<void(ModelDocument&, SolveContext&)>& IntermediateChamberForces();

class TALL_RUN_form : public ToolWindow, public ModelBound {
  Q_OBJECT
 public:
  // Its play state (PlayMode, PlayState, PlayDirection, PlayStatusText) is the program's.
  TALL_RUN_form(QWidget* owner, ProgramState& state);
  ~TALL_RUN_form() override;

  void BindModel(const OpenRequest& request) override;
  void RUN_VELT_btnClick();  // forward
  void Button1Click();       // back
  // One command in the current mode: 1 forward, 0 backward.
  void Run_VELT1(int direction);
  // One position of a period or of continuous play.
  void Timer1Timer();
  // Draws the current position in every open window of the run order.
  void Run_all(int direction);
  // The stop button: the main window's stop of the run.
  void Esc_argClick();
  // Stops: the timer first, the problems of the run shown, positions and flags reset, the
  // window closed (freed later).
  void Stop();
  // Esc stops; any other character is a forward command.
  bool FormKeyPress(const KeyEvent& key);

  // A period or continuous play is under way.
  bool Playing() const;

  Label* PositionText;
  PushButton* Button1;
  PushButton* RUN_VELT_btn;
  PushButton* Esc_arg;
  IntervalTimer* Timer1;

 private:
  MODEL& Model() const;
  std::string Text(int id) const;
  std::string PositionTextOf(int position) const;
  void ShowPositionText();
  // Sizes the window to its caption and lays its controls out.
  void FitToCaption();
  void SolveAndDraw(int direction);
  // One frame-by-frame command: one position on in its direction (past the last comes 0,
  // before 0 the last), or, at the first command, the position the model stands at; shown.
  void StepFrame(int direction);
  SolveContext& Run();
  // Shows the problems of the run once and starts a new run.
  void FinishRun();

  ProgramState& state_;
  OpenRequest request_;
  std::unique_ptr<SolveContext> run_;
  int next_ = 0;          // position of the next event
  bool showing_ = false;  // a frame-by-frame command has shown a position
  bool stopped_ = false;
  bool busy_ = false;
};
