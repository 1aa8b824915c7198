#pragma once
// The main window: an MDI frame with the main menu, the input and output tool panels, the
// four-panel status bar with the clock, and the commands that open the child windows on
// demand, open, create, save and import a model, arrange the windows and quit. It holds the
// open model (one document for the whole run, refilled by open, create and import), the
// program's settings and the program-wide state of the windows (ProgramState), hands them to
// every window it opens, and is the host through which the model and engine side reaches the
// window side (status panels, caption, messages, questions, pickers).
#include <QPointer>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "model/document_host.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/program_settings.h"
#include "platform/forms.h"
#include "shell/windows/program_state.h"
#include "shell/windows/window_registry.h"
#include "texts/program_text.h"

class AfterUserActions;
class IntervalTimer;
class MainMenu;
class MenuItem;
class PanelArea;
class PanelStatusBar;
class SpeedButton;
class ToolGroup;
class ToolPanel;

// Title of the application and of its message boxes.
inline constexpr const char* kApplicationTitle = "VELT v.20.x (VELT)";
// The main window's caption until a model is opened.
inline constexpr const char* kDesignCaption = " ВЕЛТ v.22.x ";

class TVELT_main : public MdiFrame, public DocumentHost {
  Q_OBJECT
 public:
  TVELT_main();
  ~TVELT_main() override;

  // ---- start-up, clock, close ----
  void FormCreate();  // installs the wheel hook
  void FormShow();    // the first question
  void Timer1Timer();
  // The close sequence: the save question, asked only as KeepUnsavedChanges asks it, then the
  // quit question. True lets the close go on. A save asked for that is refused or fails ends
  // the sequence there: the program stays open.
  bool FormClose();
  // The close's save question, asked only when a save would change the model folder's files
  // (and the model is not the untouched one the program started with). False when the save was
  // asked for and was refused or failed, after its message: the command stops and the model
  // stays.
  bool KeepUnsavedChanges();
  // Before a command that may put another model in place of the open one (open, import, a new
  // model): the windows write the edits they hold into the model (WriteWindowEdits), then
  // KeepUnsavedChanges. The windows stay: they close (and the run window's run ends) only when
  // an open or an import commits the model it read (ModelLeaving), so an open the user declines,
  // or that is refused, leaves the model with every window it had.
  bool ReadyToReplaceModel();
  // Every window that holds edits its close would write puts them into the model and stays.
  void WriteWindowEdits();

  // ---- language ----
  // Reads li.ini and, when it gave a value, captions the window in that language.
  bool LL_Read();
  void Konf_Local_Interface();

  // ---- model commands ----
  // The folder picker opens on startFolder when that is a folder (the favourites window's
  // entry), else where the model pickers start (shell/calc/model_pickers.h). A folder that holds no
  // model is opened only when the user agrees (OpenModelFolderAsking). The windows of the open
  // model close once the model read comes in, but `keep` (the favourites window that asked).
  void Load_file_VLTClick(const std::string& startFolder = {}, const QWidget* keep = nullptr);
  void Save_file_VLTClick();
  void Save_file_VLT_asClick();
  void decoder_v6Click();
  void old121208Click();
  void Create_ModelClick();
  void Create_file_VLTClick();
  void F_ExitClick();
  void Eraser_confClick();

  // ---- child windows ----
  // The handler of a toggle tool button: opens its window while the button is down, closes
  // it (or brings it forward when another child is active) when the user raised it.
  void ToggleClick(SpeedButton* button);
  // A menu item that presses a tool button: puts it down and runs its handler.
  void PressButton(SpeedButton* button);
  // Opens (or brings forward) a window that has no tool button.
  void OpenClick(ChildWindowId id, int mode = 0);
  // Run modes 0 (frame by frame), 1 (one period), 2 (continuous) of the three mode buttons.
  void RunModeClick(int mode);
  // Stops the run window (its stop) and raises the three run-mode buttons.
  void StopRunWindow();
  void RaiseRunButtons();

  // ---- window arrangement, help ----
  void Win_cascadClick();
  void Win_parClick();
  void Win_minClick();
  void CloseAllClick();
  // Closes every child and tool window but `keep` and the run window.
  void CloseModelWindows(const QWidget* keep);
  void AboutClick();
  void helphelpruspdfClick();

  // ---- folding of the tool groups ----
  void GroupBox0Click();
  void GroupBox2Click();
  void GB_ModesClick();
  void GroupBox1Click();
  void GroupBox7Click();
  void GroupBox4Click();
  void GroupBox5Click();
  void pnToolBarClick();
  void Konf_menu();
  // Docks the panels by CfgInputPanelSide and CfgOutputPanelSide.
  void PlacePanels();

  // Enables the commands whose windows are available (registered) and not switched off.
  void RefreshCommands();

  // ---- the open model, the program's settings, the program-wide state ----
  ModelDocument& Document() { return *document_; }
  ProgramSettings& Program() { return program_; }
  ProgramState& State() { return state_; }

