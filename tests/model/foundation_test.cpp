// The Windows-1251 codec, the program folder and the floating-point region.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "model/cp1251.h"
#include "model/file_set.h"
#include "model/fp_region.h"
#include "model/program_folder.h"
#include "model/shipped_files.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

struct CodecCase {
  const char* utf8;
  std::string cp1251;
};

TEST(Cp1251Codec, ConvertsBothWays) {
  const CodecCase cases[] = {
      {"VELT 10", "VELT 10"},
      {"Модель", "\xCC\xEE\xE4\xE5\xEB\xFC"},
      {"Ёё", "\xA8\xB8"},
      {"№ 5", "\xB9 5"},
      {"a—b",
       "a\x97"
       "b"},
      {"«»", "\xAB\xBB"},
      {"\xC2\xA0", "\xA0"},  // no-break space
      {"€", "\x88"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251) << c.utf8;
    EXPECT_EQ(Cp1251ToUtf8(c.cp1251), c.utf8) << c.utf8;
  }
}

TEST(Cp1251Codec, ByteWithoutCharacterAndUnmappableCharacters) {
  // 0x98 is the one byte of the code page with no character.
  EXPECT_EQ(Cp1251ToUtf8("a\x98"
                         "b"),
            "a\xEF\xBF\xBD"
            "b");
  // Characters outside the code page and broken UTF-8 become '?'.
  EXPECT_EQ(Utf8ToCp1251("α=1"), "?=1");
  EXPECT_EQ(Utf8ToCp1251("x\xD0"), "x?");
  EXPECT_EQ(Utf8ToCp1251("\xFF\xFE"), "??");
  // Every byte except 0x98 survives a round trip.
  for (int b = 0; b < 256; ++b) {
    if (b == 0x98) continue;
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(one)), one) << b;
  }
}

// A text file as the program writes it (Windows-1251) or as a text editor saves it (UTF-8,
// with or without a byte-order mark): bytes that are not well-formed UTF-8 are Windows-1251.
TEST(Cp1251Codec, TextFilesOfEitherEncodingReadAsUtf8) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"Windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
      {"UTF-8", "Привет", "Привет"},
      {"UTF-8 after a byte-order mark", "\xEF\xBB\xBFПривет", "Привет"},
      {"a byte-order mark alone", "\xEF\xBB\xBF", ""},
      {"ASCII", "r = 12.5 mm", "r = 12.5 mm"},
      {"UTF-8 outside Windows-1251", "α = 30°, ≤ 4 €", "α = 30°, ≤ 4 €"},
      {"Windows-1251 symbols", "\xAB\xA8\xEB\xEA\xE0\xBB \xB9 5", "«Ёлка» № 5"},
      {"UTF-8 cut short at the end", "ok \xD0", "ok Р"},
      {"an overlong form", "\xC0\x80", "АЂ"},
      {"a surrogate", "\xED\xA0\x80", "н\xC2\xA0Ђ"},  // н, no-break space, Ђ
      {"past U+10FFFF", "\xF4\x90\x80\x80", "фђЂЂ"},
      {"a stray continuation byte", "a\x80", "aЂ"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextFileToUtf8(c.bytes), c.text) << c.what;
  EXPECT_TRUE(IsUtf8("\xF0\x9F\x98\x80 \xEF\xBF\xBD"));
  EXPECT_FALSE(IsUtf8("\xF0\x9F\x98"));
}

TEST(Cp1251Codec, FixedFieldsAreCutAndZeroFilled) {
  char field[6];
  std::memset(field, 'x', sizeof field);
  SetFixedText(field, "Вектор");  // 6 Cyrillic letters, 6 bytes: cut to 5
  EXPECT_EQ(std::string(field, 5), "\xC2\xE5\xEA\xF2\xEE");
  EXPECT_EQ(field[5], 0);
  EXPECT_EQ(GetFixedText(field), "Векто");
  SetFixedText(field, "ab");
  EXPECT_EQ(field[2], 0);
  EXPECT_EQ(field[5], 0);
  const char full[3] = {'a', 'b', 'c'};  // no terminator: read to the field's end
  EXPECT_EQ(GetFixedText(full), "abc");
}

TEST(ProgramFolder, CreatedWithSubfoldersAndShippedFilesWrittenIntoPic) {
  const velt_test::TempFolder folder("velt_home");
  const fs::path& tmp = folder.path();
  ::setenv("VELT_HOME", (tmp / "home").c_str(), 1);

  std::string err;
  ASSERT_TRUE(EnsureProgramDir(0, &err)) << err;
  EXPECT_EQ(VeltProgramDir(), tmp / "home");
  for (const char* sub : {"default", "PIC", "REP", "DATA", "TEMP", "help"})
    EXPECT_TRUE(fs::is_directory(tmp / "home" / sub)) << sub;
  // The RTF template is among the files built into the program; each lies in PIC, byte for byte.
  EXPECT_TRUE(fs::exists(tmp / "home" / "PIC" / "P1.rtf"));
  for (const ShippedFile& f : ShippedFiles()) {
    std::ifstream in(tmp / "home" / "PIC" / f.name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(f.bytes), f.size)) << f.name;
  }

  // A program folder that cannot be made is reported.
  std::ofstream(tmp / "file") << "x";
  ::setenv("VELT_HOME", (tmp / "file" / "sub").c_str(), 1);
  EXPECT_FALSE(EnsureProgramDir(0, &err));
  EXPECT_FALSE(err.empty());

  ::unsetenv("VELT_HOME");
}

