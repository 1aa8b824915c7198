#include "model/model_document.h"

#include <algorithm>

DocumentHost& HeadlessHost() {
  static DocumentHost host;  // holds no state
  return host;
}

ModelDocument::ModelDocument()
    : ColorTable(DefaultColorTableData()), ColorTableRows(kDefaultColorRows), ActiveVectors{},
      vectors_(VectorTableSize), host_(&HeadlessHost()) {}

ModelDocument::~ModelDocument() { series_.CloseAll(); }

void ModelDocument::ResetVectorTable() {
  for (Vector& v : vectors_) v = Vector();
}

void ModelDocument::SetVectorTable(const std::vector<Vector>& table) {
  std::copy_n(table.begin(), std::min<std::size_t>(table.size(), VectorTableSize), vectors_.begin());
}

void ModelDocument::SetHost(DocumentHost* host) { host_ = host ? host : &HeadlessHost(); }

void ModelDocument::Reset() {
  series_.CloseAll();
  Model = MODEL();
  Model_dop = MODEL();
  PowerUnits = ED_IZM_E();
  for (DVS& c : Chambers) c = DVS();
  for (Point_K& p : Points) p = Point_K();
  for (Point_K& t : VectorTracks) t = Point_K();
  for (Arg2& t : DampingTables) t = Arg2();
  for (Arg2& t : ElasticityTables) t = Arg2();
  ReactionsGraph = ZAV_RV();
  for (Spring& s : Springs) s = Spring();
  ColorTable = DefaultColorTableData();
  ColorTableRows = kDefaultColorRows;
  Config = ModelConfig();
  std::fill(std::begin(ActiveVectors), std::end(ActiveVectors), 0);
  ResetVectorTable();
}
