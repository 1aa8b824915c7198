// The RTF and DXF outputs of the report settings window, run by its button as a user runs
// them: the pictures of the output windows, the data file and the merge, the viewer, the
// DXF files read back by an independent reader, and what a failed output leaves behind.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include <fstream>
#include <iterator>

#include "graphs/windows/register_graph_windows.h"
#include "input/windows/register_input_windows.h"
#include "model/program_settings.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/input_controls.h"
#include "platform/text_controls.h"
#include "reports/windows/data_txt.h"
#include "reports/windows/prn_form.h"
#include "reports/windows/rtf_report_hooks.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/dxf_reader.h"
#include "tests/support/word_processor.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

using report_test::OpenExample;

namespace {

using velt_test::ReadFileText;
using velt_test::WriteFileBytes;

const char* kTemplate =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
    "{\\f3\\ftech\\fcharset2 Symbol;}}\n{\\pard #TitleData#\\par}\n"
    "{#92#}{}{\\pard #Comment#\\par}{#92#}{}\n}";

class RtfWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    DialogScript::Reset();
    RegisterGraphWindows();
    RegisterInputWindows();
    for (const char* sub : {"DATA", "PIC", "REP"}) fs::create_directories(ex_.Folder().parent_path() / sub);
    const fs::path root = ex_.Folder().parent_path();
    program_.PrintDataDir = (root / "DATA").string();
    program_.PrintTemplate = (root / "PIC" / "P1.rtf").string();
    program_.ReportDir = (root / "REP").string();
    program_.RtfReportName = "P1_rep";
    program_.ViewerProgram = "wordproc";
    WriteFileBytes(program_.PrintTemplate, kTemplate);
    ex_.Resample(3);
    MakeForm();
  }
  void MakeForm() {
    form_ = new TPrn_form(&frame_, state_);
    OpenRequest r;
    r.frame = &frame_;
    r.document = &ex_.Doc();
    r.host = &ex_.Ui();
    r.program = &program_;
    r.state = &state_;
    form_->BindModel(r);
    form_->rtfHooks.startViewer = [this](const std::string& p, const std::vector<std::string>& a) {
      viewer_.push_back(a);
      viewer_.back().insert(viewer_.back().begin(), p);
      return ViewerStarted{true, {}};
    };
    // Only the outputs a test chooses.
    if (form_->CheckBox3->Checked()) Click(form_->CheckBox3);
    if (form_->CheckBox2->Checked()) Click(form_->CheckBox2);
  }
  void TearDown() override {
    if (TData_txt* v = TData_txt::Open(state_)) v->Close();
    delete form_.data();
    QApplication::processEvents();
    DialogScript::Reset();
    state_.LangEnglish = 0;
  }
  void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }
  void Type(QLineEdit* e, const std::string& text) {
    e->setFocus();
    e->selectAll();
    e->insert(QString::fromStdString(text));
  }
  void Run() {
    Click(form_->Run_prn);
    QApplication::processEvents();
  }
  fs::path Rep(const std::string& name) const { return ex_.Folder().parent_path() / "REP" / name; }

  OpenExample ex_;
  // The program-wide state the windows are made with, as the main window hands them its own.
  ProgramState state_;
  MdiFrame frame_;
  ProgramSettings program_;
  QPointer<TPrn_form> form_;
  std::vector<std::vector<std::string>> viewer_;
};

}  // namespace

TEST_F(RtfWindow, DxfFilesOfTheContoursAndCurvesAreWrittenAndReadBack) {
  ex_.Doc().Model.CurrentPosition = 1;
  Click(form_->Section("CheckBox23"));
  Run();
  for (const char* name : {"zor_dxf.dxf", "zor_gr.dxf"}) {
    const velt_test::DxfRead read = velt_test::ReadDxf(ex_.Folder() / name);
    ASSERT_TRUE(read.ran) << "python3-ezdxf is missing";
    EXPECT_EQ(read.exitCode, 0) << name << "\n" << read.output;
    EXPECT_FALSE(read.polylines.empty()) << name;
  }
  // The contour file holds the last position: the four-bar's one contour closes on itself.
  const auto contours = velt_test::ReadDxf(ex_.Folder() / "zor_dxf.dxf").polylines;
  ASSERT_EQ(contours.size(), 1u);
  EXPECT_TRUE(ex_.Ui().Showed(0, LangText(state_.LangEnglish, 703)));
  EXPECT_TRUE(ex_.Ui().Showed(2, "zor_dxf.dxf, zor_gr.dxf "));
  EXPECT_TRUE(ex_.Ui().messages.empty());
  EXPECT_EQ(ex_.Doc().Model.CurrentPosition, 1);
}

