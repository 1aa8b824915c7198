// The compressor window and the dynamics-analysis window that carries the same machinery:
// the resulting force kept in step with the bore, ratio and pressure, the transfer written
// in newtons whatever the force unit shown, and the diagram file of 484 bytes.
#include <algorithm>
#include <cmath>

#include "model/cp1251.h"
#include "model/text_utils.h"
#include "model/units.h"
#include "module_window_support.h"
#include "modules/windows/adin_form.h"
#include "modules/windows/compressor_form.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"

namespace {

namespace fs = std::filesystem;

// Edits go into the window's Set, where the checks read them at full precision; Shown gives the
// same figure as a number from the text, which is rounded, hence the wider tolerances.
class CompressorFormTest : public ModuleWindowTest {
 protected:
  TCompressor_form* Open() { return OpenFromMenu<TCompressor_form>("Law_Compress", ChildWindowId::CompressorForm); }
  static double Shown(const Edit* e) { return ParseNumber(e->Text(), 0); }
};

TEST_F(CompressorFormTest, ForceFollowsTheBoreRatioAndPressureAndTheRatioFollowsTheForce) {
  OpenExample("crank_slider");
  TCompressor_form* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Edit9->Text(), "66");
  EXPECT_EQ(w->Edit10->Text(), "25");
  Enter(w->Edit5, "0.1", w->Edit6);
  Enter(w->Edit6, "8", w->Edit7);
  Enter(w->Edit7, "101000", w->Edit2);
  // Force is pressure times ratio times piston area: the area for 0.1 m is 0.007854 m^2, so 101000
  // * 0.007854 = 793.25 N, and 8 times that is 6346 N.
  EXPECT_NEAR(Shown(w->Edit8), 6346.0, 0.05);
  // The reverse way: 793.25 N over the 793.25 N of ratio 1 gives 1. The decimal comma is accepted
  // as well as the point.
  Enter(w->Edit8, "793,25", w->Edit2);
  EXPECT_NEAR(double{w->Set.Diagrams[0].CompressionRatio}, 1.0, 1e-4);
  EXPECT_NEAR(Shown(w->Edit6), 1.0, 1e-4);
  // A zero bore: no ratio gives a force, the ratio stays.
  Enter(w->Edit5, "0", w->Edit2);
  Enter(w->Edit8, "500", w->Edit2);
  // The ratio is the force divided by pressure times area, and the area is now 0. The last good
  // ratio has to survive, and no infinity may reach the text of the edit.
  EXPECT_NEAR(double{w->Set.Diagrams[0].CompressionRatio}, 1.0, 1e-4);
  EXPECT_TRUE(std::isfinite(Shown(w->Edit6)));
  ExpectTextsFit(w);
  EXPECT_TRUE(HasDrawing(w->Scheme));
}

// Shown in kilograms-force, written in newtons: both ends of the diagram.
TEST_F(CompressorFormTest, TransferWritesTheForceInNewtonsWhateverTheUnitShown) {
  OpenExample("crank_slider");
  Doc().Model.Units.ForceUnit = 1;  // kgf
  TCompressor_form* w = Open();
  ASSERT_NE(w, nullptr);
  Enter(w->Edit3, "1", w->Edit4);
  // This 4 comes back below as ApplVector, the vector that carries the transferred force.
  Enter(w->Edit4, "4", w->Edit5);
  Enter(w->Edit5, "0.1", w->Edit6);
  Enter(w->Edit6, "8", w->Edit2);
  // The pressure is not entered here; the one the window starts with gives the same 6346 N as
  // 101000 does. Only the shown figure is scaled by the unit factor.
  EXPECT_NEAR(Shown(w->Edit8), 6346.017 * ForceUnitFactor(Doc().Model.Units), 0.05);
  Click(w->COMP_VELT);
  EXPECT_EQ(Messages(), 0) << LastMessage();
  EXPECT_EQ(w->Label2->Caption(), " Произведена переброска данных в ВЕЛТ ");
  MODEL& m = Doc().Model;
  ASSERT_EQ(m.Loads.ForceCount, 1);
  EXPECT_EQ(m.Loads.Forces[0].ApplVector, 4);
  // ReadSeriesFile goes to the file on disk and not through the store, so the store's series are
  // closed first.
  Doc().CloseAllSeries();
  const auto force = modfix::ReadSeriesFile(Doc().PathOf(GetFixedText(m.Loads.Forces[0].FileName)));
  ASSERT_EQ(static_cast<int>(force.size()), m.PositionCount);
  double lo = 1e300, hi = -1e300;
  for (const auto& r : force) {
    EXPECT_EQ(r.KeyFlag, 1);
    lo = std::min(lo, r.Value);
    hi = std::max(hi, r.Value);
  }
  // The top is ratio 8 and the bottom ratio 1, both on 793.252 N. Had the shown kilograms-force
  // been written, the top would be about 647.
  EXPECT_NEAR(hi, 6346.017, 0.01);
  EXPECT_NEAR(lo, 793.252, 0.01);
}

