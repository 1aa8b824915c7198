// Opening what users really have, each from a copy of the four-bar example: a folder that
// cannot be written, a config.ini with a line of megabytes and a zero byte, a series file cut
// in the middle of a record or emptied, a folder that is refused, and a copy of the model
// under another folder name. What the document holds, what the host was shown and every
// file's bytes are checked. Then what a save of the opened model would change in its folder,
// worked out without saving: nothing right after the model was opened, saved, made or
// imported; each change of the user's named by the file a save would change, and nothing once
// it is saved; the series a model opened read-only holds in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/config_ini.h"
#include "model/cp1251.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/model_import.h"
#include "model/series.h"
#include "model/text_utils.h"
#include "model/tracks.h"
#include "tests/support/model_state.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

namespace {

using velt_test::FileListing;

FileListing AllFiles(const fs::path& dir) { return velt_test::ReadFolderTree(dir); }

std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

using Names = std::vector<std::string>;
using Stamps = std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>>;

// The size and the time of the last write of every file of a folder: a file written, made or
// removed changes them.
Stamps FolderStamps(const fs::path& folder) {
  Stamps stamps;
  if (folder.empty()) return stamps;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) stamps[e.path().string()] = {e.file_size(), e.last_write_time()};
  return stamps;
}

class OpenCases : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "home");
    setenv("VELT_HOME", (root_ / "home").c_str(), 1);
    ui_.SetLanguage(1);
  }
  void TearDown() override { doc_.reset(); }

  // A copy of an example (the four-bar unless named) under the folder name `name`, saved in
  // English (config.ini line 38), the language the host speaks: what an open tells is in the
  // language of the model it opens.
  fs::path Copy(const std::string& name, const std::string& example = "four_bar") {
    const fs::path dir = root_ / name;
    fs::create_directories(dir.parent_path());
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / example, dir, fs::copy_options::recursive);
    std::vector<std::string> lines = SplitCrLf(velt_test::ReadFileText(dir / "config.ini"));
    EXPECT_EQ(lines.size(), 55u);
    if (lines.size() >= 38u) lines[37] = "1";
    velt_test::WriteFileBytes(dir / "config.ini", JoinCrLf(lines));
    return dir;
  }

  // A message a user can read in a box: a few lines, no zero byte, never a whole file.
  static void ExpectShort(const std::string& message) {
    EXPECT_LE(std::count(message.begin(), message.end(), '\n'), 3) << message;
    EXPECT_LT(message.size(), 600u) << message.substr(0, 600);
    EXPECT_EQ(message.find('\0'), std::string::npos);
  }

  velt_test::TempFolder temp_{"velt_open"};
  fs::path root_ = temp_.path();
  velt_test::RecordingUi ui_;
  std::unique_ptr<ModelDocument> doc_ = velt_test::NewDocument(&ui_);
};

// A folder the user cannot write: the model opens read-only, the user is told once in one
// short message, nothing in the folder changes, and a save into it is refused until the
// model was saved elsewhere. An incomplete copy (the open would add files) and a complete
// folder (it would add none) alike.
TEST_F(OpenCases, FolderThatCannotBeWrittenOpensReadOnly) {
  for (const bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "complete folder" : "copy of the example");
    const fs::path dir = Copy(complete ? "complete/four_bar" : "four_bar");
    if (complete) {
      ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string()));
      doc_ = velt_test::NewDocument(&ui_);
    }
    velt_test::MakeReadOnlyForOthers(dir, root_);
    const FileListing before = AllFiles(dir);
    ui_ = velt_test::RecordingUi();
    ui_.SetLanguage(1);
    std::string error;
    {
      velt_test::AsUserWithoutWriteRights user;
      if (!user.Active()) GTEST_SKIP() << user.why();
      ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string(), &error)) << error;
      EXPECT_EQ(ModelNameOf(doc_->Model), "four_bar");
      EXPECT_EQ(doc_->Config.CfgModelTitle, "Four-bar (crank-rocker)");
      EXPECT_EQ(doc_->Folder(), dir);
      EXPECT_TRUE(doc_->FolderReadOnly());
      // (The model speaks its own language from here on.)
      EXPECT_TRUE(ui_.Showed(0, LangText(ui_.Language(), 9)));  // files were read
      ASSERT_EQ(ui_.messages.size(), 1u);
      ExpectShort(ui_.messages[0]);
      EXPECT_NE(ui_.messages[0].find(dir.string()), std::string::npos);
      if (!complete) {
        // How many files the open would have written, and the first of them.
        const std::string count = LangText(1, ProgramMessage::FilesNotWrittenCount, {"\x01", ""});
        EXPECT_NE(ui_.messages[0].find(count.substr(count.find('\x01') + 1)), std::string::npos) << ui_.messages[0];
      }

      // What the open would have written is in memory: the coupler's track of 37 positions.
      std::string track;
      ASSERT_TRUE(doc_->Series().FileBytes("2.vc", track));
      EXPECT_EQ(track.size(), 37u * kTrackRecordSize);
      EXPECT_EQ(fs::exists(dir / "2.vc"), complete);
      // A value the user enters is kept in memory.
      Arg& crank = doc_->Model.Args[0];
      crank.Curve.CurDefined = 1;
      crank.Curve.CurY = 1.25;
      ASSERT_TRUE(ArgRecWrite(doc_->Series(), crank, SeriesOpPut, 5, 37));

      EXPECT_FALSE(SaveModelFolder(*doc_, 0, &error));
      EXPECT_EQ(error, LangText(ui_.Language(), ProgramMessage::ReadOnlyNotSaved, {dir.string()}));
      EXPECT_EQ(ui_.messages.size(), 2u);
    }
    EXPECT_TRUE(AllFiles(dir) == before) << "the read-only folder was changed";

    // Saved into another folder, the model is an ordinary one again, with what it held in
    // memory.
    const fs::path elsewhere = root_ / (complete ? "saved2" : "saved1");
    ASSERT_TRUE(SaveModelFolderAs(*doc_, elsewhere.string(), &error)) << error;
    EXPECT_FALSE(doc_->FolderReadOnly());
    EXPECT_TRUE(SaveModelFolder(*doc_, 0, &error)) << error;
    EXPECT_EQ(fs::file_size(elsewhere / (elsewhere.filename().string() + ".vlt")), 36736u);
    EXPECT_EQ(fs::file_size(elsewhere / "2.vc"), 37u * kTrackRecordSize);
    Arg& crank = doc_->Model.Args[0];
    EXPECT_EQ(GetFixedText(crank.FileName), elsewhere.filename().string() + ".a0");
    ASSERT_TRUE(ArgRecRead(doc_->Series(), crank, 5));
    EXPECT_EQ(double(crank.Curve.CurY), 1.25);
    doc_->CloseAllSeries();
  }
}

