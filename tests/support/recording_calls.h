#pragma once
// Picking calls out of a recording canvas's list, for the drawing tests.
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

}  // namespace velt_test