TEST_F(CompressorFormTest, DiagramFileIsKeptWhereItWasChosenAndThePrintoutInTheModelFolder) {
  const fs::path folder = OpenExample("crank_slider");
  // Compared again at the end: choosing a file in another folder must not move the process's
  // current folder.
  const fs::path cwd = fs::current_path();
  const fs::path elsewhere = home_ / "elsewhere";
  fs::create_directories(elsewhere);
  TCompressor_form* w = Open();
  ASSERT_NE(w, nullptr);
  // Cancelling the dialog changes nothing.
  Enter(w->Edit2, "3", w->Edit3);
  // Answers are queued before the click, because the dialog takes them while the click is being
  // handled.
  DialogScript::Push(DialogAnswer::Cancel());
  Click(w->Button1);
  EXPECT_EQ(w->Edit2->Text(), "3");
  EXPECT_EQ(w->Label2->Caption(), ".");

  DialogScript::Push(DialogAnswer::File((elsewhere / "pump.cmp").string()));
  // The chosen file does not exist yet, so a second answer is needed; the file is there once the
  // click returns.
  DialogScript::Push(DialogAnswer::Yes());
  Click(w->Button1);
  ASSERT_TRUE(fs::exists(elsewhere / "pump.cmp"));
  EXPECT_EQ(fs::file_size(elsewhere / "pump.cmp"), 484u);
  EXPECT_EQ(w->Label2->Caption(), "Открыт файл с параметрами: pump.cmp");
  // Edit1 holds the number of diagrams, read back below as Count. Saving asks for no name and
  // writes to the file chosen before.
  Enter(w->Edit1, "2", w->Edit2);
  Click(w->Save_arg);
  EXPECT_EQ(w->Label2->Caption(), "Записан файл с параметрами: pump.cmp");
  CompressorSet read;
  std::string error;
  ASSERT_EQ(ReadCompressorFile(SeriesStore(), (elsewhere / "pump.cmp").string(), read, error), RecordFileRead::Ok)
      << error;
  EXPECT_EQ(read.Count, 2);
  // The printout takes its name from the diagram file, but its folder from the model.
  Click(w->btnPrinterSetup);
  EXPECT_TRUE(fs::exists(folder / "pump.rep"));
  EXPECT_FALSE(fs::exists(elsewhere / "pump.rep"));
  EXPECT_EQ(fs::current_path(), cwd);
}

TEST_F(CompressorFormTest, DynamicsWindowShowsItsLayoutAndCarriesTheCompressorDiagrams) {
  const fs::path folder = OpenExample("crank_slider");
  auto* w = OpenFromMenu<TADIN_form>("Analiz_din", ChildWindowId::ADINForm);
  ASSERT_NE(w, nullptr);
  for (Edit* e :
       {w->Edit1, w->Edit2, w->Edit3, w->Edit4, w->Edit5, w->Edit6, w->Edit7, w->Edit8, w->Edit9, w->Edit10, w->Edit11})
    EXPECT_EQ(e->Text(), "1") << e->objectName().toStdString();
  // Edit 5 stands for the bore: with the ratio 0 of a new diagram the force is 0.
  Enter(w->Edit5, "0.1", w->Edit2);
  EXPECT_EQ(double{w->Set.Diagrams[0].PistonDiameter}, 0.1);
  EXPECT_EQ(ParseNumber(w->Edit8->Text(), 0), 0.0);
  // The edits showed 1 on opening, yet the diagram behind them has its own starting values, here
  // the 66 that the compressor window shows.
  EXPECT_EQ(double{w->Set.Diagrams[0].CompressionPhase}, 66.0);
  DialogScript::Push(DialogAnswer::File((folder / "rotor.cmp").string()));
  DialogScript::Push(DialogAnswer::Yes());
  Click(w->Button1);
  Click(w->Save_arg);
  EXPECT_EQ(fs::file_size(folder / "rotor.cmp"), 484u);
  // Read back by the compressor's own reader, which shows that both windows share one file format.
  CompressorSet read;
  std::string error;
  ASSERT_EQ(ReadCompressorFile(SeriesStore(), (folder / "rotor.cmp").string(), read, error), RecordFileRead::Ok)
      << error;
  EXPECT_EQ(double{read.Diagrams[0].PistonDiameter}, 0.1);
  ExpectTextsFit(w);
  EXPECT_TRUE(HasDrawing(w->Scheme));
  for (ImageBox* symbol : {w->Symbol2, w->Symbol3, w->Symbol4, w->Symbol5, w->Symbol6, w->Symbol7, w->Symbol8,
                           w->Symbol9, w->Symbol10, w->Symbol11})
    EXPECT_TRUE(HasDrawing(symbol)) << symbol->objectName().toStdString();
  Click(w->Esc_arg);
  EXPECT_EQ(State().ADINFormOpen, 0);
}

}  // namespace
