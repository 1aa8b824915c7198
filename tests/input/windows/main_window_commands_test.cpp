// The table windows in the real main window: their commands are enabled and open them bound
// to the open model.
#include "input/windows/argument_dop.h"
#include "input/windows/argument_mod.h"
#include "input/windows/time_mod.h"
#include "input/windows/time_mod_dop.h"
#include "platform/main_menu.h"
#include "platform/speed_button.h"
#include "shell/windows/velt_main.h"
#include "tests/support/model_state.h"
#include "window_fixture.h"

// Drives a real TVELT_main through one sequence: open a model, check that the commands are
// enabled, open four windows by button and menu, then press one tool button twice. Each step
// builds on the windows left open by the one before, so the counts at the end depend on the whole
// order.
TEST_F(InputWindowTest, EveryTableCommandOpensItsWindow) {
  frame_.reset();
  TVELT_main main;
  std::string error;
  // Queued before OpenModel, so the answer is already waiting when the question comes up.
  DialogScript::Push(DialogAnswer::Yes());  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(main.Document(), (temp_.path() / "main").string(), &error)) << error;
  main.show();
  main.RefreshCommands();
  for (const char* name : {"Arg_Model", "Time_Model"}) EXPECT_TRUE(main.Button(name)->isEnabled()) << name;
  for (const char* name : {"Vvod_Arg", "Vvod_time", "Vvod_Arg_pos", "Vvod_time_pos"})
    EXPECT_TRUE(main.Item(name)->Enabled()) << name;

  QTest::mouseClick(main.Button("Arg_Model"), Qt::LeftButton);
  ProcessPendingEvents();
  auto* args = dynamic_cast<TArgument_Mod*>(OpenWindow(main.State(), ChildWindowId::ArgumentMod));
  // The cast gives null for a missing window and for one of another class, and the assertion stops
  // the test before the pointer is used.
  ASSERT_NE(args, nullptr);
  // Addresses are compared, so a window bound to an equal copy of the model would fail.
  EXPECT_EQ(&args->BoundModel(), &main.Document().Model);
  EXPECT_EQ(main.State().ArgumentModOpen, 1);

  main.Item("Vvod_time")->Click();
  ProcessPendingEvents();
  auto* time = dynamic_cast<TTime_Mod*>(OpenWindow(main.State(), ChildWindowId::TimeMod));
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(&time->BoundModel(), &main.Document().Model);

  main.Item("Vvod_Arg_pos")->Click();
  main.Item("Vvod_time_pos")->Click();
  ProcessPendingEvents();
  auto* intermediateArgs = dynamic_cast<TArgument_dop*>(OpenWindow(main.State(), ChildWindowId::ArgumentDop));
  auto* intermediateTime = dynamic_cast<TTime_Mod_dop*>(OpenWindow(main.State(), ChildWindowId::TimeModDop));
  ASSERT_NE(intermediateArgs, nullptr);
  ASSERT_NE(intermediateTime, nullptr);
  // The two intermediate windows must edit Model_dop, not the Model that the first two are bound
  // to.
  EXPECT_EQ(&intermediateArgs->BoundModel(), &main.Document().Model_dop);
  EXPECT_EQ(&intermediateTime->BoundModel(), &main.Document().Model_dop);

  // The tool button brings its window to the front first; raising it then closes the window
  // and clears its flag.
  QTest::mouseClick(main.Button("Arg_Model"), Qt::LeftButton);
  ProcessPendingEvents();
  // Still four: the first press neither closed the arguments window nor opened a second one.
  EXPECT_EQ(main.ChildCount(), 4);
  QTest::mouseClick(main.Button("Arg_Model"), Qt::LeftButton);
  ProcessPendingEvents();
  EXPECT_EQ(main.ChildCount(), 3);
  // With the arguments flag cleared the sum is 0 + 1 + 1 + 1, matching the three windows left.
  EXPECT_EQ(main.State().ArgumentModOpen + main.State().TimeModOpen + main.State().ArgumentDopOpen +
                main.State().TimeModDopOpen,
            3);
}