// A config.ini line of 5 MB ending in a letter and a line with a zero byte (both lines that
// must hold whole numbers): each takes its default, the rest of the file is read, the model
// opens, and one short message names the two lines. The file is rewritten only by a save.
TEST_F(OpenCases, SettingsLinesThatCannotBeReadTakeTheirDefaults) {
  const fs::path dir = Copy("four_bar");
  std::vector<std::string> lines = SplitCrLf(velt_test::ReadFileText(dir / "config.ini"));
  ASSERT_EQ(lines.size(), 55u);
  lines[9] = std::string(5 << 20, '7') + "x";  // line 10, the play delay
  lines[11] = std::string(
      "25\0"
      "5",
      4);            // line 12, the colour of gravity forces
  lines[44] = "64";  // line 45 is read after them
  velt_test::WriteFileBytes(dir / "config.ini", JoinCrLf(lines));
  const velt_test::FileBytes config = velt_test::ReadFileBytes(dir / "config.ini");

  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string(), &error)) << error;
  EXPECT_EQ(ModelNameOf(doc_->Model), "four_bar");
  EXPECT_EQ(doc_->Config.CfgModelTitle, "Four-bar (crank-rocker)");
  EXPECT_EQ(doc_->Config.CfgPlayDelayMs, 100);
  EXPECT_EQ(doc_->Config.CfgColorGravity, 255);
  EXPECT_EQ(doc_->Config.CfgColorPointLabels, 64);
  ASSERT_EQ(ui_.messages.size(), 1u);
  ExpectShort(ui_.messages[0]);
  const std::string told = LangText(1, ProgramMessage::ConfigLinesReplaced, {"10, 12", "10", "\x01"});
  EXPECT_EQ(ui_.messages[0].rfind(told.substr(0, told.find('\x01')), 0), 0u) << ui_.messages[0];
  EXPECT_TRUE(velt_test::ReadFileBytes(dir / "config.ini") == config) << "config.ini was rewritten by the open";

  ASSERT_TRUE(SaveModelFolder(*doc_, 0, &error)) << error;
  const std::vector<std::string> saved = SplitCrLf(velt_test::ReadFileText(dir / "config.ini"));
  ASSERT_EQ(saved.size(), 55u);
  EXPECT_EQ(saved[9], "100");
  EXPECT_EQ(saved[11], "255");
  EXPECT_EQ(saved[44], "64");
}

