// The RTF report run: its checks, the data file "P1.txt", the merge into a template and the
// start of the viewer, on a copy of examples/four_bar with folders in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/solve_context.h"
#include "model/program_settings.h"
#include "model/units.h"
#include "reports/RTF/report_data.h"
#include "reports/RTF/report_sections.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/bmp_bytes.h"
#include "tests/support/file_size_limit.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

using report_test::FileLines;
using report_test::FindStart;
using report_test::FourBarClosedForm;
using report_test::OpenExample;
using report_test::Split;

namespace {

using velt_test::ReadFileText;
using velt_test::WriteFileBytes;

// The index of the line equal to `line`, or -1.
int FindExactLine(const std::vector<std::string>& lines, const std::string& line) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == line) return static_cast<int>(i);
  return -1;
}
// How many lines start with `prefix`.
int CountStarting(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
  return n;
}

// A small RTF template of the test's own: the header keys, the arguments with their table and
// the two memos, font 3 the Symbol font.
const char* kTemplate =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
    "{\\f3\\ftech\\fcharset2 Symbol;}}\n"
    "{\\pard #TitleData#\\par}\n{\\pard #NameFile# #NameAvtor# #NameTema#\\par}\n"
    "{#2#}{}{\\pard Arg #ArgNumb#: #ArgTip1# #ArgVect# #ArgEdIzm#\\par}{#2#}{}\n"
    "{#3#}{}{\\pard #p1# #p2# #p3# #p4#\\par}{#3#}{}\n"
    "{#92#}{}{\\pard #Comment#\\par}{#92#}{}\n{#93#}{}{\\pard #Com_final#\\par}{#93#}{}\n}";

struct ViewerCall {
  std::string program;
  std::vector<std::string> args;
};

class RtfRun : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* sub : {"DATA", "PIC", "REP"}) fs::create_directories(temp_.path() / sub);
    program_.PrintDataDir = (temp_.path() / "DATA").string();
    program_.PrintTemplate = (temp_.path() / "PIC" / "P1.rtf").string();
    program_.ReportDir = (temp_.path() / "REP").string();
    program_.RtfReportName = "P1_rep";
    program_.ViewerProgram = "wordproc";
    WriteFileBytes(program_.PrintTemplate, kTemplate);
    ex_.Doc().Config.CfgModelAuthor = "Иванов";
    ex_.Doc().Config.CfgModelTitle = "Кривошипно-коромысловый";
    hooks_.errorDialog = [this](const std::string& t) { dialogs_.push_back(t); };
    hooks_.startViewer = [this](const std::string& p, const std::vector<std::string>& a) {
      viewer_.push_back({p, a});
      return ViewerStarted{viewerStarts_, viewerStarts_ ? "" : "not found"};
    };
    hooks_.reportErrorBox = [this](const std::string& t) { errorBoxes_.push_back(t); };
  }

  ReportRunEnd Run() { return WriteReportData(ex_.Doc(), program_, inputs_, hooks_); }
  fs::path DataPath() const { return temp_.path() / "DATA" / "P1.txt"; }
  fs::path ReportPath() const { return temp_.path() / "REP" / "P1_rep.rtf"; }
  std::vector<std::string> DataLines() { return FileLines(ReadFileText(DataPath())); }

  velt_test::TempFolder temp_{"velt_rtf"};
  OpenExample ex_;
  ProgramSettings program_;
  ReportDataInputs inputs_;
  ReportRunHooks hooks_;
  std::vector<std::string> dialogs_, errorBoxes_;
  std::vector<ViewerCall> viewer_;
  bool viewerStarts_ = true;
};

}  // namespace

TEST_F(RtfRun, EverythingOffWritesTheHeaderAndTheDelimiterOnly) {
  ex_.Doc().Model.CurrentPosition = 5;
  EXPECT_EQ(Run(), ReportRunEnd::ReportWritten);
  EXPECT_EQ(ReadFileText(DataPath()), Utf8ToCp1251("|WIN:\r\n"
                                                   "|0:TitleData: kinem.rep\r\n"
                                                   "|0:NameFile:  four_bar\r\n"
                                                   "|0:NameAvtor: Иванов\r\n"
                                                   "|0:NameTema:  Кривошипно-коромысловый\r\n"
                                                   "|0:DelimiterOfLevels:   \r\n"));
  EXPECT_EQ(ex_.Doc().Model.CurrentPosition, 5);
  const std::string report = ReadFileText(ReportPath());
  // The values keep the blanks that follow their keys.
  EXPECT_NE(report.find(Utf8ToCp1251("{\\pard   four_bar  Иванов   Кривошипно-коромысловый\\par}")), std::string::npos)
      << report;
  EXPECT_TRUE(dialogs_.empty());
}

