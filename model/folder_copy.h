#pragma once
// A store of a run's own over the model folder of a document: it holds the folder in memory,
// filled from the document's store, so the run reads what the program holds (for a model
// opened read-only, the files the document keeps in memory; else the disk) and whatever it
// writes there (series, tracks, forces) stays in memory and goes with the copy. A run that
// must not change the model's files computes over it (SolveContext(doc, copy.Store())), so a
// run stopped or failed in between leaves the folder as it was. Files of other folders, which
// the store does not hold, go to the disk as always.
#include "model/series.h"

class ModelDocument;

class ModelFolderCopy {
 public:
  explicit ModelFolderCopy(const ModelDocument& doc);
  ModelFolderCopy(const ModelFolderCopy&) = delete;
  ModelFolderCopy& operator=(const ModelFolderCopy&) = delete;

  // Whether the model has a folder, and the store holds it in memory. A document without a
  // folder yet has nothing to copy: a run must not write through the store then.
  bool Held() const { return !store_.MemoryFolder().empty(); }
  SeriesStore& Store() { return store_; }

 private:
  SeriesStore store_;
};
