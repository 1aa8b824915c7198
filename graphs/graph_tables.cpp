/*
 * Writes the report tables of the graph sets, one position per call: the call with k = 0 puts the
 * heading before its row and the call with k = n - 1 adds the closing rule, so a caller goes
 * through the positions in order. Each writer composes its text in UTF-8 and hands it to
 * WriteReportText, which converts and writes it. The dynamic indicators have no positions; one
 * list of lines serves both the file and the panel. Nothing is remembered between calls.
 */
#include "graphs/graph_tables.h"

#include <cmath>
#include <string_view>

#include "graphs/graph_kinds.h"
#include "graphs/plot_kit.h"
#include "model/cp1251.h"
#include "model/param_codes.h"

namespace {

const std::string kDash = "—";  // em dash: 0x97 in Windows-1251

std::string Dashes(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += kDash;
  return s;
}

// Characters of a UTF-8 text (its width in the 8-bit file).
std::size_t Chars(std::string_view s) {
  // Counts the bytes that start a character and passes over the continuation bytes, 10xxxxxx:
  // "Nпол" has 7 bytes but 4 characters.
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// "%Ns" / "%-Ns".
std::string Pad(const std::string& text, int width, bool left = false) {
  // The width is measured in characters, since padding by bytes would leave Cyrillic and Greek
  // texts short once they are one byte per character in the file. A text already wide enough is
  // returned whole, never cut.
  const std::size_t n = Chars(text);
  if (width <= 0 || n >= static_cast<std::size_t>(width)) return text;
  const std::string pad(static_cast<std::size_t>(width) - n, ' ');
  return left ? text + pad : pad + text;
}

std::string Int(int value, int width, bool left = false) { return Pad(std::to_string(value), width, left); }

// "%W.Pg" in the C locale; a value without a finite number prints as 0.
std::string G(double value, int width, int precision, bool left = false) {
  return FormatTickLabel(std::isfinite(value) ? value : 0.0, width, precision, left);
}
std::string G(double value) { return G(value, 0, 6); }

// Text of a value with the digits of its quantity, "." as the point; "-" when it has none.
std::string Quantity(const ED_IZM& units, int type, double value) {
  // A missing value shows as "-" here, while G prints it as 0; the choice of helper decides what a
  // reader sees for a value that could not be computed.
  return std::isfinite(value) ? FormatByQuantity(units, type, value, '.') : std::string("-");
}

std::string Sep(char s) { return std::string(1, s); }

// One letter for the head of a dependency column: the first letter of the quantity's
// designation, its Greek letters written as their Latin counterparts of the report.
std::string HeadLetter(int tableFlag, int code, int component) {
  std::string title = PlotParamTitle(tableFlag, code, component);
  std::size_t i = title.find_first_not_of(' ');
  // A title that is empty or all blanks gives a blank, so the heading keeps its width.
  if (i == std::string::npos) return " ";
  title = title.substr(i);
  static const std::pair<std::string_view, std::string_view> kLatin[] = {
      {"α", "a"}, {"β", "b"}, {"ω", "w"}, {"Ɛ", "e"}, {"№", "N"}};
  // Must come before the one-byte cut below: the Greek letters take two bytes each in UTF-8 and
  // "№" three, so substr(0, 1) would leave a broken character. A title " ω" gives "w".
  for (const auto& [greek, latin] : kLatin)
    if (title.compare(0, greek.size(), greek) == 0) return std::string(latin);
  return title.substr(0, 1);
}

// The format type of a dependency value by its quantity code and component.
int DependencyType(int code, int component) {
  // Component 0 of a parameter or an end coordinate is formatted as type 0 and its other
  // components as type 1. Time, the position number and unlisted codes get -1.
  switch (code) {
    case GrafCodeTime:
    case GrafCodePosition: return -1;
    case GrafCodeParameter: return component == 0 ? 0 : 1;
    case GrafCodeVelocity: return 1;
    case GrafCodeAcceleration: return 2;
    case GrafCodeEndCoordinate: return component == 0 ? 0 : 1;
    case GrafCodeEndDistance: return 0;
    default: return -1;
  }
}

}  // namespace

// Callers write a bare "\n" and the carriage return is added here. The file should be open in
// binary mode, as text mode on Windows would add a second one. Returns false for a null file or a
// short write.
bool WriteReportText(std::FILE* file, const std::string& utf8) {
  if (!file) return false;
  std::string text;
  text.reserve(utf8.size() + 16);
  for (char c : utf8) {
    if (c == '\n') text += '\r';
    text += c;
  }
  // Converted after the line ends are in place; success is judged by the length of the converted
  // bytes, which differs from that of the UTF-8 text.
  const std::string bytes = Utf8ToCp1251(text);
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// ---- dependencies ---------------------------------------------------------------------------

bool WriteDependencyTable(std::FILE* file, const ZAV& set, int tableFlag, int k, int n, double t,
                          const ED_IZM& units, const CurveSources& sources, char s) {
  if (!file) return false;
  const int curves = GraphCurveCount(set);
  std::string out;
  // With a single position (n = 1) the same call writes heading, row and closing rule.
  if (k == 0) {
    out += "\n" + Dashes(6);
    for (int i = 0; i < curves; ++i) out += Dashes(31);
    out += "¬";
    out += "\n" + Sep(s) + " Nпол";
    for (int i = 0; i < curves; ++i) {
      const Graf& g = set.Curves[i];
      const int cx = PlotParamCode(tableFlag, g.XCode, g.XComponent);
      const int cy = PlotParamCode(tableFlag, g.YCode, g.YComponent);
      // Letter and vector number take 2 + 3 characters, the same five as "N pol", which stands in
      // for a code of 0. The heading of a curve is thus 1 + 11 + 5 + 3 + 5 + 6 = 31 characters,
      // the 31 dashes of the rules; change them together.
      const std::string x = cx != 0 ? Pad(HeadLetter(tableFlag, g.XCode, g.XComponent), 2) + Int(g.XVector, 3, true)
                                    : std::string("N pol");
      const std::string y = cy != 0 ? Pad(HeadLetter(tableFlag, g.YCode, g.YComponent), 2) + Int(g.YVector, 3, true)
                                    : std::string("N pol");
      out += Sep(s) + "           " + x + " — " + y + "      ";
    }
    out += Sep(s);
    out += "\n+" + Dashes(5);
    for (int i = 0; i < curves; ++i) out += Dashes(31);
    out += "+";
  }
  out += "\n" + Sep(s) + " " + Int(k, 3) + " ";
  for (int i = 0; i < curves; ++i) {
    Graf g = set.Curves[i];  // the table computes on a copy: the graph's own points stay
    // ComputeCurvePoint leaves its result in the copy's current point, in the quantities its X and
    // Y codes name; the two cells below are formatted from there.
    ComputeCurvePoint(g, static_cast<double>(k), t, units, sources);
    const double x = g.CurX, y = g.CurY;
    out += Sep(s) + " " + Pad(Quantity(units, DependencyType(g.XCode, g.XComponent), x), 13) + " " + Sep(s) + " " +
           Pad(Quantity(units, DependencyType(g.YCode, g.YComponent), y), 13) + " ";
  }
  out += Sep(s);
  if (k == n - 1) {
    out += "\n+" + Dashes(4);
    for (int i = 0; i < curves; ++i) out += Dashes(30);
    out += kDash;
  }
  return WriteReportText(file, out);
}

// ---- angle differences ----------------------------------------------------------------------

bool WriteAngleDiffTable(std::FILE* file, const Angle& set, int k, int n, const ED_IZM& units, const Vector* table) {
  if (!file) return false;
  const int curves = GraphCurveCount(set);
  std::string out;
  if (k == 0) {
    out += "\n" + Dashes(5);
    for (int i = 0; i < curves; ++i) out += Dashes(12);
    out += "¬";
    out += "\n|Nпол";
    // Each column is headed by the two vector numbers of its pair and the unit: vectors 3 and 5
    // give "3 - 5" and then the unit text.
    for (int i = 0; i < curves; ++i)
      out += " " + Int(set.Curves[i].XVector, 2, true) + "-" + Int(set.Curves[i].YVector, 2) + "," +
             AngleUnitText(units) + " ";
    out += "|";
    out += "\n+" + Dashes(4);
    for (int i = 0; i < curves; ++i) out += Dashes(12);
    out += "+";
  }
  out += "\n| " + Int(k, 2) + " ";
  // The angle is scaled to the displayed unit and printed with 4 significant digits. Two blanks, 8
  // characters and two blanks make the 12 of the rules, and an angle that is not finite prints as
  // 0.
  for (int i = 0; i < curves; ++i)
    out += "  " + G(CurvePairAngle(set.Curves[i], table) * AngleUnitFactor(units), 8, 4) + "  ";
  out += "|";
  if (k == n - 1) {
    out += "\nL" + Dashes(4);
    for (int i = 0; i < curves; ++i) out += Dashes(12);
    out += kDash;
  }
  return WriteReportText(file, out);
}

// ---- kinematic diagrams ---------------------------------------------------------------------

bool WriteKinDiagramTable(std::FILE* file, const Z_v& set, int k, int n, double t, const ED_IZM& units,
                          const Vector* table, char s) {
  if (!file) return false;
  const int v = set.ParamVector;
  // A component out of range falls back to 0 and so is treated as linear; this also keeps the
  // index into Value, Rate and Accel within bounds.
  const int c = set.ParamComponent >= 0 && set.ParamComponent <= CurveComponentMax ? set.ParamComponent : 0;
  const bool linear = c == 0;
  double x = 0, w = 0, a = 0;
  // Without a table or with a vector number out of range the values stay 0, and the row is still
  // written so that the table keeps one row per position.
  if (table && v >= CurveVectorMin && v <= CurveVectorMax) {
    x = table[v].Value[c];
    w = table[v].Rate[c];
    a = table[v].Accel[c];
  }
  const double m = set.TableScale, r0 = set.R0;
  // Decides whether the scale line and the three columns in millimetres exist. Heading, rows and
  // closing rule all test it, so they agree on the width, and the divisions by m below are reached
  // only when it holds.
  const bool scaled = m > 1e-6;
  const double lf = linear ? LengthUnitFactor(units) : AngleUnitFactor(units);
  const double vf = linear ? VelocityUnitFactor(units) : AngularVelocityUnitFactor(units);
  const double af = linear ? AccelerationUnitFactor(units) : AngularAccelerationUnitFactor(units);
  // Graphic scales: displayed units per millimetre of the drawing; a cycle of no time or no
  // positions is taken as one second of one step, so that every scale stays finite.
  double time = t;
  const int steps = n > 0 ? n : 1;
  if (time < 1e-11) time = 1;
  // The length scale is divided by the time of one step, once for the velocity and twice for the
  // acceleration: m = 2 over 1 second in 10 steps gives 20 and 200.
  double mv = m / (time / steps), ma = mv / (time / steps);
  // m is in displayed units, so it is divided by the length or angle factor and multiplied by the
  // velocity one. With factors 1000 and 1 the 20 becomes 0.02.
  mv = mv / lf * vf;
  ma = ma / vf * af;
  std::string out;
  // The notes on a zero time or count appear once, ahead of the heading, and only when a scale is
  // set, since they concern the scales alone.
  if (k == 0 && m >= 1e-6) {
    if (t < 1e-7)
      out += "Время работы равно нулю ";
    else if (n == 0)
      out += "Число положений равно нулю ";
  }
  if (k == 0) {
    if (linear)
      out += " Lo = " + Pad(Quantity(units, 0, r0), 12) + "  " + LengthUnitText(units) + "  \n";
    else
      out += " Ao = " + Pad(Quantity(units, c, r0), 12) + "  " + AngleUnitText(units) + "  \n";
    if (scaled) {
      if (linear)
        out += "   M_l=" + G(m) + " " + LengthUnitText(units) + "/мм, M_v=" + G(mv) + " (" + VelocityUnitText(units) +
               ")/мм, M_w=" + G(ma) + " (" + AccelerationUnitText(units) + ")/мм\n";
      else
        out += "   M_a=" + G(m) + " " + AngleUnitText(units) + "/мм, M_q=" + G(mv) + " (" +
               AngularVelocityUnitText(units) + ")/мм, M_e=" + G(ma) + " (" + AngularAccelerationUnitText(units) +
               ")/мм\n";
    }
    // The part of the rule over the scaled columns; it is empty without a scale, so the same
    // expressions draw both widths.
    const std::string extra = scaled ? Dashes(29) + "|" : std::string();
    out += "\n +" + Dashes(38) + "+" + extra + "\n";
    if (linear) {
      out += " " + Sep(s) + " N " + Sep(s) + " r" + kDash + "ro," + LengthUnitText(units) + "  " + Sep(s) + " V," +
             VelocityUnitText(units) + "  " + Sep(s) + "  W," + AccelerationUnitText(units) + "   " + Sep(s);
      if (scaled) out += "    S*,мм  " + Sep(s) + " V*,мм " + Sep(s) + " A*,мм   " + Sep(s);
    } else {
      out += " " + Sep(s) + " N " + Sep(s) + " A" + kDash + "Ao," + AngleUnitText(units) + "  " + Sep(s) + " Q," +
             AngularVelocityUnitText(units) + " " + Sep(s) + " E," + AngularAccelerationUnitText(units) + "  " + Sep(s);
      if (scaled) out += "    F*,мм  " + Sep(s) + " Q*,мм  " + Sep(s) + " E*,мм   " + Sep(s);
    }
    out += "\n";
    out += " |" + Dashes(3) + "|" + Dashes(34) + "|" + extra + "\n";
  }
  // r0 is already in displayed units, as the heading prints it, so only x is converted: x = 0.25
  // with factor 1000 and r0 = 100 gives 150.
  const double shift = lf * x - r0;
  out += " " + Sep(s) + " " + Int(k, 2, true) + Sep(s) + " " + Pad(Quantity(units, linear ? 0 : 1, shift), 10) + " " +
         Sep(s) + " " + Pad(Quantity(units, 2, w * vf), 10) + " " + Sep(s) + " " + Pad(Quantity(units, 3, a * af), 10) +
         " " + Sep(s);
  // Dividing a displayed value by its scale gives its length on the drawing: a shift of 150 at 2
  // units per millimetre is 75 mm.
  if (scaled)
    // The drawing's millimetres of the displayed values (displacement, velocity and
    // acceleration each in the unit its scale is in).
    out += " " + Pad(Quantity(units, linear ? 0 : 1, shift / m), 10) + " " + Sep(s) + " " +
           Pad(Quantity(units, 2, w * vf / mv), 10) + " " + Sep(s) + " " + Pad(Quantity(units, 3, a * af / ma), 10) +
           " " + Sep(s);
  out += "\n";
  if (k == n - 1) out += " +" + Dashes(38) + "+" + (scaled ? Dashes(29) + "|" : std::string()) + "\n";
  return WriteReportText(file, out);
}

// ---- dynamic indicators ---------------------------------------------------------------------

std::vector<std::string> DynIndicatorLines(const Dinam_2& set, const ED_IZM& units) {
  const Graf_Dinam_2& r = set.Indicators;
  const double resist = r.ResistLoad, above = r.AreaAbove, below = r.AreaBelow, mean = r.MeanSpeed;
  const double steady = r.SteadySpeed, flywheel = r.FlywheelInertia;
  // Taken from the stored load and speed before any unit factor is applied, so the watts stay the
  // same whatever units are displayed. The sign is dropped, and the same figure serves for the
  // compressor and the engine.
  const double power = std::fabs(resist * mean);
  std::vector<std::string> lines;
  lines.push_back("     << Динамические показатели >>    ");
  lines.push_back(" Компрессор:");
  // A component other than 0 means rotation: a moment, an angular speed and the two areas are
  // listed. Component 0 lists a force and a linear speed without areas, so the list has 9 lines
  // instead of 11.
  if (r.Component != 0) {
    lines.push_back("   Момент полезн.сопротивления: " + G(resist * MomentUnitFactor(units), 12, 6, true) + " " +
                    MomentUnitText(units) + " ");
    lines.push_back("   Площадь над осью абсцисс:    " + G(above, 12, 6, true) + " ");
    lines.push_back("   Площадь под осью абсцисс:    " + G(below, 12, 6, true) + " ");
    lines.push_back("   Мощность компрессора:        " + G(power, 12, 6, true) + " Вт");
    lines.push_back(" Двигатель:");
    lines.push_back("   Скорость установ. движения:  " + G(steady * AngularVelocityUnitFactor(units), 12, 6, true) + " " +
                    AngularVelocityUnitText(units) + " ");
    lines.push_back("   Мощность двигателя:          " + G(power, 12, 6, true) + " Вт");
  } else {
    lines.push_back("   Сила полезн.сопротивления:   " + G(resist * ForceUnitFactor(units), 12, 6, true) + " " +
                    ForceUnitText(units) + " ");
    lines.push_back("   Мощность компрессора:        " + G(power, 12, 6, true) + " Вт");
    lines.push_back(" Двигатель:");
    lines.push_back("   Скорость установившегося движения: " + G(steady * VelocityUnitFactor(units), 12, 6, true) +
                    " " + VelocityUnitText(units) + " ");
    lines.push_back("   Мощность двигателя:                " + G(power, 12, 6, true) + " Вт");
  }
  lines.push_back(" Маховик ");
  lines.push_back("   Момент инерции маховика:     " + G(flywheel * InertiaUnitFactor(units), 12, 6, true) + " " +
                  InertiaUnitText(units) + " ");
  return lines;
}

bool WriteDynIndicators(std::FILE* file, const Dinam_2& set, const ED_IZM& units) {
  if (!file) return false;
  std::string out;
  // The line break goes before each line, so the block starts on a new line whatever was written
  // earlier, and its last line is left open for the next writer.
  for (const std::string& line : DynIndicatorLines(set, units)) out += "\n" + line;
  return WriteReportText(file, out);
}

void WriteDynIndicatorsToPanel(const Dinam_2& set, const ED_IZM& units, std::vector<std::string>& lines) {
  const std::vector<std::string> own = DynIndicatorLines(set, units);
  // The list is only ever lengthened: with 20 rows present and 11 lines to write, rows 11 to 19
  // keep their text.
  if (lines.size() < own.size()) lines.resize(own.size());
  for (std::size_t i = 0; i < own.size(); ++i) lines[i] = own[i];
}
