#pragma once
// A store of a run's own over the model folder of a document: it holds the folder in memory,
// filled from the document's store, so the run reads what the program holds (for a model
// opened read-only, the files the document keeps in memory; else the disk) and whatever it
// writes there (series, tracks, forces) stays in memory and goes with the copy. A run that
// must not change the model's files computes over it (SolveContext(doc, copy.Store())), so a
// run stopped or failed in between leaves the folder as it was. Files of other folders, which
// the store does not hold, go to the disk as always.
#include <memory>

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

// Makes `store` a store over the document's model folder held in memory, as the store of a
// ModelFolderCopy is (nothing held when the document has no folder yet): what the document's
// store holds in memory is taken over, every other file is read from the disk when first
// opened. What `store` held before is closed and forgotten.
void HoldModelFolder(const ModelDocument& doc, SeriesStore& store);

// When a copy of the model reads the files of the model folder.
enum class FolderRead {
  // All of them when the copy is made: what the document's store or anything else writes
  // into the folder afterwards never reaches the copy (a run on a thread of its own).
  AtCopy,
  // Each when the copy's store first opens it (a run on the document's own thread that ends
  // before anything else writes into the folder).
  WhenOpened,
};

// A document of a run's own: the records, the vector table, the tables and the settings of
// `doc`'s model as they stand, its language, and a store that holds the model folder in memory
// (HoldModelFolder) with every file of the folder itself read into it at once (`read`
// AtCopy) or when first opened. A run works on it on a thread of its own while the windows go
// on with the document: it shares nothing with `doc`, and nothing it writes or solves reaches
// the model or its files. Made on the thread that works on `doc`. Its table holds the
// solution `doc`'s table holds, and its walk is the model's: it takes the walk's history of
// `doc`'s table (its origin and the states it keeps), so it solves every position as `doc`
// would, wherever `doc` stands; its mark is its own (its first solve starts from the history).
std::unique_ptr<ModelDocument> CopyModelDocument(const ModelDocument& doc, FolderRead read = FolderRead::AtCopy);
