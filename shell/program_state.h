#pragma once
// The program-wide state of the window side, in one object that the main window owns for the
// whole run: the window-open flags, the folding of the main window's tool groups, the run
// window's play state, the directories window's close rule, the interface language and the
// about box. A window gets it the way it gets the open model: the main window puts it into
// the OpenRequest, the factory hands it to the window it makes, and the window keeps a
// reference. GUI thread only.
#include <cstdint>
#include <filesystem>
#include <string>

#include "texts/lang_text.h"

class TAboutVELT;

// The interface language as the window side sees it: the language setting of texts/
// (LangEnglish), which every message of the computing code follows and which opening a model
// sets from its config.ini. Reading gives the setting, assigning sets it, so the window side
// and the computing code never disagree.
class InterfaceLanguage {
 public:
  operator int() const { return ::LangEnglish; }
  InterfaceLanguage& operator=(int language) {
    ::LangEnglish = language;
    return *this;
  }
};

struct ProgramState {
  ProgramState() = default;
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  // ---- window-open flags: 1 while a window of that class exists ----
  // A window sets its flag when it is made and clears it when it closes; nobody touches a
  // window whose flag is 0.
  int32_t ArgumentModOpen = 0;
  int32_t TimeModOpen = 0;
  int32_t KinemModOpen = 0;
  int32_t PointsModOpen = 0;
  int32_t MassaOpen = 0;
  int32_t ForceModOpen = 0;
  int32_t MomentsModOpen = 0;
  int32_t StrVMOpen = 0;
  int32_t ModPLanPolOpen = 0;
  int32_t ModZavParOpen = 0;
  int32_t ModSumOpen = 0;
  int32_t ModAngleOpen = 0;
  int32_t ModZVOpen = 0;
  int32_t ModEngOpen = 0;
  int32_t ModPlanReakOpen = 0;
  int32_t ModDin2Open = 0;
  int32_t ModZavRVOpen = 0;
  int32_t AnalyzParFOpen = 0;
  int32_t ParSintezOpen = 0;
  int32_t PrnFormOpen = 0;
  int32_t OpenBaseOpen = 0;
  int32_t DateNVvod0Open = 0;
  int32_t ModPrNIOpen = 0;
  int32_t ArgumentDopOpen = 0;
  int32_t TimeModDopOpen = 0;
  int32_t ModulusOfElasticityOpen = 0;
  int32_t ModulusOfDampingOpen = 0;
  int32_t FieldsWorldOpen = 0;
  int32_t ColorVCOpen = 0;
  int32_t CFGFormOpen = 0;
  int32_t EdIzmFormOpen = 0;
  int32_t TekDopFormOpen = 0;
  int32_t DateNVvodOpen = 0;
  int32_t DVSFormOpen = 0;
  int32_t Law14FormOpen = 0;
  int32_t DVSForm1Open = 0;
  int32_t CompressorFormOpen = 0;
  int32_t RchFormOpen = 0;
  int32_t PrnFormN14Open = 0;
  int32_t ADINFormOpen = 0;
  int32_t FormHelp1Open = 0;
  int32_t FormHelp2Open = 0;
  int32_t FormHelpOpen = 0;
  int32_t FormHelpCalkOpen = 0;
  int32_t ALLRUNFormOpen = 0;
  int32_t DataTxtOpen = 0;
  int32_t LegendOpen = 0;
  int32_t PointsToolsOpen = 0;
  int32_t ForceToolsOpen = 0;
  int32_t CsvTblOpen = 0;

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

  // ---- the interface language: 0 Russian (the start value), 1 English ----
  InterfaceLanguage LangEnglish;

  // ---- the about box, made by the entry routine (null until then) ----
  TAboutVELT* AboutVELT = nullptr;
};

// A window-open flag of ProgramState, named by its member.
using WindowFlag = int32_t ProgramState::*;
