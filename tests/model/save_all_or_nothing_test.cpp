// A save cannot lose a model: on a full disk, when the saving process is killed, when a
// settings file is killed mid-write and when a series grows on a full disk, the folder
// afterwards opens as the old model (A) or the new one (B), whole, with no temporary file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/color_table.h"
#include "model/config_ini.h"
#include "model/cp1251.h"
#include "model/file_set.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/series.h"
#include "model/text_utils.h"
#include "tests/support/model_state.h"
#include "tests/support/small_file_system.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"

namespace fs = std::filesystem;

namespace {

using Tree = std::map<std::string, velt_test::FileBytes>;

std::vector<std::string> Temporaries(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (IsTemporaryName(e.path()) || e.path().filename() == kSaveJournalName) found.push_back(e.path().string());
  return found;
}

// The changes that make model B of model A: the title (config.ini), the current position
// (the model record), a friction coefficient (the vector table) and a colour (ColorVC.ini).
void MakeB(ModelDocument& doc) {
  doc.Config.CfgModelTitle = "Model B";
  doc.Model.CurrentPosition = (doc.Model.CurrentPosition + 5) % doc.Model.PositionCount;
  doc.VectorTable()[1].Friction += 0.25;
  doc.ColorTable[3][0] ^= 0xFF;
}

class SaveAllOrNothing : public ::testing::Test {
 protected:
  // Trees A and B of the four-bar example, each as a save of the program leaves it.
  static void SetUpTestSuite() {
    home_ = new velt_test::TempFolder("velt_save_home");
    setenv("VELT_HOME", home_->path().c_str(), 1);
    velt_test::TempFolder ref("velt_save_ref");
    const fs::path dir = ref.path() / "four_bar";
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", dir, fs::copy_options::recursive);
    auto doc = velt_test::NewDocument();
    doc->Host().SetLanguage(1);
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(*doc, dir.string(), &error)) << error;
    ASSERT_TRUE(SaveModelFolder(*doc, 0, &error)) << error;
    treeA_ = new Tree(velt_test::ReadFolderTree(dir));
    MakeB(*doc);
    ASSERT_TRUE(SaveModelFolder(*doc, 0, &error)) << error;
    doc->CloseAllSeries();
    treeB_ = new Tree(velt_test::ReadFolderTree(dir));
    ASSERT_NE(*treeA_, *treeB_);
  }
  static void TearDownTestSuite() {
    delete treeA_;
    delete treeB_;
    delete home_;
  }

  static const Tree& A() { return *treeA_; }
  static const Tree& B() { return *treeB_; }

