#include "reports/text/graph_tables.h"

#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "graphs/calc/graph_kinds.h"
#include "graphs/calc/plot_kit.h"
#include "model/c_format.h"
#include "model/clamp_count.h"
#include "model/cp1251.h"
#include "model/param_codes.h"
#include "model/report_cells.h"
#include "model/text_utils.h"

namespace {

// "%Ns" / "%-Ns" and "%Nd" / "%-Nd".
std::string Pad(const std::string& text, int width, bool left = false) {
  return CFormat(left ? "%-*s" : "%*s", width, text);
}

std::string Int(int value, int width, bool left = false) { return CFormat(left ? "%-*d" : "%*d", width, value); }

// "%W.Pg" in the C locale; a value without a finite number prints as 0.
std::string G(double value, int width, int precision, bool left = false) {
  return FormatTickLabel(std::isfinite(value) ? value : 0.0, width, precision, left);
}
std::string G(double value) { return G(value, 0, 6); }

// Text of a value with the digits of its quantity, "." as the point; "-" when it has none.
std::string Quantity(const ED_IZM& units, int type, double value) {
  return std::isfinite(value) ? FormatByQuantity(units, type, value, '.') : std::string("-");
}

std::string Sep(char s) { return std::string(1, s); }

// Puts `text` into entry `index` of a screen report's line array, growing it when shorter.
void PutLine(std::vector<std::string>& lines, std::size_t index, std::string text) {
  if (lines.size() <= index) lines.resize(index + 1);
  lines[index] = std::move(text);
}

// One letter for the head of a dependency column: the first letter of the quantity's
// designation, its Greek letters written as their Latin counterparts of the report.
std::string HeadLetter(int tableFlag, int code, int component) {
  std::string title = PlotParamTitle(tableFlag, code, component);
  std::size_t i = title.find_first_not_of(' ');
  if (i == std::string::npos) return " ";
  title = title.substr(i);
  static const std::pair<std::string_view, std::string_view> kLatin[] = {
      {"α", "a"}, {"β", "b"}, {"ω", "w"}, {"Ɛ", "e"}, {"№", "N"}};
  for (const auto& [greek, latin] : kLatin)
    if (title.compare(0, greek.size(), greek) == 0) return std::string(latin);
  return title.substr(0, 1);
}

// The format type of a dependency value by its quantity code and component.
int DependencyType(int code, int component) {
  switch (code) {
    case CurveCodeTime:
    case CurveCodePosition:
      return -1;
    case CurveCodeParameter:
      return component == 0 ? 0 : 1;
    case CurveCodeVelocity:
      return 1;
    case CurveCodeAcceleration:
      return 2;
    case CurveCodeEndCoordinate:
      return component == 0 ? 0 : 1;
    case CurveCodeEndDistance:
      return 0;
    default:
      return -1;
  }
}

}  // namespace

