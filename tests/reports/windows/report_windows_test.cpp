// The report settings window and the text viewer, driven as a user drives them: typing,
// clicking boxes and buttons; dialogs answered by the dialog script.
#include <gtest/gtest.h>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "model/file_set.h"
#include "model/program_settings.h"
#include "platform/dialogs.h"
#include "platform/input_controls.h"
#include "platform/printing.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "reports/windows/data_txt.h"
#include "reports/windows/prn_form.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/csv_tables.h"
#include "tests/support/model_state.h"
#include "tests/support/other_user.h"
#include "tests/support/small_file_system.h"
#include "tests/support/stephenson_six_bar.h"
#include "tests/support/temp_folder.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

using report_test::FileLines;
using report_test::OpenExample;

namespace {

class ReportWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    DialogScript::Reset();
    ex_.Resample(3);
    form_ = new TPrn_form(&frame_, state_);
    Bind();
  }
  void TearDown() override {
    if (TData_txt* v = TData_txt::Open(state_)) v->Close();
    delete form_.data();
    DialogScript::Reset();
  }
  void Bind() { Bind(*form_, frame_, state_); }
  // Binds a report window of a frame and its state to the example.
  void Bind(TPrn_form& form, MdiFrame& frame, ProgramState& state) {
    OpenRequest r;
    r.frame = &frame;
    r.document = &ex_.Doc();
    r.host = &ex_.Ui();
    r.program = &program_;
    r.state = &state;
    form.BindModel(r);
  }
  // Clicks near the left edge: a check box takes clicks on its box and its text only.
  void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }
  void Type(QLineEdit* e, const std::string& text) {
    e->setFocus();
    e->selectAll();
    // QTest types ASCII keys only; other text goes in as the input method puts it.
    e->insert(QString::fromStdString(text));
  }
  std::string Read(const fs::path& p) { return velt_test::ReadFileText(p); }
  void OnlyTextFile() {
    if (!form_->CheckBox3->Checked()) Click(form_->CheckBox3);
    if (form_->CheckBox2->Checked()) Click(form_->CheckBox2);
  }
  // A run of one section to the screen only, which opens the viewer.
  void RunToScreen(TPrn_form& form) {
    if (form.CheckBox3->Checked()) Click(form.CheckBox3);
    Click(form.Section("CheckBox4"));
    Click(form.Run_prn);
  }

  OpenExample ex_;
  // The program-wide state the windows are made with, as the main window hands them its own.
  ProgramState state_;
  MdiFrame frame_;
  ProgramSettings program_;
  QPointer<TPrn_form> form_;
};

}  // namespace

TEST_F(ReportWindow, TextsFitTheirControls) {
  for (int lang : {0, 1}) {
    state_.LangEnglish = lang;
    TPrn_form w(&frame_, state_);
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(FindClippedTexts(&w).empty()) << lang << "\n" << DescribeClippedTexts(FindClippedTexts(&w));
  }
}

// The model's folder at the bottom of the window: a path longer than its label shows its start
// and its end with an ellipsis between them, whole in the label's tooltip, in either language.
TEST_F(ReportWindow, LongModelFolderShowsItsEndsAndIsWholeInItsTooltip) {
  const fs::path deep = ex_.Folder().parent_path() / "Models of the department of the theory of mechanisms" /
                        "course projects of 2024" / "group 3" / "four_bar";
  fs::create_directories(deep.parent_path());
  fs::copy(ex_.Folder(), deep, fs::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(ex_.Doc(), deep.string(), &error)) << error;
  const QString whole = QString::fromStdString(deep.string());
  for (int lang : {0, 1}) {
    state_.LangEnglish = lang;
    TPrn_form w(&frame_, state_);
    Bind(w, frame_, state_);
    w.show();
    QApplication::processEvents();
    const QString shown = w.Label8->text();
    EXPECT_EQ(w.Label8->Caption(), deep.string());
    EXPECT_EQ(w.Label8->toolTip(), whole);
    const qsizetype cut = shown.indexOf(QChar(0x2026));
    ASSERT_GT(cut, 0) << shown.toStdString();
    EXPECT_TRUE(whole.startsWith(shown.left(cut)) && whole.endsWith(shown.mid(cut + 1))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("four_bar"))) << shown.toStdString();
    EXPECT_LE(WidthForText(w.Label8, shown), w.Label8->width());
    EXPECT_TRUE(FindClippedTexts(&w).empty()) << lang << "\n" << DescribeClippedTexts(FindClippedTexts(&w));
  }
  // A folder that fits shows whole, without a tooltip.
  form_->Label8->SetCaption("/home/user/four_bar");
  EXPECT_EQ(form_->Label8->text(), QStringLiteral("/home/user/four_bar"));
  EXPECT_TRUE(form_->Label8->toolTip().isEmpty());
}

