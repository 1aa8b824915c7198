// Model folder: a new folder's file set, reopening and saving without a change, save as,
// a new model, and the refusal of folders and files that do not fit.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/color_table.h"
#include "model/config_ini.h"
#include "model/cp1251.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/series.h"
#include "tests/support/model_files.h"
#include "tests/support/model_state.h"
#include "tests/support/record_bytes.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

namespace {

using velt_test::FileBytes;
using velt_test::FileListing;

using velt_test::ReadFileBytes;
using velt_test::WriteFileBytes;

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

using velt_test::PutAt;

using velt_test::RecordingUi;

// Offset in the model record of a series file name.
std::size_t NameOffset(Arg MODEL::*series) {
  static const auto probe = std::make_unique<MODEL>();
  return reinterpret_cast<const char*>(((*probe).*series).FileName) - reinterpret_cast<const char*>(probe.get());
}

void PutName(FileBytes& b, Arg (MODEL::*series)[kModelArgCount], int i, const char* name) {
  static const auto probe = std::make_unique<MODEL>();
  const std::size_t o =
      reinterpret_cast<const char*>(((*probe).*series)[i].FileName) - reinterpret_cast<const char*>(probe.get());
  std::memset(b.data() + o, 0, kArgFileNameSize);
  std::memcpy(b.data() + o, name, std::strlen(name));
}

// Puts a file name into force (or moment) i of a record's loads.
void PutLoadName(FileBytes& b, bool force, int i, const char* name) {
  static const auto probe = std::make_unique<MODEL>();
  const char* field = force ? probe->Loads.Forces[i].FileName : probe->Loads.Moments[i].FileName;
  const std::size_t o = field - reinterpret_cast<const char*>(probe.get());
  std::memset(b.data() + o, 0, kArgFileNameSize);
  std::memcpy(b.data() + o, name, std::strlen(name));
}

// Each test opens its folders into a fresh document (English messages) reporting to a
// recording host. Nothing changes the working folder: every test checks it stays.
class ModelFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "home");
    setenv("VELT_HOME", (root_ / "home").c_str(), 1);
    ui_.SetLanguage(1);
  }
  void TearDown() override {
    doc_.reset();
    EXPECT_EQ(fs::current_path(), startFolder_) << "the working folder changed";
  }

  velt_test::TempFolder temp_{"velt_folder"};
  const fs::path startFolder_ = fs::current_path();
  fs::path root_ = temp_.path();
  RecordingUi ui_;
  std::unique_ptr<ModelDocument> doc_ = velt_test::NewDocument(&ui_);
};

// The files a new model folder "gear" holds, with their sizes (text files: -1).
std::map<std::string, long> ExpectedNewFolder(const std::string& n, int positions) {
  std::map<std::string, long> files;
  files[n + ".vlt"] = 36736;
  files[n + ".dop"] = 36736;
  files[n + ".vct"] = 182364;
  files[n + ".eie"] = 120;
  for (int d = 0; d < 4; ++d) files["force" + std::to_string(d) + ".spr"] = 372;
  const long series = 12L * positions;
  for (int i = 0; i < 20; ++i) {
    files[n + ".a" + std::to_string(i)] = series;
    files[n + "dop.a" + std::to_string(i)] = series;
  }
  files[n + ".twr"] = series;
  files[n + "dop.twr"] = series;
  for (int i = 0; i < 4; ++i) {
    files[n + ".f" + std::to_string(i)] = series;
    files[n + ".m" + std::to_string(i)] = series;
  }
  for (int i = 0; i < 50; ++i) {
    files[std::to_string(i) + ".el"] = 36L * positions;
    files[std::to_string(i) + ".dm"] = 36L * positions;
  }
  for (int i = 0; i < 20; ++i) files[std::to_string(i) + ".pt"] = 148L * positions;
  for (int i = 0; i <= 500; ++i) {
    files[std::to_string(i) + ".vc"] = 148L * positions;
    files[std::to_string(i) + ".vcr"] = -1;
  }
  files["config.ini"] = -1;
  files["ColorVC.ini"] = -1;
  return files;
}

void ExpectListing(const fs::path& dir, const std::map<std::string, long>& expected) {
  std::map<std::string, long> actual;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) actual[e.path().filename().string()] = static_cast<long>(e.file_size());
  std::set<std::string> missing, extra;
  for (const auto& [name, size] : expected) {
    auto it = actual.find(name);
    if (it == actual.end()) {
      missing.insert(name);
    } else if (size >= 0) {
      EXPECT_EQ(it->second, size) << name;
    } else {
      EXPECT_GT(it->second, 0) << name;
    }
  }
  for (const auto& [name, size] : actual)
    if (!expected.count(name)) extra.insert(name);
  EXPECT_TRUE(missing.empty()) << "missing e.g. " << (missing.empty() ? "" : *missing.begin());
  EXPECT_TRUE(extra.empty()) << "unexpected e.g. " << (extra.empty() ? "" : *extra.begin());
}

