#pragma once
// Gas force of a piston compressor. A compressor diagram (`COMPR`) names the model force
// record, the crank and piston vectors, the bore, the compression ratio, the working
// pressure and the compression and rarefaction phases; `CompressorGasForce` finds the
// piston stroke by turning the crank through a full revolution and writes a four-phase
// force (compression, delivery, re-expansion, suction) for every position of the cycle.
// The compressor window and the dynamics-analysis window each keep a set of four diagrams
// (`CompressorSet`) in a file "%s.cmp" (484 bytes) and print it to "%s.rep".
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

#include "model/model_record.h"
#include "model/units.h"
#include "model/vector_record.h"
#include "modules/calc/chamber_force.h"
#include "modules/calc/module_io.h"

#pragma pack(push, 4)
struct COMPR {
  int32_t Reserved0;
  int32_t ForceNo;  // model force record 1-4
  int32_t CrankVector;
  int32_t PistonVector;
  double CompressionPhase;  // from bottom to top dead centre, % of the piston stroke
  double RarefactionPhase;  // from top to bottom dead centre, % of the piston stroke
  double Reserved32[5];
  double PistonDiameter;    // m
  double CompressionRatio;  // delivery to working pressure
  double ResultForce;       // p * eps * pi * D^2 / 4, N
  double InitialPressure;   // p, Pa
  double Exponent1;         // not used
  double Exponent2;         // not used

  COMPR();
};

// A window's diagram set and the bytes of its file: the count in use, then all four.
struct CompressorSet {
  int32_t Count;
  COMPR Diagrams[kChamberCapacity];

  CompressorSet();  // one diagram in use, all with the defaults of a new diagram
};
#pragma pack(pop)

static_assert(sizeof(COMPR) == 120);
static_assert(offsetof(COMPR, Reserved0) == 0);
static_assert(offsetof(COMPR, ForceNo) == 4);
static_assert(offsetof(COMPR, CrankVector) == 8);
static_assert(offsetof(COMPR, PistonVector) == 12);
static_assert(offsetof(COMPR, CompressionPhase) == 16);
static_assert(offsetof(COMPR, RarefactionPhase) == 24);
static_assert(offsetof(COMPR, Reserved32) == 32);
static_assert(offsetof(COMPR, PistonDiameter) == 72);
static_assert(offsetof(COMPR, CompressionRatio) == 80);
static_assert(offsetof(COMPR, ResultForce) == 88);
static_assert(offsetof(COMPR, InitialPressure) == 96);
static_assert(offsetof(COMPR, Exponent1) == 104);
static_assert(offsetof(COMPR, Exponent2) == 112);
static_assert(sizeof(CompressorSet) == 484);
static_assert(offsetof(CompressorSet, Count) == 0);
static_assert(offsetof(CompressorSet, Diagrams) == 4);
static_assert(std::is_trivially_copyable_v<COMPR> && std::is_trivially_copyable_v<CompressorSet>,
              "compressor records are written and read as raw bytes");

// When a window is bound to a model its first diagram gets a compression phase of 66 % and
// a rarefaction phase of 25 %.
void SetCompressorBindDefaults(CompressorSet& set);

// The resulting force p * eps * pi * D^2 / 4 (N).
double CompressorForce(double pressure, double ratio, double diameter);
// The compression ratio that gives `force`; false (ratio unchanged) when p * pi * D^2 / 4
// is 0, so no ratio gives it.
bool CompressorRatioForForce(double force, double pressure, double diameter, double& ratio);

// What is wrong with a diagram for this model, in Russian; empty when it can be run.
std::string CheckCompressorDiagram(const COMPR& diagram, const MODEL& model);

// Writes the diagram's force, in newtons, as every position of force record ForceNo of the
// document's model (series closed afterwards), with the force applied along the piston
// vector and the force count raised to the record. Recomputes the tracks and solves the
// model within the run; CurrentPosition comes back as it was. A refused diagram, a force
// series that cannot be opened or a position that could not be computed (a problem of the
// run) leaves the force record and its file as they were.
ModuleOutcome CompressorGasForce(ModelDocument& doc, SolveContext& ctx, const COMPR& diagram);

// CompressorGasForce for the set's diagrams 0 .. Count - 1 (count taken within 0-4); every
// diagram is run, the outcome is that of the first that failed.
ModuleOutcome ApplyCompressorForces(ModelDocument& doc, SolveContext& ctx, const CompressorSet& set);

// "%s.cmp" and "%s.rep" of a base name.
std::string CompressorFileName(std::string_view baseName);
std::string CompressorPrintoutName(std::string_view baseName);

// Reads a diagram file of exactly 484 bytes; the count becomes 1-4. On anything but Ok the
// set is left as it was.
RecordFileRead ReadCompressorFile(const SeriesStore& store, const std::string& name, CompressorSet& set,
                                  std::string& error);
ModuleOutcome WriteCompressorFile(SeriesStore& store, const std::string& name, const CompressorSet& set);

// The printout of diagrams 0 .. Count - 1, the bore in the display length unit of `units`.
std::string CompressorPrintoutText(const CompressorSet& set, const ED_IZM& units);
ModuleOutcome WriteCompressorPrintout(const std::filesystem::path& path, const CompressorSet& set, const ED_IZM& units);
