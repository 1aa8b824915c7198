#include "model/folder_copy.h"

#include <string>
#include <utility>

#include "model/model_document.h"

ModelFolderCopy::ModelFolderCopy(const ModelDocument& doc) : store_(doc.Folder()) {
  if (doc.Folder().empty()) return;
  store_.HoldInMemory(doc.Folder());
  // The files the document holds in memory are taken over; every other file is read from the
  // disk when the run first opens it, as the document's store would read it.
  const SeriesStore& model = doc.Series();
  for (const std::string& name : model.MemoryFileNames()) {
    const std::string file = (model.MemoryFolder() / name).string();
    std::string bytes;
    if (model.FileBytes(file, bytes)) store_.PutMemoryFile(file, std::move(bytes));
  }
}
