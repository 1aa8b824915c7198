#pragma once
// The RTF report run: checks the folders and the template, writes the report data file
// "P1.txt" (the header, the model parameters, the arguments, the sections chosen in the
// report settings, the explanations and conclusions), merges it into the template to make
// the report in the folder of finished reports, and starts the viewer program on it.
//
// No Qt: what the run needs of the window side (the error dialogs, the viewer start, the
// box of a failed start, a template's font, the clock) comes in ReportRunHooks. A merge
// error (RepoRTF_interface::RepoRTF_Error) passes through to the caller.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "reports/RTF/template_merge.h"

class DocumentHost;
class ModelDocument;
class SolveContext;
struct ProgramSettings;

constexpr const char* kReportDataFileName = "P1.txt";

// What the report settings window gives the run besides the model and the program settings:
// the interface language of its messages and its two memos with their boxes.
struct ReportDataInputs {
  int language = 0;
  bool comments = false;                  // "Пояснения:" checked
  std::vector<std::string> commentLines;  // UTF-8
  bool conclusions = false;               // "Выводы:" checked
  std::vector<std::string> conclusionLines;
};

struct ViewerStarted {
  bool started = false;
  std::string error;
};

struct ReportRunHooks {
  // The error dialog of a failed check (empty: the document host's message).
  std::function<void(const std::string& text)> errorDialog;
  // Starts the viewer program with its arguments (program empty: the default word processor).
  std::function<ViewerStarted(const std::string& program, const std::vector<std::string>& args)> startViewer;
  // The box of a viewer that did not start (ShowReportErrorBox).
  std::function<void(const std::string& text)> reportErrorBox;
  // A font file that the template names, for this process.
  std::function<void(const std::filesystem::path&)> fontToUse;
  std::function<MergeDateTime()> clock;
};

// How the run ended.
enum class ReportRunEnd {
  ChecksFailed,    // a folder or the template is missing: nothing written
  DataNotWritten,  // "P1.txt" could not be created, written or closed: no merge
  ReportWritten,   // the report is complete (the viewer was started or its failure shown)
};

// The paths of a run.
std::filesystem::path ReportDataPath(const ProgramSettings& program);
std::filesystem::path ReportFilePath(const ProgramSettings& program);

// True when `name` can name the RTF report inside the report folder: not empty, no folder
// part, not "." or "..", no control character.
bool IsPlainReportName(const std::string& name);

// The folders and the template a run needs: the report data folder, the template and the
// folder of finished reports. When any is missing, one message (the error dialog of the
// hooks, else the host's) lists each missing one and names the window where they are set
// (MissingReportPlaces, model/report_folders.h, which the windows that save a picture of
// the report check too); the status bar shows the first one; false is returned. A run
// checks this before the output windows save their pictures into the folder of finished
// reports.
bool CheckReportFolders(DocumentHost& host, const ProgramSettings& program, int language, const ReportRunHooks& hooks);

// The text of "P1.txt" for the document as it stands (Windows-1251, CR LF), written within
// the run `ctx`; the model's current positions are given back afterwards.
std::string ReportDataText(ModelDocument& doc, SolveContext& ctx, const ProgramSettings& program,
                           const ReportDataInputs& inputs);

// The whole run. The model's current positions are the same afterwards; a merge error
// (RepoRTF_Error) is thrown to the caller after the data file was written.
ReportRunEnd WriteReportData(ModelDocument& doc, const ProgramSettings& program, const ReportDataInputs& inputs,
                             const ReportRunHooks& hooks);
