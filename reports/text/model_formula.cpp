// The model's formula in the text report: the contours as boxes, two side by side, with their
// solver, their vectors and (calculation formula) their start points and vector tables, then
// the links of the vectors' parameters.
#include "reports/text/model_formula.h"

#include <algorithm>

#include "model/clamp_count.h"
#include "model/labels.h"
#include "model/units.h"
#include "reports/text/report_format.h"

namespace report_detail {

namespace {

// The sum of a box's 33 columns and the four blanks that the box lines end with; a contour whose
// table has run out is filled up to this width.
constexpr int kBox = 37;  // a contour's box and the blanks after it

// The letter of a parameter in the formula printout: L length, A alpha, B beta, else a blank.
char FormulaParamLetter(int p) { return p == 0 ? 'L' : p == 1 ? 'A' : p == 2 ? 'B' : ' '; }

// Name of a solved or linked parameter on the screen: r, α or β; blank otherwise.
std::string ParamName(int p) { return p >= 0 && p <= 2 ? VectorParamName(p) : " "; }

// Text of a link operation in the file, three characters.
std::string LinkOpText(int t) {
  // An unknown code gives three blanks, not an empty text, because Links reads op[0] to op[2] from
  // the result one by one.
  static const char* const texts[] = {"+  ", "-  ", "*  ", "/  ", "^  ", "i= ", "add", "rem", "sim"};
  return t >= 0 && t < 9 ? texts[t] : "   ";
}

// A negative count gives an empty text. Without the clamp it would turn into a huge size and the
// string constructor would throw; Vectors relies on this when a list is wider than its box.
std::string Blanks(int n) { return std::string(std::max(0, n), ' '); }

// Builds the lines of one formula printout and appends them to out_. Run gathers the contours in
// twos, Pair lays two of them side by side by joining one piece of text from both on a line, and
// Links lists the parameters' ties at the end. The class holds references to the run, its model
// and the output, so an object must not outlive them.
class Formula {
 public:
  // mode 0 gives the parametric formula (boxes only), mode 1 also the start points, vector tables
  // and link expressions. screen selects other wording, parameter names and column widths.
  Formula(ReportRun& r, int mode, bool screen, std::vector<std::string>& out)
      : r_(r), m_(r.m), u_(r.m.Units), mode_(mode), screen_(screen), spatial_(r.m.Tip_Mod != 0), out_(out) {}

  void Run() {
    if (screen_) {
      out_.push_back(mode_ == 0 ? "     ПAPAMETPИЧECKAЯ ФOPMУЛA MOДEЛИ " : "        PACЧETHAЯ  ФOPMУЛA  MOДEЛИ   ");
      out_.push_back("");
    } else {
      out_.push_back(mode_ == 0 ? "      ПAPAMETPИЧECKAЯ ФOPMУЛA MOДEЛИ " : "        PACЧETHAЯ  ФOPMУЛA  MOДEЛИ   ");
    }
    const int count = ClampCount(m_.ContourCount, kModelContourCount);
    std::vector<const CONTUR*> pair;
    std::vector<int> numbers;
    int pairIndex = 0;
    for (int i = 0; i < count; ++i) {
      const CONTUR* c = ContourAt(m_, i);
      if (!c) continue;
      pair.push_back(c);
      // Kept in step with pair, so that Line can hand a contour and its number to the same piece.
      // A missing contour is skipped without leaving a gap: if the second of four is missing, the
      // first and third stand together and the fourth alone.
      numbers.push_back(m_.ContourOrder[i]);
      if (pair.size() == 2) {
        Pair(pair, numbers, pairIndex++);
        pair.clear();
        numbers.clear();
      }
    }
    // With an odd number of contours the last one is printed alone.
    if (!pair.empty()) Pair(pair, numbers, pairIndex++);
    // The last vector table is followed by an empty line.
    if (mode_ == 1 && pairIndex > 0) out_.push_back("");
    // Level 1 (parametric) stops before the link expressions, level 2 prints them.
    Links(mode_ + 1);
  }