TEST_F(ModelFolderTest, NewFolderGetsTheWholeFileSetWithRecordSizes) {
  const fs::path dir = root_ / "gear";
  std::string error;
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string(), &error)) << error;
  ExpectListing(dir, ExpectedNewFolder("gear", 37));
  EXPECT_EQ(doc_->Folder(), dir);
  EXPECT_EQ(ModelNameOf(doc_->Model), "gear");
  EXPECT_EQ(ModelNameOf(doc_->Model_dop), "gear.dop");
  EXPECT_TRUE(ui_.Showed(0, LangText(1, 6)));  // the folder was created
  EXPECT_TRUE(ui_.Showed(0, LangText(1, 8)));  // model created
  EXPECT_EQ(ui_.caption, doc_->Config.CfgModelAuthor + " - " + doc_->Config.CfgModelTitle + ". " + dir.string());
  EXPECT_TRUE(ui_.messages.empty());

  // The records on disk carry this model's names and no run-time handles.
  MODEL onDisk;
  ASSERT_TRUE(velt_test::ReadModelFile(dir / "gear.vlt", ModelRecordKind::Model, onDisk));
  EXPECT_EQ(GetFixedText(onDisk.Args[7].FileName), "gear.a7");
  EXPECT_EQ(GetFixedText(onDisk.Loads.Moments[3].FileName), "gear.m3");
  ASSERT_TRUE(velt_test::ReadModelFile(dir / "gear.dop", ModelRecordKind::Intermediate, onDisk));
  EXPECT_EQ(GetFixedText(onDisk.ModelName), "gear.dop");
  EXPECT_EQ(GetFixedText(onDisk.TimeArg.FileName), "geardop.twr");
  // Every series ends closed.
  EXPECT_EQ(ArgRecState(doc_->Series(), doc_->Model.Args[0]), SeriesState::Closed);
  EXPECT_EQ(ArgRecState(doc_->Series(), doc_->Model_dop.TimeArg), SeriesState::Closed);
}

TEST_F(ModelFolderTest, ReopenAndSaveWithoutChangeLeavesEveryFileByteIdentical) {
  const fs::path dir = root_ / "gear";
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string()));
  const FileListing created = velt_test::ReadFolderFiles(dir);

  // Another model in memory, then the folder again.
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "cam").string()));
  doc_->Model.ArgCount = 3;
  ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string()));
  EXPECT_EQ(doc_->Model.ArgCount, 1);
  EXPECT_EQ(ModelNameOf(doc_->Model), "gear");
  EXPECT_TRUE(ui_.Showed(0, LangText(1, 9)));  // files were read
  std::string error;
  ASSERT_TRUE(SaveModelFolder(*doc_, 0, &error)) << error;

  const FileListing saved = velt_test::ReadFolderFiles(dir);
  ASSERT_EQ(saved.size(), created.size());
  for (const auto& [name, bytes] : created) {
    auto it = saved.find(name);
    ASSERT_NE(it, saved.end()) << name;
    EXPECT_TRUE(it->second == bytes) << name << " changed";
  }
}

// Reading config.ini to its end (or finding none) docks the tool panels by lines 36 and
// 37; a shorter file of an earlier version leaves them where they are, and creating a
// new folder reads nothing.
TEST_F(ModelFolderTest, ToolPanelsArePlacedOnlyWhenConfigIsReadToItsEnd) {
  const fs::path dir = root_ / "gear";
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string()));
  EXPECT_EQ(ui_.panelPlacements, 0) << "a new folder reads no config.ini";

  ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string()));
  EXPECT_EQ(ui_.panelPlacements, 1);

  // Cut config.ini to its first 40 lines.
  std::string text = velt_test::ReadFileText(dir / "config.ini");
  std::size_t at = 0;
  for (int line = 0; line < 40; ++line) at = text.find("\r\n", at) + 2;
  std::ofstream(dir / "config.ini", std::ios::binary | std::ios::trunc) << text.substr(0, at);
  ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string()));
  EXPECT_EQ(ui_.panelPlacements, 1) << "an earlier, shorter file does not place the panels";

  fs::remove(dir / "config.ini");
  ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string()));
  EXPECT_EQ(ui_.panelPlacements, 2) << "a missing file places the panels";
}

// A model read into the document comes with a new plan-view block: the hodograph vector
// of the previous model is not carried over; only the new model's config.ini line 20 sets it.
TEST_F(ModelFolderTest, ReadModelChoosesNoHodographVectorUnlessItsConfigDoes) {
  EXPECT_EQ(doc_->Config.CfgHodographVector, 0) << "a new document";
  const fs::path dir = root_ / "gear";
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string()));
  doc_->Config.CfgHodographVector = 5;
  ASSERT_TRUE(SaveModelFolder(*doc_, 0));
  const std::string full = velt_test::ReadFileText(dir / "config.ini");
  auto firstLines = [&](int n) {
    std::size_t at = 0;
    for (int line = 0; line < n; ++line) at = full.find("\r\n", at) + 2;
    return full.substr(0, at);
  };
  struct Case {
    const char* what;
    std::string config;  // empty: no config.ini
    int32_t expected;
  };
  const Case cases[] = {
      {"line 20 present", full, 5},
      {"a file of 19 lines", firstLines(19), 0},
      {"no file", "", 0},
  };
  for (const Case& c : cases) {
    fs::remove(dir / "config.ini");
    if (!c.config.empty()) std::ofstream(dir / "config.ini", std::ios::binary) << c.config;
    doc_->Config.CfgHodographVector = 7;
    ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string())) << c.what;
    EXPECT_EQ(doc_->Config.CfgHodographVector, c.expected) << c.what;
  }
}

TEST_F(ModelFolderTest, ReadingClosesTheSeriesOfThePreviousModel) {
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "gear").string()));
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "cam").string()));
  ASSERT_TRUE(ArgRecOpen(doc_->Series(), doc_->Model.Args[0], SeriesReadWrite));
  ASSERT_TRUE(ArgRec3Open(doc_->Series(), doc_->ElasticityTables[3], SeriesReadWrite));
  ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "gear").string()));
  EXPECT_EQ(ArgRecState(doc_->Series(), doc_->Model.Args[0]), SeriesState::Closed);
  EXPECT_EQ(ArgRec3State(doc_->Series(), doc_->ElasticityTables[3]), SeriesState::Closed);
}

