// The count of positions typed in the arguments window moves every series of values per
// position with it: a force or a moment typed before the change keeps its law at the
// proportional positions, one put in use after it has every position of the new cycle, and a
// table window open meanwhile shows the moved law and writes nothing of the old count. The
// reduced loads computed over the cycle then read every position.
#include <QTest>
#include <cstring>
#include <string>
#include <vector>

#include "input/windows/arguments_window.h"
#include "input/windows/fields_world.h"
#include "input/windows/force_mod.h"
#include "input/windows/moments_mod.h"
#include "model/series.h"
#include "platform/dialogs.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/string_grid.h"
#include "tests/input/windows/program_windows_test.h"

namespace {

enum class Load { Force, Moment, Element };

// A law typed as a user does: 100 at position 0, 200 at the last, and 400 at the row "+" adds
// between them (the middle position). `at` lists positions of the cycle the law ends with and
// the values there, worked out by hand: the keys placed at (i * (n - 1) / (m - 1)) of the new
// count n and linear between them.
struct Case {
  const char* what;
  Load load;
  std::vector<int> counts;  // the counts typed in the arguments window, in order
  int typedAfter;           // how many counts are typed before the law (0: the law comes first)
  bool tableOpen;           // the load's window stays open while the counts change
  std::vector<std::pair<int, double>> at;
  std::vector<std::string> keyRows;  // the positions the table lists at the end
};

// clang-format off
const Case kCases[] = {
    // 37 -> 73: the middle key 18 goes to 36; 250 halfway up, 300 halfway down.
    {"a force typed before the cycle grows", Load::Force, {73}, 0, false,
     {{18, 250}, {36, 400}, {54, 300}, {72, 200}}, {"0", "36", "72"}},
    {"a moment put in use after the cycle grew", Load::Moment, {73}, 1, false,
     {{18, 250}, {36, 400}, {54, 300}, {72, 200}}, {"0", "36", "72"}},
    // 37 -> 50, a step of 49/36: key 18 goes to 24 (24.5 cut); 100 + 300 * 12/24 at 12, and
    // 400 - 200 * 13/25 at 37.
    {"a force when the count does not divide evenly", Load::Force, {50}, 0, false,
     {{12, 250}, {24, 400}, {37, 296}, {49, 200}}, {"0", "24", "49"}},
    {"a moment typed at 73 as the cycle goes back to 37", Load::Moment, {73, 37}, 1, false,
     {{9, 250}, {18, 400}, {27, 300}, {36, 200}}, {"0", "18", "36"}},
    // There and back with the table open: 18 -> 36 -> 18.
    {"a force there and back with its table open", Load::Force, {73, 37}, 0, true,
     {{9, 250}, {18, 400}, {27, 300}, {36, 200}}, {"0", "18", "36"}},
    {"a moment with its table open as the cycle grows unevenly", Load::Moment, {50}, 0, true,
     {{12, 250}, {24, 400}, {37, 296}, {49, 200}}, {"0", "24", "49"}},
    {"an element's law as the cycle grows", Load::Element, {73}, 0, false,
     {{18, 250}, {36, 400}, {54, 300}, {72, 200}}, {"0", "36", "72"}},
    {"an element's law there and back with its window open", Load::Element, {73, 37}, 0, true,
     {{9, 250}, {18, 400}, {27, 300}, {36, 200}}, {"0", "18", "36"}},
};
// clang-format on

void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

}  // namespace

class PositionCountTest : public ProgramWindowsTest {
 protected:
  void SetUp() override {
    ProgramWindowsTest::SetUp();
    OpenExampleCopy("four_bar");
    ASSERT_EQ(Model().PositionCount, 37);
    ASSERT_EQ(Model().Loads.ForceCount, 0);
    ASSERT_EQ(Model().Loads.MomentCount, 0);
    Main().RefreshCommands();
  }

  MODEL& Model() { return Main().Document().Model; }

  static std::vector<std::string> KeyRows(ValueTableWindow* table) {
    std::vector<std::string> rows;
    for (int r = 1; r < table->DG_ARG->RowCount(); ++r) rows.push_back(table->DG_ARG->Cell(0, r));
    return rows;
  }