// Settings files cut short or emptied are told, never taken silently: the lines lost take
// their defaults (config.ini), the colours their default table (ColorVC.ini).
TEST_F(OpenCases, SettingsFilesCutOrEmptiedAreTold) {
  const fs::path dir = Copy("four_bar");
  ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string()));  // writes ColorVC.ini with its 17 rows
  const std::string config = velt_test::ReadFileText(dir / "config.ini");
  const std::string colors = velt_test::ReadFileText(dir / "ColorVC.ini");
  const std::vector<std::string> configLines = SplitCrLf(config);
  using M = ProgramMessage;
  struct Case {
    const char* what;
    std::string config, colors;
    std::string told;  // a part of the message
    int32_t playDelay, colorRows;
  } cases[] = {
      {"config.ini empty", "", colors, LangText(1, M::ConfigEmpty), 100, 17},
      {"config.ini cut after line 9", JoinCrLf({configLines.begin(), configLines.begin() + 9}), colors,
       LangText(1, M::ConfigShort, {"9", "10"}), 100, 17},
      {"ColorVC.ini empty", config, "", LangText(1, M::ColorTableDefaults, {LangText(1, M::FileEmpty)}), 100, 17},
      {"ColorVC.ini cut in row 5", config, colors.substr(0, colors.find("16776960\r\n") + 10),
       LangText(1, M::ColorTableCutRow, {"5"}), 100, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    velt_test::WriteFileBytes(dir / "config.ini", c.config);
    velt_test::WriteFileBytes(dir / "ColorVC.ini", c.colors);
    doc_ = velt_test::NewDocument(&ui_);
    doc_->Config.CfgPlayDelayMs = 321;  // what a model open before may have left
    ui_.SetLanguage(1);                 // the language spoken before the open, kept when config.ini lacks line 38
    ui_.messages.clear();
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string(), &error)) << error;
    ASSERT_EQ(ui_.messages.size(), 1u);
    ExpectShort(ui_.messages[0]);
    EXPECT_NE(ui_.messages[0].find(c.told), std::string::npos) << ui_.messages[0];
    EXPECT_EQ(doc_->Config.CfgPlayDelayMs, c.playDelay);
    EXPECT_EQ(doc_->ColorTableRows, c.colorRows);
    EXPECT_EQ(velt_test::ReadFileText(dir / "config.ini"), c.config) << "rewritten only by a save";
  }
}

// Series files of arguments in use that lack positions (cut in the middle of a record, or
// emptied) are named when the model is opened; neither the open nor a save fills them up.
TEST_F(OpenCases, SeriesFilesThatLackPositionsAreNamedAtOpen) {
  struct Case {
    const char* what;
    std::size_t size;
    const char* bytes;
    const char* whole;
  } cases[] = {
      {"cut to 439 bytes", 439, "439", "36"},
      {"empty", 0, "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = Copy(std::string("series") + std::to_string(c.size) + "/four_bar");
    velt_test::FileBytes a0 = velt_test::ReadFileBytes(dir / "four_bar.a0");
    ASSERT_EQ(a0.size(), 444u);
    a0.resize(c.size);
    velt_test::WriteFileBytes(dir / "four_bar.a0", a0);
    doc_ = velt_test::NewDocument(&ui_);
    ui_.SetLanguage(1);
    ui_.messages.clear();
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string(), &error)) << error;
    ASSERT_EQ(ui_.messages.size(), 1u);
    ExpectShort(ui_.messages[0]);
    const std::string told = LangText(1, ProgramMessage::SeriesFileDamaged, {"four_bar.a0", c.bytes, c.whole, "37"});
    EXPECT_NE(ui_.messages[0].find(told), std::string::npos) << ui_.messages[0];
    ASSERT_TRUE(SaveModelFolder(*doc_, 0, &error)) << error;
    EXPECT_TRUE(velt_test::ReadFileBytes(dir / "four_bar.a0") == a0);
  }
}

// A contour whose start nothing places (the crank-slider listed from the end of its own first
// vector) is named at the open, in one note with the contour and the vector, and the model
// opens as the folder holds it, so that the user can mend it. The examples open without a word.
TEST_F(OpenCases, AContourWhoseStartNothingPlacesIsNamedAndTheModelOpens) {
  for (const char* example : {"four_bar", "crank_slider"}) {
    SCOPED_TRACE(example);
    const fs::path dir = Copy(std::string("unplaced/") + example, example);
    doc_ = velt_test::NewDocument(&ui_);
    ui_.messages.clear();
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string(), &error)) << error;
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages.front();
    const int c = doc_->Model.ContourOrder[0];
    CONTUR& contour = doc_->Model.Contours[c];
    const int own = contour.Vectors[0];
    contour.StartMode = 1;
    contour.StartVector = own;
    ASSERT_TRUE(SaveModelFolder(*doc_, 0, &error)) << error;

    doc_ = velt_test::NewDocument(&ui_);
    ui_.messages.clear();
    ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string(), &error)) << error;
    ASSERT_EQ(ui_.messages.size(), 1u);
    ExpectShort(ui_.messages[0]);
    EXPECT_EQ(ui_.messages[0],
              LangText(1, ProgramMessage::OpenContourStartsNotPlaced,
                       {LangText(1, ProgramMessage::ContourStartNotPlaced, {std::to_string(c), std::to_string(own)})}));
    EXPECT_EQ(ModelNameOf(doc_->Model), example);
    EXPECT_EQ(doc_->Model.Contours[c].StartMode, 1);
    EXPECT_EQ(doc_->Model.Contours[c].StartVector, own);
  }
}

