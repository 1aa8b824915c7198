// The engine-chamber window on the example crank-slider: a diagram typed in and transferred
// gives the model a gas force whose power is the engine's reduced load, the count and the
// panel rules, the stroke commands, and the diagram file resolved against the model folder.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

#include <cmath>

#include "engine/dynamics.h"
#include "engine/solve_position.h"
#include "input/windows/force_mod.h"
#include "input/windows/register_input_windows.h"
#include "model/cp1251.h"
#include "model/pi.h"
#include "model/units.h"
#include "module_window_support.h"
#include "modules/calc/chamber_force.h"
#include "modules/windows/module_form_support.h"
#include "platform/speed_button.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "shell/windows/program_state.h"
#include "tests/support/model_state.h"

namespace {

namespace fs = std::filesystem;

class ChamberWindowTest : public ModuleWindowTest {
 protected:
  TDVS_form* Open() { return OpenFromMenu<TDVS_form>("Law_DVS", ChildWindowId::DVSForm); }

  // A two-stroke diagram of the crank-slider (crank 1, slider 4) typed into the window.
  void TypeDiagram(TDVS_form* w, const std::string& diameter) {
    Enter(w->Edit1, "1", w->Edit2);
    Enter(w->Edit2, "1", w->Edit3);
    Enter(w->Edit3, "1", w->Edit4);
    Enter(w->Edit4, "4", w->Edit5);
    Enter(w->Edit5, diameter, w->Edit6);
    Enter(w->Edit6, "10", w->Edit13);
    Enter(w->Edit13, "3,5", w->Edit14);
    Enter(w->Edit14, "101000", w->Edit15);
    Enter(w->Edit15, "1.4", w->Edit16);
    Enter(w->Edit8, "40", w->Edit9);   // intake closes 40 degrees after bottom dead centre
    Enter(w->Edit9, "60", w->Edit16);  // exhaust opens 60 degrees before it
    Enter(w->Edit16, "1.33", w->Edit1);
  }

  // The example crank-slider with lengths in millimetres: the diagram above (bore 80 mm)
  // typed in and transferred into the model.
  TDVS_form* TransferDiagram() {
    OpenExample("crank_slider");
    Doc().Model.Units.LengthUnit = 0;
    TDVS_form* w = Open();
    if (!w) return nullptr;
    TypeDiagram(w, "80");
    Click(w->DVS_VELT);
    return w;
  }
};

TEST_F(ChamberWindowTest, ModuleCommandsOpenTheirWindowsAndTheSwitchedOffOnesStayOff) {
  OpenExample("crank_slider");
  struct Case {
    const char* item;
    ChildWindowId id;
    const char* className;
  };
  const Case open[] = {
      {"Law_DVS", ChildWindowId::DVSForm, "TDVS_form"},
      {"Law_DVS1", ChildWindowId::DVSForm1, "TDVS_form1"},
      {"Law_Compress", ChildWindowId::CompressorForm, "TCompressor_form"},
      {"Analiz_din", ChildWindowId::ADINForm, "TADIN_form"},
      {"Law_L14", ChildWindowId::Law14Form, "TLaw14_form"},
  };
  for (const Case& c : open) {
    SCOPED_TRACE(c.item);
    ASSERT_TRUE(Main().Item(c.item)->Enabled());
    QWidget* w = OpenFromMenu<QWidget>(c.item, c.id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName().toStdString(), c.className);
    EXPECT_EQ(State().*WindowInfo(c.id).flag, 1);
    ExpectTextsFit(w);
    KeepPicture(w, c.className);
  }
  for (const char* off : {"N11", "N14"}) {
    EXPECT_FALSE(Main().Item(off)->Enabled()) << off;
    EXPECT_FALSE(Main().Item(off)->Visible()) << off;
  }
}

// The end-to-end road of a gas force: typed in the window (the bore in millimetres),
// transferred, and seen by the engine: at every position the power of the force reduced to
// the crank is the force times the piston's speed.
TEST_F(ChamberWindowTest, TransferredGasForceIsTheModelsForceAndItsPowerIsTheReducedLoad) {
  TDVS_form* w = TransferDiagram();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Label2->Caption(), " Произведена переброска данных в ВЕЛТ ");
  EXPECT_EQ(Messages(), 0) << LastMessage();
  EXPECT_NEAR(double{Doc().Chambers[0].PistonDiameter}, 0.08, 1e-12);
  EXPECT_NEAR(double{Doc().Chambers[0].ExhaustBefore}, 60 * kPi / 180, 1e-12);

