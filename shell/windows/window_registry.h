#pragma once
// The child windows that the main window opens on demand. Each window class has an id, its
// class name, its window-open flag and whether opening it keeps a maximised layout
// (cascade rule). A window class is usable once its factory is registered: the factory
// creates the window, and the window gets the open model from the request it was made
// with (BindModel). Until then the commands that open it stay disabled.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "shell/windows/program_state.h"

class DocumentHost;
class MdiFrame;
class ModelDocument;
class QWidget;
class SpeedButton;
struct ProgramSettings;

enum class ChildWindowId : int {
  ArgumentMod,
  TimeMod,
  KinemMod,
  PointsMod,
  Massa,
  ForceMod,
  MomentsMod,
  StrVM,
  ModPLanPol,
  ModZavPar,
  ModSum,
  ModAngle,
  ModZV,
  ModEng,
  ModPlanReak,
  ModDin2,
  ModZavRV,
  AnalyzParF,
  ParSintez,
  PrnForm,
  OpenBase,
  DateNVvod0,
  ModPrNI,
  ArgumentDop,
  TimeModDop,
  ModulusOfElasticity,
  ModulusOfDamping,
  FieldsWorld,
  ColorVC,
  CFGForm,
  EdIzmForm,
  TekDopForm,
  DateNVvod,
  DVSForm,
  Law14Form,
  DVSForm1,
  CompressorForm,
  RchForm,
  PrnFormN14,
  ADINForm,
  FormHelp1,
  FormHelp2,
  FormHelp,
  FormHelpCalk,
  ALLRUNForm,
  Count
};

struct ChildWindowInfo {
  ChildWindowId id;
  const char* className;  // "TMod_PLan_Pol"
  WindowFlag flag;        // its window-open flag in ProgramState
  bool cascade;           // a maximised layout is cascaded and the new window maximised
};

const ChildWindowInfo& WindowInfo(ChildWindowId id);

// What a factory is told: the main frame, the tool button of the command (null for a menu
// opener), the mode of windows that have one (passport 1 create, 2 edit; run modes 0-2),
// the open model (the same document for the whole run: opening another model refills it),
// the host that shows status texts, messages and questions, the program's settings and the
// program-wide state of the windows (the factory hands it to the window it makes).
struct OpenRequest {
  MdiFrame* frame = nullptr;
  SpeedButton* button = nullptr;
  int mode = 0;
  ModelDocument* document = nullptr;
  DocumentHost* host = nullptr;
  ProgramSettings* program = nullptr;
  ProgramState* state = nullptr;
};

// A window that works on the open model. The main window calls BindModel once, right after
// the factory made the window, with the request it was made with; the window keeps the
// document (and picks doc.Model or doc.Model_dop, the intermediate-positions windows the
// latter) and reads everything of the model from it, never a copy.
class ModelBound {
 public:
  virtual ~ModelBound() = default;
  virtual void BindModel(const OpenRequest& request) = 0;
};

// A window whose close writes edits it still holds into the model (a value table's grid and
// fields). The main window's save, and its save question before another model comes in, have
// them written first; the window stays open.
class ModelEditsHolder {
 public:
  virtual ~ModelEditsHolder() = default;
  virtual void WriteEditsIntoModel() = 0;
  // The count of positions is about to change (DocumentHost::PositionCountChanging): the edits
  // held are written at the count they were made at, and the series files the window holds
  // open are let go of, since the change rewrites them.
  virtual void BeforePositionCountChange() { WriteEditsIntoModel(); }
};

// What a window's picture is drawn from: the model's edits (ModelDocument::Generation), its
// count of positions, the position it stands at, the positions the window draws (its
// selection) and the window's own settings, the last two folded into numbers by the window.
// Equal states draw equal pictures; a state part a window does not draw from stays 0.
struct DrawnFrom {
  uint64_t generation = 0;
  int32_t positions = 0;
  int32_t position = 0;
  uint64_t selection = 0;
  uint64_t settings = 0;
  // Drawn by the run window at one of its steps: the run's own picture (a photo built up over
  // the steps, the points played so far), which no state of the model draws.
  bool inRun = false;
  bool operator==(const DrawnFrom&) const = default;
};

