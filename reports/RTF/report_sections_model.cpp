// Report data of the vector model and the loads: the parametric and calculation formula, the
// links between vector parameters, the mass characteristics and the force and moment
// records with their tables. These writers only read the model: no position is solved.
#include <algorithm>

#include "model/clamp_count.h"
#include "model/cp1251.h"
#include "model/labels.h"
#include "model/model_document.h"
#include "model/series.h"
#include "model/units.h"
#include "reports/RTF/report_sections_detail.h"

using report_detail::ContourAt;
using report_detail::ReportRun;

namespace rtf_sections {

void Put(ReportDataRun& run, std::string_view utf8) { AppendUtf8AsCp1251(run.out, utf8); }

// The merge takes one text line as one record, so the text passed in must hold no line break of
// its own.
void Line(ReportDataRun& run, std::string_view utf8) {
  Put(run, utf8);
  run.out += "\r\n";
}

// Numbers run down the left half and then down the right one. With n = 5 there are 3 rows: 0 and
// 3, 1 and 4, then 2 alone. With n = 0 nothing is written.
void TwoColumnTable(ReportDataRun& run, int block, int n, const char* valueFormat,
                    const std::function<std::string(int)>& value) {
  const int rows = (n + 1) / 2;
  // The caller's format is spliced in behind the block and key; it must take exactly one string,
  // because value() returns text.
  const std::string cell = std::string("|%d:p%d:") + valueFormat;
  for (int i = 0; i < rows; ++i) {
    std::string line = CFormat("|%d:p1:%-3d", block, i) + CFormat(cell, block, 2, value(i));
    // An odd n leaves the last right-hand pair without a position: for n = 5 and i = 2, 2 + 3 is
    // not below 5, so both cells get a blank.
    if (i + rows < n)
      line += CFormat("|%d:p3:%-3d", block, i + rows) + CFormat(cell, block, 4, value(i + rows));
    else
      line += CFormat("|%d:p3: |%d:p4: ", block, block);
    Line(run, line);
  }
}

// The series is not const because the record is read into it: CurY holds the value for p only
// after ArgRecRead succeeds. A failed read gives empty text, which leaves the table cell empty.
std::string SeriesValue(ReportDataRun& run, Arg& series, int p, double factor, int type) {
  const ED_IZM& u = run.doc.Model.Units;
  if (!ArgRecRead(run.doc.Series(), series, p)) return {};
  return FormatByQuantity(u, type, series.Curve.CurY * factor, '.');
}

}  // namespace rtf_sections

using rtf_sections::Graphs;
using rtf_sections::Line;
using rtf_sections::LineF;
using rtf_sections::SeriesValue;
using rtf_sections::Symbol;
using rtf_sections::Tables;
using rtf_sections::TwoColumnTable;

// Conversion comes first so that the tests below see one byte per character. Backslash and braces
// are RTF syntax and "|" starts an item of a data line, so these four become hex escapes: "a|b"
// gives "a\'7cb". The merge leaves backslashes in ordinary values alone, so the escapes reach the
// report intact.
std::string ReportUserText(const std::string& utf8) {
  std::string out;
  for (const char byte : Utf8ToCp1251(utf8)) {
    // Where char is signed, Cyrillic bytes are negative and would be dropped by the test for
    // control bytes without this cast.
    const auto c = static_cast<unsigned char>(byte);
    if (c < 32) continue;
    switch (c) {
      case '\\':
        out += "\\'5c";
        break;
      case '{':
        out += "\\'7b";
        break;
      case '}':
        out += "\\'7d";
        break;
      case '|':
        out += "\\'7c";
        break;
      default:
        out += byte;
    }
  }
  return out;
}