TEST_F(RtfRun, ArgumentTablesOfAThreePositionModel) {
  ex_.Resample(3);
  MODEL& m = ex_.Doc().Model;
  m.PrintOptions.SecArguments = 1;
  ASSERT_EQ(m.Args[0].ParamKind, 1);  // the crank angle
  ASSERT_EQ(m.Tip_Mod, 0);
  Run();
  const auto lines = DataLines();
  const std::string unit = AngleUnitText(m.Units), time = TimeUnitText(m.Units);
  const double f = AngleUnitFactor(m.Units);
  auto value = [](double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%13.5f", v);
    return std::string(buf);
  };
  // Positions 0 and 2 on the first line, position 1 and blanks on the second; the crank angle
  // at position p of 3 is the closed form's.
  const int at = FindExactLine(lines, "#АРГУМЕНТЫ МОДЕЛИ #");
  ASSERT_GE(at, 0) << ReadFileText(DataPath());
  EXPECT_EQ(lines[at + 1],
            "|2:ArgNumb:  1 |2:ArgI:Arg1.bmp|2:ArgTip:\\f3 a|2:ArgVect:" + Cp1251ToUtf8(Utf8ToCp1251("")) +
                std::to_string(m.Args[0].VectorNo) + "  |2:ArgEdIzm: " + unit +
                " |2:ArgTip1:\\f3 a |2:ArgVect1:" + std::to_string(m.Args[0].VectorNo) + "  |2:ArgEdIzm1: " + unit);
  EXPECT_EQ(lines[at + 2], "|3:p1:0  |3:p2:" + value(FourBarClosedForm(0, 3).crank * f) +
                               "|3:p3:2  |3:p4:" + value(FourBarClosedForm(2, 3).crank * f));
  EXPECT_EQ(lines[at + 3], "|3:p1:1  |3:p2:" + value(FourBarClosedForm(1, 3).crank * f) + "|3:p3: |3:p4: ");
  // After the last argument: the time line and the time table, two lines again.
  const int twork =
      FindExactLine(lines, "|4:Twork:(основных аргументов) |4:TimeEdIzm:" + time + "|4:TimeEdIzm1:" + time);
  ASSERT_GT(twork, at);
  EXPECT_EQ(lines[twork + 1].rfind("|5:p1:0  |5:p2:", 0), 0u) << lines[twork + 1];
  EXPECT_EQ(lines[twork + 2].substr(lines[twork + 2].size() - 14), "|5:p3: |5:p4: ");
  EXPECT_EQ(lines[twork + 3], "|0:DelimiterOfLevels:   ");
  EXPECT_EQ(CountStarting(lines, "|2:ArgNumb:"), m.ArgCount);
}

TEST_F(RtfRun, ArgumentKindLettersAndTheSymbolFont) {
  struct Case {
    int kind, modelType;
    const char* firstKindItem;   // the first kind item
    const char* secondKindItem;  // the second kind item
  } cases[] = {{4, 1, "|2:ArgTip:\\f3 w", "|2:ArgTip1:\\f3 wa"},
               {4, 0, "|2:ArgTip:\\f3 w", "|2:ArgTip1:\\f3 w "},
               {8, 1, "|2:ArgTip:\\f3 e", "|2:ArgTip1:\\f3 eb"},
               {0, 1, "|2:ArgTip:r", "|2:ArgTip1:r"},
               {6, 0, "|2:ArgTip:W", "|2:ArgTip1:W"},
               {10, 0, "|2:ArgTip:\\f3 a", "|2:ArgTip1:\\f3 a "}};
  MODEL& m = ex_.Doc().Model;
  m.PrintOptions.SecArguments = 1;
  program_.ReportWithGraphs = 0;
  for (const Case& c : cases) {
    m.Args[0].ParamKind = c.kind;
    m.Tip_Mod = c.modelType;
    SolveContext ctx(ex_.Doc());
    const std::string text = Cp1251ToUtf8(ReportDataText(ex_.Doc(), ctx, program_, inputs_));
    const auto lines = Split(text, '\n');
    const int at = FindStart(lines, "|2:ArgNumb:  1 ");
    ASSERT_GE(at, 0) << text;
    const std::string& line = lines[at];
    EXPECT_NE(line.find(std::string(c.firstKindItem) + "|2:ArgVect:"), std::string::npos) << c.kind << " " << line;
    EXPECT_NE(line.find(std::string(c.secondKindItem) + "|2:ArgVect1:"), std::string::npos) << c.kind << " " << line;
    EXPECT_EQ(line.find("ArgI:"), std::string::npos);
  }
}