TEST_F(ReportWindow, LongTitleIsCutToTheField) {
  form_->show();
  Type(form_->Edit2, "Отчёт о кинематике кривошипно-коромыслового механизма, вариант 7");
  Click(form_->Save_prn);
  EXPECT_EQ(Cp1251ToUtf8(ex_.Doc().Model.PrintOptions.Title), "Отчёт о кинематике кривошипно-коромыслового");
  EXPECT_EQ(ex_.Doc().Model.PrintOptions.Reserved44, 0);
}

TEST_F(ReportWindow, CodedSectionsRoundTrip) {
  struct Case {
    int coordinates, reduced;
    bool c12, c25, c26, c18, c19;
  } cases[] = {{110, 3, false, true, true, true, true},
               {101, 2, true, false, true, false, true},
               {11, 1, true, true, false, true, false},
               {0, 0, false, false, false, false, false}};
  for (const Case& c : cases) {
    ex_.Doc().Model.PrintOptions.SecCoordinates = c.coordinates;
    ex_.Doc().Model.PrintOptions.SecReducedLoads = c.reduced;
    Bind();
    EXPECT_EQ(form_->Section("CheckBox12")->Checked(), c.c12) << c.coordinates;
    EXPECT_EQ(form_->Section("CheckBox25")->Checked(), c.c25) << c.coordinates;
    EXPECT_EQ(form_->Section("CheckBox26")->Checked(), c.c26) << c.coordinates;
    EXPECT_EQ(form_->Section("CheckBox18")->Checked(), c.c18) << c.reduced;
    EXPECT_EQ(form_->Section("CheckBox19")->Checked(), c.c19) << c.reduced;
    ex_.Doc().Model.PrintOptions.SecCoordinates = -1;
    ex_.Doc().Model.PrintOptions.SecReducedLoads = -1;
    Click(form_->Save_prn);
    EXPECT_EQ(ex_.Doc().Model.PrintOptions.SecCoordinates, c.coordinates);
    EXPECT_EQ(ex_.Doc().Model.PrintOptions.SecReducedLoads, c.reduced);
  }
}

TEST_F(ReportWindow, InvertTwiceRestoresTheSectionBoxes) {
  Click(form_->Section("CheckBox8"));
  std::vector<bool> before;
  for (CheckBox* b : form_->sections) before.push_back(b->Checked());
  const bool graphs = form_->CheckBox30->Checked();
  Click(form_->Button10);
  EXPECT_NE(form_->Section("CheckBox8")->Checked(), before[4]);
  Click(form_->Button10);
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(form_->sections[i]->Checked(), before[i]) << i;
  EXPECT_EQ(form_->CheckBox30->Checked(), graphs);
  Click(form_->Button8);
  EXPECT_FALSE(form_->Section("CheckBox20")->Checked());  // not the disabled box
}

// The dynamic indicators cannot be chosen while their box is greyed: a model that holds them
// chosen shows the box clear, "all" leaves it clear, and storing leaves the section out of the
// report, which would print them as zeros never computed.
TEST_F(ReportWindow, AGreyedSectionIsNeverChosen) {
  ASSERT_FALSE(form_->Section("CheckBox20")->isEnabled());
  ex_.Doc().Model.PrintOptions.SecDynParams = 1;
  Bind();
  EXPECT_FALSE(form_->Section("CheckBox20")->Checked());
  Click(form_->Button8);
  Click(form_->Button10);
  Click(form_->Button10);
  EXPECT_FALSE(form_->Section("CheckBox20")->Checked());
  Click(form_->Save_prn);
  EXPECT_EQ(ex_.Doc().Model.PrintOptions.SecDynParams, 0);
  EXPECT_EQ(ex_.Doc().Model.PrintOptions.SecReactions, 1);  // the enabled ones are stored
}

