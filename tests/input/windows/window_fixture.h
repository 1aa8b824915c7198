#pragma once
// Input windows on a real model folder: a program folder in a temporary folder, a model
// folder opened into a document, an MDI frame to hold the windows, a host that records what
// it is told, and helpers that drive the controls as a user does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>

#include "input/windows/csv_tbl.h"
#include "input/windows/register_input_windows.h"
#include "input/windows/value_table_window.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/program_settings.h"
#include "platform/app_hooks.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/input_controls.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "shell/windows/program_state.h"
#include "shell/windows/window_registry.h"
#include "tests/input/series_fixture.h"
#include "tests/support/model_state.h"
#include "tests/support/typed_text.h"
#include "texts/lang_text.h"

// The document's host of a window test speaks the language of the windows' state, as the main
// window (the host of its document) answers its own state's language.
struct StateHost : velt_test::RecordingUi {
  explicit StateHost(ProgramState& s) : state(s) {}
  int Language() const override { return state.LangEnglish; }
  void SetLanguage(int language) override { state.LangEnglish = language; }
  ProgramState& state;
};

class InputWindowTest : public ::testing::Test {
 protected:
  // A catalogue text in the windows' language.
  std::string Text(int id) const { return LangText(state_.LangEnglish, id); }

  void SetUp() override {
    ::setenv("VELT_HOME", (temp_.path() / "home").c_str(), 1);
    DialogScript::Reset();
    RegisterInputWindows();
    doc_ = velt_test::NewDocument(&host_);
    std::string error;
    host_.answers.push_back(true);  // create the model there
    ASSERT_TRUE(velt_test::OpenModel(*doc_, (temp_.path() / "m").string(), &error)) << error;
    program_.ReportDir = (temp_.path() / "REP").string();
    std::filesystem::create_directories(program_.ReportDir);
    frame_ = std::make_unique<MdiFrame>("frame");
    // The main window's own large font, which the table windows must not take over.
    SetSansFont(frame_.get(), 16);
    frame_->resize(1100, 800);
    frame_->show();
    frame_->activateWindow();
    ProcessPendingEvents();
  }

  void TearDown() override {
    frame_.reset();
    ProcessPendingEvents();
    EXPECT_TRUE(DialogScript::Empty()) << "a scripted answer was not asked for";
    DialogScript::Reset();
  }

  // Makes the window of `id` as the main window does: its factory, then BindModel.
  template <class W>
  W* Open(ChildWindowId id) {
    const WindowFactory* factory = FindWindowFactory(id);
    EXPECT_NE(factory, nullptr);
    QWidget* w = MakeWindow(*factory, OpenRequest{frame_.get(), nullptr, 0, doc_.get(), &host_, &program_, &state_});
    auto* window = dynamic_cast<W*>(w);
    EXPECT_NE(window, nullptr);
    window->Show();
    ProcessPendingEvents();
    return window;
  }

  // The key records of a series of the document.
  std::vector<velt_test::Key> Keys(Arg& series, int n) {
    ArgKeySeries s(doc_->Series(), series);
    std::vector<velt_test::Key> keys;
    for (int i = 0; i < n; ++i) {
      int32_t flag = 0;
      double v = 0;
      if (s.Read(i, flag, v) && flag) keys.push_back({i, v});
    }
    return keys;
  }
  void SetKeys(Arg& series, int n, const std::vector<velt_test::Key>& keys) {
    ArgKeySeries s(doc_->Series(), series);
    for (int i = 0; i < n; ++i) s.Write(i, 0, 0);
    for (const auto& k : keys) s.Write(k.position, 1, k.value);
    s.Fill(n);
  }

  // ---- the user's hands ----
  static void Click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    ProcessPendingEvents();
  }
  // Types into an edit and leaves it for `next`, as the Tab key or a click does.
  static void TypeInto(Edit* edit, const std::string& text, QWidget* next) {
    edit->setFocus();
    ProcessPendingEvents();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
    next->setFocus();
    ProcessPendingEvents();
  }
  // Types into a grid cell through the cell's editor and ends the edit with Enter.
  static void TypeIntoCell(StringGrid* grid, int col, int row, const std::string& text) {
    QLineEdit* editor = velt_test::TypeIntoCellEditor(grid, col, row, text);
    ASSERT_NE(editor, nullptr) << "no cell editor";
    QTest::keyClick(editor, Qt::Key_Return);
    ProcessPendingEvents();
  }
  static std::vector<std::pair<std::string, std::string>> GridCells(StringGrid* grid) {
    std::vector<std::pair<std::string, std::string>> cells;
    for (int r = 1; r < grid->RowCount(); ++r) cells.emplace_back(grid->Cell(0, r), grid->Cell(1, r));
    return cells;
  }
  // Imports columns (first, second) of the file `bytes` into table `w` through its CSV button
  // and the CSV window, as a user does: the file named, read, the columns typed, transferred.
  void ImportCsv(ValueTableWindow* w, const std::string& bytes, const std::string& first = "1",
                 const std::string& second = "2") {
    const auto file = temp_.path() / "import.csv";
    velt_test::WriteFileBytes(file, bytes);
    Click(w->CsvButton);
    TCsv_Tbl* csv = nullptr;
    for (TCsv_Tbl* c : frame_->findChildren<TCsv_Tbl*>())
      if (!c->IsClosing()) csv = c;
    ASSERT_NE(csv, nullptr);
    TypeInto(csv->Edit1, file.string(), csv->BitBtn1);
    Click(csv->BitBtn1);
    TypeInto(csv->Edit2, first, csv->Edit3);
    TypeInto(csv->Edit3, second, csv->Edit2);
    Click(csv->Button1);
  }
  static void ExpectTextsFit(QWidget* window) {
    const auto clipped = FindClippedTexts(window);
    EXPECT_TRUE(clipped.empty()) << DescribeClippedTexts(clipped);
  }
  // No control lies over a caption of the window.
  static void ExpectTextsUncovered(QWidget* window) {
    const auto covered = FindCoveredTexts(window);
    EXPECT_TRUE(covered.empty()) << DescribeClippedTexts(covered);
  }
  // Every column of the window's grids lies within its grid, beside a vertical scroll bar.
  static void ExpectColumnsInView(QWidget* window) {
    const auto out = FindColumnsOutOfView(window);
    EXPECT_TRUE(out.empty()) << DescribeClippedTexts(out);
  }

  velt_test::TempFolder temp_{"velt_input"};
  StateHost host_{state_};
  ProgramSettings program_;
  // The program-wide state the windows are made with, as the main window hands them its own.
  ProgramState state_;
  std::unique_ptr<ModelDocument> doc_;
  std::unique_ptr<MdiFrame> frame_;
};
