#include "model/program_folder.h"

#include <cstdlib>
#include <system_error>

#include "model/file_set.h"
#include "model/shipped_files.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

fs::path VeltProgramDir() {
  if (const char* home = std::getenv("VELT_HOME"); home && *home) return fs::path(home);
  const char* user = std::getenv("HOME");
  return fs::path(user && *user ? user : ".") / "VELT";
}

bool EnsureProgramDir(int language, std::string* error) {
  const fs::path dir = VeltProgramDir();
  std::error_code ec;
  for (const char* sub : {"", "default", "PIC", "REP", "DATA", "TEMP", "help"}) {
    const fs::path p = *sub ? dir / sub : dir;
    fs::create_directories(p, ec);
    if (ec || !fs::is_directory(p)) {
      if (error)
        *error = LangText(language, ProgramMessage::ProgramFolderNotCreated, {p.string(), SystemReason(language, ec)});
      return false;
    }
  }
  // Shipped files that are missing; a user's edited copy is never replaced.
  return InstallShippedFiles(dir / "PIC", ShippedFiles(), language, error);
}

bool InstallShippedFiles(const fs::path& folder, std::span<const ShippedFile> files, int language, std::string* error) {
  for (const ShippedFile& file : files) {
    const fs::path target = folder / file.name;
    std::error_code ec;
    if (fs::exists(target, ec) || ec) continue;
    // Written whole under a temporary name and renamed, so no half file is ever taken for
    // the shipped one at the next start.
    std::string why;
    if (!WriteFileReplacing(target, file.bytes, file.size, language, &why)) {
      if (error) *error = LangText(language, ProgramMessage::ProgramFileNotCopied, {target.string(), why});
      return false;
    }
  }
  return true;
}
