#include "modules/calc/cycle_solve.h"

#include "engine/run_problems.h"

ModuleOutcome NotComputedOutcome(const std::vector<int>& positions) {
    return ModuleOutcome::Fail(CFormat("Не рассчитаны положения %s: ничего не изменено", PositionRanges(positions)));
}
