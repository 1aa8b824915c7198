// The position plans window, opened from the main window's tool button on an open model and
// driven through its controls: the fitted view of a small four-bar, the scale bar, photo and
// movie playback, the position and vector lists, the scale segment and the mouse tools. The
// structure window's texts and the fit of both windows' drawings.
#include <QLabel>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "plan/windows/str_vm.h"
#include "platform/main_menu.h"
#include "platform/picture.h"
#include "platform/status_bar.h"
#include "shell/windows/all_run_form.h"
#include "tests/plan/windows/plan_window_fixture.h"
#include "tests/support/model_state.h"
#include "tests/support/other_user.h"
#include "tests/support/typed_text.h"

namespace fs = std::filesystem;

TEST_F(PlanWindowTest, OpensFromItsButtonAndFitsTheFourBar) {
  OpenSmallFourBar();
  TMod_PLan_Pol& w = OpenPlans();
  EXPECT_EQ(w.objectName(), "TMod_PLan_Pol");
  EXPECT_TRUE(Main().Button("Plan_pol0")->isChecked());
  ASSERT_EQ(w.aDrawBox->width(), kDrawWidth);
  ASSERT_EQ(w.aDrawBox->height(), kDrawHeight);

  const PLAN_POL& p = Doc().Model.PlanOptions;
  EXPECT_NEAR(p.Scale, 1000, 1e-6);
  EXPECT_NEAR(p.ViewOrigin[0], 105, 1e-6);
  EXPECT_NEAR(p.ViewOrigin[1], 420, 1e-6);
  EXPECT_EQ(p.DrawRect[3], kDrawHeight - 40);

  const ImageCanvas& picture = w.aDrawBox->Picture();
  const QPoint corners[4] = {{105, 420}, {105, 320}, {505, 20}, {505, 420}};
  for (int i = 0; i < 4; ++i) {
    const QPoint a = corners[i], b = corners[(i + 1) % 4];
    EXPECT_TRUE(InkNear(picture, a.x(), a.y(), kColorWhite)) << "corner " << i;
    EXPECT_TRUE(InkNear(picture, (a.x() + b.x()) / 2, (a.y() + b.y()) / 2, kColorWhite)) << "side " << i;
  }
  // Inside the quadrilateral nothing is drawn.
  EXPECT_FALSE(InkNear(picture, 300, 300, kColorWhite));

  // The scale bar: 100 px for 0.1 m, its text in the edit and beside the bar.
  EXPECT_EQ(w.Edit2->Text(), "0.100");
  EXPECT_EQ(w.WindowState().ScaleBarText.rfind("0.100 м", 0), 0u) << w.WindowState().ScaleBarText;
  const int barY = kDrawHeight - 18;
  EXPECT_TRUE(InkNear(picture, kDrawWidth - 140 + 50, barY, kColorWhite));
  int textInk = 0;
  for (int y = kDrawHeight - 40; y < kDrawHeight; ++y)
    for (int x = kDrawWidth - 140; x < kDrawWidth; ++x) textInk += picture.Pixel(x, y) != kColorWhite;
  EXPECT_GT(textInk, 100 + 20);  // the bar and the glyphs of its text
}