  // The folder as it is: every file by relative path, with its bytes when `whole` or when
  // the file is one a save from A to B writes (the others are listed without their bytes,
  // which keeps the many runs of the kill test short).
  static Tree Read(const fs::path& dir, bool whole) {
    Tree tree;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      if (!e.is_regular_file()) continue;
      const std::string name = e.path().lexically_relative(dir).string();
      tree[name] = whole || Changing(name) ? velt_test::ReadFileBytes(e.path()) : velt_test::FileBytes{};
    }
    return tree;
  }
  static bool Changing(const std::string& name) {
    auto a = A().find(name);
    auto b = B().find(name);
    return a == A().end() || b == B().end() || a->second != b->second;
  }
  static Tree Part(const Tree& tree) {
    Tree part;
    for (const auto& [name, bytes] : tree) part[name] = Changing(name) ? bytes : velt_test::FileBytes{};
    return part;
  }

  // Makes the folder hold tree A again after a save: the files a save writes are put back
  // and every other file removed; with `whole` the folder is first made from nothing.
  static void PutA(const fs::path& dir, bool whole) {
    if (whole) fs::remove_all(dir);
    fs::create_directories(dir);
    const Tree now = Read(dir, false);
    for (const auto& [name, bytes] : now)
      if (!A().count(name)) fs::remove(dir / name);
    for (const auto& [name, bytes] : A()) {
      if (!now.count(name) || Changing(name)) {
        fs::create_directories((dir / name).parent_path());
        velt_test::WriteFileBytes(dir / name, bytes);
      }
    }
  }

  // "A" or "B" when the folder, after what an open does first (finish or undo an
  // interrupted save), holds one of the two whole; otherwise what differs. With
  // `fullOpen` the folder is opened into a new document, which must succeed without a
  // message, and every file is compared; otherwise the files a save writes are compared
  // and the others must all be there.
  static std::string StateAfterOpen(const fs::path& dir, bool fullOpen) {
    if (fullOpen) {
      velt_test::RecordingUi ui;
      auto doc = velt_test::NewDocument(&ui);
      std::string error;
      if (!velt_test::OpenModel(*doc, dir.string(), &error)) return "refused: " + error;
      doc->CloseAllSeries();
      if (!ui.messages.empty()) return "opened with a message: " + ui.messages[0];
    } else if (RecoverFolder(dir, 0) == RecoveryResult::Failed) {
      return "recovery failed";
    }
    const Tree now = Read(dir, fullOpen);
    if (now == (fullOpen ? A() : Part(A()))) return "A";
    if (now == (fullOpen ? B() : Part(B()))) return "B";
    std::string diff = "a mix:";
    for (const auto& [name, bytes] : A())
      if (!now.count(name) && B().count(name)) diff += " " + name + " is missing;";
    for (const auto& [name, bytes] : now) {
      const bool isA = A().count(name) && A().at(name) == bytes;
      const bool isB = B().count(name) && B().at(name) == bytes;
      if (!isA && !isB)
        diff += " " + name + " is neither;";
      else if (A().count(name) && B().count(name) && A().at(name) != B().at(name))
        diff += " " + name + (isA ? " A;" : " B;");
    }
    return diff;
  }

  static std::size_t Bytes(const Tree& tree) {
    std::size_t n = 0;
    for (const auto& [name, bytes] : tree) n += bytes.size() + 4096;
    return n;
  }

  velt_test::TempFolder temp_{"velt_save"};

 private:
  static inline velt_test::TempFolder* home_ = nullptr;
  static inline Tree* treeA_ = nullptr;
  static inline Tree* treeB_ = nullptr;
};

// A save writes the files whose bytes change and no other: the 501 track files, the series
// and the unchanged records keep their files (the same inodes); each changed file is a new
// file put in place of the old.
TEST_F(SaveAllOrNothing, SaveWritesOnlyTheFilesThatChange) {
  const fs::path dir = temp_.path() / "four_bar";
  PutA(dir, true);
  auto doc = velt_test::NewDocument();
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(*doc, dir.string(), &error)) << error;
  auto inodes = [&dir] {
    std::map<std::string, ino_t> found;
    for (const auto& e : fs::directory_iterator(dir)) {
      struct stat st {};
      ::stat(e.path().c_str(), &st);
      found[e.path().filename().string()] = st.st_ino;
    }
    return found;
  };
  const auto before = inodes();
  MakeB(*doc);
  ASSERT_TRUE(SaveModelFolder(*doc, 0, &error)) << error;
  doc->CloseAllSeries();
  const auto after = inodes();
  std::vector<std::string> rewritten, expected;
  for (const auto& [name, inode] : after)
    if (!before.count(name) || before.at(name) != inode) rewritten.push_back(name);
  for (const auto& [name, bytes] : B())
    if (Changing(name)) expected.push_back(name);
  EXPECT_EQ(rewritten, expected);
  EXPECT_EQ(expected.size(), 4u);  // config.ini, ColorVC.ini, the record and the vector table
  EXPECT_EQ(Read(dir, true), B());
}

