// Reads arbitrary bytes as the parametric analysis file "<model>.a_p" of a model folder, as
// they come and laid over a file of twenty fresh records (so every field can hold
// anything). Every record read has its series named "<i>.ap" and a graph set of 1-6 curves
// whose fields index no table past its end; trying each record's value on the model and
// putting the model's own value back leaves the vector table as it was; the records save and
// open again as the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "analysis/calc/analyz_par.h"
#include "fuzz/fuzz_document.h"
#include "fuzz/fuzz_support.h"
#include "model/cp1251.h"
#include "model/model_document.h"
#include "model/series.h"

namespace {

struct Fixture {
  ModelDocument doc;
  AnalysisData data;
  std::vector<Vector> vectors;

  Fixture() {
    // A short cycle with its working time in a series, so the time kinds have one to try.
    fuzz_support::UseShortCycle(doc, fuzz_support::Folder("velt_fuzz_analysis"), 5);
    vectors.assign(doc.VectorTable(), doc.VectorTable() + kVectorTableSize);
  }
  std::filesystem::path File() const { return doc.PathOf(AnalysisFileName(GetFixedText(doc.Model.ModelName))); }
};

bool SameRecord(Analyz_Par a, Analyz_Par b) {
  a.Series.FileHandle = b.Series.FileHandle = 0;
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void Try(Fixture& f, const uint8_t* data, std::size_t size) {
  if (!fuzz_support::WriteInput(f.File(), data, size)) return;
  OpenAnalysisData(f.doc, f.data);
  if (f.data.ParamCount() != kAnalysisParamMax) std::abort();
  for (int i = 0; i < kAnalysisParamMax; ++i) {
    const Analyz_Par& r = f.data.Record(i);
    if (GetFixedText(r.Series.FileName) != AnalysisSeriesName(i)) std::abort();
    if (r.Graph.CurveCount < 1 || r.Graph.CurveCount > kGraphSetCurveMax) std::abort();
    for (const Graf& curve : r.Graph.Curves)
      if (!CurveFieldsFit(curve)) std::abort();
    if (CheckAnalysisParam(r, i % 2 == 0).size() > 600) std::abort();
    (void)AnalysisKindTitle(f.doc.Model.Units, r.Kind, i % 2);
    (void)AnalysisKindSymbol(r.Kind);
  }

  // Each record's variant written into the model, then the model's own value put back. The
  // time kinds rewrite the time series file, the same work for every record: the first such
  // record stands for them all.
  bool timeTried = false;
  for (int i = 0; i < kAnalysisParamMax; ++i) {
    const int kind = f.data.Record(i).Kind;
    if (kind == AnalysisCycleTime || kind == AnalysisSpeed) {
      if (timeTried) continue;
      timeTried = true;
    }
    f.data.SetCurrent(i);
    Save_Par(f.doc, f.doc.Series(), f.data);
    (void)Change_Par(f.doc, f.doc.Series(), f.data);
    (void)ReChange_Par(f.doc, f.doc.Series(), f.data);
  }
  if (std::memcmp(static_cast<const void*>(f.doc.VectorTable()), static_cast<const void*>(f.vectors.data()),
                  sizeof(Vector) * kVectorTableSize) != 0)
    std::abort();

  // Saved and opened again: the same records.
  auto first = std::make_unique<Analyz_Par[]>(kAnalysisParamMax);
  for (int i = 0; i < kAnalysisParamMax; ++i) first[i] = f.data.Record(i);
  const bool saved = SaveAnalysisData(f.doc, f.data);
  if (!CloseAnalysisData(f.data)) std::abort();
  if (!saved) return;
  OpenAnalysisData(f.doc, f.data);
  for (int i = 0; i < kAnalysisParamMax; ++i)
    if (!SameRecord(f.data.Record(i), first[i])) std::abort();
  if (!CloseAnalysisData(f.data)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture f;
  Try(f, data, size);
  static const std::vector<unsigned char> fresh = [] {
    std::vector<unsigned char> bytes(sizeof(Analyz_Par) * kAnalysisParamMax);
    const Analyz_Par rec;
    for (int i = 0; i < kAnalysisParamMax; ++i)
      std::memcpy(bytes.data() + sizeof rec * std::size_t(i), &rec, sizeof rec);
    return bytes;
  }();
  if (size >= fresh.size()) return 0;  // already as long as a whole file
  const std::vector<unsigned char> whole = fuzz_support::LaidOver(fresh.data(), fresh.size(), data, size);
  Try(f, whole.data(), whole.size());
  return 0;
}