TEST_F(ModelFolderTest, RecordNameFindsTheOtherFilesOfACopiedFolder) {
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "gear").string()));
  Vector* table = doc_->VectorTable();
  table[5].Value[0] = 2.5;
  ASSERT_TRUE(SaveModelFolder(*doc_, 0));
  fs::create_directories(root_ / "copy");
  fs::copy_file(root_ / "gear" / "gear.vlt", root_ / "copy" / "copy.vlt");
  fs::copy_file(root_ / "gear" / "gear.vct", root_ / "copy" / "gear.vct");
  doc_ = velt_test::NewDocument(&ui_);

  ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "copy").string()));
  EXPECT_EQ(ModelNameOf(doc_->Model), "gear");
  const double value = doc_->VectorTable()[5].Value[0];
  EXPECT_EQ(value, 2.5);
  // Missing companions are written from memory; no dop file exists, so none is written.
  EXPECT_EQ(fs::file_size(root_ / "copy" / "gear.eie"), 120u);
  EXPECT_EQ(fs::file_size(root_ / "copy" / "force3.spr"), 372u);
  EXPECT_FALSE(fs::exists(root_ / "copy" / "gear.dop"));
}

TEST_F(ModelFolderTest, CyrillicFolderNameGoesThroughTheCodec) {
  const std::string name = "модель";
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / name).string()));
  EXPECT_EQ(std::string(doc_->Model.ModelName), Utf8ToCp1251(name));
  EXPECT_EQ(static_cast<unsigned char>(doc_->Model.ModelName[0]), 0xECu);  // 'м', not a cut code unit
  EXPECT_TRUE(fs::exists(root_ / name / (name + ".vlt")));
  EXPECT_TRUE(fs::exists(root_ / name / (name + ".a19")));
  EXPECT_TRUE(fs::exists(root_ / name / (name + "dop.twr")));
  // Read back: the stored name finds the companion files.
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "cam").string()));
  ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / name).string()));
  EXPECT_EQ(ModelNameOf(doc_->Model), name);
  EXPECT_TRUE(ui_.Showed(0, LangText(1, 9)));
}

TEST_F(ModelFolderTest, NameComesFromTheNormalisedPath) {
  fs::create_directories(root_ / "m" / "gear");
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "m" / "gear" / "..").string()));
  EXPECT_EQ(ModelNameOf(doc_->Model), "m");
  EXPECT_EQ(doc_->Folder(), root_ / "m");
  EXPECT_TRUE(fs::exists(root_ / "m" / "m.vlt"));
}

TEST_F(ModelFolderTest, FolderNameRule) {
  struct Case {
    std::string folder;
    std::string name;  // "" = refused
  } cases[] = {
      {"/m/gear", "gear"},
      {"/m/gear.old", "gear."},
      {"/m/gear/", "gear"},
      {"/m.x/gear", "gear"},
      {"/m/ge*ar", ""},
      {"/m/ge?ar", ""},
      {"/m/ge\\ar", ""},
      {std::string("/m/ge\x01"
                   "ar"),
       ""},
      {"/m/模型", ""},  // no Windows-1251 form
      {"/", ""},
      {"/m/" + std::string(247, 'a'), ""},
      {"/m/" + std::string(246, 'a') + ".x", ""},
      {"/m/" + std::string(245, 'a') + ".x", std::string(245, 'a') + "."},
      {"/m/" + Repeat("ж", 124), ""},  // 124 bytes in the record, but too long a file name
      {"/m/" + Repeat("ж", 123), Repeat("ж", 123)},
  };
  for (const Case& c : cases) {
    std::string name, why;
    const bool ok = ModelNameFromFolder(c.folder, name, ui_.Language(), &why);
    EXPECT_EQ(ok, !c.name.empty()) << c.folder;
    if (ok) {
      EXPECT_EQ(name, c.name) << c.folder;
    } else {
      EXPECT_FALSE(why.empty());
    }
  }
}

TEST_F(ModelFolderTest, RefusedFolderNameChangesNothing) {
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "gear").string()));
  const fs::path cwd = fs::current_path();
  for (const std::string& bad : {std::string(250, 'n'), std::string("a*b"), std::string("tab\there")}) {
    std::string error;
    EXPECT_FALSE(velt_test::OpenModel(*doc_, (root_ / bad).string(), &error)) << bad;
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(root_ / bad)) << "the folder must not be created";
    EXPECT_EQ(fs::current_path(), cwd);
    EXPECT_EQ(ModelNameOf(doc_->Model), "gear");
  }
  EXPECT_EQ(ui_.messages.size(), 3u);
}

// A broken file in an otherwise good folder: the open is refused with a message, the model
// in memory, the working folder and every file stay as they were.
struct Damage {
  const char* what;
  std::string file;
  void (*apply)(FileBytes&);
};

