#include "texts/lang_text.h"
#include "texts/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Every id the interface uses, in ascending order.
constexpr int kExpectedIds[] = {
    0,        1,        2,        3,        4,       5,       6,       7,       8,        9,        10,       11,
    12,       13,       14,       15,       16,      17,      18,      19,      20,       21,       22,       23,
    24,       25,       26,       27,       28,      29,      30,      31,      32,       33,       34,       35,
    36,       37,       38,       39,       40,      41,      42,      43,      44,       45,       46,       47,
    48,       49,       50,       51,       52,      53,      54,      55,      56,       57,       58,       59,
    60,       61,       62,       63,       64,      65,      66,      67,      70,       71,       72,       73,
    74,       80,       81,       82,       83,      84,      85,      86,      87,       88,       89,       91,
    92,       93,       94,       95,       96,      97,      98,      99,      120,      121,      122,      123,
    124,      125,      126,      130,      131,     132,     133,     201,     202,      203,      210,      211,
    220,      221,      222,      223,      224,     225,     230,     231,     232,      233,      234,      240,
    241,      242,      243,      391,      392,     393,     394,     651,     652,      653,      654,      655,
    656,      657,      658,      659,      661,     662,     700,     701,     702,      703,      704,      811,
    990,      991,      992,      993,      994,     995,     996,     997,     998,      999,      1000,     1001,
    1002,     1003,     1004,     1005,     1300,    1301,    1302,    1303,    1304,     1305,     1306,     1307,
    1308,     2101,     2102,     2103,     2104,    2105,    2106,    2107,    2108,     2109,     2110,     2111,
    2112,     2113,     2114,     2115,     2116,    2117,    2118,    2201,    2202,     2203,     2204,     2301,
    2302,     2303,     2304,     2305,     2306,    2307,    2308,    2309,    2310,     2311,     2312,     2313,
    2314,     2315,     2316,     2317,     2318,    2319,    2320,    2321,    2322,     2323,     2324,     2401,
    2402,     2403,     2404,     2405,     2406,    2407,    2408,    2409,    2410,     2500,     2501,     2502,
    2503,     2504,     2505,     2506,     2600,    2601,    2602,    2603,    2900,     2901,     2902,     2903,
    2904,     2905,     2906,     2907,     2908,    3200,    3201,    3202,    3203,     3204,     3205,     3206,
    3207,     3208,     3209,     3210,     3211,    3212,    3213,    3214,    3215,     3216,     3217,     3218,
    3219,     3220,     3221,     3222,     3223,    3224,    3225,    3230,    3231,     3232,     3233,     3234,
    3235,     3236,     3237,     3238,     3239,    3240,    3241,    3300,    3301,     3302,     3303,     3304,
    3305,     3306,     3307,     3308,     3309,    3310,    3311,    3312,    3313,     3314,     3315,     3316,
    3317,     3318,     3320,     3500,     3600,    3601,    3602,    3700,    3701,     3702,     3703,     3704,
    3705,     3706,     3707,     3712,     3713,    3714,    3800,    3801,    3802,     3803,     3804,     3805,
    3806,     3807,     3808,     6100,     6101,    6102,    6110,    6111,    6112,     6130,     6131,     6132,
    6133,     6134,     6140,     6141,     6142,    6150,    6151,    6152,    6160,     6161,     6162,     6170,
    6171,     6172,     6180,     6181,     6182,    6190,    6191,    6192,    6193,     6194,     6195,     6196,
    6197,     6198,     6200,     6201,     6202,    6203,    6210,    6211,    6212,     6213,     6214,     6215,
    6216,     6217,     6218,     6220,     6221,    6222,    6223,    6301,    6302,     6303,     6304,     6305,
    6306,     6307,     6308,     6309,     6310,    6311,    6312,    6313,    6314,     6315,     6316,     6317,
    6581,     6582,     6583,     7021,     8300,    8301,    8302,    8303,    9911,     9922,     9990,     21011,
    21012,    21141,    23081,    23082,    23151,   23152,   23211,   23231,   23241,    29010,    29011,    29012,
    29013,    29020,    29021,    29022,    29023,   29040,   29041,   29050,   29051,    33081,    37011,    37012,
    37013,    37014,    37015,    39100,    39101,   39102,   39103,   39104,   39105,    39106,    39107,    39108,
    39109,    39110,    39111,    39112,    39113,   39114,   39115,   39116,   39200,    39201,    39202,    39203,
    39205,    39206,    39207,    39208,    39209,   39210,   39211,   39212,   39213,    39214,    39215,    39216,
    39217,    39218,    61100,    61101,    61102,   61103,   61104,   61105,   61106,    61107,    61108,    61109,
    61110,    61111,    61112,    61113,    61114,   61200,   61201,   61202,   61203,    61204,    61205,    61206,
    61207,    61208,    61209,    61210,    61211,   61212,   61213,   61214,   61215,    61216,    61217,    61218,
    61219,    61220,    61221,    61222,    61223,   61224,   61225,   61226,   61227,    61228,    61229,    61230,
    61231,    61232,    61233,    61234,    61235,   61236,   61237,   61238,   61239,    61240,    61241,    61242,
    61243,    61244,    61245,    61246,    61247,   61248,   61249,   61250,   61990,    61991,    61992,    61993,
    61994,    61995,    61996,    61997,    61998,   61999,   63011,   63012,   63021,    63022,    63031,    63032,
    63033,    63034,    63041,    63042,    63061,   63062,   63063,   63110,   63111,    63112,    63150,    63151,
    210400,   210401,   210402,   210403,   210404,  210405,  210406,  210407,  210408,   210409,   210410,   210411,
    211200,   211201,   211202,   211203,   230601,  230602,  230603,  230604,  230605,   230606,   230607,   230608,
    230609,   230610,   230611,   230612,   230613,  230614,  230900,  230901,  230902,   230903,   230904,   230905,
    230906,   230907,   230908,   230909,   230910,  230911,  230912,  230913,  231100,   231101,   231102,   231103,
    231108,   231109,   231110,   231111,   391061,  391062,  392030,  392031,  392032,   392033,   392034,   393100,
    393101,   393102,   393103,   393104,   393105,  393106,  393107,  393108,  393109,   393110,   393111,   393200,
    393201,   393202,   393203,   393204,   393205,  393206,  393207,  393208,  393209,   393210,   393211,   393212,
    393213,   393214,   393215,   393216,   393217,  393218,  393219,  393220,  393221,   393222,   393223,   393224,
    393225,   393226,   393227,   393228,   393229,  393230,  393231,  393232,  393233,   393234,   393235,   393236,
    393237,   393238,   619990,   619991,   631000,  631001,  631002,  631003,  631004,   631005,   631006,   631007,
    631008,   631009,   631010,   631011,   631012,  631013,  631014,  631015,  631016,   631017,   631018,   631019,
    631020,   2309021,  3920600,  3920601,  3920602, 3920603, 3920604, 3920605, 3920606,  3920700,  3920800,  3920801,
    3920802,  3920803,  3920804,  3932011,  3932012, 6310060, 6310061, 6310062, 39207000, 39207001, 39207002, 39207003,
    39207004, 39207005, 39207006, 39207007,
};

