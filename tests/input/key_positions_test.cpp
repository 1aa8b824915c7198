// The key-position rule of the value tables on real series files: what a table shows, what
// writing its rows stores, and the row edits (add, delete, move, cycle shift).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "input/calc/key_positions.h"
#include "model/text_utils.h"
#include "series_fixture.h"
#include "texts/lang_text.h"

using velt_test::Key;
using velt_test::SeriesFixture;

namespace {

// Values shown as stored (factor 1) with three digits, as lengths in metres.
ValueScale Metres() {
  ValueScale s;
  s.units.LengthUnit = 2;
  s.factor = 1;
  s.quantity = 0;
  return s;
}

std::vector<TableRow> Typed(const std::vector<std::pair<std::string, std::string>>& cells) {
  std::vector<TableRow> rows;
  for (const auto& [p, v] : cells) rows.push_back(TableRow::Typed(p, v));
  return rows;
}

// Shows the series as a table (ArgToGrid), lets `edit` change the rows and the series, and
// writes the rows back (GridToArg).
struct TableCase {
  const char* name;
  int n;
  std::vector<Key> keys;
  std::function<void(KeySeries&, std::vector<TableRow>&, int n, WriteLog&)> edit;
  std::vector<Key> want;
};

void Store(KeySeries& s, std::vector<TableRow>& rows, int n, WriteLog& log) {
  StoreRows(s, n, rows, Metres(), PositionRule::Lenient, log);
}

void Reload(KeySeries& s, std::vector<TableRow>& rows, int n, WriteLog& log) {
  rows = *LoadRows(s, n, Metres(), FewKeys::EndRows, log);
}

// Add with data row `selected` chosen, as the window does: the new row goes below the last,
// then the rows are written and shown again.
auto AddAt(int selected) {
  return [selected](KeySeries& s, std::vector<TableRow>& rows, int n, WriteLog& log) {
    auto added = RowToAdd(rows, selected, n, Metres(), PositionRule::Lenient);
    ASSERT_TRUE(added);
    rows.push_back(*added);
    Store(s, rows, n, log);
    Reload(s, rows, n, log);
  };
}

const TableCase kCases[] = {
    {"no key shows and keeps the two ends", 5, {}, [](auto&, auto&, int, auto&) {}, {{0, 0}, {4, 0}}},
    {"a duplicate position keeps the upper row",
     5,
     {{0, 1}, {4, 1}},
     [](KeySeries& s, std::vector<TableRow>& rows, int n, WriteLog& log) {
       rows.push_back(TableRow::Typed("2", "7"));
       rows.push_back(TableRow::Typed("2", "9"));
       Store(s, rows, n, log);
     },
     {{0, 1}, {2, 7}, {4, 1}}},
    {"rows outside the cycle have no effect",
     5,
     {{0, 1}, {4, 1}},
     [](KeySeries& s, std::vector<TableRow>& rows, int n, WriteLog& log) {
       rows.push_back(TableRow::Typed("5", "7"));
       rows.push_back(TableRow::Typed("-1", "9"));
       Store(s, rows, n, log);
     },
     {{0, 1}, {4, 1}}},
    {"a last row moved to a smaller position leaves the old one filled",
     37,
     {{0, 0}, {36, 3}},
     [](KeySeries& s, std::vector<TableRow>& rows, int n, WriteLog& log) {
       rows[1].position = "30";
       Store(s, rows, n, log);
     },
     {{0, 0}, {30, 3}}},
    {"adding between 10 and 13 inserts 11 with the mean",
     37,
     {{0, 0}, {10, 1}, {13, 2}, {36, 0}},
     AddAt(1),
     {{0, 0}, {10, 1}, {11, 1.5}, {13, 2}, {36, 0}}},
    {"adding at the last position inserts the one before it",
     37,
     {{0, 0}, {36, 4}},
     AddAt(1),
     {{0, 0}, {35, 4}, {36, 4}}},
    {"adding at the last position keeps a key already there",
     37,
     {{0, 0}, {35, 1}, {36, 4}},
     AddAt(2),
     {{0, 0}, {35, 1}, {36, 4}}},
    {"adding below the last row inserts the next position",
     37,
     {{0, 0}, {20, 4}},
     AddAt(1),
     {{0, 0}, {20, 4}, {21, 4}}},
    {"delete makes the position a filled one",
     5,
     {{0, 1}, {2, 5}, {4, 1}},
     [](KeySeries& s, std::vector<TableRow>& rows, int n, WriteLog& log) {
       EXPECT_TRUE(DeleteKey(s, rows, 1, n, PositionRule::Lenient, 0, log));
     },
     {{0, 1}, {4, 1}}},
    {"delete with one row left does nothing",
     5,
     {{3, 2}},
     [](KeySeries& s, std::vector<TableRow>& rows, int n, WriteLog& log) {
       EXPECT_FALSE(DeleteKey(s, rows, 0, n, PositionRule::Lenient, 0, log));
     },
     {{3, 2}}},
    {"a value moved down changes places with the next row's",
     5,
     {{0, 1}, {2, 5}, {4, 9}},
     [](KeySeries& s, std::vector<TableRow>& rows, int n, WriteLog& log) {
       EXPECT_TRUE(SwapValues(rows, 1, 2));
       Store(s, rows, n, log);
     },
     {{0, 1}, {2, 9}, {4, 5}}},
    {"the first row cannot move up",
     5,
     {{0, 1}, {4, 9}},
     [](KeySeries& s, std::vector<TableRow>& rows, int n, WriteLog& log) {
       EXPECT_FALSE(SwapValues(rows, 0, -1));
       Store(s, rows, n, log);
     },
     {{0, 1}, {4, 9}}},
    {"shift left",
     4,
     {{0, 10}, {1, 11}, {2, 12}, {3, 13}},
     [](KeySeries& s, std::vector<TableRow>&, int n, WriteLog& log) { ShiftCycle(s, n, true, log); },
     {{0, 11}, {1, 12}, {2, 13}, {3, 10}}},
    {"shift right makes every filled position a key",
     4,
     {{0, 10}, {3, 13}},
     [](KeySeries& s, std::vector<TableRow>&, int n, WriteLog& log) { ShiftCycle(s, n, false, log); },
     {{0, 13}, {1, 10}, {2, 11}, {3, 12}}},
};

}  // namespace

