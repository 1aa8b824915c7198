// The dialog script answers message boxes, pickers and modal forms without showing them;
// every dialog belongs to the window that raised it and stays above it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/text_fit.h"
#include "platform/translations.h"

namespace {

class DialogScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { DialogScript::Reset(); }
  void TearDown() override { DialogScript::Reset(); }
};

}  // namespace

TEST_F(DialogScriptTest, QuestionAnsweredYesThenNoAndRecorded) {
  DialogScript::Push(DialogAnswer::Yes());
  DialogScript::Push(DialogAnswer::No());
  EXPECT_TRUE(AskYesNo("VELT", "Open an existing model?"));
  EXPECT_FALSE(AskYesNo("VELT", "Quit the program?"));
  EXPECT_TRUE(DialogScript::Empty());
  const auto& asked = DialogScript::Asked();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].kind, DialogKind::YesNo);
  EXPECT_EQ(asked[0].title, "VELT");
  EXPECT_EQ(asked[0].text, "Open an existing model?");
  EXPECT_EQ(asked[1].text, "Quit the program?");
}

TEST_F(DialogScriptTest, PickersReturnTheScriptedChoiceOrNothingOnCancel) {
  DialogScript::Push(DialogAnswer::File("/tmp/a b/model.csv"));
  DialogScript::Push(DialogAnswer::Cancel());
  DialogScript::Push(DialogAnswer::File("/tmp/out.bmp"));
  DialogScript::Push(DialogAnswer::File("/tmp/models"));
  DialogScript::Push(DialogAnswer::PickedColor(MakeColor(1, 2, 3)));
  DialogScript::Push(DialogAnswer::Cancel());

  EXPECT_EQ(PickOpenFile("Import", "CSV (*.csv)", "/tmp"), std::optional<std::string>("/tmp/a b/model.csv"));
  EXPECT_EQ(PickOpenFile("Import", "CSV (*.csv)"), std::nullopt);
  EXPECT_EQ(PickSaveFile("Save", "Bitmap (*.bmp)", "/tmp/x.bmp"), std::optional<std::string>("/tmp/out.bmp"));
  EXPECT_EQ(PickFolder("Model folder", "/tmp"), std::optional<std::string>("/tmp/models"));
  EXPECT_EQ(PickColor(kColorRed), std::optional<Color>(MakeColor(1, 2, 3)));
  EXPECT_EQ(PickColor(kColorRed), std::nullopt);

  const auto& asked = DialogScript::Asked();
  ASSERT_EQ(asked.size(), 6u);
  const DialogKind kinds[] = {DialogKind::OpenFile, DialogKind::OpenFile, DialogKind::SaveFile,
                              DialogKind::Folder,   DialogKind::Color,    DialogKind::Color};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(asked[i].kind, kinds[i]) << i;
  EXPECT_EQ(asked[0].text, "CSV (*.csv)");
  EXPECT_EQ(asked[0].start, "/tmp");
  EXPECT_EQ(asked[2].start, "/tmp/x.bmp");
}

TEST_F(DialogScriptTest, InfoAndErrorBoxesAreRecorded) {
  DialogScript::Push(DialogAnswer::Ok());
  DialogScript::Push(DialogAnswer::Ok());
  ShowInfo("VELT", "Saved");
  ShowError("RepoRTFL", "Cannot start");
  ASSERT_EQ(DialogScript::Asked().size(), 2u);
  EXPECT_EQ(DialogScript::Asked()[0].kind, DialogKind::Info);
  EXPECT_EQ(DialogScript::Asked()[1].kind, DialogKind::Error);
  EXPECT_EQ(DialogScript::Asked()[1].title, "RepoRTFL");
}

// A box answered from the script takes the keyboard focus and gives it back, as a real box
// does, so that a test sees what the windows do when the focus leaves a control; and it does
// so at once, running nothing the handler that raised it left queued.
TEST_F(DialogScriptTest, ScriptedBoxTakesTheFocusAndGivesItBack) {
  QWidget window;
  window.setObjectName("Window");
  auto* edit = new QLineEdit(&window);
  window.show();
  QApplication::setActiveWindow(&window);
  edit->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), edit);
  std::vector<std::pair<std::string, std::string>> moves;
  auto name = [](QWidget* w) { return w ? std::string(w->metaObject()->className()) : std::string("none"); };
  const QMetaObject::Connection watch = QObject::connect(
      qApp, &QApplication::focusChanged, [&](QWidget* old, QWidget* now) { moves.emplace_back(name(old), name(now)); });
  bool queuedRan = false;
  QTimer::singleShot(0, &window, [&] { queuedRan = true; });
  DialogScript::Push(DialogAnswer::Ok());
  ShowError("VELT", "'xyz' is not a valid floating point value");
  QObject::disconnect(watch);
  EXPECT_FALSE(queuedRan);
  // To the box's OK, and back to the edit once the box has gone.
  ASSERT_GE(moves.size(), 2u);
  EXPECT_EQ(moves.front(), (std::pair<std::string, std::string>{"QLineEdit", "QPushButton"}));
  EXPECT_EQ(moves.back().second, "QLineEdit");
  EXPECT_EQ(QApplication::focusWidget(), edit);
  EXPECT_EQ(QApplication::activeWindow(), &window);
  EXPECT_EQ(DialogScript::Asked().back().owner, "Window");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(DialogScriptTest, ModalFormTakesItsResultFromTheScript) {
  ModalForm form(nullptr, "Units");
  DialogScript::Push(DialogAnswer::Modal(kModalCancel));
  DialogScript::Push(DialogAnswer::Modal(kModalOk));
  EXPECT_EQ(form.ShowModal(), kModalCancel);
  EXPECT_EQ(form.ShowModal(), kModalOk);
  EXPECT_FALSE(form.isVisible());
  ASSERT_EQ(DialogScript::Asked().size(), 2u);
  EXPECT_EQ(DialogScript::Asked()[0].kind, DialogKind::Modal);
  EXPECT_EQ(DialogScript::Asked()[0].title, "Units");
}

