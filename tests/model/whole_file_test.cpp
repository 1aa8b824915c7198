// A file written whole or not at all (WholeFileWriter and WriteFileReplacing): what a writer
// that fails or stops leaves, on real failures (a file size limit in place of a full disk, a
// folder the user cannot write), and what it never touches; how it and a save's FileSet
// write over a link, a file's mode, a read-only file and what killed writes left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/file_set.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

namespace {

class WholeFile : public ::testing::Test {
 protected:
  void SetUp() override { velt_test::WriteFileBytes(file_, kOld); }

  // The folder holds the file alone, with its old bytes.
  void ExpectOldFileAlone() {
    EXPECT_EQ(velt_test::ReadFileText(file_), kOld);
    const auto files = velt_test::ReadFolderFiles(dir_.path());
    EXPECT_EQ(files.size(), 1u) << "a temporary file is left";
  }

  static constexpr const char* kOld = "old text\r\nof two lines\r\n";
  velt_test::TempFolder dir_{"velt_whole_file"};
  fs::path file_ = dir_.path() / "data.txt";
};

// 64 KiB, more than the size limit lets a file have and more than a stream's buffer.
const std::string kMoreThanTheLimit(64 * 1024, 'n');

// Each way a writer puts its bytes, on a file that may grow to 1000 bytes only (a full disk):
// the write fails midway, the file keeps its old bytes whole, no temporary file is left, and
// the reason is the system's.
TEST_F(WholeFile, AWriterThatFailsMidwayLeavesTheOldFileByteForByte) {
  const struct {
    const char* what;
    std::function<bool(const fs::path&, std::string& reason)> write;
  } cases[] = {
      {"bytes at hand",
       [](const fs::path& f, std::string& reason) {
         std::string error;
         const bool ok = WriteFileReplacing(f, kMoreThanTheLimit.data(), kMoreThanTheLimit.size(), 1, &error);
         reason = error;
         return ok;
       }},
      {"pieces",
       [](const fs::path& f, std::string& reason) {
         WholeFileWriter out(f);
         for (int i = 0; i < 64; ++i) out.Write(kMoreThanTheLimit.substr(0, 1024));
         const bool ok = out.Commit();
         reason = out.Reason(1);
         return ok;
       }},
      {"a stream printed into",
       [](const fs::path& f, std::string& reason) {
         WholeFileWriter out(f);
         for (int i = 0; i < 4096; ++i) std::fprintf(out.Stream(), "%d;%g\r\n", i, i * 0.5);
         const bool ok = out.Commit();
         reason = out.Reason(1);
         return ok;
       }},
      {"the old bytes and more",
       [](const fs::path& f, std::string& reason) {
         WholeFileWriter out(f, true);
         out.Write(kMoreThanTheLimit);
         const bool ok = out.Commit();
         reason = out.Reason(1);
         return ok;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool ok = true, limited = false;
    std::string reason;
    {
      velt_test::FileSizeLimit full(1000);
      limited = full.Set();
      ok = c.write(file_, reason);
    }
    ASSERT_TRUE(limited) << "the file size limit could not be set";
    EXPECT_FALSE(ok);
    EXPECT_NE(reason.find(std::strerror(EFBIG)), std::string::npos) << reason;
    ExpectOldFileAlone();
  }
}

// A file in a folder the user may not write: the temporary file cannot be made, which is
// told at once with the system's reason, and nothing changes.
TEST_F(WholeFile, AFolderTheUserCannotWriteIsToldAtTheStart) {
  fs::permissions(dir_.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  {
    velt_test::AsUserWithoutWriteRights user;
    if (!user.Active()) {
      fs::permissions(dir_.path(), fs::perms::owner_write, fs::perm_options::add);
      GTEST_SKIP() << user.why();
    }
    WholeFileWriter out(file_);
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(out.FailedStep(), WholeFileWriter::Step::Create);
    EXPECT_EQ(out.Reason(1), LangText(1, ProgramMessage::ReasonNoPermission));
    EXPECT_FALSE(out.Write("new"));
    EXPECT_FALSE(out.Commit());
  }
  fs::permissions(dir_.path(), fs::perms::owner_write, fs::perm_options::add);
  ExpectOldFileAlone();
}

// A writer that stops before its commit (dropped, destroyed, or left by an exception) leaves
// the file as it was; a commit after a stop does not put anything in place.
TEST_F(WholeFile, AWriterThatStopsLeavesTheOldFile) {
  {
    WholeFileWriter out(file_);
    out.Write(kMoreThanTheLimit);
    out.Abandon();
    EXPECT_FALSE(out.Commit());
    EXPECT_FALSE(out.Failed()) << "a stop is not a failure";
  }
  ExpectOldFileAlone();
  {
    WholeFileWriter out(file_);
    out.Write(kMoreThanTheLimit);
  }
  ExpectOldFileAlone();
  try {
    WholeFileWriter out(file_);
    out.Write("half");
    throw std::runtime_error("stopped");
  } catch (const std::runtime_error&) {
  }
  ExpectOldFileAlone();
}

TEST_F(WholeFile, ACommitPutsTheNewBytesInPlaceAndKeepingTheOldOnesAppends) {
  WholeFileWriter out(file_);
  out.Write("new ");
  std::fputs("text", out.Stream());
  EXPECT_EQ(velt_test::ReadFileText(file_), kOld) << "the file changed before the commit";
  ASSERT_TRUE(out.Commit());
  EXPECT_TRUE(out.Commit()) << "asked again after it succeeded";
  EXPECT_EQ(velt_test::ReadFileText(file_), "new text");

  WholeFileWriter more(file_, true);
  more.Write(" and more");
  ASSERT_TRUE(more.Commit());
  EXPECT_EQ(velt_test::ReadFileText(file_), "new text and more");

  // Keeping the old bytes of a file that is not there starts empty.
  WholeFileWriter fresh(dir_.path() / "fresh.txt", true);
  fresh.Write("first");
  ASSERT_TRUE(fresh.Commit());
  EXPECT_EQ(velt_test::ReadFileText(dir_.path() / "fresh.txt"), "first");
}

// A link put at the temporary name is neither written through nor removed: the writer takes
// another temporary name.
TEST_F(WholeFile, WhatLiesAtTheTemporaryNameIsNeitherWrittenNorRemoved) {
  const fs::path victim = dir_.path() / "victim.txt";
  velt_test::WriteFileBytes(victim, std::string("someone else's"));
  fs::create_symlink(victim, TemporaryName(file_));
  ASSERT_TRUE(WriteFileReplacing(file_, "new", 3));
  EXPECT_EQ(velt_test::ReadFileText(file_), "new");
  EXPECT_EQ(velt_test::ReadFileText(victim), "someone else's");
  EXPECT_TRUE(fs::is_symlink(TemporaryName(file_)));
  EXPECT_EQ(velt_test::ReadFolderFiles(dir_.path()).size(), 3u) << "data.txt, the link and victim.txt only";
}

// The temporary files (and links of a temporary name) in the folders, by name.
std::vector<std::string> TemporaryNamesIn(const std::vector<fs::path>& folders) {
  std::vector<std::string> found;
  for (const fs::path& folder : folders)
    for (const auto& e : fs::directory_iterator(folder))
      if (IsTemporaryName(e.path())) found.push_back(e.path().filename().string());
  std::sort(found.begin(), found.end());
  return found;
}

// A write of `file` killed midway: a child process starts a writer, writes part of the new
// bytes and is killed before its commit.
void KillAWriteOf(const fs::path& file) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    WholeFileWriter out(file);
    out.Write("half of the new");
    std::fflush(out.Stream());
    ::raise(SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
}

// A file's permission bits (through its links), as an octal text.
std::string Mode(const fs::path& file) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(fs::status(file).permissions() & fs::perms::mask));
  return text;
}

// What a created file gets: 0666 less the process's umask.
std::string CreatedMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  char text[8];
  std::snprintf(text, sizeof text, "%04o", 0666u & ~static_cast<unsigned>(mask));
  return text;
}

// A folder with "report.txt" to be written, and a shared folder beside it where a link leads.
struct Place {
  fs::path dir, shared, file, linked;
};

// Each writer of a whole file, and a save's set of files, on what lies at the file's name: a
// link (the new bytes go where it leads, and the link stays), a file's mode (kept), a file
// the user may not write (refused with the system's reason, the file as it was), and the
// temporary files that killed writes left (gone after the next successful write; what is
// not one of them stays).
TEST(WriteOver, LinksModesReadOnlyFilesAndStaleTemporaries) {
  const std::string kOld = "old text", kNew = "new text";
  const struct {
    const char* what;
    std::function<bool(const fs::path& dir, std::string& reason)> write;
  } writers[] = {
      {"WholeFileWriter",
       [&kNew](const fs::path& dir, std::string& reason) {
         WholeFileWriter out(dir / "report.txt");
         out.Write(kNew);
         const bool ok = out.Commit();
         reason = out.Reason(1);
         return ok;
       }},
      {"FileSet",
       [&kNew](const fs::path& dir, std::string& reason) {
         FileSet set(dir);
         set.Add("report.txt", kNew);
         std::vector<std::string> errors;
         const bool ok = set.Write(errors, 1);
         reason = set.FailureReason();
         return ok;
       }},
  };
  const auto file = [&kOld](const fs::path& f, unsigned mode) {
    velt_test::WriteFileBytes(f, kOld);
    fs::permissions(f, static_cast<fs::perms>(mode));
  };
  const auto killedTwice = [](const Place& p) {
    KillAWriteOf(p.file);
    KillAWriteOf(p.file);
    EXPECT_EQ(TemporaryNamesIn({p.dir, p.shared}).size(), 2u) << "the killed writes left no temporary file";
  };
  const struct {
    const char* what;
    std::function<void(const Place&)> make;
    bool link;                           // the file is a link to `linked`
    const char* mode;                    // the new file's bits; "": what a created file gets
    bool refused;                        // written as a user without write rights, and refused
    std::vector<std::string> stay = {};  // temporary names that are not stale ones of this file
  } cases[] = {
      {"a link to a file",
       [&](const Place& p) {
         file(p.linked, 0664);
         fs::create_symlink(p.linked, p.file);
       },
       true, "0664", false},
      {"a link that leads to no file yet", [](const Place& p) { fs::create_symlink("../shared/report.txt", p.file); },
       true, "", false},
      {"a 0444 file", [&](const Place& p) { file(p.file, 0444); }, false, "0444", true},
      {"a 0600 file", [&](const Place& p) { file(p.file, 0600); }, false, "0600", false},
      {"a 0640 file", [&](const Place& p) { file(p.file, 0640); }, false, "0640", false},
      {"temporary files of killed writes",
       [&](const Place& p) {
         file(p.file, 0644);
         killedTwice(p);
       },
       false, "0644", false},
      {"temporary files of killed writes beside a link's target",
       [&](const Place& p) {
         file(p.linked, 0644);
         fs::create_symlink(p.linked, p.file);
         killedTwice(p);
         // Not stale temporary files of report.txt: another file's, names the writers never
         // give, a link.
         velt_test::WriteFileBytes(p.shared / "other.txt.~tmp", std::string("other"));
         velt_test::WriteFileBytes(p.shared / "report.txt.01.~tmp", std::string("not ours"));
         velt_test::WriteFileBytes(p.shared / "report.txt.100.~tmp", std::string("not ours"));
         fs::create_symlink(p.shared / "other.txt.~tmp", p.shared / "report.txt.5.~tmp");
       },
       true,
       "0644",
       false,
       {"other.txt.~tmp", "report.txt.01.~tmp", "report.txt.100.~tmp", "report.txt.5.~tmp"}},
  };
  for (const auto& w : writers) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(w.what) + ", " + c.what);
      velt_test::TempFolder root("velt_write_over");
      const Place p{root.path() / "dir", root.path() / "shared", root.path() / "dir" / "report.txt",
                    root.path() / "shared" / "report.txt"};
      fs::create_directories(p.dir);
      fs::create_directories(p.shared);
      c.make(p);
      const fs::path written = c.link ? p.linked : p.file;
      std::string reason;
      bool ok = false;
      if (c.refused) {
        // A folder everyone may write: only the file's own mode keeps the write out.
        fs::permissions(root.path(), fs::perms::all);
        fs::permissions(p.dir, fs::perms::all);
        velt_test::AsUserWithoutWriteRights user;
        if (!user.Active()) {
          std::printf("skipped: %s\n", user.why().c_str());
          continue;
        }
        ok = w.write(p.dir, reason);
      }
      if (!c.refused) ok = w.write(p.dir, reason);
      if (c.refused) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(reason, LangText(1, ProgramMessage::ReasonNoPermission));
        EXPECT_EQ(velt_test::ReadFileText(written), kOld);
      } else {
        EXPECT_TRUE(ok) << reason;
        EXPECT_EQ(velt_test::ReadFileText(written), kNew);
      }
      EXPECT_EQ(fs::is_symlink(p.file), c.link);
      EXPECT_EQ(Mode(written), *c.mode ? c.mode : CreatedMode());
      EXPECT_EQ(TemporaryNamesIn({p.dir, p.shared}), c.stay);
    }
  }
}

