#pragma once
// Per-position series record `Arg`: the driven vector, the kind of parameter, the chart
// settings and the name of the series file, plus the curve record that carries the current
// and previous point. It lies inside the model file (arguments, time, forces, moments), so
// its bytes are the file layout. The series file operations live elsewhere.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "model/graph_records.h"

#pragma pack(push, 4)

constexpr int kArgFileNameSize = 256;

struct Arg {
  int32_t FileHandle;  // run-time handle of the open series file; 0 on disk, ignored when read
  int32_t VectorNo;    // vector driven by the series
  int32_t ParamKind;   // kind of argument 0-11 (r, alpha, beta, their rates, accelerations, links)
  int32_t SpareWord;   // kept for the file layout
  int32_t PointStyle;  // 0 cross, 1 line from the previous point, 2 thick line with markers
  int32_t TextLines;   // text lines kept free under the chart, 10 px each
  int32_t DisplayOption;
  int32_t GridAxes;                 // chart axis code
  int32_t SeparateRanges;           // three-column series only
  int32_t EqualScale;               // 1: same scale on both chart axes
  int32_t ChartRect[4];             // left, right, top, bottom, px
  char FileName[kArgFileNameSize];  // series file name relative to the model folder (Windows-1251)
  Graf Curve;                       // previous and current point read from the file

  Arg();
};

#pragma pack(pop)

static_assert(sizeof(Arg) == 464);
static_assert(offsetof(Arg, FileHandle) == 0);
static_assert(offsetof(Arg, VectorNo) == 4);
static_assert(offsetof(Arg, ParamKind) == 8);
static_assert(offsetof(Arg, SpareWord) == 12);
static_assert(offsetof(Arg, PointStyle) == 16);
static_assert(offsetof(Arg, TextLines) == 20);
static_assert(offsetof(Arg, DisplayOption) == 24);
static_assert(offsetof(Arg, GridAxes) == 28);
static_assert(offsetof(Arg, SeparateRanges) == 32);
static_assert(offsetof(Arg, EqualScale) == 36);
static_assert(offsetof(Arg, ChartRect) == 40);
static_assert(offsetof(Arg, FileName) == 56);
static_assert(offsetof(Arg, Curve) == 312);
static_assert(std::is_trivially_copyable_v<Arg>, "Arg is written and read as raw bytes");
