/*
 * Fills the callbacks of a report run with the platform's dialogs, viewer start and font loading.
 */
#include "reports/windows/rtf_report_hooks.h"

#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/viewer.h"
#include "shell/windows/program_state.h"

void ShowReportErrorBox(const std::string& text) { ShowErrorWithBeep("RepoRTFL", text); }

ReportRunHooks PlatformReportHooks(const std::string& caption, const ProgramState& state) {
  ReportRunHooks hooks;
  hooks.errorDialog = [caption](const std::string& text) { ShowError(caption, text); };
  // The state is captured by reference so that the language is read at each viewer start; it must
  // therefore outlive the hooks.
  hooks.startViewer = [&state](const std::string& program, const std::vector<std::string>& args) {
    const ViewerStart s = StartViewer(program, args, state.LangEnglish);
    return ViewerStarted{s.started, s.error};
  };
  hooks.reportErrorBox = ShowReportErrorBox;
  hooks.fontToUse = [](const std::filesystem::path& file) { UseFontFileForProcess(file); };
  return hooks;
}