bool WriteReportText(std::FILE* file, const std::string& utf8) {
  if (!file) return false;
  std::string text;
  text.reserve(utf8.size() + 16);
  for (char c : utf8) {
    if (c == '\n') text += '\r';
    text += c;
  }
  const std::string bytes = Utf8ToCp1251(text);
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// ---- dependencies ---------------------------------------------------------------------------

namespace {

// The three head lines of the dependency table. The file's head letters each side with one
// 8-bit letter and "N pol", in columns of 31 dashes; the screen's with the quantity's own
// designation and "№ pol", in columns of 32. A curve's two sides are parted by a dash, in the
// file written with ";" by the separator: each titles its own column.
std::array<std::string, 3> DependencyHead(const ZAV& set, int tableFlag, char s, bool screen, int language) {
  const int curves = ClampCount(set.CurveCount, kGraphSetCurveMax);
  const int width = screen ? 32 : 31;
  const std::string position = PositionHead(language, screen ? "№ pol" : "N pol");
  auto side = [&](int code, int component, int vector) {
    if (PlotParamCode(tableFlag, code, component) == 0) return position;
    if (screen) return PlotParamTitle(tableFlag, code, component) + std::to_string(vector);
    return Pad(HeadLetter(tableFlag, code, component), 2) + Int(vector, 3, true);
  };
  std::array<std::string, 3> head;
  head[0] = Dashes(6) + Dashes(width * curves) + "¬";
  head[1] = Sep(s) + PositionHead(language, screen ? " № pol" : " Nпол");
  for (int i = 0; i < curves; ++i) {
    const Graf& g = set.Curves[i];
    const std::string between = !screen && SeparatesEveryCell(s) ? " " + Sep(s) + " " : " — ";
    head[1] += Sep(s) + "           " + side(g.XCode, g.XComponent, g.XVector) + between +
               side(g.YCode, g.YComponent, g.YVector) + "      ";
  }
  head[1] += Sep(s);
  head[2] = "+" + Dashes(5) + Dashes(width * curves) + "+";
  return head;
}

// The line under the last row: in the file one character a curve shorter than the head.
std::string DependencyClosing(const ZAV& set, bool screen) {
  const int curves = ClampCount(set.CurveCount, kGraphSetCurveMax);
  return screen ? "+" + Dashes(5) + Dashes(32 * curves) + Dashes(1) : "+" + Dashes(4) + Dashes(30 * curves) + Dashes(1);
}

// Row k: every curve's X and Y values at the position (hidden curves too).
std::string DependencyRow(const ZAV& set, int k, double t, const ED_IZM& units, const CurveSources& sources, char s) {
  std::string row = Sep(s) + " " + Int(k, 3) + " ";
  for (int i = 0; i < ClampCount(set.CurveCount, kGraphSetCurveMax); ++i) {
    Graf g = set.Curves[i];  // the table computes on a copy: the graph's own points stay
    ComputeCurvePoint(g, static_cast<double>(k), t, units, sources);
    row += Sep(s) + " " + Pad(Quantity(units, DependencyType(g.XCode, g.XComponent), g.CurX), 13) + " " + Sep(s) + " " +
           Pad(Quantity(units, DependencyType(g.YCode, g.YComponent), g.CurY), 13) + " ";
  }
  return row + Sep(s);
}

}  // namespace

bool WriteDependencyTable(std::FILE* file, const ZAV& set, int tableFlag, const TableRow& row, const ED_IZM& units,
                          const CurveSources& sources, char s, int language) {
  const int k = row.k, n = row.n;
  const double t = row.t;
  if (!file) return false;
  std::string out;
  if (k == 0)
    for (const std::string& line : DependencyHead(set, tableFlag, s, false, language)) out += "\n" + line;
  out += "\n" + DependencyRow(set, k, t, units, sources, s);
  if (k == n - 1) out += "\n" + DependencyClosing(set, false);
  return WriteReportText(file, out);
}

void WriteDependencyTableToPanel(const ZAV& set, int tableFlag, const TableRow& row, const ED_IZM& units,
                                 const CurveSources& sources, char s, std::vector<std::string>& lines, int language) {
  const int k = row.k, n = row.n;
  const double t = row.t;
  if (k < 0) return;
  if (k == 0) {
    const std::array<std::string, 3> head = DependencyHead(set, tableFlag, s, true, language);
    for (std::size_t i = 0; i < head.size(); ++i) PutLine(lines, i, head[i]);
  }
  PutLine(lines, 3 + static_cast<std::size_t>(k), DependencyRow(set, k, t, units, sources, s));
  if (k == n - 1) PutLine(lines, 3 + static_cast<std::size_t>(n), DependencyClosing(set, true));
}

// ---- angle differences ----------------------------------------------------------------------

namespace {

// Row k: the angle of every pair in the angle unit, "%8.4g" between blanks in the file (in
// cells of their own when the file's separator is ";"), "%10.4g" in cells of their own on
// the screen. The file's frame is "|" but for ";".
std::string AngleDiffRow(const Angle& set, int k, const ED_IZM& units, const Vector* table, char s, bool screen) {
  const char frame = screen || SeparatesEveryCell(s) ? s : '|';
  std::string row = Sep(frame) + " " + Int(k, 2) + " ";
  for (int i = 0; i < ClampCount(set.CurveCount, kGraphSetCurveMax); ++i) {
    const double angle = CurvePairAngle(set.Curves[i], table) * AngleUnitFactor(units);
    row += screen ? Sep(s) + " " + G(angle, 10, 4) + " " : NextCell(s, "  " + G(angle, 8, 4) + "  ");
  }
  return row + Sep(frame);
}

// The screen table's border: above the head, under it and under the last row.
std::string AngleDiffBorder(const Angle& set) {
  std::string line = "+" + Dashes(4);
  for (int i = 0; i < ClampCount(set.CurveCount, kGraphSetCurveMax); ++i) line += "+" + Dashes(12);
  return line + "+";
}

}  // namespace

bool WriteAngleDiffTable(std::FILE* file, const Angle& set, int k, int n, const ED_IZM& units, const Vector* table,
                         char separator, int language) {
  if (!file) return false;
  const int curves = ClampCount(set.CurveCount, kGraphSetCurveMax);
  std::string out;
  if (k == 0) {
    out += "\n" + Dashes(5);
    for (int i = 0; i < curves; ++i) out += Dashes(12);
    out += "¬";
    std::string head = "\n|" + PositionHead(language, "Nпол");
    for (int i = 0; i < curves; ++i)
      head += NextCell(separator, " " + Int(set.Curves[i].XVector, 2, true) + "-" + Int(set.Curves[i].YVector, 2) +
                                      "," + AngleUnitText(units) + " ");
    out += CellBars(separator, head + "|");
    out += "\n+" + Dashes(4);
    for (int i = 0; i < curves; ++i) out += Dashes(12);
    out += "+";
  }
  out += "\n" + AngleDiffRow(set, k, units, table, separator, false);
  if (k == n - 1) {
    out += "\nL" + Dashes(4);
    for (int i = 0; i < curves; ++i) out += Dashes(12);
    out += Dashes(1);
  }
  return WriteReportText(file, out);
}

void WriteAngleDiffTableToPanel(const Angle& set, int k, int n, const ED_IZM& units, int language, const Vector* table,
                                char s, std::vector<std::string>& lines) {
  if (k < 0) return;
  if (k == 0) {
    std::string head = Sep(s) + PositionHead(language, "Nпол");
    for (int i = 0; i < ClampCount(set.CurveCount, kGraphSetCurveMax); ++i)
      head += Sep(s) + " " + Int(set.Curves[i].XVector, 2) + "-" + Int(set.Curves[i].YVector, 2, true) + "," +
              AngleUnitName(units, language) + " ";
    PutLine(lines, 0, AngleDiffBorder(set));
    PutLine(lines, 1, head + Sep(s));
    PutLine(lines, 2, AngleDiffBorder(set));
  }
  PutLine(lines, 3 + static_cast<std::size_t>(k), AngleDiffRow(set, k, units, table, s, true));
  if (k == n - 1) PutLine(lines, 3 + static_cast<std::size_t>(n), AngleDiffBorder(set));
}

// ---- kinematic diagrams ---------------------------------------------------------------------

namespace {

// The diagrammed parameter at the solved position and the table's graphic scales.
struct KinDiagram {
  bool linear = true;          // a length (component 0), else an angle
  int c = 0;                   // the component
  double x = 0, w = 0, a = 0;  // value, velocity, acceleration, base units
  double m = 0, r0 = 0;        // table scale (displayed units per millimetre), start value
  bool scaled = false;
  double lf = 1, vf = 1, af = 1;  // display factors of the value, velocity, acceleration
  double mv = 0, ma = 0;          // scales of the velocity and acceleration per millimetre
};

KinDiagram KinDiagramOf(const Z_v& set, int n, double t, const ED_IZM& units, const Vector* table) {
  KinDiagram d;
  const int v = set.ParamVector;
  d.c = set.ParamComponent >= 0 && set.ParamComponent <= kCurveComponentMax ? set.ParamComponent : 0;
  d.linear = d.c == 0;
  if (table && v >= kCurveVectorMin && v <= kCurveVectorMax) {
    d.x = table[v].Value[d.c];
    d.w = table[v].Rate[d.c];
    d.a = table[v].Accel[d.c];
  }
  d.m = set.TableScale, d.r0 = set.R0;
  d.scaled = d.m > 1e-6;
  d.lf = d.linear ? LengthUnitFactor(units) : AngleUnitFactor(units);
  d.vf = d.linear ? VelocityUnitFactor(units) : AngularVelocityUnitFactor(units);
  d.af = d.linear ? AccelerationUnitFactor(units) : AngularAccelerationUnitFactor(units);
  // Graphic scales: displayed units per millimetre of the drawing; a cycle of no time or no
  // positions is taken as one second of one step, so that every scale stays finite.
  const double time = t < 1e-11 ? 1.0 : t;
  const int steps = n > 0 ? n : 1;
  d.mv = d.m / (time / steps);
  d.ma = d.mv / (time / steps);
  d.mv = d.mv / d.lf * d.vf;
  d.ma = d.ma / d.vf * d.af;
  return d;
}

// The warning before a scaled table whose cycle has no work time or no positions.
std::string KinDiagramWarning(const KinDiagram& d, int n, double t) {
  if (d.m < 1e-6) return {};
  if (t < 1e-7) return "Время работы равно нулю ";
  if (n == 0) return "Число положений равно нулю ";
  return {};
}

// Row k: displacement from r0, velocity and acceleration in the display units, and with a
// scale the same in millimetres of the drawing.
std::string KinDiagramRow(const KinDiagram& d, int k, const ED_IZM& units, char s) {
  const double shift = d.lf * d.x - d.r0;
  const int type = d.linear ? 0 : 1;
  std::string row = " " + Sep(s) + " " + Int(k, 2, true) + Sep(s) + " " + Pad(Quantity(units, type, shift), 10) + " " +
                    Sep(s) + " " + Pad(Quantity(units, 2, d.w * d.vf), 10) + " " + Sep(s) + " " +
                    Pad(Quantity(units, 3, d.a * d.af), 10) + " " + Sep(s);
  if (d.scaled)
    row += " " + Pad(Quantity(units, type, shift / d.m), 10) + " " + Sep(s) + " " +
           Pad(Quantity(units, 2, d.w * d.vf / d.mv), 10) + " " + Sep(s) + " " +
           Pad(Quantity(units, 3, d.a * d.af / d.ma), 10) + " " + Sep(s);
  return row;
}

// The screen table's top and closing border.
std::string KinDiagramPanelBorder(const KinDiagram& d) {
  return " +" + Dashes(42) + "+" + (d.scaled ? Dashes(38) + "|" : std::string());
}

}  // namespace

bool WriteKinDiagramTable(std::FILE* file, const Z_v& set, const TableRow& row, const ED_IZM& units,
                          const Vector* table, char s) {
  const int k = row.k, n = row.n;
  const double t = row.t;
  if (!file) return false;
  const KinDiagram d = KinDiagramOf(set, n, t, units, table);
  std::string out;
  if (k == 0) {
    out += KinDiagramWarning(d, n, t);
    if (d.linear)
      out += " Lo = " + Pad(Quantity(units, 0, d.r0), 12) + "  " + LengthUnitText(units) + "  \n";
    else
      out += " Ao = " + Pad(Quantity(units, d.c, d.r0), 12) + "  " + AngleUnitText(units) + "  \n";
    if (d.scaled) {
      if (d.linear)
        out += "   M_l=" + G(d.m) + " " + LengthUnitText(units) + "/мм, M_v=" + G(d.mv) + " (" +
               VelocityUnitText(units) + ")/мм, M_w=" + G(d.ma) + " (" + AccelerationUnitText(units) + ")/мм\n";
      else
        out += "   M_a=" + G(d.m) + " " + AngleUnitText(units) + "/мм, M_q=" + G(d.mv) + " (" +
               AngularVelocityUnitText(units) + ")/мм, M_e=" + G(d.ma) + " (" + AngularAccelerationUnitText(units) +
               ")/мм\n";
    }
    const std::string extra = d.scaled ? Dashes(29) + "|" : std::string();
    out += "\n +" + Dashes(38) + "+" + extra + "\n";
    if (d.linear) {
      out += " " + Sep(s) + " N " + Sep(s) + " r" + Dashes(1) + "ro," + LengthUnitText(units) + "  " + Sep(s) + " V," +
             VelocityUnitText(units) + "  " + Sep(s) + "  W," + AccelerationUnitText(units) + "   " + Sep(s);
      if (d.scaled) out += "    S*,мм  " + Sep(s) + " V*,мм " + Sep(s) + " A*,мм   " + Sep(s);
    } else {
      out += " " + Sep(s) + " N " + Sep(s) + " A" + Dashes(1) + "Ao," + AngleUnitText(units) + "  " + Sep(s) + " Q," +
             AngularVelocityUnitText(units) + " " + Sep(s) + " E," + AngularAccelerationUnitText(units) + "  " + Sep(s);
      if (d.scaled) out += "    F*,мм  " + Sep(s) + " Q*,мм  " + Sep(s) + " E*,мм   " + Sep(s);
    }
    out += "\n";
    out += " |" + Dashes(3) + "|" + Dashes(34) + "|" + extra + "\n";
  }
  out += KinDiagramRow(d, k, units, s) + "\n";
  if (k == n - 1) out += " +" + Dashes(38) + "+" + (d.scaled ? Dashes(29) + "|" : std::string()) + "\n";
  return WriteReportText(file, out);
}

void WriteKinDiagramTableToPanel(const Z_v& set, const TableRow& row, const ED_IZM& units, int language,
                                 const Vector* table, char s, std::vector<std::string>& lines) {
  const int k = row.k, n = row.n;
  const double t = row.t;
  if (k < 0) return;
  const KinDiagram d = KinDiagramOf(set, n, t, units, table);
  if (k == 0) {
    PutLine(lines, 0, KinDiagramWarning(d, n, t));
    if (d.linear)
      PutLine(lines, 1, " ro = " + Pad(Quantity(units, 0, d.r0), 12) + "  " + LengthUnitName(units, language) + "  ");
    else
      PutLine(lines, 1, " αo = " + Pad(Quantity(units, d.c, d.r0), 12) + "  " + AngleUnitName(units, language) + "  ");
    std::string scales;
    if (d.scaled && d.linear)
      scales = "   M_r=" + G(d.m) + " " + LengthUnitName(units, language) + "/мм, M_v=" + G(d.mv) + " (" +
               VelocityUnitName(units, language) + ")/мм, M_w=" + G(d.ma) + " (" +
               AccelerationUnitName(units, language) + ")/мм";
    else if (d.scaled)
      scales = "   M_α=" + G(d.m) + " " + AngleUnitName(units, language) + "/мм, M_ω=" + G(d.mv) + " (" +
               AngularVelocityUnitName(units, language) + ")/мм, M_Ɛ=" + G(d.ma) + " (" +
               AngularAccelerationUnitName(units, language) + ")/мм";
    PutLine(lines, 2, scales);
    PutLine(lines, 3, KinDiagramPanelBorder(d));
    std::string titles;
    if (d.linear) {
      titles = " " + Sep(s) + " N " + Sep(s) + "  r" + Dashes(1) + "ro," + LengthUnitName(units, language) + "   " +
               Sep(s) + "   V," + VelocityUnitName(units, language) + "    " + Sep(s) + "   W," +
               AccelerationUnitName(units, language) + "  " + Sep(s);
      if (d.scaled) titles += "    S*,мм   " + Sep(s) + "    V*,мм   " + Sep(s) + "    W*,мм   " + Sep(s);
    } else {
      titles = " " + Sep(s) + " N " + Sep(s) + " α" + Dashes(1) + "αo," + AngleUnitName(units, language) + "  " +
               Sep(s) + "   ω," + AngularVelocityUnitName(units, language) + "  " + Sep(s) + "  Ɛ," +
               AngularAccelerationUnitName(units, language) + " " + Sep(s);
      if (d.scaled) titles += "    α*,мм   " + Sep(s) + "    ω*,мм   " + Sep(s) + "    Ɛ*,мм   " + Sep(s);
    }
    PutLine(lines, 4, titles);
    PutLine(lines, 5, " |" + Dashes(3) + "|" + Dashes(38) + "|" + (d.scaled ? Dashes(38) + "|" : std::string()));
  }
  PutLine(lines, 6 + static_cast<std::size_t>(k), KinDiagramRow(d, k, units, s));
  if (k == n - 1) PutLine(lines, 6 + static_cast<std::size_t>(n), KinDiagramPanelBorder(d));
}

// ---- dynamic indicators ---------------------------------------------------------------------

std::vector<std::string> DynIndicatorLines(const Dinam_2& set, const ED_IZM& units, const std::string& stall) {
  const Graf_Dinam_2& r = set.Indicators;
  const double resist = r.ResistLoad, above = r.AreaAbove, below = r.AreaBelow, mean = r.MeanSpeed;
  const double steady = r.SteadySpeed, flywheel = r.FlywheelInertia;
  const double power = std::fabs(resist * mean);
  const bool stalls = !stall.empty();
  std::vector<std::string> lines;
  lines.push_back("     << Динамические показатели >>    ");
  lines.push_back(" Компрессор:");
  if (r.Component != 0) {
    lines.push_back("   Момент полезн.сопротивления: " + G(resist * MomentUnitFactor(units), 12, 6, true) + " " +
                    MomentUnitText(units) + " ");
    lines.push_back("   Площадь над осью абсцисс:    " + G(above, 12, 6, true) + " ");
    lines.push_back("   Площадь под осью абсцисс:    " + G(below, 12, 6, true) + " ");
    if (!stalls) lines.push_back("   Мощность компрессора:        " + G(power, 12, 6, true) + " Вт");
    lines.push_back(" Двигатель:");
    if (!stalls) {
      lines.push_back("   Скорость установ. движения:  " + G(steady * AngularVelocityUnitFactor(units), 12, 6, true) +
                      " " + AngularVelocityUnitText(units) + " ");
      lines.push_back("   Мощность двигателя:          " + G(power, 12, 6, true) + " Вт");
    }
  } else {
    lines.push_back("   Сила полезн.сопротивления:   " + G(resist * ForceUnitFactor(units), 12, 6, true) + " " +
                    ForceUnitText(units) + " ");
    if (!stalls) lines.push_back("   Мощность компрессора:        " + G(power, 12, 6, true) + " Вт");
    lines.push_back(" Двигатель:");
    if (!stalls) {
      lines.push_back("   Скорость установившегося движения: " + G(steady * VelocityUnitFactor(units), 12, 6, true) +
                      " " + VelocityUnitText(units) + " ");
      lines.push_back("   Мощность двигателя:                " + G(power, 12, 6, true) + " Вт");
    }
  }
  // A mechanism that stalls has no steady speed, and so no power at it and no flywheel.
  if (stalls) {
    lines.push_back("   " + stall);
    return lines;
  }
  lines.push_back(" Маховик ");
  lines.push_back("   Момент инерции маховика:     " + G(flywheel * InertiaUnitFactor(units), 12, 6, true) + " " +
                  InertiaUnitText(units) + " ");
  return lines;
}

bool WriteDynIndicators(std::FILE* file, const Dinam_2& set, const ED_IZM& units, const std::string& stall) {
  if (!file) return false;
  std::string out;
  for (const std::string& line : DynIndicatorLines(set, units, stall)) out += "\n" + line;
  return WriteReportText(file, out);
}

void WriteDynIndicatorsToPanel(const Dinam_2& set, const ED_IZM& units, const std::string& stall,
                               std::vector<std::string>& lines) {
  std::vector<std::string> own = DynIndicatorLines(set, units, stall);
  for (std::size_t i = 0; i < own.size(); ++i) PutLine(lines, i, std::move(own[i]));
}
