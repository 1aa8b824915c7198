#include "graphs/calc/graph_dxf.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "graphs/calc/curve_points.h"
#include "graphs/calc/graph_kind.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "plan/calc/dxf_writer.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

// A closed or open outline in the plane z of a curve.
std::vector<DxfPoint> AtLevel(std::initializer_list<std::pair<double, double>> points, double z) {
  std::vector<DxfPoint> out;
  for (const auto& [x, y] : points) out.push_back({x, y, z});
  return out;
}

}  // namespace

bool ExportGraphDxf(ModelDocument& doc, SolveContext& ctx, const std::filesystem::path& path, std::string& error) {
  MODEL& model = doc.Model;
  ZAV& set = model.DependencySet;
  const int n = ClampCount(model.PositionCount, kMaxPositionCount);
  const int entry = model.CurrentPosition;
  const int curves = ClampCount(set.CurveCount, kGraphSetCurveMax);
  CurveSources sources = DocumentCurveSources(doc, ctx);
  GraphPassState pass;
  DxfWriter dxf;

  std::vector<std::string> unfilled;
  if (ctx.FillSeries && !ctx.FillSeries(model, unfilled))
    for (const std::string& name : unfilled) ctx.Problems.SeriesNotWritten(name, -1);
  auto solve = [&](int k) {
    model.CurrentPosition = k;
    return SolvePosition(ctx, model, doc.VectorTable());
  };
  // A value that is not a finite number has no place in the file: the export is refused, and
  // the reason names the first such value by its curve, the curve's vector and the position.
  std::string notFinite;
  std::vector<int> firstNotFinite(static_cast<std::size_t>(curves), -1);  // per curve, its position
  auto refuse = [&](int i, bool xFinite, int k) {
    if (!notFinite.empty()) return;
    const Graf& g = set.Curves[i];
    notFinite = LangText(ctx.Settings.Language, ProgramMessage::DxfCurveNotFinite,
                         {std::to_string(i + 1), std::to_string(xFinite ? g.YVector : g.XVector), std::to_string(k)});
  };

  // Frames: the ranges of every curve over the whole cycle.
  {
    const UninterruptedWalk walk;
    for (int k = 0; k < n; ++k) {
      if (!solve(k)) continue;
      ComputeGraphSetCurves(set, k, model.TimeArg.Curve.CurY, model.Units, sources, pass);
      for (int i = 0; i < curves; ++i) {
        const Graf& g = set.Curves[i];
        if (firstNotFinite[static_cast<std::size_t>(i)] < 0 && !(std::isfinite(g.CurX) && std::isfinite(g.CurY)))
          firstNotFinite[static_cast<std::size_t>(i)] = k;
      }
    }
  }
  for (int i = 0; i < curves; ++i) {
    const Graf& g = set.Curves[i];
    const double x0 = g.XMin, x1 = g.XMax, y0 = g.YMin, y1 = g.YMax;
    const int at = firstNotFinite[static_cast<std::size_t>(i)];
    if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1)) && at >= 0)
      refuse(i, std::isfinite(x0) && std::isfinite(x1), at);
    dxf.Polyline(AtLevel({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, 100.0 * i));
  }

  // Curves, position by position; a position not drawn (not selected, or not computed)
  // writes nothing and the next segment starts where the curve last was.
  for (int i = 0; i < curves && notFinite.empty(); ++i) {
    Graf& g = set.Curves[i];
    const double z = 100.0 * i;
    const UninterruptedWalk walk;
    for (int k = 0; k < n && notFinite.empty(); ++k) {
      const bool computed = solve(k);
      const bool drawn =
          computed && ComputeGraphSetCurves(set, k, model.TimeArg.Curve.CurY, model.Units, sources, pass);
      if (k == 0) {
        g.PrevX = g.CurX;
        g.PrevY = g.CurY;
      }
      const double px = g.PrevX, py = g.PrevY, cx = g.CurX, cy = g.CurY;
      if (drawn && !(std::isfinite(px) && std::isfinite(py) && std::isfinite(cx) && std::isfinite(cy)))
        refuse(i, std::isfinite(px) && std::isfinite(cx), k);
      if (drawn) {
        if (set.ViewMode != 0) {
          dxf.Polyline(AtLevel({{px, py}, {cx, cy}}, z));
        } else {
          dxf.Polyline(AtLevel({{cx - 2, cy}, {cx + 2, cy}}, z));
          dxf.Polyline(AtLevel({{cx, cy - 2}, {cx, cy + 2}}, z));
        }
      }
      g.PrevX = cx;
      g.PrevY = cy;
    }
  }

  model.CurrentPosition = entry;
  if (n > 0) (void)SolvePosition(ctx, model, doc.VectorTable());

  if (!notFinite.empty()) {
    error = LangText(ctx.Settings.Language, ProgramMessage::DxfNotWritten, {path.string(), notFinite});
    return false;
  }
  return dxf.Finish(path, ctx.Settings.Language, error);
}