  MODEL& m = Doc().Model;
  ASSERT_EQ(m.Loads.ForceCount, 1);
  const Force_1& f = m.Loads.Forces[0];
  EXPECT_EQ(f.ApplVector, 4);
  EXPECT_EQ(f.DirVector, 4);
  Doc().CloseAllSeries();
  const auto force = modfix::ReadSeriesFile(Doc().PathOf(GetFixedText(f.FileName)));
  ASSERT_EQ(static_cast<int>(force.size()), m.PositionCount);

  const double area = kPi * 0.08 * 0.08 / 4;
  double peak = 0;
  int atmospheric = 0;
  for (const auto& r : force) {
    peak = std::max(peak, r.Value);
    atmospheric += std::fabs(r.Value - 101000 * area) < 1e-9;
  }
  EXPECT_GT(atmospheric, 0) << "no position at the initial pressure p0, where the piston bears p0 A";
  EXPECT_GT(peak, 10 * 101000 * area) << "no combustion peak";

  SolveContext ctx(Doc());
  for (int k = 0; k < m.PositionCount; ++k) {
    m.CurrentPosition = k;
    ASSERT_TRUE(SolvePosition(ctx, m, Doc().VectorTable())) << k;
    ComputeReducedLoads(ctx, m.Loads, m.Tip_Mod, k, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                        Doc().VectorTable());
    // The force points along vector 4, towards the crank axis; its point moves with the
    // piston at the rate of vector 4's length.
    const double expected = -force[k].Value * Doc().VectorTable()[4].Rate[0];
    EXPECT_NEAR(double{m.Loads.ReducedSum1}, expected, 1e-6 * (std::fabs(expected) + 1)) << "position " << k;
  }
  EXPECT_TRUE(ctx.Problems.Empty());
}

// After the transfer the forces window, opened from its command, shows the force record the
// chamber wrote: its count, its vectors and a row per key position with the gas force that
// the module computes for the same diagram on a fresh copy of the model; closing it keeps
// the values exactly.
TEST_F(ChamberWindowTest, ForcesWindowShowsTheTransferredGasForce) {
  RegisterInputWindows();
  TDVS_form* w = TransferDiagram();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(Messages(), 0) << LastMessage();
  const DVS diagram = Doc().Chambers[0];
  w->Close();
  Settle();

  // The module on its own, on another copy of the example.
  const fs::path other = home_ / "other" / "crank_slider";
  fs::create_directories(other.parent_path());
  fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "crank_slider", other, fs::copy_options::recursive);
  auto fresh = velt_test::NewDocument();
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(*fresh, other.string(), &error)) << error;
  SolveContext ctx(*fresh);
  ASSERT_TRUE(ChamberGasForce(*fresh, ctx, diagram).ok());
  fresh->CloseAllSeries();
  const auto expected = modfix::ReadSeriesFile(fresh->PathOf(GetFixedText(fresh->Model.Loads.Forces[0].FileName)));
  const MODEL& m = Doc().Model;
  ASSERT_EQ(static_cast<int>(expected.size()), m.PositionCount);

  ASSERT_TRUE(Main().Button("Force_Mod1")->isEnabled());
  auto* forces = OpenFromMenu<TForce_Mod>("Force_Model", ChildWindowId::ForceMod);
  ASSERT_NE(forces, nullptr);
  EXPECT_EQ(forces->N_FORCE->Text(), "1");
  EXPECT_EQ(forces->N_vect->Text(), "4");
  EXPECT_EQ(forces->N_v_vf->Text(), "4");
  // One row per key record of the module's series, in order (the phase before the first
  // one the module classifies is no key: the fill gives it the next key's value).
  StringGrid* grid = forces->DG_ARG;
  const double unit = ForceUnitFactor(m.Units);
  std::vector<std::pair<std::string, std::string>> rows;
  for (int k = 0; k < m.PositionCount; ++k)
    if (expected[k].KeyFlag != 0)
      rows.emplace_back(std::to_string(k), FormatByQuantity(m.Units, 6, expected[k].Value * unit));
  ASSERT_GT(rows.size(), 30u);
  ASSERT_EQ(grid->RowCount(), static_cast<int>(rows.size()) + 1);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(grid->Cell(0, static_cast<int>(r) + 1), rows[r].first);
    EXPECT_EQ(grid->Cell(1, static_cast<int>(r) + 1), rows[r].second);
  }
  Click(forces->Save_arg);
  EXPECT_EQ(State().ForceModOpen, 0);
  Doc().CloseAllSeries();
  const auto kept = modfix::ReadSeriesFile(Doc().PathOf(GetFixedText(m.Loads.Forces[0].FileName)));
  ASSERT_EQ(kept.size(), expected.size());
  for (std::size_t k = 0; k < kept.size(); ++k) EXPECT_EQ(kept[k].Value, expected[k].Value) << k;
}

