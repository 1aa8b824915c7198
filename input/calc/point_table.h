#pragma once
// The results of a user point over the cycle as the points window shows them, without the
// window: every position solved, the vector and point tracks written (the point's track file
// keeps absolute Cartesian values for every reader: the plans, the reports), and the shown
// quantity (trajectory, velocity or acceleration) taken from them in the form the point asks
// for: Cartesian or polar, coordinates absolute or measured from the end of another vector.
#include <array>
#include <vector>

#include "model/tracks.h"

class ModelDocument;
class RunProblems;

struct PointTableRow {
  bool computed = false;
  std::array<double, kTrackChannelCount> absolute{};  // X, Y, Z, Vx, ..., Wz in SI units
  // The three shown values: Cartesian (x, y, z) or polar (r, alpha, beta), SI units and rad.
  std::array<double, 3> shown{};
};

// The first channel of the quantity shown: 0 trajectory, 3 velocity, 6 acceleration (any
// other value counts as 0).
int PointShownChannel(const Point_K& point);

// The polar form (r, alpha, beta) of a vector (x, y, z) in the model's convention: planar
// x = r cos a, y = r sin a; spatial x = r cos a cos b, y = r sin a, z = r cos a sin b.
std::array<double, 3> PolarOf(double x, double y, double z, bool spatial);

// Solves every position of doc.Model and fills one row per position for user point `index`
// (0-19). The solution of the model's current position is put back as it was found
// (model/solution_as_found.h). The run's problems go to `problems` when given.
std::vector<PointTableRow> ComputePointTable(ModelDocument& doc, int index, RunProblems* problems = nullptr);
