/*
 * Picks start folders by trying candidates in order, with an empty string from ModelsFolder
 * meaning that the next one is due. Both picker starts lean on ModelsFolder, which may create a
 * folder on disk as it answers. NoteModelPlace writes the LastModelPlace that ModelPickerStart
 * tests afresh at each call, since the folder may have gone in the meantime.
 */
#include "shell/calc/model_pickers.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

}  // namespace

std::string ModelsFolder(const ProgramSettings& program) {
  if (program.ProgramDir.empty()) return {};
  const fs::path models = fs::path(program.ProgramDir) / "Models";
  std::error_code ec;
  // The error code is not consulted, because the folder test below gives the verdict for a new and
  // an existing folder alike.
  fs::create_directories(models, ec);
  return IsFolder(models.string()) ? models.string() : std::string();
}

std::string ModelPickerStart(const ProgramSettings& program) {
  if (IsFolder(program.LastModelPlace)) return program.LastModelPlace;
  const std::string models = ModelsFolder(program);
  return models.empty() ? program.ProgramDir : models;
}

std::string NewModelPickerStart(const ProgramSettings& program) {
  const std::string models = ModelsFolder(program);
  return models.empty() ? ModelPickerStart(program) : models;
}

void NoteModelPlace(ProgramSettings& program, const std::string& modelFolder) {
  std::error_code ec;
  fs::path folder = fs::absolute(fs::path(modelFolder), ec).lexically_normal();
  if (ec || folder.empty()) return;
  // "/a/models/gear/" names the folder gear as "/a/models/gear" does.
  if (!folder.has_filename()) folder = folder.parent_path();
  // The parent is kept, so choosing "/a/models/gear" makes the next picker start in "/a/models".
  program.LastModelPlace = folder.parent_path().string();
}