 private:
  using Piece = std::string (Formula::*)(const CONTUR&, int) const;

  // Joins one text piece of the contours into a single output line. A piece has no line end and
  // must bring its own trailing blanks, otherwise the contour on the right shifts out of its
  // column.
  void Line(const std::vector<const CONTUR*>& pair, const std::vector<int>& numbers, Piece piece) {
    std::string line;
    for (std::size_t k = 0; k < pair.size(); ++k) line += (this->*piece)(*pair[k], numbers[k]);
    out_.push_back(line);
  }

  std::string Rule(const CONTUR&, int) const { return Repeat(kDash, 33) + "    "; }

  std::string Name(const CONTUR& c, int number) const {
    return CFormat("|           M%-2d= %-2d             |    ", number, c.VectorCount);
  }

  std::string Vectors(const CONTUR& c, int) const {
    // The stored count is limited to the array's size before it is used as an index.
    const int n = ClampCount(c.VectorCount, kContourVectorMax);
    std::string list;
    for (int j = 0; j < n; ++j) {
      if (screen_)
        list += (j ? "," : "") + std::to_string(c.Vectors[j]);
      else
        list += CFormat("%2d", c.Vectors[j]) + (j + 1 < n ? "," : "");
    }
    if (screen_) {
      list = "(" + list + ")";
      // 31 columns lie between the bars. The odd blank goes to the right: "(10,2)" has 6
      // characters, leaving 25, so 12 stand before it and 13 after.
      const int free = 31 - static_cast<int>(list.size());
      return "|" + Blanks(free / 2) + list + Blanks(free - free / 2) + "|    ";
    }
    // A two-digit number and its comma take three columns, so the list is padded in steps of three
    // as if it had ten places. With n = 4, before is 3: 9 blanks, 13 characters of list with
    // brackets and 9 blanks make the 31 inner columns. Above ten vectors there is no padding and
    // the line grows.
    const int before = (10 - n) / 2;
    return "|" + Repeat("   ", std::max(0, before)) + "(" + list + ")" + Repeat("   ", std::max(0, 10 - n - before)) +
           "|    ";
  }

  std::string Solver(const CONTUR& c, int) const {
    const int* kind = c.UnknownKind;
    const int* vec = c.UnknownVector;
    // Type codes below 11 have two unknowns. Those from 11 on have three and are printed less 10,
    // so 12 appears as 2.
    if (c.TypeCode < 11) {
      if (screen_)
        return CFormat("|         PL%-2d (%s%-2d, %s%-2d)       |    ", c.TypeCode, ParamName(kind[0]), vec[0],
                       ParamName(kind[1]), vec[1]);
      return CFormat("|         Пл%-2d ( %1c%-2d %1c%-2d)       |    ", c.TypeCode, (int)FormulaParamLetter(kind[0]),
                     vec[0], (int)FormulaParamLetter(kind[1]), vec[1]);
    }
    return CFormat(screen_ ? "|       PR%-2d (%1c%-2d, %1c%-2d, %1c%-2d)      |    "
                           : "|       Пр%-2d ( %1c%-2d %1c%-2d %1c%-2d)     |    ",
                   c.TypeCode - 10, (int)FormulaParamLetter(kind[0]), vec[0], (int)FormulaParamLetter(kind[1]), vec[1],
                   (int)FormulaParamLetter(kind[2]), vec[2]);
  }

  std::string Variant(const CONTUR& c, int) const {
    // Without a variant the line stays as an empty box row, which keeps neighbouring boxes equally
    // high.
    if (c.VariantCode != 0) return CFormat("|            V = %-2d             |    ", c.VariantCode);
    return "|" + Blanks(31) + "|    ";
  }

  // Quantity 0 selects the length format and 1, in Angle, the angle format; the stored value is
  // first scaled to the unit chosen for the report.
  std::string Length(double v) const { return FormatByQuantity(u_, 0, v * LengthUnitFactor(u_), '.'); }
  std::string Angle(double v) const { return FormatByQuantity(u_, 1, v * AngleUnitFactor(u_), '.'); }

