#pragma once
// A document for the fuzz targets that run a reader's result through the model.
#include <filesystem>

#include "model/model_document.h"
#include "model/series.h"

namespace fuzz_support {

// Makes `folder` the document's folder and its model a short cycle of `positions` positions
// with its working time in a series file, as a model folder has it.
inline void UseShortCycle(ModelDocument& doc, const std::filesystem::path& folder, int positions) {
  doc.SetFolder(folder);
  MODEL& m = doc.Model;
  m.PositionCount = positions;
  SeriesStore& store = doc.Series();
  if (ArgRecOpen(store, m.TimeArg, SeriesCreate)) (void)ArgRecWrite(store, m.TimeArg, SeriesOpBlank, 0, positions);
  (void)ArgRecOpen(store, m.TimeArg, SeriesClose);
}

}  // namespace fuzz_support