namespace {

// The letter of a parameter kind: "L" length, "a" alpha, "b" beta, "_" none.
std::string SymbolParamLetter(int kind) {
  static const char letters[] = "Lab_";
  return std::string(1, kind >= 0 && kind <= 3 ? letters[kind] : '_');
}

// A parameter letter in the Symbol font for the angles, plain for the length.
std::string ParamItem(int kind) { return kind > 0 ? Symbol(SymbolParamLetter(kind)) : SymbolParamLetter(kind); }

// The three characters of a link type's name.
std::string LinkTypeName(int type) {
  // Each name takes exactly three characters, padded with blanks, so type 5 starts at offset 15
  // ("i= ") and type 8 at 24 ("sim"). A new name must keep that width.
  static const char names[] = "+  -  *  /  ^  i= addremsim";
  return type >= 0 && type <= 8 ? std::string(names + 3 * type, 3) : std::string(3, ' ');
}

const CONTUR* OrderedContour(const MODEL& m, int i) { return ContourAt(m, i); }

// The links of the parameters of contour c's vectors: the arguments that drive each
// parameter, then the parameter's link to another vector's parameter.
void VectorLinkLines(ReportDataRun& run, const CONTUR& c) {
  const MODEL& m = run.doc.Model;
  const Vector* vt = run.doc.VectorTable();
  const ED_IZM& u = m.Units;
  // Parameter 0 is the length and the others are angles; the second angle exists only in a spatial
  // model.
  const int params = m.Tip_Mod ? 3 : 2;
  for (int j = 0; j < ClampCount(c.VectorCount, kContourVectorMax); ++j) {
    const int v = c.Vectors[j];
    if (!InVectorTable(v)) continue;
    const Vector& vec = vt[v];
    for (int i = 0; i < params; ++i) {
      const std::string letter = "|9:TipVectSv:" + (i == 0 ? SymbolParamLetter(0) : Symbol(SymbolParamLetter(i)));
      // Arguments are numbered from 1 in the report, hence g - 1 for the array. Each argument that
      // drives this parameter gets its own line.
      for (int g = 1; g <= ClampCount(m.ArgCount, kModelArgCount); ++g) {
        const Arg& a = m.Args[g - 1];
        if (a.VectorNo == v && a.ParamKind == i)
          Line(run, letter + CFormat("|9:NumbVectSv:%-3d|9:TipVectSv0:%3d-й аргумент модели ", v, g));
      }
      // A source outside 0..2 means that the parameter has no link, so only its argument lines, if
      // there are any, are written.
      const int source = vec.LinkSourceParam[i];
      if (source < 0 || source >= 3) continue;
      // Unit and format follow the driven parameter i, not the source parameter.
      const double factor = i == 0 ? LengthUnitFactor(u) : AngleUnitFactor(u);
      const int format = i == 0 ? 0 : 1;
      const int type = vec.LinkType[i];
      const std::string name = LinkTypeName(type);
      std::string line = letter + CFormat("|9:NumbVectSv:%-3d", v) + "|9:TipVectSv0:" + ParamItem(source);
      if (type >= 0 && type <= 4) {
        // A negative term of a sum or a difference reads with the opposite sign: "α3 – 20.00".
        const LinkTerm term = LinkTermOf(type, FormatByQuantity(u, format, vec.LinkCoef[i] * factor, '.'), "–");
        line += CFormat("|9:NumbVectSv0:%-3d|9:TipSv:%s |9:DeltaSv:%s ", vec.LinkSource[i], term.op, term.value);
      } else if (type == 5) {
        // The coefficient is printed as stored, without the unit factor, and the name is cut to
        // "i=" to lose its padding blank.
        line += CFormat("|9:NumbVectSv0:%-3d|9:TipSv:(%s%s)|9:DeltaSv: ", vec.LinkSource[i], name.substr(0, 2),
                        FormatByQuantity(u, format, vec.LinkCoef[i], '.'));
      } else {
        line += CFormat("|9:NumbVectSv0:%-3d|9:TipSv:(%s%s)|9:DeltaSv: ", vec.LinkSource[i], name,
                        FormatByQuantity(u, format, vec.LinkCoef[i] * factor, '.'));
      }
      Line(run, line);
    }
  }
}

// The contour's line of block 8: its vectors, its solver and the parameters it solves for.
std::string ContourLine(const CONTUR& c, int number) {
  std::string line = CFormat("|8:NumbContur:%-2d|8:NumbVectContur:%-2d", number, c.VectorCount);
  line += "|8:ListVectContur:(";
  // Vector numbers are two wide and parted by commas: 1, 2 and 12 read "( 1, 2,12)".
  for (int j = 0; j < ClampCount(c.VectorCount, kContourVectorMax); ++j)
    line += (j ? "," : "") + CFormat("%2d", c.Vectors[j]);
  line += ")";
  const int t = c.TypeCode;
  // Codes from 11 up are spatial solvers numbered from 1 again: code 12 prints as "Пр2", code 3 as
  // "Пл3".
  const bool spatial = t >= 11;
  line += spatial ? CFormat("|8:Modul:Пр%-2d", t - 10) : CFormat("|8:Modul:Пл%-2d", t);
  const int* kind = c.UnknownKind;
  const int* vec = c.UnknownVector;
  line += "|8:TipFunction1:" + ParamItem(kind[0]) + CFormat("|8:VectorFunction1:%-2d", vec[0]);
  line += "|8:TipFunction2:, " + ParamItem(kind[1]) + CFormat("|8:VectorFunction2:%-2d", vec[1]);
  // A planar contour sends no third unknown; the merge then removes any placeholder for it that is
  // left in the block.
  if (spatial)
    line += (kind[2] > 0 ? "|8:TipFunction3:, " + Symbol(SymbolParamLetter(kind[2]))
                         : "|8:TipFunction3:" + SymbolParamLetter(kind[2])) +
            CFormat("|8:VectorFunction3:%-2d", vec[2]);
  line += c.VariantCode != 0 ? CFormat("|8:VariantContur:%-2d", c.VariantCode) : std::string("|8:VariantContur:0");
  return line;
}

// Writes the origin of the contour, then its start point, a line of units and one row per vector:
// blocks 11, 13 and 15 for a planar model, 12, 14 and 16 for a spatial one.
void ContourStartAndVectors(ReportDataRun& run, const CONTUR& c) {
  const MODEL& m = run.doc.Model;
  const ED_IZM& u = m.Units;
  const Vector* vt = run.doc.VectorTable();
  const std::string& lu = LengthUnitText(u);
  const std::string& au = AngleUnitText(u);
  Line(run, c.StartMode != 0 ? CFormat("|10:Vect000: от %3d-го вектора ", c.StartVector) : std::string("|10:Vect000:"));
  auto len = [&](double v) { return FormatByQuantity(u, 0, v * LengthUnitFactor(u), '.'); };
  auto ang = [&](double v) { return FormatByQuantity(u, 1, v * AngleUnitFactor(u), '.'); };
  if (m.Tip_Mod) {
    // The merge fills all places of a key in the block from the line's first item of that key, so
    // repeated unit items must carry the same text.
    LineF(run, "|12:XV:%10s|12:LEdIzm:%s|12:YV:%10s|12:LEdIzm:%s|12:ZV:%10s|12:LEdIzm:%s", len(c.Start[0]), lu,
          len(c.Start[1]), lu, len(c.Start[2]), lu);
    LineF(run, "|14:LEdIzm:%s|14:AEdIzm:%s|14:AEdIzm:%s", lu, au, au);
  } else {
    LineF(run, "|11:XV:%s|11:LEdIzm:%s|11:YV:%s|11:LEdIzm:%s", len(c.Start[0]), lu, len(c.Start[1]), lu);
    LineF(run, "|13:LEdIzm:%s|13:AEdIzm:%s", lu, au);
  }
  for (int j = 0; j < ClampCount(c.VectorCount, kContourVectorMax); ++j) {
    const int v = c.Vectors[j];
    if (!InVectorTable(v)) continue;
    const Vector& vec = vt[v];
    if (m.Tip_Mod)
      LineF(run, "|16:p1:%2d|16:p2:%s|16:p3:%s|16:p4:%s", v, len(vec.Value[0]), ang(vec.Value[1]), ang(vec.Value[2]));
    else
      LineF(run, "|15:p1:%2d|15:p2:%s|15:p3:%s", v, len(vec.Value[0]), ang(vec.Value[1]));
  }
}

}  // namespace