TEST_F(DialogScriptTest, StandardButtonsSpeakTheInterfaceLanguageAndSwitchWithIt) {
  bool russian = true;
  FollowInterfaceLanguage([&russian] { return russian; });
  const struct {
    bool russian;
    std::vector<std::string> yesNo;
    std::vector<std::string> ok;
  } cases[] = {{true, {"Да", "Нет"}, {"OK"}}, {false, {"Yes", "No"}, {"OK"}}, {true, {"Да", "Нет"}, {"OK"}}};
  for (const auto& c : cases) {
    russian = c.russian;
    DialogScript::Reset();
    DialogScript::Push(DialogAnswer::Yes());
    DialogScript::Push(DialogAnswer::Ok());
    AskYesNo("VELT", "Quit the program?");
    ShowInfo("VELT", "Saved");
    ASSERT_EQ(DialogScript::Asked().size(), 2u);
    EXPECT_EQ(DialogScript::Asked()[0].buttons, c.yesNo);
    EXPECT_EQ(DialogScript::Asked()[1].buttons, c.ok);
  }
  // Without a language to follow Qt's texts are its own English ones.
  FollowInterfaceLanguage(nullptr);
  EXPECT_FALSE(SyncQtTexts());
}

namespace {

// The main frame with a tool window over it, both on the screen and the tool window active,
// as a user has them after opening a tool window; its button raises what a test gives it.
struct FrameWithTool {
  MdiFrame frame{"VELT"};
  QPointer<ToolWindow> tool;
  QPushButton* button;
  FrameWithTool() {
    frame.setObjectName(QStringLiteral("Frame"));
    frame.resize(800, 600);
    frame.show();
    tool = new ToolWindow(&frame, "Print");
    tool->setObjectName(QStringLiteral("Print"));
    button = new QPushButton(QStringLiteral("Run"), tool);
    tool->BringToFront();
    QApplication::processEvents();
  }
  void OnClick(std::function<void()> action) { QObject::connect(button, &QPushButton::clicked, action); }
};

}  // namespace

TEST_F(DialogScriptTest, DialogsBelongToTheWindowThatRaisedThem) {
  FrameWithTool w;
  ASSERT_EQ(QApplication::activeWindow(), w.tool.data());
  w.OnClick([] {
    ShowError("RepoRTFL", "The viewer did not start");
    AskYesNo("VELT", "Go on?");
    PickFolder("Report folder");
    PickSaveFile("Save", "Text (*.txt)");
  });
  for (int i = 0; i < 4; ++i) DialogScript::Push(DialogAnswer::Ok());
  QTest::mouseClick(w.button, Qt::LeftButton);
  ASSERT_EQ(DialogScript::Asked().size(), 4u);
  for (const DialogQuestion& q : DialogScript::Asked()) EXPECT_EQ(q.owner, "Print") << q.title;
  // With the main frame active again a box belongs to the frame.
  w.frame.activateWindow();
  QApplication::processEvents();
  DialogScript::Push(DialogAnswer::Ok());
  ShowInfo("VELT", "Saved");
  EXPECT_EQ(DialogScript::Asked().back().owner, "Frame");
}

// A real box (no script) raised from a tool window is that window's: the window system keeps
// it above the tool window. When the tool window goes while the box is open, the box goes
// with it and the call returns as if the box had been closed.
TEST_F(DialogScriptTest, RealBoxStaysAboveTheToolWindowAndGoesWithIt) {
  FrameWithTool w;
  QWidget* parent = nullptr;
  QWindow* above = nullptr;
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    parent = box->parentWidget();
    above = box->windowHandle()->transientParent();
    box->close();
  });
  ShowError("RepoRTFL", "The viewer did not start");
  EXPECT_EQ(parent, w.tool.data());
  EXPECT_EQ(above, w.tool->windowHandle());

  w.tool->BringToFront();
  QApplication::processEvents();
  QTimer::singleShot(0, [&] {
    delete w.tool.data();
    // A box that did not go with the window is closed, so that the test ends either way.
    if (QWidget* left = QApplication::activeModalWidget()) left->close();
  });
  EXPECT_FALSE(AskYesNo("VELT", "Go on?"));
  EXPECT_TRUE(w.tool.isNull());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A box whose message is shorter than its caption is still as wide as its whole caption needs
// in the title bar (a number cell's "'abc' не является числом" under "Аргументы модели").
TEST_F(DialogScriptTest, RealBoxIsWideEnoughForItsCaption) {
  struct Case {
    const char* title;
    const char* text;
  };
  const Case cases[] = {
      {"Аргументы модели", "'abc' не является числом"},
      {"Аргументы одного положения(в одном промежуточном положении)", "'x' не является числом"},
      {"VELT", "A message much longer than its caption, which sets the width alone"},
  };
  for (const Case& c : cases) {
    int width = 0, needed = 0;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box) return;
      width = box->width();
      needed = WidthForTitle(box, box->windowTitle());
      box->close();
    });
    ShowError(c.title, c.text);
    EXPECT_GE(width, needed) << c.title;
  }
}
