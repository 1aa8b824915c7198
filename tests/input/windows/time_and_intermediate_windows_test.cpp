// The working-time windows and the windows of the intermediate positions, driven through
// their controls.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>

#include "input/windows/argument_dop.h"
#include "input/windows/time_mod.h"
#include "input/windows/time_mod_dop.h"
#include "platform/speed_button.h"
#include "texts/program_text.h"
#include "window_fixture.h"

using velt_test::Key;

namespace {

void ExpectKeysNear(const std::vector<Key>& got, const std::vector<Key>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].position, want[i].position);
    EXPECT_NEAR(got[i].value, want[i].value, 1e-12) << "at " << got[i].position;
  }
}

}  // namespace

class TimeWindowTest : public InputWindowTest {
 protected:
  MODEL& M() { return doc_->Model; }
};

TEST_F(TimeWindowTest, PeriodAndSpeed) {
  SetKeys(M().TimeArg, 37, {{0, 0}, {36, 0.5}});
  auto* w = Open<TTime_Mod>(ChildWindowId::TimeMod);
  EXPECT_EQ(w->objectName(), "TTime_Mod");
  EXPECT_EQ(w->Edit19->Text(), "120");
  // The heading is the same words in Russian and English.
  EXPECT_EQ(w->DG_ARG->Cell(1, 0), " time, " + TimeUnitName(M().Units, state_.LangEnglish));

  // 60 rpm from a first time of 0.2 s: the cycle ends one second later.
  TypeIntoCell(w->DG_ARG, 1, 1, "0,2");
  TypeIntoCell(w->DG_ARG, 1, 2, "0.7");
  Click(w->Button_ReView);
  EXPECT_EQ(w->Edit19->Text(), "120");
  TypeInto(w->Edit19, "60", w->DG_ARG);
  Click(w->Button2);
  ExpectKeysNear(Keys(M().TimeArg, 37), {{0, 0.2}, {36, 1.2}});
  EXPECT_EQ(GridCells(w->DG_ARG).back().second, FormatByQuantity(M().Units, 8, 1.2));
  Click(w->Button1);
  EXPECT_EQ(w->Edit19->Text(), "60");

  // A speed of nothing changes nothing.
  TypeInto(w->Edit19, "0", w->DG_ARG);
  Click(w->Button2);
  ExpectKeysNear(Keys(M().TimeArg, 37), {{0, 0.2}, {36, 1.2}});
}

TEST_F(TimeWindowTest, OneKeyShowsBothEndsAndAddingAtTheEndInsertsTheOneBefore) {
  SetKeys(M().TimeArg, 37, {{0, 0.25}});
  auto* w = Open<TTime_Mod>(ChildWindowId::TimeMod);
  EXPECT_EQ(GridCells(w->DG_ARG).size(), 2u);
  ExpectKeysNear(Keys(M().TimeArg, 37), {{0, 0.25}, {36, 0.25}});
  w->DG_ARG->SetCurrentCell(1, 2);
  Click(w->Add_arg);
  ExpectKeysNear(Keys(M().TimeArg, 37), {{0, 0.25}, {35, 0.25}, {36, 0.25}});

  // The picture of the law.
  Click(w->PictureButton);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(program_.ReportDir) / "Time_peroid.bmp"));
  EXPECT_EQ(w->PictureButton->Caption(), "Сохранить в файл Time_peroid.bmp");
}

// "Отменить" undoes nothing: the time typed and written by the cell's exit stays.
TEST_F(TimeWindowTest, CancelKeepsTheTimesWritten) {
  SetKeys(M().TimeArg, 37, {{0, 0}, {36, 1}});
  auto* w = Open<TTime_Mod>(ChildWindowId::TimeMod);
  TypeIntoCell(w->DG_ARG, 1, 2, "3");
  ExpectKeysNear(Keys(M().TimeArg, 37), {{0, 0}, {36, 3}});
  Click(w->Esc_arg);
  ExpectKeysNear(Keys(M().TimeArg, 37), {{0, 0}, {36, 3}});
  EXPECT_EQ(state_.TimeModOpen, 0);
}

TEST_F(TimeWindowTest, IntermediateTimeKeepsASingleKeyAndItsHeadingInTheWindowLanguage) {
  MODEL& d = doc_->Model_dop;
  d.Units.TimeUnit = 2;  // minutes
  SetKeys(d.TimeArg, d.PositionCount, {{3, 30}});
  for (int language : {0, 1}) {
    state_.LangEnglish = language;
    auto* w = Open<TTime_Mod_dop>(ChildWindowId::TimeModDop);
    EXPECT_EQ(w->Caption(), Text(22) + Text(2116));
    // The unit in the window's language: the short text in Russian, the name in English.
    EXPECT_EQ(w->DG_ARG->Cell(1, 0), std::string(" Time, ") + (language == 0 ? "мин  " : "min ") + " ");
    EXPECT_EQ(GridCells(w->DG_ARG), (std::vector<std::pair<std::string, std::string>>{{"3", "0.5000"}}));
    EXPECT_EQ(w->Edit19->Text(), "1");  // not touched by filling the grid
    EXPECT_EQ(w->PictureButton, nullptr);
    ExpectTextsFit(w);
    w->Close();
    ProcessPendingEvents();
  }
}

