#include "texts/lang_text.h"
#include "texts/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/texts/text_id_scan.h"

namespace {

const CatalogueEntry* Entry(int id) {
  const auto* it = std::lower_bound(std::begin(kCatalogue), std::end(kCatalogue), id,
                                    [](const CatalogueEntry& e, int value) { return e.id < value; });
  return it != std::end(kCatalogue) && it->id == id ? it : nullptr;
}

bool InCatalogue(int id) { return Entry(id) != nullptr; }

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
                 "\u2022см ",
                 "kgf\u2022cm "},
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

TEST(LangTextCatalogue, IdsAreSortedAndUnique) {
  std::vector<int> ids;
  for (const CatalogueEntry& e : kCatalogue) ids.push_back(e.id);
  EXPECT_TRUE(std::adjacent_find(ids.begin(), ids.end(), [](int a, int b) { return a >= b; }) == ids.end())
      << "ids must be strictly ascending";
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

TEST(LangTextCatalogue, NeighboursOfCatalogueIdsWithoutEntryAreEmpty) {
  // Catches a bisection that answers with the nearest entry instead of an exact match.
  for (const CatalogueEntry& e : kCatalogue) {
    for (int probe : {e.id - 1, e.id + 1}) {
      if (InCatalogue(probe)) continue;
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

// ---- What use gives: the ids the program's sources ask for, against the catalogue. The
// sources are every .cpp and .h file of the program's folders (each top-level folder with a
// CMakeLists.txt but the tests, benchmarks and fuzz targets), read by text_id_scan, whose
// header says what it reads and follows: literal ids handed to LangText and to the routines
// that hand theirs on, and ids that reach them through constants, lists, loops, functions
// and the rows of tables.

struct Listed {
  int id;
  const char* why;
};

// Ids the sources ask for that have no entry on purpose: they give the empty text.
const Listed kUsedWithoutEntry[] = {
    {395, "the caption of the hidden menu item Energe, which stays without a caption"},
    {945, "status panel 0 after print.cfg is read at start, which is emptied"},
};

// Ids made of a base and an offset that no loop around the call bounds: the base, how many
// ids follow from it and why.
struct Family {
  int base;
  int count;
  const char* why;
};
const Family kFamilies[] = {
    {230900, 3, "the symbols r, α, β of a vector parameter: 230900 + the parameter (0-2)"},
};

// Entries that no source asks for. The catalogue keeps the whole set of the design's texts
// (its lookups and the other tests here read it as such), so a text is not taken out because
// no window of this program shows it; each is listed with what it is.
const Listed kKeptUnused[] = {
    {94, "\"Print\", one of four entries of that text; the print commands ask for 17, 93 and 243"},
    {95, "the warning of a save before any model exists; the program always has a model open"},
    {97, "\"Author:\", a label of the passport"},
    {120, "\"Input\", the input panel's heading; the panel asks for 20, the same text"},
    {394, "the caption of the earlier reduced-loads command; its hidden menu item asks for 395"},
    {995, "\"Current model\""},
    {2204, "\"Time\" of the work-time windows"},
    {8301, "the title of the help on the kinematic model's notation, as menu command 83 has it"},
    {8302, "the same title"},
    {8303, "the same title"},
    {29010, "\"parameters\", a word of the points window"},
    {29011, "\"speeds\", a word of the points window"},
    {29012, "\"accelerations\", a word of the points window"},
    {33081, "the count of graphs of the reactions graph window (at most 50)"},
    {39211, "\"Synthesis completed\""},
    {61990, "the energy unit J; no quantity of the program is an energy"},
    {61991, "the energy unit erg"},
    {61992, "the energy unit cal"},
    {61993, "the energy unit kgf·m"},
    {61994, "the energy unit kW·h"},
    {230903, "\"-\", a filler of the link table's cells"},
};

const text_id_scan::Result& ScanOfSources() {
  static const text_id_scan::Result result = [] {
    namespace fs = std::filesystem;
    const fs::path root = VELT_SOURCE_DIR;
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(root)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_directory() && fs::exists(entry.path() / "CMakeLists.txt") && name != "tests" && name != "bench" &&
          name != "fuzz")
        folders.push_back(name);
    }
    std::sort(folders.begin(), folders.end());
    return text_id_scan::Scan(root, folders);
  }();
  return result;
}

std::string WhereAskedFor(const std::vector<text_id_scan::Place>& places) {
  std::string out;
  for (const text_id_scan::Place& p : places) out += "\n    " + p.file + ": " + p.how;
  return out;
}

template <class T>
bool Lists(const T& table, int id) {
  return std::any_of(std::begin(table), std::end(table), [id](const auto& e) { return e.id == id; });
}

bool InFamily(int id) {
  return std::any_of(std::begin(kFamilies), std::end(kFamilies),
                     [id](const Family& f) { return id >= f.base && id < f.base + f.count; });
}

// The scan itself works: it reads the program and finds its text routines, so that the
// tests below cannot pass on an empty reading.
TEST(LangTextUse, TheScanFindsTheProgramsTextRoutinesAndIds) {
  const text_id_scan::Result& scan = ScanOfSources();
  EXPECT_GT(scan.files, 300u);
  for (const char* routine : {"LangText/3", "Text/1", "T/1"}) EXPECT_EQ(scan.routines.count(routine), 1u) << routine;
  EXPECT_GT(scan.direct.size(), 300u);
  EXPECT_GT(scan.indirect.size(), 100u);
}

// Every id a source asks for has both texts: a mistyped id or a text taken out of the
// catalogue while still in use shows here, with where it is asked for.
TEST(LangTextUse, EveryIdTheSourcesAskForHasBothTexts) {
  const text_id_scan::Result& scan = ScanOfSources();
  for (const auto* found : {&scan.direct, &scan.indirect}) {
    for (const auto& [id, places] : *found) {
      if (Lists(kUsedWithoutEntry, id)) continue;
      const CatalogueEntry* e = Entry(id);
      EXPECT_TRUE(e && !e->russian.empty() && !e->english.empty())
          << "id " << id << " is asked for without both texts in the catalogue:" << WhereAskedFor(places);
    }
  }
  for (const Listed& l : kUsedWithoutEntry) {
    EXPECT_FALSE(InCatalogue(l.id)) << "id " << l.id << " has an entry now: take it off the list";
    EXPECT_TRUE(scan.direct.count(l.id) != 0 || scan.indirect.count(l.id) != 0)
        << "id " << l.id << " is no longer asked for: take it off the list";
  }
}

// An id made of a base and an offset is known with its extent, and every id of it has texts.
TEST(LangTextUse, EveryFamilyOfIdsIsKnownAndWhole) {
  const text_id_scan::Result& scan = ScanOfSources();
  for (const auto& [base, places] : scan.families) {
    const int from = base;
    EXPECT_TRUE(
        std::any_of(std::begin(kFamilies), std::end(kFamilies), [from](const Family& f) { return f.base == from; }))
        << "ids are made from base " << base << " and an offset: list the family with its extent"
        << WhereAskedFor(places);
  }
  for (const Family& f : kFamilies) {
    EXPECT_EQ(scan.families.count(f.base), 1u) << "no source makes ids from base " << f.base << " any more";
    for (int id = f.base; id < f.base + f.count; ++id) EXPECT_TRUE(InCatalogue(id)) << "id " << id << ": " << f.why;
  }
}

// Every entry of the catalogue is asked for by a source, or listed as kept with what it is.
TEST(LangTextUse, EveryCatalogueEntryIsUsedOrListedAsKept) {
  const text_id_scan::Result& scan = ScanOfSources();
  for (const CatalogueEntry& e : kCatalogue) {
    const bool used = scan.direct.count(e.id) != 0 || scan.indirect.count(e.id) != 0 || InFamily(e.id);
    if (Lists(kKeptUnused, e.id)) {
      EXPECT_FALSE(used) << "id " << e.id << " is used now: take it off the list of kept entries";
    } else {
      EXPECT_TRUE(used) << "id " << e.id << " (\"" << e.english << "\") is asked for by no source";
    }
  }
  for (const Listed& l : kKeptUnused) EXPECT_TRUE(InCatalogue(l.id)) << "id " << l.id << " is listed but not there";
}

}  // namespace