// Mode 0 gives just the general picture, or a blank item when only tables are wanted. Any other
// mode goes through the contours in their stored order.
void WriteModelFormulaData(ReportDataRun& run, int mode) {
  if (mode == 0) {
    if (Graphs(run))
      Line(run, "|94:VM_VELT1:VM_VELT.bmp");
    else if (Tables(run))
      Line(run, "|6:p5: ");
    return;
  }
  const MODEL& m = run.doc.Model;
  if (Tables(run)) {
    Line(run, "|7:p6: ");
    // Block 0 adds no row but fills a document key. If that key is not yet pending, the merge
    // first moves the template on to the next block marker after it.
    Line(run, "|0:DelimiterOfLevels:   ");
  }
  for (int i = 0; i < ClampCount(m.ContourCount, kModelContourCount); ++i) {
    const CONTUR* c = OrderedContour(m, i);
    if (!c) continue;
    if (Tables(run)) {
      Line(run, ContourLine(*c, m.ContourOrder[i]));
      Line(run, "|0:DelimiterOfLevels:   ");
      VectorLinkLines(run, *c);
    } else if (Graphs(run)) {
      Line(run, "|94:VM_VELT1:VM_VELT.bmp");
    }
    // Written whether or not graphs or tables are chosen.
    ContourStartAndVectors(run, *c);
  }
}