// A copy whose files were renamed: the open names, once and in its own language, the files
// the record names that the folder lacks, and says what it does about them (blank values under
// those names, the model saved under its record's name). The user's renamed files stay as
// they were, and a save then writes no other file than it writes into an intact copy: no
// second set of model files beside the user's. An intact copy opens without a word.
TEST_F(OpenCases, FilesTheRecordNamesThatAreMissingAreNamedAtOpen) {
  const auto names = [](const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& [name, bytes] : AllFiles(dir)) found.push_back(name);
    return found;
  };
  const fs::path intact = Copy("intact/four_bar");
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(*doc_, intact.string(), &error)) << error;
  EXPECT_EQ(ui_.messages, std::vector<std::string>{});
  ASSERT_TRUE(SaveModelFolder(*doc_, 0, &error)) << error;
  const std::vector<std::string> saved = names(intact);

  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> renamed;  // from, to
    const char* missing;
  };
  const Case cases[] = {
      {"an argument renamed", {{"four_bar.a1", "lever.a1"}}, "four_bar.a1"},
      {"the vectors and the time series renamed",
       {{"four_bar.vct", "lever.vct"}, {"four_bar.twr", "lever.twr"}},
       "four_bar.vct, four_bar.twr"},
  };
  int copies = 0;
  for (int language : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (language ? ", English" : ", Russian"));
      const fs::path dir = Copy("renamed" + std::to_string(++copies) + "/four_bar");
      std::vector<std::string> expected = saved;
      for (const auto& [from, to] : c.renamed) {
        fs::rename(dir / from, dir / to);
        expected.push_back(to);
      }
      std::sort(expected.begin(), expected.end());
      const velt_test::FileBytes user = velt_test::ReadFileBytes(dir / c.renamed[0].second);
      doc_ = velt_test::NewDocument(&ui_);
      ui_.SetLanguage(language);
      ui_.messages.clear();
      ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string(), &error)) << error;
      ASSERT_EQ(ui_.messages.size(), 1u);
      ExpectShort(ui_.messages[0]);
      EXPECT_EQ(ui_.messages[0], LangText(language, ProgramMessage::RecordFilesMissing, {"four_bar", c.missing}));
      ASSERT_TRUE(SaveModelFolder(*doc_, 0, &error)) << error;
      EXPECT_EQ(names(dir), expected);
      EXPECT_TRUE(velt_test::ReadFileBytes(dir / c.renamed[0].second) == user);
    }
  }
  EXPECT_EQ(LangText(1, ProgramMessage::RecordFilesMissing, {"four_bar", "four_bar.a1"}),
            "The record of the model \"four_bar\" names files the folder lacks: four_bar.a1. Blank values take their "
            "place and blank files of those names are made; the model is saved into the files \"four_bar.*\".");
}

// Folders that are refused: the document, the status bar, the caption and the panels stay
// as they were, and the user is told once.
TEST_F(OpenCases, RefusedFolderShowsNothingButItsMessage) {
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "cam").string()));
  const fs::path shortRecord = Copy("short");
  fs::rename(shortRecord / "four_bar.vlt", shortRecord / "short.vlt");
  fs::resize_file(shortRecord / "short.vlt", 1000);
  const fs::path otherModel = Copy("myfb");
  const std::string badName = (root_ / "a*b").string();
  const auto model = std::make_unique<MODEL>(doc_->Model);
  const std::string caption = ui_.caption;
  for (const std::string& folder : {shortRecord.string(), otherModel.string(), badName}) {
    SCOPED_TRACE(folder);
    ui_.statuses.clear();
    ui_.messages.clear();
    const int placements = ui_.panelPlacements;
    std::string error;
    EXPECT_FALSE(velt_test::OpenModel(*doc_, folder, &error));
    EXPECT_TRUE(ui_.statuses.empty()) << "status panel " << ui_.statuses.front().first << ": "
                                      << ui_.statuses.front().second;
    EXPECT_EQ(ui_.caption, caption);
    EXPECT_EQ(ui_.panelPlacements, placements);
    ASSERT_EQ(ui_.messages.size(), 1u);
    ExpectShort(ui_.messages[0]);
    EXPECT_EQ(std::memcmp(&doc_->Model, model.get(), sizeof(MODEL)), 0);
    EXPECT_EQ(doc_->Folder(), root_ / "cam");
  }
}

