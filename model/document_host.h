#pragma once
// What the model and engine side needs of the window side: the status bar (panels 0-3),
// the caption, message boxes, yes/no questions and the save dialog of the folder commands.
// The main window implements it; the base class itself is the headless host that shows
// nothing, answers No and picks nothing, so every operation also runs without a window
// (tests, a run on another thread).
#include <string>

class DocumentHost {
 public:
  virtual ~DocumentHost() = default;

  // Status bar panel 0-3 (0 what happened, 1 the folder or file, 2 the solver's text).
  virtual void Status(int /*panel*/, const std::string& /*text*/) {}
  // A file's path in a panel: where the panel is too narrow, its middle gives way and its file
  // name and folder stay in view.
  virtual void StatusPath(int panel, const std::string& path) { Status(panel, path); }
  // The solver's text of the position it just solved, for panel 2; "" when no such text holds
  // for it: a window then takes away the solver's earlier text if the panel still shows it
  // (whatever another part of the program put there since stays).
  virtual void SolverStatus(const std::string& text) {
    if (!text.empty()) Status(2, text);
  }
  // A line that says a contour of the model does not close where a drawing met it (the plans'
  // break note, panel 1 or 2). It holds as long as the model stays so (CycleCloses).
  virtual void BreakStatus(int panel, const std::string& text) { Status(panel, text); }
  // A pass over the whole cycle closed every contour at every position: the break lines shown
  // (BreakStatus) no longer hold and go, where the panels still show them.
  virtual void CycleCloses() {}
  // A solve that first walks many steps of the cycle quietly (the first solve at the end of a
  // long cycle of intermediate positions): called as it goes, with the steps walked of all it
  // has to walk, and once more when it has walked them all (done == total; the answer then
  // does not count). False stops the solve, which leaves the model as it was. The headless
  // host goes on.
  virtual bool WalkGoesOn(int /*done*/, int /*total*/) { return true; }
  // The main window's caption for the open model (the window puts its own prefix before it).
  virtual void Caption(const std::string& /*text*/) {}
  // A failure the user has to see.
  virtual void Message(const std::string& /*text*/) {}
  // A question answered Yes (true) or No.
  virtual bool AskYesNo(const std::string& /*text*/) { return false; }
  // Save dialog of the save-as and new-model commands; the path typed names the new
  // folder. "" cancels.
  virtual std::string PickSavePath(const std::string& /*title*/) { return {}; }
  // Docks the main window's tool panels by config.ini lines 36 and 37 of the open model;
  // called after its config.ini was read to its end (or was missing).
  virtual void PlaceToolPanels() {}
  // The interface language the model side speaks in (0 Russian, 1 English). The main window
  // answers its ProgramState's language; the headless host keeps its own, 0 until set.
  virtual int Language() const { return language_; }
  // The open model is about to give way to the one an open or an import read: called once the
  // new model is sure to come in, right before the document takes it (never for a refused or
  // declined open). The main window closes the old model's windows there.
  virtual void ModelLeaving() {}
  // Opening a model sets it from the model's config.ini: the program speaks the model's
  // language from then on (the main window sets its ProgramState and captions itself in it,
  // as the user's choice of a language does).
  virtual void SetLanguage(int language) { language_ = language; }
  // The model was edited (ModelDocument::NoteEdited): the window side has every open window
  // compare what its picture was drawn from with the model now and draw what differs.
  virtual void ModelStateChanged() {}
  // The count of positions of a model is about to change (ModelDocument::SetPositionCount): the
  // windows write the edits they hold at the count they were made at, and let go of the
  // series files the change moves.
  virtual void PositionCountChanging() {}

 private:
  int language_ = 0;
};

// The host that shows nothing, shared by whoever has no host of their own; it holds no state:
// it always speaks Russian and SetLanguage leaves it so.
DocumentHost& HeadlessHost();
