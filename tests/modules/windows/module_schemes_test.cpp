// The scheme drawings of the compressor and dynamics-analysis windows, drawn on a recording
// canvas: everything stays within the rectangle given, wherever it lies and however small
// it is, and the drawings carry their lines and labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "modules/windows/module_schemes.h"
#include "platform/recording_canvas.h"

namespace {

using DrawFn = void (*)(Canvas&, const CanvasRect&);

struct Extent {
  int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
  void Add(int x, int y) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The integers of a recorded call, a minus sign before the digits included.
std::vector<int> Numbers(const std::string& s) {
  std::vector<int> out;
  for (std::size_t i = 0; i < s.size();) {
    const bool minus = s[i] == '-' && i + 1 < s.size() && IsDigit(s[i + 1]);
    if (!minus && !IsDigit(s[i])) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < s.size() && IsDigit(s[end])) ++end;
    out.push_back(std::stoi(s.substr(i, end - i)));
    i = end;
  }
  return out;
}

// A recorded TextOut(x,y,"text"): its place and text; false for any other call.
bool ParseTextOut(const std::string& call, int& x, int& y, std::string& text) {
  int start = 0;
  if (std::sscanf(call.c_str(), "TextOut(%d,%d,\"%n", &x, &y, &start) != 2 || start == 0) return false;
  const std::size_t from = static_cast<std::size_t>(start);
  if (call.size() < from + 2 || call.compare(call.size() - 2, 2, "\")") != 0) return false;
  text = call.substr(from, call.size() - 2 - from);
  return true;
}

// The extent of every point a drawing touched (texts by their recorded boxes), its texts and
// its line count. Arcs count by their bounding ellipse.
struct Drawn {
  Extent extent;
  std::vector<std::string> texts;
  int lines = 0;
};

Drawn Record(DrawFn draw, const CanvasRect& rect) {
  RecordingCanvas canvas(800, 600);
  draw(canvas, rect);
  Drawn d;
  for (const std::string& call : canvas.Calls()) {
    int x = 0, y = 0;
    std::string text;
    if (ParseTextOut(call, x, y, text)) {
      d.texts.push_back(text);
      d.extent.Add(x, y);
      d.extent.Add(x + canvas.TextWidth(text), y + canvas.TextHeight(text));
      continue;
    }
    const bool shape = call.starts_with("MoveTo(") || call.starts_with("LineTo(") || call.starts_with("Rectangle(") ||
                       call.starts_with("Ellipse(") || call.starts_with("Polygon(");
    if (call.starts_with("LineTo(")) ++d.lines;
    std::vector<int> n = Numbers(call.substr(0, call.find(')') + 1));
    if (call.starts_with("Arc("))
      n.resize(4);
    else if (!shape)
      continue;
    for (std::size_t i = 0; i + 1 < n.size(); i += 2) d.extent.Add(n[i], n[i + 1]);
  }
  return d;
}

struct SchemeCase {
  const char* name;
  DrawFn draw;
  std::vector<std::string> labels;
};

class SchemeDrawing : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(SchemeDrawing, StaysWithinItsRectangleAndCarriesItsLinesAndLabels) {
  const SchemeCase& c = GetParam();
  for (const CanvasRect rect :
       {CanvasRect{0, 0, 360, 240}, CanvasRect{140, 70, 520, 394}, CanvasRect{10, 20, 610, 220}}) {
    const Drawn d = Record(c.draw, rect);
    SCOPED_TRACE(std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.Width()) + "x" +
                 std::to_string(rect.Height()));
    EXPECT_GE(d.extent.left, rect.left);
    EXPECT_GE(d.extent.top, rect.top);
    EXPECT_LE(d.extent.right, rect.right);
    EXPECT_LE(d.extent.bottom, rect.bottom);
    EXPECT_GE(d.lines, 15);
    for (const std::string& label : c.labels)
      EXPECT_NE(std::find(d.texts.begin(), d.texts.end(), label), d.texts.end()) << label;
  }
}

INSTANTIATE_TEST_SUITE_P(Schemes, SchemeDrawing,
                         ::testing::Values(SchemeCase{"Compressor", DrawCompressorScheme, {"D", "ВМТ", "НМТ", "S"}},
                                           SchemeCase{"RotorDamper",
                                                      DrawRotorDamperScheme,
                                                      {"(а)", "(б)", "m", "р", "c", "п", "д", "b", "к", "δ"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first rotor-damper drawing is the two-mass model, the second adds the damper's moving
// mass: "д" under "m" and the clearance "δ" appear once, in the second.
TEST(SchemeDrawing, OnlyTheThreeMassModelHasTheDampersMassAndClearance) {
  const Drawn d = Record(DrawRotorDamperScheme, {0, 0, 380, 324});
  const auto at = [&](const std::string& t) { return std::find(d.texts.begin(), d.texts.end(), t) - d.texts.begin(); };
  EXPECT_EQ(std::count(d.texts.begin(), d.texts.end(), "δ"), 1);
  EXPECT_GT(at("δ"), at("(б)"));
}

TEST(SchemeSymbol, SymbolAndSubscriptSitSideBySideWithinTheRectangle) {
  RecordingCanvas canvas;
  const CanvasRect rect{100, 50, 140, 72};
  DrawSchemeSymbol(canvas, rect, "c", "п");
  std::vector<std::vector<int>> outs;
  for (const std::string& call : canvas.Calls())
    if (call.starts_with("TextOut(")) outs.push_back(Numbers(call));
  ASSERT_EQ(outs.size(), 2u);
  const auto& sub = outs[0];
  const auto& sym = outs[1];
  EXPECT_EQ(sub[0], sym[0] + RecordingCanvas::kCharWidth + 1);  // the subscript just after the symbol
  EXPECT_GT(sub[1], sym[1]);                                    // and lower
  EXPECT_GE(sym[0], rect.left);
  EXPECT_LE(sub[0] + RecordingCanvas::kCharWidth, rect.right);
  EXPECT_LE(sub[1] + RecordingCanvas::kLineHeight, rect.bottom);
}

}  // namespace
