#include "plan/calc/export_dxf.h"

#include <cmath>
#include <map>

#include "engine/point_motion.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

void Advance(DxfPoint& p, double length, double alpha, double beta) {
  p.x += length * std::cos(alpha) * std::cos(beta);
  p.y += length * std::sin(alpha);
  p.z += length * std::cos(alpha) * std::sin(beta);
}

// One walk over the solving order. A contour that starts at the end of a vector takes that
// end as the walk reached it (the vector's first place in the last contour holding it so
// far, not lengthened); a vector not reached yet is looked up in `known`.
std::vector<std::vector<DxfPoint>> Walk(const MODEL& model, const Vector* table, const std::map<int, DxfPoint>& known,
                                        std::map<int, DxfPoint>& ends) {
  std::vector<std::vector<DxfPoint>> out;
  const int contours = ClampCount(model.ContourCount, kModelContourCount);
  for (int i = 0; i < contours; ++i) {
    const CONTUR* C = OrderedContour(i, model.ContourOrder, model.Contours);
    if (!C) continue;
    DxfPoint p{C->Start[0], C->Start[1], C->Start[2]};
    if (C->StartMode != 0) {
      auto reached = ends.find(C->StartVector);
      auto from = known.find(C->StartVector);
      const DxfPoint* end = reached != ends.end() ? &reached->second : from != known.end() ? &from->second : nullptr;
      if (end) p.x += end->x, p.y += end->y, p.z += end->z;
    }
    std::vector<DxfPoint> points{p};
    const int count = ClampCount(C->VectorCount, kContourVectorMax);
    for (int k = 0; k < count; ++k) {
      const int v = C->Vectors[k];
      if (!IsModelVector(v)) continue;
      bool first = true;
      for (int q = 0; q < k; ++q) first = first && C->Vectors[q] != v;
      const Vector& vec = table[v];
      const double r = vec.Value[0], alpha = vec.Value[1], beta = vec.Value[2];
      Advance(p, r, alpha, beta);
      if (first) ends[v] = p;
      if (C->Failure.Broken != 0 && C->Failure.Vector == v) Advance(p, C->Failure.LengthChange, alpha, beta);
      points.push_back(p);
    }
    out.push_back(std::move(points));
  }
  return out;
}

// Why the contours cannot be written: the first vertex that is not a finite point, by the
// vector that led to it (a contour's start that lies at a vector's end, by that vector) at the
// model's position; empty when every vertex is finite.
std::string NotFiniteVertex(const MODEL& model, const std::vector<std::vector<DxfPoint>>& contours, int language) {
  auto finite = [](const DxfPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); };
  const std::string position = std::to_string(model.CurrentPosition);
  auto vector = [&](int v) {
    return LangText(language, ProgramMessage::DxfVectorNotFinite, {std::to_string(v), position});
  };
  std::size_t walked = 0;  // the polylines follow the contours of the order that exist
  const int count = ClampCount(model.ContourCount, kModelContourCount);
  for (int i = 0; i < count && walked < contours.size(); ++i) {
    const CONTUR* C = OrderedContour(i, model.ContourOrder, model.Contours);
    if (!C) continue;
    const std::vector<DxfPoint>& points = contours[walked++];
    if (!points.empty() && !finite(points.front()))
      return C->StartMode != 0 ? vector(C->StartVector)
                               : LangText(language, ProgramMessage::DxfContourStartNotFinite,
                                          {std::to_string(model.ContourOrder[i]), position});
    std::size_t vertex = 1;  // each vector of the contour adds one
    const int vectors = ClampCount(C->VectorCount, kContourVectorMax);
    for (int k = 0; k < vectors && vertex < points.size(); ++k) {
      if (!IsModelVector(C->Vectors[k])) continue;
      if (!finite(points[vertex++])) return vector(C->Vectors[k]);
    }
  }
  return {};
}

}  // namespace

std::vector<std::vector<DxfPoint>> ContourPolylines(const MODEL& model, const Vector* table) {
  // The second walk gives a contour whose start vector lies in a later contour the end that
  // the first walk found for it.
  std::map<int, DxfPoint> first, second;
  Walk(model, table, {}, first);
  return Walk(model, table, first, second);
}

bool ExportDxf(const MODEL& model, const Vector* table, const std::filesystem::path& path, int language,
               std::string& error) {
  const std::vector<std::vector<DxfPoint>> contours = ContourPolylines(model, table);
  const std::string notFinite = NotFiniteVertex(model, contours, language);
  if (!notFinite.empty()) {
    error = LangText(language, ProgramMessage::DxfNotWritten, {path.string(), notFinite});
    return false;
  }
  DxfWriter dxf;
  for (const std::vector<DxfPoint>& contour : contours) dxf.Polyline(contour);
  return dxf.Finish(path, language, error);
}

bool ExportDxf(const ModelDocument& doc, std::string& error) {
  return ExportDxf(doc.Model, doc.VectorTable(), doc.PathOf(kContourDxfFileName), doc.Host().Language(), error);
}
