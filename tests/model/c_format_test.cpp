// The one printf-style formatter of the program's files: the same texts as the C library's
// snprintf in the "C" locale, whatever the process locale.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "model/c_format.h"
#include "tests/support/decimal_comma_locale.h"

namespace {

using Value = std::variant<int, long long, unsigned long long, double, const char*>;

struct Case {
  const char* format;
  Value value;
};

const std::string kLong(5000, 'x');
const double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

// Every conversion, flag, width and precision the program's files use, and the values at the
// edges: negative zero, inf and nan, the largest and smallest doubles, ties of rounding,
// integers at the ends of their ranges, long texts.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  const double reals[] = {0.0,  -0.0,      1.0,      -1.5,    0.5,      2.5,  0.125, 0.375, 1.0 / 3,     -2.0 / 3,
                          1e-5, 9.9999e-5, 1e-4,     99999.5, 999999.5, 1e15, 1e16,  1e22,  123456789.0, 4.35,
                          0.05, DBL_MAX,   -DBL_MAX, DBL_MIN, 5e-324,   kInf, -kInf, kNan,  -kNan};
  const char* realFormats[] = {"%f",       "%.0f",     "%.2f",   "%.5f",     "%#.0f", "%+08.2f", "%F",
                               "% .3F",    "%.300f",   "%e",     "%.0e",     "%#.0e", "%E",      "%12.4e|",
                               "%-12.4e|", "% 09.3e",  "%.20e",  "%g",       "%.0g",  "%.1g",    "%.4g",
                               "%10.4g",   "%-10.4g|", "%012g",  "%+g",      "% G",   "%.13g",   "%.15g",
                               "%.17g",    "%.40g",    "%12.8g", "%-12.7g|", "%#.3g", "%#g"};
  for (const char* f : realFormats)
    for (double v : reals)
      // The C library drops zeros from %#g when rounding adds a digit (999999.5 gives
      // "1.e+06"); that value has a case of its own below.
      if (!(std::string(f).find('#') != std::string::npos && v == 999999.5)) cases.push_back({f, v});

  const int ints[] = {0, 1, -1, 7, -42, 255, 300, 70000, INT_MAX, INT_MIN};
  const char* intFormats[] = {"%d",    "%i",   "%5d",    "%-5d|", "%05d", "%+d",   "% d", "%+ d", "%.0d",
                              "%5.0d", "%.3d", "%08.3d", "%-3d",  "%3d",  "%2d",   "%u",  "%10u", "%hd",
                              "%hhd",  "%hu",  "%hhu",   "%c",    "%3c",  "%-3c|", "%02d"};
  for (const char* f : intFormats)
    for (int v : ints)
      if (!(std::string(f).find('c') != std::string::npos && v == 0)) cases.push_back({f, v});

  for (const char* f : {"%lld", "%25lld", "%-+25lld|", "%.22lld", "%lli", "%llu"})
    for (long long v : {0LL, -1LL, LLONG_MAX, LLONG_MIN}) cases.push_back({f, v});
  for (const char* f : {"%llu", "%lld", "%30llu"})
    for (unsigned long long v : {0ULL, ULLONG_MAX, 1ULL << 63}) cases.push_back({f, v});

  for (const char* f : {"%s", "%10s", "%-10s|", "%.3s", "%5.1s", "%.0s", "%-s", "%24s;", "%.4990s"})
    for (const char* v : {"", "1.5", "hello world", kLong.c_str()}) cases.push_back({f, v});
  cases.push_back({"100%% %d", 5});
  return cases;
}

std::string Reference(const Case& c) {
  std::vector<char> buf(12000);
  const int n = std::visit([&](auto v) { return std::snprintf(buf.data(), buf.size(), c.format, v); }, c.value);
  return std::string(buf.data(), static_cast<std::size_t>(n));
}

std::string Ours(const Case& c) {
  return std::visit([&](auto v) { return CFormat(c.format, v); }, c.value);
}

std::string Describe(const Case& c) {
  return std::string(c.format) + " of " + std::visit([](auto v) { return CFormat("%.17g", v); }, c.value);
}