// A copy of the four-bar folder renamed "myfb" holds another model's files: it is not
// written into, and the user is told which model it holds. An empty folder still becomes a
// new model folder.
TEST_F(OpenCases, FolderHoldingAnotherModelIsNotWrittenInto) {
  const fs::path dir = Copy("myfb");
  const FileListing before = AllFiles(dir);
  std::string error;
  EXPECT_FALSE(velt_test::OpenModel(*doc_, dir.string(), &error));
  EXPECT_EQ(error, LangText(1, ProgramMessage::FolderHoldsOtherModel, {dir.string(), "four_bar", "four_bar.vlt"}));
  EXPECT_TRUE(AllFiles(dir) == before) << "the folder was written into";
  EXPECT_EQ(ModelNameOf(doc_->Model), "default");

  // Renamed after its model, it opens.
  fs::rename(dir, root_ / "four_bar");
  ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "four_bar").string(), &error)) << error;
  EXPECT_EQ(doc_->Config.CfgModelTitle, "Four-bar (crank-rocker)");

  fs::create_directories(root_ / "fresh");
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "fresh").string(), &error)) << error;
  EXPECT_EQ(fs::file_size(root_ / "fresh" / "fresh.vlt"), 36736u);
}

}  // namespace

// Opening reads the user points' definition files through the document's host, which shows
// which file was read; a point never defined shows nothing.
TEST_F(OpenCases, PointDefinitionsReadAtOpenAreShown) {
  const fs::path dir = Copy("points/four_bar");
  Point_K point{};
  point.Vector = 2;
  point.Offset[0] = 0.1;
  SeriesStore store(dir);
  ASSERT_TRUE(WritePointDef(point, store, 3, "ptt"));
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string(), &error)) << error;
  EXPECT_TRUE(ui_.Showed(0, LangText(ui_.Language(), 9)));
  EXPECT_TRUE(ui_.Showed(1, "3.ptt"));
  EXPECT_EQ(doc_->Points[3].Vector, 2);
}

namespace {

// What a save of the open model would change in its folder, worked out without saving.
class UnsavedChanges : public OpenCases {
 protected:
  // A fresh document with the example `example` opened from a copy of its own in `name`.
  fs::path Open(const std::string& example, const std::string& name) {
    doc_ = velt_test::NewDocument(&ui_);
    const fs::path dir = Copy(name + "/" + example, example);
    std::string error;
    EXPECT_TRUE(velt_test::OpenModel(*doc_, dir.string(), &error)) << error;
    return dir;
  }

  // UnsavedModelFiles, checked to change nothing: the records, the open series, the folder.
  Names Unsaved() {
    const auto model = std::make_unique<MODEL>(doc_->Model);
    const auto intermediateModel = std::make_unique<MODEL>(doc_->Model_dop);
    const int32_t language = doc_->Config.LangEnglish;
    const std::size_t open = doc_->Series().Count();
    const Stamps files = FolderStamps(doc_->Folder());
    const Names unsaved = UnsavedModelFiles(*doc_);
    EXPECT_EQ(std::memcmp(&doc_->Model, model.get(), sizeof(MODEL)), 0);
    EXPECT_EQ(std::memcmp(&doc_->Model_dop, intermediateModel.get(), sizeof(MODEL)), 0);
    EXPECT_EQ(doc_->Config.LangEnglish, language);
    EXPECT_EQ(doc_->Series().Count(), open);
    EXPECT_TRUE(FolderStamps(doc_->Folder()) == files) << "the folder changed";
    return unsaved;
  }

  // A value entered at position `i` of the crank's series of the open model, through a copy
  // of its record (the record's current point is the model's own).
  void EnterCrankValue(int i, double value) {
    Arg crank = doc_->Model.Args[0];
    crank.Curve.CurDefined = 1;
    crank.Curve.CurY = value;
    EXPECT_TRUE(ArgRecWrite(doc_->Series(), crank, SeriesOpPut, i, doc_->Model.PositionCount));
    EXPECT_TRUE(ArgRecOpen(doc_->Series(), crank, SeriesClose));
  }
};

}  // namespace

// Whatever put the model into its folder, the folder then holds it as a save would write it.
TEST_F(UnsavedChanges, NoneRightAfterTheModelIsOpenedSavedMadeOrImported) {
  struct Case {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"four-bar opened", [&] { Open("four_bar", "unsaved/opened"); }},
      {"crank-slider opened", [&] { Open("crank_slider", "unsaved/opened"); }},
      {"changed and saved",
       [&] {
         Open("four_bar", "unsaved/saved");
         doc_->Config.CfgModelTitle = "Changed";
         doc_->VectorTable()[2].Value[0] *= 1.5;
         ASSERT_TRUE(SaveModelFolder(*doc_, 0));
       }},
      {"saved as",
       [&] {
         Open("four_bar", "unsaved/before");
         ASSERT_TRUE(SaveModelFolderAs(*doc_, (root_ / "saved_as" / "copy").string()));
       }},
      {"made a new model",
       [&] {
         doc_ = velt_test::NewDocument(&ui_);
         ASSERT_TRUE(CreateModelFolder(*doc_, (root_ / "new" / "cam").string(), "Author", "Title"));
       }},
      {"given to an empty folder",
       [&] {
         doc_ = velt_test::NewDocument(&ui_);
         fs::create_directories(root_ / "empty" / "lever");
         ui_.answers.push_back(true);  // create the model there
         ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "empty" / "lever").string()));
       }},
      {"imported",
       [&] {
         doc_ = velt_test::NewDocument(&ui_);
         auto old = std::make_unique<MODEL2>();
         SetFixedText(old->ModelName, "gear");
         const fs::path file = root_ / "old" / "gear.vlt";
         fs::create_directories(file.parent_path());
         velt_test::WriteFileBytes(file, std::string(reinterpret_cast<const char*>(old.get()), sizeof(MODEL2)));
         std::string error;
         ASSERT_TRUE(ImportOldModel(*doc_, 2, file.string(), &error)) << error;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    ASSERT_FALSE(doc_->Folder().empty());
    EXPECT_EQ(Unsaved(), Names{});
  }
}

