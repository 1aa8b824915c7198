/*
 * Turns the missed positions of a cycle into one failed outcome.
 */
#include "modules/calc/cycle_solve.h"

#include "engine/run_problems.h"

ModuleOutcome NotComputedOutcome(const std::vector<int>& positions) {
  return ModuleOutcome::Fail(ModuleText(ModuleMessage::PositionsNotComputed, PositionRanges(positions)));
}