TEST_F(RtfRun, WithoutTablesTheArgumentLineIsItsNumberAndPicture) {
  ex_.Doc().Model.PrintOptions.SecArguments = 1;
  program_.ReportWithTables = 0;
  Run();
  const auto lines = DataLines();
  const int first = FindExactLine(lines, "|2:ArgNumb:  1 |2:ArgI:Arg1.bmp");
  ASSERT_GE(first, 0) << ReadFileText(DataPath());
  EXPECT_EQ(FindExactLine(lines, "|2:ArgNumb:  2 |2:ArgI:Arg2.bmp"), first + 1);
  EXPECT_EQ(FindStart(lines, "|3:"), -1);
  EXPECT_EQ(FindStart(lines, "|5:"), -1);
}

TEST_F(RtfRun, MemosFollowTheirHeadingsAndUserTextsStayText) {
  SetFixedText(ex_.Doc().Model.PrintOptions.Title, "C:\\Users\\x");
  inputs_.comments = true;
  inputs_.commentLines = {"Первая строка", "a |EOL: b {c}"};
  inputs_.conclusions = true;
  inputs_.conclusionLines = {"Вывод"};
  Run();
  const auto lines = DataLines();
  EXPECT_EQ(lines[1], "|0:TitleData: C:\\'5cUsers\\'5cx");
  const int at = FindExactLine(lines, "|92:Comment: Пояснения: ");
  ASSERT_GT(at, FindExactLine(lines, "|0:DelimiterOfLevels:   "));
  EXPECT_EQ(lines[at + 1], "|92:Comment: Первая строка");
  EXPECT_EQ(lines[at + 2], "|92:Comment: a \\'7cEOL: b \\'7bc\\'7d");
  EXPECT_EQ(lines[at + 3], "|93:Com_final: Выводы: ");
  EXPECT_EQ(lines[at + 4], "|93:Com_final: Вывод");
  // The merge leaves the escapes for the word processor: no line break from the memo, the
  // backslashes of the title kept as characters.
  const std::string report = ReadFileText(ReportPath());
  EXPECT_NE(report.find("C:\\'5cUsers\\'5cx"), std::string::npos);
  EXPECT_NE(report.find("a \\'7cEOL: b \\'7bc\\'7d"), std::string::npos);
  EXPECT_EQ(report.find("{\\par} b"), std::string::npos);
}

TEST(ReportUserTextEscapes, EveryByteThatWouldChangeTheReport) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"C:\\Users\\x", "C:\\'5cUsers\\'5cx"},
               {"{bold}", "\\'7bbold\\'7d"},
               {"|1:key:value", "\\'7c1:key:value"},
               {"tab\there\x02\x03", "tabhere"},
               {"Привет", "\xCF\xF0\xE8\xE2\xE5\xF2"}};
  for (const Case& c : cases) EXPECT_EQ(ReportUserText(c.in), c.out) << c.in;
}

// What is missing is said in one message, in order, with the window where the folders are
// set (by its menu path); nothing is written.
TEST_F(RtfRun, FailedChecksAreShownInOneMessageAndWriteNothing) {
  struct Case {
    bool dataDir, templ, reportDir;
    std::vector<int> texts;
  } cases[] = {{true, false, true, {701}},
               {true, false, false, {701, 702}},
               {false, true, true, {700}},
               {false, false, false, {700, 701, 702}}};
  const std::string window =
      LangText(ex_.Doc().Host().Language(), 60) + " → " + LangText(ex_.Doc().Host().Language(), 65);
  for (const Case& c : cases) {
    ProgramSettings p = program_;
    if (!c.dataDir) p.PrintDataDir = (temp_.path() / "no_data").string();
    if (!c.templ) p.PrintTemplate = (temp_.path() / "PIC" / "missing.rtf").string();
    if (!c.reportDir) p.ReportDir = (temp_.path() / "no_rep").string();
    dialogs_.clear();
    ex_.Ui().statuses.clear();
    EXPECT_EQ(WriteReportData(ex_.Doc(), p, inputs_, hooks_), ReportRunEnd::ChecksFailed);
    ASSERT_EQ(dialogs_.size(), 1u);
    const std::string& text = dialogs_[0];
    EXPECT_NE(text.find(window), std::string::npos) << text;
    std::size_t at = 0;
    for (int id : {700, 701, 702}) {
      const std::size_t found = text.find(LangText(ex_.Doc().Host().Language(), id));
      const bool wanted = std::find(c.texts.begin(), c.texts.end(), id) != c.texts.end();
      EXPECT_EQ(found != std::string::npos, wanted) << id << "\n" << text;
      if (wanted && found != std::string::npos) {
        EXPECT_GE(found, at) << "in order";
        at = found;
      }
    }
    EXPECT_FALSE(fs::exists(DataPath()));
    EXPECT_FALSE(fs::exists(ReportPath()));
    EXPECT_TRUE(viewer_.empty());
    // The status bar names the first that is missing.
    EXPECT_TRUE(ex_.Ui().Showed(0, LangText(ex_.Doc().Host().Language(), c.texts[0])));
  }
  EXPECT_TRUE(ex_.Ui().Showed(1, (temp_.path() / "no_data").string()));
}