// A save into the model's folder on a disk with 0, 1, 2, ... free pages until it succeeds:
// every failed save is reported in one short message and leaves model A whole with no
// temporary file; the first that succeeds leaves model B.
TEST_F(SaveAllOrNothing, SaveOnAFullDiskLeavesTheOldModelWhole) {
  velt_test::SmallFileSystem disk(temp_.path() / "disk", Bytes(A()) + (2u << 20));
  if (!disk.Mounted()) GTEST_SKIP() << disk.why();
  const fs::path dir = disk.path() / "four_bar";
  PutA(dir, true);
  velt_test::RecordingUi ui;
  auto doc = velt_test::NewDocument(&ui);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(*doc, dir.string(), &error)) << error;
  MakeB(*doc);
  doc->CloseAllSeries();

  bool saved = false;
  std::size_t pages = 0;
  for (; pages <= 400 && !saved; ++pages) {
    SCOPED_TRACE(std::to_string(pages) + " free pages");
    disk.RemoveFiller();
    PutA(dir, false);
    ASSERT_TRUE(disk.LeaveFree(pages));
    ui.messages.clear();
    error.clear();
    saved = SaveModelFolder(*doc, 0, &error);
    doc->CloseAllSeries();
    EXPECT_EQ(Temporaries(dir), std::vector<std::string>{});
    if (saved) {
      EXPECT_TRUE(ui.messages.empty());
      EXPECT_EQ(StateAfterOpen(dir, true), "B");
    } else {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0], error);
      EXPECT_LT(error.size(), 400u) << error;
      EXPECT_EQ(StateAfterOpen(dir, pages % 16 == 0), "A");
    }
  }
  EXPECT_TRUE(saved) << "no save succeeded with up to 400 free pages";
  EXPECT_GT(pages, 2u) << "the save needs no space: the disk was never full";
  EXPECT_FALSE(doc->FolderReadOnly());
}

// A save as into a new folder on a full disk: the levels from 0 to 64 free pages one by one,
// then every 37th page until it succeeds. A failed one is reported and leaves no file in
// the new folder, the document on its old folder, and the old folder as it was.
TEST_F(SaveAllOrNothing, SaveAsOnAFullDiskLeavesNoPartOfTheNewFolder) {
  velt_test::SmallFileSystem disk(temp_.path() / "disk", Bytes(A()) + (2u << 20));
  if (!disk.Mounted()) GTEST_SKIP() << disk.why();
  const fs::path source = temp_.path() / "src" / "four_bar";
  PutA(source, true);
  velt_test::RecordingUi ui;
  auto doc = velt_test::NewDocument(&ui);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(*doc, source.string(), &error)) << error;
  MakeB(*doc);
  const fs::path target = disk.path() / "cam";

  bool saved = false;
  for (std::size_t pages = 0; pages <= 4000 && !saved; pages += pages < 64 ? 1 : 37) {
    SCOPED_TRACE(std::to_string(pages) + " free pages");
    disk.RemoveFiller();
    fs::remove_all(target);
    ASSERT_TRUE(disk.LeaveFree(pages));
    ui.messages.clear();
    error.clear();
    saved = SaveModelFolderAs(*doc, target.string(), &error);
    if (saved) break;
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_LT(error.size(), 400u) << error;
    EXPECT_EQ(doc->Folder(), source);
    if (fs::exists(target)) {
      EXPECT_EQ(velt_test::ReadFolderTree(target), Tree{}) << "a part of the new folder is left";
    }
  }
  ASSERT_TRUE(saved) << "no save as succeeded";
  EXPECT_EQ(doc->Folder(), target);
  doc->CloseAllSeries();
  EXPECT_EQ(velt_test::ReadFolderTree(source), A()) << "the old folder changed";
  EXPECT_EQ(Temporaries(target), std::vector<std::string>{});
}

// Runs `work` in a child process that is killed `delay` after it starts working (a delay
// past its end lets it finish). Returns false when the child could not be started.
template <class Work>
bool RunAndKill(Work work, std::chrono::microseconds delay) {
  int ready[2];
  if (::pipe(ready) != 0) return false;
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    ::close(ready[0]);
    const char go = 1;
    if (::write(ready[1], &go, 1) != 1) ::_exit(3);
    work();
    ::_exit(0);
  }
  ::close(ready[1]);
  char go = 0;
  const bool started = ::read(ready[0], &go, 1) == 1;
  ::close(ready[0]);
  if (started) std::this_thread::sleep_for(delay);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return started;
}

