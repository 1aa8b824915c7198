#include "engine/mass_centre.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/engine_state.h"
#include "engine/planar_solvers.h"
#include "engine/point_motion.h"
#include "engine/solve_context.h"
#include "model/c_format.h"
#include "model/cp1251.h"
#include "model/pi.h"
#include "model/report_cells.h"
#include "model/units.h"

namespace {

constexpr double kMinCentreMass = 1e-6;
constexpr double kMinTotalMass = 1e-5;

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

const std::string kDash13 = "—————————————";

// Appends report text (UTF-8, "\n" line breaks) to the report file in its code page with
// CR LF line breaks.
void Emit(std::FILE* report, const std::string& utf8) {
  if (!report) return;
  if (IsAscii(utf8)) {
    // The same bytes in the code page (every row of the table): only the line breaks change.
    for (std::size_t from = 0;;) {
      const std::size_t end = std::min(utf8.find('\n', from), utf8.size());
      std::fwrite(utf8.data() + from, 1, end - from, report);
      if (end == utf8.size()) return;
      std::fwrite("\r\n", 1, 2, report);
      from = end + 1;
    }
  }
  std::string text;
  for (char ch : utf8) {
    if (ch == '\n') text += '\r';
    text += ch;
  }
  const std::string bytes = Utf8ToCp1251(text);
  std::fwrite(bytes.data(), 1, bytes.size(), report);
}

// The titles of the columns; the printed layout runs them together, the report written with
// ";" has each in a field of its own.
void Header(std::FILE* report, bool spatial, const ED_IZM& units, char separator) {
  const int groups = 2 * (spatial ? 1 : 0) + 6;
  std::string s = "\n——————————————————";
  s += Repeat(kDash13, groups);
  s += "¬";
  const std::string len = CFormat("%3s", LengthUnitText(units));
  const std::string ang = CFormat("%3s", AngleUnitText(units));
  const std::string vel = CFormat("%3s", VelocityUnitText(units));
  const std::string acc = CFormat("%3s", AccelerationUnitText(units));
  s += CellBars(separator, "\n|Npol");
  auto title = [&](const std::string& text) { s += NextCell(separator, text); };
  title(" вект.");
  title(" ц.м.");
  title("     X," + len);
  title("       Y," + len + "     ");
  if (spatial) title("    Z," + len + "     ");
  title("   V," + vel);
  title("       Av," + ang + " ");
  if (spatial) title("   Bv," + ang + "    ");
  title("  W," + acc);
  title("      Aw," + ang + "    ");
  if (spatial) title(" Bw," + ang + "  ");
  s += CellBars(separator, "|");
  s += "\n+—————————————————";
  s += Repeat(kDash13, groups);
  s += "+";
  Emit(report, s);
}

// Magnitude and direction angle of the planar vector (px, py), as the one-vector closing
// of (px at pi) + (py at -pi/2) gives them.
void PolarForm(double px, double py, double& magnitude, double& angle) {
  Vector scratch[4];
  scratch[2].Value[0] = px;
  scratch[2].Value[1] = kPi;
  scratch[3].Value[0] = py;
  scratch[3].Value[1] = -kHalfPi;
  const int32_t list[3] = {1, 2, 3};
  SolveContourOneVector(3, list, 1, scratch);
  magnitude = scratch[1].Value[0];
  angle = scratch[1].Value[1];
}

// Magnitude and angles of a velocity or an acceleration: the angle of its X and Y parts in the
// plane (PolarForm) and, in space, its magnitude in space and its elevation out of the plane
// (0 in a planar model, whose magnitude is that of its X and Y parts).
void SpaceForm(bool spatial, const long double (&q)[3], double& magnitude, double& angle, double& elevation) {
  const double x = double(q[0]), y = double(q[1]), z = spatial ? double(q[2]) : 0.0;
  PolarForm(x, y, magnitude, angle);
  elevation = std::atan2(z, magnitude);
  magnitude = std::hypot(magnitude, z);
}

void Row(std::FILE* report, bool spatial, const ED_IZM& units, char separator, bool withPosition, int pos, int v, int j,
         const PointMotion& c) {
  const double lf = LengthUnitFactor(units), af = AngleUnitFactor(units);
  const double vf = VelocityUnitFactor(units), wf = AccelerationUnitFactor(units);
  auto fmt = [&](int type, double value) {
    return NextCell(separator, CFormat(" %12s", FormatByQuantity(units, type, value, '.')));
  };
  std::string s = CellBars(separator, "\n|");
  if (withPosition) {
    s += CFormat(" %-3d ", pos);
  } else {
    s += "     ";
  }
  if (j == 0) {
    s += NextCell(separator, CFormat(" %-3d    ", v));
  } else {
    s += NextCell(separator, "       ");
  }
  s += NextCell(separator, CFormat("%-3d", j + 1));
  s += fmt(0, double(c.p[0]) * lf) + fmt(0, double(c.p[1]) * lf);
  if (spatial) s += fmt(0, double(c.p[2]) * lf);
  double V, Av, Bv, W, Aw, Bw;
  SpaceForm(spatial, c.v, V, Av, Bv);
  SpaceForm(spatial, c.a, W, Aw, Bw);
  s += fmt(2, V * vf) + fmt(2, Av * af);
  if (spatial) s += fmt(2, Bv * af);
  s += fmt(3, W * wf) + fmt(3, Aw * af);
  if (spatial) s += fmt(3, Bw * af);
  s += CellBars(separator, " |");
  Emit(report, s);
}

}  // namespace

