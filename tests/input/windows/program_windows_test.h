#pragma once
// A window test over the main window with the windows a user reaches from its menu: the
// input, plan and graph windows registered as app/main.cpp registers them, and the user's
// hands on them.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <string>

#include "graphs/windows/register_graph_windows.h"
#include "input/windows/register_input_windows.h"
#include "input/windows/value_table_window.h"
#include "plan/windows/register_plan_windows.h"
#include "platform/input_controls.h"
#include "platform/string_grid.h"
#include "tests/shell/windows/shell_test_support.h"
#include "tests/support/model_state.h"

class ProgramWindowsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    RegisterInputWindows();
    RegisterPlanWindows();
    RegisterGraphWindows();
  }

  // The main window shown, with a copy of the example `name` opened from the program
  // folder's models as the user's open command opens it.
  void OpenExampleCopy(const std::string& name) {
    const std::filesystem::path folder = home_ / "Models" / name;
    std::filesystem::create_directories(folder.parent_path());
    std::filesystem::copy(std::filesystem::path(VELT_SOURCE_DIR) / "examples" / name, folder,
                          std::filesystem::copy_options::recursive);
    Main().show();
    QApplication::setActiveWindow(&Main());
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(Main().Document(), folder.string(), &error)) << error;
  }

  // The user presses a tool button of the main window.
  void Press(const char* button) {
    QTest::mouseClick(Main().Button(button), Qt::LeftButton);
    ProcessPendingEvents();
    QApplication::setActiveWindow(&Main());
    ProcessPendingEvents();
  }

  // Types into an edit and leaves it for `next`, as the Tab key or a click does.
  static void TypeInto(Edit* edit, const std::string& text, QWidget* next) {
    edit->setFocus(Qt::MouseFocusReason);
    ProcessPendingEvents();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
    next->setFocus(Qt::MouseFocusReason);
    ProcessPendingEvents();
  }

  // Types a value into a row of a value table's grid, ends the cell with Enter and takes the
  // table with its "Обновить".
  static void TypeIntoCell(ValueTableWindow* table, int row, const std::string& text) {
    table->DG_ARG->setFocus(Qt::MouseFocusReason);
    table->DG_ARG->SetCurrentCell(1, row);
    QTest::keyClick(table->DG_ARG, Qt::Key_F2);
    auto* editor = table->DG_ARG->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QString::fromStdString(text));
    QTest::keyClick(editor, Qt::Key_Return);
    ProcessPendingEvents();
    QTest::mouseClick(table->Button_ReView, Qt::LeftButton);
    ProcessPendingEvents();
  }
};
