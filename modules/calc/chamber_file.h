#pragma once
// The engine-chamber diagram file "%s.dvs" (the count of diagrams in use and the four
// diagram records, 740 bytes), its printout "dvs%s.rep", the piston stroke scan behind
// "->V" and "->d", and the cycle time that gives the rotation speed shown with a diagram.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/dvs.h"
#include "model/model_record.h"
#include "model/units.h"
#include "model/vector_record.h"
#include "modules/calc/chamber_force.h"
#include "modules/calc/module_io.h"

#pragma pack(push, 4)
// The bytes of a diagram file: the count, then all four diagrams whatever the count.
struct ChamberFileImage {
  int32_t Count;
  DVS Diagrams[kChamberCapacity];
};
#pragma pack(pop)
static_assert(sizeof(ChamberFileImage) == 740);
static_assert(offsetof(ChamberFileImage, Count) == 0);
static_assert(offsetof(ChamberFileImage, Diagrams) == 4);

// "%s.dvs" and "dvs%s.rep" of a base name (the base name holds no folder separator).
std::string ChamberFileName(std::string_view baseName);
std::string ChamberPrintoutName(std::string_view baseName);

// Reads a diagram file of exactly 740 bytes; the count becomes 1-4 (a larger one 4). On
// anything but Ok the count and the diagrams are left as they were.
RecordFileRead ReadChamberFile(const SeriesStore& store, const std::string& name, int32_t& count,
                               DVS (&diagrams)[kChamberCapacity], std::string& error);

// Writes the count and the four diagrams (740 bytes).
ModuleOutcome WriteChamberFile(SeriesStore& store, const std::string& name, int32_t count,
                               const DVS (&diagrams)[kChamberCapacity]);

// The printout of diagrams 0 .. count - 1 (count taken within 0-4), lengths and angles in
// the display units of `units`, as UTF-8 text with "\n" line ends.
std::string ChamberPrintoutText(int32_t count, const DVS (&diagrams)[kChamberCapacity], const ED_IZM& units);
// The same written as a Windows-1251 text file.
ModuleOutcome WriteChamberPrintout(const std::filesystem::path& path, int32_t count,
                                   const DVS (&diagrams)[kChamberCapacity], const ED_IZM& units);

// The piston stroke: the tracks of the cycle are recomputed, then every position is solved
// within the run and the stroke is the range of the length of the diagram's piston vector
// (whatever the diagram's basis). CurrentPosition comes back as it was. Failed, with the
// stroke unchanged, when a position could not be computed.
ModuleOutcome ScanPistonStroke(ModelDocument& doc, SolveContext& ctx, const DVS& diagram, double& stroke);

// "->V": the working volume (cm^3) of the diagram's bore over the scanned stroke.
ModuleOutcome SetDisplacementFromModel(ModelDocument& doc, SolveContext& ctx, DVS& diagram);
// "->d": the bore (m) that gives the diagram's working volume over the scanned stroke;
// refused when the stroke is not above 0 or the volume is negative.
ModuleOutcome SetDiameterFromModel(ModelDocument& doc, SolveContext& ctx, DVS& diagram);

// The cycle time t(N-1) - t(0) of the document's model from its time series (read and
// closed); 1 when it is not above 1e-8 s.
double ChamberCycleTime(ModelDocument& doc);

// The crank's speed, rev/min, of a diagram whose cycle takes `cycleTime` seconds: a
// two-stroke's cycle is one turn of the crank, a four-stroke's two.
double ChamberCrankSpeed(const DVS& diagram, double cycleTime);