// A copy of each example that the user cannot write, played frame by frame from the run
// window with the plans and the structure open, draws at every position what a writable
// copy draws (the mechanism moving, the paths of its points), and no box is shown but the
// note at the opening that the model is read-only.
TEST_F(PlanWindowTest, ReadOnlyCopyPlaysItsCycleAsAWritableCopyDoes) {
  struct Played {
    std::vector<std::size_t> plans, structure;  // each frame's picture, hashed
    std::vector<std::string> boxes;
  };
  const auto hash = [](const ImageCanvas& c) {
    const QImage& image = c.Image();
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(image.constBits()),
                                                          static_cast<std::size_t>(image.sizeInBytes())));
  };
  const auto play = [&](const fs::path& folder) {
    Played played;
    DialogScript::Reset();
    for (int i = 0; i < 10; ++i) DialogScript::Push(DialogAnswer::Ok());
    std::string error;
    EXPECT_TRUE(velt_test::OpenModel(Doc(), folder.string(), &error)) << error;
    Doc().Config.CfgPlayDelayMs = 0;
    TMod_PLan_Pol& plans = OpenPlans();
    QTest::mouseClick(Main().Button("StrVM1"), Qt::LeftButton);
    ProcessPendingEvents();
    auto* structure = dynamic_cast<TStrVM*>(OpenWindow(ChildWindowId::StrVM));
    EXPECT_NE(structure, nullptr);
    QTest::mouseClick(Main().Button("Discreetly"), Qt::LeftButton);
    ProcessPendingEvents();
    auto* run = dynamic_cast<TALL_RUN_form*>(OpenWindow(ChildWindowId::ALLRUNForm));
    EXPECT_NE(run, nullptr);
    for (int k = 0; run && structure && k < Doc().Model.PositionCount; ++k) {
      QTest::mouseClick(run->RUN_VELT_btn, Qt::LeftButton);
      ProcessPendingEvents();
      played.plans.push_back(hash(plans.aDrawBox->Picture()));
      played.structure.push_back(hash(structure->aDrawBox->Picture()));
    }
    Main().StopRunWindow();
    Main().Item("CloseAll")->Click();
    ProcessPendingEvents();
    for (const DialogQuestion& q : DialogScript::Asked()) played.boxes.push_back(q.text);
    DialogScript::Reset();
    return played;
  };
  Main();  // the window is made as the user who started the program
  for (const char* name : {"four_bar", "crank_slider"}) {
    SCOPED_TRACE(name);
    const fs::path writable = home_ / "writable" / name, readOnly = home_ / "read_only" / name;
    for (const fs::path& dir : {writable, readOnly}) {
      fs::create_directories(dir.parent_path());
      fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / name, dir, fs::copy_options::recursive);
    }
    velt_test::MakeReadOnlyForOthers(readOnly, home_);
    const Played expected = play(writable);
    EXPECT_TRUE(expected.boxes.empty()) << expected.boxes[0];
    ASSERT_EQ(expected.plans.size(), 37u);
    EXPECT_NE(expected.plans[0], expected.plans[9]) << "the plans do not move";
    EXPECT_NE(expected.structure[0], expected.structure[9]) << "the structure does not move";

    Played got;
    {
      velt_test::AsUserWithoutWriteRights user;
      if (!user.Active()) GTEST_SKIP() << user.why();
      got = play(readOnly);
      EXPECT_TRUE(Doc().FolderReadOnly());
    }
    ASSERT_EQ(got.boxes.size(), 1u) << got.boxes.back();
    EXPECT_NE(got.boxes[0].find(readOnly.string()), std::string::npos) << got.boxes[0];
    EXPECT_TRUE(got.plans == expected.plans) << "a frame of the plans differs";
    EXPECT_TRUE(got.structure == expected.structure) << "a frame of the structure differs";
  }
}

