// A report run from the report window of the real main window, with the dependencies graph and
// the arguments window open: the windows the user had open stay open, in their size, after the
// pictures the report took of them; a window the report opened for its pictures closes again.
#include <QMdiSubWindow>
#include <QTest>

#include <filesystem>
#include <string>

#include "graphs/windows/register_graph_windows.h"
#include "input/windows/register_input_windows.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "reports/windows/prn_form.h"
#include "tests/shell/windows/settings_test_support.h"
#include "tests/support/model_state.h"

namespace {

namespace fs = std::filesystem;

class ReportKeepsWindowsTest : public SettingsWindowTest {
 protected:
  void SetUp() override {
    SettingsWindowTest::SetUp();
    RegisterReportWindows();
    RegisterGraphWindows();
    RegisterInputWindows();
  }

  QWidget* PressOpen(const char* button, ChildWindowId id) {
    QTest::mouseClick(Main().Button(button), Qt::LeftButton);
    Settle();
    return OpenWindow(id);
  }

  // A check box of the report window set as the case wants it, by a click when it is not.
  static void Choose(QAbstractButton* box, bool on) {
    if (box->isChecked() != on) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  }
};

}  // namespace

TEST_F(ReportKeepsWindowsTest, AReportKeepsTheWindowsTheUserHadOpen) {
  const fs::path folder = home_ / "four_bar";
  fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", folder, fs::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(Main().Document(), folder.string(), &error)) << error;
  Main().show();
  Main().RefreshCommands();
  // The report folders and the shipped template, as the print settings window names them.
  ProgramSettings& program = Main().Program();
  program.PrintDataDir = (home_ / "DATA").string();
  program.ReportDir = (home_ / "REP").string();
  program.PrintTemplate = (home_ / "P1.rtf").string();
  for (const std::string& dir : {program.PrintDataDir, program.ReportDir}) fs::create_directories(dir);
  fs::copy_file(fs::path(VELT_SOURCE_DIR) / "resources" / "P1.rtf", program.PrintTemplate);

  auto* graph = dynamic_cast<MdiChildForm*>(PressOpen("Zav_par0", ChildWindowId::ModZavPar));
  auto* args = dynamic_cast<MdiChildForm*>(PressOpen("Arg_Model", ChildWindowId::ArgumentMod));
  ASSERT_NE(graph, nullptr);
  ASSERT_NE(args, nullptr);
  graph->SetBounds(10, 10, 700, 500);
  const QSize graphSize = graph->SubWindow()->size();

  for (const bool rtf : {false, true}) {
    SCOPED_TRACE(rtf ? "text and RTF report" : "text report");
    auto* report = dynamic_cast<TPrn_form*>(PressOpen("Prn_date0", ChildWindowId::PrnForm));
    ASSERT_NE(report, nullptr);
    int viewerStarts = 0;
    report->rtfHooks.startViewer = [&viewerStarts](const std::string&, const std::vector<std::string>&) {
      ++viewerStarts;
      return ViewerStarted{true, {}};
    };
    Choose(report->CheckBox3, true);              // the text report file
    Choose(report->CheckBox2, false);             // not to the screen
    Choose(report->CheckBox29, rtf);              // the RTF report
    Choose(report->Section("CheckBox5"), true);   // arguments
    Choose(report->Section("CheckBox13"), true);  // dependencies
    Choose(report->Section("CheckBox14"), true);  // increments: no window of the user's
    QTest::mouseClick(report->Run_prn, Qt::LeftButton);
    Settle();

    EXPECT_EQ(viewerStarts, rtf ? 1 : 0);
    EXPECT_EQ(OpenWindow(ChildWindowId::ModZavPar), graph);
    EXPECT_EQ(OpenWindow(ChildWindowId::ArgumentMod), args);
    EXPECT_EQ(State().ModZavParOpen, 1);
    EXPECT_EQ(State().ArgumentModOpen, 1);
    EXPECT_TRUE(Main().Button("Zav_par0")->Down());
    EXPECT_TRUE(Main().Button("Arg_Model")->Down());
    EXPECT_EQ(graph->State(), WindowState::Normal);
    EXPECT_EQ(graph->SubWindow()->size(), graphSize);
    EXPECT_EQ(OpenWindow(ChildWindowId::ModZV), nullptr) << "the report's own window stayed";
    EXPECT_EQ(State().ModZVOpen, 0);
    if (rtf) {
      for (const char* picture : {"GrVELT_1.bmp", "Arg1.bmp"})
        EXPECT_TRUE(fs::exists(fs::path(program.ReportDir) / picture)) << picture;
    }
  }
}