TEST(KeyPositionTable, RowEditsFollowTheKeyPositionRule) {
  for (const TableCase& c : kCases) {
    SCOPED_TRACE(c.name);
    SeriesFixture f(c.n, c.keys);
    WriteLog log;
    f.Series().Fill(c.n);
    std::vector<TableRow> rows;
    Reload(f.Series(), rows, c.n, log);
    c.edit(f.Series(), rows, c.n, log);
    EXPECT_EQ(f.Keys(), c.want);
    EXPECT_TRUE(log.Ok());
  }
}

TEST(KeyPositionTable, FilledPositionsLieOnTheLinesBetweenKeys) {
  SeriesFixture f(7);
  WriteLog log;
  StoreRows(f.Series(), 7, Typed({{"1", "10"}, {"4", "40"}}), Metres(), PositionRule::Lenient, log);
  const double want[] = {10, 10, 20, 30, 40, 40, 40};
  for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(f.Value(i), want[i]) << i;
  const auto rows = LoadRows(f.Series(), 7, Metres(), FewKeys::EndRows, log);
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].position, "1");
  EXPECT_EQ((*rows)[1].value, "40.000");
}

TEST(KeyPositionTable, TooFewKeysFollowTheWindowsRule) {
  // One key: the arguments window shows it alone, the working-time window shows both ends,
  // the intermediate windows keep their rows; with none the two ends are made keys.
  {
    SeriesFixture f(5, {{2, 3}});
    WriteLog log;
    f.Series().Fill(5);
    EXPECT_EQ(LoadRows(f.Series(), 5, Metres(), FewKeys::EndRows, log)->size(), 1u);
    const auto kept = LoadRows(f.Series(), 5, Metres(), FewKeys::Keep, log);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->size(), 1u);
    EXPECT_EQ(LoadRows(f.Series(), 5, Metres(), FewKeys::EndRowsBelowTwo, log)->size(), 2u);
    EXPECT_EQ(f.Keys(), (std::vector<Key>{{0, 3}, {4, 3}}));
  }
  {
    SeriesFixture f(5);
    WriteLog log;
    EXPECT_FALSE(LoadRows(f.Series(), 5, Metres(), FewKeys::Keep, log).has_value());
    EXPECT_TRUE(f.Keys().empty());
  }
}