// A window whose picture is a function of the model's state (DrawnFrom). It keeps the state its
// picture was drawn from; whenever the model may have changed (an edit noted by the document, a
// user's action in any window, a step of the run window) the main window has every open window
// compare that with the state now (FollowModelState), and a window whose state differs draws
// again what differs. So no handler that changes the model has to know which pictures show it.
// Whether the picture is made again, and which of its parts, is then the drawing's own business
// (Canvas::DrawCached lays down the parts drawn by the same calls as before).
class ModelStateFollower {
 public:
  virtual ~ModelStateFollower() = default;
  // The state the window would draw its picture from now.
  virtual DrawnFrom StateNow() const = 0;
  // Draws again what differs between the state the picture shows (`was`) and `now`.
  virtual void DrawWhatDiffers(const DrawnFrom& was, const DrawnFrom& now) = 0;
  // The picture was drawn from the state now: every drawing of the window says so at its end.
  void NoteDrawn() { drawn_ = StateNow(); }
  // The run window drew the window at one of its steps (RunAllWindows).
  void NoteDrawnInRun() {
    drawn_ = StateNow();
    drawn_.inRun = true;
  }
  // Draws what differs when the state differs from the one drawn; true when it drew.
  bool FollowModelState();
  const DrawnFrom& Drawn() const { return drawn_; }

 private:
  DrawnFrom drawn_;
  bool following_ = false;
};

// A user's action in a window that edits the model: made at the action's start, it reads what
// the window edits (`key`, a number that moves with it) and reads it again when the action
// ends; when the two differ the edit is noted (ModelDocument::NoteEdited), so every picture
// drawn from the model follows it. A refresh that writes back what the model held redraws
// nothing else. A window makes one for its outermost handler.
class EditNote {
 public:
  EditNote(ModelDocument* doc, std::function<uint64_t()> key);
  ~EditNote();
  EditNote(const EditNote&) = delete;
  EditNote& operator=(const EditNote&) = delete;

 private:
  ModelDocument* doc_;
  std::function<uint64_t()> key_;
  uint64_t before_ = 0;
};

// EditNote's keys: a number that moves with the bytes, or with the bytes of the records (taken
// by value: fields of packed records; records without padding, as the model's are).
uint64_t BytesKey(std::string_view bytes);
template <class... Records>
uint64_t RecordsKey(const Records... records) {
  std::string bytes;
  (bytes.append(reinterpret_cast<const char*>(&records), sizeof records), ...);
  return BytesKey(bytes);
}

// A number that stands for a list of values in a DrawnFrom (a window's positions chosen, its
// settings): equal lists give equal numbers, and lists that differ, other numbers but by a
// rare chance.
uint64_t StateKeyOf(std::span<const int32_t> values);

// Has every open window of `state` compare the state its picture was drawn from with the
// model now and draw what differs (ModelStateFollower). While the run window is open the
// windows show its steps, which it draws; they follow the model again once it has closed.
void FollowModelState(const ProgramState& state);

// Creates the window (an MdiChildForm or a ToolWindow). Returns null when it could not be
// made. A window that is ModelBound is bound to the request's document after this.
using WindowFactory = std::function<QWidget*(const OpenRequest&)>;

// Makes the window of a request: the factory, then BindModel when the window is ModelBound.
QWidget* MakeWindow(const WindowFactory& factory, const OpenRequest& request);

void RegisterWindowFactory(ChildWindowId id, WindowFactory factory);

// Registers the factory of a window class that is made as `new W(frame, state)` from the
// request's frame and program-wide state.
template <class W>
void RegisterWindowClass(ChildWindowId id) {
  RegisterWindowFactory(id, [](const OpenRequest& r) -> QWidget* { return new W(r.frame, *r.state); });
}
void UnregisterWindowFactory(ChildWindowId id);
const WindowFactory* FindWindowFactory(ChildWindowId id);
bool IsWindowAvailable(ChildWindowId id);

// The window of a class that the main window (or the report window) opened or found open, as
// its window-open flag in `state` records it: null while the flag is 0. A window made by
// another caller is found by its class name (the Qt class or the object name equal to
// className) and recorded then.
QWidget* OpenWindow(const ProgramState& state, ChildWindowId id);
// Records `window` as the open window of its class and sets the class's flag.
void SetOpenWindow(ProgramState& state, ChildWindowId id, QWidget* window);