void ComputeMassCentreKinematics(SolveContext& ctx, Dinam& modelLoads, int noReport, int spatial, int pos,
                                 int contourCount, const int32_t* contourOrder, int /*activeVectorCount*/,
                                 const int32_t* /*vectorList*/, const CONTUR* contours, ED_IZM units, Vector* table) {
  EngineState& st = ctx.State();
  auto& VectorEndRates = st.VectorEndRates;
  auto& VectorEndAccelerations = st.VectorEndAccelerations;
  auto& MassCentreVelocity = st.MassCentreVelocity;
  auto& MassCentreAcceleration = st.MassCentreAcceleration;
  st.ClearVectorResults();
  long double sum[3] = {0, 0, 0};
  if (pos == 0) modelLoads.TotalMass = 0.0;
  const bool sp = spatial != 0;
  std::FILE* const reportFile = ctx.ReportFile;
  const bool report = noReport == 0 && reportFile != nullptr;
  if (report && pos == 0) Header(reportFile, sp, units, ctx.ReportSeparator);

  ContourWalk& walk = st.Walk;
  walk.Build(spatial, contourCount, contourOrder, contours, table, false, &st.Trig);
  bool(&seen)[kVectorTableSize] = st.Seen;
  for (bool& s : seen) s = false;
  bool rowWritten = false;
  const auto& entries = walk.Entries();
  for (int e = 0; e < int(entries.size()); ++e) {
    const ContourWalk::Entry& en = entries[e];
    const int v = en.vector;
    st.MarkVectorResult(v);
    const bool dup = seen[v];  // its mass counts once
    seen[v] = true;
    const Mass& M = table[v].MassProps;
    const int n = M.CentreCount < 0 ? 0 : (M.CentreCount > 2 ? 2 : M.CentreCount);
    for (int j = 0; j < n; ++j) {
      const double mj = M.Masses[j];
      if (!(mj > kMinCentreMass)) continue;
      const PointMotion c = walk.CentrePoint(e, M.Radius[j], M.Angle1[j], sp ? M.Angle2[j] : 0.0);
      for (int i = 0; i < 3; ++i) {
        MassCentreVelocity[v][i] = double(c.v[i]);
        MassCentreAcceleration[v][i] = double(c.a[i]);
      }
      if (!dup) {
        if (pos == 0) modelLoads.TotalMass += mj;
        for (int i = 0; i < 3; ++i) sum[i] += mj * c.p[i];
      }
      if (report) {
        Row(reportFile, sp, units, ctx.ReportSeparator, !rowWritten && en.order == 0 && j == 0, pos, v, j, c);
        rowWritten = true;
      }
    }
    PolarRates(sp, walk.End(e), VectorEndRates[v], VectorEndAccelerations[v]);
  }
  if (report) {
    std::string s = "\n+—————————————————";
    s += Repeat(kDash13, 2 * (sp ? 1 : 0) + 6);
    s += "—";
    Emit(reportFile, s);
  }

  const double total = modelLoads.TotalMass;
  if (total <= kMinTotalMass) {
    modelLoads.MassCentre[0] = modelLoads.MassCentre[1] = modelLoads.MassCentre[2] = 0.0;
  } else {
    for (int i = 0; i < 3; ++i) modelLoads.MassCentre[i] = double(sum[i] / total);
  }
}
