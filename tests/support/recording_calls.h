#pragma once
// Picking calls out of a recording canvas's list, for the drawing tests.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/recording_canvas.h"

namespace velt_test {

using Calls = std::vector<std::string>;

inline bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The calls that begin with prefix ("TextOut", "Arc(", "Pen.Color"), in order.
inline Calls CallsStarting(const RecordingCanvas& c, const char* prefix) {
  Calls out;
  for (const std::string& s : c.Calls())
    if (StartsWith(s, prefix)) out.push_back(s);
  return out;
}

// The pen moves and lines only.
inline Calls Strokes(const RecordingCanvas& c) {
  Calls out;
  for (const std::string& s : c.Calls())
    if (StartsWith(s, "MoveTo") || StartsWith(s, "LineTo")) out.push_back(s);
  return out;
}

// A text written, and the box it covers as the recording canvas measures it.
struct TextBox {
  std::string text;
  CanvasRect box;
};

// The texts written, in order, with their boxes.
inline std::vector<TextBox> TextBoxes(RecordingCanvas& c) {
  std::vector<TextBox> boxes;
  for (const std::string& call : CallsStarting(c, "TextOut")) {
    int x = 0, y = 0, n = 0;
    if (std::sscanf(call.c_str(), "TextOut(%d,%d,\"%n", &x, &y, &n) != 2 || n == 0) continue;
    const std::string text = call.substr(static_cast<std::size_t>(n), call.size() - static_cast<std::size_t>(n) - 2);
    boxes.push_back({text, {x, y, x + c.TextWidth(text), y + c.TextHeight(text)}});
  }
  return boxes;
}

// How near its point a label written beside it stands where the drawing leaves it room, in
// heights of the label: the point's neighbourhood the drawings' tests hold it to.
constexpr int kNeighbourhoodHeights = 3;

// Whether two boxes share any area.
inline bool Overlap(const CanvasRect& a, const CanvasRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The gap between a point and a box, as the larger of the gaps across and down (0 inside it).
inline int GapTo(CanvasPoint p, const CanvasRect& r) {
  const int across = std::max({r.left - p.x, p.x - r.right, 0});
  const int down = std::max({r.top - p.y, p.y - r.bottom, 0});
  return std::max(across, down);
}

// A reaction's label as written: its pairs ("4-1", or "4-3+8-5" for a pin's), its value text
// and the box of all its texts.
struct ReactionLabel {
  std::string pairs;
  std::string value;
  CanvasRect box;
};

// The reactions' labels among the texts written: each from a text "R" on, through its pair and
// any further "+", "R" and pair, to its value ("=..." or "(5)=...").
inline std::vector<ReactionLabel> ReactionLabels(RecordingCanvas& c) {
  std::vector<ReactionLabel> labels;
  bool open = false;
  for (const TextBox& t : TextBoxes(c)) {
    if (!open && t.text != "R") continue;
    if (!open) {
      labels.push_back({"", "", t.box});
      open = true;
      continue;
    }
    ReactionLabel& l = labels.back();
    l.box = {std::min(l.box.left, t.box.left), std::min(l.box.top, t.box.top), std::max(l.box.right, t.box.right),
             std::max(l.box.bottom, t.box.bottom)};
    if (t.text == "R") continue;
    if (t.text.starts_with("=") || t.text.starts_with("(")) {
      l.value = t.text;
      open = false;
    } else {
      l.pairs += t.text;
    }
  }
  return labels;
}

}  // namespace velt_test
