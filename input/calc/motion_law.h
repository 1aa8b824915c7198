#pragma once
// The motion-law generator of the arguments windows. The current argument c holds the start
// and end values of a motion (a length or an angle) at the first and last positions of the
// cycle; from a velocity profile the generator builds its law over the cycle and writes the
// velocity law into argument c + 1 and the acceleration law into argument c + 2, for the same
// vector. The positions are equally spaced in the time of the model's working-time law.
//
// Profiles (index of the selector):
//   0 constant velocity: argument c unchanged, velocity (end - start) / T, acceleration 0;
//   1 accelerate uniformly, then decelerate: one stroke, or out and back when the end value
//     equals the start value (the turning value is taken at the middle position);
//   2 start from rest and accelerate uniformly over the whole cycle (a = 2 G / T^2);
//   3 decelerate uniformly to rest at the end of the cycle (a = 2 G / T^2); lengths only.
// The velocity and acceleration of profiles 2 and 3 are linear, so their two end values are
// their key positions.
#include <vector>

#include "input/calc/key_positions.h"
#include "model/model_record.h"

enum class MotionLawRefusal {
  None,
  NoCycleTime,         // the working time of the last position is not after the first
  TooFewPositions,     // a cycle of fewer than two positions
  NoRoomForLaws,       // no two arguments follow the current one
  KindNotExtendable,   // only lengths and angles (kinds 0-2) have a velocity and acceleration kind
  AnglesTakeConstant,  // profile 3 on a kind other than a length
  UnknownProfile,
};

// Checks the generator can run on argument c of the model with the profile; reads the cycle
// time from the working-time law (closing its series afterwards).
MotionLawRefusal CheckMotionLaw(SeriesStore& store, MODEL& model, int c, int profile);

// The following arguments (c + 1, c + 2, 0-based) that hold data the generator would
// overwrite: those in use (below the argument count).
std::vector<int> ArgumentsToOverwrite(const MODEL& model, int c);

// Builds the laws (CheckMotionLaw must have passed): raises the argument count to c + 3 when
// it is lower, sets the kinds and vectors of the two following arguments and writes the three
// series. Writes that fail are logged.
void BuildMotionLaw(SeriesStore& store, MODEL& model, int c, int profile, WriteLog& log);
