// The crank-slider reactions and toothed-connection windows, whose commands the main window
// keeps switched off: made and bound as the main window would, then driven as a user.
#include "module_window_support.h"
#include "modules/windows/prn_form_n14.h"
#include "modules/windows/rch_form.h"
#include "platform/text_controls.h"

namespace {

namespace fs = std::filesystem;

using SwitchedOffWindowsTest = ModuleWindowTest;

TEST_F(SwitchedOffWindowsTest, ReactionsRunWithNoDiagramsInUseLeavesTheModel) {
  OpenExample("crank_slider");
  auto* w = OpenDirectly<TRch_form>();
  EXPECT_EQ(w->objectName().toStdString(), "TRch_form");
  EXPECT_EQ(State().RchFormOpen, 1);
  EXPECT_EQ(w->Edit2->Text(), "3");
  EXPECT_EQ(w->Label1->Caption(), "__");
  KeepPicture(w, "rch_form");
  Click(w->DVS_VELT);
  EXPECT_EQ(w->Label1->Caption(), " Произведена переброска данных в ВЕЛТ ");
  EXPECT_EQ(Doc().Model.Loads.ForceCount, 0);
  ExpectTextsFit(w);
  Click(w->Esc_arg);
  EXPECT_EQ(State().RchFormOpen, 0);
}

TEST_F(SwitchedOffWindowsTest, ToothedConnectionWithoutIntermediatePositionsIsRefusedAndTheWindowStays) {
  const fs::path folder = OpenExample("crank_slider");
  auto* w = OpenDirectly<TPrn_form_N14>();
  EXPECT_EQ(w->Edit2->Text(), "Расчет соединения");
  EXPECT_EQ(w->width(), 489);
  KeepPicture(w, "prn_form_n14");
  ExpectTextsFit(w);
  // The title goes into the report title, cut to its 43 characters.
  Enter(w->Edit2, std::string(50, 'z'), w->Save_arg);
  EXPECT_EQ(std::string(Doc().Model.PrintOptions.Title), std::string(43, 'z'));
  Doc().Config.CfgUseIntermediateArgs = 0;
  DialogScript::Push(DialogAnswer::Ok());
  Click(w->Save_arg);
  EXPECT_NE(LastMessage().find("промежуточные аргументы"), std::string::npos) << LastMessage();
  EXPECT_EQ(State().PrnFormN14Open, 1);
  EXPECT_FALSE(fs::exists(folder / "zub.csv"));
  Click(w->Esc_arg);
  EXPECT_EQ(State().PrnFormN14Open, 0);
}

}  // namespace