TEST_F(ModelFolderTest, BrokenFilesAreRefusedWithTheModelUnchanged) {
  const std::vector<Damage> table = {
      {"short model record", "gear.vlt", [](FileBytes& b) { b.resize(1000); }},
      {"long model record", "gear.vlt", [](FileBytes& b) { b.push_back(0); }},
      {"contour count", "gear.vlt", [](FileBytes& b) { PutAt<int32_t>(b, 332, 51); }},
      {"contour number in the order", "gear.vlt", [](FileBytes& b) { PutAt<int32_t>(b, 336, 50); }},
      {"contour vector count", "gear.vlt", [](FileBytes& b) { PutAt<int32_t>(b, 10620 + 192, 21); }},
      {"contour vector number", "gear.vlt", [](FileBytes& b) { PutAt<int32_t>(b, 10620 + 192 + 4, 501); }},
      {"unknown vector", "gear.vlt", [](FileBytes& b) { PutAt<int32_t>(b, 10620 + 192 + 120, -1); }},
      {"vector count", "gear.vlt", [](FileBytes& b) { PutAt<int32_t>(b, 536, 502); }},
      {"position count 0", "gear.vlt", [](FileBytes& b) { PutAt<int32_t>(b, 744, 0); }},
      {"position count 722", "gear.vlt", [](FileBytes& b) { PutAt<int32_t>(b, 744, 722); }},
      {"argument file name with a separator", "gear.vlt", [](FileBytes& b) { PutName(b, &MODEL::Args, 3, "../x.a3"); }},
      {"time file name with a backslash", "gear.vlt",
       [](FileBytes& b) { std::memcpy(b.data() + NameOffset(&MODEL::TimeArg), "..\\x.twr", sizeof "..\\x.twr"); }},
      {"force file name of the parent folder", "gear.vlt", [](FileBytes& b) { PutLoadName(b, true, 1, ".."); }},
      {"moment file name with a full path", "gear.vlt", [](FileBytes& b) { PutLoadName(b, false, 3, "/tmp/x.m3"); }},
      {"dop force file name outside the folder", "gear.dop",
       [](FileBytes& b) { PutLoadName(b, true, 0, "../victim"); }},
      {"dop position count -1", "gear.dop", [](FileBytes& b) { PutAt<int32_t>(b, 744, -1); }},
      {"argument count", "gear.vlt", [](FileBytes& b) { PutAt<int32_t>(b, 752, 21); }},
      {"unit index", "gear.vlt", [](FileBytes& b) { PutAt<int32_t>(b, 760, 3); }},
      {"argument vector", "gear.vlt", [](FileBytes& b) { PutAt<int32_t>(b, 876 + 4, 501); }},
      {"force count", "gear.vlt", [](FileBytes& b) { PutAt<int32_t>(b, 20224 + 4, 5); }},
      {"moment count", "gear.vlt", [](FileBytes& b) { PutAt<int32_t>(b, 20224 + 8, -1); }},
      {"name with a separator", "gear.vlt", [](FileBytes& b) { std::memcpy(b.data() + 64, "../x", 5); }},
      {"name without its end", "gear.vlt", [](FileBytes& b) { std::memset(b.data() + 64, 'n', 256); }},
      {"name too long", "gear.vlt", [](FileBytes& b) { std::memset(b.data() + 64, 'n', 249); }},
      {"short dop record", "gear.dop", [](FileBytes& b) { b.resize(36735); }},
      {"dop position count", "gear.dop", [](FileBytes& b) { PutAt<int32_t>(b, 744, 201); }},
      {"short vector table", "gear.vct", [](FileBytes& b) { b.resize(18564); }},
      {"vector link source", "gear.vct", [](FileBytes& b) { PutAt<int32_t>(b, 364 * 3, 501); }},
      {"vector link type", "gear.vct", [](FileBytes& b) { PutAt<int32_t>(b, 364 * 3 + 24, 10); }},
      {"power units size", "gear.eie", [](FileBytes& b) { b.resize(119); }},
      {"power unit index", "gear.eie", [](FileBytes& b) { PutAt<int32_t>(b, 4, 7); }},
      {"spring size", "force2.spr", [](FileBytes& b) { b.push_back(1); }},
      {"spring vector", "force2.spr", [](FileBytes& b) { PutAt<int32_t>(b, 260, 900); }},
  };
  const fs::path good = root_ / "gear";
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, good.string()));
  // The model's own files; a refused open must not get as far as the series files.
  FileListing pristine;
  for (const auto& [name, bytes] : velt_test::ReadFolderFiles(good)) {
    const std::string ext = fs::path(name).extension().string();
    if (ext == ".vlt" || ext == ".dop" || ext == ".vct" || ext == ".eie" || ext == ".spr" || ext == ".ini")
      pristine[name] = bytes;
  }
  ASSERT_EQ(pristine.size(), 10u);

  // Another model is open while the broken folders are tried.
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "cam").string()));
  doc_->Model.DerivMethod = 0;
  const fs::path cwd = fs::current_path();
  auto model = std::make_unique<MODEL>(doc_->Model);
  auto intermediateModel = std::make_unique<MODEL>(doc_->Model_dop);
  const int32_t useIntermediate = doc_->Config.CfgUseIntermediateArgs;

  for (const Damage& d : table) {
    SCOPED_TRACE(d.what);
    // A good folder whose one file is damaged.
    const fs::path dir = root_ / "broken";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, bytes] : pristine) WriteFileBytes(dir / name, bytes);
    fs::rename(dir / "gear.vlt", dir / "broken.vlt");
    const std::string target = d.file == "gear.vlt" ? "broken.vlt" : d.file;
    FileBytes damaged = ReadFileBytes(dir / target);
    d.apply(damaged);
    WriteFileBytes(dir / target, damaged);
    const FileListing before = velt_test::ReadFolderFiles(dir);
    ui_.messages.clear();

    std::string error;
    EXPECT_FALSE(velt_test::OpenModel(*doc_, dir.string(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ui_.messages.size(), 1u);
    // A record or vector table of its size is refused by the readers the fuzz targets try,
    // with their reason.
    const std::string ext = fs::path(d.file).extension().string();
    const int language = doc_->Host().Language();
    std::string why;
    auto parsedModel = std::make_unique<MODEL>();
    std::vector<Vector> parsedTable(kVectorTableSize);
    if ((ext == ".vlt" || ext == ".dop") && damaged.size() == sizeof(MODEL)) {
      const ModelRecordKind kind = ext == ".vlt" ? ModelRecordKind::Model : ModelRecordKind::Intermediate;
      EXPECT_FALSE(ParseModelRecord(damaged.data(), damaged.size(), kind, *parsedModel, language, &why));
      EXPECT_NE(error.find(why), std::string::npos) << error << " / " << why;
    } else if (ext == ".vct" && damaged.size() == kVectorTableBytes) {
      EXPECT_FALSE(ParseVectorTable(damaged.data(), damaged.size(), parsedTable.data(), language, &why));
      EXPECT_NE(error.find(why), std::string::npos) << error << " / " << why;
    }
    EXPECT_EQ(std::memcmp(&doc_->Model, model.get(), sizeof(MODEL)), 0);
    EXPECT_EQ(std::memcmp(&doc_->Model_dop, intermediateModel.get(), sizeof(MODEL)), 0);
    EXPECT_EQ(doc_->Config.CfgUseIntermediateArgs, useIntermediate);
    EXPECT_EQ(fs::current_path(), cwd);
    EXPECT_EQ(doc_->Folder(), root_ / "cam");
    const FileListing after = velt_test::ReadFolderFiles(dir);
    EXPECT_TRUE(after == before) << "a file of the refused folder was written";
  }
}