// The run window steps the example through its cycle with the plans and the structure open
// (the plans in movie mode prepare the whole cycle for every new position): after each step the
// model holds the solution of the position just played, as a replay without windows makes it,
// for the windows drawn after the plans and for the next step, which goes on from it (with
// numerical differentiation its rates are differences from the position before). Opening the
// windows leaves the model's solution as it was.
TEST_F(PlanWindowTest, ReplayStepsLeaveTheSolutionOfThePositionPlayed) {
  for (const int method : {1, 0}) {
    SCOPED_TRACE(method == 1 ? "exact rates" : "numerical differentiation");
    const fs::path folder = home_ / ("played" + std::to_string(method)) / "four_bar";
    const fs::path alone = home_ / ("alone" + std::to_string(method)) / "four_bar";
    for (const fs::path& dir : {folder, alone}) {
      fs::create_directories(dir.parent_path());
      fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", dir, fs::copy_options::recursive);
    }
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(Doc(), folder.string(), &error)) << error;
    Doc().Model.DerivMethod = method;
    ASSERT_EQ(Doc().Model.PlanOptions.OverlayMode, 1);
    const std::vector<Vector> opened(Doc().VectorTable(), Doc().VectorTable() + kVectorTableSize);
    OpenPlans();
    QTest::mouseClick(Main().Button("StrVM1"), Qt::LeftButton);
    ProcessPendingEvents();
    ASSERT_NE(OpenWindow(ChildWindowId::StrVM), nullptr);
    EXPECT_EQ(std::memcmp(Doc().VectorTable(), opened.data(), kVectorTableBytes), 0) << "opening changed the solution";

    ModelDocument reference;
    ASSERT_TRUE(velt_test::OpenModel(reference, alone.string(), &error)) << error;
    reference.Model.DerivMethod = method;
    SolveContext replay(reference);
    QTest::mouseClick(Main().Button("Discreetly"), Qt::LeftButton);
    ProcessPendingEvents();
    auto* run = dynamic_cast<TALL_RUN_form*>(OpenWindow(ChildWindowId::ALLRUNForm));
    ASSERT_NE(run, nullptr);
    for (int k = 0; k < 12; ++k) {
      QTest::mouseClick(run->RUN_VELT_btn, Qt::LeftButton);
      ProcessPendingEvents();
      reference.Model.CurrentPosition = k;
      ASSERT_TRUE(SolvePosition(replay, reference.Model, reference.VectorTable()));
      for (int v = 1; v <= 4; ++v) {
        const Vector &got = Doc().VectorTable()[v], &want = reference.VectorTable()[v];
        for (int p = 0; p < 3; ++p) {
          // (Copied: the records are packed.)
          const double values[3][2] = {
              {got.Value[p], want.Value[p]}, {got.Rate[p], want.Rate[p]}, {got.Accel[p], want.Accel[p]}};
          for (int d = 0; d < 3; ++d)
            EXPECT_EQ(values[d][0], values[d][1]) << "position " << k << ", vector " << v << ", parameter " << p
                                                  << (d == 0   ? ""
                                                      : d == 1 ? " rate"
                                                               : " acceleration");
        }
      }
    }
    Main().StopRunWindow();
    Main().Item("CloseAll")->Click();
    ProcessPendingEvents();
  }
}

TEST_F(PlanWindowTest, ScaleBarNamesItsUnitInTheInterfaceLanguage) {
  struct Case {
    int english;
    int lengthUnit;
    const char* text;
  };
  const Case cases[] = {{0, 2, "0.100 м"}, {1, 2, "0.100 m"}, {1, 0, "100.000 mm"}, {0, 1, "10.000 см"}};
  OpenSmallFourBar();
  TMod_PLan_Pol& w = OpenPlans();
  for (const Case& c : cases) {
    State().LangEnglish = c.english;
    Doc().Model.Units.LengthUnit = c.lengthUnit;
    w.RunPanelDraw(4);
    EXPECT_EQ(w.WindowState().ScaleBarText, c.text) << "language " << c.english << ", unit " << c.lengthUnit;
  }
  State().LangEnglish = 0;
}