TEST(KeyPositionTable, ValuesKeepTheirStoredDigitsThroughRefreshes) {
  // Degrees shown with two digits: 12.3456 typed shows as 12.35 and stays 12.3456 / factor
  // however often the table is written back and shown again.
  ValueScale degrees;
  degrees.factor = 57.29577951308232;
  degrees.quantity = 1;
  SeriesFixture f(3);
  WriteLog log;
  StoreRows(f.Series(), 3, Typed({{"0", "12,3456"}, {"2", "0.1"}}), degrees, PositionRule::Lenient, log);
  const double typed = f.Value(0);
  EXPECT_EQ(typed, 12.3456 / degrees.factor);
  for (int round = 0; round < 3; ++round) {
    auto rows = *LoadRows(f.Series(), 3, degrees, FewKeys::EndRows, log);
    EXPECT_EQ(rows[0].value, "12.35");
    EXPECT_EQ(rows[1].value, "0.10");
    StoreRows(f.Series(), 3, rows, degrees, PositionRule::Lenient, log);
    EXPECT_EQ(f.Value(0), typed) << "round " << round;
  }
  // A value typed over the shown text is read afresh.
  auto rows = *LoadRows(f.Series(), 3, degrees, FewKeys::EndRows, log);
  rows[0].value = "12.35";
  rows[1].value = "12.35";
  StoreRows(f.Series(), 3, rows, degrees, PositionRule::Lenient, log);
  EXPECT_EQ(f.Value(2), 12.35 / degrees.factor);
  EXPECT_TRUE(log.Ok());
}

TEST(KeyPositionTable, BlankRowListsNoPosition) {
  SeriesFixture f(5, {{0, 1}, {4, 2}});
  WriteLog log;
  StoreRows(f.Series(), 5, Typed({{"", ""}, {"3", "7"}, {" ", "  "}}), Metres(), PositionRule::Whole, log);
  EXPECT_EQ(f.Keys(), (std::vector<Key>{{3, 7}}));
  EXPECT_TRUE(log.Ok());
}

