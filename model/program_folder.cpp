#include "model/program_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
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
  // Shipped files that are missing or an earlier version's unedited copy; a user's edited
  // copy is never replaced.
  return InstallShippedFiles(dir / "PIC", ShippedFiles(), language, error, EarlierShippedFiles());
}

std::span<const EarlierShippedFile> EarlierShippedFiles() {
  static const EarlierShippedFile kEarlier[] = {
      {"P1.rtf", 69367, 0xf64296a63368fb26},  // picture keys in groups inside the links, no increments graph
      {"P1.rtf", 70553, 0x2539567874fd4005},  // captions and headings not marked as their pictures' figures
      {"P1.rtf", 71223, 0x5122174f3470bfa9},  // the reduced loads in six columns whatever their count
  };
  return kEarlier;
}

std::uint64_t ShippedFingerprint(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : bytes) hash = (hash ^ static_cast<std::uint8_t>(c)) * 0x100000001b3u;
  return hash;
}

namespace {

// True when the file at `path` is byte for byte one of the earlier versions of `name`.
bool IsEarlierShippedCopy(const fs::path& path, std::string_view name, std::span<const EarlierShippedFile> earlier) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  for (const EarlierShippedFile& e : earlier) {
    if (ec || name != e.name || size != e.size) continue;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() == e.size && ShippedFingerprint(bytes) == e.fingerprint) return true;
  }
  return false;
}

}  // namespace

bool InstallShippedFiles(const fs::path& folder, std::span<const ShippedFile> files, int language, std::string* error,
                         std::span<const EarlierShippedFile> earlier) {
  for (const ShippedFile& file : files) {
    const fs::path target = folder / file.name;
    std::error_code ec;
    const bool there = fs::exists(target, ec) || ec;
    if (there && (ec || !IsEarlierShippedCopy(target, file.name, earlier))) continue;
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