TEST_F(PlanWindowTest, PhotoPlaybackAccumulatesAndMovieReplaces) {
  OpenExampleFourBar();
  ModelDocument& doc = Doc();
  doc.Model.PlanOptions.OverlayMode = 0;
  TMod_PLan_Pol& w = OpenPlans();
  const Color bg = static_cast<Color>(doc.Config.CfgBackgroundColor);

  auto frame = [&](int position) { PlayFrame(w, position); };
  // The middle of the coupler (vector 2, from the crank's end A) at the position solved.
  auto couplerMiddle = [&] {
    const Vector* v = doc.VectorTable();
    const double ax = v[1].Value[0] * std::cos(v[1].Value[1]), ay = v[1].Value[0] * std::sin(v[1].Value[1]);
    return Screen(ax + 0.5 * v[2].Value[0] * std::cos(v[2].Value[1]),
                  ay + 0.5 * v[2].Value[0] * std::sin(v[2].Value[1]));
  };
  frame(0);
  const QPoint first = couplerMiddle();
  frame(9);
  const QPoint ninth = couplerMiddle();
  ASSERT_GT(std::abs(first.x() - ninth.x()) + std::abs(first.y() - ninth.y()), 4);
  EXPECT_TRUE(InkNear(w.aDrawBox->Picture(), first.x(), first.y(), bg));
  EXPECT_TRUE(InkNear(w.aDrawBox->Picture(), ninth.x(), ninth.y(), bg));

  // Movie: each frame replaces the one before.
  w.RadioButton6->click();
  w.Button_ReView->click();
  frame(0);
  frame(9);
  EXPECT_FALSE(InkNear(w.aDrawBox->Picture(), first.x(), first.y(), bg));
  EXPECT_TRUE(InkNear(w.aDrawBox->Picture(), ninth.x(), ninth.y(), bg));
  EXPECT_EQ(doc.Model.CurrentPosition, 9);  // the window leaves the position as it found it
}

TEST_F(PlanWindowTest, PositionListSetsOnlyTheFlagsThePlanHas) {
  OpenSmallFourBar();
  TMod_PLan_Pol& w = OpenPlans();
  MODEL& m = Doc().Model;
  m.PositionCount = 721;
  for (int32_t& f : m.PlanOptions.VectorSelected) f = 7;
  for (int32_t& f : m.PlanOptions.PositionSelected) f = 1;
  w.RadioButton2->click();
  EXPECT_EQ(m.PlanOptions.PositionsMode, 1);
  Type(w.List_pol, "3 199 199 200 450 720");
  for (int i = 0; i < kPlanPositionFlagCount; ++i)
    EXPECT_EQ(m.PlanOptions.PositionSelected[i], i == 3 || i == 199 ? 1 : 0) << i;
  for (int32_t f : m.PlanOptions.VectorSelected) EXPECT_EQ(f, 7);
  EXPECT_EQ(w.WindowState().PositionListCount, 6);

  // An empty list clears every flag.
  Type(w.List_pol, "");
  for (int i = 0; i < kPlanPositionFlagCount; ++i) EXPECT_EQ(m.PlanOptions.PositionSelected[i], 0) << i;
}

TEST_F(PlanWindowTest, VectorListIsTheProgramsListOfVectorsInUse) {
  OpenSmallFourBar();
  TMod_PLan_Pol& w = OpenPlans();
  ModelDocument& doc = Doc();
  EXPECT_EQ(w.List_vec->Text(), "1 2 3 4");
  w.RadioButton4->click();
  Type(w.List_vec, "3, 2; 900");
  EXPECT_EQ(w.List_vec->Text(), "3 2 500");
  // The typed list is the program's list, which the report settings and the other windows
  // that list vectors read.
  ASSERT_EQ(doc.Model.ActiveVectorCount, 3);
  EXPECT_EQ(std::vector<int>(doc.ActiveVectors, doc.ActiveVectors + 3), (std::vector<int>{3, 2, 500}));

  // Only the selected vectors are drawn: the crank (vector 1) is gone.
  w.Button_ReView->click();
  const ImageCanvas& picture = w.aDrawBox->Picture();
  EXPECT_FALSE(InkNear(picture, 105, 370, kColorWhite));
  EXPECT_TRUE(InkNear(picture, 305, 170, kColorWhite));  // the coupler

  // An empty text leaves the program's list as it was.
  Type(w.List_vec, "");
  ASSERT_EQ(doc.Model.ActiveVectorCount, 3);
  EXPECT_EQ(doc.ActiveVectors[2], 500);
  EXPECT_EQ(w.List_vec->Text(), "3 2 500");
}