TEST_F(RtfWindow, DxfFileThatCannotBeWrittenIsShownAndNotClaimed) {
  fs::create_directories(ex_.Folder() / "zor_gr.dxf");
  Click(form_->Section("CheckBox23"));
  Run();
  ASSERT_EQ(ex_.Ui().messages.size(), 1u);
  EXPECT_NE(ex_.Ui().messages[0].find("zor_gr.dxf"), std::string::npos) << ex_.Ui().messages[0];
  EXPECT_TRUE(ex_.Ui().Showed(2, "zor_dxf.dxf "));
  EXPECT_FALSE(ex_.Ui().Showed(2, "zor_dxf.dxf, zor_gr.dxf "));
}

TEST_F(RtfWindow, RtfReportFromTheWindowWithItsMemoAndTheViewer) {
  Click(form_->CheckBox29);
  form_->Memo1->SetLines({"Пояснение к отчёту"});
  Run();
  EXPECT_EQ(ex_.Doc().Model.PrintOptions.OutputMode, 2);
  const std::string data = Cp1251ToUtf8(ReadFileText(fs::path(program_.PrintDataDir) / "P1.txt"));
  EXPECT_NE(data.find("|92:Comment: Пояснения: \r\n|92:Comment: Пояснение к отчёту\r\n"), std::string::npos) << data;
  const std::string report = Cp1251ToUtf8(ReadFileText(Rep("P1_rep.rtf")));
  EXPECT_NE(report.find("{\\pard  Пояснение к отчёту\\par}"), std::string::npos) << report;
  ASSERT_EQ(viewer_.size(), 1u);
  EXPECT_EQ(viewer_[0], (std::vector<std::string>{"wordproc", Rep("P1_rep.rtf").string()}));
  EXPECT_EQ(program_.ReportImagesMode, 0);
  EXPECT_TRUE(form_.isNull() || !form_->isVisible());
}

// The text report and the RTF report of one run: the status bar then names the RTF report,
// the file written last, and the folder it lies in.
TEST_F(RtfWindow, StatusBarNamesTheRtfReportJustWritten) {
  if (!form_->CheckBox3->Checked()) Click(form_->CheckBox3);
  Click(form_->CheckBox29);
  Run();
  ASSERT_EQ(ex_.Doc().Model.PrintOptions.OutputMode, 3);
  ASSERT_TRUE(fs::exists(Rep("P1_rep.rtf")));
  auto last = [this](int panel) {
    std::string text;
    for (const auto& [p, t] : ex_.Ui().statuses)
      if (p == panel) text = t;
    return text;
  };
  EXPECT_EQ(last(0), LangText(state_.LangEnglish, 704));
  EXPECT_EQ(last(1), "P1_rep.rtf");
  EXPECT_EQ(last(2), "   " + program_.ReportDir);
}

TEST_F(RtfWindow, OutputWindowsSaveTheirPicturesAndClose) {
  Click(form_->CheckBox29);
  Click(form_->Section("CheckBox5"));   // arguments
  Click(form_->Section("CheckBox13"));  // dependencies
  Run();
  for (int k = 1; k <= ex_.Doc().Model.ArgCount; ++k)
    EXPECT_TRUE(fs::exists(Rep("Arg" + std::to_string(k) + ".bmp"))) << k;
  EXPECT_TRUE(fs::exists(Rep("GrVELT_1.bmp")));
  EXPECT_EQ(state_.*WindowInfo(ChildWindowId::ArgumentMod).flag, 0);
  EXPECT_EQ(state_.*WindowInfo(ChildWindowId::ModZavPar).flag, 0);
  EXPECT_EQ(program_.ReportImagesMode, 0);
  const std::string data = ReadFileText(fs::path(program_.PrintDataDir) / "P1.txt");
  EXPECT_NE(data.find("|2:ArgI:Arg1.bmp"), std::string::npos);
  // The argument window closed without writing its grid: the series are as they were.
  EXPECT_TRUE(ex_.Ui().messages.empty()) << ex_.Ui().messages[0];
}