class IntermediateArgumentsTest : public InputWindowTest {
 protected:
  MODEL& D() { return doc_->Model_dop; }
};

TEST_F(IntermediateArgumentsTest, CountsAreWholeNumbersWithinTwoHundredPositions) {
  D().WithoutZeroPosition = 1;
  auto* w = Open<TArgument_dop>(ChildWindowId::ArgumentDop);
  EXPECT_EQ(w->objectName(), "TArgument_dop");
  EXPECT_EQ(w->Caption(), Text(27) + Text(2116));
  DialogScript::Push(DialogAnswer::Ok());  // the box of the count cut to 199
  TypeInto(w->NPOL_E, "250", w->DG_ARG);
  EXPECT_EQ(D().PositionCount, 200);
  EXPECT_EQ(w->NPOL_E->Text(), "199");
  DialogScript::Reset();

  // A count that is not a whole number stops with the conversion error.
  DialogScript::Push(DialogAnswer::Ok());
  TypeInto(w->NPOL_E, "12.5", w->DG_ARG);
  ASSERT_EQ(DialogScript::Asked().size(), 1u);
  EXPECT_EQ(DialogScript::Asked()[0].text, LangText(0, ProgramMessage::NotAnInteger, {"12.5"}));
  EXPECT_EQ(D().PositionCount, 200);
  TypeInto(w->NPOL_E, "199", w->DG_ARG);
  Click(w->Save_arg);
  EXPECT_EQ(state_.ArgumentDopOpen, 0);
}

TEST_F(IntermediateArgumentsTest, APositionThatIsNotWholeIsRefusedThenDroppedAtTheClose) {
  SetKeys(D().Args[0], D().PositionCount, {{0, 0}, {10, 0.5}});
  auto* w = Open<TArgument_dop>(ChildWindowId::ArgumentDop);
  EXPECT_EQ(w->DG_ARG->Cell(1, 0), " α, " + AngleUnitText(D().Units) + " ");
  const auto before = Keys(D().Args[0], D().PositionCount);
  w->DG_ARG->SetCell(0, 2, "2.5");
  DialogScript::Push(DialogAnswer::Ok());
  Click(w->Button_ReView);
  ASSERT_EQ(DialogScript::Asked().size(), 1u);
  EXPECT_EQ(DialogScript::Asked()[0].kind, DialogKind::Error);
  EXPECT_EQ(Keys(D().Args[0], D().PositionCount), before);

  // "2,0" is a whole position.
  w->DG_ARG->SetCell(0, 2, "2,0");
  Click(w->Button_ReView);
  ExpectKeysNear(Keys(D().Args[0], D().PositionCount), {{0, 0}, {2, 0.5}});

  // A refused position never keeps the window open: the close drops it with no second box,
  // and its key stays where it was.
  w->DG_ARG->SetCell(0, 2, "2.5");
  DialogScript::Push(DialogAnswer::Ok());
  Click(w->Button_ReView);
  ASSERT_EQ(DialogScript::Asked().size(), 2u);
  EXPECT_TRUE(w->Close());
  ProcessPendingEvents();
  EXPECT_EQ(DialogScript::Asked().size(), 2u);
  EXPECT_EQ(state_.ArgumentDopOpen, 0);
  ExpectKeysNear(Keys(D().Args[0], D().PositionCount), {{0, 0}, {2, 0.5}});
}

TEST_F(IntermediateArgumentsTest, StepsShowTheirPictureNameAndTextsFit) {
  D().ArgCount = 2;
  for (int language : {0, 1}) {
    state_.LangEnglish = language;
    auto* w = Open<TArgument_dop>(ChildWindowId::ArgumentDop);
    Click(w->increase_tek);
    EXPECT_EQ(w->PictureButton->Caption(), Text(2115) + "Arg_dop2.bmp");
    ExpectTextsFit(w);
    Click(w->PictureButton);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(program_.ReportDir) / "Arg_dop2.bmp"));
    w->Close();
    ProcessPendingEvents();
  }
}

TEST_F(IntermediateArgumentsTest, WindowsOpenedOneAfterAnotherLieWhollyInTheArea) {
  auto* args = Open<TArgument_dop>(ChildWindowId::ArgumentDop);
  auto* time = Open<TTime_Mod_dop>(ChildWindowId::TimeModDop);
  const QRect area = frame_->Area()->viewport()->rect();
  for (MdiChildForm* w : {static_cast<MdiChildForm*>(args), static_cast<MdiChildForm*>(time)}) {
    const QRect at = w->SubWindow()->geometry();
    EXPECT_TRUE(area.contains(at)) << w->objectName().toStdString() << " at " << at.x() << "," << at.y() << " "
                                   << at.width() << "x" << at.height();
  }
}
