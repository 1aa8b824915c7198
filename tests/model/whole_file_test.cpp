// A file written whole or not at all (WholeFileWriter and WriteFileReplacing): what a writer
// that fails or stops leaves, on real failures (a file size limit in place of a full disk, a
// folder the user cannot write), and what it never touches.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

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

// A file left under the temporary name (by a writer that was killed) or a link put there is
// neither written through nor removed: the writer takes another temporary name.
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

}  // namespace