  std::string StartX(const CONTUR& c, int) const {
    const std::string unit = screen_ ? "" : LengthUnitText(u_);
    // Start mode 0 prints the coordinate alone; another mode names the vector from which the start
    // is counted. The Y and Z lines do not repeat that vector.
    if (c.StartMode == 0)
      return CFormat(screen_ ? "               Xv=%10s " : "                     Xv=%10s %s ", Length(c.Start[0]),
                     unit);
    return CFormat(screen_ ? " от %3d-о вектора на Xv=%10s " : " от %3d-о вектора на Xv=%10s %s ", c.StartVector,
                   Length(c.Start[0]), unit);
  }
  std::string StartY(const CONTUR& c, int) const {
    return CFormat(screen_ ? "                Yv=%10s " : "                    Yv=%10s %s ", Length(c.Start[1]),
                   LengthUnitText(u_));
  }
  std::string StartZ(const CONTUR& c, int) const {
    return CFormat(screen_ ? "                    Zv=%10s " : "                    Zv=%10s %s ", Length(c.Start[2]),
                   LengthUnitText(u_));
  }

  std::string TableTop(const CONTUR&, int) const {
    if (spatial_) return Repeat(kDash, 37);
    // The eleven blanks take the place of the beta column, ten wide plus its border, which a
    // planar model lacks.
    return Repeat(kDash, screen_ ? 27 : 26) + Blanks(11);
  }
  std::string TableTitle(const CONTUR&, int) const {
    const std::string len = screen_ ? LengthUnitName(u_, r_.ctx.Settings.Language) : LengthUnitText(u_);
    const std::string ang = screen_ ? AngleUnitName(u_, r_.ctx.Settings.Language) : AngleUnitText(u_);
    std::string t = CFormat(screen_ ? "|N |    r,%s   |  α,%s  |" : "|N |   L,%s   |  A,%s  |", len, ang);
    return r_.Bars(t + (spatial_ ? CFormat(screen_ ? "  β,%s  |" : "  B,%s  |", ang) : Blanks(11)));
  }
  std::string TableRule(const CONTUR&, int) const {
    const std::string t =
        "+" + Repeat(kDash, 2) + "+" + Repeat(kDash, screen_ ? 11 : 10) + "+" + Repeat(kDash, 10) + "+";
    return t + (spatial_ ? Repeat(kDash, 10) + "+" : Blanks(11));
  }
  // The closing rule under a contour's vectors. In the csv form it stands in the cells of a
  // row, as it shares its line with the vectors of the contour beside it.
  std::string TableEnd() const {
    if (r_.csv) {
      const std::string s = r_.sep;
      return s + Repeat(kDash, 2) + s + Repeat(kDash, 10) + s + Repeat(kDash, 10) + s +
             (spatial_ ? Repeat(kDash, 10) + s : Blanks(11));
    }
    const std::string t = Repeat(kDash, 3) + "+" + Repeat(kDash, screen_ ? 11 : 10) + "+";
    return t + (spatial_ ? Repeat(kDash, 10) + "+" + Repeat(kDash, 11) : Repeat(kDash, 11) + Blanks(11));
  }

  // The cells of a vector's row: its number, r, alpha and (spatial) beta.
  std::string TableCells(const std::string& v, const std::string& r, const std::string& a, const std::string& b) const {
    // An empty separator falls back to the bar of the printed layout.
    const char s = r_.sep.empty() ? '|' : r_.sep[0];
    std::string t = CFormat("%c%2s%c %8s %c %8s %c", (int)s, v, (int)s, r, (int)s, a, (int)s);
    return t + (spatial_ ? CFormat(" %8s %c", b, (int)s) : Blanks(11));
  }