// Runs `work` in children killed at given delays, as RunAndKill does, each forked from one
// process that is forked once, before the runs. The test's own process grows with every run
// (the sanitizer keeps what is freed for a while before it reuses it), and a child forked
// from it paid for every page it had touched: in the fork, and in a copy of each page that it
// or the child then wrote.
template <class Work>
class ChildMaker {
 public:
  explicit ChildMaker(Work work) {
    int requests[2];
    int answers[2];
    if (::pipe(requests) != 0) return;
    if (::pipe(answers) != 0) {
      ::close(requests[0]);
      ::close(requests[1]);
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(requests[1]);
      ::close(answers[0]);
      long long delay = 0;
      while (::read(requests[0], &delay, sizeof delay) == sizeof delay) {
        const char started = RunAndKill(work, std::chrono::microseconds(delay)) ? 1 : 0;
        if (::write(answers[1], &started, 1) != 1) break;
      }
      ::_exit(0);
    }
    ::close(requests[0]);
    ::close(answers[1]);
    requests_ = requests[1];
    answers_ = answers[0];
  }
  ChildMaker(const ChildMaker&) = delete;
  ChildMaker& operator=(const ChildMaker&) = delete;
  // The maker ends once it reads the end of its requests.
  ~ChildMaker() {
    if (requests_ >= 0) ::close(requests_);
    if (answers_ >= 0) ::close(answers_);
    int status = 0;
    if (pid_ > 0) ::waitpid(pid_, &status, 0);
  }

  // As RunAndKill: false when the child could not be started.
  bool Run(std::chrono::microseconds delay) {
    const long long count = delay.count();
    if (pid_ <= 0 || ::write(requests_, &count, sizeof count) != sizeof count) return false;
    char started = 0;
    return ::read(answers_, &started, 1) == 1 && started == 1;
  }

 private:
  pid_t pid_ = -1;
  int requests_ = -1;
  int answers_ = -1;
};

// How long `work` takes in a child process from its start to its end (`whole`), and when
// it first left a temporary file in `folder` (`writing`; `whole` when it never did).
struct ChildTimes {
  std::chrono::microseconds writing, whole;
};
template <class Work>
ChildTimes TimeInChild(Work work, const fs::path& folder) {
  using Clock = std::chrono::steady_clock;
  const auto since = [start = Clock::now()] {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  };
  const pid_t pid = ::fork();
  if (pid == 0) {
    work();
    ::_exit(0);
  }
  std::optional<std::chrono::microseconds> writing;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (!writing && !Temporaries(folder).empty()) writing = since();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const auto whole = since();
  return {writing.value_or(whole), whole};
}

// A child process saves model B over model A and is killed at seeded moments: a quarter
// of the runs anywhere in the save, the others while it writes its files (a few runs let it
// finish). Each time the folder opens as A or B whole and no
// temporary file or journal is left.
TEST_F(SaveAllOrNothing, SaveKilledAtAnyMomentLeavesTheOldModelOrTheNew) {
  const fs::path dir = temp_.path() / "four_bar";
  PutA(dir, true);
  auto doc = velt_test::NewDocument();
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(*doc, dir.string(), &error)) << error;
  MakeB(*doc);
  doc->CloseAllSeries();
  auto save = [&doc] { SaveModelFolder(*doc, 0); };
  const ChildTimes times = TimeInChild(save, dir);
  ASSERT_EQ(StateAfterOpen(dir, false), "B");
  const long whole = times.whole.count();
  const long writing = std::max(0L, static_cast<long>(times.writing.count()) - 20000);

  std::mt19937 random(20261214);
  std::uniform_int_distribution<long> anywhere(0, whole);
  std::uniform_int_distribution<long> whileWriting(writing, whole + whole / 10);
  int outcomes[2] = {0, 0};
  int interrupted = 0;  // runs that left a journal or temporary files for the open
  const auto started = std::chrono::steady_clock::now();
  ChildMaker children(save);
  for (int run = 0; run < 100; ++run) {
    const std::chrono::microseconds delay(run % 4 == 0 ? anywhere(random) : whileWriting(random));
    SCOPED_TRACE("run " + std::to_string(run) + ", killed after " + std::to_string(delay.count()) + " us");
    PutA(dir, false);
    ASSERT_TRUE(children.Run(delay));
    if (!Temporaries(dir).empty()) ++interrupted;
    const std::string state = StateAfterOpen(dir, run % 20 == 0);
    EXPECT_TRUE(state == "A" || state == "B") << state;
    if (state == "A") ++outcomes[0];
    if (state == "B") ++outcomes[1];
    EXPECT_EQ(Temporaries(dir), std::vector<std::string>{});
  }
  RecordProperty("old_model", outcomes[0]);
  RecordProperty("new_model", outcomes[1]);
  RecordProperty("interrupted", interrupted);
  std::printf(
      "killed saves: %d left A, %d left B, %d left a save to finish or undo (a save takes %ld us, writes from %ld us; "
      "%ld ms)\n",
      outcomes[0], outcomes[1], interrupted, whole, static_cast<long>(times.writing.count()),
      static_cast<long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count()));
}

