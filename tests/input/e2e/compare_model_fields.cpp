// Compares the model record and the vector table of two model folders, read as the program's
// open reads them, field by field, for the fields the kinematic model editor sets: the model
// type, the solving order, every listed contour (vectors, type code, functions, variant and
// switch positions, start point) and, for each vector of those contours, its length and
// angles, links, local system and friction.
// Lengths and angles typed in the editor must agree to 1e-12 and 1e-9. A contour's unknowns are
// the solve's, not the editor's: a save writes them as the walk of the cycle starts from them,
// where the reference may hold a solution, so they are left out.
// Usage: compare_model_fields NEW_FOLDER REFERENCE_FOLDER; prints each field and exits 1 on a
// difference.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/model_record.h"
#include "model/pi.h"
#include "model/vector_record.h"
#include "tests/support/model_files.h"

namespace fs = std::filesystem;

namespace {

int failures = 0;

void Same(const std::string& what, double got, double want, double tolerance = 0) {
  const bool ok = std::fabs(got - want) <= tolerance;
  std::printf("%-4s %-34s %.15g %s %.15g\n", ok ? "ok" : "DIFF", what.c_str(), got, ok ? "==" : "!=", want);
  if (!ok) ++failures;
}

// The files of the folder's model (named after the folder).
fs::path FileOf(const fs::path& folder, const char* suffix) { return folder / (folder.filename().string() + suffix); }

bool Load(const fs::path& folder, MODEL& model, std::vector<Vector>& table) {
  table.assign(kVectorTableSize, Vector());
  if (!velt_test::ReadModelFile(FileOf(folder, ".vlt"), ModelRecordKind::Model, model)) {
    std::printf("cannot read %s\n", FileOf(folder, ".vlt").c_str());
    return false;
  }
  if (!velt_test::ReadVectorFile(FileOf(folder, ".vct"), table.data())) {
    std::printf("cannot read %s\n", FileOf(folder, ".vct").c_str());
    return false;
  }
  return true;
}

// An angle compared modulo a whole turn.
void SameAngle(const std::string& what, double got, double want, double tolerance) {
  Same(what, want + std::remainder(got - want, 2 * kPi), want, tolerance);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::printf("usage: %s NEW_FOLDER REFERENCE_FOLDER\n", argv[0]);
    return 2;
  }
  auto got = std::make_unique<MODEL>(), want = std::make_unique<MODEL>();
  std::vector<Vector> gotTable, wantTable;
  if (!Load(fs::path(argv[1]), *got, gotTable) || !Load(fs::path(argv[2]), *want, wantTable)) return 2;

  Same("Tip_Mod", got->Tip_Mod, want->Tip_Mod);
  Same("ContourCount", got->ContourCount, want->ContourCount);
  const int count = std::min<int>(want->ContourCount, kModelContourCount);
  for (int i = 0; i < count; ++i)
    Same("ContourOrder[" + std::to_string(i) + "]", got->ContourOrder[i], want->ContourOrder[i]);
  std::vector<int> vectors;
  std::vector<std::pair<int, int>> unknowns;  // (vector, parameter) the solve works out
  for (int i = 0; i < count; ++i) {
    const int n = want->ContourOrder[i];
    if (n < 0 || n >= kModelContourCount) continue;
    const CONTUR& g = got->Contours[n];
    const CONTUR& w = want->Contours[n];
    const std::string c = "contour " + std::to_string(n) + " ";
    Same(c + "VectorCount", g.VectorCount, w.VectorCount);
    for (int k = 0; k < w.VectorCount && k < kContourVectorMax; ++k) {
      Same(c + "Vectors[" + std::to_string(k) + "]", g.Vectors[k], w.Vectors[k]);
      vectors.push_back(w.Vectors[k]);
    }
    Same(c + "TypeCode", g.TypeCode, w.TypeCode);
    Same(c + "VariantCode", g.VariantCode, w.VariantCode);
    Same(c + "SwitchPos1", g.SwitchPos1, w.SwitchPos1);
    Same(c + "SwitchPos2", g.SwitchPos2, w.SwitchPos2);
    for (int j = 0; j < kUnknownSlotCount; ++j) {
      Same(c + "UnknownVector[" + std::to_string(j) + "]", g.UnknownVector[j], w.UnknownVector[j]);
      Same(c + "UnknownKind[" + std::to_string(j) + "]", g.UnknownKind[j], w.UnknownKind[j]);
      if (w.UnknownKind[j] >= 0 && w.UnknownKind[j] <= 2) unknowns.push_back({w.UnknownVector[j], w.UnknownKind[j]});
    }
    Same(c + "StartMode", g.StartMode, w.StartMode);
    Same(c + "StartVector", g.StartVector, w.StartVector);
    for (int j = 0; j < 3; ++j) Same(c + "Start[" + std::to_string(j) + "]", g.Start[j], w.Start[j], 1e-12);
  }
  for (int v : vectors) {
    if (v < 0 || v > kMaxVectorNumber) continue;
    const Vector& g = gotTable[v];
    const Vector& w = wantTable[v];
    const std::string p = "vector " + std::to_string(v) + " ";
    const auto given = [&](int k) {
      return std::find(unknowns.begin(), unknowns.end(), std::pair<int, int>{v, k}) == unknowns.end();
    };
    if (given(0)) Same(p + "r", g.Value[0], w.Value[0], 1e-12);
    if (given(1)) SameAngle(p + "alpha", g.Value[1], w.Value[1], 1e-9);
    if (given(2)) SameAngle(p + "beta", g.Value[2], w.Value[2], 1e-9);
    for (int k = 0; k < 3; ++k) {
      const std::string q = p + "link " + std::to_string(k) + " ";
      Same(q + "source param", g.LinkSourceParam[k], w.LinkSourceParam[k]);
      if (w.LinkSourceParam[k] == kLinkParamNone) continue;
      Same(q + "source", g.LinkSource[k], w.LinkSource[k]);
      Same(q + "type", g.LinkType[k], w.LinkType[k]);
      Same(q + "coefficient", g.LinkCoef[k], w.LinkCoef[k], 1e-12);
    }
    for (int k = 0; k < 3; ++k)
      Same(p + "local angle " + std::to_string(k), g.LocalFrame.Angles[k], w.LocalFrame.Angles[k], 1e-12);
    Same(p + "friction", g.Friction, w.Friction);
    Same(p + "journal diameter", g.JournalDiam, w.JournalDiam);
  }
  std::printf("%d difference(s)\n", failures);
  return failures == 0 ? 0 : 1;
}
