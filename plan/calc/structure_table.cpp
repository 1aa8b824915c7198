/*
 * Lays out and draws the contour table at the bottom of a canvas. StructTableTop and
 * StructTableHeight work out the room from the contour count and the link lines;
 * DrawStructureTable then starts tableHeight above the canvas's lower edge and goes through
 * ContourOrder row by row. Each row is placed from the bottom and link height left by the row
 * before, so rows have to be drawn in order. Texts of several parts are chained by passing on the
 * point where the last part ended.
 */
#include "plan/calc/structure_table.h"

#include <algorithm>
#include <string>

#include "model/clamp_count.h"
#include "plan/calc/draw_plan.h"
#include "plan/calc/plan_geometry.h"
#include "plan/calc/symbols.h"
#include "texts/lang_text.h"

namespace {

constexpr int kLineHeight = kStructLineHeight;

// First letter of an argument kind 0-11.
const char* ArgumentLetter(int kind) {
  static const char* const kLetters[] = {"r", "α", "β", "V", "ω", "ω", "W", "Ɛ", "Ɛ", "d", "d", "d"};
  return kind >= 0 && kind < 12 ? kLetters[kind] : "";
}

// Letter of an unknown of kind 0 r, 1 alpha, 2 beta; nothing for another kind.
std::string UnknownLetter(int kind, int language) {
  // The three letters have consecutive text numbers, so the kind is added to the first.
  return kind >= 0 && kind <= 2 ? LangText(language, 230900 + kind) : std::string();
}

// Text of `value` centred between left and right (by the table's character width), moved
// 2 px to the left.
int CentredX(int left, int right, const std::string& text) {
  // Characters, not bytes: the texts here are digits, Latin letters and "=".
  return (left + right - kStructCharWidth * static_cast<int>(text.size())) / 2 - 2;
}

// Returns where the text ended, so that the next part of a label can follow on.
CanvasPoint BoxDesignation(Canvas& canvas, int x, int y, const std::string& main, const std::string& sub, bool italic) {
  return DrawDesignation(canvas, {x, y}, {main, italic, "", sub, 12, 9});
}

void Segment(Canvas& canvas, int x1, int y1, int x2, int y2) {
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

}  // namespace

int StructTableTop(const MODEL& model, const Vector* vectors, int showLinks) {
  if (showLinks != 0 && vectors) {
    int height = 0;
    LinkTableHeight(model, vectors, kLineHeight, height);
    return height + 2 * kLineHeight + 10;
  }
  // The division drops the remainder: 3 contours give 48, while 4 and 5 both give 96.
  return (ClampCount(model.ContourCount, kModelContourCount) / StructColumns + 1) * 48;
}

int StructTableHeight(const MODEL& model, const Vector* vectors, int showLinks) {
  // Five contours without links come to 96 + 2 x 90 = 276.
  return StructTableTop(model, vectors, showLinks) +
         (ClampCount(model.ContourCount, kModelContourCount) / StructColumns + 1) * kStructBoxHeight;
}

void DrawStructureTable(const MODEL& model, const Vector* vectors, int showLinks, int tableHeight, Canvas& canvas,
                        int language) {
  const int H = canvas.Height();
  const int count = ClampCount(model.ContourCount, kModelContourCount);
  canvas.SetFontSize(12);
  canvas.SetFontStyle(0);
  const int whole[4] = {0, canvas.Width(), 0, H};

  int lastBottom = H - tableHeight;  // bottom of the previous row's last box
  int lastLinks = 0;                 // link height reported for that box
  for (int g = 0; g < count; g += StructColumns) {
    // With a canvas 600 high and a table of 276, the first row's top is 324 + 0 + 3 = 327.
    const int top = lastBottom + lastLinks + 3;
    const int middle = top + 45;
    int x = 4;
    // These defaults stand if every contour number in the row is out of range.
    int right = x, bottom = top;
    for (int j = g; j < std::min(g + StructColumns, count); ++j) {
      const int c = model.ContourOrder[j];
      // A skipped entry leaves no gap, as x moves on only after a box is drawn.
      if (c < 1 || c > kMaxContourNumber) continue;
      const CONTUR& C = model.Contours[c];
      const int arrowY = middle - kLineHeight - 6;
      const int arrowClip[4] = {0, x + kStructArrowLength + 1, 0, middle + 23};
      // The clip ends at the box's left edge, so the line cannot run into the box.
      DrawClippedLine(10, x, arrowY, x + kStructArrowLength, arrowY, arrowClip, canvas);

      // The arguments that drive the contour's vectors, and the vector list.
      const int n = ClampCount(C.VectorCount, kContourVectorMax);
      std::string list = "(";
      int lineWidth = 20;
      bool widthSet = false;
      for (int k = 0; k < n; ++k) {
        const int v = C.Vectors[k];
        const int args = ClampCount(model.ArgCount, kModelArgCount);
        for (int a = 0; a < args; ++a) {
          if (model.Args[a].VectorNo != v) continue;
          SymbolDrawing symbol;
          symbol.x = x + 10;
          // The height depends on the argument's index in the model, not on the vector: indexes 0,
          // 1 and 2 put their lines at middle - 28, middle and middle + 28, each letter 26 px
          // above its line. Index 0 shares the height of the incoming arrow.
          symbol.y = middle - ((kLineHeight + 6) * (2 - a) - 2);
          symbol.mainSize = 12;
          symbol.superSize = 5;
          symbol.subSize = 9;
          symbol.mainItalic = true;
          symbol.main = ArgumentLetter(model.Args[a].ParamKind);
          symbol.super = " ";
          symbol.sub = std::to_string(v);
          symbol.canvas = &canvas;
          DrawSymbol(symbol);
          const int ay = middle - (kLineHeight + 6) * (1 - a);
          DrawClippedLine(10, x + 5, ay, x + kStructArrowLength, ay, whole, canvas);
        }
        list += std::to_string(v) + ",";
        const int len = static_cast<int>(list.size());
        // The first length from 18 to 20 reached just after a comma becomes the wrap width, so the
        // first line breaks between numbers. Vectors 1 to 9 give "(1,2,3,4,5,6,7,8,9," and a width
        // of 19; if no length falls in that range it stays 20.
        if (!widthSet && len >= 18 && len <= 20) {
          lineWidth = len;
          widthSet = true;
        }
      }
      // Drops the last comma; an empty contour has none, and without the test it would lose its
      // bracket.
      if (n > 0) list.pop_back();
      list += ")";

      // The box, wider and taller for a long list.
      const int len = static_cast<int>(list.size());
      // Vectors 1 to 12 make 28 characters at a width of 19: 28 / 19 = 1, so the box grows by 9 px
      // across and 22 px down.
      const int extraW = len > lineWidth ? len / lineWidth * 9 : 0;
      const int extraH = len > lineWidth ? len / lineWidth * kLineHeight : 0;
      const int left = x + kStructArrowLength + 1;
      right = left + kStructBoxWidth + extraW;
      bottom = top + kStructBoxHeight + extraH;
      Segment(canvas, left, top, right, top);
      Segment(canvas, right, top, right, bottom);
      Segment(canvas, right, bottom, left, bottom);
      Segment(canvas, left, bottom, left, top);

      canvas.SetFontSize(12);
      canvas.SetFontStyle(0);
      canvas.TextOut(left + 4, top - 3 - kStructTableRise, std::to_string(c));
      const std::string m = "m=" + std::to_string(C.VectorCount);
      canvas.TextOut(CentredX(left, right, m), top + 2, m);
      if (len <= lineWidth) {
        canvas.TextOut(CentredX(left, right, list) + 2, top + kLineHeight, list);
      } else {
        for (int k = 0; k * lineWidth < len; ++k)
          canvas.TextOut(left + 4, top + kLineHeight + k * kLineHeight,
                         list.substr(static_cast<std::size_t>(k * lineWidth), static_cast<std::size_t>(lineWidth)));
      }

      const int t = C.TypeCode;
      if (t != 0) {
        // Codes below 11 are labelled PL with two unknowns; from 11 on, 10 is taken off and three
        // are listed, so 12 reads "PR2(".
        const bool planar = t < 11;
        const std::string label = planar ? "PL" + std::to_string(t) + "(" : "PR" + std::to_string(t - 10) + "(";
        canvas.SetFontSize(12);
        canvas.SetFontStyle(0);
        canvas.TextOut(left + (planar ? 6 : 3), top + extraH + 2 * kLineHeight, label);
        CanvasPoint at = canvas.PenPos();
        const int unknowns = planar ? 2 : 3;
        for (int u = 0; u < unknowns; ++u) {
          // Stepping back 2 px takes up the space DrawSymbol leaves after a designation.
          if (u > 0) at = BoxDesignation(canvas, at.x - 2, at.y, ",", "", false);
          at = BoxDesignation(canvas, u > 0 ? at.x - 2 : at.x, at.y, UnknownLetter(C.UnknownKind[u], language),
                              std::to_string(C.UnknownVector[u]), true);
        }
        canvas.SetFontSize(12);
        canvas.SetFontStyle(0);
        canvas.TextOut(at.x, at.y, ")");
      }
      if (C.VariantCode != 0) {
        const std::string variant = "v=" + std::to_string(C.VariantCode);
        canvas.TextOut(CentredX(left, right, variant), top + extraH + 3 * kLineHeight, variant);
      }

      // DrawContourLinks works from the box's lower left corner, and the height in this record is
      // read back afterwards to place the next row.
      LinkLines links{
          .show = showLinks, .x = left, .y = bottom, .mainSize = 12, .subSize = 9, .lineStep = kLinkLineStep};
      if (vectors) DrawContourLinks(model, vectors, c, links, canvas, language);
      lastLinks = links.height;
      canvas.SetFontSize(12);
      canvas.SetFontStyle(0);
      x = right + 4;
    }
    lastBottom = bottom;

    // A connector from the row's last box down to the next row's first arrow.
    if (g + StructColumns < count) {
      const int y = bottom - kLineHeight - 6;
      DrawClippedLine(10, right, y, right + kStructArrowLength, y, whole, canvas);
      const int level = bottom + lastLinks + 1;
      // Must match the arrow height the next pass works out from its own top. With bottom 417 and
      // no links the next top is 420 and its arrow is at 420 + 45 - 28 = 437, the same as here.
      const int nextArrow = bottom + lastLinks + 3 + 45 - kLineHeight - 6;
      Segment(canvas, right + kStructArrowLength, y, right + kStructArrowLength, level);
      Segment(canvas, right + kStructArrowLength, level, 4, level);
      Segment(canvas, 4, level, 4, nextArrow);
    }
  }
}
