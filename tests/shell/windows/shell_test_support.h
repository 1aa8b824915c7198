#pragma once
// A fresh program folder and fresh program-wide state for every window test: VELT_HOME
// points at a temporary folder, the dialog script is empty, the model, the settings and the
// main window's ProgramState are at their start values (each test makes its own main window),
// the interface language is Russian and the working folder is restored afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "model/config_ini.h"
#include "model/model_document.h"
#include "platform/app_hooks.h"
#include "platform/dialogs.h"
#include "shell/windows/program_state.h"
#include "shell/windows/velt_main.h"
#include "shell/windows/window_registry.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startDir_ = std::filesystem::current_path();
    // The program folder's path holds blanks, as a user's may.
    homeFolder_.emplace("velt shell");
    home_ = homeFolder_->path();
    ::setenv("VELT_HOME", home_.c_str(), 1);
    DialogScript::Reset();
  }

  void TearDown() override {
    main_.reset();
    ProcessPendingEvents();
    DialogScript::Reset();
    for (int i = 0; i < static_cast<int>(ChildWindowId::Count); ++i) {
      const auto id = static_cast<ChildWindowId>(i);
      if (id < ChildWindowId::FormHelp1 || id > ChildWindowId::FormHelpCalk) UnregisterWindowFactory(id);
    }
    std::filesystem::current_path(startDir_);
    homeFolder_.reset();
  }

  TVELT_main& Main() {
    if (!main_) main_ = std::make_unique<TVELT_main>();
    return *main_;
  }
  // The main window's program-wide state (the main window is made first when there is none).
  ProgramState& State() { return Main().State(); }
  // The main window's open window of a class (null when none).
  QWidget* OpenWindow(ChildWindowId id) { return ::OpenWindow(State(), id); }

  static void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
  }

  // Line n (from 1) of the config.ini in folder, without its line end.
  static std::string ConfigLine(const std::filesystem::path& folder, int n) {
    std::ifstream in(folder / "config.ini", std::ios::binary);
    std::string line;
    for (int i = 0; i < n && std::getline(in, line); ++i) {
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

  static std::string ReadFile(const std::filesystem::path& p) { return velt_test::ReadFileText(p); }

  std::filesystem::path home_;
  std::filesystem::path startDir_;
  std::unique_ptr<TVELT_main> main_;

 private:
  std::optional<velt_test::TempFolder> homeFolder_;
};

// A window test on an open model: the main window shown, the model's folder an empty folder
// of the test and every config.ini setting at its default.
class ModelFolderTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Main().show();
    folder_ = home_ / "model";
    std::filesystem::create_directories(folder_);
    Doc().SetFolder(folder_);
    SetConfigDefaults(Doc().Config);
  }

  ModelDocument& Doc() { return Main().Document(); }

  std::filesystem::path folder_;
};