bool IsListed(int id) { return std::binary_search(std::begin(kExpectedIds), std::end(kExpectedIds), id); }

struct LookupCase {
  int language;
  int id;
  std::string expected;
};

class LangTextLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LangTextLookup, ReturnsTextOfLanguageOrEmpty) {
  const LookupCase& c = GetParam();
  EXPECT_EQ(LangText(c.language, c.id), c.expected) << "language " << c.language << ", id " << c.id;
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, LangTextLookup,
    ::testing::Values(LookupCase{0, 0, "VELT: Открыть существующую модель?"},
                      LookupCase{1, 0, "VELT: Open an existing model?"},
                      // Any nonzero language selects English, there is no third language.
                      LookupCase{2, 0, "VELT: Open an existing model?"},
                      LookupCase{-1, 0, "VELT: Open an existing model?"},
                      LookupCase{INT_MAX, 0, "VELT: Open an existing model?"},
                      // Ids without an entry give an empty text in both languages, never the other language.
                      LookupCase{0, 100, ""}, LookupCase{1, 100, ""}, LookupCase{0, 395, ""}, LookupCase{1, 395, ""},
                      LookupCase{0, 945, ""}, LookupCase{1, 945, ""}, LookupCase{0, 812, ""}, LookupCase{1, 813, ""},
                      LookupCase{0, -1, ""}, LookupCase{1, -1, ""}, LookupCase{0, INT_MIN, ""},
                      LookupCase{1, INT_MAX, ""}, LookupCase{0, 39207008, ""},
                      // The smallest and the largest id.
                      LookupCase{0, 39207007, "Точность поиска"}, LookupCase{1, 39207007, "Accuracy of the search"},
                      // Several ids share a pair of texts; each answers for itself.
                      LookupCase{0, 17, "Печать"}, LookupCase{1, 17, "Print"}, LookupCase{0, 93, "Печать"},
                      LookupCase{1, 93, "Print"}, LookupCase{0, 94, "Печать"}, LookupCase{1, 94, "Print"},
                      LookupCase{0, 243, "Печать"}, LookupCase{1, 243, "Print"}, LookupCase{0, 2402, "предыдущий"},
                      LookupCase{1, 39104, "previous"}));