TEST_F(PlanWindowTest, ScaleSegmentOfZeroOrLessIsRefused) {
  OpenSmallFourBar();
  TMod_PLan_Pol& w = OpenPlans();
  MODEL& m = Doc().Model;
  w.RadioButton9->click();
  ASSERT_TRUE(w.Edit2->isEnabled());
  for (const char* bad : {"0", "-50"}) {
    DialogScript::Reset();
    DialogScript::Push(DialogAnswer::Ok());
    Type(w.Edit2, bad);
    w.Button7->click();
    EXPECT_EQ(DialogScript::Asked().size(), 1u) << bad;
    EXPECT_NEAR(m.PlanOptions.Scale, 1000, 1e-6) << bad;
    EXPECT_EQ(w.Edit2->Text(), "0.100") << bad;
  }
  // A positive segment is taken: 0.2 m on 100 px, and the fit keeps it.
  Type(w.Edit2, "0.2");
  w.Button7->click();
  EXPECT_NEAR(m.PlanOptions.Scale, 500, 1e-6);
  EXPECT_EQ(w.Edit2->Text(), "0.200");
}

// Letters typed into the scale segment or a field of the view, and the field's button
// clicked as a user does: one message, and the scale and the view stay as they were.
TEST_F(PlanWindowTest, LettersInAFieldGiveOneMessageAndChangeNothing) {
  OpenSmallFourBar();
  TMod_PLan_Pol& w = OpenPlans();
  w.RadioButton9->click();
  ASSERT_TRUE(w.Edit2->isEnabled());
  const PLAN_POL before = Doc().Model.PlanOptions;
  const std::pair<Edit*, PushButton*> fields[] = {
      {w.Edit2, w.Button7}, {w.Edit1, w.Button1}, {w.Edit3, w.Button1}, {w.Edit6, w.Button1}};
  for (const auto& [field, button] : fields) {
    const std::string shown = field->Text();
    velt_test::AnswerSpareBoxes();
    velt_test::TypeOver(field, "xyz");
    QTest::mouseClick(button, Qt::LeftButton);
    ProcessPendingEvents();
    EXPECT_EQ(velt_test::BoxTexts(), std::vector<std::string>{"'xyz' не является числом"})
        << field->objectName().toStdString();
    EXPECT_EQ(std::memcmp(&Doc().Model.PlanOptions, &before, sizeof before), 0) << field->objectName().toStdString();
    field->SetText(shown);
  }
  DialogScript::Reset();
}

TEST_F(PlanWindowTest, CoordinatesToolKeepsTheMovedOrigin) {
  OpenSmallFourBar();
  TMod_PLan_Pol& w = OpenPlans();
  const PLAN_POL& p = Doc().Model.PlanOptions;
  w.Button2->click();
  // The first move puts the origin under the mouse, the next ones move it along.
  MoveMouse(w.aDrawBox, {200, 300});
  MoveMouse(w.aDrawBox, {230, 310});
  // (The origin is carried in whole pixels from where it stood, as the tool takes it.)
  EXPECT_NEAR(p.ViewOrigin[0], 230, 1.0);
  EXPECT_NEAR(p.ViewOrigin[1], 310, 1.0);
  const double x = p.ViewOrigin[0], y = p.ViewOrigin[1];
  QTest::mouseClick(w.aDrawBox, Qt::LeftButton, {}, QPoint(230, 310));
  ProcessPendingEvents();
  EXPECT_EQ(p.ViewOrigin[0], x);
  EXPECT_EQ(p.ViewOrigin[1], y);
  EXPECT_NEAR(p.ViewOrigin[0], 230, 1.0);
  EXPECT_NEAR(p.ViewOrigin[1], 310, 1.0);
  EXPECT_TRUE(InkNear(w.aDrawBox->Picture(), 230, 260, kColorWhite));  // the crank, moved
  // Refresh keeps the view too.
  w.Button_ReView->click();
  EXPECT_EQ(p.ViewOrigin[0], x);
  EXPECT_EQ(p.ViewOrigin[1], y);
}