void WriteMassData(ReportDataRun& run) {
  ReportRun r(run.doc, run.ctx, "|");
  const ED_IZM& u = r.m.Units;
  const bool spatial = r.m.Tip_Mod != 0;
  Line(run, "|17:p0: ");
  const double jf = InertiaUnitFactor(u), mf = MassUnitFactor(u), lf = LengthUnitFactor(u), af = AngleUnitFactor(u);
  for (int k = 0; k < r.activeCount; ++k) {
    const int v = r.active[k];
    if (!InVectorTable(v)) continue;
    const Mass& mass = r.vt[v].MassProps;
    // The six inertia values are stored in the order X, Y, Z, XY, YZ, ZX.
    LineF(run,
          "|18:Nvect:%d|18:JEdIzm:%10s|18:JX:%-12.8g|18:JY:%-12.8g|18:JZ:%-12.8g|18:JXY:%-12.8g|18:JYZ:%-12.8g"
          "|18:JZX:%-12.8g",
          v, InertiaUnitText(u), mass.Inertia[0] * jf, mass.Inertia[1] * jf, mass.Inertia[2] * jf, mass.Inertia[3] * jf,
          mass.Inertia[4] * jf, mass.Inertia[5] * jf);
    if (spatial)
      LineF(run, "|20:MEdIzm:%s|20:LEdIzm:%s|20:AEdIzm:%s|20:AEdIzm:%s", MassUnitText(u), LengthUnitText(u),
            AngleUnitText(u), AngleUnitText(u));
    else
      LineF(run, "|19:MEdIzm:%s|19:LEdIzm:%s|19:AEdIzm:%s", MassUnitText(u), LengthUnitText(u), AngleUnitText(u));
    // At most two mass centres are printed, numbered from 1 over arrays that start at 0.
    for (int j = 1; j <= ClampCount(mass.CentreCount, 2); ++j) {
      const double mj = mass.Masses[j - 1] * mf, rj = mass.Radius[j - 1] * lf, aj = mass.Angle1[j - 1] * af;
      if (spatial)
        LineF(run, "|22:p1:%2d|22:p2:%12.8g|22:p3:%12.8g|22:p4:%12.8g|22:p5:%12.8g", j, mj, rj, aj,
              mass.Angle2[j - 1] * af);
      else
        LineF(run, "|21:p1:%2d|21:p2:%12.8g|21:p3:%12.8g|21:p4:%12.8g", j, mj, rj, aj);
    }
  }
}