struct TextCase {
  int id;
  std::string russian;
  std::string english;
};

class LangTextExact : public ::testing::TestWithParam<TextCase> {};

TEST_P(LangTextExact, BothLanguagesMatchToTheByte) {
  const TextCase& c = GetParam();
  EXPECT_EQ(LangText(0, c.id), c.russian) << "id " << c.id;
  EXPECT_EQ(LangText(1, c.id), c.english) << "id " << c.id;
}

// Texts that are easy to get subtly wrong. Letters of the other script are written as
// escapes of their own: \x.. for a Latin letter in a Cyrillic word, \u04.. for a Cyrillic
// letter in a Latin word.
INSTANTIATE_TEST_SUITE_P(
    TrickyEntries, LangTextExact,
    ::testing::Values(
        // Padding blanks and trailing colons that callers continue.
        TextCase{4, "Записана модель:", "The model is recorded: "}, TextCase{9, "Считаны файлы: ", "Files were read:"},
        TextCase{202, "Дифференцирование по точным формулам ", "Differentiation on exact formulas "},
        TextCase{230608, "2-й вариант  с ", "2st variant from the "},
        // English ends in a tab, Russian in a blank.
        TextCase{61200,
                 " миллимет"
                 "\x70"
                 " (мм) ",
                 " millimeter (mm)\t"},
        TextCase{61201,
                 " сантимет"
                 "\x70"
                 " (см) ",
                 " centimeter (cm)\t"},
        TextCase{61206,
                 " г"
                 "\x70"
                 "амм  (г) ",
                 " gram (gr)\t"},
        // No-break spaces inside two Russian unit names.
        TextCase{61240, "лошадиная сила\u00A0(метрическая) [л.с.(мет.)]", "horsepower (metric) [hp (mt.)] "},
        TextCase{61241, "лошадиная сила\u00A0(английская)  [л.с.(анг.)]", "horsepower (English) [hp(eng.)]"},
        // A plain bar, quotes at the start or the end, literal backslashes, a per-cent sign.
        TextCase{393107, "\" | \"  (для печати) ", "\" | \"  (for print)"},
        TextCase{393108, "\" ; \"  (для файла csv) ", "\" ; \"  (for the file csv) "},
        TextCase{6313, "фиксировать панель \"Вывод\"", "lock panel \"Output\" "},
        TextCase{6583, "Установите курсор в нужную строку и нажмите \"Выбрать\"",
                 "Set the cursor to desired string and click \"Select\""},
        TextCase{89, "Инструкция пользователя ..\\help\\help_rus.pdf", "User's Manual ..\\help\\help_rus.pdf"},
        TextCase{61249, "в процентах (%) ", "in percentage (%) "},
        // Latin letters inside Cyrillic words.
        TextCase{2306,
                 "\x4B"
                 "онтур №",
                 "Contour N"},
        TextCase{71,
                 "Каск"
                 "\x61"
                 "дом",
                 "Cascade"},
        TextCase{124,
                 "Мас"
                 "\x63"
                 ".хар-ки",
                 "Mass propert."},
        TextCase{6130,
                 "м"
                 "\x63"
                 "   ",
                 "ms  "},
        TextCase{6112,
                 "\x70"
                 "ад",
                 "rad"},
        TextCase{61233,
                 "кг"
                 "\x63"
                 "\u2022мм ",
                 "kgf\u2022mm "},
        // Cyrillic letters inside Latin words.
        TextCase{121, "Аргументы",
                 "\u0410"
                 "rguments"},
        TextCase{240, "Все данные",
                 "All dat"
                 "\u0430"},
        TextCase{3235, "Годограф вектора(всех=0)",
                 "\u041D"
                 "odograph of the vector(of all = 0)"},
        TextCase{39210, "Параметрический",
                 "\u0420"
                 "arametric "},
        TextCase{61250, "в долях (0.хх) ", "in shares (0.\u0445\u0445) "},
        // One text for both languages, and the one symbol entry whose texts differ.
        TextCase{230901, "\u03B1", "\u03B1"}, TextCase{230909, "\u0190\u03B1 ", "\u0190\u03B1 "},
        TextCase{2309021, "\u0263", "\u0263"}, TextCase{230904, "нет ", "no"},
        TextCase{6317, "Язык интерфейса(Interface language)", "Interface language(Язык интерфейса)"}));

