#pragma once
// Picking calls out of a recording canvas's list, for the drawing tests.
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

}  // namespace velt_test