// The choice to add the report to its file is the user's for the run of the program: the box
// opens as it was left, and as the design has it (ticked) with fresh program settings.
TEST_F(ReportWindow, TheAppendChoiceIsKeptFromOneOpeningToTheNext) {
  ASSERT_TRUE(form_->CheckBox27->Checked());
  Click(form_->CheckBox27);
  Click(form_->Save_prn);
  delete form_.data();
  form_ = new TPrn_form(&frame_, state_);
  Bind();
  EXPECT_FALSE(form_->CheckBox27->Checked());
  Click(form_->CheckBox27);
  Click(form_->Esc_arg);  // closed without storing: the choice stays as stored
  form_ = new TPrn_form(&frame_, state_);
  Bind();
  EXPECT_FALSE(form_->CheckBox27->Checked());
  program_ = ProgramSettings{};
  Bind();
  EXPECT_TRUE(form_->CheckBox27->Checked());
}

// The comment boxes read the files as the passport window does: a UTF-8 file that a text
// editor saved with a byte-order mark shows its text. A model held in memory (opened
// read-only) shows the texts of its memory and saves them there; the disk is left alone.
TEST_F(ReportWindow, CommentBoxesReadTextEditorFilesAndTheMemoryOfAReadOnlyModel) {
  std::ofstream(ex_.Folder() / "Comment.txt", std::ios::binary) << "\xEF\xBB\xBFПривет\r\nмир\r\n";
  std::ofstream(ex_.Folder() / "Com_final.txt", std::ios::binary) << "Итог\n";
  Bind();
  EXPECT_EQ(form_->Memo1->Lines(), (std::vector<std::string>{"Привет", "мир"}));
  EXPECT_EQ(form_->Memo2->Lines(), std::vector<std::string>{"Итог"});

  SeriesStore& store = ex_.Doc().Series();
  store.HoldInMemory(ex_.Folder());
  ASSERT_TRUE(store.PutMemoryFile("Com_final.txt", Utf8ToCp1251("В памяти\r\n")));
  Bind();
  EXPECT_EQ(form_->Memo1->Lines(), (std::vector<std::string>{"Привет", "мир"}));
  EXPECT_EQ(form_->Memo2->Lines(), std::vector<std::string>{"В памяти"});
  Click(form_->Save_prn);
  std::string held;
  ASSERT_TRUE(store.FileBytes("Comment.txt", held));
  EXPECT_EQ(held, Utf8ToCp1251("Привет\r\nмир\r\n"));
  EXPECT_EQ(Read(ex_.Folder() / "Comment.txt"), "\xEF\xBB\xBFПривет\r\nмир\r\n");
  EXPECT_EQ(Read(ex_.Folder() / "Com_final.txt"), "Итог\n");
}

// The user types the explanations and conclusions into the comment boxes; "Сохранить" writes
// what was typed into the two files.
TEST_F(ReportWindow, TypedCommentsAreSavedIntoTheirFiles) {
  form_->show();
  for (Memo* m : {form_->Memo1, form_->Memo2}) {
    m->setFocus();
    QTest::keyClick(m, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m, Qt::Key_Delete);
  }
  QTest::keyClicks(form_->Memo1, "Stroke 120 mm");
  QTest::keyClick(form_->Memo1, Qt::Key_Return);
  QTest::keyClicks(form_->Memo1, "Speed 3 m/s");
  QTest::keyClicks(form_->Memo2, "Fits");
  Click(form_->Save_prn);
  EXPECT_EQ(Read(ex_.Folder() / "Comment.txt"), "Stroke 120 mm\r\nSpeed 3 m/s\r\n");
  EXPECT_EQ(Read(ex_.Folder() / "Com_final.txt"), "Fits\r\n");
}

