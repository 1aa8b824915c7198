// Number parser, number lists, C-locale formatting and the text line reader and writer.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <string>
#include <vector>

#include "model/text_utils.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

namespace {

// Drains the file through one TextLineReader and stops at the first call that returns false. A
// file that does not open yields an empty list as well, so a caller has to compare the result with
// the lines it expects.
std::vector<std::string> ReadAllLines(const fs::path& p) {
  std::vector<std::string> lines;
  TextLineReader in(p);
  std::string line;
  while (in.ReadTextLine(line)) lines.push_back(line);
  EXPECT_FALSE(in.IsOpen()) << "the reader closes its file at the end";
  return lines;
}

// One input text and the double it must convert to.
struct NumberCase {
  const char* text;
  double value;
};

TEST(ParseNumber, ReadsNumbersWithEitherSeparatorAndOneOperator) {
  // A minus is read by its place: a sign in "-5", part of the exponent in "2e-3", a subtraction in
  // "7-10", which gives -3. An operator with one side empty leaves the other side as the result,
  // so "12-" is 12 and "*5" is 5. Empty text, "-" and "E" give 0, while a lone separator or blanks
  // alone are refused in the next test.
  const NumberCase cases[] = {
      {"12,5", 12.5},  {"12.5", 12.5}, {"12,5 mm", 12.5}, {" 12.5 ", 12.5}, {"12,5 мм", 12.5}, {"1.5E3", 1500},
      {"3e", 3},       {"E", 0},       {"-", 0},          {"", 0},          {"10/4", 2.5},     {"2^10", 1024},
      {"7-10", -3},    {"+7", 7},      {"-5", -5},        {"12-", 12},      {"*5", 5},         {"2e-3", 0.002},
      {"-2e3", -2000}, {"2*3", 6},     {"1,5+1.5", 3},    {".5", 0.5},      {"0", 0},          {"-16777201", -16777201},
      {"5/", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(ParseNumber(c.text, 0), c.value);
  }
}

TEST(ParseNumber, RejectsWhatIsNotOneNumberOrNotFinite) {
  // A second operator, a lone separator, nothing left to convert, a zero divisor, an
  // overflow: each is a conversion error, never a silent value.
  for (const char* text : {"1+2+3", "2*-3", ",", "10/0", "0/0", "abc", "   ", "1.2.3", "-5-3", "1e999"}) {
    SCOPED_TRACE(text);
    // A sign counts as an operator here once another one is present: "-5-3" and "2*-3" both throw,
    // although "-5" and "2*3" are read.
    EXPECT_THROW(ParseNumber(text, 0), ConversionError);
  }
}

// A decimal comma for streams, as a Russian desktop gives.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

// Both locales are process-wide state, so the test changes them first, converts and formats under
// them, and puts them back at its end.
TEST(ParseNumber, DoesNotDependOnTheProcessLocale) {
  // The C locale of a Russian or German desktop when one is installed, and in any case a
  // global C++ locale with a decimal comma.
  for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
    if (std::setlocale(LC_ALL, name)) break;
  // The new locale object owns the facet and deletes it with its last copy, so there is no delete
  // here. The previous global locale is kept for the restore below.
  const std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  EXPECT_DOUBLE_EQ(ParseNumber("12,5", 0), 12.5);
  EXPECT_DOUBLE_EQ(ParseNumber("12.5", 0), 12.5);
  EXPECT_DOUBLE_EQ(ParseNumber("1,5E3", 0), 1500);
  EXPECT_EQ(FormatG(1.5), "1.5");
  EXPECT_EQ(FormatG(-0.125), "-0.125");
  // Without these two resets the tests that run later in the same process would still see a
  // decimal comma.
  std::locale::global(old);
  std::setlocale(LC_ALL, "C");
}

TEST(FormatG, GivesWhatPrintfGivesInTheCLocale) {
  // snprintf writes the decimal point of the current C locale, so the reference text is comparable
  // only once "C" is set.
  std::setlocale(LC_ALL, "C");
  // The values sit around the places where %g changes its form: 100000 stays plain and 1e6 becomes
  // "1e+06". 9.9999995e-5 rounds to six digits as 0.0001, and that rounded value decides for the
  // plain form.
  for (double v : {0.0, 1.0, 1.5, -2.5, 100000.0, 1e6, 1234567.0, 1e-5, 0.0001, 1.0 / 3.0, 16777215.0, -0.0, 123456.5,
                   9.9999995e-5, 2.5e300}) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    EXPECT_EQ(FormatG(v), buf) << v;
  }
}

// Catalogue texts and numbers joined into one status text: one blank between pieces, whatever
// blanks the pieces bring ("текущее время" has none, "current time " one, "ms  " two).
TEST(JoinWords, PutsOneBlankBetweenPieces) {
  struct Case {
    std::initializer_list<std::string_view> pieces;
    const char* joined;
  };
  // A piece that is empty or blank adds nothing, not even a separator: "", "  " and "Н  " join to
  // "Н". An empty list gives an empty text.
  const Case cases[] = {{{"текущее время", "100", "мсек"}, "текущее время 100 мсек"},
                        {{"current time ", "100", "ms  "}, "current time 100 ms"},
                        {{"", "  ", "Н  "}, "Н"},
                        {{}, ""}};
  for (const Case& c : cases) EXPECT_EQ(JoinWords(c.pieces), c.joined);
}

// A leading blank is accepted and a trailing one is not: " 7" is 7, "5 " throws. Both ends of the
// 32-bit range convert and the next integer beyond either end throws. The twenty nines exceed 64
// bits too, so a wider intermediate type must not wrap either.
TEST(ParseStrictInt, AcceptsOnlyADecimalInteger) {
  const std::pair<const char*, int32_t> good[] = {
      {"-2", -2}, {"100", 100}, {"+5", 5}, {" 7", 7}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}};
  for (const auto& [text, value] : good) EXPECT_EQ(ParseStrictInt(text, 0), value) << text;
  for (const char* text :
       {"100 ms", "1,0", "1.0", "", "-", "+", "2147483648", "-2147483649", "x", "5 ", "0x10", "99999999999999999999"})
    EXPECT_THROW(ParseStrictInt(text, 0), ConversionError) << text;
}