// The RTF report as a user runs it with the picture sections and the graphs on, through the
// shipped template: the output windows save their pictures, and the word processor shows in
// the report, copied to another folder, each picture the run made, pixel for pixel, at the
// size it was saved (96 dpi, made smaller only where it is wider than the page's text). The
// plans and the structure that the user did not save leave nothing behind.
TEST_F(RtfWindow, WordProcessorShowsEveryPictureOfTheRunAtItsSize) {
  ASSERT_FALSE(velt_test::WordProcessor().empty()) << "LibreOffice is missing: scripts/deps.sh installs it";
  fs::copy_file(fs::path(VELT_SOURCE_DIR) / "resources" / "P1.rtf", program_.PrintTemplate,
                fs::copy_options::overwrite_existing);
  ex_.Doc().Model.Loads.ForceCount = 1;
  ex_.Doc().Model.Loads.MomentCount = 1;
  // The output windows are maximised in the main window, as on a screen of 1280 x 1024.
  frame_.resize(1280, 960);
  frame_.show();
  form_->BringToFront();
  QApplication::processEvents();
  Click(form_->CheckBox29);
  ASSERT_TRUE(form_->CheckBox30->Checked());  // graphs
  // The model, the arguments, the structure, the dependencies, the increments, the forces,
  // the moments, the sums, the reduced loads and the angles.
  for (const char* box : {"CheckBox4", "CheckBox5", "CheckBox6", "CheckBox13", "CheckBox14", "CheckBox16", "CheckBox17",
                          "CheckBox11", "CheckBox18", "CheckBox22"})
    Click(form_->Section(box));
  Run();
  EXPECT_TRUE(ex_.Ui().messages.empty()) << ex_.Ui().messages[0];

  std::vector<QImage> saved;
  for (const auto& entry : fs::directory_iterator(Rep("")))
    if (entry.path().extension() == ".bmp") saved.emplace_back(QString::fromStdString(entry.path().string()));
  // Arg1-Arg3, Force1, Moment1 and the graphs of dependencies, increments, sums, angles and
  // reduced loads.
  ASSERT_EQ(saved.size(), 3u + 2 + 5);
  // The report read in a folder of its own, away from the pictures beside it.
  const fs::path elsewhere = ex_.Folder().parent_path() / "elsewhere";
  fs::create_directories(elsewhere);
  fs::copy_file(Rep("P1_rep.rtf"), elsewhere / "P1_rep.rtf");
  const velt_test::Conversion odt = velt_test::ConvertDocument(elsewhere / "P1_rep.rtf", "fodt", ".fodt", elsewhere);
  ASSERT_FALSE(odt.output.empty()) << odt.log;
  const std::vector<velt_test::PlacedPicture> placed = velt_test::PicturesOfFlatOdt(odt.output);
  ASSERT_EQ(placed.size(), saved.size());
  // The text of an A4 page with the template's margins, in inches.
  const double textWidth = (11906 - 1134 - 850) / 1440.0, textHeight = (16838 - 1134 - 1134) / 1440.0;
  for (const velt_test::PlacedPicture& p : placed) {
    const QImage shown = p.image.convertToFormat(QImage::Format_RGB32);
    const auto same = std::find_if(saved.begin(), saved.end(),
                                   [&](const QImage& s) { return s.convertToFormat(QImage::Format_RGB32) == shown; });
    ASSERT_NE(same, saved.end()) << "a picture that the run did not save, " << shown.width() << "x" << shown.height();
    const double dpi = same->dotsPerMeterX() * 0.0254;
    EXPECT_NEAR(dpi, 96, 0.1);
    double width = same->width() / dpi, height = same->height() / dpi;
    const double scale = std::min({1.0, textWidth / width, textHeight / height});
    width *= scale, height *= scale;
    EXPECT_NEAR(p.widthInches, width, 0.02 * width) << same->width() << "x" << same->height();
    EXPECT_NEAR(p.heightInches, height, 0.02 * height) << same->width() << "x" << same->height();
    saved.erase(same);
  }
}

// The forces and moments windows save a picture for each force and moment the model uses, and
// none when it uses none (the window still shows one to be edited), so that every picture of
// the run has its place in the report.
TEST_F(RtfWindow, ForceAndMomentPicturesAreThoseOfTheLoadsInUse) {
  const struct { int forces, moments; } cases[] = {{0, 0}, {2, 1}};
  for (const auto& c : cases) {
    for (const char* prefix : {"Force", "Moment"})
      for (int k = 1; k <= 4; ++k) fs::remove(Rep(prefix + std::to_string(k) + ".bmp"));
    if (!form_.isNull()) delete form_.data();
    MakeForm();
    ex_.Doc().Model.Loads.ForceCount = c.forces;
    ex_.Doc().Model.Loads.MomentCount = c.moments;
    for (CheckBox* b : {form_->CheckBox29, form_->Section("CheckBox16"), form_->Section("CheckBox17")})
      if (!b->Checked()) Click(b);
    Run();
    for (int k = 1; k <= 4; ++k) {
      EXPECT_EQ(fs::exists(Rep("Force" + std::to_string(k) + ".bmp")), k <= c.forces) << c.forces << " " << k;
      EXPECT_EQ(fs::exists(Rep("Moment" + std::to_string(k) + ".bmp")), k <= c.moments) << c.moments << " " << k;
    }
    EXPECT_EQ(state_.*WindowInfo(ChildWindowId::ForceMod).flag, 0);
    EXPECT_EQ(state_.*WindowInfo(ChildWindowId::MomentsMod).flag, 0);
    EXPECT_TRUE(ex_.Ui().messages.empty()) << ex_.Ui().messages[0];
  }
}