TEST_F(ModelFolderTest, UnreadableFileIsNotOverwrittenAsIfMissing) {
  const fs::path dir = root_ / "gear";
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, dir.string()));
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "cam").string()));
  // "gear.eie" exists but cannot be read as a file.
  fs::remove(dir / "gear.eie");
  fs::create_directory(dir / "gear.eie");
  std::string error;
  EXPECT_FALSE(velt_test::OpenModel(*doc_, dir.string(), &error));
  EXPECT_NE(error.find("gear.eie"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(dir / "gear.eie"));
  EXPECT_EQ(ModelNameOf(doc_->Model), "cam");
}

TEST_F(ModelFolderTest, SaveReportsAFileThatCouldNotBeWritten) {
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "gear").string()));
  fs::remove(root_ / "gear" / "gear.vct");
  fs::create_directory(root_ / "gear" / "gear.vct");
  std::string error;
  EXPECT_FALSE(SaveModelFolder(*doc_, 0, &error));
  EXPECT_NE(error.find("gear.vct"), std::string::npos);
  EXPECT_EQ(ui_.messages.size(), 1u);
  // The other records were written whole, and no temporary file is left.
  EXPECT_EQ(fs::file_size(root_ / "gear" / "gear.vlt"), 36736u);
  for (const auto& e : fs::directory_iterator(root_ / "gear"))
    EXPECT_EQ(e.path().string().find(".~tmp"), std::string::npos) << e.path();
}

TEST_F(ModelFolderTest, SaveAsRenamesTheModelFilesAndKeepsTheOldFolder) {
  const fs::path gear = root_ / "gear";
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, gear.string()));
  // Values in a series of each model, to follow them to the new folder.
  doc_->Model.Args[0].Curve.CurDefined = 1;
  doc_->Model.Args[0].Curve.CurY = 1.25;
  ASSERT_TRUE(ArgRecWrite(doc_->Series(), doc_->Model.Args[0], SeriesOpPut, 4, 0));
  doc_->Model_dop.Args[2].Curve.CurDefined = 1;
  doc_->Model_dop.Args[2].Curve.CurY = -7.5;
  ASSERT_TRUE(ArgRecWrite(doc_->Series(), doc_->Model_dop.Args[2], SeriesOpPut, 1, 0));
  fs::create_directories(gear / "pictures");
  WriteFileBytes(gear / "pictures" / "p.bmp", FileBytes{1, 2, 3});
  ASSERT_TRUE(SaveModelFolder(*doc_, 0));
  const FileListing oldFolder = velt_test::ReadFolderFiles(gear);

  const fs::path cam = root_ / "cam";
  std::string error;
  ASSERT_TRUE(SaveModelFolderAs(*doc_, cam.string(), &error)) << error;

  ExpectListing(cam, ExpectedNewFolder("cam", 37));
  EXPECT_TRUE(fs::exists(cam / "pictures" / "p.bmp"));
  EXPECT_EQ(doc_->Folder(), cam);
  EXPECT_TRUE(ui_.Showed(0, LangText(1, 4)));

  MODEL rec;
  ASSERT_TRUE(velt_test::ReadModelFile(cam / "cam.vlt", ModelRecordKind::Model, rec));
  EXPECT_EQ(GetFixedText(rec.ModelName), "cam");
  EXPECT_EQ(GetFixedText(rec.Args[0].FileName), "cam.a0");
  ASSERT_TRUE(velt_test::ReadModelFile(cam / "cam.dop", ModelRecordKind::Intermediate, rec));
  EXPECT_EQ(GetFixedText(rec.ModelName), "cam.dop");
  EXPECT_EQ(GetFixedText(rec.Args[2].FileName), "camdop.a2");

  // The series values came along, the intermediate model's included.
  ASSERT_TRUE(ArgRecRead(doc_->Series(), doc_->Model.Args[0], 4));
  EXPECT_EQ(static_cast<double>(doc_->Model.Args[0].Curve.CurY), 1.25);
  ASSERT_TRUE(ArgRecRead(doc_->Series(), doc_->Model_dop.Args[2], 1));
  EXPECT_EQ(static_cast<double>(doc_->Model_dop.Args[2].Curve.CurY), -7.5);
  doc_->CloseAllSeries();

  // Nothing of the old model is lost.
  EXPECT_TRUE(velt_test::ReadFolderFiles(gear) == oldFolder);
}

TEST_F(ModelFolderTest, SaveAsIntoItsOwnFolderUnderANewNameKeepsTheOldModelFiles) {
  // A folder "other" holding the model "gear".
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "gear").string()));
  const fs::path other = root_ / "other";
  fs::copy(root_ / "gear", other);
  fs::rename(other / "gear.vlt", other / "other.vlt");
  ASSERT_TRUE(velt_test::OpenModel(*doc_, other.string()));
  ASSERT_EQ(ModelNameOf(doc_->Model), "gear");
  const FileListing before = velt_test::ReadFolderFiles(other);

  std::string error;
  ASSERT_TRUE(SaveModelFolderAs(*doc_, other.string(), &error)) << error;
  EXPECT_EQ(ModelNameOf(doc_->Model), "other");
  for (const auto& [name, bytes] : before) {
    if (name == "other.vlt" || name == "config.ini" || name == "ColorVC.ini" ||
        name.find(".spr") != std::string::npos || name.find(".vcr") != std::string::npos)
      continue;  // rewritten by every save
    ASSERT_TRUE(fs::exists(other / name)) << name;
    EXPECT_TRUE(ReadFileBytes(other / name) == bytes) << name;
  }
  EXPECT_TRUE(fs::exists(other / "other.vct"));
  EXPECT_TRUE(fs::exists(other / "otherdop.a4"));
  EXPECT_TRUE(ReadFileBytes(other / "other.a3") == before.at("gear.a3"));
}