TEST(LangTextCatalogue, HoldsExactlyTheListedIdsSortedAndUnique) {
  ASSERT_EQ(std::size(kExpectedIds), 724u);
  ASSERT_TRUE(std::is_sorted(std::begin(kExpectedIds), std::end(kExpectedIds)));
  std::vector<int> ids;
  for (const CatalogueEntry& e : kCatalogue) ids.push_back(e.id);
  EXPECT_TRUE(std::adjacent_find(ids.begin(), ids.end(), [](int a, int b) { return a >= b; }) == ids.end())
      << "ids must be strictly ascending";
  EXPECT_EQ(ids, std::vector<int>(std::begin(kExpectedIds), std::end(kExpectedIds)));
  EXPECT_EQ(ids.front(), 0);
  EXPECT_EQ(ids.back(), 39207007);
}

TEST(LangTextCatalogue, EveryEntryHasBothTextsAndLookupFindsThem) {
  for (const CatalogueEntry& e : kCatalogue) {
    EXPECT_FALSE(e.russian.empty()) << "id " << e.id;
    EXPECT_FALSE(e.english.empty()) << "id " << e.id;
    EXPECT_EQ(LangText(0, e.id), e.russian) << "id " << e.id;
    EXPECT_EQ(LangText(1, e.id), e.english) << "id " << e.id;
  }
}

TEST(LangTextCatalogue, NeighboursOfListedIdsWithoutEntryAreEmpty) {
  // Catches a bisection that answers with the nearest entry instead of an exact match.
  for (int id : kExpectedIds) {
    for (int probe : {id - 1, id + 1}) {
      if (IsListed(probe)) continue;
      EXPECT_EQ(LangText(0, probe), "") << "id " << probe;
      EXPECT_EQ(LangText(1, probe), "") << "id " << probe;
    }
  }
}

TEST(LangTextCatalogue, SharedTextsOnlyInTheSymbolEntries) {
  std::set<int> shared;
  for (const CatalogueEntry& e : kCatalogue)
    if (e.russian == e.english) shared.insert(e.id);
  const std::set<int> expected = {230900, 230901, 230902, 230903, 230905, 230906, 230907,
                                  230908, 230909, 230910, 230911, 230912, 230913, 2309021};
  EXPECT_EQ(shared, expected);
}

TEST(LangTextCatalogue, OnlyThreeEnglishUnitNamesEndInTab) {
  std::set<int> tabbed;
  for (const CatalogueEntry& e : kCatalogue) {
    EXPECT_EQ(e.russian.find('\t'), std::string_view::npos) << "id " << e.id;
    const auto tab = e.english.find('\t');
    if (tab == std::string_view::npos) continue;
    EXPECT_EQ(tab, e.english.size() - 1) << "id " << e.id;
    tabbed.insert(e.id);
  }
  EXPECT_EQ(tabbed, (std::set<int>{61200, 61201, 61206}));
}

TEST(LangTextCatalogue, NoFormatPlaceholdersOrControlCharacters) {
  for (const CatalogueEntry& e : kCatalogue) {
    for (std::string_view text : {e.russian, e.english}) {
      const auto percent = text.find('%');
      if (percent != std::string_view::npos) {
        EXPECT_EQ(e.id, 61249);
        ASSERT_GT(percent, 0u) << "id " << e.id;
        EXPECT_EQ(text.substr(percent - 1, 3), "(%)") << "id " << e.id;
      }
      for (unsigned char ch : text) {
        if (ch < 0x20) {
          EXPECT_EQ(ch, '\t') << "id " << e.id;
        }
      }
    }
  }
}

}  // namespace