// Each change is named by the file a save would change, and once it is saved it is no longer
// unsaved. A series value is written into its file at once, and the count of vectors in use is
// rebuilt by the program whenever it needs it: neither is a change a save would keep.
TEST_F(UnsavedChanges, EachChangeIsNamedByTheFileASaveWouldChange) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& dir)> change;
    Names files;
  } cases[] = {
      {"a vector's length", [&](const fs::path&) { doc_->VectorTable()[2].Value[0] += 0.01; }, {"four_bar.vct"}},
      {"the differentiation method", [&](const fs::path&) { doc_->Model.DerivMethod ^= 1; }, {"four_bar.vlt"}},
      {"the intermediate model", [&](const fs::path&) { doc_->Model_dop.DerivMethod ^= 1; }, {"four_bar.dop"}},
      {"the title", [&](const fs::path&) { doc_->Config.CfgModelTitle = "Another title"; }, {"config.ini"}},
      {"the language", [&](const fs::path&) { ui_.SetLanguage(1 - ui_.Language()); }, {"config.ini"}},
      {"a colour", [&](const fs::path&) { doc_->ColorTable[3][0] ^= 0xFF; }, {"ColorVC.ini"}},
      {"a spring", [&](const fs::path&) { doc_->Springs[1].Stiffness += 1; }, {"force1.spr"}},
      {"the power unit",
       [&](const fs::path&) { doc_->PowerUnits.PowerUnit = (doc_->PowerUnits.PowerUnit + 1) % 7; },
       {"four_bar.eie"}},
      {"a track file taken away", [&](const fs::path& dir) { fs::remove(dir / "3.vc"); }, {"3.vc"}},
      {"two changes",
       [&](const fs::path&) {
         doc_->Config.CfgModelTitle = "A third title";
         doc_->VectorTable()[3].Friction += 0.5;
       },
       {"config.ini", "four_bar.vct"}},
      {"a series value", [&](const fs::path&) { EnterCrankValue(5, 1.25); }, {}},
      {"the count of vectors in use", [&](const fs::path&) { doc_->Model.ActiveVectorCount += 1; }, {}},
  };
  // One model, changed and saved case after case.
  const fs::path dir = Open("four_bar", "unsaved/changed");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Unsaved(), Names{});
    c.change(dir);
    EXPECT_EQ(Unsaved(), c.files);
    std::string error;
    ASSERT_TRUE(SaveModelFolder(*doc_, 0, &error)) << error;
    EXPECT_EQ(Unsaved(), Names{}) << "unsaved after the save";
  }
}