// At the main window's opening size the chamber window opens whole inside the work area
// between the tool panels, both columns in view, for either basis (the chamber height
// shows three more controls).
TEST_F(ChamberWindowTest, OpensWholeInsideTheWorkAreaAtTheMainWindowsOpeningSize) {
  OpenExample("crank_slider");
  TDVS_form* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(Main().width(), 1067);
  QMdiArea* work = Main().Area();
  for (int basis : {0, 1}) {
    SCOPED_TRACE(basis);
    QTest::mouseClick(w->RadioGroup2->Item(basis), Qt::LeftButton);
    Settle();
    const QRect area(work->viewport()->mapToGlobal(QPoint(0, 0)), work->viewport()->size());
    const QRect frame(w->SubWindow()->mapToGlobal(QPoint(0, 0)), w->SubWindow()->size());
    EXPECT_TRUE(area.contains(frame)) << "the window reaches beyond the work area";
    EXPECT_FALSE(work->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(work->verticalScrollBar()->isVisible());
    for (QWidget* c :
         {static_cast<QWidget*>(w->Edit6), static_cast<QWidget*>(w->Edit10), static_cast<QWidget*>(w->Edit13),
          static_cast<QWidget*>(w->Edit14), static_cast<QWidget*>(w->Edit16), static_cast<QWidget*>(w->Esc_arg)}) {
      const QRect r(c->mapToGlobal(QPoint(0, 0)), c->size());
      EXPECT_TRUE(area.contains(r)) << c->objectName().toStdString() << " out of view";
    }
    ExpectTextsFit(w);
  }
}

TEST_F(ChamberWindowTest, CountAboveFourBecomesFourAndTheShownDiagramStaysWithinIt) {
  OpenExample("crank_slider");
  TDVS_form* w = Open();
  ASSERT_NE(w, nullptr);
  Enter(w->Edit1, "7", w->Edit2);
  EXPECT_EQ(w->Edit1->Text(), "4");
  EXPECT_EQ(Doc().ChamberCount, 4);
  for (int i = 0; i < 5; ++i) Click(w->increase_tek);
  EXPECT_EQ(State().DvsForm.current, 3);
  EXPECT_EQ(w->DiagramIndex->Caption(), "   4-я диаграмма");
  Enter(w->Edit1, "-2", w->Edit2);
  EXPECT_EQ(Doc().ChamberCount, 0);
}

TEST_F(ChamberWindowTest, PanelRulesOfTheDiagram) {
  OpenExample("crank_slider");
  TDVS_form* w = Open();
  ASSERT_NE(w, nullptr);
  // The rotation speed is 60 / T of the model (one turn a second).
  EXPECT_EQ(w->Edit19->Text(), "60");
  // A force number 0 becomes 1 on leaving the box; a boost ratio 0 becomes 1 when read.
  Enter(w->Edit2, "0", w->Edit21);
  EXPECT_EQ(w->Edit2->Text(), "1");
  Enter(w->Edit21, "0", w->Edit1);
  Click(w->Save_arg);
  EXPECT_EQ(w->Edit21->Text(), "1");
  EXPECT_EQ(double{Doc().Chambers[0].BoostRatio}, 1.0);
  // The third basis is shown as the chamber height, with the opposed-vector controls.
  EXPECT_FALSE(w->Edit20->isVisible());
  QTest::mouseClick(w->RadioGroup2->Item(2), Qt::LeftButton);
  Settle();
  EXPECT_EQ(w->RadioGroup2->ItemIndex(), 1);
  EXPECT_TRUE(w->Edit20->isVisible());
  EXPECT_TRUE(w->CheckBox1->isVisible());
  // Four-stroke timing is named from the top dead centre.
  EXPECT_EQ(w->Label8->Caption(), " угол до НМТ ");
  QTest::mouseClick(w->RadioGroup1->Item(1), Qt::LeftButton);
  Settle();
  EXPECT_EQ(w->Label8->Caption(), " угол до ВМТ ");
  EXPECT_EQ(w->Label12->Caption(), " угол после ВМТ ");
  EXPECT_EQ(Doc().Chambers[0].EngineType, 1);
  // A four-stroke's cycle of one second is two turns of its crank.
  EXPECT_EQ(w->Edit19->Text(), "120");
  ExpectTextsFit(w);
}

TEST_F(ChamberWindowTest, VolumeFromTheStrokeGivesBackTheBoreAndThePositionIsKept) {
  OpenExample("crank_slider");
  Doc().Model.CurrentPosition = 5;
  TDVS_form* w = Open();
  ASSERT_NE(w, nullptr);
  Enter(w->Edit4, "4", w->Edit5);
  Enter(w->Edit5, "0.08", w->Edit1);
  Click(w->Button3);  // ->V
  const double volume = Doc().Chambers[0].Displacement;
  EXPECT_GT(volume, 0);
  EXPECT_EQ(w->Edit17->Text(), modwin::RealText(volume));
  Enter(w->Edit5, "1", w->Edit1);
  Click(w->Button4);  // ->d
  EXPECT_NEAR(double{Doc().Chambers[0].PistonDiameter}, 0.08, 1e-12);
  EXPECT_EQ(Doc().Model.CurrentPosition, 5);
  EXPECT_EQ(Messages(), 0) << LastMessage();
}

TEST_F(ChamberWindowTest, BoreOfAPistonThatDoesNotMoveIsRefusedAndKept) {
  OpenExample("crank_slider");
  TDVS_form* w = Open();
  ASSERT_NE(w, nullptr);
  Enter(w->Edit4, "1", w->Edit5);  // the crank: its length never changes
  Enter(w->Edit5, "0.05", w->Edit1);
  DialogScript::Push(DialogAnswer::Ok());
  Click(w->Button4);
  EXPECT_EQ(Messages(), 1);
  EXPECT_NE(LastMessage().find("Ход поршня равен нулю"), std::string::npos) << LastMessage();
  EXPECT_EQ(double{Doc().Chambers[0].PistonDiameter}, 0.05);
  EXPECT_TRUE(std::isfinite(Doc().Chambers[0].PistonDiameter));
}

TEST_F(ChamberWindowTest, DiagramFileLiesInTheModelFolderWhereverItWasChosen) {
  const fs::path folder = OpenExample("crank_slider");
  const fs::path cwd = fs::current_path();
  const fs::path elsewhere = home_ / "elsewhere";
  fs::create_directories(elsewhere);
  TDVS_form* w = Open();
  ASSERT_NE(w, nullptr);
  // Before a file is chosen the printout is "dvs.rep".
  Click(w->btnPrinterSetup);
  EXPECT_TRUE(fs::exists(folder / "dvs.rep"));

  // A missing file, No: nothing is created, the name is still shown.
  DialogScript::Push(DialogAnswer::File((elsewhere / "eng.dvs").string()));
  DialogScript::Push(DialogAnswer::No());
  Click(w->Button1);
  EXPECT_FALSE(fs::exists(folder / "eng.dvs"));
  EXPECT_FALSE(fs::exists(elsewhere / "eng.dvs"));
  EXPECT_EQ(w->Label2->Caption(), "Открыт файл: eng.dvs");
  EXPECT_EQ(Main().StatusText(0), "Не найден файл:");

  // Yes: created in the model folder, 740 bytes.
  DialogScript::Push(DialogAnswer::File((elsewhere / "eng.dvs").string()));
  DialogScript::Push(DialogAnswer::Yes());
  Click(w->Button1);
  ASSERT_TRUE(fs::exists(folder / "eng.dvs"));
  EXPECT_EQ(fs::file_size(folder / "eng.dvs"), 740u);
  EXPECT_EQ(Main().StatusText(0), "Создан файл:");
  EXPECT_EQ(w->btnPrinterSetup->text().toStdString(), "Записать в файл dvseng.rep");

  // Saved and read back: a diameter typed in survives.
  Enter(w->Edit5, "0,0825", w->Edit1);
  Click(w->Save_arg);
  EXPECT_EQ(w->Label2->Caption(), "Записан файл: eng.dvs");
  Doc().Chambers[0].PistonDiameter = 0;
  DialogScript::Push(DialogAnswer::File((elsewhere / "eng.dvs").string()));
  Click(w->Button1);
  EXPECT_EQ(double{Doc().Chambers[0].PistonDiameter}, 0.0825);
  EXPECT_EQ(Main().StatusText(0), "Считан файл: ");
  EXPECT_EQ(fs::current_path(), cwd);
  EXPECT_EQ(Messages(), 0) << LastMessage();
}

TEST_F(ChamberWindowTest, AFieldWithoutANumberStopsTheCommandAndStoresNothing) {
  OpenExample("crank_slider");
  TDVS_form* w = Open();
  ASSERT_NE(w, nullptr);
  Enter(w->Edit5, "0.09", w->Edit3);
  Enter(w->Edit3, "x1", w->Edit1);
  DialogScript::Push(DialogAnswer::Ok());
  Click(w->DVS_VELT);
  EXPECT_EQ(Messages(), 1);
  EXPECT_NE(LastMessage().find("x1"), std::string::npos) << LastMessage();
  EXPECT_EQ(double{Doc().Chambers[0].PistonDiameter}, 0.0);
  EXPECT_EQ(Doc().Model.Loads.ForceCount, 0);
}

}  // namespace
