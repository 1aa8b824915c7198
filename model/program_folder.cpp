#include "model/program_folder.h"

#include <cstdlib>
#include <system_error>

#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

fs::path VeltProgramDir() {
  if (const char* home = std::getenv("VELT_HOME"); home && *home) return fs::path(home);
  const char* user = std::getenv("HOME");
  return fs::path(user && *user ? user : ".") / "VELT";
}

fs::path VeltResourceDir() {
  if (const char* res = std::getenv("VELT_RESOURCES"); res && *res) return fs::path(res);
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path beside = exe.parent_path() / "resources";
    if (fs::is_directory(beside, ec)) return beside;
  }
  return fs::path(VELT_RESOURCE_DIR);
}

bool EnsureProgramDir(std::string* error) {
  const fs::path dir = VeltProgramDir();
  std::error_code ec;
  for (const char* sub : {"", "default", "PIC", "REP", "DATA", "TEMP", "help"}) {
    const fs::path p = *sub ? dir / sub : dir;
    fs::create_directories(p, ec);
    if (ec || !fs::is_directory(p)) {
      if (error) *error = LangText(LangEnglish, ProgramMessage::ProgramFolderNotCreated, {p.string(), ec.message()});
      return false;
    }
  }
  // Copy shipped files that are missing; a user's edited copy is never replaced.
  const fs::path res = VeltResourceDir();
  if (!fs::is_directory(res, ec)) return true;
  for (auto it = fs::recursive_directory_iterator(res, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path rel = fs::relative(it->path(), res, ec);
    if (ec) break;
    const fs::path target = dir / rel;
    if (it->is_directory()) {
      fs::create_directories(target, ec);
    } else if (it->is_regular_file() && !fs::exists(target)) {
      fs::copy_file(it->path(), target, ec);
    }
    if (ec) {
      if (error)
        *error = LangText(LangEnglish, ProgramMessage::ProgramFileNotCopied, {it->path().string(), ec.message()});
      return false;
    }
  }
  return true;
}