TEST_F(RtfRun, ViewerGetsTheReportAsItsOnlyArgument) {
  program_.ReportDir = (temp_.path() / "REP").string();
  Run();
  ASSERT_EQ(viewer_.size(), 1u);
  EXPECT_EQ(viewer_[0].program, "wordproc");
  EXPECT_EQ(viewer_[0].args, std::vector<std::string>{ReportPath().string()});
  EXPECT_TRUE(errorBoxes_.empty());
}

// A viewer that does not start is shown in the box, in the interface language, with the
// whole path of the report, which is complete all the same.
TEST_F(RtfRun, ViewerThatDoesNotStartIsSaidWithTheReportsWholePath) {
  viewerStarts_ = false;
  const std::string report = ReportPath().string();
  struct Case {
    int language;
    std::string box;
  };
  for (const Case& c :
       {Case{0, "Ошибка вызова программы :\nwordproc \nОтчёт записан в файл:\n" + report},
        Case{1, "The program could not be started:\nwordproc \nThe report was written to:\n" + report}}) {
    inputs_.language = c.language;
    errorBoxes_.clear();
    fs::remove(ReportPath());
    EXPECT_EQ(Run(), ReportRunEnd::ReportWritten);
    EXPECT_EQ(errorBoxes_, std::vector<std::string>{c.box});
    EXPECT_TRUE(fs::exists(ReportPath()));
  }
}

// A report folder given relative to the working folder is named whole in the box.
TEST_F(RtfRun, ViewerBoxNamesARelativeReportFolderWhole) {
  viewerStarts_ = false;
  program_.ReportDir = fs::relative(temp_.path() / "REP").string();
  ASSERT_TRUE(fs::path(program_.ReportDir).is_relative());
  Run();
  ASSERT_EQ(errorBoxes_.size(), 1u);
  const std::string lead = "Отчёт записан в файл:\n";
  const std::size_t at = errorBoxes_[0].find(lead);
  ASSERT_NE(at, std::string::npos) << errorBoxes_[0];
  const fs::path named = errorBoxes_[0].substr(at + lead.size());
  EXPECT_TRUE(named.is_absolute()) << named;
  EXPECT_EQ(named, named.lexically_normal());
  EXPECT_TRUE(fs::equivalent(named, ReportPath())) << named;
}

TEST_F(RtfRun, DataFileThatCannotBeWrittenStopsBeforeTheMerge) {
  // An earlier run's data and report lie there; "P1.txt" cannot be replaced.
  WriteFileBytes(ReportPath(), "{\\rtf1 earlier report}");
  fs::create_directories(DataPath());
  EXPECT_EQ(Run(), ReportRunEnd::DataNotWritten);
  ASSERT_EQ(ex_.Ui().messages.size(), 1u);
  // The folder the user chose is named, not the program's own data file.
  EXPECT_NE(ex_.Ui().messages[0].find(DataPath().parent_path().string()), std::string::npos);
  EXPECT_EQ(ex_.Ui().messages[0].find(DataPath().filename().string()), std::string::npos);
  EXPECT_EQ(ReadFileText(ReportPath()), "{\\rtf1 earlier report}");
  EXPECT_TRUE(viewer_.empty());
}

