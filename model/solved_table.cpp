#include "model/solved_table.h"

#include <cstring>
#include <utility>

#include "model/clamp_count.h"

namespace {

template <class T>
void AppendBytes(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void AppendSeries(std::string& out, const Arg& a) {
  AppendBytes(out, a.VectorNo);
  AppendBytes(out, a.ParamKind);
  out.append(a.FileName, sizeof a.FileName);
}

void AppendModel(std::string& out, const MODEL& m) {
  AppendBytes(out, m.DerivMethod);
  AppendBytes(out, m.Tip_Mod);
  AppendBytes(out, m.PositionCount);
  AppendBytes(out, m.ContourCount);
  AppendBytes(out, m.ArgCount);
  AppendBytes(out, m.Units);
  const int contours = ClampCount(m.ContourCount, kModelContourCount);
  for (int i = 0; i < contours; ++i) {
    const int c = m.ContourOrder[i];
    AppendBytes(out, c);
    if (c < 1 || c > kMaxContourNumber) continue;
    // The angle sweep closes the next contour with its own, so both records count.
    for (int k = c; k <= c + 1 && k <= kMaxContourNumber; ++k) {
      CONTUR record = m.Contours[k];
      record.VariantNow = 0;
      record.Failure = Close_Contur();
      AppendBytes(out, record);
    }
  }
  const int args = ClampCount(m.ArgCount, kModelArgCount);
  for (int i = 0; i < args; ++i) AppendSeries(out, m.Args[i]);
  AppendSeries(out, m.TimeArg);
}

bool SameSource(const SolveSource& a, const SolveSource& b) {
  return a.model == b.model && a.intermediate == b.intermediate && a.store == b.store &&
         a.seriesGeneration == b.seriesGeneration;
}

}  // namespace

bool SolvedTableMark::Holds(const SolveSource& source, const std::string& inputs, int position, int step,
                            const Vector* table, int count) const {
  if (position_ < 0 || position_ != position || step_ != step || !SameSource(source_, source) || inputs_ != inputs ||
      count < 0 || table_.size() != static_cast<std::size_t>(count) * kSolvedBytes)
    return false;
  for (int v = 0; v < count; ++v)
    if (std::memcmp(table_.data() + v * kSolvedBytes, &table[v], kSolvedBytes) != 0) return false;
  return true;
}

void SolvedTableMark::Record(const SolveSource& source, std::string inputs, int position, int step, const Vector* table,
                             int count) {
  source_ = source;
  inputs_ = std::move(inputs);
  position_ = position;
  step_ = step;
  count = ClampCount(count, kVectorTableSize);
  table_.resize(static_cast<std::size_t>(count) * kSolvedBytes);
  for (int v = 0; v < count; ++v) std::memcpy(table_.data() + v * kSolvedBytes, &table[v], kSolvedBytes);
}

std::string SolveInputsOf(const MODEL& model, const MODEL* intermediate) {
  std::string out;
  out.reserve(4096);
  AppendModel(out, model);
  if (intermediate) AppendModel(out, *intermediate);
  return out;
}

namespace {

void NoteVector(int v, int& highest) {
  if (InVectorTable(v) && v > highest) highest = v;
}

void NoteModelVectors(const MODEL& m, int& highest) {
  const int contours = ClampCount(m.ContourCount, kModelContourCount);
  for (int i = 0; i < contours; ++i) {
    const int c = m.ContourOrder[i];
    if (c < 1 || c > kMaxContourNumber) continue;
    for (int k = c; k <= c + 1 && k <= kMaxContourNumber; ++k) {
      const CONTUR& record = m.Contours[k];
      const int count = ClampCount(record.VectorCount, kContourVectorMax);
      for (int j = 0; j < count; ++j) NoteVector(record.Vectors[j], highest);
      for (int j = 0; j < kUnknownSlotCount; ++j) NoteVector(record.UnknownVector[j], highest);
      NoteVector(record.StartVector, highest);
    }
  }
  const int args = ClampCount(m.ArgCount, kModelArgCount);
  for (int i = 0; i < args; ++i) NoteVector(m.Args[i].VectorNo, highest);
}

}  // namespace

int SolvedVectorCount(const MODEL& model, const MODEL* intermediate, const Vector* table) {
  int highest = 0;
  NoteModelVectors(model, highest);
  if (intermediate) NoteModelVectors(*intermediate, highest);
  // The links of the vectors met name their sources, which may lie higher; each pass over the
  // records found so far takes in the sources they name, until none is new.
  for (int done = 0; done < highest;) {
    const int upTo = highest;
    for (int v = done + 1; v <= upTo; ++v)
      for (int k = 0; k < 3; ++k)
        if (IsVectorParam(table[v].LinkSourceParam[k])) NoteVector(table[v].LinkSource[k], highest);
    done = upTo;
  }
  return highest + 1;
}