// A save whose file is a link: a link at its temporary name beside the link's target is not
// written through (the save fails and changes nothing), and an open finishes a save that was
// stopped after its journal by renaming the temporary file beside the target.
TEST(WriteOver, ASaveThroughALinkIsFinishedThereAndNeverWritesThroughATemporaryName) {
  velt_test::TempFolder root("velt_write_over");
  const fs::path dir = root.path() / "dir", shared = root.path() / "shared";
  fs::create_directories(dir);
  fs::create_directories(shared);
  velt_test::WriteFileBytes(shared / "report.txt", std::string("old"));
  velt_test::WriteFileBytes(shared / "victim.txt", std::string("someone else's"));
  fs::create_symlink(shared / "report.txt", dir / "report.txt");
  fs::create_symlink(shared / "victim.txt", shared / "report.txt.~tmp");
  {
    FileSet set(dir);
    set.Add("report.txt", "new");
    std::vector<std::string> errors;
    EXPECT_FALSE(set.Write(errors, 1));
    EXPECT_FALSE(set.Pending());
  }
  EXPECT_EQ(velt_test::ReadFileText(shared / "victim.txt"), "someone else's");
  EXPECT_EQ(velt_test::ReadFileText(shared / "report.txt"), "old");
  EXPECT_TRUE(fs::is_symlink(shared / "report.txt.~tmp"));
  EXPECT_TRUE(fs::is_symlink(dir / "report.txt"));

  // The state of a save stopped after its journal: the new bytes beside the target.
  fs::remove(shared / "report.txt.~tmp");
  velt_test::WriteFileBytes(shared / "report.txt.~tmp", std::string("new"));
  velt_test::WriteFileBytes(dir / kSaveJournalName, std::string("VELT save journal 1\n1\n10:report.txt\nend\n"));
  EXPECT_EQ(RecoverFolder(dir, 1), RecoveryResult::Finished);
  EXPECT_EQ(velt_test::ReadFileText(shared / "report.txt"), "new");
  EXPECT_TRUE(fs::is_symlink(dir / "report.txt"));
  EXPECT_EQ(TemporaryNamesIn({dir, shared}), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(dir / kSaveJournalName));
}

// A writer still writing keeps its temporary file while another write of the same file
// commits and while an open's recovery cleans the folder; its own commit then succeeds.
TEST_F(WholeFile, AWriterStillWritingKeepsItsTemporaryFile) {
  WholeFileWriter slow(file_);
  slow.Write("slow");
  ASSERT_TRUE(WriteFileReplacing(file_, "fast", 4));
  EXPECT_EQ(velt_test::ReadFileText(file_), "fast");
  RecoverFolder(dir_.path(), 1);
  EXPECT_EQ(TemporaryNamesIn({dir_.path()}).size(), 1u);
  ASSERT_TRUE(slow.Commit());
  EXPECT_EQ(velt_test::ReadFileText(file_), "slow");
  EXPECT_EQ(TemporaryNamesIn({dir_.path()}), std::vector<std::string>{});
}

}  // namespace
