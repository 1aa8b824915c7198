// Texts that are no number, typed into the input windows as a user types them and the entry
// ended as a user ends it: each mistake gives one message box, whatever runs when the entry
// ends (the key's own handler, the exit of the field, the box taking the focus and giving it
// back). The windows are opened from the main window's tool buttons on the four-bar example.
#include <QApplication>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "input/windows/register_input_windows.h"
#include "input/windows/value_table_window.h"
#include "model/model_folder.h"
#include "platform/dialogs.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "shell/windows/window_registry.h"
#include "tests/shell/windows/shell_test_support.h"
#include "tests/support/model_state.h"
#include "tests/support/typed_text.h"

namespace fs = std::filesystem;

namespace {

const std::string kLettersRefused = "'xyz' не является числом";

// How the user ends an entry.
enum class EntryEnd { Enter, Tab, Down, ClickOtherField, ClickUpdate };

const char* EntryEndName(EntryEnd e) {
  switch (e) {
    case EntryEnd::Enter:
      return "Enter";
    case EntryEnd::Tab:
      return "Tab";
    case EntryEnd::Down:
      return "Down";
    case EntryEnd::ClickOtherField:
      return "a click on another field";
    case EntryEnd::ClickUpdate:
      return "a click on the update button";
  }
  return "";
}

}  // namespace

class TypedMistakesTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    RegisterInputWindows();
    Main().show();
    const fs::path folder = home_ / "four_bar";
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", folder, fs::copy_options::recursive);
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(Main().Document(), folder.string(), &error)) << error;
    Main().RefreshCommands();
    // A moment to show in the moments window (its table is off without one).
    Main().Document().Model.Loads.MomentCount = 1;
    ProcessPendingEvents();
  }

  // The user presses a tool button of the main window; the window it opened (a window that is
  // open already is worked in as it is).
  QWidget* Open(const char* button, ChildWindowId id) {
    if (QWidget* open = OpenWindow(id)) return open;
    QTest::mouseClick(Main().Button(button), Qt::LeftButton);
    ProcessPendingEvents();
    QWidget* window = OpenWindow(id);
    EXPECT_NE(window, nullptr) << button;
    QApplication::setActiveWindow(&Main());
    ProcessPendingEvents();
    return window;
  }

  template <class T>
  static T* Control(QWidget* window, const char* name) {
    T* control = window ? window->findChild<T*>(name) : nullptr;
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  static void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
    ProcessPendingEvents();
  }
  static void Key(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
    ProcessPendingEvents();
  }
};

// A value cell of a table window: letters, and the entry ended by Enter, an arrow key or the
// update button; then a click on the position column. One message each time.
TEST_F(TypedMistakesTest, ValueTableCellGivesOneMessage) {
  const std::pair<const char*, ChildWindowId> windows[] = {{"Arg_Model", ChildWindowId::ArgumentMod},
                                                           {"Time_Model", ChildWindowId::TimeMod},
                                                           {"Force_Mod1", ChildWindowId::ForceMod},
                                                           {"Moment_Model", ChildWindowId::MomentsMod}};
  for (const auto& [button, id] : windows) {
    auto* table = dynamic_cast<ValueTableWindow*>(Open(button, id));
    ASSERT_NE(table, nullptr) << button;
    StringGrid* grid = table->DG_ARG;
    for (EntryEnd ending : {EntryEnd::Enter, EntryEnd::Down, EntryEnd::ClickUpdate}) {
      velt_test::AnswerSpareBoxes();
      grid->setFocus();
      grid->SetCurrentCell(1, 1);
      QTest::keyClicks(grid, "x");  // the first key opens the cell's editor
      QTest::keyClicks(QApplication::focusWidget(), "yz");
      if (ending == EntryEnd::ClickUpdate)
        Click(table->Button_ReView);
      else
        Key(ending == EntryEnd::Enter ? Qt::Key_Return : Qt::Key_Down);
      const CanvasRect cell = grid->CellRect(0, 1);
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left + 4, cell.top + 4));
      ProcessPendingEvents();
      EXPECT_EQ(velt_test::BoxTexts(), std::vector<std::string>{kLettersRefused})
          << button << ", " << EntryEndName(ending);
    }
    table->Esc_arg->click();
    ProcessPendingEvents();
  }
  DialogScript::Reset();
}

// A field of a panel: letters, and the entry ended each way the window reads the field: Tab
// or a click on another field of the window where the field has an exit handler, Enter where
// the window reads its fields on Enter. The handler, and the box taking the focus and giving
// it back, give one message between them.
TEST_F(TypedMistakesTest, FieldGivesOneMessage) {
  struct Case {
    const char* button;
    ChildWindowId id;
    const char* field;
    const char* other;  // another field of the window
    std::vector<EntryEnd> endings;
  };
  const std::vector<EntryEnd> exitAndEnter{EntryEnd::Tab, EntryEnd::ClickOtherField, EntryEnd::Enter};
  const Case cases[] = {
      {"Force_Mod1", ChildWindowId::ForceMod, "Av_vf", "Bv_vf", exitAndEnter},
      {"Force_Mod1", ChildWindowId::ForceMod, "dr0", "dr1", exitAndEnter},
      {"Point_s", ChildWindowId::PointsMod, "N_vect", "dr1", exitAndEnter},
      {"Point_s", ChildWindowId::PointsMod, "dr0", "dr1", {EntryEnd::Enter}},
      {"Mass_Mod", ChildWindowId::Massa, "Edit10", "Edit1", exitAndEnter},
      {"Mass_Mod", ChildWindowId::Massa, "Edit1", "Edit2", {EntryEnd::Enter}},
      {"Kin_Model", ChildWindowId::KinemMod, "Edit3", "Edit12", {EntryEnd::Tab, EntryEnd::ClickOtherField}},
  };
  for (const Case& c : cases) {
    QWidget* window = Open(c.button, c.id);
    ASSERT_NE(window, nullptr);
    if (c.id == ChildWindowId::KinemMod) Control<PageControl>(window, "Noo_par_sv")->SetActivePageIndex(0);
    Edit* field = Control<Edit>(window, c.field);
    Edit* other = Control<Edit>(window, c.other);
    for (EntryEnd ending : c.endings) {
      const std::string what = std::string(c.field) + ", " + EntryEndName(ending);
      velt_test::AnswerSpareBoxes();
      velt_test::TypeOver(field, "xyz");
      if (ending == EntryEnd::ClickOtherField)
        Click(other);
      else
        Key(ending == EntryEnd::Tab ? Qt::Key_Tab : Qt::Key_Return);
      const std::vector<std::string> shown = velt_test::BoxTexts();
      ASSERT_EQ(shown.size(), 1u) << what;
      EXPECT_NE(shown[0].find("'xyz'"), std::string::npos) << what << ": " << shown[0];
      // A number again, so that the next ending starts from a field that reads.
      velt_test::AnswerSpareBoxes();
      velt_test::TypeOver(field, "1");
      Click(other);
      EXPECT_TRUE(velt_test::BoxTexts().empty()) << what << ": " << velt_test::BoxTexts().front();
    }
  }
  DialogScript::Reset();
}