// The picture is the drawing at its size, in the folder of finished reports; without one it
// is refused (as by every window that saves a picture for the report) and the model's
// folder takes nothing.
TEST_F(PlanWindowTest, PictureIsSavedIntoTheReportsFolderOnly) {
  OpenSmallFourBar();
  TMod_PLan_Pol& w = OpenPlans();
  Main().Program().ReportDir.clear();
  DialogScript::Push(DialogAnswer::Ok());
  w.Button5->click();
  ASSERT_EQ(DialogScript::Asked().size(), 1u);
  EXPECT_EQ(DialogScript::Asked()[0].kind, DialogKind::Error);
  DialogScript::Reset();
  EXPECT_FALSE(std::filesystem::exists(home_ / "bar" / "PL_VELT.bmp"));
  const std::filesystem::path reports = home_ / "reports";
  std::filesystem::create_directories(reports);
  Main().Program().ReportDir = reports.string();
  w.Button5->click();
  ImageCanvas saved;
  ASSERT_EQ(LoadPicture((reports / "PL_VELT.bmp").string(), saved, 0), 1);
  EXPECT_EQ(saved.Width(), kDrawWidth);
  EXPECT_EQ(saved.Height(), kDrawHeight);
}

// The saved picture's place in the status bar: what happened whole in panel 0, the path in
// panel 1 with its folder and file name in view however deep the reports folder lies.
TEST_F(PlanWindowTest, SavedPictureShowsWhereItWent) {
  OpenSmallFourBar();
  const fs::path reports = home_ / "Отчёты кафедры теории механизмов и машин" / "курсовые проекты 2024 года" /
                           "кривошипно-ползунный механизм со смещением" / "REP";
  fs::create_directories(reports);
  Main().Program().ReportDir = reports.string();
  for (int language : {0, 1}) {
    SCOPED_TRACE(language);
    State().LangEnglish = language;
    TMod_PLan_Pol& w = OpenPlans();
    w.Button5->click();
    ProcessPendingEvents();
    ASSERT_TRUE(fs::exists(reports / "PL_VELT.bmp"));
    const QList<QLabel*> panels = Main().StatusBar1->findChildren<QLabel*>();
    ASSERT_EQ(panels.size(), 4);
    EXPECT_EQ(panels[0]->text().toStdString(), LangText(language, ProgramMessage::PlanPictureSaved));
    EXPECT_EQ(Main().StatusText(1), (reports / "PL_VELT.bmp").string());
    EXPECT_TRUE(panels[1]->text().endsWith(QStringLiteral("…/REP/PL_VELT.bmp"))) << panels[1]->text().toStdString();
    EXPECT_TRUE(panels[1]->text().startsWith(QString::fromStdString(home_.string()).left(5)));
    EXPECT_TRUE(FindClippedTexts(Main().StatusBar1).empty())
        << DescribeClippedTexts(FindClippedTexts(Main().StatusBar1));
    w.Close();
    ProcessPendingEvents();
  }
  State().LangEnglish = 0;
}

TEST_F(PlanWindowTest, StructureWindowTextsFitInBothLanguages) {
  OpenExampleFourBar();
  for (int language : {0, 1}) {
    State().LangEnglish = language;
    QTest::mouseClick(Main().Button("StrVM1"), Qt::LeftButton);
    ProcessPendingEvents();
    auto* w = dynamic_cast<TStrVM*>(OpenWindow(ChildWindowId::StrVM));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(DescribeClippedTexts(FindClippedTexts(w)), "") << "language " << language;
    w->Close();
    ProcessPendingEvents();
  }
  State().LangEnglish = 0;
}

