// The scan of the sources for text ids, on small sources of its own: each idiom the program
// uses to hand an id to a text routine is followed.
#include "text_id_scan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

struct Idiom {
  const char* what;
  const char* source;
  std::vector<int> ids;  // the ids the scan must find
};

TEST(TextIdScan, FollowsEachIdiomAnIdReachesATextRoutineBy) {
  const Idiom idioms[] = {
      {"a number", "void F(int l) { LangText(l, 4101); }", {4101}},
      {"a range loop over a list", "void F(int l) { for (int id : {4201, 4202}) LangText(l, id); }", {4201, 4202}},
      {"a range loop over a named list",
       "constexpr int kIds[] = {4301, 4302};\nvoid F(int l) { for (int id : kIds) LangText(l, id); }",
       {4301, 4302}},
      {"a table of a named struct",
       "struct Row { const char* name; int text; };\nconst Row kRows[] = {{\"a\", 4401}, {\"b\", 4402}};\n"
       "void F(int l) { for (const Row& r : kRows) LangText(l, r.text); }",
       {4401, 4402}},
      {"a table of an unnamed struct",
       "void F(int l) {\n  const struct {\n    bool on;\n    int text;\n  } rows[] = {{true, 4501}, {false, 4502}};\n"
       "  for (const auto& r : rows) LangText(l, r.text);\n}",
       {4501, 4502}},
      {"an enumerator", "enum { kTitle = 4601, kNote = 4602 };\nvoid F(int l) { LangText(l, kTitle); }", {4601}},
  };
  for (const Idiom& idiom : idioms) {
    velt_test::TempFolder root("text_id_scan");
    std::filesystem::create_directory(root.path() / "code");
    std::ofstream(root.path() / "code" / "idiom.cpp") << idiom.source << "\n";
    const text_id_scan::Result r = text_id_scan::Scan(root.path(), {"code"});
    for (int id : idiom.ids)
      EXPECT_TRUE(r.direct.count(id) != 0 || r.indirect.count(id) != 0) << idiom.what << ": id " << id;
  }
}

}  // namespace
