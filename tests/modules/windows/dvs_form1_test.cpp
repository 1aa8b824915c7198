// The refined engine window: a calculation shows its steady-state figures, a diagram it
// cannot compute is refused with a message, the transfer leaves the model's forces alone,
// and the diagram file and printout lie in the model folder.
#include <fstream>

#include "module_window_support.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"

namespace {

namespace fs = std::filesystem;

// The window keeps its diagrams in Diagrams, and a calculation stores its steady figures there as
// well as in the labels. SteadySpeed above 0 therefore marks a diagram that was computed, and 0
// one that was not.
class RefinedChamberWindowTest : public ModuleWindowTest {
 protected:
  TDVS_form1* Open() { return OpenFromMenu<TDVS_form1>("Law_DVS1", ChildWindowId::DVSForm1); }
};

TEST_F(RefinedChamberWindowTest, CalculationShowsTheSteadyFiguresOfTheShownDiagram) {
  OpenExample("crank_slider");
  TDVS_form1* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Edit0->Text(), "12");
  EXPECT_EQ(w->Edit9->Text(), "0.05");
  Click(w->Button2);
  EXPECT_EQ(w->Label2->Caption(), " Расcчитана только текущая диаграмма");
  // P 1000 / omega with 10 kW at 5000 rev/min.
  EXPECT_EQ(w->Label30->Caption(), "Требуемый Mnc =      19.1");
  // The label is compared with the stored speed, not with a known value, so the speed must first
  // be shown to be more than 0.
  EXPECT_GT(double{w->Diagrams[0].SteadySpeed}, 0);
  EXPECT_EQ(w->Label28->Caption(), CFormat("n=%10.4g об/мин ", double{w->Diagrams[0].SteadySpeed}));
  ExpectTextsFit(w);
}

TEST_F(RefinedChamberWindowTest, DiagramThatCannotBeComputedIsRefusedAndKept) {
  OpenExample("crank_slider");
  TDVS_form1* w = Open();
  ASSERT_NE(w, nullptr);
  const struct {
    Edit* edit;
    const char* text;
    const char* message;
  } cases[] = {
      {w->Edit0, "0", "Nr = 0"},
      {w->Edit0, "101", "Nr = 101"},
      {w->Edit15, "1", "Степень сжатия"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Both edits go back to accepted values first, so that each case has just one wrong input and
    // its message can only come from that.
    Enter(w->Edit0, "12", w->Edit1);
    Enter(w->Edit15, "7", w->Edit1);
    Enter(c.edit, c.text, w->Edit1);
    DialogScript::Push(DialogAnswer::Ok());
    Click(w->Button2);
    EXPECT_NE(LastMessage().find(c.message), std::string::npos) << LastMessage();
    EXPECT_EQ(double{w->Diagrams[0].SteadySpeed}, 0.0);
  }
}

TEST_F(RefinedChamberWindowTest, TransferComputesTheDiagramsInUseAndLeavesTheModelAlone) {
  OpenExample("crank_slider");
  TDVS_form1* w = Open();
  ASSERT_NE(w, nullptr);
  // Two diagrams in use, while the window has only shown the first: the transfer has to compute
  // the second by itself, and its power is the one left on the label.
  Enter(w->Edit1, "2", w->Edit0);
  Click(w->DVS_VELT);
  EXPECT_EQ(w->Label2->Caption(), " Произведена переброска данных в ВЕЛТ ");
  EXPECT_GT(double{w->Diagrams[1].SteadySpeed}, 0);
  EXPECT_EQ(w->Label25->Caption(), CFormat("P =%10.4g кВт, ", double{w->Diagrams[1].SteadyPower}));
  EXPECT_EQ(Doc().Model.Loads.ForceCount, 0);
}

TEST_F(RefinedChamberWindowTest, FileAndPrintoutLieInTheModelFolder) {
  const fs::path folder = OpenExample("crank_slider");
  TDVS_form1* w = Open();
  ASSERT_NE(w, nullptr);
  Enter(w->Edit1, "1", w->Edit0);
  Click(w->btnPrinterSetup);
  EXPECT_EQ(w->Label2->Caption(), " Кроме вывода на печать, создан файл .re1");
  // No diagram file has been chosen yet, so the printout has only the extension for a name.
  std::ifstream in(folder / ".re1");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // With the 12 that Edit0 starts with, the numbered rows end at 11.
  EXPECT_NE(text.find("\n  11 "), std::string::npos);
  EXPECT_EQ(text.find("\n  12 "), std::string::npos);

  // Only the name is taken from the dialog: the file is created in the model folder, unlike the
  // compressor's, which stays where it was chosen.
  DialogScript::Push(DialogAnswer::File((home_ / "engine.dv1").string()));
  DialogScript::Push(DialogAnswer::Yes());
  Click(w->Button1);
  EXPECT_EQ(fs::file_size(folder / "engine.dv1"), 32772u);
  Enter(w->Edit9, "0,06", w->Edit0);
  Click(w->Save_arg);
  EXPECT_EQ(w->Label2->Caption(), "Записан файл с параметрами: engine.dv1");
  // Wiped in memory, so that the 0.06 checked below can only come from the file. The file exists
  // by now, and one answer is enough to open it.
  w->Diagrams[0].CrankLength = 0;
  DialogScript::Push(DialogAnswer::File((folder / "engine.dv1").string()));
  Click(w->Button1);
  EXPECT_EQ(double{w->Diagrams[0].CrankLength}, 0.06);
  EXPECT_EQ(w->Edit9->Text(), "0.06");
}

}  // namespace