TEST_F(ModelFolderTest, SaveAsRefusesAFolderInsideTheModelAndOneThatCannotBeEntered) {
  const fs::path gear = root_ / "gear";
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, gear.string()));
  const FileListing before = velt_test::ReadFolderFiles(gear);
  WriteFileBytes(root_ / "plainfile", FileBytes{1});
  for (const fs::path& target : {gear / "inner", root_ / "plainfile" / "cam", root_ / "plainfile"}) {
    SCOPED_TRACE(target.string());
    std::string error;
    EXPECT_FALSE(SaveModelFolderAs(*doc_, target.string(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ModelNameOf(doc_->Model), "gear");
    EXPECT_EQ(doc_->Folder(), gear);
  }
  EXPECT_FALSE(fs::exists(gear / "inner"));
  EXPECT_TRUE(velt_test::ReadFolderFiles(gear) == before);
}

// A model that has no folder yet is never written relative to the working folder: a save is
// refused, a save as makes the new folder from the model alone.
TEST_F(ModelFolderTest, ModelWithoutAFolderIsNotSavedIntoTheWorkingFolder) {
  auto names = [] {
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(fs::current_path())) files.insert(e.path().filename().string());
    return files;
  };
  const std::set<std::string> before = names();
  std::string error;
  EXPECT_FALSE(SaveModelFolder(*doc_, 0, &error));
  EXPECT_EQ(error, LangText(1, ProgramMessage::FolderNotOpenedShort));
  EXPECT_EQ(names(), before);

  const fs::path cam = root_ / "cam";
  ASSERT_TRUE(SaveModelFolderAs(*doc_, cam.string(), &error)) << error;
  EXPECT_EQ(doc_->Folder(), cam);
  EXPECT_EQ(ModelNameOf(doc_->Model), "cam");
  EXPECT_EQ(fs::file_size(cam / "cam.vlt"), 36736u);
  EXPECT_EQ(names(), before);
}

TEST_F(ModelFolderTest, NewModelFolderFromThePassport) {
  const fs::path dir = root_ / "fresh";
  std::string error;
  ASSERT_TRUE(CreateModelFolder(*doc_, dir.string(), "Author", "Title", &error)) << error;
  EXPECT_EQ(doc_->Folder(), dir);
  EXPECT_EQ(doc_->Config.CfgModelAuthor, "Author");
  EXPECT_EQ(doc_->Config.CfgModelTitle, "Title");
  EXPECT_TRUE(ui_.Showed(0, LangText(1, 8)));
  EXPECT_TRUE(ui_.Showed(2, "Title"));
  ExpectListing(dir, ExpectedNewFolder("fresh", 37));
}

TEST_F(ModelFolderTest, SeriesFilesFollowThePositionCountOfEachModel) {
  doc_->Model.PositionCount = 10;
  doc_->Model_dop.PositionCount = 4;
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "gear").string()));
  EXPECT_EQ(fs::file_size(root_ / "gear" / "gear.a5"), 120u);
  EXPECT_EQ(fs::file_size(root_ / "gear" / "geardop.a5"), 48u);
  EXPECT_EQ(fs::file_size(root_ / "gear" / "7.el"), 360u);
  // An existing series file is never overwritten.
  WriteFileBytes(root_ / "gear" / "gear.a5", FileBytes(24, 9));
  ASSERT_TRUE(CreateModelSeriesFiles(*doc_, doc_->Model));
  EXPECT_EQ(ReadFileBytes(root_ / "gear" / "gear.a5"), FileBytes(24, 9));
}

// The program stores current positions outside 0..PositionCount - 1 (the track run leaves the
// intermediate model one past its last position; a lower position count does not move it)
// and an intermediate model without positions; its own files open again, clamped.
TEST_F(ModelFolderTest, ReopensTheCurrentPositionsAndCountsItSaved) {
  struct Case {
    const char* what;
    int32_t count, current, intermediateCount, intermediateCurrent;
    int32_t expectCurrent, expectIntermediateCurrent;
  };
  const Case cases[] = {
      {"intermediate position at its count", 37, 3, 19, 19, 3, 18},
      {"position count lowered below the current one", 10, 30, 19, 0, 9, 0},
      {"intermediate model without positions", 37, 36, 0, 7, 36, 0},
      {"negative current positions", 37, -2, 19, -5, 0, 0},
  };
  const fs::path gear = root_ / "gear";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    ui_.answers.push_back(true);  // create the model there
    ASSERT_TRUE(velt_test::OpenModel(*doc_, gear.string(), &error)) << error;
    doc_->Model.PositionCount = c.count;
    doc_->Model.CurrentPosition = c.current;
    doc_->Model_dop.PositionCount = c.intermediateCount;
    doc_->Model_dop.CurrentPosition = c.intermediateCurrent;
    ASSERT_TRUE(SaveModelFolder(*doc_, 0, &error)) << error;
    // The records hold the values as they were.
    EXPECT_EQ(ReadFileBytes(gear / "gear.vlt")[748], static_cast<unsigned char>(c.current));
    EXPECT_EQ(ReadFileBytes(gear / "gear.dop")[744], static_cast<unsigned char>(c.intermediateCount));

    ui_.answers.push_back(true);  // create the model there
    ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "cam").string(), &error)) << error;
    ASSERT_TRUE(velt_test::OpenModel(*doc_, gear.string(), &error)) << error;
    EXPECT_EQ(ModelNameOf(doc_->Model), "gear");
    EXPECT_EQ(doc_->Model.PositionCount, c.count);
    EXPECT_EQ(doc_->Model.CurrentPosition, c.expectCurrent);
    EXPECT_EQ(doc_->Model_dop.PositionCount, c.intermediateCount);
    EXPECT_EQ(doc_->Model_dop.CurrentPosition, c.expectIntermediateCurrent);
  }
  // A record in memory is never refused for its current position either.
  auto m = std::make_unique<MODEL>();
  m->CurrentPosition = m->PositionCount;
  EXPECT_TRUE(CheckModelRecord(*m, kMaxPositionCount, 0));
  m->PositionCount = 0;
  EXPECT_FALSE(CheckModelRecord(*m, kMaxPositionCount, 0));
  EXPECT_TRUE(CheckModelRecord(*m, kMaxIntermediatePositionCount, 0, nullptr, 0));
}