TEST(CFormat, GivesWhatSnprintfGivesInTheCLocale) {
  std::setlocale(LC_ALL, "C");
  for (const Case& c : Cases()) EXPECT_EQ(Ours(c), Reference(c)) << Describe(c);
}

TEST(CFormat, KeepsThePointAndTheDigitsUnderADecimalCommaLocale) {
  std::setlocale(LC_ALL, "C");
  std::vector<std::string> expected;
  for (const Case& c : Cases()) expected.push_back(Reference(c));
  velt_test::DecimalCommaLocale comma;
  ASSERT_TRUE(comma.Active()) << "no locale with a decimal comma (locales-all) is installed";
  const std::vector<Case> cases = Cases();
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(Ours(cases[i]), expected[i]) << Describe(cases[i]);
}

TEST(CFormat, KeepsTheZerosOfHashGWhenRoundingAddsADigit) {
  // As the C standard says: %#g keeps P significant digits. The C library writes "1.e+06".
  EXPECT_EQ(CFormat("%#g", 999999.5), "1.00000e+06");
  EXPECT_EQ(CFormat("%#.2g", 99.95), "1.0e+02");
  EXPECT_EQ(CFormat("%#.3g", 9.9996), "10.0");
}

TEST(CFormat, TakesStarWidthsAndPrecisionsFromTheArguments) {
  EXPECT_EQ(CFormat("[%*d][%-*d][%*d]", 4, 7, 4, 7, -4, 7), "[   7][7   ][7   ]");
  EXPECT_EQ(CFormat("[%.*f][%.*f][%*.*g]", 2, 3.14159, -1, 3.14159, 8, 3, 2.0 / 3), "[3.14][3.141590][   0.667]");
}

TEST(CFormat, CountsWidthsAndTextPrecisionsInCharacters) {
  // A text is written in Windows-1251, one byte a character: it pads as those bytes would.
  EXPECT_EQ(CFormat("[%5s][%-5s]", "мм", "мм"), "[   мм][мм   ]");
  EXPECT_EQ(CFormat("[%.3s][%6.2s]", "привет", "Ɛαβ"), "[при][    Ɛα]");
  EXPECT_EQ(CFormat("[%c][%3c][%c]", std::string("жук"), std::string("α"), std::string()), "[ж][  α][]");
  EXPECT_EQ(CFormat("[%3c]", 0xE6), "[  \xE6]");  // an integer is one byte, one character
}

TEST(CFormat, TakesEachArgumentWithItsOwnType) {
  const unsigned short u16 = 65535;
  const long long big = 5000000000LL;
  enum class Two { Value = 2 };
  EXPECT_EQ(CFormat("%u %u %d", -1, -1LL, big), "4294967295 18446744073709551615 5000000000");
  EXPECT_EQ(CFormat("%d %d %d %c", u16, true, Two::Value, 'A'), "65535 1 2 A");
  EXPECT_EQ(CFormat("%g %.2f", 3.5f, 1.25L), "3.5 1.25");
  const char* none = nullptr;
  EXPECT_EQ(CFormat("%s %s", none, std::string_view("view")), "(null) view");
}

TEST(CFormat, ArgumentsOfAnotherKindAndMissingOnes) {
  const struct {
    std::string got, want;
  } cases[] = {
      {CFormat("%d|%5d|%u|%c", 1.9, -2.9, 3.0, 65.0), "1|   -2|3|A"},
      {CFormat("%d %d %d", kNan, 1e300, -1e300), "0 9223372036854775807 -9223372036854775808"},
      {CFormat("%g %.1f %e", 2, -3LL, 0u), "2 -3.0 0.000000e+00"},
      {CFormat("[%s][%5s][%.2s]", 12, 0.5, -123), "[12][  0.5][-1]"},
      {CFormat("[%d][%4g][%-3s]", "text", "text"), "[?][   ?][?  ]"},
      {CFormat("%d %d", 1), "1 ?"},
      {CFormat("%q %d %"), "%q ? "},
      {CFormat("[%5%]", 1), "[%]"},
      {CFormat("%ld %zu %Lg %lf", 1L, std::size_t{2}, 0.5, 0.25), "1 2 0.5 0.250000"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