TEST(ProgramFolder, ShippedFilesAreWrittenOnlyWhereMissing) {
  const velt_test::TempFolder folder("velt_pic");
  const fs::path& tmp = folder.path();
  fs::create_directories(tmp / "PIC");
  static const unsigned char rtf[] = "{\\rtf1 shipped}";
  static const unsigned char ini[] = "0\r\n";
  const ShippedFile files[] = {{"P1.rtf", rtf, sizeof rtf - 1}, {"li.ini", ini, sizeof ini - 1}};
  std::ofstream(tmp / "PIC" / "li.ini") << "the user's own";

  std::string err;
  ASSERT_TRUE(InstallShippedFiles(tmp / "PIC", files, 0, &err)) << err;
  auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  EXPECT_EQ(read(tmp / "PIC" / "P1.rtf"), "{\\rtf1 shipped}");
  EXPECT_EQ(read(tmp / "PIC" / "li.ini"), "the user's own");
  EXPECT_FALSE(fs::exists(TemporaryName(tmp / "PIC" / "P1.rtf")));

  // A folder that cannot take the file is reported.
  EXPECT_FALSE(InstallShippedFiles(tmp / "missing", files, 0, &err));
  EXPECT_NE(err.find("P1.rtf"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(tmp / "missing"));
}

// A copy that an earlier version wrote and nobody edited is brought up to date; an edited copy
// of the same size, and a file of another name, are kept.
TEST(ProgramFolder, UneditedEarlierShippedCopyIsReplaced) {
  EXPECT_EQ(ShippedFingerprint(""), 0xcbf29ce484222325u);
  EXPECT_EQ(ShippedFingerprint("a"), 0xaf63dc4c8601ec8cu);
  const std::string old = "{\\rtf1 earlier}", edited = "{\\rtf1 edited!}";
  ASSERT_EQ(old.size(), edited.size());
  const EarlierShippedFile earlier[] = {{"P1.rtf", old.size(), ShippedFingerprint(old)}};
  static const unsigned char rtf[] = "{\\rtf1 shipped}";
  const ShippedFile files[] = {{"P1.rtf", rtf, sizeof rtf - 1}, {"P2.rtf", rtf, sizeof rtf - 1}};
  auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  const struct {
    std::string p1, p2;
    std::string p1After, p2After;
  } cases[] = {{old, old, "{\\rtf1 shipped}", old}, {edited, edited, edited, edited}};
  for (const auto& c : cases) {
    velt_test::TempFolder tmp("velt_pic");
    std::ofstream(tmp.path() / "P1.rtf", std::ios::binary) << c.p1;
    std::ofstream(tmp.path() / "P2.rtf", std::ios::binary) << c.p2;
    std::string err;
    ASSERT_TRUE(InstallShippedFiles(tmp.path(), files, 0, &err, earlier)) << err;
    EXPECT_EQ(read(tmp.path() / "P1.rtf"), c.p1After) << c.p1;
    EXPECT_EQ(read(tmp.path() / "P2.rtf"), c.p2After) << c.p1;
  }
  // The program's own list holds no version that it ships today.
  for (const ShippedFile& f : ShippedFiles())
    for (const EarlierShippedFile& e : EarlierShippedFiles())
      EXPECT_FALSE(f.name == std::string(e.name) &&
                   ShippedFingerprint(std::string_view(reinterpret_cast<const char*>(f.bytes), f.size)) ==
                       e.fingerprint);
}

TEST(FpRegion, RaisedFlagsBecomeErrors) {
  volatile double zero = 0.0, one = 1.0, three = 3.0;
  volatile long double big = std::numeric_limits<long double>::max();
  volatile double sink = 0;
  struct Case {
    const char* what;
    FpError expected;
    std::function<void()> step;
  };
  const Case cases[] = {
      {"0/0", FpError::Invalid, [&] { sink = zero / zero; }},
      {"1/0", FpError::DivByZero, [&] { sink = one / zero; }},
      {"overflow", FpError::Overflow, [&] { sink = static_cast<double>(big * 2.0L); }},
      {"1/3", FpError::None, [&] { sink = one / three; }},
      {"sqrt(-1)", FpError::Invalid, [&] { sink = std::sqrt(zero - one); }},
  };
  for (const auto& c : cases) EXPECT_EQ(FpRun(c.step), c.expected) << c.what;
  // Flags of an earlier step do not leak into the next region.
  sink = one / zero;
  EXPECT_EQ(FpRun([&] { sink = one + one; }), FpError::None);
}