// "Сохранить" writes the comment boxes back into their files. A text editor's file of exactly
// one page with LF line ends becomes longer than a page in the program's CR LF: on a full disk
// each file keeps the text it held, one message names it, and no temporary file is left; with
// room again the same click writes them.
TEST_F(ReportWindow, CommentFilesOnAFullDiskKeepTheirText) {
  velt_test::TempFolder temp("velt_comment_disk");
  // Room for the files that opening the model adds (a page or more each).
  velt_test::SmallFileSystem disk(temp.path() / "disk", 32u << 20);
  if (!disk.Mounted()) GTEST_SKIP() << disk.why();
  const fs::path folder = disk.path() / "four_bar";
  fs::copy(report_test::ExampleFolder("four_bar"), folder, fs::copy_options::recursive);
  std::string explanations, written;
  while (explanations.size() < velt_test::SmallFileSystem::PageSize()) {
    explanations += "Stroke = 120 mm\n";
    written += "Stroke = 120 mm\r\n";
  }
  const std::string conclusions = Utf8ToCp1251("Выводы\r\n");
  velt_test::WriteFileBytes(folder / "Comment.txt", explanations);
  velt_test::WriteFileBytes(folder / "Com_final.txt", conclusions);
  velt_test::RecordingUi ui;
  auto doc = velt_test::NewDocument(&ui);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(*doc, folder.string(), &error)) << error;
  ASSERT_FALSE(doc->FolderReadOnly()) << ui.messages.front();
  ProgramState state;
  MdiFrame frame("full disk");
  auto* form = new TPrn_form(&frame, state);
  OpenRequest r;
  r.frame = &frame;
  r.document = doc.get();
  r.host = &ui;
  r.program = &program_;
  r.state = &state;
  form->BindModel(r);
  form->show();
  EXPECT_EQ(form->Memo1->Text() + "\n", explanations);

  ASSERT_TRUE(disk.LeaveFree(0));
  ui.messages.clear();
  Click(form->Save_prn);
  // Compared whole, reported by size: the texts run to a page.
  const std::string kept = Read(folder / "Comment.txt");
  EXPECT_EQ(kept.size(), explanations.size());
  EXPECT_TRUE(kept == explanations);
  EXPECT_EQ(Read(folder / "Com_final.txt"), conclusions);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_NE(ui.messages[0].find("Comment.txt"), std::string::npos) << ui.messages[0];
  EXPECT_NE(ui.messages[1].find("Com_final.txt"), std::string::npos) << ui.messages[1];
  for (const auto& entry : fs::directory_iterator(folder)) EXPECT_FALSE(IsTemporaryName(entry.path())) << entry.path();

  disk.RemoveFiller();
  ui.messages.clear();
  Click(form->Save_prn);
  EXPECT_TRUE(ui.messages.empty());
  const std::string rewritten = Read(folder / "Comment.txt");
  EXPECT_EQ(rewritten.size(), written.size());
  EXPECT_TRUE(rewritten == written);
  EXPECT_EQ(Read(folder / "Com_final.txt"), conclusions);
  delete form;
}

TEST_F(ReportWindow, UnwritableReportFolderIsReportedAndNothingClaimsSuccess) {
  std::ofstream(ex_.Folder() / "REP") << "a file, not a folder";
  OnlyTextFile();
  Type(form_->Edit1, (ex_.Folder() / "REP" / "r.txt").string());
  Click(form_->Run_prn);
  ASSERT_EQ(ex_.Ui().messages.size(), 1u);
  EXPECT_NE(ex_.Ui().messages[0].find("r.txt"), std::string::npos);
  EXPECT_FALSE(ex_.Ui().Showed(0, LangText(state_.LangEnglish, 704)));
  EXPECT_EQ(ex_.Doc().Model.CurrentPosition, 0);
}

TEST_F(ReportWindow, EveryOutputOffWritesOnlyTheCommentFiles) {
  if (form_->CheckBox3->Checked()) Click(form_->CheckBox3);
  if (form_->CheckBox2->Checked()) Click(form_->CheckBox2);
  form_->Memo1->SetLines({"Пояснение"});
  const auto before = std::distance(fs::directory_iterator(ex_.Folder()), {});
  Click(form_->Run_prn);
  QApplication::processEvents();
  EXPECT_EQ(Read(ex_.Folder() / "Comment.txt"), Utf8ToCp1251("Пояснение\r\n"));
  EXPECT_EQ(Read(ex_.Folder() / "Com_final.txt"), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(ex_.Folder()), {}), before + 2);
  EXPECT_EQ(TData_txt::Open(state_), nullptr);
  EXPECT_TRUE(form_.isNull() || !form_->isVisible());
}

