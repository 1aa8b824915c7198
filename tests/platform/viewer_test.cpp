// Starting a viewer program with an argument list, never through a shell.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "platform/viewer.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(StartViewerTest, ProgramReceivesTheArgumentsUnchanged) {
  const velt_test::TempFolder dir("velt_viewer");
  const std::string out = (dir.path() / "received.txt").string();
  const std::string done = (dir.path() / "done").string();
  const std::string script = (dir.path() / "fake viewer.sh").string();
  {
    std::ofstream s(script);
    s << "#!/bin/sh\n"
      << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << out << "'; done\n"
      << ": > '" << done << "'\n";
  }
  QFile::setPermissions(QString::fromStdString(script),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const std::vector<std::string> args = {
      "/tmp/my reports/P1_rep.rtf",
      "it's \"quoted\"",
      "$HOME;echo gotcha",
      "*.rtf",
  };
  const ViewerStart r = StartViewer(script, args, 0);
  ASSERT_TRUE(r.started) << r.error;
  QElapsedTimer clock;
  clock.start();
  while (!QFile::exists(QString::fromStdString(done)) && clock.elapsed() < 10000) QTest::qWait(20);
  ASSERT_TRUE(QFile::exists(QString::fromStdString(done)));
  EXPECT_EQ(ReadLines(out), args);
}

// What the viewer prints on its standard output and error (a word processor's notes on its
// start-up) never reaches the terminal this program was started from: the program's own
// descriptors 1 and 2 point at a file while the viewer runs, and the file stays empty.
TEST(StartViewerTest, WhatTheViewerPrintsStaysOutOfTheTerminal) {
  const velt_test::TempFolder dir("velt_viewer");
  const std::string done = (dir.path() / "done").string();
  const std::string script = (dir.path() / "noisy viewer.sh").string();
  {
    std::ofstream s(script);
    s << "#!/bin/sh\n"
      << "echo 'failed to launch javaldx'\n"
      << "echo 'Warning: failed to read path from javaldx' >&2\n"
      << ": > '" << done << "'\n";
  }
  QFile::setPermissions(QString::fromStdString(script),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const std::string terminal = (dir.path() / "terminal.txt").string();
  std::fflush(stdout);
  std::fflush(stderr);
  const int savedOut = ::dup(1), savedErr = ::dup(2);
  const int file = ::open(terminal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_TRUE(savedOut >= 0 && savedErr >= 0 && file >= 0);
  ::dup2(file, 1);
  ::dup2(file, 2);
  const ViewerStart r = StartViewer(script, {"report.rtf"}, 0);
  QElapsedTimer clock;
  clock.start();
  while (r.started && !QFile::exists(QString::fromStdString(done)) && clock.elapsed() < 10000) QTest::qWait(20);
  QTest::qWait(100);  // the script has ended its lines before it made the mark
  ::dup2(savedOut, 1);
  ::dup2(savedErr, 2);
  ::close(savedOut);
  ::close(savedErr);
  ::close(file);
  ASSERT_TRUE(r.started) << r.error;
  ASSERT_TRUE(QFile::exists(QString::fromStdString(done)));
  EXPECT_EQ(ReadLines(terminal), std::vector<std::string>{});
}

TEST(StartViewerTest, MissingProgramIsReportedAsFailureInTheInterfaceLanguage) {
  const velt_test::TempFolder dir("velt_viewer");
  const std::string missing = (dir.path() / "no-such-viewer").string();
  for (int language : {0, 1}) {
    const ViewerStart r = StartViewer(missing, {"report.rtf"}, language);
    EXPECT_FALSE(r.started);
    EXPECT_EQ(r.error, LangText(language, ProgramMessage::ViewerNotStarted,
                                {missing, LangText(language, ProgramMessage::ReasonNotFound)}));
    const ViewerStart byName = StartViewer("velt-no-such-program-anywhere", {}, language);
    EXPECT_FALSE(byName.started);
    const std::string notFound = LangText(language, ProgramMessage::ReasonNotFound);
    EXPECT_EQ(byName.error,
              LangText(language, ProgramMessage::ViewerNotStarted, {"velt-no-such-program-anywhere", notFound}));
  }
}

// The viewer that a fresh print.cfg names is a program of the machine that the set-up
// (scripts/deps.sh) made, so the first report opens without a box.
TEST(StartViewerTest, DefaultViewerIsInstalled) {
  EXPECT_FALSE(QStandardPaths::findExecutable(kDefaultViewer).isEmpty())
      << kDefaultViewer << " is not on PATH; scripts/deps.sh installs it";
}
