#pragma once
// The forces of the elastic and damping elements over the cycle. "Расчёт сил" turns the
// tables of the vectors in use (input/calc/element_tables.h edits them) into force laws of the
// model, one force per element, one value per position of the cycle. Tables exist for
// vectors 0-49 only and forces are numbered 1-4: anything else is refused with a message and
// nothing is written for it.
#include <optional>
#include <string>
#include <vector>

class ModelDocument;
class SolveContext;

constexpr int kElasticityRecordCount = 500;  // the elastic characteristic: records 0-499
constexpr int kElementForceMax = 4;

// The force number typed for an element, or nullopt (with the message) when it is not 1-4.
std::optional<int> ElementForceNumber(double typed, int vector, int language, std::string& message);

// Whether vector v has a table; the message says why not.
bool ElementHasTable(int vector, int language, std::string& message);

// What a force calculation did.
struct ElementForceOutcome {
  std::vector<int> forcesWritten;     // force numbers 1-4, in the order written
  std::vector<std::string> messages;  // refusals and what could not be written
};

enum class ElementKind { Elastic, Damping };

// "Расчёт сил" over the vectors in use (`doc.ActiveVectors`, Model.ActiveVectorCount of
// them): every table included in the calculation gives the force of its number over the
// cycle. The model's force count grows to the highest force written; the current position is
// put back (solved again).
//   Elastic: the force at a position is -(y1 of the selected record) x (r - x of record 0),
//     the selected record being the first whose length is not below the vector's length r;
//     when r lies beyond the table the previous position's value is written again.
//   Damping: -(angular velocity of alpha) x (y1 of the position's record), with that
//     record's key flag.
// A position that could not be computed keeps its old force record.
ElementForceOutcome ComputeElementForces(ModelDocument& doc, SolveContext& ctx, ElementKind kind);
