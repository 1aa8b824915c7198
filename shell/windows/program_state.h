#pragma once
// The program-wide state of the window side, in one object that the main window owns for the
// whole run: the window-open flags with the windows they stand for, the folding of the main
// window's tool groups, the run window's play state, the directories window's close rule,
// what windows keep from one opening to the next, the interface language and the about box.
// A window gets it the way it gets the open model: the main window puts it into the
// OpenRequest, the factory hands it to the window it makes, and the window keeps a reference.
// Two main windows keep two of them and share nothing. GUI thread only.
#include <QPointer>
#include <cstdint>
#include <filesystem>
#include <string>

#include "model/attachments.h"
#include "texts/lang_text.h"

class QWidget;
class TAboutVELT;

// A window-open flag: 1 while a window of its class exists, 0 when the program starts, and the
// window it stands for, so that whether a window is open and which window it is are kept in one
// place. The window sets the flag to 1 when it is made and to 0 when it closes; whoever opens
// or finds it records it. The window is given only while the flag is 1, and never once it was
// destroyed.
class WindowOpenFlag {
 public:
  WindowOpenFlag() = default;
  WindowOpenFlag(const WindowOpenFlag&) = delete;
  WindowOpenFlag& operator=(const WindowOpenFlag&) = delete;

  operator int32_t() const { return open_; }
  WindowOpenFlag& operator=(int32_t open) {
    open_ = open;
    return *this;
  }
  // The window recorded, while the flag is 1; else null.
  QWidget* Window() const;
  // The window recorded last, whatever the flag says; null once it was destroyed.
  QWidget* Recorded() const;
  void Record(QWidget* window);

 private:
  int32_t open_ = 0;
  QPointer<QWidget> window_;
};

struct ProgramState {
  ProgramState() = default;
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  // ---- window-open flags: 1 while a window of that class exists ----
  // A window sets its flag when it is made and clears it when it closes; nobody touches a
  // window whose flag is 0. Each flag also holds the window (WindowOpenFlag::Window).
  WindowOpenFlag ArgumentModOpen;
  WindowOpenFlag TimeModOpen;
  WindowOpenFlag KinemModOpen;
  WindowOpenFlag PointsModOpen;
  WindowOpenFlag MassaOpen;
  WindowOpenFlag ForceModOpen;
  WindowOpenFlag MomentsModOpen;
  WindowOpenFlag StrVMOpen;
  WindowOpenFlag ModPLanPolOpen;
  WindowOpenFlag ModZavParOpen;
  WindowOpenFlag ModSumOpen;
  WindowOpenFlag ModAngleOpen;
  WindowOpenFlag ModZVOpen;
  WindowOpenFlag ModEngOpen;
  WindowOpenFlag ModPlanReakOpen;
  WindowOpenFlag ModDin2Open;
  WindowOpenFlag ModZavRVOpen;
  WindowOpenFlag AnalyzParFOpen;
  WindowOpenFlag ParSintezOpen;
  WindowOpenFlag PrnFormOpen;
  WindowOpenFlag OpenBaseOpen;
  WindowOpenFlag DateNVvod0Open;
  WindowOpenFlag ModPrNIOpen;
  WindowOpenFlag ArgumentDopOpen;
  WindowOpenFlag TimeModDopOpen;
  WindowOpenFlag ModulusOfElasticityOpen;
  WindowOpenFlag ModulusOfDampingOpen;
  WindowOpenFlag FieldsWorldOpen;
  WindowOpenFlag ColorVCOpen;
  WindowOpenFlag CFGFormOpen;
  WindowOpenFlag EdIzmFormOpen;
  WindowOpenFlag TekDopFormOpen;
  WindowOpenFlag DateNVvodOpen;
  WindowOpenFlag DVSFormOpen;
  WindowOpenFlag Law14FormOpen;
  WindowOpenFlag DVSForm1Open;
  WindowOpenFlag CompressorFormOpen;
  WindowOpenFlag RchFormOpen;
  WindowOpenFlag PrnFormN14Open;
  WindowOpenFlag ADINFormOpen;
  WindowOpenFlag FormHelp1Open;
  WindowOpenFlag FormHelp2Open;
  WindowOpenFlag FormHelpOpen;
  WindowOpenFlag FormHelpCalkOpen;
  WindowOpenFlag ALLRUNFormOpen;
  WindowOpenFlag DataTxtOpen;
  WindowOpenFlag LegendOpen;
  WindowOpenFlag PointsToolsOpen;
  WindowOpenFlag ForceToolsOpen;
  WindowOpenFlag CsvTblOpen;

  // ---- folding of the main window's tool groups (1 unfolded; every start unfolded) ----
  int32_t FileGroupExpanded = 1;
  int32_t ModesGroupExpanded = 1;
  int32_t InputGroupExpanded = 1;
  int32_t OutputPanelExpanded = 1;
  int32_t StructureGroupExpanded = 1;
  int32_t KinematicsGroupExpanded = 1;
  int32_t DynamicsGroupExpanded = 1;

  // ---- the run window's play state ----
  // The mode of the last binding, 0 not started / 1 bound / 2 stepping frame by frame, the
  // direction of continuous play (1 forward), the position text.
  int32_t PlayMode = 0;
  int32_t PlayState = 0;
  int32_t PlayDirection = 1;
  std::string PlayStatusText;

  // ---- the directories window: 1 while a close request may free it, 0 while a search runs ----
  int32_t DirectoriesCloseAllowed = 1;

  // ---- what windows keep from one opening to the next, for the whole run ----
  // The cell separator of the report tables: "|", ";" or the user's character, set by the
  // report settings window at each run ("|" before the first).
  std::string TableSeparator = "|";
  // The folder of the synthesis task file last opened or made (empty: the model's folder).
  std::filesystem::path SynthesisFileFolder;
  // The engine chambers window: the shown diagram, the cycle time of the bound model and the
  // base name of the diagram file (empty until a file is opened).
  struct EngineChambers {
    int current = 0;
    double cycleTime = 1.0;
    std::string baseName;
  } DvsForm;
  // The base names of the law file (motion law window) and of the engine cycle file (refined
  // engine window), empty until a file is chosen.
  std::string Law14BaseName;
  std::string RefinedChamberBaseName;
  // What the windows of the folders above the shell keep, of types the shell does not know
  // (the synthesis task of the synthesis window): one object of each type, made on first use.
  template <class T>
  T& Attached() {
    return attached_.Get<T>();
  }

  // ---- the interface language: 0 Russian (the start value), 1 English ----
  // The main window's state holds the program's one language: li.ini gives it at start-up,
  // the calculation parameters window and opening a model set it, quitting writes it back.
  // The windows read it here and hand it to the computing code they call.
  int32_t LangEnglish = 0;

  // ---- the about box, made by the entry routine (null until then) ----
  TAboutVELT* AboutVELT = nullptr;

 private:
  Attachments attached_;
};

// A window-open flag of ProgramState, named by its member.
using WindowFlag = WindowOpenFlag ProgramState::*;