  static ChildWindowId WindowOf(Load load) {
    return load == Load::Force    ? ChildWindowId::ForceMod
           : load == Load::Moment ? ChildWindowId::MomentsMod
                                  : ChildWindowId::FieldsWorld;
  }

  // The load's window, opened through its tool button (the elements' through their menu
  // command) when it is not open.
  ValueTableWindow* LoadWindow(Load load) {
    if (!OpenWindow(WindowOf(load))) {
      if (load == Load::Element)
        Main().OpenClick(ChildWindowId::FieldsWorld);
      else
        Press(load == Load::Force ? "Force_Mod1" : "Moment_Model");
    }
    return dynamic_cast<ValueTableWindow*>(OpenWindow(WindowOf(load)));
  }

  // Closed as a user closes it: its tool button, or the elements' "Сохранить".
  void CloseLoadWindow(Load load) {
    if (!OpenWindow(WindowOf(load))) return;
    if (load == Load::Element)
      QTest::mouseClick(LoadWindow(load)->Save_arg, Qt::LeftButton);
    else
      Press(load == Load::Force ? "Force_Mod1" : "Moment_Model");
    ProcessPendingEvents();
    ASSERT_EQ(OpenWindow(WindowOf(load)), nullptr);
  }

  // One load in use, on the coupler (a force) or the rocker (a moment), with the law of Case.
  void TypeLaw(Load load) {
    ValueTableWindow* table = LoadWindow(load);
    ASSERT_NE(table, nullptr);
    if (load != Load::Element) {
      Edit* count =
          load == Load::Force ? static_cast<TForce_Mod*>(table)->N_FORCE : static_cast<TMoments_Mod*>(table)->N_MOMENT;
      Edit* vector =
          load == Load::Force ? static_cast<TForce_Mod*>(table)->N_vect : static_cast<TMoments_Mod*>(table)->N_vect;
      TypeInto(count, "1", table->Save_arg);
      TypeInto(vector, load == Load::Force ? "2" : "3", count);
    }
    TypeIntoCell(table, 1, "100");
    TypeIntoCell(table, 2, "200");
    table->DG_ARG->SetCurrentCell(1, 1);
    QTest::mouseClick(table->Add_arg, Qt::LeftButton);
    ProcessPendingEvents();
    const int last = Model().PositionCount - 1;
    ASSERT_EQ(KeyRows(table), (std::vector<std::string>{"0", std::to_string(last / 2), std::to_string(last)}));
    TypeIntoCell(table, 2, "400");
  }

  void TypeCount(int count) {
    Press("Arg_Model");
    auto* args = dynamic_cast<ArgumentsWindow*>(OpenWindow(ChildWindowId::ArgumentMod));
    ASSERT_NE(args, nullptr);
    TypeInto(args->NPOL_E, std::to_string(count - (Model().WithoutZeroPosition == 1 ? 1 : 0)), args->DG_ARG);
    ASSERT_EQ(Model().PositionCount, count);
    Press("Arg_Model");  // closed again
  }

  // The file of the load's law: force 1, moment 1, element 1.
  static std::string FileOf(Load load) {
    return load == Load::Force ? "four_bar.f0" : load == Load::Moment ? "four_bar.m0" : "0.fw";
  }

  // The keys and values of a law file: the positions whose key flag is set.
  std::vector<std::pair<int, double>> KeysOf(const std::string& file) {
    std::string bytes;
    EXPECT_TRUE(Main().Document().Series().FileBytes(file, bytes));
    std::vector<std::pair<int, double>> keys;
    for (std::size_t at = 0; at + kSeriesRecordSize <= bytes.size(); at += kSeriesRecordSize) {
      int32_t flag = 0;
      double value = 0;
      std::memcpy(&flag, bytes.data() + at, sizeof flag);
      std::memcpy(&value, bytes.data() + at + 4, sizeof value);
      if (flag) keys.emplace_back(static_cast<int>(at / kSeriesRecordSize), value);
    }
    return keys;
  }
};

class PositionCountMovesEverySeries : public PositionCountTest, public ::testing::WithParamInterface<Case> {};