void WriteForceData(ReportDataRun& run) {
  // Not const, because reading a force's series for the table changes the record's current point.
  MODEL& m = run.doc.Model;
  const ED_IZM& u = m.Units;
  const int n = ClampCount(m.PositionCount, kMaxPositionCount);
  const double af = AngleUnitFactor(u), lf = LengthUnitFactor(u);
  Line(run, "|23:p0: ");
  for (int k = 1; k <= ClampCount(m.Loads.ForceCount, kLoadRecordCount); ++k) {
    Force_1& f = m.Loads.Forces[k - 1];
    const std::string& au = AngleUnitText(u);
    if (m.Tip_Mod)
      LineF(run,
            "|25:FNumb:%d|25:FvNumb:%d|25:Av:%12.7g|25:AEdIzm:%s|25:Bv:%12.7g|25:AEdIzm:%s|25:FkNumb:%-3d"
            "|25:Lr:%12.7g|25:LEdIzm:%s|25:Ar:%12.7g|25:AEdIzm:%s|25:Br:%12.7g|25:AEdIzm1:%s",
            k, f.DirVector, f.AngleA * af, au, f.AngleB * af, au, f.ApplVector, f.PointR * lf, LengthUnitText(u),
            f.PointA * af, au, f.PointB * af, au);
    else
      LineF(run,
            "|24:FNumb:%d|24:FvNumb:%d|24:Av:%12.7g|24:AEdIzm:%s|24:FkNumb:%-3d|24:Lr:%12.7g|24:LEdIzm:%s"
            "|24:Ar:%12.7g|24:AEdIzm:%s",
            k, f.DirVector, f.AngleA * af, au, f.ApplVector, f.PointR * lf, LengthUnitText(u), f.PointA * af, au);
    // Picture and table keys share one line, since two lines of block 26 would make two copies of
    // the block.
    if (Graphs(run) || Tables(run)) {
      std::string line;
      if (Graphs(run)) line += CFormat("|26:ForceI:Force%1d.bmp", k);
      if (Tables(run)) {
        const std::string unit = ForceUnitLabel(u, run.ctx.Settings.Language);
        line += CFormat("|26:FNumb:%d|26:FEdIzm:%s|26:FNumb1:%d|26:FEdIzm1:%s ", k, unit, k, unit);
      }
      Line(run, line);
    }
    if (Tables(run))
      TwoColumnTable(run, 27, n, "%s", [&](int p) { return SeriesValue(run, f, p, ForceUnitFactor(u), 6); });
  }
}

void WriteMomentData(ReportDataRun& run) {
  MODEL& m = run.doc.Model;
  const ED_IZM& u = m.Units;
  const int n = ClampCount(m.PositionCount, kMaxPositionCount);
  Line(run, "|28:p0: ");
  for (int k = 1; k <= ClampCount(m.Loads.MomentCount, kLoadRecordCount); ++k) {
    Moment& moment = m.Loads.Moments[k - 1];
    // PlaneLetters holds two bytes per plane, so plane 1 takes bytes 2 and 3; the clamp keeps the
    // offset within the three pairs.
    const int plane = std::clamp(moment.Plane, 0, 2);
    std::string letters(moment.PlaneLetters + 2 * plane, 2);
    // Zero bytes become blanks so that an unset letter still takes its place in the text.
    std::replace(letters.begin(), letters.end(), '\0', ' ');
    // The letters are stored in CP1251 while line output expects UTF-8 and converts it back, so
    // they must be turned into UTF-8 first.
    letters = Cp1251ToUtf8(letters);
    LineF(run, "|29:MNumb:%d|29:MvNumb:%d|29:Mxyz:%s ", k, moment.ApplVector, letters);
    if (Graphs(run) || Tables(run)) {
      std::string line;
      if (Graphs(run)) line += CFormat("|30:MomentI:Moment%d.bmp", k);
      if (Tables(run)) {
        const std::string unit = MomentUnitLabel(u, run.ctx.Settings.Language);
        line += CFormat("|30:MNumb:%d|30:MEdIzm:%s|30:MNumb1:%d|30:MEdIzm1:%s ", k, unit, k, unit);
      }
      Line(run, line);
    }
    if (Tables(run))
      TwoColumnTable(run, 31, n, "%s", [&](int p) { return SeriesValue(run, moment, p, MomentUnitFactor(u), 6); });
  }
}
