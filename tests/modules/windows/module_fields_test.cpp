// Letters typed into a field of each module window as a user types them: leaving the field
// says once that it is no number where the field's exit reads it aloud, and nothing where the
// exit reads it quietly; the window's command that needs it then says it once more. The box
// taking the focus and giving it back adds nothing.
#include <QApplication>
#include <QTest>

#include "module_window_support.h"
#include "platform/dialogs.h"
#include "tests/support/typed_text.h"

namespace {

class ModuleFieldsTest : public ModuleWindowTest {};

TEST_F(ModuleFieldsTest, EachReadingOfLettersInAFieldGivesOneMessage) {
  struct Case {
    const char* item;
    ChildWindowId id;
    const char* field;
    const char* other;    // another field, clicked to leave the first
    const char* command;  // the button whose command reads the field
    bool exitSpeaks;
  };
  const Case cases[] = {
      {"Law_DVS", ChildWindowId::DVSForm, "Edit5", "Edit6", "DVS_VELT", false},
      {"Law_DVS1", ChildWindowId::DVSForm1, "Edit9", "Edit10", "Button2", false},
      {"Law_Compress", ChildWindowId::CompressorForm, "Edit9", "Edit10", "COMP_VELT", false},
      {"Law_Compress", ChildWindowId::CompressorForm, "Edit5", "Edit9", "COMP_VELT", true},  // the force follows
      {"Law_L14", ChildWindowId::Law14Form, "Edit3", "Edit4", "L14_VELT", false},
  };
  OpenExample("crank_slider");
  for (const Case& c : cases) {
    QWidget* w = OpenFromMenu<QWidget>(c.item, c.id);
    ASSERT_NE(w, nullptr) << c.item;
    auto* field = w->findChild<QLineEdit*>(c.field);
    auto* other = w->findChild<QLineEdit*>(c.other);
    auto* command = w->findChild<QAbstractButton*>(c.command);
    ASSERT_TRUE(field && other && command) << c.item;
    velt_test::AnswerSpareBoxes();
    velt_test::TypeOver(field, "xyz");
    QTest::keyClick(field, Qt::Key_Tab);
    QTest::mouseClick(other, Qt::LeftButton);
    Settle();
    const std::size_t onLeaving = c.exitSpeaks ? 1 : 0;
    EXPECT_EQ(DialogScript::Asked().size(), onLeaving) << c.item << " " << c.field;
    Click(command);
    ASSERT_EQ(DialogScript::Asked().size(), onLeaving + 1) << c.item << " " << c.field;
    for (const DialogQuestion& q : DialogScript::Asked())
      EXPECT_NE(q.text.find("'xyz'"), std::string::npos) << c.item << ": " << q.text;
  }
  DialogScript::Reset();
}

}  // namespace
