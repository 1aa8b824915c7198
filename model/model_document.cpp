#include "model/model_document.h"

#include <algorithm>

#include "model/cp1251.h"
#include "model/field_world.h"

namespace {

class StatelessHost : public DocumentHost {
 public:
  void SetLanguage(int /*language*/) override {}
};

}  // namespace

// One for the whole process, shared by every thread: it holds no state, so nothing one user
// does to it reaches another.
DocumentHost& HeadlessHost() {
  static StatelessHost host;
  return host;
}

ModelDocument::ModelDocument()
    : ColorTable(DefaultColorTableData()),
      ColorTableRows(kDefaultColorRows),
      ActiveVectors{},
      vectors_(kVectorTableSize),
      host_(&headless_) {}

ModelDocument::~ModelDocument() { series_.CloseAll(); }

void ModelDocument::ResetVectorTable() {
  for (Vector& v : vectors_) v = Vector();
}

void ModelDocument::SetVectorTable(const std::vector<Vector>& table) {
  std::copy_n(table.begin(), std::min<std::size_t>(table.size(), kVectorTableSize), vectors_.begin());
}

void ModelDocument::SetHost(DocumentHost* host) { host_ = host ? host : &headless_; }

void ModelDocument::SetFolderReadOnly(bool readOnly) {
  folderReadOnly_ = readOnly;
  series_.HoldInMemory(readOnly ? Folder() : std::filesystem::path());
}

bool ModelDocument::SetPositionCount(MODEL& model, int count, std::vector<std::string>* failed) {
  const int old = model.PositionCount;
  if (count == old) return true;
  host_->PositionCountChanging();
  model.PositionCount = count;
  if (count > old) UnselectPositionsFrom(model, old);
  // The intermediate model has no load series of its own.
  bool ok = MoveAllModelSeries(series_, model, old, &model == &Model, failed);
  if (&model == &Model) {
    // The elements' laws are values per position of the cycle as the forces' are.
    for (int i = 0; i < kElementCountMax; ++i) {
      Arg element;
      SetFixedText(element.FileName, sizeof element.FileName, ElementSeriesName(i));
      ok = MoveSeriesToCount(series_, element, count, old, failed) && ok;
      ArgRecOpen(series_, element, SeriesClose);
    }
  }
  NoteEdited();
  return ok;
}
