// li.ini, the interface language of the program folder: which files give a language, which
// give none (and which say why), and what the writer writes and reads back. The reader only
// reports the language; the main window sets it when one was read.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "shell/calc/lang_ini.h"
#include "tests/support/temp_folder.h"

namespace {

class LangIni : public ::testing::Test {
 protected:
  velt_test::TempFolder home_{"velt_lang_ini"};
};

TEST_F(LangIni, OnlyAWholeNumberOnTheFirstLineGivesALanguage) {
  struct Case {
    const char* why;
    const char* bytes;  // nullptr: no file
    bool read;
    int language;  // the language given when one was read
    bool message;
  };
  const Case cases[] = {
      {"English, CR LF", "1\r\n", true, 1, false},
      {"Russian without a line end", "0", true, 0, false},
      {"any other value is kept as it is", "2\n", true, 2, false},
      {"blanks and a sign before the number, later lines unread", " -3\r\nEnglish\r\n", true, -3, false},
      {"no file", nullptr, false, 0, false},
      {"an empty file", "", false, 0, false},
      {"a word", "English\r\n", false, 0, true},
      {"a number followed by a letter", "1x\n", false, 0, true},
      {"beyond a 32-bit integer", "2147483648\r\n", false, 0, true},
      {"an empty first line", "\r\n1\r\n", false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto file = LangIniPath(home_.path());
    std::filesystem::remove(file);
    if (c.bytes) velt_test::WriteFileBytes(file, std::string(c.bytes));
    const LangIniReadResult r = ReadLangIni(file, 0);
    EXPECT_EQ(r.read, c.read);
    if (r.read) {
      EXPECT_EQ(r.language, c.language);
    }
    EXPECT_EQ(!r.error.empty(), c.message) << r.error;
  }
}

TEST_F(LangIni, AFirstLineOfAMegabyteGivesAShortMessage) {
  velt_test::WriteFileBytes(LangIniPath(home_.path()), std::string(1 << 20, '7') + "x\r\n");
  const LangIniReadResult r = ReadLangIni(LangIniPath(home_.path()), 0);
  EXPECT_FALSE(r.read);
  EXPECT_FALSE(r.error.empty());
  EXPECT_LT(r.error.size(), 300u);
}

TEST_F(LangIni, TheWrittenLanguageReadsBack) {
  for (int language : {0, 1, 2, -5, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(language);
    std::string error;
    ASSERT_TRUE(LL_Write(home_.path(), language, &error)) << error;
    EXPECT_EQ(velt_test::ReadFileText(LangIniPath(home_.path())), std::to_string(language) + "\r\n");
    const LangIniReadResult r = ReadLangIni(LangIniPath(home_.path()), 0);
    EXPECT_TRUE(r.read);
    EXPECT_EQ(r.language, language);
  }
}

TEST_F(LangIni, AFolderThatCannotBeWrittenIsSaid) {
  const auto missing = home_.path() / "no such folder";
  std::string error;
  EXPECT_FALSE(LL_Write(missing, 1, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(LangIniPath(missing)));
}

}  // namespace
