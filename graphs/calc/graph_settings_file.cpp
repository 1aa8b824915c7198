/*
 * Turns the settings of a graph set into lines of integers and back. Writing and reading both walk
 * the line numbers through one mapping from line to field, so the two directions agree on the
 * order. Reading works on a copy of the caller's set, which replaces the original only after the
 * curve checks pass.
 */
#include "graphs/calc/graph_settings_file.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "model/series.h"
#include "model/text_utils.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

constexpr int kSetLines = 7;
constexpr int kCurveLines = 8;

// The fields of the file in their order; `at` gives the place of line l (0-based).
int32_t* Field(ZAV& set, int line) {
  switch (line) {
    case 0:
      return &set.PositionsMode;
    case 1:
      return &set.ViewMode;
    case 2:
      return &set.GridAxes;
    case 3:
      return &set.CurveCount;
    case 4:
      return &set.InitFlag;
    case 5:
      return &set.ScaleMode;
    case 6:
      return &set.EqualScale;
    default:
      break;
  }
  Graf& g = set.Curves[(line - kSetLines) / kCurveLines];
  switch ((line - kSetLines) % kCurveLines) {
    case 0:
      return &g.Hidden;
    case 1:
      return &g.Operation;
    case 2:
      return &g.XVector;
    case 3:
      return &g.YVector;
    case 4:
      return &g.XCode;
    case 5:
      return &g.YCode;
    case 6:
      return &g.XComponent;
    default:
      return &g.YComponent;
  }
}

constexpr int kLines = kSetLines + kGraphSetCurveMax * kCurveLines;

// Why curve b cannot be used; empty when it can.
std::string CurveFault(const Graf& g, int b, bool reactions, int language) {
  const std::string curve = std::to_string(b + 1);
  auto outside = [language](const std::string& what, int32_t value, int lo, int hi) {
    return LangText(language, ProgramMessage::ValueOutside,
                    {what, std::to_string(value), std::to_string(lo), std::to_string(hi)});
  };
  const std::string xWhat = LangText(language, ProgramMessage::WhatCurveXVector, {curve});
  const std::string yWhat = LangText(language, ProgramMessage::WhatCurveYVector, {curve});
  // Only the X vector's limits depend on the kind of set; the Y vector and both components are
  // held to the same limits in either case.
  if (reactions) {
    if (g.XVector < 0 || g.XVector > kCurveHingeMax) return outside(xWhat, g.XVector, 0, kCurveHingeMax);
  } else {
    int32_t lo = 0, hi = 0;
    CurveXFieldRange(g, lo, hi);
    if (g.XVector < lo || g.XVector > hi) return outside(xWhat, g.XVector, lo, hi);
  }
  if (g.YVector < kCurveVectorMin || g.YVector > kCurveVectorMax)
    return outside(yWhat, g.YVector, kCurveVectorMin, kCurveVectorMax);
  if (g.XComponent < 0 || g.XComponent > kCurveComponentMax) return outside(xWhat, g.XComponent, 0, kCurveComponentMax);
  if (g.YComponent < 0 || g.YComponent > kCurveComponentMax) return outside(yWhat, g.YComponent, 0, kCurveComponentMax);
  return {};
}

}  // namespace

std::string GraphSettingsFileName(int number, const std::string& tag) { return std::to_string(number) + "." + tag; }

std::string GraphSettingsText(const ZAV& set) {
  // Field hands out pointers that can be written through, so a const set has to be copied first.
  ZAV copy = set;
  std::string text;
  for (int line = 0; line < kLines; ++line) text += FormatInt(*Field(copy, line)) + "\r\n";
  return text;
}

bool WriteGraphSettings(const ZAV& set, const std::filesystem::path& path, int language, std::string& error) {
  ZAV copy = set;
  TextFileWriter out(path, language);
  for (int line = 0; line < kLines; ++line) out.WriteLine(FormatInt(*Field(copy, line)));
  // The loop checks no single line; success is judged once, by Close, and `error` is touched only
  // on failure.
  if (out.Close()) return true;
  error = out.Error();
  return false;
}

bool WriteGraphSettings(const ZAV& set, SeriesStore& store, const std::string& name, int language, std::string& error) {
  if (!store.InMemory(name)) return WriteGraphSettings(set, store.PathOf(name), language, error);
  return store.PutMemoryFile(name, GraphSettingsText(set));
}

GraphSettingsRead ReadGraphSettings(ZAV& set, const SeriesStore& store, const std::string& name, bool reactions,
                                    int language, std::string& error) {
  const std::filesystem::path path = store.PathOf(name);
  if (!store.FileExists(name)) return GraphSettingsRead::Missing;
  TextLineReader in = ReadStoreText(store, name);
  if (!in.IsOpen()) {
    error = LangText(language, ProgramMessage::FileNotOpened, {path.string(), SystemReason(language, errno)});
    return GraphSettingsRead::Refused;
  }
  // Starting from the caller's values lets a short file leave the rest alone: three lines replace
  // the first three fields only.
  ZAV read = set;
  std::string text;
  for (int line = 0; line < kLines && in.ReadTextLine(text); ++line) {
    try {
      *Field(read, line) = ParseStrictInt(text, language);
    } catch (const ConversionError&) {
      break;  // the fields before it keep what the file gave them
    }
  }
  const int32_t count = read.CurveCount;
  // A count of 0 becomes 1 and 9 becomes 6. This also applies to a count kept from the caller when
  // the file ends before that line.
  read.CurveCount = std::clamp<int32_t>(count, 1, kGraphSetCurveMax);
  // Curves beyond the count and hidden ones are checked too, as are values a short file left from
  // the caller, so one bad unused curve refuses the file.
  for (int b = 0; b < kGraphSetCurveMax; ++b) {
    const std::string fault = CurveFault(read.Curves[b], b, reactions, language);
    if (fault.empty()) continue;
    error = LangText(language, ProgramMessage::GraphSettingsRefused, {path.filename().string(), fault});
    return GraphSettingsRead::Refused;
  }
  set = read;
  return GraphSettingsRead::Read;
}