  // Row `row` of a contour's vector table: a vector, the closing rule or blanks (in the csv
  // form empty cells).
  std::string TableRow(const CONTUR& c, int row) const {
    // The row equal to the vector count holds the closing rule and later rows are filler. Beside a
    // contour of five vectors, one of three closes in row 3 and is filled in rows 4 and 5.
    const int n = ClampCount(c.VectorCount, kContourVectorMax);
    if (row > n) return r_.csv ? TableCells("", "", "", "") : Blanks(kBox);
    if (row == n) return TableEnd();
    const int v = c.Vectors[row];
    // A number outside the vector table is still listed, with zeros as its values, instead of
    // being used as an index.
    const Vector* vec = InVectorTable(v) ? &r_.vt[v] : nullptr;
    const double val[3] = {vec ? vec->Value[0] : 0, vec ? vec->Value[1] : 0, vec ? vec->Value[2] : 0};
    return TableCells(CFormat("%2d", v), Length(val[0]), Angle(val[1]), Angle(val[2]));
  }

  // Prints the box lines of one or two contours and, for the calculation formula, their start
  // points and tables. index counts the pairs from 0 and sets an empty line before the start
  // points of later pairs.
  void Pair(const std::vector<const CONTUR*>& pair, const std::vector<int>& numbers, int index) {
    Line(pair, numbers, &Formula::Rule);
    Line(pair, numbers, &Formula::Name);
    Line(pair, numbers, &Formula::Vectors);
    Line(pair, numbers, &Formula::Solver);
    Line(pair, numbers, &Formula::Variant);
    Line(pair, numbers, &Formula::Rule);
    if (mode_ != 1) return;
    if (index > 0) out_.push_back("");
    out_.push_back(" Начало контура ");
    Line(pair, numbers, &Formula::StartX);
    Line(pair, numbers, &Formula::StartY);
    if (spatial_) Line(pair, numbers, &Formula::StartZ);
    Line(pair, numbers, &Formula::TableTop);
    Line(pair, numbers, &Formula::TableTitle);
    Line(pair, numbers, &Formula::TableRule);
    int most = 0;
    for (const CONTUR* c : pair) most = std::max(most, ClampCount(c->VectorCount, kContourVectorMax));
    int row = 0;
    // Runs up to and including row most, so the longer contour's closing rule falls inside the
    // loop unless its count reaches kContourVectorMax.
    for (; row < kContourVectorMax && row <= most; ++row) {
      std::string line;
      for (const CONTUR* c : pair) line += TableRow(*c, row);
      out_.push_back(line);
    }
    // A contour of twenty vectors gets its closing rule under the last row (in the csv form
    // beside the empty cells of the other contour).
    bool closes = false;
    // True only when the loop stopped at kContourVectorMax. After a shorter table row is most + 1,
    // which matches neither count, and the last line is just blanks.
    for (const CONTUR* c : pair) closes = closes || row == ClampCount(c->VectorCount, kContourVectorMax);
    std::string last;
    for (const CONTUR* c : pair)
      last += row == ClampCount(c->VectorCount, kContourVectorMax) ? TableEnd()
              : closes && r_.csv                                   ? TableCells("", "", "", "")
                                                                   : Blanks(kBox);
    out_.push_back(last);
  }

  std::string Coef(const Vector& vec, int p) const {
    const int t = vec.LinkType[p];
    // In the file the coefficient of link type 5 is printed as stored; otherwise it is scaled by
    // the length unit for r and by the angle unit for the two angles.
    const double f = t == 5 && !screen_ ? 1.0 : p == 0 ? LengthUnitFactor(u_) : AngleUnitFactor(u_);
    return FormatByQuantity(u_, p == 0 ? 0 : 1, vec.LinkCoef[p] * f, '.');
  }