// What a solve, a fit of the plan view or a drawing works out is no change a save would keep;
// what the user enters beside it in the same records is. One model, changed and saved case
// after case (a save writes both alike).
TEST_F(UnsavedChanges, WhatTheProgramWorksOutIsNoChangeWhatTheUserEntersIs) {
  Open("four_bar", "unsaved/worked_out");
  MODEL& m = doc_->Model;
  Vector* t = doc_->VectorTable();
  PLAN_POL& plan = m.PlanOptions;
  struct Case {
    const char* what;
    std::function<void()> change;
    Names files;
  } cases[] = {
      // Worked out by the program.
      {"the solved angles of the coupler and the rocker, rates and accelerations",
       [&] {
         t[2].Value[1] += 0.1, t[3].Value[1] -= 0.1;
         t[2].Rate[1] += 1, t[3].Accel[1] += 1, t[4].Rate[0] += 1;
       },
       {}},
      {"the crank's angle, which its argument drives", [&] { t[1].Value[1] += 0.5; }, {}},
      {"the reactions and the solvers' scratch vector",
       [&] {
         t[2].LoadMag[1] += 10, t[3].LoadAlpha[0] += 1;
         t[0].Value[0] += 1, t[0].MassProps.Masses[0] += 1;
       },
       {}},
      {"the position the windows stand at",
       [&] {
         m.CurrentPosition = 7;
         doc_->Model_dop.CurrentPosition = 3;
       },
       {}},
      {"the last closure of the contour",
       [&] {
         m.Contours[1].VariantNow = 2;
         m.Contours[1].Failure.Broken = 1;
         m.Contours[1].Failure.LengthChange = 0.25;
       },
       {}},
      {"the plans' view fitted to another window",
       [&] {
         plan.DrawRect[1] += 100, plan.Scale *= 2, plan.ScaleY *= 2;
         plan.FitCentreX += 3, plan.ViewOrigin[1] += 4, plan.ViewCentre[0] += 0.01, plan.Extent[3] += 0.1;
         plan.ZoomFrame[2] = 40;  // the mouse tools' scratch while no fragment is framed
       },
       {}},
      {"the graphs' points, ranges, plot rectangles and drawn settings",
       [&] {
         m.DependencySet.PlotRect[1] += 50, m.DependencySet.Curves[0].YMax += 1,
             m.DependencySet.Curves[0].Operation = 4;
         m.SumSet.Curves[1].CurY += 1, m.KinDiagramSet.R0 += 1, m.KinDiagramSet.Curves[0].YCode = 2;
         m.AngleSet.Curves[0].XComponent = 0, m.AngleSet.Curves[0].ScaleX += 1;
         m.Args[0].Curve.CurY += 1, m.Args[0].ChartRect[3] += 20, m.Args[0].GridAxes = 3, m.TimeArg.Curve.PrevY += 1;
       },
       {}},
      {"the dynamics of the position",
       [&] {
         m.Loads.TotalMass += 1, m.Loads.MassCentre[0] += 1, m.Loads.ReducedSum1 += 1;
         m.Loads.ReducedLoads.Sum2 += 1, m.Loads.DynParams.Indicators.MeanSpeed += 1;
       },
       {}},
      {"the intermediate model's view and points",
       [&] {
         doc_->Model_dop.PlanOptions.Extent[0] -= 1;
         doc_->Model_dop.Args[0].Curve.CurX += 1;
       },
       {}},
      // Entered or chosen by the user.
      {"the coupler's length", [&] { t[2].Value[0] += 0.01; }, {"four_bar.vct"}},
      {"the frame's angle", [&] { t[4].Value[1] += 0.01; }, {"four_bar.vct"}},
      {"a mass", [&] { t[2].MassProps.Masses[0] = 2; }, {"four_bar.vct"}},
      {"a link coefficient", [&] { t[3].LinkCoef[0] = 0.5; }, {"four_bar.vct"}},
      {"the assembly variant", [&] { m.Contours[1].VariantCode = 2; }, {"four_bar.vlt"}},
      {"the view angles", [&] { plan.ViewAlpha += 0.5; }, {"four_bar.vlt"}},
      {"a scale fixed by the user",
       [&] {
         plan.ScaleMode = 1;
         plan.Scale = 500;
       },
       {"four_bar.vlt"}},
      {"the fixed scale", [&] { plan.Scale = 600; }, {"four_bar.vlt"}},
      {"a fragment framed",
       [&] {
         plan.MouseMode = 1;
         plan.ZoomFrame[0] = 10, plan.ZoomFrame[1] = 10, plan.ZoomFrame[2] = 90, plan.ZoomFrame[3] = 70;
       },
       {"four_bar.vlt"}},
      {"the scale worked out from the frame", [&] { plan.Scale = 1800; }, {}},
      {"the frame", [&] { plan.ZoomFrame[2] = 120; }, {"four_bar.vlt"}},
      {"the curve a graph plots", [&] { m.DependencySet.Curves[0].YVector += 1; }, {"four_bar.vlt"}},
      {"the operation of a sum", [&] { m.SumSet.Curves[0].Operation = 2; }, {"four_bar.vlt"}},
      {"the diagram's table scale", [&] { m.KinDiagramSet.TableScale = 2; }, {"four_bar.vlt"}},
      {"the frame's length made a link of the coupler's",
       [&] { t[4].LinkSource[0] = 2, t[4].LinkSourceParam[0] = 0, t[4].LinkType[0] = 0, t[4].LinkCoef[0] = 0.1; },
       {"four_bar.vct"}},
      {"the length the link computes", [&] { t[4].Value[0] += 0.5; }, {}},
      {"the link made a distance, which computes nothing", [&] { t[4].LinkType[0] = 9; }, {"four_bar.vct"}},
      {"the length under it", [&] { t[4].Value[0] += 0.5; }, {"four_bar.vct"}},
      {"an argument made to drive the crank's link coefficient", [&] { m.Args[2].ParamKind = 9; }, {"four_bar.vlt"}},
      {"the coefficient it drives", [&] { t[1].LinkCoef[0] += 1; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Unsaved(), Names{});
    c.change();
    EXPECT_EQ(Unsaved(), c.files);
    std::string error;
    ASSERT_TRUE(SaveModelFolder(*doc_, 0, &error)) << error;
    EXPECT_EQ(Unsaved(), Names{}) << "unsaved after the save";
  }
}

// A model opened read-only holds in memory what runs and windows write: the tracks they compute
// and the values a fill puts between the key positions of a series are no change; a key
// position entered, or a settings file a window wrote, is.
TEST_F(UnsavedChanges, ReadOnlyModelCountsWhatTheUserEnteredIntoTheFilesItHoldsInMemory) {
  doc_ = velt_test::NewDocument(&ui_);
  const fs::path dir = Copy("unsaved/read_only/four_bar");
  velt_test::MakeReadOnlyForOthers(dir, root_);
  {
    velt_test::AsUserWithoutWriteRights user;
    if (!user.Active()) GTEST_SKIP() << user.why();
    ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string()));
  }
  ASSERT_TRUE(doc_->FolderReadOnly());
  ASSERT_EQ(Unsaved(), Names{});
  SeriesStore& store = doc_->Series();

  Point_K& track = doc_->VectorTracks[2];
  track.Channels[ChannelX].CurY = 0.125;
  ASSERT_TRUE(PointRecWrite(store, track, SeriesOpPut, 4, doc_->Model.PositionCount));
  ASSERT_TRUE(store.PutMemoryFile(doc_->PathOf("0.pt").string(), std::string(148, '\1')));
  EXPECT_EQ(Unsaved(), Names{}) << "a computed track";

  Arg crank = doc_->Model.Args[0];
  ASSERT_TRUE(ArgRecRead(store, crank, 5));
  ASSERT_EQ(crank.Curve.CurDefined, 0) << "position 5 is no key position of the example";
  crank.Curve.CurY += 0.5;
  ASSERT_TRUE(ArgRecWrite(store, crank, SeriesOpPut, 5, doc_->Model.PositionCount));
  EXPECT_EQ(Unsaved(), Names{}) << "a value between the key positions";
  crank.Curve.CurDefined = 1;
  ASSERT_TRUE(ArgRecWrite(store, crank, SeriesOpPutFlag, 5, doc_->Model.PositionCount));
  ASSERT_TRUE(ArgRecOpen(store, crank, SeriesClose));
  EXPECT_EQ(Unsaved(), Names{"four_bar.a0"}) << "a key position";

  ASSERT_TRUE(store.PutMemoryFile(doc_->PathOf("1.zrv").string(), "0\r\n"));
  EXPECT_EQ(Unsaved(), (Names{"1.zrv", "four_bar.a0"}));
}

