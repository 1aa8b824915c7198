// VELT: makes sure the program folder exists with the files an installed copy comes with
// (the RTF template, print.cfg naming the folder's own report folders), then starts the
// application with its main window and about box and runs the message loop. An exception
// that escapes start-up or the loop is shown in an error box and ends the program.
#include <QApplication>

#include <exception>
#include <string>

#include "analysis/windows/register_analysis_windows.h"
#include "graphs/windows/register_graph_windows.h"
#include "input/windows/register_input_windows.h"
#include "model/program_folder.h"
#include "modules/windows/register_module_windows.h"
#include "plan/windows/register_plan_windows.h"
#include "platform/app_hooks.h"
#include "platform/dialogs.h"
#include "reports/windows/prn_form.h"
#include "shell/calc/print_cfg.h"
#include "shell/windows/about_velt.h"
#include "shell/windows/velt_main.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  try {
    SetApplicationTitle(kApplicationTitle);
    RegisterPlanWindows();
    std::string error;
    // Before the main window reads li.ini the program speaks its start language, Russian.
    constexpr int kStartLanguage = 0;
    if (!EnsureProgramDir(kStartLanguage, &error) || !InstallPrintCfg(kStartLanguage, &error))
      ShowError(kApplicationTitle, error);
    RegisterInputWindows();
    RegisterGraphWindows();
    RegisterReportWindows();
    RegisterAnalysisWindows();
    RegisterModuleWindows();
    TVELT_main mainWindow;
    TAboutVELT about(&mainWindow, mainWindow.State());
    mainWindow.State().AboutVELT = &about;
    mainWindow.show();
    // The first question comes once the main window is on the screen.
    RunLater([&mainWindow] { mainWindow.FormShow(); });
    const int result = app.exec();
    mainWindow.State().AboutVELT = nullptr;
    return result;
  } catch (const std::exception& e) {
    ShowError(kApplicationTitle, e.what());
  }
  // A start that ended in an exception is a failure to whoever started the program, even
  // though the user has already seen the message.
  return 1;
}