// What the plans and the structure window draw of the example four-bar over its cycle, the
// circled angle symbols beside the links included, stays within the drawing: nothing
// touches the picture's edges or runs into the strip below (the scale bar, the structure
// table). Checked at the size each window opens with and at a narrower and a wider one.
TEST_F(PlanWindowTest, TheDrawingOfTheExampleFitsThePicture) {
  OpenExampleFourBar();
  const Color bg = static_cast<Color>(Doc().Config.CfgBackgroundColor);
  ASSERT_EQ(Doc().Config.CfgBackgroundMode, 0);
  ASSERT_NE(Doc().Config.CfgShowArguments + Doc().Config.CfgShowContourFunctions, 0);
  struct Case {
    const char* button;
    ChildWindowId id;
  };
  for (const Case& c : {Case{"Plan_pol0", ChildWindowId::ModPLanPol}, Case{"StrVM1", ChildWindowId::StrVM}}) {
    QTest::mouseClick(Main().Button(c.button), Qt::LeftButton);
    ProcessPendingEvents();
    auto* w = dynamic_cast<TPlanWindow*>(OpenWindow(c.id));
    ASSERT_NE(w, nullptr) << c.button;
    const int panel = w->width() - w->aDrawBox->width();
    for (const int drawWidth : {0, 420, 900}) {
      if (drawWidth > 0) {
        w->SetClientSize(panel + drawWidth, w->height());
        ProcessPendingEvents();
      }
      const ImageCanvas& picture = w->aDrawBox->Picture();
      const int strip = w->WindowState().StripHeight;
      const QRect plan(0, 0, picture.Width(), picture.Height() - strip);
      const InkInArea ink = FindInk(picture.Image(), plan, bg);
      const std::string where =
          std::string(c.button) + " at " + std::to_string(picture.Width()) + " x " + std::to_string(picture.Height());
      ASSERT_FALSE(ink.bounds.isEmpty()) << where;
      EXPECT_GE(ink.bounds.left(), 1) << where;
      EXPECT_GE(ink.bounds.top(), 1) << where;
      EXPECT_LE(ink.bounds.right(), plan.right() - 1) << where;
      // The symbols at the left of the structure table and the number at its first box's
      // corner stand a pixel or two above its strip.
      const InkInArea right = FindInk(picture.Image(), plan.adjusted(100, 0, 0, 0), bg);
      EXPECT_LE(right.bounds.bottom(), plan.bottom() - 1) << where;
    }
    w->Close();
    ProcessPendingEvents();
  }
}

// The plans, the structure and the loads plan open on the four-bar and the run window stepping
// it, the user opens the crank-slider from the menu: no window of the four-bar stays to draw it
// as the new model's (or to save its picture under the new model's name, or to show the old
// run's position in the old model's language); the windows opened again draw the new model.
TEST_F(PlanWindowTest, OpeningAnotherModelClosesTheWindowsOfTheOpenOne) {
  OpenExampleFourBar();
  OpenPlans();
  OpenLoadsPlan();
  OpenStructure();
  Press(StartFrameByFrame().RUN_VELT_btn, 3);
  for (ChildWindowId id : {ChildWindowId::ModPLanPol, ChildWindowId::StrVM, ChildWindowId::ModPlanReak})
    ASSERT_NE(OpenWindow(id), nullptr);
  const std::filesystem::path folder = home_ / "crank_slider";
  std::filesystem::copy(std::filesystem::path(VELT_SOURCE_DIR) / "examples" / "crank_slider", folder,
                        std::filesystem::copy_options::recursive);
  DialogScript::Reset();
  DialogScript::Push(DialogAnswer::File(folder.string()));
  // The fixture set the plans' background: the save question comes, answered No.
  DialogScript::Push(DialogAnswer::No());
  Main().Item("Load_file_VLT")->Click();
  ProcessPendingEvents();
  DialogScript::Reset();
  EXPECT_EQ(Doc().Folder(), std::filesystem::absolute(folder).lexically_normal());
  for (ChildWindowId id :
       {ChildWindowId::ModPLanPol, ChildWindowId::StrVM, ChildWindowId::ModPlanReak, ChildWindowId::ALLRUNForm})
    EXPECT_EQ(OpenWindow(id), nullptr) << static_cast<int>(id);
  EXPECT_FALSE(Main().Button("Discreetly")->Down());
  TMod_PLan_Pol& plans = OpenPlans();
  EXPECT_EQ(plans.windowTitle().toStdString().find("four_bar"), std::string::npos);
}