// A model opened from a folder it cannot write keeps what it writes in memory: what the open
// put there is no change, a series value entered afterwards is, beside the model's own files.
TEST_F(UnsavedChanges, ModelOpenedReadOnlyCountsTheSeriesItHoldsInMemory) {
  for (const bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "complete folder" : "copy of the example");
    doc_ = velt_test::NewDocument(&ui_);
    const fs::path dir = Copy(complete ? "unsaved/complete/four_bar" : "unsaved/copy/four_bar");
    if (complete) {
      ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string()));
    }
    doc_ = velt_test::NewDocument(&ui_);
    velt_test::MakeReadOnlyForOthers(dir, root_);
    velt_test::AsUserWithoutWriteRights user;
    if (!user.Active()) GTEST_SKIP() << user.why();
    ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string()));
    ASSERT_TRUE(doc_->FolderReadOnly());
    EXPECT_EQ(Unsaved(), Names{});

    // A series read into memory only now is the folder's own.
    Arg rocker = doc_->Model.Args[1];
    ASSERT_TRUE(ArgRecRead(doc_->Series(), rocker, 3));
    ASSERT_TRUE(ArgRecOpen(doc_->Series(), rocker, SeriesClose));
    EXPECT_EQ(Unsaved(), Names{});

    EnterCrankValue(5, 1.25);
    EXPECT_EQ(Unsaved(), Names{"four_bar.a0"});
    doc_->Config.CfgModelTitle = "Another title";
    EXPECT_EQ(Unsaved(), (Names{"config.ini", "four_bar.a0"}));
    doc_->CloseAllSeries();
    EXPECT_EQ(Unsaved(), (Names{"config.ini", "four_bar.a0"})) << "closing the series forgot the value";
  }
}

// Against the files of an earlier save instead of a folder: the model the program starts with
// has none, so every file of it is unsaved, yet nothing changed since it started.
TEST_F(UnsavedChanges, AgainstAnEarlierSaveOfAModelWithoutAFolder) {
  doc_ = velt_test::NewDocument(&ui_);
  const SavedFiles start = SavedModelFiles(*doc_);
  EXPECT_EQ(Unsaved().size(), start.size());
  EXPECT_EQ(SavedFilesChangedSince(*doc_, start), Names{});
  doc_->Model.ActiveVectorCount += 3;
  EXPECT_EQ(SavedFilesChangedSince(*doc_, start), Names{});
  doc_->VectorTable()[1].Value[0] = 0.3;
  doc_->Config.CfgModelAuthor = "Someone";
  EXPECT_EQ(SavedFilesChangedSince(*doc_, start), (Names{"config.ini", "default.vct"}));
}
