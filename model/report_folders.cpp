/*
 * Checks on disk the places that the report settings name and gathers the missing ones into one
 * message for the user. The picture path rests on the same check, narrowed to the folder of
 * finished reports, so either refusal ends with the same hint on where to set the folders.
 */
#include "model/report_folders.h"

#include <filesystem>

#include "model/file_set.h"
#include "model/program_settings.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

std::string MissingReportPlaces(const ProgramSettings& program, ReportPlaces places, int language,
                                MissingReportPlace* first) {
  const bool wholeRun = places == ReportPlaces::WholeRun;
  // Each row tests the disk even when its place is not asked for; `checked` only decides whether
  // the result counts.
  const struct {
    bool checked, there;
    int text;
    const std::string& path;
  } checks[] = {{wholeRun, IsExistingFolder(program.PrintDataDir), 700, program.PrintDataDir},
                {wholeRun, IsReadableFile(program.PrintTemplate), 701, program.PrintTemplate},
                {true, IsExistingFolder(program.ReportDir), 702, program.ReportDir}};
  std::string missing;
  for (const auto& c : checks) {
    if (!c.checked || c.there) continue;
    // `missing` is still empty only at the first gap, so `first` must be filled before the line is
    // appended.
    const std::string text = LangText(language, c.text);
    if (first && missing.empty()) *first = {text, c.path};
    missing += text + (c.path.empty() ? "" : " (" + c.path + ")") + "\n";
  }
  if (missing.empty()) return missing;
  // The window where the folders are set, by the menu path that opens it, and its buttons.
  const std::string window = LangText(language, 60) + " → " + LangText(language, 65);
  return missing + LangText(language, ProgramMessage::ReportFoldersSetIn,
                            {window, LangText(language, 9990), LangText(language, 991)});
}

std::string ReportPicturePath(const ProgramSettings* program, const std::string& name, int language,
                              std::string& refusal) {
  // Null settings are checked as empty ones, whose unset report folder is refused, so `program` is
  // not null at the final return.
  const ProgramSettings none;
  const std::string missing = MissingReportPlaces(program ? *program : none, ReportPlaces::PicturesFolder, language);
  if (!missing.empty()) {
    refusal = LangText(language, ProgramMessage::ReportPictureRefused, {name, missing});
    return {};
  }
  return (std::filesystem::path(program->ReportDir) / name).string();
}
