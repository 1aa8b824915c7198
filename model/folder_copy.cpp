#include "model/folder_copy.h"

#include <algorithm>
#include <iterator>
#include <string>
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

std::unique_ptr<ModelDocument> CopyModelDocument(const ModelDocument& doc) {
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
  return copy;
}
