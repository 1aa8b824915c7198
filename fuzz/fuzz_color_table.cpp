// Reads arbitrary bytes as ColorVC.ini of a model folder, as the open of the folder takes its
// settings (StageSettings), writes the rows it took as a save writes them and opens them
// again: the second open must take the same rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "model/color_table.h"
#include "model/model_document.h"
#include "model/model_folder.h"

namespace {

// Stages the settings of `folder` for `doc`; false when the stage refuses them.
bool Stage(const ModelDocument& doc, const std::filesystem::path& folder, model_folder_detail::StagedModel& staged) {
  staged.folder = folder;
  staged.model = std::make_unique<MODEL>();
  std::string why;
  return model_folder_detail::StageSettings(doc, staged, 0, &why);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& folder = fuzz_support::Folder("velt_fuzz_color");
  if (!fuzz_support::WriteInput(folder / "ColorVC.ini", data, size)) return 0;

  static const auto doc = std::make_unique<ModelDocument>();
  model_folder_detail::StagedModel first;
  if (!Stage(*doc, folder, first)) std::abort();
  const int32_t rows = first.colorRows;
  if (rows < 1 || rows > kColorTableCapacity || first.notes.size() > 1) std::abort();
  // What was taken writes and opens again as the same rows, without a word to the user.
  const std::string text = ColorTableText(rows, *first.colors);
  if (!fuzz_support::WriteInput(folder / "ColorVC.ini", reinterpret_cast<const uint8_t*>(text.data()), text.size()))
    return 0;
  model_folder_detail::StagedModel second;
  if (!Stage(*doc, folder, second)) std::abort();
  if (second.colorRows != rows || !second.notes.empty()) std::abort();
  for (int32_t r = 0; r < rows; ++r)
    if ((*second.colors)[r] != (*first.colors)[r]) std::abort();
  return 0;
}
