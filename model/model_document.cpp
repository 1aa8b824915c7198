#include "model/model_document.h"

#include <algorithm>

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