TEST_P(PositionCountMovesEverySeries, TheLawMovesAndEveryPositionIsRead) {
  const Case& c = GetParam();
  for (std::size_t k = 0; k < c.counts.size(); ++k) {
    if (static_cast<int>(k) == c.typedAfter) TypeLaw(c.load);
    if (!c.tableOpen) CloseLoadWindow(c.load);
    TypeCount(c.counts[k]);
    if (c.tableOpen) {
      // The open table shows the law moved, and its "Обновить" keeps it so.
      ValueTableWindow* table = LoadWindow(c.load);
      ASSERT_NE(table, nullptr);
      const int last = c.counts[k] - 1;
      EXPECT_EQ(KeyRows(table).back(), std::to_string(last)) << "the table shows the old count";
      QTest::mouseClick(table->Button_ReView, Qt::LeftButton);
      ProcessPendingEvents();
    }
  }
  if (c.typedAfter >= static_cast<int>(c.counts.size())) TypeLaw(c.load);
  ASSERT_FALSE(HasFatalFailure());

  ValueTableWindow* table = LoadWindow(c.load);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(KeyRows(table), c.keyRows);
  CloseLoadWindow(c.load);  // its close writes what it shows

  // The file holds a record for each position of the cycle, and no more.
  std::string bytes;
  ASSERT_TRUE(Main().Document().Series().FileBytes(FileOf(c.load), bytes));
  ASSERT_EQ(bytes.size(), std::size_t(kSeriesRecordSize) * Model().PositionCount);
  for (auto [position, value] : c.at) {
    double read = 0;
    std::memcpy(&read, bytes.data() + std::size_t(kSeriesRecordSize) * position + 4, sizeof read);
    EXPECT_NEAR(read, value, 1e-9) << "position " << position;
  }

  // The reduced loads over the cycle read the load at every position.
  Press("Din_1");
  ASSERT_NE(OpenWindow(ChildWindowId::ModEng), nullptr);
  const std::string status = Main().StatusText(0);
  EXPECT_EQ(status.find("не прочитан"), std::string::npos) << status;
  EXPECT_EQ(status.find("Ошибок"), std::string::npos) << status;
}

INSTANTIATE_TEST_SUITE_P(Cases, PositionCountMovesEverySeries, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::to_string(info.index); });

// Going from 73 positions down to 50 places the force's key at 36 nowhere (a step of 49/72
// never lands within 0.4 of a new position after the first). The arguments window names the
// force and the key before anything moves: "No" keeps the count and the law; "Yes" moves it,
// the law then linear from its first value to its last.
TEST_F(PositionCountTest, ASmallerCountThatLosesKeyPositionsAsksFirst) {
  TypeCount(73);
  TypeLaw(Load::Force);
  CloseLoadWindow(Load::Force);
  const std::vector<std::pair<int, double>> typed = {{0, 100}, {36, 400}, {72, 200}};
  ASSERT_EQ(KeysOf("four_bar.f0"), typed);

  Press("Arg_Model");
  auto* args = dynamic_cast<ArgumentsWindow*>(OpenWindow(ChildWindowId::ArgumentMod));
  ASSERT_NE(args, nullptr);
  const int shownLess = Model().WithoutZeroPosition == 1 ? 1 : 0;
  DialogScript::Push(DialogAnswer::No());
  TypeInto(args->NPOL_E, std::to_string(50 - shownLess), args->DG_ARG);
  ASSERT_EQ(DialogScript::Asked().size(), 1u);
  const std::string asked = DialogScript::Asked()[0].text;
  EXPECT_NE(asked.find("four_bar.f0: 36"), std::string::npos) << asked;
  EXPECT_EQ(asked.find("four_bar.a0"), std::string::npos) << "a series that loses no key is named: " << asked;
  EXPECT_EQ(Model().PositionCount, 73);
  EXPECT_EQ(args->NPOL_E->Text(), std::to_string(73 - shownLess));
  EXPECT_EQ(KeysOf("four_bar.f0"), typed);

  DialogScript::Push(DialogAnswer::Yes());
  TypeInto(args->NPOL_E, std::to_string(50 - shownLess), args->DG_ARG);
  EXPECT_EQ(DialogScript::Asked().size(), 2u);
  EXPECT_EQ(Model().PositionCount, 50);
  EXPECT_EQ(KeysOf("four_bar.f0"), (std::vector<std::pair<int, double>>{{0, 100}, {49, 200}}));
  Press("Arg_Model");
}
