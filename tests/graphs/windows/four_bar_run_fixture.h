#pragma once
// The main window with the graph windows registered and a copy of the example four-bar open,
// for the suites that drive the run window over its cycle: no delay between frames, and the
// run window stopped at the end of each case.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "graphs/windows/register_graph_windows.h"
#include "model/model_folder.h"
#include "shell/windows/all_run_form.h"
#include "tests/graphs/graph_fixture.h"
#include "tests/shell/windows/shell_test_support.h"
#include "tests/support/model_state.h"

class FourBarRunTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    RegisterGraphWindows();
    Main().show();
    const std::filesystem::path folder = home_ / "four_bar";
    std::filesystem::copy(std::filesystem::path(VELT_SOURCE_DIR) / "examples" / "four_bar", folder,
                          std::filesystem::copy_options::recursive);
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(Main().Document(), folder.string(), &error)) << error;
    ASSERT_EQ(Main().Document().Model.PositionCount, graph_test::kFourBarPositions);
    Main().Document().Config.CfgPlayDelayMs = 0;
    Main().RefreshCommands();
  }
  void TearDown() override {
    if (State().ALLRUNFormOpen) Main().StopRunWindow();
    ProcessPendingEvents();
    ShellTest::TearDown();
  }
};
