// li.ini, the interface language of the program folder: which files set the language, which
// leave it as it was (and which say why), and what the writer writes and reads back.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "shell/lang_ini.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"

namespace {

// Keeps the program's language as the test found it.
class LangIni : public ::testing::Test {
 protected:
  void TearDown() override { LangEnglish = saved_; }
  velt_test::TempFolder home_{"velt_lang_ini"};

 private:
  int saved_ = LangEnglish;
};

TEST_F(LangIni, OnlyAWholeNumberOnTheFirstLineSetsTheLanguage) {
  struct Case {
    const char* why;
    const char* bytes;  // nullptr: no file
    int before;
    bool read;
    int after;
    bool message;
  };
  const Case cases[] = {
      {"English, CR LF", "1\r\n", 0, true, 1, false},
      {"Russian without a line end", "0", 1, true, 0, false},
      {"any other value is kept as it is", "2\n", 0, true, 2, false},
      {"blanks and a sign before the number, later lines unread", " -3\r\nEnglish\r\n", 0, true, -3, false},
      {"no file", nullptr, 1, false, 1, false},
      {"an empty file", "", 1, false, 1, false},
      {"a word", "English\r\n", 1, false, 1, true},
      {"a number followed by a letter", "1x\n", 1, false, 1, true},
      {"beyond a 32-bit integer", "2147483648\r\n", 1, false, 1, true},
      {"an empty first line", "\r\n1\r\n", 1, false, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto file = LangIniPath(home_.path());
    std::filesystem::remove(file);
    if (c.bytes) velt_test::WriteFileBytes(file, std::string(c.bytes));
    LangEnglish = c.before;
    const LangIniReadResult r = ReadLangIni(file);
    EXPECT_EQ(r.read, c.read);
    EXPECT_EQ(LangEnglish, c.after);
    EXPECT_EQ(!r.error.empty(), c.message) << r.error;
  }
}

TEST_F(LangIni, AFirstLineOfAMegabyteGivesAShortMessage) {
  velt_test::WriteFileBytes(LangIniPath(home_.path()), std::string(1 << 20, '7') + "x\r\n");
  LangEnglish = 0;
  const LangIniReadResult r = ReadLangIni(LangIniPath(home_.path()));
  EXPECT_FALSE(r.read);
  EXPECT_EQ(LangEnglish, 0);
  EXPECT_FALSE(r.error.empty());
  EXPECT_LT(r.error.size(), 300u);
}

TEST_F(LangIni, TheWrittenLanguageReadsBack) {
  for (int language : {0, 1, 2, -5, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(language);
    LangEnglish = language;
    std::string error;
    ASSERT_TRUE(LL_Write(home_.path(), &error)) << error;
    EXPECT_EQ(velt_test::ReadFileText(LangIniPath(home_.path())), std::to_string(language) + "\r\n");
    LangEnglish = language == 0 ? 1 : 0;
    EXPECT_TRUE(ReadLangIni(LangIniPath(home_.path())).read);
    EXPECT_EQ(LangEnglish, language);
  }
}

TEST_F(LangIni, AFolderThatCannotBeWrittenIsSaid) {
  const auto missing = home_.path() / "no such folder";
  std::string error;
  EXPECT_FALSE(LL_Write(missing, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(LangIniPath(missing)));
}

}  // namespace
