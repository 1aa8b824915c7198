/*
 * Exports the curves of the dependency set as DXF polylines by solving the model position by
 * position. One run over the cycle gathers the ranges, from which each curve gets a rectangle;
 * then every curve runs through the cycle again for its own segments or crosses. All text is
 * collected in memory and written last, after the model has been returned to its entry position
 * and solved there.
 */
#include "graphs/graph_dxf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "graphs/curve_points.h"
#include "graphs/graph_kind.h"
#include "model/model_document.h"
#include "model/text_utils.h"

namespace {

// The groups of the file as text lines.
class DxfLines {
 public:
  // A DXF group is two lines, the code and then its value, so every Code call must be followed by
  // exactly one value line. Code 8 is written as two blanks and "8".
  void Code(int code) { Right(std::to_string(code), 3); }
  void Word(int code, const char* word) {
    Code(code);
    lines_.emplace_back(word);
  }
  void Int(int code, int value) {
    Code(code);
    Right(std::to_string(value), 6);
  }
  void Coordinate(int code, double value) {
    Code(code);
    char buf[64];
    // to_chars ignores the locale, so the point is always ".". A value that is not finite, or too
    // long for the buffer in fixed notation, is written as zero.
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, std::isfinite(value) ? value : 0.0, std::chars_format::fixed, 6);
    lines_.emplace_back(ec == std::errc() ? std::string(buf, end) : std::string("0.000000"));
  }
  void Point(double x, double y, double z) {
    Coordinate(10, x);
    Coordinate(20, y);
    Coordinate(30, z);
  }
  // A 3D polyline through the vertices, its point the first vertex, on layer "0", colour 3.
  void Polyline(const std::vector<std::pair<double, double>>& vertices, double z) {
    Word(0, "POLYLINE");
    Word(8, "0");
    Int(62, 3);
    // 66 announces that vertices follow, 70 with 8 marks a 3D polyline and 70 with 32 its
    // vertices; SEQEND has to close the list.
    Int(66, 1);
    // The list must not be empty, because front() is read here.
    Point(vertices.front().first, vertices.front().second, z);
    Int(70, 8);
    for (const auto& [x, y] : vertices) {
      Word(0, "VERTEX");
      Word(8, "0");
      Int(62, 3);
      Point(x, y, z);
      Int(70, 32);
    }
    Word(0, "SEQEND");
  }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  void Right(const std::string& text, int width) {
    lines_.push_back(std::string(static_cast<std::size_t>(std::max<int>(0, width - static_cast<int>(text.size()))), ' ') +
                     text);
  }
  std::vector<std::string> lines_;
};

}  // namespace

bool ExportGraphDxf(ModelDocument& doc, SolveContext& ctx, const std::filesystem::path& path, std::string& error) {
  MODEL& model = doc.Model;
  ZAV& set = model.DependencySet;
  const int n = std::clamp<int>(model.PositionCount, 0, MaxPositionCount);
  const int entry = model.CurrentPosition;
  const int curves = GraphCurveCount(set);
  CurveSources sources = DocumentCurveSources(doc, ctx);
  GraphPassState pass;
  DxfLines dxf;
  dxf.Word(0, "SECTION");
  dxf.Word(2, "ENTITIES");

  std::vector<std::string> unfilled;
  // Series that could not be filled are reported by name and the export carries on.
  if (ctx.FillSeries && !ctx.FillSeries(model, unfilled))
    for (const std::string& name : unfilled) ctx.Problems.SeriesNotWritten(name, -1);
  // Leaves the model at position k, which is why the entry position is saved above and restored at
  // the end.
  auto solve = [&](int k) {
    model.CurrentPosition = k;
    return SolvePosition(ctx, model, doc.VectorTable());
  };

  // Frames: the ranges of every curve over the whole cycle.
  for (int k = 0; k < n; ++k)
    if (solve(k)) ComputeGraphSetCurves(set, k, model.TimeArg.Curve.CurY, model.Units, sources, pass);
  for (int i = 0; i < curves; ++i) {
    const Graf& g = set.Curves[i];
    const double x0 = g.XMin, x1 = g.XMax, y0 = g.YMin, y1 = g.YMax;
    // Curves are stacked 100 apart in z: curve 2 lies at 200.
    dxf.Polyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, 100.0 * i);
  }

  // Curves, position by position; a position not drawn (not selected, or not computed)
  // writes nothing and the next segment starts where the curve last was.
  for (int i = 0; i < curves; ++i) {
    Graf& g = set.Curves[i];
    const double z = 100.0 * i;
    // Solves the cycle anew for each curve: 3 curves over 36 positions take 108 solutions here,
    // after 36 for the frames.
    for (int k = 0; k < n; ++k) {
      const bool computed = solve(k);
      const bool drawn = computed && ComputeGraphSetCurves(set, k, model.TimeArg.Curve.CurY, model.Units, sources, pass);
      // Without this the first segment would start at the point left by the run before; with it,
      // its length is zero.
      if (k == 0) {
        g.PrevX = g.CurX;
        g.PrevY = g.CurY;
      }
      const double px = g.PrevX, py = g.PrevY, cx = g.CurX, cy = g.CurY;
      if (drawn) {
        if (set.ViewMode != 0) {
          dxf.Polyline({{px, py}, {cx, cy}}, z);
        } else {
          // View mode 0 draws a cross whose arms reach 2 drawing units from the point.
          dxf.Polyline({{cx - 2, cy}, {cx + 2, cy}}, z);
          dxf.Polyline({{cx, cy - 2}, {cx, cy + 2}}, z);
        }
      }
      g.PrevX = cx;
      g.PrevY = cy;
    }
  }
  dxf.Word(0, "ENDSEC");
  dxf.Word(0, "EOF");

  model.CurrentPosition = entry;
  // Solving again brings the results back in step with the restored position.
  if (n > 0) (void)SolvePosition(ctx, model, doc.VectorTable());

  TextFileWriter out(path);
  for (const std::string& line : dxf.Lines()) out.WriteLine(line);
  if (out.Close()) return true;
  error = out.Error();
  return false;
}