TEST(KeyPositionTable, WholePositionsRefuseFractionsBeforeAnythingIsWritten) {
  SeriesFixture f(5, {{0, 1}, {4, 2}});
  WriteLog log;
  for (const char* text : {"2.5", "", "x"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(StoreRows(f.Series(), 5, Typed({{"1", "7"}, {text, "8"}}), Metres(), PositionRule::Whole, log),
                 ConversionError);
    EXPECT_EQ(f.Keys(), (std::vector<Key>{{0, 1}, {4, 2}}));
  }
  StoreRows(f.Series(), 5, Typed({{"2,0", "8"}}), Metres(), PositionRule::Whole, log);
  EXPECT_EQ(f.Keys(), (std::vector<Key>{{2, 8}}));
  // A value that is not a number stops the write as well.
  EXPECT_THROW(StoreRows(f.Series(), 5, Typed({{"1", "7"}, {"3", "1+2+3"}}), Metres(), PositionRule::Lenient, log),
               ConversionError);
  EXPECT_EQ(f.Keys(), (std::vector<Key>{{2, 8}}));
}

TEST(KeyPositionTable, AFileThatCannotBeWrittenIsLogged) {
  SeriesFixture f(3, {{0, 1}, {2, 1}});
  // The file is closed and replaced by a folder: no open and no write can succeed.
  ArgRecOpen(f.Store(), f.Record(), SeriesClose);
  std::filesystem::remove(f.Folder() / "law.a0");
  std::filesystem::create_directory(f.Folder() / "law.a0");
  WriteLog log;
  StoreRows(f.Series(), 3, Typed({{"1", "5"}}), Metres(), PositionRule::Lenient, log);
  ASSERT_EQ(log.Files().size(), 1u);
  EXPECT_EQ(log.Files()[0], (f.Folder() / "law.a0").string());
}

// A closing table writes what it can read: a refused cell goes back to what the table showed
// in it, so its key keeps the value last accepted; the other rows are written as typed.
TEST(KeyPositionTable, ClosingPutsRefusedCellsBackToWhatTheTableShowed) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> cells;  // the grid's texts, row for row
    std::vector<Key> want;
    std::size_t refused;  // texts the close drops
  };
  // The table showed positions 0, 2 and 4 with 1, 2 and 3; a fourth row was pasted in.
  const Case cases[] = {
      {"a value of letters", {{"0", "xyz"}, {"2", "5"}, {"4", "3.000"}}, {{0, 1}, {2, 5}, {4, 3}}, 1},
      {"a position of letters", {{"0", "1.000"}, {"xyz", "5"}, {"4", "3.000"}}, {{0, 1}, {2, 5}, {4, 3}}, 1},
      {"both cells of a row", {{"0", "1.000"}, {"2", "7"}, {"xyz", "abc"}}, {{0, 1}, {2, 7}, {4, 3}}, 2},
      {"a pasted row of letters",
       {{"0", "1.000"}, {"2", "2.000"}, {"4", "3.000"}, {"3", "xyz"}},
       {{0, 1}, {2, 2}, {4, 3}},
       1},
      {"a blank row", {{"0", "1.000"}, {"", ""}, {"4", "6"}}, {{0, 1}, {4, 6}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeriesFixture f(5, {{0, 1}, {2, 2}, {4, 3}});
    WriteLog log;
    std::vector<TableRow> origins = *LoadRows(f.Series(), 5, Metres(), FewKeys::EndRows, log);
    origins.push_back(TableRow::Typed("3", "xyz"));
    std::vector<TableRow> rows;
    for (std::size_t r = 0; r < c.cells.size(); ++r) {
      TableRow row = r < origins.size() ? origins[r] : TableRow{};
      row.position = c.cells[r].first;
      row.value = c.cells[r].second;
      rows.push_back(row);
    }
    std::vector<std::string> dropped;
    const auto kept = RowsKeepingShown(rows, origins, Metres(), PositionRule::Whole, [&](const ConversionError& e) {
      dropped.emplace_back(e.what());
      return true;
    });
    EXPECT_EQ(dropped.size(), c.refused);
    StoreRows(f.Series(), 5, kept, Metres(), PositionRule::Whole, log);
    EXPECT_EQ(f.Keys(), c.want);
    EXPECT_TRUE(log.Ok());
  }
}

TEST(KeyPositionTable, ARefusalTheCloseMayNotDropIsThrown) {
  SeriesFixture f(5, {{0, 1}, {4, 3}});
  WriteLog log;
  const std::vector<TableRow> origins = *LoadRows(f.Series(), 5, Metres(), FewKeys::EndRows, log);
  std::vector<TableRow> rows = origins;
  rows[0].value = "xyz";
  EXPECT_THROW(
      RowsKeepingShown(rows, origins, Metres(), PositionRule::Lenient, [](const ConversionError&) { return false; }),
      ConversionError);
}
