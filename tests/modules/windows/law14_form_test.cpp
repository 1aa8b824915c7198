// The piston-law window: a law typed in and transferred becomes the model's positions, time
// and three arguments; a law that asks for nothing or for impossible positions changes
// nothing and says so; its file lies in the model folder; the window stays above the
// program's windows only.
#include "model/cp1251.h"
#include "model/units.h"
#include "module_window_support.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "tests/support/window_layers.h"

namespace {

namespace fs = std::filesystem;

class Law14FormTest : public ModuleWindowTest {
 protected:
  TLaw14_form* Open() { return OpenFromMenu<TLaw14_form>("Law_L14", ChildWindowId::Law14Form); }

  void TypeLaw(TLaw14_form* w, const std::string& n, const std::string& to) {
    Enter(w->Edit1, n, w->Edit2);
    Enter(w->Edit2, "4", w->Edit3);
    Enter(w->Edit3, "100", w->Edit4);  // mm
    Enter(w->Edit4, "200", w->Edit5);
    Enter(w->Edit5, to, w->Edit6);
    Enter(w->Edit6, "0", w->Edit1);
  }
};

// A tool window of the main window with only a minimise button: it stays above the
// program's windows, never above other programs'.
TEST_F(Law14FormTest, StaysAboveTheMainWindowOnlyWithAMinimiseButton) {
  TLaw14_form* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(velt_test::StaysAboveOwnerOnly(w, &Main()));
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(Law14FormTest, TransferredLawBecomesThePositionsTimeAndArgumentsOfTheModel) {
  OpenExample("crank_slider");
  Doc().Model.Units.LengthUnit = 0;  // mm
  Doc().Model.WithoutZeroPosition = 0;
  TLaw14_form* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Label3->Caption(), " Ход поршня (So), мм ");
  TypeLaw(w, "11", "2");
  Click(w->L14_VELT);
  EXPECT_EQ(w->Label0->Caption(), " Произведена переброска данных в ВЕЛТ ");
  EXPECT_EQ(Messages(), 0) << LastMessage();
  MODEL& m = Doc().Model;
  ASSERT_EQ(m.PositionCount, 11);
  ASSERT_EQ(m.ArgCount, 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(m.Args[k].VectorNo, 4);
  Doc().CloseAllSeries();
  const auto length = modfix::ReadSeriesFile(Doc().PathOf(GetFixedText(m.Args[0].FileName)));
  ASSERT_GE(length.size(), 11u);
  EXPECT_NEAR(length[0].Value, 0.2, 1e-12);
  EXPECT_NEAR(length[5].Value, 0.25, 1e-12);
  EXPECT_NEAR(length[10].Value, 0.3, 1e-12);
  const auto time = modfix::ReadSeriesFile(Doc().PathOf(GetFixedText(m.TimeArg.FileName)));
  ASSERT_GE(time.size(), 11u);
  EXPECT_NEAR(time[10].Value, 2.0, 1e-12);
  ExpectTextsFit(w);
}

TEST_F(Law14FormTest, LawThatAsksForNothingOrForImpossiblePositionsLeavesTheModelAndSaysSo) {
  OpenExample("crank_slider");
  const int positions = Doc().Model.PositionCount;
  TLaw14_form* w = Open();
  ASSERT_NE(w, nullptr);
  TypeLaw(w, "11", "0");
  Click(w->L14_VELT);
  EXPECT_EQ(w->Label0->Caption(), "Время работы to равно нулю: модель не изменена");
  EXPECT_EQ(Doc().Model.PositionCount, positions);
  for (const char* n : {"0", "800"}) {
    SCOPED_TRACE(n);
    TypeLaw(w, n, "2");
    DialogScript::Push(DialogAnswer::Ok());
    Click(w->L14_VELT);
    EXPECT_NE(LastMessage().find("Число расчетных положений"), std::string::npos) << LastMessage();
    EXPECT_EQ(Doc().Model.PositionCount, positions);
  }
  // A count that is no whole number stops the command.
  TypeLaw(w, "1.5", "2");
  DialogScript::Push(DialogAnswer::Ok());
  Click(w->L14_VELT);
  EXPECT_NE(LastMessage().find("1.5"), std::string::npos) << LastMessage();
  EXPECT_EQ(Doc().Model.PositionCount, positions);
}

TEST_F(Law14FormTest, LawFileAndPrintoutLieInTheModelFolder) {
  const fs::path folder = OpenExample("crank_slider");
  const fs::path cwd = fs::current_path();
  const fs::path elsewhere = home_ / "elsewhere";
  fs::create_directories(elsewhere);
  TLaw14_form* w = Open();
  ASSERT_NE(w, nullptr);
  DialogScript::Push(DialogAnswer::File((elsewhere / "law.l14").string()));
  DialogScript::Push(DialogAnswer::Yes());
  Click(w->Button1);
  EXPECT_EQ(w->Label0->Caption(), "Открыт файл: law.l14");
  ASSERT_TRUE(fs::exists(folder / "law.l14"));
  EXPECT_EQ(fs::file_size(folder / "law.l14"), 40u);
  TypeLaw(w, "11", "2");
  Click(w->Save_arg);
  EXPECT_EQ(w->Label0->Caption(), "Записан файл: law.l14");
  Law_14 read{};
  std::string error;
  ASSERT_EQ(ReadLaw14File(SeriesStore(), (folder / "law.l14").string(), read, error), RecordFileRead::Ok) << error;
  EXPECT_EQ(read.PositionCount, 11);
  EXPECT_EQ(double{read.WorkingTime}, 2.0);
  Click(w->btnPrinterSetup);
  EXPECT_TRUE(fs::exists(folder / "l14_out.l14"));
  EXPECT_TRUE(fs::is_empty(elsewhere));
  EXPECT_EQ(fs::current_path(), cwd);
  // The base name outlives the window.
  Click(w->Esc_arg);
  EXPECT_EQ(State().Law14FormOpen, 0);
  EXPECT_EQ(State().Law14BaseName, "law");
}

}  // namespace
