#pragma once
// Driving the module windows as a user: the main window with the module windows
// registered, a copy of an example model opened into its document, the windows opened from
// the menu (or made directly where the main window keeps the command switched off), edits
// typed into and left, buttons clicked.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/model_folder.h"
#include "modules/windows/dvs_form.h"
#include "modules/windows/dvs_form1.h"
#include "modules/windows/law14_form.h"
#include "modules/windows/register_module_windows.h"
#include "platform/image_box.h"
#include "platform/input_controls.h"
#include "platform/text_fit.h"
#include "tests/modules/module_fixtures.h"
#include "tests/shell/windows/settings_test_support.h"
#include "tests/support/model_state.h"

class ModuleWindowTest : public SettingsWindowTest {
 protected:
  void SetUp() override {
    SettingsWindowTest::SetUp();
    RegisterModuleWindows();
  }

  ModelDocument& Doc() { return Main().Document(); }

  // Copies examples/<name> into the program folder and opens it; returns the model folder.
  std::filesystem::path OpenExample(const std::string& name) {
    const std::filesystem::path copy = home_ / "models" / name;
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy(std::filesystem::path(VELT_SOURCE_DIR) / "examples" / name, copy,
                          std::filesystem::copy_options::recursive);
    std::string error;
    EXPECT_TRUE(velt_test::OpenModel(Doc(), copy.string(), &error)) << error;
    return copy;
  }

  // A window made and bound as the main window makes it, for the commands it keeps off.
  template <class W>
  W* OpenDirectly() {
    Main().show();
    auto* w = new W(&Main(), State());
    OpenRequest r;
    r.frame = &Main();
    r.document = &Doc();
    r.host = &Main();
    r.program = &Main().Program();
    r.state = &State();
    w->BindModel(r);
    w->Show();
    Settle();
    return w;
  }

  // Types into an edit and leaves it for another control, as a user does.
  static void Enter(QLineEdit* edit, const std::string& text, QWidget* next) {
    TypeInto(edit, text);
    next->setFocus();
    Settle();
  }

  // Every text of a window shows whole, and no control lies over another.
  static void ExpectTextsFit(QWidget* w) {
    const auto clipped = FindClippedTexts(w);
    EXPECT_TRUE(clipped.empty()) << DescribeClippedTexts(clipped);
    ExpectNoOverlap(w);
  }

  static void ExpectNoOverlap(QWidget* parent) {
    std::vector<QWidget*> controls;
    for (QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!c->isVisible()) continue;
      if (qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) ||
          qobject_cast<QGroupBox*>(c) || qobject_cast<ImageBox*>(c))
        controls.push_back(c);
      ExpectNoOverlap(c);
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
      for (std::size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
            << controls[i]->objectName().toStdString() << " lies over " << controls[j]->objectName().toStdString();
  }

  // Whether a picture control shows a drawing: some of its pixels are not white.
  static bool HasDrawing(ImageBox* box) {
    ImageCanvas& p = box->Picture();
    if (p.Width() != box->width() || p.Height() != box->height()) return false;
    for (int y = 0; y < p.Height(); ++y)
      for (int x = 0; x < p.Width(); ++x)
        if (p.Pixel(x, y) != kColorWhite) return true;
    return false;
  }

  // Keeps a picture of a window in $VELT_SHOT_DIR when it is set (for a look at windows
  // whose commands are switched off in the real program).
  static void KeepPicture(QWidget* w, const std::string& name) {
    const char* dir = std::getenv("VELT_SHOT_DIR");
    if (dir && *dir) w->grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
  }

  int Messages() { return Asked(DialogKind::Error); }
  std::string LastMessage() {
    for (auto it = DialogScript::Asked().rbegin(); it != DialogScript::Asked().rend(); ++it)
      if (it->kind == DialogKind::Error) return it->text;
    return {};
  }
};