  void Links(int level) {
    // Must come before the loop, which takes its vectors from r_.active and r_.activeCount.
    r_.FillActive();
    out_.push_back("  Связи векторов ");
    bool linked = false;
    const int args = ClampCount(m_.ArgCount, kModelArgCount);
    for (int k = 0; k < r_.activeCount; ++k) {
      const int v = r_.active[k];
      if (!InVectorTable(v)) continue;
      // A planar model (Tip_Mod 0) has r and alpha, a spatial one (1) beta as well; p < 3 keeps
      // the index inside the parameter arrays.
      for (int p = 0; p < m_.Tip_Mod + 2 && p < 3; ++p) {
        const std::string who =
            screen_ ? ParamName(p) + std::to_string(v) : CFormat(" %1c%-3d", (int)FormulaParamLetter(p), v);
        for (int a = 0; a < args; ++a)
          if (m_.Args[a].VectorNo == v && m_.Args[a].ParamKind == p)
            out_.push_back(screen_ ? who + " — " + std::to_string(a + 1) + " аргумент модели "
                                   : who + CFormat(" — %3d аргумент модели ", a + 1));
        for (int i = 0; i < ClampCount(m_.ContourCount, kModelContourCount); ++i) {
          const CONTUR* c = ContourAt(m_, i);
          if (!c) continue;
          // Vector and parameter kind must match in the same slot, since a contour may solve for
          // two parameters of one vector.
          for (int s = 0; s < m_.Tip_Mod + 2 && s < kUnknownSlotCount; ++s)
            if (c->UnknownVector[s] == v && c->UnknownKind[s] == p)
              out_.push_back(screen_ ? who + " — функция " + std::to_string(m_.ContourOrder[i]) + " контура "
                                     : who + CFormat(" — функция %3d контура ", m_.ContourOrder[i]));
        }
        const Vector& vec = r_.vt[v];
        const int src = vec.LinkSourceParam[p];
        // A source parameter outside 0 to 2 means that this parameter is not linked.
        if (src < 0 || src > 2) continue;
        // Set before the level test, so the parametric formula, which omits the expressions, does
        // not report existing links as absent.
        linked = true;
        if (level < 2) continue;
        const int t = vec.LinkType[p];
        if (screen_) {
          std::string line = who + " = " + ParamName(src) + std::to_string(vec.LinkSource[p]);
          const LinkTerm term = LinkTermOf(t, Coef(vec, p));
          line += t > 4 ? " (" + term.op + term.value + ")" : " " + term.op + " " + term.value;
          out_.push_back(line);
          continue;
        }
        const std::string op = LinkOpText(t);
        std::string line = who;
        // Types 0 to 4 are plain operators between source and coefficient. Type 5 has a
        // two-character sign and the later ones three letters, both put in brackets directly
        // before the value: type 6 on alpha of vector 3 reads "A3   (add", then the value and ")".
        if (t < 5) {
          const LinkTerm term = LinkTermOf(t, Coef(vec, p), "-");
          line += CFormat(" = %1c%-3d %-2s%s ", (int)FormulaParamLetter(src), vec.LinkSource[p], term.op, term.value);
        } else if (t == 5)
          line += CFormat(" = %1c%-3d (%1c%1c%s) ", (int)FormulaParamLetter(src), vec.LinkSource[p], (int)op[0],
                          (int)op[1], Coef(vec, p));
        else
          line += CFormat(" = %1c%-3d (%1c%1c%1c%s) ", (int)FormulaParamLetter(src), vec.LinkSource[p], (int)op[0],
                          (int)op[1], (int)op[2], Coef(vec, p));
        out_.push_back(line);
      }
    }
    if (screen_) {
      out_.push_back(linked ? " " : " отсутствуют ");
      out_.push_back(" ");
      return;
    }
    if (!linked) out_.back() += " отсутствуют ";
    out_.push_back("");
    out_.push_back("");
  }

  ReportRun& r_;
  const MODEL& m_;
  const ED_IZM& u_;
  int mode_;
  bool screen_;
  bool spatial_;
  std::vector<std::string>& out_;
};

}  // namespace

// Appends to out without clearing it, so lines already there stay in front.
void ModelFormulaLines(ReportRun& r, int mode, bool screen, std::vector<std::string>& out) {
  Formula(r, mode, screen, out).Run();
}

}  // namespace report_detail
