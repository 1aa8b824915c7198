#pragma once
// Piston motion law 14: the length of one driven vector (a piston) follows
// S(t) = L0 + 0.5 So (1 - cos(pi (t - a) / to)) over the working time to. The law is kept
// in a 40-byte file "%s.l14", printed to "l14_out.l14" and, on request, written into a
// model as its position count, its time table and three arguments: the length of the
// leading vector, its velocity and its acceleration.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

#include "model/model_document.h"
#include "model/model_record.h"
#include "model/units.h"
#include "modules/calc/module_io.h"

#pragma pack(push, 4)
struct Law_14 {
  int32_t PositionCount;  // N, calculated positions
  int32_t LeadingVector;  // the piston, a vector of the model 1-500
  double Stroke;          // So, m
  double InitialLength;   // L0, m
  double WorkingTime;     // to, s
  double Offset;          // a, shift in time, s
};
#pragma pack(pop)

static_assert(sizeof(Law_14) == 40);
static_assert(offsetof(Law_14, PositionCount) == 0);
static_assert(offsetof(Law_14, LeadingVector) == 4);
static_assert(offsetof(Law_14, Stroke) == 8);
static_assert(offsetof(Law_14, InitialLength) == 16);
static_assert(offsetof(Law_14, WorkingTime) == 24);
static_assert(offsetof(Law_14, Offset) == 32);
static_assert(std::is_trivially_copyable_v<Law_14>, "Law_14 is written and read as raw bytes");

// Length, velocity and acceleration of the law at time t.
struct Law14Point {
  double length, velocity, acceleration;
};
Law14Point Law14At(const Law_14& law, double t);

// Writes the law into the document's working model: the position count becomes N (N + 1 when the cycle has no
// zero position) with every series resampled to it, the time runs from 0 to `to` (keys at
// both ends, filled between), and arguments 0-2 (r, V and W of the leading vector) get the
// law at every position as keys. Argument series files that are missing are created.
// Unchanged (the model untouched) when |to| <= 1e-5; refused (untouched) when N gives no
// count of 1-721 positions or the vector is not 1-500; Failed when a series file could not
// be written. CurrentPosition is not changed. The series go through the document's store.
ModuleOutcome ApplyLaw14(ModelDocument& doc, const Law_14& law);

// "%s.l14" of a base name, and the printout's fixed name.
std::string Law14FileName(std::string_view baseName);
inline constexpr const char* kLaw14PrintoutName = "l14_out.l14";

// Reads a law file of exactly 40 bytes; on anything but Ok the law is left as it was.
RecordFileRead ReadLaw14File(const SeriesStore& store, const std::string& name, Law_14& law, std::string& error);
ModuleOutcome WriteLaw14File(SeriesStore& store, const std::string& name, const Law_14& law);

// The ten lines of the printout, lengths and times in the display units of `units`.
std::string Law14PrintoutText(const Law_14& law, const ED_IZM& units);
ModuleOutcome WriteLaw14Printout(const std::filesystem::path& path, const Law_14& law, const ED_IZM& units);
