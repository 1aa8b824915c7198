#pragma once
// The messages of the calculation modules, one table for all of them. The module windows
// and printouts are Russian only, so each message has its Russian text alone. A text is a
// pattern of CFormat (model/c_format.h): %d takes an integer, %g a real, %s a text, in
// order; ModuleText fills it.
#include <string_view>

enum class ModuleMessage : int {
  // Inputs out of range.
  ForceNumber,                // force %d, allowed 1-%d
  ForceNumberPair,            // force %d with two forces in a row, allowed 1-%d
  VectorNumber,               // vector %d, allowed 0-%d
  PositionCount,              // %d positions, from %d to %d wanted
  StrokeZero,                 // the piston vector's length does not change over the cycle
  DisplacementNegative,       // working volume below 0
  CyclePositionCount,         // Nr = %d, allowed 1-%d
  CycleCompressionRatio,      // e = %g, must be above 1
  CycleCrankLength,           // r = %g, must be above 0
  CycleRodLength,             // l = %g, must be above the crank's length
  CycleSpeed,                 // n = %g, must be above 0
  CycleDisplacement,          // V = %g, cannot be below 0
  CycleInertiaConstant,       // the reduced moment of inertia does not change over a turn
  Law14NoWorkingTime,         // to is 0: the model was not changed
  Law14PositionCount,         // %d positions, the model takes 1-%d
  Law14LeadingVector,         // leading vector %d, allowed 1-%d
  GearNeedsIntermediateArgs,  // intermediate arguments are off
  GearNoIntermediatePositions,
  GearNoFolder,  // the model has no folder for the files
  // Runs over the cycle.
  PositionsNotComputed,  // positions %s not computed: nothing was changed
  Diagram,               // diagram %d: %s
  // Files.
  ForceFileNotOpened,    // force %d file %s
  ForceFileNotWritten,   // force %d file %s
  Law14FilesNotWritten,  // the model's time and argument files
  FileNotWritten,        // %s
  FileMissing,           // %s
  FileNotOpened,         // %s
  FileWrongSize,         // %s holds %s bytes instead of %d
  Count
};

// The pattern of message `id`; empty for an id outside the table.
std::string_view ModuleMessagePattern(ModuleMessage id);