TEST_F(RtfWindow, MergeErrorGivesEverythingBackAndTheOtherOutputsRun) {
  // A template field without its closing marker: the merge fails after the data file.
  WriteFileBytes(program_.PrintTemplate, "{\\rtf1 #TitleData}");
  ex_.Doc().Model.CurrentPosition = 2;
  std::error_code ec;
  const fs::path folder = fs::current_path(ec);
  Click(form_->CheckBox29);
  Click(form_->Section("CheckBox23"));
  Click(form_->CheckBox2);
  Run();
  ASSERT_EQ(ex_.Ui().messages.size(), 1u);
  EXPECT_NE(ex_.Ui().messages[0].find("Ошибка в структуре файла шаблона и/или данных"), std::string::npos)
      << ex_.Ui().messages[0];
  EXPECT_EQ(program_.ReportImagesMode, 0);
  EXPECT_EQ(fs::current_path(ec), folder);
  EXPECT_EQ(ex_.Doc().Model.CurrentPosition, 2);
  EXPECT_FALSE(fs::exists(Rep("P1_rep.rtf")));
  EXPECT_TRUE(viewer_.empty());
  // The DXF files and the screen report came all the same.
  EXPECT_TRUE(fs::exists(ex_.Folder() / "zor_dxf.dxf"));
  EXPECT_TRUE(fs::exists(ex_.Folder() / "zor_gr.dxf"));
  EXPECT_NE(TData_txt::Open(state_), nullptr);
}

TEST_F(RtfWindow, ReportNameThatLeavesTheReportFolderIsRefused) {
  for (const char* name : {"../outside", "sub/inside", ".."}) {
    ex_.Ui().messages.clear();
    if (!form_.isNull()) delete form_.data();
    MakeForm();
    if (!form_->CheckBox29->Checked()) Click(form_->CheckBox29);
    Type(form_->Edit4, name);
    Run();
    ASSERT_EQ(ex_.Ui().messages.size(), 1u) << name;
    EXPECT_EQ(ex_.Ui().messages[0], LangText(state_.LangEnglish, ProgramMessage::ReportNameRefused, {name}));
    EXPECT_FALSE(fs::exists(ex_.Folder().parent_path() / "outside.rtf"));
    EXPECT_FALSE(fs::exists(fs::path(program_.PrintDataDir) / "P1.txt")) << name;
    EXPECT_TRUE(viewer_.empty());
  }
}

TEST_F(RtfWindow, FontNamedByTheTemplateIsAddedForThisProgram) {
  const fs::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!fs::exists(font)) GTEST_SKIP() << "fonts-dejavu-core is missing";
  fs::copy_file(font, fs::path(program_.PrintTemplate).parent_path() / "Report.ttf");
  WriteFileBytes(program_.PrintTemplate, "{\\rtf1 #FONT=Report.ttf##TitleData#}");
  std::vector<fs::path> used;
  const auto add = form_->rtfHooks.fontToUse;
  ASSERT_TRUE(add);
  form_->rtfHooks.fontToUse = [&](const fs::path& p) {
    used.push_back(p);
    add(p);
  };
  Click(form_->CheckBox29);
  Run();
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0].filename(), "Report.ttf");
  EXPECT_TRUE(UseFontFileForProcess(used[0]));
  EXPECT_FALSE(UseFontFileForProcess(program_.PrintTemplate));
  EXPECT_EQ(ReadFileText(Rep("P1_rep.rtf")), "{\\rtf1  kinem.rep}");
}

namespace {

bool HasCyrillic(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) == 0xD0 || static_cast<unsigned char>(c) == 0xD1) return true;
  return false;
}

}  // namespace