TEST_F(ReportWindow, RunWritesTheFileAndShowsTheScreenReport) {
  ex_.Doc().Model.CurrentPosition = 2;
  Click(form_->Section("CheckBox4"));
  Click(form_->Section("CheckBox8"));
  if (!form_->CheckBox3->Checked()) Click(form_->CheckBox3);
  if (form_->CheckBox27->Checked()) Click(form_->CheckBox27);
  Type(form_->Edit1, "VLT.txt");
  Click(form_->RadioGroup1->Item(1));
  Click(form_->Run_prn);
  const auto lines = FileLines(Read(ex_.Folder() / "VLT.txt"));
  ASSERT_GT(lines.size(), 10u) << Read(ex_.Folder() / "VLT.txt");
  EXPECT_EQ(lines[1], "           kinem.rep ");
  EXPECT_TRUE(fs::exists(ex_.Folder() / "$.pan"));
  EXPECT_TRUE(ex_.Ui().Showed(0, LangText(state_.LangEnglish, 704)));
  EXPECT_TRUE(ex_.Ui().Showed(1, "VLT.txt"));
  EXPECT_EQ(ex_.Doc().Model.CurrentPosition, 2);
  EXPECT_EQ(state_.TableSeparator, ";");
  // Written with ";", the vector table reads as semicolon-separated values.
  if (velt_test::CsvReaderThere()) {
    const velt_test::CsvTablesRead read = velt_test::ReadReportTables(ex_.Folder() / "VLT.txt");
    ASSERT_TRUE(read.ran) << read.output;
    EXPECT_TRUE(read.bad.empty()) << read.output;
    EXPECT_EQ(read.tables.size(), 1u) << read.output;
    EXPECT_GT(read.Rows(), 0) << read.output;
  }
  TData_txt* viewer = TData_txt::Open(state_);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->objectName(), "TData_txt");
  const auto shown = viewer->Lines();
  ASSERT_GT(shown.size(), 8u);
  EXPECT_EQ(shown[2], "  Файл : four_bar ");
  // "Добавить" twice: three copies; "Обновить": one.
  Click(viewer->Button_Add);
  Click(viewer->Button_Add);
  EXPECT_EQ(viewer->Lines().size(), 3 * shown.size());
  Click(viewer->Button_ReView);
  EXPECT_EQ(viewer->Lines(), shown);
  // In a narrow working area the buttons that do not fit go to a second row, whole, and the
  // text starts below them.
  viewer->SetBounds(10, 10, 600, 500);
  QApplication::processEvents();
  for (QWidget* b : {static_cast<QWidget*>(viewer->SB_SaveFile), static_cast<QWidget*>(viewer->Button_Add)}) {
    EXPECT_LE(b->geometry().right(), viewer->width()) << b->objectName().toStdString();
    EXPECT_LT(b->geometry().bottom(), viewer->txt_field->geometry().top()) << b->objectName().toStdString();
  }
  EXPECT_GT(viewer->Button_Add->geometry().top(), viewer->SB_SaveFile->geometry().top());
}

