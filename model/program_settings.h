#pragma once
// Settings of the program as a whole, not of an open model: the values of "print.cfg" in
// the program folder (viewer program and folders), the texts the main window gives at
// start-up, the report choices the report window keeps from one report to the next, and
// where the model pickers start. The main window owns the one instance and hands it to every
// window (OpenRequest). The interface language is not here: it is ProgramState::LangEnglish of
// the main window, which the windows read and hand to the computing code.
#include <cstdint>
#include <string>
#include <vector>

// The word processor that opens a report in a window of its own (LibreOffice Writer, which
// scripts/deps.sh installs): named by a fresh print.cfg and started when no viewer is
// configured.
inline constexpr const char* kDefaultViewer = "lowriter";

struct ProgramSettings {
  // print.cfg
  int32_t ReportsInBackground = 0;  // line 1: 1 opens finished reports in the background
  std::string ViewerProgram;        // line 2: the program that opens reports and the manual
  std::string ProgramDir;           // line 3: the program folder
  std::string PrintDataDir;         // line 4
  std::string PrintTemplate;        // line 5: the RTF template
  std::string ReportDir;            // line 6: finished reports and pictures
  std::string TempDir;              // line 7

  std::string RtfReportName;  // base name of the RTF report
  std::string TitlePrefix;    // first part of the main window's caption
  std::string RunStartText;   // date and time at start, prefix of the clock

  // 1 (always): the dynamic-parameters, elasticity, damping, elements and synthesis
  // commands stay disabled; the report window reads it too.
  int32_t DynParamsOff = 1;
  // Choices of the report window.
  int32_t ReportImagesMode = 0;
  int32_t ReportWithTables = 1;
  int32_t ReportWithGraphs = 1;
  int32_t ReportWithPoints = 0;
  int32_t ReportAppend = 1;                 // the text report is added to its file (1) or replaces it (0)
  std::vector<int32_t> TrackVectorList{0};  // vectors whose tracks the report lists
  int32_t TrackVectorCount = 1;
  std::vector<int32_t> PointSelection{0};  // points the report lists
  int32_t PointSelectionCount = 1;
  // The folder in which the user last chose a model folder (open, create, save as, import):
  // the model pickers start there. Empty until one was chosen in this run.
  std::string LastModelPlace;
};