// A fresh install before its folders were set: the RTF run with pictures says once what is
// missing and names the window where the folders are set, in the interface language; no
// window saves a picture and nothing is written. The box belongs to the report window, which
// it stays above.
TEST_F(RtfWindow, MissingFoldersAreSaidOnceNamingTheWindowWhereTheyAreSet) {
  for (const int lang : {0, 1}) {
    state_.LangEnglish = lang;
    program_.PrintDataDir.clear();
    program_.ReportDir.clear();
    DialogScript::Reset();
    ex_.Ui().messages.clear();
    if (!form_.isNull()) delete form_.data();
    MakeForm();
    frame_.show();
    form_->BringToFront();
    QApplication::processEvents();
    // The RTF report with the pictures of the arguments and of the dependencies.
    for (CheckBox* b : {form_->CheckBox29, form_->Section("CheckBox5"), form_->Section("CheckBox13")})
      if (!b->Checked()) Click(b);
    for (int i = 0; i < 12; ++i) DialogScript::Push(DialogAnswer::Ok());
    Run();
    ASSERT_EQ(DialogScript::Asked().size(), 1u) << lang;
    const DialogQuestion& box = DialogScript::Asked()[0];
    EXPECT_EQ(box.kind, DialogKind::Error);
    EXPECT_EQ(box.owner, "TPrn_form");
    EXPECT_NE(box.text.find(LangText(lang, 60) + " → " + LangText(lang, 65)), std::string::npos) << box.text;
    EXPECT_NE(box.text.find(LangText(lang, 700)), std::string::npos) << box.text;
    EXPECT_NE(box.text.find(LangText(lang, 702)), std::string::npos) << box.text;
    EXPECT_EQ(box.text.find(LangText(lang, 701)), std::string::npos) << box.text;
    EXPECT_EQ(HasCyrillic(box.text), lang == 0) << box.text;
    EXPECT_TRUE(ex_.Ui().messages.empty());
    EXPECT_FALSE(fs::exists("Arg1.bmp"));
    EXPECT_FALSE(fs::exists(ex_.Folder() / "Arg1.bmp"));
    EXPECT_FALSE(fs::exists(Rep("P1_rep.rtf")));
    EXPECT_TRUE(viewer_.empty());
  }
}

// A viewer that is not on the machine is said in the box "RepoRTFL" above the report window,
// in the interface language, with the whole path of the report, which is there all the same.
// The viewer is started by the program's own start, as in a run of the program.
TEST_F(RtfWindow, ViewerThatDidNotStartIsSaidAboveTheReportWindowWithTheReportsPath) {
  program_.ViewerProgram = "velt-no-such-viewer";
  const std::string report = Rep("P1_rep.rtf").string();
  struct Case {
    int language;
    std::string box;
  };
  for (const Case& c :
       {Case{0, "Ошибка вызова программы :\nvelt-no-such-viewer \nОтчёт записан в файл:\n" + report},
        Case{1, "The program could not be started:\nvelt-no-such-viewer \nThe report was written to:\n" + report}}) {
    state_.LangEnglish = c.language;
    DialogScript::Reset();
    fs::remove(report);
    if (!form_.isNull()) delete form_.data();
    MakeForm();
    form_->rtfHooks.startViewer = PlatformReportHooks(form_->Caption(), state_).startViewer;
    frame_.show();
    form_->BringToFront();
    QApplication::processEvents();
    if (!form_->CheckBox29->Checked()) Click(form_->CheckBox29);
    DialogScript::Push(DialogAnswer::Ok());
    Run();
    ASSERT_EQ(DialogScript::Asked().size(), 1u) << c.language;
    const DialogQuestion& box = DialogScript::Asked()[0];
    EXPECT_EQ(box.title, "RepoRTFL");
    EXPECT_EQ(box.owner, "TPrn_form");
    EXPECT_EQ(box.text, c.box);
    EXPECT_TRUE(fs::exists(report));
  }
}

TEST(ReportErrorBox, IsAnErrorBoxTitledRepoRTFL) {
  DialogScript::Reset();
  DialogScript::Push(DialogAnswer::Ok());
  ShowReportErrorBox("Ошибка вызова программы :\nwordproc ");
  ASSERT_EQ(DialogScript::Asked().size(), 1u);
  EXPECT_EQ(DialogScript::Asked()[0].kind, DialogKind::Error);
  EXPECT_EQ(DialogScript::Asked()[0].title, "RepoRTFL");
  EXPECT_EQ(DialogScript::Asked()[0].text, "Ошибка вызова программы :\nwordproc ");
  DialogScript::Reset();
}