TEST_F(RtfRun, DataFileCutShortKeepsTheEarlierDataAndStopsBeforeTheMerge) {
  // "P1.txt" runs out of room half way (a full disk): the earlier data stay whole.
  WriteFileBytes(ReportPath(), "{\\rtf1 earlier report}");
  WriteFileBytes(DataPath(), "|0:NameTema: earlier data\r\n");
  ex_.Doc().Model.PrintOptions.SecArguments = 1;  // some kilobytes of tables
  ReportRunEnd end = ReportRunEnd::ReportWritten;
  {
    velt_test::FileSizeLimit full(1000);
    ASSERT_TRUE(full.Set());
    end = Run();
  }
  EXPECT_EQ(end, ReportRunEnd::DataNotWritten);
  ASSERT_EQ(ex_.Ui().messages.size(), 1u);
  // The folder the user chose is named with the system's reason, not the program's own data file.
  EXPECT_NE(ex_.Ui().messages[0].find(DataPath().parent_path().string()), std::string::npos);
  EXPECT_NE(ex_.Ui().messages[0].find(std::strerror(EFBIG)), std::string::npos) << ex_.Ui().messages[0];
  EXPECT_EQ(ex_.Ui().messages[0].find(DataPath().filename().string()), std::string::npos);
  EXPECT_EQ(ReadFileText(DataPath()), "|0:NameTema: earlier data\r\n");
  EXPECT_EQ(velt_test::ReadFolderFiles(DataPath().parent_path()).size(), 1u) << "a temporary file is left";
  EXPECT_EQ(ReadFileText(ReportPath()), "{\\rtf1 earlier report}");
  EXPECT_TRUE(viewer_.empty());
}

TEST_F(RtfRun, ReportThatIsTheTemplateUnderAnotherNameIsRefused) {
  // The report folder is a link to the template's folder and the report takes its name.
  fs::remove(temp_.path() / "REP");
  fs::create_directory_symlink(temp_.path() / "PIC", temp_.path() / "REP");
  program_.RtfReportName = "P1";
  try {
    Run();
    ADD_FAILURE() << "no error";
  } catch (const RepoRTF_interface::RepoRTF_Error& e) {
    EXPECT_EQ(e.failure(), RepoRTF_interface::MergeFailure::SamePath);
  }
  EXPECT_EQ(ReadFileText(program_.PrintTemplate), kTemplate);
  EXPECT_TRUE(viewer_.empty());
}

TEST(ReportName, OnlyAPlainFileNameNamesTheReport) {
  struct Case {
    const char* name;
    bool plain;
  } cases[] = {{"P1_rep", true}, {"отчёт 1", true}, {"..", false},   {".", false},   {"", false},
               {"../P1", false}, {"sub/P1", false}, {"a\\b", false}, {"a\nb", false}};
  for (const Case& c : cases) EXPECT_EQ(IsPlainReportName(c.name), c.plain) << c.name;
}

// The pictures that lie in the report folder go into the report itself, through the shipped
// template's links and through those of a template copied from an earlier version, whose
// picture keys stand in a group inside the link; a picture that is not there leaves neither a
// link nor a frame.
TEST_F(RtfRun, PicturesOfTheReportFolderAreEmbeddedWhateverFormTheLinkHas) {
  ex_.Doc().Model.PrintOptions.SecModel = 1;
  ex_.Doc().Model.PrintOptions.SecArguments = 1;
  const fs::path rep = temp_.path() / "REP";
  WriteFileBytes(rep / "PL_VELT.bmp", velt_test::PatternBmp(120, 80));
  const int args = ex_.Doc().Model.ArgCount;
  ASSERT_GE(args, 2);
  WriteFileBytes(rep / "Arg1.bmp", velt_test::PatternBmp(50, 40));
  const char* links[] = {"INCLUDEPICTURE \"#%s#\" \\\\d", "INCLUDEPICTURE \"{#%s#}\" \\\\d"};
  for (const char* link : links) {
    auto field = [&](const char* key) {
      char instruction[64];
      std::snprintf(instruction, sizeof instruction, link, key);
      return std::string("{\\field{\\*\\fldinst ") + instruction + " }{\\fldrslt }}";
    };
    WriteFileBytes(program_.PrintTemplate, std::string("{\\rtf1\\ansi\\paperw11906\\margl1134\\margr850 ") +
                                               "{#1#}{}{\\pard " + field("PL_VELT1") + "\\par}{#1#}{}\n" +
                                               "{#2#}{}{\\pard #ArgNumb#: " + field("ArgI") + "\\par}{#2#}{}\n}");
    ASSERT_EQ(Run(), ReportRunEnd::ReportWritten) << link;
    const std::string report = ReadFileText(ReportPath());
    EXPECT_EQ(report.find("INCLUDEPICTURE"), std::string::npos) << link;
    EXPECT_NE(report.find("{\\pict\\pngblip\\picw120\\pich80\\picwgoal1800\\pichgoal1200\r\n"), std::string::npos)
        << link;
    EXPECT_NE(report.find("  1 : {\\pict\\pngblip\\picw50\\pich40\\picwgoal750\\pichgoal600\r\n"), std::string::npos)
        << link;
    // The other arguments have no picture: their lines keep their text only.
    EXPECT_NE(report.find("{\\pard   2 : \\par}"), std::string::npos) << link;
  }
}
