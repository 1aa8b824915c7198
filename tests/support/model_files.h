#pragma once
// Model record and vector table files read back as the program's open reads them: the whole
// file through the parsers of the open (ParseModelRecord, ParseVectorTable), so a test checks
// what the program would take from the folder.
#include <filesystem>
#include <string>

#include "model/model_folder.h"
#include "tests/support/temp_folder.h"

namespace velt_test {

// The model record of `file` ("%s.vlt" as ModelRecordKind::Model, "%s.dop" as Intermediate);
// false, with `model` as it was, when the open would refuse it.
inline bool ReadModelFile(const std::filesystem::path& file, ModelRecordKind kind, MODEL& model) {
  const FileBytes bytes = ReadFileBytes(file);
  std::string why;
  return ParseModelRecord(bytes.data(), bytes.size(), kind, model, 0, &why);
}

// The vector table of `file` ("%s.vct", 501 records into `table`); false, with `table` as it
// was, when the open would refuse it.
inline bool ReadVectorFile(const std::filesystem::path& file, Vector* table) {
  const FileBytes bytes = ReadFileBytes(file);
  std::string why;
  return ParseVectorTable(bytes.data(), bytes.size(), table, 0, &why);
}

}  // namespace velt_test
