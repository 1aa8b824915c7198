// Reads arbitrary bytes as the journal of a save that was interrupted in a model folder, and
// lets the open finish or undo that save. Whatever the journal holds, nothing outside the
// folder is touched, no temporary file is left in it, and a file is replaced only by the
// temporary file written for it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
#include "model/file_set.h"

namespace fs = std::filesystem;

namespace {

std::string Text(const fs::path& file) {
  std::string text;
  if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
    char buffer[256];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
    std::fclose(f);
  }
  return text;
}

void Put(const fs::path& file, const std::string& text) {
  fuzz_support::WriteInput(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& root = fuzz_support::Folder("velt_fuzz_journal");
  const fs::path folder = root / "m";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder / "sub", ec);
  // The folder: a file with the temporary file of a save, one in a subfolder, one without;
  // beside it a file and a temporary file that are not the folder's.
  Put(folder / "a.vlt", "old");
  Put(folder / "a.vlt.~tmp", "new");
  Put(folder / "sub" / "p.bmp.~tmp", "picture");
  Put(folder / "b.vct", "kept");
  Put(root / "victim", "outside");
  Put(root / "victim.~tmp", "not the folder's");
  if (!fuzz_support::WriteInput(folder / kSaveJournalName, data, size)) return 0;

  const RecoveryResult r = RecoverFolder(folder, 0);
  if (Text(root / "victim") != "outside" || Text(root / "victim.~tmp") != "not the folder's") std::abort();
  if (Text(folder / "b.vct") != "kept") std::abort();
  const std::string a = Text(folder / "a.vlt");
  if (a != "old" && a != "new") std::abort();
  if (r != RecoveryResult::Failed) {
    if (fs::exists(folder / kSaveJournalName)) std::abort();
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (IsTemporaryName(e.path())) std::abort();
  }
  return 0;
}
