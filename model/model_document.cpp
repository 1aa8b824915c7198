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

namespace {

// Every series of values per position of `model` whose file may exist, in use or not: its
// arguments, its time and, for the working model, its forces and moments and the elements'
// laws "<i>.fw" (values per position of the cycle as the forces' are). The intermediate model
// has no load series of its own.
template <class F>
void ForEachPositionSeries(ModelDocument& doc, MODEL& model, F f) {
  for (Arg& a : model.Args) f(a);
  f(model.TimeArg);
  if (&model != &doc.Model) return;
  for (Force_1& force : model.Loads.Forces) f(force);
  for (Moment& moment : model.Loads.Moments) f(moment);
  for (int i = 0; i < kElementCountMax; ++i) {
    Arg element;
    SetFixedText(element.FileName, sizeof element.FileName, ElementSeriesName(i));
    f(element);
    ArgRecOpen(doc.Series(), element, SeriesClose);
  }
}

}  // namespace

std::vector<LostKeys> ModelDocument::KeysLostByCount(MODEL& model, int count) {
  std::vector<LostKeys> lost;
  if (count >= model.PositionCount) return lost;
  host_->PositionCountChanging();
  ForEachPositionSeries(*this, model, [&](Arg& s) {
    std::vector<int> positions = KeysLostByMove(series_, s, count, model.PositionCount);
    if (!positions.empty()) lost.push_back({SeriesPathOf(s), std::move(positions)});
  });
  return lost;
}

bool ModelDocument::SetPositionCount(MODEL& model, int count, std::vector<std::string>* failed) {
  if (count == model.PositionCount) return true;
  host_->PositionCountChanging();
  // What the windows wrote may have been a count of their own: the series stand at it now.
  const int old = model.PositionCount;
  if (count == old) return true;
  model.PositionCount = count;
  if (count > old) UnselectPositionsFrom(model, old);
  bool ok = true;
  ForEachPositionSeries(*this, model, [&](Arg& s) { ok = MoveSeriesToCount(series_, s, count, old, failed) && ok; });
  NoteEdited();
  return ok;
}