// The vector and component cells of the graph tables take any integer, and the curves reach
// the model file as they stand; read back, a curve never names a vector, hinge or component
// outside its table.
TEST_F(ModelFolderTest, GraphCurvesAreBroughtIntoTheirTablesWhenRead) {
  const fs::path gear = root_ / "gear";
  std::string error;
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, gear.string(), &error)) << error;
  Graf& dep = doc_->Model.DependencySet.Curves[0];
  dep.XVector = 9999, dep.YVector = -3, dep.XComponent = 7, dep.YComponent = -1;
  Graf& sum = doc_->Model.SumSet.Curves[5];
  sum.YVector = 501;
  Graf& reaction = doc_->Model.AngleSet.Curves[1];
  reaction.YCode = 5, reaction.XCode = -1, reaction.XVector = 4, reaction.YVector = 20;
  Graf& kept = doc_->Model.DependencySet.Curves[2];
  kept.XVector = 500, kept.YVector = 1, kept.XComponent = 2;
  ASSERT_TRUE(SaveModelFolder(*doc_, 0, &error)) << error;
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "cam").string(), &error)) << error;
  ASSERT_TRUE(velt_test::OpenModel(*doc_, gear.string(), &error)) << error;
  const Graf& d = doc_->Model.DependencySet.Curves[0];
  EXPECT_EQ(d.XVector, 500);
  EXPECT_EQ(d.YVector, 1);
  EXPECT_EQ(d.XComponent, 2);
  EXPECT_EQ(d.YComponent, 0);
  EXPECT_EQ(doc_->Model.SumSet.Curves[5].YVector, 500);
  // A side that plots a reaction takes its hinge, 0 or 1, from the X field.
  EXPECT_EQ(doc_->Model.AngleSet.Curves[1].XVector, 1);
  EXPECT_EQ(doc_->Model.AngleSet.Curves[1].YVector, 20);
  const Graf& k = doc_->Model.DependencySet.Curves[2];
  EXPECT_EQ(k.XVector, 500);
  EXPECT_EQ(k.YVector, 1);
  EXPECT_EQ(k.XComponent, 2);
}

// A save-as whose old name with "dop" is the new name (or the other way round): a file's old
// name is another file's new name, and every series must still end under its own new name.
TEST_F(ModelFolderTest, SaveAsBetweenANameAndItsIntermediateNameKeepsEverySeries) {
  struct Case {
    const char* from;
    const char* to;
  };
  for (const Case& c : {Case{"geardop", "gear"}, Case{"gear", "geardop"}}) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    const fs::path from = root_ / c.from;
    const fs::path to = root_ / c.to;
    fs::remove_all(from);
    fs::remove_all(to);
    std::string error;
    ui_.answers.push_back(true);  // create the model there
    ASSERT_TRUE(velt_test::OpenModel(*doc_, from.string(), &error)) << error;
    auto put = [this](Arg& a, int i, double v) {
      a.Curve.CurDefined = 1;
      a.Curve.CurY = v;
      ASSERT_TRUE(ArgRecWrite(doc_->Series(), a, SeriesOpPut, i, 0));
    };
    for (int k = 0; k < kModelArgCount; ++k) {
      put(doc_->Model.Args[k], 2, 100.0 + k);
      put(doc_->Model_dop.Args[k], 2, -100.0 - k);
    }
    put(doc_->Model.TimeArg, 1, 0.5);
    put(doc_->Model_dop.TimeArg, 1, -0.5);
    ASSERT_TRUE(SaveModelFolder(*doc_, 0, &error)) << error;
    const FileListing oldFolder = velt_test::ReadFolderFiles(from);

    ASSERT_TRUE(SaveModelFolderAs(*doc_, to.string(), &error)) << error;
    EXPECT_EQ(ModelNameOf(doc_->Model), c.to);
    SeriesStore reader(to);
    auto value = [&](const std::string& file, int i) {
      Arg a;
      SetFixedText(a.FileName, file);
      EXPECT_TRUE(ArgRecRead(reader, a, i)) << file;
      const double v = a.Curve.CurY;
      ArgRecOpen(reader, a, SeriesClose);
      return v;
    };
    const std::string name = c.to;
    for (int k = 0; k < kModelArgCount; ++k) {
      EXPECT_EQ(value(name + ".a" + std::to_string(k), 2), 100.0 + k) << k;
      EXPECT_EQ(value(name + "dop.a" + std::to_string(k), 2), -100.0 - k) << k;
    }
    EXPECT_EQ(value(name + ".twr", 1), 0.5);
    EXPECT_EQ(value(name + "dop.twr", 1), -0.5);
    for (const auto& e : fs::directory_iterator(to))
      EXPECT_EQ(e.path().filename().string().find(".~tmp"), std::string::npos) << e.path();
    doc_->CloseAllSeries();
    EXPECT_TRUE(velt_test::ReadFolderFiles(from) == oldFolder);
  }
}