  // ---- DocumentHost ----
  void Status(int panel, const std::string& text) override;
  void StatusPath(int panel, const std::string& path) override;
  void SolverStatus(const std::string& text) override;
  void BreakStatus(int panel, const std::string& text) override;
  void CycleCloses() override;
  // The caption of the open model, after the program's title prefix.
  void Caption(const std::string& text) override;
  // Shows how far a long walk to a position got in panel 0 and stops it on Esc.
  bool WalkGoesOn(int done, int total) override;
  using MdiFrame::Caption;
  void Message(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  std::string PickSavePath(const std::string& title) override;
  void PlaceToolPanels() override { PlacePanels(); }
  // The model an open or an import read comes in: the run window's run ends and every window of
  // the model going closes, their edits written on the way into the model going, but the window
  // that asked for the open (the favourites window).
  void ModelLeaving() override;
  // The program's language is the state's: the document's operations speak it, and an opened
  // model sets it from its config.ini. A language other than the one spoken is applied as the
  // user's choice of it is: the window captions itself anew (Konf_Local_Interface).
  int Language() const override { return state_.LangEnglish; }
  void SetLanguage(int language) override;
  // An edit noted by the document: the open windows follow it (FollowModelState) once the
  // handler that made it is done.
  void ModelStateChanged() override;
  // Every open window that holds edits writes them and lets go of its series files.
  void PositionCountChanging() override;

  // ---- controls ----
  MenuItem* Item(const std::string& name) const;
  SpeedButton* Button(const std::string& name) const;
  ToolGroup* Group(const std::string& name) const;
  std::string StatusText(int panel) const;
  // The folder last chosen in the folder picker (empty when none was chosen in this run).
  const std::string& LastPickedFolder() const { return lastPickedFolder_; }

  MainMenu* MainMenu1;
  ToolPanel* InputPanel;
  PanelArea* pnToolBar;
  ToolPanel* OutputPanel;
  PanelArea* OutputArea;
  ToolGroup* GroupBox1;
  ToolGroup* GroupBox0;
  ToolGroup* GroupBox2;
  ToolGroup* GB_Modes;
  ToolGroup* GroupBox7;
  ToolGroup* GroupBox4;
  ToolGroup* GroupBox5;
  ToolGroup* GroupBox6;
  PanelStatusBar* StatusBar1;
  IntervalTimer* Timer1;

 private:
  void BuildPanels();
  // The import commands: the old model file picked, then ImportOldModel in `mode`.
  void ImportOldModelClick(int mode);
  // The open dialog of the import commands; "" when cancelled.
  std::string PickOldModelFile();
  // The save question of the close ("Записать изменения?"); Yes saves the model into its
  // folder. False when the save was refused or failed, after its message.
  bool AskToSaveChanges();
  void BuildMenu();
  void SetStartValues();
  void EnterDefaultModelFolder();
  // The model the program started with gets the files of a model in its folder
  // (GiveStartModelItsFiles) the first time the user works on it: when the first window opens,
  // or before it is saved as another model. A start that goes straight to another model
  // writes nothing into the start model's folder.
  void GiveStartModelFiles();
  // The clock's text: the start, the time now.
  std::string ClockText() const;
  void SizeStatusPanels();
  void ShowDerivMethod();
  void ShowFailure(const std::string& text);
  SpeedButton* AddButton(ToolGroup* group, const std::string& name, const std::string& caption, const std::string& hint,
                         int top, int height);
  ToolGroup* AddGroup(QWidget* parent, const std::string& name, const std::string& caption);
  // Creates the window of id (cascade rule when asked) and records it as open.
  QWidget* CreateWindow(ChildWindowId id, SpeedButton* button, int mode, bool* maximise);
  // Records w as the open window of id; its going clears the flag and raises the buttons of id.
  void RecordWindow(ChildWindowId id, QWidget* w, SpeedButton* button);
  // The existing window of id while its flag is set (null otherwise), including one made by
  // another caller: an MDI child or a window of the frame whose class (or object) name is the
  // class name of id.
  QWidget* ExistingWindow(ChildWindowId id);
  void BringWindowToFront(QWidget* window, bool maximise);
  // Catalogue texts and program messages in the interface language.
  std::string Text(int id) const;
  std::string Text(ProgramMessage id, std::initializer_list<std::string_view> args = {}) const;

  std::map<std::string, SpeedButton*> buttons_;
  std::map<std::string, ToolGroup*> groups_;
  std::map<SpeedButton*, ChildWindowId> toggles_;
  std::map<ChildWindowId, std::string> windowCommands_;  // commands per window, for RefreshCommands
  std::string lastPickedFolder_;
  std::string solverText_;     // the solver's text last shown in panel 2
  std::string breakTexts_[3];  // the break lines last shown in panels 1 and 2
  std::string breakCovered_;   // what panel 1 showed before its break line
  // After every action of the user and every edit the document notes, each open window
  // compares what its picture was drawn from with the model now (FollowModelState).
  std::unique_ptr<AfterUserActions> followState_;
  // The window that asked for the open under way; it stays when the model's windows close.
  QPointer<const QWidget> keepAtModelChange_;
  int messagesShown_ = 0;
  ProgramState state_;
  ProgramSettings program_;
  std::unique_ptr<ModelDocument> document_;
  // What a save of the model the program started with would write.
  SavedFiles startModelFiles_;
  // The start model's folder while its files are still to be written (GiveStartModelFiles).
  std::filesystem::path startFolder_;
};

// The user manual for a language: help/help_eng.pdf for 1, else help/help_rus.pdf of the
// program folder.
std::string UserManualPath(const ProgramSettings& program, int language);
