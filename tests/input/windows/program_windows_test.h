#pragma once
// A window test over the main window with the windows a user reaches from its menu: the
// input, plan and graph windows registered as app/main.cpp registers them.
#include "graphs/windows/register_graph_windows.h"
#include "input/windows/register_input_windows.h"
#include "plan/windows/register_plan_windows.h"
#include "tests/shell/windows/shell_test_support.h"

class ProgramWindowsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    RegisterInputWindows();
    RegisterPlanWindows();
    RegisterGraphWindows();
  }
};