// The intermediate model has no load series: force and moment names in its record are
// dropped when it is read, and a name that leaves the folder refuses the record.
TEST_F(ModelFolderTest, IntermediateLoadNamesNeverReachAFile) {
  const fs::path gear = root_ / "gear";
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, gear.string()));
  WriteFileBytes(root_ / "victim", FileBytes{'k', 'e', 'e', 'p'});
  const FileBytes mainSeries = ReadFileBytes(gear / "gear.f0");
  const FileBytes pristineIntermediate = ReadFileBytes(gear / "gear.dop");

  struct Case {
    const char* name;
    bool opens;
  };
  for (const Case& c : {Case{"gear.f0", true}, Case{"../victim", false}}) {
    SCOPED_TRACE(c.name);
    ui_.answers.push_back(true);  // create the model there
    ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "cam").string()));
    FileBytes intermediateModel = pristineIntermediate;
    PutLoadName(intermediateModel, true, 0, c.name);
    PutLoadName(intermediateModel, false, 0, c.name);
    PutAt<int32_t>(intermediateModel, 20224 + 4, 1);  // one force
    PutAt<int32_t>(intermediateModel, 20224 + 8, 1);  // one moment
    WriteFileBytes(gear / "gear.dop", intermediateModel);

    std::string error;
    EXPECT_EQ(velt_test::OpenModel(*doc_, gear.string(), &error), c.opens) << error;
    if (c.opens) {
      EXPECT_EQ(GetFixedText(doc_->Model_dop.Loads.Forces[0].FileName), "");
      EXPECT_EQ(GetFixedText(doc_->Model_dop.Loads.Moments[0].FileName), "");
    }
    // Whichever model is open, its intermediate series are resampled (each opened for the
    // writes as the program opens it).
    const int old = doc_->Model_dop.PositionCount;
    doc_->Model_dop.PositionCount = 5;
    ResampleModelSeries(doc_->Series(), doc_->Model_dop, old);
    doc_->CloseAllSeries();
    EXPECT_TRUE(ReadFileBytes(root_ / "victim") == (FileBytes{'k', 'e', 'e', 'p'}));
    EXPECT_TRUE(ReadFileBytes(gear / "gear.f0") == mainSeries);
  }
  // Naming the intermediate model's series drops load names put there in memory.
  std::snprintf(doc_->Model_dop.Loads.Moments[2].FileName, kArgFileNameSize, "../victim");
  SetSeriesFileNames(1, doc_->Model, doc_->Model_dop);
  EXPECT_EQ(GetFixedText(doc_->Model_dop.Loads.Moments[2].FileName), "");
}

// Two documents are two worlds: the language one document's host speaks is not the other's.
TEST(DocumentLanguage, TwoDocumentsKeepTheirOwnLanguage) {
  RecordingUi englishUi, russianUi;
  auto english = velt_test::NewDocument(&englishUi);
  auto russian = velt_test::NewDocument(&russianUi);
  auto alone = velt_test::NewDocument();
  englishUi.SetLanguage(1);
  alone->Host().SetLanguage(1);
  const int deriv = english->Model.DerivMethod != 0 ? 202 : 203;
  EXPECT_EQ(model_folder_detail::DerivText(*english), LangText(1, deriv));
  EXPECT_EQ(model_folder_detail::DerivText(*russian), LangText(0, deriv));
  EXPECT_EQ(alone->Host().Language(), 1);
  EXPECT_EQ(velt_test::NewDocument()->Host().Language(), 0);
}

TEST(ModelRecordCheck, TheDefaultRecordsPass) {
  auto m = std::make_unique<MODEL>();
  std::string why;
  EXPECT_TRUE(CheckModelRecord(*m, kMaxPositionCount, 0, &why)) << why;
  std::vector<Vector> table(kVectorTableSize);
  EXPECT_TRUE(CheckVectorRecords(table.data(), kVectorTableSize, 0, &why)) << why;
  EXPECT_TRUE(CheckPowerUnits(ED_IZM_E(), 0, &why)) << why;
  EXPECT_TRUE(CheckSpring(Spring(), 0, &why)) << why;
}

}  // namespace

// A record refused by its checks names the value that is out of range, with the number of
// its contour, argument, force or vector, in the interface language.
TEST(ModelRecordCheck, ARefusalNamesTheValueAndItsNumber) {
  struct Case {
    const char* what;
    void (*spoil)(MODEL&);
    const char* russian;
    const char* english;
  };
  const Case cases[] = {
      {"contour vector count", [](MODEL& m) { m.Contours[3].VectorCount = 99; },
       "контур 3, число векторов = 99, вне диапазона 0..", "contour 3 vector count is 99, outside 0.."},
      {"argument kind", [](MODEL& m) { m.ArgCount = 2, m.Args[1].ParamKind = 12; },
       "аргумент 2, вид параметра = 12, вне диапазона 0..11", "argument 2 kind is 12, outside 0..11"},
      {"force application", [](MODEL& m) { m.Loads.Forces[0].ApplVector = -1; },
       "сила 1, вектор приложения = -1, вне диапазона 0..", "force 1 application vector is -1, outside 0.."},
      {"time unit", [](MODEL& m) { m.Units.TimeUnit = 5; }, "номер единицы времени = 5, вне диапазона 0..4",
       "time unit index is 5, outside 0..4"},
      {"sums curves", [](MODEL& m) { m.SumSet.CurveCount = -2; }, "число кривых сумм = -2, вне диапазона 0..",
       "sums curve count is -2, outside 0.."},
  };
  for (const Case& c : cases) {
    auto m = std::make_unique<MODEL>();
    c.spoil(*m);
    for (int english : {0, 1}) {
      std::string why;
      EXPECT_FALSE(CheckModelRecord(*m, kMaxPositionCount, english, &why)) << c.what;
      EXPECT_EQ(why.rfind(english ? c.english : c.russian, 0), 0u) << c.what << ": " << why;
    }
  }
  std::vector<Vector> table(kVectorTableSize);
  table[7].LinkType[2] = 10;
  std::string why;
  EXPECT_FALSE(CheckVectorRecords(table.data(), kVectorTableSize, 0, &why));
  EXPECT_EQ(why, "вектор 7, вид связи = 10, вне диапазона 0..9");
}