// The Stephenson six-bar whose second loop lists the crank again (5 6 7 8 1): the reactions
// chosen in the window, the viewer shows the crank's lines once a position, the line that says
// where they stand in their place under the second contour, and the frame's end at the crank's
// pivot, which no computation fills, as not computed; in the language of the windows.
TEST_F(ReportWindow, TheViewerShowsAVectorOfTwoContoursOnceAndAnEntryNotComputed) {
  std::string error;
  ASSERT_TRUE(velt_test::MakeStephensonSixBar(ex_.Doc(), velt_test::StephensonListing::FromTheCrankEnd, &error))
      << error;
  ex_.Doc().Config.CfgHodographVector = 0;
  ex_.Doc().Config.CfgHodographHinge = 2;
  for (int lang : {0, 1}) {
    SCOPED_TRACE(lang);
    state_.LangEnglish = lang;
    ex_.Ui().SetLanguage(lang);
    report_test::AllSectionsOff(ex_.Doc().Model.PrintOptions);
    QPointer<TPrn_form> form = new TPrn_form(&frame_, state_);
    Bind(*form, frame_, state_);
    if (form->CheckBox3->Checked()) Click(form->CheckBox3);
    Click(form->Section("CheckBox21"));
    Click(form->Run_prn);
    TData_txt* viewer = TData_txt::Open(state_);
    ASSERT_NE(viewer, nullptr);
    const auto lines = viewer->Lines();
    const auto count = [&](const std::string& piece) {
      return std::count_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(piece) != std::string::npos; });
    };
    const int positions = ex_.Doc().Model.PositionCount;
    ASSERT_GT(positions, 0);
    EXPECT_EQ(count("|R4-1 |"), positions);
    EXPECT_EQ(count("|R2-1 |"), positions);
    EXPECT_EQ(count("|R8-1 |") + count("|R5-1 |"), 0);
    EXPECT_EQ(
        count(lang == 0 ? "| Вектор 1: реакции см. в контуре 1" : "| Vector 1: reactions are given under contour 1"),
        positions);
    EXPECT_EQ(count(lang == 0 ? "|R1-8 | не рассчитана" : "|R1-8 | not computed"), positions);
    viewer->Close();
    delete form.data();
  }
}

// A model opened read-only: the screen report cannot be written into its folder. The box says
// what could not be done and where, in the window's language, and names no file of the
// program's own; no viewer opens.
TEST_F(ReportWindow, ScreenReportIntoAReadOnlyFolderSaysWhatAndWhere) {
  const fs::path dir = ex_.Folder();
  velt_test::MakeReadOnlyForOthers(dir, dir.parent_path());
  velt_test::AsUserWithoutWriteRights user;
  if (!user.Active()) GTEST_SKIP() << user.why();
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(ex_.Doc(), dir.string(), &error)) << error;
  ASSERT_TRUE(ex_.Doc().FolderReadOnly());
  for (int lang : {0, 1}) {
    SCOPED_TRACE(lang);
    state_.LangEnglish = lang;
    ex_.Ui().SetLanguage(lang);
    ex_.Ui().messages.clear();
    report_test::AllSectionsOff(ex_.Doc().Model.PrintOptions);
    QPointer<TPrn_form> form = new TPrn_form(&frame_, state_);
    Bind(*form, frame_, state_);
    RunToScreen(*form);
    ASSERT_EQ(ex_.Ui().messages.size(), 1u);
    const std::string& box = ex_.Ui().messages[0];
    EXPECT_EQ(box, LangText(lang, ProgramMessage::ScreenReportNotWritten, {dir.string(), SystemReason(lang, EACCES)}));
    EXPECT_EQ(box.find("$.pan"), std::string::npos) << box;
    EXPECT_EQ(TData_txt::Open(state_), nullptr);
    delete form.data();
  }
}

// Two main windows (two frames and program states) keep a viewer each: the screen report of
// one opens no viewer for the other, the other's run makes its own, and closing that one
// leaves the first open.
TEST_F(ReportWindow, TwoStatesKeepTheirOwnViewer) {
  RunToScreen(*form_);
  TData_txt* mine = TData_txt::Open(state_);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->Frame(), &frame_);
  EXPECT_EQ(state_.DataTxtOpen, 1);

  ProgramState otherState;
  MdiFrame otherFrame("other frame");
  EXPECT_EQ(TData_txt::Open(otherState), nullptr);
  EXPECT_EQ(otherState.DataTxtOpen, 0);
  QPointer<TPrn_form> otherForm = new TPrn_form(&otherFrame, otherState);
  Bind(*otherForm, otherFrame, otherState);
  RunToScreen(*otherForm);
  QApplication::processEvents();
  TData_txt* theirs = TData_txt::Open(otherState);
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(theirs, mine);
  EXPECT_EQ(theirs->Frame(), &otherFrame);
  EXPECT_EQ(TData_txt::Open(state_), mine);

  theirs->Close();
  QApplication::processEvents();
  EXPECT_EQ(TData_txt::Open(otherState), nullptr);
  EXPECT_EQ(otherState.DataTxtOpen, 0);
  EXPECT_EQ(TData_txt::Open(state_), mine);
  EXPECT_EQ(state_.DataTxtOpen, 1);
  delete otherForm.data();
}

