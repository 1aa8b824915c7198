// The RTF template merge: fields, blocks, data lines and every failure, on tiny plain and
// RTF templates; then the file-level merge (same-file guard, temporary report, fonts).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "reports/RTF/template_merge.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using RepoRTF_interface::MergeFailure;
using RepoRTF_interface::RepoRTF_Error;

namespace {

// Gives every merge the same moment, 5 March 2024 at 09:07, so the expected reports can hold fixed
// text. The day, month, hour and minute are single digits on purpose of the checks: DATE must
// print 05.03.2024 and TIME 09:07, zeros included. No progress or font callback is set here; tests
// that need one add it to the returned copy.
MergeEnvironment FixedClock() {
  MergeEnvironment env;
  env.clock = [] { return MergeDateTime{2024, 3, 5, 9, 7}; };
  return env;
}

// The line count is thrown away here; only the report bytes matter. The default argument is
// evaluated at each call, so no merge shares an environment with another. A failed merge leaves
// through RepoRTF_Error, which the caller must catch.
std::string Merge(const std::string& templ, const std::string& data, const MergeEnvironment& env = FixedClock()) {
  int32_t lines = -1;
  return MergeTemplateBytes(templ, data, lines, env);
}

// The message of the merge's error, or "" when it succeeds.
std::string MergeError(const std::string& templ, const std::string& data) {
  try {
    // Only RepoRTF_Error is turned into text. An exception of another type goes on to the test
    // framework and fails the test.
    Merge(templ, data);
  } catch (const RepoRTF_Error& e) {
    return e.what();
  }
  return "";
}

// One merge with its exact result. The texts are raw bytes, so line ends count: a lone \n in a
// template is expected back as \r\n.
struct MergeCase {
  const char* what;
  std::string templ;
  // Each line is "|block:key:value", and more items may follow on the same line. Block 0 fills
  // fields outside the blocks; a line with another number adds a copy of that block. Non-Cyrillic
  // bytes stand as hex escapes where needed: under |DOS: the byte 8F is expected as CF, the same
  // letter in Windows-1251.
  std::string data;
  std::string report;
};

// The items of a line are put in from left to right, each on the text the one before it left. In
// "<#a#V1#b#>" the line "b:B|V1:Z" fills #b# first, which uses up the marker before it, so V1
// finds no field; the unfilled #a# is dropped and "<V1B>" is left. With "V1:Z|b:B" the text #V1#
// is replaced first, giving "<#aZb#>", whose only field is now aZb; nothing fills it, so the copy
// is "<>".
TEST(RtfTemplateMerge, FieldsBlocksAndDataLines) {
  const MergeCase cases[] = {
      {"a template without fields is copied, only its Western fonts become Cyrillic",
       "{\\rtf1{\\fonttbl{\\f0\\fcharset0 Arial;}}\nText}", "|WIN:\n|0:NameTema: x\n|3:p1:1|3:p2:2\n",
       "{\\rtf1{\\fonttbl{\\f0\\fcharset204 Arial;}}\r\nText}"},
      {"two markers in a row give the escaped number sign", "{\\rtf1 a##b}", "", "{\\rtf1 a\\'23b}"},
      {"an @ field sets a new marker and leaves no text; DATE between new markers", "a#@$$#b$$DATE$$c#d", "",
       "ab05.03.2024c#d"},
      {"an @ field with nothing after the @ ends the field scan", "a#@#b#c#", "", "ab#c#"},
      {"a marker inside text put in for a field starts no field", "#@3#33x", "", "\\'33x"},
      {"TIME and EOP in a plain template", "#TIME#|#EOP#", "", "09:07|\f"},
      {"EOP in an RTF template", "{\\rtf1 #EOP#}", "", "{\\rtf1 {\\page}}"},
      {"a key inside a bold group is cleaned to the key", "{\\rtf1 Topic: #{\\b NameTema}#.}",
       "|0:NameTema:  Mechanisms\n", "{\\rtf1 Topic:   Mechanisms.}"},
      {"a field holding an RTF escape keeps its text as the key", "{\\rtf1 #Z\\'e9d#}", "|0:Z\\'e9d:ok\n",
       "{\\rtf1 ok}"},
      {"digits alone are a block", "#12#x=#x##12#", "|12:x:5\n", "x=5"},
      {"a D before the digits is the same block", "#D12#x=#x##D12#", "|12:x:5\n", "x=5"},
      {"a D after the digits is the same block", "#12D#x=#x##12D#", "|12:x:5\n", "x=5"},
      {"a D between digits is a key", "[#1D2#]", "|0:1D2:k\n", "[k]"},
      {"leading zeros name the same block; block 0 leaves nothing", "a#0#b#012#c#12#d", "|12:k:\n", "cabd"},
      {"a block with one marker, or none, ignores its lines", "a#5#b", "|5:k:v\n|6:k:v\n", "ab"},
      {"an inner block is dropped from the outer copies and added where its lines come", "#1#[#2#(#v#)#2#]#1#",
       "|1:k:x\n|2:v:a\n|1:k:y\n", "[](a)[]"},
      {"every line of a block adds its own copy; a key twice in the body is filled twice; "
       "a key twice on one line takes its first item",
       "#3#<#p1#,#p1#,#p2#>#3#", "|3:p1:a|3:p2:b\n|3:p1:c|3:p1:d|3:p2:e\n", "<a,a,b><c,c,e>"},
      {"a key that is the text between two others fills across them while both stand", "#1#<#a#V1#b#>#1#",
       "|1:b:B|1:V1:Z\n|1:V1:Z|1:b:B\n", "<V1B><>"},
      {"so does one that is a value put in between two keys side by side", "#1#<#a##b##c#>#1#",
       "|1:a:A\n|1:b:Q|1:Q:Z\n", "<A><>"},
      {"and one of other characters", "#1#[#v#-#w#]#1#", "|1:v:a\n|1:-:q|1:v:a\n", "[a-][]"},
      {"a line break in a value of a block line", "#1#[#v#]#1#", "|1:v:a|EOL:b\n", "[a\r\nb]"},
      {"unfilled keys and unused blocks leave no trace; text after the blocks comes at the end",
       "H#t##u#.#1#(#x#)#1#M#2#[#y#]#2#E", "|0:t:T\n|1:x:1\n", "HT.(1)ME"},
      {"the first block line moves the text before block 1 out", "top#1#a#1#end", "|1:k:\n|1:k:\n", "topaaend"},
      {"a block-0 key between blocks releases the text up to the next block", "#1#a#1#mid#Delim#x#2#b#2#end",
       "|1:k:\n|0:Delim:-\n|2:k:\n", "amid-xbend"},
      {"a block-0 line fills only its first item", "#a#,#b#", "|0:a:1|0:b:2\n", "1,"},
      {"braces of a value are escaped in an RTF template, |EOL: and |EOP: are breaks", "{\\rtf1 #v#}",
       "|0:v:{x}|EOL:y|EOP:z\n", "{\\rtf1 \\'7Bx\\'7D{\\par}y{\\page}z}"},
      {"a plain template keeps braces; |EOL: is a line end, |EOP: a form feed", "#v#", "|0:v:{x}|EOL:y|EOP:z\n",
       "{x}\r\ny\fz"},
      {"a _SYM value is a Symbol-font group of escaped bytes", "{\\rtf1 #_SYMa#}", "|0:_SYMa:ab\n",
       "{\\rtf1 {\\f3\\lang1033\\langfe1049\\langnp1033 \\'61\\'62 }}"},
      {"a _SYM value may hold any byte", "#_SYMv#", std::string("|0:_SYMv:\x02\n"),
       "{\\f3\\lang1033\\langfe1049\\langnp1033 \\'02 }"},
      {"a block field in RTF takes the rest of its group", "{\\rtf1 {\\b #1#}{\\i junk}A{#1#}} tail}", "|1:k:\n",
       "{\\rtf1 {\\b }A{} tail}"},
      {"the cut after a block field stops at the next field", "{\\rtf1 #1#x#v#y}", "|0:v:V\n", "{\\rtf1 Vy}"},
      {"a plain template cuts nothing after a block field", "#1#x#v#y}", "|0:v:V\n", "xVy}"},
      {"lines without | or a key are ignored", "k", "abc\n|0\nxyz:1\n|0:\n", "k"},
      {"a last data line without a line end is read", "#1#<#v#>#1#", "|1:v:a\n|1:v:b", "<a><b>"},
      {"CR LF line ends in template and data", "a\r\nb#v#\r\n", "|0:v:x\r\n", "a\r\nbx\r\n"},
      {"|DOS: lines are converted from code page 866 until |WIN:", "#1#[#v#]#1#",
       "|DOS:\n|1:v:\x8F\xE0\xA8\xF0\xF1\n|WIN:\n|1:v:\xCF\n", "[\xCF\xF0\xE8\xA8\xB8][\xCF]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The try stands inside the loop, so a case that throws is reported under its own label and
    // the cases after it still run.
    try {
      EXPECT_EQ(Merge(c.templ, c.data), c.report);
    } catch (const RepoRTF_Error& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

// Every case must end in the same message. A merge that wrongly succeeds gives "" and so fails the
// comparison too. Where the template is just "x", it has no field, and the block number in the
// data is the only possible cause.
TEST(RtfTemplateMerge, StructureErrors) {
  const std::string structure = "Ошибка в структуре файла шаблона и/или данных";
  const struct {
    const char* what;
    // Some byte cases join two literals because a hex escape takes in all hex digits that follow:
    // "a\x02123b" would be read as one oversized escape instead of byte 2 and "123b".
    std::string templ;
    std::string data;
  } cases[] = {
      {"a field without its closing marker", "a#b", ""},
      {"a block number above 999", "x", "|1000:k:v\n"},
      {"a negative block number", "x", "|-1:k:v\n"},
      {"byte 2 in the template", std::string("a\x02") + "123b", ""},
      {"byte 3 in the template", std::string("a\x03") + "b", ""},
      {"byte 3 in a value", "#v#", std::string("|0:v:a\x03") + "v\x03\n"},
      {"byte 2 in a value of a block line", "#1#[#v#]#1#", std::string("|1:v:\x02") + "1**\n"},
      {"byte 3 in a key", "#v#", std::string("|0:v\x03:x\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MergeError(c.templ, c.data), structure);
  }
}

// The data has six lines, and the empty one and the comment count like the others. The line end
// after the last line does not start a seventh.
TEST(RtfTemplateMerge, CountsEveryLineAndStopsWhenAsked) {
  const std::string data = "|WIN:\n\n#comment\n|1:v:a\n|1:v:b\n|1:v:c\n";
  MergeEnvironment env = FixedClock();
  std::vector<int32_t> seen;
  // The callback gets the line number, counted from 1. Returning 0 lets the merge go on; the
  // second half of the test returns 1 to stop it.
  env.progress = [&](int32_t line) {
    seen.push_back(line);
    return 0;
  };
  // No merge can count -1 lines, so the later value must have been written by the call.
  int32_t lines = -1;
  EXPECT_EQ(MergeTemplateBytes("#1#<#v#>#1#", data, lines, env), "<a><b><c>");
  EXPECT_EQ(lines, 6);
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));

  env.progress = [](int32_t line) { return line == 5 ? 1 : 0; };
  try {
    MergeTemplateBytes("#1#<#v#>#1#", data, lines, env);
    ADD_FAILURE() << "the merge went on after the callback asked to stop";
  } catch (const RepoRTF_Error& e) {
    EXPECT_STREQ(e.what(), "Создание отчета прервано");
    EXPECT_EQ(e.failure(), MergeFailure::Stopped);
  }
  // The count comes back through the reference even though the call threw. It was 6 after the
  // first merge, so 5 shows that the stopped merge set it anew, to the line at which it was
  // stopped.
  EXPECT_EQ(lines, 5);
}

// --- The file-level merge ---------------------------------------------------------------

struct RtfMergeFiles : ::testing::Test {
  // Must stay the first member: the paths below are built from it, and members are initialised in
  // the order of declaration.
  velt_test::TempFolder folder{"velt_rtf"};
  fs::path templ = folder.path() / "P1.rtf";
  fs::path data = folder.path() / "P1.txt";
  fs::path report = folder.path() / "P1_rep.rtf";

  // The four data lines, |WIN: included, turn this template into "T=Topic [a][b]".
  void SetUp() override {
    velt_test::WriteFileBytes(templ, std::string("T=#NameTema# #1#[#v#]#1#"));
    velt_test::WriteFileBytes(data, std::string("|WIN:\r\n|0:NameTema:Topic\r\n|1:v:a\r\n|1:v:b\r\n"));
  }

  // Every file of the folder except the template and the data file.
  std::vector<std::string> OtherFiles() const {
    // The iteration order is unspecified, so compare the result with a list of one name at most,
    // or sort it first. Subfolders are not entered but are themselves listed.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder.path()))
      if (e.path() != templ && e.path() != data) names.push_back(e.path().filename().string());
    return names;
  }

  // Merges a template larger than the file size limit; 0 when the merge reports the
  // failed write and leaves neither a report nor a temporary file.
  int MergeUnderFileSizeLimit() {
    // Has to come before the limit is set, since the limit of 16 KiB would cut this write of over
    // 64 KiB as well.
    velt_test::WriteFileBytes(templ, "{\\rtf1 " + std::string(64 * 1024, 'x') + "}");
    // By default this signal kills the process at the limit. When it is ignored, the write fails
    // with an error instead, which the merge can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16 * 1024, 16 * 1024};
    // A 2 tells a limit that could not be set from a 1, a merge that behaved wrongly.
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    const std::string message = RunMerge(report);
    const bool leftovers = fs::exists(report) || !OtherFiles().empty();
    return message == "Ошибка записи в файл отчета" && !leftovers ? 0 : 1;
  }

  // The file-level counterpart of MergeError: the error's message, or "" when the report was
  // written.
  std::string RunMerge(const fs::path& reportPath) {
    int32_t lines = -1;
    try {
      RtfTemplateMerge(data, templ, reportPath, lines, FixedClock());
    } catch (const RepoRTF_Error& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(RtfMergeFiles, WritesTheReportAndNoTemporaryFile) {
  int32_t lines = -1;
  RtfTemplateMerge(data, templ, report, lines, FixedClock());
  EXPECT_EQ(velt_test::ReadFileText(report), "T=Topic [a][b]");
  EXPECT_EQ(lines, 4);
  EXPECT_EQ(OtherFiles(), std::vector<std::string>{"P1_rep.rtf"});
  // A second run replaces the report.
  velt_test::WriteFileBytes(data, std::string("|0:NameTema:Other\n"));
  // The new data have no line for block 1, so the block vanishes and only the blank before it
  // stays: "T=Other ".
  RtfTemplateMerge(data, templ, report, lines, FixedClock());
  EXPECT_EQ(velt_test::ReadFileText(report), "T=Other ");
}

TEST_F(RtfMergeFiles, FailuresLeaveTemplateAndEarlierReportAsTheyWere) {
  // Kept to restore the template before each case, as one case overwrites it and another moves it
  // away.
  const std::string templBytes = velt_test::ReadFileText(templ);
  const fs::path sub = folder.path() / "sub";
  fs::create_directory(sub);
  const struct {
    const char* what;
    // Runs inside the loop, after the files are restored, so it may damage them for its own case.
    std::function<fs::path()> setUp;  // returns the report path to use
    std::string message;
  } cases[] = {
      {"the same path", [&] { return templ; }, "Имена файлов шаблона и отчета совпадают."},
      {"another spelling of the template's path", [&] { return sub / ".." / "P1.rtf"; },
       "Имена файлов шаблона и отчета совпадают."},
      {"a symbolic link to the template",
       [&] {
         fs::create_symlink(templ, folder.path() / "link.rtf");
         return folder.path() / "link.rtf";
       },
       "Имена файлов шаблона и отчета совпадают."},
      {"a hard link to the template",
       [&] {
         // A hard link is a full name of the same file, with no link to resolve. Comparing paths,
         // even resolved ones, cannot find the match; it takes the identity of the file.
         fs::create_hard_link(templ, folder.path() / "hard.rtf");
         return folder.path() / "hard.rtf";
       },
       "Имена файлов шаблона и отчета совпадают."},
      {"a missing template",
       [&] {
         // Moved instead of deleted; the end of the loop puts it back.
         fs::rename(templ, folder.path() / "away.rtf");
         return report;
       },
       "Не открыт файл шаблона"},
      {"a missing report folder", [&] { return folder.path() / "none" / "P1_rep.rtf"; },
       "Не открыт файл отчета.\nВОЗМОЖНО НЕ ЗАКРЫТ СТАРЫЙ ОТЧЕТ."},
      {"a report path that is a folder", [&] { return sub; },
       "Не открыт файл отчета.\nВОЗМОЖНО НЕ ЗАКРЫТ СТАРЫЙ ОТЧЕТ."},
      {"a missing data file",
       [&] {
         fs::remove(data);
         return report;
       },
       "Не открыт файл данных"},
      {"a template with a broken field",
       [&] {
         velt_test::WriteFileBytes(templ, std::string("{\\rtf1 #open}"));
         return report;
       },
       "Ошибка в структуре файла шаблона и/или данных"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    velt_test::WriteFileBytes(templ, templBytes);
    velt_test::WriteFileBytes(data, std::string("|0:NameTema:x\n"));
    velt_test::WriteFileBytes(report, std::string("earlier report"));
    const fs::path reportPath = c.setUp();
    // Read after setUp, because the broken-field case writes a template of its own, and that is
    // the one the merge must leave alone.
    const std::string templBefore = velt_test::ReadFileText(templ);
    EXPECT_EQ(RunMerge(reportPath), c.message);
    EXPECT_EQ(velt_test::ReadFileText(templ), templBefore);
    // Checked for every case, also those that aim the merge at another path.
    EXPECT_EQ(velt_test::ReadFileText(report), "earlier report");
    // Recursive, so that a temporary file left in "sub" is found too.
    for (const auto& e : fs::recursive_directory_iterator(folder.path()))
      EXPECT_EQ(e.path().string().find(".~tmp"), std::string::npos) << e.path();
    std::error_code ec;
    if (fs::exists(folder.path() / "away.rtf")) fs::rename(folder.path() / "away.rtf", templ);
    fs::remove(folder.path() / "link.rtf", ec);
    // Removing this name leaves the template's data in place under its first name.
    fs::remove(folder.path() / "hard.rtf", ec);
  }
}

// The child passes only with exit code 0; the codes 1 and 2 and death by a signal all fail. _exit
// ends it at once, without running exit handlers inherited from the parent.
TEST_F(RtfMergeFiles, AReportThatCannotBeWrittenWholeIsAnError) {
  // A file size limit makes the write fail; the child process keeps the limit to itself.
  EXPECT_EXIT(_exit(MergeUnderFileSizeLimit()), ::testing::ExitedWithCode(0), "");
}

TEST_F(RtfMergeFiles, AFontIsTakenOnlyFromTheTemplatesFolder) {
  velt_test::WriteFileBytes(folder.path() / "Greek.ttf", std::string("font"));
  fs::create_directory(folder.path() / "fonts");
  // This font really exists, so "fonts/Sub.ttf" must be turned down for its folder part and not
  // for a missing file.
  velt_test::WriteFileBytes(folder.path() / "fonts" / "Sub.ttf", std::string("font"));
  const struct {
    const char* field;
    bool used;
  } cases[] = {
      {"Greek.ttf", true},
      {"Missing.ttf", false},
      {"fonts/Sub.ttf", false},
      {"fonts\\Sub.ttf", false},
      {"../P1.rtf", false},
      {"..", false},
      {"C:Greek.ttf", false},
      {"\\\\server\\share\\Greek.ttf", false},
      {"/usr/share/fonts/Greek.ttf", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    velt_test::WriteFileBytes(templ, "A#FONT=" + std::string(c.field) + "#B");
    // New for each case, so a font offered earlier cannot count for a later field.
    std::vector<fs::path> offered;
    MergeEnvironment env = FixedClock();
    // The callback receives the whole path of the font, the template's folder included, not the
    // name as written in the field.
    env.fontToUse = [&](const fs::path& p) { offered.push_back(p); };
    int32_t lines = 0;
    // The data still come from SetUp; their keys have no field in this template and add nothing,
    // so the report is just "AB".
    RtfTemplateMerge(data, templ, report, lines, env);
    EXPECT_EQ(velt_test::ReadFileText(report), "AB") << "the font field leaves no text";
    if (c.used)
      EXPECT_EQ(offered, std::vector<fs::path>{folder.path() / "Greek.ttf"});
    else
      EXPECT_TRUE(offered.empty());
  }
}

}  // namespace