TEST(FormatIntList, WritesTheFirstItemAlwaysAndTheRestUpToCount) {
  const std::vector<int32_t> v = {3, 8, 12};
  EXPECT_EQ(FormatIntList(v, 0, 3), "3 8 12");
  // A count of 0 still writes one item, so the list passed must not be empty on the strength of
  // the count alone.
  EXPECT_EQ(FormatIntList(v, 0, 0), "3");
  EXPECT_EQ(FormatIntList(v, 0, 2), "3 8");
  EXPECT_EQ(FormatIntList(v, 0, 50), "3 8 12");  // never past the values
  EXPECT_EQ(FormatIntList(std::vector<int32_t>{-1, 720}, 0, 2), "-1 720");
}

// Whatever is not a digit ends a run, so "7-9" is the two values 7 and 9 rather than a range, and
// the minus of "-5" is dropped. Clamping comes after the conversion: with limits 0 and 720, 1000
// is stored as 720.
TEST(ParseIntList, CollectsDigitRunsClampedToTheRange) {
  struct Case {
    const char* text;
    int32_t capacity, min, max;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {"1, 5 7-9", 10, 0, 720, {1, 5, 7, 9}},
      {"1000", 10, 0, 720, {720}},
      {"-5", 10, 0, 720, {5}},
      {"0 3", 10, 1, 720, {1, 3}},
      {"1 2 3 4", 2, 0, 720, {1, 2}},
      {"abc", 10, 0, 720, {}},
      {"0007", 10, 0, 720, {7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The filler 99 tells three outcomes apart: parsed values, entries cleared to 0, and entries
    // not touched. For "1 2 3 4" with capacity 2 the array becomes 1, 2 and then eight times 99.
    std::vector<int32_t> values(10, 99);
    int32_t count = 99;
    ParseIntList(c.text, values, count, c.capacity, c.min, c.max, 0);
    // A fatal check, because the loop below uses the expected size to index both arrays.
    ASSERT_EQ(count, static_cast<int32_t>(c.expected.size()));
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(values[i], c.expected[i]);
    for (int32_t i = count; i < c.capacity; ++i) EXPECT_EQ(values[i], 0) << "cleared up to the capacity";
    for (int32_t i = c.capacity; i < 10; ++i) EXPECT_EQ(values[i], 99) << "untouched past the capacity";
  }
}

// Empty text differs from text without digits: "abc" clears the array and sets the count to 0,
// while "" changes nothing.
TEST(ParseIntList, EmptyTextLeavesValuesAndCountAlone) {
  std::vector<int32_t> values = {4, 5, 6};
  int32_t count = 3;
  ParseIntList("", values, count, 3, 0, 720, 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(values, (std::vector<int32_t>{4, 5, 6}));
}

// The vector's own size wins over a larger capacity: two entries and a capacity of 100 store two
// values.
TEST(ParseIntList, CapacityNeverExceedsTheArray) {
  std::vector<int32_t> values(2, 0);
  int32_t count = 0;
  ParseIntList("1 2 3 4 5", values, count, 100, 0, 720, 0);
  EXPECT_EQ(count, 2);
}

// Clamping does not rescue such a run: 1000 becomes 720, but 99999999999 does not fit an integer
// and throws before the limits apply.
TEST(ParseIntList, ARunTooLongForAnIntegerIsAConversionError) {
  std::vector<int32_t> values(4, 0);
  int32_t count = 0;
  EXPECT_THROW(ParseIntList("1 99999999999", values, count, 4, 0, 720, 0), ConversionError);
}

TEST(ReadTextLine, CrLfFileReadsLikeLfFile) {
  velt_test::TempFolder dir;
  velt_test::WriteFileBytes(dir.path() / "crlf.txt", "ФИО\r\n-2\r\n\r\n1,5\r\n");
  velt_test::WriteFileBytes(dir.path() / "lf.txt", "ФИО\n-2\n\n1,5\n");
  const std::vector<std::string> expected = {"ФИО", "-2", "", "1,5"};
  EXPECT_EQ(ReadAllLines(dir.path() / "crlf.txt"), expected);
  EXPECT_EQ(ReadAllLines(dir.path() / "lf.txt"), expected);
}

TEST(ReadTextLine, ALastLineWithoutLineEndIsStillALine) {
  velt_test::TempFolder dir;
  velt_test::WriteFileBytes(dir.path() / "a.txt", "1\n2\n3");
  // The last line ends in a lone CR with no LF after it. That CR is removed as well, so the text
  // is "3".
  velt_test::WriteFileBytes(dir.path() / "b.txt", "1\r\n2\r\n3\r");
  EXPECT_EQ(ReadAllLines(dir.path() / "a.txt"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(ReadAllLines(dir.path() / "b.txt"), (std::vector<std::string>{"1", "2", "3"}));
}

// ReadTextLine takes the FILE pointer by reference and, at the end of the file, closes it and sets
// it to null. The test therefore has no fclose, and the caller must not use an older copy of the
// pointer. The line keeps its earlier content when nothing is read.
TEST(ReadTextLine, EmptyFileHasNoLineAndTheFileIsClosed) {
  velt_test::TempFolder dir;
  velt_test::WriteFileBytes(dir.path() / "e.txt", "");
  std::FILE* f = std::fopen((dir.path() / "e.txt").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::string line = "kept";
  EXPECT_FALSE(ReadTextLine(f, line));
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(line, "kept");
  EXPECT_FALSE(ReadTextLine(f, line)) << "a closed file reads nothing";
}

TEST(ReadTextLine, MissingFileDoesNotOpen) {
  velt_test::TempFolder dir;
  TextLineReader in(dir.path() / "none.txt");
  std::string line;
  EXPECT_FALSE(in.IsOpen());
  EXPECT_FALSE(in.ReadTextLine(line));
}

TEST(TextFileWriter, WritesCrLfLines) {
  velt_test::TempFolder dir;
  TextFileWriter out(dir.path() / "w.txt", 0);
  out.WriteLine("a");
  out.WriteLine("");
  out.WriteLine("-2");
  EXPECT_TRUE(out.Close());
  EXPECT_EQ(velt_test::ReadFileText(dir.path() / "w.txt"), "a\r\n\r\n-2\r\n");
}

TEST(TextFileWriter, AFailedCreateOrWriteIsReported) {
  velt_test::TempFolder dir;
  // The folder "no" does not exist, so the file cannot be created. WriteLine may still be called,
  // and the failure comes back from Close and Error.
  TextFileWriter missing(dir.path() / "no" / "w.txt", 0);
  missing.WriteLine("a");
  EXPECT_FALSE(missing.Close());
  const std::string path = (dir.path() / "no" / "w.txt").string();
  // rfind with start 0 can match at position 0 only, which makes this a prefix test. The system's
  // reason may follow the catalogue text.
  EXPECT_EQ(missing.Error().rfind(LangText(0, ProgramMessage::TextFileNotCreated, {path, ""}), 0), 0u)
      << missing.Error();

  // A file that cannot take its new text (a folder holds its name) is reported, and no
  // temporary file is left beside it.
  fs::create_directories(dir.path() / "taken" / "inside");
  // Opening succeeds because the text goes to "taken.~tmp" beside the target. The name is taken in
  // Close, and there the folder stands in the way.
  TextFileWriter taken(dir.path() / "taken", 0);
  ASSERT_TRUE(taken.IsOpen());
  taken.WriteLine("a");
  EXPECT_FALSE(taken.Close());
  EXPECT_FALSE(taken.Error().empty());
  EXPECT_FALSE(fs::exists(dir.path() / "taken.~tmp"));
}

// The file holds its old text until Close has the new one whole: a writer dropped half way
// (a failed export, an exception) leaves it as it was.
TEST(TextFileWriter, OldTextStaysUntilTheNewOneIsWhole) {
  velt_test::TempFolder dir;
  const fs::path file = dir.path() / "w.txt";
  velt_test::WriteFileBytes(file, std::string("old\r\n"));
  {
    // This writer leaves its scope without Close, which must drop the new text and remove the
    // temporary file.
    TextFileWriter out(file, 0);
    out.WriteLine("new");
    EXPECT_EQ(velt_test::ReadFileText(file), "old\r\n") << "written in place before Close";
  }
  EXPECT_EQ(velt_test::ReadFileText(file), "old\r\n");
  EXPECT_FALSE(fs::exists(dir.path() / "w.txt.~tmp"));
  TextFileWriter out(file, 0);
  out.WriteLine("new");
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(velt_test::ReadFileText(file), "new\r\n");
}

// The second argument of FormatCount picks the group separator: 1 gives a comma, 0 a blank. Groups
// are counted from the right and the sign stays outside them.
TEST(MessageTexts, CountsAreGroupedAndQuotedValuesCut) {
  EXPECT_EQ(FormatCount(1004, 1), "1,004");
  EXPECT_EQ(FormatCount(1004, 0), "1 004");
  EXPECT_EQ(FormatCount(999, 1), "999");
  EXPECT_EQ(FormatCount(-1234567, 1), "-1,234,567");
  EXPECT_EQ(ShortQuote("100 ms"), "100 ms");
  // The explicit length 5 keeps the zero byte inside the string. It and the tab are shown as "?".
  EXPECT_EQ(ShortQuote(std::string("a\0b\tc", 5)), "a?b?c");
  // Cut at a character boundary: "ж" is two bytes.
  const std::string cut = ShortQuote(std::string(39, 'a') + "жжж");
  // After 39 letters a cut at 40 bytes would split the first "ж", so that letter goes entirely and
  // the three bytes of the ellipsis follow. The bound of 43 below leaves room for 40 bytes of text
  // plus the ellipsis.
  EXPECT_EQ(cut, std::string(39, 'a') + "\xE2\x80\xA6");
  EXPECT_LE(ShortQuote(std::string(5 << 20, 'x')).size(), 43u);
  // A conversion error quotes the text short.
  try {
    ParseStrictInt(std::string(1 << 20, '9') + "x", 0);
    // Reached only when nothing was thrown. An exception of another type is not caught here and
    // fails the test through the framework.
    FAIL() << "accepted";
  } catch (const ConversionError& e) {
    EXPECT_LT(std::string(e.what()).size(), 120u);
  }
}

}  // namespace