// config.ini and ColorVC.ini rewritten again and again by a child killed at seeded moments:
// each file holds its old text or its new one whole (never emptied or cut), and reads with
// no line replaced.
TEST_F(SaveAllOrNothing, SettingsFileKilledMidWriteHoldsOneWholeText) {
  ModelConfig one;
  SetConfigDefaults(one);
  one.CfgModelTitle = "One";
  ModelConfig two = one;
  two.CfgModelTitle = std::string(3000, 'T');  // a longer text, so a cut one would show
  const ColorTableData colorsOne = DefaultColorTableData();
  ColorTableData colorsTwo = colorsOne;
  for (auto& row : colorsTwo) row[0] = 123456;

  struct Case {
    const char* file;
    std::string textOne, textTwo;
    void (*write)(const fs::path& dir, const ModelConfig& c, const ColorTableData& t);
  } cases[] = {
      {"config.ini", ConfigIniText(one), ConfigIniText(two),
       [](const fs::path& dir, const ModelConfig& c, const ColorTableData&) {
         SeriesStore store(dir);
         Config_ini_wt(c, store, 0);
       }},
      {"ColorVC.ini", ColorTableText(501, colorsOne), ColorTableText(501, colorsTwo),
       [](const fs::path& dir, const ModelConfig&, const ColorTableData& t) {
         SeriesStore store(dir);
         WriteStoreFile(store, "ColorVC.ini", ColorTableText(501, t));
       }},
  };
  std::mt19937 random(1412);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path dir = temp_.path() / "settings";
    fs::create_directories(dir);
    velt_test::WriteFileBytes(dir / c.file, c.textOne);
    auto rewrite = [&] {
      for (int i = 0;; ++i) c.write(dir, i % 2 ? one : two, i % 2 ? colorsOne : colorsTwo);
    };
    std::uniform_int_distribution<long> at(0, 20000);
    for (int run = 0; run < 40; ++run) {
      ASSERT_TRUE(RunAndKill(rewrite, std::chrono::microseconds(at(random))));
      RecoverFolder(dir, 0);
      const std::string text = velt_test::ReadFileText(dir / c.file);
      EXPECT_TRUE(text == c.textOne || text == c.textTwo) << "run " << run << ": " << text.size() << " bytes";
      EXPECT_EQ(Temporaries(dir), std::vector<std::string>{});
    }
    ModelConfig read;
    SetConfigDefaults(read);
    if (std::string(c.file) == "config.ini") {
      EXPECT_TRUE(Config_ini_rt(read, dir, 0).replacedLines.empty());
    }
    fs::remove_all(dir);
  }
}

// A series of 37 positions (one page) resampled to 721 (three pages) on a disk without a
// free page: the failure is told and the file keeps its 37 old records whole; with room the
// same resample succeeds.
TEST_F(SaveAllOrNothing, SeriesGrownOnAFullDiskKeepsItsOldRecords) {
  velt_test::SmallFileSystem disk(temp_.path() / "disk", 1u << 20);
  if (!disk.Mounted()) GTEST_SKIP() << disk.why();
  const fs::path file = disk.path() / "four_bar.a0";
  const velt_test::FileBytes old = A().at("four_bar.a0");
  ASSERT_EQ(old.size(), 37u * 12u);
  velt_test::WriteFileBytes(file, old);
  SeriesStore store(disk.path());
  Arg series{};
  SetFixedText(series.FileName, "four_bar.a0");

  ASSERT_TRUE(disk.LeaveFree(0));
  EXPECT_FALSE(ArgRecResample(store, series, kMaxPositionCount, 37));
  EXPECT_EQ(ArgRecState(store, series), SeriesState::Closed);
  EXPECT_EQ(velt_test::ReadFileBytes(file), old);
  EXPECT_EQ(Temporaries(disk.path()), std::vector<std::string>{});

  disk.RemoveFiller();
  EXPECT_TRUE(ArgRecResample(store, series, kMaxPositionCount, 37));
  EXPECT_EQ(fs::file_size(file), kMaxPositionCount * 12u);
}

}  // namespace