// The plans, the structure and the loads plan open on the four-bar and the run standing at 2;
// the user opens another folder from the menu, or imports a file, and the new model does not
// come in: declined, refused, or a file that is no model. Every window stays, drawing the
// four-bar, and the run goes on from where it stood.
TEST_F(PlanWindowTest, AnOpenThatBringsNoModelLeavesEveryWindow) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    const char* command;
    fs::path picked;
    bool asksToCreate;  // the folder holds no model: the open asks whether to make one there
  };
  // A folder whose files are another model's (its name is not the model's).
  const fs::path otherModel = home_ / "not_the_name";
  fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "crank_slider", otherModel, fs::copy_options::recursive);
  const fs::path empty = home_ / "empty";
  fs::create_directories(empty);
  const fs::path junk = home_ / "junk" / "junk.vlt";
  fs::create_directories(junk.parent_path());
  WriteFile(junk, "not a model");
  const Case cases[] = {
      {"a folder without a model, not made one", "Load_file_VLT", empty, true},
      {"a folder of another model's files", "Load_file_VLT", otherModel, false},
      {"an earlier version's file that is no model", "decoder_v6", junk, false},
  };
  OpenExampleFourBar();
  const fs::path folder = Doc().Folder();
  // The vector numbering ticked: a change of the model that a save would keep.
  OpenPlans().CheckBox1->click();
  OpenLoadsPlan();
  OpenStructure();
  TALL_RUN_form* run = &StartFrameByFrame();
  Press(run->RUN_VELT_btn, 3);
  const ChildWindowId windows[] = {ChildWindowId::ModPLanPol, ChildWindowId::StrVM, ChildWindowId::ModPlanReak,
                                   ChildWindowId::ALLRUNForm};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<QWidget*> open;
    for (ChildWindowId id : windows) open.push_back(OpenWindow(id));
    DialogScript::Reset();
    DialogScript::Push(DialogAnswer::File(c.picked.string()));
    // The numbering ticked in the plans: the save question comes, answered No.
    DialogScript::Push(DialogAnswer::No());
    // Not to make a model there, or the box that says why the model does not come in.
    DialogScript::Push(c.asksToCreate ? DialogAnswer::No() : DialogAnswer::Ok());
    Main().Item(c.command)->Click();
    ProcessPendingEvents();
    EXPECT_TRUE(DialogScript::Empty());
    ASSERT_EQ(DialogScript::Asked().size(), 3u);
    EXPECT_EQ(DialogScript::Asked()[2].kind, c.asksToCreate ? DialogKind::YesNo : DialogKind::Error);
    DialogScript::Reset();
    EXPECT_EQ(Doc().Folder(), folder);
    for (std::size_t i = 0; i < open.size(); ++i) {
      EXPECT_NE(open[i], nullptr);
      EXPECT_EQ(OpenWindow(windows[i]), open[i]) << "window " << static_cast<int>(windows[i]) << " closed";
    }
    EXPECT_TRUE(Main().Button("Discreetly")->Down());
    EXPECT_EQ(Doc().Model.CurrentPosition, 2);
    EXPECT_EQ(run->PositionText->Caption(), "Положение №2     ");
  }
  QTest::mouseClick(run->RUN_VELT_btn, Qt::LeftButton);
  EXPECT_EQ(Doc().Model.CurrentPosition, 3);
  Main().StopRunWindow();
}
