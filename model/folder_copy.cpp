#include "model/folder_copy.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>

#include "model/model_document.h"

void HoldModelFolder(const ModelDocument& doc, SeriesStore& store) {
  // A hold of the same folder would keep the memory of the hold before: it starts afresh.
  store.HoldInMemory({});
  store.SetFolder(doc.Folder());
  if (doc.Folder().empty()) return;
  store.HoldInMemory(doc.Folder());
  // The files the document holds in memory are taken over; every other file is read from the
  // disk when the run first opens it, as the document's store would read it.
  const SeriesStore& model = doc.Series();
  for (const std::string& name : model.MemoryFileNames()) {
    const std::string file = (model.MemoryFolder() / name).string();
    std::string bytes;
    if (model.FileBytes(file, bytes)) store.PutMemoryFile(file, std::move(bytes));
  }
}

ModelFolderCopy::ModelFolderCopy(const ModelDocument& doc) { HoldModelFolder(doc, store_); }

namespace {

// The largest file of the model folder a store opens is well under this: the vector table
// (182,364 bytes), a track of 721 positions (106,708 bytes). A larger file was written for the
// user (a text report); the store never opens it.
constexpr std::uintmax_t kLargestModelFile = std::uintmax_t(1) << 20;

// Reads every file of the folder that `store` holds in memory into its memory now, as the
// store would read it when a series first opened it: a run then reads the folder as it stood,
// whatever is written there later. The store opens the files of the folder itself (the names
// of the model's series, tracks, element tables and records carry no folder), so the files of
// its subfolders, and files larger than any of the model's, stay on the disk.
void ReadFolderIntoMemory(SeriesStore& store) {
  if (store.MemoryFolder().empty()) return;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(store.MemoryFolder(), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind, size;
    // A size that cannot be read is (uintmax_t)-1.
    if (it->is_regular_file(kind) && it->file_size(size) <= kLargestModelFile)
      (void)store.TakeIntoMemory(it->path().string());
  }
}

}  // namespace

std::unique_ptr<ModelDocument> CopyModelDocument(const ModelDocument& doc, FolderRead read) {
  auto copy = std::make_unique<ModelDocument>();
  copy->Model = doc.Model;
  copy->Model_dop = doc.Model_dop;
  copy->PowerUnits = doc.PowerUnits;
  std::copy(std::begin(doc.Chambers), std::end(doc.Chambers), std::begin(copy->Chambers));
  copy->ChamberCount = doc.ChamberCount;
  std::copy(std::begin(doc.Points), std::end(doc.Points), std::begin(copy->Points));
  std::copy(std::begin(doc.VectorTracks), std::end(doc.VectorTracks), std::begin(copy->VectorTracks));
  std::copy(std::begin(doc.DampingTables), std::end(doc.DampingTables), std::begin(copy->DampingTables));
  std::copy(std::begin(doc.ElasticityTables), std::end(doc.ElasticityTables), std::begin(copy->ElasticityTables));
  copy->ReactionsGraph = doc.ReactionsGraph;
  std::copy(std::begin(doc.Springs), std::end(doc.Springs), std::begin(copy->Springs));
  copy->ColorTable = doc.ColorTable;
  copy->ColorTableRows = doc.ColorTableRows;
  copy->Config = doc.Config;
  std::copy(std::begin(doc.ActiveVectors), std::end(doc.ActiveVectors), std::begin(copy->ActiveVectors));
  std::copy_n(doc.VectorTable(), kVectorTableSize, copy->VectorTable());
  copy->Host().SetLanguage(doc.Host().Language());
  HoldModelFolder(doc, copy->Series());
  if (read == FolderRead::AtCopy) ReadFolderIntoMemory(copy->Series());
  // The walk goes on from the model's: the copy's solves restore the states the model's walk
  // kept (its origin, every few steps), not the solution its table holds now.
  WalkHistory& history = copy->TableHistory();
  history = doc.TableHistory();
  history.MoveTo({&doc.Series(), doc.Series().SeriesFilesGeneration()},
                 {&copy->Series(), copy->Series().SeriesFilesGeneration()});
  return copy;
}