TEST_F(ReportWindow, ViewerSavesPlainTextAndPrintsOnlyWithAPrinter) {
  RunToScreen(*form_);
  TData_txt* viewer = TData_txt::Open(state_);
  ASSERT_NE(viewer, nullptr);
  const fs::path saved = ex_.Folder() / "out.txt";
  DialogScript::Push(DialogAnswer::File(saved.string()));
  Click(viewer->SB_SaveFile);
  ASSERT_EQ(DialogScript::Asked().size(), 1u);
  EXPECT_NE(DialogScript::Asked()[0].text.find("*.txt"), std::string::npos);
  EXPECT_NE(DialogScript::Asked()[0].start.find("Report.txt"), std::string::npos);
  const std::string text = Read(saved);
  EXPECT_EQ(text.rfind("   \r\n   kinem.rep \r\n", 0), 0u) << text;
  EXPECT_EQ(text.find("{\\rtf"), std::string::npos);
  EXPECT_TRUE(ex_.Ui().Showed(0, "Сохранён отчёт:"));
  if (HasPrinter()) GTEST_SKIP() << "a printer is installed";
  ex_.Ui().messages.clear();
  Click(viewer->SB_Print);
  ASSERT_EQ(ex_.Ui().messages.size(), 1u);
  EXPECT_EQ(ex_.Ui().messages[0], LangText(state_.LangEnglish, ProgramMessage::NoPrinter));
}

// The run stands at a position (a run stepped it there, as the run window does) and the user
// makes a text report, a screen report and the DXF export from the report window: the model
// still holds that position's values afterwards, and the run's next step shows the ascending
// walk's values (rates and accelerations by finite differences, from the position before).
TEST_F(ReportWindow, AReportLeavesThePositionsValuesAndTheNextStepShowsTheWalks) {
  ModelDocument& doc = ex_.Doc();
  MODEL& m = doc.Model;
  m.DerivMethod = 0;
  const int n = m.PositionCount;
  ASSERT_EQ(n, 3);
  // Value, rate and acceleration of the model's vectors.
  auto motions = [&] {
    std::vector<double> out;
    for (int v = 1; v <= 4; ++v)
      for (int k = 0; k < 3; ++k)
        out.insert(out.end(),
                   {doc.VectorTable()[v].Value[k], doc.VectorTable()[v].Rate[k], doc.VectorTable()[v].Accel[k]});
    return out;
  };
  std::vector<std::vector<double>> walk;
  {
    SolveContext ascending(doc);
    for (int p = 0; p < n; ++p) {
      m.CurrentPosition = p;
      ASSERT_TRUE(SolvePosition(ascending, m, doc.VectorTable()));
      walk.push_back(motions());
    }
  }
  ASSERT_NE(walk[1], walk[2]);
  SolveContext run(doc);
  for (int p = 0; p <= 1; ++p) {
    m.CurrentPosition = p;
    ASSERT_TRUE(SolvePosition(run, m, doc.VectorTable()));
  }
  m.PrintOptions.SecDxf = 1;
  Bind();
  ASSERT_TRUE(form_->Section("CheckBox23")->Checked());
  Click(form_->Section("CheckBox4"));
  OnlyTextFile();
  Click(form_->CheckBox2);  // and to the screen
  Click(form_->Run_prn);
  EXPECT_TRUE(fs::exists(ex_.Folder() / "zor_gr.dxf"));
  EXPECT_TRUE(TData_txt::Open(state_) != nullptr);
  EXPECT_EQ(m.CurrentPosition, 1);
  EXPECT_EQ(motions(), walk[1]);
  m.CurrentPosition = 2;
  ASSERT_TRUE(SolvePosition(run, m, doc.VectorTable()));
  EXPECT_EQ(motions(), walk[2]);
}
